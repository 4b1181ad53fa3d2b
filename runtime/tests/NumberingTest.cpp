/*
 * Covers how documents and codes get their numbers, and the lookups that share the same care with
 * SQL names and values. Get_MaxNo gives one more than the largest number in a table, either over
 * the whole table or for the current year and company, while Get_SerialKey works from a stored
 * counter. Both depend on the login context, and CheckEntry_Exist takes its query from the shared
 * search settings, so SetUp puts these in a known state. The last two tests work as a pair: one
 * starts two processes that run the other, to prove that the lock taken inside a transaction keeps
 * numbers apart.
 */
#include "platform/db/Transaction.h"
#include "runtime/Errors.h"
#include "runtime/IniFile.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/SearchSettings.h"
#include "runtime/StartUp.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/Workstations.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::runtime;

namespace {

class NumberingTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // The rows the tests expect to be counted carry year 24 and company 1; with another year
        // here, the year-bound numbers would start at 1 again.
        loginContext().YearCode = 24;
        // The settings are shared by the process, and a successful or failed search leaves them
        // filled.
        searchSettings().clear();
    }
    void addVisit(int company, int year, int billNo) {
        db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno) VALUES (?, ?, ?)",
                  {company, year, billNo});
    }
    int errorsLoggedAs(const QString& first, const QString& second) {
        return db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = ? AND ModuleName = ?", {first, second})
            .toInt();
    }
    tervian::testing::ScriptedMessages messages;
};

}  // namespace

TEST_F(NumberingTest, NextNumberFollowsTheFlagYearAndCompany) {
    EXPECT_EQ(Get_MaxNo("Gtr_Registration", "Billno", 0), 1) << "empty table";
    EXPECT_EQ(Get_MaxNo("Gen_State", "Statecode", WholeTable), 1) << "empty master";
    // A code of 0 gives 0 + 1 = 1, the same as an empty table, so this row does not shift the
    // numbering.
    db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (0, 'Not Required')");
    EXPECT_EQ(Get_MaxNo("Gen_State", "Statecode", WholeTable), 1) << "only the code-0 row";

    addVisit(1, 23, 40);  // last year
    addVisit(2, 24, 70);  // another company
    EXPECT_EQ(Get_MaxNo("Gtr_Registration", "Billno", 0), 1) << "a new year starts at 1";
    addVisit(1, 24, 5);
    struct Case {
        qint16 flag;
        qint32 expected;
    };
    // Only WholeTable looks past the year and company: it sees 40, 70 and 5 and gives 71. The
    // other flags see just the 5 and give 6.
    for (const Case& c : {Case{0, 6}, Case{1, 6}, Case{7, 6}, Case{-2, 6}, Case{WholeTable, 71}})
        EXPECT_EQ(Get_MaxNo("Gtr_Registration", "Billno", c.flag), c.expected) << "flag " << c.flag;
    // Names as callers write them: the database compares them case-blind.
    EXPECT_EQ(Get_MaxNo("GTR_REGISTRATION", "billno", 0), 6);
}

// The names are read from the catalogue at the first number; a table made after that is
// still numbered. Rows without a number do not count, wherever the engine sorts them.
TEST_F(NumberingTest, ATableMadeLaterIsNumberedAndRowsWithoutANumberDoNotCount) {
    EXPECT_EQ(Get_MaxNo("Gtr_Registration", "Billno", 0), 1);
    db().exec("CREATE TABLE Later_Series (Companycode SMALLINT, Yearcode SMALLINT, Entryno INTEGER)");
    EXPECT_EQ(Get_MaxNo("Later_Series", "Entryno", 0), 1);
    // For year 24 the largest is 8, giving 9, although rows without a number stand first and last.
    // Over the whole table the 50 of year 23 counts, giving 51.
    db().exec("INSERT INTO Later_Series VALUES (1, 24, NULL), (1, 24, 8), (1, 24, 3), (1, 23, 50), (1, 24, NULL)");
    EXPECT_EQ(Get_MaxNo("Later_Series", "Entryno", 0), 9);
    EXPECT_EQ(Get_MaxNo("Later_Series", "Entryno", WholeTable), 51);
    {
        db::Transaction save(db());
        EXPECT_EQ(Get_MaxNo("Later_Series", "Entryno", 0), 9) << "under the lock alike";
    }
    // Looking the table up anew does not loosen the check: a column it lacks is still refused.
    EXPECT_THROW(Get_MaxNo("Later_Series", "NoSuchColumn", 0), AppError);
}

