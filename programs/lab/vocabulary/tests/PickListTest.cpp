// The pick-list master: lists chosen through the laboratory search, stored by grid row.
#include "programs/lab/tests/CatalogueFixture.h"

#include "programs/lab/vocabulary/PickListRecords.h"
#include "programs/lab/vocabulary/VocabularyMasters.h"
#include "platform/db/SaveOutcome.h"
#include "programs/lab/vocabulary/frmpicklist.h"
#include "runtime/MasterRows.h"
#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>

using namespace tervian;
using namespace tervian::lab::testing;
using Answer = ui::Messages::Answer;

namespace {

// Seeds a small catalogue on top of the base fixture and gives the tests two helpers: pickNext
// scripts the modal search that a later click opens, and stored reads the saved rows back as text.
// Form tests therefore call pickNext before the action that opens the search, then compare stored
// with the expected list.
class PickListTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it is checked again here
        // before any row is inserted.
        if (IsSkipped())
            return;
        addDept(1, "MICROBIOLOGY");
        addSample(1, "URINE");
        addTest(1, "URINE ROUTINE");
        // Test 1 has one input type of its own, so its list is stored under property number 0 with
        // the name Default. Test 2 is MultiProperty and takes number, name and type from its
        // LAB_SubTest row, here 4, ORGANISM and Only Texts.
        db().exec("UPDATE LAB_TestMaster SET InputType = 'Text', IsPicklist = 1 WHERE TestCode = 1");
        addTest(2, "CULTURE");
        db().exec("UPDATE LAB_TestMaster SET InputType = 'MultiProperty' WHERE TestCode = 2");
        db().exec("INSERT INTO LAB_SubTest (testcode, propertycode, propertyname, inputtype, ispicklist) "
                  "VALUES (2, 4, 'ORGANISM', 'Only Texts', 1)");
        // The ids follow insertion order, CLEAR, TURBID, HAZY, which is not alphabetical. A search
        // that lists CLEAR, HAZY, TURBID is therefore sorted by text and not by id.
        int id = 0;
        for (const char* text : {"CLEAR", "TURBID", "HAZY"})
            db().exec("INSERT INTO LAB_PropertyList (DescriptionID, InputType, propertyName) VALUES (?, 'Text', ?)",
                      {++id, text});
        // This value has another input type, so it must never turn up in a search for the Text
        // property.
        db().exec("INSERT INTO LAB_PropertyList (DescriptionID, InputType, propertyName) VALUES (9, 'Only Texts', 'E. COLI')");
    }

    // Answers the next laboratory search by typing the text and picking the first row;
    // records what the search listed.
    void pickNext(const QString& text, QStringList* offered = nullptr) {
        // The handler keeps only the pointer to offered, so the caller's list must outlive the
        // handler's run.
        modals.setHandler([text, offered](QDialog& dialog) {
            tt::FormDriver driver(dialog);
            driver.type("txtSearch", text);
            // The rows are read after the text is typed and before one is picked, so they are the
            // filtered ones. They are appended, which is why callers clear a list before using it
            // again.
            if (offered) {
                const auto* list = dialog.findChild<QTreeWidget*>("lstSearch");
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    *offered << list->topLevelItem(i)->text(1);
            }
            driver.press(Qt::Key_Down);
            driver.press(Qt::Key_Return);
            return int(QDialog::Accepted);
        });
    }
    // Gives one line per stored value: grid row number, value, then property number, name and
    // type, as in "3 TURBID (0 Default Text)". The test code orders the rows but is not printed,
    // so the rows of the highest test code come last.
    QStringList stored() {
        QSqlQuery rows = db().exec("SELECT SubPropertyNo, SubPropertyName, PropertyNo, propertyName, inputtype "
                                        "FROM LAB_PickListDtl ORDER BY Testcode, PropertyNo, SubPropertyNo");
        QStringList out;
        while (rows.next())
            out << QString("%1 %2 (%3 %4 %5)").arg(rows.value(0).toString(), rows.value(1).toString(),
                                                  rows.value(2).toString(), rows.value(3).toString(),
                                                  rows.value(4).toString());
        return out;
    }
};

