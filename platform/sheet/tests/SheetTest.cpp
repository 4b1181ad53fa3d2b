/*
 * Runs the exports into a temporary folder for each test and judges the files they leave.
 * Workbooks are read back in two ways: from the XML parts that unzip prints, for layout and
 * styles, and through openpyxl in a Python process, for the types another reader sees. The failure
 * tests also list the folder or compare bytes, to show that what stood there before is unchanged
 * and nothing was added. The tests of writing beside a window act from timers, which fire while
 * the call under test runs its own event loop. The machine needs unzip, and python3 with openpyxl.
 */
#include "platform/sheet/GridTable.h"
#include "platform/sheet/Sheet.h"
#include "testing/TestMain.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QMap>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <gtest/gtest.h>

using namespace tervian::sheet;

namespace {

// One part of the workbook file (a zip archive), read back with unzip.
QString part(const QString& file, const QString& name) {
    QProcess unzip;
    // With -p the part goes to standard output and no file is unpacked. A missing archive or part
    // gives an empty string, which shows up later as cells that are not there.
    unzip.start("unzip", {"-p", file, name});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// A cell that has a style but no value, such as the blank cells of a merged banner, gets an entry
// in `style` and none in `text`. Counting `text` therefore counts the filled cells.
struct ReadBack {
    QMap<QString, QString> text;   // cell reference -> text
    QMap<QString, int> style;      // cell reference -> style index
    QStringList merged;
    QString styles;
};

// Suits workbooks whose cells are all text. Every value is taken as an index into the shared
// strings, so a cell stored as a number would come back as some other cell's text or as nothing.
ReadBack readBack(const QString& file) {
    ReadBack out;
    QStringList shared;
    // The shared strings must be read first and kept in file order, because a text cell holds only
    // its position in that list: a value of 0 means the first string.
    QXmlStreamReader strings(part(file, "xl/sharedStrings.xml"));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == u"t")
            shared << strings.readElementText();
    QXmlStreamReader sheet(part(file, "xl/worksheets/sheet1.xml"));
    QString cell;
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (sheet.name() == u"c") {
            // The value element comes inside its cell element, so the reference is kept here for
            // the `v` that follows.
            cell = sheet.attributes().value("r").toString();
            out.style[cell] = sheet.attributes().value("s").toInt();
        } else if (sheet.name() == u"v") {
            out.text[cell] = shared.value(sheet.readElementText().toInt());
        } else if (sheet.name() == u"mergeCell") {
            out.merged << sheet.attributes().value("ref").toString();
        }
    }
    out.styles = part(file, "xl/styles.xml");
    return out;
}

// The first row given is the header. Cell kinds stay at their default, so a test that wants typed
// cells calls markColumnKinds on the result. An empty `hidden` shows all the columns.
Table grid(const QList<QStringList>& rows, QList<bool> hidden = {}) {
    Table t;
    for (const QStringList& row : rows) {
        QList<Cell> cells;
        for (const QString& text : row)
            cells << Cell{text, false};
        t.rows << cells;
    }
    t.hidden = std::move(hidden);
    return t;
}

}  // namespace

TEST(Sheet, TitleRowsHeaderAndCellsLandWhereTheGridHadThem) {
    QTemporaryDir dir;
    const QString file = dir.filePath("actions.xlsx");
    Table t = grid({{"Sl", "Secret", "User", "Action", "Date", "Form"},
                    {"1", "x", "ADMIN", "Saved", "05/03/2026", "frmUser"},
                    {"2", "y", "ANU", "two\r\nlines", "06/03/2026", "frmState"}},
                   {false, true, false, false, false, false});
    // Indexes here count the header row and the hidden column, so this is ADMIN, which the sheet
    // holds in B5: row 1 goes below the three banners and the header, and column 2 moves left past
    // "Secret".
    t.rows[1][2].bold = true;
    QString error;
    ASSERT_TRUE(writeWorkbook(file, "Heading", "User Action Report", t, &error)) << error.toStdString();
    const ReadBack back = readBack(file);
    EXPECT_EQ(back.merged, (QStringList{"A1:G1", "A2:G2", "A3:G3"})) << "one column beyond the grid's six";
    EXPECT_EQ(back.text.value("A2"), "Heading");
    EXPECT_EQ(back.text.value("A3"), "User Action Report");
    EXPECT_EQ(back.text.value("A4"), "Sl");
    EXPECT_EQ(back.text.value("B4"), "User") << "the hidden column leaves no gap";
    EXPECT_EQ(back.text.value("E4"), "Form");
    EXPECT_FALSE(back.text.contains("F4"));
    EXPECT_EQ(back.text.value("B5"), "ADMIN");
    EXPECT_EQ(back.text.value("C6"), "two,\nlines") << "a carriage return becomes a comma, the line feed stays";
    EXPECT_FALSE(back.text.values().contains("x"));
    EXPECT_NE(back.style.value("A4"), back.style.value("A5")) << "the header row has its own look";
    EXPECT_NE(back.style.value("B5"), back.style.value("A5")) << "a bold grid cell stays bold";
    // The style sheet stores colours with the alpha byte in front, so 0x3366FF appears as
    // FF3366FF.
    EXPECT_TRUE(back.styles.contains("FF3366FF")) << "header colour";
    EXPECT_TRUE(back.styles.contains("Tahoma"));
}

