#pragma once

#include "runtime/LoginWindow.h"

namespace tervian::gateway {

// How the launcher signs users in: no module row is asked (the chooser reads them),
// no discount switch, three attempts.
runtime::SignInConfig gatewaySignIn();

// The launcher's sign-in: login name, password, shift and working date, without a
// border, centred. Accepted on a successful sign-in; rejected when the launcher is to
// end (Cancel, Esc, the third refused attempt).
class frmLoginTervian : public runtime::LoginWindow {
    Q_OBJECT
public:
    explicit frmLoginTervian(QWidget* parent = nullptr);

    // Esc anywhere in the window ends the launcher (an open calendar closes first).
    bool previewKey(QKeyEvent* event) override;
};

}  // namespace tervian::gateway
