/*
 * Describes the out-patient program's menu bar and toolbar as one table of data, which other code
 * reads through opMenu(). The small helpers each turn plain names into one kind of entry, and
 * build() lists the entries in order. The menu is a flat list in which each entry names its
 * parent, so the tree comes from those names and not from nesting. Registration and report entries
 * share one window per group and carry a number that tells it which job to do.
 */
#include "programs/op/OpMenu.h"

#include "runtime/LoginContext.h"

namespace tervian::op {

using runtime::MenuEntry;
using runtime::MenuOpening;
using runtime::ProgramMenu;
using runtime::ToolEntry;

namespace {

// All three registration entries open the same window, and the mode is what tells them apart: 1
// for a new registration, 2 for a follow-up and 3 for a short one. The toolbar button uses mode 1
// as well.
MenuOpening registration(int mode) {
    MenuOpening opening = ProgramMenu::modal(QStringLiteral("FrmRegistration"), QStringLiteral("FrmRegistration"));
    opening.registration = mode;
    return opening;
}

// Both names passed to modal() are the same for all reports, so the type is the sole difference in
// what they open. "New Patient Area Wise", for example, opens frmReports with reportType 7. A
// wrong number here would open another report under this caption, with no error from this code.
MenuEntry report(const char* parent, const char* name, const char* caption, int type) {
    MenuOpening opening = ProgramMenu::modal(QStringLiteral("frmReports"), QStringLiteral("frmReports"));
    opening.reportType = type;
    return ProgramMenu::item(QString::fromLatin1(parent), QString::fromLatin1(name), QString::fromUtf8(caption),
                             opening);
}

// Rights name and form name are separate because they can differ: the doctor master passes
// "frmDoctor" for the rights and "frmdoctor" for the window. Masters open modeless, unlike the
// documents below.
MenuEntry master(const char* name, const char* caption, const char* rights, const char* form) {
    return ProgramMenu::item(QStringLiteral("mnuMaster"), QString::fromLatin1(name), QString::fromUtf8(caption),
                             ProgramMenu::modeless(QString::fromLatin1(rights), QString::fromLatin1(form)));
}

// Documents block the program until they are closed, and their form name doubles as the rights
// name. The parent comes last with a default, so the two appointment entries have to pass an empty
// shortcut to reach it.
MenuEntry document(const char* name, const char* caption, const char* form, const QKeySequence& shortcut = {},
                   const char* parent = "mnuTransactions") {
    return ProgramMenu::item(QString::fromLatin1(parent), QString::fromLatin1(name), QString::fromUtf8(caption),
                             ProgramMenu::modal(QString::fromLatin1(form), QString::fromLatin1(form)), shortcut);
}

// Most toolbar buttons open their window without blocking, under the window's name as
// rights name.
ToolEntry tool(const char* key, const char* tooltip, const char* form) {
    // The same window can therefore behave differently by the way it is opened: frmOPBilling is
    // modal from the menu and modeless from its button.
    return ProgramMenu::button(QString::fromLatin1(key), QString::fromUtf8(tooltip),
                               ProgramMenu::modeless(QString::fromLatin1(form), QString::fromLatin1(form)));
}

// Entries that need more than the helpers offer are prepared as variables first and then placed in
// the lists. The lists copy them, so a flag set after the list is built would have no effect.
ProgramMenu build() {
    ProgramMenu m;
    m.formName = QStringLiteral("frmMainOP");
    // This is the same module code that opProgramInfo() gives for the program.
    m.moduleCode = runtime::Module::OutPatient;
    m.toolbarName = QStringLiteral("Toolbar2");
    const auto separator = [](const char* parent, const char* name) {
        return ProgramMenu::separator(QString::fromLatin1(parent), QString::fromLatin1(name));
    };
    // An empty parent puts a menu on the bar itself; a named one makes it a submenu, as with
    // mnuAppointment under mnuTransactions.
    const auto menu = [](const char* parent, const char* name, const char* caption) {
        return ProgramMenu::menuOf(QString::fromLatin1(parent), QString::fromLatin1(name), QString::fromUtf8(caption));
    };

    // The hidden entry stays in the table with its name, rights and form, so the menu still knows
    // of it.
    MenuEntry department = master("mnuDepartmentMaster", "Depa&rtment Master", "frmDepartment", "frmDepartment");
    department.hidden = true;
    // The flag is cleared for this one entry; the others keep the value that ProgramMenu gives
    // them.
    MenuEntry due = document("mnuOPDueEntry", "OP D&ue Entry", "frmOPDue");
    due.governed = false;
    // Each menu is listed before the entries that name it as parent, and a new entry should keep
    // to that. The parent is matched by its text, so a misspelt name is not caught when compiling.
    // Entry names, separators included, are unique, and the four shortcuts (Ctrl+N, Ctrl+F,
    // Ctrl+H, Ctrl+O) are each used once. An ampersand in a caption marks the access key and is
    // not shown as a character.
    m.menu = {
        menu("", "mnuMaster", "&Master"),
        master("mnuOPChargesMaster", "&OP Charges Master", "frmChargesSetup", "frmChargesSetup"),
        master("mnuDoctorMaster", "&Doctor Master", "frmDoctor", "frmdoctor"),
        master("mnuDiagnosisMaster", "D&iagnosis Master", "frmDiagnosis", "frmDiagnosis"),
        master("mnuPrescriptionProfile", "&Prescription Profile", "frmPrescriptionProfile", "frmPrescriptionProfile"),
        master("mnuTittleMaster", "&Tittle Master", "frmTitle", "frmTitle"),
        master("mnuStateMaster", "&State Master", "frmState", "frmState"),
        master("mnuCityMaster", "&City Master", "frmCity", "frmCity"),
        master("mnuAreaMaster", "&Area Master", "frmArea", "frmArea"),
        master("mnuOccupationMaster", "&Occupation Master", "frmOccupation", "frmOccupation"),
        department,
        master("mnuDoctorDepartmentMaster", "Doctor Depart&ment Master", "frmDoctorDept", "frmDoctorDept"),
        master("mnuBloodGroupMaster", "&Blood Group Master", "frmBloodGroup", "frmBloodGroup"),
        separator("mnuMaster", "mnuMasterLine02"),

        menu("", "mnuTransactions", "&Transactions"),
        separator("mnuTransactions", "mnuMasterLine03"),
        ProgramMenu::item(QStringLiteral("mnuTransactions"), QStringLiteral("mnuNewRegistration"),
                          QStringLiteral("&New Registration"), registration(1), QKeySequence(Qt::CTRL | Qt::Key_N)),
        ProgramMenu::item(QStringLiteral("mnuTransactions"), QStringLiteral("mnuFollowUpRegistration"),
                          QStringLiteral("&Follow-Up-Registration"), registration(2),
                          QKeySequence(Qt::CTRL | Qt::Key_F)),
        ProgramMenu::item(QStringLiteral("mnuTransactions"), QStringLiteral("mnuShortRegistration"),
                          QStringLiteral("&Short Registration"), registration(3), QKeySequence(Qt::CTRL | Qt::Key_H)),
        separator("mnuTransactions", "mnuMasterLine04"),
        document("mnuEnquiry", "&Enquiry", "FrmOPEnquiry"),
        document("mnuOPDiagnosis", "OP &Diagnosis", "frmOPDiagnosis"),
        document("mnuOPCasesheet", "OP &Casesheet", "frmOPCasesheet"),
        document("mnuPrescription", "&Prescription", "frmPrescription"),
        separator("mnuTransactions", "mnuMasterLine05"),
        document("mnuOPBilling", "OP &Billing", "frmOPBilling", QKeySequence(Qt::CTRL | Qt::Key_O)),
        due,
        separator("mnuTransactions", "mnuMasterLine06"),
        menu("mnuTransactions", "mnuAppointment", "Appointment"),
        document("mnuGenerateAppointment", "&Generate Appointment", "frmGenerateApp", {}, "mnuAppointment"),
        document("mnuAppointmentEntry", "&Appointment Entry", "frmAppointment", {}, "mnuAppointment"),
        separator("mnuTransactions", "mnuMasterLine07"),

        menu("", "mnuReports", "&Reports"),
        separator("mnuReports", "mnuMasterLine08"),
        menu("mnuReports", "mnuPatientRegistrationTotal", "Patient Registration - Total"),
        report("mnuPatientRegistrationTotal", "mnuDateWise", "&Date Wise", 3),
        report("mnuPatientRegistrationTotal", "mnuAreaWise", "&Area Wise", 4),
        report("mnuPatientRegistrationTotal", "mnuDoctorWise", "D&octor Wise", 5),
        separator("mnuReports", "mnuMasterLine09"),
        menu("mnuReports", "mnuListOfNewPatient", "List Of New Patient"),
        report("mnuListOfNewPatient", "mnuNewPatientDateWise", "New Patient &Date Wise", 6),
        report("mnuListOfNewPatient", "mnuNewPatientAreaWise", "New Patient &Area Wise", 7),
        report("mnuListOfNewPatient", "mnuNewPatientBloodGroupWise", "New Patient &BloodGroup Wise", 8),
        report("mnuListOfNewPatient", "mnuNewPatientOccupationWise", "New Patient &Occupation Wise", 9),
        separator("mnuReports", "mnuMasterLine10"),
        menu("mnuReports", "mnuListOfFollowUpPatient", "List Of Follow -Up Patient"),
        report("mnuListOfFollowUpPatient", "mnuFollowUpDateWise", "Follow -Up &Date Wise", 16),
        report("mnuListOfFollowUpPatient", "mnuFollowUpAreaWise", "Follow -Up &Area Wise", 17),
        report("mnuListOfFollowUpPatient", "mnuFollowUpDoctorWise", "Follow -Up D&octor Wise", 18),
        separator("mnuReports", "mnuMasterLine11"),
        report("mnuReports", "mnuRegistrationCollection", "&Registration Collection", 1),
        report("mnuReports", "mnuBillingCollection", "&Billing Collection", 2),
        report("mnuReports", "mnuConsolidatedReportServicesOP", "&Consolidated Report - Services(OP)", 12),
        report("mnuReports", "mnuConsolidatedCollectionReportOP", "&Consolidated Collection Report -(OP)", 51),
        report("mnuReports", "mnuDiagnosisReport", "&Diagnosis Report", 19),
        report("mnuReports", "mnuAppointmentReport", "&Appointment Report", 21),
        report("mnuReports", "mnuNextConsultingReport", "&Next Consulting Report", 50),
        separator("mnuReports", "mnuMasterLine12"),

        ProgramMenu::exitItem(QStringLiteral("mnuExit"), QStringLiteral("&Exit")),
    };

    // The calculator and close buttons open no window of this program: their kind says what they
    // do, and the opening stays empty.
    ToolEntry calculator{ToolEntry::Kind::Calculator, QStringLiteral("Calc"), QStringLiteral("Calc"), {}};
    ToolEntry close{ToolEntry::Kind::Exit, QStringLiteral("Close"), QStringLiteral("Close"), {}};
    // The Registration button always opens a new registration, modally.
    ToolEntry newRegistration = ProgramMenu::button(QStringLiteral("Registration"), QStringLiteral("Registration"),
                                                    registration(1));
    // The forms are named exactly as in the menu above, so a window that is renamed has to be
    // changed in both lists. Captions and tooltips are free text and may differ between the two.
    m.toolbar = {
        calculator,
        tool("ChargesMaster", "Charges Master", "frmChargesSetup"),
        tool("DoctorMaster", "Doctor Master", "frmdoctor"),
        tool("DiagnosisMaster", "Diagnosis Master", "frmDiagnosis"),
        tool("PrescriptionProfile", "Prescription Profile", "frmPrescriptionProfile"),
        tool("TitleMaster", "Title Master", "frmTitle"),
        tool("StateMaster", "State Master", "frmState"),
        tool("CityMaster", "City Master", "frmCity"),
        tool("AreaMaster", "Area Master", "frmArea"),
        tool("DrDepartmentMaster", "Dr Department Master", "frmDoctorDept"),
        tool("BloodGroupMaster", "Blood Group Master", "frmBloodGroup"),
        newRegistration,
        tool("Enquiry", "Enquiry", "FrmOPEnquiry"),
        tool("OPDiagnosis", "OP Diagnosis", "frmOPDiagnosis"),
        tool("OPCaseSheet", "OP CaseSheet", "frmOPCasesheet"),
        tool("Presciptions", "Presciptions", "frmPrescription"),
        tool("OPBilling", "OP Billing", "frmOPBilling"),
        tool("OPDueEntry", "OP Due Entry", "frmOPDue"),
        close,
    };
    return m;
}

}  // namespace

// The table is built on the first call and kept until the program ends, so the reference stays
// valid and later calls cost nothing. C++ guarantees that the static is initialised once even if
// threads meet here.
const ProgramMenu& opMenu() {
    static const ProgramMenu table = build();
    return table;
}

}  // namespace tervian::op
