#pragma once

#include "platform/db/Money.h"
#include "platform/db/SaveOutcome.h"
#include "runtime/Vouchers.h"

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tervian::pharma {

// The kinds of bill a payment settles.
inline const QString DirectBill = QStringLiteral("Direct");  // Phtr_PurchaseMaster
inline const QString OrderBill = QStringLiteral("PO");       // Phtr_POPurchaseMaster

// The kind a stored text names: "PO", or "Direct" for anything else (older lines carry none).
QString billKindOf(const QString& storedKind);

// The pay modes a payment stores.
namespace PayMode {
constexpr qint16 Cash = 2;
constexpr qint16 Cheque = 3;
}  // namespace PayMode

// One bill of a supplier with what settled it: earlier active payments and returns.
// A bill is its kind, its number and its year.
struct PaymentBill {
    qint32 billNo = 0;
    QString kind = DirectBill;
    qint16 yearCode = 0;
    QString invoiceNo;
    QDate invoiceDate;
    db::Money netAmount, returned, paid;
    db::Money amount;  // what this payment pays on it

    // Net amount less payments and returns: what may still be paid.
    db::Money balance() const { return netAmount - paid - returned; }
    bool sameBill(const PaymentBill& other) const {
        return billNo == other.billNo && kind == other.kind && yearCode == other.yearCode;
    }
};

// A supplier payment as it is saved, changed, deleted and read back.
struct SupplierPayment {
    qint32 paymentNo = 0;
    QDate paymentDate;
    qint32 supplierCode = 0;
    qint16 payMode = PayMode::Cash;
    qint32 bankCode = 0;  // 0 for cash
    // The ledger the window asked for a bank without one of its own (runtime::Get_BankLedger,
    // which tells the user); the save works its ledger out itself and does not read it.
    qint32 bankLedger = 0;
    QString chequeNo;
    QDate chequeDate;
    qint32 billsListed = 0;  // the bills listed when the supplier was picked
    QString remarks;
    qint32 vchNo = 0;
    std::vector<PaymentBill> lines;  // the lines stored are those with an amount

    bool isCheque() const { return payMode == PayMode::Cheque; }
    db::Money total() const;
};

// The narration of the payment's voucher.
QString paymentNarration(const SupplierPayment& payment, qint32 paymentNo);

// The two voucher lines: the supplier's ledger debited, cash or the bank credited.
std::vector<runtime::VoucherLine> paymentVoucherLines(db::Money total, qint32 supplierLedger, qint32 creditLedger);

// The supplier's bills of the login's company that are still to be paid, of every year,
// newest invoice first: credit purchases, direct and against an order, whose net amount is
// not yet covered by active payments (returns lower the balance but keep a bill listed).
// The payment named (its number in the login's year) is not counted among the payments.
std::vector<PaymentBill> openBills(qint32 supplierCode, qint32 exceptPaymentNo = 0);

// True when the supplier of the code is there under the name shown (trimmed, any case).
bool supplierNamed(qint32 supplierCode, const QString& name);

// The next payment number of the login's company and year (shown; the save takes it
// again under the lock).
qint32 nextPaymentNo();

// Saves a new payment in one transaction: the number under the payment tables' lock,
// each bill's balance read again under that lock, the header and one line per bill with
// an amount, then the "Payment" voucher. Returns the number. Refused
// (db::SaveRefused, nothing written) without an amount, for a negative amount, a supplier
// that is not there ("Invalid supplier"; its row held to the commit) or has no ledger, a cheque without its number ("Cheque No is Empty") or on a bank that
// is not there (its row held to the commit, so the bank stays), or a bill that is no
// longer open or whose balance is now below what its lines on it come to. A cheque is paid
// from its bank's ledger, or for a bank without one the accounts' bank ledger, else cash.
qint32 Save_NewPayment(SupplierPayment& payment);

// Writes a changed payment of the login's year back with the same checks, its own
// amounts not counted against the balances; the payment date, voucher number and active
// flag stay, the voucher takes the new narration, amount and lines. False when it is no
// longer there.
bool Update_Payment(SupplierPayment& payment);

// Removes the payment with its lines and its voucher, in one transaction. False when it
// is not there.
bool Delete_Payment(qint32 paymentNo);

// The active payment of the login's company and year, its lines in order with their
// bills as they stand now (its own amounts not counted among the payments).
std::optional<SupplierPayment> Load_Payment(qint32 paymentNo);

}  // namespace tervian::pharma
