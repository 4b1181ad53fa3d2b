#pragma once

#include "shared/masters/MasterForm.h"

namespace tervian::masters {

// The title master: the forms of address before a patient's name, with remarks and a
// default title. It has no "Not Required" row and looks at the patients itself before
// it deletes a title.
class frmTitle : public MasterForm {
    Q_OBJECT
public:
    explicit frmTitle(QWidget* parent = nullptr);

    static MasterConfig masterConfig();

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    QList<ColumnValue> ownValues() const override;

private:
    QLineEdit* txtRemarks = nullptr;
};

}  // namespace tervian::masters
