// Where the diagnosis, department and doctor department masters depart from the
// master-form pattern.
#include "MasterFixture.h"

#include "testing/TestMain.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::masters::testing;
using Answer = ui::Messages::Answer;
using Icon = ui::Messages::Icon;

namespace {

// Adds to the master fixture the tables that can hold a reference to a row, a way to read one
// value as text, and numbered diagnoses for the paging tests.
class ClinicalMastersTest : public MasterTest {
protected:
    // The tables that refer to a diagnosis or a doctor department, unless the consultation
    // or doctor tables already made the real ones.
    void ensureReferences() {
        // The inserts of the deletion test name just these columns, so they work on this short
        // table as well as on a fuller one that is already there.
        if (!db().hasTable("OP_Diagnosisdtl"))
            db().exec("CREATE TABLE OP_Diagnosisdtl (Companycode INTEGER, Yearcode INTEGER, Entryno INTEGER, Sno INTEGER, "
                      "Diagnosiscode INTEGER)");
        if (!db().hasTable("Gen_Doctor_Dept"))
            db().exec("CREATE TABLE Gen_Doctor_Dept (Doctorcode INTEGER NOT NULL, DrDeptcode INTEGER NOT NULL, "
                      "Activeflag SMALLINT DEFAULT 1)");
    }
    // A NULL turns into an empty string here, so this cannot tell a NULL column from an empty one.
    QString text(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toString(); }
    void insertDiagnoses(int rows) {
        // The number is padded to two digits, 7 giving "FEVER 07". The filters further down rely
        // on it: "fever 0" finds 01 to 09 and "fever 1" finds 10 to 19.
        for (int i = 1; i <= rows; ++i)
            db().exec("INSERT INTO Gen_Diagnosis (Diagnosiscode, Diagnosisname) VALUES (?, ?)",
                      {i, QStringLiteral("FEVER %1").arg(i, 2, 10, QLatin1Char('0'))});
    }
};

// Forty rows at fifteen a page make pages of 15, 15 and 10. The first number in the label is that
// of the last row on the page, so page 2 reads 30 and page 3 reads 40, not 45.
TEST_F(ClinicalMastersTest, PageButtonsFollowTheCurrentPageAfterEveryMove) {
    TERVIAN_REQUIRE_ENGINE();
    insertDiagnoses(40);
    ScriptedMessages messages;
    auto form = open("frmDiagnosis");
    FormDriver driver(*form);
    // The four buttons as "FPNL", a dash for each one disabled.
    auto buttons = [&] {
        // The fourth character of the widget name is the letter shown: "cmdFirst" gives F,
        // "cmdNext" gives N.
        QString state;
        for (const char* name : {"cmdFirst", "cmdPrevious", "cmdNext", "cmdLast"})
            state += driver.find<QWidget>(name).isEnabled() ? QChar::fromLatin1(name[3]) : QLatin1Char('-');
        return state;
    };
    driver.click("btnView");
    EXPECT_EQ(driver.text("lblRecords"), "15 of 40 Records / 1 of 3 Pages");
    EXPECT_EQ(buttons(), "--NL");

    // Each step starts from the page the one before it left, so the order matters. "2.7" rounds to
    // page 3, "2 pages" goes back to 2, and the last four name no page and must leave page 2
    // standing.
    const struct {
        const char* action;  // a button, or a page number for Go
        const char* label;
        const char* buttons;
    } steps[] = {
        {"cmdNext", "30 of 40 Records / 2 of 3 Pages", "FPNL"},
        {"cmdNext", "40 of 40 Records / 3 of 3 Pages", "FP--"},
        {"cmdPrevious", "30 of 40 Records / 2 of 3 Pages", "FPNL"},
        {"cmdFirst", "15 of 40 Records / 1 of 3 Pages", "--NL"},
        {"cmdLast", "40 of 40 Records / 3 of 3 Pages", "FP--"},
        {"1", "15 of 40 Records / 1 of 3 Pages", "--NL"},
        {"2.7", "40 of 40 Records / 3 of 3 Pages", "FP--"},  // to the nearest page
        {"2 pages", "30 of 40 Records / 2 of 3 Pages", "FPNL"},  // the number the text starts with
        {"0", "30 of 40 Records / 2 of 3 Pages", "FPNL"},
        {"abc", "30 of 40 Records / 2 of 3 Pages", "FPNL"},
        {"", "30 of 40 Records / 2 of 3 Pages", "FPNL"},
        {"-1", "30 of 40 Records / 2 of 3 Pages", "FPNL"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        const QString action = QString::fromLatin1(step.action);
        // No page number begins with "cmd", so one column can hold both kinds of step.
        if (action.startsWith("cmd")) {
            driver.click(action);
        } else {
            driver.type("txtPageno", action);
            driver.click("cmdGo");
        }
        EXPECT_EQ(driver.text("lblRecords"), step.label);
        EXPECT_EQ(buttons(), step.buttons);
    }
    messages.clear();
    // 3.6 rounds to 4, past the last page, so the form says what the highest page is and stays on
    // page 2.
    driver.type("txtPageno", "3.6");
    driver.click("cmdGo");
    EXPECT_EQ(messages.texts(), QStringList{"Maximum page is 3"});
    EXPECT_EQ(driver.text("lblRecords"), "30 of 40 Records / 2 of 3 Pages");

    // Pages of fifteen rows: a Show on each count sets the buttons for page 1.
    const struct {
        const char* filter;
        const char* label;
        const char* buttons;
    } counts[] = {
        {"fever 0", "9 of 9 Records / 1 of 1 Pages", "----"},
        {"fever 1", "10 of 10 Records / 1 of 1 Pages", "----"},
        {"fever", "15 of 40 Records / 1 of 3 Pages", "--NL"},
    };
    // Starts from the last page, so the first Show has to come back to page 1 by itself, with the
    // buttons to match.
    driver.click("cmdLast");
    for (const auto& entry : counts) {
        SCOPED_TRACE(entry.filter);
        driver.type("txtView", entry.filter);
        driver.click("cmdShow");
        EXPECT_EQ(driver.text("lblRecords"), entry.label);
        EXPECT_EQ(buttons(), entry.buttons);
    }
    EXPECT_EQ(errors(), 0);
}

// Tries both sides of the page limit: 15 rows fill one page and the 16th opens a second; 30 fill
// two and the 31st opens a third. An exact multiple must not add an empty page.
TEST_F(ClinicalMastersTest, FifteenRowsMakeOnePageAndSixteenTwo) {
    TERVIAN_REQUIRE_ENGINE();
    const struct {
        int rows;
        const char* first;
        const char* last;
    } cases[] = {
        {15, "15 of 15 Records / 1 of 1 Pages", nullptr},
        {16, "15 of 16 Records / 1 of 2 Pages", "16 of 16 Records / 2 of 2 Pages"},
        {30, "15 of 30 Records / 1 of 2 Pages", "30 of 30 Records / 2 of 2 Pages"},
        {31, "15 of 31 Records / 1 of 3 Pages", "31 of 31 Records / 3 of 3 Pages"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.rows);
        // The cases share one table, so the rows of the previous case go first; the form is opened
        // anew after the rows are in.
        db().exec("DELETE FROM Gen_DrDept");
        for (int i = 1; i <= entry.rows; ++i)
            db().exec("INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (?, ?)",
                      {i, QStringLiteral("DEPT %1").arg(i, 2, 10, QLatin1Char('0'))});
        ScriptedMessages messages;
        auto form = open("frmDoctorDept");
        FormDriver driver(*form);
        driver.click("btnView");
        EXPECT_EQ(driver.text("lblRecords"), entry.first);
        EXPECT_EQ(driver.find<QWidget>("cmdLast").isEnabled(), entry.rows > 15);
        // With a single page there is no last page to visit, and entry.last is null.
        if (entry.rows <= 15)
            continue;
        driver.click("cmdLast");
        EXPECT_EQ(driver.text("lblRecords"), entry.last);
        // Column 1 holds the department code, and the codes run from 1, so the top row of the last
        // page can be worked out. For 31 rows, 30 / 15 is 2 and the code is 31. For 30 rows, 29 /
        // 15 is 1 and the code is 16; without taking one off first, the sum would point past the
        // last row.
        EXPECT_EQ(cell(driver, 0, 1), QString::number(((entry.rows - 1) / 15) * 15 + 1));
    }
    EXPECT_EQ(errors(), 0);
}

// The search list and the view treat an empty table differently: the list has no entries, while
// the view gets one row that carries the message in its first cell.
TEST_F(ClinicalMastersTest, AnEmptyTableShowsTheNoRecordsRowUnderTheEmptyCaptions) {
    TERVIAN_REQUIRE_ENGINE();
    const struct {
        const char* window;
        QStringList captions;
    } cases[] = {
        {"frmDiagnosis", {"Sno", "Diagnosis code", "Diagnosis name"}},
        {"frmDepartment", {"Sno", "Department name", "Contact person", "Contact no."}},
        {"frmDoctorDept", {"Sno", "Dept. code", "Dr.Dept. name"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.window);
        ScriptedMessages messages;
        auto form = open(entry.window);
        FormDriver driver(*form);
        EXPECT_TRUE(listed(driver).isEmpty());
        driver.click("btnView");
        auto& grid = driver.find<QTableWidget>("flgView");
        QStringList captions;
        // Running over the grid's own column count makes a surplus or missing column fail the
        // comparison too.
        for (int column = 0; column < grid.columnCount(); ++column)
            captions << grid.horizontalHeaderItem(column)->text();
        EXPECT_EQ(captions, entry.captions);
        EXPECT_EQ(cell(driver, 0, 0), "No Records to display");
        // The label holds a single blank, not an empty string.
        EXPECT_EQ(driver.text("lblRecords"), " ");
    }
    EXPECT_EQ(errors(), 0);
}

// Follows one diagnosis from saving through reloading to a change that comes too late. Blanks
// around the ICD code and the remarks are cut off on saving, so "  A01.0 " is stored as "A01.0".
TEST_F(ClinicalMastersTest, ADiagnosisKeepsItsIcdCodeAndRemarksAndMustStillExistToChange) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    auto form = open("frmDiagnosis");
    FormDriver driver(*form);
    EXPECT_EQ(form->windowTitle(), "Diagnosis details");
    driver.click("btnNew");
    driver.type("txtname", "Typhoid fever");
    driver.type("txtICDcode", "  A01.0 ");
    driver.type("txtRemarks", " enteric ");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    EXPECT_EQ(text("SELECT ICDcode FROM Gen_Diagnosis WHERE Diagnosiscode = 1"), "A01.0");
    EXPECT_EQ(text("SELECT Remarks FROM Gen_Diagnosis WHERE Diagnosiscode = 1"), "enteric");
    // A save empties the fields, so the values read after display() come from the table and not
    // from what was typed.
    EXPECT_TRUE(driver.text("txtICDcode").isEmpty());

    display(driver, "1");
    EXPECT_EQ(driver.text("txtICDcode"), "A01.0");
    EXPECT_EQ(driver.text("txtRemarks"), "enteric");

    // Removed at another desk meanwhile: the change is refused on its code.
    db().exec("DELETE FROM Gen_Diagnosis WHERE Diagnosiscode = 1");
    // The form still holds code 1 in change mode, though the row is gone.
    driver.type("txtRemarks", "changed");
    messages.clear();
    driver.click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Invalid Diagnosis code"});
    EXPECT_EQ(messages.last().icon, Icon::Information);
    EXPECT_EQ(driver.focused(), &driver.find<QWidget>("txtcode"));
    EXPECT_EQ(form->mode(), "C");
    // The refused change must not bring the row back as a new one; the form stays in change mode
    // with the focus on the code.
    EXPECT_EQ(rows("Gen_Diagnosis"), 0);
    EXPECT_EQ(errors(), 0);
}

TEST_F(ClinicalMastersTest, ADiagnosisOrDepartmentInUseIsNotDeleted) {
    TERVIAN_REQUIRE_ENGINE();
    // The reference tables have to exist before the rows that name diagnosis 1 and department 1
    // can go in. Code 2 is left without a reference in both masters, for the deletion that
    // succeeds.
    ensureReferences();
    db().exec("INSERT INTO Gen_Diagnosis (Diagnosiscode, Diagnosisname) VALUES (1, 'MALARIA'), (2, 'DENGUE')");
    db().exec("INSERT INTO OP_Diagnosisdtl (Companycode, Yearcode, Entryno, Sno, Diagnosiscode) VALUES (1, 1, 1, 1, 1)");
    db().exec("INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (1, 'CARDIOLOGY'), (2, 'ORTHOPAEDICS')");
    // A link no longer in force keeps the department all the same.
    db().exec("INSERT INTO Gen_Doctor_Dept (Doctorcode, DrDeptcode, Activeflag) VALUES (1, 1, 0)");
    const struct {
        const char* window;
        const char* table;
        const char* code;
        const char* refusal;
        const char* caption;
    } cases[] = {
        {"frmDiagnosis", "Gen_Diagnosis", "Diagnosiscode",
         "Cannot Remove This Diagnosis. Because it contains one or more of your Entries!", "Diagnosis details"},
        {"frmDoctorDept", "Gen_DrDept", "DrDeptcode",
         "Cannot Remove This Doctor Department. Because it contains one or more of your Entries!",
         "Dr.Department Details"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.window);
        // Table and column names cannot be bound as values, so they are put into the text, while
        // the code stays a bound value.
        const QString rowsOf = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(entry.table, entry.code);
        ScriptedMessages messages;
        auto form = open(entry.window);
        FormDriver driver(*form);
        display(driver, "1");
        driver.click("btnDelete");
        // One message means that the reference check ran before the question; asking first would
        // show two.
        ASSERT_EQ(messages.shown().size(), 1u);  // refused before the question
        EXPECT_EQ(messages.last().text, entry.refusal);
        EXPECT_EQ(messages.last().title, entry.caption);
        EXPECT_EQ(messages.last().icon, Icon::Critical);
        EXPECT_EQ(count(rowsOf, {1}), 1);
        // After the refusal the record stays loaded for change, so the user can go on with it.
        EXPECT_EQ(form->mode(), "C");
        EXPECT_EQ(driver.text("txtcode"), "1");

        // One that nothing names goes after the question.
        display(driver, "2");
        messages.clear();
        driver.click("btnDelete");
        // No answer is queued here, so the test counts on the scripted reply to let the deletion
        // through.
        EXPECT_EQ(messages.texts(), QStringList({form->config().msgDeleteQuestion, "Data Deleted Successfully"}));
        // Enter on the question keeps the row, except on the doctor departments.
        EXPECT_EQ(messages.shown().front().defaultAnswer,
                  QString(entry.window) == "frmDoctorDept" ? ui::Messages::Answer::Yes : ui::Messages::Answer::No);
        EXPECT_EQ(count(rowsOf, {2}), 0);
        // One refusal and one deletion were tried on this window, and a single entry is expected:
        // a refused deletion is not recorded.
        EXPECT_EQ(actions(entry.window, 4), 1);
    }
    EXPECT_EQ(errors(), 0);
}

// The cases run on one form and one table. The fifth saves X-RAY, and the sixth needs that row,
// since "x-ray" is refused as the same name in other letters.
TEST_F(ClinicalMastersTest, DepartmentChecksItsContactFields) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    auto form = open("frmDepartment");
    FormDriver driver(*form);
    EXPECT_EQ(driver.find<QLineEdit>("txtname").maxLength(), 30);
    const struct {
        const char* name;
        const char* incharge;
        const char* person;
        const char* number;  // set as if pasted: the keyboard filter does not apply
        const char* message;
        const char* box;  // where the focus goes on a refusal
    } cases[] = {
        {"A&E", "", "", "", "Department name should not contain invalid characters: &", "txtname"},
        {"CASUALTY", "dr@home", "", "", "Department incharge should not contain invalid characters: @", "txtIncharge"},
        {"CASUALTY", "Dr. Rao", "Mr# Nair", "", "Contact person should not contain invalid characters: #",
         "txtContactperson"},
        {"CASUALTY", "Dr. Rao", "Mr. Nair", "0491 2500x", "Invalid contact no: x", "txtContactno"},
        {"X-RAY", "Dr. Rao", "Mr. Nair", "0491-2500, 2501/2502", "Data Saved Successfullty", nullptr},
        {"x-ray", "", "", "", "Department name already exists", "txtname"},
    };
    for (const auto& entry : cases) {
        // CASUALTY stands in three cases, so the name alone would not tell which one failed.
        SCOPED_TRACE(entry.name + std::string(" ") + entry.message);
        driver.click("btnNew");
        driver.type("txtname", entry.name);
        driver.type("txtIncharge", entry.incharge);
        driver.type("txtContactperson", entry.person);
        driver.find<QLineEdit>("txtContactno").setText(entry.number);
        messages.clear();
        driver.click("btnSave");
        // Stops here when no message came, since front() on an empty list is undefined.
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.shown().front().text, entry.message);
        // The case that saves has no box, as there is no refusal to send the focus anywhere.
        if (entry.box) {
            EXPECT_EQ(driver.focused(), &driver.find<QWidget>(entry.box));
        }
    }
    // Five of the six cases are refused, so one row is left, and it takes code 1.
    EXPECT_EQ(rows("Gen_Department"), 1);
    EXPECT_EQ(text("SELECT Incharge FROM Gen_Department WHERE Departmentcode = 1"), "Dr. Rao");
    EXPECT_EQ(text("SELECT Contactperson FROM Gen_Department WHERE Departmentcode = 1"), "Mr. Nair");
    EXPECT_EQ(text("SELECT Contactno FROM Gen_Department WHERE Departmentcode = 1"), "0491-2500, 2501/2502");

