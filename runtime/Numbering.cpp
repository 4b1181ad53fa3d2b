#include "runtime/Numbering.h"

#include "platform/db/Transaction.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/NumberingParts.h"
#include "runtime/SearchSettings.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>

namespace tervian::runtime {

db::SaveRefused seriesRunOut() {
    return db::SaveRefused(QStringLiteral("The numbers of this document have all been given: no further number can be "
                                          "taken, and nothing was saved. Please call the administrator."));
}

namespace {

AppError invalidName(const QString& what, const QString& name) {
    // A fault of the program: only code names the tables and columns numbered.
    return AppError(AppError::InvalidCall, QStringLiteral("%1 \"%2\" is not in the database.").arg(what, name));
}

// The columns of every table, per database, read in one statement when a name is first
// checked: a process's first number reads them, before the save takes its first lock as
// a rule (the check comes before the lock it is for), and a connection's start reads
// none. A table or column made since they were read has them read again. Only plain
// identifiers ever get here.
std::mutex namesGuard;
QHash<QString, QHash<QString, QSet<QString>>> knownColumns;

QString databaseKey(const db::Database& db) {
    const db::ConnectionSettings& s = db.settings();
    return QStringList{QString::number(int(s.engine)), s.server, s.database, s.programFolder}.join(QChar(0));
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
    const QHash<QString, QSet<QString>> columns = db.columnsByTable();
    std::lock_guard<std::mutex> lock(namesGuard);
    knownColumns.insert(database, columns);
    return columns.value(tableName).contains(columnName);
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
            // A fault of the program: a number column holds no number.
            throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch"));
        number = std::llround(asDouble);
    }
    return number;
}

qint32 nextOf(qint64 largest) {
    if (largest >= std::numeric_limits<qint32>::max())
        throw seriesRunOut();
    return qint32(largest + 1);
}

// The largest value of the column (no row for none), within the login's company and
// year or over the whole table, as the first row from the top of the column's key:
// without statistics (a table just filled) the engine would otherwise read the whole
// year to add it up, under the numbering lock.
QString largestText(db::Database& db, const QString& table, const QString& column, bool perYear) {
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL").arg(column, table);
    if (perYear)
        sql += QStringLiteral(" AND CompanyCode = ? AND Yearcode = ?");
    return sql + QStringLiteral(" ORDER BY %1 DESC").arg(column) + db.dialect().limit(1);
}

// The values of the within-the-year text: the login's company and year.
void appendYearValues(QVariantList& values) {
    const LoginContext& ctx = loginContext();
    values << ctx.CompanyCode << ctx.YearCode;
}

QString largestQuery(db::Database& db, const QString& table, const QString& column, bool perYear,
                     QVariantList& values) {
    if (perYear)
        appendYearValues(values);
    return largestText(db, table, column, perYear);
}

}  // namespace

namespace {

// The statement reading the largest number of the column, once its names are checked. A
// save asks for the same few series again and again, so each checked text is kept per
// database (names are only ever added to what the schema is known to hold).
QHash<QString, QString> checkedStatements;

QString checkedLargestQuery(db::Database& db, const QString& table, const QString& column, qint16 wholeTableFlag,
                            QVariantList& values) {
    const bool withinYear = wholeTableFlag != WholeTable;
    const QString key = databaseKey(db) + QChar(0) + table + QChar(0) + column + QChar(withinYear ? u'Y' : u'T');
    QString sql;
    {
        std::lock_guard<std::mutex> lock(namesGuard);
        sql = checkedStatements.value(key);
    }
    if (sql.isEmpty()) {
        checkSchemaName(db, table, column);
        if (withinYear
            && (!knownName(db, table, QStringLiteral("Yearcode")) || !knownName(db, table, QStringLiteral("Companycode"))))
            throw invalidName(QStringLiteral("Year or company column of"), table);
        sql = largestText(db, table, column, withinYear);
        std::lock_guard<std::mutex> lock(namesGuard);
        checkedStatements.insert(key, sql);
    }
    if (withinYear)
        appendYearValues(values);
    return sql;
}

}  // namespace

db::Transaction::TableLock numberingLock(const QString& table) {
    return table.compare(QLatin1String("Gen_Patient"), Qt::CaseInsensitive) == 0
               ? db::Transaction::TableLock::SharingRows
               : db::Transaction::TableLock::Whole;
}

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
    std::vector<QSqlQuery> none;
    return Get_MaxNo(std::move(before), table, column, wholeTableFlag, {}, none);
}

qint32 Get_MaxNo(std::vector<db::Database::Statement> before, const QString& table, const QString& column,
                 qint16 wholeTableFlag, const std::vector<db::Database::Statement>& after,
                 std::vector<QSqlQuery>& afterResults) {
    db::Database& db = dbConn();
    QVariantList values;
    const QString sql = checkedLargestQuery(db, table, column, wholeTableFlag, values);
    // Joins the caller's saving transaction; the lock lasts until that one ends. The lock
    // and the read travel together, the lock first: the server takes them in order.
    db::Transaction unit(db);
    std::vector<db::Database::Statement> batch = std::move(before);
    unit.addTableLock(batch, table, numberingLock(table));
    QVariant largest;
    afterResults.clear();
    if (batch.empty() && after.empty()) {
        largest = db.scalar(sql, values);
    } else {
        const size_t read = batch.size();
        batch.push_back({sql, values});
        batch.insert(batch.end(), after.begin(), after.end());
        std::vector<QSqlQuery> results = db.execTogether(batch);
        if (results[read].next())
            largest = results[read].value(0);
        afterResults.assign(std::make_move_iterator(results.begin() + std::ptrdiff_t(read) + 1),
                            std::make_move_iterator(results.end()));
    }
    const qint32 next = nextOf(wholeNumber(largest));
    unit.commit();
    return next;
}

