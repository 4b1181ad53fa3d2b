#include "runtime/Numbering.h"

#include "platform/db/Transaction.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/SearchSettings.h"

#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <QStringList>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>

namespace tervian::runtime {

namespace {

AppError invalidName(const QString& what, const QString& name) {
    return AppError(AppError::InvalidCall, QStringLiteral("%1 \"%2\" is not in the database.").arg(what, name));
}

// The columns of each table a name was checked in, per database, read once per table
// when it is first named: a table's first number reads its own few columns (one small
// catalogue read, also under the numbering lock), and a connection's start reads none.
// A table or column made since it was read is read again. Only plain identifiers ever
// get here.
std::mutex namesGuard;
QHash<QString, QHash<QString, QSet<QString>>> knownColumns;

QString databaseKey(const db::Database& db) {
    const db::ConnectionSettings& s = db.settings();
    return QStringList{QString::number(int(s.engine)), s.server, s.database, s.programFolder}.join(QChar(0));
}

QSet<QString> columnsOf(db::Database& db, const QString& table) {
    QSet<QString> columns;  // none for a table not there
    const QSqlRecord record =
        db.handle().record(db.engine() == db::Engine::Postgres ? table.toLower() : table);
    for (int i = 0; i < record.count(); ++i)
        columns.insert(record.fieldName(i).toLower());
    return columns;
}

bool knownName(db::Database& db, const QString& table, const QString& column) {
    const QString database = databaseKey(db);
    const QString tableName = table.toLower();
    const QString columnName = column.toLower();
    {
        std::lock_guard<std::mutex> lock(namesGuard);
        const auto found = knownColumns.constFind(database);
        if (found != knownColumns.cend()) {
            const auto columns = found->constFind(tableName);
            if (columns != found->cend() && columns->contains(columnName))
                return true;
        }
    }
    const QSet<QString> columns = columnsOf(db, table);
    std::lock_guard<std::mutex> lock(namesGuard);
    knownColumns[database].insert(tableName, columns);
    return columns.contains(columnName);
}

// Names reach the statement text, so only names the schema knows are accepted.
void checkSchemaName(db::Database& db, const QString& table, const QString& column) {
    if (!db::Dialect::isIdentifier(table) || !db::Dialect::isIdentifier(column) || !knownName(db, table, column))
        throw invalidName(QStringLiteral("Table or column"), table + QLatin1Char('.') + column);
}

qint64 wholeNumber(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return 0;
    bool ok = false;
    qint64 number = value.toLongLong(&ok);
    if (!ok) {
        const double asDouble = value.toDouble(&ok);
        if (!ok || !std::isfinite(asDouble))
            throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch"));
        number = std::llround(asDouble);
    }
    return number;
}

qint32 nextOf(qint64 largest) {
    if (largest >= std::numeric_limits<qint32>::max())
        throw AppError(AppError::Overflow, QStringLiteral("Overflow"));
    return qint32(largest + 1);
}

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

// The largest value of the column (no row for none), within the login's company and
// year or over the whole table, as the first row from the top of the column's key:
// without statistics (a table just filled) the engine would otherwise read the whole
// year to add it up, under the numbering lock.
QString largestQuery(db::Database& db, const QString& table, const QString& column, bool perYear,
                     QVariantList& values) {
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL").arg(column, table);
    if (perYear) {
        const LoginContext& ctx = loginContext();
        sql += QStringLiteral(" AND CompanyCode = ? AND Yearcode = ?");
        values << ctx.CompanyCode << ctx.YearCode;
    }
    return sql + QStringLiteral(" ORDER BY %1 DESC").arg(column) + db.dialect().limit(1);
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

}  // namespace

namespace {

// The statement reading the largest number of the column, once its names are checked.
QString checkedLargestQuery(db::Database& db, const QString& table, const QString& column, qint16 wholeTableFlag,
                            QVariantList& values) {
    checkSchemaName(db, table, column);
    const bool withinYear = wholeTableFlag != WholeTable;
    if (withinYear
        && (!knownName(db, table, QStringLiteral("Yearcode")) || !knownName(db, table, QStringLiteral("Companycode"))))
        throw invalidName(QStringLiteral("Year or company column of"), table);
    return largestQuery(db, table, column, withinYear, values);
}

}  // namespace

qint32 Get_MaxNo(const QString& table, const QString& column, qint16 wholeTableFlag) {
    db::Database& db = dbConn();
    if (db.transactionDepth() > 0)
        return Get_MaxNo({}, table, column, wholeTableFlag);
    QVariantList values;
    const QString sql = checkedLargestQuery(db, table, column, wholeTableFlag, values);
    return nextOf(wholeNumber(db.scalar(sql, values)));  // provisional: shown, not saved
}

qint32 Get_MaxNo(std::vector<db::Database::Statement> before, const QString& table, const QString& column,
                 qint16 wholeTableFlag) {
    db::Database& db = dbConn();
    QVariantList values;
    const QString sql = checkedLargestQuery(db, table, column, wholeTableFlag, values);
    // Joins the caller's saving transaction; the lock lasts until that one ends. The lock
    // and the read travel together, the lock first: the server takes them in order.
    db::Transaction unit(db);
    std::vector<db::Database::Statement> batch = std::move(before);
    unit.addTableLock(batch, table);
    QVariant largest;
    if (batch.empty()) {
        largest = db.scalar(sql, values);
    } else {
        batch.push_back({sql, values});
        std::vector<QSqlQuery> results = db.execTogether(batch);
        QSqlQuery& read = results.back();
        if (read.next())
            largest = read.value(0);
    }
    const qint32 next = nextOf(wholeNumber(largest));
    unit.commit();
    return next;
}

qint32 Get_SerialKey(qint32 formId) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    unit.lockTable(QStringLiteral("Phma_Serialkey"));
    const QVariant current = db.scalar(
        QStringLiteral("SELECT Currentvalue FROM Phma_Serialkey WHERE Yearcode = ? AND Formid = ?"),
        {loginContext().YearCode, formId});
    unit.commit();
    if (!current.isValid())
        return 0;
    return nextOf(wholeNumber(current));
}

void Update_SerialKey(qint32 formId, qint32 value) {
    dbConn().exec(QStringLiteral("UPDATE Phma_Serialkey SET Currentvalue = ? WHERE Yearcode = ? AND Formid = ?"),
                  {value, loginContext().YearCode, formId});
}

}  // namespace tervian::runtime

