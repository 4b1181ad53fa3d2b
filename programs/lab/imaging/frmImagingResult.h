#pragma once

#include "programs/lab/imaging/ImagingResults.h"
#include "programs/lab/vocabulary/LabEntryForm.h"
#include "shared/masters/SaveResult.h"

#include <memory>
#include <optional>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tervian::report {
class Report;
}

namespace tervian::lab {

// What tells the scan result form from the X-ray one.
struct ImagingResultKind {
    QString formName;
    QString caption;
    QString searchTip;
    bool xray = false;
    qint16 printCode = 0;
    QString reportQuery;   // the named query the printed report reads
    QString reportView;    // the view its selection formula names
    bool previewWhileDisabled = false;  // F11 runs Preview whatever the button's state
};
const ImagingResultKind& scanResultKind();
const ImagingResultKind& xrayResultKind();

// The printed reports of the two forms (one each per program run).
std::shared_ptr<report::Report> crpScanResult();
std::shared_ptr<report::Report> crpXrayResult();

// The free-text report of one imaging line of an invoice: the test's template
// paragraphs, rewritten one at a time in the editor and stored with F8, saved as a
// result entry that marks its invoice line, found again, changed and printed.
class frmImagingResult : public LabEntryForm {
    Q_OBJECT
public:
    explicit frmImagingResult(const ImagingResultKind& kind, QWidget* parent = nullptr);

    // Adding or changing a document; nothing while one is only shown (searched, viewed).
    std::optional<masters::DocumentMode> mode() const { return mode_; }
    bool previewKey(QKeyEvent* event) override;

    // Loads a saved report of the login's year; false when there is none.
    bool FetchResultEntry(qint32 entryNo);
    // Appends the template paragraphs of the shown test for the shown sex.
    void displayRecords();
    // Shows the active paragraph in the editor.
    void displayData();
    // Moves on to the next paragraph and shows it.
    void gridSetFocus();
    void fnCleartext();

protected:
    void formLoaded() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnNew_Click();
    void btnSearch_Click();
    void btnSave_Click();
    void btnPreview_Click();
    void btnPrint1_Click();
    void printReport(bool toPrinter);
    bool ValidateRecord();
    void storeEditorText();
    void showReport(const ImagingReport& report);
    ImagingReport reportOnForm() const;
    void showPreviewNumber();
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);

    const ImagingResultKind& kind_;
    QLineEdit* txtBillno = nullptr;
    QLineEdit* txtInvoiceNo = nullptr;
    QDateEdit* dtpInvoiceDate = nullptr;
    QDateEdit* DtpEntryDate = nullptr;
    QLineEdit* txtname = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtTestCode = nullptr;
    QLineEdit* txtTestName = nullptr;
    QLineEdit* txtInvoiceLineNo = nullptr;
    QLineEdit* txtsampleNo = nullptr;
    QTableWidget* sprDetails = nullptr;
    QPlainTextEdit* rtxtDetails = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnPrint1 = nullptr;
    QPushButton* btnExit = nullptr;

    std::optional<masters::DocumentMode> mode_ = masters::DocumentMode::Add;
    qint32 entryNo_ = 0;
    qint16 invoiceYear_ = 0;
    QString textAtFocus_;
    std::optional<QString> shownStamp_;  // what the saved report shown held when it was read
    int currentRow_ = 0;
    bool gridLeft_ = false;
    bool askingForF8_ = false;
};

void registerImagingResultForms();

}  // namespace tervian::lab
