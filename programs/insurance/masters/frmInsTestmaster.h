#pragma once

#include "shared/masters/MasterForm.h"

class QComboBox;

namespace tervian::ins {

// The laboratory test rates of each insurance company category: one row per test and
// category, so one test may carry a rate of its own in every category. A row shown is
// changed or deleted in its own category, which stays fixed until New.
class frmInsTestmaster : public masters::MasterForm {
    Q_OBJECT
public:
    explicit frmInsTestmaster(QWidget* parent = nullptr);

    static masters::MasterConfig masterConfig();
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
    db::Condition duplicateScope() const override;
    db::Condition rowScope(RowUse use) const override;
    QList<masters::ColumnValue> ownValues() const override;
    void trimOwnFields() override;
    qint32 nextCode() override;
    QList<masters::MasterLink> ownLinks() const override;

private:
    QLineEdit* txtTestRate = nullptr;
    QComboBox* cboCategory = nullptr;
    QVariant shownCategory_;  // the category of the row shown
};

}  // namespace tervian::ins
