#include "programs/insurance/InsShell.h"

#include "platform/ui/Modal.h"
#include "programs/insurance/frmLoginINS.h"
#include "programs/insurance/frmMainINS.h"
#include "programs/insurance/frmSplashINS.h"
#include "programs/insurance/masters/InsuranceMasters.h"
#include "programs/ip/charges/frmIPChargesEntry.h"
#include "programs/ip/finalbill/frmIPFinalBill.h"
#include "programs/ip/receipts/frmIPReceipt.h"
#include "programs/ip/wards/WardMasters.h"
#include "runtime/LoginContext.h"
#include "shared/admin/frmBackup.h"
#include "shared/masters/MasterForm.h"
#include "shared/registration/Registration.h"

namespace tervian::ins {

void registerInsuranceForms() {
    admin::registerBackupForm();
    // The area master that the registration's area and the company master quick-add from.
    masters::registerPatientMasters();
    registration::registerRegistrationForms();
    // The in-patient program's stay windows, opened here on insured patients.
    ip::registerWardForms();
    ip::registerIPChargesForms();
    ip::registerIPReceiptForms();
    ip::registerIPFinalBillForms();
    registerInsuranceMasters();
}

runtime::ProgramInfo insProgramInfo() {
    runtime::ProgramInfo info;
    info.name = QStringLiteral("TervianIns");
    // The title of the boxes that carry none of their own; MsgTitle stays the general one.
    info.title = QStringLiteral("Tervian INS");
    info.moduleCode = runtime::Module::Insurance;
    info.login = insSignIn();
    info.splash = [] { return new frmSplashINS; };
    info.splashMilliseconds = frmSplashINS::Timer1Interval;
    info.signIn = [] {
        frmLoginINS login;
        return ui::Modal::exec(login) == QDialog::Accepted;
    };
    info.mainWindow = [] {
        registerInsuranceForms();
        return new frmMainINS;
    };
    return info;
}

}  // namespace tervian::ins
