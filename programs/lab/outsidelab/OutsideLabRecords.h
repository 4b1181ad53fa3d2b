#pragma once

// What the outside laboratories' forms read and write: a laboratory's test rates, the
// invoices waiting for its results, the payments settled with it, the hand-over of an
// invoice's results and the status list of one invoice. Every statement runs on the
// program's connection with its values bound; every write is one transaction.

#include "platform/db/Money.h"
#include "platform/db/SaveOutcome.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tervian::lab {

// The outside laboratory in hand (0 none): the master sets it to the laboratory it
// shows, the rate form to the laboratory handed to it, the invoice to the one picked.
qint32& OtherLabCode();

// ---- test rates ----

struct OutsideRate {
    qint32 testCode = 0;
    QString testName;
    db::Money normalRate;
    db::Money outsideRate;  // 0: the laboratory has no rate for the test
};

// Every active test with the laboratory's rate for it (0 without one), by name.
std::vector<OutsideRate> loadOutsideRates(qint32 labCode);

// Replaces the laboratory's rates of the listed tests in one transaction: a rate above
// 0 is stored, 0 removes the test's rate. Tests not listed (inactive ones) keep theirs.
// The laboratory and each test rated are held to the commit: one removed meanwhile
// refuses the save (db::SaveRefused naming it, nothing written).
void saveOutsideRates(qint32 labCode, const std::vector<OutsideRate>& rates);

// ---- results received ----

// An invoice of an outside laboratory whose result has not come back.
struct PendingResult {
    qint16 companyCode = 0;
    qint16 yearCode = 0;
    qint32 invoiceNo = 0;
    QString patientName;
    QDate invoiceDate;
};

// The laboratory's live invoices whose result is pending, every year and company.
std::vector<PendingResult> loadPendingResults(qint32 labCode);

// Marks the listed invoices received on their dates in one transaction; the number
// of invoices marked. Each names its invoice by company, year and number.
int markResultsReceived(const std::vector<std::pair<PendingResult, QDate>>& received);

// ---- payments ----

struct PaymentLine {
    qint32 entryNo = 0;
    qint32 invoiceNo = 0;
    qint16 invoiceYear = 0;
    QDate invoiceDate;
    db::Money netAmount;
    db::Money paidAmount;  // received on the invoice so far
    db::Money balance;     // the invoice's due amount as listed
    db::Money payAmount;   // paid now; 0 lines are not stored
};

struct Payment {
    qint16 companyCode = 0;
    qint16 yearCode = 0;
    qint32 paymentNo = 0;
    qint32 paymentId = 0;
    QDate paymentDate;
    qint32 labCode = 0;
    QString labName;
    qint16 payMode = 2;  // 2 cash, 3 cheque
    db::Money totalAmount;
    QString chequeNo;
    qint32 billCount = 0;
    QDate chequeDate;
    QString remarks;
    std::vector<PaymentLine> lines;
};

inline const QString PayAboveBalance = QStringLiteral("Amount paid should not be greater than the balance amount");
inline const QString PayNegative = QStringLiteral("Amount paid should not be less than zero");
// The refusal of a payment to a laboratory that is not there (removed since it was picked).
inline const QString InvalidLab = QStringLiteral("Invalid Lab");
// The refusal of a change of a payment removed at another counter meanwhile.
inline const QString PaymentRemoved =
    QStringLiteral("This payment was removed at another counter meanwhile: pick it again. Nothing was saved.");
// The refusal of a take-back from an invoice whose received amount no longer holds it.
inline QString invoiceChanged(qint32 invoiceNo) {
    return QStringLiteral("Invoice %1 was changed at another counter meanwhile: pick the payment again. "
                          "Nothing was saved.")
        .arg(invoiceNo);
}

// True when rates, invoices or payments name the outside laboratory: then it stays (asked
// again by the master's delete inside its transaction).
bool otherLabReferenced(qint32 labCode);

// True when the outside laboratory of the code is there under the name shown (trimmed, any case).
bool labNamed(qint32 labCode, const QString& name);
// True when an outside laboratory of the code is there, under whatever name.
bool labExists(qint32 labCode);

// The laboratory's live invoices with an amount due (the paid ones left out), newest
// first: one line each, nothing to pay yet.
std::vector<PaymentLine> loadLabDues(qint32 labCode);

