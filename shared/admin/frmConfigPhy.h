#pragma once

#include "platform/ui/Form.h"

#include <QColor>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tervian::admin {

// The pharmacy options kept in Phma_property: discount, the patient types offered and
// the default one, and the stored focus colour (passed through unchanged).
class frmConfigPhy : public ui::Form {
    Q_OBJECT
public:
    explicit frmConfigPhy(QWidget* parent = nullptr);
    static const QString FormName;
    // The colour the colour box holds, as a decimal colour number (red in the low byte).
    QString focusColourNumber() const;

public slots:
    void cmdUpdate_Click();
    void cmdClose_Click();
    void cmdShowcolor_Click();

private:
    void Form_Load();

    QLineEdit* txtFocuscolor;
    QPushButton* cmdShowcolor;
    QCheckBox* ChkDiscount;
    QCheckBox* chkIP;
    QCheckBox* chkOP;
    QCheckBox* chkGeneral;
    QRadioButton* optIP;
    QRadioButton* optOP;
    QRadioButton* optGeneral;
    QPushButton* cmdUpdate;
    QPushButton* cmdClose;
    QColor focusColour_ = Qt::white;
};

}  // namespace tervian::admin
