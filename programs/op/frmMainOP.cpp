#include "programs/op/frmMainOP.h"

#include "platform/ui/FormRegistry.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/CommandLine.h"
#include "runtime/DayCounts.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "runtime/Rights.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace tervian::op {

using namespace tervian::runtime;
using ui::Messages;

const QString frmMainOP::FormName = QStringLiteral("frmMainOP");

namespace {

// The menu items per-user menu rights may govern, in the order the rows are applied.
const char* const GovernedItems[] = {
    "mnuMaster", "mnuOPChargesMaster", "mnuDoctorMaster", "mnuDiagnosisMaster", "mnuPrescriptionProfile",
    "mnuTittleMaster", "mnuStateMaster", "mnuCityMaster", "mnuAreaMaster", "mnuOccupationMaster",
    "mnuDepartmentMaster", "mnuDoctorDepartmentMaster", "mnuBloodGroupMaster", "mnuTransactions",
    "mnuNewRegistration", "mnuFollowUpRegistration", "mnuShortRegistration", "mnuEnquiry", "mnuOPDiagnosis",
    "mnuOPCasesheet", "mnuPrescription", "mnuOPBilling", "mnuAppointment", "mnuGenerateAppointment",
    "mnuAppointmentEntry", "mnuReports", "mnuPatientRegistrationTotal", "mnuDateWise", "mnuAreaWise",
    "mnuDoctorWise", "mnuListOfNewPatient", "mnuNewPatientDateWise", "mnuNewPatientAreaWise",
    "mnuNewPatientBloodGroupWise", "mnuNewPatientOccupationWise", "mnuListOfFollowUpPatient",
    "mnuFollowUpDateWise", "mnuFollowUpAreaWise", "mnuFollowUpDoctorWise", "mnuRegistrationCollection",
    "mnuBillingCollection", "mnuConsolidatedReportServicesOP", "mnuConsolidatedCollectionReportOP",
    "mnuDiagnosisReport", "mnuAppointmentReport", "mnuNextConsultingReport",
};

QString key(const QString& name) { return name.trimmed().toUpper(); }

// The calculators a Linux desktop usually has, tried in this order.
const char* const Calculators[] = {"gnome-calculator", "kcalc", "qalculate-qt", "qalculate-gtk", "galculator",
                                   "mate-calc", "xcalc"};

qint16 smallInteger(const QVariant& value) { return toWholeNumber<qint16>(value); }

}  // namespace

frmMainOP::frmMainOP(QWidget* parent) : QMainWindow(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Tervian OP"));
    resize(1024, 700);
    buildMenus();
    buildToolbar();
    buildStatusBar();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &frmMainOP::Timer1_Timer);
    Timer1->start();

    MDIForm_Load();
    setWindowState(windowState() | Qt::WindowMaximized);
}

QMenu* frmMainOP::addMenu(QWidget* owner, const QString& name, const QString& caption) {
    QMenu* menu = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(owner))
        menu = bar->addMenu(caption);
    else
        menu = static_cast<QMenu*>(owner)->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    items_.insert(key(name), menu->menuAction());
    return menu;
}

QAction* frmMainOP::addItem(QMenu* menu, const QString& name, const QString& caption, const Opening& opening,
                            const QKeySequence& shortcut) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    items_.insert(key(name), action);
    openings_.insert(key(name), opening);
    connect(action, &QAction::triggered, this, [this, name] { menuItemClick(name); });
    return action;
}

void frmMainOP::addSeparator(QMenu* menu, const QString& name) { menu->addSeparator()->setObjectName(name); }

