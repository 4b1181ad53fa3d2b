#include "programs/ip/finalbill/FinalBillRecords.h"

#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "programs/ip/charges/ChargeRecords.h"
#include "shared/accounts/StayAccount.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"
#include "runtime/Vouchers.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/AmountText.h"
#include "shared/registration/RegistrationPrint.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace tervian::ip {

using namespace tervian::runtime;
using db::Money;
namespace StayAccounts = accounts::StayAccounts;

namespace {

constexpr qint32 ChargesLedger = 14;  // the ledger the stay's service charges credit
const QDateTime ZeroDate(QDate(1900, 1, 1), QTime(0, 0));
// A final bill's row: its number, company, year and stay.
const QString BillKey = QStringLiteral("Billno = ? AND CompanyCode = ? AND Yearcode = ? AND IPno = ?");

QString stored(const QString& text) { return masters::storedText(text); }

bool isCash(const QString& payType) { return payType.trimmed().toUpper() == QLatin1String("CASH"); }

// The stay's ledger, held until the commit: one removed at another counter meanwhile is
// refused in words.
qint32 requireLedger(db::Transaction& unit, const QString& ipNo) {
    const qint32 ledger = StayAccounts::ledgerOf(ipNo);
    if (ledger <= 0)
        throw db::SaveRefused(StayAccounts::NoLedger);
    requireMasterRow(unit, QStringLiteral("Acc_Ledger"), QStringLiteral("Ledgercode"), ledger);
    return ledger;
}

[[noreturn]] void refuse(const QString& why, const QString& field = {}) { throw db::SaveRefused(why, field); }

// The stay's ledger debited, the charges ledger credited; a journal below 0 (typed rows
// received more than the bill's own charges) the other way round.
std::vector<VoucherLine> journalLines(qint32 ledger, Money amount) {
    if (amount < Money())
        return {VoucherLine::debitTo(ChargesLedger, -amount), VoucherLine::creditTo(ledger, -amount)};
    return {VoucherLine::debitTo(ledger, amount), VoucherLine::creditTo(ChargesLedger, amount)};
}

Money journalVoucherAmount(Money journal) { return journal < Money() ? -journal : journal; }

// Two line dates alike to the minute, as the bill grid shows and gives them back. Compared
// field by field: a date made anew in local time would ask the time zone's rules, twice a
// line, at every save of a bill of a hundred lines.
bool sameMinute(const QDateTime& a, const QDateTime& b) {
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    const QTime x = a.time();
    const QTime y = b.time();
    return a.date() == b.date() && x.hour() == y.hour() && x.minute() == y.minute();
}

bool sameLine(const FinalBillLine& a, const FinalBillLine& b) {
    return a.kind == b.kind && a.amountDue == b.amountDue && a.amountReceived == b.amountReceived
           && sameMinute(a.transDate, b.transDate)
           && QStringView(a.description).trimmed() == QStringView(b.description).trimmed();
}

bool sameLines(const std::vector<FinalBillLine>& a, const std::vector<FinalBillLine>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameLine);
}

bool isStayLine(const FinalBillLine& line) { return line.kind < LineKind::Typed; }

// The caller's copies of the stay's lines, in their order.
std::vector<FinalBillLine> stayLinesOf(const std::vector<FinalBillLine>& lines) {
    std::vector<FinalBillLine> stay;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(stay), isStayLine);
    return stay;
}

// The largest amount a cell of the bill grid takes.
const Money LargestCell = Money::fromPaise(9999999999);

// The rules of the rows the user types into (the bill grid's cells): amounts from 0 to
// the cell's largest, and a row that counts in the totals is a row the bill keeps.
void refuseTypedLines(const std::vector<FinalBillLine>& lines) {
    int row = 0;
    for (const FinalBillLine& line : lines) {
        ++row;
        if (isStayLine(line))
            continue;
        for (const Money amount : {line.amountDue, line.amountReceived}) {
            if (amount < Money())
                refuse(QStringLiteral("Line %1: the amount must not be negative").arg(row), FinalBillFields::Lines);
            if (amount > LargestCell)
                refuse(QStringLiteral("Line %1: the amount must not be above %2").arg(row).arg(LargestCell.toString()),
                       FinalBillFields::Lines);
        }
        if (line.description.trimmed().isEmpty() && (!line.amountDue.isZero() || !line.amountReceived.isZero()))
            refuse(QStringLiteral("Line %1: enter its description, or clear its amounts").arg(row),
                   FinalBillFields::Lines);
    }
}

// The lines a bill stores: the stay's own (`stay`, read by the save under its locks) and,
// below them, the lines the user typed. The caller's copies of the stay's lines must be
// those very lines: one changed, dropped or added behind the figures shown is refused.
std::optional<std::vector<FinalBillLine>> billLines(const std::vector<FinalBillLine>& stay, const FinalBill& bill) {
    if (!sameLines(stayLinesOf(bill.lines), stay))
        return std::nullopt;
    std::vector<FinalBillLine> lines = stay;
    std::copy_if(bill.lines.begin(), bill.lines.end(), std::back_inserter(lines),
                 [](const FinalBillLine& line) { return !isStayLine(line); });
    return lines;
}

void totalUp(FinalBill& bill) {
    const BillTotals totals = billTotals(bill.lines);
    bill.billAmount = totals.billed;
    bill.receivedAmt = totals.received;
}

// The rows with a description, numbered 1 upward. A gathered line keeps 0 as its
// service code and its kind in LineKind; a typed line keeps its service code.
std::vector<QVariantList> lineRows(const FinalBill& bill) {
    const LoginContext& ctx = loginContext();
    std::vector<QVariantList> rows;
    int sno = 0;
    for (const FinalBillLine& line : bill.lines) {
        const QString description = line.description.trimmed();
        if (description.isEmpty())
            continue;
        rows.push_back({ctx.CompanyCode, bill.yearCode, bill.billNo, bill.billDate, ++sno,
                        line.transDate.isValid() ? line.transDate : ZeroDate, std::max(line.kind, 0), description,
                        line.amountDue.toVariant(), line.amountReceived.toVariant(), std::min(line.kind, 0)});
    }
    return rows;
}

struct SavedBill {
    qint16 yearCode = 0;
    QDate billDate;
    qint32 vchNo1 = 0, vchNo2 = 0;
    QString ipNo;
    qint32 patientCode = 0;
};

// The bill of the key (BillKey's values) as saved, for a save's batch; and what its
// result gives.
db::Database::Statement savedBillRead(const QVariantList& key) {
    return {QStringLiteral("SELECT Yearcode, Billdate, Vchno1, Vchno2, IPno, Patientcode FROM IP_FinalBill WHERE ")
                + BillKey,
            key};
}

