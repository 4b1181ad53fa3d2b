// The first day's documents printed where no paper can come: the computer shows no
// printer and its print server has no default queue, or the print server is stopped.
// Such a print used to end in the error log alone ("No printer is installed"): the
// document's Print did nothing visible, and it was recorded as printed; a text print
// format's told lp's words alone. Every document, with the print settings the first start
// gave it, text print format or template, now tells why and what to do, and none is
// recorded as printed.
#include "FirstStartSteps.h"

#include "kit/textprint/DataSources.h"
#include "kit/textprint/PrintJob.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/PrintSystem.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/Report.h"
#include "runtime/DocumentPrint.h"
#include "shared/printing/frmPrintSettings.h"
#include "testing/PdfPrinterStandIn.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

// A page of one line: what a document's template holds does not matter to a print that
// reaches no printer, only that its print goes out as the settings say.
const char* pageTemplate = R"([Report]
Title = First day
Source = Hospital.dbo.SP_Rpt_FirstDayPage

[Detail]
Height = 300
Field = 0, 0, 3000, 300, Line
)";

class FirstPrintsWithoutPrinterTest : public tt::DatabaseTest {
protected:
    void TearDown() override {
        report::Report::setPrinterProvider({});
        tt::DatabaseTest::TearDown();
    }
    int printsRecorded() { return db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE UserAction = 6").toInt(); }
    tt::ScriptedMessages messages;
    QTemporaryDir dir;
};

}  // namespace

TEST_F(FirstPrintsWithoutPrinterTest, EveryDocumentTellsThatItWasNotPrinted) {
    TERVIAN_REQUIRE_ENGINE();
    firststart::testing::startFresh(db());
    runtime::LoginContext& ctx = loginContext();
    ctx.UserCode = 1;
    ctx.MsgTitle = "Tervian";
    textprint::installTextPrintFormat();
    report::NamedQueries::add({"SP_Rpt_FirstDayPage", {}, "SELECT 'PAGE' AS Line"});
    const auto page = std::make_shared<report::Report>(report::parseTemplate(pageTemplate));

    tt::PrivateCupsServer cups;  // a print server of the test's own, without a queue
    if (!cups.started())
        GTEST_SKIP() << cups.why().toStdString();
    // The system shows no printer, as on a computer without one.
    report::Report::setPrinterProvider([]() -> std::unique_ptr<QPrinter> {
        throw report::ReportError("No printer is installed");
    });
    struct Standing {
        const char* what;
        std::function<void()> set;
        QString told, whatToDo;
    };
    const Standing standings[] = {
        {"no default printer", [] {}, "this computer has no default printer", "make a printer the default printer"},
        {"the print server stopped", [&] { report::setPrintServer(dir.filePath("stopped")); },
         "the print server is not running", "start the print server"},
    };
    for (const Standing& standing : standings) {
        SCOPED_TRACE(standing.what);
        standing.set();
        for (const printing::PrintFormCode& code : printing::printFormCodes()) {
            SCOPED_TRACE(code.formName);
            const runtime::PrintSettingsRow settings = runtime::Read_PrintSettings(qint16(code.code));
            ASSERT_TRUE(settings.found);
            runtime::ReportRun run;
            run.formName = QString::fromLatin1(code.formName);
            run.formCaption = run.formName;
            run.procedureName = "btnPrint_Click";
            run.printCode = qint16(code.code);
            run.builtin = [&] { return page; };
            run.procedure = "SP_Rpt_FirstDayPage";
            std::optional<runtime::TextPrintRequest> text;
            if (const textprint::DocumentKind* kind = textprint::documentKindOfCode(code.formatFamily)) {
                text.emplace();
                text->documentNo = "1";
                text->documentKind = kind->name.toUpper();
            }
            messages.clear();
            const int recorded = printsRecorded();
            EXPECT_TRUE(runtime::Print_Document(true, run, text));
            EXPECT_EQ(printsRecorded(), recorded) << "a print not made is not recorded";
            ASSERT_EQ(messages.shown().size(), 1u) << "printed with print type " << settings.printType;
            // A text print format goes to the text printer's queue, a template to the system
            // printer: both tell why and what to do.
            const QString told = messages.last().text;
            EXPECT_TRUE(told.contains(standing.told)) << told.toStdString();
            EXPECT_TRUE(told.contains(standing.whatToDo, Qt::CaseInsensitive)) << told.toStdString();
            EXPECT_FALSE(told.contains("UnHandled")) << told.toStdString();
        }
    }
}
