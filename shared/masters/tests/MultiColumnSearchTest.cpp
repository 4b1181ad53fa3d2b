/*
 * Drives the search dialog frmSearch1 against a small person table and checks what its grid shows
 * and what it hands back. The settings object from multiSearchSettings() carries data both ways:
 * table, columns and condition go in, and the picked code, id and name come out. SetUp() therefore
 * fills it before a test opens the form. run() puts text in the boxes and opens the form modally,
 * and the test's script then works the open window through a FormDriver. A setting changed inside
 * a script takes effect at the next search.
 */
#include "shared/masters/MultiColumnSearch.h"

#include "platform/ui/Modal.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace tervian;
using masters::frmSearch1;
using masters::multiSearchSettings;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedMessages;
using tervian::testing::ScriptedModals;

namespace {

class MultiColumnSearchTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // The settings object is shared and outlives a form, so a pick or column left by an
        // earlier test must be wiped before the new values go in.
        multiSearchSettings() = {};
        db().exec("CREATE TABLE tst_Person (Code INTEGER, LoginName VARCHAR(20), FullName VARCHAR(50), Ref VARCHAR(10))");
        const struct {
            int code;
            const char* login;
            const char* name;
        } rows[] = {{1, "ADMIN", "Administrator"},   {2, "ann", "Ann O'Neil"},     {3, "ANDREW", "Andrew Mac Lean"},
                    {4, "bob", "Bob Anders"},        {5, "ohara", "Scarlett O'Hara"}, {6, "x_y", "Under Score"},
                    {7, "pct", "  100% Sure  "},     {8, "and", "sandy Banks"}};
        // Ref becomes A1 to A8, following the code, which gives the descending-column test a known
        // order.
        for (const auto& r : rows)
            db().exec("INSERT INTO tst_Person VALUES (?, ?, ?, ?)", {r.code, r.login, r.name, QString("A%1").arg(r.code)});
        auto& s = multiSearchSettings();
        s.MultiSearchTable = "tst_Person";
        s.MultiSearchCodeField = "Code";
        s.MultiSearchIdField = "LoginName";
        s.MultiSearchNameField = "FullName";
        // Keeps ADMIN out of each search, so an unfiltered grid shows 7 of the 8 rows.
        s.MultiSearchCondition = "Code <> 1";
    }

    // Reads a grid column from top to bottom, so comparisons check order as well as content.
    // Column 1 holds the id and column 2 the name. Each cell must have an item, since its pointer
    // is used unchecked.
    static QStringList column(FormDriver& form, int c) {
        auto& grid = form.find<QTableWidget>("grdSearch");
        QStringList values;
        for (int r = 0; r < grid.rowCount(); ++r)
            values << grid.item(r, c)->text();
        return values;
    }

    // Shows the form with the boxes filled as a caller would, and drives it.
    static void run(const QString& id, const QString& name, const std::function<void(FormDriver&, QDialog&)>& drive) {
        // Must be in place before Modal::exec and live until it returns, because the script runs
        // during that call. The window's own result is passed on as the result of the modal call.
        ScriptedModals modals([&](QDialog& window) {
            FormDriver form(window);
            drive(form, window);
            return window.result();
        });
        frmSearch1 form;
        // The boxes are filled before the form is shown, since the first search and the first
        // focus depend on their text.
        form.txtId()->setText(id);
        form.txtName()->setText(name);
        ui::Modal::exec(form);
        // Exactly one modal window may have opened; a second one from within the form would fail
        // here.
        EXPECT_EQ(modals.shown(), QStringList({"frmSearch1"}));
    }

    int errors() { return db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(); }
};

}  // namespace

