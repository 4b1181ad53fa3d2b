/*
 * Runs reports against a test database and checks what reaches the report, the viewer, the
 * printer, the message boxes and the error log. The fixture prepares login data, a ward table,
 * print settings and a named query that answers for the report's procedure. Tests take a request
 * from run(), change it and hand it to runReport or Print_Document. The current report and the
 * printer provider are global, so they are cleared after each test. Tests that need a real print
 * server start a private one and skip the rest when it does not start.
 */
#include "runtime/ReportLogon.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/ReportViewer.h"
#include "runtime/DocumentPrint.h"
#include "runtime/LoginContext.h"
#include "testing/PdfPrinterStandIn.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::runtime;
using tervian::testing::ScriptedMessages;
using tervian::testing::ScriptedModals;

namespace {

// Two tables are named so that a logon of the first alone can be seen. Two parameters differ only
// in letter case, and @Unlisted is one that no request passes, so the tests can check exact
// matching and clearing.
const char* listTemplate = R"([Report]
Title = Ward list
Source = Old.dbo.SP_Old, SecondTable
Parameter = {?@Companycode}, number
Parameter = {?@Entryno}, number
Parameter = {?@companycode}, number
Parameter = {?@Unlisted}, text

[PageHeader]
Name = TervianHeader
Height = 300
Text = 0, 0, 3000, 300, "WARDS"

[Detail]
Height = 300
Field = 0, 0, 3000, 300, Wardname

[PageFooter]
Name = TervianFooter
Height = 300
Special = 0, 0, 3000, 300, PageNumber
)";

// Each test gets its own fixture object, and with it a newly parsed built-in report, an empty
// message script and its own temporary folder.
class ReportLogonTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before it uses the database.
        if (IsSkipped())
            return;
        loginContext().DbServer = "dbhost";
        loginContext().DbUser = "clerk";
        // A value that occurs nowhere else, so that a search of the error log for it is
        // conclusive.
        loginContext().DbPassword = "s3cret-pass";
        loginContext().DbName = "Hospital";
        db().exec("CREATE TABLE Rpt_Ward (Wardcode INTEGER, Wardname VARCHAR(30))");
        db().exec("INSERT INTO Rpt_Ward VALUES (1, 'GENERAL WARD'), (2, 'ICU')");
        // The table may already be in the test database, and a second CREATE TABLE would fail.
        if (!db().hasTable("PRINTSETTINGS"))
            db().exec("CREATE TABLE PRINTSETTINGS (PrintFormCode SMALLINT, PrintType SMALLINT, PrintDesignCode "
                      "VARCHAR(20), PrintFormatFileName VARCHAR(250), PageHeaderSize NUMERIC(18,2), "
                      "PageFooterSize NUMERIC(18,2))");
        // Registered under the bare procedure name, although the report's table location later
        // reads Hospital.dbo.SP_Rpt_WardList.
        report::NamedQueries::add({"SP_Rpt_WardList", {}, "SELECT Wardname FROM Rpt_Ward ORDER BY Wardcode"});
        builtin = std::make_shared<report::Report>(report::parseTemplate(listTemplate));
        report::setCurrentReport(nullptr);
    }
    // The provider set by printToQueue refers to a string local to the test body, which is gone by
    // now, so it must be dropped before anything can print again.
    void TearDown() override {
        report::setCurrentReport(nullptr);
        report::Report::setPrinterProvider({});
        DatabaseTest::TearDown();
    }

    // A request that works as it stands: it names the form and procedure for the error log, the
    // caption for message titles and the query to run. Tests spoil or extend single fields of it.
    ReportRun run(QList<ReportParameter> parameters = {}) {
        ReportRun r;
        r.formName = "frmWardList";
        r.procedureName = "btnPreview_Click";
        r.formCaption = "Ward List";
        // The member is read when the report is asked for, not when the request is built, so the
        // request must not outlive the fixture.
        r.builtin = [this] { return builtin; };
        r.procedure = "SP_Rpt_WardList";
        r.parameters = std::move(parameters);
        return r;
    }
    // Gives each logged error as form|module|description, so a test can match the first two by
    // prefix and search the whole for text that must not be there.
    QStringList errorRows() {
        QStringList rows;
        QSqlQuery q = db().exec("SELECT FormName, ModuleName, ErrDescription FROM ERRENTRY");
        while (q.next())
            rows << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
        return rows;
    }
    // Sends prints to a PDF file. The path is captured by value, so the caller's string may go
    // away, and each call of the provider makes a new printer.
    void printToPdf(const QString& path) {
        report::Report::setPrinterProvider([path] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return printer;
        });
    }
    // The system printer is the print server's queue that `queue` names when a print starts.
    void printToQueue(const QString& queue) {
        // Captured by reference so that a test can switch queues between prints by assigning to
        // its string, which therefore has to live as long as prints are made.
        report::Report::setPrinterProvider([&queue] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            // In Qt an empty file name turns printing to a file off, so the pages go to the
            // printer named next.
            printer->setOutputFileName(QString());
            printer->setPrinterName(queue);
            return printer;
        });
    }
    // Reads the text back with the pdftotext tool, where "-" sends it to standard output. If the
    // tool cannot run, the result is empty and the callers' text checks fail.
    static QString pdfText(const QString& path) {
        QProcess p;
        p.start("pdftotext", {path, "-"});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    std::shared_ptr<report::Report> builtin;
    ScriptedMessages messages;
    QTemporaryDir dir;
};

