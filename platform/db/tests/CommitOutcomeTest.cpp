// What a save is told when the connection fails at its commit is what the database
// holds. A COMMIT that reached the server but whose answer was lost used to be told
// "nothing of it was stored. Please save again." (a clerk who obeyed billed twice), and
// the first save after the server came back was refused by the hold a window's
// background read had set. A save cut by the server's crash was told saved when the server,
// back, gave its transaction's id to another session that committed; a write outside a
// save whose answer was lost was sent again and applied twice; a stalled connection held
// its save with no bound.
#include "platform/db/Transaction.h"
#include "schema/Schema.h"
#include "testing/PgRelay.h"
#include "testing/PgServer.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <thread>
#include <QEvent>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>

using namespace tervian;
using namespace tervian::db;
using tervian::testing::FreshDatabase;
using tervian::testing::PgRelay;
using tervian::testing::PgServer;

namespace {

// What the save was told.
enum class Told { Saved, NotStored, NotKnownYet };

const char* toldName(Told told) {
    switch (told) {
    case Told::Saved: return "saved";
    case Told::NotStored: return "not stored";
    case Told::NotKnownYet: return "not known yet";
    }
    return "?";
}

// The program's connection passes through the relay; the test looks at the tables
// through a connection of its own.
class CommitOutcomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        TERVIAN_REQUIRE_ENGINE();
        if (tervian::testing::testEngine() != Engine::Postgres)
            GTEST_SKIP() << "the relay stands between the program and a PostgreSQL server";
        fresh = std::make_unique<FreshDatabase>();
        direct = fresh->connect();
        direct->exec("CREATE TABLE tst_Saved (Id INTEGER PRIMARY KEY, Note VARCHAR(20))");
        relay = std::make_unique<PgRelay>();
        program = std::make_unique<Database>(relay->through(fresh->settings()));
        program->open();
    }

    // A save of two rows: the last one alone in the round trip before the commit, or
    // waiting to travel with the COMMIT.
    // `beforeLast` runs before the last statement is handed over.
    void save(int id, bool commitWithLast, const std::function<void()>& beforeLast = {}) {
        Transaction unit(*program);
        program->exec("INSERT INTO tst_Saved (Id, Note) VALUES (?, 'first')", {id});
        if (beforeLast)
            beforeLast();
        if (commitWithLast) {
            ASSERT_TRUE(program->keepsForNextTrip());
            program->sendWithNext({{"INSERT INTO tst_Saved (Id, Note) VALUES (?, 'last')", {id + 1000}}});
        } else {
            program->exec("INSERT INTO tst_Saved (Id, Note) VALUES (?, 'last')", {id + 1000});
        }
        unit.commit();
    }
    Told told(int id, bool commitWithLast, QString* text = nullptr, const std::function<void()>& beforeLast = {}) {
        try {
            save(id, commitWithLast, beforeLast);
            return Told::Saved;
        } catch (const DbError& e) {
            if (text)
                *text = e.description();
            return e.kind() == DbError::Kind::OutcomeUnknown ? Told::NotKnownYet : Told::NotStored;
        }
    }
    // Both rows of the save, or none.
    bool stored(int id) {
        const int rows = direct->scalar("SELECT COUNT(*) FROM tst_Saved WHERE Id IN (?, ?)", {id, id + 1000}).toInt();
        EXPECT_NE(rows, 1) << "half of the save " << id << " was stored";
        return rows == 2;
    }

    std::unique_ptr<FreshDatabase> fresh;
    std::unique_ptr<Database> direct;
    std::unique_ptr<PgRelay> relay;
    std::unique_ptr<Database> program;
};

}  // namespace

