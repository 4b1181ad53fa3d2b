#pragma once

#include "programs/lab/catalogue/LabMaster.h"

#include <optional>

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::lab {

// "Profile Master": named groups of tests with a rate of their own, billed as one item;
// the tests stand in the grid fpsprofile in their order, each picked from the test list
// by the first letters of its name.
class frmProfile : public LabMasterForm {
    Q_OBJECT
public:
    explicit frmProfile(QWidget* parent = nullptr);

    static masters::MasterConfig masterConfig();
    enum Column { TestName, TestCode };

    void ClearGrid();

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    CheckResult ownChecks() override;
    QList<masters::ColumnValue> ownValues() const override;
    SaveResult saveOwnRows(qint32 code) override;
    SaveResult deleteOwnRows(qint32 code) override;

private:
    std::optional<QString> testNameSearch(const QString& typed, int row) const;

    QLineEdit* txtrate1 = nullptr;
    QLineEdit* txtrate2 = nullptr;
    ui::EntryGrid* fpsprofile = nullptr;
};

}  // namespace tervian::lab
