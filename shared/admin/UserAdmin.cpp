#include "shared/admin/UserAdmin.h"

#include "platform/ui/FormRegistry.h"
#include "shared/admin/frmFormMaster.h"
#include "shared/admin/frmFormRights.h"
#include "shared/admin/frmUser.h"

namespace tervian::admin {

void registerUserAdminForms(bool userModulesShown) {
    ui::FormRegistry::add(frmUser::FormName,
                          [userModulesShown](QWidget* parent) { return new frmUser(parent, userModulesShown); });
    ui::FormRegistry::add(frmFormMaster::FormName, [](QWidget* parent) { return new frmFormMaster(parent); });
    ui::FormRegistry::add(frmFormRights::FormName, [](QWidget* parent) { return new frmFormRights(parent); });
}

}  // namespace tervian::admin
