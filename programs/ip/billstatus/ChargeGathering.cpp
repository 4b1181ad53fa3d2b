#include "programs/ip/billstatus/ChargeGathering.h"

#include "platform/db/Money.h"
#include "programs/ip/charges/ChargeRecords.h"
#include "programs/ip/wards/StayRecords.h"
#include "platform/db/SaveOutcome.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "shared/masters/AmountText.h"

#include <QSqlQuery>
#include <algorithm>

namespace tervian::ip {

using db::Money;
using runtime::dbConn;
using runtime::textOf;

namespace {

// A bed charge for its days, priced as every IP charge by count; beyond the range the
// bill cannot be totalled.
Money days(Money rate, Money dayCount) {
    const std::optional<Money> amount = chargeByCount(rate, dayCount);
    if (!amount)
        throw db::SaveRefused(Money::totalTooLargeMessage());
    return *amount;
}

QDateTime cutToHour(const QDateTime& at) { return QDateTime(at.date(), QTime(at.time().hour(), 0)); }

FinalBillLine dated(const QVariant& value, bool hasTime) {
    FinalBillLine line;
    line.transDate = value.toDateTime();
    line.hasTime = hasTime && line.transDate.time() != QTime(0, 0);
    return line;
}

}  // namespace

QString FinalBillLine::dateText() const {
    if (!transDate.isValid())
        return {};
    return hasTime ? transDate.toString(QStringLiteral("dd/MM/yyyy hh:mm"))
                   : transDate.date().toString(QStringLiteral("dd/MM/yyyy"));
}

qint64 hoursPassed(const QDateTime& from, const QDateTime& to) {
    return cutToHour(from).secsTo(cutToHour(to)) / 3600;
}

Money bedDays(qint64 hours) {
    if (hours <= 0)
        return {};
    const qint64 whole = hours / 24;
    const qint64 rest = hours - 24 * whole;
    qint64 halves = 2 * whole;
    if (rest > 1 && rest < 13)
        halves += 1;
    else if (rest >= 13)
        halves += 2;
    return Money::fromPaise(halves * 50);
}

namespace {

// The reads of a gathering, each binding the IP number: the stay's status and the bed
// periods (the bed lines), then the receipts, service bills, pharmacy sales and
// laboratory invoices (the transaction lines).
const QString StayStatusSql = QStringLiteral("SELECT AdmissionStatus, DOD FROM IP_Admission WHERE IPNo = ? "
                                             "ORDER BY Yearcode, Admission_No");
const QString PeriodsSql = QStringLiteral(
    "SELECT t.Tr_FromDate, t.Tr_ToDate, b.Bednumber, w.Wardname, b.Bed_Charge, b.Dr_Charge, "
    "b.Nursing_Charge, b.Service_Charge, b.Amenities_Charge FROM IP_BedTransfer t "
    "INNER JOIN IP_BedSetup b ON b.Bedcode = t.Bedcode "
    "INNER JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
    "WHERE t.IPno = ? AND t.Activeflag = 1 ORDER BY t.Tr_FromDate, t.CompanyCode, t.Yearcode, "
    "t.Entryno");
const QString ReceiptsSql = QStringLiteral("SELECT Receiptdate, ReceiptNo, Amount FROM IP_Receipt WHERE IPno = ? "
                                           "AND Activeflag = 1 ORDER BY Receiptdate, Yearcode, ReceiptNo");
const QString BillsSql = QStringLiteral(
    "SELECT h.Billno, h.Billdate, SUM(l.LineAmount) FROM IP_Charges h "
    "INNER JOIN IP_Chargesdtl l ON l.Companycode = h.CompanyCode AND l.Yearcode = h.Yearcode AND "
    "l.Billno = h.Billno WHERE h.IPno = ? AND h.Activeflag = 1 "
    "GROUP BY h.Yearcode, h.Billno, h.Billdate ORDER BY h.Billno, h.Yearcode");
// Returns count against the sale of their own number and year only.
const QString SalesSql = QStringLiteral(
    "SELECT s.Billdate, s.SalesCode, s.NetAmt, r.Returned, s.AmountReceived, s.DueReceived, "
    "r.Refunded FROM Phtr_Sales s LEFT JOIN (SELECT Companycode, Salescode, SalesRefYearCode, "
    "SUM(Returnvalue) AS Returned, SUM(Refundvalue) AS Refunded FROM Phtr_SalesReturnMaster "
    "GROUP BY Companycode, Salescode, SalesRefYearCode) r ON r.Salescode = s.SalesCode AND "
    "r.SalesRefYearCode = s.Yearcode AND r.Companycode = s.Companycode "
    "WHERE s.Patienttype = 'IP' AND s.IPno = ? AND s.Active = 1 "
    "ORDER BY s.Billdate, s.Yearcode, s.SalesCode");
// An invoice paid in full when it was made stays out; one with a due stays in, with
// what was collected on it later.
const QString InvoicesSql = QStringLiteral(
    "SELECT InvoiceDate, InvoiceNo, Netamount, Rcvdamount, duepayment FROM LABInvoice "
    "WHERE Patienttype = 'IP' AND Ipno = ? AND Activeflag = 1 AND %1 > 0 "
    "ORDER BY InvoiceDate, Yearcode, InvoiceNo").arg(db::MoneySql::paise(QStringLiteral("DueAmount")));

constexpr size_t BedReads = 2;
constexpr size_t TransactionReads = 4;

std::vector<db::Database::Statement> bedReads(const QString& ip) { return {{StayStatusSql, {ip}}, {PeriodsSql, {ip}}}; }

std::vector<db::Database::Statement> transactionReads(const QString& ip) {
    return {{ReceiptsSql, {ip}}, {BillsSql, {ip}}, {SalesSql, {ip}}, {InvoicesSql, {ip}}};
}

// The bed lines from the results of bedReads, from `first` on.
std::vector<FinalBillLine> bedLinesOf(std::vector<QSqlQuery>& results, size_t first, const QDateTime& now) {
    QSqlQuery& stay = results.at(first);
    QSqlQuery& rows = results.at(first + 1);
    const bool current = stay.next() && stay.value(0).toInt() == 1;
    const QVariant discharged = stay.isValid() ? stay.value(1) : QVariant();
    static const char* const labels[] = {"Bed Charges ", "Dr. Charge ", "Nursing Charge ", "Service_Charge ",
                                         "Amenities Charge "};
    std::vector<FinalBillLine> lines;
    while (rows.next()) {
        const QDateTime from = rows.value(0).toDateTime();
        const std::optional<QDateTime> end = StayRecords::periodEnd(rows.value(1), current, discharged, now);
        const QDateTime to = end.value_or(now);
        FinalBillLine start;
        start.transDate = from;
        start.hasTime = true;
        FinalBillLine heading;
        heading.transDate = to;
        heading.hasTime = true;
        const Money dayCount = bedDays(hoursPassed(from, to));
        heading.description = textOf(rows.value(3)) + QStringLiteral(" / ") + textOf(rows.value(2)) +
                              QStringLiteral(" From : ") + start.dateText() + QStringLiteral(" To: ") +
                              heading.dateText();
        heading.kind = LineKind::BedOrReceipt;
        lines.push_back(heading);
        for (int i = 0; i < 5; ++i) {
            const Money rate = Money::fromVariant(rows.value(4 + i));
            FinalBillLine charge = heading;
            charge.description = QString::fromLatin1(labels[i]) + masters::plainAmountText(rate) +
                                 QStringLiteral("/day : x ") + masters::plainAmountText(dayCount) +
                                 QStringLiteral(" Days");
            charge.amountDue = days(rate, dayCount);
            lines.push_back(charge);
        }
    }
    return lines;
}

// The transaction lines from the results of transactionReads, from `first` on.
std::vector<FinalBillLine> transactionLinesOf(std::vector<QSqlQuery>& results, size_t first, GatheringHost host);

}  // namespace

std::vector<FinalBillLine> bedChargeLines(const QString& ipNo, const QDateTime& now) {
    std::vector<QSqlQuery> results = dbConn().execTogether(bedReads(ipNo.trimmed()));
    return bedLinesOf(results, 0, now);
}

PharmacyLine pharmacyLine(Money net, Money returned, Money paid, Money refunded) {
    // Received is all that was paid on the bill, at the counter and by receipts; what its
    // returns paid back was credited to the stay's ledger, so the line owes it back. Due is
    // what the patient keeps of the bill: what stays paid and what is still owed; a return
    // taken back beyond it (a discount's or round-off's share, once all that was paid has
    // been paid back) is owed to nobody. The line's balance is what the stay's ledger holds
    // of the bill and its receipts and returns (shared/accounts/StayAccount.h).
    const Money kept = paid - refunded;
    const Money owed = net - returned - kept;
    return {kept + std::max(owed, Money()), paid};
}

namespace {

std::vector<FinalBillLine> transactionLinesOf(std::vector<QSqlQuery>& results, size_t first, GatheringHost host) {
    std::vector<FinalBillLine> lines;
    QSqlQuery& receipts = results.at(first);
    while (receipts.next()) {
        FinalBillLine line = dated(receipts.value(0), false);
        line.description = QStringLiteral("Amount Received, Ref. Receipt no. : ") + textOf(receipts.value(1));
        line.amountReceived = Money::fromVariant(receipts.value(2));
        line.kind = LineKind::BedOrReceipt;
        lines.push_back(line);
    }

    const QString billText = host == GatheringHost::BillStatus
                                 ? QStringLiteral("Bill amount, Refer Charges Bill no. : ")
                                 : QStringLiteral("Service Charges, Details refer Bill no.: ");
    QSqlQuery& bills = results.at(first + 1);
    while (bills.next()) {
        FinalBillLine line = dated(bills.value(1), false);
        line.description = billText + textOf(bills.value(0));
        line.amountDue = Money::fromVariant(bills.value(2));
        line.kind = LineKind::OwnDocument;
        lines.push_back(line);
    }

    QSqlQuery& sales = results.at(first + 2);
    while (sales.next()) {
        FinalBillLine line = dated(sales.value(0), true);
        line.description = QStringLiteral("Pharmacy : Details refer Bill no.: ") + textOf(sales.value(1));
        const PharmacyLine figures =
            pharmacyLine(Money::fromVariant(sales.value(2)), Money::fromVariant(sales.value(3)),
                         Money::fromVariant(sales.value(4)) + Money::fromVariant(sales.value(5)),
                         Money::fromVariant(sales.value(6)));
        line.amountDue = figures.due;
        line.amountReceived = figures.received;
        line.kind = LineKind::OwnDocument;
        lines.push_back(line);
    }

    QSqlQuery& invoices = results.at(first + 3);
    while (invoices.next()) {
        FinalBillLine line = dated(invoices.value(0), false);
        line.description = LabLineText + textOf(invoices.value(1));
        line.amountDue = Money::fromVariant(invoices.value(2));
        line.amountReceived = Money::fromVariant(invoices.value(3)) + Money::fromVariant(invoices.value(4));
        line.kind = LineKind::OwnDocument;
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

std::vector<FinalBillLine> transactionLines(const QString& ipNo, GatheringHost host) {
    std::vector<QSqlQuery> results = dbConn().execTogether(transactionReads(ipNo.trimmed()));
    return transactionLinesOf(results, 0, host);
}

std::vector<db::Database::Statement> gatheringReads(const QString& ipNo, bool withBedDays) {
    const QString ip = ipNo.trimmed();
    std::vector<db::Database::Statement> reads;
    if (withBedDays)
        reads = bedReads(ip);
    for (db::Database::Statement& read : transactionReads(ip))
        reads.push_back(std::move(read));
    return reads;
}

size_t gatheringReadCount(bool withBedDays) { return (withBedDays ? BedReads : 0) + TransactionReads; }

std::vector<FinalBillLine> gatheredLinesOf(std::vector<QSqlQuery>& results, size_t first, bool withBedDays,
                                           GatheringHost host, const QDateTime& now) {
    std::vector<FinalBillLine> lines;
    if (withBedDays) {
        lines = bedLinesOf(results, first, now);
        first += BedReads;
    }
    std::vector<FinalBillLine> rest = transactionLinesOf(results, first, host);
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

std::vector<FinalBillLine> gatherStay(const QString& ipNo, bool withBedDays, GatheringHost host,
                                      const QDateTime& now) {
    std::vector<QSqlQuery> results = dbConn().execTogether(gatheringReads(ipNo, withBedDays));
    return gatheredLinesOf(results, 0, withBedDays, host, now);
}

int gridRowsFor(int lineCount) { return lineCount < 15 ? 15 : lineCount + 2; }

namespace {
Money withinRange(std::optional<Money> amount) {
    if (!amount)
        throw db::SaveRefused(Money::totalTooLargeMessage());
    return *amount;
}
}  // namespace

BillTotals billTotals(const std::vector<FinalBillLine>& lines) {
    BillTotals totals;
    for (const FinalBillLine& line : lines) {
        totals.billed = withinRange(totals.billed.plus(line.amountDue));
        totals.received = withinRange(totals.received.plus(line.amountReceived));
    }
    totals.balance = withinRange(totals.billed.plus(-totals.received));
    return totals;
}

}  // namespace tervian::ip
