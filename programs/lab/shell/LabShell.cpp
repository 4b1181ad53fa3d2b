#include "programs/lab/shell/LabShell.h"

#include "platform/ui/FormRegistry.h"
#include "platform/ui/Modal.h"
#include "programs/lab/catalogue/LabMaster.h"
#include "programs/lab/doctor/frmLabDoctor.h"
#include "programs/lab/dues/frmDueEntry.h"
#include "programs/lab/invoice/InvoiceRecords.h"
#include "programs/lab/invoice/frmInvoice.h"
#include "programs/lab/outsidelab/OutsideLab.h"
#include "programs/lab/reports/LabReportViews.h"
#include "programs/lab/reports/frmLabReports.h"
#include "programs/lab/imaging/frmImagingSetup.h"
#include "programs/lab/results/frmResultEntry.h"
#include "programs/lab/search/LabPickDialogs.h"
#include "programs/lab/shell/frmLoginLab.h"
#include "programs/lab/shell/frmMainLab.h"
#include "programs/lab/shell/frmSplashLab.h"
#include "programs/lab/vocabulary/VocabularyMasters.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "shared/admin/DataTools.h"
#include "shared/admin/SettingsForms.h"
#include "shared/admin/frmBackup.h"
#include "shared/masters/FrmDrICCharge.h"
#include "shared/masters/frmdoctor.h"
#include "shared/printing/PrintFormatForms.h"
#include "shared/printing/SmsSettings.h"

namespace tervian::lab {

namespace {

masters::DoctorCharges chargesOf(const ICCharges& c) { return {c.Normal, c.Scan, c.Special, c.Xray}; }

// The doctor master of the menu and toolbar, laid out for the laboratory: its IC charges
// start from the laboratory's defaults and are edited in the charges dialog.
void registerDoctorMaster() {
    masters::setDoctorFormSetup(
        {frmSplashLab::FormName, [] { return chargesOf(labContext().DoctorCharges.Defaults); },
         [](QWidget& parent, masters::DoctorCharges& charges) {
             DoctorICCharges record;
             record.Defaults = labContext().DoctorCharges.Defaults;
             record.Current = {charges.Normal, charges.Scan, charges.Special, charges.Xray};
             record.ChargesSet = true;
             masters::FrmDrICCharge dialog(record, &parent);
             ui::Modal::exec(dialog);
             const masters::DoctorCharges taken = chargesOf(record.Current);
             if (taken == charges)
                 return false;
             charges = taken;
             return true;
         }});
    masters::registerDoctorMaster();
}

}  // namespace

void registerLabForms(Edition edition) {
    registerDoctorMaster();
    registerCatalogueForms();
    registerVocabularyForms();
    registerImagingForms();
    registerLabReportViews();  // the result searches, the due receipt and the reports read them
    registerInvoiceQueries();  // the invoice's prints read it
    registerInvoiceForm();
    registerDueEntryForm();
    registerOutsideLabForms();
    registerLabReportsForm();
    registerResultEntryForm();
    printing::registerPrintSettingsForm();
    admin::registerGeneralSettingForm();
    admin::registerLabSettingForms();
    admin::registerCompanyInformationForm();  // opened by name with right 1; no menu item leads to it
    // The restore replaces the whole database: the stand-alone laboratory's alone.
    admin::registerDataToolForms(edition == Edition::StandAlone);
    if (edition == Edition::StandAlone) {
        admin::registerBackupForm();
        admin::registerTestReorderForm();
        printing::registerPreFormatForm();  // the designer comes with the stand-alone edition only
    } else {
        registerLabDoctorForm();  // opened by name with right 1; no menu item leads to it
    }
}

runtime::ProgramInfo labProgramInfo(Edition edition) {
    runtime::ProgramInfo info;
    const bool standAlone = edition == Edition::StandAlone;
    info.name = standAlone ? QStringLiteral("Pathlex") : QStringLiteral("TervianLab");
    info.title = standAlone ? QStringLiteral("Pathlex") : QStringLiteral("Tervian Lab");
    info.moduleCode = runtime::Module::Laboratory;
    info.login = labSignIn();
    info.setUp = [standAlone] {
        labContext().StandAloneLab = standAlone;
        Open_Connection();
    };
    info.afterConnection = [] {
        printing::SMSSetting();
        printing::SMSAutoManual();
        LabContext& lab = labContext();
        lab.MainFormName = frmMainLab::FormName;
        lab.SplashFormName = frmSplashLab::FormName;
    };
    info.splash = [name = info.name] { return new frmSplashLab(name); };
    info.splashMilliseconds = frmSplashLab::Timer1Interval;
    info.signIn = [] {
        frmLoginLab login;
        return ui::Modal::exec(login) == QDialog::Accepted;
    };
    info.mainWindow = [edition] {
        registerLabForms(edition);
        return new frmMainLab;
    };
    return info;
}

}  // namespace tervian::lab
