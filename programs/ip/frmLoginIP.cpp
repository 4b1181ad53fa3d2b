/*
 * Configures the shared login window for in-patient sign-in, then makes it frameless and gives it
 * its starting size.
 */
#include "programs/ip/frmLoginIP.h"

#include "platform/ui/Layout.h"
#include "runtime/LoginContext.h"

namespace tervian::ip {

runtime::SignInConfig ipSignIn() {
    runtime::SignInConfig config;
    config.formName = QStringLiteral("frmLoginIP");
    config.moduleCode = runtime::Module::InPatient;
    config.readsDiscount = true;
    config.escapeEndsAnywhere = true;
    return config;
}

frmLoginIP::frmLoginIP(QWidget* parent) : runtime::LoginWindow(ipSignIn(), QString(), parent) {
    setWindowFlag(Qt::FramelessWindowHint, true);
    // At 96 dpi, 8910 by 4785 twips is 594 by 319 pixels.
    resize(ui::twipsSize(8910, 4785, this));
}

}  // namespace tervian::ip