// Get_ReportConnectionString works on the current report, so the test sets that first and later
// clears it to reach the failure path.
TEST_F(ReportLogonTest, LogsTheFirstTableOnAndKeepsNoPassword) {
    report::setCurrentReport(builtin);
    // The generation has to rise with the logon, which is how a change of the report's data source
    // shows.
    const int before = builtin->dataGeneration();
    Get_ReportConnectionString();
    report::ReportTable& first = builtin->table(1);
    EXPECT_EQ(first.connectionProperty("Data source").toString(), "dbhost");
    EXPECT_EQ(first.connectionProperty("User ID").toString(), "clerk");
    EXPECT_EQ(first.connectionProperty("Initial catalog").toString(), "Hospital");
    // An invalid value means the property is not there at all, which is stricter than an empty
    // password.
    EXPECT_FALSE(first.connectionProperty("Password").isValid());
    EXPECT_EQ(first.connection(), &db());
    EXPECT_GT(builtin->dataGeneration(), before);
    EXPECT_EQ(builtin->table(2).connection(), nullptr);  // only the first table
    EXPECT_FALSE(builtin->table(2).connectionProperty("Data source").isValid());
    EXPECT_TRUE(errorRows().isEmpty());

    report::setCurrentReport(nullptr);
    Get_ReportConnectionString();  // no report: logged, nothing shown
    ASSERT_EQ(errorRows().size(), 1);
    // With no report the row carries an empty form name, hence the leading bar before the module
    // name.
    EXPECT_TRUE(errorRows()[0].startsWith("|Get_ReportConnectionString|"));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ReportLogonTest, AnyPrintFormatBodyCanBeWalked) {
    // Empty, plain, unclosed and nested brackets are all accepted; a walk that relied on a closing
    // bracket would stumble on "[Name".
    for (const char* body : {"", "Plain text", "[Name", "[Name,20,L] and [Amount,10,R]", "[[,]"})
        EXPECT_TRUE(Data_Check_Preformat(body)) << body;
    // The second argument is the position of the opening bracket: in "x[Bill No,10,L]" that is 1,
    // and the caption ends at the first comma. A placeholder that is never closed gives an empty
    // caption.
    EXPECT_EQ(placeholderCaption("x[Bill No,10,L]", 1), "Bill No");
    EXPECT_EQ(placeholderCaption("[Name", 0), "");
}