std::optional<SavedBill> savedBillOf(QSqlQuery& row) {
    if (!row.next())
        return std::nullopt;
    return SavedBill{qint16(row.value(0).toInt()), row.value(1).toDate(), row.value(2).toInt(), row.value(3).toInt(),
                     textOf(row.value(4)).trimmed(), row.value(5).toInt()};
}

// A saved bill's lines in line order; with `stayOnly` those gathered from the stay alone.
db::Database::Statement savedLinesRead(qint32 billNo, qint16 yearCode, bool stayOnly) {
    return {QStringLiteral("SELECT Transdate, Description, LineAmountDue, LineAmountRec, Chargescode, LineKind FROM "
                           "IP_FinalBilldtl WHERE Billno = ? AND Companycode = ? AND Yearcode = ?")
                + (stayOnly ? QStringLiteral(" AND LineKind < 0") : QString()) + QStringLiteral(" ORDER BY Sno"),
            {billNo, loginContext().CompanyCode, yearCode}};
}

std::vector<FinalBillLine> savedLinesOf(QSqlQuery& lines) {
    std::vector<FinalBillLine> read;
    while (lines.next()) {
        FinalBillLine line;
        line.transDate = lines.value(0).toDateTime();
        if (line.transDate == ZeroDate)
            line.transDate = QDateTime();
        line.hasTime = line.transDate.isValid() && line.transDate.time() != QTime(0, 0);
        line.description = textOf(lines.value(1));
        line.amountDue = Money::fromVariant(lines.value(2));
        line.amountReceived = Money::fromVariant(lines.value(3));
        const qint32 kind = lines.value(5).toInt();
        line.kind = kind < 0 ? kind : lines.value(4).toInt();
        read.push_back(line);
    }
    return read;
}

std::vector<FinalBillLine> savedLines(qint32 billNo, qint16 yearCode, bool stayOnly) {
    const db::Database::Statement read = savedLinesRead(billNo, yearCode, stayOnly);
    QSqlQuery lines = dbConn().exec(read.sql, read.values);
    return savedLinesOf(lines);
}

// A voucher's removal, its lines first, for a save's batch after the voucher table's lock.
void addVoucherRemoval(std::vector<db::Database::Statement>& batch, qint32 vchNo, qint16 yearCode) {
    const qint16 company = loginContext().CompanyCode;
    batch.push_back({QStringLiteral("DELETE FROM Acc_Voucherdtl WHERE Vchno = ? AND Companycode = ? AND Yearcode = ?"),
                     {vchNo, company, yearCode}});
    batch.push_back({QStringLiteral("DELETE FROM Acc_Voucher WHERE VchNo = ? AND CompanyCode = ? AND Yearcode = ?"),
                     {vchNo, company, yearCode}});
}

void deleteVoucher(qint32 vchNo, qint16 yearCode) {
    if (vchNo <= 0)
        return;
    lockVoucherTable();
    std::vector<db::Database::Statement> removal;
    addVoucherRemoval(removal, vchNo, yearCode);
    for (const db::Database::Statement& statement : removal)
        dbConn().exec(statement.sql, statement.values);
}

db::Database::Statement voucherHeaderUpdate(qint32 vchNo, const QString& narration, Money amount) {
    const LoginContext& ctx = loginContext();
    return {QStringLiteral("UPDATE Acc_Voucher SET Narration = ?, Amount = ?, Modifiedby = ?, Modifieddt = ? "
                           "WHERE VchNo = ? AND CompanyCode = ? AND Yearcode = ?"),
            {narration, amount.toVariant(), ctx.UserCode, QDate::currentDate(), vchNo, ctx.CompanyCode, ctx.YearCode}};
}

void updateVoucherHeader(qint32 vchNo, const QString& narration, Money amount) {
    const db::Database::Statement update = voucherHeaderUpdate(vchNo, narration, amount);
    dbConn().exec(update.sql, update.values);
}

// The ledger a payment is debited to, found inside the save's transaction: cash, or the
// accounts' bank ledger for another pay type, held until the commit; cash when there is
// none (a ledger removed at another counter since it was found is not posted to: the next
// is found). The caller's bankLedger is never read; the save sets it to what it posted to,
// so that the window tells a payment posted as cash that its check found a bank for.
qint32 paymentLedger(db::Transaction& unit, bool cash) {
    return cash ? Ledger::Cash : Hold_BankLedger(unit).value_or(Ledger::Cash);
}

// A collection's receipt: the amount received to cash or the bank, the discount to its
// ledger, both credited to the stay.
std::vector<VoucherLine> collectionLines(const FinalBillCollection& c, qint32 stayLedger) {
    std::vector<VoucherLine> lines{VoucherLine::debitTo(c.bankLedger, c.amountReceived)};
    if (c.figures.discount > Money())
        lines.push_back(VoucherLine::debitTo(Ledger::Discount, c.figures.discount));
    lines.push_back(VoucherLine::creditTo(stayLedger, c.amountReceived + c.figures.discount));
    return lines;
}

struct BillFigures {
    Money billAmount, receivedAmt, dueReceived;
    qint32 vchNo2 = 0;
    qint16 yearCode = 0;
    qint64 serial = 0;
};

// The live bill as it stands inside the caller's transaction.
std::optional<BillFigures> liveBillFigures(qint32 billNo, const QString& ipNo) {
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT BillAmount, ReceivedAmt, DueReceived, Vchno2, Yearcode, "
                                                 "COALESCE(BillSerial, 0) FROM IP_FinalBill WHERE Billno = ? AND CompanyCode = ? AND IPno = ? "
                                                 "AND Activeflag = 1 ORDER BY Yearcode DESC"),
                                  {billNo, loginContext().CompanyCode, ipNo.trimmed()});
    if (!row.next())
        return std::nullopt;
    return BillFigures{Money::fromVariant(row.value(0)), Money::fromVariant(row.value(1)),
                       Money::fromVariant(row.value(2)), row.value(3).toInt(), qint16(row.value(4).toInt()),
                       row.value(5).toLongLong()};
}