void frmMainOP::buildMenus() {
    QMenuBar* bar = menuBar();
    const auto modeless = [](const char* rights, const char* form) {
        return Opening{QString::fromLatin1(rights), QString::fromLatin1(form), Show::Modeless};
    };
    const auto modal = [](const char* rights, const char* form) {
        return Opening{QString::fromLatin1(rights), QString::fromLatin1(form), Show::Modal};
    };

    QMenu* master = addMenu(bar, QStringLiteral("mnuMaster"), QStringLiteral("&Master"));
    addItem(master, "mnuOPChargesMaster", "&OP Charges Master", modeless("frmChargesSetup", "frmChargesSetup"));
    addItem(master, "mnuDoctorMaster", "&Doctor Master", modeless("frmDoctor", "frmdoctor"));
    addItem(master, "mnuDiagnosisMaster", "D&iagnosis Master", modeless("frmDiagnosis", "frmDiagnosis"));
    addItem(master, "mnuPrescriptionProfile", "&Prescription Profile",
            modeless("frmPrescriptionProfile", "frmPrescriptionProfile"));
    addItem(master, "mnuTittleMaster", "&Tittle Master", modeless("frmTitle", "frmTitle"));
    addItem(master, "mnuStateMaster", "&State Master", modeless("frmState", "frmState"));
    addItem(master, "mnuCityMaster", "&City Master", modeless("frmCity", "frmCity"));
    addItem(master, "mnuAreaMaster", "&Area Master", modeless("frmArea", "frmArea"));
    addItem(master, "mnuOccupationMaster", "&Occupation Master", modeless("frmOccupation", "frmOccupation"));
    addItem(master, "mnuDepartmentMaster", "Depa&rtment Master", modeless("frmDepartment", "frmDepartment"))
        ->setVisible(false);
    addItem(master, "mnuDoctorDepartmentMaster", "Doctor Depart&ment Master",
            modeless("frmDoctorDept", "frmDoctorDept"));
    addItem(master, "mnuBloodGroupMaster", "&Blood Group Master", modeless("frmBloodGroup", "frmBloodGroup"));
    addSeparator(master, "mnuMasterLine02");

    QMenu* transactions = addMenu(bar, QStringLiteral("mnuTransactions"), QStringLiteral("&Transactions"));
    addSeparator(transactions, "mnuMasterLine03");
    Opening registration = modal("FrmRegistration", "FrmRegistration");
    registration.registration = 1;
    addItem(transactions, "mnuNewRegistration", "&New Registration", registration, QKeySequence(Qt::CTRL | Qt::Key_N));
    registration.registration = 2;
    addItem(transactions, "mnuFollowUpRegistration", "&Follow-Up-Registration", registration,
            QKeySequence(Qt::CTRL | Qt::Key_F));
    registration.registration = 3;
    addItem(transactions, "mnuShortRegistration", "&Short Registration", registration,
            QKeySequence(Qt::CTRL | Qt::Key_H));
    addSeparator(transactions, "mnuMasterLine04");
    addItem(transactions, "mnuEnquiry", "&Enquiry", modal("FrmOPEnquiry", "FrmOPEnquiry"));
    addItem(transactions, "mnuOPDiagnosis", "OP &Diagnosis", modal("frmOPDiagnosis", "frmOPDiagnosis"));
    addItem(transactions, "mnuOPCasesheet", "OP &Casesheet", modal("frmOPCasesheet", "frmOPCasesheet"));
    addItem(transactions, "mnuPrescription", "&Prescription", modal("frmPrescription", "frmPrescription"));
    addSeparator(transactions, "mnuMasterLine05");
    addItem(transactions, "mnuOPBilling", "OP &Billing", modal("frmOPBilling", "frmOPBilling"),
            QKeySequence(Qt::CTRL | Qt::Key_O));
    addItem(transactions, "mnuOPDueEntry", "OP D&ue Entry", modal("frmOPDue", "frmOPDue"));
    addSeparator(transactions, "mnuMasterLine06");
    QMenu* appointment = addMenu(transactions, QStringLiteral("mnuAppointment"), QStringLiteral("Appointment"));
    addItem(appointment, "mnuGenerateAppointment", "&Generate Appointment", modal("frmGenerateApp", "frmGenerateApp"));
    addItem(appointment, "mnuAppointmentEntry", "&Appointment Entry", modal("frmAppointment", "frmAppointment"));
    addSeparator(transactions, "mnuMasterLine07");

    QMenu* reports = addMenu(bar, QStringLiteral("mnuReports"), QStringLiteral("&Reports"));
    const auto report = [&](QMenu* menu, const char* name, const char* caption, int type) {
        Opening opening = modal("frmReports", "frmReports");
        opening.reportType = type;
        addItem(menu, name, caption, opening);
    };
    addSeparator(reports, "mnuMasterLine08");
    QMenu* total = addMenu(reports, QStringLiteral("mnuPatientRegistrationTotal"),
                           QStringLiteral("Patient Registration - Total"));
    report(total, "mnuDateWise", "&Date Wise", 3);
    report(total, "mnuAreaWise", "&Area Wise", 4);
    report(total, "mnuDoctorWise", "D&octor Wise", 5);
    addSeparator(reports, "mnuMasterLine09");
    QMenu* newPatients = addMenu(reports, QStringLiteral("mnuListOfNewPatient"), QStringLiteral("List Of New Patient"));
    report(newPatients, "mnuNewPatientDateWise", "New Patient &Date Wise", 6);
    report(newPatients, "mnuNewPatientAreaWise", "New Patient &Area Wise", 7);
    report(newPatients, "mnuNewPatientBloodGroupWise", "New Patient &BloodGroup Wise", 8);
    report(newPatients, "mnuNewPatientOccupationWise", "New Patient &Occupation Wise", 9);
    addSeparator(reports, "mnuMasterLine10");
    QMenu* followUps = addMenu(reports, QStringLiteral("mnuListOfFollowUpPatient"),
                               QStringLiteral("List Of Follow -Up Patient"));
    report(followUps, "mnuFollowUpDateWise", "Follow -Up &Date Wise", 16);
    report(followUps, "mnuFollowUpAreaWise", "Follow -Up &Area Wise", 17);
    report(followUps, "mnuFollowUpDoctorWise", "Follow -Up D&octor Wise", 18);
    addSeparator(reports, "mnuMasterLine11");
    report(reports, "mnuRegistrationCollection", "&Registration Collection", 1);
    report(reports, "mnuBillingCollection", "&Billing Collection", 2);
    report(reports, "mnuConsolidatedReportServicesOP", "&Consolidated Report - Services(OP)", 12);
    report(reports, "mnuConsolidatedCollectionReportOP", "&Consolidated Collection Report -(OP)", 51);
    report(reports, "mnuDiagnosisReport", "&Diagnosis Report", 19);
    report(reports, "mnuAppointmentReport", "&Appointment Report", 21);
    report(reports, "mnuNextConsultingReport", "&Next Consulting Report", 50);
    addSeparator(reports, "mnuMasterLine12");

    QAction* exit = bar->addAction(QStringLiteral("&Exit"));
    exit->setObjectName(QStringLiteral("mnuExit"));
    items_.insert(key(QStringLiteral("mnuExit")), exit);
    connect(exit, &QAction::triggered, this, &frmMainOP::endProgram);
}