TEST_F(CommitOutcomeTest, ACommitWhoseAnswerIsLostIsToldAsTheServerStoredIt) {
    struct Case {
        const char* fault;
        bool commitWithLast;
        bool serverAway;  // the server cannot be reached again at once
        Told expected;
        bool storedExpected;
    };
    // "last answer dropped": the answer of the round trip of the save's last statement,
    // which is the COMMIT's where they go together.
    const Case cases[] = {
        {"last answer dropped", false, false, Told::NotStored, false},
        {"last answer dropped", true, false, Told::Saved, true},
        {"answer dropped", false, false, Told::Saved, true},
        {"answer dropped", true, false, Told::Saved, true},
        {"commit lost", false, false, Told::NotStored, false},
        {"commit lost", true, false, Told::NotStored, false},
        {"answer dropped", false, true, Told::NotKnownYet, true},
        {"answer dropped", true, true, Told::NotKnownYet, true},
        {"commit lost", true, true, Told::NotKnownYet, false},
    };
    int id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + (c.commitWithLast ? ", sent with the last writes" : ", sent alone")
                     + (c.serverAway ? ", server away" : ""));
        const std::string fault = c.fault;
        std::function<void()> beforeLast;
        if (fault == "answer dropped")
            relay->dropAnswerOfCommit();
        else if (fault == "commit lost")
            relay->loseCommit();
        else
            beforeLast = [&] { relay->dropAnswerOfStatement(); };
        relay->refuseNew(c.serverAway);
        QString text;
        const int faults = relay->faultsDone();
        const Told answer = told(id, c.commitWithLast, &text, beforeLast);
        relay->heal();
        EXPECT_EQ(relay->faultsDone(), faults + 1) << "the fault fell";
        EXPECT_EQ(answer, c.expected) << toldName(answer) << ": " << text.toStdString();
        EXPECT_EQ(stored(id), c.storedExpected);
        if (answer == Told::NotKnownYet) {
            EXPECT_FALSE(text.contains("nothing", Qt::CaseInsensitive)) << text.toStdString();
            EXPECT_TRUE(text.contains("document list")) << text.toStdString();
        }
        if (answer == Told::NotStored) {
            EXPECT_TRUE(text.contains("nothing of it was stored")) << text.toStdString();
        }
        // The next save, at once, on a connection opened again.
        EXPECT_EQ(told(id + 1, c.commitWithLast), Told::Saved);
        EXPECT_TRUE(stored(id + 1));
        id += 2;
    }
}

// A window's list refresh that found the server away held further tries for a while; the
// first save after the server came back, within that hold, was refused as lost once more.
TEST_F(CommitOutcomeTest, TheFirstSaveAfterTheServerIsBackIsNotHeldByABackgroundRead) {
    relay->refuseNew();
    relay->closeAll();
    EXPECT_THROW(program->readValue("SELECT COUNT(*) FROM tst_Saved"), DbError);
    relay->heal();
    EXPECT_EQ(told(1, false), Told::Saved);
    EXPECT_TRUE(stored(1));
    EXPECT_EQ(program->readValue("SELECT COUNT(*) FROM tst_Saved").toInt(), 2);
}

