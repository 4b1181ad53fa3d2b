#include "libraries/simplesearch/ColumnCaption.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "libraries/simplesearch/FrmSearch.h"

#include "platform/db/Dialect.h"
#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>

using namespace tervian;
using simplesearch::clsSimpleSearch;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedMessages;
using tervian::testing::ScriptedModals;
using Answer = ui::Messages::Answer;

namespace {

const QString PatientQuery =
    QStringLiteral("SELECT Patientcode, Patientname, Lastname, Areacode, MobileNo FROM tst_Patient WHERE Activeflag = 1");

class SimpleSearchTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        db().exec("CREATE TABLE tst_Patient (Patientcode INTEGER, Patientname VARCHAR(50), Lastname VARCHAR(50),"
                  " Areacode INTEGER, MobileNo VARCHAR(15), Activeflag SMALLINT)");
        db().exec("CREATE INDEX ix_tst_patient_name ON tst_Patient (" + db::Dialect::caseKey("Patientname") + ")");
        const struct {
            int code;
            const char* name;
            const char* last;
            int area;
            int active;
        } rows[] = {{1, "Abraham", "Lincoln", 3, 1}, {2, "abel", "Cain", 4, 1},      {3, "ABBOT", "Costello", 3, 1},
                    {4, "Ab Lane", "Smith", 5, 1},   {5, "Baker", "Street", 3, 1},   {6, "O`Brien", "Pat", 4, 1},
                    {7, "D'Souza", "Ann", 4, 1},     {10, "Abigail", "Gone", 3, 0}, {11, "van Dyke", "Dick", 5, 1}};
        for (const auto& r : rows)
            db().exec("INSERT INTO tst_Patient VALUES (?, ?, ?, ?, ?, ?)",
                      {r.code, r.name, r.last, r.area, QString("98%1").arg(r.code), r.active});
        db().exec("INSERT INTO tst_Patient VALUES (12, NULL, 'Nameless', 3, NULL, 1)");
    }

    void patientSearch(clsSimpleSearch& search) {
        search.ConnectionString(runtime::dbConn());
        search.SearchQuery(PatientQuery);
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(2);
        search.LoadCriteria(" Patientcode, Patientname, Lastname,,MobileNo ");
        search.SearchTitle("Patient Search Wizard");
    }

    // The count label once the rows of the last list are counted (beside the window: the
    // event loop runs until the count has come, five seconds at most).
    static QString counted(FormDriver& dialog) {
        QElapsedTimer waited;
        waited.start();
        while (dialog.text("lblRecords").endsWith(": ") && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return dialog.text("lblRecords");
    }

    static QStringList column(FormDriver& dialog, int c) {
        auto& grid = dialog.find<QTableView>("FpsList");
        QStringList values;
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            values << grid.model()->index(r, c).data().toString();
        return values;
    }
};

}  // namespace

