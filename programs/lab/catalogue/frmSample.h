#pragma once

#include "programs/lab/catalogue/LabMaster.h"

namespace tervian::lab {

// The samples 15 and 16 the imaging tests are given; the test master forces them and
// result entry tells imaging tests by their names, so they keep name and row.
constexpr qint32 ScanSample = 15;
constexpr qint32 XraySample = 16;

// "Lab Sample Details": the kinds of sample the tests are done on, with remarks.
class frmSample : public LabMasterForm {
    Q_OBJECT
public:
    explicit frmSample(QWidget* parent = nullptr);

    static masters::MasterConfig masterConfig();

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    CheckResult ownChecks() override;
    QList<masters::ColumnValue> ownValues() const override;
    void trimOwnFields() override;
    bool isReferenced(qint32 code) override;

private:
    QLineEdit* txtRemarks = nullptr;
};

}  // namespace tervian::lab
