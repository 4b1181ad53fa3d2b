/*
 * Plays a user at the one-column search window against a small real table and checks what the
 * caller gets back. A test fills a clsOnecolSearch through its setters, which write the shared
 * runtime::searchSettings(), and then calls Execute. While the window is up, the ScriptedModals
 * handler types and presses keys in it, so the handler has to be in place before Execute.
 * ReturnStatus and Returnvalue are read afterwards. Because settings and outcome outlive a single
 * search object, the fixture resets both before each test.
 */
#include "shared/masters/OnecolSearch.h"

#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QSet>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
using masters::clsOnecolSearch;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedMessages;
using tervian::testing::ScriptedModals;

namespace {

// Eight rows are enough for the cases: four names begin with "ab" in mixed case, one of them with
// a blank as its third character, and others hold a backquote, a percent sign or no name at all.
// Several tests compare exact sets of codes or the row count, so a row added here changes their
// expected values.
class OnecolSearchTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // These two hold state beyond the life of a search object, so without the reset a test
        // could start with the condition or the pick of the one before it.
        runtime::searchSettings().clear();
        masters::onecolSearchState() = {};
        db().exec("CREATE TABLE tst_Item (Code INTEGER, Name VARCHAR(50), Flag SMALLINT)");
        // The index is on the dialect's case-folding expression, not on the bare column: a
        // case-blind comparison can use an index only when both are built on the same expression.
        // PrefixSearchUsesTheUpperCaseIndex looks for this index by its name.
        db().exec("CREATE INDEX ix_tst_item_name ON tst_Item (" + db::Dialect::caseKey("Name") + ")");
        const struct {
            int code;
            const char* name;
            int flag;
        } rows[] = {{1, "Abraham", 1}, {2, "abel", 0},   {3, "ABBOT", 1},  {4, "Ab Lane", 0},
                    {5, "Baker", 1},   {7, "O`Brien", 0}, {8, "100% Pure", 0}};
        for (const auto& row : rows)
            db().exec("INSERT INTO tst_Item (Code, Name, Flag) VALUES (?, ?, ?)", {row.code, row.name, row.flag});
        // A row without a name. No search lists code 6, not even one with empty text, yet it
        // counts in the row totals checked at the end of some tests.
        db().exec("INSERT INTO tst_Item (Code, Name, Flag) VALUES (6, NULL, 1)");
    }

    // Gives a search the settings that most tests share. It is a plain helper that each test calls
    // itself, not the SetUp hook above that the test framework runs. The table may also be a whole
    // join, as in the GroupBy test.
    static void setUp(clsOnecolSearch& search, const QString& table = "tst_Item") {
        search.ConnectionString(runtime::dbConn());
        search.Returnfield("Code");
        search.SearchField("Name");
        search.Tablename(table);
        search.SearchValue("");
    }

    // The return values listed, as a set (the list has no order of its own).
    static QSet<QString> listed(FormDriver& dialog) {
        // A hidden list counts as empty, whatever rows it may still hold. Column 0 carries the
        // return value and column 1 the name. A set swallows repeats, so a test that cares about
        // repeated rows has to compare topLevelItemCount() as well.
        auto& list = dialog.find<QTreeWidget>("lstSearch");
        QSet<QString> values;
        if (list.isHidden())
            return values;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            values.insert(list.topLevelItem(i)->text(0));
        return values;
    }

    // Gives null when the value is not listed. Callers use the result directly, so ask for a value
    // the current text is known to list.
    static QTreeWidgetItem* itemFor(FormDriver& dialog, const QString& value) {
        auto& list = dialog.find<QTreeWidget>("lstSearch");
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->text(0) == value)
                return list.topLevelItem(i);
        return nullptr;
    }

    // Counts the logged errors. A test that ends with 0 here shows that no failure was merely
    // logged while the window looked fine.
    int errors() { return db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(); }
};

using Values = QSet<QString>;

}  // namespace

