/*
 * Works out what a sales bill still owes and keeps the vouchers of its returns and receipts in
 * step with it. billStanding reads the bill with the sums of its returns, and the methods of
 * BillStanding split a further return into what lowers the due and what is paid back.
 * postReturnsOf replays the stored returns through those methods, then writes changed refunds and
 * finally the vouchers. repostReceiptsOf rebuilds receipt vouchers from the credit lines that
 * receiptCreditLines gathers. The posting functions write several rows one after the other, so
 * they belong inside a save that can roll back as a whole.
 */
#include "programs/pharmacy/documents/SaleBill.h"

#include "programs/pharmacy/documents/DocumentRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "shared/accounts/StayAccount.h"
#include "runtime/LoginContext.h"

#include <QSqlQuery>
#include <algorithm>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;

QString unitsTooLargeMessage() {
    return QStringLiteral("The quantity is too large: at most %1 units can be stored").arg(MaxUnits);
}

std::optional<Money> lineAmountOf(Money mrp, qint64 units) { return mrp.timesUnits(units); }

std::optional<BillStanding> billStanding(qint32 salesCode, qint16 yearCode, qint32 exceptReturnNo,
                                         qint16 exceptReturnYear) {
    // The parameters follow the order of the question marks: year and number of the return left
    // out, once for each sum, then the bill. Both sums have to leave out the same return, because
    // open() subtracts one from the other. A save that changes a return passes that return here,
    // so its old value does not count against its new one.
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT s.Patienttype, s.IPno, s.NetAmt, s.AmountReceived, s.DueReceived, "
                       "(SELECT SUM(r.Returnvalue) FROM Phtr_SalesReturnMaster r WHERE r.Salescode = s.SalesCode AND "
                       "r.SalesRefYearCode = s.Yearcode AND r.Companycode = s.Companycode AND r.Activeflag = 1 AND NOT "
                       "(r.Yearcode = ? AND r.Returnno = ?)), "
                       "(SELECT SUM(r.Refundvalue) FROM Phtr_SalesReturnMaster r WHERE r.Salescode = s.SalesCode AND "
                       "r.SalesRefYearCode = s.Yearcode AND r.Companycode = s.Companycode AND r.Activeflag = 1 AND NOT "
                       "(r.Yearcode = ? AND r.Returnno = ?)) "
                       "FROM Phtr_Sales s WHERE s.SalesCode = ? AND s.Yearcode = ? AND s.Companycode = ? AND "
                       "s.Active = 1"),
        {exceptReturnYear, exceptReturnNo, exceptReturnYear, exceptReturnNo, salesCode, yearCode,
         loginContext().CompanyCode});
    if (!row.next())
        return std::nullopt;
    BillStanding b;
    b.salesCode = salesCode;
    b.yearCode = yearCode;
    b.patientType = textOf(row.value(0)).trimmed();
    b.ipNo = textOf(row.value(1)).trimmed();
    b.net = Money::fromStored(row.value(2), QStringLiteral("Phtr_Sales.NetAmt"));
    b.counter = Money::fromStored(row.value(3), QStringLiteral("Phtr_Sales.AmountReceived"));
    b.dueReceived = Money::fromStored(row.value(4), QStringLiteral("Phtr_Sales.DueReceived"));
    b.returned = Money::fromStored(row.value(5), QStringLiteral("Phtr_SalesReturnMaster.Returnvalue"));
    b.refunded = Money::fromStored(row.value(6), QStringLiteral("Phtr_SalesReturnMaster.Refundvalue"));
    return b;
}

Money BillStanding::refundFor(Money value) const {
    const Money beyondDue = value - std::max(open(), Money());
    // Held at zero or more because std::clamp needs its upper bound not to lie below its lower
    // one.
    const Money left = std::max(paid() - refunded, Money());
    return std::clamp(beyondDue, Money(), left);
}

// For the bill of net 100.00 with 60.00 paid, the bound is 40.00 due plus 60.00 refundable, so a
// return of 70.00 takes off all 70.00. Once that return stands with 30.00 paid back, the due is
// zero and 30.00 is left, so a further return of 50.00 takes off only 30.00.
Money BillStanding::takenOffStayFor(Money value) const {
    const Money standing = std::max(open(), Money()) + std::max(paid() - refunded, Money());
    return std::clamp(value, Money(), standing);
}

QString SaleTexts::paidBack(Money refunded) {
    return QStringLiteral("Returns of this bill paid back %1: what stays paid on it cannot be less; remove the return "
                          "first")
        .arg(refunded.toString());
}

