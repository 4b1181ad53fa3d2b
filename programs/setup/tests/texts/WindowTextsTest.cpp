// The captions, tool tips, headings and labels of the suite's windows, read from the
// windows the programs build: a caption or tip changed by mistake fails here.
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "programs/insurance/masters/InsuranceMasters.h"
#include "programs/ip/IpShell.h"
#include "programs/lab/shell/LabShell.h"
#include "programs/op/OpShell.h"
#include "programs/pharmacy/sales/SalesLookups.h"
#include "programs/setup/SetupShell.h"
#include "shared/printing/frmEmail.h"

#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStatusBar>
#include <QTableWidget>
#include <QTime>
#include <QTreeWidget>
#include <memory>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// Holds the texts a user reads in the windows against a table: each row gives a window, a control
// in it, the property to look at and the text expected there. The first test registers the forms,
// then walks the rows in order, has build make a window when the window name changes from one row
// to the next, and has read take the property from the live widget. Rows of one window stand
// together so that one instance serves them all. The second test builds windows of its own and
// compares the clock in their status bars with the current time.
struct WindowText {
    const char* window;
    // The rows leave it empty only with windowTitle, which read answers before it looks for a
    // control.
    const char* control;   // empty: the window itself
    // Picks the branch of read; the comparison there is exact, case included.
    const char* property;  // toolTip, windowTitle, title, headers, label, panel
    // Written as the widget holds it, mnemonic marks included: "&Title Code" for a label, "&&" in
    // a group title where the user sees one "&". A panel row gives the text of one panel, so a
    // status bar with three panels to check takes three rows, as frmProductlkup does.
    const char* expected;
};