void frmMainOP::addButton(const QString& buttonKey, const QString& tooltip) {
    QAction* action = Toolbar2->addAction(tooltip);
    action->setObjectName(buttonKey);
    action->setToolTip(tooltip);
    buttons_.insert(buttonKey, action);
    connect(action, &QAction::triggered, this, [this, buttonKey] { Toolbar2_ButtonClick(buttonKey); });
}

void frmMainOP::buildToolbar() {
    Toolbar2 = addToolBar(QStringLiteral("Toolbar2"));
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    Toolbar2->setMovable(false);
    Toolbar2->setIconSize(QSize(32, 32));
    const char* const keys[][2] = {
        {"Calc", "Calc"},
        {"ChargesMaster", "Charges Master"},
        {"DoctorMaster", "Doctor Master"},
        {"DiagnosisMaster", "Diagnosis Master"},
        {"PrescriptionProfile", "Prescription Profile"},
        {"TitleMaster", "Title Master"},
        {"StateMaster", "State Master"},
        {"CityMaster", "City Master"},
        {"AreaMaster", "Area Master"},
        {"DrDepartmentMaster", "Dr Department Master"},
        {"BloodGroupMaster", "Blood Group Master"},
        {"Registration", "Registration"},
        {"Enquiry", "Enquiry"},
        {"OPDiagnosis", "OP Diagnosis"},
        {"OPCaseSheet", "OP CaseSheet"},
        {"Presciptions", "Presciptions"},
        {"OPBilling", "OP Billing"},
        {"OPDueEntry", "OP Due Entry"},
        {"Close", "Close"},
    };
    for (const auto& button : keys)
        addButton(QString::fromLatin1(button[0]), QString::fromLatin1(button[1]));

    // The counters sit in a bar of their own at the right end, so a narrow window folds
    // the buttons away but never the counts.
    QToolBar* countsBar = addToolBar(QStringLiteral("Counts"));
    countsBar->setObjectName(QStringLiteral("CountsBar"));
    countsBar->setMovable(false);
    auto* counters = new QWidget(countsBar);
    counters->setObjectName(QStringLiteral("picCounts"));
    auto* column = new QVBoxLayout(counters);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(0);
    const char* const labels[][2] = {{"lblRegCount", "Registration count"},
                                     {"lblFollowupCount", "Followup count"},
                                     {"lblAdmissioncount", "Admission count"}};
    for (const auto& label : labels) {
        auto* text = new QLabel(QString::fromLatin1(label[1]), counters);
        text->setObjectName(QString::fromLatin1(label[0]));
        column->addWidget(text);
    }
    countsBar->addWidget(counters);
}