QString salesReturnNarration(qint32 returnNo) {
    return QStringLiteral("Sales Return - Return Number : ") + QString::number(returnNo);
}

// Both lines carry the same amount, which keeps the voucher balanced.
std::vector<VoucherLine> refundVoucherLines(Money refund, qint32 payerLedger) {
    return {VoucherLine::debitTo(SalesLedger, refund), VoucherLine::creditTo(payerLedger, refund)};
}

qint32 postReturnVoucher(qint32 returnNo, qint16 yearCode, Money amount, qint32 payerLedger) {
    runtime::Voucher voucher = pharmaVoucher(QStringLiteral("Sales Return"), salesReturnNarration(returnNo), amount);
    // The voucher gets the return's own year, the same one that finds the return's header in the
    // post below.
    voucher.yearCode = yearCode;
    voucher.lines = refundVoucherLines(amount, payerLedger);
    return Post_DocumentVoucher(voucher, {QStringLiteral("Phtr_SalesReturnMaster"), QStringLiteral("Vchno"),
                                          QStringLiteral("Companycode = ? AND Yearcode = ? AND Returnno = ?"),
                                          {loginContext().CompanyCode, yearCode, returnNo}})
        .number();
}

namespace {

// An active return of a bill as postReturnsOf finds it: its value, what it paid back and
// what its voucher posts now.
struct PostedReturn {
    qint16 yearCode = 0;
    qint32 returnNo = 0, vchNo = 0;
    // posted stays zero for a return without a voucher, so it can be compared with a newly worked
    // out amount without a special case.
    Money value, refund, posted;
};

std::vector<PostedReturn> postedReturnsOf(qint32 salesCode, qint16 yearCode) {
    // The left join keeps returns that have no voucher. The order matters beyond display:
    // postReturnsOf replays the rows as they come, and each share depends on the returns before
    // it.
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT r.Yearcode, r.Returnno, r.Vchno, r.Returnvalue, r.Refundvalue, v.Amount FROM "
                       "Phtr_SalesReturnMaster r LEFT JOIN Acc_Voucher v ON v.VchNo = r.Vchno AND v.CompanyCode = "
                       "r.Companycode AND v.Yearcode = r.Yearcode WHERE r.Companycode = ? AND r.Salescode = ? AND "
                       "r.SalesRefYearCode = ? AND r.Activeflag = 1 ORDER BY r.Yearcode, r.Returnno"),
        {loginContext().CompanyCode, salesCode, yearCode});
    std::vector<PostedReturn> found;
    while (rows.next()) {
        // The values stand in the order of the struct's fields, so a field moved there has to move
        // here too.
        PostedReturn r{static_cast<qint16>(rows.value(0).toInt()), rows.value(1).toInt(), rows.value(2).toInt(),
                       Money::fromStored(rows.value(3), QStringLiteral("Phtr_SalesReturnMaster.Returnvalue")),
                       Money::fromStored(rows.value(4), QStringLiteral("Phtr_SalesReturnMaster.Refundvalue")),
                       Money()};
        if (r.vchNo > 0 && !rows.value(5).isNull())
            r.posted = Money::fromStored(rows.value(5), QStringLiteral("Acc_Voucher.Amount"));
        found.push_back(r);
    }
    return found;
}

}  // namespace

