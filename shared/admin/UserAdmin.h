#pragma once

namespace tervian::admin {

// Registers the user, form-master and form-rights windows. Programs that keep the users'
// modules elsewhere hide the user window's module list (its module rows then stay).
void registerUserAdminForms(bool userModulesShown = true);

// Registers the menu master, menu rights, menu order and user-action report windows.
void registerMenuAdminForms();

}  // namespace tervian::admin
