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
    // lock. The table name comes from code only; a table the transaction holds already
    // costs nothing.
    void lockTable(const QString& table);
    void commit();
    void rollback();
    bool isOutermost() const { return outermost_; }

private:
    Database& db_;
    bool outermost_ = false;
    bool finished_ = false;
};

}  // namespace tervian::db
