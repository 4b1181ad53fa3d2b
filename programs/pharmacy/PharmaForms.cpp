#include "programs/pharmacy/PharmaForms.h"

#include "platform/ui/FormRegistry.h"
#include "programs/op/frmConfigPhy.h"
#include "programs/pharmacy/returns/ReturnForms.h"
#include "programs/pharmacy/sales/SalesForms.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/LoginContext.h"
#include "shared/admin/UserAdmin.h"
#include "shared/admin/frmBackup.h"
#include "shared/masters/frmLabCompany.h"
#include "shared/masters/frmdoctor.h"
#include "shared/printing/PrintFormatForms.h"

namespace tervian::pharma {

void registerPharmacyForms() {
    // The doctor master takes the pharmacy's layout: no duration, no IC charges.
    masters::setDoctorFormSetup({.splashFormName = pharmaContext().SplashFormName});
    masters::registerDoctorMaster();
    masters::registerCompanyMasters();
    ui::FormRegistry::add(op::frmConfigPhy::FormName, [](QWidget* parent) { return new op::frmConfigPhy(parent); });
    admin::registerBackupForm();
    admin::registerUserAdminForms(false);  // the pharmacy's users work in the pharmacy alone
    admin::registerMenuAdminForms();
    printing::registerPrintSettingsForm();
    printing::registerPreFormatForm();
    registerSalesForms();
    registerReturnForms();
    // Each area of the pharmacy adds its registration here.
}

runtime::ProgramInfo pharmaProgramInfo() {
    runtime::ProgramInfo info;
    info.name = QStringLiteral("TervianPharma");
    info.title = QStringLiteral("Tervian PHARMACY");
    info.moduleCode = runtime::Module::Pharmacy;
    info.setUp = [] { Open_Connection(); };
    info.mainWindow = [] {
        registerPharmacyForms();
        return runtime::makeBasicMainWindow(QStringLiteral("Tervian PHARMACY"));
    };
    return info;
}

}  // namespace tervian::pharma