TEST(Sheet, OnlyAHeaderAnyNumberOfColumnsAndAnUnwritableFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("wide.xlsx");
    QStringList header;
    for (int c = 0; c < 30; ++c)
        header << QString("C%1").arg(c + 1);
    // Called without an error argument, which covers callers that do not ask for the reason.
    ASSERT_TRUE(writeWorkbook(file, "H", "T", grid({header})));
    const ReadBack back = readBack(file);
    // Thirty columns end at AD, and the banner goes one further, to AE.
    EXPECT_EQ(back.merged.value(0), "A1:AE1");
    EXPECT_EQ(back.text.value("AD4"), "C30");
    // 30 header cells and the two titles make 32. The first banner row is blank, has no value and
    // so is not counted.
    EXPECT_EQ(back.text.size(), 32) << "heading, title and the header row only";

    QString error;
    EXPECT_FALSE(writeWorkbook(dir.filePath("no/such/folder/x.xlsx"), "H", "T", grid({{"a"}}), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Sheet, TheHtmlTableHoldsTheSameRowsEscapedWithoutHiddenColumns) {
    QTemporaryDir dir;
    const QString file = dir.filePath("list.htm");
    // The cells try the characters that HTML must escape, text outside Latin, and a lone carriage
    // return, which is to come out as a comma just as in the workbook.
    Table t = grid({{"SI", "Code", "Name"}, {"1", "17", "<Ann> & \"Bob\""}, {"2", "18", "श्याम\rline"}},
                   {false, true, false});
    t.rows[2][2].bold = true;
    ASSERT_TRUE(writeHtmlTable(file, "", "UserAction Report as on 01/03/2026", t));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(in.readAll());
    EXPECT_TRUE(html.contains("colspan=\"2\"")) << "the titles span the shown columns";
    EXPECT_TRUE(html.contains(">UserAction Report as on 01/03/2026</td>"));
    EXPECT_TRUE(html.contains("<tr><th>SI</th><th>Name</th></tr>"));
    EXPECT_TRUE(html.contains("<tr><td>1</td><td>&lt;Ann&gt; &amp; &quot;Bob&quot;</td></tr>"));
    EXPECT_TRUE(html.contains("<tr><td>2</td><td><b>श्याम,line</b></td></tr>"));
    // This works because 17 stands only in the hidden Code column; a title or cell holding those
    // digits would spoil the check.
    EXPECT_FALSE(html.contains("17")) << "hidden columns are left out";
    // With the common umask of 022, a file created with default permissions could be read by the
    // group and by others, so the bits are clear only if the export narrows them itself.
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions()) << "the list is for its owner alone";

    QString error;
    EXPECT_FALSE(writeHtmlTable(dir.filePath("no/such/folder/list.htm"), "", "", t, &error));
    EXPECT_FALSE(error.isEmpty());
}

namespace {

// The workbook as openpyxl, a reader we did not write, sees it: one line per cell
// ("B5 float 1234.5 #,##0.00"), then "merged A1:G1" for each merged range.
QStringList openpyxlView(const QString& file) {
    // Cells without a value are skipped, so an empty cell is proved by the absence of its line.
    // Dates are printed in one fixed form, apart from the sheet's own number format, which ends
    // the line. The merged ranges follow, sorted as text.
    static const char* script = R"(
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.active
for row in sheet.iter_rows():
    for cell in row:
        if cell.value is not None:
            value = cell.value.strftime('%Y-%m-%d %H:%M:%S') if hasattr(cell.value, 'strftime') else cell.value
            print(cell.coordinate, type(cell.value).__name__, value, cell.number_format)
for merged in sorted(str(m) for m in sheet.merged_cells.ranges):
    print('merged', merged)
)";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", script, file});
    // Twice the default wait of QProcess, as loading a workbook of 30,000 rows in Python can take
    // long.
    python.waitForFinished(60000);
    const QString out = QString::fromUtf8(python.readAllStandardOutput());
    // Python's own error becomes the only line of the view, so the expectations that print the
    // view on failure show the cause.
    if (python.exitCode() != 0)
        return {"python failed: " + QString::fromUtf8(python.readAllStandardError())};
    return out.split('\n', Qt::SkipEmptyParts);
}

