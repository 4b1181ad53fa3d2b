#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tervian::admin {

// "General Setting": the one row of SETTINGS that every program reads (the focus colour,
// the discount and SMS switches and how SMS go out). Update inserts the row into an empty
// table and otherwise writes every row; Close, Esc and F4 close at once.
class frmGeneralSetting : public ui::Form {
    Q_OBJECT
public:
    explicit frmGeneralSetting(QWidget* parent = nullptr);
    static const QString FormName;

    // The colour number Update stores: the chosen colour, else the one read, else the
    // system's window colour.
    qint64 focusColourNumber() const { return colourNumber_; }

public slots:
    void cmdShowcolor_Click();
    void cmdUpdate_Click();
    void cmdClose_Click();

private:
    void Form_Load();
    void showColour();

    QLineEdit* txtFocusColor;
    QPushButton* cmdShowcolor;
    QCheckBox* chkDiscount;
    QCheckBox* chkSMSRequired;
    QRadioButton* optAutomatic;
    QRadioButton* optManual;
    QPushButton* cmdUpdate;
    QPushButton* cmdClose;
    qint64 colourNumber_;
};

}  // namespace tervian::admin