// A window's reads before its save (its rights, its checks) were no save's: within the hold
// a list refresh had set, the first save after the server came back was refused again at
// them ("Access Deneid"). What a key or a click starts reconnects at once; a timer's read
// still waits out the hold.
TEST_F(CommitOutcomeTest, WhatTheUsersInputStartsReconnectsAtOnceATimersReadKeepsTheHold) {
    static int argc = 1;
    static char name[] = "tervian-tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);  // kept for the test program's life
    // Reads when it receives the event it is sent, as a window's handler does.
    class Reader : public QObject {
    public:
        explicit Reader(Database& db) : db_(db) {}
        std::optional<bool> read;  // whether the last read was answered
        bool event(QEvent* event) override {
            if (event->type() < QEvent::User)
                try {
                    db_.readValue("SELECT COUNT(*) FROM tst_Saved");
                    read = true;
                } catch (const DbError&) {
                    read = false;
                }
            return true;
        }

    private:
        Database& db_;
    } reader(*program);
    const auto setHold = [&] {
        relay->refuseNew();
        relay->closeAll();
        EXPECT_THROW(program->readValue("SELECT COUNT(*) FROM tst_Saved"), DbError);
        relay->heal();
    };
    const auto timersRun = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    for (const QEvent::Type input : {QEvent::KeyPress, QEvent::Shortcut, QEvent::MouseButtonRelease, QEvent::Wheel}) {
        SCOPED_TRACE(int(input));
        setHold();
        // A timer's read within the hold is refused without asking the server.
        QTimer refresh;
        refresh.setSingleShot(true);
        QObject::connect(&refresh, &QTimer::timeout, [&] {
            QEvent background(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(&reader, &background);
        });
        refresh.start(0);
        reader.read.reset();
        for (int i = 0; i < 50 && !reader.read; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(reader.read, std::optional<bool>(false)) << "a timer's read under the hold";
        // The user's input: its read reconnects at once.
        QEvent pressed(input);
        reader.read.reset();
        QCoreApplication::sendEvent(&reader, &pressed);
        EXPECT_EQ(reader.read, std::optional<bool>(true)) << "the read of the user's input";
        timersRun();
    }
    // Once the input is handled and the timers run again, a read is no longer the user's.
    setHold();
    QEvent background(QEvent::UpdateRequest);
    reader.read.reset();
    QCoreApplication::sendEvent(&reader, &background);
    EXPECT_EQ(reader.read, std::optional<bool>(false));
}

// A number the server gave in the commit's round trip, whose answer was lost while the
// commit went through, is read back from the row the save wrote, and no other's.
TEST_F(CommitOutcomeTest, ANumberGivenInALostAnswerIsReadBackFromTheRowTheSaveWrote) {
    direct->exec("INSERT INTO tst_Saved (Id, Note) VALUES (7, 'other')");
    relay->dropAnswerOfCommit();
    std::optional<Database::Answer> number;
    {
        Transaction unit(*program);
        number = program->sendWithNextAnswering(
            {{"INSERT INTO tst_Saved (Id, Note) SELECT MAX(Id) + 1, 'mine' FROM tst_Saved RETURNING Id", {}}}, 0);
        number->readBackBy("tst_Saved", "Id", "Note = ?", {"mine"});
        unit.commit();
    }
    relay->heal();
    EXPECT_EQ(number->value().toInt(), 8);
    // Without a way to read it back it is told as not known, never as nothing stored.
    relay->dropAnswerOfCommit();
    {
        Transaction unit(*program);
        number = program->sendWithNextAnswering(
            {{"INSERT INTO tst_Saved (Id, Note) SELECT MAX(Id) + 1, 'again' FROM tst_Saved RETURNING Id", {}}}, 0);
        unit.commit();
    }
    relay->heal();
    try {
        number->value();
        ADD_FAILURE() << "a number was made up";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::OutcomeUnknown);
        EXPECT_TRUE(e.description().contains("was stored")) << e.description().toStdString();
    }
    EXPECT_EQ(direct->scalar("SELECT COUNT(*) FROM tst_Saved WHERE Note = 'again'").toInt(), 1);
    // A row another save has written since holds that save's number: not known, never nothing
    // (a series' row moved on by the next counter before the number was read back).
    relay->dropAnswerOfCommit();
    {
        Transaction unit(*program);
        number = program->sendWithNextAnswering(
            {{"UPDATE tst_Saved SET Id = Id + 100 WHERE Note = 'mine' RETURNING Id", {}}}, 0);
        number->readBackBy("tst_Saved", "Id", "Note = ?", {"mine"});
        unit.commit();
    }
    relay->heal();
    direct->exec("UPDATE tst_Saved SET Id = Id + 1 WHERE Note = 'mine'");
    try {
        const QVariant read = number->value();
        ADD_FAILURE() << "another save's number was told: " << read.toString().toStdString();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::OutcomeUnknown);
    }
}

// A COMMIT the engine refuses (a deferred check) left the transaction open on SQLite: the
// next save could not begin, and writes outside a save joined the open transaction and
// were never stored.
TEST(CommitRefused, ACommitTheEngineRefusesLeavesNothingOpen) {
    TERVIAN_REQUIRE_ENGINE();
    FreshDatabase fresh;
    const std::unique_ptr<Database> db = fresh.connect(false);
    const std::unique_ptr<Database> other = fresh.connect(false);
    db->exec("CREATE TABLE tst_Parent (Id INTEGER PRIMARY KEY)");
    db->exec("CREATE TABLE tst_Child (Id INTEGER PRIMARY KEY, Parent INTEGER REFERENCES tst_Parent (Id) "
             "DEFERRABLE INITIALLY DEFERRED)");
    try {
        Transaction unit(*db);
        db->exec("INSERT INTO tst_Child (Id, Parent) VALUES (1, 99)");
        unit.commit();
        ADD_FAILURE() << "the commit went through";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::IntegrityViolation) << e.description().toStdString();
    }
    EXPECT_EQ(db->transactionDepth(), 0);
    db->exec("INSERT INTO tst_Parent (Id) VALUES (5)");
    {
        Transaction unit(*db);
        db->exec("INSERT INTO tst_Child (Id, Parent) VALUES (2, 5)");
        unit.commit();
    }
    EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM tst_Parent").toInt(), 1);
    EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM tst_Child").toInt(), 1);
}

