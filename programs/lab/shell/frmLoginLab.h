#pragma once

#include "runtime/LoginWindow.h"

namespace tervian::lab {

// The laboratory programs' sign-in rules: module 5, no discount switch (the
// laboratory's comes from its options), the working date kept with its time of day.
runtime::SignInConfig labSignIn();

// The sign-in window of both laboratory programs.
class frmLoginLab : public runtime::LoginWindow {
    Q_OBJECT
public:
    explicit frmLoginLab(QWidget* parent = nullptr);
};

}  // namespace tervian::lab
