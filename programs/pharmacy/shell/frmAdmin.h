#pragma once

#include "platform/ui/Form.h"

#include <QColor>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tervian::pharma {

// "Configuration Settings": the pharmacy's focus colour and discount switch in
// Phma_property, which the running program takes over at once on Update.
class frmAdmin : public ui::Form {
    Q_OBJECT
public:
    explicit frmAdmin(QWidget* parent = nullptr);
    static const QString FormName;
    // The colour the colour box holds.
    QColor focusColour() const { return focusColour_; }

public slots:
    void cmdShowcolor_Click();
    void ChkRoundOff_Click();
    void cmdUpdate_Click();
    void cmdClose_Click();

private:
    void Form_Load();
    void showColour(const QColor& colour);

    QLineEdit* txtFocusColor;
    QPushButton* cmdShowcolor;
    QComboBox* cboDiscount;
    QCheckBox* ChkRoundOff;
    QLineEdit* TxtRoundAmt;
    QPushButton* cmdUpdate;
    QPushButton* cmdClose;
    QColor focusColour_ = Qt::white;
};

// Adds the form to the form registry.
void registerAdminForm();

}  // namespace tervian::pharma
