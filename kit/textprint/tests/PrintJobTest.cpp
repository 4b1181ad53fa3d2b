// Print jobs end to end on both engines: a saved format, a registered data source, the
// raw output reaching a stand-in lp first on PATH, the preview file and window, the
// system printer, totals fields and the failures a job must tell.
#include "platform/report/NamedQueries.h"
#include "platform/report/PrintSystem.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDefinition.h"
#include "kit/textprint/DataSources.h"
#include "kit/textprint/PrintJob.h"
#include "kit/textprint/PrintJobState.h"
#include "kit/textprint/TaxTotal.h"
#include "kit/textprint/TextOutput.h"
#include "kit/textprint/TextPreview.h"
#include "runtime/DocumentPrint.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "testing/LpStandIn.h"
#include "testing/FormDriver.h"
#include "testing/PdfPrinterStandIn.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <optional>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::textprint;
using tervian::testing::ScriptedMessages;

namespace {

// Kept as a string of its own because a hex escape in a C++ literal swallows each hex digit that
// follows it: "\x1BE" would be read as the single number 1BE, not as the escape character followed
// by the letter E. Joining Esc + "E" at run time keeps the two apart.
const QString Esc = QStringLiteral("\x1B");

class PrintJobTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one would go on
        // and use a database that is not there. TearDown still runs after a skip; resetting the
        // empty lpDir then does nothing.
        if (IsSkipped())
            return;
        // Amounts are text columns, so a test can store '10.5' or even the word 'CARD' in the same
        // place. NetAmount repeats the bill's total on every line, and a header or footer field
        // can take it from the first one.
        db().exec("CREATE TABLE Test_BillLine (Billno VARCHAR(20), Billdate DATE, Sno INTEGER, ChargesDesc VARCHAR(60), "
                  "ChargesAmt VARCHAR(20), NetAmount VARCHAR(20), PatientName VARCHAR(60))");
        // Registered under the name the bill's data source asks for. The single parameter fills
        // the question mark, and the order by Sno is what makes body row n of the document show
        // line n of the bill.
        report::NamedQueries::add({"SP_RptOP_Billingdetail", {"@Billno"},
                                   "SELECT Billno, Billdate, Sno, ChargesDesc, ChargesAmt, NetAmount, PatientName "
                                   "FROM Test_BillLine WHERE Billno = ? ORDER BY Sno"});
        // The stand-in raw printer: records its arguments and the job it was given.
        lpDir.emplace();
        setTextPrinter("TESTQ");
        PortMode() = false;
    }
    // Providers set by the tests hold paths into lpDir, and preview windows stay open after a job,
    // so both are removed here before the next test looks for its own. Deleting inside the loop is
    // fine because topLevelWidgets() returns a list of its own, which the deletions do not change.
    void TearDown() override {
        lpDir.reset();
        report::Report::setPrinterProvider({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmTextPreview*>(w))
                delete w;
        DatabaseTest::TearDown();
    }

    // Rewrites the whole dbconfig.ini, so this one setting is all it holds afterwards. The name
    // may be a queue, a device path or empty. Tests call this between two jobs and expect the
    // later job to follow the new value. The file is flushed and closed when ini goes out of
    // scope, before any job can read it.
    void setTextPrinter(const QString& name) {
        QFile ini(QDir(database().programFolder()).filePath("dbconfig.ini"));
        ini.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ini.write(("[Printer]\nTEXTPRINTER=" + name + "\n").toUtf8());
    }
    // FormatCode is fixed at 1, the code used here for OP bills; tests of other document kinds
    // update the column after this call. Font name and size are text, because a format may hold a
    // name such as "Small Size" with size "1".
    void addFormat(int no, const QString& header, const QString& body, const QString& footer, int bodyLines,
                   const QString& fontName = "Courier New", const QString& fontSize = "10") {
        db().exec("INSERT INTO PRINTINGPREFORMAT (FormatNo, FormatName, FormatID, PHeaderText, PBodyText, PFooterText, "
                  "PBodyLines, FontName, FontSize, FormatCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1)",
                  {no, "F", "F", header, body, footer, bodyLines, fontName, fontSize});
    }
    // Line i gets the amount i * 10, so addBill("4", 3) stores 10, 20 and 30. With lines at 0
    // nothing is inserted, which is how a test gets a document without data.
    void addBill(const QString& billNo, int lines) {
        for (int i = 1; i <= lines; ++i)
            db().exec("INSERT INTO Test_BillLine VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {billNo, QDate(2026, 12, 18), i, QString("SERVICE %1").arg(i), QString::number(i * 10), "500",
                       "RAMAN"});
    }
    // A file that cannot be opened reads as empty, so lpCalls() gives 0 when lp never ran. The
    // calls add up over the whole test, which is why later checks compare with 1, 2 or 3 and not
    // with 1 each time.
    QByteArray lpFile(const char* name) const {
        QFile f(lpDir->filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int lpCalls() const { return int(lpFile("calls").count('\n')); }
    // Every preview line ends in CR LF, the last one too. The final pair is cut off before
    // splitting, or the list would end with an extra empty string: "H\r\n" gives just "H". If the
    // file is not there, a marker line comes back, so a comparison fails with a readable reason.
    QStringList previewLines() const {
        QFile f(previewFilePath());
        if (!f.open(QIODevice::ReadOnly))
            return {"<no preview file>"};
        QString text = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(text.isEmpty() || text.endsWith("\r\n"));
        text.chop(2);
        return text.split("\r\n");
    }
    // Counts the error log rows filed under one procedure's name, which shows that a failure was
    // logged and also which step logged it.
    int logged(const QString& procedure) {
        return db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE ModuleName = ?", {procedure}).toInt();
    }
    static void closePreviews() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmTextPreview*>(w))
                delete w;
    }
    // Returns the first preview window found, or nullptr. With several open, which one comes first
    // is not settled, so tests close the old ones before they look. The pointer is good until
    // closePreviews() or TearDown deletes the window.
    static frmTextPreview* previewWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<frmTextPreview*>(w))
                return preview;
        return nullptr;
    }
    // The bill's Print as the bill form hands it to the print dispatch (print code 5).
    static runtime::ReportRun billPrint() {
        runtime::ReportRun run;
        run.formName = "frmOPBilling";
        run.formCaption = "OP Billing";
        // Must equal PrintFormCode in the PRINTSETTINGS row a test inserts, since that row decides
        // the printer type and the format.
        run.printCode = 5;
        return run;
    }
    static runtime::TextPrintRequest billText() {
        runtime::TextPrintRequest text;
        // The number must match the bill added with addBill("1", ...), and the kind must be in
        // capitals, because the kinds are compared with their case.
        text.documentNo = "1";
        text.documentKind = "OP BILLING";
        return text;
    }
    int printsRecorded() { return db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE UserAction = 6").toInt(); }
    // The size goes in and comes back: the job replaces it with the font size it settled on, and
    // several tests check that value afterwards.
    void print(const QString& billNo, int formatNo, qint16& size) {
        Make_PrintPreFormat(billNo, formatNo, "OP BILLING", size, 0, 0, "");
    }

    // Optional so that it is made only after the database proved to be there, and ended in
    // TearDown ahead of the base class.
    std::optional<tervian::testing::LpStandIn> lpDir;
};

