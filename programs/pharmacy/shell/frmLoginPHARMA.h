#pragma once

#include "runtime/LoginWindow.h"

namespace tervian::pharma {

// How the pharmacy program signs users in, on both roads: module 4, no discount
// switch, Esc in any field ends the program.
runtime::SignInConfig pharmaSignIn();

// Signs a user of the pharmacy program in: login name, password, shift and working
// date. Accepted on a successful sign-in; rejected when the program is to end (Cancel,
// Esc, or the third refused attempt).
class frmLoginPHARMA : public runtime::LoginWindow {
    Q_OBJECT
public:
    explicit frmLoginPHARMA(QWidget* parent = nullptr);
};

}  // namespace tervian::pharma