// A write outside any save whose answer was lost with the connection was sent again on the
// new one: an insert stored twice, "n = n + 1" applied twice, both told done. It is told as
// not known now, applied once; a read is still asked again and answers.
TEST_F(CommitOutcomeTest, AWriteOutsideASaveWhoseAnswerIsLostIsNeverSentTwice) {
    direct->exec("CREATE TABLE tst_Count (Id INTEGER PRIMARY KEY, N INTEGER)");
    direct->exec("INSERT INTO tst_Count (Id, N) VALUES (1, 0)");
    const struct {
        const char* sql;
        QVariantList values;
    } writes[] = {
        {"INSERT INTO tst_Saved (Id, Note) VALUES (?, 'audit')", {501}},
        {"UPDATE tst_Count SET N = N + 1 WHERE Id = ?", {1}},
        {"UPDATE tst_Count SET N = N + 1 WHERE Id = 1", {}},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.sql);
        relay->dropAnswerOfStatement();
        try {
            program->exec(write.sql, write.values);
            ADD_FAILURE() << "told done";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::OutcomeUnknown) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains("not known")) << e.description().toStdString();
        }
        relay->heal();
    }
    EXPECT_EQ(direct->scalar("SELECT COUNT(*) FROM tst_Saved WHERE Id = 501").toInt(), 1);
    EXPECT_EQ(direct->scalar("SELECT N FROM tst_Count WHERE Id = 1").toInt(), 2);
    relay->dropAnswerOfStatement();
    EXPECT_EQ(program->scalar("SELECT N FROM tst_Count WHERE Id = ?", {1}).toInt(), 2) << "a read is asked again";
    relay->heal();
}

// A connection that stops passing anything while it stays open (a network that stalls) held
// the save for as long as the stall lasted, and its locks for the other counters. The save is
// told within the bound that nothing was stored, the server ends the stalled transaction,
// and another counter's save on the same row waits no longer than that.
TEST_F(CommitOutcomeTest, AStalledConnectionIsToldWithinItsBoundAndFreesItsLocks) {
    ConnectionSettings quick = relay->through(fresh->settings());
    quick.waits.lockMs = 3000;
    quick.waits.idleInTransactionMs = 1500;
    quick.waits.answerMarginMs = 1000;
    Database stalling(quick);
    stalling.open();
    direct->exec("INSERT INTO tst_Saved (Id, Note) VALUES (1, 'held')");
    QElapsedTimer clock;
    clock.start();
    QString text;
    DbError::Kind kind = DbError::Kind::Other;
    try {
        Transaction unit(stalling);
        stalling.exec("UPDATE tst_Saved SET Note = 'stalled' WHERE Id = ?", {1});
        relay->stallAfterStatement();
        stalling.exec("INSERT INTO tst_Saved (Id, Note) VALUES (?, 'stalled')", {2});
        unit.commit();
        ADD_FAILURE() << "the stalled save went through";
    } catch (const DbError& e) {
        text = e.description();
        kind = e.kind();
    }
    const qint64 told = clock.elapsed();
    EXPECT_LT(told, 6000) << "the stalled save was told after " << told << " ms";
    EXPECT_TRUE(text.contains("nothing of it was stored")) << text.toStdString();
    EXPECT_NE(kind, DbError::Kind::Other);
    // Another counter's save of the held row, while the relay still passes nothing.
    Database other(fresh->settings());
    other.open();
    clock.restart();
    {
        Transaction unit(other);
        other.exec("UPDATE tst_Saved SET Note = 'other' WHERE Id = ?", {1});
        unit.commit();
    }
    EXPECT_LT(clock.elapsed(), 5000) << "the other counter waited " << clock.elapsed() << " ms";
    relay->heal();
    EXPECT_EQ(direct->scalar("SELECT Note FROM tst_Saved WHERE Id = 1").toString(), "other");
    EXPECT_EQ(direct->scalar("SELECT COUNT(*) FROM tst_Saved WHERE Id = 2").toInt(), 0);
}