void frmMainOP::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const char* const designTexts[] = {"Company Name", "", "", "", "", ""};
    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel(QString::fromLatin1(designTexts[i]), bar);
        panels_[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        panels_[i]->setMargin(2);
        if (i < 4)
            bar->addWidget(panels_[i], i == 0 ? 3 : 1);
        else
            bar->addPermanentWidget(panels_[i]);
    }
    // The date and time panels keep themselves current.
    auto* clock = new QTimer(this);
    const auto tick = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        panels_[4]->setText(now.date().toString(QStringLiteral("dd/MM/yyyy")));
        panels_[5]->setText(now.time().toString(QStringLiteral("hh:mm AP")));
    };
    connect(clock, &QTimer::timeout, this, tick);
    tick();
    clock->start(1000);
}

void frmMainOP::MDIForm_Load() {
    Handle(FormName, QStringLiteral("MDIForm_Load"), OnFailure::LogOnly, [&] {
        applyMenuRights();
        fillStatusBar();
    });
    enableRegisteredForms();
}

void frmMainOP::applyMenuRights() {
    const LoginContext& ctx = loginContext();
    if (ctx.UserCode == 1)
        return;
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT m.MenuName, u.MenuVisible, u.MenuEnabled FROM MENUSMASTER m "
                       "INNER JOIN USERMENURIGHTS u ON m.MenuCode = u.MenuCode "
                       "WHERE u.UserCode = ? AND m.ModuleCode = ? ORDER BY m.menuOrder"),
        {ctx.UserCode, Module::OutPatient});
    if (!rows.next()) {
        for (const char* menu : {"mnuMaster", "mnuTransactions", "mnuReports"})
            items_.value(key(QString::fromLatin1(menu)))->setVisible(false);
        return;
    }
    static const QSet<QString> governed = [] {
        QSet<QString> names;
        for (const char* name : GovernedItems)
            names.insert(key(QString::fromLatin1(name)));
        return names;
    }();
    do {
        const QString name = key(rows.value(0).toString());
        if (name.isEmpty())
            continue;
        const qint16 visible = smallInteger(rows.value(1));
        const qint16 enabled = smallInteger(rows.value(2));
        if (!governed.contains(name))
            continue;
        QAction* action = items_.value(name);
        // The first row that hides an item wins.
        if (!action || !action->isVisible())
            continue;
        action->setVisible(visible == 1);
        action->setEnabled(enabled == 1);
    } while (rows.next());
}

void frmMainOP::fillStatusBar() {
    const LoginContext& ctx = loginContext();
    QSqlQuery company = dbConn().exec(QStringLiteral("SELECT Companyname FROM Gen_Company ORDER BY Companycode"));
    if (company.next())
        panels_[0]->setText(company.value(0).toString());
    panels_[1]->setText(ctx.UserName);
    fngateShift(ctx.ShiftCode);
    panels_[2]->setText(ctx.ShiftName);
    panels_[3]->setText(QString::number(ctx.YearCode));
}