TEST_F(OnecolSearchTest, FindsByCaseBlindPrefixAndReturnsThePickedRow) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    // The handler runs inside Execute, in place of the user, and hands back the window's own
    // result.
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        EXPECT_EQ(window.windowTitle(), "Search Details");
        EXPECT_EQ(dialog.text("lblSearch"), "Search by ");
        EXPECT_EQ(dialog.find<QLineEdit>("txtSearch").maxLength(), 30);
        EXPECT_EQ(dialog.focused()->objectName(), "txtSearch");
        // Empty text: every row whose name is not null.
        EXPECT_EQ(listed(dialog), Values({"1", "2", "3", "4", "5", "7", "8"}));
        // The prefix ignores case: "ab" finds Abraham, abel, ABBOT and Ab Lane, which are codes 1
        // to 4.
        dialog.type("txtSearch", "ab");
        EXPECT_EQ(listed(dialog), Values({"1", "2", "3", "4"}));
        EXPECT_EQ(runtime::searchSettings().searchText, "ab");
        EXPECT_EQ(itemFor(dialog, "3")->text(1), "ABBOT");
        dialog.type("txtSearch", "ab ");  // the trailing blank is part of the prefix
        EXPECT_EQ(listed(dialog), Values({"4"}));
        dialog.type("txtSearch", "AB");
        // Down moves the focus from the box into the list. The row to pick is then chosen by its
        // code, since its position in the list is not something this test relies on.
        dialog.press(Qt::Key_Down);
        EXPECT_EQ(dialog.focused()->objectName(), "lstSearch");
        dialog.find<QTreeWidget>("lstSearch").setCurrentItem(itemFor(dialog, "3"));
        dialog.press(Qt::Key_Return);
        EXPECT_FALSE(window.isVisible());
        return window.result();
    });
    clsOnecolSearch search;
    setUp(search);
    search.Execute();
    EXPECT_EQ(modals.shown(), QStringList({"frmSearch"}));
    // The status is the text "True" or "False", not a bool, and the value is text too.
    EXPECT_EQ(search.ReturnStatus(), "True");
    EXPECT_EQ(search.Returnvalue(), "3");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(errors(), 0);
}

// Used to need two Enters (the first moved into the list) where every other look-up of
// the suite picks at one.
TEST_F(OnecolSearchTest, OneEnterInTheBoxPicksTheFirstRowListed) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    QString first;
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        dialog.type("txtSearch", "ab");
        // Which of the four matches comes first is not assumed: the test notes the first row
        // before Enter closes the window, and compares the pick with that.
        first = dialog.find<QTreeWidget>("lstSearch").topLevelItem(0)->text(0);
        dialog.press(Qt::Key_Return);
        EXPECT_FALSE(window.isVisible());
        return window.result();
    });
    clsOnecolSearch search;
    setUp(search);
    search.Execute();
    EXPECT_EQ(search.ReturnStatus(), "True");
    EXPECT_EQ(search.Returnvalue(), first);
}

// Runs one search object three times, each ending without a usable pick: Escape after a text that
// matches nothing, F4 right after opening, and a pick of a row without a code. All three report
// "False" and "0".
TEST_F(OnecolSearchTest, NothingFoundOrNoPickReportsFalseAndZero) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    clsOnecolSearch search;
    setUp(search);
    // The text is set by the caller, so the window opens with the list already hidden and the
    // label in its place.
    search.SearchValue("zz");
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        EXPECT_TRUE(dialog.find<QTreeWidget>("lstSearch").isHidden());
        EXPECT_EQ(dialog.find<QLabel>("lblNothing").text(), masters::frmSearch::NothingMatches);
        // Nothing to move to: Enter and Down leave the focus in the box.
        dialog.press(Qt::Key_Return);
        dialog.press(Qt::Key_Down);
        EXPECT_EQ(dialog.focused()->objectName(), "txtSearch");
        // Deleting back to a matching text shows the list again.
        dialog.press(Qt::Key_End);
        // With the cursor at the end, each Backspace removes one letter: "zz" becomes "z", which
        // still matches nothing, and then the empty text, which lists the rows again.
        dialog.press(Qt::Key_Backspace);
        EXPECT_TRUE(listed(dialog).isEmpty());
        dialog.press(Qt::Key_Backspace);
        EXPECT_FALSE(dialog.find<QTreeWidget>("lstSearch").isHidden());
        dialog.press(Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        return window.result();
    });
    search.Execute();
    EXPECT_EQ(search.ReturnStatus(), "False");
    EXPECT_EQ(search.Returnvalue(), "0");
    EXPECT_EQ(errors(), 0);

    // F4 right after opening, and a pick of a row whose return value is blank.
    db().exec("INSERT INTO tst_Item (Code, Name, Flag) VALUES (NULL, 'Blank code', 0)");
    // Replaces the script for the windows opened from here on; the same modals object goes on
    // serving the later Execute calls.
    modals.setHandler([&](QDialog& window) {
        FormDriver dialog(window);
        dialog.press(Qt::Key_F4);
        return window.result();
    });
    search.Execute();
    EXPECT_EQ(search.ReturnStatus(), "False");
    EXPECT_EQ(search.Returnvalue(), "0");
    modals.setHandler([&](QDialog& window) {
        FormDriver dialog(window);
        dialog.type("txtSearch", "blank");
        auto& list = dialog.find<QTreeWidget>("lstSearch");
        EXPECT_EQ(list.topLevelItemCount(), 1);
        // The signal is emitted directly instead of simulating the mouse. The picked row has a
        // name but a NULL code, so the window closes as for a pick, while the caller is told that
        // nothing was chosen.
        emit list.itemDoubleClicked(list.topLevelItem(0), 1);
        EXPECT_FALSE(window.isVisible());
        return window.result();
    });
    search.Execute();
    EXPECT_EQ(search.ReturnStatus(), "False");
    EXPECT_EQ(search.Returnvalue(), "0");
}

