#pragma once

// What the two property tests of the pharmacy's documents share: the run of a random
// sequence of weighted steps, each followed by the rules and, for a refused step, the
// proof that it left the tables as they were; and that proof, every row of the tables.

#include "platform/db/Database.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "testing/TableRows.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <span>
#include <utility>
#include <vector>

namespace tervian::pharma::sequences {

using tervian::testing::sortedRows;

// Every row of the tables, so that a refused step can be shown to have left them as
// they were.
inline QString tablesSnapshot(db::Database& db, std::span<const char* const> tables) {
    QStringList out;
    for (const char* table : tables) {
        QSqlQuery rows = db.exec(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        out << QLatin1String(table) + ":\n" + sortedRows(rows).join('\n');
    }
    return out.join('\n');
}

// The seeded source a sequence draws its steps and their values from, so that a failure
// replays from its seed.
class Chances {
protected:
    std::mt19937 random_;

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, std::max(low, high))(random_); }
    bool chance(int percent) { return below(100) < percent; }
    template <class T>
    T& anyElement(std::vector<T>& items) {
        return items[std::size_t(below(int(items.size())))];
    }
    // One of the codes the query lists (its first column); 0 when it lists none.
    qint32 anyOf(db::Database& db, const QString& sql) {
        QSqlQuery rows = db.exec(sql);
        std::vector<qint32> found;
        while (rows.next())
            found.push_back(rows.value(0).toInt());
        return found.empty() ? 0 : anyElement(found);
    }
    // A batch the runs buy: its item, batch and packing, and its rate, MRP and input VAT
    // in rupees.
    struct BatchKind {
        qint32 item;
        const char* batch;
        int packing;
        const char* rate;
        const char* mrp;
        const char* vat;
    };
    // A purchase line of one of the kinds: 1 to 6 packs with one free in five times, two
    // years to expiry; its rate and MRP as `price` makes them of the kind's figure and a
    // wrong one (a run that tries what a save must refuse), its VAT the kind's.
    PurchaseLine purchaseLineOf(std::span<const BatchKind> kinds,
                                const std::function<db::Money(const char* usual, const char* wrong)>& price) {
        const BatchKind& k = kinds[std::size_t(below(int(kinds.size())))];
        PurchaseLine l;
        l.itemCode = k.item;
        l.batch = k.batch;
        l.expiryDate = QDate::currentDate().addYears(2);
        l.packing = k.packing;
        l.receivedQty = between(1, 6);
        l.freeQty = chance(20) ? 1 : 0;
        l.purchaseRate = price(k.rate, "-10");
        l.mrp = price(k.mrp, "-20");
        l.inputVat = db::Money::fromString(QString::fromLatin1(k.vat));
        return l;
    }
    // What a change did, or that the records answered false (the document gone).
    static QString changed(bool stored, const QString& what) { return stored ? what : what + QStringLiteral(" -> false"); }
};

// A step of a sequence: what it did (ending " -> false" when the records code answered
// it was not done), and how often it is picked against the others.
using SequenceStep = std::pair<std::function<QString()>, int>;

// Runs `count` steps picked by weight (below(n) a number from 0 to n - 1 of the test's
// seeded source), each logged; after each the rules (`problems`) must hold and a refused
// step (one that threw or was not done) must leave the snapshot as it was. The first
// failure is reported with the seed and every step so far; false then.
inline bool runSequence(unsigned seed, int count, std::span<const SequenceStep> steps,
                        const std::function<int(int)>& below, const std::function<QStringList()>& problems,
                        const std::function<QString()>& snapshot, QStringList& log) {
    int total = 0;
    for (const auto& [step, weight] : steps)
        total += weight;
    QString before = snapshot();
    for (int n = 1; n <= count; ++n) {
        int pick = below(total);
        const std::function<QString()>* step = &steps.front().first;
        for (const auto& [s, weight] : steps) {
            if (pick < weight) {
                step = &s;
                break;
            }
            pick -= weight;
        }
        QString what;
        bool refused = false;
        try {
            what = (*step)();
            refused = what.endsWith(QLatin1String(" -> false"));
        } catch (const std::exception& e) {
            refused = true;
            what = QStringLiteral("refused: ") + QString::fromUtf8(e.what());
        }
        log << QStringLiteral("%1. %2").arg(n).arg(what);
        QStringList wrong = problems();
        const QString after = snapshot();
        if (refused && after != before)
            wrong << QStringLiteral("the refused step changed the database");
        if (!wrong.isEmpty()) {
            ADD_FAILURE() << "seed " << seed << ", step " << n << ":\n  " << wrong.join("\n  ").toStdString()
                          << "\nsteps:\n" << log.join('\n').toStdString();
            return false;
        }
        before = after;
    }
    return true;
}

}  // namespace tervian::pharma::sequences