void frmMainOP::enableRegisteredForms() {
    // A window not built into this program yet cannot be opened.
    for (auto it = openings_.cbegin(); it != openings_.cend(); ++it)
        if (!ui::FormRegistry::has(it->formName))
            items_.value(it.key())->setEnabled(false);
    static const QHash<QString, QString> buttonForms = {
        {QStringLiteral("ChargesMaster"), QStringLiteral("frmChargesSetup")},
        {QStringLiteral("DoctorMaster"), QStringLiteral("frmdoctor")},
        {QStringLiteral("DiagnosisMaster"), QStringLiteral("frmDiagnosis")},
        {QStringLiteral("PrescriptionProfile"), QStringLiteral("frmPrescriptionProfile")},
        {QStringLiteral("TitleMaster"), QStringLiteral("frmTitle")},
        {QStringLiteral("StateMaster"), QStringLiteral("frmState")},
        {QStringLiteral("CityMaster"), QStringLiteral("frmCity")},
        {QStringLiteral("AreaMaster"), QStringLiteral("frmArea")},
        {QStringLiteral("DrDepartmentMaster"), QStringLiteral("frmDoctorDept")},
        {QStringLiteral("BloodGroupMaster"), QStringLiteral("frmBloodGroup")},
        {QStringLiteral("Registration"), QStringLiteral("FrmRegistration")},
        {QStringLiteral("Enquiry"), QStringLiteral("FrmOPEnquiry")},
        {QStringLiteral("OPDiagnosis"), QStringLiteral("frmOPDiagnosis")},
        {QStringLiteral("OPCaseSheet"), QStringLiteral("frmOPCasesheet")},
        {QStringLiteral("Presciptions"), QStringLiteral("frmPrescription")},
        {QStringLiteral("OPBilling"), QStringLiteral("frmOPBilling")},
        {QStringLiteral("OPDueEntry"), QStringLiteral("frmOPDue")},
    };
    for (auto it = buttonForms.cbegin(); it != buttonForms.cend(); ++it)
        buttons_.value(it.key())->setEnabled(ui::FormRegistry::has(it.value()));
}

QString frmMainOP::panelText(int panel) const {
    return panel >= 1 && panel <= 6 ? panels_[panel - 1]->text() : QString();
}

QAction* frmMainOP::item(const QString& name) const { return items_.value(key(name)); }
QAction* frmMainOP::button(const QString& buttonKey) const { return buttons_.value(buttonKey); }

void frmMainOP::menuItemClick(const QString& name) {
    const auto it = openings_.constFind(key(name));
    if (it != openings_.cend())
        openChecked(name + QStringLiteral("_Click"), *it);
}

void frmMainOP::openChecked(const QString& procedure, const Opening& opening) {
    Handle(FormName, procedure, OnFailure::LogOnly, [&] {
        if (!Get_UserRights(opening.rightsName, RightAccess)) {
            Messages::show(AccessDeniedMenu, windowTitle(), Messages::Icon::Critical);
            return;
        }
        ProgramState& state = programState();
        if (opening.registration != 0) {
            state.IsInsuranceRegistration = false;
            state.IsFollowUpRegistration = opening.registration == 2;
            state.IsShortRegistration = opening.registration == 3;
        }
        if (opening.reportType != 0)
            state.ReportType = static_cast<qint16>(opening.reportType);
        openForm(opening.formName, opening.show);
        if (opening.reportType != 0)
            state.ReportType = 0;
    });
}

