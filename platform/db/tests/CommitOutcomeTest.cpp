// What a save is told when the connection fails at its commit is what the database
// holds. A COMMIT that reached the server but whose answer was lost used to be told
// "nothing of it was stored. Please save again." (a clerk who obeyed billed twice), and
// the first save after the server came back was refused by the hold a window's
// background read had set.
#include "platform/db/Transaction.h"
#include "testing/PgRelay.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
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
        direct = fresh->connect(false);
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
