#pragma once

#include "shared/masters/MasterForm.h"

class QComboBox;

namespace tervian::ui {
class LookupField;
}

namespace tervian::masters {

// The insurance company master: the companies whose patients the hospital bills, each
// in a category that prices its patients' services and tests, with its contact, tax
// numbers, address (an area picked from the area master), telephones, e-mail and a
// default flag. New codes also become the value of the company series.
class frmInsCompany : public MasterForm {
    Q_OBJECT
public:
    explicit frmInsCompany(QWidget* parent = nullptr);

    static MasterConfig masterConfig();
    bool previewKey(QKeyEvent* event) override;

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    void formLoaded() override;
    QStringList ownDisplayColumns() const override;
    QString displayFrom() const override;
    QString qualified(const QString& column) const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    CheckResult ownChecks() override;
    QList<ColumnValue> ownValues() const override;
    void trimOwnFields() override;
    qint32 nextCode() override;
    std::shared_ptr<report::Report> listReport() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showArea(const QVariantList& row);
    QList<QLineEdit*> ownBoxes() const;

    QComboBox* cboCategory = nullptr;
    QLineEdit* txtContactperson = nullptr;
    QLineEdit* txtTngst = nullptr;
    QLineEdit* TxtCst = nullptr;
    QLineEdit* txtDoorno = nullptr;
    QLineEdit* txtStreet = nullptr;
    ui::LookupField* area = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtPincode = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtTelephonecode = nullptr;
    QLineEdit* txtPhoneno1 = nullptr;
    QLineEdit* txtPhoneno2 = nullptr;
    QLineEdit* txtMobileno = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtRemarks = nullptr;
};

// The company list's named query and the master, for the programs that carry it.
void registerInsCompanyMaster();

}  // namespace tervian::masters
