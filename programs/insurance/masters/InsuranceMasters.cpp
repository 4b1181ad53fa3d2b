/*
 * Fills the form registry with the insurance masters, so that menu and toolbar can open them by
 * name. It runs from registerInsuranceForms(), before the main window is constructed.
 */
#include "programs/insurance/masters/InsuranceMasters.h"

#include "platform/ui/FormRegistry.h"
#include "programs/insurance/masters/frmInsChargesSetup.h"
#include "programs/insurance/masters/frmInsCmpCategory.h"
#include "programs/insurance/masters/frmInsTestmaster.h"
#include "programs/insurance/masters/frmInsTestsetupDownload.h"
#include "shared/masters/frmInsCompany.h"

namespace tervian::ins {

void registerInsuranceMasters() {
    registerCategoryListQuery();
    masters::registerInsCompanyMaster();
    // Registering stores a factory only; a window is constructed when the factory is called, with
    // the parent passed at that moment.
    ui::FormRegistry::add(QStringLiteral("frmInsCmpCategory"),
                          [](QWidget* parent) { return new frmInsCmpCategory(parent); });
    ui::FormRegistry::add(QStringLiteral("frmInsChargesSetup"),
                          [](QWidget* parent) { return new frmInsChargesSetup(parent); });
    ui::FormRegistry::add(QStringLiteral("frmInsTestmaster"),
                          [](QWidget* parent) { return new frmInsTestmaster(parent); });
    // The key comes from the class's own FormName, and the menu table has to spell it alike.
    ui::FormRegistry::add(QString::fromLatin1(frmInsTestsetupDownload::FormName),
                          [](QWidget* parent) { return new frmInsTestsetupDownload(parent); });
}

}  // namespace tervian::ins
