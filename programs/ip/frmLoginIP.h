#pragma once

#include "runtime/LoginWindow.h"

namespace tervian::ip {

// How the in-patient program signs users in, on both roads: module 2, the discount
// switch read, Esc in any field ends the program.
runtime::SignInConfig ipSignIn();

// Signs a user of the in-patient program in: login name, password, shift and working
// date. Accepted on a successful sign-in; rejected when the program is to end (Cancel,
// Esc, or the third refused attempt).
class frmLoginIP : public runtime::LoginWindow {
    Q_OBJECT
public:
    explicit frmLoginIP(QWidget* parent = nullptr);
};

}  // namespace tervian::ip
