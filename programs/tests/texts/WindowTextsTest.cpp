// The captions, tool tips, headings and labels of the suite's windows, read from the
// windows the programs build: a caption or tip changed by mistake fails here.
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "programs/insurance/masters/InsuranceMasters.h"
#include "programs/ip/IpShell.h"
#include "programs/lab/shell/LabShell.h"
#include "programs/op/OpShell.h"
#include "programs/pharmacy/masters/frmSupplier.h"
#include "programs/pharmacy/purchases/PurchaseForms.h"
#include "programs/pharmacy/returns/frmSalesRet.h"
#include "programs/pharmacy/sales/SalesLookups.h"
#include "programs/pharmacy/sales/frmSales.h"
#include "programs/setup/SetupShell.h"
#include "shared/printing/frmEmail.h"

#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAbstractButton>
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

// One row is one expectation about one window. The property decides how the control is looked at,
// and the same control may have several rows, as the status bar of frmProductlkup does for its
// panels.
struct WindowText {
    // The name build() is given. It is also compared with the previous row's name to decide
    // whether the window already built can be used again.
    const char* window;
    // Compared with the object names of the window's descendants, so renaming a widget in its form
    // breaks its rows here even when the text stays the same.
    const char* control;   // empty: the window itself
    const char* property;  // toolTip, windowTitle, title, headers, label, panel, labels, text (a label's), caption
                           // (a button's), hidden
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
    {"frmProfile", "flgSearch", "headers", "Profile No~Profile name"},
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
    {"frmIPFinalBill", "lblTotalReceived", "text", "Received"},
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
    {"frmPurchase", "lvwDrug", "headers", "Drug Name~Code~Tax"},
    {"frmPurchase", "fraTotals", "labels", "Other Charges"},
    {"frmPOPurchase", "fraTotals", "labels", "Total Amount"},
    {"frmPOPurchase", "fraTotals", "labels", "Discount   :"},
    {"frmPOPurchase", "fraTotals", "labels", "Other Charges :"},
    {"frmPOPurchase", "fraTotals", "labels", "Net Amount"},
    {"frmPOPurchase", "fraTotals", "labels", "Rounded Off :"},
    {"frmPOPurchase", "fraTotals", "labels", "VAT TAX"},
    {"frmPOPurchase", "fraTotals", "labels", "Number of Items "},
    {"frmPOPurchase", "fraHeader", "labels", "Due Date for Payment :"},
    {"frmPOPurchase", "fraHeader", "labels", "Remarks"},
    {"frmPOPurchase", "btnNew", "toolTip", "Click here To New"},
    {"frmPOPurchase", "btnSearch", "toolTip", "Click Here to Search The Area  Details"},
    {"frmPOPurchase", "btnExit", "toolTip", "Click Here To Close The Window"},
    {"frmPOPurchase", "btnPreview", "toolTip", "Click Here To Preview"},
    {"frmPOPurchase", "btnSave", "toolTip", "Click Here to Save/Update Information"},
    {"frmPOPurchase", "btnDelete", "toolTip", "Click here To the Deleted The selected   Area"},
    {"frmPOPurchase", "txtPurchaseno", "toolTip", "Enter Purchase Number"},
    {"frmPOPurchase", "txtSupplier", "toolTip", "Enter the Supplier Name"},
    {"frmPOPurchase", "txtInvoiceNo", "toolTip", "Enter the Invoice Number"},
    {"frmPOPurchase", "txtInvoiceAmt", "toolTip", "Enter the Invoice Amount"},
    {"frmPOPurchase", "dtpInvoicedt", "toolTip", "Select the Invoice Date"},
    {"frmPOPurchase", "DTPDueDt", "toolTip", "Select the Due Date for the Payment"},
    {"frmPOPurchase", "txtRemarks", "toolTip", "Enter Remarks"},
    {"frmPOPurchase", "txtNoofItems", "toolTip", "Enter Number of Items"},
    {"frmPOPurchase", "txtVattax", "toolTip", "Enter the VAT Tax"},
    {"frmPOPurchase", "txtTotalamount", "toolTip", "Total Amount"},
    {"frmPOPurchase", "cboDiscount", "toolTip", "Discount Percentage"},
    {"frmPOPurchase", "txtDiscount", "toolTip", "Discount Value"},
    {"frmPOPurchase", "txtOthercharges", "toolTip", "Other Charges"},
    {"frmPOPurchase", "txtRoundedoff", "toolTip", "Enter Rounded Off Value"},
    {"frmPOPurchase", "txtNetAmount", "toolTip", "Net Amount"},
    {"frmPOPurchase", "txtDrug", "toolTip", "Enter the Drug Name"},
    {"frmPOPurchase", "txtBatch", "toolTip", "Enter Batch Number"},
    {"frmPOPurchase", "dtpExpiry", "toolTip", "Select the Expiry Date"},
    {"frmPOPurchase", "txtPack", "toolTip", "Enter the Packing "},
    {"frmPOPurchase", "txtRQty", "toolTip", "Enter Received Quantity"},
    {"frmPOPurchase", "txtFreeQty", "toolTip", "Enter Free Quantity"},
    {"frmPOPurchase", "txtPRate", "toolTip", "Enter Purchase Rate"},
    {"frmPOPurchase", "txtMRP", "toolTip", "Enter MRP Rate"},
    {"frmPOPurchase", "txtIVAT", "toolTip", "Enter Input VAT"},
    {"frmPOPurchase", "txtIVATValue", "toolTip", "Enter Input VAT"},
    {"frmPOPurchase", "txtOVAT", "toolTip", "Enter Output VAT"},
    {"frmPOPurchase", "txtOVATValue", "toolTip", "Enter Output VAT"},
    {"frmPOPurchase", "txtVatpayable", "toolTip", "Enter Input VAT"},
    {"frmPOPurchase", "txtItemTotal", "toolTip", "ItemTotal"},
    {"frmPOPurchase", "txtSRate", "toolTip", "Enter Sales Rate"},
    {"frmPOPurchase", "cmdAdd", "toolTip", "Click Here to Add"},
    {"frmBank", "btnNew", "toolTip", "Click Here To New"},
    {"frmSales", "Label5", "text", "INSERT -  New Drug"},
    {"frmSales", "Label4", "text", "PAGEDown -- Grid --> DrugName"},
    {"frmSales", "Label3", "text", "PAGEUP -- Grid --> DrugName"},
    {"frmSales", "Lbl_Minus", "text", "( - )"},
    {"frmSales", "Lbl_Dis", "text", "Discount"},
    {"frmSales", "Lbl_DisAmt", "text", "Dis. Amt"},
    {"frmSales", "Txt_Dis_Per", "toolTip", "Enter Discount Percentage"},
    {"frmSales", "Txt_Dis", "toolTip", "Discount Value"},
    {"frmSales", "Txt_Net", "toolTip", "Net Amount"},
    {"frmSales", "txtRndoff", "toolTip", "Round Off Amount"},
    {"frmSales", "txtRndoff", "hidden", "hidden"},
    {"frmSales", "lblBilldeleted", "text", "Bill already Cancelled / Deleted"},
    {"frmSales", "cmdTextBill", "caption", "&Preview"},
    {"frmSales", "cmdTextBill", "toolTip", ""},
    {"frmSales", "btnPreview", "caption", "Pre&view"},
    {"frmSales", "cmdPrint", "caption", "PRINT"},
    {"frmSales", "lblBilldeleted", "hidden", "hidden"},
    {"frmSales", "txtBatch", "hidden", "shown"},
    {"frmSales", "txtMRP", "hidden", "shown"},
    {"frmSales", "txtAmt", "hidden", "shown"},
    {"frmSales", "txtVat", "hidden", "shown"},
    {"frmSales", "txtVAmt", "hidden", "shown"},
    {"frmSales", "txtExpiry", "hidden", "shown"},
    {"frmSales", "txtLocation", "hidden", "shown"},
    {"frmSalesRet", "Label5", "text", "INSERT -  New Drug"},
    {"frmSalesRet", "Label4", "text", "PAGEDOWN -- Grid --> DrugName"},
    {"frmSalesRet", "Label3", "text", "PAGEUP -- Grid --> DrugName"},
    {"frmSalesRet", "Lbl_Pat_Name", "text", "Patient"},
    {"frmSalesRet", "btnDelete", "toolTip", "Click here To the Deleted The selected   Area"},
    {"frmSalesRet", "btnSearch", "toolTip", "Click Here to Search The Area  Details"},
    {"frmPurchase", "btnPreview", "caption", "&Preview"},
    {"frmPOPurchase", "btnPreview", "caption", "&Preview"},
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
    {"frmOPDiagnosis", "btnPrint", "toolTip", "Click Here To Print"},
    {"frmIPDischargeSmry", "StatusBar1", "panel", "F9 - Email"},
};

