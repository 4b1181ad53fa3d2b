#pragma once

// Two counters at one document: counter B's work runs first and, on PostgreSQL, holds its
// locks a while on a connection of its own (OtherDesk) while counter A's save waits for
// it; on SQLite, which lets one saver write at a time, B's statements come just before
// A's save. And what a save told, as one text.

#include "platform/db/Transaction.h"
#include "testing/OtherDesk.h"
#include "testing/TestDatabase.h"

#include <QString>
#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <type_traits>

namespace tervian::lab::testing {

// "saved", "not found" (the save answered that the document is gone), or the words of
// its refusal.
template <typename Save>
QString outcome(Save&& save) {
    try {
        if constexpr (std::is_same_v<decltype(save()), bool>) {
            if (!save())
                return QStringLiteral("not found");
        } else {
            save();
        }
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("saved");
}

// B's work, then what A's save told.
inline QString meanwhile(const tervian::testing::FreshDatabase& database, db::Database& db,
                         const std::function<void(db::Database&)>& counterB,
                         const std::function<QString()>& counterA) {
    if (tervian::testing::testEngine() == db::Engine::Postgres) {
        tervian::testing::OtherDesk b(database, {}, counterB);
        const QString told = counterA();
        EXPECT_EQ(b.finish(), "");
        return told;
    }
    db::Transaction b(db);
    counterB(db);
    b.commit();
    return counterA();
}

}  // namespace tervian::lab::testing
