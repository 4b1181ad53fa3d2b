#pragma once

#include "platform/ui/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace tervian::lab {

// The result and delivery status of one invoice, opened from the invoice form for the
// invoice it shows: patient and payment details, one line per test (and result
// property) with its result, and the delivered box, stored by Esc in the list.
class Result_status : public ui::Form {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Result_status");

    // Loads the invoice of the number (the invoice form's number box) and year; a
    // failure while loading reaches the caller.
    Result_status(const QString& invoiceNo, qint16 invoiceYear, QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;

    // Stores the delivered box on the invoice's result entries (right 3), then closes.
    void storeDelivered();

    QLineEdit *txtinvoiceno = nullptr, *txtpatientname = nullptr, *txtage = nullptr, *txtsex = nullptr,
              *txtinvdate = nullptr, *txtref = nullptr, *txtresulttime = nullptr, *txttotal = nullptr,
              *txtother = nullptr, *txtdiscount = nullptr, *txtreceived = nullptr, *txtdue = nullptr;
    QCheckBox* ISDELIVERED = nullptr;
    QLabel* lblBilldeleted = nullptr;
    QTableWidget* resultgrid = nullptr;

private:
    void Form_Load();

    qint32 invoiceNo_ = 0;
    qint16 invoiceYear_ = 0;
    bool loaded_ = false;
};

// Shows the status list modally for the invoice form's invoice of the number and year.
void showResultStatus(QWidget* invoiceForm, const QString& invoiceNo, qint16 invoiceYear);

}  // namespace tervian::lab
