#include "platform/sheet/Sheet.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTime>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
constexpr int MaxNumberDigits = 15;  // what a sheet's number keeps exactly

struct WorkbookCloser {
    void operator()(lxw_workbook* book) const {
        if (book)
            workbook_close(book);
    }
};

QString commas(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char(',')); }

// A number as a grid shows it: a sign, digits (in groups of three with commas, or none),
// decimals; no leading zeros, so codes such as "007" stay text.
const QRegularExpression& numberPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^-?(0|[1-9][0-9]{0,2}(,[0-9]{3})+|[1-9][0-9]*)(\.([0-9]+))?$)"));
    return pattern;
}

const QRegularExpression& datePattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([0-9]{2})/([0-9]{2})/([0-9]{4})( ([0-9]{2}):([0-9]{2})(:([0-9]{2}))?)?$)"));
    return pattern;
}

// The value of a number text and the sheet's format that shows it the same way.
bool readNumber(const QString& text, double* value, QByteArray* format) {
    const QRegularExpressionMatch match = numberPattern().match(text);
    if (!match.hasMatch())
        return false;
    QString digits = text;
    digits.remove(QLatin1Char(','));
    if (digits.count(QRegularExpression(QStringLiteral("[0-9]"))) > MaxNumberDigits)
        return false;
    bool ok = false;
    *value = digits.toDouble(&ok);
    if (!ok)
        return false;
    const qsizetype decimals = match.captured(4).size();
    *format = (text.contains(QLatin1Char(',')) ? "#,##0" : "0")
              + (decimals > 0 ? '.' + QByteArray(decimals, '0') : QByteArray());
    return true;
}

bool readDate(const QString& text, lxw_datetime* value, QByteArray* format) {
    const QRegularExpressionMatch match = datePattern().match(text);
    if (!match.hasMatch())
        return false;
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    const bool hasTime = match.hasCaptured(4);
    const bool hasSeconds = match.hasCaptured(7);
    const QTime time(hasTime ? match.captured(5).toInt() : 0, hasTime ? match.captured(6).toInt() : 0,
                     hasSeconds ? match.captured(8).toInt() : 0);
    // A sheet's dates begin on 01/01/1900: an earlier one would be a serial of 0 or less,
    // which readers show as a time of day or a negative number. Such a date stays text.
    if (!date.isValid() || !time.isValid() || date < QDate(1900, 1, 1))
        return false;
    *value = lxw_datetime{date.year(), date.month(), date.day(), time.hour(), time.minute(), double(time.second())};
    *format = QByteArray("dd/mm/yyyy") + (hasSeconds ? " hh:mm:ss" : hasTime ? " hh:mm" : "");
    return true;
}

// The hidden name the workbook is written under before it replaces the target: the target's
// name cut short enough that the whole stays within the 255 bytes a file name may take.
QString partialName(QString name) {
    constexpr qsizetype MaxNameBytes = 255;
    const auto wrapped = [](const QString& n) { return QStringLiteral(".%1.XXXXXX").arg(n); };
    while (!name.isEmpty() && QFile::encodeName(wrapped(name)).size() > MaxNameBytes) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return wrapped(name);
}

int shownColumns(const Table& table) {
    int shown = 0;
    for (int c = 0; c < table.columnCount(); ++c)
        if (!(c < table.hidden.size() && table.hidden[c]))
            ++shown;
    return shown;
}

}  // namespace

void markColumnKinds(Table& table) {
    const int columns = table.columnCount();
    for (int c = 0; c < columns; ++c) {
        bool numbers = true, dates = true, filled = false;
        for (qsizetype r = 1; r < table.rows.size() && (numbers || dates); ++r) {
            if (c >= table.rows[r].size())
                continue;
            const QString text = table.rows[r][c].text.trimmed();
            if (text.isEmpty())
                continue;
            filled = true;
            double number;
            lxw_datetime date;
            QByteArray format;
            numbers = numbers && readNumber(text, &number, &format);
            dates = dates && readDate(text, &date, &format);
        }
        if (!filled || !(numbers || dates))
            continue;
        for (qsizetype r = 1; r < table.rows.size(); ++r)
            if (c < table.rows[r].size())
                table.rows[r][c].kind = numbers ? CellKind::Number : CellKind::Date;
    }
}