void writeCollectionColumns(const FinalBillCollection& c, qint16 yearCode) {
    const LoginContext& ctx = loginContext();
    QString sql = QStringLiteral("UPDATE IP_FinalBill SET BillType = ?, CC_Chq_DD = ?, OtherInfo = ?, "
                                 "DiscountPercent = ?, Discount = ?, NetAmount = ?, AmountReceived = ?, DueAmount = ?, "
                                 "Remarks = ?, Modifiedby = ?, Modifieddt = ?");
    QVariantList values{stored(c.payType), stored(c.cardChequeNo.trimmed()), stored(c.otherInfo.trimmed()),
                        c.discountPercent.toVariant(), c.figures.discount.toVariant(), c.figures.net.toVariant(),
                        c.amountReceived.toVariant(), c.figures.due.toVariant(), stored(c.remarks), ctx.UserCode,
                        QDate::currentDate()};
    sql += QStringLiteral(" WHERE ") + BillKey;
    values << c.billNo << ctx.CompanyCode << yearCode << c.ipNo.trimmed();
    dbConn().exec(sql, values);
}

}  // namespace

QString opDuesStatement(const QString& patient) {
    return QStringLiteral("SELECT SUM(NetAmount), SUM(AmountRecvd), SUM(DueRecvd) FROM OP_Billing WHERE PatientCode = %1 "
                          "AND Activeflag = 1")
        .arg(patient);
}

namespace {

// What the patient owes, from the row of opDuesStatement().
Money owedOn(QSqlQuery& sums) {
    if (!sums.next())
        return {};
    const Money owed = Money::fromVariant(sums.value(0)) - Money::fromVariant(sums.value(1)) -
                       Money::fromVariant(sums.value(2));
    return owed > Money() ? owed : Money();
}

}  // namespace

Money OPBalanceAmt(qint32 patientCode) {
    QSqlQuery sums = dbConn().exec(opDuesStatement(), {patientCode});
    return owedOn(sums);
}

QString opDuesText(Money owed) {
    // Where the dues are settled: the out-patient program's due entry.
    return QStringLiteral("Please Pay The OP Bill Amount is ") + masters::plainAmountText(owed)
           + QStringLiteral(". Collect it in OP Due Entry (out-patient program, Transactions) before the final bill.");
}

namespace {

// Inside the save: the patient's out-patient bills are shared until it ends, so a due
// collected, changed or removed on one of them at another counter (which writes the
// bill's row) is waited for and counted, and one started later waits for this save; a
// new out-patient bill holds the bills' numbering lock and is waited for as well.
// `patient` is the patient's code as SQL ("?" or a sub-select), bound with `values`.
db::Database::Statement opBillsSharing(const db::Transaction& unit, const QString& patient,
                                       const QVariantList& values) {
    return unit.rowLock(QStringLiteral("OP_Billing"), QStringLiteral("PatientCode = ") + patient, values,
                        db::Transaction::RowLock::Share);
}

void refuseOwed(Money owed) {
    if (owed > Money())
        throw OPDuesRefused(owed);
}

}  // namespace

Money journalAmount(const std::vector<FinalBillLine>& lines) {
    Money amount;
    for (const FinalBillLine& line : lines) {
        if (line.kind > LineKind::OwnDocument)
            amount += line.amountDue;
        if (line.kind >= LineKind::Typed)
            amount -= line.amountReceived;
    }
    return amount;
}

Money stayJournalAmount(const std::vector<FinalBillLine>& lines, const QString& ipNo) {
    return journalAmount(lines) + accounts::StayAccounts::unpostedLabBalance(ipNo);
}

QString finalBillNarration(qint32 billNo, Money balance, const QString& remarks) {
    return QStringLiteral("Hospital Final Service Charges Entry no. -: ") + QString::number(billNo) +
           QStringLiteral("-Balance amount") + masters::plainAmountText(balance) + QStringLiteral(",") + remarks;
}

QString newFinalBillStatement() {
    return QStringLiteral("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Bedcode, IPno, "
                          "DOA, AdmissionStatus, BillAmount, ReceivedAmt, Remarks, Activeflag, Shift, Shiftdate, Vchno1, "
                          "Createdby, Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, 1, ?, ?, ?, ?, ?)");
}

void addFinalBillLines(std::vector<db::Database::Statement>& batch, const std::vector<QVariantList>& rows) {
    db::Database::addRows(batch,
                          QStringLiteral("INSERT INTO IP_FinalBilldtl (Companycode, Yearcode, Billno, Billdate, Sno, "
                                         "Transdate, Chargescode, Description, LineAmountDue, LineAmountRec, LineKind) "
                                         "VALUES "),
                          QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), rows);
}

namespace {

// The services of the bill's typed lines (of the stay's charges master) held until the
// commit, but those of `stored`, lines kept as saved: one removed at another counter
// meanwhile is refused in words, nothing stored.
void holdServices(db::Transaction& unit, const FinalBill& bill, bool companyStay, const QList<qint32>& stored = {}) {
    const QString master = companyStay ? QStringLiteral("Ins_Charges") : QStringLiteral("Gen_Charges");
    QVariantList codes;
    for (const FinalBillLine& line : bill.lines)
        if (line.kind > LineKind::Typed && !line.description.trimmed().isEmpty() && !stored.contains(line.kind)
            && !codes.contains(line.kind))
            codes << line.kind;
    // Taken and read in one statement, not one a line.
    const QSet<qint32> there = runtime::heldMasterCodes(unit, master, QStringLiteral("ChargesCode"), codes);
    for (const FinalBillLine& line : bill.lines)
        if (codes.contains(line.kind) && !there.contains(line.kind))
            refuse(ChargeRefusals::removed(line.description));
}

// The services a saved bill's lines name, for a save's batch; and the codes of its result.
db::Database::Statement storedServicesRead(qint32 billNo, qint16 yearCode) {
    return {QStringLiteral("SELECT DISTINCT Chargescode FROM IP_FinalBilldtl WHERE Billno = ? AND Companycode = ? AND "
                           "Yearcode = ? AND Chargescode > 0"),
            {billNo, loginContext().CompanyCode, yearCode}};
}

QList<qint32> storedServicesOf(QSqlQuery& rows) {
    QList<qint32> codes;
    while (rows.next())
        codes << rows.value(0).toInt();
    return codes;
}

// The stay's patient, admission time, kind (1: a company's, billed from the insurance
// categories' master) and ledger, of its first admission row.
db::Database::Statement stayFactsRead(const QString& ip) {
    return {QStringLiteral("SELECT PatientCode, DOA, COALESCE(IsCompany, 0), Ledgercode FROM IP_Admission WHERE IPNo = ? "
                           "ORDER BY Yearcode, Admission_No"),
            {ip}};
}

// The stay's ledger's row, held until the commit: a row when it is there.
db::Database::Statement stayLedgerHold(const db::Transaction& unit, const QString& ip) {
    const QString stayLedger = QStringLiteral("(SELECT Ledgercode FROM IP_Admission WHERE IPNo = ? ORDER BY Yearcode, "
                                              "Admission_No")
                               + dbConn().dialect().limit(1) + QStringLiteral(")");
    return unit.rowLock(QStringLiteral("Acc_Ledger"), QStringLiteral("Ledgercode = ") + stayLedger, {ip},
                        db::Transaction::RowLock::Share);
}

}  // namespace

