/*
 * Hands the laboratory's sign-in rules to the shared login window; the start-up description takes
 * them from the same labSignIn, so both work from equal values.
 */
#include "programs/lab/shell/frmLoginLab.h"

#include "runtime/LoginContext.h"

namespace tervian::lab {

runtime::SignInConfig labSignIn() {
    runtime::SignInConfig config;
    config.formName = QStringLiteral("frmLoginLab");
    config.moduleCode = runtime::Module::Laboratory;
    config.readsDiscount = false;
    config.shiftDateFormat = QStringLiteral("dd/MM/yyyy HH:mm:ss");
    return config;
}

frmLoginLab::frmLoginLab(QWidget* parent) : runtime::LoginWindow(labSignIn(), QString(), parent) {}

}  // namespace tervian::lab