TEST_F(SimpleSearchTest, NarrowsCaseBlindByPrefixAndReturnsTheAcceptedRow) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        EXPECT_EQ(window.windowTitle(), "Search");
        EXPECT_EQ(dialog.text("lblSearchTitle"), "Patient Search Wizard");
        // The criteria read as the windows' captions; each keeps its column.
        EXPECT_EQ(dialog.text("CmbSearchCol"), "Patient Name");
        EXPECT_EQ(dialog.find<QComboBox>("CmbSearchCol").currentData().toString(), " Patientname");
        EXPECT_EQ(dialog.find<QComboBox>("CmbSearchCol").count(), 5);
        EXPECT_TRUE(dialog.find<QCheckBox>("ChkInstantSearch").isChecked());
        EXPECT_FALSE(dialog.find<QPushButton>("CmdSearch").isEnabled());
        EXPECT_EQ(dialog.focused()->objectName(), "TxtSearchValue");
        // The first list has no condition: the nameless row too, sorted without regard to
        // case; it stands where the engine's index keeps empty values.
        QStringList all({"Ab Lane", "ABBOT", "abel", "Abraham", "Baker", "D'Souza", "O`Brien", "van Dyke"});
        if (db().engine() == db::Engine::Sqlite)
            all.prepend("");
        else
            all.append("");
        EXPECT_EQ(column(dialog, 1), all);
        EXPECT_EQ(dialog.text("lblRecords"), "Total number of records : 9");

        dialog.type("TxtSearchValue", "ab");
        EXPECT_EQ(column(dialog, 1), QStringList({"Ab Lane", "ABBOT", "abel", "Abraham"}));
        dialog.type("TxtSearchValue", "ab ");  // a blank is part of the prefix
        EXPECT_EQ(column(dialog, 1), QStringList({"Ab Lane"}));
        dialog.type("TxtSearchValue", "VAN d");
        EXPECT_EQ(column(dialog, 1), QStringList({"van Dyke"}));
        dialog.type("TxtSearchValue", "o'");  // a typed apostrophe becomes a backquote
        EXPECT_EQ(dialog.text("TxtSearchValue"), "o`");
        EXPECT_EQ(column(dialog, 1), QStringList({"O`Brien"}));
        dialog.type("TxtSearchValue", "");
        // An empty search text lists the rows whose column is not null.
        EXPECT_EQ(column(dialog, 1).size(), 8);
        EXPECT_TRUE(messages.shown().empty());

        dialog.type("TxtSearchValue", "AB");
        dialog.press(Qt::Key_Down);
        EXPECT_EQ(dialog.focused()->objectName(), "FpsList");
        dialog.press(Qt::Key_Up);  // on the first row: back to the search text
        EXPECT_EQ(dialog.focused()->objectName(), "TxtSearchValue");
        dialog.press(Qt::Key_Down);
        dialog.press(Qt::Key_Down);
        dialog.press(Qt::Key_Return);
        EXPECT_FALSE(window.isVisible());
        return window.result();
    });
    clsSimpleSearch search;
    patientSearch(search);
    search.Execute();
    ASSERT_EQ(modals.shown(), QStringList({"FrmSearch"}));
    EXPECT_TRUE(search.Returnstatus());
    // Element 0 stays empty; then the query's first five columns, the blank item's too.
    EXPECT_EQ(search.Returnvalue(), QStringList({"", "3", "ABBOT", "Costello", "3", "983"}));
    EXPECT_EQ(search.Returnvalue(2), "ABBOT");
}

// The pages come from the search's own connection on PostgreSQL, save inside the caller's
// open transaction: there its unsaved rows are listed too; a row saved meanwhile by the
// window's connection is listed by the next key.
TEST_F(SimpleSearchTest, ListsTheCallersUnsavedRowsInItsTransactionAndRowsSavedMeanwhile) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    // The patient search opened, the steps run in it, and closed.
    const auto searching = [&](const std::function<void(FormDriver&)>& steps) {
        ScriptedModals modals([&](QDialog& window) {
            FormDriver dialog(window);
            steps(dialog);
            return int(QDialog::Rejected);
        });
        clsSimpleSearch search;
        patientSearch(search);
        search.Execute();
        EXPECT_EQ(modals.shown(), QStringList({"FrmSearch"}));
    };
    {
        db::Transaction unsaved(db());
        db().exec("INSERT INTO tst_Patient VALUES (13, 'Abner', 'Doubleday', 3, '9813', 1)");
        searching([&](FormDriver& dialog) {
            dialog.type("TxtSearchValue", "abn");
            EXPECT_EQ(column(dialog, 1), QStringList({"Abner"}));
        });
        unsaved.rollback();
    }
    searching([&](FormDriver& dialog) {
        dialog.type("TxtSearchValue", "abn");
        EXPECT_TRUE(column(dialog, 1).isEmpty());
        db().exec("INSERT INTO tst_Patient VALUES (14, 'Abner', 'Doubleday', 3, '9814', 1)");
        dialog.type("TxtSearchValue", "abne");
        EXPECT_EQ(column(dialog, 1), QStringList({"Abner"}));
    });
}