TEST_F(PrintJobTest, PortModeSendsTheBillWithItsControlCodesToTheRawQueue) {
    // The body has room for two lines and the bill has two, so no blank rows follow. Widths cut as
    // well as pad: "X-RAY CHEST PA VIEW" in a field of 16 becomes "X-RAY CHEST PA V", while
    // "CONSULTATION" gets four blanks. The centred title has 21 spare places in 30, split 10
    // before and 11 after.
    addFormat(7, "<PH>{CASH BILL,30,C}<BR>{Bill No : ,10,L}[Bill No,8,L]{Date : ,7,R}[Bill Date,10,R]<BR></PH>",
              "[Sno,3,R]{ ,1,L}[Charges Desc,16,L][Charges Amt,8,R,B,2]<BR>", "[Net Amount,28,R]<BR>{Page ,5,L}[PAGE NO,2,L]",
              2, "Small Size", "1");
    db().exec("INSERT INTO Test_BillLine VALUES ('125', ?, 1, 'CONSULTATION', '150', '500', 'RAMAN')", {QDate(2026, 12, 18)});
    db().exec("INSERT INTO Test_BillLine VALUES ('125', ?, 2, 'X-RAY CHEST PA VIEW', '350', '500', 'RAMAN')",
              {QDate(2026, 12, 18)});
    ScriptedMessages messages;
    // Type 1 turns port mode on, so the text goes raw to the queue and not through the system
    // printer. The blanks round " 125 " in the next call check that the job trims the number
    // before it looks the bill up.
    setPortModeFromPrinterType(1);
    qint16 size = 0;
    print(" 125 ", 7, size);

    // The first field of a line carries the whole opening sequence, and each later field only the
    // last code of it. The strings stay separate for the same reason as Esc: "\x0F" written
    // together with "125" would be read as one longer hex number.
    const QString first = Esc + "@\x12\x0F", later = "\x0F";
    const QString expected = first + "          CASH BILL           \r\n" +
                             first + "Bill No : " + later + "125     " + later + "Date : " + later + "18/12/2026\r\n" +
                             first + "  1" + later + " " + later + "CONSULTATION    " + Esc + "E" + Esc + "M     150\r\n" +
                             first + "  2" + later + " " + later + "X-RAY CHEST PA V" + Esc + "E" + Esc + "M     350\r\n" +
                             first + "                         500\r\n" +
                             first + "Page " + later + "1 \r\n";
    EXPECT_EQ(lpFile("job"), expected.toLatin1());
    // The -o raw option tells the print system to pass the bytes on without filtering; otherwise
    // the control codes might be changed or printed as text.
    EXPECT_EQ(lpFile("args"), QByteArray("-o\nraw\n-d\nTESTQ\n"));
    EXPECT_EQ(size, 1);
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join("|").toStdString();
    EXPECT_EQ(printJobState().DocNo, QString("125"));
    EXPECT_FALSE(QFile::exists(previewFilePath()));
}

// The page plan of a document: for each page its body rows and its blank rows.
QStringList pagesOf(const QList<QPair<QList<int>, int>>& plan) {
    // Builds the lines the preview should hold. The plan entry {range(21, 25), 5} on page 3 of 3
    // gives "P3/3", five numbered rows, ten empty rows and "END". The width of 3 in arg(row, 3)
    // matches the field [Sno,3,R] in the format under test.
    QStringList lines;
    for (int p = 0; p < plan.size(); ++p) {
        lines << QString("P%1/%2").arg(p + 1).arg(plan.size());
        for (int row : plan[p].first)
            lines << QString("|%1|").arg(row, 3);
        for (int b = 0; b < plan[p].second * 2; ++b)
            lines << "|   |";
        lines << "END";
    }
    return lines;
}

// Both ends are included, so range(21, 25) holds five rows.
QList<int> range(int from, int to) {
    QList<int> rows;
    for (int i = from; i <= to; ++i)
        rows << i;
    return rows;
}

TEST_F(PrintJobTest, PaginatesIntoPagesAndFillsTheLastWithBlankRows) {
    // The edges matter most here. Twenty rows at ten a page give exactly two pages, with no empty
    // third. No rows still give one page. A body of one line is not paged at all: 25 rows stay on
    // a single page, and an empty document gets no blank rows there, where a body of three lines
    // gets three.
    struct Case {
        int rows, bodyLines;
        QList<QPair<QList<int>, int>> plan;
    } cases[] = {
        {25, 10, {{range(1, 10), 0}, {range(11, 20), 0}, {range(21, 25), 5}}},
        {20, 10, {{range(1, 10), 0}, {range(11, 20), 0}}},
        {10, 10, {{range(1, 10), 0}}},
        {9, 10, {{range(1, 9), 1}}},
        {3, 10, {{range(1, 3), 7}}},
        {25, 1, {{range(1, 25), 0}}},
        {0, 3, {{{}, 3}}},
        {0, 1, {{{}, 0}}},
    };
    // Raised before use, so the first case is bill 101 with format 101. One number serves as both,
    // and no case can pick up the rows or the mark-up of another.
    int format = 100;
    for (const Case& c : cases) {
        ++format;
        const QString billNo = QString::number(format);
        addBill(billNo, c.rows);
        // Each body row is one line; each blank row two (its template has two line ends).
        addFormat(format, "{P,1,L}[PAGE NO,1,L]{/,1,L}[TOTAL PAGE COUNT,1,L]<BR>",
                  "<PB>{|,1,L}[Sno,3,R]{|,1,L}<BR></PB>", "{END,3,L}", c.bodyLines);
        PortMode() = false;
        // Leaves only the window of the current case open, so the check after the loop compares
        // the last window with the last preview file.
        closePreviews();
        Make_PreviewPreFormat(billNo, format, "OP BILLING", 0, 0, "");
        EXPECT_EQ(previewLines(), pagesOf(c.plan)) << c.rows << " rows at " << c.bodyLines;
        EXPECT_FALSE(PortMode());
    }
    // The preview shows in the suite's text window and never prints.
    ASSERT_NE(previewWindow(), nullptr);
    EXPECT_EQ(previewWindow()->text(), previewLines().join("\n"));
    EXPECT_EQ(lpCalls(), 0);

    // A preview must leave port mode as it found it and send nothing even while it is on. Bill and
    // format 101 are still stored from the first case.
    PortMode() = true;
    Make_PreviewPreFormat("101", 101, "OP BILLING", 0, 0, "");
    EXPECT_TRUE(PortMode());
    EXPECT_EQ(lpCalls(), 0);
}

