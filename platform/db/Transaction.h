#pragma once

#include "platform/db/Database.h"

namespace tervian::db {

// One unit of work: rolls back unless commit() was reached. Nested guards join the
// outermost transaction, so a routine that saves can be called inside a larger save.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Locks a table against other writers until the transaction ends: the numbering
    // lock, and the hold of a whole table against savers that take its rows one by one
    // (on PostgreSQL lockRows waits for it, and it for them). The table name comes from
    // code only; a table the transaction holds already costs nothing.
    void lockTable(const QString& table);
    // The same lock as a statement of a batch the caller sends next with
    // Database::execTogether, ahead of the statements that need it (the read of a series'
    // largest number): the server takes it there, in order, in the same round trip.
    // Nothing is added where lockTable() would send nothing. The table counts as held
    // from here on, so a batch that fails must take the whole transaction back with it.
    // `SharingRows` takes Dialect::lockTableSharingRows() instead, for a series whose
    // savers only add rows; a table the transaction holds whole needs no such lock.
    enum class TableLock { Whole, SharingRows };
    void addTableLock(std::vector<Database::Statement>& batch, const QString& table,
                      TableLock mode = TableLock::Whole);
    // Locks the rows of the table that the condition finds until the transaction ends and
    // tells whether there were any: Share lets other savers share them (two counters
    // posting on one stay) while keeping out a writer that takes them for Update (the
    // stay's final bill), which waits for both; Write takes them as an update of their
    // other columns does, so writers of the same rows wait while rows that refer to
    // them can still be written (a bill's lines naming the batches it sells). Rows are
    // taken in the order the condition's ORDER BY gives, if it has one. The table and
    // condition come from code, the values are bound. SQLite, which lets one saver write
    // at a time, only looks.
    // A master whose writers take it whole (Database::heldWholeByWriters) is shared as a
    // table instead (Dialect::shareTables, sent ahead of the read in its round trip, once a
    // transaction) and its rows read under no row lock: a row every counter names would
    // otherwise keep a list of its holders that the server makes again at each new one.
    enum class RowLock { Share, Update, Write };
    bool lockRows(const QString& table, const QString& condition, const QVariantList& values, RowLock mode);
    // The statement lockRows() runs, for a batch the caller sends (Database::execTogether);
    // its result's rows are the rows taken.
    Database::Statement rowLock(const QString& table, const QString& condition, const QVariantList& values,
                                RowLock mode) const;
    // The clause that makes a select of code take the rows it reads of the table named
    // (its name or alias in the statement) as lockRows() takes them, so that one statement
    // both takes and reads them: empty on SQLite. Goes at the end, after the ORDER BY.
    QString rowLockClause(const QString& of, RowLock mode) const;
    // The same for a select of code that reads `table` alone, under its own name: a master
    // shared as a table (see RowLock) needs no clause.
    QString rowLockClauseFor(const QString& table, RowLock mode) const;
    void commit();
    void rollback();
    bool isOutermost() const { return outermost_; }

private:
    // True when `table` is shared whole for a Share lock of its rows, which it then is.
    bool sharesWhole(const QString& table, RowLock mode) const;
    Database& db_;
    bool outermost_ = false;
    bool finished_ = false;
};

}  // namespace tervian::db