namespace {

// What a new bill's save reads of its stay, taken and held, in one round trip.
struct StayAtBill {
    bool billed = false;           // a live final bill stands already
    bool found = false;            // the stay's row
    qint32 ledgerCode = 0;         // the stay's ledger; 0 without one
    bool ledgerHeld = false;       // its row, held to the commit
    bool patientHeld = false;      // the stay's patient's row, held
    bool bedHeld = false;          // the bed's row, held
    bool companyStay = false;      // billed from the insurance categories' master
    std::optional<std::vector<FinalBillLine>> gathered;  // the stay gathered again, when the bill was
    Money unpostedLab;             // what invoices without a voucher leave owed
};

// The stay's row taken for update, then, in the same round trip and so under it: the
// test for a live bill, the stay's patient, admission time, kind and ledger, its bed in
// use, the ledger's, the patient's and the bed's rows held until the commit, the stay
// gathered again as the window gathered it, and what its laboratory invoices without a
// voucher leave owed. Sets the bill's patient, admission time and bed from the stay (the
// caller's bed where none is in use). Every read binds the IP number alone, so none
// waits for another's answer.
StayAtBill meetStay(db::Transaction& unit, FinalBill& bill) {
    db::Database& db = dbConn();
    const QString& ip = bill.ipNo;
    const QString first = QStringLiteral(" ORDER BY Yearcode, Admission_No") + db.dialect().limit(1);
    const QString stayPatient = QStringLiteral("(SELECT PatientCode FROM IP_Admission WHERE IPNo = ?") + first
                                + QStringLiteral(")");
    const QString bedInUse = QStringLiteral("SELECT Bedcode FROM IP_BedTransfer WHERE IPno = ? AND OccupiedStatus = 1 "
                                            "ORDER BY Tr_FromDate DESC, Entryno DESC");
    using RowLock = db::Transaction::RowLock;
    std::vector<db::Database::Statement> reads{
        StayAccounts::stayTakingForFinalBill(unit, ip),
        StayAccounts::liveFinalBillRead(ip),
        stayFactsRead(ip),
        {bedInUse, {ip}},
        stayLedgerHold(unit, ip),
        unit.rowLock(QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode = ") + stayPatient, {ip},
                     RowLock::Share),
        unit.rowLock(QStringLiteral("IP_BedSetup"),
                     QStringLiteral("Bedcode = COALESCE((") + bedInUse + db.dialect().limit(1) + QStringLiteral("), ?)"),
                     {ip, bill.bedCode}, RowLock::Share),
        StayAccounts::unpostedLabRead(ip)};
    const size_t gathering = reads.size();
    if (bill.gathered)
        for (db::Database::Statement& read : gatheringReads(ip, bill.gathered->withBedDays))
            reads.push_back(std::move(read));
    std::vector<QSqlQuery> results = db.execTogether(reads);

    StayAtBill stay;
    stay.billed = results[1].next();
    QSqlQuery& facts = results[2];
    if (facts.next()) {
        stay.found = true;
        bill.patientCode = facts.value(0).toInt();
        if (facts.value(1).toDateTime().isValid())
            bill.admittedAt = facts.value(1).toDateTime();
        stay.companyStay = facts.value(2).toInt() == 1;
        stay.ledgerCode = facts.value(3).toInt();
    }
    if (results[3].next())
        bill.bedCode = results[3].value(0).toInt();
    stay.ledgerHeld = results[4].next();
    stay.patientHeld = results[5].next();
    stay.bedHeld = results[6].next();
    stay.unpostedLab = StayAccounts::unpostedLabBalanceOf(results[7]);
    if (bill.gathered) {
        const std::vector<FinalBillLine> now = gatheredLinesOf(results, gathering, bill.gathered->withBedDays,
                                                               GatheringHost::FinalBill, bill.gathered->at);
        // The stay gathered again must give the very lines the user saw.
        if (sameLines(now, bill.gathered->lines))
            stay.gathered = billLines(now, bill);
    }
    return stay;
}

}  // namespace

qint32 Save_NewFinalBill(FinalBill& bill, const std::function<void()>& afterLines) {
    refuseTypedLines(bill.lines);
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const LoginContext& ctx = loginContext();
    bill.ipNo = bill.ipNo.trimmed();
    // The stay first, held until the save ends: its charges, receipts and sales saved at
    // other counters meanwhile are waited for, later ones see this bill and refuse, and a
    // second counter billing it waits here, then sees this one. What is read of the stay
    // (its bill, its ledger, its documents gathered again) stands until the commit, so it is
    // read before the bills' numbering lock, which is then held for the writing alone.
    const StayAtBill stay = meetStay(unit, bill);
    if (stay.billed)
        refuse(FinalBillRefusals::AlreadyBilled);
    if (stay.ledgerCode <= 0)
        refuse(StayAccounts::NoLedger);
    if (!stay.ledgerHeld)
        refuse(removedMasterText(QStringLiteral("Acc_Ledger")));
    if (!stay.found)
        refuse(FinalBillRefusals::Gone);
    bill.ledgerCode = stay.ledgerCode;
    if (!stay.patientHeld)
        refuse(removedMasterText(QStringLiteral("Gen_Patient"), bill.patientName));
    if (bill.bedCode > 0 && !stay.bedHeld)
        refuse(removedMasterText(QStringLiteral("IP_BedSetup"), bill.bedNumber));
    // Typed service lines, rare on a final bill, cost a round trip of their own: their
    // master is the stay's kind's.
    holdServices(unit, bill, stay.companyStay);
    FinalBill made = bill;  // handed back once saved
    if (stay.gathered)
        made.lines = *stay.gathered;
    made.yearCode = ctx.YearCode;
    if (!made.billDate.isValid())
        made.billDate = QDate::currentDate();
    totalUp(made);
    made.vchNo1 = 0;  // given with the journal, the save's last work

    // The out-patient dues are read under the bills' rows, after the numbering as in a
    // change of the bill, in the numbering's round trip: a refusal writes nothing.
    std::vector<QSqlQuery> dues;
    made.billNo = Get_MaxNo({}, QStringLiteral("IP_FinalBill"), QStringLiteral("Billno"), 0,
                            {opBillsSharing(unit, QStringLiteral("?"), {made.patientCode}), {opDuesStatement(), {made.patientCode}}}, dues);
    refuseOwed(owedOn(dues.back()));
    if (!stay.gathered)
        refuse(FinalBillRefusals::GatherAgain);
    // The bill's row and lines go with the journal, the save's last work: on PostgreSQL in
    // the commit's round trip.
    std::vector<db::Database::Statement> rows{
        {newFinalBillStatement(),
         {ctx.CompanyCode, made.yearCode, made.billNo, made.billDate, made.patientCode, made.bedCode, made.ipNo,
          made.admittedAt.isValid() ? QVariant(made.admittedAt) : QVariant(), made.billAmount.toVariant(),
          made.receivedAmt.toVariant(), stored(made.remarks), ctx.ShiftCode, shiftDate(), made.vchNo1, ctx.UserCode,
          QDate::currentDate()}}};
    addFinalBillLines(rows, lineRows(made));
    const Money journal = journalAmount(made.lines) + stay.unpostedLab;
    const PostedVoucher voucher = Post_DocumentVoucher(
        {ctx.CompanyCode, made.yearCode, QStringLiteral("Journal"),
         finalBillNarration(made.billNo, made.billAmount - made.receivedAmt, made.remarks),
         journalVoucherAmount(journal), journalLines(made.ledgerCode, journal)},
        {QStringLiteral("IP_FinalBill"), QStringLiteral("Vchno1"), BillKey,
         {made.billNo, ctx.CompanyCode, made.yearCode, made.ipNo}},
        std::move(rows));
    if (afterLines)
        afterLines();
    unit.commit();
    made.vchNo1 = voucher.number();
    bill = std::move(made);
    return bill.billNo;
}