std::vector<ReturnShare> postReturnsOf(qint32 salesCode, qint16 yearCode, bool payerChanged,
                                       const std::function<void(const BillStanding&)>& check) {
    // A bill without returns has no share to work out, and nothing to check unless asked.
    std::vector<PostedReturn> returns = postedReturnsOf(salesCode, yearCode);
    if (returns.empty() && !check)
        return {};
    const std::optional<BillStanding> bill = billStanding(salesCode, yearCode);
    if (!bill)
        return {};
    const qint16 company = loginContext().CompanyCode;
    // The stay's ledger may come back as zero or less. That is refused only in the loop below, and
    // only when a return has something to post to it.
    const qint32 payer = bill->isInPatient() ? accounts::StayAccounts::ledgerOf(bill->ipNo) : Ledger::Cash;
    // The bill as each return found it when made in turn: none of its returns yet. Every
    // share is worked out, and the bill checked, before anything is written.
    std::vector<std::pair<Money, Money>> shares;  // each return's refund and posting
    BillStanding after = *bill;
    after.returned = after.refunded = Money();
    for (const PostedReturn& r : returns) {
        // For an "IP" bill of net 100.00 with 60.00 paid and returns of 70.00 and 50.00, the first
        // pays back 30.00 and posts 70.00, the second pays back 30.00 and posts 30.00. The
        // postings add up to the net of 100.00, although 120.00 was returned.
        const Money refund = bill->isInPatient() ? after.refundFor(r.value) : r.refund;
        const Money posted = bill->isInPatient() ? after.takenOffStayFor(r.value) : refund;
        // Both totals have to grow before the next turn, since the next return's share is measured
        // against them.
        after.returned += r.value;
        after.refunded += refund;
        if (posted > Money() && payer <= 0)
            throw db::SaveRefused(accounts::StayAccounts::NoLedger);
        shares.emplace_back(refund, posted);
    }
    // Sees the standing with all the returns counted in. A check that throws here leaves the
    // returns and vouchers as they were.
    if (check)
        check(after);
    // Writes only refunds that differ. Outside "IP" bills the refund is the stored one, so nothing
    // is written for them here.
    for (std::size_t i = 0; i < returns.size(); ++i)
        if (shares[i].first != returns[i].refund)
            dbConn().exec(QStringLiteral("UPDATE Phtr_SalesReturnMaster SET Refundvalue = ? WHERE Companycode = ? AND "
                                         "Yearcode = ? AND Returnno = ?"),
                          {shares[i].first.toVariant(), company, returns[i].yearCode, returns[i].returnNo});
    // The vouchers last.
    std::vector<ReturnShare> out;
    for (std::size_t i = 0; i < returns.size(); ++i) {
        const PostedReturn& r = returns[i];
        const auto [refund, posted] = shares[i];
        ReturnShare share{r.yearCode, r.returnNo, refund, r.vchNo};
        // Equal amounts do not show that the ledger is another one, hence payerChanged. A return
        // without a voucher goes on even when both amounts are zero; it then meets none of the
        // branches below and is only listed.
        if (r.vchNo > 0 && posted == r.posted && !payerChanged) {
            out.push_back(share);
            continue;
        }
        const QString narration = salesReturnNarration(r.returnNo);
        if (posted > Money() && r.vchNo > 0) {
            Update_DocumentVoucher(company, r.yearCode, r.vchNo, narration, posted, refundVoucherLines(posted, payer));
        } else if (posted > Money()) {
            // The new number is stored on the return's header by the call and kept in the share
            // for the caller.
            share.vchNo = postReturnVoucher(r.returnNo, r.yearCode, posted, payer);
        } else if (r.vchNo > 0) {
            Delete_DocumentVoucher(company, r.yearCode, r.vchNo);
            // The header has to lose the number as well: with the old one left, a later run that
            // has something to post would update a voucher that is gone instead of making a new
            // one.
            dbConn().exec(QStringLiteral("UPDATE Phtr_SalesReturnMaster SET Vchno = 0 WHERE Companycode = ? AND "
                                         "Yearcode = ? AND Returnno = ?"),
                          {company, r.yearCode, r.returnNo});
            share.vchNo = 0;
        }
        out.push_back(share);
    }
    return out;
}

namespace {

// An "IP" bill gives its stay's ledger. A bill that is not found, one of another kind and a stay
// without a ledger all fall back to the sales ledger, so a receipt is not refused here as a return
// is in postReturnsOf.
qint32 receiptCreditLedger(const ReceiptAmount& line) {
    QSqlQuery bill = dbConn().exec(QStringLiteral("SELECT Patienttype, IPno FROM Phtr_Sales WHERE SalesCode = ? AND "
                                                  "Yearcode = ? AND Companycode = ?"),
                                   {line.salesCode, line.salesYearCode, loginContext().CompanyCode});
    if (bill.next() && textOf(bill.value(0)).trimmed() == QLatin1String("IP")) {
        const qint32 stay = accounts::StayAccounts::ledgerOf(textOf(bill.value(1)));
        if (stay > 0)
            return stay;
    }
    return SalesLedger;
}

}  // namespace

// Amounts for the same ledger are added up at the place where that ledger first came. Bills of
// 100.00, 50.00 and 25.00, the middle one on a stay's ledger, give two lines: 125.00 to the sales
// ledger, then 50.00 to the stay's.
std::vector<VoucherLine> receiptCreditLines(const std::vector<ReceiptAmount>& amounts) {
    std::vector<std::pair<qint32, Money>> credits;  // by ledger, in the order of the bills
    for (const ReceiptAmount& line : amounts) {
        const qint32 ledger = receiptCreditLedger(line);
        const auto found = std::find_if(credits.begin(), credits.end(), [&](const auto& c) { return c.first == ledger; });
        if (found == credits.end())
            credits.emplace_back(ledger, line.amount);
        else
            found->second += line.amount;
    }
    std::vector<VoucherLine> lines;
    for (const auto& [ledger, amount] : credits)
        lines.push_back(VoucherLine::creditTo(ledger, amount));
    return lines;
}