bool writeWorkbook(const QString& fileName, const QString& heading, const QString& title, const Table& table,
                   QString* error) {
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const int shown = shownColumns(table);
    if (shown > MaxSheetColumns)
        return fail(QStringLiteral("The list has %1 columns; a sheet holds at most %2. Hide columns and export again.")
                        .arg(shown)
                        .arg(MaxSheetColumns));

    // The workbook goes to a temporary file beside the target and replaces it only when whole.
    const QFileInfo target(fileName);
    if (!target.absoluteDir().exists())
        return fail(QStringLiteral("The workbook \"%1\" cannot be created: its folder does not exist.").arg(fileName));
    QTemporaryFile partial(target.absoluteDir().filePath(partialName(target.fileName())));
    if (!partial.open())
        return fail(QStringLiteral("The workbook \"%1\" cannot be created: %2").arg(fileName, partial.errorString()));
    partial.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    partial.close();
    const QByteArray path = QFile::encodeName(partial.fileName());

    lxw_workbook* book = workbook_new(path.constData());
    if (!book)
        return fail(QStringLiteral("The workbook \"%1\" cannot be created.").arg(fileName));
    std::unique_ptr<lxw_workbook, WorkbookCloser> guard(book);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);

    QHash<QByteArray, lxw_format*> formats;
    const auto font = [&](bool bold, bool header, bool centre, const QByteArray& numberFormat = {}) {
        const QByteArray key = QByteArray::number(bold) + QByteArray::number(header) + QByteArray::number(centre)
                               + numberFormat;
        if (lxw_format* known = formats.value(key))
            return known;
        lxw_format* format = workbook_add_format(book);
        format_set_font_name(format, "Tahoma");
        format_set_font_size(format, 10);
        if (bold)
            format_set_bold(format);
        if (header)
            format_set_font_color(format, HeaderBlue);
        if (centre)
            format_set_align(format, LXW_ALIGN_CENTER);
        if (!numberFormat.isEmpty())
            format_set_num_format(format, numberFormat.constData());
        formats.insert(key, format);
        return format;
    };
    lxw_format* plain = font(false, false, false);
    lxw_format* header = font(true, true, false);
    lxw_format* banner = font(true, false, true);

    const int lastBannerColumn = std::min(table.columnCount(), MaxSheetColumns - 1);
    const QString banners[] = {QString(), heading, title};
    for (int row = 0; row < 3; ++row) {
        const QByteArray text = banners[row].toUtf8();
        if (worksheet_merge_range(sheet, lxw_row_t(row), 0, lxw_row_t(row), lxw_col_t(lastBannerColumn),
                                  text.constData(), banner)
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
            const Cell& cell = cells[c];
            const QString text = commas(cell.text);
            const lxw_row_t row = lxw_row_t(3 + r);
            const lxw_col_t column = lxw_col_t(sheetColumn);
            double number = 0;
            lxw_datetime date{};
            QByteArray numberFormat;
            lxw_error written;
            if (r > 0 && cell.kind == CellKind::Number && readNumber(text.trimmed(), &number, &numberFormat)) {
                written = worksheet_write_number(sheet, row, column, number, font(cell.bold, false, false, numberFormat));
            } else if (r > 0 && cell.kind == CellKind::Date && readDate(text.trimmed(), &date, &numberFormat)) {
                written = worksheet_write_datetime(sheet, row, column, &date, font(cell.bold, false, false, numberFormat));
            } else {
                const QByteArray utf8 = text.toUtf8();
                written = worksheet_write_string(sheet, row, column, utf8.constData(),
                                                 r == 0 ? header : font(cell.bold, false, false));
            }
            if (written != LXW_NO_ERROR)
                return fail(QStringLiteral("Row %1 cannot be written: %2").arg(r + 1).arg(QString::fromUtf8(lxw_strerror(written))));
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
    if (::rename(path.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return fail(QStringLiteral("The workbook \"%1\" cannot be saved: %2")
                        .arg(fileName, QString::fromLocal8Bit(std::strerror(errno))));
    partial.setAutoRemove(false);
    return true;
}

bool writeHtmlTable(const QString& fileName, const QString& heading, const QString& title, const Table& table,
                    QString* error) {
    const int columnsShown = std::max(shownColumns(table), 1);
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>%1</title></head>\n"
                                  "<body style=\"font-family: Tahoma; font-size: 10pt\">\n<table border=\"1\">\n")
                       .arg(title.toHtmlEscaped());
    for (const QString& banner : {heading, title})
        html += QStringLiteral("<tr><td colspan=\"%1\" style=\"text-align: center; font-weight: bold\">%2</td></tr>\n")
                    .arg(columnsShown)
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

    // The list holds patients' details: the file is for its owner alone, like every export.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(html.toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("The file \"%1\" cannot be written: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

}  // namespace tervian::sheet
