/*
 * Turns a Table into a workbook or an HTML page and decides which columns hold numbers or dates.
 * The workbook itself is produced by a separately loaded module, which writes to a partial file
 * that is committed only after success; the HTML is built in memory and written in one go. Both
 * report rows through WritingProgress and watch its stop flag, which another thread may set, hence
 * the atomics.
 */
#include "platform/sheet/Sheet.h"

#include "platform/files/ModuleBeside.h"
#include "platform/files/PrivateFile.h"
#include "platform/sheet/SheetCells.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>


namespace tervian::sheet {

// The widest of the hidden marks and all rows, since rows may differ in length: 2 marks and rows
// of 3 and 5 cells give 5.
int Table::columnCount() const {
    qsizetype count = hidden.size();
    for (const QList<Cell>& row : rows)
        count = std::max(count, row.size());
    return int(count);
}

namespace {

using namespace detail;

// The workbook writer module, loaded once, with the first export.
const files::LoadedModule<WriteBook>& workbookWriter() {
    // A function-local static is initialised once, even with several threads calling. A failed
    // load is kept too, so later exports in the same run give the same reason.
    static const auto loaded = files::loadModuleBeside<WriteBook>(
        reinterpret_cast<const void*>(&markColumnKinds), QStringLiteral("libtervian_xlsx.so"), "tervianXlsxWriter");
    return loaded;
}

int shownColumns(const Table& table) {
    int shown = 0;
    for (int c = 0; c < table.columnCount(); ++c)
        if (!(c < table.hidden.size() && table.hidden[c]))
            ++shown;
    return shown;
}

}  // namespace

// Tests each column against both kinds at once and drops a kind at the first filled cell that does
// not read as it. "12", "" and "3.5" make a number column; "12" and "007" leave it as text, as the
// leading zero rules out a number and "12" had already ruled out a date.
void markColumnKinds(Table& table) {
    const int columns = table.columnCount();
    for (int c = 0; c < columns; ++c) {
        bool numbers = true, dates = true, filled = false;
        // Starts below the header row, and ends early once neither kind is possible.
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
        // A column with only blank cells would otherwise pass as numbers, since nothing
        // contradicted it.
        if (!filled || !(numbers || dates))
            continue;
        // Blank cells of the column get the kind as well. No text reads as both kinds, because a
        // date needs slashes that a number cannot contain.
        for (qsizetype r = 1; r < table.rows.size(); ++r)
            if (c < table.rows[r].size())
                table.rows[r][c].kind = numbers ? CellKind::Number : CellKind::Date;
    }
}

const QString Cancelled = QStringLiteral("The export was cancelled.");

bool writeWorkbook(const QString& fileName, const QString& heading, const QString& title, const Table& table,
                   QString* error, WritingProgress* progress) {
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // Only shown columns count against the limit, and this is checked before any file is opened.
    const int shown = shownColumns(table);
    if (shown > MaxSheetColumns)
        return fail(QStringLiteral("The list has %1 columns; a sheet holds at most %2. Hide columns and export again.")
                        .arg(shown)
                        .arg(MaxSheetColumns));

    // The workbook goes to a hidden file beside the target and replaces it only when whole.
    if (!QFileInfo(fileName).absoluteDir().exists())
        return fail(QStringLiteral("The workbook \"%1\" cannot be created: its folder does not exist.").arg(fileName));
    files::WholeFile partial(fileName);
    if (!partial.openWhole())
        return fail(QStringLiteral("The workbook \"%1\" cannot be saved: %2").arg(fileName, partial.errorString()));
    const QByteArray path = QFile::encodeName(partial.partialName());

    const auto& writer = workbookWriter();
    if (!writer.offered)
        return fail(QStringLiteral("The workbook \"%1\" cannot be created: the spreadsheet writer cannot be loaded (%2)")
                        .arg(fileName, writer.why));
    QString why;
    // Writes under the partial name; fileName itself goes along as a separate argument.
    const bool written = writer.offered(path, fileName, heading, title, table, &why, progress);
    // A stop asked while the file was being put together takes it away all the same.
    if (progress && progress->stop.load())
        return fail(Cancelled);
    if (!written)
        return fail(why);
    // The target is replaced only here, so each earlier return leaves it untouched.
    if (!partial.commit())
        return fail(QStringLiteral("The workbook \"%1\" cannot be saved: %2").arg(fileName, partial.errorString()));
    return true;
}

bool writeHtmlTable(const QString& fileName, const QString& heading, const QString& title, const Table& table,
                    QString* error, WritingProgress* progress) {
    // At least 1 even when all columns are hidden, because a colspan of 0 is not valid HTML.
    const int columnsShown = std::max(shownColumns(table), 1);
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head><meta charset=\"utf-8\"><title>%1</title></head>\n"
                                  "<body style=\"font-family: Tahoma; font-size: 10pt\">\n<table border=\"1\">\n")
                       .arg(title.toHtmlEscaped());
    // The column count is filled in before the banner, so a "%1" or "%2" inside a heading stays as
    // typed.
    for (const QString& banner : {heading, title})
        html += QStringLiteral("<tr><td colspan=\"%1\" style=\"text-align: center; font-weight: bold\">%2</td></tr>\n")
                    .arg(columnsShown)
                    .arg(banner.toHtmlEscaped());
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        if (progress) {
            // Looked at before each row; nothing is on disk yet, so stopping here leaves no file
            // behind.
            if (progress->stop.load()) {
                if (error)
                    *error = Cancelled;
                return false;
            }
            // r rows are complete at this point, the header row included.
            progress->rowsWritten.store(r);
        }
        html += QStringLiteral("<tr>");
        const QList<Cell>& cells = table.rows[r];
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (c < table.hidden.size() && table.hidden[c])
                continue;
            // Escaping comes after the commas and before the tags are added, so a cell holding
            // "<b>" shows as those characters.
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

    // The list holds patients' details: the file is for its owner alone, like every export,
    // and, as the workbook, never written through a link nor put in a device's place.
    QString why;
    if (progress)
        progress->rowsWritten.store(table.rows.size());
    // The bytes must be UTF-8 to agree with the charset named in the page's head.
    if (!files::writePrivately(fileName, html.toUtf8(), &why)) {
        if (error)
            *error = QStringLiteral("The file \"%1\" cannot be written: %2").arg(fileName, why);
        return false;
    }
    return true;
}

}  // namespace tervian::sheet
