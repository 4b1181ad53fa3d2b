#pragma once

#include "programs/lab/catalogue/LabMaster.h"

class QLineEdit;
class QPushButton;

namespace tervian::ui {
class LookupField;
}

namespace tervian::lab {

// The master of the outside laboratories that tests are sent to: address, area and
// contact of each, numbered from the laboratory series 17. A laboratory that rates,
// invoices or payments name is not deleted. "Load Test" opens its test rates.
class frmOtherLab : public LabMasterForm {
    Q_OBJECT
public:
    static constexpr qint32 SerialFormId = 17;
    static masters::MasterConfig masterConfig();
    explicit frmOtherLab(QWidget* parent = nullptr);

    void cmdLoadTest_Click();

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    QString displayFrom() const override;
    QString qualified(const QString& column) const override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    CheckResult ownChecks() override;
    QList<masters::ColumnValue> ownValues() const override;
    void trimOwnFields() override;
    bool isReferenced(qint32 code) override;
    QList<QPushButton*> ownButtons() override;
    bool previewKey(QKeyEvent* event) override;

private:
    void areaPicked();

    QLineEdit* txtDoorno = nullptr;
    QLineEdit* txtStreet = nullptr;
    ui::LookupField* area_ = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtPincode = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtTelephonecode = nullptr;
    QLineEdit* txtPhoneno = nullptr;
    QLineEdit* txtMobileno = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QPushButton* cmdLoadTest = nullptr;
};

}  // namespace tervian::lab
