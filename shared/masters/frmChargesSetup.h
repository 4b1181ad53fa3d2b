#pragma once

#include <memory>
#include <optional>

#include "platform/db/Money.h"
#include "shared/masters/ChargeAmounts.h"
#include "shared/masters/MasterForm.h"

class QComboBox;

namespace tervian::masters {

// The service charges master: the services the out-patient and in-patient bills offer,
// each with a charge type (how a bill line finds its amount), an amount or an allowed
// range, and a nature saying which bills may use it. Codes run over the whole table and
// a deleted code is never given again.
class frmChargesSetup : public MasterForm {
    Q_OBJECT
public:
    explicit frmChargesSetup(QWidget* parent = nullptr);

    static MasterConfig masterConfig();

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    void formLoaded() override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    CheckResult ownChecks() override;
    db::Condition duplicateScope() const override;
    QList<ColumnValue> ownValues() const override;
    void trimOwnFields() override;
    qint32 nextCode() override;
    std::shared_ptr<report::Report> listReport() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOutForType(const QString& type, ChargeAmounts::Label label);
    void txtMaxval_LostFocus();

    std::unique_ptr<ChargeAmounts> amounts_;
    QComboBox* cboNature = nullptr;
};

// The layout of the charges list report (crpChargeslistReport) in the report template format.
QString chargesListTemplate();
// The named query of the charges list report.
void registerChargesListQuery();
// The charges master and its list query, for the programs that carry it.
void registerChargesMaster();

}  // namespace tervian::masters
