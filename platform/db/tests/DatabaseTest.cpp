#include "platform/db/SchemaUpgrade.h"
#include "platform/db/Transaction.h"
#include "schema/Schema.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QLibrary>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

using namespace tervian;
using namespace tervian::db;
using tervian::testing::FreshDatabase;

namespace {

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        TERVIAN_REQUIRE_ENGINE();
        fresh = std::make_unique<FreshDatabase>();
        db = fresh->connect();
        db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'Kerala')");
        db->exec("INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES (1, 'Kochi', 1)");
    }
    std::unique_ptr<FreshDatabase> fresh;
    std::unique_ptr<Database> db;
};

}  // namespace

TEST_F(DbTest, DeleteRefusedByReferenceIsTheIntegrityViolation) {
    try {
        db->exec("DELETE FROM Gen_State WHERE Statecode = 1");
        FAIL() << "the delete went through";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::IntegrityViolation) << e.description().toStdString();
        EXPECT_LT(e.number(), 0);
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State WHERE Statecode = 1").toInt(), 1);
    db->exec("DELETE FROM Gen_City WHERE Citycode = 1");
    EXPECT_EQ(db->execute("DELETE FROM Gen_State WHERE Statecode = 1"), 1);
}

TEST_F(DbTest, RepeatedKeyIsTheUniqueViolation) {
    try {
        db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'Again')");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::UniqueViolation);
    }
}

// A full disk, a read-only database and a lost server connection used to be the kind
// Other (a lost connection OpenFailed, as if the start had failed), so the windows told
// them as faults of the program with the engine's words.
TEST(DbErrorKinds, TheEnginesFaultsOfDiskReadOnlyAndConnectionAreTheirOwnKinds) {
    const struct {
        const char* code;
        const char* text;
        bool lost;
        DbError::Kind kind;
    } cases[] = {
        {"13", "database or disk is full", false, DbError::Kind::DiskFull},
        {"53100", "could not extend file \"base/16384/2619\": No space left on device", false, DbError::Kind::DiskFull},
        {"8", "attempt to write a readonly database", false, DbError::Kind::ReadOnly},
        {"1032", "attempt to write a readonly database", false, DbError::Kind::ReadOnly},  // READONLY_DBMOVED
        {"25006", "cannot execute INSERT in a read-only transaction", false, DbError::Kind::ReadOnly},
        {"08006", "server closed the connection unexpectedly", false, DbError::Kind::ConnectionLost},
        {"57P01", "terminating connection due to administrator command", false, DbError::Kind::ConnectionLost},
        {"57P03", "the database system is starting up", false, DbError::Kind::ConnectionLost},
        {"", "no connection to the server", true, DbError::Kind::ConnectionLost},
        {"10", "disk I/O error", false, DbError::Kind::DiskFault},
        {"4874", "disk I/O error", false, DbError::Kind::DiskFault},  // IOERR_SHORT_READ
        {"14", "unable to open database file", false, DbError::Kind::DiskFault},
        {"58030", "could not read block 0 in file", false, DbError::Kind::DiskFault},
        {"11", "database disk image is malformed", false, DbError::Kind::Damaged},
        {"26", "file is not a database", false, DbError::Kind::Damaged},
        {"XX001", "invalid page in block 7 of relation", false, DbError::Kind::Damaged},
        {"40001", "could not serialize access due to concurrent update", false, DbError::Kind::Busy},
        // A SQLSTATE is no SQLite code, whatever its low byte (22026 is 0x560a).
        {"22026", "string data length mismatch", false, DbError::Kind::Other},
        // Not faults of the surroundings: a code whose low byte is 8 but is no number, an
        // ordinary refusal, an error of the statement.
        {"2067", "UNIQUE constraint failed: Gen_State.Statecode", false, DbError::Kind::UniqueViolation},
        {"42P01", "relation \"gen_nothing\" does not exist", false, DbError::Kind::Other},
        {"1", "no such table: Gen_Nothing", false, DbError::Kind::Other},
    };
    for (const auto& c : cases) {
        const DbError e = DbError::fromEngine(c.code, c.text, c.lost);
        EXPECT_EQ(e.kind(), c.kind) << c.code << " " << c.text;
        const bool surroundings = c.kind != DbError::Kind::Other && c.kind != DbError::Kind::UniqueViolation;
        EXPECT_EQ(e.isSurroundingsFault(), surroundings) << c.code;
    }
    // Qt's SQLite driver calls every failed step a connection error: the engine's code
    // decides (a trigger's refusal is no lost connection).
    EXPECT_EQ(DbError::fromSql(QSqlError("Unable to fetch row", "refused", QSqlError::ConnectionError, "1811")).kind(),
              DbError::Kind::Other);
    EXPECT_EQ(DbError::fromSql(QSqlError("no connection", {}, QSqlError::ConnectionError)).kind(),
              DbError::Kind::ConnectionLost);
}

// The engines' own faults reach the layer as those kinds: SQLite's file at its largest
// size and a connection that takes no writes; PostgreSQL's read-only transaction.
TEST_F(DbTest, AFullDatabaseAndAReadOnlyOneFailTheSaveWholeAsTheirKinds) {
    // The save writes a state and, on SQLite, more pages than the file may still grow by.
    const bool sqlite = db->engine() == Engine::Sqlite;
    if (sqlite)
        db->exec("CREATE TABLE fault_filler (b BLOB)");
    const auto saveFails = [&](DbError::Kind expected) {
        try {
            Transaction tx(*db);
            db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {2, "Goa"});
            for (int i = 0; sqlite && i < 64; ++i)
                db->exec("INSERT INTO fault_filler (b) VALUES (randomblob(4000))");
            tx.commit();
            ADD_FAILURE() << "the save went through";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), expected) << e.description().toStdString();
        }
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 1) << "nothing of the save is left";
    };
    if (sqlite) {
        const int pages = db->scalar("PRAGMA page_count").toInt();
        db->exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        saveFails(DbError::Kind::DiskFull);
        db->exec("PRAGMA max_page_count = 1073741823");
        db->exec("PRAGMA query_only = 1");
        saveFails(DbError::Kind::ReadOnly);
        db->exec("PRAGMA query_only = 0");
    } else {
        db->exec("SET default_transaction_read_only = on");
        saveFails(DbError::Kind::ReadOnly);
        db->exec("SET default_transaction_read_only = off");
    }
    // Lifted: the next save goes through at once.
    Transaction tx(*db);
    db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {2, "Goa"});
    tx.commit();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 2);
}

