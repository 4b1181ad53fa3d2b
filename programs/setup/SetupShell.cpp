/*
 * Ties the administration program together: one function fills the form registry, the other
 * describes the start as a set of callbacks for the program runner. The callbacks run later, when
 * the runner reaches their step, so nothing is shown or registered while the description is being
 * built.
 */
#include "programs/setup/SetupShell.h"
#include "shared/masters/frmLabCompany.h"

#include "platform/ui/FormRegistry.h"
#include "platform/ui/Modal.h"
#include "programs/setup/frmLoginSetup.h"
#include "programs/setup/frmMainSetup.h"
#include "programs/setup/frmSplashSetup.h"
#include "runtime/LoginContext.h"
#include "shared/admin/DataTools.h"
#include "shared/admin/FrmReg_Config.h"
#include "shared/admin/SettingsForms.h"
#include "shared/admin/UserAdmin.h"
#include "shared/admin/frmBackup.h"
#include "shared/admin/frmConfigPhy.h"
#include "shared/masters/frmAdmCompany.h"
#include "shared/printing/PatientCommunication.h"
#include "shared/printing/PrintFormatForms.h"
#include "shared/printing/SmsSettings.h"

namespace tervian::setup {

// Has to run before frmMainSetup is constructed, because the window enables its items by what the
// registry holds at that moment. A form left out here leaves its menu item disabled.
void registerSetupForms() {
    ui::FormRegistry::add(admin::FrmReg_Config::FormName,
                          [](QWidget* parent) { return new admin::FrmReg_Config(parent); });
    ui::FormRegistry::add(admin::frmConfigPhy::FormName,
                          [](QWidget* parent) { return new admin::frmConfigPhy(parent); });
    admin::registerBackupForm();
    admin::registerDataToolForms();
    admin::registerUserAdminForms();
    printing::registerPatientCommunicationForms();
    masters::registerCompanyMasters();
    masters::registerGeneralCompanyMaster();
    printing::registerPrintSettingsForm();
    printing::registerPreFormatForm();
    admin::registerMenuAdminForms();
    admin::registerGeneralSettingForm();
    admin::registerLabSettingForms();
    admin::registerTestReorderForm();
    admin::registerCompanyInformationForm();
}

runtime::ProgramInfo setupProgramInfo() {
    runtime::ProgramInfo info;
    info.name = QStringLiteral("TervianSetup");
    info.title = QStringLiteral("Tervian Setup");
    info.moduleCode = runtime::Module::Administration;
    info.login = setupSignIn();
    info.splash = [] { return new frmSplashSetup; };
    info.splashMilliseconds = frmSplashSetup::Timer1Interval;
    info.afterConnection = [] {
        printing::SMSSetting();
        printing::SMSAutoManual();
    };
    // The login window lives only for this call. Any result other than Accepted, such as closing
    // the dialog, returns false.
    info.signIn = [] {
        frmLoginSetup login;
        return ui::Modal::exec(login) == QDialog::Accepted;
    };
    // Registration comes first: the constructor of the main window already reads the registry.
    info.mainWindow = [] {
        registerSetupForms();
        return new frmMainSetup;
    };
    return info;
}

}  // namespace tervian::setup