// Puts a list into the form the rows use: three headings become "Drug Name~Code~Tax". Blanks
// inside the parts are kept.
QString joined(const QStringList& parts) { return parts.join(QLatin1Char('~')); }

// The property of the control as the window shows it; a control that is not there reads
// as a text no row expects.
QString read(QWidget& window, const WindowText& row) {
    const QString property = QString::fromLatin1(row.property);
    // Answered before the lookup, because these rows leave the control empty and the title belongs
    // to the window itself.
    if (property == QLatin1String("windowTitle"))
        return window.windowTitle();
    // The search goes through all levels below the window, so a control nested in frames is found
    // by its own name alone.
    QWidget* control = window.findChild<QWidget*>(QString::fromLatin1(row.control));
    if (!control)
        return QStringLiteral("<no control %1>").arg(QString::fromLatin1(row.control));
    // Any widget can have a tip, so no cast is needed. An expected "" states that the control
    // exists and has no tip; a missing control returned earlier with a different text.
    if (property == QLatin1String("toolTip"))
        return control->toolTip();
    if (property == QLatin1String("text")) {
        // The cast gives null for a control of another class, and the marker returned then shows
        // in the failure that the widget type is wrong, not its wording.
        if (auto* label = qobject_cast<QLabel*>(control))
            return label->text();
        return QStringLiteral("<no label>");
    }
    if (property == QLatin1String("caption")) {
        // The text is returned with its mnemonic sign, which lets the rows tell "&Preview" on one
        // frmSales button from "Pre&view" on another.
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            return button->text();
        return QStringLiteral("<no button>");
    }
    // The window is built but never shown here, so isVisible() would be false for every control.
    // isHidden() is true only for a child that was itself hidden, which is what the rows mean by
    // "hidden" and "shown".
    if (property == QLatin1String("hidden"))
        return control->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown");
    // A control that is no group box reads as an empty title, which fails because the title rows
    // all expect some text. A doubled "&&" is compared as stored, not as it is painted.
    if (property == QLatin1String("title"))
        return qobject_cast<QGroupBox*>(control) ? static_cast<QGroupBox*>(control)->title() : QString();
    // Lists come in two widget classes that keep their headings differently. At most one of the
    // casts below succeeds; if neither does, the result is an empty string.
    if (property == QLatin1String("headers")) {
        QStringList headers;
        if (auto* tree = qobject_cast<QTreeWidget*>(control))
            for (int i = 0; i < tree->columnCount(); ++i)
                headers << tree->headerItem()->text(i);
        // A table column may have no heading item, in which case Qt returns null. An empty part is
        // added for it so that later headings keep their position: a table with headings A and C
        // around a bare column reads "A~~C".
        if (auto* table = qobject_cast<QTableWidget*>(control))
            for (int i = 0; i < table->columnCount(); ++i)
                headers << (table->horizontalHeaderItem(i) ? table->horizontalHeaderItem(i)->text() : QString());
        return joined(headers);
    }
    // The search covers the whole window and not the control, because the label may sit anywhere
    // in it; the buddy link is what ties the two together. The text keeps its sign, as in "&Title
    // Code".
    if (property == QLatin1String("label")) {
        // The label that sends its mnemonic to the control: a label without that buddy
        // would show its "&".
        for (QLabel* label : window.findChildren<QLabel*>())
            if (label->buddy() == control)
                return label->text();
        return QStringLiteral("<no label with this buddy>");
    }
    // Used where a frame holds many labels and the row cares only that one of them has the text,
    // whatever its object name or position.
    if (property == QLatin1String("labels")) {
        // One of the labels the frame shows.
        QStringList labels;
        for (QLabel* label : control->findChildren<QLabel*>())
            labels << label->text();
        // Returning the expected text when it is present lets the caller use one plain comparison
        // for every property. When it is absent, all the labels are returned joined, so the
        // failure lists what the frame really holds. The match is on whole texts: "Number of
        // Items" without its final blank would not satisfy the row that has one.
        return labels.contains(QString::fromLatin1(row.expected)) ? QString::fromLatin1(row.expected) : joined(labels);
    }
    // Panels are read as the labels found below the status bar. As with the frame labels, a row
    // names one panel and passes wherever it stands, so neither the order nor extra panels are
    // checked.
    if (property == QLatin1String("panel")) {
        QStringList panels;
        for (QLabel* panel : control->findChildren<QLabel*>())
            panels << panel->text();
        return panels.contains(QString::fromLatin1(row.expected)) ? QString::fromLatin1(row.expected) : joined(panels);
    }
    // Reached when a row's property is misspelt or new. The row then fails visibly instead of
    // passing unread; a new property needs its own branch above.
    return QStringLiteral("<unknown property>");
}

