#pragma once

#include "programs/lab/catalogue/LabMaster.h"

class QComboBox;

namespace tervian::lab {

// The types of test a result description is filed under, in the order the list offers them.
const QStringList& descriptionTypes();

// "Choice Description": the ready-made result texts, each under a type of test, numbered
// from the laboratory series 108. A name repeats only under another type.
class frmdescription : public LabMasterForm {
    Q_OBJECT
public:
    explicit frmdescription(QWidget* parent = nullptr);

    static masters::MasterConfig masterConfig();

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    db::Condition duplicateScope() const override;
    QList<masters::ColumnValue> ownValues() const override;
    std::shared_ptr<report::Report> listReport() const override;

private:
    QComboBox* CboTypeOfTest = nullptr;
};

// "Test Method": the methods the test master names by code, numbered from series 109.
// A method a test still names stays: the database refuses its delete.
class frmTestMethod : public LabMasterForm {
    Q_OBJECT
public:
    explicit frmTestMethod(QWidget* parent = nullptr);

    static masters::MasterConfig masterConfig();

protected:
    std::shared_ptr<report::Report> listReport() const override;
};

// The list of every pick list's values (the pick-list master's preview).
std::shared_ptr<report::Report> pickListReport();

// Registers the two masters and the named queries of their list reports.
void registerVocabularyForms();

}  // namespace tervian::lab