std::vector<db::Database::Statement> maxNoTaking(const QString& table, const QString& column,
                                                qint16 wholeTableFlag) {
    db::Database& db = dbConn();
    // Outside a save the lock would end before the number is used.
    if (db.transactionDepth() == 0)
        // A fault of the program.
        throw AppError(AppError::InvalidCall, QStringLiteral("A number is taken inside a save."));
    QVariantList values;
    const QString sql = checkedLargestQuery(db, table, column, wholeTableFlag, values);
    db::Transaction unit(db);
    std::vector<db::Database::Statement> taking;
    unit.addTableLock(taking, table, numberingLock(table));
    taking.push_back({sql, values});
    unit.commit();
    return taking;
}

namespace {

void checkKeptName(const QString& keptAs) {
    if (!keptAs.startsWith(QLatin1String("tervian.")) || !db::Dialect::isIdentifier(keptAs.mid(8)))
        // A fault of the program.
        throw AppError(AppError::InvalidCall, QStringLiteral("Not a name to keep a number under: %1").arg(keptAs));
}

}  // namespace

std::vector<db::Database::Statement> maxNoKeeping(const QString& table, const QString& column, qint16 wholeTableFlag,
                                                 const QString& keptAs) {
    checkKeptName(keptAs);
    db::Database& db = dbConn();
    if (db.engine() != db::Engine::Postgres || db.transactionDepth() == 0)
        // A fault of the program.
        throw AppError(AppError::InvalidCall, QStringLiteral("A number is kept by the server inside a save."));
    QVariantList values;
    const QString largest = checkedLargestQuery(db, table, column, wholeTableFlag, values);
    db::Transaction unit(db);
    std::vector<db::Database::Statement> keeping;
    unit.addTableLock(keeping, table, numberingLock(table));
    keeping.push_back(keepingNext({largest, values}, keptAs));
    unit.commit();
    return keeping;
}

db::Database::Statement keepingNext(const db::Database::Statement& largest, const QString& keptAs) {
    checkKeptName(keptAs);
    // Past the largest whole number the cast fails, and the save with it.
    return {QStringLiteral("SELECT set_config(?, (COALESCE((%1), 0)::bigint + 1)::integer::text, true)").arg(largest.sql),
            QVariantList{keptAs} + largest.values};
}

db::Database::Statement keepingTaken(const db::Database::Statement& taking, const QString& keptAs) {
    checkKeptName(keptAs);
    return {QStringLiteral("WITH taken(n) AS (%1) SELECT set_config(?, (SELECT n FROM taken)::integer::text, true)")
                .arg(taking.sql),
            taking.values + QVariantList{keptAs}};
}

QString keptNumber(const QString& keptAs) {
    checkKeptName(keptAs);
    return QStringLiteral("current_setting('%1')::integer").arg(keptAs);
}

qint32 keptNumberOf(const QVariant& answer) { return qint32(wholeNumber(answer)); }

qint32 maxNoTaken(QSqlQuery& read) { return nextOf(wholeNumber(read.next() ? read.value(0) : QVariant())); }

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
    const db::Database::Statement update = serialKeyUpdate(formId, value);
    dbConn().exec(update.sql, update.values);
}

db::Database::Statement serialKeyUpdate(qint32 formId, qint32 value) {
    return {QStringLiteral("UPDATE Phma_Serialkey SET Currentvalue = ? WHERE Yearcode = ? AND Formid = ?"),
            {value, loginContext().YearCode, formId}};
}

}  // namespace tervian::runtime

namespace tervian::runtime {

bool Record_Exists(const QString& sql, const QVariantList& values) {
    const QString statement = sql.trimmed();
    if (!statement.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) || !db::Dialect::isSingleClause(statement))
        // A fault of the program.
        throw AppError(AppError::InvalidCall, QStringLiteral("Record_Exists takes one select statement."));
    QSqlQuery query = dbConn().exec(statement, values);
    return query.next();
}

bool CheckEntry_Exist() {
    bool found = false;
    Handle(QStringLiteral("Public_Dec"), QStringLiteral("CheckEntry_Exist"), OnFailure::LogOnly, [&] {
        SearchSettings& settings = searchSettings();
        if (!db::Dialect::isColumnReference(settings.returnField) || !db::Dialect::isColumnReference(settings.searchField))
            // A fault of the program.
            throw AppError(AppError::InvalidCall, QStringLiteral("The search columns are not set."));
        if (settings.table.trimmed().isEmpty() || !db::Dialect::isSingleClause(settings.table)
            || settings.table.contains(QLatin1Char('\'')) || !db::Dialect::isSingleClause(settings.extraCondition))
            // A fault of the program.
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

namespace tervian::runtime::numbering {

// The laboratory's series (shared/lab) read their records as Get_MaxNo does.
bool knownName(db::Database& db, const QString& table, const QString& column) {
    return runtime::knownName(db, table, column);
}

QString largestQuery(db::Database& db, const QString& table, const QString& column, bool perYear,
                     QVariantList& values) {
    return runtime::largestQuery(db, table, column, perYear, values);
}

qint64 wholeNumber(const QVariant& value) { return runtime::wholeNumber(value); }

qint32 nextOf(qint64 largest) { return runtime::nextOf(largest); }

}  // namespace tervian::runtime::numbering
