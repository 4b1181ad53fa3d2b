#include "programs/gateway/frmLoginTervian.h"

namespace tervian::gateway {

runtime::SignInConfig gatewaySignIn() {
    runtime::SignInConfig config;
    config.formName = QStringLiteral("frmLoginTervian");
    config.moduleCode = 0;
    config.readsDiscount = false;
    config.maxAttempts = 3;
    return config;
}

frmLoginTervian::frmLoginTervian(QWidget* parent)
    : runtime::LoginWindow(gatewaySignIn(), QStringLiteral("Tervian Gateway Login"), parent) {
    setWindowFlag(Qt::FramelessWindowHint);
}

}  // namespace tervian::gateway
