#pragma once

#include "programs/pharmacy/masters/PharmaMaster.h"

class QLineEdit;

namespace tervian::pharma {

// The drug manufacturers (Phma_Manufacturer): name and remarks.
class frmManufacturer : public PharmaMasterForm {
    Q_OBJECT
public:
    explicit frmManufacturer(QWidget* parent = nullptr);
    static masters::MasterConfig masterConfig();

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
};

// The types of medicine (Phma_TypeofMedicine): description, remarks and one default type.
class frmKOM : public PharmaMasterForm {
    Q_OBJECT
public:
    explicit frmKOM(QWidget* parent = nullptr);
    static masters::MasterConfig masterConfig();

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
};

// The tax rates (Phma_Tax): description, percentage, remarks and one default tax; an
// update is asked for first.
class frmTax : public PharmaMasterForm {
    Q_OBJECT
public:
    explicit frmTax(QWidget* parent = nullptr);
    static masters::MasterConfig masterConfig();

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    void trimOwnFields() override;
    CheckResult ownChecks() override;
    QList<masters::ColumnValue> ownValues() const override;

private:
    QLineEdit* txtPercentage = nullptr;
};

// The generic drug names (Phma_Generic): the name alone.
class frmGeneric : public PharmaMasterForm {
    Q_OBJECT
public:
    explicit frmGeneric(QWidget* parent = nullptr);
    static masters::MasterConfig masterConfig();
};

}  // namespace tervian::pharma
