#include "platform/sheet/Sheet.h"

#include <QSaveFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>

namespace tervian::sheet {

int Table::columnCount() const {
    qsizetype count = hidden.size();
    for (const QList<Cell>& row : rows)
        count = std::max(count, row.size());
    return int(count);
}

namespace {

// Colour 41 of the spreadsheet's 56-colour palette.
constexpr lxw_color_t HeaderBlue = 0x3366FF;

struct WorkbookCloser {
    void operator()(lxw_workbook* book) const {
        if (book)
            workbook_close(book);
    }
};

QString commas(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char(',')); }

}  // namespace

bool writeWorkbook(const QString& fileName, const QString& heading, const QString& title, const Table& table,
                   QString* error) {
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QByteArray path = fileName.toUtf8();
    lxw_workbook* book = workbook_new(path.constData());
    if (!book)
        return fail(QStringLiteral("The workbook \"%1\" cannot be created.").arg(fileName));
    std::unique_ptr<lxw_workbook, WorkbookCloser> guard(book);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);

    const auto font = [&](bool bold, bool header, bool centre) {
        lxw_format* format = workbook_add_format(book);
        format_set_font_name(format, "Tahoma");
        format_set_font_size(format, 10);
        if (bold)
            format_set_bold(format);
        if (header)
            format_set_font_color(format, HeaderBlue);
        if (centre)
            format_set_align(format, LXW_ALIGN_CENTER);
        return format;
    };
    lxw_format* plain = font(false, false, false);
    lxw_format* bold = font(true, false, false);
    lxw_format* header = font(true, true, false);
    lxw_format* banner = font(true, false, true);

    const int columns = table.columnCount();
    const QString banners[] = {QString(), heading, title};
    for (int row = 0; row < 3; ++row) {
        const QByteArray text = banners[row].toUtf8();
        if (worksheet_merge_range(sheet, lxw_row_t(row), 0, lxw_row_t(row), lxw_col_t(columns), text.constData(),
                                  banner)
            != LXW_NO_ERROR)
            return fail(QStringLiteral("The title rows cannot be written."));
    }

    QList<int> widths;
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QList<Cell>& cells = table.rows[r];
        int sheetColumn = 0;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c < table.hidden.size() && table.hidden[c])
                continue;
            const QString text = commas(cells[c].text);
            const QByteArray utf8 = text.toUtf8();
            lxw_format* format = r == 0 ? header : (cells[c].bold ? bold : plain);
            if (worksheet_write_string(sheet, lxw_row_t(3 + r), lxw_col_t(sheetColumn), utf8.constData(), format)
                != LXW_NO_ERROR)
                return fail(QStringLiteral("Row %1 cannot be written.").arg(r + 1));
            if (widths.size() <= sheetColumn)
                widths.resize(sheetColumn + 1);
            int longest = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                longest = std::max(longest, int(line.size()));
            widths[sheetColumn] = std::max(widths[sheetColumn], longest);
            ++sheetColumn;
        }
    }
    for (qsizetype c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::max(8.43, widths[c] * 1.1 + 1), plain);

    const lxw_error closed = workbook_close(guard.release());
    if (closed != LXW_NO_ERROR)
        return fail(QStringLiteral("The workbook \"%1\" cannot be saved: %2").arg(fileName, QString::fromUtf8(lxw_strerror(closed))));
    return true;
}

bool writeHtmlTable(const QString& fileName, const QString& heading, const QString& title, const Table& table,
                    QString* error) {
    const auto shownColumns = [&] {
        int shown = 0;
        for (int c = 0; c < table.columnCount(); ++c)
            if (!(c < table.hidden.size() && table.hidden[c]))
                ++shown;
        return std::max(shown, 1);
    }();
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>%1</title></head>\n"
                                  "<body style=\"font-family: Tahoma; font-size: 10pt\">\n<table border=\"1\">\n")
                       .arg(title.toHtmlEscaped());
    for (const QString& banner : {heading, title})
        html += QStringLiteral("<tr><td colspan=\"%1\" style=\"text-align: center; font-weight: bold\">%2</td></tr>\n")
                    .arg(shownColumns)
                    .arg(banner.toHtmlEscaped());
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        html += QStringLiteral("<tr>");
        const QList<Cell>& cells = table.rows[r];
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c < table.hidden.size() && table.hidden[c])
                continue;
            const QString text = commas(cells[c].text).toHtmlEscaped();
            if (r == 0)
                html += QStringLiteral("<th>%1</th>").arg(text);
            else if (cells[c].bold)
                html += QStringLiteral("<td><b>%1</b></td>").arg(text);
            else
                html += QStringLiteral("<td>%1</td>").arg(text);
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("The file \"%1\" cannot be written: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

}  // namespace tervian::sheet
