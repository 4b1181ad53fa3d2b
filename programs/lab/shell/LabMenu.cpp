/*
 * Describes the laboratory program's main window as data: its menus, shortcuts and toolbar. Small
 * helpers turn plain literals into entries, build() lists them in order, and labMenu() keeps the
 * finished table for the life of the program. Entries refer to each other by name: a child gives
 * its parent's name, and an opening gives the form's name. editionMenus() repeats some of these
 * names, so a renamed entry has to be changed there too.
 */
#include "programs/lab/shell/LabMenu.h"

#include "runtime/LoginContext.h"

namespace tervian::lab {

using runtime::MenuEntry;
using runtime::MenuOpening;
using runtime::ProgramMenu;
using runtime::ToolEntry;

namespace {

// The first name is the one whose access rights are asked for, the second the form that opens.
// They are usually alike but need not be: the user action report opens frmUserAction under the
// rights of frmFormRights. Both are plain strings, so the compiler does not notice a swap.
MenuOpening modeless(const char* rights, const char* form) {
    return ProgramMenu::modeless(QString::fromLatin1(rights), QString::fromLatin1(form));
}

// Takes its names in the same order as modeless(). A modal window holds up the rest of the program
// until it is closed; the table uses it only for settings and user windows below the Tools menu.
MenuOpening modal(const char* rights, const char* form) {
    return ProgramMenu::modal(QString::fromLatin1(rights), QString::fromLatin1(form));
}

// The parent is the name of a menu entry, not its caption. Without a shortcut argument the key
// sequence is empty, which means no shortcut. The texts are read as Latin-1, so a literal with
// characters outside that set would come out garbled.
MenuEntry item(const char* parent, const char* name, const char* caption, const MenuOpening& opening,
               const QKeySequence& shortcut = {}) {
    return ProgramMenu::item(QString::fromLatin1(parent), QString::fromLatin1(name), QString::fromLatin1(caption),
                             opening, shortcut);
}

// A menu only holds other entries, so it has no opening and no rights name. An empty parent puts
// it at the top level, as with mnuMaster; a menu's name makes it a submenu, as with mnuUser below
// mnuTools.
MenuEntry menu(const char* parent, const char* name, const char* caption) {
    return ProgramMenu::menuOf(QString::fromLatin1(parent), QString::fromLatin1(name), QString::fromLatin1(caption));
}

// Separators have names of their own, like the other entries, and belong to the menu named as
// parent.
MenuEntry line(const char* parent, const char* name) {
    return ProgramMenu::separator(QString::fromLatin1(parent), QString::fromLatin1(name));
}

// Menu rights never touch these two.
MenuEntry ungoverned(MenuEntry e) {
    // The entry comes in by value, so the flag is changed on a copy and returned, which lets the
    // call wrap item() inside the list. The rights name in the entry's opening stays as it was.
    e.governed = false;
    return e;
}

// A form button is always modeless. The key identifies the button, and the tooltip is the text
// shown to the user.
ToolEntry tool(const char* key, const char* tooltip, const char* rights, const char* form) {
    return ProgramMenu::button(QString::fromLatin1(key), QString::fromLatin1(tooltip), modeless(rights, form));
}

// Fills a new table from top to bottom. It is called only by labMenu(), which keeps the result, so
// the work is done once.
ProgramMenu build() {
    ProgramMenu m;
    m.formName = QStringLiteral("frmMainLab");
    m.moduleCode = runtime::Module::Laboratory;
    m.toolbarName = QStringLiteral("Toolbar2");
    // Qt's key codes for letters equal their capital ASCII codes, so 'T' becomes Qt::Key_T; a
    // small letter would not give a letter key. T, I, D, R, S, X and E are in use. A new entry
    // needs another letter, as Qt triggers neither of two actions that share a shortcut.
    const auto ctrl = [](char key) { return QKeySequence(Qt::CTRL | Qt::Key(key)); };
    // The order here is the order of the entries, and each menu stands before the entries that
    // name it as parent. An "&" in a caption marks the letter that works with Alt. Names are
    // identifiers and stay exactly as spelled, whereas captions can change freely. Where the
    // rights name and the form name differ in an opening, the difference counts, so copying one
    // over the other changes who may open the window.
    m.menu = {
        menu("", "mnuMaster", "&Master"),
        item("mnuMaster", "mnuDoctorMaster", "&Doctor Master", modeless("frmdoctor", "frmdoctor")),
        item("mnuMaster", "mnuTestDepartmentMaster", "&Test Department Master", modeless("frmTestDept", "frmTestDept")),
        item("mnuMaster", "mnuTestSampleMaster", "Test &Sample Master", modeless("frmSample", "frmSample")),
        item("mnuMaster", "mnuTestMaster", "T&est Master", modeless("FrmTestCreate", "FrmTestCreate"), ctrl('T')),
        line("mnuMaster", "mnuTranstionLine"),
        item("mnuMaster", "mnuProfileMaster", "&Profile Master", modeless("frmProfile", "frmProfile")),
        item("mnuMaster", "mnuPickListDescriptions", "P&ick List Descriptions",
             modeless("frmdescription", "frmdescription")),
        item("mnuMaster", "mnuPickListMaster", "Pick &List Master", modeless("frmpicklist", "frmpicklist")),
        item("mnuMaster", "mnuTestMethod", "Test &Method", modeless("frmTestMethod", "frmTestMethod")),
        line("mnuMaster", "mnuTest"),
        item("mnuMaster", "mnuXrayMaster", "&Xray Master", modeless("frmXraysetup", "frmXraysetup")),
        item("mnuMaster", "mnuScanMaster", "S&can Master", modeless("frmScansetup", "frmScansetup")),
        item("mnuMaster", "mnuOtherLab", "&Other Lab", modeless("frmotherlab", "frmOtherLab")),
        line("mnuMaster", "mnuLabLine"),

        menu("", "mnuTransactions", "&Transaction"),
        item("mnuTransactions", "mnuInvoice", "&Invoice", modeless("frmInvoice", "frmInvoice"), ctrl('I')),
        item("mnuTransactions", "mnuDueEntry", "&Due Entry", modeless("frmDueEntry", "frmDueEntry"), ctrl('D')),
        line("mnuTransactions", "mnuInvoiceLine"),
        item("mnuTransactions", "mnuResultEntry", "&Result Entry", modeless("frmResultEntry", "frmResultEntry"),
             ctrl('R')),
        item("mnuTransactions", "mnuScanResultEntry", "&Scan Result Entry",
             modeless("frmScanResult", "frmScanResult"), ctrl('S')),
        item("mnuTransactions", "mnuXrayResultEntry", "&Xray Result Entry",
             modeless("frmXrayResult", "frmXrayResult"), ctrl('X')),
        line("mnuTransactions", "mnuResultEntryLine"),
        item("mnuTransactions", "mnuDeliveryEntry", "&Delivery Entry",
             modeless("frmDeliveryEntry", "frmDeliveryEntry"), ctrl('E')),
        item("mnuTransactions", "mnuOtherLabResultReceived", "O&ther Lab - Result Received",
             modeless("frmOLResult", "frmOLResult")),
        item("mnuTransactions", "mnuOtherLabPayment", "Oth&er Lab - Payment",
             modeless("frmLabPayment", "frmLabPayment")),
        line("mnuTransactions", "mnuPaymentLine"),

        menu("", "mnuReports", "&Reports"),
        item("mnuReports", "mnuTranscationReport", "&Transcation Report", modeless("frmLabReports", "frmLabReports")),
        line("mnuReports", "mnureportLine"),

        menu("", "mnuTools", "T&ools"),
        menu("mnuTools", "mnuLabConfiguration", "Lab Configuration"),
        item("mnuLabConfiguration", "mnuFeaturesOption", "&Features/Option", modal("frmLabAdmin", "frmLabAdmin")),
        item("mnuLabConfiguration", "mnuTestReorder", "&Test Reorder", modal("TestReorder", "TestReorder")),
        item("mnuLabConfiguration", "mnuReportSetting", "&Report Setting",
             modal("frmReportSetting", "frmReportSetting")),
        line("mnuLabConfiguration", "mnuLabConfigLine"),
        item("mnuTools", "mnuLabCompanyMaster", "&Lab Company Master", modal("frmLabCompany", "frmLabCompany")),
        line("mnuTools", "mnuLaLine"),
        item("mnuTools", "mnuBackUp", "&BackUp", modeless("frmBackup", "frmBackup")),
        item("mnuTools", "mnuRestore", "&Restore", modeless("frmRestore", "frmRestore")),
        item("mnuTools", "mnuClearDatas", "&Clear Datas", modeless("frmClearDatas", "frmClearDatas")),
        line("mnuTools", "mnuCDLine"),
        item("mnuTools", "mnuCommText", "&Comm Text", modal("frmCommMaster", "frmCommMaster")),
        item("mnuTools", "mnuSMSSettings", "&SMS Settings", modal("frmSMSSettings", "frmSMSSettings")),
        item("mnuTools", "mnuLabQueryExecutor", "&Lab Query Executor", modeless("frmQuery", "frmQuery")),
        line("mnuTools", "mnuSettings"),
        menu("mnuTools", "mnuUser", "User"),
        item("mnuUser", "mnuUserMaster", "&User Master", modal("frmUser", "frmUser")),
        item("mnuUser", "mnuUserRights", "&User Rights", modal("frmFormRights", "frmFormRights")),
        // The report opens for the holders of the form-rights window's access.
        item("mnuUser", "mnuUserActionReport", "&User Action Report", modeless("frmFormRights", "frmUserAction")),
        ungoverned(item("mnuUser", "mnuFormMaster", "&FormMaster", modeless("frmFormMaster", "frmFormMaster"))),
        ungoverned(item("mnuUser", "mnuMenuRights", "&Menu Rights", modeless("frmMenuRights", "frmMenuRights"))),
        line("mnuTools", "mnuUserSetLine"),
        item("mnuTools", "mnuPrintSettings", "&Print Settings", modeless("frmPrintSettings", "frmPrintSettings")),
        item("mnuTools", "mnuPreFormat", "&Pre Format", modeless("frmPreFormat", "frmPreFormat")),
        item("mnuTools", "mnuGeneralSettings", "&General Settings", modeless("frmGeneralSetting", "frmGeneralSetting")),
        line("mnuTools", "mnuPrintLine"),

        ProgramMenu::exitItem(QStringLiteral("mnuExit"), QStringLiteral("&Exit")),
    };

    // The calculator and the close button open no form, so they are built by kind instead of
    // through tool(). The chained assignment gives key and tooltip the same text.
    ToolEntry calc;
    calc.kind = ToolEntry::Kind::Calculator;
    calc.key = calc.tooltip = QStringLiteral("Calc");
    ToolEntry close;
    close.kind = ToolEntry::Kind::Exit;
    close.key = close.tooltip = QStringLiteral("Close");
    // The calculator comes first and the close button last. Each form button between them opens a
    // form that the menu also opens, so renaming a form means changing both lists. Not every menu
    // form has a button: delivery entry, for example, is reached by menu or Ctrl+E only.
    m.toolbar = {
        calc,
        tool("DoctorMaster", "Doctor Master", "frmDoctor", "frmdoctor"),
        tool("TestDepartmentMaster", "Test Department Master", "frmTestDept", "frmTestDept"),
        tool("SampleMaster", "Sample Master", "frmSample", "frmSample"),
        tool("TestMaster", "Test Master", "FrmTestCreate", "FrmTestCreate"),
        tool("ProfileMaster", "Profile Master", "frmProfile", "frmProfile"),
        tool("PickListDescription", "Pick List Description", "frmdescription", "frmdescription"),
        tool("PickListMaster", "Pick List Master", "frmpicklist", "frmpicklist"),
        tool("TestMathod", "Test Mathod", "frmTestMethod", "frmTestMethod"),
        tool("XrayMaster", "Xray Master", "frmXraysetup", "frmXraysetup"),
        tool("ScanMaster", "Scan Master", "frmScansetup", "frmScansetup"),
        tool("Invoice", "Invoice", "frmInvoice", "frmInvoice"),
        tool("DueEntry", "Due Entry", "frmDueEntry", "frmDueEntry"),
        tool("ResultEntry", "Result Entry", "frmResultEntry", "frmResultEntry"),
        tool("ScanResultEntry", "Scan Result Entry", "frmScanResult", "frmScanResult"),
        tool("XrayResultEntry", "Xray Result Entry", "frmXrayResult", "frmXrayResult"),
        tool("Reports", "Reports", "frmLabReports", "frmLabReports"),
        close,
    };
    return m;
}

}  // namespace

// The table is built on the first call, and C++ guarantees that this happens once even if several
// threads call together. Later calls return the same constant object, so the reference stays valid
// until the program ends, and a caller who wants a changed menu has to work on a copy.
const ProgramMenu& labMenu() {
    static const ProgramMenu table = build();
    return table;
}

const QStringList& editionMenus() {
    // These must match the names in build() letter for letter, since QString compares with case
    // and nothing here checks them. The first three are single items, one in the Master menu and
    // two in the Transaction menu; mnuTools is a whole menu with its submenus.
    static const QStringList names = {QStringLiteral("mnuOtherLab"), QStringLiteral("mnuOtherLabResultReceived"),
                                      QStringLiteral("mnuOtherLabPayment"), QStringLiteral("mnuTools")};
    return names;
}

}  // namespace tervian::lab
