#pragma once

#include "shared/masters/MasterForm.h"

class QComboBox;
class QPushButton;

namespace tervian::masters {

// The city master: a city's name, telephone code and state, and a default city. "+"
// beside the state box, or F3 in it, adds a state on the spot through the state master.
class frmCity : public MasterForm {
    Q_OBJECT
public:
    explicit frmCity(QWidget* parent = nullptr);

    static MasterConfig masterConfig();
    bool previewKey(QKeyEvent* event) override;

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    void formLoaded() override;
    QString displayFrom() const override;
    QString qualified(const QString& column) const override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    CheckResult ownChecks() override;
    db::Condition duplicateScope() const override;
    QList<ColumnValue> ownValues() const override;
    SaveResult saveOwnRows(qint32 code) override;
    void trimOwnFields() override;

private:
    void fillStates();
    void cboState_QuickAdd();
    QVariant stateCode() const;

    QLineEdit* txtTelephonecode = nullptr;
    QComboBox* cboState = nullptr;
    QPushButton* btnState = nullptr;
};

}  // namespace tervian::masters
