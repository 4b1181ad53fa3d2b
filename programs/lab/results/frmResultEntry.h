#pragma once

#include "platform/ui/Form.h"
#include "programs/lab/results/ResultRecords.h"
#include "shared/masters/SaveResult.h"

#include <QPointer>
#include <functional>
#include <optional>

class QCheckBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tervian::resultcontrols {
class MultiProperty;
class TervianTable;
}  // namespace tervian::resultcontrols

namespace tervian::lab {

// "  Result Entry": the results of the tests of one laboratory invoice. New picks the
// invoice and lists its tests awaiting results; picking a test opens the entry of its
// input type (a number within limits, a text); the values gather in the results grid,
// and Save writes the entry (mode Add) or rewrites the shown one (mode Change) through
// the result records. Preview prints it, SMS and e-mail send it to the patient.
class frmResultEntry : public ui::Form {
    Q_OBJECT
public:
    explicit frmResultEntry(QWidget* parent = nullptr);

    static const QString FormName;
    // The tests grid, the results grid and the table grid, by column (from 0).
    enum TestColumn { TSelect, TMod, TTest, TTestName, TSampleNo, TSample, TModval, TRemarks, TLineNo, TestColumns };
    enum FinalColumn { FMod, FTest, FResult, FProperty, FModval, FSampleNo, FTestName, FPropertyName, FNormal, FLineNo,
                       FinalColumns };
    enum TableColumn { GTest, GRef1, GRef5 = GRef1 + 4, GProperty, GLineNo, GNormal, GSampleNo, GResult, GRowHeader,
                       GHeader1, GHeader5 = GHeader1 + 4, GCaption, TableColumns };

    // Adding or changing a document; nothing while one is only shown (searched, viewed).
    std::optional<masters::DocumentMode> mode() const { return mStrButton; }
    // The entry on the form as the records save it.
    ResultEntry entered() const;
    // The patient the result goes to (by e-mail) and the mobile number (by SMS).
    qint32 patientId() const { return mlngPatientID; }
    QString mobileNo() const { return mobileNo_; }

    bool previewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // New, for the results of the invoice the invoice window shows: that invoice taken in
    // place of the picker's choice (the picker opens when it has no test awaiting a result
    // or is no longer there).
    void enterResultsOf(qint32 invoiceNo);

    // The text result report of the invoice on the form, sent to the text printer; the
    // tests chosen (none: every test) are those printed.
    void PRN(const QVector<qint32>& selectedTests = {});
    // The result report in the template of a style option of frmLabReport.
    void PrintPreview(int option, bool withReference = false);

public slots:
    void btnNew_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnSearch_Click();
    void btnPreview_Click();
    void btnExit_Click();
    void CmdSearchDoctor_Click();
    void chkOtherLab_Click();
    void cmdSendSMS_Click();
    void cmdSendEmail_Click();

private:
    void Form_Load();
    void ClearAllControls();
    void LockAllControls(bool lock);
    void ClearGrid();
    void ClearGTTestGrid();
    bool ValidateRecord();
    bool ValidateGTTest() const;
    void FetchInvoice();
    void FetchInvoiceDetail(const QString& invoiceText);
    void DisplayTest(const QVector<InvoiceTest>& tests);
    void FetchResultSearch();
    void displayRecords(const SavedEntry& entry);
    void DisplayGridDetails(const QVector<SavedLine>& lines);
    void Edit();
    void RestoreCustMobileNo();
    void showSaved(qint32 entryNo);
    // Runs a save; a refusal of its rules is told and its field takes the focus: true then.
    bool refusedSave(const std::function<void()>& save);

    // Value entry.
    void FetchTestDataType(const QString& testCode);
    void FetchPropertyforTest(const QString& testCode);
    void removePropertyObject();
    void removeTableObject();
    void TxtResult_KeyDown();
    // True when the key (a character or a paste) would go past the test's Digits: told.
    bool digitsCut(const QKeyEvent& event);
    void TxtText_KeyDown(int key);
    void FetchPickList(qint16 propertyNo, const QString& caption);
    void FetchCulturePickList(qint16 propertyNo, const QString& caption);

