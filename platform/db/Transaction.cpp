#include "platform/db/Transaction.h"

#include <utility>

namespace tervian::db {

namespace {

// How the open transaction notes a table it took for a series sharing its rows.
QString sharingRowsKey(const QString& lowerTable) { return lowerTable + QStringLiteral(" sharing rows"); }

}  // namespace

Transaction::Transaction(Database& db) : db_(db) {
    if (db_.transactionDepth_ == 0) {
        db_.rollbackOnly_ = false;
        db_.lockedTables_.clear();
        db_.firstLockTrip_ = 0;
        db_.dropWaiting();
        db_.beginTransaction();
        try {
            db_.checkNotReplaced();
        } catch (...) {
            try {
                // A BEGIN still waiting for the first statement never reached the server.
                const bool begun = !db_.beginWaiting_;
                db_.dropWaiting();
                if (begun)
                    db_.exec(QStringLiteral("ROLLBACK"));
            } catch (...) {
                // Nothing was written to undo.
            }
            throw;
        }
        outermost_ = true;
    }
    ++db_.transactionDepth_;
}

Transaction::~Transaction() {
    if (!finished_) {
        try {
            rollback();
        } catch (...) {
            // A connection that broke has no transaction left to undo.
        }
    }
}

void Transaction::lockTable(const QString& table) {
    std::vector<Database::Statement> lock;
    addTableLock(lock, table);
    try {
        for (const Database::Statement& statement : lock)
            db_.exec(statement.sql, statement.values);
    } catch (...) {
        db_.lockedTables_.remove(table.toLower());
        throw;
    }
}

void Transaction::addTableLock(std::vector<Database::Statement>& batch, const QString& table, TableLock mode) {
    if (!Dialect::isIdentifier(table))
        throw DbError(DbError::Kind::Other, QStringLiteral("Invalid table name for a lock."));
    // A table the transaction holds already is not asked for again (a save that took the
    // vouchers first, then numbers its voucher); one held sharing its rows is taken whole
    // when asked so.
    const QString whole = table.toLower();
    const QString key = mode == TableLock::Whole ? whole : sharingRowsKey(whole);
    if (db_.lockedTables_.contains(whole) || db_.lockedTables_.contains(key))
        return;
    const QString sql =
        mode == TableLock::Whole ? db_.dialect().lockTable(table) : db_.dialect().lockTableSharingRows(table);
    if (!sql.isEmpty()) {
        batch.push_back({sql, {}});
        db_.noteTableLock();
    }
    db_.lockedTables_.insert(key);
}

bool Transaction::lockRows(const QString& table, const QString& condition, const QVariantList& values,
                           RowLock mode) {
    const Database::Statement lock = rowLock(table, condition, values, mode);
    return db_.exec(lock.sql, lock.values).next();
}

Database::Statement Transaction::rowLock(const QString& table, const QString& condition, const QVariantList& values,
                                         RowLock mode) const {
    if (!Dialect::isIdentifier(table))
        throw DbError(DbError::Kind::Other, QStringLiteral("Invalid table name for a lock."));
    return {QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, condition) + rowLockClauseFor(table, mode), values};
}

QString Transaction::rowLockClauseFor(const QString& table, RowLock mode) const {
    if (!Dialect::isIdentifier(table))
        throw DbError(DbError::Kind::Other, QStringLiteral("Invalid table name for a lock."));
    return sharesWhole(table, mode) ? QString() : rowLockClause({}, mode);
}

bool Transaction::sharesWhole(const QString& table, RowLock mode) const {
    if (mode != RowLock::Share || db_.engine() != Engine::Postgres || !db_.heldWholeByWriters(table))
        return false;
    // Held already when the transaction took it whole, or for a series sharing its rows
    // (both keep its writers out too).
    const QString whole = table.toLower();
    const QString shared = whole + QStringLiteral(" shared");
    if (!db_.lockedTables_.contains(whole) && !db_.lockedTables_.contains(sharingRowsKey(whole))
        && !db_.lockedTables_.contains(shared)) {
        // Ahead of the read, in its round trip: the read's view of the rows is taken after it.
        db_.shareWithNext(table);
        db_.lockedTables_.insert(shared);
    }
    return true;
}

QString Transaction::rowLockClause(const QString& of, RowLock mode) const {
    if (db_.engine() != Engine::Postgres)
        return {};
    if (!of.isEmpty() && !Dialect::isIdentifier(of))
        throw DbError(DbError::Kind::Other, QStringLiteral("Invalid table name for a lock."));
    const QString table = of.isEmpty() ? QString() : QStringLiteral(" OF ") + of;
    switch (mode) {
    case RowLock::Share: return QStringLiteral(" FOR SHARE") + table;
    case RowLock::Update: return QStringLiteral(" FOR UPDATE") + table;
    case RowLock::Write: return QStringLiteral(" FOR NO KEY UPDATE") + table;
    }
    return {};
}

void Transaction::commit() {
    if (finished_)
        return;
    finished_ = true;
    if (outermost_ && !db_.rollbackOnly_) {
        // The save's waiting writes and its COMMIT in one round trip; one that fails
        // leaves nothing of the transaction open.
        db_.commitTransaction();
        return;
    }
    --db_.transactionDepth_;
    if (!outermost_)
        return;
    if (db_.rollbackOnly_) {
        db_.rollbackOnly_ = false;
        const bool begun = !db_.beginWaiting_;
        db_.dropWaiting();
        if (begun)
            db_.exec(QStringLiteral("ROLLBACK"));
        db_.noteTransactionEnd();
        throw DbError(DbError::Kind::Other, QStringLiteral("Part of the work failed; nothing was saved."));
    }
}

void Transaction::rollback() {
    if (finished_)
        return;
    finished_ = true;
    --db_.transactionDepth_;
    // An inner guard that fails leaves the outer one to roll back the whole unit.
    if (!outermost_) {
        db_.rollbackOnly_ = true;
        return;
    }
    db_.rollbackOnly_ = false;
    // A BEGIN still waiting for the first statement never reached the server: nothing to
    // undo there.
    const bool begun = !db_.beginWaiting_;
    db_.dropWaiting();
    // A connection the server dropped took its transaction with it.
    if (begun && db_.isOpen() && !db_.reopenPending_)
        db_.exec(QStringLiteral("ROLLBACK"));
    db_.noteTransactionEnd();
}

}  // namespace tervian::db