TEST_F(PrintJobTest, ADocumentWithoutDataOrKindPrintsOnePageOfBlankRows) {
    // Every "<BR>" of the body, and one more, make the lines of a blank row.
    addFormat(3, "[PAGE NO,1,L][Patient Name,5,L]<BR>", "{|,1,L}[Sno,2,R]{|,1,L}<BR>", "[TOTAL PAGE COUNT,1,L]", 2);
    Make_PreviewPreFormat("999", 3, "OP BILLING", 0, 0, "");
    // The body has one "<BR>", so a blank row takes two lines, and two body lines make the four "|
    // |" entries. Fields without data keep their width: the page number is followed by five blanks
    // for the patient name.
    const QStringList blankPage{"1     ", "|  |", "|  |", "|  |", "|  |", "1"};
    EXPECT_EQ(previewLines(), blankPage);
    // A kind passed in another case matches none of the kinds.
    addBill("5", 1);
    // Bill 5 does have a line, so the same blank page can only come from the spelling of the kind.
    Make_PreviewPreFormat("5", 3, "OP Billing", 0, 0, "");
    EXPECT_EQ(previewLines(), blankPage);
}

TEST_F(PrintJobTest, BadFormatsAndRefusingPrintersEndTheJobAndSaySo) {
    addBill("1", 3);
    // With no body lines the rows cannot be shared out over pages. The job has to stop before any
    // output, tell the user once and log the reason under its own name.
    addFormat(1, "{H,1,L}<BR>", "[Sno,2,L]<BR>", "{F,1,L}", 0);
    ScriptedMessages messages;
    PortMode() = true;
    qint16 size = 0;
    print("1", 1, size);
    EXPECT_EQ(lpCalls(), 0);
    EXPECT_EQ(logged("Make_PrintPreFormat"), 1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith("The document was not printed.")) << messages.last().text.toStdString();

    // The queue refuses the job: told with its own words, the job closed.
    addFormat(2, "{H,1,L}<BR>", "[Sno,2,L]<BR>", "{F,1,L}", 5);
    qputenv("LP_FAIL", "1");
    messages.clear();
    print("1", 2, size);
    EXPECT_EQ(lpCalls(), 1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("lp: queue is stopped")) << messages.last().text.toStdString();
    EXPECT_FALSE(printJobState().OutputFile->isOpen());
    qunsetenv("LP_FAIL");

    // A queue name that lp could read as an option is refused before lp runs.
    setTextPrinter("-oraw");
    messages.clear();
    print("1", 2, size);
    EXPECT_EQ(lpCalls(), 1);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("no print queue name"));

    // A totals field with a bad letter closes the port: what came before is sent, the
    // lines after it are lost and logged.
    setTextPrinter("TESTQ");
    // X is not one of the alignment letters. The line with H was finished before the field was
    // reached, so it is all that lp receives; the body and the footer come after the port is
    // closed and end up in the log under PrintLine.
    addFormat(3, "{H,1,L}<BR>$[0],4,X<BR>", "[Sno,2,L]<BR>", "{F,1,L}", 5);
    messages.clear();
    print("1", 3, size);
    EXPECT_EQ(lpFile("job"), (Esc + "@\x12\x12H\r\n").toLatin1());
    EXPECT_EQ(messages.texts(), QStringList({"Error in Codings"}));
    EXPECT_GE(logged("PrintLine"), 1);

    // The same, with the queue refusing what came before the error: the text went to no
    // printer, and the job says so (it used to answer that it printed).
    qputenv("LP_FAIL", "1");
    messages.clear();
    // Two separate failures give two messages in the order they happen: first the mark-up, then
    // the queue. The answer must be false, because no part of the document reached a printer.
    EXPECT_FALSE(Make_PrintPreFormat("1", 3, "OP BILLING", size, 0, 0, ""));
    qunsetenv("LP_FAIL");
    ASSERT_EQ(messages.shown().size(), 2u) << messages.texts().join('|').toStdString();
    EXPECT_EQ(messages.texts()[0], "Error in Codings");
    EXPECT_TRUE(messages.last().text.contains("lp: queue is stopped")) << messages.last().text.toStdString();
}

TEST_F(PrintJobTest, PrintsToADeviceFileOrTheSystemPrinter) {
    addBill("1", 2);
    addFormat(1, "{HEAD,4,L}<BR>", "[Sno,2,R]<BR>", "", 5, "Arial", "6");
    const QString device = lpDir->filePath("device");
    // With a path in place of a queue name the job writes to that file itself, so the number of lp
    // calls stays at 0.
    setTextPrinter(device);
    PortMode() = true;
    qint16 size = 0;
    print("1", 1, size);
    EXPECT_EQ(size, 6);  // the port takes the format's size code as it stands
    const QString init = Esc + "@\x12\x12";
    QFile out(device);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // Two rows in a body of five leave three blank rows of two lines each, hence six bare line
    // ends. Only lines with fields begin with the control codes.
    EXPECT_EQ(out.readAll(), (init + "HEAD\r\n" + init + " 1\r\n" + init + " 2\r\n" + QString("\r\n").repeated(6)).toLatin1());
    EXPECT_EQ(lpCalls(), 0);

    const QString pdf = lpDir->filePath("printed.pdf");
    // The path is captured by value because the provider stays set until TearDown, which runs
    // after this test's local variables are gone.
    report::Report::setPrinterProvider([pdf] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });
    setPortModeFromPrinterType(2);
    ScriptedMessages messages;
    print("1", 1, size);
    EXPECT_EQ(size, 10);  // sizes of 6 or less print at 10 points
    EXPECT_TRUE(messages.shown().empty());
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));

}

