#pragma once

#include "runtime/LoginWindow.h"

namespace tervian::ins {

// How the insurance program signs users in, on both roads: module 8, no discount
// switch, Esc in any field ends the program.
runtime::SignInConfig insSignIn();

// Signs a user of the insurance program in: login name, password, shift and working
// date. Accepted on a successful sign-in; rejected when the program is to end (Cancel,
// Esc, or the third refused attempt).
class frmLoginINS : public runtime::LoginWindow {
    Q_OBJECT
public:
    explicit frmLoginINS(QWidget* parent = nullptr);
};

}  // namespace tervian::ins
