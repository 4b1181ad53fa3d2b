#pragma once

#include "platform/ui/Form.h"
#include "programs/lab/invoice/InvoicePrint.h"
#include "programs/lab/invoice/InvoiceRecords.h"
#include "runtime/ReportLogon.h"
#include "shared/masters/SaveResult.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::lab {

// "Invoice": the laboratory counter's invoice. The patient and the referring doctor, the
// test lines on the grid, the amounts and the payment; Save writes a new invoice (mode
// Add) or the loaded one (mode Change) through the invoice records. Search and View
// find a saved invoice; print, preview, the text bill, SMS and e-mail act on the invoice
// shown.
class frmInvoice : public ui::Form {
    Q_OBJECT
public:
    explicit frmInvoice(QWidget* parent = nullptr);

    static const QString FormName;
    // The grid's columns; the records read 1 to 6 and 11 to 13.
    enum Column { TestName, Dept, Sample, Test, Profile, Rate1, Rate2, Status, LineNo, Removed, ProfileDept, Rate, Qty, Amount };

    // Adding or changing a document; nothing while one is only shown (searched, viewed).
    std::optional<masters::DocumentMode> mode() const { return InvoiceMode; }
    // Puts a saved invoice on the form in mode Change; false when there is none.
    bool showInvoice(qint32 invoiceNo);
    // The entry as an invoice value, its amounts worked out.
    Invoice entered() const;
    // The text bill of the invoice shown, as it would print now.
    InvoiceTextBill textBill() const;
    // The number the invoice SMS goes to: the stored invoice's, or the one just saved.
    QString invoiceMobileNo() const { return InvoiceMobileNo; }

    bool previewKey(QKeyEvent* event) override;

public slots:
    void btnNew_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnSearch_Click();
    void btnView_Click();
    void btnPrint1_Click();
    void btnPreview_Click();
    void btnPrint_Click();
    void cmdSendSMS_Click();
    void cmdSendEmail_Click();
    void cmdResultEntry_Click();
    void btnExit_Click();
    void calculateTotalValue();
    void FetchTest();
    void PicPatient_Click();
    void picReferedBy_Click();
    void cmdArea_Click();
    // The area's quick-add: an area saved in its master is shown as a pick of it is.
    void btnArea_Click();
    // Shows the area with its city, telephone code and state.
    void showArea(qint32 code);
    void cmdLab_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fnValidation();
    void fnEnableCtls();
    void RestoreDefaultDoctor();
    void fillTitles();
    void setMode(std::optional<masters::DocumentMode> mode);
    void fill(const Invoice& inv);
    void displayRecords();
    void gridDeleteKey();
    void deleteRow(int row);
    void openByName(const QString& name);
    bool findInvoiceFirst();
    runtime::ReportRun reportRun();
    void sendByEmail();
    void PRINT_REPORT();
    void patientTypeRules();
    void patientTypeLeft();
    void billTypeRules();
    void printOrPreview(bool toPrinter);

    std::optional<masters::DocumentMode> InvoiceMode = masters::DocumentMode::Add;
    QString InvoiceMobileNo;
    qint32 lastSaved_ = 0;  // the invoice this window saved last, which Enter Result opens on
    bool reportFromFile_ = false;
    QString reportFileName_;
    Invoice loaded_;
    QLineEdit* txtBillNo = nullptr;
    QDateEdit* dtpbilldate = nullptr;
    QComboBox* cbopatienttype = nullptr;
    QLineEdit* txtIPno = nullptr;
    QComboBox* cbosalutation1 = nullptr;
    QLineEdit* txtpatientID = nullptr;
    QLineEdit* txtpatientname = nullptr;
    QPushButton* PicPatient = nullptr;
    QLineEdit* txtage = nullptr;
    QComboBox* cbosex = nullptr;
    QLineEdit* txtaddress = nullptr;
    QLineEdit* txtaddress1 = nullptr;
    QPushButton* cmdArea = nullptr;
    QPushButton* btnArea = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtTeleNo = nullptr;
    QLineEdit* txtMobileno = nullptr;
    QLineEdit* txtreferedby = nullptr;
    QPushButton* picReferedBy = nullptr;
    QLineEdit* txtLabname = nullptr;
    QPushButton* cmdLab = nullptr;
    QCheckBox* chkSavePatient = nullptr;
    ui::EntryGrid* fpsInvoiceGrid = nullptr;
    QLineEdit* txtTotalAmt = nullptr;
    QLineEdit* txtconcessionPercent = nullptr;
    QLineEdit* txtconcession = nullptr;
    QLineEdit* txtOtherCharge = nullptr;
    QLineEdit* txtNetAmt = nullptr;
    QLineEdit* txtRecdAmt = nullptr;
    QLineEdit* txtbalance = nullptr;
    QComboBox* cboBillType = nullptr;
    QLineEdit* txtChequeno = nullptr;
    QLineEdit* txtcardNo = nullptr;
    QDateEdit* dtpChequedt = nullptr;
    QDateEdit* dtpResultDate = nullptr;
    QLabel* lblBilldeleted = nullptr;
    QLabel* lblresultstatus = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnView = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnPrint1 = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* cmdSendEmail = nullptr;
    QPushButton* cmdSendSMS = nullptr;
    QPushButton* cmdResultEntry = nullptr;
    QPushButton* btnExit = nullptr;
};

void registerInvoiceForm();

}  // namespace tervian::lab
