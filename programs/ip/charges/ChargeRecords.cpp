#include "programs/ip/charges/ChargeRecords.h"

#include "platform/db/Transaction.h"
#include "shared/accounts/StayAccount.h"
#include "shared/billing/BillAmounts.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"
#include "runtime/Vouchers.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/AmountText.h"
#include "shared/registration/RegistrationPrint.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <optional>

namespace tervian::ip {

using namespace tervian::runtime;
using db::Money;
namespace StayAccounts = accounts::StayAccounts;

namespace {

constexpr qint32 ChargesLedger = 14;
// A bill's row: its number, company and year.
const QString BillKey = QStringLiteral("Billno = ? AND CompanyCode = ? AND Yearcode = ?");

// An IP charge by count goes to the paisa, a half away from zero, as the ward's charge
// sheets have always priced it.
constexpr Money::Rounding ChargeRounding{Money::Half::AwayFromZero, 1};

std::vector<VoucherLine> journalLines(qint32 ledger, Money total) {
    return {VoucherLine::debitTo(ledger, total), VoucherLine::creditTo(ChargesLedger, total)};
}

// A bill's lines as rows of IP_Chargesdtl, numbered from 1.
const QString LinesHead = QStringLiteral("INSERT INTO IP_Chargesdtl (Companycode, Yearcode, Billno, Billdate, Sno, "
                                         "Chargescode, Chargestype, Chargesamt, Nooftimes, LineAmount, MinAmount) VALUES ");
const QString LineValues = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

std::vector<QVariantList> lineRows(const IPCharge& bill, qint16 yearCode) {
    const LoginContext& ctx = loginContext();
    std::vector<QVariantList> rows;
    qint16 sno = 0;
    for (const IPChargeLine& line : bill.lines) {
        if (line.chargesCode <= 0)
            continue;
        rows.push_back({ctx.CompanyCode, yearCode, bill.billNo, bill.billDate, ++sno, line.chargesCode,
                        masters::storedText(line.chargesType), line.chargesAmt.toVariant(), line.noOfTimes.toVariant(),
                        line.lineAmount.toVariant(), line.minAmount.toVariant()});
    }
    return rows;
}

void insertLines(const IPCharge& bill, qint16 yearCode) {
    dbConn().insertRows(LinesHead, LineValues, lineRows(bill, yearCode));
}

qint32 requireLedger(const QString& ipNo) {
    const qint32 ledger = StayAccounts::ledgerOf(ipNo);
    if (ledger <= 0)
        throw db::SaveRefused(StayAccounts::NoLedger);
    return ledger;
}

// A company stay is billed from the insurance categories' master, any other from the
// general one; the stay's own flag decides, whichever program saves. The read, for a
// save's batch, and the kind from its result.
db::Database::Statement companyStayRead(const QString& ipNo) {
    return {QStringLiteral("SELECT COALESCE(IsCompany, 0) FROM IP_Admission WHERE IPNo = ? ORDER BY Yearcode, "
                           "Admission_No"),
            {ipNo}};
}

bool companyStayOf(QSqlQuery& stay) { return stay.next() && stay.value(0).toInt() == 1; }

bool isCompanyStay(const QString& ipNo) {
    const db::Database::Statement read = companyStayRead(ipNo);
    QSqlQuery stay = dbConn().exec(read.sql, read.values);
    return companyStayOf(stay);
}

QString masterOf(bool companyStay) { return companyStay ? QStringLiteral("Ins_Charges") : QStringLiteral("Gen_Charges"); }

// The stored facts of a line are the same as another's: service, type, rate, range,
// count and amount.
bool sameLine(const IPChargeLine& a, const IPChargeLine& b) {
    return a.chargesCode == b.chargesCode &&
           a.chargesType.trimmed().compare(b.chargesType.trimmed(), Qt::CaseInsensitive) == 0 && a.chargesAmt == b.chargesAmt && a.minAmount == b.minAmount && a.noOfTimes == b.noOfTimes &&
           a.lineAmount == b.lineAmount;
}

// A line row of Chargescode, Chargestype, Chargesamt, Nooftimes, LineAmount and MinAmount.
IPChargeLine storedLineFrom(const QSqlQuery& row) {
    IPChargeLine line;
    line.chargesCode = row.value(0).toInt();
    line.chargesType = textOf(row.value(1));
    line.chargesAmt = Money::fromVariant(row.value(2));
    line.noOfTimes = Money::fromVariant(row.value(3));
    line.lineAmount = Money::fromVariant(row.value(4));
    line.minAmount = Money::fromVariant(row.value(5));
    return line;
}

// The lines of a saved bill as they are stored, in line order.
std::vector<IPChargeLine> storedLines(const QVariantList& key) {
    QSqlQuery q = dbConn().exec(QStringLiteral("SELECT Chargescode, Chargestype, Chargesamt, Nooftimes, LineAmount, "
                                               "MinAmount FROM IP_Chargesdtl WHERE Billno = ? AND Companycode = ? AND "
                                               "Yearcode = ? ORDER BY Sno"),
                                key);
    std::vector<IPChargeLine> lines;
    while (q.next())
        lines.push_back(storedLineFrom(q));
    return lines;
}

// A service row of ChargesCode, ChargesDesc, Chargestype, Chargesamount, MinRange and
// MaxRange; an amount that cannot be read is refused in words, never taken as 0.
StayService serviceFrom(const QSqlQuery& row) {
    StayService service;
    service.code = row.value(0).toInt();
    service.description = textOf(row.value(1));
    service.type = textOf(row.value(2));
    service.amount = Money::fromStored(row.value(3), QStringLiteral("Chargesamount"));
    service.minimum = Money::fromStored(row.value(4), QStringLiteral("MinRange"));
    service.maximum = Money::fromStored(row.value(5), QStringLiteral("MaxRange"));
    return service;
}

// A line as the master prices it: its type and rate (the upper bound of a RANGE service,
// with the lower one), the amount by count for FIXED and HOURLY, the typed amount for
// the others, a RANGE one within its bounds. A caller that showed the service's type
// must have shown the master's type, rate and range.
IPChargeLine pricedLine(const IPChargeLine& shown, const StayService& service) {
    IPChargeLine line = shown;
    line.chargesDesc = service.description;
    line.chargesType = service.type.trimmed().toUpper();
    const bool range = line.chargesType == QLatin1String("RANGE");
    line.chargesAmt = range ? service.maximum : service.amount;
    line.minAmount = range ? service.minimum : Money();
    if (!shown.chargesType.trimmed().isEmpty() &&
        (shown.chargesType.trimmed().toUpper() != line.chargesType || shown.chargesAmt != line.chargesAmt ||
         shown.minAmount != line.minAmount))
        throw db::SaveRefused(ChargeRefusals::changed(service.description));
    if (line.chargesType == QLatin1String("FIXED") || line.chargesType == QLatin1String("HOURLY")) {
        const std::optional<Money> amount = chargeByCount(line.chargesAmt, line.noOfTimes);
        if (!amount)
            throw db::SaveRefused(service.description.trimmed() + QStringLiteral(": ") + Money::tooLargeMessage());
        line.lineAmount = *amount;
    } else if (range) {
        const LinePricing checked = checkAmount(line.chargesType, line.lineAmount, line.minAmount, line.chargesAmt);
        if (!checked.accepted)
            throw db::SaveRefused(service.description.trimmed() + QStringLiteral(": ") + checked.message);
    }
    return line;
}

// The read of the bill's services from the master of the stay, whose rows it shares until
// the save ends so that the master cannot reprice them under it: one read, not one a line.
// Nothing for a bill without a service.
std::optional<db::Database::Statement> servicesRead(db::Transaction& unit, const IPCharge& bill, bool companyStay) {
    const QString master = masterOf(companyStay);
    QVariantList codes;
    QStringList marks;
    for (const IPChargeLine& line : bill.lines)
        if (line.chargesCode > 0 && !codes.contains(line.chargesCode)) {
            codes << line.chargesCode;
            marks << QStringLiteral("?");
        }
    if (codes.isEmpty())
        return std::nullopt;
    return db::Database::Statement{
        QStringLiteral("SELECT ChargesCode, ChargesDesc, Chargestype, Chargesamount, MinRange, MaxRange FROM ") + master
            + QStringLiteral(" WHERE ChargesCode IN (%1) ORDER BY ChargesCode").arg(marks.join(QLatin1Char(',')))
            + unit.rowLockClauseFor(master, db::Transaction::RowLock::Share),
        codes};
}

std::map<qint32, StayService> servicesOf(QSqlQuery& rows) {
    std::map<qint32, StayService> services;
    while (rows.next()) {
        const StayService service = serviceFrom(rows);
        services.emplace(service.code, service);
    }
    return services;
}

// The bill's lines priced from the services read of the stay's master. On a change, a line
// kept as it is stored stays as it is, although its service was repriced or removed since.
void priceLinesFrom(IPCharge& bill, const std::map<qint32, StayService>& services,
                    std::vector<IPChargeLine> kept = {}) {
    std::vector<IPChargeLine> priced;
    for (const IPChargeLine& line : bill.lines) {
        if (line.chargesCode <= 0)
            continue;
        const auto same = std::find_if(kept.begin(), kept.end(), [&](const IPChargeLine& stored) {
            return line.chargesType.trimmed().isEmpty()
                       ? stored.chargesCode == line.chargesCode && stored.noOfTimes == line.noOfTimes &&
                             stored.lineAmount == line.lineAmount
                       : sameLine(stored, line);
        });
        if (same != kept.end()) {
            IPChargeLine stays = *same;
            stays.chargesDesc = line.chargesDesc;
            priced.push_back(stays);
            kept.erase(same);
            continue;
        }
        const auto service = services.find(line.chargesCode);
        if (service == services.end())
            throw db::SaveRefused(ChargeRefusals::removed(
                line.chargesDesc.trimmed().isEmpty() ? QString::number(line.chargesCode) : line.chargesDesc.trimmed()));
        priced.push_back(pricedLine(line, service->second));
        // A line entered or changed has its count and amount in what the grid's cells
        // show (one kept as stored stays as it was saved).
        const IPChargeLine& entered = priced.back();
        if (QString why = billing::serviceLineRefusal(int(priced.size()), entered.chargesType, entered.noOfTimes,
                                                      entered.lineAmount);
            !why.isEmpty())
            throw db::SaveRefused(why, ChargeFields::Lines);
    }
    bill.lines = std::move(priced);
}

// The bill's lines priced from the master of the stay, read and shared in a round trip of
// their own.
void priceLines(db::Transaction& unit, IPCharge& bill, bool companyStay, std::vector<IPChargeLine> kept = {}) {
    std::map<qint32, StayService> services;
    if (const std::optional<db::Database::Statement> read = servicesRead(unit, bill, companyStay)) {
        QSqlQuery rows = dbConn().exec(read->sql, read->values);
        services = servicesOf(rows);
    }
    priceLinesFrom(bill, services, std::move(kept));
}

}  // namespace

QString ChargeRefusals::changed(const QString& service) {
    return service.trimmed() + QStringLiteral(" changed meanwhile: pick it again");
}

QString ChargeRefusals::removed(const QString& service) {
    return QStringLiteral("The service ") + service.trimmed() +
           QStringLiteral(" was removed from the charges master meanwhile: take it off the bill");
}

std::optional<Money> chargeByCount(Money rate, Money count) { return rate.scaled(count.paise(), 100, ChargeRounding); }

LinePricing priceByCount(const QString& type, Money count, Money rate) {
    const QString kind = type.trimmed().toUpper();
    if (kind == QLatin1String("INPUT") || kind == QLatin1String("RANGE"))
        return {false, {}, QStringLiteral("Selected type is ") + kind + QStringLiteral(", So Please use Amount column")};
    const std::optional<Money> amount = chargeByCount(rate, count);
    if (!amount)
        return {false, {}, Money::tooLargeMessage()};
    return {true, *amount, {}};
}

LinePricing checkAmount(const QString& type, Money amount, Money minimum, Money maximum) {
    const QString kind = type.trimmed().toUpper();
    if (kind == QLatin1String("HOURLY") || kind == QLatin1String("FIXED"))
        return {false, {}, QStringLiteral("Selected type is ") + kind + QStringLiteral(", So Please use Nos./Hourly column")};
    if (kind == QLatin1String("RANGE") && (amount < minimum || amount > maximum))
        return {false, {},
                QStringLiteral("Amount entered is not within the range. The Range is between ") +
                    masters::plainAmountText(minimum) + QStringLiteral("to") + masters::plainAmountText(maximum)};
    return {true, amount, {}};
}

Money chargeTotal(const std::vector<IPChargeLine>& lines) {
    Money total;
    for (const IPChargeLine& line : lines)
        if (line.chargesCode > 0)
            total += line.lineAmount;
    return total;
}

QString chargeNarration(qint32 billNo, const QString& ipNo, const QString& remarks) {
    return QStringLiteral("Hospital Service Charges Entry no. -: ") + QString::number(billNo) + QStringLiteral("-") +
           QStringLiteral("IPNo.") + ipNo.trimmed() + QStringLiteral(",") + remarks;
}

namespace {

// The new bill of the stay its caller met, under the number it took with the numbering
// lock of IP_Charges.
PostedVoucher saveCharge(IPCharge& bill, qint32 billNo, const StayAccounts::StayParties& stay,
                         const std::function<void()>& afterLines) {
    const LoginContext& ctx = loginContext();
    bill.ledgerCode = stay.ledgerCode;
    bill.patientCode = stay.patientCode;
    bill.billNo = billNo;
    bill.yearCode = ctx.YearCode;
    if (!bill.billDate.isValid())
        bill.billDate = QDate::currentDate();
    bill.totalAmt = chargeTotal(bill.lines);
    bill.vchNo = 0;  // given with the voucher, the save's last work
    // The bill's row and lines need no answer: they go with the journal, on PostgreSQL in
    // the commit's round trip.
    std::vector<db::Database::Statement> rows{
        {QStringLiteral("INSERT INTO IP_Charges (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Doctorcode, "
                        "TotalAmt, IPno, Remarks, Activeflag, Shift, Shiftdate, Vchno, Createdby, Createddt) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"),
         {ctx.CompanyCode, ctx.YearCode, billNo, bill.billDate, bill.patientCode, bill.doctorCode,
          bill.totalAmt.toVariant(), masters::storedText(bill.ipNo), masters::storedText(bill.remarks), ctx.ShiftCode,
          shiftDate(), bill.vchNo, ctx.UserCode, QDate::currentDate()}}};
    db::Database::addRows(rows, LinesHead, LineValues, lineRows(bill, ctx.YearCode));
    const PostedVoucher voucher = Post_DocumentVoucher({ctx.CompanyCode, ctx.YearCode, QStringLiteral("Journal"),
                                                        chargeNarration(billNo, bill.ipNo, bill.remarks),
                                                        bill.totalAmt, journalLines(bill.ledgerCode, bill.totalAmt)},
                                                       {QStringLiteral("IP_Charges"), QStringLiteral("Vchno"), BillKey,
                                                        {billNo, ctx.CompanyCode, ctx.YearCode}},
                                                       std::move(rows));
    if (afterLines)
        afterLines();
    return voucher;
}

}  // namespace

qint32 Save_NewIPCharge(IPCharge& bill, const std::function<void()>& afterLines) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    bill.ipNo = bill.ipNo.trimmed();
    // With the transaction's start, in one round trip: the stay met (StayAccounts::
    // postingReads: its row shared, its live final bill, its ledger and patient), the bill's
    // doctor held until the commit (one removed meanwhile at another counter is refused, not
    // stored; a changed bill keeps the doctor it was saved with) and the stay's kind, which
    // names the master the lines are priced from.
    std::vector<db::Database::Statement> reads = StayAccounts::postingReads(unit, bill.ipNo);
    const size_t doctor = reads.size();
    if (bill.doctorCode > 0)
        reads.push_back(unit.rowLock(QStringLiteral("Gen_Doctor"), QStringLiteral("Doctorcode = ?"), {bill.doctorCode},
                                     db::Transaction::RowLock::Share));
    const size_t kind = reads.size();
    reads.push_back(companyStayRead(bill.ipNo));
    std::vector<QSqlQuery> met = db.execTogether(reads);
    const StayAccounts::StayParties stay = StayAccounts::postableStayFrom(met, 0);
    if (bill.doctorCode > 0 && !met[doctor].next())
        throw db::SaveRefused(removedMasterText(QStringLiteral("Gen_Doctor"), bill.doctorName), ChargeFields::Doctor);
    // Then the services shared and read from that master, and after them the bills'
    // numbering lock with their largest number, in the next round trip: the series is
    // not held while the save waits for the master's rows.
    std::vector<db::Database::Statement> numbering;
    const std::optional<db::Database::Statement> services = servicesRead(unit, bill, companyStayOf(met[kind]));
    if (services)
        numbering.push_back(*services);
    for (db::Database::Statement& taking : maxNoTaking(QStringLiteral("IP_Charges"), QStringLiteral("Billno"), 0))
        numbering.push_back(std::move(taking));
    std::vector<QSqlQuery> numbered = db.execTogether(numbering);
    priceLinesFrom(bill, services ? servicesOf(numbered.front()) : std::map<qint32, StayService>{});
    const qint32 number = maxNoTaken(numbered.back());
    const PostedVoucher voucher = saveCharge(bill, number, stay, afterLines);
    unit.commit();
    bill.vchNo = voucher.number();
    return number;
}