// The fixture is created anew for each test. Windows are local to the test bodies, so they are
// destroyed before the members below and before the database part of the fixture.
class WindowTextsTest : public tt::DatabaseTest {
protected:
    // Held by the fixture so that both helpers exist before the first window is constructed and
    // outlast the last one.
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

// Gives the caller a window it owns, or null when the registry yields none, which is why both
// tests check the pointer before using it. Apart from the three names handled here, a form has to
// be registered before it is asked for.
std::unique_ptr<QWidget> build(const QString& name) {
    if (name == QLatin1String("frmEmail"))
        return std::make_unique<printing::frmEmail>();  // no menu opens it by name
    // The pharmacy's windows, built alone: its program registers names the others share.
    if (name == QLatin1String("frmSales"))
        return std::make_unique<pharma::frmSales>();
    if (name == QLatin1String("frmSalesRet"))
        return std::make_unique<pharma::frmSalesRet>();
    // The form is handed straight to the unique_ptr, so it is deleted with the pointer and nothing
    // else may delete it.
    return std::unique_ptr<QWidget>(ui::FormRegistry::create(name));
}

}  // namespace

// Registers the forms, then goes down the table, building a window when the name changes and
// reading one property per row. Reading changes nothing in the window, so successive rows can
// share it.
TEST_F(WindowTextsTest, TheWindowsShowTheirOwnTexts) {
    // All registrations come before the loop, since build() finds most windows by name only. A row
    // for a form of another group needs that group's registration added here.
    op::registerOpForms();
    ip::registerIpForms();
    setup::registerSetupForms();
    lab::registerLabForms(lab::Edition::StandAlone);
    pharma::registerPurchaseForms();
    pharma::registerAccountMasters();
    ins::registerInsuranceMasters();
    pharma::registerSalesLookups();
    QString current;
    std::unique_ptr<QWidget> window;
    for (const WindowText& row : Texts) {
        // Only neighbouring rows share a window, so rows are best kept together by name.
        // frmPurchase and frmPOPurchase appear again near the end of the table and are simply
        // built a second time. The first row always builds, because the name starts out empty.
        if (current != QLatin1String(row.window)) {
            current = QString::fromLatin1(row.window);
            // The new window is fully built before the assignment destroys the old one, so two of
            // them exist for a moment.
            window = build(current);
        }
        // Stops the whole test, because read() needs a real window; the rows after this one are
        // not checked in that run.
        ASSERT_TRUE(window) << row.window << " is not registered";
        // A wrong text does not stop the loop, so one run lists every differing row. The message
        // names window, control and property, which is enough to find the row in the table.
        EXPECT_EQ(read(*window, row), QString::fromLatin1(row.expected))
            << row.window << " " << row.control << " " << row.property;
    }
}

// The status bars their windows give the time of day show it; the others have no clock.
TEST_F(WindowTextsTest, TheStatusBarsWithAClockShowTheTimeOfDay) {
    // Registers the groups its windows come from itself, so the test does not depend on the other
    // one having run first.
    ins::registerInsuranceMasters();
    pharma::registerSalesLookups();
    const struct {
        const char* window;
        // False is checked as well: such a window must have the status bar but no time label in
        // it.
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
        // Compares presence in both directions, so a missing clock and an unexpected one both
        // fail. After this line a null clock can only mean that none was expected, and the loop
        // moves on.
        ASSERT_EQ(clock != nullptr, w.clock);
        if (!clock)
            continue;
        const QTime now = QTime::currentTime();
        // The text may have been set just before the current time was read, and the minute can
        // turn in between: a bar filled at 10:59 still passes when the time read is 11:00. QTime
        // wraps at midnight, so 00:00 less a minute is 23:59 and the same allowance holds there.
        EXPECT_TRUE(clock->text() == ui::clockText(now) || clock->text() == ui::clockText(now.addSecs(-60)))
            << clock->text().toStdString();
    }
}