// Where the system shows no printer (or a printer provider gives none), the print service's
// default queue is asked; a print that reaches no printer is told with the printer and what
// to do, logged once, and is no print made: the forms' dispatch does not record it.
TEST_F(PrintJobTest, ATextPrintThatReachesNoPrinterIsToldWithWhatToDoAndNotRecorded) {
    addBill("1", 2);
    addFormat(1, "{HEAD,4,L}<BR>", "[Sno,2,R]<BR>", "", 5, "Courier New", "10");
    // Links print code 5 to format 1 through PrintDesignCode. PrinterType 2 selects the system
    // printer, so the document takes the PDF route and not lp's raw one.
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PrinterType, PrintDesignCode) "
              "VALUES (5, 'OP BILLING', 1, 2, 1)");
    std::vector<report::PrintRequest> requests;
    report::PrintAnswer answer;
    // The service reads answer by reference, so each case changes the outcome of the next print
    // just by assigning to it. The list of requests shows whether and how the service was asked.
    report::setPrintService([&](const report::PrintRequest& request) {
        requests.push_back(request);
        return answer;
    });
    // The two ways a provider can have no printer to offer: an exception or a null pointer. Both
    // have to end at the print service's default queue.
    const auto noPrinter = []() -> std::unique_ptr<QPrinter> { throw report::ReportError("No printer is installed"); };
    const auto nullPrinter = []() -> std::unique_ptr<QPrinter> { return nullptr; };
    const struct {
        const char* what;
        report::Report::PrinterProvider provider;
        report::PrintAnswer answer;
        const char* told;
        const char* whatToDo;
    } cases[] = {
        {"no default printer", noPrinter, {false, 0, {}, "No default destination", false, true, false},
         "this computer has no default printer", "make a printer the default printer"},
        {"the print server stopped", noPrinter, {false, 0, {}, "Connection refused", false, false, true},
         "the print server is not running", "start the print server"},
        {"a provider that gives no printer", nullPrinter, {false, 0, {}, "No such file or directory", false, false, true},
         "the print server is not running", "start the print server"},
    };
    // The login context outlives the test, so the old user is kept and put back at the end.
    runtime::LoginContext& ctx = runtime::loginContext();
    const int user = ctx.UserCode;
    ctx.UserCode = 1;  // the rights of the first user
    const runtime::ReportRun run = billPrint();
    const runtime::TextPrintRequest text = billText();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        report::Report::setPrinterProvider(c.provider);
        answer = c.answer;
        requests.clear();
        ScriptedMessages messages;
        // Counted afresh for each case, since the log grows with every failure. The check below
        // wants exactly one more row, which catches an error that is logged both where it arises
        // and where it is told.
        const int errors = db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt();
        const int before = printsRecorded();
        // The answer is true here although nothing was printed, and it is true again for the print
        // that succeeds below. The message, the log and the recorded action are what tell the two
        // outcomes apart.
        EXPECT_TRUE(runtime::Print_Document(true, run, text));
        ASSERT_EQ(requests.size(), 1u) << "the service's default queue is asked";
        // An empty queue name in the request stands for the default queue.
        EXPECT_TRUE(requests[0].queue.isEmpty());
        EXPECT_TRUE(requests[0].document.startsWith("%PDF"));
        ASSERT_EQ(messages.shown().size(), 1u) << messages.texts().join('|').toStdString();
        const QString told = messages.last().text;
        EXPECT_TRUE(told.contains("\"OP BILLING\" was not printed")) << told.toStdString();
        EXPECT_TRUE(told.contains(c.told)) << told.toStdString();
        EXPECT_TRUE(told.contains(c.whatToDo)) << told.toStdString();
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), errors + 1);
        EXPECT_EQ(printsRecorded(), before) << "a print not made is not recorded";
        EXPECT_FALSE(printJobState().OutputFile->isOpen());
    }

    // The same print the service takes is made and recorded.
    answer = report::PrintAnswer{true, 7, "office", {}};
    ScriptedMessages messages;
    const int before = printsRecorded();
    EXPECT_TRUE(runtime::Print_Document(true, run, text));
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(printsRecorded(), before + 1);
    // The service refers to variables of this test and TearDown does not take it out, so it must
    // be removed before the test returns.
    report::setPrintService({});
    ctx.UserCode = user;
}

// A text document for the system printer goes to the print service as a PDF; one the
// service does not take is told with its reason and logged, from a print job and from the
// preview's Print alike.
TEST_F(PrintJobTest, ATextPrintTheServiceRefusesIsToldAndLogged) {
    addBill("1", 2);
    addFormat(1, "{HEAD,4,L}<BR>", "[Sno,2,R]<BR>", "", 5, "Courier New", "10");
    const tervian::testing::RefusingPrinterStandIn printer(QStringLiteral("the printer is stopped"));
    setPortModeFromPrinterType(2);
    ScriptedMessages messages;
    qint16 size = 0;
    print("1", 1, size);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("\"slips\" refused it: the printer is stopped"))
        << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains("print it again when the printer is ready")) << messages.last().text.toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 1);
    ASSERT_EQ(printer.requests().size(), 1u);
    EXPECT_TRUE(printer.requests()[0].document.startsWith("%PDF"));
    EXPECT_EQ(lpCalls(), 0);

    // The second half needs no bill, because the designer's preview shows sample text. Its Print
    // button has to reach the same refusing service as the job above.
    addFormat(5, "{CASH BILL,12,C}<BR>", "[Item,10,L][Amount,6,R]<BR>", "{Total,10,L}[Net Amount,6,R]<BR>", 3);
    Priview_Page(5);
    ASSERT_NE(previewWindow(), nullptr);
    messages.clear();
    // Taken after the preview opened and before the click, so the one new row can only come from
    // the button.
    const int before = db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt();
    tervian::testing::FormDriver(*previewWindow()).click("btnPrint");
    EXPECT_EQ(printer.requests().size(), 2u);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("the printer is stopped")) << messages.last().text.toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), before + 1);
}

