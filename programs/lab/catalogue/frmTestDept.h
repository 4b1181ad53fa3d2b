#pragma once

#include "programs/lab/catalogue/LabMaster.h"

class QComboBox;

namespace tervian::lab {

// "Test Department": the departments the tests are filed under, each a laboratory, scan
// or X-ray department (DeptType 1, 2, 3).
class frmTestDept : public LabMasterForm {
    Q_OBJECT
public:
    explicit frmTestDept(QWidget* parent = nullptr);

    static masters::MasterConfig masterConfig();

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    QList<masters::ColumnValue> ownValues() const override;

private:
    QComboBox* cmbDepartmentType = nullptr;
};

}  // namespace tervian::lab
