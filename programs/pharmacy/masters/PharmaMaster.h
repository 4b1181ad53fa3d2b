#pragma once

#include "shared/masters/MasterForm.h"

#include <QVariant>

class QLineEdit;

namespace tervian::pharma {

// What the five item masters of the pharmacy share on the master form: no code-0 row,
// codes over the whole table, "Do you want to exit", "Access Deneid" under the caption,
// F11 previewing whatever the Preview button shows, the duplicate name asked again under
// the saving lock, and deletes left to the database's references.
masters::MasterConfig pharmaMasterConfig();

// An item master of the pharmacy: each new code also written to its series of
// Phma_Serialkey inside the insert's transaction, the pharmacy's creator text, the
// administrator flags set on opening and its list report from the pharmacy's lists.
// A master with a remarks box gets it from here.
class PharmaMasterForm : public masters::MasterForm {
    Q_OBJECT
public:
    PharmaMasterForm(masters::MasterConfig config, qint32 seriesFormId, QWidget* parent);

protected:
    qint32 nextCode() override;
    QVariant creator() const override;
    void formLoaded() override;
    std::shared_ptr<report::Report> listReport() const override;

    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    void trimOwnFields() override;
    QList<masters::ColumnValue> ownValues() const override;

    // The remarks box (txtRemarks, 50 characters) in the next row of the fields.
    void addRemarksBox(ui::FieldRows& fields, const QString& column);
    QLineEdit* txtRemarks = nullptr;

private:
    qint32 seriesFormId_;
    QString remarksColumn_;
};

// A stored number as the boxes show it, without trailing zeros: "12.5", "18".
QString numberText(const QVariant& value);

// Registers the five item masters and their list queries.
void registerItemMasters();

}  // namespace tervian::pharma
