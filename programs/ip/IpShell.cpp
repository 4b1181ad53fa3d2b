#include "programs/ip/IpShell.h"

#include "programs/ip/billstatus/frmIPBillStatus.h"
#include "programs/ip/charges/frmIPChargesEntry.h"
#include "programs/ip/finalbill/frmIPFinalBill.h"
#include "programs/ip/finalbill/frmIPFinalBillCollection.h"
#include "programs/ip/finalbill/frmIPFinalBillDue.h"
#include "programs/ip/receipts/frmIPReceipt.h"
#include "programs/ip/reports/IpReports.h"

#include "platform/ui/Modal.h"
#include "programs/ip/clinical/ClinicalForms.h"
#include "programs/ip/discharge/frmIPDischargeSmrySetup.h"
#include "programs/ip/frmLoginIP.h"
#include "programs/ip/frmMainIP.h"
#include "programs/ip/frmSplashIP.h"
#include "programs/ip/wards/WardMasters.h"
#include "runtime/LoginContext.h"
#include "shared/admin/frmBackup.h"
#include "shared/masters/ClinicalMasters.h"
#include "shared/masters/frmChargesSetup.h"
#include "shared/printing/SmsSettings.h"
#include "shared/registration/FrmOPEnquiry.h"

namespace tervian::ip {

void registerIpForms() {
    admin::registerBackupForm();
    masters::registerClinicalMasters();
    masters::registerChargesMaster();
    registerWardForms();
    registerDischargeForms();
    registerIPChargesForms();
    registerIPReceiptForms();
    registerIPBillStatusForms();
    registerClinicalForms();
    registerIPReportForm();
    registerIPFinalBillForms();
    registerIPFinalBillCollectionForms();
    registerIPFinalBillDueForms();
    registration::registerEnquiryForm();
}

runtime::ProgramInfo ipProgramInfo() {
    runtime::ProgramInfo info;
    info.name = QStringLiteral("TervianIP");
    info.title = QStringLiteral("Tervian IP");
    info.moduleCode = runtime::Module::InPatient;
    info.login = ipSignIn();
    info.splash = [] { return new frmSplashIP; };
    info.splashMilliseconds = frmSplashIP::Timer1Interval;
    info.afterConnection = [] {
        printing::SMSSetting();
        printing::SMSAutoManual();
    };
    info.signIn = [] {
        frmLoginIP login;
        return ui::Modal::exec(login) == QDialog::Accepted;
    };
    info.mainWindow = [] {
        registerIpForms();
        return new frmMainIP;
    };
    return info;
}

}  // namespace tervian::ip
