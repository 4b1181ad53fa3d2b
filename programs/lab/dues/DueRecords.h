#pragma once

// The laboratory's due receipts (LABDUEENTY): a payment, a concession or both taken
// later against the balance of an invoice. A receipt is saved together with its effect
// on the invoice and deleted together with it; it is never changed.

#include "platform/db/Money.h"
#include "platform/db/SaveOutcome.h"

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>

namespace tervian::lab {

// The receipts' number series of Lab_Serialkey.
constexpr qint32 DueReceiptSeries = 103;

// The invoice a receipt is taken against, as the due collection shows it.
struct InvoiceDue {
    qint32 InvoiceNo = 0;
    qint16 YearCode = 0;  // the invoice's financial year
    QDate InvoiceDate;
    qint32 PatientID = 0;
    QString Salutation1;
    QString PatientName;
    QString PatientAGE;
    QString PatientSex;
    QString Phone;
    QString MobileNo;
    QString DoctorName;
    db::Money billdue;  // what the invoice still owes (a missing value is 0)
};

// One due receipt.
struct DueReceipt {
    qint32 EntryNo = 0;    // 0 until saved
    qint16 Yearcode = 0;   // the year the receipt was taken in; set by the save
    qint16 RefLabInvoiceYearCode = 0;
    QDate EntryDate;
    qint32 InvoiceNo = 0;
    QDate InvoiceDate;
    db::Money DueAmount;        // the invoice's due before the receipt
    db::Money totalConcession;  // given with the receipt
    db::Money Rcvdamount;       // received
    db::Money BillDue;          // left after the receipt
    QString payMode = QStringLiteral("Cash");
    QString ChequeNo;
    QDate ChequeDate;
    QString CreditCardNo;
};

// The messages of the checks before a save.
namespace DueMessages {
inline const QString NoDue = QStringLiteral("Invoice Due amount >0");
inline const QString NothingEntered = QStringLiteral("Concession or Received Amount is Mandatory ");
inline const QString ConcessionAboveDue = QStringLiteral("Concession amount must be < due amount");
inline const QString ReceivedAboveDue = QStringLiteral("Received Amount > Due amount ");
inline const QString NoChequeNo = QStringLiteral("Cheque No is Empty");
// Told by the save and the delete when another counter changed the invoice first.
inline const QString NothingOwed =
    QStringLiteral("This invoice owes nothing now: it was settled at another counter meanwhile. Pick it again.");
inline const QString InvoiceRemoved =
    QStringLiteral("This invoice was removed at another counter meanwhile: pick it again. Nothing was saved.");
inline const QString ReceiptRemoved =
    QStringLiteral("This receipt was removed at another counter meanwhile: nothing was removed here.");
inline const QString ChangedMeanwhile =
    QStringLiteral("This invoice's dues were changed at another counter meanwhile: pick the receipt again. "
                   "Nothing was removed.");
}  // namespace DueMessages

// The first check a receipt fails, and the box that takes the focus; an empty message
// when it may be saved. The balance is the due less received and concession.
struct DueCheck {
    QString message;
    QString field;
    bool operator==(const DueCheck&) const = default;
};
DueCheck checkDueReceipt(const DueReceipt& receipt);

// The balance a receipt leaves: the due less received and concession.
db::Money balanceAfter(const DueReceipt& receipt);

// The invoice of the login's company with that number and year; nothing without one.
std::optional<InvoiceDue> loadInvoiceDue(qint32 invoiceNo, qint16 yearCode);

// A saved receipt with the invoice it settled: the receipt of the login's company,
// its year and number, paired with its invoice through RefLabInvoiceYearCode, so a
// receipt taken in a later year than its invoice is found. Nothing when either is
// missing or the receipt belongs to another invoice number.
struct ShownReceipt {
    InvoiceDue invoice;
    DueReceipt receipt;
};
std::optional<ShownReceipt> loadDueReceipt(qint32 invoiceNo, qint32 entryNo, qint16 receiptYear);

// Thrown by the save when the invoice no longer owes what the receipt takes (another
// counter collected it meanwhile) or is gone; nothing was written. Its own kind of
// refusal: the window tells it as a notice at the received amount, the stay's as a fault.
class DueRefused : public db::SaveRefused {
public:
    explicit DueRefused(const QString& message, const QString& field = QStringLiteral("txtRecdAmt"))
        : db::SaveRefused(message, field) {}
};

// Saves a new receipt of the login's company and year in one transaction: its number
// from series 103, the invoice's row taken, the receipt row, and the invoice's billdue,
// DueAmount, duepayment, dueconcession and NetAmount moved by its amounts, applied only
// while what the invoice owes (its balance, and its net less everything received at the
// invoice, from its outside laboratory and by due receipts) still covers them; then the
// counter. The receipt's due before it and the invoice's date are the invoice's, read
// under its lock (the caller's are not stored), and the receipt's checks
// (checkDueReceipt) are made on them. Any failure leaves nothing. The number, year,
// due and balance go into the receipt. A receipt on an in-patient's invoice whose stay is finally billed
// is refused (db::SaveRefused, checked under the stay's row after the number).
void saveDueReceipt(DueReceipt& receipt);

// Deletes a saved receipt of the login's company in one transaction and gives its
// amounts back to the invoice it settled (its RefLabInvoiceYearCode), with the amounts
// stored in the receipt, not those a form shows. The receipt's row is taken first: false
// when there is no such receipt (removed at another counter meanwhile);
// db::SaveRefused when its invoice is an in-patient's on a finally billed stay.
bool deleteDueReceipt(qint32 entryNo, qint16 receiptYear);

}  // namespace tervian::lab