TEST_F(DbTest, TransactionRollsBackUnlessCommitted) {
    {
        Transaction tx(*db);
        tx.lockTable("Gen_State");
        db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (2, 'Goa')");
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State WHERE Statecode = 2").toInt(), 0);
    {
        Transaction tx(*db);
        db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (2, 'Goa')");
        tx.commit();
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State WHERE Statecode = 2").toInt(), 1);
}

TEST_F(DbTest, FailedInnerUnitUndoesTheWholeSave) {
    Transaction outer(*db);
    db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (3, 'Assam')");
    {
        Transaction inner(*db);
        db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (4, 'Bihar')");
    }  // inner left without commit
    EXPECT_THROW(outer.commit(), DbError);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State WHERE Statecode IN (3, 4)").toInt(), 0);
}

TEST_F(DbTest, LockTableRefusesNamesThatAreNotIdentifiers) {
    Transaction tx(*db);
    EXPECT_THROW(tx.lockTable("Gen_State; DROP TABLE Gen_City"), DbError);
}

// Two savers share a row they both post on; a writer that takes it for update waits for
// both (PostgreSQL: a lock timeout shows the wait). SQLite lets one saver write at a time.
TEST_F(DbTest, RowLocksAreSharedBetweenSaversAndHeldAgainstAnUpdate) {
    auto second = fresh->connect();
    auto third = fresh->connect();
    Transaction one(*db);
    EXPECT_TRUE(one.lockRows("Gen_State", "Statecode = ?", {1}, Transaction::RowLock::Share));
    EXPECT_FALSE(one.lockRows("Gen_State", "Statecode = ?", {99}, Transaction::RowLock::Share)) << "no such row";
    EXPECT_THROW(one.lockRows("Gen_State x", "1 = 1", {}, Transaction::RowLock::Share), DbError);
    if (db->engine() != Engine::Postgres)
        return;
    Transaction two(*second);
    EXPECT_TRUE(two.lockRows("Gen_State", "Statecode = ?", {1}, Transaction::RowLock::Share));
    two.commit();
    Transaction three(*third);
    third->exec("SET LOCAL lock_timeout = '200ms'");
    EXPECT_THROW(three.lockRows("Gen_State", "Statecode = ?", {1}, Transaction::RowLock::Update), DbError);
    three.rollback();
    one.commit();
    Transaction four(*third);
    EXPECT_TRUE(four.lockRows("Gen_State", "Statecode = ?", {1}, Transaction::RowLock::Update));
    four.commit();
}

// A master every counter names is shared as a table (PostgreSQL): its rows are read under
// no row lock, savers go on together, and a change or removal of any of its rows, by
// whatever statement, waits for every saver holding it; one made before a hold is seen by
// it. A table without its writers' trigger is still held row by row.
TEST_F(DbTest, AMasterIsSharedAsATableThatItsChangesWaitFor) {
    db->exec("INSERT INTO Gen_Title (Titlecode, Titledesc) VALUES (1, 'Mr'), (2, 'Ms')");
    const bool server = db->engine() == Engine::Postgres;
    EXPECT_EQ(db->heldWholeByWriters("Gen_Title"), server);
    EXPECT_EQ(db->heldWholeByWriters("gen_doctor"), server) << "names are case-blind";
    EXPECT_FALSE(db->heldWholeByWriters("Gen_State"));
    Transaction one(*db);
    EXPECT_TRUE(one.lockRows("Gen_Title", "Titlecode = ?", {1}, Transaction::RowLock::Share));
    EXPECT_FALSE(one.lockRows("Gen_Title", "Titlecode = ?", {99}, Transaction::RowLock::Share)) << "no such row";
    EXPECT_FALSE(one.rowLock("Gen_Title", "Titlecode = ?", {1}, Transaction::RowLock::Share).sql.contains("FOR"));
    EXPECT_TRUE(one.rowLockClauseFor("Gen_Title", Transaction::RowLock::Share).isEmpty());
    EXPECT_EQ(one.rowLock("Gen_State", "Statecode = ?", {1}, Transaction::RowLock::Share).sql.contains("FOR SHARE"),
              server);
    EXPECT_THROW(one.rowLockClauseFor("Gen_Title t", Transaction::RowLock::Share), DbError);
    if (!server) {
        one.commit();
        return;
    }
    auto second = fresh->connect();
    {
        Transaction two(*second);
        EXPECT_TRUE(two.lockRows("Gen_Title", "Titlecode = ?", {2}, Transaction::RowLock::Share)) << "savers share it";
        two.commit();
    }
    for (const char* change : {"UPDATE Gen_Title SET Titledesc = 'Dr' WHERE Titlecode = 2",
                               "DELETE FROM Gen_Title WHERE Titlecode = 2", "TRUNCATE Gen_Title CASCADE"}) {
        Transaction three(*second);
        second->exec("SET LOCAL lock_timeout = '200ms'");
        EXPECT_THROW(second->exec(change), DbError) << change << " waits for the holder of another row";
        three.rollback();
    }
    one.commit();
    {
        // Masters named in one round trip are shared by one statement, each of them.
        Transaction five(*db);
        const QVariant pid = db->scalar("SELECT pg_backend_pid()");
        db->execTogether({five.rowLock("Gen_Title", "Titlecode = ?", {2}, Transaction::RowLock::Share),
                          five.rowLock("Gen_Area", "Areacode = ?", {1}, Transaction::RowLock::Share)});
        EXPECT_EQ(second->scalar("SELECT COUNT(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                                 "WHERE l.pid = ? AND l.mode = 'RowShareLock' AND c.relname IN ('gen_title', 'gen_area')",
                                 {pid})
                      .toInt(),
                  2);
        five.commit();
    }
    second->exec("DELETE FROM Gen_Title WHERE Titlecode = 1");
    Transaction four(*db);
    EXPECT_FALSE(four.lockRows("Gen_Title", "Titlecode = ?", {1}, Transaction::RowLock::Share)) << "removed before";
    EXPECT_TRUE(four.lockRows("Gen_Title", "Titlecode = ?", {2}, Transaction::RowLock::Share));
    four.commit();
}

// A writer of a row keeps out other writers of it but not rows that refer to it (the
// lines of a bill naming the batch a second counter is selling from), nor its sharers'
// reads. SQLite lets one saver write at a time.
TEST_F(DbTest, RowsTakenForWritingStillTakeReferencesToThem) {
    Transaction one(*db);
    EXPECT_TRUE(one.lockRows("Gen_State", "Statecode IN (?, ?) ORDER BY Statecode", {1, 99},
                             Transaction::RowLock::Write));
    if (db->engine() != Engine::Postgres)
        return;
    auto second = fresh->connect();
    Transaction two(*second);
    second->exec("SET LOCAL lock_timeout = '200ms'");
    second->exec("INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES (?, ?, ?)",
                 {9001, QStringLiteral("Thrissur"), 1});
    EXPECT_THROW(two.lockRows("Gen_State", "Statecode = ?", {1}, Transaction::RowLock::Write), DbError);
    two.rollback();
    one.commit();
}

// Rows go in several to a statement and in more statements once one would take more
// values than an engine binds; every row arrives whole and in order, or none with a
// row of the wrong width.
TEST_F(DbTest, InsertRowsWritesEveryRowAcrossStatements) {
    const auto insert = [this](const std::vector<QVariantList>& rows) {
        db->insertRows("INSERT INTO Gen_State (Statecode, Statename) VALUES ", "(?, ?)", rows);
    };
    insert({});
    std::vector<QVariantList> rows;
    for (int code = 100; code < 1100; ++code)  // 2,000 values: three statements
        rows.push_back({code, QStringLiteral("राज्य %1 é").arg(code)});
    insert(rows);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State WHERE Statecode >= 100").toInt(), 1000);
    EXPECT_EQ(db->scalar("SELECT Statename FROM Gen_State WHERE Statecode = 1099").toString(),
              QStringLiteral("राज्य 1099 é"));
    {
        Transaction tx(*db);
        EXPECT_THROW(insert({{2000, QStringLiteral("A")}, {2001}}), DbError);
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State WHERE Statecode >= 2000").toInt(), 0);
}

// Used to miss "émile" for "é" on SQLite (its UPPER knows a to z only) and to take a
// typed "%" or "_" literally.
TEST_F(DbTest, StartsWithIsCaseBlindInEveryScriptAndKeepsWildcards) {
    const char* names[] = {"Alappuzha", "ALUVA", "aluva east", "Al%ta", "Al_x", "Kannur", "Al'Qasr",
                           "émile", "Émile Zola", "kérala", "straße", "राम", "रामू", "back\\slash"};
    int code = 10;
    for (const char* name : names)
        db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {code++, QString::fromUtf8(name)});
    const struct {
        const char* prefix;
        int expected;
    } cases[] = {{"al", 6},     {"ALU", 2},    {"aluva ", 1},  {"Al%ta", 1}, {"Al_x", 1},   {"Al'", 1},
                 {"al%", 6},    {"_luva", 2},  {"%east", 1},   {"x", 0},     {"é", 2},      {"É", 2},
                 {"ÉMILE Z", 1}, {"ké", 1},    {"KÉ", 1},      {"STRASSE", 1}, {"straß", 1}, {"रा", 2},
                 {"रामू", 1},   {"back\\%", 1}, {"", 15}};
    for (const auto& c : cases) {
        const Condition where = db->dialect().startsWith("Statename", QString::fromUtf8(c.prefix));
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State WHERE " + where.sql, where.values).toInt(), c.expected)
            << c.prefix;
    }
    // Equal in capitals, in any script with case.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State WHERE " + db->dialect().equalsIgnoringCase("Statename"),
                         {QString::fromUtf8("ÉMILE")})
                  .toInt(),
              1);
}

// The list searches run on every key: the prefix test must go through the name index,
// for names in any script, with the typed text bound.
TEST_F(DbTest, PrefixSearchGoesThroughTheNameIndex) {
    for (int i = 0; i < 3000; ++i)
        db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)",
                 {100 + i, QString::fromUtf8(i % 500 == 1 ? "émile %1" : i % 500 == 2 ? "राम %1" : "name %1").arg(i)});
    const bool sqlite = db->engine() == Engine::Sqlite;
    db->exec(sqlite ? "ANALYZE" : "ANALYZE Gen_State");
    for (const char* prefix : {"É", "रा", "ém%1"}) {
        const Condition where = db->dialect().startsWith("Statename", QString::fromUtf8(prefix));
        const QString sql = "SELECT Statecode FROM Gen_State WHERE " + where.sql;
        // The search wizard's shape: the condition around a query's result, a total order, a page.
        const Condition outer = db->dialect().startsWith("w.Statename", QString::fromUtf8(prefix));
        const QString wizard = "SELECT * FROM (SELECT Statecode, Statename FROM Gen_State WHERE Statecode > 0) w WHERE "
            + outer.sql + " ORDER BY " + Dialect::caseKey("w.Statename") + " Asc, 1, 2"
            + db->dialect().limit(101);
        QString wizardPlan;
        QSqlQuery wizardRows = db->exec((sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + wizard, outer.values);
        while (wizardRows.next())
            wizardPlan += wizardRows.value(sqlite ? 3 : 0).toString() + "\n";
        EXPECT_TRUE(wizardPlan.contains("ix_gen_state_name")) << wizardPlan.toStdString();
        QString plan;
        QSqlQuery rows = db->exec((sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + sql, where.values);
        while (rows.next())
            plan += rows.value(sqlite ? 3 : 0).toString() + "\n";
        std::cout << prefix << ":\n" << plan.toStdString();
        EXPECT_TRUE(plan.contains("ix_gen_state_name")) << plan.toStdString();
    }
}

// Used to leave the charges, company, generic, item and profile names indexed on the
// ASCII-only UPPER, which the searches (on unicode_upper) could not use.
TEST_F(DbTest, NameIndexesAreOnTheUnicodeCapitals) {
    if (db->engine() != Engine::Sqlite)
        GTEST_SKIP() << "the index definitions are read from SQLite's catalogue";
    QStringList onAsciiCapitals;
    QSqlQuery rows = db->exec("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
    while (rows.next()) {
        const QString sql = rows.value(1).toString();
        if (sql.contains("UPPER(", Qt::CaseInsensitive) && !sql.contains("unicode_upper(", Qt::CaseInsensitive))
            onAsciiCapitals << rows.value(0).toString();
    }
    // Login and form names are looked up whole, with UPPER on both sides, not searched by
    // their beginning.
    onAsciiCapitals.sort();
    EXPECT_EQ(onAsciiCapitals,
              (QStringList{"ix_adm_user_upperlogin", "ix_formmaster_upper_name", "ix_formrights_user_form"}));
}

TEST_F(DbTest, ValuesTravelAsDataWhateverTheyHold) {
    const QString nasty = "O'Brien \\ \"x\" -- ; DROP TABLE Gen_City; ? :name '' \u20b9";
    db->exec("INSERT INTO Gen_State (Statecode, Statename, Createddt) VALUES (?, ?, ?)", {9, nasty, QDate(2026, 12, 18)});
    EXPECT_EQ(db->scalar("SELECT Statename FROM Gen_State WHERE Statename = ?", {nasty}).toString(), nasty);
    EXPECT_EQ(db->scalar("SELECT Createddt FROM Gen_State WHERE Statecode = ?", {9}).toDate(), QDate(2026, 12, 18));
    EXPECT_EQ(db->execNamed("SELECT Statename FROM Gen_State WHERE Statecode = :code AND Statename = :name",
                            {{"code", 9}, {"name", nasty}})
                  .next(),
              true);
    EXPECT_TRUE(db->hasTable("Gen_City"));
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State WHERE Statename = ? OR Statename IS NULL", {QVariant()}).toInt(), 0);
}

TEST(SchemaUpgrade, SplitsStatementsAndKeepsOneEnginesLines) {
    const QString sql = "-- a comment\nCREATE TABLE a (x INTEGER);\n@sqlite CREATE INDEX i ON a (x);\n"
                        "@postgres CREATE INDEX j ON a (x);\n\nINSERT INTO a VALUES (1);\n";
    EXPECT_EQ(SchemaUpgrade::statements(sql, Engine::Sqlite),
              QStringList({"CREATE TABLE a (x INTEGER)", "CREATE INDEX i ON a (x)", "INSERT INTO a VALUES (1)"}));
    EXPECT_EQ(SchemaUpgrade::statements(sql, Engine::Postgres),
              QStringList({"CREATE TABLE a (x INTEGER)", "CREATE INDEX j ON a (x)", "INSERT INTO a VALUES (1)"}));
}

TEST(SchemaUpgrade, AppliesOnceAndRecordsTheVersion) {
    TERVIAN_REQUIRE_ENGINE();
    FreshDatabase fresh;
    auto db = fresh.connect(false);
    EXPECT_EQ(SchemaUpgrade::currentVersion(*db), 0);
    schema::upgrade(*db);
    const int version = SchemaUpgrade::currentVersion(*db);
    EXPECT_EQ(version, schema::steps().back().version);
    schema::upgrade(*db);  // nothing left to do
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SchemaVersion").toInt(), int(schema::steps().size()));
    EXPECT_TRUE(db->hasTable("ERRENTRY"));
    EXPECT_TRUE(db->hasColumn("Gen_Area", "Pincode"));
}

// Used to skip the second of two steps with one number, silently and for good.
TEST(SchemaUpgrade, AStepNumberUsedTwiceIsRefused) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_NO_THROW(SchemaUpgrade::checkNumbers(schema::steps())) << "the suite's own steps";
    FreshDatabase fresh;
    auto db = fresh.connect(false);
    const std::vector<SchemaStep> twice = {{1, "001_a", "CREATE TABLE t_a (x INTEGER);"},
                                           {1, "001_b", "CREATE TABLE t_b (x INTEGER);"}};
    EXPECT_THROW(SchemaUpgrade::apply(*db, twice), DbError);
    EXPECT_FALSE(db->hasTable("t_a")) << "nothing is applied";

    SchemaUpgrade::apply(*db, {twice[0]});
    EXPECT_TRUE(db->hasTable("t_a"));
    SchemaUpgrade::apply(*db, {twice[0]});  // the same step again: nothing to do
    try {
        SchemaUpgrade::apply(*db, {twice[1]});
        ADD_FAILURE() << "a step recorded under another name was skipped";
    } catch (const DbError& e) {
        EXPECT_TRUE(QString(e.what()).contains("001_a")) << e.what();
    }
    EXPECT_FALSE(db->hasTable("t_b"));
}

// A step kept in a file is read when it is applied, not before: a step already applied
// never opens its file, and one that cannot be read fails the upgrade by its name.
TEST(SchemaUpgrade, AStepInAFileIsReadWhenApplied) {
    TERVIAN_REQUIRE_ENGINE();
    FreshDatabase fresh;
    auto db = fresh.connect(false);
    QTemporaryDir folder;
    const QString file = folder.filePath("001_a.sql");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("CREATE TABLE t_a (x INTEGER);\n");
    out.close();
    SchemaUpgrade::apply(*db, {{1, "001_a", QString(), file}});
    EXPECT_TRUE(db->hasTable("t_a"));

    ASSERT_TRUE(QFile::remove(file));
    EXPECT_NO_THROW(SchemaUpgrade::apply(*db, {{1, "001_a", QString(), file}})) << "applied: its file is not needed";
    try {
        SchemaUpgrade::apply(*db, {{1, "001_a", QString(), file}, {2, "002_b", QString(), file}});
        ADD_FAILURE() << "a step that cannot be read was taken as applied";
    } catch (const DbError& e) {
        EXPECT_TRUE(QString(e.what()).contains("002_b")) << e.what();
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SchemaVersion WHERE Version = 2").toInt(), 0);
}

// Every start looks at the schema. On a whole one it only looks: a program starting while
// another holds a save open does not wait for it (SQLite lets one writer at a time, and
// the upgrade's lock used to wait out the save or the busy timeout).
TEST(SchemaUpgrade, AStartOnAWholeSchemaWaitsForNoSaveHeldOpen) {
    TERVIAN_REQUIRE_ENGINE();
    FreshDatabase fresh;
    auto saver = fresh.connect();
    Transaction save(*saver);
    saver->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'Kerala')");
    Database start(fresh.settings());
    start.open();
    QElapsedTimer clock;
    clock.start();
    EXPECT_NO_THROW(schema::upgrade(start));
    EXPECT_LT(clock.elapsed(), 3000);
}

TEST(SchemaUpgrade, TwoConnectionsUpgradingAtOnceBothSucceed) {
    TERVIAN_REQUIRE_ENGINE();
    FreshDatabase fresh;
    std::atomic<int> failures{0};
    auto worker = [&] {
        try {
            Database db(fresh.settings());
            db.open();
            schema::upgrade(db);
        } catch (const std::exception& e) {
            ++failures;
            ADD_FAILURE() << e.what();
        }
    };
    QThread* a = QThread::create(worker);
    QThread* b = QThread::create(worker);
    a->start();
    b->start();
    a->wait();
    b->wait();
    delete a;
    delete b;
    EXPECT_EQ(failures.load(), 0);
    auto db = fresh.connect(false);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SchemaVersion").toInt(), int(schema::steps().size()));
}

// Used to fail the start of a program with "database is locked" now and then, when
// another program opened the same new file at the same moment.
TEST(Database, ConnectionsOpeningOneNewFileTogetherAllSucceed) {
    if (tervian::testing::testEngine() != Engine::Sqlite)
        GTEST_SKIP() << "an SQLite file only";
    for (int round = 0; round < 20; ++round) {
        FreshDatabase fresh;
        std::atomic<int> inWal{0};
        std::vector<std::string> failures(4);
        std::vector<QThread*> threads;
        for (int i = 0; i < 4; ++i)
            threads.push_back(QThread::create([&, i] {
                try {
                    Database db(fresh.settings());
                    db.open();
                    if (db.scalar("PRAGMA journal_mode").toString() == "wal")
                        ++inWal;
                } catch (const std::exception& e) {
                    failures[i] = e.what();
                }
            }));
        for (QThread* t : threads)
            t->start();
        for (QThread* t : threads) {
            t->wait();
            delete t;
        }
        for (const std::string& failure : failures)
            ASSERT_EQ(failure, "") << "round " << round;
        ASSERT_EQ(inWal.load(), 4);
    }
}

TEST(Database, UsingAConnectionThatIsNotOpenIsThePositiveNotOpenError) {
    ConnectionSettings settings;
    settings.database = "x.db";
    Database db(settings);
    try {
        db.exec("SELECT 1");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::NotOpen);
        EXPECT_GT(e.number(), 0);
    }
}

