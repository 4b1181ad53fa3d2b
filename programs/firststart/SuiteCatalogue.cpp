#include "programs/firststart/SuiteCatalogue.h"

#include "kit/forms/LookupField.h"
#include "platform/ui/FormRegistry.h"
#include "programs/ip/IpMenu.h"
#include "programs/insurance/InsMenu.h"
#include "programs/insurance/InsShell.h"
#include "programs/ip/IpShell.h"
#include "programs/lab/shell/LabMenu.h"
#include "programs/lab/shell/LabShell.h"
#include "programs/op/OpMenu.h"
#include "programs/op/OpShell.h"
#include "programs/pharmacy/PharmaForms.h"
#include "programs/pharmacy/shell/PharmaMenu.h"
#include "programs/setup/SetupMenu.h"
#include "programs/setup/SetupShell.h"
#include "runtime/LoginContext.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace tervian::firststart {

const std::vector<SuiteProgram>& suitePrograms() {
    static const std::vector<SuiteProgram> programs = {
        {op::opMenu(), [] { op::registerOpForms(); }},
        {ip::ipMenu(), [] { ip::registerIpForms(); }},
        // Both laboratory editions are module 5: the catalogue lists what either carries.
        {lab::labMenu(),
         [] {
             lab::registerLabForms(lab::Edition::StandAlone);
             lab::registerLabForms(lab::Edition::Suite);
         }},
        {setup::setupMenu(), [] { setup::registerSetupForms(); }},
        {ins::insMenu(), [] { ins::registerInsuranceForms(); }},
        {pharma::pharmaMenu(), [] { pharma::registerPharmacyForms(); }},
    };
    return programs;
}

namespace {

// The windows that open another window by its name in their own code, besides the
// masters of their look-up fields (read from the windows themselves). Each one asks the
// right of the window it opens, so the program needs that window's row.
constexpr std::pair<const char*, const char*> OpenedInCode[] = {
    {"frmdoctor", "frmDoctorDept"},
    {"frmLabCompany", "frmArea"},
    {"frmPharmaCompany", "frmArea"},
    {"frmOPBilling", "frmChargesSetup"},
    {"frmIPChargesEntry", "frmChargesSetup"},
    {"frmIPFinalBill", "frmChargesSetup"},
    {"frmIPDiagnosis", "frmDiagnosis"},
    {"frmIPCasesheet", "frmDiagnosis"},
    {"frmOPDiagnosis", "frmDiagnosis"},
    {"frmOPCasesheet", "frmDiagnosis"},
    {"frmPrescription", "frmDiagnosis"},
    {"frmPrescription", "frmPrescriptionProfile"},
    {"frmIPBedStatus", "frmWardsetup"},
    {"frmLabPayment", "frmOtherLab"},
    {"frmInvoice", "Result_status"},
    {"frmResultEntry", "frmLabReport"},
    {"Result_status", "Frm_status"},
    {"frmDueEntry", "frmDueSearch"},
    {"FrmTestCreate", "frmTestDept"},
    {"FrmTestCreate", "frmSample"},
    {"FrmRegistration", "frmTitle"},
    {"frmSales", "frmItem"},
    {"frmPurchaseRet", "frmSupplier"},
    {"frmReceipt", "frmBank"},
    {"frmMenuRights", "frmMenuMaster"},
};

QString registryKey(const QString& name) { return name.trimmed().toLower(); }

// The windows of the program a user can reach: those its menu and toolbar open, and
// those that a reachable window opens, through a look-up's master or in its code.
QSet<QString> reachableWindows(const runtime::ProgramMenu& menu, const QHash<QString, QStringList>& opens) {
    QSet<QString> reached;
    QStringList pending;
    for (const QString& name : menu.formNames())
        pending << registryKey(name);
    while (!pending.isEmpty()) {
        const QString name = pending.takeLast();
        if (name.isEmpty() || reached.contains(name))
            continue;
        reached.insert(name);
        pending += opens.value(name);
    }
    return reached;
}

// The program's level-0 row of the menu catalogue: its module's name over the menus of
// its main window, which follow one level below.
QList<runtime::CatalogueMenu> menuTree(const runtime::ProgramMenu& menu) {
    QString title;
    QSqlQuery module = runtime::dbConn().read(QStringLiteral("SELECT ModuleName FROM Adm_Module WHERE ModuleCode = ?"),
                                              {menu.moduleCode});
    if (module.next())
        title = module.value(0).toString().trimmed();
    if (title.isEmpty())
        title = menu.formName;
    QList<runtime::CatalogueMenu> tree{{menu.formName, title, 2, menu.moduleCode, 0}};
    for (runtime::CatalogueMenu entry : runtime::menuCatalogue(menu)) {
        ++entry.level;
        tree.append(entry);
    }
    return tree;
}

}  // namespace

SuiteCatalogue suiteCatalogue() {
    SuiteCatalogue catalogue;
    // The windows are read as the administrator opens them, so none refuses to build.
    struct AsAdministrator {
        qint32& user;
        const qint32 before = user;
        ~AsAdministrator() { user = before; }
    } asAdministrator{runtime::loginContext().UserCode};
    asAdministrator.user = 1;
    for (const SuiteProgram& program : suitePrograms()) {
        ui::FormRegistry::clear();
        program.registerForms();
        QHash<QString, QStringList> opens;
        for (const auto& [opener, opened] : OpenedInCode)
            opens[registryKey(QString::fromLatin1(opener))] << registryKey(QString::fromLatin1(opened));
        const QList<runtime::CatalogueForm> forms =
            runtime::formCatalogue(&program.menu, program.menu.moduleCode, [&](const QString& name, QWidget& window) {
                for (const ui::LookupField* field : window.findChildren<ui::LookupField*>())
                    opens[registryKey(name)] << registryKey(field->spec().masterForm);
            });
        const QSet<QString> reachable = reachableWindows(program.menu, opens);
        for (const runtime::CatalogueForm& form : forms)
            if (reachable.contains(registryKey(form.registeredName)))
                catalogue.forms.append(form);
        catalogue.menus += menuTree(program.menu);
    }
    ui::FormRegistry::clear();
    return catalogue;
}

int writeSuiteCatalogue() {
    const SuiteCatalogue catalogue = suiteCatalogue();
    return runtime::writeCatalogue(catalogue.forms, catalogue.menus);
}

}  // namespace tervian::firststart
