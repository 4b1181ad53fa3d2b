#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tervian::op {

// Signs a user of the out-patient program in: login name, password, shift and working
// date. Accepted on a successful sign-in; rejected when the program is to end (Cancel,
// Esc, or the third refused attempt).
class frmLoginOP : public ui::Form {
    Q_OBJECT
public:
    explicit frmLoginOP(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;
    int attempts() const { return attempts_; }

    // The shift code of a list text; -1 for a text that names no shift.
    static int fnShift(const QString& text);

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

    QLineEdit* Txt_User;
    QLineEdit* Txt_Pass;
    QComboBox* cboShift;
    QDateEdit* dtpDate;
    QPushButton* cmdLogin;
    QPushButton* cmdCancel;
    qint16 attempts_ = 0;
    bool activated_ = false;
};

}  // namespace tervian::op
