#pragma once
// The round trips a save makes on PostgreSQL while it holds a series' numbering lock: what
// every other counter numbering in the series waits through. Counted from the lock's own
// statement (left out) to the end of the save, its commit included.
//
// The save runs twice over, its statements prepared already by an earlier save: once
// against another connection that holds the series' table, so that it stops at the lock
// (lock_timeout) and its round trips up to the lock can be counted; then in full.

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "runtime/Vouchers.h"
#include "testing/TestDatabase.h"

#include <functional>
#include <gtest/gtest.h>

namespace tervian::testing {

// The round trips of `save` on `saver` after it takes the lock of `table` until it ends.
// `again` makes the next save ready before each run (what it does is not counted); each
// run of `save` must make the same statements.
inline qint64 tripsUnderTheLock(const FreshDatabase& database, db::Database& saver, const QString& table,
                                const std::function<void()>& again, const std::function<void()>& save) {
    qint64 upToTheLock = 0;
    again();
    {
        auto holder = database.connect();
        db::Transaction held(*holder);
        held.lockTable(table);
        saver.exec(QStringLiteral("SET lock_timeout = '100ms'"));
        const qint64 before = saver.roundTrips();
        bool stopped = false;
        try {
            save();
        } catch (const db::DbError&) {
            stopped = true;
        }
        upToTheLock = saver.roundTrips() - before - 1;  // the rollback left out
        saver.exec(QStringLiteral("RESET lock_timeout"));
        EXPECT_TRUE(stopped) << "the save did not wait for the lock of " << table.toStdString();
        held.rollback();
    }
    again();
    const qint64 before = saver.roundTrips();
    save();
    return saver.roundTrips() - before - upToTheLock;
}

// The round trips of a document's voucher posted as its save's last work, its statements
// prepared already: what Post_DocumentVoucher adds to a save's locked stretch (none on
// PostgreSQL, where the voucher goes with the commit). Posted into the document's row and
// rolled back.
inline qint64 documentVoucherTrips(db::Database& db, const runtime::Voucher& voucher, const runtime::VoucherColumn& into) {
    qint64 trips = 0;
    for (int run = 0; run < 2; ++run) {  // the first prepares the statements
        db::Transaction unit(db);
        const qint64 before = db.roundTrips();
        runtime::Post_DocumentVoucher(voucher, into);
        trips = db.roundTrips() - before;
        unit.rollback();
    }
    return trips;
}

}  // namespace tervian::testing
