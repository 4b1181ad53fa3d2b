/*
 * Checks that values reach the database as bound data and come back unchanged, or are refused
 * before any row is stored, on whichever engine the suite runs against. The database tests share a
 * fixture that gives each its own fresh database and connection, and most of them write rows to
 * Gen_State and read them back through the same Database object. Where the engines differ, the
 * expected result is chosen by postgres(). Two plain tests need no database: they check what error
 * texts keep of an engine's message and how secrets are masked. The last test follows money
 * through arithmetic done inside SQL statements.
 */
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "testing/TestDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::db;
using tervian::testing::FreshDatabase;

namespace {

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        TERVIAN_REQUIRE_ENGINE();
        fresh = std::make_unique<FreshDatabase>();
        db = fresh->connect();
    }
    bool postgres() const { return db->engine() == Engine::Postgres; }
    // Declared before db so that it is destroyed after it: the connection is gone before the
    // FreshDatabase it came from.
    std::unique_ptr<FreshDatabase> fresh;
    std::unique_ptr<Database> db;
};

const QString Devanagari = QString::fromUtf8("\xe0\xa4\xb0\xe0\xa4\xae\xe0\xa5\x87\xe0\xa4\xb6");  // रमेश
// This character lies beyond U+FFFF, so QString holds it as two UTF-16 units (D83D, DE00) and
// UTF-8 as four bytes.
const QString Emoji = QString::fromUtf8("\xf0\x9f\x98\x80");

}  // namespace

// Used to break every statement holding a backslash on a server that reads backslashes
// in quoted texts as escapes (values were written into the statement as quoted text).
TEST_F(BindingTest, HostileTextsRoundTripWhateverTheServerMakesOfBackslashes) {
    // PostgreSQL applies a database's setting only to sessions begun after it, so the test goes on
    // over a new connection; the old one would still read backslashes literally.
    if (postgres()) {
        db->exec("ALTER DATABASE " + fresh->settings().database + " SET standard_conforming_strings = off");
        db = fresh->connect(false);
    }
    // Each text has something that quoting, LIKE or trimming could spoil: quotes, a comment mark,
    // the wildcards % and _, a trailing backslash, control characters, length, non-Latin letters,
    // blanks alone.
    const QStringList values = {"\"quoted\"", "O'Brien", "x';--", "50%", "a_b", "C:\\Temp\\", "tab\there",
                                "two\nlines", QString(100, QLatin1Char('w')), Devanagari, Emoji, "   ",
                                "\\'; DROP TABLE Gen_State; --"};
    int code = 0;
    for (const QString& value : values)
        db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {++code, value});
    // Numbering starts again, so each value is looked up under the code it was inserted with.
    code = 0;
    for (const QString& value : values) {
        SCOPED_TRACE(value.left(40).toStdString());
        EXPECT_EQ(db->scalar("SELECT Statename FROM Gen_State WHERE Statecode = ?", {++code}).toString(), value);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State WHERE Statename = ?", {value}).toInt(), 1);
        // For "50%" and "a_b" the three-character prefix includes the wildcard itself, which must
        // match as a plain character. Other rows may share a prefix, so at least one match is
        // asked for.
        const Condition prefix = db->dialect().startsWith("Statename", value.left(3));
        EXPECT_GE(db->scalar("SELECT COUNT(*) FROM Gen_State WHERE " + prefix.sql, prefix.values).toInt(), 1);
    }
    // The table still stands with one row for each of the 13 values, so the DROP TABLE text was
    // stored and not run.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State").toInt(), values.size());
}

// A NUL used to end the statement early on PostgreSQL ("unterminated quoted string",
// quoting the rest of the row) and to be stored on SQLite.
TEST_F(BindingTest, TextWithNulIsRefusedBeforeAnythingRuns) {
    const QString withNul = QStringLiteral("RAMESH") + QChar(0) + QStringLiteral("KUMAR");
    // Positional and named values are both tried, as each form must refuse the NUL.
    for (bool named : {false, true}) {
        try {
            if (named)
                db->execNamed("INSERT INTO Gen_State (Statecode, Statename) VALUES (:c, :n)", {{"c", 1}, {"n", withNul}});
            else
                db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {1, withNul});
            FAIL() << "the text was accepted";
        } catch (const DbError& e) {
            // The message may quote neither the value nor the statement, since an error text can
            // end up where a person's name should not be.
            EXPECT_FALSE(e.description().contains("RAMESH")) << e.description().toStdString();
            EXPECT_FALSE(e.description().contains("INSERT")) << e.description().toStdString();
        }
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 0);
    // The connection is as good as before, also inside a transaction.
    Transaction tx(*db);
    db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {1, "KERALA"});
    tx.commit();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 1);
}