// The number the next payment of the login's company and year would get (shown only).
qint32 nextPaymentNo();

// Saves a new payment in one transaction: its number by Get_MaxNo under the table's
// lock, the id the database gave the header, the lines, and each line's amount added
// to its invoice's received amount and taken from its due amount and its balance
// (BillDue), checked on the invoice's row as it is changed. The total stored is the sum
// of the lines. Fills paymentNo, paymentId and totalAmount. Refused (db::SaveRefused,
// nothing stored) for an amount the invoice cannot take (negative, above what it still
// owes as a whole, or an invoice that is not the laboratory's), or for a laboratory that
// is not there (runtime::removedMasterText, at the laboratory's box; its row held to the
// commit).
void savePayment(Payment& payment);

// Replaces the payment of its number and id in one transaction: its stored lines taken
// back from their invoices first, then the header and the new lines applied, checked as
// a new payment's. PaymentRemoved when it is no longer stored.
void updatePayment(const Payment& payment);

// Removes the payment of the number and id, its lines taken back from their invoices,
// its header's row taken first. False, with nothing changed, when it is not stored
// (removed at another counter meanwhile).
bool deletePayment(qint32 paymentNo, qint32 paymentId);

// The payment of the number and id with its lines (a line whose invoice is gone is
// left out), or none.
std::optional<Payment> loadPayment(qint32 paymentNo, qint32 paymentId);

// ---- result delivery ----

struct DeliveryLine {
    qint32 testCode = 0;
    QString testName;
    QString deliveryDate;  // "dd/MM/yyyy"
    bool delivered = false;
    QString receivedBy;
    QString givenBy;
};

struct DeliveryInvoice {
    qint32 invoiceNo = 0;
    qint16 invoiceYear = 0;
    QDate invoiceDate;
    QString patientName;
    bool saved = false;  // the lines are the stored delivery, not the invoice's tests
    std::vector<DeliveryLine> lines;
};

// The delivery of the invoice (company of the login, the invoice's year and number):
// its stored rows when it has any, else the invoice's tests dated today. None when the
// invoice does not exist.
std::optional<DeliveryInvoice> loadDelivery(qint32 invoiceNo, qint16 invoiceYear);

// The refusals of a delivery whose invoice is no longer what the window loaded.
inline const QString DeliveryInvoiceRemoved =
    QStringLiteral("This invoice was removed at another counter: nothing was saved.");
inline QString deliveryTestNotOnInvoice(const QString& test, qint32 invoiceNo) {
    return QStringLiteral("The test %1 is not on invoice %2 any more: open the invoice again. Nothing was saved.")
        .arg(test.trimmed(), QString::number(invoiceNo));
}

// Replaces the invoice's stored delivery by the lines, in one transaction. The invoice and
// its tests are read under the transaction: an invoice that is not there, or a line whose
// test is not on it, is refused (db::SaveRefused); each line keeps the catalogue's name of
// its test, whatever name the caller gives.
void saveDelivery(qint32 invoiceNo, qint16 invoiceYear, const std::vector<DeliveryLine>& lines);

// Removes the invoice's stored delivery.
void deleteDelivery(qint32 invoiceNo, qint16 invoiceYear);

// ---- result status ----

struct ResultStatusLine {
    qint32 lineNo = 0;
    QString testName;
    QString status;  // "Entered" or "NOT ENTERED"
    QString property;
    QString result;  // the value, a blank and the unit
    QString range;
};

struct ResultStatus {
    qint32 invoiceNo = 0;
    qint16 invoiceYear = 0;
    QString patientName, age, sex, doctorName;
    QDate invoiceDate;
    QDate resultDate;
    db::Money total, otherCharges, discount, received, due;
    bool delivered = false;
    bool active = true;
    std::vector<ResultStatusLine> lines;
};

// The status of the invoice of the login's company, the year and the number, or none.
std::optional<ResultStatus> loadResultStatus(qint32 invoiceNo, qint16 invoiceYear);

// Stores the delivered flag on the result entries of that invoice only; the entries changed.
int storeDelivered(qint32 invoiceNo, qint16 invoiceYear, bool delivered);

}  // namespace tervian::lab