// Used to create the database, its WAL and its shared-memory file readable by every
// user of the machine (0644).
TEST(SqliteFiles, AreTheOwnersAlone) {
    if (tervian::testing::testEngine() != Engine::Sqlite)
        GTEST_SKIP() << "files of SQLite";
    tervian::testing::FreshDatabase fresh;
    auto db = fresh.connect();
    db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (77, 'KERALA')");
    const QString file = db->sqliteFile();
    ASSERT_FALSE(file.isEmpty());
    for (const QString& path : {file, file + "-wal", file + "-shm"}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        EXPECT_EQ(info.st_mode & 0777, 0600u) << path.toStdString();
    }
}

TEST_F(DbTest, AKeptScalarStatementAnswersEachValueAndRecoversFromAFailure) {
    const QString sql = "SELECT Statename FROM Gen_State WHERE Statecode = ?";
    db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (2, 'Goa')");
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(db->scalar(sql, {1}).toString(), "Kerala");
        EXPECT_EQ(db->scalar(sql, {2}).toString(), "Goa");
        EXPECT_FALSE(db->scalar(sql, {3}).isValid()) << "no row";
    }
    {
        Transaction tx(*db);
        db->exec("UPDATE Gen_State SET Statename = 'Gomantak' WHERE Statecode = 2");
        EXPECT_EQ(db->scalar(sql, {2}).toString(), "Gomantak") << "reads inside the transaction";
    }
    EXPECT_EQ(db->scalar(sql, {2}).toString(), "Goa") << "and after its rollback";

    // A table that goes away fails the kept statement; once it is back the statement is made again.
    const QString other = "SELECT Label FROM tst_Kept WHERE Id = ?";
    db->exec("CREATE TABLE tst_Kept (Id INTEGER PRIMARY KEY, Label VARCHAR(20))");
    db->exec("INSERT INTO tst_Kept VALUES (1, 'first')");
    EXPECT_EQ(db->scalar(other, {1}).toString(), "first");
    db->exec("DROP TABLE tst_Kept");
    EXPECT_THROW(db->scalar(other, {1}), DbError);
    db->exec("CREATE TABLE tst_Kept (Id INTEGER PRIMARY KEY, Label VARCHAR(20))");
    db->exec("INSERT INTO tst_Kept VALUES (1, 'second')");
    EXPECT_EQ(db->scalar(other, {1}).toString(), "second");
    // Writing while the kept statement rests between uses is not blocked by it.
    db->exec("DELETE FROM tst_Kept");
    EXPECT_FALSE(db->scalar(other, {1}).isValid());
}

// A connection the server dropped used to stay broken: every later statement failed at
// once (354,557 refusals in 3 s of a counter's timer) until the program was restarted.
TEST_F(DbTest, ADroppedServerConnectionIsOpenedAgainAndASaveItCutFailsWhole) {
    if (db->engine() != Engine::Postgres)
        GTEST_SKIP() << "a server connection";
    const std::unique_ptr<Database> admin = fresh->connect(false);
    auto dropConnection = [&] {
        const QVariant pid = db->scalar("SELECT pg_backend_pid()");
        admin->scalar("SELECT pg_terminate_backend(?, 5000)", {pid.toInt()});  // waits for its end
        return pid;
    };

    // Outside a transaction: the statement runs again on a new connection, which keeps the
    // settings made for the session.
    db->keepForSession("SET enable_sort = off");
    const QVariant first = dropConnection();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State WHERE Statecode = ?", {1}).toInt(), 1);
    EXPECT_NE(db->scalar("SELECT pg_backend_pid()"), first);
    EXPECT_EQ(db->scalar("SHOW enable_sort").toString(), "off");

    // Inside one: the save fails whole with a message, and the next save reconnects.
    try {
        Transaction tx(*db);
        db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {2, "Goa"});
        dropConnection();
        db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {3, "Assam"});
        tx.commit();
        ADD_FAILURE() << "the save went through";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains("nothing of it was stored")) << e.description().toStdString();
    }
    {
        Transaction tx(*db);
        db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {4, "Bihar"});
        tx.commit();
    }
    EXPECT_EQ(admin->scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 2) << "Kerala and Bihar alone";

    // A lost COMMIT is a failed save, never one that seems to have gone through.
    try {
        Transaction tx(*db);
        db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {5, "Sikkim"});
        dropConnection();
        tx.commit();
        ADD_FAILURE() << "the commit seemed to succeed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::OpenFailed);
    }
    EXPECT_EQ(admin->scalar("SELECT COUNT(*) FROM Gen_State WHERE Statecode = 5").toInt(), 0);
}

// While the server stays away, statements fail with the reason (and the server is asked
// again only after a hold); once it is back the connection serves again.
TEST(Database, AServerThatStaysAwayIsToldAndServesAgainOnceBack) {
    TERVIAN_REQUIRE_ENGINE();
    if (tervian::testing::testEngine() != Engine::Postgres)
        GTEST_SKIP() << "a server connection";
    FreshDatabase fresh;
    const std::unique_ptr<Database> db = fresh.connect(false);
    ConnectionSettings maintenance = fresh.settings();
    maintenance.database = "postgres";
    const auto admin = std::make_unique<Database>(maintenance);
    admin->open();
    // The database refuses new connections for a while: the reopening fails.
    const QString name = fresh.settings().database;
    admin->exec(QString("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS false").arg(name));
    admin->scalar("SELECT pg_terminate_backend(?, 5000)", {db->scalar("SELECT pg_backend_pid()").toInt()});
    QElapsedTimer timer;
    timer.start();
    int failures = 0;
    while (timer.elapsed() < 1500) {
        try {
            db->scalar("SELECT 1");
        } catch (const DbError& e) {
            ++failures;
            EXPECT_EQ(e.kind(), DbError::Kind::OpenFailed);
            EXPECT_TRUE(e.description().contains("cannot be opened again")) << e.description().toStdString();
        }
    }
    EXPECT_GT(failures, 0);
    admin->exec(QString("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS true").arg(name));
    QThread::msleep(3100);  // the hold after the failed attempt
    EXPECT_EQ(db->scalar("SELECT 1").toInt(), 1);
}

