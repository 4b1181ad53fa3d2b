#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace tervian::admin {

// "Company Informations": the name, address and telephone numbers of company 1 (the
// lab_Company row with code 1). It changes that row only; without it Update says so and
// writes nothing. Esc, F4 and Close close at once.
class frmCompInf : public ui::Form {
    Q_OBJECT
public:
    explicit frmCompInf(QWidget* parent = nullptr);
    static const QString FormName;

public slots:
    void cmdUpdate_Click();
    void btnExit_Click();

private:
    void displayData();

    QLineEdit* TxtCompName;
    QLineEdit* Txtdoorno;
    QLineEdit* txtstreet;
    QLineEdit* txtarea;
    QLineEdit* txtcity;
    QLineEdit* txtstate;
    QLineEdit* txtpincode;
    QLineEdit* txtphone;
    QLineEdit* txtmobile;
    QLineEdit* txtmobile1;
    QPushButton* cmdUpdate;
    QPushButton* btnExit;
};

}  // namespace tervian::admin
