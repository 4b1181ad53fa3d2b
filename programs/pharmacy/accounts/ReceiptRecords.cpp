#include "programs/pharmacy/accounts/ReceiptRecords.h"

#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "shared/accounts/StayAccount.h"
#include "programs/pharmacy/documents/DocumentRecords.h"
#include "programs/pharmacy/documents/SaleBill.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"
#include "shared/masters/EntryFields.h"

#include <QSqlQuery>
#include <map>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;

namespace {

const QString Header = QStringLiteral("Phtr_ReceiptMaster");
const QString Lines = QStringLiteral("Phtr_ReceiptDetail");
const QString ReceiptKey = QStringLiteral("Receiptno = ? AND Yearcode = ? AND Companycode = ?");

QString stored(const QString& text) { return masters::storedText(text); }

// The bill's figures as they stand now (inside a transaction: after its locks), with
// its standing (its stay, its returns).
std::optional<ReceiptBill> readBill(qint32 salesCode, qint16 yearCode,
                                    std::optional<BillStanding>* standing = nullptr) {
    const std::optional<BillStanding> b = billStanding(salesCode, yearCode);
    if (standing)
        *standing = b;
    if (!b)
        return std::nullopt;
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT PatientName, Billdate, BillSerial FROM Phtr_Sales WHERE "
                                                 "SalesCode = ? AND Yearcode = ? AND Companycode = ?"),
                                  {salesCode, yearCode, loginContext().CompanyCode});
    if (!row.next())
        return std::nullopt;
    ReceiptBill bill;
    bill.salesCode = salesCode;
    bill.yearCode = yearCode;
    bill.patientName = textOf(row.value(0));
    bill.billDate = row.value(1).toDateTime();
    bill.billSerial = row.value(2).toLongLong();
    bill.netAmt = b->net;
    bill.received = b->counter + b->dueReceived;
    // What the returns paid back is no longer owed to the bill's customer.
    bill.balance = b->open();
    return bill;
}

// The lines worth storing: those with an amount.
std::vector<ReceiptLine> paidLines(const PharmaReceipt& r) {
    std::vector<ReceiptLine> paid;
    for (const ReceiptLine& line : r.lines)
        if (!line.amountReceived.isZero())
            paid.push_back(line);
    return paid;
}

// Refuses what no receipt may store, before any lock is taken.
void checkReceipt(const PharmaReceipt& r) {
    std::vector<Money> amounts;
    for (const ReceiptLine& line : r.lines) {
        if (!line.amountReceived.inRange())
            throw db::SaveRefused(Money::totalTooLargeMessage());
        amounts.push_back(line.amountReceived);
    }
    if (!Money::sum(amounts))
        throw db::SaveRefused(Money::totalTooLargeMessage());
    for (const ReceiptLine& line : r.lines)
        if (line.amountReceived < Money())
            throw db::SaveRefused(NothingReceived);
    if (r.total() <= Money())
        throw db::SaveRefused(NothingReceived);
    if (r.isCheque() && r.chequeNo.trimmed().isEmpty())
        throw db::SaveRefused(QStringLiteral("Cheque No is Empty"));
}

// A cheque's bank must be there, under the locks of the save; its row is held to the
// commit, so a removal at another counter waits for the receipt or goes first and refuses it.
// The voucher's debit ledger is worked out here, from the bank row held (cash for cash),
// whatever the caller named.
void checkBank(db::Transaction& unit, PharmaReceipt& r) {
    if (r.isCheque()
        && (r.bankCode <= 0
            || !unit.lockRows(QStringLiteral("Phma_Bank"), QStringLiteral("Bankcode = ?"), {r.bankCode},
                              db::Transaction::RowLock::Share)))
        throw db::SaveRefused(InvalidBank);
    r.debitLedgerCode = receiptDebitLedger(r.payMode, r.isCheque() ? r.bankCode : 0);
    // The ledger the voucher debits is held until the commit as well: one removed at
    // another counter meanwhile is refused in words, not posted to.
    if (r.debitLedgerCode != Ledger::Cash)
        requireMasterRow(unit, QStringLiteral("Acc_Ledger"), QStringLiteral("Ledgercode"), r.debitLedgerCode);
}

// The amounts of the receipt by bill.
std::map<std::pair<qint32, qint16>, Money> amountsByBill(const std::vector<ReceiptLine>& lines) {
    std::map<std::pair<qint32, qint16>, Money> amounts;
    for (const ReceiptLine& line : lines)
        amounts[{line.salesCode, line.salesYearCode}] += line.amountReceived;
    return amounts;
}