TEST_F(DbTest, EmptyingATableRemovesEveryRowAndStartsItsKeyAgainWithTheTransaction) {
    const auto book = [&](const char* name) {
        return db->insertReturningKey("INSERT INTO Gen_Appointment (Patientname) VALUES (?)", {name}, "Entrycode")
            .toInt();
    };
    for (const char* name : {"Anu", "Biju", "Chitra"})
        book(name);
    {
        // Undone with its transaction: the key goes on from the rows that came back.
        Transaction t(*db);
        db->emptyTable("Gen_Appointment");
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_Appointment").toInt(), 0);
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_Appointment").toInt(), 3);
    EXPECT_EQ(book("Deepa"), 4);
    db->emptyTable("Gen_Appointment");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_Appointment").toInt(), 0);
    EXPECT_EQ(book("Esha"), 1) << "the generated key starts again";

    // A row another table refers to is refused as a delete is, and nothing goes.
    try {
        db->emptyTable("Gen_State");
        ADD_FAILURE() << "a referenced row was removed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::IntegrityViolation) << e.description().toStdString();
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 1);
    EXPECT_THROW(db->emptyTable("Gen_State; DROP TABLE Gen_City"), DbError);
}

namespace {

// How many statements the engine itself reads in a text, or -1 where it cannot tell (the
// text does not parse): SQLite prepares one statement after another; PostgreSQL refuses to
// prepare several at once, so it tells one at most (1) from several (2). Nothing runs.
int engineStatements(const Database& db, const QString& text) {
    const QVariant handle = db.handle().driver()->handle();
    const QByteArray sql = text.toUtf8();
    if (db.engine() == Engine::Sqlite) {
        sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
        int count = 0;
        const char* rest = sql.constData();
        while (rest && *rest) {
            sqlite3_stmt* statement = nullptr;
            const char* tail = nullptr;
            if (sqlite3_prepare_v2(connection, rest, -1, &statement, &tail) != SQLITE_OK)
                return -1;
            if (statement) {
                ++count;
                sqlite3_finalize(statement);
            }
            rest = tail;
        }
        return count;
    }
    static QLibrary pq(QStringLiteral("pq"), 5);
    using Prepare = decltype(&PQprepare);
    using Status = decltype(&PQresultStatus);
    using Message = decltype(&PQresultErrorMessage);
    using Clear = decltype(&PQclear);
    const auto prepare = reinterpret_cast<Prepare>(pq.resolve("PQprepare"));
    const auto status = reinterpret_cast<Status>(pq.resolve("PQresultStatus"));
    const auto message = reinterpret_cast<Message>(pq.resolve("PQresultErrorMessage"));
    const auto clear = reinterpret_cast<Clear>(pq.resolve("PQclear"));
    if (!prepare || !status || !message || !clear)
        return -1;
    PGresult* result = prepare(*static_cast<PGconn* const*>(handle.constData()), "", sql.constData(), 0, nullptr);
    const QString why = QString::fromUtf8(message(result));
    const bool prepared = status(result) == PGRES_COMMAND_OK;
    clear(result);
    if (prepared)
        return 1;  // one at most
    if (why.contains(QLatin1String("cannot insert multiple commands")))
        return 2;  // several
    return why.contains(QLatin1String("syntax error")) || why.contains(QLatin1String("unterminated")) ? -1 : 1;
}

}  // namespace

// The query tool sends a typed text whole: PostgreSQL would run every statement in it, so
// the count must never fall below the server's (it used to read the "$" of a$b$ as a
// dollar quote and count three statements as one).
TEST(Dialect, CountsTheStatementsOfATypedTextAsTheEngineReadsIt) {
    struct Case {
        const char* text;
        int sqlite;
        int postgres;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"  ;  -- nothing\n", 0, 0},
        {"UPDATE Gen_State SET Statename = 'x'", 1, 1},
        {"UPDATE Gen_State SET Statename = 'x';  \n", 1, 1},
        {"DELETE FROM Gen_State;DELETE FROM Gen_City;", 2, 2},
        {"BEGIN; DELETE FROM Gen_State", 2, 2},
        // A "$" after a letter, digit or underscore is part of the name.
        {"SELECT 1 AS a$b$; DELETE FROM Gen_State; SELECT 2 AS c$b$", 3, 3},
        {"SELECT 1 AS x9$z$; DELETE FROM Gen_State; SELECT 2 AS y_$z$", 3, 3},
        {"SELECT 1 AS caf\u00e9$b$; DELETE FROM Gen_State; SELECT 2 AS c$b$", 3, 3},
        {"SELECT 1 AS a\u00a0$b$; DELETE FROM Gen_State; SELECT 2 AS c$b$", 3, 3},
        // Dollar quotes: the tag empty or a name not starting with a digit, without "$".
        {"DO $$BEGIN PERFORM 1; PERFORM 2; END$$", 3, 1},
        {"DO $body$BEGIN PERFORM 1; END$body$; SELECT 2", 3, 2},
        {"SELECT $_t1$a;b$_t1$", 2, 1},
        {"SELECT $a$b$; DELETE FROM Gen_State; SELECT $a$", 3, 1},
        {"SELECT $1$; DELETE FROM Gen_State; SELECT $1$", 3, 3},
        // Strings: '' doubles a quote; only PostgreSQL's E'' reads backslashes, and goes on
        // in a string on a following line.
        {"SELECT 'it''s; fine' FROM Gen_State", 1, 1},
        {"SELECT E'it\\'s; one' FROM Gen_State", 2, 1},
        {"SELECT 'plain\\'; DELETE FROM Gen_State; --'", 2, 2},
        {"SELECT xe'a\\'; DELETE FROM Gen_State; SELECT 'b'", 3, 3},
        {"SELECT e'x'\n'\\'; DELETE FROM Gen_State; SELECT '", 3, 1},
        // Quoted names.
        {"SELECT 1 AS \"odd;name\", 2 AS \"say \"\"a;b\"\"\" FROM Gen_State", 1, 1},
        {"SELECT 1 AS [other;name], 2 AS `back;tick`", 1, 3},
        // Comments: PostgreSQL nests block comments and ends a line comment at a return too.
        {"SELECT 1 -- a comment; DELETE FROM Gen_State\n", 1, 1},
        {"SELECT 1 -- a comment\r; DELETE FROM Gen_State", 1, 2},
        {"SELECT 1 /* a /* nested */ comment; */", 2, 1},
        {"SELECT 1 /* unclosed; DELETE FROM Gen_State", 1, 1},
        // An SQLite trigger's body is part of its statement.
        {"CREATE TRIGGER tv_t AFTER INSERT ON Gen_State BEGIN UPDATE Gen_State SET Statename = 'x'; "
         "DELETE FROM Gen_City; END",
         1, 3},
        {"CREATE TEMP TRIGGER tv_t AFTER UPDATE ON Gen_State BEGIN UPDATE Gen_City SET Cityname = "
         "CASE WHEN 1 THEN 'a' END; END; DELETE FROM Gen_State",
         2, 3},
        {"CREATE TABLE tv_trigger (x INTEGER); DELETE FROM Gen_State", 2, 2},
        {"SELECT $a(;)", 1, 2},
        // A routine's BEGIN ATOMIC body is part of its statement on PostgreSQL; BEGIN alone
        // (a function named so) opens none.
        {"CREATE FUNCTION tv_f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; SELECT 2; END", 3, 1},
        {"create or replace procedure tv_p() language sql begin atomic "
         "UPDATE Gen_State SET Statename = CASE WHEN Statecode = 1 THEN 'a' ELSE 'b' END; "
         "DELETE FROM Gen_City; end; DELETE FROM Gen_State",
         4, 2},
        {"CREATE FUNCTION tv_g() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; END; SELECT 2; END", 4, 3},
        {"CREATE FUNCTION begin() RETURNS int LANGUAGE sql AS 'SELECT 1'; DELETE FROM Gen_State", 2, 2},
        {"CREATE FUNCTION tv_h(begin int) RETURNS int LANGUAGE sql AS 'SELECT 1'; DELETE FROM Gen_State", 2, 2},
        {"SELECT 1 AS begin; SELECT 2 AS atomic; DELETE FROM Gen_State", 3, 3},
    };
    const Dialect sqlite(Engine::Sqlite);
    const Dialect postgres(Engine::Postgres);
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(sqlite.statementCount(text), c.sqlite) << "SQLite: " << c.text;
        EXPECT_EQ(postgres.statementCount(text), c.postgres) << "PostgreSQL: " << c.text;
    }

    // The engine under test reads each text the same way, wherever it can read it.
    TERVIAN_REQUIRE_ENGINE();
    FreshDatabase fresh;
    auto db = fresh.connect();
    int judged = 0;
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const int expected = db->engine() == Engine::Sqlite ? c.sqlite : c.postgres;
        const int read = engineStatements(*db, text);
        if (read < 0)
            continue;
        ++judged;
        EXPECT_EQ(read > 1, expected > 1) << c.text;
        if (db->engine() == Engine::Sqlite) {
            EXPECT_EQ(read, expected) << c.text;
        }
    }
    EXPECT_GE(judged, 15);
}

// A broken character used to be read as a letter of a name while the text went out with a
// "?" in its place: one statement counted, three run. Such a text has no count.
TEST(Dialect, ATextWithABrokenCharacterHasNoCountAndItsSentFormIsSeveralStatements) {
    const QString broken = QStringLiteral("SELECT '{}'::jsonb ") + QChar(0xD800)
        + QStringLiteral("E'\\'', '\\'; DELETE FROM Gen_State; SELECT 'x'");
    const QString shapes[] = {broken, QStringLiteral("SELECT 1") + QChar(0xDC00), QString(QChar(0xD83D)) + "x",
                              QStringLiteral("SELECT 'a") + QChar(0xDE00) + QChar(0xD83D) + "'"};
    for (const Engine engine : {Engine::Sqlite, Engine::Postgres})
        for (const QString& text : shapes)
            EXPECT_EQ(Dialect(engine).statementCount(text), -1) << text.toStdString();
    EXPECT_EQ(Dialect::brokenCharacterAt(broken), 19);
    EXPECT_EQ(Dialect::brokenCharacterAt(QString::fromUtf8("SMILE \xf0\x9f\x98\x80")), -1);
    EXPECT_EQ(Dialect(Engine::Postgres).statementCount(QString::fromUtf8("SELECT '\xf0\x9f\x98\x80'")), 1);

    TERVIAN_REQUIRE_ENGINE();
    FreshDatabase fresh;
    auto db = fresh.connect();
    if (db->engine() == Engine::Postgres) {
        // What the text becomes on its way out is read by the server as several.
        EXPECT_EQ(engineStatements(*db, broken), 2);
    }
}