// A file that cannot be opened gives the same empty array as an empty file. Two missing files
// would thus compare as equal, so a first read is best checked for content before it is compared
// with a later one.
QByteArray contents(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

}  // namespace

// Amounts, counts and dates reach the sheet as numbers and dates in the form the grid showed
// them; codes with leading zeros and mixed columns stay text.
TEST(Sheet, NumbersAndDatesAreTypedAsAnotherReaderSeesThem) {
    QTableWidget grid(4, 6);
    grid.setHorizontalHeaderLabels({"Sl", "Code", "Amount", "Date", "Seen", "Ref"});
    // Each column tries one rule. Code has a leading zero in its first row, which keeps even "12"
    // as text; Ref is mixed because of "A12"; Amount and the two date columns have empty cells,
    // which do not stop the rest from being typed.
    const QList<QStringList> rows{{"1", "007", "1,234.50", "05/03/2026", "05/03/2026 14:05", "12"},
                                  {"2", "12", "-7.00", "29/02/2024", "", "A12"},
                                  {"3", "9", "", "31/12/2025", "01/01/2026 00:00", "13"},
                                  {"4", "10", "0.25", "", "", ""}};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid.setItem(r, c, new QTableWidgetItem(rows[r][c]));
    QTemporaryDir dir;
    const QString file = dir.filePath("bills.xlsx");
    QString error;
    ASSERT_TRUE(writeWorkbook(file, "Clinic", "Bills", tableOf(grid), &error)) << error.toStdString();

    const QStringList view = openpyxlView(file);
    // Python's type follows the stored digits and not the look: -7.00 is stored as -7 and read as
    // an int, while its format 0.00 keeps the decimals on screen. The format is chosen cell by
    // cell, so 1,234.50 has the thousands comma in its format and 0.25 does not, in the same
    // column.
    for (const char* expected : {
             "A4 str Sl General", "A5 int 1 0", "A8 int 4 0",
             "B5 str 007 General", "B6 str 12 General",
             "C5 float 1234.5 #,##0.00", "C6 int -7 0.00", "C8 float 0.25 0.00",
             "D5 datetime 2026-03-05 00:00:00 dd/mm/yyyy", "D6 datetime 2024-02-29 00:00:00 dd/mm/yyyy",
             "E5 datetime 2026-03-05 14:05:00 dd/mm/yyyy hh:mm",
             "F5 str 12 General", "F6 str A12 General",
             "merged A1:G1", "merged A2:G2", "merged A3:G3"})
        EXPECT_TRUE(view.contains(QString::fromUtf8(expected))) << expected << "\n" << view.join('\n').toStdString();
    EXPECT_FALSE(view.join('\n').contains("C7")) << "an empty amount stays empty";

    // A sheet's dates begin on 01/01/1900: one before it used to be written as a serial of
    // 0 or less (31/12/1899 read back as a time, 01/01/0001 as -693593), so it stays text,
    // and its column with it.
    const QString old = dir.filePath("old.xlsx");
    // The QTableWidget above hides the helper of the same name, hence the leading colons.
    Table births = ::grid({{"First", "Born", "Oldest"},
                           {"01/01/1900", "31/12/1899", "01/01/0001"},
                           {"02/01/1900", "01/01/2000", "01/01/0001 10:30"}});
    // Must come before the writing, since the writer goes by the kind each cell carries. The table
    // made from the widget above needed no such call here.
    markColumnKinds(births);
    ASSERT_TRUE(writeWorkbook(old, "Clinic", "Births", births, &error)) << error.toStdString();
    const QStringList dates = openpyxlView(old);
    for (const char* expected : {"A5 datetime 1900-01-01 00:00:00 dd/mm/yyyy",
                                 "A6 datetime 1900-01-02 00:00:00 dd/mm/yyyy", "B5 str 31/12/1899 General",
                                 "B6 str 01/01/2000 General", "C5 str 01/01/0001 General",
                                 "C6 str 01/01/0001 10:30 General"})
        EXPECT_TRUE(dates.contains(QString::fromUtf8(expected))) << expected << "\n" << dates.join('\n').toStdString();
}