TEST_F(SimpleSearchTest, EscReturnsNothingAndNothingLeaksIntoTheNextSearch) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    clsSimpleSearch search;

    // A first search that hides columns, sets widths and accepts a row.
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        auto& grid = dialog.find<QTableView>("FpsList");
        EXPECT_TRUE(grid.isColumnHidden(0));
        EXPECT_FALSE(grid.isColumnHidden(1));
        EXPECT_TRUE(grid.isColumnHidden(2));
        dialog.click("CmbSelect");
        return window.result();
    });
    patientSearch(search);
    search.HideColumnNo("1, 3");
    search.ResizeColumnNo("2");
    search.ResizeColumnSize("50");
    search.Execute();
    EXPECT_TRUE(search.Returnstatus());
    // A hidden column is still returned: the first row's, the nameless patient's where
    // the engine's index keeps empty names first.
    EXPECT_EQ(search.Returnvalue(1), db().engine() == db::Engine::Sqlite ? "12" : "4");

    // The second search on the same object gives only a query and its columns.
    modals.setHandler([&](QDialog& window) {
        FormDriver dialog(window);
        auto& grid = dialog.find<QTableView>("FpsList");
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            EXPECT_FALSE(grid.isColumnHidden(c)) << c;
        EXPECT_EQ(dialog.text("lblSearchTitle"), "");
        EXPECT_FALSE(dialog.find<QCheckBox>("ChkInstantSearch").isChecked());
        EXPECT_TRUE(dialog.find<QPushButton>("CmdSearch").isEnabled());
        EXPECT_EQ(dialog.text("CmbSearchCol"), "Last Name");
        EXPECT_EQ(column(dialog, 2).first(), "Ann");
        // Instant search off: typing does not search, Enter does and moves into the grid.
        dialog.type("TxtSearchValue", "sm");
        EXPECT_EQ(column(dialog, 2).size(), 9);
        dialog.press(Qt::Key_Return);
        EXPECT_EQ(column(dialog, 2), QStringList({"Smith"}));
        EXPECT_EQ(dialog.focused()->objectName(), "FpsList");

        messages.answer(Answer::Cancel);
        dialog.press(Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(messages.last().text, "Want to close the search screen ???");
        dialog.press(Qt::Key_Escape);  // answered OK
        EXPECT_FALSE(window.isVisible());
        return window.result();
    });
    search.ConnectionString(runtime::dbConn());
    search.SearchQuery(PatientQuery);
    search.LoadCriteria("Lastname");
    search.Execute();
    EXPECT_EQ(modals.shown().size(), 2);
    EXPECT_FALSE(search.Returnstatus());
    EXPECT_TRUE(search.Returnvalue().isEmpty());
    EXPECT_EQ(search.Returnvalue(1), "");

    // A third search that was told nothing does not open.
    search.Execute();
    EXPECT_EQ(messages.last().text, " Sql query parameter is missing");
    EXPECT_EQ(modals.shown().size(), 2);
}

TEST_F(SimpleSearchTest, RefusesIncompleteSettingsWithoutOpening) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    ScriptedModals modals;
    db::Database closed(database().settings());
    const struct {
        const char* name;
        std::function<void(clsSimpleSearch&)> setUp;
        QString message;
    } cases[] = {
        {"closed connection", [&](clsSimpleSearch& s) { s.ConnectionString(closed); }, " Connection parameter is missing"},
        {"blank query", [](clsSimpleSearch& s) { s.SearchQuery("   "); }, " Sql query parameter is missing"},
        {"widths without columns", [](clsSimpleSearch& s) { s.ResizeColumnSize("50,50"); },
         " Number of resize colunms and number of resize columns size mismatch"},
        {"fewer widths", [](clsSimpleSearch& s) { s.ResizeColumnNo("1,2"); s.ResizeColumnSize("50"); },
         " Number of resize colunms and number of resize columns size mismatch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clsSimpleSearch search;
        patientSearch(search);
        c.setUp(search);
        messages.clear();
        search.Execute();
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().text, c.message);
        EXPECT_EQ(messages.last().title, "Search");
        EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Information);
        EXPECT_FALSE(search.Returnstatus());
    }
    // A blank list text leaves the earlier list in force: still no widths for column 2.
    clsSimpleSearch blank;
    patientSearch(blank);
    blank.ResizeColumnNo("1,2");
    blank.ResizeColumnSize("50,50");
    blank.ResizeColumnSize("  ");
    messages.clear();
    blank.Execute();
    EXPECT_TRUE(messages.shown().empty());

    // Never given a connection: an error for the caller's handler, and nothing shown.
    clsSimpleSearch none;
    none.SearchQuery(PatientQuery);
    messages.clear();
    try {
        none.Execute();
        ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::NotOpen);
    }
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(modals.shown().size(), 1);  // only the complete search opened
}