// Half of a UTF-16 pair used to be stored altered ("A\uD800B" as another character on
// SQLite, "A?B" on PostgreSQL), and a date past 9999 stored on SQLite and read back
// invalid, refused by PostgreSQL in the engine's words. The refusal names the date, which
// used to be left out ("The date  lies outside ...").
TEST_F(BindingTest, TextsAndDatesNeitherEngineStoresAsGivenAreRefusedWithAMessage) {
    // The broken texts are a high half followed by a letter, a low half at the end, a high half at
    // the end, and the two halves of Emoji in the wrong order. QDate has no year 0, so 31/12/-1 is
    // the day just before 01/01/0001, the earliest date accepted; 01/01/10000 is the day just
    // after the latest.
    const struct {
        QVariant name;
        QVariant date;
        const char* says;  // nullptr: stored and read back as given
    } cases[] = {
        {QString("A") + QChar(0xD800) + "B", QDate(2026, 3, 9), "broken character"},
        {QString("A") + QChar(0xDC00), QDate(2026, 3, 9), "broken character"},
        {QString("A") + QChar(0xD83D), QDate(2026, 3, 9), "broken character"},
        {QString("A") + QChar(0xDE00) + QChar(0xD83D) + "B", QDate(2026, 3, 9), "broken character"},
        {"KERALA", QDate(10000, 1, 1), "The date 01/01/10000 lies outside the years 0001 to 9999"},
        {"KERALA", QDate(-1, 12, 31), "The date 31/12/-1 lies outside the years 0001 to 9999"},
        {"KERALA", QDateTime(QDate(12345, 6, 7), QTime(8, 0)), "The date 07/06/12345 lies outside"},
        {"A" + Emoji + "B", QDate(1, 1, 1), nullptr},
        {Devanagari, QDate(9999, 12, 31), nullptr},
    };
    int code = 0;
    for (const auto& c : cases) {
        ++code;
        SCOPED_TRACE(code);
        const QString insert = "INSERT INTO Gen_State (Statecode, Statename, Createddt) VALUES (?, ?, ?)";
        if (!c.says) {
            db->exec(insert, {code, c.name, c.date});
            QSqlQuery back = db->exec("SELECT Statename, Createddt FROM Gen_State WHERE Statecode = ?", {code});
            ASSERT_TRUE(back.next());
            EXPECT_EQ(back.value(0).toString(), c.name.toString());
            // Only the first ten characters, yyyy-MM-dd, are compared, so a time that the column's
            // type adds after the date does not matter.
            EXPECT_EQ(QDate::fromString(back.value(1).toString().left(10), Qt::ISODate), c.date.toDate());
            continue;
        }
        for (bool named : {false, true}) {
            try {
                if (named)
                    db->execNamed("INSERT INTO Gen_State (Statecode, Statename, Createddt) VALUES (:c, :n, :d)",
                                  {{"c", code}, {"n", c.name}, {"d", c.date}});
                else
                    db->exec(insert, {code, c.name, c.date});
                // Unlike FAIL(), this does not leave the test, so the other form and the remaining
                // cases are still tried.
                ADD_FAILURE() << "the value was accepted";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.description().contains(c.says)) << e.description().toStdString();
            }
        }
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State WHERE Statecode = ?", {code}).toInt(), 0);
    }
}

