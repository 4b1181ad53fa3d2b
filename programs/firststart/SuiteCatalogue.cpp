#include "programs/firststart/SuiteCatalogue.h"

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
        catalogue.forms += runtime::formCatalogue(&program.menu, program.menu.moduleCode);
        catalogue.menus += runtime::menuCatalogue(program.menu);
    }
    ui::FormRegistry::clear();
    return catalogue;
}

int writeSuiteCatalogue() {
    const SuiteCatalogue catalogue = suiteCatalogue();
    return runtime::writeCatalogue(catalogue.forms, catalogue.menus);
}

}  // namespace tervian::firststart
