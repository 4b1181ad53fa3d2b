#pragma once

#include "platform/ui/Form.h"
#include "runtime/SignIn.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tervian::runtime {

// The programs' login window: login name, password, shift and working date, signed in
// by the shared sign-in. Accepted on a successful sign-in; rejected when the program
// is to end (Cancel, Esc in the name box or on the window, the last refused attempt).
// Keys: Enter in the name box goes to the password with its text selected; Enter in
// the password and shift moves on; every key in the date takes the shift and date over,
// Enter there (or Login) signs in.
class LoginWindow : public ui::Form {
    Q_OBJECT
public:
    LoginWindow(SignInConfig config, const QString& caption, QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;
    int attempts() const { return signIn_.attempts(); }
    const SignInConfig& config() const { return signIn_.config(); }

    // The shift code of a list text; -1 for a text that names no shift.
    static int fnShift(const QString& text) { return shiftCodeOf(text); }

public slots:
    void cmdLogin_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dtpDate_KeyDown(int key);
    void signIn();
    void endProgram();
    QString formName() const { return signIn_.config().formName; }

    SignIn signIn_;
    QLineEdit* Txt_User;
    QLineEdit* Txt_Pass;
    QComboBox* cboShift;
    QDateEdit* dtpDate;
    QPushButton* cmdLogin;
    QPushButton* cmdCancel;
    bool activated_ = false;
};

}  // namespace tervian::runtime