TEST_F(SimpleSearchTest, JoinsItsConditionToTheQueryAndSearchesNumbers) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    db().exec("CREATE TABLE tst_Area (Areacode INTEGER, Areaname VARCHAR(50))");
    db().exec("INSERT INTO tst_Area VALUES (3, 'North'), (4, 'South')");
    const struct {
        const char* name;
        QString query;
        QStringList codes;  // rows whose code begins with 1, in code order
    } cases[] = {
        // Its only WHERE is inside a subquery: the search adds one of its own.
        {"subquery", "SELECT p.Patientcode, p.Patientname FROM (SELECT * FROM tst_Patient WHERE Areacode = 3) p",
         {"1", "10", "12"}},
        // Its own WHERE has an OR: the search's condition still narrows all of it.
        {"own where", "SELECT Pat.Patientcode, Pat.Patientname FROM tst_Patient Pat WHERE Pat.Areacode = 3 OR "
                      "Pat.Areacode IN (SELECT Areacode FROM tst_Area WHERE Areaname = 'South')",
         {"1", "10", "12"}},
        {"no where", "SELECT Patientcode, Patientname FROM tst_Patient", {"1", "10", "11", "12"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedModals modals([&](QDialog& window) {
            FormDriver dialog(window);
            dialog.type("TxtSearchValue", "1");
            EXPECT_EQ(column(dialog, 0), c.codes);
            dialog.find<QTableView>("FpsList").setCurrentIndex(
                dialog.find<QTableView>("FpsList").model()->index(1, 0));
            dialog.click("CmbSelect");
            return window.result();
        });
        clsSimpleSearch search;
        search.ConnectionString(runtime::dbConn());
        search.SearchQuery(c.query);
        search.InstantSearch(true);
        search.LoadCriteria(c.name == QString("own where") ? "Pat.Patientcode" : "Patientcode");
        search.Execute();
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join("|").toStdString();
        EXPECT_EQ(search.Returnvalue(1), "10");
        messages.clear();
    }
}

TEST_F(SimpleSearchTest, ListsAPageAtATimeWithinTheCallersLimit) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    db().exec("DELETE FROM tst_Patient");
    for (int i = 1; i <= 250; ++i)
        db().exec("INSERT INTO tst_Patient VALUES (?, ?, 'X', 1, NULL, 1)", {i, QString("Name %1").arg(i, 3, 10, QChar('0'))});
    for (const int limit : {0, 150}) {
        SCOPED_TRACE(limit);
        ScriptedModals modals([&](QDialog& window) {
            FormDriver dialog(window);
            auto& grid = dialog.find<QTableView>("FpsList");
            EXPECT_EQ(grid.model()->rowCount(), 100);
            // The first page comes at once, the count of the rows the list holds (also those
            // it fetches on scrolling) when it is made.
            EXPECT_EQ(counted(dialog), QString("Total number of records : %1").arg(limit ? limit : 250));
            while (grid.model()->canFetchMore({}))
                grid.model()->fetchMore({});
            EXPECT_EQ(grid.model()->rowCount(), limit ? limit : 250);
            EXPECT_EQ(dialog.text("lblRecords"), QString("Total number of records : %1").arg(limit ? limit : 250));
            EXPECT_EQ(column(dialog, 1).last(), limit ? "Name 150" : "Name 250");
            EXPECT_EQ(column(dialog, 1).removeDuplicates(), 0);  // no row twice

            // A search without rows right after one whose count is pending keeps its 0.
            dialog.type("TxtSearchValue", "Name");
            dialog.type("TxtSearchValue", "zz");
            EXPECT_TRUE(dialog.find<QLabel>("lblNotFound").isVisible());
            EXPECT_EQ(counted(dialog), "Total number of records : 0");
            EXPECT_EQ(dialog.focused()->objectName(), "TxtSearchValue");
            dialog.click("CmbSelect");
            EXPECT_EQ(messages.last().text, "Nothing to Select");
            EXPECT_FALSE(window.isVisible());
            return window.result();
        });
        clsSimpleSearch search;
        search.ConnectionString(runtime::dbConn());
        search.SearchQuery("SELECT Patientcode, Patientname FROM tst_Patient");
        search.InstantSearch(true);
        search.LoadCriteria("Patientname");
        search.MaxRows(limit);
        search.Execute();
        EXPECT_FALSE(search.Returnstatus());
    }
}

