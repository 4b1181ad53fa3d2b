#pragma once

#include <QString>

class QDialog;

namespace tervian::testing {

// Types name and password into a program's login window (Txt_User, Txt_Pass) and presses
// Login (cmdLogin): the window's result, or -1 while it stays open.
int signIn(QDialog& login, const QString& name, const QString& password);

}  // namespace tervian::testing