    // From the keyboard the number takes digits, hyphens and blanks only.
    driver.type("txtContactno", "04a91-2,5 0/");
    EXPECT_EQ(driver.text("txtContactno"), "0491-25 0");
    EXPECT_EQ(errors(), 0);
}

// Enter has two meanings on this form: in a one-line box it moves on, in the remarks it starts a
// new line.
TEST_F(ClinicalMastersTest, DepartmentRemarksTakeSeveralLinesAndTheViewShowsTheContacts) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    auto form = open("frmDepartment");
    FormDriver driver(*form);
    auto& remarks = driver.find<QPlainTextEdit>("txtRemarks");
    driver.click("btnNew");
    driver.type("txtname", "PHYSIOTHERAPY");
    driver.type("txtContactno", "2500");
    driver.press(Qt::Key_Return);  // on to the next field
    driver.type("txtRemarks", "ground floor");
    driver.press(Qt::Key_Return);
    // The keys go straight to the widget and add to what it holds; driver.type() replaces the text
    // and would lose the first line.
    QTest::keyClicks(&remarks, "patient's lift");
    EXPECT_EQ(driver.focused(), &remarks);
    // An apostrophe typed by key turns into a backquote, and that is also how it is stored.
    EXPECT_EQ(remarks.toPlainText(), "ground floor\npatient`s lift");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Saved Successfullty");
    EXPECT_EQ(text("SELECT Remarks FROM Gen_Department WHERE Departmentcode = 1"), "ground floor\npatient`s lift");

    display(driver, "1");
    EXPECT_EQ(remarks.toPlainText(), "ground floor\npatient`s lift");
    EXPECT_EQ(driver.text("txtContactno"), "2500");

    // The view lists name, contact person and number; no code.
    driver.click("btnView");
    // The columns are Sno, name, contact person and number, so the name is column 1 and the number
    // column 3.
    EXPECT_EQ(cell(driver, 0, 1), "PHYSIOTHERAPY");
    EXPECT_EQ(cell(driver, 0, 3), "2500");
    EXPECT_EQ(errors(), 0);
}