TEST_F(ReportLogonTest, APreviewFillsTheParametersByExactNameAndShowsTheViewer) {
    // The built-in report is reused between runs, so a value from an earlier one could filter the
    // next. This leftover shows whether the run clears parameters it was not given.
    builtin->parameterFieldByName("@Unlisted").addCurrentValue("left from an earlier run");
    QStringList shown;
    std::shared_ptr<report::Report> inViewer;
    // The script runs while the viewer dialog is open, the moment at which its report source can
    // be read. Accepting the dialog lets runReport return.
    ScriptedModals modals([&](QDialog& dialog) {
        shown << dialog.windowTitle();
        inViewer = static_cast<report::frmReportViewer&>(dialog).viewer().reportSource();
        return int(QDialog::Accepted);
    });
    // The third entry's field name {?@COMPANYCODE} differs in case from the template's
    // {?@companycode}, so its 5 must reach no parameter, although its second name is spelled as in
    // the template.
    runReport(false, run({{"{?@Companycode}", "@Companycode", reportValue(qint16(1))},
                          {"{?@Entryno}", "@Entryno", reportValue(0.0)},
                          {"{?@COMPANYCODE}", "@companycode", reportValue(5)}}));
    EXPECT_EQ(shown, QStringList{"Report Viewer"});
    EXPECT_EQ(inViewer, builtin);
    EXPECT_EQ(report::currentReport(), builtin);
    // The location is built from the login's database name and the request's procedure, and
    // replaces the template's Old.dbo.SP_Old.
    EXPECT_EQ(builtin->table(1).location(), "Hospital.dbo.SP_Rpt_WardList");
    EXPECT_FALSE(builtin->parameterPrompting());
    // The qint16 passed in is stored as a plain number, so it compares equal to the int 1.
    EXPECT_EQ(builtin->parameterFieldByName("@Companycode").currentValues(), QVariantList{1});
    EXPECT_TRUE(builtin->parameterFieldByName("@Entryno").currentValues().isEmpty());     // 0: the empty value
    EXPECT_TRUE(builtin->parameterFieldByName("@companycode").currentValues().isEmpty());  // letter case counts
    EXPECT_TRUE(builtin->parameterFieldByName("@Unlisted").currentValues().isEmpty());     // cleared
    EXPECT_TRUE(errorRows().isEmpty()) << errorRows().join('\n').toStdString();
}

// With the first argument of runReport true the pages go straight to the printer, so no dialog may
// appear and the PDF holds the query's rows.
TEST_F(ReportLogonTest, PrintNowGoesToThePrinterWithHeightsFromThePrintSettings) {
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintType, PageHeaderSize, PageFooterSize) "
              "VALUES (4, 2, 2, 0)");
    const QString path = dir.filePath("print.pdf");
    printToPdf(path);
    ScriptedModals modals;
    ReportRun r = run();
    // The print code picks the settings row inserted above; run() by itself leaves it unset.
    r.printCode = 4;
    runReport(true, r);
    EXPECT_TRUE(modals.shown().isEmpty());
    // The header size of 2 in the settings turns the template's height of 300 into 400.
    EXPECT_EQ(builtin->section("TervianHeader").height, 400);
    EXPECT_EQ(builtin->section("TervianFooter").height, 300) << "a size of 0 keeps the template's own height";
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains("GENERAL WARD"));
    EXPECT_TRUE(text.contains("ICU"));
    EXPECT_TRUE(text.contains("WARDS"));
    EXPECT_TRUE(errorRows().isEmpty()) << errorRows().join('\n').toStdString();
}

TEST_F(ReportLogonTest, ATemplateFileIsReadAfreshAndKeepsItsHeights) {
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintType, PageHeaderSize, PageFooterSize) "
              "VALUES (4, 3, 5, 5)");
    const QString file = dir.filePath("wards.rpt");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(listTemplate);
    // Closing writes the buffered text out, so the run below reads a complete template.
    out.close();
    ScriptedModals modals([](QDialog&) { return int(QDialog::Accepted); });
    ReportRun r = run();
    r.reportFromFile = true;
    r.reportFileName = file;
    r.printCode = 4;
    runReport(false, r);
    // Keeping this pointer also keeps the first report alive, so its address cannot be reused and
    // the later comparison really tells two reports apart.
    std::shared_ptr<report::Report> first = report::currentReport();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, builtin);
    // The settings row for this code says 5, yet the height stays at the 300 written in the file.
    EXPECT_EQ(first->section("TervianHeader").height, 300);
    runReport(false, r);
    EXPECT_NE(report::currentReport(), first);  // each run opens the file anew
    EXPECT_EQ(modals.shown().size(), 2);

    // A missing file: the box, nothing shown, the previous report stays current.
    const std::shared_ptr<report::Report> before = report::currentReport();
    r.reportFileName = dir.filePath("missing.rpt");
    runReport(false, r);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.last().text, "File  Not found");
    EXPECT_EQ(messages.last().title, "Ward List");
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Information);
    // Still the two viewers of the earlier runs: the missing file opened none.
    EXPECT_EQ(modals.shown().size(), 2);
    EXPECT_EQ(report::currentReport(), before);
    EXPECT_TRUE(errorRows().isEmpty()) << errorRows().join('\n').toStdString();
}