// Table and column names cannot be bound as parameters and have to stand in the SQL text, so each
// must match the schema first. WholeTable is used in the list so that a refusal comes from the
// name and not from lacking year and company columns.
TEST_F(NumberingTest, NamesOutsideTheSchemaAreRefusedBeforeAnythingRuns) {
    for (const auto& [table, column] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Gen_State; DELETE FROM Gen_State", "Statecode"},
             {"Gen_State", "Statecode) FROM Gen_State --"},
             {"NoSuchTable", "Statecode"},
             {"Gen_State", "NoSuchColumn"},
             {"", "Statecode"}})
        EXPECT_THROW(Get_MaxNo(table, column, WholeTable), AppError) << table << " / " << column;
    // Year-bound numbering needs the year and company columns.
    EXPECT_THROW(Get_MaxNo("Gen_State", "Statecode", 0), AppError);
}

// A series at its largest number refuses the save in the suite's words (it was told as a
// program fault), and never wraps.
TEST_F(NumberingTest, TheLargestCodeRefusesTheSaveInsteadOfWrapping) {
    // This is the largest value a qint32 holds, so one more would not fit.
    db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (2147483647, 'Last')");
    try {
        Get_MaxNo("Gen_State", "Statecode", WholeTable);
        FAIL() << "no refusal";
    } catch (const db::SaveRefused& e) {
        // The text is compared with seriesRunOut, so the wording can change there without touching
        // this test.
        EXPECT_EQ(e.text(), seriesRunOut().text());
    }
    db().exec("INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (?, 7001, 2147483647)",
              {loginContext().YearCode});
    EXPECT_THROW(Get_SerialKey(7001), db::SaveRefused) << "a serial key at its largest";
}

TEST_F(NumberingTest, InsideASaveTheNumberIsTakenUnderTheLockAndJoinsTheSave) {
    {
        db::Transaction save(db());
        const qint32 billNo = Get_MaxNo("Gtr_Registration", "Billno", 0);
        // A depth of 1 means the save's own transaction is still the open one. Had the numbering
        // committed it, the document added next would survive the rollback and the count below
        // would be 1.
        EXPECT_EQ(db().transactionDepth(), 1) << "the numbering joins, it does not end the save";
        addVisit(1, 24, billNo);
        // the guard leaves without commit: the whole save rolls back
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gtr_Registration").toInt(), 0);
}

// A counter belongs to one year and one form. Update_SerialKey stores the value last used and
// Get_SerialKey returns the next: 9 becomes 10, and 7 becomes 8. Without a row the update adds
// none and the key reads as 0, which tells "no counter" apart from a first number.
TEST_F(NumberingTest, SerialKeysUpdateExistingRowsOnly) {
    Update_SerialKey(802, 9);  // no row: nothing, and no error
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Phma_Serialkey").toInt(), 0);
    EXPECT_EQ(Get_SerialKey(802), 0);

    db().exec("INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (24, 802, 3), (23, 802, 50), "
              "(24, 101, 7)");
    Update_SerialKey(802, 9);
    EXPECT_EQ(db().scalar("SELECT Currentvalue FROM Phma_Serialkey WHERE Yearcode = 24 AND Formid = 802").toInt(), 9);
    EXPECT_EQ(db().scalar("SELECT Currentvalue FROM Phma_Serialkey WHERE Yearcode = 23 AND Formid = 802").toInt(), 50);
    EXPECT_EQ(db().scalar("SELECT Currentvalue FROM Phma_Serialkey WHERE Formid = 101").toInt(), 7);
    EXPECT_EQ(Get_SerialKey(802), 10);
    EXPECT_EQ(Get_SerialKey(101), 8);
}

TEST_F(NumberingTest, RecordExistsLooksForARowWithBoundValues) {
    EXPECT_FALSE(Record_Exists("SELECT Statecode FROM Gen_State WHERE Statename = ?", {"Kerala"}));
    db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'Kerala'), (2, NULL)");
    EXPECT_TRUE(Record_Exists("SELECT Statecode FROM Gen_State WHERE UPPER(Statename) = UPPER(?)", {"kerala"}));
    EXPECT_TRUE(Record_Exists("SELECT Statename, NULL FROM Gen_State WHERE Statecode = ?", {2}))
        << "a row of Nulls is still a row";
    // Bound as a value, the quotes are just part of a name that no row has; pasted into the SQL,
    // the condition would hold for each row.
    EXPECT_FALSE(Record_Exists("SELECT Statecode FROM Gen_State WHERE Statename = ?", {"x' OR '1'='1"}));
    // A lone DELETE is refused, and so is one trailing a valid SELECT. The count of 2 at the end
    // shows that neither ran.
    EXPECT_THROW(Record_Exists("DELETE FROM Gen_State"), AppError);
    EXPECT_THROW(Record_Exists("SELECT 1 FROM Gen_State; DELETE FROM Gen_State"), AppError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 2);
}

