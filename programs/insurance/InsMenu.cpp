/*
 * Builds the table that describes the insurance program's menu bar and toolbar; it is data only,
 * and nothing here opens a window. The helpers layer on one another: opens() turns a form name
 * into an opening, registration() and the stay lambda add the insured-patient settings, and item()
 * and tool() wrap the result as a menu entry or a button. build() assembles the pieces, and
 * insMenu() keeps the finished table, which the main window's constructor receives by reference.
 */
#include "programs/insurance/InsMenu.h"

#include "runtime/LoginContext.h"

namespace tervian::ins {

using runtime::MenuEntry;
using runtime::MenuOpening;
using runtime::ProgramMenu;
using runtime::ShowAs;
using runtime::ToolEntry;

namespace {

// Every item and button asks right 1 under the name of the window it opens. The shared
// patient and in-patient windows work on insured patients here.
MenuOpening opens(const char* form, ShowAs show, bool insured = false) {
    // The one string goes in twice below, as the window to open and as the name its right is asked
    // under, so changing a form name here changes both.
    const QString name = QString::fromLatin1(form);
    MenuOpening opening = show == ShowAs::Modal ? ProgramMenu::modal(name, name) : ProgramMenu::modeless(name, name);
    // Without the flag, insuranceMode keeps the default of MenuOpening; the masters take that
    // path, the registrations and stay windows do not.
    if (insured)
        opening.insuranceMode = true;
    return opening;
}

// An insurance registration, new (1) or follow-up (2).
MenuOpening registration(int mode) {
    // Both registration entries share one window and differ only in the mode: registration(2)
    // opens FrmRegistration modally with insuranceMode true and registration 2, where
    // registration(1) differs in that last field alone.
    MenuOpening opening = opens("FrmRegistration", ShowAs::Modal, true);
    opening.registration = mode;
    return opening;
}

// ctrl(Qt::Key_R) gives Ctrl+R; the letters used in the table below are R, F and A, and a new one
// must differ from them.
QKeySequence ctrl(Qt::Key key) { return QKeySequence(Qt::CTRL | key); }

// Every menu item shows its window modally.
MenuEntry item(const char* parent, const char* name, const char* caption, const MenuOpening& opening,
               const QKeySequence& shortcut = {}) {
    // Names are plain identifiers and go through Latin-1, while captions go through UTF-8 so that
    // they may hold other letters. An omitted shortcut is an empty key sequence, which binds no
    // key.
    return ProgramMenu::item(QString::fromLatin1(parent), QString::fromLatin1(name), QString::fromUtf8(caption),
                             opening, shortcut);
}

ToolEntry tool(const char* key, const char* tooltip, const MenuOpening& opening) {
    return ProgramMenu::button(QString::fromLatin1(key), QString::fromUtf8(tooltip), opening);
}

// The form names used here have to be spelled as the form registry knows them;
// "frmInsCmpCategory", for example, is the key that registerInsuranceMasters() adds.
ProgramMenu build() {
    ProgramMenu m;
    m.formName = QStringLiteral("frmMainINS");
    m.moduleCode = runtime::Module::Insurance;
    m.toolbarName = QStringLiteral("Toolbar2");
    m.raiseOpenWindowOnModal = true;
    // A top-level menu has an empty parent; the entries beneath it refer to it by the name given
    // here.
    const auto menu = [](const char* name, const char* caption) {
        return ProgramMenu::menuOf({}, QString::fromLatin1(name), QString::fromUtf8(caption));
    };
    const auto separator = [](const char* parent, const char* name) {
        return ProgramMenu::separator(QString::fromLatin1(parent), QString::fromLatin1(name));
    };
    // Fixes the parent menu and the modal showing for the masters and leaves insuranceMode alone,
    // since these windows do not work on a patient.
    const auto master = [](const char* name, const char* caption, const char* form) {
        return item("mnuMaster", name, caption, opens(form, ShowAs::Modal));
    };
    // Takes a finished opening rather than a form name, because the registrations carry a mode
    // that the stay windows do not have.
    const auto document = [](const char* name, const char* caption, const MenuOpening& opening,
                             const QKeySequence& shortcut = {}) {
        return item("mnuTransactions", name, caption, opening, shortcut);
    };
    // Switches insurance mode on but leaves the showing to the caller: "FrmIPAdmission" is passed
    // Modal for the menu and Modeless for the toolbar.
    const auto stay = [](const char* form, ShowAs show) { return opens(form, show, true); };

    // Each top menu stands ahead of the entries that name it as parent.
    m.menu = {
        menu("mnuMaster", "&Master"),
        master("mnuCategoryMaster", "&Category Master", "frmInsCmpCategory"),
        master("mnuCompanyMaster", "&Company Master", "frmInsCompany"),
        master("mnuServiceHeads", "&Service Heads", "frmInsChargesSetup"),
        master("mnuLabTestMaster", "&Lab Test Master", "frmInsTestmaster"),
        master("mnuTestDetailsDownLoadFromLab", "&Test Details DownLoad From Lab", "frmInsTestsetupDownload"),
        separator("mnuMaster", "mnuLine1"),

        menu("mnuTransactions", "&Transactions"),
        document("mnuRegistration", "&Registration", registration(1), ctrl(Qt::Key_R)),
        document("mnuFollowUp", "&Follow-Up", registration(2), ctrl(Qt::Key_F)),
        document("mnuAdmission", "&Admission", stay("FrmIPAdmission", ShowAs::Modal), ctrl(Qt::Key_A)),
        document("mnuIPBilling", "&IP Billing", stay("frmIPChargesEntry", ShowAs::Modal)),
        document("mnuReceiptEntry", "&Receipt Entry", stay("frmIPReceipt", ShowAs::Modal)),
        document("mnuFinalBilling", "&Final Billing", stay("frmIPFinalBill", ShowAs::Modal)),
        separator("mnuTransactions", "mnuLine2"),

        ProgramMenu::exitItem(QStringLiteral("mnuExit"), QStringLiteral("&Exit")),
    };

    // The toolbar shows the masters and the stay's documents without blocking and the
    // registrations modally. Its "IP Billing" is the final bill, not the charges entry.
    m.toolbar = {
        ToolEntry{ToolEntry::Kind::Calculator, QStringLiteral("Calc"), QStringLiteral("Calc"), {}},
        tool("CategoryMaster", "Category Master", opens("frmInsCmpCategory", ShowAs::Modeless)),
        tool("CompanyMaster", "Company Master", opens("frmInsCompany", ShowAs::Modeless)),
        tool("ServiceHeads", "Service Heads", opens("frmInsChargesSetup", ShowAs::Modeless)),
        tool("LabTestMaster", "Lab Test Master", opens("frmInsTestmaster", ShowAs::Modeless)),
        tool("DownloadLab", "Download Lab", opens("frmInsTestsetupDownload", ShowAs::Modeless)),
        tool("Registration", "Registration", registration(1)),
        tool("FollowUP", "Follow UP", registration(2)),
        tool("Admission", "Admission", stay("FrmIPAdmission", ShowAs::Modeless)),
        tool("IPBilling", "IP Billing", stay("frmIPFinalBill", ShowAs::Modeless)),
        // The program carries no laboratory invoice.
        ToolEntry{ToolEntry::Kind::Idle, QStringLiteral("LabBilling"), QStringLiteral("Lab Billing"), {}},
        tool("ReceiptEntry", "Receipt Entry", stay("frmIPReceipt", ShowAs::Modeless)),
        tool("FinalBilling", "Final Billing", stay("frmIPFinalBill", ShowAs::Modeless)),
        ToolEntry{ToolEntry::Kind::Exit, QStringLiteral("Close"), QStringLiteral("Close"), {}},
    };
    return m;
}

}  // namespace

const ProgramMenu& insMenu() {
    // The table is built on the first call and lives until the program ends, so callers may hold
    // the reference. Later calls return the same object.
    static const ProgramMenu table = build();
    return table;
}

}  // namespace tervian::ins
