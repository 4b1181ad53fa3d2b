/*
 * Builds the menu and toolbar table of the inpatient main window once and hands out a read-only
 * reference to it. Small helpers turn names and captions into entries, and they agree on the
 * parent menu, on whether the window blocks, and on asking the right under the window's own name.
 * build() sets the table's general switches first and then lists the entries. The table only
 * describes commands; nothing is opened here.
 */
#include "programs/ip/IpMenu.h"

#include "runtime/LoginContext.h"

namespace tervian::ip {

using runtime::MenuEntry;
using runtime::MenuOpening;
using runtime::ProgramMenu;
using runtime::ToolEntry;

namespace {

// Every item and button asks right 1 under the name of the window it opens.
MenuOpening opens(const char* form, bool modal) {
    const QString name = QString::fromLatin1(form);
    // The name goes in twice, once as the right to ask for and once as the form to open. A renamed
    // form therefore needs its rights rows renamed too.
    return modal ? ProgramMenu::modal(name, name) : ProgramMenu::modeless(name, name);
}

// Masters open without blocking, so several can stand open beside the main window.
MenuEntry master(const char* name, const char* caption, const char* form) {
    return ProgramMenu::item(QStringLiteral("mnuMaster"), QString::fromLatin1(name), QString::fromUtf8(caption),
                             opens(form, false));
}

// Documents open modally from the menu. Without a shortcut argument the item gets an empty
// sequence, which means no shortcut.
MenuEntry document(const char* name, const char* caption, const char* form, const QKeySequence& shortcut = {}) {
    return ProgramMenu::item(QStringLiteral("mnuTransactions"), QString::fromLatin1(name), QString::fromUtf8(caption),
                             opens(form, true), shortcut);
}

// The admission, receipt, charges and final bill work on the hospital's own admissions here.
MenuEntry ownAdmissions(const char* name, const char* caption, const char* form, const QKeySequence& shortcut = {}) {
    // Starts as an ordinary document, so parent, right and modal showing stay the same and only
    // the insurance switch is added.
    MenuEntry e = document(name, caption, form, shortcut);
    e.opening.insuranceMode = false;
    return e;
}

// Every report opens the same form, so the type number is all that tells it which report was
// chosen: mnuAdmissionReport passes 10, mnuIPDiagnosisReport 20. For the same reason they all
// share one right, the one named frmReports.
MenuEntry report(const char* name, const char* caption, int type) {
    MenuOpening opening = opens("frmReports", true);
    opening.reportType = type;
    return ProgramMenu::item(QStringLiteral("mnuReports"), QString::fromLatin1(name), QString::fromUtf8(caption),
                             opening);
}

// The toolbar opens every window without blocking, the documents too.
ToolEntry tool(const char* key, const char* text, const char* form) {
    // The same window can thus behave differently by route: frmIPBedTransfer blocks when chosen
    // from the menu but not when opened from its button.
    return ProgramMenu::button(QString::fromLatin1(key), QString::fromUtf8(text), opens(form, false));
}

// Joins Ctrl with one key, so ctrl(Qt::Key_I) is Ctrl+I.
QKeySequence ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }

// Fills a fresh table and returns it by value; only ipMenu() calls it.
ProgramMenu build() {
    ProgramMenu m;
    m.formName = QStringLiteral("frmMainIP");
    m.moduleCode = runtime::Module::InPatient;
    m.toolbarName = QStringLiteral("Toolbar2");
    m.emptyRightIsOff = true;
    m.raiseOpenWindowOnModal = true;
    // Separators carry names too. Each one here is different, so a single line can be told apart
    // from the others.
    const auto separator = [](const char* parent, const char* name) {
        return ProgramMenu::separator(QString::fromLatin1(parent), QString::fromLatin1(name));
    };
    // The empty first argument means no parent, which puts the entry on the menu bar itself.
    const auto menu = [](const char* name, const char* caption) {
        return ProgramMenu::menuOf({}, QString::fromLatin1(name), QString::fromUtf8(caption));
    };

    // Each menu stands before the entries that name it as parent, and that link is plain text:
    // "mnuMaster", "mnuTransactions" and "mnuReports" must match what the helpers write. In a
    // caption, & marks the access key, so "B&ill Status" answers to I. The Ctrl shortcuts are all
    // different; a repeated one would be ambiguous in Qt and trigger neither item.
    m.menu = {
        menu("mnuMaster", "&Master"),
        master("mnuIPChargesMaster", "&IP Charges Master", "frmChargesSetup"),
        master("mnuWardMaster", "&Ward Master", "frmWardsetup"),
        master("mnuBedMaster", "&Bed Master", "frmBed"),
        master("mnuDischargeSummarySetUp", "&Discharge Summary SetUp", "frmIPDischargeSmrySetup"),
        master("mnuDiagnosisMaster", "D&iagnosis Master", "frmDiagnosis"),
        separator("mnuMaster", "mnuLine1"),

        menu("mnuTransactions", "&Transactions"),
        separator("mnuTransactions", "mnuline2"),
        ownAdmissions("mnuIPAdmission", "&IP Admission", "FrmIPAdmission", ctrl(Qt::Key_I)),
        ownAdmissions("mnuAdvanceReceiptEntry", "&Advance Receipt Entry", "frmIPReceipt", ctrl(Qt::Key_A)),
        ownAdmissions("mnuChargesEntry", "&Charges Entry", "frmIPChargesEntry"),
        document("mnuEnquiry", "&Enquiry", "FrmOPEnquiry", ctrl(Qt::Key_E)),
        separator("mnuTransactions", "mnuline3"),
        document("mnuBedTransfer", "&Bed Transfer", "frmIPBedTransfer"),
        document("mnuBedStatus", "Bed &Status", "frmIPBedStatus"),
        document("mnuBillStatus", "B&ill Status", "frmIPBillStatus", ctrl(Qt::Key_B)),
        separator("mnuTransactions", "mnuline4"),
        ownAdmissions("mnuFinalBill", "&Final Bill", "frmIPFinalBill", ctrl(Qt::Key_F)),
        document("mnuFinalBillCollection", "Final Bill &Collection", "frmIPFinalBillCollection"),
        document("mnuFinalBillDueCollection", "Final Bill &Due Collection", "frmIPFinalBillDue"),
        separator("mnuTransactions", "mnuline6"),
        document("mnuDischargeSummary", "Disc&harge Summary", "frmIPDischargeSmry", ctrl(Qt::Key_D)),
        document("mnuCaseSheet", "Case Sh&eet", "frmIPCasesheet"),
        document("mnuFinalDiagnosis", "Final Dia&gnosis", "frmIPDiagnosis"),
        document("mnuDischargePatient", "Discharge &Patient", "FrmIPDicharge"),
        separator("mnuTransactions", "mnuline7"),
        document("mnuMedicalCertificate", "&Medical Certificate", "frmMedicalCertificate", ctrl(Qt::Key_M)),
        separator("mnuTransactions", "mnuline8"),

        menu("mnuReports", "&Reports"),
        report("mnuAdmissionReport", "&Admission Report", 10),
        report("mnuServiceChargesListTotal", "&Service Charges List -Total", 11),
        report("mnuServiceChargesListIndividual", "Service Charges List -&Individual", 22),
        report("mnuAdvancedReceivedReport", "&Advanced Received Report", 13),
        report("mnuConsolidatedReportServicesIP", "&Consolidated Report - Services(IP)", 14),
        report("mnuConsolidatedCollectionReportIP", "&Consolidated Collection Report -(IP)", 52),
        report("mnuIPDiagnosisReport", "&IP Diagnosis Report", 20),
        report("mnuNextConsulatingReport", "&Next Consulating Report", 53),
        separator("mnuReports", "mnuline9"),

        ProgramMenu::exitItem(QStringLiteral("mnuExit"), QStringLiteral("&Exit")),
    };

    // Calc and Close are written out with an empty opening because they lead to no window; their
    // kind alone says what they do. The other buttons go through tool() and have keys of their
    // own, which differ from the menu item names even where both lead to the same form.
    m.toolbar = {
        ToolEntry{ToolEntry::Kind::Calculator, QStringLiteral("Calc"), QStringLiteral("Calc"), {}},
        tool("ChargesMaster", "Charges Master", "frmChargesSetup"),
        tool("WardMaster", "Ward Master", "frmWardsetup"),
        tool("BedMaster", "Bed Master", "frmBed"),
        tool("DischargeSmryMaster", "Discharge Smry Master", "frmIPDischargeSmrySetup"),
        tool("DiagnosisMaster", "Diagnosis Master", "frmDiagnosis"),
        tool("IPAdmission", "IPAdmission", "FrmIPAdmission"),
        tool("AdvReceiptEntry", "Adv Receipt Entry", "frmIPReceipt"),
        tool("ChargesEntry", "Charges Entry", "frmIPChargesEntry"),
        tool("EnquiryEntry", "Enquiry Entry", "FrmOPEnquiry"),
        tool("BedTransfer", "Bed Transfer", "frmIPBedTransfer"),
        tool("BedStatus", "Bed Status", "frmIPBedStatus"),
        tool("BillStatus", "Bill Status", "frmIPBillStatus"),
        tool("FinalBill", "Final Bill", "frmIPFinalBill"),
        tool("FinalBillCollection", "Final Bill Collection", "frmIPFinalBillCollection"),
        tool("DueEntry", "Due Entry", "frmIPFinalBillDue"),
        tool("DischargeSmryEntry", "Discharge Smry Entry", "frmIPDischargeSmry"),
        tool("IPCaseSheet", "IP CaseSheet", "frmIPCasesheet"),
        ToolEntry{ToolEntry::Kind::Exit, QStringLiteral("Close"), QStringLiteral("Close"), {}},
    };
    return m;
}

}  // namespace

const ProgramMenu& ipMenu() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // C++ guarantees that this first construction happens once even if several threads arrive
    // together.
    static const ProgramMenu table = build();
    return table;
}

}  // namespace tervian::ip