TEST(Database, ASaveOnASqliteFileRestoredUnderItFailsAndSaysSo) {
    if (tervian::testing::testEngine() != Engine::Sqlite)
        GTEST_SKIP() << "the mark is the SQLite file's";
    FreshDatabase fresh;
    auto first = fresh.connect();
    auto second = fresh.connect();
    first->exec("PRAGMA user_version = 7");  // what a restore leaves
    EXPECT_FALSE(second->replaced());
    try {
        Transaction t(*second);
        ADD_FAILURE() << "the save began";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains("restored from a backup")) << e.description().toStdString();
    }
    EXPECT_TRUE(second->replaced());
    EXPECT_EQ(second->transactionDepth(), 0);
    second->exec("SELECT COUNT(*) FROM Gen_State");  // it still reads
    auto third = fresh.connect();
    Transaction t(*third);
    third->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (9, 'Goa')");
    t.commit();
}

namespace {

// The labels a read of tst_Rows gives from the code on, in order.
QStringList labelsFrom(Database& db, int from) {
    QSqlQuery rows = db.exec("SELECT Id, Label FROM tst_Rows WHERE Id >= ? ORDER BY Id", {from});
    QStringList labels;
    while (rows.next())
        labels << rows.value("Label").toString();
    return labels;
}

void makeRows(Database& db, int count) {
    db.exec("CREATE TABLE tst_Rows (Id INTEGER PRIMARY KEY, Label VARCHAR(20), Note VARCHAR(20))");
    db.exec("INSERT INTO tst_Rows (Id, Label) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
            "WHERE i < ?) SELECT i, 'row ' || i FROM n",
            {count});
}

}  // namespace

TEST_F(DbTest, AReadWithValuesIsPreparedOnceAndAnswersEachValue) {
    makeRows(*db, 5);
    EXPECT_EQ(labelsFrom(*db, 4), QStringList({"row 4", "row 5"}));
    const int kept = db->preparedStatements();
    EXPECT_EQ(labelsFrom(*db, 5), QStringList({"row 5"}));
    EXPECT_EQ(labelsFrom(*db, 6), QStringList());
    EXPECT_EQ(labelsFrom(*db, 3), QStringList({"row 3", "row 4", "row 5"}));
    EXPECT_EQ(db->preparedStatements(), kept) << "the read ran again on its kept statement";

    // Names, Nulls and the changed table reach the caller as the engine gives them.
    const QString sql = "SELECT * FROM tst_Rows WHERE Id = ?";
    QSqlQuery row = db->exec(sql, {2});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.record().count(), 3);
    EXPECT_TRUE(row.isNull(2));
    EXPECT_TRUE(row.value("Note").isNull());
    EXPECT_FALSE(row.next());
    db->exec("ALTER TABLE tst_Rows ADD COLUMN Extra INTEGER");
    db->exec("UPDATE tst_Rows SET Extra = 7 WHERE Id = 2");
    row = db->exec(sql, {2});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.record().count(), 4) << "a column added since the statement was kept";
    EXPECT_EQ(row.value("Extra").toInt(), 7);

    // Another program's change to the table is seen once a save has begun since.
    const std::unique_ptr<Database> other = fresh->connect(false);
    other->exec("ALTER TABLE tst_Rows ADD COLUMN Later INTEGER");
    Transaction(*db).commit();
    row = db->exec(sql, {2});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.record().count(), 5);
    EXPECT_EQ(row.value("Extra").toInt(), 7);
}

TEST_F(DbTest, AReadOfTheSameTextInsideAnotherGivesBothTheirRows) {
    makeRows(*db, 4);
    QSqlQuery outer = db->exec("SELECT Id, Label FROM tst_Rows WHERE Id >= ? ORDER BY Id", {1});
    QStringList seen;
    while (outer.next()) {
        const int id = outer.value(0).toInt();
        // The same text again while the outer read is still being read.
        const QStringList inner = labelsFrom(*db, id + 2);
        seen << outer.value(1).toString() + ":" + inner.join(",");
    }
    EXPECT_EQ(seen, QStringList({"row 1:row 3,row 4", "row 2:row 4", "row 3:", "row 4:"}));
}

// A read left after its first row used to hold the connection's view of the file: it did
// not see another counter's save and could not begin one of its own.
TEST_F(DbTest, AReadLeftMidwayHoldsNeitherTheViewNorAWrite) {
    makeRows(*db, 3);
    const std::unique_ptr<Database> other = fresh->connect(false);
    QSqlQuery left = db->exec("SELECT Id FROM tst_Rows WHERE Id >= ? ORDER BY Id", {1});
    ASSERT_TRUE(left.next());

    other->exec("INSERT INTO tst_Rows (Id, Label) VALUES (?, ?)", {10, "other's"});
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM tst_Rows WHERE Id >= ?", {1}).toInt(), 4);
    {
        Transaction tx(*db);
        tx.lockTable("tst_Rows");
        db->exec("INSERT INTO tst_Rows (Id, Label) VALUES (?, ?)", {11, "ours"});
        tx.commit();
    }
    EXPECT_EQ(other->scalar("SELECT Label FROM tst_Rows WHERE Id = ?", {11}).toString(), "ours");
    // The abandoned read still gives the rows it was run for.
    ASSERT_TRUE(left.next());
    EXPECT_EQ(left.value(0).toInt(), 2);
}

TEST_F(DbTest, AReadOfManyRowsStreamsAndLeavesItsTextToServeAgain) {
    const int count = 2500;  // beyond the rows a kept statement hands over at once
    makeRows(*db, count);
    const QString sql = "SELECT Id, Label FROM tst_Rows WHERE Id >= ? ORDER BY Id";
    for (int round = 0; round < 2; ++round) {
        QSqlQuery rows = db->exec(sql, {1});
        int expected = 1;
        while (rows.next()) {
            ASSERT_EQ(rows.value(0).toInt(), expected) << "round " << round;
            ASSERT_EQ(rows.value(1).toString(), QStringLiteral("row %1").arg(expected));
            ++expected;
        }
        EXPECT_EQ(expected, count + 1);
    }
    // Left past the rows handed over at once, then a save and the same read again.
    QSqlQuery left = db->exec(sql, {1});
    for (int i = 0; i < 1500; ++i)
        ASSERT_TRUE(left.next());
    {
        Transaction tx(*db);
        db->exec("DELETE FROM tst_Rows WHERE Id > ?", {2000});
        tx.commit();
    }
    EXPECT_EQ(labelsFrom(*db, 1999), QStringList({"row 1999", "row 2000"}));
    EXPECT_EQ(left.value(0).toInt(), 1500);
}

TEST_F(DbTest, AWriteReturningRowsGivesThemAndItsCountEachTime) {
    makeRows(*db, 4);
    const QString sql = "UPDATE tst_Rows SET Note = ? WHERE Id >= ? RETURNING Id";
    for (int from : {3, 2}) {
        QSqlQuery changed = db->exec(sql, {QStringLiteral("from %1").arg(from), from});
        QList<int> ids;
        while (changed.next())
            ids << changed.value(0).toInt();
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids.size(), 5 - from);
        EXPECT_EQ(ids.first(), from);
        EXPECT_EQ(changed.numRowsAffected(), 5 - from);
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM tst_Rows WHERE Note = ?", {"from 2"}).toInt(), 3);
}

// A SERVER value's port: "host:notaport" used to be taken for a host of that name on 5432.
TEST(ServerAddress, APortThatIsNoNumberIsToldNotTakenForTheHost) {
    const struct {
        const char* server;
        const char* host;
        int port;
        const char* badPort;  // nullptr: the port is sound
    } cases[] = {
        {"", "localhost", 5432, nullptr},
        {"db1", "db1", 5432, nullptr},
        {"db1:6543", "db1", 6543, nullptr},
        {" db1:6543 ", "db1", 6543, nullptr},
        {"db1:notaport", "db1", 5432, "notaport"},
        {"db1:", "db1", 5432, ""},
        {"db1:0", "db1", 5432, "0"},
        {"db1:70000", "db1", 5432, "70000"},
        {"[::1]:6543", "::1", 6543, nullptr},
        {"[::1]", "::1", 5432, nullptr},
        {"::1", "::1", 5432, nullptr},
        {"[::1]:x", "::1", 5432, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        const ServerAddress address = serverAddress(c.server);
        EXPECT_EQ(address.host, c.host);
        EXPECT_EQ(address.port, c.port);
        EXPECT_EQ(address.badPort.isNull(), c.badPort == nullptr);
        if (c.badPort) {
            EXPECT_EQ(address.badPort, c.badPort);
        }
    }
    ConnectionSettings settings;
    settings.engine = Engine::Postgres;
    settings.server = "db1:notaport";
    settings.database = "hospital";
    Database db(settings);
    try {
        db.open();
        ADD_FAILURE() << "opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::OpenFailed);
        EXPECT_EQ(e.description(), "The port \"notaport\" of the database server db1 (SERVER in dbconfig.ini) is not a "
                                   "port number (1 to 65535).");
    }
}

// Start-up used to say "cannot be reached" for every failure, also when the server had
// answered that the database or the user is missing or the password wrong.
TEST(Database, AFailedStartSaysWhetherTheServerTheDatabaseTheUserOrThePasswordIsAtFault) {
    const struct {
        const char* reason;
        const char* begins;
    } told[] = {
        {"connection to server at \"db1\" (10.0.0.5), port 5432 failed: Connection refused",
         "The database server db1:5432 cannot be reached: "},
        {"could not translate host name \"nohost\" to address", "The database server db1:5432 cannot be reached: "},
        {"FATAL:  database \"hospital\" does not exist",
         "The database server db1:5432 answered, but it has no database hospital (DATABASE in dbconfig.ini): "},
        {"FATAL:  role \"clerk\" does not exist",
         "The database server db1:5432 answered, but it has no user clerk (USERNAME in dbconfig.ini): "},
        {"FATAL:  password authentication failed for user \"clerk\"",
         "The database server db1:5432 refused the password of the user clerk (USERNAME and PASSWORD in "
         "dbconfig.ini): "},
        {"fe_sendauth: no password supplied", "The database server db1:5432 refused the password"},
    };
    for (const auto& c : told) {
        const QString text = postgresOpenFailure("db1:5432", "hospital", "clerk", c.reason);
        EXPECT_TRUE(text.startsWith(c.begins)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(c.reason)) << text.toStdString();
    }

    TERVIAN_REQUIRE_ENGINE();
    if (tervian::testing::testEngine() != Engine::Postgres)
        GTEST_SKIP() << "a server connection";
    FreshDatabase fresh;
    const auto failure = [&](const std::function<void(ConnectionSettings&)>& change) {
        ConnectionSettings settings = fresh.settings();
        change(settings);
        Database db(settings);
        try {
            db.open();
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::OpenFailed);
            return e.description();
        }
        return QStringLiteral("opened");
    };
    const QString noDatabase = failure([](ConnectionSettings& s) { s.database = "tvt_no_such_database"; });
    EXPECT_TRUE(noDatabase.contains("answered, but it has no database tvt_no_such_database"))
        << noDatabase.toStdString();
    const QString noUser = failure([](ConnectionSettings& s) { s.user = "tvt_no_such_role"; });
    EXPECT_TRUE(noUser.contains("answered, but it has no user tvt_no_such_role")) << noUser.toStdString();
    // A port nobody listens on.
    const QString away = failure([](ConnectionSettings& s) { s.server = serverAddress(s.server).host + ":1"; });
    EXPECT_TRUE(away.contains("cannot be reached")) << away.toStdString();
}

