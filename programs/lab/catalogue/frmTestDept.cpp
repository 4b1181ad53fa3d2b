/*
 * Sets up the entry form for rows of LAB_depart on top of LabMasterForm, with one extra column,
 * DeptType, chosen from a combo box. The type travels as the number attached to each combo item,
 * not as its text or position: showOwnFields looks the stored number up among the items and
 * ownValues hands the chosen item's number back for the save. The combo box is made in
 * buildOwnFields, which has to run before the other overrides touch it.
 */
#include "programs/lab/catalogue/frmTestDept.h"

#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QSqlQuery>

namespace tervian::lab {

masters::MasterConfig frmTestDept::masterConfig() {
    masters::MasterConfig c = labMasterConfig();
    c.windowName = QStringLiteral("frmTestDept");
    c.caption = QStringLiteral("Test Department");
    c.table = QStringLiteral("LAB_depart");
    c.codeColumn = QStringLiteral("DeptCode");
    c.nameColumn = QStringLiteral("DeptName");
    c.nameLimit = 30;
    c.allowedChars = QStringLiteral("/");
    c.codeBox = QStringLiteral("txt_TestDept_Code");
    c.nameBox = QStringLiteral("txt_TestDept_name");
    c.viewBox = QStringLiteral("txtGenericView");
    c.searchLabel = QStringLiteral("Search by Department Name");
    c.listTitle = QString();
    c.entryHeading = QStringLiteral("Department Details");
    c.codeLabel = QStringLiteral("&Department Code");
    c.nameLabel = QStringLiteral("Department Name");
    c.viewHeading = QStringLiteral("Department Details");
    c.viewLabel = QStringLiteral("Department Start With");
    c.searchHeaders = {QStringLiteral("Depart Code"), QStringLiteral("Depart Name")};
    c.orderSearchByName = true;
    c.msgInvalidCode = QStringLiteral("Invalid Department code");
    c.msgBlankName = QStringLiteral("Department Name name should not be blank");
    c.msgInvalidChars = QStringLiteral("Department name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Department name already exists");
    c.msgUpdated = QStringLiteral("Updated successfully");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Test Department");
    c.viewColumns = {QStringLiteral("DeptCode"), QStringLiteral("DeptName")};
    c.viewCaptions = QStringLiteral("SL.~Depart Code~Depart Name");
    // Three widths for the three captions, by position: 600 for SL., 1500 for the code, 6935 for
    // the name. The type is not among the listed columns.
    c.viewWidths = QStringLiteral("600~1500~6935");
    c.emptyCaptions = QStringLiteral("Sno~Depart Code~Depart Name");
    c.emptyWidths = QStringLiteral("600~1400~6935");
    c.reportTemplate = QStringLiteral("crpDepartmentList");
    c.reportQuery = QStringLiteral("vw_Department");
    return c;
}

frmTestDept::frmTestDept(QWidget* parent) : LabMasterForm(masterConfig(), 5, parent) { build(); }

void frmTestDept::buildOwnFields(ui::FieldRows& fields) {
    cmbDepartmentType = new QComboBox(this);
    cmbDepartmentType->setObjectName(QStringLiteral("cmbDepartmentType"));
    // The second argument is what DeptType stores. Positions count from 0 and these numbers from
    // 1, so the two must not be mixed: Scan sits at index 1 and is stored as 2. Reordering the
    // items is harmless to stored rows, renumbering them is not.
    cmbDepartmentType->addItem(QStringLiteral("Lab"), 1);
    cmbDepartmentType->addItem(QStringLiteral("Scan"), 2);
    cmbDepartmentType->addItem(QStringLiteral("Xray"), 3);
    fields.add(QStringLiteral("Department Type"), cmbDepartmentType);
}

QStringList frmTestDept::ownDisplayColumns() const { return {QStringLiteral("DeptType")}; }

void frmTestDept::showOwnFields(const QSqlQuery& row) {
    // findData gives -1 for a number no item carries, as for a NULL, which toInt turns into 0. The
    // choice then stays as it was, since index -1 would leave the combo box with nothing selected.
    const int index = cmbDepartmentType->findData(row.value(QStringLiteral("DeptType")).toInt());
    if (index >= 0)
        cmbDepartmentType->setCurrentIndex(index);
}

// Index 0 is Lab, so a cleared form stands at type 1.
void frmTestDept::clearOwnFields() { cmbDepartmentType->setCurrentIndex(0); }

QList<masters::ColumnValue> frmTestDept::ownValues() const {
    return {{QStringLiteral("DeptType"), cmbDepartmentType->currentData().toInt()}};
}

}  // namespace tervian::lab