TEST_F(ReportLogonTest, AFailedRunIsLoggedForTheFormAndShowsNothing) {
    ScriptedModals modals;
    ReportRun r = run();
    // No query is registered under this name, so the run fails at its data.
    r.procedure = "SP_Rpt_NoSuchList";
    runReport(false, r);
    EXPECT_TRUE(modals.shown().isEmpty());
    EXPECT_TRUE(messages.shown().empty());
    ASSERT_EQ(errorRows().size(), 1);
    EXPECT_TRUE(errorRows()[0].startsWith("frmWardList|btnPreview_Click|")) << errorRows()[0].toStdString();

    // A failure of the run is logged without the password.
    r = run();
    r.procedureName = "btnPrint_Click";
    // The password is put into the procedure name so that the text of the failure would carry it
    // into the log if nothing took it out.
    r.procedure = "SP_Rpt_NoSuchList s3cret-pass";
    runReport(true, r);
    const QStringList rows = errorRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[1].startsWith("frmWardList|btnPrint_Click|")) << rows[1].toStdString();
    EXPECT_FALSE(rows.join('\n').contains("s3cret-pass"));
}

// A print with no default printer, or with the print server stopped, used to end in the
// error log alone ("No printer is installed"): the document's Print did nothing visible,
// and the print was recorded as made.
TEST_F(ReportLogonTest, APrintThatReachesNoPrinterIsToldWithWhatToDoAndNotRecorded) {
    loginContext().UserCode = 1;
    report::Report::setPrinterProvider([]() -> std::unique_ptr<QPrinter> { return nullptr; });
    // Counts the recorded user actions, the trace a print leaves when it counts as made.
    const auto actions = [&] { return db().scalar("SELECT COUNT(*) FROM USERACTIONS").toInt(); };
    // Leaves the row for code 5 as the only print settings, so that code 9 further down finds
    // none.
    db().exec("DELETE FROM PRINTSETTINGS");
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintType) VALUES (?, ?)", {5, 2});
    ReportRun r = run();
    r.formName = "frmWardList";
    // A scripted answer of the print service with the phrases its message must contain: one for
    // what went wrong and one for what the user can do.
    struct Case {
        const char* what;
        report::PrintAnswer answer;
        QStringList told;
    };
    // The queue name in the answer decides the wording: an empty one is told as the default
    // printer, while "wards" is told by its name.
    const Case cases[] = {
        {"no default printer", {false, 0, "", "there is no default printer", false, true, false},
         {"was not printed: this computer has no default printer", "make a printer the default printer"}},
        {"a printer that is not there", {false, 0, "wards", "there is no print queue of that name", false, true, false},
         {"there is no printer \"wards\" on this computer", "set that printer up"}},
        {"the print server stopped", {false, 0, "", "No such file or directory", false, false, true},
         {"the print server is not running, so the default printer cannot be reached", "start the print server"}},
    };
    for (const Case& c : cases) {
        // The service refers to the current case, so it is set anew on each pass and taken away
        // after the loop.
        report::setPrintService([&](const report::PrintRequest& request) {
            EXPECT_FALSE(request.document.isEmpty()) << "the pages go to the service's default queue";
            return c.answer;
        });
        messages.clear();
        r.printCode = 5;
        // Print_Document returns true even though nothing was printed, so its result does not tell
        // a caller that the print was made; the message and the action count do.
        EXPECT_TRUE(Print_Document(true, r, std::nullopt)) << c.what;
        ASSERT_EQ(messages.shown().size(), 1u) << c.what;
        for (const QString& words : c.told)
            EXPECT_TRUE(messages.last().text.contains(words)) << c.what << ": " << messages.last().text.toStdString();
    }
    // From here on prints go to the print server itself instead of the scripted service.
    report::setPrintService({});
    EXPECT_EQ(actions(), 0) << "a print not made is not recorded";

    // Nothing to print with: told, and not recorded either.
    messages.clear();
    // No settings row has code 9, so the document stops at the missing settings before any print
    // is tried.
    r.printCode = 9;
    Print_Document(true, r, std::nullopt);
    EXPECT_EQ(messages.texts(), QStringList{NoPrintSettings});
    EXPECT_EQ(actions(), 0);

    // The same from the print server itself: one with no queue at all, and one that is
    // not running.
    tervian::testing::PrivateCupsServer cups;
    // The checks above have already run and still count; a skip here leaves out only the part that
    // needs the server.
    if (!cups.started())
        GTEST_SKIP() << cups.why().toStdString();
    messages.clear();
    EXPECT_FALSE(runReport(true, run()));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("this computer has no default printer")) << messages.last().text.toStdString();
    // Nothing listens at this path in the temporary folder, which to the client looks like a
    // server that is not running.
    report::setPrintServer(dir.filePath("stopped-server"));
    messages.clear();
    EXPECT_FALSE(runReport(true, run()));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("the print server is not running")) << messages.last().text.toStdString();
}