// The texts of the windows, as their users see them (blanks included).
const WindowText Texts[] = {
    {"frmdoctor", "btnSearch", "toolTip", "Click Here to Search The Doctor Details"},
    {"frmdoctor", "txtView", "toolTip", "Enter doctor name characters "},
    {"frmdoctor", "cmdShow", "toolTip", "Click to view the list based on type characters"},
    {"frmdoctor", "txtPageno", "toolTip", "Enter page no."},
    {"frmdoctor", "cmdFirst", "toolTip", ""},
    {"frmdoctor", "cmdLast", "toolTip", "Click to view the last page"},
    {"frmState", "cmdLast", "toolTip", "Click to view the Last page"},
    {"frmState", "btnDelete", "toolTip", "Click here To Deleted The Selected State"},
    {"frmState", "txtPageno", "toolTip", "Enter page no. "},
    {"frmLabCompany", "flgSearch", "toolTip", "Comapny List"},
    {"frmTitle", "txtTitlecode", "label", "&Title Code"},
    {"frmSample", "txt_SampleCode", "label", "&Sample Code"},
    {"frmSample", "btnDelete", "toolTip", "Click here To the Deleted The selected Sample"},
    {"frmSample", "btnSearch", "toolTip", "Click Here to Search The Sample Details"},
    {"frmSample", "txtView", "toolTip", "Enter Sample Characters "},
    {"frmSample", "cmdShow", "toolTip", "Click to View the List Based on Sample characters"},
    {"frmSample", "txtPageno", "toolTip", "Enter Page Number "},
    {"frmSample", "cmdGo", "toolTip", "Click to view the Corresponding Page"},
    {"FrmTestCreate", "txtTestView", "toolTip", "Enter Test Master Name Characters "},
    {"FrmTestCreate", "cmdShow", "toolTip", "Click to View the List Based on Test Master characters"},
    {"FrmTestCreate", "txtPageno", "toolTip", "Enter Page No "},
    {"FrmTestCreate", "cmdLast", "toolTip", "Click to View Last Page"},
    {"frmProfile", "flgSearch", "headers", "Profile Code~Profile Name"},
    {"frmdescription", "txtDescView", "toolTip", "Enter Description Characters "},
    {"frmdescription", "cmdShow", "toolTip", "Click to View the List Based on Description characters"},
    {"frmdescription", "txtGo", "toolTip", "Enter Page No "},
    {"frmdescription", "cmdFirst", "toolTip", "Click to View First Page"},
    {"frmdescription", "btnDelete", "toolTip", "Click here To Delete the Selected Prescription"},
    {"frmdescription", "btnSearch", "toolTip", "Click Here to Search The Description Details"},
    {"frmTestMethod", "txtView", "toolTip", "Enter Start Characters "},
    {"frmTestMethod", "cmdShow", "toolTip", "Click to View the List Based on Start  characters"},
    {"frmTestMethod", "btnDelete", "toolTip", "Click here To Delete the Selected Method Name"},
    {"frmTestMethod", "btnSearch", "toolTip", "Click Here to Search The Test Method  Details"},
    {"frmpicklist", "", "windowTitle", "Test Pick List Master"},
    {"frmpicklist", "btnDelete", "toolTip", "Click here To Delete the Selected Picklist"},
    {"frmWardsetup", "cmdFirst", "toolTip", "Click to view the first page "},
    {"frmWardsetup", "txtPageno", "toolTip", "Enter page no. "},
    {"frmWardsetup", "btnDelete", "toolTip", "Click here To Delete The selected  Ward"},
    {"frmBed", "btnDelete", "toolTip", "Click here to Delete The Selected Bed"},
    {"frmBed", "cmdPrevious", "toolTip", "Click to view the previous page "},
    {"frmBed", "cmdLast", "toolTip", "Click to view the Last page"},
    {"frmBed", "txtView", "toolTip", "Enter Bed characters "},
    {"frmInvoice", "txtconcessionPercent", "toolTip", "Enter Concession Percentage"},
    {"frmInvoice", "txtconcession", "toolTip", "Enter Concession Amount"},
    {"frmInvoice", "txtOtherCharge", "toolTip", "Enter the Other Charges"},
    {"frmInvoice", "cboBillType", "toolTip", "Select the Bill Type"},
    {"frmInvoice", "dtpChequedt", "toolTip", "Select the Cheque Date"},
    {"frmIPChargesEntry", "txtInsCompany", "toolTip", "Enter Insurance Company Name"},
    {"frmIPChargesEntry", "txtSex", "toolTip", "Enter Patient Gender"},
    {"frmIPReceipt", "txtReceiptdate", "toolTip", "Enter the Receipt Date"},
    {"frmIPReceipt", "txtDOA", "toolTip", "Date Of Admission"},
    {"frmIPReceipt", "txtIssuedby", "toolTip", "Enter the Issue Bank Name"},
    {"frmIPReceipt", "txtSex", "toolTip", "Enter the Patient Gender"},
    {"frmIPReceipt", "txtReceiptno", "label", "&Receipt No"},
    {"frmEmail", "StatusBar1", "panel", "F5-Send Mail"},
    {"frmUser", "txtcode", "label", "&User Code"},
    {"frmPreFormat", "fraLegend", "title", "Available Fields && Syntax"},
    {"frmGeneralSetting", "", "windowTitle", "General Setting"},
    {"frmGeneralSetting", "cmdShowcolor", "toolTip", "Click Here To Open Color Palette"},
    {"frmGeneralSetting", "fraSMSSettings", "title", "SMS Seetings"},
    {"frmGeneralSetting", "StatusBar1", "panel", "F10 - Update"},
    {"frmLabAdmin", "", "windowTitle", "Admin"},
    {"frmLabAdmin", "fraICCharge", "title", "IC Charge For Reference"},
    {"frmLabAdmin", "Discount", "toolTip", "Select the Discount Enabled Option"},
    {"frmReportSetting", "", "windowTitle", "Report Settings"},
    {"frmReportSetting", "chkcmpreqd", "toolTip", "Click Here to Enable Company Name in Header"},
    {"frmReportSetting", "StatusBar1", "panel", "F10 - Save"},
    {"TestReorder", "", "windowTitle", "Test Order"},
    {"TestReorder", "cmdupdate", "toolTip", "Click Here to Save/Update Information"},
    {"frmCompInf", "", "windowTitle", "Company Informations"},
    {"frmCompInf", "Frame1", "title", "Company Details"},
    {"frmCompInf", "cmdUpdate", "toolTip", "Click here To Update the Company Information"},
    {"frmInsCmpCategory", "chkDefault", "toolTip", "Click Here to Set Default"},
    {"frmInsCompany", "chkDefault", "toolTip", "Click Here to Set Default"},
    {"frmInsTestsetupDownload", "StatusBar1", "panel", "F5 - Load"},
    {"frmInsTestsetupDownload", "StatusBar1", "panel", "F10 - Save"},
    {"frmGenerateApp", "StatusBar1", "panel", "F5 - Process"},
    {"frmProductlkup", "StatusBar1", "panel", "F2 - Search"},
    {"frmProductlkup", "StatusBar1", "panel", "F4 - Exit"},
    {"frmProductlkup", "StatusBar1", "panel", "F6 - Open Master Form"},
    {"frmBrandlist", "StatusBar1", "panel", "F2 - Search"},
    {"frmBrandlist", "StatusBar1", "panel", "F6 - Open Master Form"},
};