bool Update_FinalBill(FinalBill& bill) {
    refuseTypedLines(bill.lines);
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const LoginContext& ctx = loginContext();
    const QString ip = bill.ipNo.trimmed();
    const QVariantList key{bill.billNo, ctx.CompanyCode, ctx.YearCode, ip};
    // The stay first, as a new bill takes it, then the bills' table; under both, in the
    // same round trip, everything the change reads: the bill as saved, its patient's
    // out-patient bills shared and their dues, the stay's kind and ledger (held), what its
    // unposted laboratory invoices owe, the services the saved lines name, and the stay's
    // lines, gathered again or as the bill was saved with them.
    std::vector<db::Database::Statement> reads{StayAccounts::stayTakingForFinalBill(unit, ip)};
    unit.addTableLock(reads, QStringLiteral("IP_FinalBill"));
    const size_t first = reads.size();
    const QString billPatient = QStringLiteral("(SELECT Patientcode FROM IP_FinalBill WHERE ") + BillKey
                                + QStringLiteral(")");
    reads.push_back(savedBillRead(key));
    reads.push_back(opBillsSharing(unit, billPatient, key));
    reads.push_back({opDuesStatement(billPatient), key});
    reads.push_back(stayFactsRead(ip));
    reads.push_back(stayLedgerHold(unit, ip));
    reads.push_back(StayAccounts::unpostedLabRead(ip));
    reads.push_back(storedServicesRead(bill.billNo, ctx.YearCode));
    const size_t stayLines = reads.size();
    if (bill.gathered)
        for (db::Database::Statement& read : gatheringReads(ip, bill.gathered->withBedDays))
            reads.push_back(std::move(read));
    else
        reads.push_back(savedLinesRead(bill.billNo, ctx.YearCode, true));
    std::vector<QSqlQuery> results = db.execTogether(reads);

    const std::optional<SavedBill> saved = savedBillOf(results[first]);
    if (!saved)
        return false;
    if (saved->vchNo2 > 0)
        refuse(FinalBillRefusals::Collected);
    // The saved bill keeps its stay, patient, date and voucher.
    bill.ipNo = saved->ipNo;
    bill.patientCode = saved->patientCode;
    bill.yearCode = saved->yearCode;
    bill.billDate = saved->billDate;
    bill.vchNo1 = saved->vchNo1;
    refuseOwed(owedOn(results[first + 2]));
    bool companyStay = false;
    qint32 stayLedger = 0;
    if (QSqlQuery& facts = results[first + 3]; facts.next()) {
        companyStay = facts.value(2).toInt() == 1;
        stayLedger = facts.value(3).toInt();
    }
    const bool ledgerHeld = results[first + 4].next();
    const Money unpostedLab = StayAccounts::unpostedLabBalanceOf(results[first + 5]);
    const QList<qint32> storedCodes = storedServicesOf(results[first + 6]);
    // Gathered again, the stay's lines as they now stand; else those the bill was saved with.
    std::optional<std::vector<FinalBillLine>> lines;
    if (bill.gathered) {
        const std::vector<FinalBillLine> now = gatheredLinesOf(results, stayLines, bill.gathered->withBedDays,
                                                               GatheringHost::FinalBill, bill.gathered->at);
        if (sameLines(now, bill.gathered->lines))
            lines = billLines(now, bill);
    } else {
        lines = billLines(savedLinesOf(results[stayLines]), bill);
    }
    if (!lines)
        refuse(FinalBillRefusals::GatherAgain);
    bill.lines = *lines;
    // A line kept as saved keeps its service, although removed from the master since.
    holdServices(unit, bill, companyStay, storedCodes);
    totalUp(bill);
    // The writes go with the commit, the journal's last.
    std::vector<db::Database::Statement> writes{
        {QStringLiteral("UPDATE IP_FinalBill SET BillAmount = ?, ReceivedAmt = ?, Remarks = ?, Modifiedby = ?, "
                        "Modifieddt = ? WHERE ")
             + BillKey,
         {bill.billAmount.toVariant(), bill.receivedAmt.toVariant(), stored(bill.remarks), ctx.UserCode,
          QDate::currentDate(), bill.billNo, ctx.CompanyCode, bill.yearCode, bill.ipNo}},
        {QStringLiteral("DELETE FROM IP_FinalBilldtl WHERE Billno = ? AND Companycode = ? AND Yearcode = ?"),
         {bill.billNo, ctx.CompanyCode, bill.yearCode}}};
    addFinalBillLines(writes, lineRows(bill));
    if (bill.vchNo1 > 0) {
        if (stayLedger <= 0)
            refuse(StayAccounts::NoLedger);
        if (!ledgerHeld)
            refuse(removedMasterText(QStringLiteral("Acc_Ledger")));
        bill.ledgerCode = stayLedger;
        const Money journal = journalAmount(bill.lines) + unpostedLab;
        unit.addTableLock(writes, QStringLiteral("Acc_Voucher"));
        writes.push_back(voucherHeaderUpdate(
            bill.vchNo1, finalBillNarration(bill.billNo, bill.billAmount - bill.receivedAmt, bill.remarks),
            journalVoucherAmount(journal)));
        for (db::Database::Statement& statement :
             voucherLinesReposting(ctx.CompanyCode, ctx.YearCode, bill.vchNo1, journalLines(bill.ledgerCode, journal)))
            writes.push_back(std::move(statement));
    }
    db.sendWithNext(writes);
    unit.commit();
    return true;
}