// One form goes through a whole life cycle: refusals, add, duplicate, change, delete. Each step
// relies on the rows and the form state left by the one before, so the order matters.
TEST_F(PickListTest, AListIsStoredByGridRowChangedAndDeleted) {
    auto* raw = ui::FormRegistry::create("frmpicklist");
    ASSERT_TRUE(raw);
    std::unique_ptr<lab::frmpicklist> form(qobject_cast<lab::frmpicklist*>(raw));
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    form->show();
    auto& grid = driver.find<QTableWidget>("fpspicklist");

    // Before a test is chosen the value search is refused.
    driver.focus("fpspicklist");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(messages.last().text, "Select Property belonged TestName");
    driver.focus("fpspicklist");
    // A letter typed into the grid brings a message too, because values are picked through the
    // search and not typed.
    driver.press(Qt::Key_A);
    EXPECT_EQ(messages.last().text, "Pls Press Enter key to select Property");

    // The search is modal and runs inside the click, so its answer must be in place before the
    // button is pressed.
    pickNext("urine");
    driver.click("cmdTest");
    EXPECT_EQ(driver.text("txtTestName"), "URINE ROUTINE");
    EXPECT_EQ(driver.text("txtproperty"), "Default");
    EXPECT_FALSE(driver.find<QWidget>("txtproperty").isEnabled());

    // No value yet: refused, so a list is never stored empty.
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Atleast One property required");

    // Rows 1 and 3 hold values, row 2 none.
    QStringList offered;
    pickNext("", &offered);
    grid.setCurrentCell(0, 0);
    form->testNameSearch();
    EXPECT_EQ(offered, (QStringList{"CLEAR", "HAZY", "TURBID"})) << "only the property's type";
    grid.insertRow(2);
    grid.setCurrentCell(2, 0);
    offered.clear();
    pickNext("t", &offered);
    form->testNameSearch();
    EXPECT_EQ(offered, QStringList{"TURBID"});
    // Picking into the last row adds an empty one below it: one row became two with CLEAR,
    // insertRow made three, and TURBID in the third made four.
    EXPECT_EQ(grid.rowCount(), 4);
    offered.clear();
    pickNext("", &offered);
    form->testNameSearch();
    EXPECT_EQ(offered, QStringList{"HAZY"}) << "values in the grid are not offered again";
    // The last search has put HAZY into the grid, so all four cells are set again to get values in
    // rows 1 and 3 only. setItem is used for the blank rows because item() returns null where a
    // cell has no item yet.
    grid.item(0, 0)->setText("CLEAR");
    grid.setItem(1, 0, new QTableWidgetItem(""));
    grid.item(2, 0)->setText("TURBID");
    grid.setItem(3, 0, new QTableWidgetItem(""));
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    // The blank row is not stored, but it still counts: TURBID keeps number 3 and no row has
    // number 2.
    EXPECT_EQ(stored(), (QStringList{"1 CLEAR (0 Default Text)", "3 TURBID (0 Default Text)"}));
    EXPECT_EQ(driver.text("txtTestName"), "");

    // The same test again: refused while its list stands.
    pickNext("urine");
    driver.click("cmdTest");
    pickNext("hazy");
    grid.setCurrentCell(0, 0);
    form->testNameSearch();
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "PickList is already exists for this Property");

    // Shown from the search list, changed as a whole.
    driver.click("btnNew");
    auto& list = driver.find<QTreeWidget>("flgSearch");
    // The search list has one entry for the property's whole list, although two values are stored.
    ASSERT_EQ(list.topLevelItemCount(), 1);
    // The signal is emitted directly, so the test needs no mouse position inside the tree.
    emit list.itemClicked(list.topLevelItem(0), 0);
    EXPECT_EQ(form->mode(), masters::DocumentMode::Change);
    // Display closes the gap in the numbers: values stored as 1 and 3 fill the first two grid
    // rows, and an empty row follows for the next pick.
    EXPECT_EQ(grid.rowCount(), 3) << "the two values and an empty row";
    EXPECT_EQ(grid.item(1, 0)->text(), "TURBID");
    grid.item(0, 0)->setText("");
    grid.item(1, 0)->setText("");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Atleast One property required");
    EXPECT_EQ(stored().size(), 2) << "a change cannot empty the list";
    grid.item(0, 0)->setText("HAZY");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Updated SUccessfully");
    // The change replaced the whole list: CLEAR and TURBID are gone, and HAZY has number 1 from
    // its grid row.
    EXPECT_EQ(stored(), QStringList{"1 HAZY (0 Default Text)"});

    // A property of a multi-property test, then delete.
    pickNext("cul");
    driver.click("cmdTest");
    EXPECT_TRUE(driver.find<QWidget>("txtproperty").isEnabled());
    pickNext("org");
    driver.click("cmdProperty");
    pickNext("");
    grid.setCurrentCell(0, 0);
    form->testNameSearch();
    driver.click("btnSave");
    // The new row belongs to test 2 and so sorts after test 1's, which makes it the last one.
    EXPECT_EQ(stored().last(), "1 E. COLI (4 ORGANISM Only Texts)");
    // The first entry is now the CULTURE list, as the check after the delete shows: only test 1's
    // row is left.
    emit list.itemClicked(list.topLevelItem(0), 0);
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Data Deleted Successfully");
    EXPECT_EQ(stored(), QStringList{"1 HAZY (0 Default Text)"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
    modals.setHandler({});
    messages.answer(Answer::Yes);
    form->close();
}

// The records save checks the list itself, whoever calls it: each refusal names its field
// and stores nothing; a change replaces the stored rows.
TEST_F(PickListTest, TheRecordsSaveRefusesWhatWouldHarmTheStoredListsAndStoresNothing) {
    // Turns a save into one comparable text: the refusal and its field joined by " @", or "saved".
    // Any other exception passes through and fails the test.
    const auto refusal = [](const lab::PickList& list, bool replacing) -> QString {
        try {
            lab::savePickList(list, replacing);
        } catch (const db::SaveRefused& refused) {
            return refused.text() + " @" + refused.field();
        }
        return "saved";
    };
    // The blank in the middle is deliberate: it is skipped, but the values around it are stored as
    // 1 and 3.
    const lab::PickList urine{1, 0, "Default", "Text", {"CLEAR", "", "TURBID"}};
    // In order: a change with no stored list to replace, a missing test code, a list of blanks
    // only (spaces count as blank), and test 3, which the fixture never adds.
    const struct {
        lab::PickList list;
        bool replacing;
        QString told;
    } cases[] = {
        {urine, true, "Invalid Property code @txtproperty"},
        {{0, 0, "Default", "Text", {"CLEAR"}}, false, " Test name should not be blank @txtTestName"},
        {{1, 0, "Default", "Text", {"", "  "}}, false, "Atleast One property required @fpspicklist"},
        // A test removed at another counter after it was picked.
        {{3, 0, "Default", "Text", {"CLEAR"}}, false, runtime::removedMasterText("LAB_TestMaster") + " @txtTestName"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.list, c.replacing), c.told);
        // Checked after every case, so a row left by one refusal cannot affect the next.
        EXPECT_EQ(stored(), QStringList{}) << c.told.toStdString();
    }
    EXPECT_EQ(refusal(urine, false), "saved");
    EXPECT_TRUE(lab::pickListStored(1, 0));
    EXPECT_EQ(refusal({1, 0, "Default", "Text", {"HAZY"}}, false),
              "PickList is already exists for this Property @txtproperty");
    EXPECT_EQ(refusal({1, 0, "Default", "Text", {}}, true), "Atleast One property required @fpspicklist");
    // Neither the duplicate add nor the empty change touched the first list. In particular, the
    // change was refused before its old rows were lost.
    EXPECT_EQ(stored(), (QStringList{"1 CLEAR (0 Default Text)", "3 TURBID (0 Default Text)"}));
    EXPECT_EQ(refusal({1, 0, "Default", "Text", {"HAZY"}}, true), "saved");
    EXPECT_EQ(stored(), QStringList{"1 HAZY (0 Default Text)"});
    lab::deletePickList(1, 0);
    EXPECT_FALSE(lab::pickListStored(1, 0));

    // Another desk storing the property's list meanwhile: this save waits for it, then
    // finds the list and stores nothing beside it.
    {
        // The list was deleted just above, so a check made before the wait would find nothing and
        // let the save through. The refusal shows that the check comes after the wait.
        tervian::testing::OtherDesk other(database(), {"LAB_PickListDtl"}, [](db::Database& connection) {
            connection.exec("INSERT INTO LAB_PickListDtl (Testcode, PropertyNo, propertyName, inputtype, SubPropertyNo, "
                            "SubPropertyName, Activeflag, createdby) VALUES (1, 0, 'Default', 'Text', 1, 'CLEAR', 1, '3')");
        });
        EXPECT_EQ(refusal(urine, false), "PickList is already exists for this Property @txtproperty");
        EXPECT_EQ(other.finish(), "");
    }
    // Only the other desk's CLEAR is there; a save that went through would have added TURBID as
    // number 3.
    EXPECT_EQ(stored(), QStringList{"1 CLEAR (0 Default Text)"});
}

}  // namespace

