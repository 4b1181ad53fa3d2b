#pragma once

#include "shared/masters/MasterForm.h"

namespace tervian::masters {

// The diagnosis master: a diagnosis' name, ICD code and remarks, from which the
// consultation records pick their diagnosis lines. It has no "Not Required" row, checks
// that a changed diagnosis is still in the table, and keeps a diagnosis that out-patient
// diagnosis lines name.
class frmDiagnosis : public MasterForm {
    Q_OBJECT
public:
    explicit frmDiagnosis(QWidget* parent = nullptr);

    static MasterConfig masterConfig();

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    QList<ColumnValue> ownValues() const override;
    void trimOwnFields() override;
    std::shared_ptr<report::Report> listReport() const override;

private:
    QLineEdit* txtICDcode = nullptr;
    QLineEdit* txtRemarks = nullptr;
};

}  // namespace tervian::masters