// A list with no entries at all says so when nothing was typed: no text to type less of.
TEST_F(OnecolSearchTest, AnEmptyListWithNothingTypedSaysTheListIsEmpty) {
    TERVIAN_REQUIRE_ENGINE();
    // Removes the row without a name as well, so the table is really empty.
    db().exec("DELETE FROM tst_Item");
    clsOnecolSearch search;
    setUp(search);
    QString shown;
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        EXPECT_TRUE(dialog.find<QTreeWidget>("lstSearch").isHidden());
        // Reads the label only while it is visible. A hidden label that already held the right
        // text would otherwise pass the check made after Execute.
        shown = dialog.find<QLabel>("lblNothing").isHidden() ? QString() : dialog.find<QLabel>("lblNothing").text();
        dialog.type("txtSearch", "ab");
        EXPECT_EQ(dialog.find<QLabel>("lblNothing").text(), masters::frmSearch::NothingMatches);
        dialog.press(Qt::Key_Escape);
        return window.result();
    });
    search.Execute();
    EXPECT_EQ(shown, masters::frmSearch::NothingListed);
    EXPECT_EQ(search.ReturnStatus(), "False");
}

// Each case leaves out a setting and expects one message and no window. The checks run in the
// order connection, return field, search field, table, and stop at the first gap: the third case
// lacks both search field and table but is told only about the search field. A field of blanks
// counts as missing.
TEST_F(OnecolSearchTest, MissingSettingsAreNamedAndNoWindowOpens) {
    TERVIAN_REQUIRE_ENGINE();
    const struct {
        const char* returnField;
        const char* searchField;
        const char* table;
        bool connection;
        const char* message;
    } cases[] = {
        {"Code", "Name", "tst_Item", false, " Connection parameter is missing"},
        {"  ", "Name", "tst_Item", true, " Returnfield parameter is missing"},
        {"Code", "", "", true, " Searchfield parameter is missing"},  // only the first missing one
        {"Code", "Name", " ", true, " Tablename parameter is missing"},
    };
    // A search refused for missing settings sets the status to "False" but leaves the earlier
    // value standing, unlike a cancelled window, which resets it to "0". Callers therefore have to
    // look at the status first.
    masters::onecolSearchState() = {true, true, "42"};  // a previous search picked 42
    for (const auto& c : cases) {
        ScriptedMessages messages;
        ScriptedModals modals;
        std::unique_ptr<db::Database> connection;
        // ConnectionString is not called in this test; what counts is whether the login context
        // holds a connection. The case without one moves it out into a local owner for the length
        // of the search.
        if (!c.connection)
            connection = std::move(runtime::loginContext().DbConn);
        clsOnecolSearch search;
        search.Returnfield(c.returnField);
        search.SearchField(c.searchField);
        search.Tablename(c.table);
        search.Execute();
        // Put back before the checks below: a failing ASSERT leaves the test at once, and the
        // local owner would then destroy the connection that the login context should still have.
        if (connection)
            runtime::loginContext().DbConn = std::move(connection);
        ASSERT_EQ(messages.shown().size(), 1u) << c.message;
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(messages.last().title, "Search");
        EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Information);
        EXPECT_TRUE(modals.shown().isEmpty()) << c.message;
        EXPECT_EQ(search.ReturnStatus(), "False") << c.message;
        EXPECT_EQ(search.Returnvalue(), "42") << c.message;
    }
}