TEST_F(NumberingTest, CheckEntryExistKeepsSettingsOnAFindAndClearsThemOnNone) {
    db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'Kerala'), (2, 'Karnataka'), (3, 'Goa')");
    SearchSettings& s = searchSettings();
    // Filled again for each case, because a search without a find clears the settings. The extra
    // condition leaves out code 1, its value bound apart from the text.
    const auto setUp = [&](const QString& text) {
        s.returnField = "Statecode";
        s.searchField = "Statename";
        s.table = "Gen_State";
        s.searchText = text;
        s.extraCondition = " and Statecode <> ?";
        s.extraValues = {1};
        s.groupBy = "Statecode, Statename";
    };
    struct Case {
        const char* text;
        bool found;
    };
    // With Kerala left out by the condition, "ka" still finds Karnataka but "ker" finds nothing.
    // Empty text matches the remaining rows, and "%" works as a wildcard, since no name contains
    // that sign.
    for (const Case& c : {Case{"", true}, Case{"ka", true}, Case{"ker", false}, Case{"%", true},
                          Case{"' OR 1=1 --", false}}) {
        setUp(c.text);
        EXPECT_EQ(CheckEntry_Exist(), c.found) << c.text;
        if (c.found)
            EXPECT_EQ(s.table, "Gen_State") << "left for the search window";
        else
            EXPECT_TRUE(s.returnField.isEmpty() && s.table.isEmpty() && s.groupBy.isEmpty() && s.extraValues.isEmpty())
                << c.text;
    }
    // The cases without a find must be real empty results; a failing query would also answer
    // false, but would be logged.
    EXPECT_EQ(errorsLoggedAs("Public_Dec", "CheckEntry_Exist"), 0);
}

TEST_F(NumberingTest, CheckEntryExistLogsAFailureAndSaysNo) {
    SearchSettings& s = searchSettings();
    s.returnField = "Statecode";
    s.searchField = "Statename";
    s.table = "NoSuchTable";
    // A failure answers false just as an empty result does. The difference shows in the log row
    // and in the settings, which are kept here but cleared when nothing is found.
    EXPECT_FALSE(CheckEntry_Exist());
    EXPECT_EQ(errorsLoggedAs("Public_Dec", "CheckEntry_Exist"), 1);
    EXPECT_EQ(s.table, "NoSuchTable") << "a failure is not an empty result";

    s.table = "Gen_State; DELETE FROM Gen_State";
    EXPECT_FALSE(CheckEntry_Exist());
    // The table is made valid again so that the refusal can only come from the return field.
    s.table = "Gen_State";
    s.returnField = "Statecode FROM Gen_State --";
    EXPECT_FALSE(CheckEntry_Exist());
}

// Two workstations save at once, each on its own connection in its own process: every
// document gets its own number, and none is skipped.
TEST_F(NumberingTest, TwoWorkstationsNeverTakeTheSameNumber) {
    // The macro is needed because a fatal failure inside the helper would only leave the helper,
    // and the numbers would then be checked after a broken run.
    constexpr int perWorker = 60;
    ASSERT_NO_FATAL_FAILURE(
        tervian::testing::runTwoWorkstations(database(), "TERVIAN_NUMBERING_WORKER", perWorker, "NumberingWorker.*"));
    // Both workers together must leave 2 * 60 = 120 different numbers.
    tervian::testing::expectDistinctNumbers(db(), "SELECT Billno FROM Gtr_Registration WHERE Companycode = 1 AND Yearcode = 24",
                                            2 * perWorker, true);
}

// One workstation of the test above; runs only when started by it.
TEST(NumberingWorker, SavesDocuments) {
    // The variable carries the number of documents to save. Unset it reads as 0, so an ordinary
    // run of the whole program skips this test.
    const int documents = qEnvironmentVariableIntValue("TERVIAN_NUMBERING_WORKER");
    if (documents <= 0)
        GTEST_SKIP() << "started by TwoWorkstationsNeverTakeTheSameNumber";
    // This test does without the database fixture: it builds its own context and connection from
    // the settings file, as a separate workstation would.
    resetLoginContext();
    Get_IniValue("dbconfig.ini");
    LoginContext& ctx = loginContext();
    ctx.DbConn = std::make_unique<db::Database>(connectionSettingsFromContext());
    ctx.DbConn->open();
    ctx.CompanyCode = 1;
    ctx.YearCode = 24;
    for (int i = 0; i < documents; ++i) {
        // The transaction has to open before the number is taken, so that the lock holds until the
        // document is stored. Taken outside it, both processes could read the same largest number.
        db::Transaction save(dbConn());
        const qint32 billNo = Get_MaxNo("Gtr_Registration", "Billno", 0);
        dbConn().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno) VALUES (1, 24, ?)", {billNo});
        // Committing each document on its own ends the lock between saves, so the two processes
        // can take turns and really compete for numbers.
        save.commit();
    }
    resetLoginContext();  // the connection closes before the process's statics go
}