void Delete_FinalBill(qint32 billNo, const QString& ipNo) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const LoginContext& ctx = loginContext();
    const QString ip = ipNo.trimmed();
    // The stay first, as the bill's save takes it: a discharge or a transfer at another
    // desk waits for the delete or is waited for, so the stay read under it stands; then
    // the bills' table, and under both, in the same round trip, the bill and the stay.
    std::vector<db::Database::Statement> reads{StayAccounts::stayTakingForFinalBill(unit, ip)};
    unit.addTableLock(reads, QStringLiteral("IP_FinalBill"));
    const size_t first = reads.size();
    reads.push_back(savedBillRead({billNo, ctx.CompanyCode, ctx.YearCode, ip}));
    reads.push_back(StayAccounts::currentStayRead(ip));
    std::vector<QSqlQuery> results = db.execTogether(reads);
    const std::optional<SavedBill> saved = savedBillOf(results[first]);
    if (!saved)
        return;
    if (saved->vchNo2 > 0)
        refuse(FinalBillRefusals::Collected);
    if (!results[first + 1].next())
        refuse(FinalBillRefusals::Discharged);
    // The removals go with the commit, the journal's last.
    std::vector<db::Database::Statement> removals{
        {QStringLiteral("DELETE FROM IP_FinalBill WHERE ") + BillKey, {billNo, ctx.CompanyCode, saved->yearCode, ip}},
        {QStringLiteral("DELETE FROM IP_FinalBilldtl WHERE Billno = ? AND Companycode = ? AND Yearcode = ?"),
         {billNo, ctx.CompanyCode, saved->yearCode}}};
    if (saved->vchNo1 > 0) {
        unit.addTableLock(removals, QStringLiteral("Acc_Voucher"));
        addVoucherRemoval(removals, saved->vchNo1, saved->yearCode);
    }
    db.sendWithNext(removals);
    unit.commit();
}

std::optional<FinalBill> Load_FinalBill(qint32 billNo, const QString& ipNo) {
    db::Database& db = dbConn();
    QSqlQuery row = db.exec(
        QStringLiteral("SELECT f.Billno, f.Yearcode, f.Billdate, f.Patientcode, f.Bedcode, f.IPno, f.DOA, f.Remarks, "
                       "f.Vchno1, f.Vchno2, f.BillAmount, f.ReceivedAmt, f.BillType, f.CC_Chq_DD, f.OtherInfo, "
                       "f.DiscountPercent, f.Discount, f.NetAmount, f.AmountReceived, f.DueAmount, f.DueReceived, ")
                           + registration::patientNameSql(QStringLiteral("p"))
                           + QStringLiteral(" AS Patientname, p.Age, p.Gender, d.Doctorname, a.Ledgercode, "
                                           "a.InsCmpCode, w.Wardname, "
                       "b.Bednumber, COALESCE(f.BillSerial, 0) FROM IP_FinalBill f "
                       "INNER JOIN Gen_Patient p ON p.Patientcode = f.Patientcode "
                       "INNER JOIN IP_Admission a ON a.IPNo = f.IPno "
                       "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode "
                       "LEFT JOIN IP_BedSetup b ON b.Bedcode = f.Bedcode "
                       "LEFT JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
                       "WHERE f.Billno = ? AND f.IPno = ? AND f.CompanyCode = ? ORDER BY f.Yearcode DESC"),
        {billNo, ipNo.trimmed(), loginContext().CompanyCode});
    if (!row.next())
        return std::nullopt;
    FinalBill bill;
    bill.billNo = row.value(0).toInt();
    bill.yearCode = qint16(row.value(1).toInt());
    bill.billDate = row.value(2).toDate();
    bill.patientCode = row.value(3).toInt();
    bill.bedCode = row.value(4).toInt();
    bill.ipNo = textOf(row.value(5)).trimmed();
    bill.admittedAt = row.value(6).toDateTime();
    bill.remarks = textOf(row.value(7));
    bill.vchNo1 = row.value(8).toInt();
    bill.vchNo2 = row.value(9).toInt();
    bill.billAmount = Money::fromVariant(row.value(10));
    bill.receivedAmt = Money::fromVariant(row.value(11));
    bill.billType = textOf(row.value(12));
    bill.cardChequeNo = textOf(row.value(13));
    bill.otherInfo = textOf(row.value(14));
    bill.discountPercent = Money::fromVariant(row.value(15));
    bill.discount = Money::fromVariant(row.value(16));
    bill.netAmount = Money::fromVariant(row.value(17));
    bill.amountReceived = Money::fromVariant(row.value(18));
    bill.dueAmount = Money::fromVariant(row.value(19));
    bill.dueReceived = Money::fromVariant(row.value(20));
    bill.patientName = textOf(row.value(21));
    bill.age = textOf(row.value(22));
    bill.gender = textOf(row.value(23));
    bill.doctorName = textOf(row.value(24));
    bill.ledgerCode = row.value(25).toInt();
    bill.insuranceCompany = row.value(26).toInt();
    bill.wardName = textOf(row.value(27));
    bill.bedNumber = textOf(row.value(28));
    bill.billSerial = row.value(29).toLongLong();
    bill.lines = savedLines(bill.billNo, bill.yearCode, false);
    return bill;
}

// The collection.

// A final bill's percentage discount is whole rupees, a half to the even rupee, as the
// collection closes the stay's account in notes.
constexpr Money::Rounding FinalDiscountRounding{Money::Half::ToEven, 100};

Money percentDiscount(Money percent, Money total) {
    // percent × total / 100 in paise is p × t / 10^4 paise; beyond the range it lies past
    // the total on the total's side, which the collection refuses.
    const Money beyond = total < Money() ? -Money::beyondRange() : Money::beyondRange();
    return total.scaled(percent.paise(), 10000, FinalDiscountRounding).value_or(beyond);
}

CollectionFigures collectionFigures(Money total, Money received, Money percent, Money typedDiscount,
                                    Money amountReceived) {
    CollectionFigures f;
    f.total = total;
    f.received = received;
    f.payable = total - received;
    f.discount = percent > Money() ? percentDiscount(percent, total) : typedDiscount;
    f.net = f.payable - f.discount;
    f.due = f.net - amountReceived;
    return f;
}

