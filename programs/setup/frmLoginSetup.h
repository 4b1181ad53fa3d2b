#pragma once

#include "runtime/LoginWindow.h"

namespace tervian::setup {

// How the administration program signs users in, on both roads: module 9 (user 1 needs
// no module row), no discount switch.
runtime::SignInConfig setupSignIn();

// Signs a user of the administration program in: login name, password, shift and
// working date.
class frmLoginSetup : public runtime::LoginWindow {
    Q_OBJECT
public:
    explicit frmLoginSetup(QWidget* parent = nullptr);
};

}  // namespace tervian::setup