namespace {

// The program's connection to a database on the test's own server, through a relay, and a
// look at it past the relay.
class CommitAcrossACrash : public ::testing::TestWithParam<PgServer::Crash> {
protected:
    void SetUp() override {
        TERVIAN_REQUIRE_ENGINE();
        if (tervian::testing::testEngine() != Engine::Postgres)
            GTEST_SKIP() << "SQLite runs inside the program: there is no server to crash";
        if (!PgServer::installed())
            GTEST_SKIP() << "no PostgreSQL server installed to crash";
        server = &PgServer::shared();
        settings = server->createDatabase(folder.path());
        {
            Database setup(settings);
            setup.open();
            schema::upgrade(setup);
            setup.exec("CREATE TABLE tst_Crash (Id INTEGER PRIMARY KEY, Note VARCHAR(20))");
        }
        relay = std::make_unique<PgRelay>(QStringLiteral("127.0.0.1"), server->port());
        program = std::make_unique<Database>(relay->through(settings));
        program->open();
    }
    void TearDown() override {
        program.reset();
        relay.reset();
        if (server) {
            server->start();
            server->dropDatabase(settings.database);
        }
    }
    Told save(int id, QString* text = nullptr) {
        try {
            Transaction unit(*program);
            program->exec("INSERT INTO tst_Crash (Id, Note) VALUES (?, 'mine')", {id});
            unit.commit();
            return Told::Saved;
        } catch (const DbError& e) {
            if (text)
                *text = e.description();
            return e.kind() == DbError::Kind::OutcomeUnknown ? Told::NotKnownYet : Told::NotStored;
        }
    }
    int stored(int id) {
        Database look(settings);
        look.open();
        return look.scalar("SELECT COUNT(*) FROM tst_Crash WHERE Id = ?", {id}).toInt();
    }

    QTemporaryDir folder;
    PgServer* server = nullptr;
    ConnectionSettings settings;
    std::unique_ptr<PgRelay> relay;
    std::unique_ptr<Database> program;
};

}  // namespace

// The server crashes as a save's COMMIT is on its way, before the save's log reached the
// disk; back, it gives the save's transaction id to another session, which commits. Asked
// by that id, the server answered for the other session, and the save was told saved while
// nothing of it was stored (its number the other's). The save's own mark tells.
TEST_P(CommitAcrossACrash, ASaveCutByTheServersCrashIsToldWhatItsOwnMarkSays) {
    ASSERT_EQ(save(1), Told::Saved);
    bool given = false;
    bool cut = false;
    relay->beforeCommit([&] {
        cut = true;
        given = server->crashUnderOpenSave(settings.database, GetParam(), [](int i) {
            return QStringLiteral("INSERT INTO tst_Crash (Id, Note) VALUES (%1, 'other')").arg(1000 + i);
        });
    });
    QString text;
    const Told told = save(2, &text);
    relay->heal();
    ASSERT_TRUE(cut) << "the save sent no COMMIT";
    EXPECT_TRUE(given) << "the crash kept the save's transaction id";
    EXPECT_EQ(stored(2), 0);
    EXPECT_EQ(told, Told::NotStored) << toldName(told) << ": " << text.toStdString();
    EXPECT_TRUE(text.contains("nothing of it was stored")) << text.toStdString();
    // The next save stores, once.
    EXPECT_EQ(save(3), Told::Saved);
    EXPECT_EQ(stored(3), 1);
}

// The server crashes once the save's COMMIT has reached it and written its log: the save is
// stored, and told so by its mark whatever the server's crash did to its answer.
TEST_P(CommitAcrossACrash, ASaveWhoseCommitReachedTheServerBeforeItsCrashIsToldStored) {
    ASSERT_EQ(save(1), Told::Saved);
    relay->atCommit([&] {
        // Its log written before the crash: the COMMIT's own round trip answered on the
        // server's side.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server->crash(GetParam());
    });
    QString text;
    const Told told = save(2, &text);
    relay->heal();
    EXPECT_EQ(stored(2), 1);
    EXPECT_EQ(told, Told::Saved) << toldName(told) << ": " << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachCrash, CommitAcrossACrash,
                         ::testing::Values(PgServer::Crash::Immediate, PgServer::Crash::KilledProcess),
                         [](const ::testing::TestParamInfo<PgServer::Crash>& info) {
                             return std::string(info.param == PgServer::Crash::Immediate ? "Immediate"
                                                                                         : "KilledProcess");
                         });
