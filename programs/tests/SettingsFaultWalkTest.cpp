// Every window of every program that saves what it shows through the one save path and is
// neither a master nor a document (the settings, the company, the users and rights, the
// print designs…), found by opening each window its program registers and pressing its
// Save or Update: that save repeated with the disk full, the database read-only, the
// connection closed at the save's first statement and the answer of its COMMIT lost. What
// the window tells is what the tables hold afterwards, in words (never "UnHandled", the
// engine's text or nothing), and the save once the fault is lifted stores at once.
#include "programs/tests/ActionJudge.h"
#include "programs/tests/FaultJudge.h"
#include "programs/tests/ProgramWindows.h"
#include "programs/tests/SavingWindows.h"
#include "programs/tests/WalkRecipes.h"

#include "testing/DatabaseFaults.h"
#include "testing/PgRelay.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

using namespace tervian;
namespace tt = tervian::testing;
using tt::DatabaseFault;

namespace {

enum class Fault { DiskFull, ReadOnly, ClosedAtSave, CommitAnswerLost };
const Fault Faults[] = {Fault::DiskFull, Fault::ReadOnly, Fault::ClosedAtSave, Fault::CommitAnswerLost};

const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::DiskFull: return "DiskFull";
    case Fault::ReadOnly: return "ReadOnly";
    case Fault::ClosedAtSave: return "ClosedAtSave";
    case Fault::CommitAnswerLost: return "CommitAnswerLost";
    }
    return "?";
}

std::optional<DatabaseFault::Kind> databaseFault(Fault fault) {
    if (fault == Fault::DiskFull)
        return DatabaseFault::Kind::DiskFull;
    if (fault == Fault::ReadOnly)
        return DatabaseFault::Kind::ReadOnly;
    return std::nullopt;
}

// On PostgreSQL the program's connection passes through the relay, which counts the
// COMMITs that reach the server; the test looks at the tables through the first one.
class SettingsFaultWalkTest : public tt::ProgramWindowsTest, public ::testing::WithParamInterface<Fault> {
protected:
    void SetUp() override {
        tt::ProgramWindowsTest::SetUp();
        if (IsSkipped())
            return;
        if (db().dialect().engine() == db::Engine::Postgres) {
            relayed = std::make_unique<tt::RelayedDbConn>(database().settings());
            relay = &relayed->relay();
        }
    }
    void TearDown() override {
        relayed.reset();
        tt::ProgramWindowsTest::TearDown();
    }
    db::Database& direct() { return relayed ? relayed->direct() : db(); }
    // A mark that moves when a save stores: a COMMIT reaching the server, or SQLite's
    // count of rows written on the connection.
    QString writes() {
        return relay ? QString::number(relay->commitsPassed()) : db().scalar("SELECT total_changes()").toString();
    }

    std::unique_ptr<tt::RelayedDbConn> relayed;
    tt::PgRelay* relay = nullptr;
};

}  // namespace

