#include "shared/lab/LabNumbering.h"

#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"
#include "runtime/NumberingParts.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <optional>

namespace tervian::lab {

using runtime::dbConn;
using runtime::loginContext;
using runtime::numbering::knownName;
using runtime::numbering::largestQuery;
using runtime::numbering::nextOf;
using runtime::numbering::wholeNumber;

namespace {

// The records each laboratory series numbers: the tables whose column takes the
// number, and whether the number runs within the company and year (documents) or over
// the whole table (masters). The doctor series numbers both doctor tables.
struct LabSeries {
    qint32 formId;
    QStringList tables;
    QString column;
    bool perYear;
};

const QList<LabSeries>& labSeries() {
    static const QList<LabSeries> series = {
        {5, {QStringLiteral("LAB_depart")}, QStringLiteral("DeptCode"), false},
        {6, {QStringLiteral("LAB_SAMPLE")}, QStringLiteral("SampleCode"), false},
        {10, {QStringLiteral("Gen_Doctor"), QStringLiteral("lab_Doctor")}, QStringLiteral("Doctorcode"), false},
        {14, {QStringLiteral("LAB_TestMaster")}, QStringLiteral("TestCode"), false},
        {16, {QStringLiteral("LAB_PROFILE")}, QStringLiteral("ProfileNo"), false},
        {17, {QStringLiteral("LAB_OtherLab")}, QStringLiteral("OLabcode"), false},
        {101, {QStringLiteral("LABInvoice")}, QStringLiteral("InvoiceNo"), true},
        {103, {QStringLiteral("LABDUEENTY")}, QStringLiteral("EntryNo"), true},
        {107, {QStringLiteral("lab_ResultEntry")}, QStringLiteral("EntryNo"), true},
        {108, {QStringLiteral("LAB_PropertyList")}, QStringLiteral("DescriptionID"), false},
        {109, {QStringLiteral("LAB_TestMethod")}, QStringLiteral("MethodCode"), false},
        {802, {QStringLiteral("Lab_Company")}, QStringLiteral("Companycode"), false},
    };
    return series;
}

const LabSeries* findLabSeries(qint32 formId) {
    for (const LabSeries& s : labSeries())
        if (s.formId == formId)
            return &s;
    return nullptr;
}

// The largest number the series' tables hold, as one expression (NULL for none). A
// table another part of the suite has not created yet holds none.
QString largestRecorded(db::Database& db, const LabSeries* series, QVariantList& values) {
    if (!series)
        return QStringLiteral("NULL");
    QStringList parts;
    for (const QString& table : series->tables)
        if (knownName(db, table, series->column))
            parts << QLatin1Char('(') + largestQuery(db, table, series->column, series->perYear, values)
                         + QLatin1Char(')');
    if (parts.isEmpty())
        return QStringLiteral("NULL");
    if (parts.size() == 1)
        return parts.first();
    return QStringLiteral("(SELECT MAX(n) FROM (SELECT %1 AS n) r)").arg(parts.join(QStringLiteral(" AS n UNION ALL SELECT ")));
}

// The statement that moves the year's counter of the series on to the next number and
// returns it (no row when the year has none). The row stays locked until the saving
// transaction ends.
db::Database::Statement takingNext(db::Database& db, qint32 formId, const LabSeries* series) {
    QVariantList largestValues;
    const QString largest = QStringLiteral("COALESCE(%1, 0)").arg(largestRecorded(db, series, largestValues));
    const QString current = QStringLiteral("COALESCE(Currentvalue, 0)");
    return {QStringLiteral("UPDATE Lab_Serialkey SET Currentvalue = CASE WHEN %1 > %2 THEN %1 + 1 "
                           "ELSE %2 + 1 END WHERE Yearcode = ? AND Formid = ? RETURNING Currentvalue")
                .arg(largest, current),
            largestValues + largestValues + QVariantList{loginContext().YearCode, formId}};
}

std::optional<qint64> takenNext(QSqlQuery& taken) {
    if (!taken.next())
        return std::nullopt;
    return wholeNumber(taken.value(0));
}

std::optional<qint64> takeNext(db::Database& db, qint32 formId, const LabSeries* series) {
    const db::Database::Statement taking = takingNext(db, formId, series);
    QSqlQuery taken = db.exec(taking.sql, taking.values);
    return takenNext(taken);
}

}  // namespace

db::Database::Statement serialKeyTaking(qint32 formId) {
    return takingNext(dbConn(), formId, findLabSeries(formId));
}

qint32 Take_SerialKey(qint32 formId, QSqlQuery& taken) {
    if (const std::optional<qint64> next = takenNext(taken))
        return nextOf(*next - 1);
    return Take_SerialKey(formId);
}

qint32 Take_SerialKey(qint32 formId) {
    db::Database& db = dbConn();
    const qint16 year = loginContext().YearCode;
    const LabSeries* series = findLabSeries(formId);
    if (db.transactionDepth() > 0) {
        // Saving: one statement takes the number and moves the counter under the row's
        // lock, so saves of other series go on meanwhile.
        if (const std::optional<qint64> next = takeNext(db, formId, series))
            return nextOf(*next - 1);
        // A year without its row: the row is made once; a station that makes it at the
        // same moment waits for the first one's save and then takes the next number. No
        // table lock here: the update above already holds the table for writing, and two
        // stations asking for the whole table from there would deadlock each other.
        db.exec(QStringLiteral("INSERT INTO Lab_Serialkey (Yearcode, Formid, Currentvalue) VALUES (?, ?, 0) "
                               "ON CONFLICT (Yearcode, Formid) DO NOTHING"),
                {year, formId});
        const std::optional<qint64> next = takeNext(db, formId, series);
        if (!next)
            throw db::DbError(db::DbError::Kind::Other,
                              QStringLiteral("The serial number of series %1 could not be taken").arg(formId));
        return nextOf(*next - 1);
    }
    // Shown only: read, nothing written.
    QVariantList values{year, formId};
    const QString largest = largestRecorded(db, series, values);
    QSqlQuery read = db.exec(QStringLiteral("SELECT (SELECT COALESCE(Currentvalue, 0) FROM Lab_Serialkey WHERE "
                                            "Yearcode = ? AND Formid = ?), COALESCE(%1, 0)")
                                 .arg(largest),
                             values);
    read.next();
    const qint64 next = std::max(wholeNumber(read.value(0)), wholeNumber(read.value(1))) + 1;
    return nextOf(next - 1);
}

// The saving transaction holds the series' row from Take_SerialKey; the update itself
// waits for any other holder.
void Update_SerialKey(qint32 formId, qint32 value) {
    db::Database& db = dbConn();
    const qint16 year = loginContext().YearCode;
    if (db.execute(QStringLiteral("UPDATE Lab_Serialkey SET Currentvalue = ? WHERE Yearcode = ? AND Formid = ?"),
                   {value, year, formId})
        == 0)
        db.exec(QStringLiteral("INSERT INTO Lab_Serialkey (Yearcode, Formid, Currentvalue) VALUES (?, ?, ?)"),
                {year, formId, value});
}

}  // namespace tervian::lab