// The raw text of a bill through the real lp to a print server of the test's own, from the
// bill's Print: a queue that takes it prints and is recorded; every other outcome (the queue
// refusing, missing or stopped, its printer failing the job, no default queue, no print
// server, no lp) is told in the window's words with the queue named and what to do, logged,
// and never recorded as printed. lp's refusal used to be told in lp's words alone, and a
// queue missing or a print server down as the same "does not exist".
TEST_F(PrintJobTest, ARawTextPrintToARealQueueIsToldWithWhatToDoWhenNotTaken) {
    // Needs a working print system on the machine; where the private server cannot start, the test
    // is skipped with the server's own reason and not failed.
    tervian::testing::PrivateCupsServer cups;
    if (!cups.started())
        GTEST_SKIP() << cups.why().toStdString();
    ASSERT_TRUE(cups.addQueue("counter1"));
    ASSERT_TRUE(cups.addQueue("closed"));
    // Rejecting and disabling are different states in CUPS. A rejecting queue turns new jobs away,
    // while a disabled one accepts them and holds them until it is started again. That is why
    // "closed" is told as a refusal and "paused" as a document that is waiting.
    ASSERT_TRUE(cups.command("cupsreject", "closed", "Out of ribbon"));
    ASSERT_TRUE(cups.addQueue("paused"));
    ASSERT_TRUE(cups.command("cupsdisable", "paused", "Paper jam in the text printer"));
    // An empty path means the failing devices cannot be had here. The three queues that use them
    // are then not made, and the cases marked needsFailing are passed over.
    const bool failing = !cups.failingDevice("stop").isEmpty();
    if (failing) {
        ASSERT_TRUE(cups.addQueue("jamming", {}, cups.failingDevice("stop")));
        ASSERT_TRUE(cups.addQueue("cancelling", {}, cups.failingDevice("cancel")));
        // The policy makes CUPS abort a job whose printer fails. Under its other policies the job
        // could be retried or the printer stopped, and the outcome would not be the one this case
        // names.
        ASSERT_TRUE(cups.addQueue("failing", {}, cups.failingDevice("abort"), {"printer-error-policy=abort-job"}));
    }
    qputenv("PATH", lpDir->oldPath());  // the system's lp, not the stand-in
    addBill("1", 2);
    addFormat(1, "{HEAD,4,L}<BR>", "[Sno,2,R]<BR>", "", 5);
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PrinterType, PrintDesignCode) "
              "VALUES (5, 'OP BILLING', 1, 1, 1)");
    runtime::LoginContext& ctx = runtime::loginContext();
    const int user = ctx.UserCode;
    ctx.UserCode = 1;
    const runtime::ReportRun run = billPrint();
    const runtime::TextPrintRequest text = billText();
    // An empty directory used as the whole PATH, so that lp cannot be found. The path below it is
    // one where no server listens.
    QTemporaryDir noLp;
    const QString stopped = lpDir->filePath("stopped-server");
    const struct {
        const char* what;
        const char* queue;
        // Run just before and just after the print, to change the server or the PATH for one case.
        // Most cases leave them empty, and an empty function must not be called, hence the tests
        // in the loop.
        std::function<void()> set, reset;
        QStringList told;  // nothing: printed
        bool needsFailing = false;
    } cases[] = {
        {"a queue that takes it", "counter1", {}, {}, {}},
        {"not accepting jobs", "closed", {}, {},
         {"The text printer's queue \"closed\" refused the document: the printer is not accepting jobs (Out of ribbon",
          "is not accepting jobs", "Print it again when the printer is ready"}},
        {"no such queue", "nosuch", {}, {},
         {"The text printer's queue \"nosuch\" is not there", "Ask the administrator to add it",
          "TEXTPRINTER in the [Printer] section of dbconfig.ini"}},
        {"a stopped queue", "paused", {}, {},
         {"The text printer's queue \"paused\" has the document, but the printer stopped: Paper jam in the text printer",
          "It prints when the printer is started again", "Nothing was printed yet."}},
        {"a printer that stops with the job", "jamming", {}, {},
         {"has the document, but the printer stopped: The paper ran out in the test printer"}, true},
        {"a job the printer cancels", "cancelling", {}, {},
         {"\"cancelling\" refused the document: the job was cancelled at once", "The test printer cancelled the job"},
         true},
        {"a job the printer fails", "failing", {}, {},
         {"\"failing\" refused the document: the job was aborted at once", "The test printer failed"}, true},
        {"no default queue", "", {}, {},
         {"The text printer has no queue: this computer has no default printer",
          "Make a printer the default printer, or ask the administrator to name the text printer's queue"}},
        {"no print server", "counter1", [&] { report::setPrintServer(stopped); },
         [&] { report::setPrintServer(cups.socket()); },
         {"The text printer's queue \"counter1\" cannot be reached: the print server is not running",
          "Start the print server"}},
        {"no lp", "counter1", [&] { qputenv("PATH", noLp.path().toLocal8Bit()); }, [&] { qputenv("PATH", lpDir->oldPath()); },
         {"The text printer's queue \"counter1\" cannot be reached: this computer has no lp command",
          "install the print system's client (lp)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsFailing && !failing)
            continue;
        setTextPrinter(c.queue);
        if (c.set)
            c.set();
        ScriptedMessages messages;
        const int before = printsRecorded();
        const int errors = logged("Make_PrintPreFormat");
        EXPECT_TRUE(runtime::Print_Document(true, run, text));
        // Put back before any check, because an ASSERT that fails leaves the test at once and
        // would skip a reset placed further down.
        if (c.reset)
            c.reset();
        if (c.told.isEmpty()) {
            EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
            EXPECT_EQ(printsRecorded(), before + 1);
            continue;
        }
        ASSERT_EQ(messages.shown().size(), 1u) << messages.texts().join('|').toStdString();
        const QString told = messages.last().text;
        for (const QString& words : c.told)
            EXPECT_TRUE(told.contains(words)) << told.toStdString();
        EXPECT_TRUE(told.contains("Nothing was printed")) << told.toStdString();
        EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Warning);
        EXPECT_EQ(printsRecorded(), before) << "a print not made is not recorded";
        EXPECT_EQ(logged("Make_PrintPreFormat"), errors + 1);
        EXPECT_FALSE(printJobState().OutputFile->isOpen());
    }
    ctx.UserCode = user;
}