TEST_P(SettingsFaultWalkTest, EverySettingsSaveUnderTheFaultTellsWhatWasStored) {
    const Fault fault = GetParam();
    const std::optional<DatabaseFault::Kind> kind = databaseFault(fault);
    if (kind && !DatabaseFault::possible(db(), *kind))
        GTEST_SKIP() << "no " << DatabaseFault::name(*kind).toStdString() << " fault on this engine";
    if (!kind && !relay)
        GTEST_SKIP() << "the connection is lost through a relay to a PostgreSQL server; SQLite has none";
    QStringList found, walked, reached, refusedBoth, unchanged;
    tt::forEachSettingsWindow([&](const QString& name, QWidget& opened, QPointer<QAbstractButton>& save) {
        // As it stands, the window's save stores: it is one of the walk's.
        QString mark = writes();
        QStringList savedTold = tt::pressSave(*save, messages);
        tt::Filler filler(opened);
        if (save && writes() == mark && filler.fill()) {
            mark = writes();
            savedTold = tt::pressSave(*save, messages);
        }
        const auto refill = [&] {
            if (filler.used())
                filler.fill();
        };
        if (!save || !save->isEnabled() || writes() == mark || !tt::toldStored(savedTold))
            return;
        walked << name;
        const QString at = name + "|" + save->objectName() + "|";
        const QByteArray before = tt::tablesDigest(direct());
        const qint64 logged = tt::localLogSize();
        tt::ActionJudge judge(db(), messages);
        judge.begin(opened);
        QStringList told;
        std::optional<DatabaseFault> held;
        const int faultsBefore = relay ? relay->faultsDone() : 0;
        if (kind)
            held.emplace(db(), *kind);
        else if (fault == Fault::ClosedAtSave)
            relay->dropAnswerOfStatement();
        else
            relay->dropAnswerOfCommit();
        refill();
        mark = writes();
        told = tt::pressSave(*save, messages);
        const bool committed = writes() != mark;
        if (held)
            held->lift();
        if (relay)
            relay->heal();
        const QByteArray underFault = tt::tablesDigest(direct());
        const bool storedMeanwhile = underFault != before;
        const QStringList findings = tt::toList(judge.findings(at));
        std::cout << "  " << name.toStdString() << " under " << faultName(fault)
                  << " told: " << told.join(" / ").left(200).toStdString() << "\n";
        if (!save) {
            found << at + "the window went with the fault";
            return;
        }
        // The fault lifted: the save stores at once, told as any save is.
        refill();
        const QStringList again = tt::pressSave(*save, messages);
        const bool storedAgain = tt::tablesDigest(direct()) != underFault;
        const bool toldSaved = tt::toldStored(told);
        if (!toldSaved && !told.isEmpty() && !tt::toldUnsaved(told) && again == told) {
            // Refused by its own checks both times (a window that adds a row of a name
            // stored already): the fault never fell on a save.
            refusedBoth << name;
            return;
        }
        reached << name;
        found << findings;
        if (!tt::toldStored(again))
            found << at + "the save after the fault: " + again.join(" / ").left(200);
        if (kind) {
            // Told saved under the fault only where the save had nothing to change: the
            // same save once the fault is lifted changes nothing either.
            if (toldSaved && !storedMeanwhile && !storedAgain) {
                unchanged << name;
                return;
            }
            for (const QString& f : tt::judgeFaultSave(told, *kind, storedMeanwhile, tt::localLogSize() != logged))
                found << at + f;
            return;
        }
        found << tt::engineWordsIn(told);
        if (relay->faultsDone() == faultsBefore)
            found << at + "the save sent nothing the fault fell on";
        const bool toldNothing = told.join(' ').contains(QLatin1String("nothing was saved"));
        // The answer of a COMMIT lost: the server committed, and the save is told as any
        // save is. The connection closed at the save's first statement: saved on the
        // connection opened again, or told that nothing was saved, as is the case.
        if (fault == Fault::CommitAnswerLost && !toldSaved)
            found << at + "a stored save told otherwise: " + told.join(" / ").left(200);
        if (fault == Fault::ClosedAtSave && !(toldSaved && committed) && !(toldNothing && !storedMeanwhile))
            found << at + "told otherwise than stored: " + told.join(" / ").left(200);
    });
    std::cout << walked.size() << " settings windows save: " << walked.join(' ').toStdString() << "\n"
              << reached.size() << " reached under the fault; refused by their own checks: "
              << refusedBoth.join(' ').toStdString() << "; nothing to change: " << unchanged.join(' ').toStdString()
              << "\n";
    // Of the thirteen that save, the insurance company windows at times refuse the second
    // company of the walk by their own check (a name stored already), so the fault never
    // falls on their save: the others must all be reached.
    EXPECT_GE(reached.size() + refusedBoth.size(), 12) << "the settings windows that save were reached";
    EXPECT_LE(refusedBoth.size(), 2) << refusedBoth.join(' ').toStdString();
    found.sort();
    EXPECT_EQ(found, QStringList()) << found.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachFault, SettingsFaultWalkTest, ::testing::ValuesIn(Faults),
                         [](const ::testing::TestParamInfo<Fault>& info) { return std::string(faultName(info.param)); });
