#pragma once

#include "platform/ui/Form.h"
#include "shared/admin/SettingsRecords.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tervian::admin {

// The registration options (Gen_RegConfig): which fields a new registration asks, the
// free-treatment and barcode options, and the fixed registration fee.
class FrmReg_Config : public ui::Form {
    Q_OBJECT
public:
    explicit FrmReg_Config(QWidget* parent = nullptr);
    static const QString FormName;

public slots:
    void cmdUpdate_Click();
    void cmdClose_Click();
    void ChkFees_Click();

private:
    void Form_Load();
    QCheckBox* boxOf(int option) const;

    QCheckBox* ChkRegBloodGrp;
    QCheckBox* ChkPatientOccupation;
    QCheckBox* ChkFatherOccupation;
    QCheckBox* ChkFree;
    QCheckBox* ChkFees;
    QCheckBox* chkBarcode;
    QLineEdit* txtRegistrationFees;
    QPushButton* cmdUpdate;
    QPushButton* cmdClose;
    QList<RegistrationOption> options_;  // as loaded: their names and order
};

}  // namespace tervian::admin