TEST_F(PrintJobTest, CaptionsGiveTheirKindsValues) {
    addBill("9", 2);
    db().exec("UPDATE Test_BillLine SET PatientName = NULL WHERE Sno = 2");
    // Fills in by hand what a running job would set, so that captions can be asked for one at a
    // time. Forgetting the kept document data makes the first lookup load bill 9 and not reuse
    // rows of an earlier document.
    PrintJobState& job = printJobState();
    job.DocKind = "OP BILLING";
    job.DocNo = "9";
    job.PageNo = 2;
    job.TotalPages = 3;
    job.InBody = false;
    forgetDocumentData();
    // Outside the body a caption takes the first row, whatever the current row is; inside, it
    // takes the current one. Row 3 of a two-line bill and a NULL both give an empty text. Capitals
    // do not matter in a caption, but blanks do: "Bill No " with a trailing blank finds nothing.
    struct Case {
        bool inBody;
        int row;
        const char* caption;
        const char* text;
    } cases[] = {
        {false, 0, "page no", "2"},         {false, 0, "TOTAL PAGE COUNT", "3"}, {false, 0, "Charges Desc", "SERVICE 1"},
        {true, 2, "charges desc", "SERVICE 2"}, {true, 2, "Patient Name", ""},   {true, 3, "Charges Desc", ""},
        {false, 0, "Invoice No", ""},       {false, 0, "Bill No ", ""},          {false, 0, "Bill Date", "18/12/2026"},
        {false, 0, "ITEM NOTES LINE01", ""},
    };
    for (const Case& c : cases) {
        job.InBody = c.inBody;
        job.CurrentRow = qint16(c.row);
        EXPECT_EQ(Get_DBField(c.caption), QString(c.text)) << c.caption << " row " << c.row;
    }
    // Page numbers come from the job state and not from the document, so they are still given when
    // the kind is unknown. Neither an unknown kind nor an unknown caption counts as an error, as
    // the empty log shows.
    job.DocKind = "NO SUCH KIND";
    EXPECT_EQ(Get_DBField("Charges Desc"), QString());
    EXPECT_EQ(Get_DBField("Page No"), QString("2"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);

    // A kind whose source no subsystem has registered yet: blanks, logged once per document.
    job.DocKind = "LAB INVOICE";
    job.InBody = true;
    job.CurrentRow = 4;
    EXPECT_EQ(Get_DBField("Invoice No"), QString());
    EXPECT_EQ(Get_DBField("Test Name"), QString());
    // The serial number is simply the current row, so it prints even when there is no data behind
    // it. Three lookups leave a single log row.
    EXPECT_EQ(Get_DBField("Sl No"), QString("4"));
    EXPECT_EQ(logged("Get_LabInvoice"), 1);
}

TEST_F(PrintJobTest, PharmacyAmountsAddUpAndPaymentModesPrintAsWords) {
    report::NamedQueries::add({"SP_Rpt_SalesBill", {"@Billno"},
                               "SELECT 'CITY PHARMACY' AS CompanyName, Sno, ChargesAmt AS Amount FROM Test_BillLine "
                               "WHERE Billno = ? ORDER BY Sno"});
    report::NamedQueries::add({"Sp_RptPharmaPaymenyDetails", {"@Paymentno"},
                               "SELECT ChargesAmt AS Paymode FROM Test_BillLine WHERE Billno = ? ORDER BY Sno"});
    addBill("4", 3);
    // The amounts are now 10.5, 2 and 30, which add up to the 42.5 expected in the footer. Adding
    // at every printed field would count the header's amount and each row twice and give 95.5.
    db().exec("UPDATE Test_BillLine SET ChargesAmt = '10.5' WHERE Sno = 1");
    db().exec("UPDATE Test_BillLine SET ChargesAmt = '2' WHERE Sno = 2");
    // The header prints the first line's amount, and a row prints its amount twice: each
    // line still counts once.
    addFormat(1, "[Company Name,13,L][Amount,5,R]<BR>", "[Sl No,2,R][Amount,6,R][Amount,1,R]<BR>", "[Sub Total,8,R]", 5);
    db().exec("UPDATE PRINTINGPREFORMAT SET FormatCode = 8");
    // Rows are read by width: " 1  10.51" is "1" in two places, "10.5" in six, then the same
    // amount cut to one place. Three rows in a body of five leave two blank rows of two lines, the
    // four empty strings before the total.
    Make_PreviewPreFormat("4", 1, "PHARMA SALES", 0, 0, "");
    EXPECT_EQ(previewLines(),
              QStringList({"CITY PHARMACY 10.5", " 1  10.51", " 2     22", " 3    303", "", "", "", "", "    42.5"}));

    PrintJobState& job = printJobState();
    job.DocKind = "PHARMA PAYMENT";
    job.InBody = true;
    // The same text column now acts as the payment mode. Of the stored values 10.5, 2 and 30, only
    // the 2 is printed as CASH.
    for (const auto& [row, word] : {std::pair{1, "CHEQUE"}, {2, "CASH"}, {3, "CHEQUE"}}) {
        job.CurrentRow = qint16(row);
        EXPECT_EQ(Get_DBField("Payment Mode"), QString(word));
    }
    db().exec("UPDATE Test_BillLine SET ChargesAmt = 'CARD' WHERE Sno = 1");
    // Rows are kept once loaded, so without this call the UPDATE above would not be seen. A mode
    // that is a word and not a number prints as it stands and leaves one entry in the log.
    forgetDocumentData();
    job.CurrentRow = 1;
    EXPECT_EQ(Get_DBField("Payment Mode"), QString("CARD"));
    EXPECT_EQ(logged("Get_DBField"), 1);
}

// Amounts as the database's exact numbers: a field without the mark prints them as
// stored formats always did, its marked twin with two decimals; a text stays a text.
TEST_F(PrintJobTest, AmountFieldsPrintTheDocumentsNumbersWithTwoDecimals) {
    // The query needs no table or parameter. Casting from text gives exact decimals, so the
    // expected digits do not depend on binary rounding; ReceivedAmt is NULL and BillNo is text, to
    // show what the mark does with values that are not amounts.
    report::NamedQueries::add({"SP_RptIP_FinalBillDetails", {},
                               "SELECT CAST('150' AS NUMERIC(18,2)) AS BillAmount, CAST('-2.5' AS NUMERIC(18,2)) AS Discount, "
                               "CAST('123456789012.75' AS NUMERIC(18,2)) AS NetAmount, "
                               "CAST('-1234567.5' AS NUMERIC(18,2)) AS DueAmount, CAST(NULL AS NUMERIC(18,2)) AS ReceivedAmt, "
                               "CAST('B-7' AS VARCHAR(20)) AS BillNo"});
    // Each amount appears twice side by side, plain and marked with "#". 150 prints as "150" and
    // "150.00", -2.5 as "-2.5" and "-2.50". The marked NULL keeps its four blanks between the
    // bars, and "B-7" passes through unchanged.
    addFormat(1,
              "[Bill Amount,8,R][#Bill Amount,8,R]<BR>[Discount,8,R][#Discount,8,R]<BR>"
              "[NetAmount,16,R][#NetAmount,16,R]<BR>[Due Amount,12,R][#Due Amount,12,R]<BR>"
              "{|,1,L}[#Received Amount,4,R]{|,1,L}[#Bill No,4,R]<BR>",
              "", "", 1);
    db().exec("UPDATE PRINTINGPREFORMAT SET FormatCode = 4");
    Make_PreviewPreFormat("7", 1, "IP FINALBILL COLLECTION", 0, 0, "7");
    // Only the five header lines are compared; the blank row of the body that follows them is left
    // out.
    EXPECT_EQ(previewLines().mid(0, 5), QStringList({"     150  150.00", "    -2.5   -2.50",
                                                     " 123456789012.75 123456789012.75", "  -1234567.5 -1234567.50",
                                                     "|    | B-7"}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
}

TEST_F(PrintJobTest, TotalsFieldsAreWorkedOutInDecimalFromTheDocumentsAmounts) {
    QString columns = "salesno VARCHAR(20), TotalPrice NUMERIC(18,2), PFCharges NUMERIC(18,2)";
    for (int i = 1; i <= 7; ++i)
        columns += QString(", salestax0%1 NUMERIC(18,2)").arg(i);
    columns += ", SalesOtherCharges01 NUMERIC(18,2), SalesOtherCharges02 NUMERIC(18,2)";
    db().exec("CREATE TABLE sales (" + columns + ")");
    db().exec("INSERT INTO sales VALUES ('1', 1000, 5, 50, 25.5, 0, 0, 0, 0, 7, 8, 9)");
    db().exec("INSERT INTO sales VALUES ('2', 1250, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
    db().exec("INSERT INTO sales VALUES ('3', 1250.5, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
    // The number in brackets picks an amount of the document. For sale 1, [0]+[2]+[3] is 1000 + 50
    // + 25.5 = 1075.5, and ([0]-[2])*2 - [0] is 950 * 2 - 1000 = 900. Division rounds to two
    // places: 1250 / 3 gives 416.67. The closing "$" may be left off, and no trailing zeros are
    // printed.
    struct Case {
        const char* docNo;
        const char* field;
        const char* value;
    } cases[] = {
        {"1", "$[0]+[2]+[3]$", "1075.5"},  {"2", "$[0]/3$", "416.67"},     {"3", "$[0]/3", "416.83"},
        {"1", "$[0]*12.5/100$", "125"},     {"1", "$[11]$", "9"},           {"1", "$[10]+[1]$", "14"},
        {"1", "$([0]-[2])*2 - [0]$", "900"}, {"1", "$[2]-[0]$", "-950"},    {"2", "$[0]/0$", "0"},
    };
    PrintJobState& job = printJobState();
    for (const Case& c : cases) {
        job.DocNo = c.docNo;
        EXPECT_EQ(Get_TaxTotal(c.field, "$").toString(), QString(c.value)) << c.field << " of " << c.docNo;
    }
    EXPECT_EQ(logged("Get_TaxTotal"), 1);  // the division by zero

    // In turn: no opening "$", an index past the last amount, a letter, a stray sign after a
    // complete amount, a sale that does not exist, and an amount that is NULL. Each gives zero,
    // the same as a true total of zero, so only the log shows that something went wrong.
    struct Failure {
        const char* docNo;
        const char* field;
    } failures[] = {{"1", "[0]+[1]"}, {"1", "$[12]$"}, {"1", "$[0]+x$"}, {"1", "$[0];1$"}, {"9", "$[0]$"}, {"3", "$[1]$"}};
    for (const Failure& f : failures) {
        job.DocNo = f.docNo;
        EXPECT_TRUE(Get_TaxTotal(f.field, "$").isZero()) << f.field;
    }
    EXPECT_GE(logged("Get_TaxTotal"), 4);
}

TEST_F(PrintJobTest, TheDesignersSamplePageIsPreviewedOrTestPrinted) {
    addFormat(5, "{CASH BILL,12,C}<BR>", "[Item,10,L][Amount,6,R]<BR>", "{Total,10,L}[Net Amount,6,R]<BR>", 3);
    Priview_Page(5);
    // Literal text prints as written and each field as X's in its full width: 10 and 6 make the 16
    // of a body line. The body is repeated for the format's three lines.
    const QStringList page{" CASH BILL  ", "XXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXX", "XXXXXXXXXXXXXXXX", "Total     XXXXXX"};
    EXPECT_EQ(previewLines(), page);
    ASSERT_NE(previewWindow(), nullptr);
    EXPECT_EQ(previewWindow()->text(), page.join("\n"));
    // The preview window is read-only and prints what it shows.
    const QString pdf = lpDir->filePath("preview.pdf");
    report::Report::setPrinterProvider([pdf] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });
    tervian::testing::FormDriver driver(*previewWindow());
    EXPECT_TRUE(driver.find<QPlainTextEdit>("txtPreview").isReadOnly());
    driver.click("btnPrint");
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.readAll().startsWith("%PDF"));

    // In port mode the same sample goes to lp, and the expected job is the plain page text with no
    // control codes in front of its lines.
    PortMode() = true;
    Print_Priview_Page(5);
    EXPECT_EQ(QString::fromLatin1(lpFile("job")), page.join("\r\n") + "\r\n");

    // A format not saved yet does nothing; one with no body lines says so and does not loop.
    QFile::remove(previewFilePath());
    ScriptedMessages messages;
    Priview_Page(6);
    EXPECT_FALSE(QFile::exists(previewFilePath()));
    EXPECT_TRUE(messages.shown().empty());
    addFormat(6, "{H,1,L}", "[Item,1,L]", "", 0);
    Priview_Page(6);
    EXPECT_FALSE(QFile::exists(previewFilePath()));
    EXPECT_EQ(messages.shown().size(), 1u);

    // A mark-up error: the message, the file closed with what was written, no window.
    closePreviews();
    messages.clear();
    // The unknown tag stands in the body, so the header line is already written when the error is
    // met; that is the "H" the closed file still holds.
    addFormat(8, "{H,1,L}<BR>", "<BOLD>", "", 1);
    Priview_Page(8);
    EXPECT_EQ(messages.texts(), QStringList({" Error in Page Body Codings [ ] "}));
    EXPECT_EQ(previewLines(), QStringList({"H"}));
    EXPECT_EQ(previewWindow(), nullptr);
}

TEST_F(PrintJobTest, ASecondJobStartedWhileOneShowsAMessageIsRefused) {
    addBill("1", 2);
    addBill("2", 2);
    addFormat(1, "{H,1,L}<BOLD>", "[Sno,2,R]<BR>", "", 2);
    PortMode() = true;
    QStringList shown;
    // While the first job's mark-up message is up, the user asks for another print.
    ui::Messages::setHandler([&](const ui::Messages::Message& m) {
        shown << m.text;
        if (shown.size() == 1) {
            qint16 size = 0;
            Make_PrintPreFormat("2", 1, "OP BILLING", size, 0, 0, "");
        }
        return ui::Messages::Answer::Ok;
    });
    qint16 size = 0;
    print("1", 1, size);
    ui::Messages::setHandler({});
    EXPECT_EQ(shown, QStringList({" Error in Codings ", "Another document is being printed. Try again when it is done."}));
    const QString init = Esc + "@\x12\x12";
    EXPECT_EQ(lpFile("job"), (init + " 1\r\n" + init + " 2\r\n").toLatin1());  // the first bill, whole
    EXPECT_EQ(lpCalls(), 1);
}

TEST_F(PrintJobTest, PrintingFormsPrintOrPreviewThroughTheirPrintSettings) {
    addBill("12", 1);
    addFormat(7, "{BILL,4,L}<BR>", "[Charges Desc,9,L]<BR>", "", 1);
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PrinterType, PrintDesignCode) "
              "VALUES (5, 'OP BILLING', 1, 1, 7)");
    PortMode() = false;
    // The kind is in mixed case and the number has blanks round it, yet the bill's line is found.
    // Make_PreviewPreFormat itself finds nothing for "OP Billing", so the spelling has to be
    // settled on the way to it.
    EXPECT_TRUE(printThroughFormat(5, " 12 ", "OP Billing", "", true));
    EXPECT_EQ(previewLines(), QStringList({"BILL", "SERVICE 1"}));
    EXPECT_EQ(lpCalls(), 0);  // a preview never prints
    EXPECT_FALSE(PortMode());

    EXPECT_TRUE(printThroughFormat(5, "12", "OP Billing", "", false));
    // Port mode was off before this call. Printing sets it from the PrinterType of the settings
    // row, while the preview above left it alone.
    EXPECT_TRUE(PortMode());
    const QString init = Esc + "@\x12\x12";
    EXPECT_EQ(lpFile("job"), (init + "BILL\r\n" + init + "SERVICE 1\r\n").toLatin1());

    // The document forms' print dispatch reaches the same branch.
    runtime::TextPrintRequest request;
    request.toPrinter = true;
    request.settings = runtime::Read_PrintSettings(5);
    request.documentNo = "12";
    request.documentKind = "OP BILLING";
    EXPECT_TRUE(printTextRequest(request));
    EXPECT_EQ(lpCalls(), 2);
    // A print the queue refuses is no print made.
    qputenv("LP_FAIL", "1");
    {
        ScriptedMessages messages;
        EXPECT_FALSE(printTextRequest(request));
        EXPECT_EQ(messages.shown().size(), 1u);
    }
    qunsetenv("LP_FAIL");
    EXPECT_EQ(lpCalls(), 3);

    // With another PrintType, or with no settings row at all as for code 6, the answer is false
    // and lp is not called. A print the queue refused answers false as well.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 2");
    EXPECT_FALSE(printThroughFormat(5, "12", "OP Billing", "", false));
    EXPECT_FALSE(printThroughFormat(6, "12", "OP Receipt", "", false));
    EXPECT_EQ(lpCalls(), 3);
}

}  // namespace