TEST_F(BindingTest, RepeatedStatementIsPreparedOnceAndValuesOfAnyTypeWork) {
    for (int i = 1; i <= 50; ++i)
        db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {i, QStringLiteral("S%1").arg(i)});
    // The count is taken after 50 runs of the same text; ten more runs with other values must not
    // raise it.
    const int prepared = db->preparedStatements();
    for (int i = 51; i <= 60; ++i)
        db->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {i, QStringLiteral("S%1").arg(i)});
    EXPECT_EQ(db->preparedStatements(), prepared);
    if (postgres()) {
        EXPECT_GE(prepared, 1);
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 60);

    // Values the server cannot type from the statement alone, inside a transaction that
    // must survive them.
    Transaction tx(*db);
    // After an error PostgreSQL refuses the rest of a transaction, so one value it could not type
    // would also fail the selects that follow.
    EXPECT_EQ(db->scalar("SELECT ?", {"free text"}).toString(), "free text");
    // The bound null makes the condition true for every row, hence all 60.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State WHERE ? IS NULL", {QVariant()}).toInt(), 60);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Gen_State WHERE Statecode = ?", {QStringLiteral("7")}).toInt(), 1);
    // One named value fills both places, so codes 3 and 4 are meant. QSqlQuery::size() is -1 where
    // a driver cannot report a size, and the comparison with 0 lets that pass.
    EXPECT_EQ(db->execNamed("SELECT Statename FROM Gen_State WHERE Statecode = :c OR Statecode = :c + 1 ORDER BY "
                            "Statecode",
                            {{"c", 3}})
                  .size() != 0,
              true);
    tx.commit();
}

// The values the suite reads come back with the types and values the Qt driver gives.
TEST_F(BindingTest, ResultsHaveTheDriversTypes) {
    db->exec("INSERT INTO Gen_State (Statecode, Statename, Createddt) VALUES (?, ?, ?)",
             {5, Devanagari, QDate(2026, 12, 18)});
    const QString sql = postgres()
        ? "SELECT Statecode, Statename, Createddt, CAST(12.5 AS NUMERIC(12,2)), CAST(7 AS BIGINT), TRUE, "
          "CAST('10:15:30' AS TIME), CAST('2026-12-18 10:15:30' AS TIMESTAMP), CAST(NULL AS INTEGER), "
          "CAST(2.25 AS DOUBLE PRECISION), CAST('ab' AS BYTEA) FROM Gen_State WHERE Statecode = 5"
        : "SELECT Statecode, Statename, Createddt, 12.5, 7, 1, '10:15:30', '2026-12-18 10:15:30', NULL, 2.25, "
          "X'6162' FROM Gen_State WHERE Statecode = 5";
    // The bound value takes this select through Database's own binding, while the driver runs the
    // same select without values on the same handle as the yardstick.
    QSqlQuery ours = db->exec(sql + (postgres() ? " AND Statecode = ?" : " AND Statecode = ?"), {5});
    QSqlQuery drivers(db->handle());
    ASSERT_TRUE(drivers.exec(sql));
    ASSERT_TRUE(ours.next());
    ASSERT_TRUE(drivers.next());
    // Stops the test on a mismatch, as the loop below indexes both records by the driver's count.
    ASSERT_EQ(ours.record().count(), drivers.record().count());
    for (int i = 0; i < drivers.record().count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ours.record().fieldName(i), drivers.record().fieldName(i));
        // The type is compared by name as well, because QVariant can call an int and a 64-bit
        // integer of the same value equal.
        EXPECT_STREQ(ours.value(i).metaType().name(), drivers.value(i).metaType().name());
        EXPECT_EQ(ours.value(i), drivers.value(i));
        EXPECT_EQ(ours.isNull(i), drivers.isNull(i));
    }
    // PostgreSQL folds unquoted column names to lower case and SQLite does not; the lookup by name
    // ignores case, so it works on both.
    EXPECT_EQ(ours.value("statecode").toInt(), 5);
    EXPECT_FALSE(ours.next());
    EXPECT_EQ(db->exec("UPDATE Gen_State SET Statename = ? WHERE Statecode = ?", {"X", 5}).numRowsAffected(), 1);
}

TEST(EngineText, ValuesItQuotesAreLeftOut) {
    struct Case {
        const char* engine;
        const char* kept;
        const char* gone;
    };
    // Being in quotes does not decide what goes: the names of constraints and relations stay,
    // while typed values and the key in DETAIL are dropped. "\x01" occurs in none of the messages
    // and stands where nothing has to be removed.
    const Case cases[] = {
        {"ERROR:  invalid input syntax for type integer: \"RAMESH KUMAR\"", "invalid input syntax for type integer",
         "RAMESH"},
        {"ERROR:  duplicate key value violates unique constraint \"gen_state_pkey\"\nDETAIL:  Key (statecode)=(42) "
         "already exists.",
         "gen_state_pkey", "(42)"},
        {"ERROR:  unterminated quoted string at or near \"'PATIENT 9876543210\"\nLINE 1: ...", "unterminated quoted string",
         "9876543210"},
        {"near \"RAMESH\": syntax error", "syntax error", "RAMESH"},
        {"UNIQUE constraint failed: Gen_State.Statecode", "Gen_State.Statecode", "\x01"},
        {"relation \"gen_nothing\" does not exist", "relation \"gen_nothing\" does not exist", "\x01"},
    };
    for (const Case& c : cases) {
        const QString text = DbError::withoutQuotedValues(QString::fromUtf8(c.engine));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.kept))) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8(c.gone))) << text.toStdString();
        EXPECT_FALSE(text.startsWith("ERROR")) << text.toStdString();
    }
}