bool Update_IPCharge(IPCharge& bill) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const LoginContext& ctx = loginContext();
    const QVariantList key{bill.billNo, ctx.CompanyCode, ctx.YearCode};
    // The header is written first: its row stays held against a delete at another
    // counter, and a bill deleted meanwhile changes no row and is not written at all.
    // Its total is written again once the lines are priced.
    const QDate today = QDate::currentDate();
    if (db.execute(QStringLiteral("UPDATE IP_Charges SET Remarks = ?, Modifiedby = ?, Modifieddt = ? WHERE ") + BillKey,
                   QVariantList{masters::storedText(bill.remarks), ctx.UserCode, today} + key)
        == 0)
        return false;
    // The saved bill decides what stays: its stay, date and voucher.
    QSqlQuery saved = db.exec(QStringLiteral("SELECT IPno, Billdate, Vchno FROM IP_Charges WHERE ") + BillKey, key);
    if (!saved.next())
        return false;
    bill.ipNo = textOf(saved.value(0)).trimmed();
    bill.yearCode = ctx.YearCode;
    bill.billDate = saved.value(1).toDate();
    bill.vchNo = saved.value(2).toInt();
    saved.finish();
    StayAccounts::refuseClosedStay(bill.ipNo);
    priceLines(unit, bill, isCompanyStay(bill.ipNo), storedLines(key));
    bill.totalAmt = chargeTotal(bill.lines);
    db.exec(QStringLiteral("UPDATE IP_Charges SET TotalAmt = ? WHERE ") + BillKey,
            QVariantList{bill.totalAmt.toVariant()} + key);
    db.exec(QStringLiteral("DELETE FROM IP_Chargesdtl WHERE Billno = ? AND Companycode = ? AND Yearcode = ?"), key);
    insertLines(bill, ctx.YearCode);
    if (bill.vchNo > 0) {
        bill.ledgerCode = requireLedger(bill.ipNo);
        lockVoucherTable();
        db.exec(QStringLiteral("UPDATE Acc_Voucher SET Narration = ?, Amount = ?, Modifiedby = ?, Modifieddt = ? "
                               "WHERE VchNo = ? AND CompanyCode = ? AND Yearcode = ?"),
                {chargeNarration(bill.billNo, bill.ipNo, bill.remarks), bill.totalAmt.toVariant(), ctx.UserCode,
                 today, bill.vchNo, ctx.CompanyCode, ctx.YearCode});
        Repost_VoucherLines(bill.vchNo, journalLines(bill.ledgerCode, bill.totalAmt));
    }
    unit.commit();
    return true;
}