// A bill of an "IP" stay shares the stay's row from here to the commit, as the sale does,
// and is refused once the stay's final bill is made: in the stay's words.
void refuseClosedStayOf(const BillStanding& bill) {
    if (bill.isInPatient())
        accounts::StayAccounts::refuseClosedStay(bill.ipNo);
}

// Raises each bill's DueReceived by its lines, each bill's balance read again first:
// the bill must still be active and have that much open. A bill of an "IP" stay whose
// final bill is made is refused.
void receiveOnBills(const std::vector<ReceiptLine>& lines) {
    for (const auto& [bill, amount] : amountsByBill(lines)) {
        std::optional<BillStanding> standing;
        const std::optional<ReceiptBill> now = readBill(bill.first, bill.second, &standing);
        // A bill gone (removed or cancelled at another counter meanwhile) is told as gone;
        // so is one removed and made again under its number since the window showed it.
        if (!now)
            throw db::SaveRefused(billGoneText(bill.first));
        for (const ReceiptLine& line : lines)
            if (line.salesCode == bill.first && line.salesYearCode == bill.second && line.shownBillSerial != 0
                && line.shownBillSerial != now->billSerial)
                throw db::SaveRefused(billGoneText(bill.first));
        refuseClosedStayOf(*standing);
        if (amount > now->balance)
            throw db::SaveRefused(OverBalance);
        dbConn().exec(QStringLiteral("UPDATE Phtr_Sales SET DueReceived = %1 WHERE SalesCode = ? AND Yearcode = ? AND "
                                     "Companycode = ?")
                          .arg(db::MoneySql::toPaisa(QStringLiteral("COALESCE(DueReceived, 0) + CAST(? AS NUMERIC(18,2))"))),
                      {amount.toVariant(), bill.first, bill.second, loginContext().CompanyCode});
    }
}

void insertLines(qint32 receiptNo, qint16 yearCode, const std::vector<ReceiptLine>& lines) {
    qint16 sno = 1;
    for (const ReceiptLine& line : lines)
        dbConn().exec(QStringLiteral("INSERT INTO Phtr_ReceiptDetail (Companycode, Yearcode, Receiptno, Sno, Salescode, "
                                     "AmountReceived, SalesRefYearCode) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {loginContext().CompanyCode, yearCode, receiptNo, sno++, line.salesCode,
                       line.amountReceived.toVariant(), line.salesYearCode});
}

using BillKey = std::pair<qint32, qint16>;

// Takes the stored lines' amounts off their bills and removes the lines; the bills it
// took them off. A bill of a stay whose final bill is made keeps what it received.
std::vector<BillKey> reverseStoredLines(qint32 receiptNo, qint16 yearCode) {
    db::Database& db = dbConn();
    const qint16 company = loginContext().CompanyCode;
    QSqlQuery rows = db.exec(QStringLiteral("SELECT Salescode, SalesRefYearCode, AmountReceived FROM Phtr_ReceiptDetail "
                                            "WHERE Receiptno = ? AND Yearcode = ? AND Companycode = ? ORDER BY Sno"),
                             {receiptNo, yearCode, company});
    std::vector<ReceiptLine> storedLines;
    while (rows.next())
        storedLines.push_back({rows.value(0).toInt(), static_cast<qint16>(rows.value(1).toInt()),
                               Money::fromStored(rows.value(2), QStringLiteral("Phtr_ReceiptDetail.AmountReceived"))});
    std::vector<BillKey> bills;
    for (const auto& [bill, amount] : amountsByBill(storedLines)) {
        if (const std::optional<BillStanding> standing = billStanding(bill.first, bill.second))
            refuseClosedStayOf(*standing);
        db.exec(QStringLiteral("UPDATE Phtr_Sales SET DueReceived = %1 WHERE SalesCode = ? AND Yearcode = ? AND "
                               "Companycode = ?")
                    .arg(db::MoneySql::toPaisa(QStringLiteral("COALESCE(DueReceived, 0) - CAST(? AS NUMERIC(18,2))"))),
                {amount.toVariant(), bill.first, bill.second, company});
        bills.push_back(bill);
    }
    db.exec(QStringLiteral("DELETE FROM Phtr_ReceiptDetail WHERE Receiptno = ? AND Yearcode = ? AND Companycode = ?"),
            {receiptNo, yearCode, company});
    return bills;
}