CollectionCheck collectionCheck(const CollectionFigures& f, Money amountReceived) {
    if (f.discount < Money())
        return {QStringLiteral("Discount should not be less than 0"), CollectionFields::Discount};
    // Advances above the bill: the hospital owes the patient, which the stay's ledger
    // keeps; the collection closes the bill with its net below 0.
    if (f.payable < Money() && (amountReceived > Money() || f.discount > Money()))
        return {FinalBillRefusals::AdvancesExceedBill,
                amountReceived > Money() ? CollectionFields::Received : CollectionFields::Discount};
    if (f.discount > Money() && f.discount > f.payable)
        return {QStringLiteral("Discount should not be greater than the amount payable"), CollectionFields::Discount};
    if (amountReceived < Money())
        return {QStringLiteral("Enter valid received amount "), CollectionFields::Received};
    if (f.due < Money() && amountReceived > Money())
        return {QStringLiteral("Received amount should not be greater than the net amount"), CollectionFields::Received};
    return {};
}

QString collectionRefusal(const CollectionFigures& f, Money amountReceived) {
    return collectionCheck(f, amountReceived).message;
}

QString collectionNarration(const FinalBillCollection& c) {
    return QStringLiteral("Final collection Entry no. -: ") + QString::number(c.billNo) + QStringLiteral("-") +
           c.payType + QStringLiteral(",") + c.cardChequeNo + QStringLiteral(",") + c.otherInfo;
}

void Save_Collection(FinalBillCollection& c, const std::function<void()>& afterVoucher) {
    db::Transaction unit(dbConn());
    unit.lockTable(QStringLiteral("IP_FinalBill"));
    const LoginContext& ctx = loginContext();
    const std::optional<BillFigures> bill = liveBillFigures(c.billNo, c.ipNo);
    // The bill shown, by its serial: one removed and made again under its number is gone.
    if (!bill || (c.billSerial != 0 && bill->serial != c.billSerial))
        refuse(FinalBillRefusals::Gone);
    if (bill->vchNo2 > 0)
        refuse(FinalBillRefusals::AlreadyCollected);
    if (!CollectionPercents.holds(c.discountPercent))
        refuse(QStringLiteral("Discount should be between 0 and 100"), CollectionFields::Percent);
    c.figures = collectionFigures(bill->billAmount, bill->receivedAmt, c.discountPercent, c.discount, c.amountReceived);
    if (const CollectionCheck why = collectionCheck(c.figures, c.amountReceived); !why.message.isEmpty())
        refuse(why.message, why.field);
    const qint32 stayLedger = requireLedger(unit, c.ipNo);
    c.bankLedger = paymentLedger(unit, isCash(c.payType));
    // The columns first; the voucher's number marks the bill collected (Vchno2), under the
    // bill table's lock, as the save's last work.
    writeCollectionColumns(c, bill->yearCode);
    const PostedVoucher voucher =
        Post_DocumentVoucher({ctx.CompanyCode, ctx.YearCode, QStringLiteral("Receipt"), collectionNarration(c),
                              c.amountReceived, collectionLines(c, stayLedger)},
                             {QStringLiteral("IP_FinalBill"), QStringLiteral("Vchno2"), BillKey,
                              {c.billNo, ctx.CompanyCode, bill->yearCode, c.ipNo.trimmed()}});
    if (afterVoucher)
        afterVoucher();
    unit.commit();
    c.vchNo = voucher.number();
}

void Update_Collection(FinalBillCollection& c) {
    db::Transaction unit(dbConn());
    unit.lockTable(QStringLiteral("IP_FinalBill"));
    const LoginContext& ctx = loginContext();
    const std::optional<BillFigures> bill = liveBillFigures(c.billNo, c.ipNo);
    if (!bill || bill->yearCode != ctx.YearCode)
        refuse(FinalBillRefusals::Gone);
    if (bill->vchNo2 <= 0)
        refuse(FinalBillRefusals::NotCollected);
    if (!CollectionPercents.holds(c.discountPercent))
        refuse(QStringLiteral("Discount should be between 0 and 100"), CollectionFields::Percent);
    c.figures = collectionFigures(bill->billAmount, bill->receivedAmt, c.discountPercent, c.discount, c.amountReceived);
    if (const CollectionCheck why = collectionCheck(c.figures, c.amountReceived); !why.message.isEmpty())
        refuse(why.message, why.field);
    if (c.figures.due < bill->dueReceived)
        refuse(FinalBillRefusals::DueBelowReceived);
    c.vchNo = bill->vchNo2;
    const qint32 stayLedger = requireLedger(unit, c.ipNo);
    c.bankLedger = paymentLedger(unit, isCash(c.payType));
    writeCollectionColumns(c, bill->yearCode);
    lockVoucherTable();
    updateVoucherHeader(c.vchNo, collectionNarration(c), c.amountReceived);
    Repost_VoucherLines(c.vchNo, collectionLines(c, stayLedger));
    unit.commit();
}

// The due collection.

DueCheck dueEntryCheck(const DueEntry& e, const QString& billNoText, Money dueShown) {
    if (billNoText.trimmed().isEmpty())
        return {QStringLiteral("Bill number should not be blank"), QStringLiteral("txtBillno")};
    if (e.amount <= Money())
        return {QStringLiteral("Enter valid received amount "), DueEntryFields::Amount};
    if (e.amount > dueShown)
        return {FinalBillRefusals::OverDue, DueEntryFields::Amount};
    if (e.payMode.trimmed().isEmpty())
        return {QStringLiteral("Payment mode should not be blank"), QStringLiteral("cboPaymode")};
    if (e.payMode == DuePayModes.at(1)) {
        if (e.bankName.trimmed().isEmpty())
            return {QStringLiteral("Enter The Bank Name"), QStringLiteral("txtBank"), true};
        if (e.chequeDate.trimmed().isEmpty())
            return {QStringLiteral("Enter The Cheque Date"), QStringLiteral("txtChqdate"), true};
        if (e.chequeNo.trimmed().isEmpty())
            return {QStringLiteral("Enter The Cheque No"), QStringLiteral("txtChqno"), true};
    }
    return {};
}

Money remainingDue(qint32 billNo, const QString& ipNo) {
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT COALESCE(DueAmount, 0) - COALESCE(DueReceived, 0) FROM "
                                                 "IP_FinalBill WHERE Billno = ? AND IPno = ? AND Activeflag = 1 "
                                                 "ORDER BY Yearcode DESC"),
                                  {billNo, ipNo.trimmed()});
    return row.next() ? Money::fromVariant(row.value(0)) : Money();
}