// Puts several texts into one string a row can hold: the headers "Profile Code" and "Profile Name"
// become "Profile Code~Profile Name", so a column added, dropped or moved changes the result.
QString joined(const QStringList& parts) { return parts.join(QLatin1Char('~')); }

// The property of the control as the window shows it; a control that is not there reads
// as a text no row expects.
QString read(QWidget& window, const WindowText& row) {
    const QString property = QString::fromLatin1(row.property);
    // Answered first, because these rows have no control name to search by.
    if (property == QLatin1String("windowTitle"))
        return window.windowTitle();
    // The search goes through all levels of children, so a control inside a frame or a tab is
    // found by its object name alone.
    QWidget* control = window.findChild<QWidget*>(QString::fromLatin1(row.control));
    // The marker text keeps a missing control apart from an empty property: the row for cmdFirst
    // of frmdoctor expects an empty tool tip and would pass if a missing button read as empty.
    if (!control)
        return QStringLiteral("<no control %1>").arg(QString::fromLatin1(row.control));
    if (property == QLatin1String("toolTip"))
        return control->toolTip();
    // A control that is no group box reads as an empty text, which compares equal to "". A title
    // row therefore needs a text that is not empty to prove anything.
    if (property == QLatin1String("title"))
        return qobject_cast<QGroupBox*>(control) ? static_cast<QGroupBox*>(control)->title() : QString();
    if (property == QLatin1String("headers")) {
        QStringList headers;
        // A control is a tree, a table or neither, so at most one of the two loops adds headers;
        // with neither the result is empty.
        if (auto* tree = qobject_cast<QTreeWidget*>(control))
            for (int i = 0; i < tree->columnCount(); ++i)
                headers << tree->headerItem()->text(i);
        // A table column without a header item gives a null pointer. It is read as an empty text
        // to keep its place: headers A, none and C give "A~~C".
        if (auto* table = qobject_cast<QTableWidget*>(control))
            for (int i = 0; i < table->columnCount(); ++i)
                headers << (table->horizontalHeaderItem(i) ? table->horizontalHeaderItem(i)->text() : QString());
        return joined(headers);
    }
    // The row names the control that takes the focus, not the label, so the label needs no object
    // name. For txtReceiptno the text found is "&Receipt No", and a label whose buddy is another
    // control does not count.
    if (property == QLatin1String("label")) {
        // The label that sends its mnemonic to the control: a label without that buddy
        // would show its "&".
        for (QLabel* label : window.findChildren<QLabel*>())
            if (label->buddy() == control)
                return label->text();
        return QStringLiteral("<no label with this buddy>");
    }
    if (property == QLatin1String("panel")) {
        QStringList panels;
        // Takes in every label below the bar at any depth, so a clock label is among the texts
        // too.
        for (QLabel* panel : control->findChildren<QLabel*>())
            panels << panel->text();
        // One panel has to match as a whole; part of a longer text is not enough. On a match the
        // expected text itself is returned and the row passes; otherwise all the panels come back
        // joined, so the failure shows what the bar holds.
        return panels.contains(QString::fromLatin1(row.expected)) ? QString::fromLatin1(row.expected) : joined(panels);
    }
    return QStringLiteral("<unknown property>");
}