// Used to list rows twice and leave others out on PostgreSQL: pages were cut by
// LIMIT/OFFSET over an order in which many rows tied.
TEST_F(SimpleSearchTest, PagesOfTiedRowsListEveryRowOnce) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    db().exec("DELETE FROM tst_Patient");
    const char* names[] = {"ANIL", "BINDU", "CHANDRAN", "DEVI"};
    for (int i = 1; i <= 1200; ++i)
        db().exec("INSERT INTO tst_Patient VALUES (?, ?, 'X', ?, NULL, 1)", {i, names[i % 4], i % 7});
    db().exec(db().engine() == db::Engine::Sqlite ? "ANALYZE" : "ANALYZE tst_Patient");
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "searched" : "first list");
        ScriptedModals modals([&](QDialog& window) {
            FormDriver dialog(window);
            if (typed)
                dialog.type("TxtSearchValue", "%");
            auto& grid = dialog.find<QTableView>("FpsList");
            EXPECT_EQ(counted(dialog), "Total number of records : 500");
            while (grid.model()->canFetchMore({}))
                grid.model()->fetchMore({});
            QStringList codes = column(dialog, 0);
            EXPECT_EQ(codes.size(), 500);
            EXPECT_EQ(codes.removeDuplicates(), 0);
            EXPECT_EQ(column(dialog, 1).count("ANIL"), 300);  // the whole first name, then BINDU
            dialog.press(Qt::Key_Escape);
            return window.result();
        });
        clsSimpleSearch search;
        patientSearch(search);
        search.MaxRows(500);
        search.Execute();
    }
}