// A print the print service did not take used to come back as printed, so the forms
// recorded it: runReport gives false for it, with the refusal told and logged once.
TEST_F(ReportLogonTest, APrintTheServiceDidNotTakeIsAFailureForTheCaller) {
    {
        const tervian::testing::RefusingPrinterStandIn printer(QStringLiteral("client-error-document-format-not-supported"));
        EXPECT_FALSE(runReport(true, run()));
        ASSERT_EQ(printer.requests().size(), 1u);
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(messages.last().text.contains("was not printed")) << messages.last().text.toStdString();
        ASSERT_EQ(errorRows().size(), 1);
        // A refused print is logged under Report and PrintOut, not under the form and procedure of
        // the request as a failed query is.
        EXPECT_TRUE(errorRows()[0].startsWith("Report|PrintOut|")) << errorRows()[0].toStdString();
    }

    // A queue of a real print server that is stopped, and one that takes the print.
    tervian::testing::PrivateCupsServer cups;
    if (!cups.started())
        GTEST_SKIP() << cups.why().toStdString();
    ASSERT_TRUE(cups.addQueue("wards"));
    ASSERT_TRUE(cups.addQueue("paused"));
    // The reason given here has to come back word for word in the message to the user.
    ASSERT_TRUE(cups.command("cupsdisable", "paused", "Paper jam in tray 2"));
    QString queue;
    printToQueue(queue);
    messages.clear();
    queue = "paused";
    EXPECT_FALSE(runReport(true, run()));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("the printer is stopped (Paper jam in tray 2; paused)"))
        << messages.last().text.toStdString();
    // Only the string changes; the provider reads it when the next print starts.
    queue = "wards";
    EXPECT_TRUE(runReport(true, run()));
    // The one message is still that of the paused queue, so the successful print added none. The
    // log likewise holds two rows, the refusal and the paused queue.
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(errorRows().size(), 2);

    // A form that tells its failures has them logged as well.
    ReportRun told = run();
    told.procedure = "SP_Rpt_NoSuchList";
    // The same missing procedure shows no message without this flag. With it the second box
    // appears, and the log grows from two rows to three.
    told.tellFailures = true;
    EXPECT_FALSE(runReport(false, told));
    EXPECT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(errorRows().size(), 3);
}

}  // namespace

