#pragma once

#include "programs/lab/catalogue/LabMaster.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace tervian::ui {
class EntryGrid;
class LookupField;
}

namespace tervian::lab {

// "Test Master": the tests the laboratory sells, with their rates, department, sample,
// method, type of test and the parameters of one result; a "MultiProperty" or "Table"
// test carries its properties (sub-tests) in the grid FpsProperty, composed one at a time
// in the sub-test editor and saved as LAB_SubTest rows with the test.
class FrmTestCreate : public LabMasterForm {
    Q_OBJECT
public:
    explicit FrmTestCreate(QWidget* parent = nullptr);

    static masters::MasterConfig masterConfig();
    // The stored words of the type list and of the property types, in their order.
    static const QStringList& typesOfTest();
    static const QStringList& propertyTypes();
    // The grid's columns (the row number is the property's code).
    enum Column { Property, PickList, Culture, Num, Text, Date, Time, Head, Units, FldLen, Dec, Normal, Min, Max,
                  Formula, Rule, Header, Default, ColumnCount };

    bool previewKey(QKeyEvent* event) override;

    // The sub-test editor.
    void ClearGrid();
    bool subTestAddtionvalidation();
    void subTestcntlclear();
    void loadGridDataToCntl(int row);
    void cmdAddsubtest_Click();

protected:
    void buildOwnFields(ui::FieldRows& fields) override;
    QString displayFrom() const override;
    QString qualified(const QString& column) const override;
    QStringList ownDisplayColumns() const override;
    void showOwnFields(const QSqlQuery& row) override;
    void clearOwnFields() override;
    CheckResult ownChecks() override;
    void trimOwnFields() override;
    QList<masters::ColumnValue> ownValues() const override;
    SaveResult saveOwnRows(qint32 code) override;
    SaveResult deleteOwnRows(qint32 code) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasProperties() const;  // the type of test carries properties
    bool writesSubTests() const;
    void CboTypeOfTest_Click();
    void CboTypeOfTest_LostFocus();
    void cboPropertyType_Change();
    void chksubhead_Click();
    void Restore_Enable();
    void applyDepartmentType();
    void NameDisplayDetails();
    void emptyParameters();
    bool handle(const QString& procedure, const std::function<void()>& work);

    QLineEdit* TxtRate = nullptr;
    QLineEdit* txtrate2 = nullptr;
    ui::LookupField* dept = nullptr;
    ui::LookupField* sample = nullptr;
    ui::LookupField* method = nullptr;
    QComboBox* CboTypeOfTest = nullptr;
    QCheckBox* chkisspecial = nullptr;
    QLineEdit* TxtUnits = nullptr;
    QLineEdit* Txtdigits = nullptr;
    QLineEdit* txtdecimals = nullptr;
    QLineEdit* TxtDefaultValue = nullptr;
    QLineEdit* TxtLowerBound = nullptr;
    QLineEdit* TxtUpperBound = nullptr;
    QLineEdit* txtformula = nullptr;
    QLineEdit* txtValidation = nullptr;
    QLineEdit* txttblcaption = nullptr;
    QCheckBox* ChkIsPickList = nullptr;
    QCheckBox* chkIsculture = nullptr;
    QPlainTextEdit* txtNormalValue = nullptr;
    QCheckBox* chksubhead = nullptr;
    QLabel* lblpropertyname = nullptr;
    QLabel* lblpropertytype = nullptr;
    QLineEdit* txtpropertydesc = nullptr;
    QComboBox* cboPropertyType = nullptr;
    QPushButton* cmdAddsubtest = nullptr;
    ui::EntryGrid* FpsProperty = nullptr;

    int EditRow = -1;
    bool NameEntered = false;
    bool sampleForced_ = false;   // the sample was set by an imaging department
    QString typeOnEntry_;         // the type of test when the list got the focus
};

}  // namespace tervian::lab