// The hidden file the workbook is written to first used to take the target's name and so
// passed 255 bytes for a long valid name ("Error creating output xlsx file").
TEST(Sheet, ALongValidFileNameIsWritten) {
    QTemporaryDir dir;
    const QString longest = QString(250, 'a') + ".xlsx";            // 255 bytes, the most a name takes
    // Each of these letters takes three bytes, so 83 of them and the extension come to 254; one
    // more letter would make 257, past the limit of 255. The limit is on bytes, though the name
    // has only 88 characters.
    const QString malayalam = QString(83, QChar(0x0D15)) + ".xlsx";  // 249 + 5 bytes in UTF-8
    for (const QString& name : {QString(240, 'r') + ".xlsx", longest, malayalam}) {
        SCOPED_TRACE(name.size());
        const QString file = dir.filePath(name);
        QString error;
        EXPECT_TRUE(writeWorkbook(file, "H", "T", grid({{"Name"}, {"Asha"}}), &error)) << error.toStdString();
        EXPECT_TRUE(openpyxlView(file).contains("A5 str Asha General"));
        // The target is removed each time round so that whatever the last check finds in the
        // folder is a leftover.
        EXPECT_TRUE(QFile::remove(file));
    }
    // Hidden entries must be asked for, or a leftover whose name begins with a dot would go
    // unseen.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no temporary file is left";
}

// A cell too long for the format used to leave a workbook of the header and one cell in
// place of the user's file.
TEST(Sheet, AFailedWriteLeavesTheEarlierFileAsItWasAndNoTemporaryFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("report.xlsx");
    ASSERT_TRUE(writeWorkbook(file, "H", "T", grid({{"Name"}, {"Asha"}, {"Ravi"}})));
    const QByteArray good = contents(file);
    // Without this, two failed reads would be equal and the comparison further down would prove
    // nothing.
    ASSERT_FALSE(good.isEmpty());
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions()) << "the workbook is the owner's alone";

    QString error;
    // A cell holds at most 32,767 characters, so 40,000 are refused by the library. The header has
    // been written by then, which makes this a failure in the middle of the writing, and the row
    // told is 2 because the header counts as row 1.
    EXPECT_FALSE(writeWorkbook(file, "H", "T", grid({{"Name"}, {QString(40000, 'x')}}), &error));
    EXPECT_TRUE(error.startsWith("Row 2 cannot be written")) << error.toStdString();
    EXPECT_EQ(contents(file), good) << "the earlier workbook is untouched";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.xlsx"});
}

TEST(Sheet, AGridWiderThanASheetIsRefusedBeforeAnythingIsWritten) {
    QTemporaryDir dir;
    QStringList header;
    // Exactly as many columns as a sheet has, 16384, so the last header lands in XFD. This is the
    // widest table that is accepted.
    for (int c = 0; c < MaxSheetColumns; ++c)
        header << QString::number(c);
    const QString fits = dir.filePath("fits.xlsx");
    QString error;
    ASSERT_TRUE(writeWorkbook(fits, "H", "T", grid({header}), &error)) << error.toStdString();
    const ReadBack back = readBack(fits);
    EXPECT_EQ(back.text.value("XFD4"), QString::number(MaxSheetColumns - 1));
    // Here the banner cannot go one column past the table: the count 16384 is cut to index 16383,
    // which is XFD.
    EXPECT_EQ(back.merged.value(0), "A1:XFD1") << "the titles stop at the sheet's last column";

    Table wide = grid({header + QStringList{"one too many"}});
    const QString refused = dir.filePath("wide.xlsx");
    EXPECT_FALSE(writeWorkbook(refused, "H", "T", wide, &error));
    // The message must give both the table's width, 16385, and the limit.
    EXPECT_TRUE(error.contains("16385 columns") && error.contains("16384")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(refused));

    // The flags go by position, one for each of the 16385 columns. Hiding the first leaves 16384
    // shown, which just fits, so the same table and file name that were refused above are now
    // accepted.
    wide.hidden = QList<bool>(MaxSheetColumns + 1, false);
    wide.hidden[0] = true;
    EXPECT_TRUE(writeWorkbook(refused, "H", "T", wide, &error)) << "hidden columns take no room";
}

