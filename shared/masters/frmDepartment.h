#pragma once

#include "shared/masters/MasterForm.h"

class QPlainTextEdit;

namespace tervian::masters {

// The department master: the hospital's departments with their person in charge,
// contact person and contact number. It has no "Not Required" row; a delete is left to
// the database.
class frmDepartment : public MasterForm {
    Q_OBJECT
public:
    explicit frmDepartment(QWidget* parent = nullptr);

    static MasterConfig masterConfig();
    bool previewKey(QKeyEvent* event) override;

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    CheckResult ownChecks() override;
    QList<ColumnValue> ownValues() const override;
    std::shared_ptr<report::Report> listReport() const override;

private:
    QLineEdit* txtIncharge = nullptr;
    QLineEdit* txtContactperson = nullptr;
    QLineEdit* txtContactno = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
};

}  // namespace tervian::masters
