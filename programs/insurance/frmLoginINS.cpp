/*
 * Describes the insurance sign-in once, in insSignIn(), so that the login window and the program
 * info built at start work from equal settings; the window itself adds only its frameless look and
 * size.
 */
#include "programs/insurance/frmLoginINS.h"

#include "platform/ui/Layout.h"
#include "runtime/LoginContext.h"

namespace tervian::ins {

runtime::SignInConfig insSignIn() {
    runtime::SignInConfig config;
    config.formName = QStringLiteral("frmLoginINS");
    config.moduleCode = runtime::Module::Insurance;
    config.readsDiscount = false;
    config.escapeEndsAnywhere = true;
    return config;
}

frmLoginINS::frmLoginINS(QWidget* parent) : runtime::LoginWindow(insSignIn(), QString(), parent) {
    setWindowFlag(Qt::FramelessWindowHint, true);
    resize(ui::twipsSize(8910, 4785, this));
}

}  // namespace tervian::ins