// The schema's names in one read, as the numbering checks a table and column it is given.
TEST_F(DbTest, EveryTablesColumnsComeInOneReadInSmallLetters) {
    db->exec("CREATE VIEW v_StateNames AS SELECT Statecode, Statename FROM Gen_State");
    const QHash<QString, QSet<QString>> columns = db->columnsByTable();
    EXPECT_TRUE(columns.value("gen_state").contains("statecode"));
    EXPECT_TRUE(columns.value("gen_state").contains("statename"));
    EXPECT_EQ(columns.value("v_statenames"), (QSet<QString>{"statecode", "statename"}));
    EXPECT_FALSE(columns.contains("Gen_State"));
    EXPECT_FALSE(columns.contains("sqlite_master"));
    EXPECT_FALSE(columns.contains("pg_class"));
}

// execTogether(): a save's statements after its number, sent together.
namespace {

Database::Statement stateRow(int code, const QString& name) {
    return {"INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {code, name}};
}

int count(const Database& db, const QString& table, const QString& condition) {
    return db.scalar("SELECT COUNT(*) FROM " + table + " WHERE " + condition).toInt();
}

// The statements of a save after its number: inserts of several texts, the lines as
// insertRows writes them, the same update twice (each result its own count), a read, a
// statement without values and a value whose type the server must be told.
std::vector<Database::Statement> saveAfterTheNumber(int code) {
    std::vector<Database::Statement> batch{
        {"INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {code, QStringLiteral("राज्य")}},
        {"UPDATE Gen_State SET Statename = ? WHERE Statecode = ?", {"Goa", code}},
        {"UPDATE Gen_State SET Statename = ? WHERE Statecode = ?", {"None", -1}},
    };
    std::vector<QVariantList> cities;
    for (int i = 0; i < 3; ++i)
        cities.push_back({code * 10 + i, QStringLiteral("City %1").arg(i), code});
    Database::addRows(batch, "INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES ", "(?, ?, ?)", cities);
    batch.push_back({"SELECT COUNT(*) FROM Gen_City WHERE Statecode = ?", {code}});
    batch.push_back({"UPDATE Gen_City SET Cityname = 'Panaji' WHERE Citycode = " + QString::number(code * 10), {}});
    batch.push_back({"SELECT ? IS NULL", {QVariant()}});
    return batch;
}

}  // namespace

// A value whose type the server settles (a NULL, a text) is prepared inside a savepoint
// in a save: the savepoint, the preparation, its release and the run travel together, so
// a statement's first run in a save costs no more round trips than the next (the save
// holds its locks no longer for it), and one the server cannot type is prepared again
// with text and leaves the save whole.
TEST_F(DbTest, AFirstRunInASaveCostsNoMoreRoundTripsThanTheNext) {
    if (db->engine() != Engine::Postgres)
        GTEST_SKIP() << "round trips are counted on PostgreSQL";
    Transaction tx(*db);
    db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {40, "Before"});
    qint64 before = db->roundTrips();
    db->exec("INSERT INTO Gen_State (Statename, Statecode) VALUES (?, ?)", {QVariant(), 41});
    EXPECT_EQ(db->roundTrips() - before, 1) << "the preparation travels with the run";
    before = db->roundTrips();
    db->exec("INSERT INTO Gen_State (Statename, Statecode) VALUES (?, ?)", {QVariant(), 42});
    EXPECT_EQ(db->roundTrips() - before, 1);
    QSqlQuery untyped = db->exec("SELECT ? IS NULL, ? IS NULL", {QVariant(), QVariant()});
    ASSERT_TRUE(untyped.next());
    EXPECT_TRUE(untyped.value(0).toBool());
    // A statement the server refuses to prepare is undone to its savepoint: the save goes on.
    EXPECT_THROW(db->exec("UPDATE Gen_State SET NoSuchColumn = ? WHERE Statecode = 40", {QVariant()}), DbError);
    db->exec("UPDATE Gen_State SET Statename = ? WHERE Statecode = ?", {"After", 40});
    tx.commit();
    EXPECT_EQ(count(*db, "Gen_State", "Statecode IN (40, 41, 42)"), 3);
    EXPECT_TRUE(db->scalar("SELECT Statename FROM Gen_State WHERE Statecode = 41").isNull());
    EXPECT_EQ(db->scalar("SELECT Statename FROM Gen_State WHERE Statecode = 40").toString(), "After");
}

// Two counters' first saves of a kind, each locking a table and writing into it in one
// batch, queued behind a third save holding the table: once it lets go, both go through.
// (Preparing the insert ahead of the lock took the insert's lock for the transaction, and
// then each waited at the table lock for the other.)
TEST_F(DbTest, FirstSavesLockingTheTableTheyWriteQueueWithoutADeadlock) {
    if (db->engine() != Engine::Postgres)
        GTEST_SKIP() << "the batch goes in one round trip on PostgreSQL alone";
    const QString lock = db->dialect().lockTable(QStringLiteral("Gen_State"));
    auto holder = fresh->connect(false);
    Transaction held(*holder);
    held.lockTable(QStringLiteral("Gen_State"));
    std::atomic<int> failures{0};
    const auto save = [&](int code) {
        return [&, code] {
            try {
                Database counter(fresh->settings());
                counter.open();
                Transaction unit(counter);
                counter.execTogether({{lock, {}},
                                      {QStringLiteral("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)"),
                                       {code, QStringLiteral("Queued")}}});
                unit.commit();
            } catch (const std::exception& e) {
                ++failures;
                ADD_FAILURE() << e.what();
            }
        };
    };
    QThread* a = QThread::create(save(50));
    QThread* b = QThread::create(save(51));
    a->start();
    b->start();
    // Both wait behind the holder before it lets go.
    auto watcher = fresh->connect(false);
    QElapsedTimer waited;
    waited.start();
    while (watcher->scalar("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND relation = 'gen_state'::regclass")
                   .toInt()
               < 2
           && waited.elapsed() < 10000)
        QThread::msleep(10);
    held.rollback();
    a->wait();
    b->wait();
    delete a;
    delete b;
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(count(*db, "Gen_State", "Statecode IN (50, 51)"), 2);
}

TEST_F(DbTest, ABatchRunsInOrderInOneRoundTripAndHandsBackEachResult) {
    for (int code : {2, 3}) {  // the first batch prepares its texts, the second finds them
        Transaction tx(*db);
        const qint64 before = db->roundTrips();
        std::vector<QSqlQuery> results = db->execTogether(saveAfterTheNumber(code));
        const qint64 trips = db->roundTrips() - before;
        ASSERT_EQ(results.size(), 7u);
        EXPECT_EQ(results[1].numRowsAffected(), 1);
        EXPECT_EQ(results[2].numRowsAffected(), 0) << "the same text's second run has a count of its own";
        EXPECT_EQ(results[3].numRowsAffected(), 3);
        ASSERT_TRUE(results[4].next());
        EXPECT_EQ(results[4].value(0).toInt(), 3) << "a read sees what the batch wrote before it";
        EXPECT_EQ(results[5].numRowsAffected(), 1);
        ASSERT_TRUE(results[6].next());
        EXPECT_TRUE(results[6].value(0).toBool());
        tx.commit();
        if (code == 3) {
            EXPECT_EQ(trips, db->engine() == Engine::Postgres ? 1 : 0) << "every statement prepared already";
        }
    }
    if (db->engine() == Engine::Postgres) {
        // Texts the connection never sent, the server able to type them: one round trip.
        Transaction tx(*db);
        const qint64 before = db->roundTrips();
        std::vector<QSqlQuery> results = db->execTogether(
            {{"INSERT INTO Gen_State (Statename, Statecode) VALUES (?, ?)", {"Kerala", 8}},
             {"UPDATE Gen_State SET Statename = ? WHERE Statecode = ? AND Statename = ?", {"Kerala State", 8, "Kerala"}},
             {"INSERT INTO Gen_State (Statename, Statecode) VALUES (?, ?)", {"Assam", 9}},
             {"SELECT COUNT(*) FROM Gen_State WHERE Statecode IN (?, ?)", {8, 9}}});
        EXPECT_EQ(db->roundTrips() - before, 1) << "the preparations travel with the batch";
        ASSERT_EQ(results.size(), 4u);
        ASSERT_TRUE(results[3].next());
        EXPECT_EQ(results[3].value(0).toInt(), 2);
        tx.commit();
        EXPECT_EQ(db->scalar("SELECT Statename FROM Gen_State WHERE Statecode = 8").toString(), "Kerala State");
    }
    EXPECT_EQ(db->scalar("SELECT Statename FROM Gen_State WHERE Statecode = 3").toString(), "Goa");
    EXPECT_EQ(db->scalar("SELECT Cityname FROM Gen_City WHERE Citycode = 30").toString(), "Panaji");
    EXPECT_EQ(count(*db, "Gen_City", "Statecode IN (2, 3)"), 6);
}

// Outside a save, statements sent together travel in one read-only transaction of their
// own on PostgreSQL: reads cost one round trip, and a batch holding a write, refused there
// before it changed anything, runs one statement at a time, each on its own, as on SQLite.
TEST_F(DbTest, ABatchOutsideASaveReadsInOneRoundTripAndOneThatWritesRunsStatementByStatement) {
    db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {30, "Goa"});
    const Database::Statement name{"SELECT Statename FROM Gen_State WHERE Statecode = ?", {30}};
    const Database::Statement counted{"SELECT COUNT(*) FROM Gen_State WHERE Statecode >= ?", {30}};
    qint64 trips = 0;
    for (int run = 0; run < 2; ++run) {  // the first prepares the texts
        const qint64 before = db->roundTrips();
        std::vector<QSqlQuery> results = db->execTogether({name, counted});
        trips = db->roundTrips() - before;
        ASSERT_EQ(results.size(), 2u);
        ASSERT_TRUE(results[0].next());
        EXPECT_EQ(results[0].value(0).toString(), "Goa");
        ASSERT_TRUE(results[1].next());
        EXPECT_EQ(results[1].value(0).toInt(), 1);
    }
    EXPECT_EQ(trips, db->engine() == Engine::Postgres ? 1 : 0);
    EXPECT_EQ(db->transactionDepth(), 0);

