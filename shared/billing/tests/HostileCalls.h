#pragma once
// A table of hostile calls to the saves of the bills: from a valid call, one field the
// database already holds is changed; the save must store the database's fact (which
// `stored` checks) or refuse in words, and the books must hold after every call.

#include "platform/db/AmountRange.h"
#include "platform/db/Database.h"
#include "platform/db/SaveOutcome.h"
#include "testing/TableRows.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace tervian::billing::testing {

struct HostileCall {
    const char* entryPoint;
    const char* field;
    std::function<void()> call;
    std::function<void()> stored;
};

inline void runHostileCalls(const std::vector<HostileCall>& calls, const std::function<void()>& booksHold) {
    for (const HostileCall& c : calls) {
        SCOPED_TRACE(std::string(c.entryPoint) + " " + c.field);
        bool saved = true;
        try {
            c.call();
        } catch (const db::SaveRefused& refused) {
            saved = false;
            EXPECT_FALSE(refused.text().isEmpty());
        }
        if (saved && c.stored)
            c.stored();
        booksHold();
    }
}

// An amount, count or quantity an entry point takes from its caller, with the range its
// window shows for it (the same db::AmountRange the window and the save hold) and the
// valid call with that field set to a value. `at` is the window's control the refusal
// must name (empty: any).
struct AmountField {
    const char* field;
    db::AmountRange range;
    std::function<void(db::Money)> callWith;
    const char* at = "";
    bool typeTakesFractions = true;  // false for a field of a whole type (a qint32 quantity)
    // Run before each call, outside what is compared: puts back what a saved call leaves
    // in the way of the next (a stay's one final bill).
    std::function<void()> before = {};
};

// The amounts table of one entry point: every amount, count and quantity it takes, or,
// for an entry point that takes none, the reason (`takesNone`).
struct AmountTable {
    const char* amountsOf;
    std::vector<AmountField> fields = {};
    const char* takesNone = nullptr;
};

// The rows of the tables, each as a line of its values, in one sorted list: what a
// refused save must leave as it found.
inline QStringList rowsOf(db::Database& db, const QStringList& tables) { return tervian::testing::tableRows(db, tables); }

// The rows a refused save wrote or removed, told as such (the tables whole say little).
inline void expectUnchanged(const QStringList& before, const QStringList& after) {
    if (before == after)
        return;
    QStringList changed;
    for (const QString& row : after)
        if (!before.contains(row))
            changed << QStringLiteral("stored: ") + row;
    for (const QString& row : before)
        if (!after.contains(row))
            changed << QStringLiteral("changed or removed: ") + row;
    ADD_FAILURE() << "something was stored:\n" << changed.join(QLatin1Char('\n')).toStdString();
}

// Each field of the table tried at every value outside its window's range: negative (or
// just below the least where negatives are taken), zero where the window refuses it,
// just past the largest, a fraction where the window takes whole numbers. Each must be refused in words (at the window's control, when the
// table names it) with nothing stored. A value inside the range (1, or the nearest the
// range takes) is saved first, so that the refusals are the value's own.
inline void runAmountTable(const AmountTable& table, const std::function<QStringList()>& stored) {
    SCOPED_TRACE(std::string("amounts of ") + table.amountsOf);
    if (table.takesNone) {
        EXPECT_TRUE(table.fields.empty());
        return;
    }
    ASSERT_FALSE(table.fields.empty()) << "an amounts table without a field";
    for (const AmountField& f : table.fields) {
        SCOPED_TRACE(f.field);
        const db::AmountRange& r = f.range;
        const db::Money step = db::Money::fromPaise(r.whole ? 100 : 1);
        if (f.before)
            f.before();
        try {
            f.callWith(std::clamp(db::Money::fromPaise(100), std::max(r.least, step), r.most));
        } catch (const db::SaveRefused& refused) {
            ADD_FAILURE() << "the valid call was refused: " << refused.text().toStdString();
            continue;
        }
        std::vector<std::pair<const char*, db::Money>> outside;
        if (r.least >= db::Money())
            outside.emplace_back("negative", db::Money::fromPaise(-300));
        if (r.least > db::Money())
            outside.emplace_back("zero", db::Money());
        if (r.least < db::Money())
            outside.emplace_back("below the least", r.least - step);
        if (r.most < db::Money::fromPaise(db::Money::MaxPaise))
            outside.emplace_back("past the largest", r.most + step);
        else
            outside.emplace_back("past the largest", db::Money::beyondRange());
        if (r.whole && f.typeTakesFractions)
            outside.emplace_back("a fraction", r.least + db::Money::fromPaise(50));
        for (const auto& [kind, value] : outside) {
            SCOPED_TRACE(std::string(kind) + " " + value.toString().toStdString());
            if (f.before)
                f.before();
            const QStringList before = stored();
            try {
                f.callWith(value);
                ADD_FAILURE() << "stored " << f.field << " = " << value.toString().toStdString();
            } catch (const db::SaveRefused& refused) {
                EXPECT_FALSE(refused.text().isEmpty());
                if (*f.at) {
                    EXPECT_EQ(refused.field(), QString::fromLatin1(f.at)) << refused.text().toStdString();
                }
            } catch (const std::exception& fault) {
                ADD_FAILURE() << "not refused in words: " << fault.what();
            }
            expectUnchanged(before, stored());
        }
    }
}

}  // namespace tervian::billing::testing
