#pragma once

#include "platform/db/AmountRange.h"
#include "platform/db/Money.h"
#include "runtime/Vouchers.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace tervian::ip {

// The window's entries a refusal of a receipt's save names.
namespace ReceiptFields {
inline const QString Patient = QStringLiteral("txtcode");
inline const QString Amount = QStringLiteral("txtAmountRec");
}  // namespace ReceiptFields

// The amount received: an amount box, more than 0; the window's words for any other.
inline constexpr db::AmountRange ReceiptAmounts = db::BoxAmounts.aboveZero();
inline const QString InvalidAmount = QStringLiteral("Enter valid amount ");

// The pay types of a receipt, in the order of the list.
inline const QStringList ReceiptPayTypes{QStringLiteral("Cash"), QStringLiteral("Cheque/DD"),
                                         QStringLiteral("Credit Card")};

// An advance receipt of an admission as it is saved and read back.
struct IPReceipt {
    qint32 receiptNo = 0;
    qint16 yearCode = 0;
    QDate receiptDate;
    qint32 patientCode = 0;
    QString payType = QStringLiteral("Cash");
    db::Money amount;
    QString ipNo;
    QString cardChequeNo, chequeDate, issuedBy, remarks;
    qint32 vchNo = 0;

    // The ledger the window told the user it would debit. Not stored, and not read by the
    // saves: they debit cash, or the accounts' bank ledger for another pay type, found
    // inside their own transaction.
    qint32 receiptLedger = 8;

    // Read with the receipt for its display.
    QString patientName, age, gender, doctorName;
    QDateTime admittedAt;
    qint32 ledgerCode = 0;  // the ledger of the receipt's own stay
};

// The narration of a new receipt's voucher, and of one changed afterwards.
QString receiptNarration(const IPReceipt& receipt);
QString changedReceiptNarration(const IPReceipt& receipt);

// Why the receipt cannot be saved as it stands, in the order the form checks; empty
// when it can.
QString receiptRefusal(const IPReceipt& receipt);

// The one save of a new receipt (the window's, the tests' and the benchmarks'): in a
// transaction of its own it takes the next number under the numbering lock of IP_Receipt
// and writes the row and, last, its voucher (cash or bank debited, the stay's ledger
// credited). A receipt receiptRefusal refuses, a stay without a ledger or with a live
// final bill is refused (db::SaveRefused). Returns the number.
qint32 Save_NewIPReceipt(IPReceipt& receipt);

// Writes a changed receipt back (amount, pay details, remarks) with its voucher, posted
// on the ledger of the receipt's own stay, in the receipt's own year. False when the
// receipt is no longer there, or is deleted at another counter while this one writes it.
bool Update_IPReceipt(IPReceipt& receipt);

// Removes the receipt of the year and its voucher in one transaction; false when the
// receipt is no longer there (removed at another counter first).
bool Delete_IPReceipt(qint32 receiptNo, qint16 yearCode);

// The receipt of the login's company in the year.
std::optional<IPReceipt> Load_IPReceipt(qint32 receiptNo, qint16 yearCode);

}  // namespace tervian::ip
