/*
 * Signs in through the login window's own controls and reports the result it finished with.
 */
#include "testing/SignIn.h"

#include "testing/FormDriver.h"

#include <QDialog>

namespace tervian::testing {

int signIn(QDialog& login, const QString& name, const QString& password) {
    int result = -1;
    // The lambda writes to a local variable, so it is disconnected before returning.
    const QMetaObject::Connection finished = QObject::connect(&login, &QDialog::finished, [&](int r) { result = r; });
    FormDriver form(login);
    form.type("Txt_User", name);
    form.type("Txt_Pass", password);
    form.click("cmdLogin");
    QObject::disconnect(finished);
    return result;
}

}  // namespace tervian::testing