qint32 Save_DueEntry(DueEntry& e, const std::function<void()>& afterVoucher) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const LoginContext& ctx = loginContext();
    const qint32 entryNo = Get_MaxNo(QStringLiteral("IP_FinalBillDueColl"), QStringLiteral("Entryno"), WholeTable);
    unit.lockTable(QStringLiteral("IP_FinalBill"));
    e.ipNo = e.ipNo.trimmed();
    QSqlQuery bill = db.exec(QStringLiteral("SELECT Billdate, COALESCE(DueAmount, 0) - COALESCE(DueReceived, 0) FROM "
                                            "IP_FinalBill WHERE Billno = ? AND IPno = ? AND Activeflag = 1 "
                                            "ORDER BY Yearcode DESC"),
                             {e.billNo, e.ipNo});
    if (!bill.next())
        refuse(FinalBillRefusals::Gone);
    if (e.amount <= Money())
        refuse(QStringLiteral("Enter valid received amount "), DueEntryFields::Amount);
    if (e.amount > Money::fromVariant(bill.value(1)))
        refuse(FinalBillRefusals::OverDue, DueEntryFields::Amount);
    const bool cash = e.payMode == DuePayModes.at(0);
    if (cash) {
        e.chequeNo.clear();
        e.chequeDate.clear();
        e.bankName.clear();
    }
    e.entryNo = entryNo;
    e.yearCode = ctx.YearCode;
    e.entryDate = QDate::currentDate();
    e.billDate = bill.value(0).toDate();
    const qint32 stayLedger = requireLedger(unit, e.ipNo);
    e.bankLedger = paymentLedger(unit, cash);
    const QString narration = QStringLiteral("Final bill due Entry no. -: ") + QString::number(entryNo) +
                              QStringLiteral("-Bill no. ") + QString::number(e.billNo) + QStringLiteral(",") +
                              e.payMode + QStringLiteral(",") + e.chequeNo + QStringLiteral(",") + e.bankName;
    e.vchNo = 0;  // given with the voucher, the save's last work
    db.exec(QStringLiteral("INSERT INTO IP_FinalBillDueColl (Companycode, Yearcode, Entryno, Entrydate, Billno, "
                           "Billdate, IPno, RecvAmount, Paymode, Chequeno, Chequedt, Bankname, ActiveFlag, Shift, "
                           "Shiftdate, Remarks, Vchno, Createdby, Createddt) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
            {ctx.CompanyCode, ctx.YearCode, entryNo, e.entryDate, e.billNo, e.billDate, e.ipNo, e.amount.toVariant(),
             stored(e.payMode), stored(e.chequeNo.trimmed()), stored(e.chequeDate.trimmed()),
             stored(e.bankName.trimmed()), ctx.ShiftCode, shiftDate(), stored(e.remarks), e.vchNo, ctx.UserCode,
             QDate::currentDate()});
    // Added in the statement, so entries saved at once all count.
    db.exec(QStringLiteral("UPDATE IP_FinalBill SET DueReceived = %1 WHERE Billno = ? AND IPno = ? AND Activeflag = 1")
                .arg(db::MoneySql::toPaisa(QStringLiteral("COALESCE(DueReceived, 0) + CAST(? AS NUMERIC(18,2))"))),
            {e.amount.toVariant(), e.billNo, e.ipNo});
    const PostedVoucher voucher =
        Post_DocumentVoucher({ctx.CompanyCode, ctx.YearCode, QStringLiteral("Receipt"), narration, e.amount,
                              {VoucherLine::debitTo(e.bankLedger, e.amount),
                               VoucherLine::creditTo(stayLedger, e.amount)}},
                             {QStringLiteral("IP_FinalBillDueColl"), QStringLiteral("Vchno"),
                              QStringLiteral("Entryno = ?"), {entryNo}});
    if (afterVoucher)
        afterVoucher();
    unit.commit();
    e.vchNo = voucher.number();
    return entryNo;
}

void Delete_DueEntry(qint32 entryNo) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    unit.lockTable(QStringLiteral("IP_FinalBillDueColl"));
    QSqlQuery row = db.exec(QStringLiteral("SELECT Billno, IPno, RecvAmount, Vchno, Yearcode FROM IP_FinalBillDueColl "
                                           "WHERE Entryno = ?"),
                            {entryNo});
    if (!row.next())
        return;
    // Taken as an entry's save takes it, after the entries' own table.
    unit.lockTable(QStringLiteral("IP_FinalBill"));
    db.exec(QStringLiteral("UPDATE IP_FinalBill SET DueReceived = %1 WHERE Billno = ? AND IPno = ? AND Activeflag = 1")
                .arg(db::MoneySql::toPaisa(QStringLiteral("COALESCE(DueReceived, 0) - CAST(? AS NUMERIC(18,2))"))),
            {Money::fromVariant(row.value(2)).toVariant(), row.value(0).toInt(), textOf(row.value(1)).trimmed()});
    db.exec(QStringLiteral("DELETE FROM IP_FinalBillDueColl WHERE Entryno = ?"), {entryNo});
    deleteVoucher(row.value(3).toInt(), qint16(row.value(4).toInt()));
    unit.commit();
}

std::optional<DueEntry> Load_DueEntry(qint32 entryNo) {
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT e.Entryno, e.Yearcode, e.Entrydate, e.Billno, e.Billdate, e.IPno, e.RecvAmount, "
                       "e.Paymode, e.Chequeno, e.Chequedt, e.Bankname, e.Remarks, e.Vchno, ")
                           + registration::patientNameSql(QStringLiteral("p"))
                           + QStringLiteral(" AS Patientname, "
                       "a.PatientCode FROM IP_FinalBillDueColl e "
                       "LEFT JOIN IP_Admission a ON a.IPNo = e.IPno "
                       "LEFT JOIN Gen_Patient p ON p.Patientcode = a.PatientCode WHERE e.Entryno = ?"),
        {entryNo});
    if (!row.next())
        return std::nullopt;
    DueEntry e;
    e.entryNo = row.value(0).toInt();
    e.yearCode = qint16(row.value(1).toInt());
    e.entryDate = row.value(2).toDate();
    e.billNo = row.value(3).toInt();
    e.billDate = row.value(4).toDate();
    e.ipNo = textOf(row.value(5)).trimmed();
    e.amount = Money::fromVariant(row.value(6));
    e.payMode = textOf(row.value(7));
    e.chequeNo = textOf(row.value(8));
    e.chequeDate = textOf(row.value(9));
    e.bankName = textOf(row.value(10));
    e.remarks = textOf(row.value(11));
    e.vchNo = row.value(12).toInt();
    e.patientName = textOf(row.value(13));
    e.patientCode = row.value(14).toInt();
    return e;
}

}  // namespace tervian::ip
