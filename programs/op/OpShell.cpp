/*
 * Puts together what the shared program shell needs to start the out-patient program.
 * opProgramInfo() does little itself: it fills in names and hands over callbacks, which the shell
 * runs later. The windows are registered from the main window's callback, so that the registry is
 * filled before anything in that window can open a form by name.
 */
#include "programs/op/OpShell.h"

#include "kit/textprint/PrintJob.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Modal.h"
#include "programs/op/appointments/frmGenerateApp.h"
#include "programs/op/billing/frmOPBilling.h"
#include "programs/op/billing/frmOPDue.h"
#include "programs/op/consultation/frmOPDiagnosis.h"
#include "programs/op/consultation/frmPrescriptionProfile.h"
#include "programs/op/frmLoginOP.h"
#include "programs/op/frmMainOP.h"
#include "programs/op/frmSplashOP.h"
#include "programs/op/reports/OpReports.h"
#include "runtime/LoginContext.h"
#include "shared/admin/FrmReg_Config.h"
#include "shared/admin/frmBackup.h"
#include "shared/admin/frmConfigPhy.h"
#include "shared/masters/ClinicalMasters.h"
#include "shared/masters/MasterForm.h"
#include "shared/masters/frmInsCompany.h"
#include "shared/masters/frmdoctor.h"
#include "shared/printing/SmsSettings.h"
#include "shared/registration/Registration.h"

namespace tervian::op {

// Registering stores a way to create each window and creates none of them. A form that a menu
// entry names has to be covered here before it can be opened.
void registerOpForms() {
    ui::FormRegistry::add(admin::FrmReg_Config::FormName,
                          [](QWidget* parent) { return new admin::FrmReg_Config(parent); });
    ui::FormRegistry::add(admin::frmConfigPhy::FormName,
                          [](QWidget* parent) { return new admin::frmConfigPhy(parent); });
    admin::registerBackupForm();
    masters::registerPatientMasters();
    masters::registerClinicalMasters();
    masters::registerDoctorMaster();
    // The registration's insurance-company button adds a company here.
    masters::registerInsCompanyMaster();
    registration::registerRegistrationForms();
    registerOPBillingForms();
    registerOPDueForm();
    // Bills and receipts of print type 1 go through the text print formats.
    textprint::installTextPrintFormat();
    registerAppointmentForms();
    registerConsultationForms();
    registerPrescriptionForms();
    registerReportForm();
}

runtime::ProgramInfo opProgramInfo() {
    runtime::ProgramInfo info;
    info.name = QStringLiteral("TervianOP");
    info.title = QStringLiteral("Tervian OP");
    info.moduleCode = runtime::Module::OutPatient;
    info.login = opSignIn();
    info.splash = [] { return new frmSplashOP; };
    info.splashMilliseconds = frmSplashOP::Timer1Interval;
    info.afterConnection = [] {
        printing::SMSSetting();
        printing::SMSAutoManual();
    };
    // The dialog lives on the stack for the length of the call. Closing or cancelling it gives a
    // result other than Accepted, which counts as a failed sign-in.
    info.signIn = [] {
        frmLoginOP login;
        return ui::Modal::exec(login) == QDialog::Accepted;
    };
    info.mainWindow = [] {
        // Registration comes before the main window is constructed, so its constructor can already
        // rely on the registry.
        registerOpForms();
        return new frmMainOP;
    };
    return info;
}

}  // namespace tervian::op
