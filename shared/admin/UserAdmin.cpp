#include "shared/admin/UserAdmin.h"

#include "platform/ui/FormRegistry.h"
#include "shared/admin/frmFormMaster.h"
#include "shared/admin/frmFormRights.h"
#include "shared/admin/frmMenuMaster.h"
#include "shared/admin/frmMenuOrderSetup.h"
#include "shared/admin/frmMenuRights.h"
#include "shared/admin/frmUserAction.h"
#include "shared/admin/frmUser.h"

namespace tervian::admin {

void registerUserAdminForms(bool userModulesShown) {
    ui::FormRegistry::add(frmUser::FormName,
                          [userModulesShown](QWidget* parent) { return new frmUser(parent, userModulesShown); });
    ui::FormRegistry::add(frmFormMaster::FormName, [](QWidget* parent) { return new frmFormMaster(parent); });
    ui::FormRegistry::add(frmFormRights::FormName, [](QWidget* parent) { return new frmFormRights(parent); });
}

void registerMenuAdminForms() {
    ui::FormRegistry::add(frmMenuMaster::FormName, [](QWidget* parent) { return new frmMenuMaster(parent); });
    ui::FormRegistry::add(frmMenuRights::FormName, [](QWidget* parent) { return new frmMenuRights(parent); });
    ui::FormRegistry::add(frmMenuOrderSetup::FormName, [](QWidget* parent) { return new frmMenuOrderSetup(parent); });
    ui::FormRegistry::add(frmUserAction::FormName, [](QWidget* parent) { return new frmUserAction(parent); });
}

}  // namespace tervian::admin
