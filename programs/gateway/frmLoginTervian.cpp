/*
 * Sets up the shared login window for the launcher and makes Esc act as Cancel.
 */
#include "programs/gateway/frmLoginTervian.h"

#include <QApplication>
#include <QKeyEvent>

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

bool frmLoginTervian::previewKey(QKeyEvent* event) {
    // With a popup open, such as the date's calendar, Esc falls through to the base class, so the
    // popup is not skipped.
    if (event->key() == Qt::Key_Escape && !QApplication::activePopupWidget()) {
        cmdCancel_Click();
        return true;
    }
    return runtime::LoginWindow::previewKey(event);
}

}  // namespace tervian::gateway
