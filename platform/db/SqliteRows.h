#pragma once

#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>
#include <optional>

namespace tervian::db {

// The rows of a read that ran on a kept SQLite statement, taken off it at once so the
// statement is free again (for the next caller, a nested read of the same text) and no
// read stays open under a later write or commit. The values are those the Qt driver
// gives. A read of more than BufferedRows rows keeps the statement for the rest and
// streams it, forward only, as a statement of its own would; that statement is then the
// caller's alone.
class SqliteRows final : public QSqlResult {
public:
    static constexpr int BufferedRows = 1000;

    explicit SqliteRows(const QSqlDriver* driver);

    // Reads the executed query's rows; true when it holds more than BufferedRows and the
    // query was taken for the rest (the caller must not use or keep it any more). Throws
    // DbError when a row cannot be read.
    bool take(QSqlQuery& executed);

protected:
    QVariant data(int i) override;
    bool isNull(int i) override;
    bool reset(const QString&) override { return false; }
    bool fetch(int i) override;
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override;
    int size() override { return -1; }
    int numRowsAffected() override { return affected_; }
    QSqlRecord record() const override { return record_; }
    QVariant lastInsertId() const override { return lastId_; }
    void detachFromResultSet() override;

private:
    bool onRest() const { return rest_.has_value() && at() >= rows_; }

    QSqlRecord record_;
    QList<QVariant> cells_;  // the buffered rows, row after row
    int columns_ = 0;
    int rows_ = 0;
    std::optional<QSqlQuery> rest_;  // the statement still stepping past the buffered rows
    int restAt_ = 0;                 // the row rest_ stands on
    int affected_ = 0;
    QVariant lastId_;
};

}  // namespace tervian::db