bool Delete_IPCharge(qint32 billNo) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const LoginContext& ctx = loginContext();
    const QVariantList key{billNo, ctx.CompanyCode, ctx.YearCode};
    // A bill's stay and voucher never change once saved; the header's delete comes before
    // the checks, so a bill removed meanwhile at another counter leaves nothing to do.
    QSqlQuery saved = db.exec(QStringLiteral("SELECT IPno, Vchno FROM IP_Charges WHERE ") + BillKey, key);
    if (!saved.next())
        return false;
    const QString ipNo = textOf(saved.value(0));
    const qint32 vchNo = saved.value(1).toInt();
    if (db.execute(QStringLiteral("DELETE FROM IP_Charges WHERE ") + BillKey, key) == 0)
        return false;
    StayAccounts::refuseClosedStay(ipNo);
    db.exec(QStringLiteral("DELETE FROM IP_Chargesdtl WHERE Billno = ? AND Companycode = ? AND Yearcode = ?"), key);
    if (vchNo > 0) {
        lockVoucherTable();
        db.exec(QStringLiteral("DELETE FROM Acc_Voucherdtl WHERE Vchno = ? AND Companycode = ? AND Yearcode = ?"),
                {vchNo, ctx.CompanyCode, ctx.YearCode});
        db.exec(QStringLiteral("DELETE FROM Acc_Voucher WHERE VchNo = ? AND CompanyCode = ? AND Yearcode = ?"),
                {vchNo, ctx.CompanyCode, ctx.YearCode});
    }
    unit.commit();
    return true;
}