// Jobs a real print server took and then did not print, from the document's Print: one
// that stopped because the server could not open its printer's output file (told in the
// server's own words, where it used to be told by a job-state keyword, "job-printing"), one
// whose printer stopped, one the printer cancelled and one it failed. Each is told with its
// reason and none is recorded as printed.
TEST_F(ReportLogonTest, AJobTheServerStopsCancelsOrAbortsIsToldAndNotRecorded) {
    tervian::testing::PrivateCupsServer cups;
    if (!cups.started())
        GTEST_SKIP() << cups.why().toStdString();
    // A printer that takes PDF through one filter, so that the server itself opens the
    // output file (a raw queue hands its jobs on without opening it).
    const QString filteredPpd = tervian::testing::textOnlyPpd().replace(
        "*cupsFilter2: \"text/plain text/plain 0 -\"", "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 gziptoany\"");
    // The folder is not created, so the server fails when it opens the output file for the job.
    ASSERT_TRUE(cups.addQueue("nofolder", filteredPpd, "file://" + dir.filePath("no-such-folder/ward.pdf")));
    // Without a device that can be made to fail, the last three cases are passed over and the
    // "nofolder" case still runs.
    const bool failing = !cups.failingDevice("stop").isEmpty();
    if (failing) {
        ASSERT_TRUE(cups.addQueue("jamming", {}, cups.failingDevice("stop")));
        ASSERT_TRUE(cups.addQueue("cancelling", {}, cups.failingDevice("cancel")));
        // With this policy CUPS aborts a job whose device fails and leaves the queue running,
        // which gives the aborted case its own outcome.
        ASSERT_TRUE(cups.addQueue("failing", {}, cups.failingDevice("abort"), {"printer-error-policy=abort-job"}));
    }
    loginContext().UserCode = 1;
    db().exec("DELETE FROM PRINTSETTINGS");
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintType) VALUES (?, ?)", {5, 2});
    const auto actions = [&] { return db().scalar("SELECT COUNT(*) FROM USERACTIONS").toInt(); };
    QString queue;
    printToQueue(queue);
    // A device that stops its printer: the server's words are the device's message, or,
    // once the server has taken the stop in hand, its own for it (which of the two a
    // moment after the stop depends on the server's timing).
    const QStringList stoppedByTheDevice{"but the printer stopped: The paper ran out in the test printer",
                                         "but the printer stopped: Printer stopped due to backend errors"};
    // The phrases in told must all occur in the message. The list in oneOf is for cases where the
    // server's timing decides between wordings, and stays empty otherwise.
    const struct {
        const char* queue;
        QStringList told;
        bool needsFailing;
        QStringList oneOf;  // one of these too
    } cases[] = {
        {"nofolder",
         {"\"nofolder\" has it, but the printer stopped: Stopping job because the scheduler could not open the output "
          "file.",
          "the job prints when the printer is started again"},
         false,
         {}},
        {"jamming", {"the job prints when the printer is started again"}, true, stoppedByTheDevice},
        {"cancelling", {"\"cancelling\" refused it: the job was cancelled at once", "The test printer cancelled the job"},
         true,
         {}},
        {"failing", {"\"failing\" refused it: the job was aborted at once", "The test printer failed"}, true, {}},
    };
    ReportRun r = run();
    r.printCode = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        if (c.needsFailing && !failing)
            continue;
        // Has to be set before Print_Document, because the printer provider reads the name when
        // the print starts.
        queue = c.queue;
        messages.clear();
        // Compared with the count after the print, so each case is judged by itself whatever was
        // recorded before it.
        const int before = actions();
        EXPECT_TRUE(Print_Document(true, r, std::nullopt));
        ASSERT_EQ(messages.shown().size(), 1u) << messages.texts().join('|').toStdString();
        const QString told = messages.last().text;
        for (const QString& words : c.told)
            EXPECT_TRUE(told.contains(words)) << told.toStdString();
        // any_of is false for an empty list, so without this guard the cases with no alternatives
        // would fail.
        if (!c.oneOf.isEmpty()) {
            EXPECT_TRUE(std::any_of(c.oneOf.begin(), c.oneOf.end(), [&](const QString& w) { return told.contains(w); }))
                << told.toStdString();
        }
        EXPECT_FALSE(told.contains("job-printing")) << told.toStdString();
        EXPECT_EQ(actions(), before) << "a print not made is not recorded";
    }
}