class WindowTextsTest : public tt::DatabaseTest {
protected:
    // As members of the fixture, these two exist before a test builds its first window and outlive
    // its last one.
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

// The caller owns the window. Both tests assert that the result is not null before they use it.
std::unique_ptr<QWidget> build(const QString& name) {
    if (name == QLatin1String("frmEmail"))
        return std::make_unique<printing::frmEmail>();  // no menu opens it by name
    return std::unique_ptr<QWidget>(ui::FormRegistry::create(name));
}

}  // namespace

// Registration has to come before the first build, which finds the forms by name in the registry.
// The windows are not shown by the test and no events are processed between building and reading,
// so a text must be in place once build returns.
TEST_F(WindowTextsTest, TheWindowsShowTheirOwnTexts) {
    op::registerOpForms();
    ip::registerIpForms();
    setup::registerSetupForms();
    lab::registerLabForms(lab::Edition::StandAlone);
    ins::registerInsuranceMasters();
    pharma::registerSalesLookups();
    QString current;
    std::unique_ptr<QWidget> window;
    for (const WindowText& row : Texts) {
        // The current name starts empty, which no row uses, so the first row always builds. After
        // that the six frmdoctor rows share one window, and the first frmState row replaces it.
        if (current != QLatin1String(row.window)) {
            current = QString::fromLatin1(row.window);
            window = build(current);
        }
        // A null window ends the whole test here, since read takes a reference to it; a wrong text
        // only fails its own row and the walk goes on.
        ASSERT_TRUE(window) << row.window << " is not registered";
        EXPECT_EQ(read(*window, row), QString::fromLatin1(row.expected))
            << row.window << " " << row.control << " " << row.property;
    }
}

// The status bars their windows give the time of day show it; the others have no clock.
TEST_F(WindowTextsTest, TheStatusBarsWithAClockShowTheTimeOfDay) {
    // Registers what its own windows need, so that this test also passes when run alone.
    ins::registerInsuranceMasters();
    pharma::registerSalesLookups();
    const struct {
        const char* window;
        // False means that the bar must be there but without a clock.
        bool clock;
    } windows[] = {
        {"frmInsChargesSetup", true}, {"frmInsTestmaster", true}, {"frmInsTestsetupDownload", true},
        {"frmProductlkup", true},     {"frmBrandlist", true},     {"frmInsCmpCategory", false},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window);
        const std::unique_ptr<QWidget> window = build(w.window);
        ASSERT_TRUE(window);
        auto* bar = window->findChild<QStatusBar*>("StatusBar1");
        ASSERT_TRUE(bar);
        auto* clock = bar->findChild<QLabel*>("StatusBarTime");
        // Fails both ways: when a clock is missing where one is due, and when one appears in a
        // window listed without it.
        ASSERT_EQ(clock != nullptr, w.clock);
        if (!clock)
            continue;
        const QTime now = QTime::currentTime();
        // The text may have been set just before the current time was taken. For a window built at
        // 10:59:59 and read at 11:00:01, the second comparison uses 10:59:01 and still accepts a
        // text showing 10:59. Just after midnight the subtraction wraps to 23:59, as QTime stays
        // within one day.
        EXPECT_TRUE(clock->text() == ui::clockText(now) || clock->text() == ui::clockText(now.addSecs(-60)))
            << clock->text().toStdString();
    }
}