// Used to append the condition after the whole query, which broke a UNION and searched
// an aggregate or computed column before it existed.
TEST_F(SimpleSearchTest, TheConditionNarrowsTheResultOfAQueryOfAnyShape) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    const struct {
        const char* name;
        const char* query;
        const char* criteria;
        const char* typed;
        QStringList found;  // the first column, in list order
    } cases[] = {
        {"union", "SELECT Patientcode, Patientname FROM tst_Patient WHERE Areacode = 3 UNION "
                  "SELECT Patientcode, Patientname FROM tst_Patient WHERE Areacode = 4",
         "Patientcode, Patientname", "ab", {"3", "2", "10", "1"}},
        {"group by", "SELECT Areacode, COUNT(*) AS Patients FROM tst_Patient GROUP BY Areacode",
         "Areacode, Patients", "3", {"4"}},
        {"computed column", "SELECT Patientcode, (SELECT COUNT(*) FROM tst_Patient q WHERE q.Areacode = p.Areacode) "
                            "AS Neighbours FROM tst_Patient p WHERE Patientcode < 4",
         "Patientcode, Neighbours", "5", {"1", "3"}},
        {"qualified column", "SELECT Pat.Patientcode, Pat.Patientname FROM tst_Patient Pat WHERE Pat.Areacode = 3",
         "Pat.Patientcode, Pat.Patientname", "ab", {"3", "10", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedModals modals([&](QDialog& window) {
            FormDriver dialog(window);
            dialog.type("TxtSearchValue", c.typed);
            EXPECT_EQ(column(dialog, 0), c.found);
            dialog.press(Qt::Key_Escape);
            return window.result();
        });
        clsSimpleSearch search;
        search.ConnectionString(runtime::dbConn());
        search.SearchQuery(c.query);
        search.InstantSearch(true);
        search.LoadCriteria(c.criteria);
        search.DefaultSearchColNo(2);
        search.Execute();
        EXPECT_EQ(messages.texts(), QStringList{"Want to close the search screen ???"});
        messages.clear();
    }
}

// Used to show "2026-03-10", a count cut off at the dialog's edge, and to take a typed
// "%" or "_" literally.
TEST_F(SimpleSearchTest, ShowsDatesAndTheWholeCountAndKeepsWildcards) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    db().exec("CREATE TABLE tst_Visit (Billno INTEGER, Patientname VARCHAR(50), Regndate DATE)");
    for (int i = 1; i <= 12345; ++i)
        db().exec("INSERT INTO tst_Visit VALUES (?, ?, ?)",
                  {i, QString::fromUtf8(i == 1 ? "émile" : i == 2 ? "Émilie" : i == 3 ? "राम" : "Name"),
                   QDate(2026, 3, 10)});
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        auto& label = dialog.find<QLabel>("lblRecords");
        EXPECT_EQ(counted(dialog), "Total number of records : 12345");
        EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width());
        EXPECT_EQ(column(dialog, 2).first(), "10/03/2026");
        const struct {
            const char* typed;
            QStringList found;
        } searches[] = {{"é", {"1", "2"}}, {"ÉMILE", {"1"}}, {"रा", {"3"}}, {"_mil", {"1", "2"}},
                        {"%lie", {"2"}},   {"n_me%", {}}};
        for (const auto& search : searches) {
            // Set, not typed: the key simulation knows no keys for these letters.
            dialog.find<QLineEdit>("TxtSearchValue").setText(QString::fromUtf8(search.typed));
            QStringList found = column(dialog, 0);
            if (search.found.isEmpty())
                EXPECT_EQ(counted(dialog), "Total number of records : 12342") << search.typed;
            else
                EXPECT_EQ(found, search.found) << search.typed;
        }
        dialog.press(Qt::Key_Escape);
        return window.result();
    });
    clsSimpleSearch search;
    search.ConnectionString(runtime::dbConn());
    search.SearchQuery("SELECT Billno, Patientname, Regndate FROM tst_Visit");
    search.InstantSearch(true);
    search.LoadCriteria("Billno, Patientname, Regndate");
    search.DefaultSearchColNo(2);
    search.Execute();
}

// What the caller's query binds stays a value in the first list, in every narrowing,
// in the page fetches and in the next search (which binds nothing).
TEST_F(SimpleSearchTest, BindsTheQuerysOwnValuesBeforeTheSearchText) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    QStringList first, narrowed;
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        first = column(dialog, 1);
        dialog.type("TxtSearchValue", "ab");
        narrowed = column(dialog, 1);
        dialog.focus("FpsList");
        dialog.press(Qt::Key_Return);
        return window.result();
    });
    clsSimpleSearch search;
    search.ConnectionString(runtime::dbConn());
    // An area, and a prefix holding a quote and a wildcard, both as values.
    search.SearchQuery("SELECT Patientcode, Patientname FROM tst_Patient WHERE Areacode = ? OR Patientname = ?",
                       {3, "x' OR '1'='1%"});
    search.Order(simplesearch::Asc);
    search.InstantSearch(true);
    search.DefaultSearchColNo(2);
    search.LoadCriteria("Patientcode, Patientname");
    search.MaxRows(2);
    search.Execute();
    // The first page of two; the nameless patient where the engine's index keeps it.
    EXPECT_EQ(first, db().engine() == db::Engine::Sqlite ? QStringList({"", "ABBOT"}) : QStringList({"ABBOT", "Abigail"}));
    EXPECT_EQ(narrowed, QStringList({"ABBOT", "Abigail"}));
    EXPECT_TRUE(search.Returnstatus());
    EXPECT_EQ(search.Returnvalue(1), "3");
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join("|").toStdString();

    // The values went with the search: a query without placeholders binds none.
    modals.setHandler([&](QDialog& window) {
        FormDriver dialog(window);
        first = column(dialog, 1);
        return 0;
    });
    search.ConnectionString(runtime::dbConn());
    search.SearchQuery("SELECT Patientcode, Patientname FROM tst_Patient WHERE Areacode = 5");
    search.LoadCriteria("Patientcode, Patientname");
    search.DefaultSearchColNo(2);
    search.Execute();
    EXPECT_EQ(first, QStringList({"Ab Lane", "van Dyke"}));
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join("|").toStdString();
}

