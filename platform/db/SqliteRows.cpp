#include "platform/db/SqliteRows.h"

#include "platform/db/DbError.h"

#include <QSqlError>

namespace tervian::db {

SqliteRows::SqliteRows(const QSqlDriver* driver) : QSqlResult(driver) { setForwardOnly(true); }

bool SqliteRows::take(QSqlQuery& executed) {
    setSelect(executed.isSelect());
    setActive(true);
    setAt(QSql::BeforeFirstRow);
    // Counted once the statement has run to its end (a write's RETURNING rows included).
    const auto counts = [&] {
        affected_ = executed.numRowsAffected();
        lastId_ = executed.lastInsertId();
    };
    if (!executed.isSelect()) {
        counts();
        return false;
    }
    record_ = executed.record();
    columns_ = record_.count();
    while (executed.next()) {
        if (rows_ == BufferedRows) {
            counts();
            rest_ = std::move(executed);
            restAt_ = rows_;
            return true;
        }
        for (int c = 0; c < columns_; ++c)
            cells_.append(executed.value(c));
        ++rows_;
    }
    counts();
    // The driver resets the statement at its last row; a step that failed stops it early.
    const QSqlError error = executed.lastError();
    executed.finish();
    if (error.isValid())
        throw DbError::fromSql(error);
    return false;
}

QVariant SqliteRows::data(int i) {
    if (i < 0 || i >= columns_ || at() < 0)
        return {};
    if (onRest())
        return rest_->value(i);
    return at() < rows_ ? cells_.at(qsizetype(at()) * columns_ + i) : QVariant();
}

bool SqliteRows::isNull(int i) { return data(i).isNull(); }

bool SqliteRows::fetch(int i) {
    if (i < 0 || !isActive())
        return false;
    if (i < rows_) {
        setAt(i);
        return true;
    }
    if (!rest_ || i < restAt_)
        return false;  // past the end, or back into rows already streamed
    while (restAt_ < i) {
        if (!rest_->next()) {
            const QSqlError error = rest_->lastError();
            rest_.reset();
            if (error.isValid())
                setLastError(error);
            return false;
        }
        ++restAt_;
    }
    setAt(i);
    return true;
}

bool SqliteRows::fetchLast() {
    if (rest_)
        return false;  // forward only: the end is not known before it is read
    return rows_ > 0 && fetch(rows_ - 1);
}

void SqliteRows::detachFromResultSet() {
    rest_.reset();
    cells_.clear();
    rows_ = 0;
}

}  // namespace tervian::db