void frmMainOP::openForm(const QString& formName, Show show) {
    const QString openKey = formName.toLower();
    if (QWidget* open = open_.value(openKey)) {
        if (show == Show::Modal)
            throw AppError(400, QStringLiteral("Form already displayed; can't show modally"));
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    QWidget* form = ui::FormRegistry::create(formName, this);
    if (!form)
        throw AppError(AppError::InvalidCall, QStringLiteral("The window %1 is not part of this program.").arg(formName));
    form->setWindowFlag(Qt::Window, true);
    auto* dialog = qobject_cast<QDialog*>(form);
    if (show == Show::Modal && dialog) {
        QPointer<QWidget> guard(form);
        ui::Modal::exec(*dialog);
        delete guard.data();
        return;
    }
    form->setAttribute(Qt::WA_DeleteOnClose);
    open_.insert(openKey, form);
    form->show();
}

void frmMainOP::Toolbar2_ButtonClick(const QString& buttonKey) {
    const auto modeless = [](const char* rights, const char* form) {
        return Opening{QString::fromLatin1(rights), QString::fromLatin1(form), Show::Modeless};
    };
    static const QHash<QString, Opening> actions = {
        {QStringLiteral("ChargesMaster"), modeless("frmChargesSetup", "frmChargesSetup")},
        {QStringLiteral("DoctorMaster"), modeless("frmdoctor", "frmdoctor")},
        {QStringLiteral("DiagnosisMaster"), modeless("frmDiagnosis", "frmDiagnosis")},
        {QStringLiteral("PrescriptionProfile"), modeless("frmPrescriptionProfile", "frmPrescriptionProfile")},
        {QStringLiteral("TitleMaster"), modeless("frmTitle", "frmTitle")},
        {QStringLiteral("StateMaster"), modeless("frmState", "frmState")},
        {QStringLiteral("CityMaster"), modeless("frmCity", "frmCity")},
        {QStringLiteral("AreaMaster"), modeless("frmArea", "frmArea")},
        {QStringLiteral("DrDepartmentMaster"), modeless("frmDoctorDept", "frmDoctorDept")},
        {QStringLiteral("BloodGroupMaster"), modeless("frmBloodGroup", "frmBloodGroup")},
        {QStringLiteral("Registration"),
         Opening{QStringLiteral("FrmRegistration"), QStringLiteral("FrmRegistration"), Show::Modal, 0, 1}},
        {QStringLiteral("Enquiry"), modeless("FrmOPEnquiry", "FrmOPEnquiry")},
        {QStringLiteral("OPDiagnosis"), modeless("frmOPDiagnosis", "frmOPDiagnosis")},
        {QStringLiteral("OPCaseSheet"), modeless("frmOPCasesheet", "frmOPCasesheet")},
        {QStringLiteral("Presciptions"), modeless("frmPrescription", "frmPrescription")},
        {QStringLiteral("OPBilling"), modeless("frmOPBilling", "frmOPBilling")},
        {QStringLiteral("OPDueEntry"), modeless("frmOPDue", "frmOPDue")},
    };
    if (buttonKey == QLatin1String("Calc")) {
        Handle(FormName, QStringLiteral("Toolbar2_ButtonClick"), OnFailure::LogOnly, [&] { startCalculator(); });
        return;
    }
    if (buttonKey == QLatin1String("Close")) {
        endProgram();
        return;
    }
    const auto it = actions.constFind(buttonKey);
    if (it != actions.cend())
        openChecked(QStringLiteral("Toolbar2_ButtonClick"), *it);
}

void frmMainOP::startCalculator() {
    QString program = dbConn().scalar(QStringLiteral("SELECT CalculatorProgram FROM SETTINGS")).toString().trimmed();
    if (program.isEmpty()) {
        for (const char* name : Calculators) {
            program = QStandardPaths::findExecutable(QString::fromLatin1(name));
            if (!program.isEmpty())
                break;
        }
    }
    if (program.isEmpty())
        throw AppError(53, QStringLiteral("No calculator program was found."));
    // The program is started directly, never through a shell.
    if (!QProcess::startDetached(program, {}))
        throw AppError(53, QStringLiteral("The calculator %1 cannot be started.").arg(program));
}

void frmMainOP::Timer1_Timer() {
    Handle(FormName, QStringLiteral("Timer1_Timer"), OnFailure::LogOnly, [] { Show_DayCounts(); });
}

void frmMainOP::endProgram() {
    // No open window is asked to close: the program ends here.
    emit programEnding();
    QCoreApplication::exit(0);
}

}  // namespace tervian::op
