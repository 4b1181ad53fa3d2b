#pragma once

// Customer receipts against pharmacy sales bills left with a due: a receipt raises the
// bills' DueReceived and posts a "Receipt" voucher, a change counts its old amounts back
// and posts again, a delete takes both out. Every write is one transaction.

#include "platform/db/Money.h"
#include "platform/db/SaveOutcome.h"
#include "runtime/Vouchers.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tervian::pharma {

inline const QString CashMode = QStringLiteral("Cash");
inline const QString ChequeMode = QStringLiteral("Cheque");
inline const QString OverBalance = QStringLiteral("Amount received should not be greater than the balance amount");
inline const QString NothingReceived = QStringLiteral("Received amount should be greater than zero");
inline const QString InvalidBank = QStringLiteral("Invalid bank details");
// A bill no longer there (removed or cancelled at another counter meanwhile): named, with
// the balance it leaves, none.
inline QString billGoneText(qint32 salesCode) {
    return QStringLiteral("The sales bill %1 was removed at another counter meanwhile. ").arg(salesCode) + OverBalance;
}

// A sales bill as a receipt shows it: what it came to, what it has received (at the
// counter and by receipts) and what is still open after its returns.
struct ReceiptBill {
    qint32 salesCode = 0;
    qint16 yearCode = 0;
    QString patientName;
    QDateTime billDate;
    db::Money netAmt;
    db::Money received;  // AmountReceived + DueReceived
    db::Money balance;   // NetAmt - received - the returns' values
    qint64 billSerial = 0;  // given to no other bill ever: the bill shown, not one renumbered
};

// One bill a receipt settles.
struct ReceiptLine {
    qint32 salesCode = 0;
    qint16 salesYearCode = 0;
    db::Money amountReceived;
    // The serial of the bill the window showed (ReceiptBill::billSerial): a bill of that
    // number removed and made again meanwhile is told as gone. 0: the live bill of the
    // number, for callers that showed none.
    qint64 shownBillSerial = 0;
};

// A receipt as it is saved, changed, deleted and read back.
struct PharmaReceipt {
    qint32 receiptNo = 0;
    qint16 yearCode = 0;  // the receipt's own year; 0 for a new one
    QDate receiptDate = QDate::currentDate();
    QString payMode = CashMode;
    qint32 bankCode = 0;  // 0 for cash
    QString bankName;     // read back only
    QString chequeNo;     // empty for cash
    QDate chequeDate = QDate::currentDate();
    QString remarks;
    qint32 vchNo = 0;
    // The ledger the voucher debits: cash, or the cheque's bank account (receiptDebitLedger),
    // worked out by the save from the bank's row under its lock and set there.
    qint32 debitLedgerCode = runtime::Ledger::Cash;
    std::vector<ReceiptLine> lines;

    bool isCheque() const { return payMode.trimmed().compare(ChequeMode, Qt::CaseInsensitive) == 0; }
    // The receipt amount: its lines' total.
    db::Money total() const;
};

// The next receipt number of the login's company and year, as shown before a save (the
// save takes it again under the lock).
qint32 nextReceiptNo();

// The active bill of the login's company of that number and year, or nothing.
std::optional<ReceiptBill> Load_ReceiptBill(qint32 salesCode, qint16 yearCode);

// The ledger a receipt's voucher debits: cash for cash; for a cheque the bank's account,
// or, for a bank without one, runtime::Find_BankLedger's, else cash, with
// `noBankLedger` set so the window tells runtime::NoBankLedgerMessage (before the save).
qint32 receiptDebitLedger(const QString& payMode, qint32 bankCode, bool* noBankLedger = nullptr);

// The narration of a receipt's voucher.
QString receiptNarration(qint32 receiptNo);

// The voucher lines of a receipt: its debit ledger the total; credited, for each bill's
// amount, the sales ledger, or for an "IP" bill its stay's ledger (read from the bills).
std::vector<runtime::VoucherLine> receiptVoucherLines(const PharmaReceipt& receipt);

// Saves a new receipt in one transaction: the number under the receipts' lock, each
// bill's balance read again there (no bill receives more than is open) and its
// DueReceived raised, the header and lines, then the voucher. Lines of 0
// are left out. Throws db::SaveRefused (nothing written) for an amount over a balance, a
// total of 0, a cheque without a valid bank or number. Returns the number.
qint32 Save_NewReceipt(PharmaReceipt& receipt);

// Writes a shown receipt back in one transaction: its old amounts taken off the bills
// first, so its own amount counts towards the balance again, then the lines, the bills
// and the voucher as for a new one. The receipt date stays. False when it is gone.
// Refused besides when a bill it is taken off is of a stay whose final bill is made
// (accounts::StayAccounts::FinalBillMade), or would keep less paid than its returns paid
// back (SaleTexts::paidBack).
bool Update_Receipt(PharmaReceipt& receipt);

// Removes a receipt of the year with its lines and voucher and takes its amounts off the
// bills, in one transaction, refused as a change is. False when it is not there.
bool Delete_Receipt(qint32 receiptNo, qint16 yearCode);

// The active receipt of the login's company in the year, with its lines in order.
std::optional<PharmaReceipt> Load_Receipt(qint32 receiptNo, qint16 yearCode);

}  // namespace tervian::pharma
