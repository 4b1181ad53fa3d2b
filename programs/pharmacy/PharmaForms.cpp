/*
 * Puts the pharmacy program together from its areas. pharmaProgramInfo returns the start-up steps
 * as functions for the program shell to call, and the step that makes the main window registers
 * the forms first, so the registry is filled before the window that opens them by name exists.
 */
#include "programs/pharmacy/PharmaForms.h"

#include "platform/ui/FormRegistry.h"
#include "platform/ui/Modal.h"
#include "programs/pharmacy/accounts/AccountForms.h"
#include "programs/pharmacy/masters/PharmaMaster.h"
#include "programs/pharmacy/purchases/PurchaseForms.h"
#include "programs/pharmacy/reports/frmPharmaReports.h"
#include "programs/pharmacy/returns/ReturnForms.h"
#include "programs/pharmacy/sales/frmSales.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "programs/pharmacy/shell/StockReports.h"
#include "programs/pharmacy/shell/frmAdmin.h"
#include "programs/pharmacy/shell/frmLoginPHARMA.h"
#include "programs/pharmacy/shell/frmMainPHARMA.h"
#include "programs/pharmacy/shell/frmSplashPHARMA.h"
#include "runtime/LoginContext.h"
#include "shared/admin/DataTools.h"
#include "shared/admin/SettingsForms.h"
#include "shared/admin/UserAdmin.h"
#include "shared/admin/frmBackup.h"
#include "shared/admin/frmConfigPhy.h"
#include "shared/masters/frmLabCompany.h"
#include "shared/masters/frmdoctor.h"
#include "shared/printing/PrintFormatForms.h"

namespace tervian::pharma {

// SplashFormName is read from the pharmacy context as this runs, so it has to be set by then.
void registerPharmacyForms() {
    // The doctor master takes the pharmacy's layout: no duration, no IC charges.
    masters::setDoctorFormSetup({.splashFormName = pharmaContext().SplashFormName});
    masters::registerDoctorMaster();
    masters::registerCompanyMasters();
    // The registry is given a function, so no window is made here; the parent passed at opening
    // goes to the new window.
    ui::FormRegistry::add(admin::frmConfigPhy::FormName,
                          [](QWidget* parent) { return new admin::frmConfigPhy(parent); });
    admin::registerBackupForm();
    admin::registerUserAdminForms(false);  // the pharmacy's users work in the pharmacy alone
    admin::registerMenuAdminForms();
    printing::registerPrintSettingsForm();
    printing::registerPreFormatForm();
    admin::registerGeneralSettingForm();
    admin::registerDataToolForms();
    registerAdminForm();
    registerStockReportQueries();
    registerItemMasters();
    registerSalesForms();
    registerPurchaseForms();
    registerReturnForms();
    registerAccountForms();
    registerReportForms();
    // Each area of the pharmacy adds its registration here.
}

runtime::ProgramInfo pharmaProgramInfo() {
    runtime::ProgramInfo info;
    info.name = QStringLiteral("TervianPharma");
    info.title = QStringLiteral("Tervian PHARMACY");
    info.moduleCode = runtime::Module::Pharmacy;
    info.login = pharmaSignIn();
    // The mode is set first, so Open_Connection runs with it already in place.
    info.setUp = [] {
        pharmaContext().StandaloneMode = true;
        Open_Connection();
    };
    info.splash = [] { return new frmSplashPHARMA; };
    info.splashMilliseconds = frmSplashPHARMA::Timer1Interval;
    // The login window lives on the stack for the length of the modal run. Closing or cancelling
    // it gives a result other than Accepted and so counts as no sign-in.
    info.signIn = [] {
        frmLoginPHARMA login;
        return ui::Modal::exec(login) == QDialog::Accepted;
    };
    info.mainWindow = [] {
        Set_CreatedByText();
        registerPharmacyForms();
        return new frmMainPHARMA;
    };
    return info;
}

}  // namespace tervian::pharma