// Refuses a change or removal that leaves a bill the receipt settled before with less
// paid than its returns paid back ("remove the return first"), or more settled than its
// net. Read after the receipt's new lines are on their bills.
void checkBillsLeft(const std::vector<BillKey>& bills) {
    for (const BillKey& bill : bills) {
        const std::optional<BillStanding> standing = billStanding(bill.first, bill.second);
        if (!standing)
            continue;
        if (!standing->paidBackWithinPaid())
            throw db::SaveRefused(SaleTexts::paidBack(standing->refunded));
        if (!standing->settledWithinNet())
            throw db::SaveRefused(OverBalance);
    }
}

// The locks of every receipt write, in the one order: the receipts, their lines; then
// the bills' rows it changes, and its voucher last.
void lockReceipts(db::Transaction& unit) {
    unit.lockTable(Header);
    unit.lockTable(Lines);
}

// The stored receipt's voucher number, after the locks; nothing when it is gone.
std::optional<qint32> storedVoucher(qint32 receiptNo, qint16 yearCode) {
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT Vchno FROM Phtr_ReceiptMaster WHERE Receiptno = ? AND "
                                                 "Yearcode = ? AND Companycode = ? AND Activeflag = 1"),
                                  {receiptNo, yearCode, loginContext().CompanyCode});
    if (!row.next())
        return std::nullopt;
    return row.value(0).toInt();
}

// Posts the voucher of the receipt, whose header is written, and stores its number there.
qint32 postVoucher(const PharmaReceipt& r) {
    runtime::Voucher voucher = pharmaVoucher(QStringLiteral("Receipt"), receiptNarration(r.receiptNo), r.total());
    voucher.yearCode = r.yearCode;
    voucher.lines = receiptVoucherLines(r);
    return Post_DocumentVoucher(voucher, {Header, QStringLiteral("Vchno"), ReceiptKey,
                                          {r.receiptNo, r.yearCode, loginContext().CompanyCode}}).number();
}

}  // namespace

Money PharmaReceipt::total() const {
    Money sum;
    for (const ReceiptLine& line : lines)
        sum += line.amountReceived;
    return sum;
}

qint32 nextReceiptNo() { return Get_MaxNo(Header, QStringLiteral("Receiptno"), 0); }

std::optional<ReceiptBill> Load_ReceiptBill(qint32 salesCode, qint16 yearCode) {
    if (salesCode <= 0)
        return std::nullopt;
    return readBill(salesCode, yearCode);
}

qint32 receiptDebitLedger(const QString& payMode, qint32 bankCode, bool* noBankLedger) {
    if (payMode.trimmed().compare(ChequeMode, Qt::CaseInsensitive) != 0)
        return Ledger::Cash;
    const qint32 ledger =
        dbConn().scalar(QStringLiteral("SELECT Ledgercode FROM Phma_Bank WHERE Bankcode = ?"), {bankCode}).toInt();
    if (ledger > 0)
        return ledger;
    const std::optional<qint32> bank = Find_BankLedger();
    if (noBankLedger)
        *noBankLedger = !bank;
    return bank.value_or(Ledger::Cash);
}

QString receiptNarration(qint32 receiptNo) {
    return QStringLiteral("Pharmacy Receipt - Receipt Number : ") + QString::number(receiptNo);
}

std::vector<VoucherLine> receiptVoucherLines(const PharmaReceipt& r) {
    std::vector<VoucherLine> lines{VoucherLine::debitTo(r.debitLedgerCode, r.total())};
    std::vector<ReceiptAmount> amounts;
    for (const ReceiptLine& line : r.lines)
        amounts.push_back({line.salesCode, line.salesYearCode, line.amountReceived});
    for (const VoucherLine& credit : receiptCreditLines(amounts))
        lines.push_back(credit);
    return lines;
}

qint32 Save_NewReceipt(PharmaReceipt& r) {
    r.lines = paidLines(r);
    checkReceipt(r);
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    lockReceipts(unit);
    checkBank(unit, r);
    r.yearCode = ctx.YearCode;
    r.receiptNo = nextReceiptNo();
    receiveOnBills(r.lines);
    db.exec(QStringLiteral("INSERT INTO Phtr_ReceiptMaster (Companycode, Yearcode, Receiptno, Receiptdt, Paymode, "
                           "Bankcode, TotalAmount, Chequeno, Chequedt, Remarks, Activeflag, Createdby, Createddt, "
                           "Vchno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 0)"),
            {ctx.CompanyCode, r.yearCode, r.receiptNo, r.receiptDate, r.isCheque() ? ChequeMode : CashMode,
             r.isCheque() ? r.bankCode : 0, r.total().toVariant(), r.isCheque() ? stored(r.chequeNo.trimmed()) : QString(""),
             r.chequeDate, stored(r.remarks), documentCreator(), QDate::currentDate()});
    insertLines(r.receiptNo, r.yearCode, r.lines);
    r.vchNo = postVoucher(r);
    unit.commit();
    return r.receiptNo;
}