// The .htm export followed a link in its place and rewrote the link's target; the .xlsx
// export replaced the link. Neither writes where a link stands.
TEST(Sheet, NeitherExportWritesWhereALinkStands) {
    QTemporaryDir dir;
    // The link points at a file with known content, so that writing through it and replacing it
    // can be told apart: the first would change "kept", the second would leave a plain file where
    // the link was.
    const QString target = dir.filePath("elsewhere.txt");
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("kept");
    kept.close();
    const Table t = grid({{"Name"}, {"Asha"}});
    for (const char* name : {"list.htm", "list.xlsx"}) {
        const QString link = dir.filePath(name);
        ASSERT_TRUE(QFile::link(target, link));
        QString error;
        const bool written = QString(name).endsWith(".htm") ? writeHtmlTable(link, "H", "T", t, &error)
                                                             : writeWorkbook(link, "H", "T", t, &error);
        EXPECT_FALSE(written) << name;
        // The two exports word the refusal differently, as not written or not saved, and either
        // wording is accepted for both.
        EXPECT_TRUE(error.endsWith("cannot be written: a symbolic link stands in its place, and the suite writes no "
                                   "file through a link")
                    || error.endsWith("cannot be saved: a symbolic link stands in its place, and the suite writes no "
                                      "file through a link"))
            << error.toStdString();
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << name;
        QFile in(target);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_EQ(in.readAll(), "kept") << name;
    }
}

namespace {

// A list of the user-action report's shape with the given rows below its header.
Table actions(int rows) {
    Table table;
    table.rows << QList<Cell>{{"Sl"}, {"Action Date Time"}, {"User"}, {"Form"}, {"Action"}};
    // The kinds of the first two columns are set here by hand, because writeWorkbookBeside hands
    // the table on without marking its columns. The table has one row more than asked for, the
    // header, and that row counts in the progress too.
    for (int r = 1; r <= rows; ++r)
        table.rows << QList<Cell>{{QString::number(r), false, CellKind::Number},
                                  {"05/03/2026 14:05", false, CellKind::Date},
                                  {QStringLiteral("clerk %1").arg(r % 97)},
                                  {"Patient Registration"},
                                  {"Save"}};
    return table;
}

}  // namespace

