/*
 * Describes the launcher's splash, sign-in and module chooser to the shared program shell as one
 * record of settings and window factories.
 */
#include "programs/gateway/GatewayShell.h"

#include "platform/ui/Modal.h"
#include "programs/gateway/frmLoginTervian.h"
#include "programs/gateway/frmSplashTervian.h"
#include "programs/gateway/frmTervianGateway.h"

namespace tervian::gateway {

runtime::ProgramInfo gatewayProgramInfo() {
    runtime::ProgramInfo info;
    info.name = QStringLiteral("TervianGateway");
    info.title = QStringLiteral("TervianGateway");
    info.moduleCode = 0;
    info.login = gatewaySignIn();
    info.splash = [] { return new frmSplashTervian; };
    info.splashMilliseconds = frmSplashTervian::Timer1Interval;
    info.signIn = [] {
        frmLoginTervian login;
        return ui::Modal::exec(login) == QDialog::Accepted;
    };
    // Built inside the lambda because the chooser's constructor reads the signed-in user and may
    // already start a program.
    info.mainWindow = [] { return new frmTervianGateway; };
    return info;
}

}  // namespace tervian::gateway