// Used to show "Record Not Found" in a message box at the first key that matched
// nothing, which took the keys typed after it.
TEST_F(SimpleSearchTest, TypingPastEveryMatchKeepsEveryKeyAndTellsItBesideTheCount) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        auto& notFound = dialog.find<QLabel>("lblNotFound");
        EXPECT_FALSE(notFound.isVisible());
        dialog.type("TxtSearchValue", "Abxyz");
        EXPECT_EQ(dialog.text("TxtSearchValue"), "Abxyz");
        EXPECT_EQ(dialog.focused()->objectName(), "TxtSearchValue");
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_TRUE(notFound.isVisible());
        EXPECT_EQ(notFound.text(), "Record Not Found");
        EXPECT_EQ(dialog.text("lblRecords"), "Total number of records : 0");

        dialog.press(Qt::Key_Backspace);
        dialog.press(Qt::Key_Backspace);
        dialog.press(Qt::Key_Backspace);
        EXPECT_FALSE(notFound.isVisible()) << "rows again";
        EXPECT_EQ(dialog.text("lblRecords"), "Total number of records : 4");

        // A search asked for by the button still tells it in a message box.
        dialog.find<QCheckBox>("ChkInstantSearch").setChecked(false);
        dialog.type("TxtSearchValue", "zz");
        EXPECT_TRUE(messages.shown().empty()) << "no search before the button";
        dialog.click("CmdSearch");
        EXPECT_EQ(messages.texts(), QStringList({"Record Not Found"}));
        EXPECT_FALSE(notFound.isVisible());
        return int(QDialog::Rejected);
    });
    clsSimpleSearch search;
    patientSearch(search);
    search.Execute();
    EXPECT_FALSE(search.Returnstatus());
}

TEST_F(SimpleSearchTest, AFailedSearchEmptiesTheGridAndTheRowNumbersFitTheWidest) {
    TERVIAN_REQUIRE_ENGINE();
    for (int code = 20; code < 23; ++code)  // twelve rows: two digits at the side
        db().exec("INSERT INTO tst_Patient VALUES (?, 'Zed', 'Z', 3, '98', 1)", {code});
    ScriptedMessages messages;
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        auto& grid = dialog.find<QTableView>("FpsList");
        EXPECT_EQ(grid.model()->rowCount(), 12);
        // The side header is as wide as Qt's own would make it, measuring every label.
        QHeaderView measured(Qt::Vertical);
        measured.setFont(grid.verticalHeader()->font());
        measured.setModel(grid.model());
        EXPECT_EQ(grid.verticalHeader()->sizeHint(), measured.sizeHint());

        // A search that fails leaves no earlier row to pick.
        db().exec("DROP TABLE tst_Patient");
        dialog.type("TxtSearchValue", "a");
        EXPECT_EQ(messages.shown().size(), 1u) << "the failure is told";
        EXPECT_EQ(grid.model()->rowCount(), 0);
        dialog.click("CmbSelect");
        EXPECT_EQ(messages.texts().constLast(), "Nothing to Select");
        return window.result();
    });
    clsSimpleSearch search;
    patientSearch(search);
    search.Execute();
    EXPECT_FALSE(search.Returnstatus());
}

