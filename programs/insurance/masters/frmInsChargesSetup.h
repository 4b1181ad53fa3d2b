#pragma once

#include "shared/masters/ChargeAmounts.h"
#include "shared/masters/MasterForm.h"

#include <memory>

class QComboBox;

namespace tervian::ins {

// The service charges of each insurance company category: a service with its charge
// type (how a bill line finds its amount), an amount or an allowed range, per category.
// The in-patient charges and the final bill price insured admissions by these rows.
class frmInsChargesSetup : public masters::MasterForm {
    Q_OBJECT
public:
    explicit frmInsChargesSetup(QWidget* parent = nullptr);

    static masters::MasterConfig masterConfig();

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    void formLoaded() override;
    QStringList ownDisplayColumns() const override;
    QString displayFrom() const override;
    QString qualified(const QString& column) const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    CheckResult ownChecks() override;
    db::Condition duplicateScope() const override;
    QList<masters::ColumnValue> ownValues() const override;
    void trimOwnFields() override;
    QList<masters::MasterLink> ownLinks() const override;

private:
    std::unique_ptr<masters::ChargeAmounts> amounts_;
    QComboBox* cboCategory = nullptr;
};

}  // namespace tervian::ins
