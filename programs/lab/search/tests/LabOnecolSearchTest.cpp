/*
 * Drives the one-column search from its settings to its answer. The dialog tests fill a
 * LabclsOnecolSearch, script through modals what happens while its dialog is open, call Execute()
 * and then check the status and value it returns. The settings also live in
 * runtime::searchSettings() and the extra clause in labSearchCondition(), so some checks read or
 * alter that shared state directly. The last test calls the statement builder alone, without the
 * database fixture.
 */
#include "programs/lab/search/LabOnecolSearch.h"
#include "programs/lab/search/tests/LabSearchFixture.h"

#include "runtime/Errors.h"
#include "testing/TestMain.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::lab;
using lab::testing::LabSearchTest;
namespace tt = tervian::testing;

namespace {

using LabOnecolSearchTest = LabSearchTest;

// Gives each row as "code=name", the returned field before the searched one, in the order shown.
QStringList names(const QDialog& dialog) {
    const auto* list = dialog.findChild<QTreeWidget*>("lstSearch");
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0) + "=" + list->topLevelItem(i)->text(1);
    return out;
}

LabclsOnecolSearch testSearch() {
    LabclsOnecolSearch search;
    search.ConnectionString(runtime::dbConn());
    search.Tablename("LAB_TestMaster");
    search.SearchField("testname");
    search.Returnfield("testcode");
    search.IsMulticondition(false);
    return search;
}

TEST_F(LabOnecolSearchTest, ExtraConditionWithItsValuesAndOrdering) {
    // Of the names that begin with "gl", 10 and 40 are excluded by code and GLUTEN is inactive, so
    // 41 and 11 remain. "gl%" then fits only the excluded 40, hence the empty entry, and "gl_"
    // only 41; as wildcards both would also bring 11.
    run("INSERT INTO LAB_TestMaster (TestCode, TestName, DeptNo, SampleNo) VALUES (40, 'GL%X', 1, 1), (41, 'GL_Y', 1, 1)");
    LabclsOnecolSearch search = testSearch();
    search.SearchValue("gl");
    search.wherecondtion("and testcode NOT IN (?, ?) and Activeflag = ?", {10, 40, 1}, "testcode DESC");
    QStringList seen;
    modals.setHandler([&](QDialog& dialog) {
        tt::FormDriver driver(dialog);
        EXPECT_EQ(dialog.windowTitle(), "Search details");
        seen << names(dialog).join(",");
        driver.type("txtSearch", "gl%");
        seen << names(dialog).join(",");
        driver.type("txtSearch", "gl_");
        seen << names(dialog).join(",");
        driver.type("txtSearch", "GLO");
        driver.press(Qt::Key_Down);
        driver.press(Qt::Key_Return);
        return int(QDialog::Accepted);
    });
    search.Execute();
    EXPECT_EQ(seen, QStringList({"41=GL_Y,11=GLOBULIN", "", "41=GL_Y"}))
        << "the caller's order, its values bound, \"%\" and \"_\" plain";
    EXPECT_EQ(search.ReturnStatus(), "True");
    EXPECT_EQ(search.Returnvalue(), "11");
    EXPECT_TRUE(labSearchCondition().condition.isEmpty()) << "a pick empties the extra clause";
}

TEST_F(LabOnecolSearchTest, EscapeAndTheApostropheAndMissingSettings) {
    LabclsOnecolSearch search = testSearch();
    search.SearchValue("");
    search.wherecondtion("  ");
    modals.setHandler([&](QDialog& dialog) {
        tt::FormDriver driver(dialog);
        // Seven is every test of the fixture, the inactive GLUTEN included, as no clause filters
        // by Activeflag here.
        EXPECT_EQ(names(dialog).size(), 7) << "blanks add nothing; ordered by name";
        EXPECT_EQ(names(dialog).first(), "30=CHEST PA");
        driver.type("txtSearch", "o'b");
        EXPECT_EQ(driver.text("txtSearch"), "o`b");
        driver.press(Qt::Key_Escape);
        return int(QDialog::Rejected);
    });
    search.Execute();
    EXPECT_EQ(search.ReturnStatus(), "False");
    EXPECT_EQ(search.Returnvalue(), "0");
    EXPECT_EQ(runtime::searchSettings().searchText, "o`b");

    // Table and search field are both emptied, yet a single message is expected. The count of
    // shown dialogs stays at 1, the one from the first Execute().
    runtime::searchSettings().table.clear();
    runtime::searchSettings().searchField.clear();
    modals.setHandler({});
    search.Execute();
    EXPECT_EQ(messages.texts(), QStringList({" Searchfield parameter is missing"}));
    EXPECT_EQ(search.ReturnStatus(), "False");
    EXPECT_TRUE(modals.shown().size() == 1) << "no dialog without its settings";
}

TEST(LabOnecolStatement, CodeTextIsChecked) {
    runtime::SearchSettings settings;
    settings.table = "LAB_TestMaster";
    settings.searchField = "testname";
    settings.returnField = "testcode";
    // The valid case shows that the settings themselves pass, so a throw below comes from the
    // extra clause.
    EXPECT_NO_THROW(labOnecolStatement(settings, {"and testcode > ?", {1}, "testname, testcode DESC"}));
    const LabSearchCondition bad[] = {
        {"and testcode > ?", {}, {}},              // a placeholder without its value
        {"and 1=1; DELETE FROM Adm_user", {}, {}},  // a second statement
        {{}, {}, "testname; --"},                   // an ordering that is not columns
    };
    for (const LabSearchCondition& extra : bad)
        EXPECT_THROW(labOnecolStatement(settings, extra), runtime::AppError) << extra.condition.toStdString() << extra.orderBy.toStdString();
}

}  // namespace
