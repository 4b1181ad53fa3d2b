#pragma once

#include "programs/pharmacy/masters/PharmaMaster.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace tervian::ui {
class LookupField;
}

namespace tervian::pharma {

// The item master (Phma_Item): the drug with its type, generic, manufacturer and tax,
// each picked by a look-up that opens its master on F6 or its master button, its
// schedule level, place and reorder quantity. The name may carry the type's first three
// letters after " - ".
class frmItem : public PharmaMasterForm {
    Q_OBJECT
public:
    explicit frmItem(QWidget* parent = nullptr);
    static masters::MasterConfig masterConfig();

    bool previewKey(QKeyEvent* event) override;

    // The name rule: the suffix this form added is taken off, and with "Add 3 Chr of
    // Itemtype With Itemname" ticked " - " and the type's first three characters put on.
    void fnAddItemtype();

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
    void beforeSave() override;

private:
    ui::LookupField* lookup(const QString& field, const QString& searchButton, const QString& masterButton,
                            const QString& table, const QString& codeColumn, const QString& nameColumn,
                            const QString& masterForm, const QString& fieldTip, const QString& searchTip,
                            const QString& masterTip, const QString& readSql);
    void showTaxPick();

    ui::LookupField* type_ = nullptr;
    ui::LookupField* generic_ = nullptr;
    ui::LookupField* manufacturer_ = nullptr;
    ui::LookupField* tax_ = nullptr;
    QComboBox* cboScheduledlevel = nullptr;
    QLineEdit* txtRack = nullptr;
    QLineEdit* txtShelf = nullptr;
    QLineEdit* txtBox = nullptr;
    QLineEdit* txtReorder = nullptr;
    QCheckBox* chkIsAddtype = nullptr;
    QPlainTextEdit* txtFormulation = nullptr;
    QString suffix_;  // the type suffix the name carries, as this form added or showed it
};

}  // namespace tervian::pharma