namespace tervian::lab {

using runtime::dbConn;
using runtime::loginContext;

namespace {

// Moves the year's counter of the series on to the next number and returns it; nothing
// when the year has no row. The row stays locked until the saving transaction ends.
std::optional<qint64> takeNext(db::Database& db, qint32 formId, const runtime::LabSeries* series) {
    QVariantList largestValues;
    const QString largest = QStringLiteral("COALESCE(%1, 0)").arg(runtime::largestRecorded(db, series, largestValues));
    const QString current = QStringLiteral("COALESCE(Currentvalue, 0)");
    const QVariantList values = largestValues + largestValues + QVariantList{loginContext().YearCode, formId};
    QSqlQuery taken = db.exec(QStringLiteral("UPDATE Lab_Serialkey SET Currentvalue = CASE WHEN %1 > %2 THEN %1 + 1 "
                                             "ELSE %2 + 1 END WHERE Yearcode = ? AND Formid = ? RETURNING Currentvalue")
                                  .arg(largest, current),
                              values);
    if (!taken.next())
        return std::nullopt;
    return runtime::wholeNumber(taken.value(0));
}

}  // namespace

qint32 Get_SerialKey(qint32 formId) {
    db::Database& db = dbConn();
    const qint16 year = loginContext().YearCode;
    const runtime::LabSeries* series = runtime::findLabSeries(formId);
    if (db.transactionDepth() > 0) {
        // Saving: one statement takes the number and moves the counter under the row's
        // lock, so saves of other series go on meanwhile.
        if (const std::optional<qint64> next = takeNext(db, formId, series))
            return runtime::nextOf(*next - 1);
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
        return runtime::nextOf(*next - 1);
    }
    // Shown only: read, nothing written.
    QVariantList values{year, formId};
    const QString largest = runtime::largestRecorded(db, series, values);
    QSqlQuery read = db.exec(QStringLiteral("SELECT (SELECT COALESCE(Currentvalue, 0) FROM Lab_Serialkey WHERE "
                                            "Yearcode = ? AND Formid = ?), COALESCE(%1, 0)")
                                 .arg(largest),
                             values);
    read.next();
    const qint64 next = std::max(runtime::wholeNumber(read.value(0)), runtime::wholeNumber(read.value(1))) + 1;
    return runtime::nextOf(next - 1);
}

// The saving transaction holds the series' row from Get_SerialKey; the update itself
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

namespace tervian::runtime {

bool Record_Exists(const QString& sql, const QVariantList& values) {
    const QString statement = sql.trimmed();
    if (!statement.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) || !db::Dialect::isSingleClause(statement))
        throw AppError(AppError::InvalidCall, QStringLiteral("Record_Exists takes one select statement."));
    QSqlQuery query = dbConn().exec(statement, values);
    return query.next();
}

bool CheckEntry_Exist() {
    bool found = false;
    Handle(QStringLiteral("Public_Dec"), QStringLiteral("CheckEntry_Exist"), OnFailure::LogOnly, [&] {
        SearchSettings& settings = searchSettings();
        if (!db::Dialect::isColumnReference(settings.returnField) || !db::Dialect::isColumnReference(settings.searchField))
            throw AppError(AppError::InvalidCall, QStringLiteral("The search columns are not set."));
        if (settings.table.trimmed().isEmpty() || !db::Dialect::isSingleClause(settings.table)
            || settings.table.contains(QLatin1Char('\'')) || !db::Dialect::isSingleClause(settings.extraCondition))
            throw AppError(AppError::InvalidCall, QStringLiteral("The search table or condition is not usable."));
        db::Database& db = dbConn();
        const db::Condition match = db.dialect().startsWith(settings.searchField.trimmed(), settings.searchText);
        const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 %5")
                                .arg(settings.returnField.trimmed(), settings.searchField.trimmed(),
                                     settings.table, match.sql, settings.extraCondition)
                            + db.dialect().limit(1);
        QSqlQuery query = db.exec(sql, match.values + settings.extraValues);
        found = query.next();
        if (!found)
            settings.clear();
    });
    return found;
}

}  // namespace tervian::runtime