bool Update_Receipt(PharmaReceipt& r) {
    r.lines = paidLines(r);
    checkReceipt(r);
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    lockReceipts(unit);
    const std::optional<qint32> vchNo = storedVoucher(r.receiptNo, r.yearCode);
    if (!vchNo)
        return false;
    checkBank(unit, r);
    const std::vector<BillKey> before = reverseStoredLines(r.receiptNo, r.yearCode);
    receiveOnBills(r.lines);
    checkBillsLeft(before);
    db.exec(QStringLiteral("UPDATE Phtr_ReceiptMaster SET Paymode = ?, Bankcode = ?, TotalAmount = ?, Chequeno = ?, "
                           "Chequedt = ?, Remarks = ?, Modifiedby = ?, Modifieddt = ? WHERE ") + ReceiptKey,
            {r.isCheque() ? ChequeMode : CashMode, r.isCheque() ? r.bankCode : 0, r.total().toVariant(),
             r.isCheque() ? stored(r.chequeNo.trimmed()) : QString(""), r.chequeDate, stored(r.remarks), documentCreator(),
             QDate::currentDate(), r.receiptNo, r.yearCode, ctx.CompanyCode});
    insertLines(r.receiptNo, r.yearCode, r.lines);
    r.vchNo = *vchNo;
    if (r.vchNo > 0) {
        Update_DocumentVoucher(ctx.CompanyCode, r.yearCode, r.vchNo, receiptNarration(r.receiptNo), r.total(),
                               receiptVoucherLines(r));
    } else {
        r.vchNo = postVoucher(r);  // a receipt stored before receipts posted vouchers
    }
    unit.commit();
    return true;
}

bool Delete_Receipt(qint32 receiptNo, qint16 yearCode) {
    db::Transaction unit(dbConn());
    lockReceipts(unit);
    const std::optional<qint32> vchNo = storedVoucher(receiptNo, yearCode);
    if (!vchNo)
        return false;
    checkBillsLeft(reverseStoredLines(receiptNo, yearCode));
    dbConn().exec(QStringLiteral("DELETE FROM Phtr_ReceiptMaster WHERE Receiptno = ? AND Yearcode = ? AND Companycode = ?"),
                  {receiptNo, yearCode, loginContext().CompanyCode});
    Delete_DocumentVoucher(loginContext().CompanyCode, yearCode, *vchNo);
    unit.commit();
    return true;
}

std::optional<PharmaReceipt> Load_Receipt(qint32 receiptNo, qint16 yearCode) {
    db::Database& db = dbConn();
    const qint16 company = loginContext().CompanyCode;
    // A cash receipt names no bank: it is shown without one.
    QSqlQuery row = db.exec(
        QStringLiteral("SELECT m.Receiptdt, m.Paymode, m.Bankcode, b.Bankname, m.Chequeno, m.Chequedt, m.Remarks, "
                       "m.Vchno FROM Phtr_ReceiptMaster m LEFT JOIN Phma_Bank b ON b.Bankcode = m.Bankcode "
                       "WHERE m.Receiptno = ? AND m.Yearcode = ? AND m.Companycode = ? AND m.Activeflag = 1"),
        {receiptNo, yearCode, company});
    if (!row.next())
        return std::nullopt;
    PharmaReceipt r;
    r.receiptNo = receiptNo;
    r.yearCode = yearCode;
    r.receiptDate = row.value(0).toDate();
    r.payMode = textOf(row.value(1)).trimmed().compare(ChequeMode, Qt::CaseInsensitive) == 0 ? ChequeMode : CashMode;
    r.bankCode = row.value(2).toInt();
    r.bankName = textOf(row.value(3));
    r.chequeNo = textOf(row.value(4));
    r.chequeDate = row.value(5).toDate();
    r.remarks = textOf(row.value(6));
    r.vchNo = row.value(7).toInt();
    QSqlQuery lines = db.exec(QStringLiteral("SELECT Salescode, SalesRefYearCode, AmountReceived FROM Phtr_ReceiptDetail "
                                             "WHERE Receiptno = ? AND Yearcode = ? AND Companycode = ? ORDER BY Sno"),
                              {receiptNo, yearCode, company});
    while (lines.next())
        r.lines.push_back({lines.value(0).toInt(), static_cast<qint16>(lines.value(1).toInt()),
                           Money::fromStored(lines.value(2), QStringLiteral("Phtr_ReceiptDetail.AmountReceived"))});
    return r;
}

}  // namespace tervian::pharma