    // Multi-property and table tests, through the property and table controls.
    void DisplayPropertyinGrid();
    void DisplayTablePropertyInGrid();
    void mPropertyObject_Click();
    void mPropertyObject_pickListClick(qint16 index, qint16 propertyCode, const QString& testcode,
                                       const QString& caption);
    void mPropertyObject_culturePickList(qint16 index, qint16 propertyCode, const QString& testcode,
                                         const QString& caption);
    void mPropertyObject_validationData(const QString& formulaList, bool Isvalidation);
    void mTableObject_Click();
    void mTableObject_pickListClick(qint16 index, qint16 propertyCode, const QString& testcode, const QString& caption);
    void mTableObject_culturePickList(qint16 index, qint16 propertyCode, const QString& testcode,
                                      const QString& caption);
    void mTableObject_validationData(const QString& formulaList, bool Isvalidation);
    struct BoxLists;
    using PickHandler = void (frmResultEntry::*)(qint16, qint16, const QString&, const QString&);
    template <typename Control, typename Cells>
    void addControl(Control& control, const QString& name, const QSize& size, const Cells& captions,
                    const Cells& data, const BoxLists& lists, void (frmResultEntry::*click)(), PickHandler pick,
                    PickHandler culture, void (frmResultEntry::*validation)(const QString&, bool));
    // Evaluates a formula or rule for a control and answers it through setResultFormula.
    template <typename Control>
    void answerExpression(Control* control, const QString& procedure, const QString& expression, bool rule);
    bool checkIsAlready(qint16 propertyCode, const QString& value, qint32 lineNo);
    int find_duplicate(const QString& propertyName, const QString& value) const;
    bool checkIsTableAlready(qint16 propertyCode, const QStringList& values, qint32 lineNo,
                             const QStringList& headers);
    QString get_valueTable(const QString& testCode, qint16 propertyCode) const;
    int putTestLine();
    // The table grid's rows as the save writes them.
    QVector<TableResultRow> UpdateGTTest() const;
    // Fills the table grid from the rows saved with the entry; false when none came back.
    bool LoadTableData(const QVariant& entryNo);

    // The grids.
    void FpsTest_GotFocus();
    void FpsTest_KeyDown(int key);
    void FpsTest_ButtonClicked(int row, int column);
    void FpsFinal_KeyDown(int key);
    QString get_value(qint32 testCode, const QString& propertyName) const;
    int findResultRow(qint32 testCode) const;
    int appendResultRow();
    void remove_from_final(qint32 testCode);
    void deletetest(const QString& testCode);
    int dataRows(const QTableWidget& grid, int keyColumn) const;
    QString cell(const QTableWidget& grid, int row, int column) const;
    void setCell(QTableWidget& grid, int row, int column, const QString& text);
    void moveToNextTest(int column);

    // Printing.
    void Crystal_Report_Print(const QString& fileName);
    bool printEntry(bool fromFile, const QString& templateOrFile, int option, bool withReference = false);
    void afterViewer();

    std::optional<masters::DocumentMode> mStrButton;
    QString shownStamp_;  // what the saved entry shown held when it was read
    QString caption_;
    int status = 0;
    QString gblInvoicedtl_line_no;
    qint16 invoiceYear_ = 0;
    qint32 carriedInvoice_ = 0;  // the invoice New takes without the picker, while it runs
    qint32 mlngPatientID = 0;
    QString mobileNo_;
    QVector<qint32> removedTests_;
    bool emailMode_ = false;
    int mbytIsPickList = 0;
    // The test being entered.
    QString mstrInputType;
    double minValue_ = 0;
    double maxValue_ = 0;
    int fieldLength_ = 0;
    int decimalPoints_ = 0;
    // The multi-property and table controls while one is on the form.
    QVector<TestProperty> mRsProperties;
    QPointer<resultcontrols::MultiProperty> mPropertyObject;
    QPointer<resultcontrols::TervianTable> mTableObject;
    QString mstrTableCaption;

    QLineEdit* TxtEntryNo = nullptr;
    QDateEdit* DtpEntryDate = nullptr;
    QLineEdit* TxtInvNo = nullptr;
    QPushButton* CmdSearchDoctor = nullptr;
    QDateEdit* DtpInvDate = nullptr;
    QLineEdit* TxtPatientName = nullptr;
    QLineEdit* TxtAge = nullptr;
    QLineEdit* Txtsex = nullptr;
    QLineEdit* txtRefDoctor = nullptr;
    QLineEdit* TxtLabInchargeID = nullptr;
    QLineEdit* TxtLabIncharge = nullptr;
    QPushButton* cmdLabIncharge = nullptr;
    QCheckBox* chkOtherLab = nullptr;
    QGroupBox* fraOtherlab = nullptr;
    QLineEdit* txtLabName = nullptr;
    QDateTimeEdit* dtSentDate = nullptr;
    QDateTimeEdit* dtpResultDate = nullptr;
    QWidget* mainframe = nullptr;
    QLineEdit* TxtTestCode = nullptr;
    QLineEdit* TxtTestName = nullptr;
    QLineEdit* TxtSampleNo = nullptr;
    QLineEdit* txtsample = nullptr;
    QLabel* LblTestCode = nullptr;
    QLabel* LblTestName = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* FraNumeric = nullptr;
    QLineEdit* TxtResult = nullptr;
    QGroupBox* FraText = nullptr;
    QPlainTextEdit* TxtText = nullptr;
    QWidget* propertyHost_ = nullptr;  // where the property and table controls go
    QTableWidget* FpsTest = nullptr;
    QTableWidget* fpsFinal = nullptr;
    QTableWidget* fpsTable = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* cmdSendSMS = nullptr;
    QPushButton* cmdSendEmail = nullptr;
    QPushButton* btnExit = nullptr;
};

// Registers the window and the named queries of result entry.
void registerResultEntryForm();

}  // namespace tervian::lab