void repostReceiptsOf(qint32 salesCode, qint16 yearCode) {
    db::Database& db = dbConn();
    const qint16 company = loginContext().CompanyCode;
    // DISTINCT gives a receipt once even when several of its lines name the bill, so its voucher
    // is not posted twice.
    QSqlQuery receipts = db.exec(
        QStringLiteral("SELECT DISTINCT h.Receiptno, h.Yearcode, h.Vchno FROM Phtr_ReceiptDetail d JOIN "
                       "Phtr_ReceiptMaster h ON h.Companycode = d.Companycode AND h.Yearcode = d.Yearcode AND "
                       "h.Receiptno = d.Receiptno WHERE d.Salescode = ? AND d.SalesRefYearCode = ? AND "
                       "d.Companycode = ? AND h.Activeflag = 1 AND h.Vchno > 0 ORDER BY h.Yearcode, h.Receiptno"),
        {salesCode, yearCode, company});
    struct Found {
        qint32 receiptNo, vchNo;
        qint16 yearCode;
    };
    // The receipts are read out in full first, so no voucher is rewritten while this query is
    // still being stepped through.
    std::vector<Found> found;
    while (receipts.next())
        found.push_back({receipts.value(0).toInt(), receipts.value(2).toInt(),
                         static_cast<qint16>(receipts.value(1).toInt())});
    for (const Found& r : found) {
        std::vector<ReceiptAmount> amounts;
        Money total;
        // Reads all lines of the receipt, including those for other bills, because the voucher
        // covers the whole receipt and its debit has to equal the sum of its credits.
        QSqlQuery lines = db.exec(QStringLiteral("SELECT Salescode, SalesRefYearCode, AmountReceived FROM "
                                                 "Phtr_ReceiptDetail WHERE Receiptno = ? AND Yearcode = ? AND "
                                                 "Companycode = ? ORDER BY Sno"),
                                  {r.receiptNo, r.yearCode, company});
        while (lines.next()) {
            amounts.push_back({lines.value(0).toInt(), static_cast<qint16>(lines.value(1).toInt()),
                               Money::fromStored(lines.value(2), QStringLiteral("Phtr_ReceiptDetail.AmountReceived"))});
            total += amounts.back().amount;
        }
        // The debit is the line with Sno 1, so it has to be read before the lines are posted again
        // and has to come first in the new list. Without a usable ledger there, the debit goes to
        // cash.
        const qint32 debit = db.scalar(QStringLiteral("SELECT Ledgercode FROM Acc_Voucherdtl WHERE Vchno = ? AND "
                                                      "Companycode = ? AND Yearcode = ? AND Sno = 1"),
                                       {r.vchNo, company, r.yearCode})
                                 .toInt();
        std::vector<VoucherLine> posted{VoucherLine::debitTo(debit > 0 ? debit : Ledger::Cash, total)};
        for (const VoucherLine& credit : receiptCreditLines(amounts))
            posted.push_back(credit);
        // Taken once the receipt's lines and ledgers are read, right before its voucher is
        // written.
        lockVoucherTable();
        Repost_VoucherLines(company, r.yearCode, r.vchNo, posted);
    }
}

// Unlike billStanding this does not ask for Active = 1, so a bill that is no longer active is
// found too.
std::optional<BillShown> billShown(qint32 salesCode, qint16 yearCode) {
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT TotalAmt, DueAmt, Billdate, SalesType, PatientName, BillSerial FROM Phtr_Sales "
                                                 "WHERE SalesCode = ? AND Yearcode = ? AND Companycode = ?"),
                                  {salesCode, yearCode, loginContext().CompanyCode});
    if (!row.next())
        return std::nullopt;
    BillShown bill;
    bill.salesCode = salesCode;
    bill.yearCode = yearCode;
    bill.totalAmt = Money::fromStored(row.value(0), QStringLiteral("Phtr_Sales"));
    bill.dueAmt = Money::fromStored(row.value(1), QStringLiteral("Phtr_Sales"));
    bill.billDate = row.value(2).toDateTime();
    bill.salesType = textOf(row.value(3));
    bill.patientName = textOf(row.value(4));
    bill.serial = row.value(5).toLongLong();
    return bill;
}

}  // namespace tervian::pharma