TEST_F(MultiColumnSearchTest, FindsByPrefixOrSubstringWithoutRegardToCase) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    run("", "", [&](FormDriver& form, QDialog&) {
        EXPECT_EQ(form.find<QWidget>("grdSearch").window()->windowTitle(), "Search");
        EXPECT_TRUE(form.find<QRadioButton>("optStandard").isChecked());
        EXPECT_EQ(form.focused()->objectName(), "txtId");
        // Everything the fixed condition allows, by the id column.
        EXPECT_EQ(column(form, 1), QStringList({"ANDREW", "and", "ann", "bob", "ohara", "pct", "x_y"}));

        // Matching ignores case but the order by id does not: capitals come first, so ANDREW
        // stands before and. The advanced cases match inside the text, as "and" does in Bob Anders
        // and sandy Banks.
        const struct {
            const char* box;
            bool advanced;
            const char* typed;
            const char* shown;  // what the box holds afterwards
            QStringList logins;
        } cases[] = {
            {"txtId", false, "an", "AN", {"ANDREW", "and", "ann"}},
            {"txtId", true, "b", "B", {"bob"}},
            {"txtName", false, "ann o'", "ANN O", {"ann"}},     // the apostrophe never reaches the box
            {"txtName", true, "mac l", "MAC L", {"ANDREW"}},   // a blank inside the text
            {"txtName", true, "and", "AND", {"ANDREW", "bob", "and"}},  // ordered by the name column
            {"txtName", true, "0%", "0%", {"pct"}},             // % and _ match only themselves
            {"txtId", true, "_", "_", {"x_y"}},
            {"txtId", false, "zz", "ZZ", {}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.box) + " " + c.typed);
            // The method is set before typing, so the search that the typing starts already uses
            // it.
            form.find<QRadioButton>(c.advanced ? "optAdvanced" : "optStandard").setChecked(true);
            // Both boxes are emptied, so text from the case before cannot take part in this
            // search.
            form.find<QLineEdit>("txtId").clear();
            form.find<QLineEdit>("txtName").clear();
            form.type(c.box, c.typed);
            EXPECT_EQ(form.text(c.box), c.shown);
            // The empty list for zz shows that a search without matches clears the grid and does
            // not leave the former rows.
            EXPECT_EQ(column(form, 1), c.logins);
        }
        // Switching the method searches the box again.
        form.find<QLineEdit>("txtId").clear();
        // The last case left the standard method on, so this finds only names that begin with
        // "an": Andrew Mac Lean and Ann O'Neil.
        form.type("txtName", "an");
        EXPECT_EQ(column(form, 1), QStringList({"ANDREW", "ann"}));
        form.click("optAdvanced");
        EXPECT_EQ(column(form, 1), QStringList({"ANDREW", "ann", "bob", "and"}));
        // The click must not leave the focus on the radio button, so that typing can go on in the
        // box that was searched.
        EXPECT_EQ(form.focused()->objectName(), "txtName");
    });
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(errors(), 0);
}

TEST_F(MultiColumnSearchTest, OpensOnTheCallersTextAndOrdersByTheDescendingColumn) {
    TERVIAN_REQUIRE_ENGINE();
    // Text in both boxes: the id box alone decides.
    run("a", "Sc", [&](FormDriver& form, QDialog&) {
        // "Sc" would have found Scarlett O'Hara, whose login is ohara; her absence shows that the
        // name box was not used. ADMIN also begins with a, but the condition holds it back.
        EXPECT_EQ(column(form, 1), QStringList({"ANDREW", "and", "ann"}));
        EXPECT_EQ(form.focused()->objectName(), "txtId");
        form.press(Qt::Key_Escape);
    });
    // Text only in the name box, with mixed case: still ordered by the id column at first.
    auto& s = multiSearchSettings();
    // Lifts the condition for the next form, so the search with empty boxes can list Administrator
    // too.
    s.MultiSearchCondition.clear();
    s.MultiSearchDescField = "Ref";
    run("", "aN", [&](FormDriver& form, QDialog&) {
        EXPECT_EQ(column(form, 1), QStringList({"ANDREW", "ann"}));
        EXPECT_EQ(form.focused()->objectName(), "txtName");
        // The cursor stands after the two letters, so the D pressed next makes AND, which leaves
        // only Andrew Mac Lean.
        EXPECT_EQ(form.find<QLineEdit>("txtName").cursorPosition(), 2);
        // A name-box search: by name, then the descending column.
        form.press(Qt::Key_D);
        EXPECT_EQ(column(form, 1), QStringList({"ANDREW"}));
        form.click("cmdClear");
        EXPECT_EQ(form.text("txtName"), "");
        EXPECT_EQ(column(form, 1), QStringList({"ANDREW"}));  // the grid waits for the next search
        form.focus("txtName");
        form.press(Qt::Key_F2);  // both boxes empty: by the descending column alone
        // Ref runs from A8 down to A1, so sandy Banks with code 8 comes first and Administrator
        // with code 1 last.
        EXPECT_EQ(column(form, 2).first(), "sandy Banks");
        EXPECT_EQ(column(form, 2).last(), "Administrator");
        form.press(Qt::Key_Escape);
    });
}