// A device path that was a link to a file (mode 0644) was written through and kept its
// mode; only a new path became 0600. Anything but a character device is the suite's own file.
TEST(TextPrinterDevice, OnlyACharacterDeviceIsWrittenAsItStandsAndAFileIsTheOwnersAlone) {
    QTemporaryDir dir;
    const auto path = [&](const char* name) { return QDir(dir.path()).filePath(name); };
    // Keeps only the bits for group and others, so an empty result means that the file belongs to
    // its owner alone.
    const auto modeOf = [](const QString& file) {
        return QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                           | QFileDevice::WriteOther);
    };
    QFile open(path("open.txt"));
    ASSERT_TRUE(open.open(QIODevice::WriteOnly));
    open.write("other");
    open.close();
    // Set outright and not left to the umask, so the file surely starts out readable by others and
    // the narrowing can be seen.
    QFile::setPermissions(path("open.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther);
    ASSERT_TRUE(QFile::link(path("open.txt"), path("lp0")));
    ASSERT_TRUE(QFile::link("/dev/null", path("null")));

    const struct {
        QString device;
        bool sent;
    } cases[] = {
        {"/dev/null", true},
        {path("null"), true},        // a link to a device
        {path("new.prn"), true},     // becomes the owner's file
        {path("open.txt"), true},    // narrowed before it is written
        {path("lp0"), false},        // a link to a file: refused
    };
    for (const auto& c : cases) {
        TextPrinter printer;
        printer.device = c.device;
        // Either send() returns or it throws, and each way is checked against sent. The exact text
        // of the error is compared too, so a refusal for some other reason does not pass.
        try {
            printer.send("\x1b@TEXT\r\n");
            EXPECT_TRUE(c.sent) << c.device.toStdString();
        } catch (const runtime::AppError& e) {
            EXPECT_FALSE(c.sent) << c.device.toStdString();
            EXPECT_EQ(e.description(), "Device I/O error: " + c.device
                                           + ": a symbolic link stands in its place, and the suite writes no file "
                                             "through a link");
        }
    }
    EXPECT_EQ(modeOf(path("new.prn")), QFileDevice::Permissions());
    EXPECT_EQ(modeOf(path("open.txt")), QFileDevice::Permissions());
    QFile written(path("open.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The earlier content "other" is gone and the text stands there once. lp0 links to this same
    // file, so a write through the link would have shown here or in its mode.
    EXPECT_EQ(written.readAll(), "\x1b@TEXT\r\n") << "the file was written once, by its own name";
    EXPECT_TRUE(QFileInfo(path("lp0")).isSymLink());
}

// A text printer's device that was a pipe with no reader froze the program in its open for
// good; it is told at once, and the document goes nowhere.
TEST(TextPrinterDevice, APipeWithNoReaderIsToldAtOnce) {
    QTemporaryDir dir;
    const QString pipe = QDir(dir.path()).filePath("lp0");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    TextPrinter printer;
    printer.device = pipe;
    // Run on another thread so that a blocked open can be timed. The future from std::async waits
    // for its task when it is destroyed, so a send that never ended would hang the test even after
    // a failed check; the branch below therefore frees it first.
    auto sending = std::async(std::launch::async, [&]() -> QString {
        try {
            printer.send("\x1b@TEXT\r\n");
            return QStringLiteral("sent");
        } catch (const runtime::AppError& e) {
            return e.description();
        }
    });
    if (sending.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // A reader releases the waiting open, so the test ends either way.
        const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        // The reader is closed only after the send has ended, since a writer whose last reader
        // goes away gets a broken pipe.
        sending.wait();
        ::close(reader);
        FAIL() << "the print waited for a reader";
    }
    EXPECT_EQ(sending.get(), "Device I/O error: " + pipe
                                 + ": a device, a pipe or a folder stands in its place, and the suite replaces only a "
                                   "file");
}
