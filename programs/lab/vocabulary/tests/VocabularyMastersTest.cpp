// The result-description and test-method masters.
#include "programs/lab/tests/CatalogueFixture.h"

#include "programs/lab/vocabulary/VocabularyMasters.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportViewer.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <QLabel>

using namespace tervian;
using namespace tervian::lab::testing;
using Answer = ui::Messages::Answer;
using Icon = ui::Messages::Icon;

namespace {

// The helpers write rows straight into the tables under ids the test picks, so a test can start
// from known records without driving a form first.
class VocabularyTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so set-up steps added
        // to this class belong after this check.
        if (IsSkipped())
            return;
    }
    // The row is stored active and exactly as given: nothing is trimmed or capitalised on this
    // path, unlike a save through the form.
    void addDescription(int id, const QString& type, const QString& name) {
        db().exec("INSERT INTO LAB_PropertyList (DescriptionID, InputType, propertyName, Activeflag) VALUES (?, ?, ?, 1)",
                  {id, type, name});
    }
    void addMethod(int code, const QString& name) {
        db().exec("INSERT INTO LAB_TestMethod (MethodCode, MethodName) VALUES (?, ?)", {code, name});
    }
};

// One form instance goes through the whole life of two entries, and each step builds on the one
// before: the two saves create ids 1 and 2, id 1 is then changed, and id 2 is deleted after one
// declined attempt.
TEST_F(VocabularyTest, DescriptionsAreNumberedFiledByTypeChangedAndDeleted) {
    auto form = open("frmdescription");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    EXPECT_EQ(form->windowTitle(), "Choice Description");
    auto& type = driver.find<QComboBox>("CboTypeOfTest");
    EXPECT_EQ(type.count(), 7);
    EXPECT_EQ(type.currentText(), "Only Texts");
    EXPECT_FALSE(driver.find<QWidget>("btnPreview").isEnabled());

    // The indexes stand for the types that the queries below expect: 4 is 'Highly Sensitivity to',
    // 5 'Resistant To' and 6 'Moderately Sensitive to', the last of the seven.
    type.setCurrentIndex(4);
    driver.type("rtfdescription", "Amikacin");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    // All stored columns sit in the WHERE clause, so a count of 1 proves id, type, text, active
    // flag, user and date in one go.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_PropertyList WHERE DescriptionID = 1 AND InputType = 'Highly Sensitivity to' "
                    "AND propertyName = 'Amikacin' AND Activeflag = 1 AND CreatedBy = '3' AND CreatedDate = ?",
                    {QDate::currentDate()}),
              1);
    // The counter holds the last number given out, here the DescriptionID of the first save.
    EXPECT_EQ(counter(108), 1);
    EXPECT_EQ(type.currentText(), "Only Texts") << "a save starts a new entry";

    // The same text under another type is a description of its own.
    type.setCurrentIndex(5);
    // The lower case does not make this text different: the checks test below has " negative "
    // refused against NEGATIVE. It is the other type that lets this save through.
    driver.type("rtfdescription", "amikacin");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_PropertyList WHERE DescriptionID = 2 AND InputType = 'Resistant To'"), 1);

    // Changed: type and text follow the entry, the text trimmed.
    display(driver, "1");
    // Showing a stored entry puts the form in mode "C" and turns the save button into an update
    // button; mode "A" is the new entry.
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(type.currentText(), "Highly Sensitivity to");
    EXPECT_EQ(driver.text("btnSave"), "&Update");
    type.setCurrentIndex(6);
    driver.type("rtfdescription", "  AMIKACIN 30 MCG ");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Updated Successfully");
    // Id 1 is still the key after the change, which shows that the row was updated in place and
    // not stored again under a new number.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_PropertyList WHERE DescriptionID = 1 AND InputType = 'Moderately Sensitive to' "
                    "AND propertyName = 'AMIKACIN 30 MCG' AND ModifiedBy = '3'"),
              1);

    // The answer is set before the click, because the question comes up while the click is still
    // being handled.
    messages.answer(Answer::No);
    display(driver, "2");
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Deletion Ignored");
    EXPECT_EQ(form->mode(), "A");
    // The declined deletion has put the form back to a new entry, so the record must be shown
    // again before the second attempt.
    display(driver, "2");
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Data Deleted Successfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_PropertyList"), 1);
    // Neither the declined deletion nor the saves may leave a row in the error table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