// Whatever the user types is only ever a value: quotes, statement ends and comment
// marks find nothing and change nothing.
TEST_F(OnecolSearchTest, TypedQuotesAndStatementTextAreSearchedAsText) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        // Each case gives the text typed, the text the box then shows, and the codes listed. "o'b"
        // turns into "o`b" and so finds O`Brien. "_b" means one character followed by b, which
        // fits the four names in Ab but not O`Brien, whose second character is the backquote.
        // "100%" matches the stored "100% Pure" because the wildcard stands for the rest of the
        // name.
        const struct {
            const char* typed;
            const char* shown;
            Values found;
        } cases[] = {
            {"o'b", "o`b", {"7"}},  // an apostrophe becomes a backquote
            {"x' OR '1'='1", "x` OR `1`=`1", {}},
            {"\"; DELETE FROM tst_Item; --", "\"; DELETE FROM tst_Item; --", {}},
            {"a'; DROP TABLE tst_Item --", "a`; DROP TABLE tst_Item --", {}},
            {"--", "--", {}},
            // A typed percent sign or underscore is a wildcard, yet still a bound value.
            {"%", "%", {"1", "2", "3", "4", "5", "7", "8"}},
            {"100%", "100%", {"8"}},
            {"_b", "_b", {"1", "2", "3", "4"}},
            {"%lane", "%lane", {"4"}},
        };
        for (const auto& c : cases) {
            dialog.type("txtSearch", c.typed);
            EXPECT_EQ(dialog.text("txtSearch"), c.shown) << c.typed;
            EXPECT_EQ(listed(dialog), c.found) << c.typed;
        }
        dialog.press(Qt::Key_Escape);
        return window.result();
    });
    clsOnecolSearch search;
    setUp(search);
    search.Execute();

    // A caller's text (or a pasted one) may still hold an apostrophe: it is a value too.
    db().exec("INSERT INTO tst_Item (Code, Name, Flag) VALUES (9, ?, 0)", {"D'Souza"});
    // One entry for each window opened, in the order of the Execute calls below.
    QList<Values> opened;
    modals.setHandler([&](QDialog& window) {
        FormDriver dialog(window);
        opened << listed(dialog);
        dialog.press(Qt::Key_Escape);
        return window.result();
    });
    // Text given through SearchValue keeps its apostrophe, whereas typed text has it replaced.
    // "d's" therefore finds D'Souza under code 9, and the two longer texts find nothing.
    for (const char* given : {"d's", "x'); DELETE FROM tst_Item; --", "' OR 1=1 --"}) {
        search.SearchValue(given);
        search.Execute();
    }
    EXPECT_EQ(opened, QList<Values>({{"9"}, {}, {}}));
    // The eight rows of the fixture and D'Souza: the statement text in the searches removed
    // nothing.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tst_Item").toInt(), 9);
    EXPECT_EQ(errors(), 0);
    EXPECT_TRUE(messages.shown().empty());
}

// The list reloads on every key, so the prefix test must be one an index on
// UPPER(field) can serve.
TEST_F(OnecolSearchTest, PrefixSearchUsesTheUpperCaseIndex) {
    TERVIAN_REQUIRE_ENGINE();
    if (db().engine() != db::Engine::Sqlite)
        GTEST_SKIP() << "the planner of a tiny PostgreSQL table scans it whatever the index";
    runtime::SearchSettings settings;
    settings.returnField = "Code";
    settings.searchField = "Name";
    settings.table = "tst_Item";
    settings.searchText = "ab";
    // Builds the statement without opening a window, so its plan can be examined on its own.
    const db::Condition statement = masters::onecolSearchStatement(db(), settings, true);
    // Column 3 of SQLite's query plan holds the readable detail, which names the index whenever
    // the planner chose one.
    QSqlQuery plan = db().exec("EXPLAIN QUERY PLAN " + statement.sql, statement.values);
    QString text;
    while (plan.next())
        text += plan.value(3).toString() + "\n";
    EXPECT_TRUE(text.contains("ix_tst_item_name")) << text.toStdString();
}