TEST_F(MultiColumnSearchTest, MovesThroughTheGridAndReturnsThePickedRow) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    db().exec("DELETE FROM tst_Person");
    // The number is padded to two digits, so the order by id is the numeric order and grid row 7
    // is U07 with code 107. The names get blanks at both ends to show that the pick trims them.
    for (int i = 0; i < 30; ++i)
        db().exec("INSERT INTO tst_Person VALUES (?, ?, ?, NULL)", {100 + i, QString("U%1").arg(i, 2, 10, QChar('0')),
                                                                   QString(" Person %1 ").arg(i)});
    multiSearchSettings().MultiSearchCondition.clear();
    run("", "", [&](FormDriver& form, QDialog&) {
        auto& grid = form.find<QTableWidget>("grdSearch");
        // A page is 20 rows: 9 goes to 29, while 10 would pass the last row, 29, and stays. Page
        // Up takes 21 to 1 and leaves 20 alone. The single steps wrap round at both ends.
        const struct {
            int from;
            int key;
            int to;
        } moves[] = {{9, Qt::Key_PageDown, 29}, {10, Qt::Key_PageDown, 10}, {20, Qt::Key_PageUp, 20},
                     {21, Qt::Key_PageUp, 1},   {29, Qt::Key_Down, 0},      {0, Qt::Key_Up, 29},
                     {5, Qt::Key_Down, 6},      {5, Qt::Key_Up, 4}};
        for (const auto& m : moves) {
            SCOPED_TRACE(m.from);
            grid.setCurrentCell(m.from, 1);
            // The keys go to the text box, not the grid, so the form itself has to move the grid's
            // row.
            form.focus("txtId");
            form.press(m.key);
            EXPECT_EQ(grid.currentRow(), m.to);
        }
        grid.setCurrentCell(7, 1);
        form.press(Qt::Key_Return);
    });
    // A reference, not a copy: the checks after the later runs read what those runs stored.
    const auto& s = multiSearchSettings();
    EXPECT_EQ(s.MultiSearchCode, 107);
    EXPECT_EQ(s.MultiSearchCodeText, "");
    EXPECT_EQ(s.MultiSearchIdText, "U07");
    EXPECT_EQ(s.MultiSearchNameText, "Person 7");

    // A code taken as text comes back only as text; a double-click picks too.
    multiSearchSettings().MultiSearchCodeAsText = true;
    // The code column now holds text, and the blanks stored around A12 must be gone from the
    // returned value.
    multiSearchSettings().MultiSearchCodeField = "Ref";
    db().exec("UPDATE tst_Person SET Ref = ' A12 '");
    run("U2", "", [&](FormDriver& form, QDialog&) {
        auto& grid = form.find<QTableWidget>("grdSearch");
        // Row 0 is U20, the first of the ten logins that begin with U2.
        emit grid.cellDoubleClicked(0, 1);
    });
    EXPECT_EQ(s.MultiSearchCodeText, "A12");
    // The 107 of the earlier pick must not survive beside a code returned as text.
    EXPECT_EQ(s.MultiSearchCode, 0);
    EXPECT_EQ(s.MultiSearchIdText, "U20");
    // The same cell as a number: it begins with none, so nothing was picked.
    multiSearchSettings().MultiSearchCodeAsText = false;
    run("U2", "", [&](FormDriver& form, QDialog&) { form.click("cmdOk"); });
    // With a numeric code, 0 is the caller's sign that there was no pick. The id text cannot serve
    // for that, as it reads U20 here.
    EXPECT_EQ(s.MultiSearchCode, 0);
    EXPECT_EQ(s.MultiSearchIdText, "U20");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MultiColumnSearchTest, EndsWithoutAPickAndKeepsTheGridOnErrors) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    auto& s = multiSearchSettings();
    const struct {
        const char* name;
        std::function<void(FormDriver&, QDialog&)> end;
    } endings[] = {
        {"cancel", [](FormDriver& form, QDialog&) { form.click("cmdCancel"); }},
        {"esc", [](FormDriver& form, QDialog&) { form.press(Qt::Key_Escape); }},
        {"close box", [](FormDriver&, QDialog& window) { window.close(); }},
        {"ok on an empty grid",
         [](FormDriver& form, QDialog&) {
             // No login begins with zz, so Return finds an empty grid: it must still close the
             // form, but without a pick.
             form.type("txtId", "zz");
             form.press(Qt::Key_Return);
         }},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.name);
        // Old values are planted first, so the checks pass only if the form clears all four
        // results when it ends without a pick.
        s.MultiSearchCode = 9;
        s.MultiSearchIdText = s.MultiSearchNameText = s.MultiSearchCodeText = "old";
        run("", "", [&](FormDriver& form, QDialog& window) {
            e.end(form, window);
            // Checked inside the script, so it is the ending itself that must have closed the
            // window.
            EXPECT_FALSE(window.isVisible());
        });
        EXPECT_EQ(s.MultiSearchCode, 0);
        EXPECT_EQ(s.MultiSearchIdText, "");
        EXPECT_EQ(s.MultiSearchNameText, "");
        EXPECT_EQ(s.MultiSearchCodeText, "");
    }
    EXPECT_TRUE(messages.shown().empty());

    run("", "", [&](FormDriver& form, QDialog&) {
        EXPECT_EQ(column(form, 1).size(), 7);
        // A statement the database refuses is logged; the grid keeps its rows.
        s.MultiSearchNameField = "NoSuchColumn";
        // Typing starts a search with the unknown column. Its failure must leave the 7 rows in the
        // grid and add one row to ERRENTRY.
        form.type("txtName", "a");
        EXPECT_EQ(column(form, 1).size(), 7);
        EXPECT_EQ(errors(), 1);
        EXPECT_EQ(db().scalar("SELECT FormName FROM ERRENTRY").toString(), "frmSearch1");
        // A blank or unusable setting: the message, and the grid as it was.
        for (const QString& table : {QString(" "), QString("tst_Person; DELETE FROM tst_Person")}) {
            // The valid column is put back, so the table name is the only bad setting in both
            // rounds.
            s.MultiSearchNameField = "FullName";
            s.MultiSearchTable = table;
            // Empties the record of messages, so the count of 1 belongs to this round alone.
            messages.clear();
            form.type("txtName", "a");
            ASSERT_EQ(messages.shown().size(), 1u);
            EXPECT_EQ(messages.last().text, " Error from Search Qry ");
            EXPECT_EQ(messages.last().title, "Search");
            EXPECT_EQ(column(form, 1).size(), 7);
        }
        form.press(Qt::Key_Escape);
    });
    // All 8 rows are still there, so the DELETE inside the second table name was not run.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM tst_Person").toInt(), 8);
}