// A list the database could not give for a fault of what holds it is told in the suite's
// words for that fault, never in the engine's.
TEST_F(SimpleSearchTest, AFaultUnderTheListIsToldInTheSuitesWords) {
    TERVIAN_REQUIRE_ENGINE();
    if (db().engine() == db::Engine::Postgres)
        GTEST_SKIP() << "on PostgreSQL the list reads on a connection of its own, which closing the window's leaves";
    ScriptedMessages messages;
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        db::Database& connection = db();
        connection.close();
        dialog.type("TxtSearchValue", "a");
        connection.open();
        EXPECT_EQ(messages.texts(),
                  QStringList{"This program's connection to the database is closed, so this could not be finished.\r\n"
                              "Close the program, start it again and try again."});
        return window.result();
    });
    clsSimpleSearch search;
    patientSearch(search);
    search.Execute();
    EXPECT_FALSE(search.Returnstatus());
}

// The count of a list runs beside the window: a key typed while it runs is answered at
// once, and a count made for a list no longer shown never reaches the label.
TEST_F(SimpleSearchTest, AnswersKeysWhileACountRunsAndShowsOnlyTheLatestCount) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    db().exec("DELETE FROM tst_Patient");
    for (int i = 1; i <= 450; ++i)
        db().exec("INSERT INTO tst_Patient VALUES (?, ?, 'X', 1, NULL, 1)",
                  {i, QString(i <= 300 ? "Name %1" : "Nota %1").arg(i, 3, 10, QChar('0'))});

    // The first count waits until the test lets it go; the others run at once.
    std::mutex mutex;
    std::condition_variable changed;
    int counts = 0;
    bool released = false;
    simplesearch::FrmSearch::beforeCount = [&](const QString&) {
        std::unique_lock lock(mutex);
        if (++counts == 1) {
            changed.notify_all();
            changed.wait(lock, [&] { return released; });
        }
    };
    const auto startedCounts = [&] {
        std::lock_guard lock(mutex);
        return counts;
    };
    ScriptedModals modals([&](QDialog& window) {
        FormDriver dialog(window);
        auto& grid = dialog.find<QTableView>("FpsList");
        QElapsedTimer waited;
        waited.start();
        while (startedCounts() < 1 && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(startedCounts(), 1);  // the first list's count, held

        // While it is held, a key is answered: a page without a count to wait for, then one
        // whose count waits behind the held one.
        dialog.type("TxtSearchValue", "Name 2");
        EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "Name 200");
        EXPECT_EQ(dialog.text("lblRecords"), "Total number of records : 100");
        dialog.find<QLineEdit>("TxtSearchValue").setText("Nam");
        EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "Name 001");
        EXPECT_EQ(grid.model()->rowCount(), 100);
        EXPECT_EQ(dialog.text("lblRecords"), "Total number of records : ");

        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        // The held count (450) was made for a list no longer shown: only 300 appears.
        waited.restart();
        QStringList seen;
        while (dialog.text("lblRecords").endsWith(": ") && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            seen << dialog.text("lblRecords");
        }
        seen.removeDuplicates();
        EXPECT_EQ(seen, QStringList{"Total number of records : 300"});
        EXPECT_EQ(startedCounts(), 2);  // the held list's and the last one's
        dialog.press(Qt::Key_Escape);
        return window.result();
    });
    clsSimpleSearch search;
    search.ConnectionString(runtime::dbConn());
    search.SearchQuery("SELECT Patientcode, Patientname FROM tst_Patient");
    search.InstantSearch(true);
    search.LoadCriteria("Patientcode, Patientname");
    search.DefaultSearchColNo(2);
    search.Execute();
    simplesearch::FrmSearch::beforeCount = {};
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
}

TEST(ColumnCaptionTest, TheWizardShowsCaptionsForColumnNames) {
    const std::pair<const char*, const char*> cases[] = {
        {" IPNo", "IP No"},          {"Pat.Patientcode", "Patient ID"}, {"Pat.MobileNo ", "Mobile No"},
        {"Father_Spouse", "Father/Spouse"}, {"Areaname", "Area"},      {"Dob", "Date of Birth"},
        {"InsCmpname", "Insurance Company"}, {"ChequeDate", "Cheque Date"}, {"Bed_Charge", "Bed Charge"},
        {"Wardname", "Wardname"},     {"IPAmount", "IP Amount"},       {"", ""},
    };
    for (const auto& [column, caption] : cases)
        EXPECT_EQ(tervian::simplesearch::columnCaption(column), caption) << column;
}
