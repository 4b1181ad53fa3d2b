#pragma once

#include "platform/ui/Form.h"
#include "programs/lab/invoice/InvoiceRecords.h"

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
// "New") or the loaded one (mode "Edit") through the invoice records.
class frmInvoice : public ui::Form {
    Q_OBJECT
public:
    explicit frmInvoice(QWidget* parent = nullptr);

    static const QString FormName;
    // The grid's columns; the records read 1 to 6 and 11 to 13.
    enum Column { TestName, Dept, Sample, Test, Profile, Rate1, Rate2, Status, LineNo, Removed, Spare, Rate, Qty, Amount };

    QString mode() const { return InvoiceMode; }
    // Puts a saved invoice on the form in mode "Edit"; false when there is none.
    bool showInvoice(qint32 invoiceNo);
    // The entry as an invoice value, its amounts worked out.
    Invoice entered() const;

public slots:
    void btnNew_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnExit_Click();
    void calculateTotalValue();

private:
    bool fnValidation();
    void setMode(const QString& mode);
    void fill(const Invoice& inv);

    QString InvoiceMode = QStringLiteral("New");
    Invoice loaded_;
    QLineEdit* txtBillNo = nullptr;
    QDateEdit* dtpbilldate = nullptr;
    QComboBox* cbosalutation1 = nullptr;
    QLineEdit* txtpatientID = nullptr;
    QLineEdit* txtpatientname = nullptr;
    QLineEdit* txtage = nullptr;
    QComboBox* cbosex = nullptr;
    QLineEdit* txtaddress = nullptr;
    QLineEdit* txtaddress1 = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtTeleNo = nullptr;
    QLineEdit* txtMobileno = nullptr;
    QLineEdit* txtreferedby = nullptr;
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
    QDateEdit* dtpResultDate = nullptr;
    QLabel* lblBilldeleted = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnExit = nullptr;
};

void registerInvoiceForm();

}  // namespace tervian::lab
