#pragma once

#include "programs/pharmacy/masters/AreaAddress.h"
#include "programs/pharmacy/masters/PharmaMaster.h"

#include <memory>

class QLineEdit;

namespace tervian::pharma {

// The pharmacy's banks (Phma_Bank) that payments and receipts take: name and account
// number (unique together), address with its area, contact and one default bank. No
// preview. Its ledger code is kept as it stands: the master neither shows nor writes it.
class frmBank : public PharmaMasterForm {
    Q_OBJECT
public:
    static constexpr qint32 SerialFormId = 13;
    static masters::MasterConfig masterConfig();
    explicit frmBank(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    QString displayFrom() const override;
    QString qualified(const QString& column) const override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    void trimOwnFields() override;
    CheckResult ownChecks() override;
    db::Condition duplicateScope() const override;
    QList<masters::ColumnValue> ownValues() const override;
    QVariant creator() const override;
    SaveResult saveOwnRows(qint32 code) override;

private:
    QLineEdit* txtAccountno = nullptr;
    QLineEdit* txtContactPerson = nullptr;
    QLineEdit* txtDoorno = nullptr;
    QLineEdit* txtStreet = nullptr;
    std::unique_ptr<AreaAddress> address_;
    QLineEdit* txtPhoneno = nullptr;
    QLineEdit* txtMobileno = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtRemarks_ = nullptr;
};

}  // namespace tervian::pharma
