/*
 * Builds the fixed table that describes the administration program's menu bar and toolbar. Small
 * helpers turn literals into table entries, build() assembles them, and setupMenu() hands out the
 * one finished table. The main window passes that table to its MenuShell, which looks up menu
 * items by name and buttons by key. An entry carries a form name as text, not a window class, so
 * the form has to be registered under the same name before its item is enabled. Names, keys and
 * form names are therefore links to other code and to database rows, and are changed together with
 * them.
 */
#include "programs/setup/SetupMenu.h"

#include "runtime/LoginContext.h"

namespace tervian::setup {

using runtime::MenuEntry;
using runtime::MenuOpening;
using runtime::ProgramMenu;
using runtime::ToolEntry;

namespace {

// Makes one menu item that opens a form. The right asked for defaults to the form's own name:
// "frmRestore" asks for "frmRestore", while mnuBackUp opens "frmBackUp" but asks for "frmBackup".
// The rights name goes first and the form name second in both the modal and the modeless call;
// both are strings, so swapping them would still compile.
MenuEntry entry(const char* parent, const char* name, const char* caption, const char* form, bool modal,
                const char* rights = nullptr) {
    const QString formName = QString::fromLatin1(form);
    const QString rightsName = rights ? QString::fromLatin1(rights) : formName;
    return ProgramMenu::item(QString::fromLatin1(parent), QString::fromLatin1(name), QString::fromUtf8(caption),
                             modal ? ProgramMenu::modal(rightsName, formName)
                                   : ProgramMenu::modeless(rightsName, formName));
}

// The toolbar opens every window without blocking, also those the menu shows modally.
ToolEntry tool(const char* key, const char* tooltip, const char* form, const char* rights = nullptr) {
    // Same fallback as in entry(): without a rights name the form name is asked for. The Back Up
    // button gives none and so asks for "frmBackUp", whereas the menu item asks for "frmBackup";
    // both work from one grant because the rights lookup accepts either spelling.
    const QString formName = QString::fromLatin1(form);
    return ProgramMenu::button(QString::fromLatin1(key), QString::fromUtf8(tooltip),
                               ProgramMenu::modeless(rights ? QString::fromLatin1(rights) : formName, formName));
}

ProgramMenu build() {
    // Named constants in place of bare true and false, so that the rows below show how their
    // window opens.
    constexpr bool Modal = true;
    constexpr bool Modeless = false;
    const auto menu = [](const char* parent, const char* name, const char* caption) {
        return ProgramMenu::menuOf(QString::fromLatin1(parent), QString::fromLatin1(name), QString::fromUtf8(caption));
    };
    const auto separator = [](const char* parent, const char* name) {
        return ProgramMenu::separator(QString::fromLatin1(parent), QString::fromLatin1(name));
    };
    ProgramMenu m;
    // The same text as frmMainSetup::FormName.
    m.formName = QStringLiteral("frmMainSetup");
    m.moduleCode = runtime::Module::Administration;
    m.toolbarName = QStringLiteral("Toolbar2");
    // A flat list in display order; nesting comes from the first argument, which names the parent
    // menu and is empty for a top-level one. In this list a parent stands before its children, as
    // mnuUser, itself inside mnuTools, does before its items. The item names are also what the
    // MenuName column of MENUSMASTER is matched with when menu rights are applied, so renaming one
    // detaches its stored rights. In captions a single & marks the shortcut letter and && shows a
    // real one: "&OP && Ip" reads "OP & Ip".
    m.menu = {
        menu("", "mnuOpandIp", "&OP && Ip"),
        entry("mnuOpandIp", "mnuRegistrationConfiguration", "&Registration Configurations", "FrmReg_Config", Modal),
        entry("mnuOpandIp", "mnuGeneralSettings", "&General Settings", "frmGeneralSetting", Modeless),
        separator("mnuOpandIp", "mnuLine1"),

        menu("", "mnuLab", "&Lab"),
        entry("mnuLab", "mnuFeaturesOption", "&Features/Option", "frmLabAdmin", Modal),
        entry("mnuLab", "mnuTestReorder", "&Test Reorder", "TestReorder", Modal),
        entry("mnuLab", "mnuReportSetting", "&Report Setting", "frmReportSetting", Modal),
        separator("mnuLab", "mnuLine2"),

        menu("", "mnuPharmacy", "&Pharmacy"),
        entry("mnuPharmacy", "mnuPharmacyConfigurations", "&Pharmacy Configurations", "frmConfigPhy", Modal),
        separator("mnuPharmacy", "mnuLine4"),

        menu("", "mnuTools", "&Tools"),
        entry("mnuTools", "mnuGeneralCompanyMaster", "&General Company Master", "frmAdmCompany", Modal),
        entry("mnuTools", "mnuLabCompanyMaster", "&Lab Company Master", "frmLabCompany", Modal),
        entry("mnuTools", "mnuPharmaCompanyMaster", "&Pharma Company Master", "frmPharmaCompany", Modal),
        entry("mnuTools", "mnuCompanyInformation", "Company &Information", "frmCompInf", Modal),
        entry("mnuTools", "mnuBackUp", "&BackUp", "frmBackUp", Modeless, "frmBackup"),
        entry("mnuTools", "mnuRestore", "&Restore", "frmRestore", Modeless),
        entry("mnuTools", "mnuClearDatas", "&Clear Datas", "frmClearDatas", Modeless),
        entry("mnuTools", "mnuCommText", "&Comm Text", "frmCommMaster", Modal),
        entry("mnuTools", "mnuSMSSettings", "&SMS Settings", "frmSMSSettings", Modal),
        entry("mnuTools", "mnuMailSettings", "&Mail Settings", "frmMailSettings", Modal),
        entry("mnuTools", "mnuLabelPrint", "&Label Print", "frmLabelPrintSimple", Modal),
        entry("mnuTools", "mnuQueryExecutor", "&Query Executor", "frmQuery", Modeless),
        menu("mnuTools", "mnuUser", "User"),
        entry("mnuUser", "mnuFormMaster", " &Form Master", "frmFormMaster", Modal),
        entry("mnuUser", "mnuUserMaster", " &User Master", "frmUser", Modal),
        entry("mnuUser", "mnuUserRights", " &User Rights", "frmFormRights", Modal),
        entry("mnuUser", "mnuUserActionReport", " &User Action Report", "frmUserAction", Modeless),
        entry("mnuUser", "mnuMenuMaster", " &Menu Master", "frmMenuMaster", Modal),
        entry("mnuUser", "mnuMenuRights", " &Menu Rights", "frmMenuRights", Modal),
        entry("mnuUser", "mnuMenuOrdersetup", " MenuOrderSetup", "frmMenuOrderSetup", Modal),
        entry("mnuUser", "mnuPatientReport", " &Patient Report", "frmCustomerReport", Modal),
        separator("mnuUser", "mnuLine5"),
        entry("mnuTools", "mnuPrintSettings", "&Print Settings", "frmPrintSettings", Modeless),
        entry("mnuTools", "mnuPreFormat", "&Pre Format", "frmPreFormat", Modeless),
        entry("mnuTools", "mnuAppointmentRemainder", "&Appointment Remainder", "frmAppointmentRemainder", Modeless),
        entry("mnuTools", "mnuNextConsulatingSMS", "&Next Consulating SMS", "frmNextConsulatingReport", Modeless),
        separator("mnuTools", "mnuLine6"),

        ProgramMenu::exitItem(QStringLiteral("mnuExit"), QStringLiteral("&Exit")),
    };
    // The first argument is the key by which button() and Toolbar2_ButtonClick() find a button; it
    // may hold spaces or a slash and need not match the tooltip, as with "RegConfig". Calc and
    // Close open no form, so their opening stays empty and their kind decides what happens. A test
    // expects 23 entries here.
    m.toolbar = {
        ToolEntry{ToolEntry::Kind::Calculator, QStringLiteral("Calc"), QStringLiteral("Calc"), {}},
        tool("RegConfig", "Registration Configuration", "FrmReg_Config"),
        tool("GeneralSettings", "General Settings", "frmGeneralSetting"),
        tool("Features/Option", "Features/Option", "frmLabAdmin"),
        tool("TestReorder", "Test Reorder", "TestReorder"),
        tool("ReportSetting", "Report Setting", "frmReportSetting"),
        tool("Pharma Config", "Pharma Config", "frmConfigPhy"),
        tool("GeneralCompanyMst", "General Company Mst", "frmAdmCompany"),
        tool("Lab Company Master", "Lab Company Master", "frmLabCompany"),
        tool("Pharma Company Master", "Pharma Company Master", "frmPharmaCompany"),
        tool("Back Up", "Back Up", "frmBackUp"),
        tool("Restore", "Restore", "frmRestore"),
        tool("Clear Datas", "Clear Datas", "frmClearDatas"),
        tool("Comm Text", "Comm Text", "frmCommMaster"),
        tool("SMS Settings", "SMS Settings", "frmSMSSettings"),
        tool("Label Print", "Label Print", "frmLabelPrintSimple"),
        tool("Form Master", "Form Master", "frmFormMaster"),
        tool("User Master", "User Master", "frmUser"),
        tool("User Rights", "User Rights", "frmFormRights"),
        tool("User Action Report", "User Action Report", "frmUserAction"),
        tool("Print Setting", "Print Setting", "frmPrintSettings"),
        tool("Pre Format", "Pre Format", "frmPreFormat"),
        ToolEntry{ToolEntry::Kind::Exit, QStringLiteral("Close"), QStringLiteral("Close"), {}},
    };
    return m;
}

}  // namespace

// The table is built on the first call and kept until the program ends, so callers may hold the
// reference. Later calls return the same object.
const ProgramMenu& setupMenu() {
    static const ProgramMenu table = build();
    return table;
}

}  // namespace tervian::setup