// Used to stop at 1,000 rows: the list now fetches the next rows as it scrolls, and
// rows whose names tie are each listed once.
TEST_F(OnecolSearchTest, TheListFetchesRowsAsItScrollsWithoutACap) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    // Codes start at 100 to stay clear of the fixture's rows. The count is two full pages and 50
    // more, and the names alternate between "Same" and "SAME", which are equal once case is
    // ignored. Both page ends thus fall in the middle of a tie, where a paging order without a
    // tie-breaker could repeat or skip rows.
    for (int code = 100; code < 100 + 2 * masters::OnecolSearchPageRows + 50; ++code)
        db().exec("INSERT INTO tst_Item (Code, Name, Flag) VALUES (?, ?, 0)", {code, code % 2 ? "Same" : "SAME"});
    const int total = 2 * masters::OnecolSearchPageRows + 50;
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        dialog.type("txtSearch", "sa");
        auto& list = dialog.find<QTreeWidget>("lstSearch");
        EXPECT_EQ(list.topLevelItemCount(), masters::OnecolSearchPageRows);
        // Moving the selection to the last loaded row fetches the second page at once, with no
        // event loop turn in between.
        list.setCurrentItem(list.topLevelItem(list.topLevelItemCount() - 1));  // the selection reaches the end
        EXPECT_EQ(list.topLevelItemCount(), 2 * masters::OnecolSearchPageRows);
        // Lets the list lay out the rows just added, so that scrolling goes to the new end and not
        // to the former one.
        QApplication::processEvents();
        list.scrollToBottom();  // the list scrolls to its end
        QApplication::processEvents();
        EXPECT_EQ(list.topLevelItemCount(), total);
        // The count alone would not notice one row listed twice and another left out; the number
        // of different codes would then fall below the total.
        EXPECT_EQ(listed(dialog).size(), total);  // every row once
        dialog.press(Qt::Key_Escape);
        return window.result();
    });
    clsOnecolSearch search;
    setUp(search);
    search.Execute();
    EXPECT_EQ(errors(), 0);
}

// Three searches in a row show how long an extra condition lives: it applies to the Execute it was
// given for and is cleared with its values afterwards.
TEST_F(OnecolSearchTest, ExtraConditionBindsItsValuesAndServesOneSearch) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    QList<Values> seen;
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        seen << listed(dialog);
        dialog.press(Qt::Key_Escape);
        return window.result();
    });
    clsOnecolSearch first;
    setUp(first);
    first.IsMulticondition(true);
    // Flag 1 leaves codes 1, 3, 5 and 6. Baker (5) is excluded by the second test, and the row
    // without a name (6) is not listed, so 1 and 3 remain. The values go to the question marks in
    // order.
    first.MulticonditionValue(" and Flag = ? and Name <> ?", {1, "Baker"});
    first.Execute();
    EXPECT_TRUE(runtime::searchSettings().extraCondition.isEmpty());
    EXPECT_TRUE(runtime::searchSettings().extraValues.isEmpty());

    // Another caller that sets no condition gets none, though the flag is still on.
    clsOnecolSearch second;
    setUp(second);
    second.Execute();

    // With the flag off a condition given beforehand is dropped.
    clsOnecolSearch third;
    setUp(third);
    third.IsMulticondition(false);
    third.MulticonditionValue(" and Flag = ?", {1});
    third.Execute();

    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0], Values({"1", "3"}));
    EXPECT_EQ(seen[1], Values({"1", "2", "3", "4", "5", "7", "8"}));
    EXPECT_EQ(seen[2], seen[1]);
    EXPECT_EQ(errors(), 0);
}

// The join yields four rows: code 1 once for each of its three visits, and code 3 once. Grouping
// by code and name brings them down to two.
TEST_F(OnecolSearchTest, GroupByListsRepeatedPairsOnce) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    db().exec("CREATE TABLE tst_Visit (Code INTEGER, VisitDate DATE)");
    for (int day = 1; day <= 3; ++day)
        db().exec("INSERT INTO tst_Visit (Code, VisitDate) VALUES (1, ?)", {QDate(2024, 5, day)});
    db().exec("INSERT INTO tst_Visit (Code, VisitDate) VALUES (3, ?)", {QDate(2024, 5, 2)});
    int rows = 0;
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        // Counted separately because listed() returns a set and would hide a pair that appears
        // more than once.
        rows = dialog.find<QTreeWidget>("lstSearch").topLevelItemCount();
        EXPECT_EQ(listed(dialog), Values({"1", "3"}));
        dialog.press(Qt::Key_Escape);
        return window.result();
    });
    clsOnecolSearch search;
    setUp(search, "tst_Item i INNER JOIN tst_Visit v ON v.Code = i.Code");
    // Replaces the plain names from setUp. Both joined tables have a Code column, so an
    // unqualified one would be ambiguous.
    search.Returnfield("i.Code");
    search.SearchField("i.Name");
    search.IsMulticondition(true);
    search.MulticonditionValue(" and v.VisitDate >= ?", {QDate(2024, 5, 1)});
    runtime::searchSettings().groupBy = "i.Code, i.Name";
    search.Execute();
    EXPECT_EQ(rows, 2);
    runtime::searchSettings().groupBy.clear();
}

