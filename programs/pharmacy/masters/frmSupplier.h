#pragma once

#include "programs/pharmacy/masters/AccountMasterRecords.h"
#include "programs/pharmacy/masters/AreaAddress.h"
#include "programs/pharmacy/masters/PharmaMaster.h"

#include <memory>

class QLineEdit;

namespace tervian::pharma {

// The pharmacy's suppliers (Phma_Supplier), each with its own account in Acc_Ledger
// (group 26, "Cr."): a new supplier gets it inside its insert's transaction, a change
// renames it inside the update's, and opening the master gives one to every supplier
// still without. The area comes from the area master; one supplier is the default.
class frmSupplier : public PharmaMasterForm {
    Q_OBJECT
public:
    static constexpr qint32 SerialFormId = 405;
    static constexpr qint32 LedgerGroup = SupplierLedgerGroup;
    static masters::MasterConfig masterConfig();
    explicit frmSupplier(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;

    // Gives every supplier without an account one, each in its own transaction that
    // reads the supplier again under the table's lock, so two desks opening the master
    // at once open one account per supplier.
    void ChktocreateLedger();

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    void formLoaded() override;
    QString displayFrom() const override;
    QString qualified(const QString& column) const override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    void trimOwnFields() override;
    CheckResult ownChecks() override;
    QList<masters::ColumnValue> ownValues() const override;
    SaveResult saveOwnRows(qint32 code) override;
    std::shared_ptr<report::Report> listReport() const override;

private:
    QLineEdit* txtLedgercode = nullptr;
    QLineEdit* txtContactperson = nullptr;
    QLineEdit* txtTngst = nullptr;
    QLineEdit* TxtCst = nullptr;
    QLineEdit* txtDoorno = nullptr;
    QLineEdit* txtStreet = nullptr;
    std::unique_ptr<AreaAddress> address_;
    QLineEdit* txtPhoneno1 = nullptr;
    QLineEdit* txtPhoneno2 = nullptr;
    QLineEdit* txtMobileno = nullptr;
    QLineEdit* txtEmail = nullptr;
};

// Registers the supplier and bank masters and the supplier list's query.
void registerAccountMasters();

}  // namespace tervian::pharma