// Two methods are stored, by button and by key, and then deleted under opposite conditions: method
// 1 is named by a test and must stay, method 2 is free and must go.
TEST_F(VocabularyTest, MethodsAreNumberedChangedAndKeptWhileATestNamesThem) {
    auto form = open("frmTestMethod");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    EXPECT_EQ(form->windowTitle(), "Test Method");
    driver.type("txtName", "ELISA");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    driver.type("txtName", "Nephelometry");
    // The key is pressed with the cursor still in the name box, so this save also depends on the
    // box finishing its own edit.
    driver.press(Qt::Key_F10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_TestMethod WHERE MethodCode = 2 AND MethodName = 'NEPHELOMETRY' "
                    "AND Createdby = '3'"),
              1) << "F10 leaves the name box first: stored in the capitals it shows";
    EXPECT_EQ(counter(109), 2);

    display(driver, "2");
    // The blanks around the name must be gone from the stored value, which is compared exactly
    // below.
    driver.type("txtName", " TURBIDIMETRY ");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Updated Successfully");
    EXPECT_EQ(value("SELECT MethodName FROM LAB_TestMethod WHERE MethodCode = 2").toString(), "TURBIDIMETRY");

    addDept(1, "SEROLOGY");
    addSample(1, "SERUM");
    addTest(1, "HBSAG");
    // This link is what blocks the deletion of method 1. Method 2 has no such link, so the same
    // steps succeed for it further down.
    db().exec("UPDATE LAB_TestMaster SET MethodType = 1 WHERE TestCode = 1");
    display(driver, "1");
    // Yes is answered here too: the refusal must come from the reference and not from a declined
    // question.
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Cannot Remove This Informations . Because It Contains One or More Of Your Enteries");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_TestMethod WHERE MethodCode = 1"), 1);
    display(driver, "2");
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Data Deleted Successfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_TestMethod"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

// New entries and changes alike: no blank or repeated name is stored.
TEST_F(VocabularyTest, ChecksRefuseBlankAndRepeatedNamesOnNewAndChange) {
    // NEGATIVE is seeded under two types, and each table has a second record whose renaming to the
    // first one's name can be refused.
    addDescription(1, "Only Texts", "NEGATIVE");
    addDescription(2, "Only Texts", "POSITIVE");
    addDescription(3, "Paragraph", "NEGATIVE");
    addMethod(1, "ELISA");
    addMethod(2, "RIA");
    // Each window gets the same pattern: blank, repeated and special characters for a new entry,
    // then blank, repeated and own name for a change. Record 1 saved as "Negative" passes because
    // a record does not count as a repeat of itself, while record 2 typed as "negative" collides
    // with record 1. Brackets are accepted in a description but refused in a method name.
    struct Case {
        const char* window;
        const char* nameBox;
        const char* shown;  // nullptr: a new entry
        const char* name;
        const char* message;
    } cases[] = {
        {"frmdescription", "rtfdescription", nullptr, "   ", "Description should not be blank"},
        {"frmdescription", "rtfdescription", nullptr, " negative ", "Property  already exists"},
        {"frmdescription", "rtfdescription", nullptr, "Trace (+)", "Data Saved Successfully"},
        {"frmdescription", "rtfdescription", "2", "", "Description should not be blank"},
        {"frmdescription", "rtfdescription", "2", "negative", "Property  already exists"},
        {"frmdescription", "rtfdescription", "1", "Negative", "Data Updated Successfully"},
        {"frmTestMethod", "txtName", nullptr, " ", "Test method name should not be blank"},
        {"frmTestMethod", "txtName", nullptr, "elisa ", " Test Method name already exists"},
        {"frmTestMethod", "txtName", nullptr, "ELISA (IgM)", "Test Method name should not contain invalid characters: ( )"},
        {"frmTestMethod", "txtName", "2", "  ", "Test method name should not be blank"},
        {"frmTestMethod", "txtName", "2", "Elisa", " Test Method name already exists"},
        {"frmTestMethod", "txtName", "1", "elisa", "Data Updated Successfully"},
    };
    // The form is new for each case, but the rows are not reset, so an accepted case stays stored
    // for those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + (c.shown ? c.shown : "new") + " '" + c.name + "'");
        auto form = open(c.window);
        ASSERT_TRUE(form);
        tt::FormDriver driver(*form);
        if (c.shown)
            display(driver, c.shown);
        // Typing replaces what the box holds, so an empty name clears the text of a shown record.
        driver.type(c.nameBox, c.name);
        // Clearing here makes front() below the first message of this save, whatever opening or
        // showing the record has raised.
        messages.clear();
        driver.click("btnSave");
        // This has to be an ASSERT, since front() on an empty list is undefined.
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.shown().front().text, c.message);
        EXPECT_EQ(messages.shown().front().title, "Laboratory");
        messages.answer(Answer::Yes);
        form->close();
    }
    // POSITIVE and RIA belong to the records whose changes were all refused, so finding them once
    // each shows that nothing was written.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_PropertyList WHERE propertyName = 'POSITIVE'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_PropertyList WHERE propertyName = 'Trace (+)'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_TestMethod WHERE MethodName = 'RIA'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