// The export of a long list ran on the window's thread and froze the window without a word:
// it is written beside it, with the rows written on a progress bar, while the window's
// events go on; the file is whole, as another reader sees it.
TEST(Sheet, ALongListIsWrittenBesideTheWindowWithItsProgress) {
    QTemporaryDir dir;
    const QString file = dir.filePath("actions.xlsx");
    QWidget window;
    window.setWindowTitle("User Action");
    window.show();
    int ticks = 0, barShown = 0, barMost = 0;
    QTimer watching;
    // This runs inside the call under test, from the event loop that waits for the worker. If the
    // writing held up the window's thread, there would be no ticks to count.
    QObject::connect(&watching, &QTimer::timeout, [&] {
        ++ticks;
        // The progress window is a child of `window` only while the export runs, so it is looked
        // up afresh at each tick and may be missing.
        if (auto* bar = window.findChild<QProgressBar*>("prgExport"); bar && bar->isVisible()) {
            ++barShown;
            barMost = std::max(barMost, bar->value());
            // The 30,000 rows and the header.
            EXPECT_EQ(bar->maximum(), 30001);
            EXPECT_EQ(bar->window()->objectName(), "dlgExportProgress");
        }
    });
    watching.start(10);
    QString error;
    ASSERT_TRUE(writeWorkbookBeside(&window, file, "Clinic", "UserAction Report", actions(30000), &error))
        << error.toStdString();
    watching.stop();
    EXPECT_GT(ticks, 2) << "the window's events went on";
    EXPECT_GT(barShown, 0);
    // The dialog moves its bar every 100 ms, so the list must be long enough for the writing to
    // outlast at least one such step.
    EXPECT_GT(barMost, 0);
    EXPECT_EQ(window.findChild<QDialog*>("dlgExportProgress"), nullptr) << "the progress went with the writing";

    const QStringList view = openpyxlView(file);
    // Data begins on sheet row 5, so record n stands on row n + 4 and the last, 30000, on row
    // 30004. Its user is clerk 27, the remainder of 30000 divided by 97.
    for (const char* expected : {"A2 str Clinic General", "A4 str Sl General", "A5 int 1 0", "A30004 int 30000 0",
                                 "B30004 datetime 2026-03-05 14:05:00 dd/mm/yyyy hh:mm", "C30004 str clerk 27 General",
                                 "E30004 str Save General"})
        EXPECT_TRUE(view.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(view.join('\n').contains("A30005"));
}

// Cancel stops the writing: the earlier file of that name stays as it was and no part of
// the new one is left; the stop is told as such.
TEST(Sheet, ACancelledExportLeavesNoFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("actions.xlsx");
    QString error;
    ASSERT_TRUE(writeWorkbook(file, "Clinic", "Earlier", actions(2), &error));
    const QByteArray earlier = contents(file);
    QWidget window;
    window.show();
    QTimer cancelling;
    // Waits until the bar has moved, so that the stop comes in the middle of the writing and not
    // before it. The first click disables the button, and click() does nothing on a disabled
    // button, so further ticks are harmless.
    QObject::connect(&cancelling, &QTimer::timeout, [&] {
        auto* bar = window.findChild<QProgressBar*>("prgExport");
        if (bar && bar->value() > 0)
            if (auto* cancel = window.findChild<QPushButton*>("cmdCancel"))
                cancel->click();
    });
    cancelling.start(10);
    // The list is this long so that rows are still left to write when the bar first moves and
    // Cancel is pressed; a short one could be finished before that.
    EXPECT_FALSE(writeWorkbookBeside(&window, file, "Clinic", "Later", actions(200000), &error));
    cancelling.stop();
    // The writer itself gives an empty reason for a stop, so this sentence has to be put in on the
    // way back to the caller.
    EXPECT_EQ(error, "The export was cancelled.");
    EXPECT_EQ(contents(file), earlier);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"actions.xlsx"});

    // A failure is told as writeWorkbook tells it.
    EXPECT_FALSE(writeWorkbookBeside(&window, dir.filePath("no/such/x.xlsx"), "H", "T", actions(1), &error));
    EXPECT_TRUE(error.contains("its folder does not exist")) << error.toStdString();
}

// The finished workbook was renamed over whatever stood at the chosen name: a pipe, or (for
// a user allowed to) a device node such as /dev/null, was replaced by the file. Only a
// file is replaced; the others stay as they were.
TEST(Sheet, AnExportReplacesOnlyAFile) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.xlsx");
    const QString device = dir.filePath("null.xlsx");
    // Opening a pipe for writing waits until someone reads from it. An export that opened this
    // place in the usual way would hang here, so the refusal has to come before the opening.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QStringList places{pipe, dir.filePath("folder.xlsx")};
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.xlsx"));
    // A node like /dev/null's, where the user may make one (root).
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        places << device;
    // Both exports are tried on the same place in turn, so the workbook's refusal must leave it
    // fit for the second attempt.
    for (const QString& place : places) {
        QString error;
        EXPECT_FALSE(writeWorkbook(place, "H", "T", grid({{"Name"}, {"Asha"}}), &error)) << place.toStdString();
        EXPECT_TRUE(error.endsWith("a device, a pipe or a folder stands in its place, and the suite replaces only a file"))
            << error.toStdString();
        EXPECT_FALSE(writeHtmlTable(place, "H", "T", grid({{"Name"}, {"Asha"}}), &error)) << place.toStdString();
        EXPECT_FALSE(QFileInfo(place).isFile()) << place.toStdString();
    }
    // The System filter lists pipes and devices, but the folder is not listed without the Dirs
    // filter, hence one less than the places: 1 of 2, or 2 of 3 where the device node could be
    // made.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), places.size() - 1)
        << "no temporary file is left";
}