TEST_F(ClinicalMastersTest, SearchEmptiesTheSearchBoxButNotInTheDepartmentMaster) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Gen_Diagnosis (Diagnosiscode, Diagnosisname) VALUES (1, 'ASTHMA'), (2, 'ANAEMIA')");
    db().exec("INSERT INTO Gen_Department (Departmentcode, Departmentname) VALUES (1, 'ASTHMA'), (2, 'ANAEMIA')");
    db().exec("INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (1, 'ASTHMA'), (2, 'ANAEMIA')");
    // "ast" finds ASTHMA, code 1, and leaves out ANAEMIA. F7 then lists both rows in order of
    // code, as by name ANAEMIA would come first. In the department master the typed letters stay
    // in the box although the list is no longer narrowed by them.
    for (const char* window : {"frmDiagnosis", "frmDepartment", "frmDoctorDept"}) {
        SCOPED_TRACE(window);
        ScriptedMessages messages;
        auto form = open(window);
        FormDriver driver(*form);
        driver.type("txtSearch", "ast");
        EXPECT_EQ(listed(driver), QStringList{"1"});
        driver.press(Qt::Key_F7);
        EXPECT_EQ(listed(driver), QStringList({"1", "2"}));
        EXPECT_EQ(driver.text("txtSearch"), QString(window) == "frmDepartment" ? "ast" : "");
        EXPECT_EQ(driver.focused(), &driver.find<QWidget>("txtSearch"));
    }
    EXPECT_EQ(errors(), 0);
}

}  // namespace
