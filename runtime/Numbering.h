#pragma once

#include "platform/db/Database.h"
#include "platform/db/SaveOutcome.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <vector>

namespace tervian::runtime {

// Whole-table flag of Get_MaxNo: number over every row (masters, patient and ledger codes).
constexpr qint16 WholeTable = -1;

// The refusal of a save whose series has given its largest number: the user is told so in
// the suite's words, and the save is taken back whole.
db::SaveRefused seriesRunOut();

// The next value of a code or document number: the largest value of the column plus
// one (1 for none). Flag -1 numbers over the whole table; any other flag within the
// company and year of the login. Inside the caller's saving transaction the table
// stays locked against other writers until that transaction ends; outside one the
// number is only provisional. Table and column must be names of the schema (from
// code); anything else is refused.
qint32 Get_MaxNo(const QString& table, const QString& column, qint16 wholeTableFlag);
// Get_MaxNo inside the caller's saving transaction, sending in the same round trip the
// save's statements that are still to go before the lock (its own rows and lines, which
// need no answer): they run first, then the table's lock, then the read of the largest
// number, in that order. A failure of any of them is thrown and the save must roll back.
qint32 Get_MaxNo(std::vector<db::Database::Statement> before, const QString& table, const QString& column,
                 qint16 wholeTableFlag);
// The same, with the reads the save needs answered under the lock sent after the read of
// the number, in the same round trip (a visit's count of the day, the tests of the
// patient it is for); their results come back in `afterResults`, in their order.
qint32 Get_MaxNo(std::vector<db::Database::Statement> before, const QString& table, const QString& column,
                 qint16 wholeTableFlag, const std::vector<db::Database::Statement>& after,
                 std::vector<QSqlQuery>& afterResults);

// The lock a series' numbering takes on its table: the whole table, but for the patient
// series, whose savers only add patients and wait for no patient's row, so that a visit
// of an earlier patient (its row shared, its reference checked) is not kept waiting
// while a new patient is numbered.
db::Transaction::TableLock numberingLock(const QString& table);

// A second table numbered in the round trip of another's Get_MaxNo (statements for its
// `after`), inside the caller's saving transaction: the table's lock, then the read of
// its largest number, always the last statement of the list. maxNoTaken reads the next
// number from that read's result. The lock lasts until the transaction ends.
std::vector<db::Database::Statement> maxNoTaking(const QString& table, const QString& column, qint16 wholeTableFlag);
qint32 maxNoTaken(QSqlQuery& read);

// A number the server works out and keeps for the rest of the save (PostgreSQL, inside
// the caller's saving transaction): the table's lock, then the next number kept in the
// transaction's setting `keptAs` ("tervian." and a name), so that the statements written
// with it read it there (keptNumber) and go with it in one round trip, the commit as a
// rule: the client is not waited for while the lock is held. The last statement of the
// list answers the number, as text. Refused on SQLite and outside a save.
std::vector<db::Database::Statement> maxNoKeeping(const QString& table, const QString& column, qint16 wholeTableFlag,
                                                 const QString& keptAs);
// A further number kept the same way, worked out from a read under a series' lock that
// the statements before it in the round trip took (a visit's count of the day): its one
// value plus one, 1 for no row or a Null. The statement answers the number, as text.
db::Database::Statement keepingNext(const db::Database::Statement& largest, const QString& keptAs);
// A number kept the same way from a statement that moves a series' counter on and
// returns its new value in one column (an UPDATE … RETURNING, under the counter row's
// lock until the save ends). The statement answers the number, as text. The counter's
// row must be there: the caller makes sure of it before.
db::Database::Statement keepingTaken(const db::Database::Statement& taking, const QString& keptAs);
// The SQL that reads a number maxNoKeeping kept, in place of a bound value.
QString keptNumber(const QString& keptAs);
qint32 keptNumberOf(const QVariant& answer);

// Where a row's number comes from: a value bound with the row, or (PostgreSQL) the number
// the server keeps under `kept` in the save's last round trip.
struct RowNumber {
    qint32 bound = 0;
    QString kept;

    QString sql() const { return kept.isEmpty() ? QStringLiteral("?") : keptNumber(kept); }
    QVariantList values() const { return kept.isEmpty() ? QVariantList{bound} : QVariantList{}; }
};

// The next value of a serial-key series of the current year (Currentvalue plus one),
// read under the table lock; 0 when the year has no row for the form id.
qint32 Get_SerialKey(qint32 formId);

// Sets the series of the form id in the current year to the value; a missing row
// stays missing.
void Update_SerialKey(qint32 formId, qint32 value);
// Its statement, for a save that sends it with its commit (Database::sendWithNext).
db::Database::Statement serialKeyUpdate(qint32 formId, qint32 value);

// True when the statement returns at least one row (even of Nulls). The statement is
// built in code; every compared value goes in values.
bool Record_Exists(const QString& sql, const QVariantList& values = {});

// True when the one-column search as set up in searchSettings() finds a row. Finding
// none empties the settings; a failure is logged and gives false.
bool CheckEntry_Exist();

}  // namespace tervian::runtime