    std::vector<QSqlQuery> results = db->execTogether({stateRow(31, "Kerala"), counted});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].numRowsAffected(), 1);
    ASSERT_TRUE(results[1].next());
    EXPECT_EQ(results[1].value(0).toInt(), 2) << "the read sees the write before it";
    EXPECT_EQ(count(*db, "Gen_State", "Statecode = 31"), 1) << "written once, and kept";

    // A read that fails fails the batch and leaves the connection serving.
    EXPECT_THROW(db->execTogether({name, {"SELECT NoSuchColumn FROM Gen_State WHERE Statecode = ?", {30}}}), DbError);
    EXPECT_EQ(db->scalar("SELECT Statename FROM Gen_State WHERE Statecode = ?", {30}).toString(), "Goa");
    db->exec("DELETE FROM Gen_State WHERE Statecode >= 30");
}

// A failure anywhere in the batch fails the save: what the transaction wrote before the
// batch, the statements before the failure and those after it are all undone, and the
// connection serves the next save.
TEST_F(DbTest, ABatchFailingInTheMiddleRollsTheSaveBackWhole) {
    const struct {
        const char* what;
        Database::Statement failing;
        DbError::Kind kind;
    } cases[] = {
        {"a repeated key", stateRow(1, "Again"), DbError::Kind::UniqueViolation},
        {"a missing reference", {"INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES (?, ?, ?)", {9, "X", 99}},
         DbError::Kind::IntegrityViolation},
        {"a statement the server refuses", {"UPDATE Gen_State SET NoSuchColumn = ? WHERE Statecode = ?", {1, 1}},
         DbError::Kind::Other},
        {"a value that cannot be stored", stateRow(12, QStringLiteral("A") + QChar(0) + QStringLiteral("B")),
         DbError::Kind::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Transaction tx(*db);
            db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {10, "Before"});
            db->execTogether({stateRow(11, "First"), c.failing, stateRow(13, "After")});
            tx.commit();
            ADD_FAILURE() << "the save went through";
        } catch (const DbError& e) {
            EXPECT_TRUE(c.kind == DbError::Kind::Other || e.kind() == c.kind) << e.description().toStdString();
        }
        EXPECT_EQ(count(*db, "Gen_State", "Statecode >= 10"), 0);
        {
            Transaction tx(*db);
            db->execTogether({stateRow(20, "Next"), stateRow(21, "Save")});
            tx.commit();
        }
        EXPECT_EQ(count(*db, "Gen_State", "Statecode IN (20, 21)"), 2);
        db->exec("DELETE FROM Gen_State WHERE Statecode >= 10");
    }
}

// A save's last writes wait for its next round trip: they travel ahead of the next
// statement, or of the commit, and what follows sees them; a rollback drops them.
TEST_F(DbTest, WritesSentWithTheNextTravelAheadOfItAndWithTheCommit) {
    const bool pg = db->engine() == Engine::Postgres;
    {
        Transaction tx(*db);
        const qint64 before = db->roundTrips();
        db->sendWithNext({stateRow(30, "Waiting"), stateRow(31, "Too")});
        EXPECT_EQ(db->roundTrips() - before, 0);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State WHERE Statecode IN (?, ?)", {30, 31}).toInt(), 2)
            << "the next statement sees them";
        EXPECT_EQ(db->roundTrips() - before, pg ? 1 : 0) << "and carries them";
        db->sendWithNext({{"UPDATE Gen_State SET Statename = ? WHERE Statecode = ?", {"Last", 31}}});
        std::vector<QSqlQuery> results = db->execTogether({stateRow(32, "Batch"), stateRow(33, "Batch")});
        EXPECT_EQ(results.size(), 2u) << "a batch hands back its own results only";
        db->sendWithNext({stateRow(34, "With the commit")});
        const qint64 atCommit = db->roundTrips();
        tx.commit();
        EXPECT_EQ(db->roundTrips() - atCommit, pg ? 1 : 0) << "the commit carries them";
        EXPECT_EQ(db->transactionDepth(), 0);
    }
    EXPECT_EQ(count(*db, "Gen_State", "Statecode BETWEEN 30 AND 34"), 5);
    EXPECT_EQ(db->scalar("SELECT Statename FROM Gen_State WHERE Statecode = 31").toString(), "Last");
    {
        Transaction tx(*db);
        db->sendWithNext({stateRow(35, "Dropped")});
        tx.rollback();
    }
    {
        Transaction tx(*db);
        db->sendWithNext({stateRow(36, "Dropped with the guard")});
    }
    EXPECT_EQ(count(*db, "Gen_State", "Statecode IN (35, 36)"), 0);
    // Outside a save they run at once.
    db->sendWithNext({stateRow(37, "Alone")});
    EXPECT_EQ(count(*db, "Gen_State", "Statecode = 37"), 1);
}

// A waiting write that fails fails the save whole, whether the next statement or the
// commit sends it, and the connection serves the next save.
TEST_F(DbTest, AWaitingWriteThatFailsRollsTheSaveBackWhole) {
    for (const bool atCommit : {false, true}) {
        SCOPED_TRACE(atCommit ? "sent with the commit" : "sent with the next statement");
        try {
            Transaction tx(*db);
            db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {40, "Before"});
            db->sendWithNext({stateRow(41, "First"), stateRow(1, "Again"), stateRow(42, "After")});
            if (!atCommit)
                db->exec("UPDATE Gen_State SET Statename = ? WHERE Statecode = ?", {"Changed", 40});
            tx.commit();
            ADD_FAILURE() << "the save went through";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::UniqueViolation) << e.description().toStdString();
        }
        EXPECT_EQ(db->transactionDepth(), 0);
        EXPECT_EQ(count(*db, "Gen_State", "Statecode >= 40"), 0);
        {
            Transaction tx(*db);
            db->sendWithNext({stateRow(43, "Next")});
            tx.commit();
        }
        EXPECT_EQ(count(*db, "Gen_State", "Statecode = 43"), 1);
        db->exec("DELETE FROM Gen_State WHERE Statecode >= 40");
    }
}

// Outside a transaction each statement stands alone, as exec() runs it, on both engines.
TEST_F(DbTest, ABatchOutsideATransactionCommitsEachStatementOnItsOwn) {
    EXPECT_THROW(db->execTogether({stateRow(2, "Goa"), stateRow(1, "Again"), stateRow(3, "Assam")}), DbError);
    EXPECT_EQ(count(*db, "Gen_State", "Statecode = 2"), 1);
    EXPECT_EQ(count(*db, "Gen_State", "Statecode = 3"), 0);
}

// The server ending the connection under a batch fails the save with its message; the
// next save runs on a new connection.
TEST_F(DbTest, AConnectionLostUnderABatchFailsTheSaveWhole) {
    if (db->engine() != Engine::Postgres)
        GTEST_SKIP() << "a server connection";
    const std::unique_ptr<Database> admin = fresh->connect(false);
    try {
        Transaction tx(*db);
        db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {2, "Goa"});
        admin->scalar("SELECT pg_terminate_backend(?, 5000)", {db->scalar("SELECT pg_backend_pid()").toInt()});
        db->execTogether({stateRow(3, "Assam"), stateRow(4, "Bihar")});
        tx.commit();
        ADD_FAILURE() << "the save went through";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains("nothing of it was stored")) << e.description().toStdString();
    }
    {
        Transaction tx(*db);
        db->execTogether({stateRow(5, "Sikkim"), stateRow(6, "Tripura")});
        tx.commit();
    }
    EXPECT_EQ(admin->scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 3) << "Kerala, Sikkim and Tripura";
}

// A text longer than its column was stored on SQLite and refused on PostgreSQL ("value too
// long for type character varying(70)" for a laboratory invoice's patient): every text
// column of the suite's schema, walked from the tables, refuses it alike on both engines,
// in the same words (SQLite's naming the column apart), and takes a text of its full length.
TEST(Database, EveryTextColumnRefusesATextLongerThanItsLengthOnBothEngines) {
    TERVIAN_REQUIRE_ENGINE();
    FreshDatabase fresh;
    auto db = fresh.connect();
    struct Column {
        QString table, name;
        int length;
        bool varying;
    };
    QList<Column> columns;
    const QString catalogue = db->engine() == Engine::Sqlite
        ? QStringLiteral("SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
                         "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' ORDER BY 1, 2")
        : QStringLiteral("SELECT table_name, column_name, data_type || '(' || character_maximum_length || ')' "
                         "FROM information_schema.columns c WHERE table_schema = current_schema() "
                         "AND character_maximum_length IS NOT NULL AND EXISTS (SELECT 1 FROM "
                         "information_schema.tables t WHERE t.table_schema = c.table_schema AND t.table_name = "
                         "c.table_name AND t.table_type = 'BASE TABLE') ORDER BY 1, 2");
    static const QRegularExpression declared(
        QStringLiteral("^\\s*(N?VARCHAR|CHARACTER VARYING|N?CHAR|CHARACTER)\\s*\\(\\s*(\\d+)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    for (QSqlQuery q = db->exec(catalogue); q.next();) {
        const QRegularExpressionMatch m = declared.match(q.value(2).toString());
        if (m.hasMatch())
            columns.append({q.value(0).toString(), q.value(1).toString(), m.captured(2).toInt(),
                            m.captured(1).contains(QLatin1String("VAR"), Qt::CaseInsensitive)});
    }
    // SQLite keeps the length a column was made with; where PostgreSQL widened it, the
    // table's check holds the wider one.
    if (db->engine() == Engine::Sqlite)
        for (Column& c : columns) {
            const QString check = db->scalar("SELECT sql FROM sqlite_master WHERE name = ?",
                                             {"tervian_length_" + c.table + "_insert"})
                                      .toString();
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("length\\(NEW\\.\"%1\"\\) > (\\d+)").arg(c.name)).match(check);
            if (m.hasMatch())
                c.length = m.captured(1).toInt();
        }
    ASSERT_GT(columns.size(), 300);
    QStringList faults;
    for (const Column& c : columns) {
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(c.table, c.name);
        const QString words = QStringLiteral("value too long for type %1(%2)")
                                  .arg(c.varying ? "character varying" : "character")
                                  .arg(c.length);
        Transaction tx(*db);
        try {
            db->exec(insert, {QString(c.length + 1, QLatin1Char('x'))});
            faults << c.table + "." + c.name + " stored a longer text";
        } catch (const DbError& e) {
            if (e.kind() != DbError::Kind::Unstorable || e.description() != words)
                faults << c.table + "." + c.name + ": " + e.description();
            // SQLite's check names its column, for the window to tell the refusal at its box.
            if (e.column() != (db->engine() == Engine::Sqlite ? c.table + "." + c.name : QString()))
                faults << c.table + "." + c.name + ": named as " + e.column();
        }
    }
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();

    // A row stored longer before the check keeps working: an update refuses only a text it
    // changes.
    if (db->engine() == Engine::Sqlite) {
        db->exec("DROP TRIGGER tervian_length_Gen_State_insert");
        db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, ?)", {QString(110, 'S')});
        db->exec("UPDATE Gen_State SET Statename = Statename, Statecode = 2 WHERE Statecode = 1");
        EXPECT_THROW(db->exec("UPDATE Gen_State SET Statename = ? WHERE Statecode = 2", {QString(101, 'T')}), DbError);

        // A check made before the checks named their column is made again at the next
        // connection, so the refusal names it there too.
        const QString check = db->scalar("SELECT sql FROM sqlite_master WHERE name = 'tervian_length_Gen_City_insert'").toString();
        db->exec("DROP TRIGGER tervian_length_Gen_City_insert");
        db->exec(QString(check).replace(QRegularExpression(" in column [^']*'"), "'"));
        db.reset();
        db = fresh.connect();
        try {
            db->exec("INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES (1, ?, 2)", {QString(101, 'C')});
            ADD_FAILURE() << "a longer city name was stored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.column(), "Gen_City.Cityname");
            EXPECT_EQ(e.description(), "value too long for type character varying(100)");
        }
    }
}