TEST_F(VocabularyTest, ViewsPageAtFifteenRowsAndPreviewsListEveryRow) {
    struct Case {
        const char* window;
        const char* viewBox;
        const char* pageBox;
    } cases[] = {{"frmdescription", "txtDescView", "txtGo"}, {"frmTestMethod", "txtView", "txtPageno"}};
    // Both sides of the page limit are tried: 15 rows fill one page exactly, and the 16th opens a
    // second.
    for (int rows : {15, 16}) {
        db().exec("DELETE FROM LAB_PropertyList");
        db().exec("DELETE FROM LAB_TestMethod");
        for (int i = 1; i <= rows; ++i) {
            // The number is padded to two digits, "ITEM 01" to "ITEM 16", so that order by name
            // and order by id agree and row 16 is last either way.
            const QString name = QString("ITEM %1").arg(i, 2, 10, QChar('0'));
            addDescription(i, "Text", name);
            addMethod(i, name);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.window) + " " + std::to_string(rows));
            // The start value of -1 cannot be mistaken for a row count if the preview never opens.
            int rowsRead = -1;
            // The handler stands in for the user at the preview window. pageCount() is called for
            // its effect, so that the report is laid out to the end before rowsRead() is taken.
            // The cast relies on the preview being the one dialog shown while the handler is set.
            modals.setHandler([&](QDialog& dialog) {
                auto layout = static_cast<report::frmReportViewer&>(dialog).viewer().reportSource()->layout();
                layout->pageCount();
                rowsRead = layout->rowsRead();
                return 0;
            });
            auto form = open(c.window);
            tt::FormDriver driver(*form);
            form->show();
            driver.click("btnView");
            driver.type(c.viewBox, "item");
            driver.click("cmdShow");
            const int pages = rows > 15 ? 2 : 1;
            // The first number is the last row reached so far, not the size of the page: 16 rows
            // read "15 of 16" on page one and "16 of 16" on page two.
            EXPECT_EQ(driver.text("lblRecords"), QString("15 of %1 Records / 1 of %2 Pages").arg(rows).arg(pages));
            EXPECT_EQ(driver.find<QWidget>("cmdNext").isEnabled(), pages > 1);
            EXPECT_FALSE(driver.find<QWidget>("cmdFirst").isEnabled());
            if (pages > 1) {
                driver.click("cmdNext");
                EXPECT_EQ(driver.text("lblRecords"), "16 of 16 Records / 2 of 2 Pages");
                // The first column counts from 1 again on the second page, while the second column
                // goes on to 16.
                EXPECT_EQ(cell(driver, "flgView", 0, 0), "1");
                EXPECT_EQ(cell(driver, "flgView", 0, 1), "16");
            }
            // Page 3 lies past the end for both row counts, so the message must name 1 or 2 as the
            // limit.
            driver.type(c.pageBox, "3");
            driver.click("cmdGo");
            EXPECT_EQ(messages.last().text, QString("Maximum page is %1").arg(pages));

            driver.click("btnSearch");
            // An entry is on display when the preview is asked for, yet the report must read all
            // rows and not just that one.
            display(driver, "1");
            driver.press(Qt::Key_F11);
            EXPECT_EQ(rowsRead, rows);
            messages.answer(Answer::Yes);
            form->close();
            // The handler holds a reference to rowsRead, which ends with this pass, so it is
            // removed before then.
            modals.setHandler({});
        }
    }
    // Two row counts times two windows make four previews, each logged once.
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName IN ('frmdescription', 'frmTestMethod') "
                    "AND UserAction = 8"),
              4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

}  // namespace
