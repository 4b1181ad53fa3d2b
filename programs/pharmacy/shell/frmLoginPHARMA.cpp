/*
 * Runs the shared login window under the pharmacy's sign-in rules, in a frameless window.
 */
#include "programs/pharmacy/shell/frmLoginPHARMA.h"

#include "platform/ui/Layout.h"
#include "runtime/LoginContext.h"

namespace tervian::pharma {

runtime::SignInConfig pharmaSignIn() {
    runtime::SignInConfig config;
    config.formName = QStringLiteral("frmLoginPHARMA");
    config.moduleCode = runtime::Module::Pharmacy;
    config.readsDiscount = false;
    config.escapeEndsAnywhere = true;
    return config;
}

frmLoginPHARMA::frmLoginPHARMA(QWidget* parent) : runtime::LoginWindow(pharmaSignIn(), QString(), parent) {
    setWindowFlag(Qt::FramelessWindowHint, true);
    // Twips are 1440 to the inch, so this is about 6.2 by 3.3 inches.
    resize(ui::twipsSize(8910, 4785, this));
}

}  // namespace tervian::pharma