// Up leaves the list only from its first row. The steps go box, row 0, row 1, back to row 0 with
// the focus still in the list, and then to the box.
TEST_F(OnecolSearchTest, UpOnTheFirstValueReturnsToTheBox) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        dialog.type("txtSearch", "ab");
        auto& list = dialog.find<QTreeWidget>("lstSearch");
        dialog.press(Qt::Key_Down);  // Down moves into the list
        EXPECT_EQ(dialog.focused(), &list);
        dialog.press(Qt::Key_Down);  // a later row: Up only moves the selection
        EXPECT_EQ(list.currentItem(), list.topLevelItem(1));
        dialog.press(Qt::Key_Up);
        EXPECT_EQ(dialog.focused(), &list);
        dialog.press(Qt::Key_Up);  // now on the first row
        EXPECT_EQ(dialog.focused()->objectName(), "txtSearch");
        dialog.press(Qt::Key_Escape);
        return window.result();
    });
    clsOnecolSearch search;
    setUp(search);
    search.Execute();
    EXPECT_EQ(search.ReturnStatus(), "False");
}

// Names reach the statement text, so the search refuses anything but names there;
// the refusal is logged and the window stays usable.
TEST_F(OnecolSearchTest, BadNamesOrUnpairedValuesAreRefusedAndLogged) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    // Statement text behind a name, a question mark without a value, a second statement in the
    // condition, and a well-formed column name that the table does not have. Each has to end in an
    // empty list and one log entry.
    const struct {
        const char* returnField;
        const char* searchField;
        const char* condition;
        QVariantList values;
    } cases[] = {
        {"Code", "Name; DELETE FROM tst_Item", "", {}},
        {"Code FROM tst_Item --", "Name", "", {}},
        {"Code", "Name", " and Flag = ?", {}},
        {"Code", "Name", " and Flag = 1; DELETE FROM tst_Item", {}},
        {"Code", "NoSuchColumn", "", {}},
    };
    // Starts at a count no list can have, so the first case passes only if a window really opened.
    int shownRows = -1;
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        shownRows = dialog.find<QTreeWidget>("lstSearch").topLevelItemCount();
        dialog.press(Qt::Key_Escape);
        return window.result();
    });
    for (const auto& c : cases) {
        // Emptied for each case, so that the single entry expected below belongs to this case and
        // not to an earlier one.
        db().exec("DELETE FROM ERRENTRY");
        clsOnecolSearch search;
        setUp(search);
        search.Returnfield(c.returnField);
        search.SearchField(c.searchField);
        search.IsMulticondition(true);
        search.MulticonditionValue(c.condition, c.values);
        search.Execute();
        EXPECT_EQ(shownRows, 0) << c.searchField << c.condition;
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'frmSearch' AND ModuleName = 'fnLoad'")
                      .toInt(),
                  1)
            << c.returnField << " " << c.searchField << c.condition;
        EXPECT_EQ(search.ReturnStatus(), "False");
    }
    // All eight rows of the fixture are still there, including the one without a name.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tst_Item").toInt(), 8);
}

// The shared settings are the ones CheckEntry_Exist reads.
TEST_F(OnecolSearchTest, CheckEntryExistSeesTheSettersValues) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    clsOnecolSearch search;
    setUp(search);
    search.SearchValue("bak");
    EXPECT_TRUE(runtime::CheckEntry_Exist());
    search.SearchValue("zz");
    EXPECT_FALSE(runtime::CheckEntry_Exist());
    EXPECT_TRUE(runtime::searchSettings().table.isEmpty());
}