// A window's reads are decided by the engine: every write it knows, however the text
// spells it (a dollar-quoted name, an E'' escape, a CTE, a second statement, a function, a
// pragma, transaction control), is refused in words with nothing changed, also inside a
// save's open transaction, which goes on and commits; every read is answered.
TEST_F(DbTest, AWindowsReadIsHeldToReadingByTheEngine) {
    const bool pg = db->engine() == Engine::Postgres;
    db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (2, 'Goa')");  // no city: removable
    db->exec("CREATE TABLE tv_scratch (a INTEGER)");
    if (pg)
        db->exec("CREATE SEQUENCE tv_counter");
    const QString refusedWords = "A window may only read the database, and the database refused this statement";

    const char* const reads[] = {
        "SELECT Statename FROM Gen_State WHERE Statecode = ?",
        "  select Statename from Gen_State where Statecode = ?;",
        "WITH s AS (SELECT Statecode FROM Gen_State) SELECT Statecode FROM s WHERE Statecode = ?",
        "SELECT 'UPDATE Gen_State SET x' AS \"DELETE\" FROM Gen_State WHERE Statecode = ? -- INSERT INTO",
        "SELECT Statecode FROM Gen_State /* DELETE FROM */ WHERE Statecode = ?",
        "SELECT '$b$' AS a$b FROM Gen_State WHERE Statecode = ?",
        "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 3) "
        "SELECT COUNT(*) FROM n, Gen_State WHERE Statecode = ?",
        "SELECT unicode_upper(Statename) FROM Gen_State WHERE Statecode = ?",
    };
    for (const char* sql : reads) {
        SCOPED_TRACE(sql);
        try {
            EXPECT_TRUE(db->readValue(sql, {1}).isValid());
            QSqlQuery rows = db->read(sql, {1});
            EXPECT_TRUE(rows.next());
        } catch (const DbError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }
    if (pg) {
        EXPECT_EQ(db->readValue("SELECT E'\\'' || Statename FROM Gen_State WHERE Statecode = 1").toString(), "'Kerala");
        EXPECT_EQ(db->readValue("SELECT $q$a;b$q$ FROM Gen_State WHERE Statecode = ?", {1}).toString(), "a;b");
        EXPECT_FALSE(db->readValue("SHOW search_path").toString().isEmpty());
    }

    struct Write {
        const char* sql;
        int engines;  // 1 SQLite, 2 PostgreSQL, 3 both: where the engine knows the form
    };
    const Write writes[] = {
        {"UPDATE Gen_State SET Statename = 'X' WHERE Statecode = 2", 3},
        {"update Gen_State\nset Statename = 'X' where Statecode = 2", 3},
        {"INSERT INTO Gen_State (Statecode, Statename) VALUES (3, 'X')", 3},
        {"DELETE FROM Gen_State WHERE Statecode = 2", 3},
        {"DELETE FROM Gen_State WHERE Statecode = 2 RETURNING Statecode", 3},
        {"INSERT INTO tv_scratch (a) SELECT Statecode FROM Gen_State RETURNING a", 3},
        {"WITH a$b$ AS (DELETE FROM Gen_State WHERE Statecode = 2 RETURNING 1) SELECT 1 AS c$b$", 2},
        {"WITH a$b$ AS (UPDATE Gen_State SET Statename = 'X' WHERE Statecode = 2 RETURNING 1) SELECT 1 AS c$b$", 2},
        {"WITH x AS (SELECT E'\\'' AS q), d AS (DELETE FROM Gen_State WHERE Statecode = 2 RETURNING 1) "
         "SELECT q FROM x, d -- '",
         2},
        {"WITH d AS (DELETE FROM Gen_State WHERE Statecode = 2 RETURNING $q$;$q$ AS t) SELECT t FROM d", 2},
        {"WITH s AS (SELECT 2 AS c) DELETE FROM Gen_State WHERE Statecode IN (SELECT c FROM s)", 3},
        {"MERGE INTO Gen_State g USING (SELECT 2 AS c) v ON g.Statecode = v.c WHEN MATCHED THEN DELETE", 2},
        {"INSERT OR REPLACE INTO Gen_State (Statecode, Statename) VALUES (2, 'X')", 1},
        {"REPLACE INTO Gen_State (Statecode, Statename) VALUES (2, 'X')", 1},
        {"SELECT Statecode FROM Gen_State WHERE Statecode = 2 FOR UPDATE", 2},
        {"SELECT Statecode INTO tv_copied FROM Gen_State", 2},
        {"SELECT pg_catalog.set_config('transaction_read_only', 'off', false)", 2},
        {"SELECT nextval('tv_counter')", 2},
        {"EXPLAIN ANALYZE DELETE FROM Gen_State WHERE Statecode = 2", 2},
        {"TRUNCATE tv_scratch", 2},
        {"CREATE TABLE tv_made (a INTEGER)", 3},
        {"CREATE INDEX ix_tv_scratch ON tv_scratch (a)", 3},
        {"DROP TABLE tv_scratch", 3},
        {"ALTER TABLE tv_scratch ADD COLUMN b INTEGER", 3},
        {"COMMENT ON TABLE tv_scratch IS 'x'", 2},
        {"GRANT SELECT ON tv_scratch TO PUBLIC", 2},
        {"VACUUM", 3},
        {"ANALYZE", 3},
        {"REINDEX", 1},
        {"PRAGMA foreign_keys = OFF", 1},
        {"PRAGMA busy_timeout = 1", 1},
        {"PRAGMA max_page_count = 1", 1},
        {"ATTACH DATABASE ':memory:' AS other", 1},
        {"BEGIN", 3},
        {"COMMIT", 3},
        {"ROLLBACK", 3},
        {"SAVEPOINT tv_window", 3},
        {"LOCK TABLE Gen_State IN EXCLUSIVE MODE", 2},
        {"DEALLOCATE ALL", 2},
    };
    const QString oneStatement = "A window's read is one statement";
    const char* const severalStatements[] = {
        "SELECT 1; DELETE FROM Gen_State WHERE Statecode = 2",
        "SELECT 1 AS a; COMMIT; DELETE FROM Gen_State WHERE Statecode = 2",
    };
    const auto unchanged = [&] {
        EXPECT_EQ(db->scalar("SELECT Statename FROM Gen_State WHERE Statecode = 2").toString(), "Goa");
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 2);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM tv_scratch").toInt(), 0);
        EXPECT_TRUE(db->hasTable("tv_scratch"));
        EXPECT_FALSE(db->hasTable("tv_made") || db->hasTable("tv_copied") || db->hasColumn("tv_scratch", "b"));
    };
    for (const char* sql : severalStatements) {
        SCOPED_TRACE(sql);
        try {
            db->read(sql);
            ADD_FAILURE() << "ran";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.description().startsWith(oneStatement)) << e.description().toStdString();
        }
        unchanged();
    }
    for (int inSave = 0; inSave < 2; ++inSave) {
        for (const Write& w : writes) {
            SCOPED_TRACE(std::string(w.sql) + (inSave ? " (in a save)" : ""));
            std::optional<Transaction> save;
            if (inSave) {
                save.emplace(*db);
                db->exec("INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES (9, 'Panaji', 2)");
            }
            for (const bool value : {false, true}) {
                try {
                    if (value)
                        db->readValue(w.sql);
                    else
                        db->read(w.sql);
                    ADD_FAILURE() << "ran";
                } catch (const DbError& e) {
                    // A form the engine knows is refused in words; one it does not know at
                    // all fails as a statement it cannot read.
                    if (w.engines & (pg ? 2 : 1)) {
                        EXPECT_TRUE(e.description().startsWith(refusedWords)) << e.description().toStdString();
                    }
                }
            }
            if (inSave) {
                // The save goes on read-write and commits its own row, and only it.
                db->exec("UPDATE Gen_City SET Cityname = 'Panjim' WHERE Citycode = 9");
                save->commit();
                save.reset();
                EXPECT_EQ(db->scalar("SELECT Cityname FROM Gen_City WHERE Citycode = 9").toString(), "Panjim");
                db->exec("DELETE FROM Gen_City WHERE Citycode = 9");
            }
            unchanged();
            EXPECT_EQ(db->readValue("SELECT Statename FROM Gen_State WHERE Statecode = ?", {1}).toString(), "Kerala");
        }
    }
    if (pg) {
        // A setting a read changes does not outlive it: its transaction is rolled back.
        const QString path = db->scalar("SHOW search_path").toString();
        db->readValue("SELECT pg_catalog.set_config('search_path', 'nowhere', false)");
        EXPECT_EQ(db->scalar("SHOW search_path").toString(), path);
        // Nor does a large object it makes.
        const int objects = db->scalar("SELECT COUNT(*) FROM pg_largeobject_metadata").toInt();
        db->readValue("SELECT lo_create(0)");
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM pg_largeobject_metadata").toInt(), objects);
        // Nor a lock of the session.
        db->readValue("SELECT pg_advisory_lock(77)");
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND pid = pg_backend_pid()")
                      .toInt(),
                  0);
        EXPECT_EQ(db->scalar("SHOW transaction_read_only").toString(), "off");
    }
}
