// Every master of every program saving a new row by its name while the connection to the
// server fails at the save: closed at the save's first statement, the COMMIT lost on the
// way, or the COMMIT's answer lost after the server stored it. What the master tells is what
// its table holds, read through a connection the fault does not touch: told saved when
// stored, told in words that nothing was saved when not (never "UnHandled", the engine's
// words or nothing), and the next row saved once the fault is gone is stored at once.
#include "programs/tests/ActionJudge.h"
#include "programs/tests/FaultJudge.h"
#include "programs/tests/NamedMasters.h"

#include "testing/PgRelay.h"
#include "testing/TestMain.h"

#include <iostream>
#include <memory>
#include <string>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

enum class Fault { ClosedAtSave, CommitLost, CommitAnswerLost };
const Fault Faults[] = {Fault::ClosedAtSave, Fault::CommitLost, Fault::CommitAnswerLost};

const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::ClosedAtSave: return "ClosedAtSave";
    case Fault::CommitLost: return "CommitLost";
    case Fault::CommitAnswerLost: return "CommitAnswerLost";
    }
    return "?";
}

class MasterFaultWalkTest : public tt::ProgramWindowsTest, public ::testing::WithParamInterface<Fault> {
protected:
    void SetUp() override {
        tt::ProgramWindowsTest::SetUp();
        if (IsSkipped())
            return;
        if (tt::testEngine() != db::Engine::Postgres)
            GTEST_SKIP() << "the connection is lost through a relay to a PostgreSQL server; SQLite has none";
        relayed = std::make_unique<tt::RelayedDbConn>(database().settings());
    }
    void TearDown() override {
        relayed.reset();
        tt::ProgramWindowsTest::TearDown();
    }
    std::unique_ptr<tt::RelayedDbConn> relayed;
};

}  // namespace

TEST_P(MasterFaultWalkTest, EveryMastersSaveWithTheConnectionLostTellsWhatWasStored) {
    const Fault fault = GetParam();
    tt::PgRelay& relay = relayed->relay();
    QStringList found;
    int reached = 0, masters = 0;
    tt::forEachNamedMaster([&](const tt::NamedMaster& master) {
        ++masters;
        const QString at = master.name + "|btnSave|";
        const QString entry = master.entryName("LOST WALK");
        tt::ActionJudge judge(relayed->direct(), messages);
        judge.begin(master.window);
        const int faultsBefore = relay.faultsDone();
        switch (fault) {
        case Fault::ClosedAtSave: relay.dropAnswerOfStatement(); break;
        case Fault::CommitLost: relay.loseCommit(); break;
        case Fault::CommitAnswerLost: relay.dropAnswerOfCommit(); break;
        }
        master.saveNamed(entry);
        relay.heal();
        const QStringList told = messages.texts();
        const int stored = master.rowsNamed(relayed->direct(), entry);
        const bool struck = relay.faultsDone() > faultsBefore;
        std::cout << "  " << master.name.toStdString() << " under " << faultName(fault)
                  << " told: " << told.join(" / ").left(160).toStdString() << "\n";

        // The connection back: the next save stores at once (the entry kept by the window
        // when nothing was stored, else a new one).
        messages.clear();
        const QString next = stored ? master.entryName("LOST WALK", 1) : entry;
        if (master.saveEnabled())
            master.saveNamed(next);
        const QStringList toldNext = messages.texts();
        const bool storedNext = master.rowsNamed(relayed->direct(), next) == 1;
        if (stored == 0 && !storedNext && (!struck || toldNext == told)) {
            // Refused by its own checks both times (it needs more than a name), whether or
            // not its checks' read met the fault: the refusal must still not be a fault's.
            found << tt::toList(judge.findings(at));
            return;
        }
        ++reached;
        found << tt::toList(judge.findings(at));
        for (const QString& f : tt::engineWordsIn(told))
            found << at + f;
        const bool toldSaved = !told.isEmpty() && !tt::toldUnsaved(told);
        const bool toldNothing = told.join(' ').contains(QLatin1String("nothing was saved"));
        if (stored > 1)
            found << at + QStringLiteral("stored %1 times").arg(stored);
        if (stored == 1 && !toldSaved)
            found << at + "stored, told otherwise: " + told.join(" / ").left(200);
        if (stored == 0 && !toldNothing)
            found << at + "not stored, told otherwise: " + told.join(" / ").left(200);
        if (fault == Fault::CommitAnswerLost && stored != 1)
            found << at + "the server's COMMIT not stored";
        if (fault == Fault::CommitLost && stored != 0)
            found << at + "a COMMIT lost on the way stored";
        if (!storedNext || tt::toldUnsaved(toldNext))
            found << at + "the save after the fault: " + toldNext.join(" / ").left(200);
    });
    std::cout << reached << " of " << masters << " masters saved under " << faultName(fault) << "\n";
    EXPECT_GE(reached, 15) << "the masters that save a row by its name were reached";
    found.sort();
    EXPECT_EQ(found, QStringList()) << found.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachFault, MasterFaultWalkTest, ::testing::ValuesIn(Faults),
                         [](const ::testing::TestParamInfo<Fault>& info) { return std::string(faultName(info.param)); });
