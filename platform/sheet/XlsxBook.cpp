// The workbook writer: the one part of the sheet export that needs the spreadsheet
// library (and through it the encryption and zip libraries). Built as a module that the
// sheet library loads with the first export, so that no program loads them at its start.
#include "platform/sheet/SheetCells.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace tervian::sheet {

namespace {

// Colour 41 of the spreadsheet's 56-colour palette.
constexpr lxw_color_t HeaderBlue = 0x3366FF;

// Deleter for the returns that end writeBook early. workbook_close puts the file together as well
// as freeing the book, so a failure after workbook_new can still leave a file at the path that was
// given.
struct WorkbookCloser {
    void operator()(lxw_workbook* book) const {
        if (book)
            workbook_close(book);
    }
};

// `path` is where the library writes, while `fileName` serves only the messages. `error` must not
// be null, since a failure assigns through it unchecked; `progress` may be null. Three banner rows
// come first, then table row r on sheet row 3 + r counted from 0, and table row 0 is the header. A
// stop returns false with an empty reason.
bool writeBook(const QByteArray& path, const QString& fileName, const QString& heading, const QString& title, const Table& table,
               QString* error, WritingProgress* progress) {
    using namespace detail;
    const auto fail = [&](const QString& why) {
        *error = why;
        return false;
    };
    lxw_workbook* book = workbook_new(path.constData());
    if (!book)
        return fail(QStringLiteral("The workbook \"%1\" cannot be created.").arg(fileName));
    std::unique_ptr<lxw_workbook, WorkbookCloser> guard(book);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);

    // One format is made for each look and shared by its cells; the book owns them. The key is
    // three single digits and then the number format, so bold with 0.00 gives "1000.00" and two
    // looks cannot share a key.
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

    // The column count taken as an index from 0 reaches one column past the table: six columns end
    // at index 6, G. That also gives a one-column table the two cells a merge needs. The cap keeps
    // a full-width table inside the sheet.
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
        // Counts shown columns only: with column 1 hidden, table column 2 goes to sheet column 1.
        // A `hidden` list shorter than the row leaves the remaining columns shown.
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
            // The kind is only a proposal. A cell whose text cannot be read as a number or date
            // falls through to text, and the header row is text whatever its kind.
            if (r > 0 && cell.kind == CellKind::Number && readNumber(text.trimmed(), &number, &numberFormat)) {
                written = worksheet_write_number(sheet, row, column, number, font(cell.bold, false, false, numberFormat));
            } else if (r > 0 && cell.kind == CellKind::Date && readDate(text.trimmed(), &date, &numberFormat)) {
                written = worksheet_write_datetime(sheet, row, column, &date, font(cell.bold, false, false, numberFormat));
            } else {
                const QByteArray utf8 = text.toUtf8();
                written = worksheet_write_string(sheet, row, column, utf8.constData(),
                                                 r == 0 ? header : font(cell.bold, false, false));
            }
            // The row told counts the header as row 1, so the first data row is row 2.
            if (written != LXW_NO_ERROR)
                return fail(QStringLiteral("Row %1 cannot be written: %2").arg(r + 1).arg(QString::fromUtf8(lxw_strerror(written))));
            if (widths.size() <= sheetColumn)
                widths.resize(sheetColumn + 1);
            // The longest line sets the width, as a cell with line feeds shows its lines one under
            // another.
            int longest = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                longest = std::max(longest, int(line.size()));
            widths[sheetColumn] = std::max(widths[sheetColumn], longest);
            ++sheetColumn;
        }
        if (progress) {
            progress->rowsWritten.store(r + 1, std::memory_order_relaxed);
            // Looked at once a row, so the row in hand is finished first. Relaxed order is enough:
            // the count and the flag guard no other data.
            if (progress->stop.load(std::memory_order_relaxed)) {
                // Let go without writing anything; the caller tells the stop.
                lxw_workbook_free(guard.release());
                return fail(QString());
            }
        }
    }
    // A longest line of 20 characters gives 20 * 1.1 + 1 = 23; one of 5 gives 6.5 and is raised to
    // 8.43.
    for (qsizetype c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::max(8.43, widths[c] * 1.1 + 1), plain);

    // workbook_close frees the book even when it fails, so the guard must let go first or the book
    // would be freed twice.
    const lxw_error closed = workbook_close(guard.release());
    if (closed != LXW_NO_ERROR)
        return fail(QStringLiteral("The workbook \"%1\" cannot be saved: %2").arg(fileName, QString::fromUtf8(lxw_strerror(closed))));
    return true;
}

}  // namespace

}  // namespace tervian::sheet

// C linkage keeps the symbol's name plain, so it can be looked up by that name in the loaded
// module. writeBook has internal linkage and is reached through this pointer.
extern "C" tervian::sheet::detail::WriteBook tervianXlsxWriter() { return &tervian::sheet::writeBook; }
