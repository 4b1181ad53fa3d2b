#pragma once

#include "platform/db/Database.h"
#include "platform/db/Money.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace tervian::ip {

// Kinds of a bill line: what the final bill's own charge total counts.
namespace LineKind {
constexpr qint32 BedOrReceipt = -1;  // bed periods, their charges and the receipts: counted
constexpr qint32 OwnDocument = -2;   // service bills, pharmacy, laboratory: billed by a document of their own
constexpr qint32 Typed = 0;          // typed by the user (or the code of a service charge)
}  // namespace LineKind

// One line of an in-patient bill.
struct FinalBillLine {
    QDateTime transDate;
    bool hasTime = false;  // the date text carries the time of day
    QString description;
    db::Money amountDue;
    db::Money amountReceived;
    qint32 kind = LineKind::Typed;

    // "dd/MM/yyyy", with " hh:mm" when the line's date has a time of day.
    QString dateText() const;
};

// Which window gathers: the two differ in the text of a service bill's line.
enum class GatheringHost { BillStatus, FinalBill };

// Bed days of a period: the hour boundaries passed (both ends cut to the full hour),
// whole days of 24 hours, and for the rest nothing up to 1 hour, half a day above 1
// and below 13 hours, a whole day from 13 hours on.
qint64 hoursPassed(const QDateTime& from, const QDateTime& to);
db::Money bedDays(qint64 hours);

// A pharmacy sale of the stay as its bill line shows it, from the bill's net, what its
// returns took back and paid back, and what was paid on it: received is what was paid,
// due is what stays paid with what the bill still owes, which a return's value beyond it
// never takes below nothing; what the returns paid back is owed to the patient. The
// line's balance is what the stay's ledger holds of the bill.
struct PharmacyLine {
    db::Money due, received;
};
PharmacyLine pharmacyLine(db::Money net, db::Money returned, db::Money paid, db::Money refunded);

// The six lines of each bed period of the stay (heading and five charges), periods in
// the order they began; an open period ends at `now` while the stay is current.
std::vector<FinalBillLine> bedChargeLines(const QString& ipNo, const QDateTime& now);
// The receipt, service-bill, pharmacy and laboratory lines of the stay, in that order.
std::vector<FinalBillLine> transactionLines(const QString& ipNo, GatheringHost host);

// The description of a laboratory invoice's line, before the invoice's number.
inline const QString LabLineText = QStringLiteral("Lab : Details refer Invoice no.: ");

// Everything the stay owes and has paid: the bed lines when `withBedDays` ("Auto"),
// then the transaction lines. A failing query throws and nothing is gathered, so a
// window never shows part of a bill.
std::vector<FinalBillLine> gatherStay(const QString& ipNo, bool withBedDays, GatheringHost host,
                                      const QDateTime& now = QDateTime::currentDateTime());

// The same gathering in parts, for a save that reads the stay in one round trip with its
// own statements (Database::execTogether): the reads, in order, each binding the IP
// number; how many there are; and the lines of their results, from results[first] on.
std::vector<db::Database::Statement> gatheringReads(const QString& ipNo, bool withBedDays);
size_t gatheringReadCount(bool withBedDays);
std::vector<FinalBillLine> gatheredLinesOf(std::vector<QSqlQuery>& results, size_t first, bool withBedDays,
                                           GatheringHost host, const QDateTime& now);

// The rows a bill grid shows for so many gathered lines: 15 at least, else two blank
// rows below the lines.
int gridRowsFor(int lineCount);

struct BillTotals {
    db::Money billed, received, balance;
};
BillTotals billTotals(const std::vector<FinalBillLine>& lines);

}  // namespace tervian::ip
