/*
 * Fills in the settings with which out-patient users sign in and hands them, with the window
 * title, to the shared login window.
 */
#include "programs/op/frmLoginOP.h"

#include "runtime/LoginContext.h"

namespace tervian::op {

runtime::SignInConfig opSignIn() {
    runtime::SignInConfig config;
    config.formName = QStringLiteral("frmLoginOP");
    config.moduleCode = runtime::Module::OutPatient;
    config.readsDiscount = true;
    return config;
}

frmLoginOP::frmLoginOP(QWidget* parent)
    : runtime::LoginWindow(opSignIn(), QStringLiteral("Tervian Login - OP Module"), parent) {}

}  // namespace tervian::op