std::optional<IPCharge> Load_IPCharge(qint32 billNo, qint16 yearCode) {
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    QSqlQuery row = db.exec(
        QStringLiteral("SELECT b.Billno, b.Billdate, b.TotalAmt, b.IPno, b.Remarks, b.Vchno, b.Patientcode, ")
                           + registration::patientNameSql(QStringLiteral("p"))
                           + QStringLiteral(" AS Patientname, p.Age, p.Gender, b.Doctorcode, "
                                           "d.Doctorname FROM IP_Charges b "
                       "LEFT JOIN Gen_Patient p ON p.Patientcode = b.Patientcode "
                       "LEFT JOIN Gen_Doctor d ON d.Doctorcode = b.Doctorcode "
                       "WHERE b.Billno = ? AND b.CompanyCode = ? AND b.Yearcode = ?"),
        {billNo, ctx.CompanyCode, yearCode});
    if (!row.next())
        return std::nullopt;
    IPCharge bill;
    bill.billNo = row.value(0).toInt();
    bill.yearCode = yearCode;
    bill.billDate = row.value(1).toDate();
    bill.totalAmt = Money::fromVariant(row.value(2));
    bill.ipNo = textOf(row.value(3)).trimmed();
    bill.remarks = textOf(row.value(4));
    bill.vchNo = row.value(5).toInt();
    bill.patientCode = row.value(6).toInt();
    bill.patientName = textOf(row.value(7));
    bill.age = textOf(row.value(8));
    bill.gender = textOf(row.value(9));
    bill.doctorCode = row.value(10).toInt();
    bill.doctorName = textOf(row.value(11));
    QSqlQuery stay = db.exec(QStringLiteral("SELECT Ledgercode, InsCmpCode, COALESCE(IsCompany, 0) FROM IP_Admission "
                                            "WHERE IPNo = ? ORDER BY Yearcode, Admission_No"),
                             {bill.ipNo});
    bool companyStay = false;
    if (stay.next()) {
        bill.ledgerCode = stay.value(0).toInt();
        bill.insuranceCompany = stay.value(1).toInt();
        companyStay = stay.value(2).toInt() == 1;
    }

    // The master the stay's bills are written from names its services: a company stay is
    // billed by the insurance program from its own master. A line whose service has left
    // the master keeps its code and amounts.
    const QString master = masterOf(companyStay);
    QSqlQuery lines = db.exec(
        QStringLiteral("SELECT l.Chargescode, l.Chargestype, l.Chargesamt, l.Nooftimes, l.LineAmount, l.MinAmount, "
                       "c.ChargesDesc FROM IP_Chargesdtl l LEFT JOIN ") +
            master +
            QStringLiteral(" c ON c.Chargescode = l.Chargescode WHERE l.Billno = ? AND l.Companycode = ? AND "
                           "l.Yearcode = ? ORDER BY l.Sno"),
        {billNo, ctx.CompanyCode, yearCode});
    while (lines.next()) {
        IPChargeLine line = storedLineFrom(lines);
        line.chargesDesc = textOf(lines.value(6));
        bill.lines.push_back(line);
    }
    return bill;
}

std::optional<StayService> Load_StayService(bool insurance, qint32 code) {
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT ChargesCode, ChargesDesc, Chargestype, Chargesamount, MinRange, "
                                                 "MaxRange FROM ") +
                                      (insurance ? QStringLiteral("Ins_Charges") : QStringLiteral("Gen_Charges")) +
                                      QStringLiteral(" WHERE ChargesCode = ?"),
                                  {code});
    if (!row.next())
        return std::nullopt;
    return serviceFrom(row);
}

}  // namespace tervian::ip
