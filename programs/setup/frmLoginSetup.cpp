/*
 * Builds the sign-in configuration of the administration module in one place, so that
 * setupProgramInfo() and the login window work from the same rules.
 */
#include "programs/setup/frmLoginSetup.h"

#include "runtime/LoginContext.h"

namespace tervian::setup {

runtime::SignInConfig setupSignIn() {
    runtime::SignInConfig config;
    config.formName = QStringLiteral("frmLoginSetup");
    config.moduleCode = runtime::Module::Administration;
    config.readsDiscount = false;
    return config;
}

frmLoginSetup::frmLoginSetup(QWidget* parent)
    : runtime::LoginWindow(setupSignIn(), QStringLiteral("Tervian Login - Setup Module"), parent) {}

}  // namespace tervian::setup