#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The view face pages every stored value 15 rows at a time; the preview lists them.
TEST_F(PickListTest, TheViewFacePagesAtFifteenRowsAndThePreviewListsTheValues) {
    // Replaces all stored values with numbered ones. The zero padding makes text order match
    // number order, so VALUE 02 comes before VALUE 10 and the last page holds VALUE 16.
    const auto fillValues = [this](int rows) {
        db().exec("DELETE FROM LAB_PickListDtl");
        for (int i = 1; i <= rows; ++i)
            db().exec("INSERT INTO LAB_PickListDtl (Testcode, PropertyNo, propertyName, inputtype, SubPropertyNo, "
                      "SubPropertyName, Activeflag, createdby) VALUES (1, 0, 'Default', 'Text', ?, ?, 1, '3')",
                      {i, QString("VALUE %1").arg(i, 2, 10, QChar('0'))});
    };
    std::unique_ptr<QWidget> form(ui::FormRegistry::create("frmpicklist"));
    tt::FormDriver driver(*form);
    form->show();
    auto& view = driver.find<QTableWidget>("flgView");
    const auto enabled = [&](const char* name) { return driver.find<QPushButton>(name).isEnabled(); };

    // The two sides of the page limit: 15 rows fill one page exactly, and a 16th opens a second.
    // The label's first number is the last record shown so far, so page 1 of 16 rows reads 15 and
    // page 2 reads 16.
    const struct {
        int rows;
        QString label;
        bool next;
    } cases[] = {{15, "15 of 15 Records / 1 of 1 Pages", false}, {16, "15 of 16 Records / 1 of 2 Pages", true}};
    for (const auto& c : cases) {
        fillValues(c.rows);
        // The view pages through rows held in memory, so it must be loaded again after each
        // refill. The second click comes while the view is already open and must leave it open.
        driver.click("btnView");
        EXPECT_TRUE(driver.find<QWidget>("fraView").isVisibleTo(form.get()));
        EXPECT_FALSE(driver.find<QWidget>("fraEntry").isVisibleTo(form.get()));
        EXPECT_EQ(view.rowCount(), 15) << c.rows;
        EXPECT_EQ(driver.text("lblRecords"), c.label);
        EXPECT_EQ(enabled("cmdNext"), c.next);
        EXPECT_FALSE(enabled("cmdPrevious"));
    }
    driver.click("cmdNext");
    EXPECT_EQ(view.rowCount(), 1);
    EXPECT_EQ(view.item(0, 0)->text(), "1") << "numbers start again on every page";
    EXPECT_EQ(view.item(0, 3)->text(), "VALUE 16");
    EXPECT_EQ(driver.text("lblRecords"), "16 of 16 Records / 2 of 2 Pages");
    EXPECT_FALSE(enabled("cmdNext"));
    EXPECT_TRUE(enabled("cmdFirst"));
    // Zero, a negative number and a word are all ignored: the view stays on page 2.
    for (const char* page : {"0", "-2", "two"}) {
        driver.type("txtPageno", page);
        driver.click("cmdGo");
        EXPECT_EQ(driver.text("lblRecords"), "16 of 16 Records / 2 of 2 Pages") << page;
    }
    // Earlier messages are dropped so that the next check proves this one was the only one shown.
    messages.clear();
    driver.type("txtPageno", "3");
    driver.click("cmdGo");
    EXPECT_EQ(messages.texts(), QStringList{"Maximum page is 2"});
    driver.type("txtPageno", "1");
    driver.click("cmdGo");
    EXPECT_EQ(view.item(0, 3)->text(), "VALUE 01");

    driver.type("txtView", "value 1");
    driver.click("cmdShow");
    // The seven matches are VALUE 10 to VALUE 16; VALUE 01 to VALUE 09 go on with a 0 and drop
    // out.
    EXPECT_EQ(driver.text("lblRecords"), "7 of 7 Records / 1 of 1 Pages") << "begins with, without regard to case";
    driver.type("txtView", "NOTHING");
    driver.click("cmdShow");
    EXPECT_EQ(view.item(0, 0)->text(), "No Records to display");

    // Preview: only a displayed list enables it; the report shows every value.
    EXPECT_FALSE(enabled("btnPreview"));
    driver.click("btnSearch");
    display(driver, "1");
    ASSERT_TRUE(enabled("btnPreview"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath("picklists.pdf");
    // The report is exported while the viewer is open, since its source is reached through that
    // window. The path is captured by reference and must outlive the handler; any other dialog is
    // just accepted.
    modals.setHandler([&pdf](QDialog& window) {
        if (auto* viewer = qobject_cast<report::frmReportViewer*>(&window))
            viewer->viewer().reportSource()->exportToPdf(pdf);
        return int(QDialog::Accepted);
    });
    driver.press(Qt::Key_F11);
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    // This also stops the test when pdftotext cannot be started, as the wait then returns false.
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // The first and the sixteenth value both appear, so the report is bound neither by the view's
    // page of 15 nor by its last filter, which matched nothing.
    for (const char* expected : {"Pick Lists", "URINE ROUTINE", "VALUE 01", "VALUE 16"})
        EXPECT_TRUE(printed.contains(expected)) << expected << "\n" << printed.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmpicklist' AND UserAction = 8"), 1);
    messages.answer(Answer::Yes);
    form->close();
}

}  // namespace
