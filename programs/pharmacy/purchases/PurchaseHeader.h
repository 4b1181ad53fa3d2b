#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tervian::ui {
class LookupField;
}

namespace tervian::pharma {

struct Purchase;

// The header every purchase document shares: its number, payment type, supplier with its
// ledger, the supplier's invoice number, amount and date, the due date and remarks.
class PurchaseHeader : public QObject {
    Q_OBJECT
public:
    // Builds the fields in a frame "fraHeader" of the form. Against an order the header
    // also shows the order's number and date, takes its supplier from the order (no
    // supplier search or quick-add) and leaves the invoice number to the form's own check.
    explicit PurchaseHeader(QWidget* form, bool againstOrder = false);

    QGroupBox* frame() const { return frame_; }

    // Empties the fields: Credit, no supplier, dates today.
    void clear();
    // Puts in the supplier marked default, if any; the field is a tab stop only without one.
    void putDefaultSupplier();
    // Shows a stored supplier with its ledger.
    void showSupplier(qint32 supplierCode);
    // Shows an order's supplier with the ledger given.
    void showSupplier(qint32 supplierCode, const QString& name, qint32 ledgerCode);
    // Locks or opens the fields; the number opens only for a change. The payment type
    // stays open, except against an order.
    void lock(bool locked, bool numberOpen = false);

    qint32 supplierCode() const;
    qint32 ledgerCode() const { return ledgerCode_; }
    bool isCash() const;

    // The first header check a purchase fails, in the words the user is told, with the
    // field to go back to (none: the line fields); empty when the header passes. The
    // shown purchase (number, company, year) may keep its own invoice number.
    struct Refusal {
        QString text;
        QWidget* field = nullptr;
    };
    Refusal refusal(const Purchase& shown, const QString& netAmountText, int lineCount) const;

    QLineEdit* txtPurchaseno = nullptr;
    QComboBox* cboPayment = nullptr;
    ui::LookupField* supplier = nullptr;
    QLineEdit* txtSupplier = nullptr;
    QLineEdit* txtInvoiceNo = nullptr;
    QLineEdit* txtInvoiceAmt = nullptr;
    QDateEdit* dtpInvoicedt = nullptr;
    QLabel* lblInvdt = nullptr;
    QDateEdit* DTPDueDt = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QLineEdit* txtOrderno = nullptr;     // against an order only
    QDateEdit* dtpOrderdate = nullptr;  // against an order only

private:
    void supplierPicked();

    QGroupBox* frame_ = nullptr;
    qint32 ledgerCode_ = 0;
    bool againstOrder_ = false;
};

}  // namespace tervian::pharma