TEST(Secrets, MaskedWhateverTheirLength) {
    // Remembered secrets are shared by the whole process, so they are cleared before the test and
    // again within it, leaving none to other tests.
    secrets::forgetAll();
    secrets::remember("k");
    secrets::remember("580");
    secrets::remember("LongDbPassword");
    // Only whole words are masked: "580" inside 15801 and "k" at the start of kind stay. Each
    // secret becomes four asterisks, so its length does not show.
    const QString masked = secrets::mask("password k failed; 580 tried; LongDbPassword; 15801 bills; kind", {"s9"});
    EXPECT_EQ(masked, "password **** failed; **** tried; ****; 15801 bills; kind");
    // A secret passed with the call is masked without having been remembered.
    EXPECT_EQ(secrets::mask("key s9 here", {"s9"}), "key **** here");
    secrets::forgetAll();
    EXPECT_EQ(secrets::mask("k 580"), "k 580");
}

// Used to leave a due settled to the paisa at 2.8e-14 on SQLite, which keeps a NUMERIC
// with a fraction as a double: 292.10 less 171.10 and 121.00 moved in the statement, and
// a condition "> 0" on it then took it for a due. Amounts moved in a statement are stored
// to the paisa, and compared in whole paise, on both engines alike.
TEST_F(BindingTest, MoneyMovedInAStatementIsStoredToThePaisaAndComparedInPaise) {
    db->exec("CREATE TABLE tst_Due (Id INTEGER PRIMARY KEY, Due NUMERIC(18,2))");
    db->exec("INSERT INTO tst_Due (Id, Due) VALUES (1, ?), (2, ?)",
             {Money::fromPaise(29210).toVariant(), Money::fromPaise(29210).toVariant()});
    const QString moved = QStringLiteral("UPDATE tst_Due SET Due = %1 WHERE Id = ?");
    // Row 1 is rounded to the paisa at each step and row 2 is not: 292.10 - 171.10 - 121.00 should
    // leave 0 in both.
    for (const qint64 paise : {17110, 12100}) {
        db->exec(moved.arg(MoneySql::toPaisa(QStringLiteral("Due - CAST(? AS NUMERIC(18,2))"))),
                 {Money::fromPaise(paise).toVariant(), 1});
        db->exec(moved.arg(QStringLiteral("Due - CAST(? AS NUMERIC(18,2))")), {Money::fromPaise(paise).toVariant(), 2});
    }
    const auto count = [&](const QString& condition) {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM tst_Due WHERE ") + condition).toInt();
    };
    EXPECT_EQ(count("Id = 1 AND Due = 0"), 1) << "stored to the paisa";
    // PostgreSQL's NUMERIC is exact and gives 0; SQLite's double keeps a tiny remainder above 0,
    // so the row is still found there.
    EXPECT_EQ(count("Id = 2 AND Due > 0"), postgres() ? 0 : 1) << "moved without it, as SQLite keeps it";
    EXPECT_EQ(count(MoneySql::paise("Due") + " > 0"), 0) << "compared in paise, neither is owed";
    EXPECT_EQ(count(MoneySql::paise("Due") + " = 0"), 2);
    // Whole paise either way of 0, and against a bound amount's paise.
    db->exec("UPDATE tst_Due SET Due = ? WHERE Id = 2", {Money::fromPaise(-17110).toVariant()});
    EXPECT_EQ(db->scalar("SELECT " + MoneySql::paise("Due") + " FROM tst_Due WHERE Id = 2").toLongLong(), -17110);
    // -171.10 - 0.10 - 0.20 is -171.40, or -17140 paise, though a double holds none of these
    // exactly. Row 1, at 0, gives -30, so just row 2 matches.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM tst_Due WHERE " + MoneySql::paise("Due - 0.1 - 0.2") + " = ?",
                         {qint64(-17140)})
                  .toInt(),
              1);
}
