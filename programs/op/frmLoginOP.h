#pragma once

#include "runtime/LoginWindow.h"

namespace tervian::op {

// How the out-patient program signs users in, on both roads: module 3, the discount
// switch read.
runtime::SignInConfig opSignIn();

// Signs a user of the out-patient program in: login name, password, shift and working
// date. Accepted on a successful sign-in; rejected when the program is to end (Cancel,
// Esc, or the third refused attempt).
class frmLoginOP : public runtime::LoginWindow {
    Q_OBJECT
public:
    explicit frmLoginOP(QWidget* parent = nullptr);
};

}  // namespace tervian::op
