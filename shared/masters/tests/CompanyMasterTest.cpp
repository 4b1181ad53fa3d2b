// The company masters: one form over the laboratory's and the pharmacy's company tables.
#include "MasterFixture.h"

#include "runtime/Rights.h"
#include "shared/masters/frmLabCompany.h"
#include "testing/TestMain.h"

#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::masters::testing;
using masters::frmLabCompany;
using Icon = ui::Messages::Icon;

namespace {

// One company master as the tests see it: the name it is registered under, the table it writes,
// and the caption expected on the window and on the refusal of access.
struct Edition {
    const char* window;
    const char* table;
    const char* caption;
};

// googletest finds this by its name and uses it to print the parameter; without it a failing test
// would show the raw bytes of the struct.
void PrintTo(const Edition& e, std::ostream* os) { *os << e.window; }

// WithParamInterface adds just the parameter, because MasterTest already brings the googletest
// fixture; TestWithParam would bring in a second one.
class CompanyMasterTest : public MasterTest, public ::testing::WithParamInterface<Edition> {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        if (IsSkipped())
            return;
        // The windows must be registered before openCompany() asks the registry for them by name.
        masters::registerCompanyMasters();
        // Matches the Yearcode of the Phma_Serialkey rows the tests insert.
        runtime::loginContext().YearCode = 1;
    }
    QString table() const { return GetParam().table; }
    std::unique_ptr<frmLabCompany> openCompany() {
        // The window name selects the edition, and the cast gives the common form class, so the
        // tests can ask for its mode. The returned pointer owns the form.
        QWidget* form = ui::FormRegistry::create(GetParam().window);
        return std::unique_ptr<frmLabCompany>(qobject_cast<frmLabCompany*>(form));
    }
    void insertCompany(int code, const QString& name) {
        // The table name goes into the text, the code and name are bound. The phone number is
        // fixed at 0491, which a later test expects to see on the form.
        db().exec(QString("INSERT INTO %1 (Companycode, Companyname, Phoneno, Activeflag) VALUES (?, ?, '0491', 1)")
                      .arg(table()),
                  {code, name});
    }
    QString nameOf(int code) {
        return db().scalar(QString("SELECT Companyname FROM %1 WHERE Companycode = ?").arg(table()), {code}).toString();
    }
    static QStringList listedNames(FormDriver& form) {
        auto& grid = form.find<QTableWidget>("flgSearch");
        QStringList names;
        // A cell without an item counts as an empty name. The "No Records to display" text also
        // sits in column 1, so it is returned like a name.
        for (int row = 0; row < grid.rowCount(); ++row)
            names << (grid.item(row, 1) ? grid.item(row, 1)->text() : QString());
        return names;
    }
    static void pick(FormDriver& form, const QString& name) {
        auto& grid = form.find<QTableWidget>("flgSearch");
        for (int row = 0; row < grid.rowCount(); ++row)
            if (grid.item(row, 1) && grid.item(row, 1)->text() == name) {
                // Sends the signal of a click by hand, which needs no mouse position or visible
                // row. The first row with that name is taken.
                emit grid.cellClicked(row, 1);
                return;
            }
        // Marks the test as failed but lets it run on, as this is not a fatal failure.
        ADD_FAILURE() << "not listed: " << name.toStdString();
    }
};

const Edition Editions[] = {{"frmLabCompany", "lab_Company", "Lab Company"},
                            {"frmPharmaCompany", "Pharma_Company", "Pharma Company"}};

// Takes an empty table through its first company, a refused duplicate and a second company, and
// follows the counter in Phma_Serialkey as it goes from 0 to 1 to 2.
TEST_P(CompanyMasterTest, AnEmptyTableGetsItsFirstCompanyAndNewAddsAnother) {
    TERVIAN_REQUIRE_ENGINE();
    // With a firm left in another company table the form would open on that one and not say
    // "Record not found".
    db().exec("DELETE FROM Gen_Company");  // no other master holds the firm either
    db().exec("INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (1, 802, 0)");
    ScriptedMessages messages;
    auto form = openCompany();
    FormDriver driver(*form);
    EXPECT_EQ(form->windowTitle(), GetParam().caption);
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"});
    EXPECT_EQ(form->mode(), masters::DocumentMode::Add);
    EXPECT_EQ(listedNames(driver), QStringList{"No Records to display"});
    driver.type("txtName", "  city labs ");
    driver.type("txtDoorno", "12");
    driver.type("txtPhoneno", "0491-2 50");
    driver.type("txtEmail", "lab@city.in");
    driver.focus("txtRemarks");
    // Leaving the box puts the name in capitals but keeps the blanks around it; those are cut off
    // on saving, as the stored "CITY LABS" shows.
    EXPECT_EQ(driver.text("txtName"), "  CITY LABS ");  // in capitals once left
    messages.clear();
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Data Saved Successfully"});
    QSqlQuery row = db().exec(QString("SELECT Companycode, Companyname, Phoneno, Activeflag, Createdby, Street "
                                      "FROM %1")
                                  .arg(table()));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 1);
    EXPECT_EQ(row.value(1).toString(), "CITY LABS");
    EXPECT_EQ(row.value(2).toString(), "0491-2 50");
    EXPECT_EQ(row.value(3).toInt(), 1);
    EXPECT_EQ(row.value(4).toInt(), 1);
    EXPECT_FALSE(row.value(5).isNull());  // empty text, not NULL
    EXPECT_EQ(row.value(5).toString(), "");
    // count() returns the number the query yields, so here it reads the counter itself: the saved
    // code 1 has moved it from 0 to 1.
    EXPECT_EQ(count("SELECT Currentvalue FROM Phma_Serialkey WHERE Formid = 802"), 1);
    EXPECT_EQ(driver.text("txtcode"), "");
    EXPECT_EQ(listedNames(driver), QStringList{"CITY LABS"});
    EXPECT_EQ(actions(GetParam().window, 2), 1);

    // The same name again, in other letters: refused.
    messages.clear();
    // Without its leading blank and regardless of case this is CITY LABS again, so the save is
    // refused and the focus returns to the name.
    driver.type("txtName", " City Labs");
    driver.click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Insurance company already exists"});
    EXPECT_EQ(driver.focused()->objectName(), "txtName");
    EXPECT_EQ(rows(table()), 1);

    // A company picked for change; New (F3) then adds the next one.
    pick(driver, "CITY LABS");
    EXPECT_EQ(form->mode(), masters::DocumentMode::Change);
    EXPECT_EQ(driver.text("btnSave"), "&Update");
    // F3 has to drop the loaded company; a form still in change mode would overwrite CITY LABS
    // with the next name.
    driver.press(Qt::Key_F3);
    EXPECT_EQ(form->mode(), masters::DocumentMode::Add);
    EXPECT_EQ(driver.text("txtName"), "");
    driver.type("txtName", "SECOND FIRM");
    messages.clear();
    driver.click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Data Saved Successfully"});
    EXPECT_EQ(nameOf(2), "SECOND FIRM");
    EXPECT_EQ(count("SELECT Currentvalue FROM Phma_Serialkey WHERE Formid = 802"), 2);
    EXPECT_EQ(errors(), 0);
}

// Until the table's own firm is saved, the window opens on the firm another company
// master holds: added as company 1 without a row, changed into row 1 when it is there
// without a name; once saved, the window opens on its own.
TEST_P(CompanyMasterTest, UntilSavedItOpensOnTheFirmAnotherMasterHolds) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (1, 802, 0)");
    // The source has to be another table than the one tested: the laboratory run takes the firm
    // from Gen_Company, the pharmacy run from lab_Company.
    const char* other = table() == "lab_Company" ? "Gen_Company" : "lab_Company";
    // Clears the way for both runs: the laboratory one inserts its own company 1 here, and the
    // pharmacy one must find the firm in lab_Company alone.
    db().exec("DELETE FROM Gen_Company");
    db().exec(QString("INSERT INTO %1 (Companycode, Companyname, Doorno, Street, City, Pincode, Phoneno) "
                      "VALUES (1, 'SUNRISE HOSPITAL', '12', 'MAIN ROAD', 'COIMBATORE', '641002', '0422 2551234')")
                  .arg(other));
    // The first round has no row at all, the second a row 1 with an empty name. Both show the same
    // borrowed firm, but one must insert and the other update.
    for (const bool emptyRow : {false, true}) {
        SCOPED_TRACE(emptyRow ? "an empty row 1" : "no row 1");
        // Also removes the company saved in the first round, which would otherwise be opened as
        // the table's own in the second.
        db().exec(QString("DELETE FROM %1").arg(table()));
        if (emptyRow)
            insertCompany(1, "");
        ScriptedMessages messages;
        auto form = openCompany();
        FormDriver driver(*form);
        EXPECT_EQ(messages.texts(), QStringList{}) << "no \"Record not found\"";
        EXPECT_EQ(driver.text("txtName"), "SUNRISE HOSPITAL");
        EXPECT_EQ(driver.text("txtDoorno"), "12");
        EXPECT_EQ(driver.text("txtCity"), "COIMBATORE");
        EXPECT_EQ(driver.text("txtPhoneno"), "0422 2551234");
        // The mode tells the two apart: without a row the firm is a new entry and the code box
        // stays empty, with the empty row it is a change of company 1.
        EXPECT_EQ(form->mode(), emptyRow ? masters::DocumentMode::Change : masters::DocumentMode::Add);
        EXPECT_EQ(driver.text("txtcode"), emptyRow ? "1" : "");
        driver.press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(),
                  QStringList{emptyRow ? "Data Updated Successfully" : "Data Saved Successfully"});
        // Still one row after the second round, so the nameless row was filled in and not joined
        // by another.
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1").arg(table())), 1);
        EXPECT_EQ(nameOf(1), "SUNRISE HOSPITAL");
    }
    // Renaming the firm at its source makes the two tables differ; with equal names the last check
    // could not tell which one the form had read.
    db().exec(QString("UPDATE %1 SET Companyname = 'SUNRISE CLINIC'").arg(other));
    ScriptedMessages messages;
    auto form = openCompany();
    FormDriver driver(*form);
    EXPECT_EQ(driver.text("txtName"), "SUNRISE HOSPITAL") << "saved here, it keeps its own";
}

// With two companies in the table the form opens on code 1, ready for change.
TEST_P(CompanyMasterTest, OpensOnTheOwnFirmAndChangesIt) {
    TERVIAN_REQUIRE_ENGINE();
    insertCompany(1, "OWN FIRM");
    insertCompany(2, "OTHER FIRM");
    ScriptedMessages messages;
    auto form = openCompany();
    FormDriver driver(*form);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(form->mode(), masters::DocumentMode::Change);
    EXPECT_EQ(driver.text("txtName"), "OWN FIRM");
    EXPECT_EQ(driver.text("txtPhoneno"), "0491");
    EXPECT_EQ(driver.text("btnSave"), "&Update");
    EXPECT_FALSE(driver.find<QWidget>("btnNew").isVisible());
    EXPECT_FALSE(driver.find<QWidget>("btnDelete").isVisible());
    EXPECT_FALSE(driver.find<QWidget>("btnPreview").isVisible());
    driver.type("txtPhyname", "  OWN PHY ");
    driver.type("txtRemarks", "remarks");
    driver.click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"});
    EXPECT_EQ(db().scalar(QString("SELECT Phy_cmpname FROM %1 WHERE Companycode = 1").arg(table())).toString(),
              "OWN PHY");
    EXPECT_EQ(db().scalar(QString("SELECT Modifiedby FROM %1 WHERE Companycode = 1").arg(table())).toString(), "1");
    // The update must be limited to the company shown, so the second row keeps its name.
    EXPECT_EQ(nameOf(2), "OTHER FIRM");
    // The name of another company is refused for a change too.
    messages.clear();
    driver.type("txtName", "other firm");
    driver.click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Insurance company already exists"});
    // The row removed at another desk.
    db().exec(QString("DELETE FROM %1 WHERE Companycode = 1").arg(table()));
    messages.clear();
    // Puts a free name back first. With "other firm" still in the box, the duplicate message would
    // come up and the missing row would not be reached.
    driver.type("txtName", "OWN FIRM");
    driver.click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Invalid Company code"});
    EXPECT_EQ(errors(), 0);
}

// The values are put in as if pasted, so it is the check on saving that has to catch them. Phone
// numbers may hold digits, blanks, hyphens, commas and slashes but no dot; an address may hold a
// dot and an underscore but no plus or slash.
TEST_P(CompanyMasterTest, ChecksTheFields) {
    TERVIAN_REQUIRE_ENGINE();
    const struct {
        const char* name;
        const char* phone;
        const char* mobile;
        const char* email;
        const char* message;
    } cases[] = {
        {"   ", "", "", "", "Company should not be blank"},
        {"PHONES", "0491 2-5,1/3", "98 95-1", "a.b_c@x.in", "Data Saved Successfully"},
        {"DOT PHONE", "0491.25", "", "", "Invalid phone no: ."},
        {"DOT MOBILE", "", "98.95", "", "Invalid mobile no: ."},
        {"PLUS MAIL", "", "", "a+b@x.in", "Email should not contain invalid characters: +"},
        {"SLASH MAIL", "", "", "a/b@x.in", "Email should not contain invalid characters: /"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        auto form = openCompany();
        FormDriver driver(*form);
        // Opening the form can bring up a message of its own, such as "Record not found" on an
        // empty table, so the list is emptied before the save.
        messages.clear();
        driver.find<QLineEdit>("txtName").setText(c.name);
        driver.find<QLineEdit>("txtPhoneno").setText(c.phone);  // pasted: the key filter does not see it
        driver.find<QLineEdit>("txtMobileno").setText(c.mobile);
        driver.find<QLineEdit>("txtEmail").setText(c.email);
        driver.click("btnSave");
        EXPECT_EQ(messages.texts(), QStringList{c.message});
    }
    // Keys the phone boxes do not take never reach them; an apostrophe becomes a backquote.
    ScriptedMessages messages;
    auto form = openCompany();
    FormDriver driver(*form);
    driver.type("txtMobileno", "98a-1 x");
    // The letters are dropped and the digits, the hyphen and the blank stay, so "98a-1 x" leaves
    // "98-1 " with its last blank.
    EXPECT_EQ(driver.text("txtMobileno"), "98-1 ");
    driver.type("txtRemarks", "it's");
    EXPECT_EQ(driver.text("txtRemarks"), "it`s");

    // Without right 2 the checks run first, then the refusal under the caption.
    runtime::loginContext().UserCode = 2;
    messages.clear();
    // The name passes the checks, so the missing right is what stops the save. The user was
    // changed after the form had opened, so the right has to be looked up at the time of saving.
    driver.find<QLineEdit>("txtName").setText("REFUSED FIRM");
    driver.click("btnSave");
    ASSERT_EQ(messages.texts(), QStringList{"Access Deneid "});
    EXPECT_EQ(messages.last().title, GetParam().caption);
    EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1 WHERE Companyname = 'REFUSED FIRM'").arg(table())), 0);
}

TEST_P(CompanyMasterTest, ListsByTheNamesBeginningAndTheAreaLookupBindsTheTypedLetters) {
    TERVIAN_REQUIRE_ENGINE();
    insertCompany(1, "ALPHA LABS");
    insertCompany(2, "ALPINE DRUGS");
    insertCompany(3, "BETA ALPHA");
    // The areas below name city 1, and the city and state filled in at the end come from these
    // rows.
    addStateAndCity(true);
    db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode, IsDefault) VALUES (1, 'OLAVAKKODE', "
              "'678002', 1, 0)");
    db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode, IsDefault) VALUES (2, 'O''CONNOR', "
              "'678003', 1, 0)");
    db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode, IsDefault) VALUES (3, 'MAIN ROAD', "
              "'678004', 1, 0)");
    ScriptedMessages messages;
    auto form = openCompany();
    FormDriver driver(*form);
    EXPECT_EQ(listedNames(driver), QStringList({"ALPHA LABS", "ALPINE DRUGS", "BETA ALPHA"}));
    driver.type("txtSearch", " alp ");
    // The blanks around the typed letters are ignored and case does not matter. BETA ALPHA is left
    // out because its name does not begin with them.
    EXPECT_EQ(listedNames(driver), QStringList({"ALPHA LABS", "ALPINE DRUGS"}));
    driver.type("txtSearch", "pha");  // the middle of a name finds nothing
    EXPECT_EQ(listedNames(driver), QStringList{"No Records to display"});
    // The message row can be clicked like a company, but no company belongs to it.
    pick(driver, "No Records to display");
    EXPECT_TRUE(messages.saw("Record not found"));
    driver.press(Qt::Key_F7);
    EXPECT_EQ(driver.text("txtSearch"), "");
    EXPECT_EQ(listedNames(driver).size(), 3);

    // The wizard lists the areas beginning with the typed letters, in any case.
    QStringList offered;
    // The handler has to be in place before the key that opens the wizard. It notes the area names
    // offered, then chooses with Enter on the list, and the form goes on with the result.
    ScriptedModals modals([&](QDialog& window) {
        FormDriver wizard(window);
        auto& list = wizard.find<QTableView>("FpsList");
        for (int r = 0; r < list.model()->rowCount(); ++r)
            offered << list.model()->index(r, 1).data().toString();
        EXPECT_EQ(wizard.text("lblSearchTitle"), "Area Search Wizard");
        wizard.focus("FpsList");
        wizard.press(Qt::Key_Return);
        return window.result();
    });
    driver.type("txtArea", "ol");
    // Choosing the area fills in its city, pincode and state as well, and the focus skips those
    // boxes and lands on the phone number.
    driver.press(Qt::Key_Return);
    EXPECT_EQ(offered, QStringList{"OLAVAKKODE"});
    EXPECT_EQ(driver.text("txtArea"), "OLAVAKKODE");
    EXPECT_EQ(driver.text("txtCity"), "PALAKKAD");
    EXPECT_EQ(driver.text("txtPincode"), "678002");
    EXPECT_EQ(driver.text("txtState"), "KERALA");
    EXPECT_EQ(driver.focused()->objectName(), "txtPhoneno");
    // A quote among the typed letters is a letter like any other.
    offered.clear();
    // Set as text because an apostrophe typed by key can turn into a backquote, as in the remarks
    // box above, and the search would then look for other letters.
    driver.find<QLineEdit>("txtArea").setText("o'c");
    driver.focus("txtArea");
    driver.press(Qt::Key_F2);
    EXPECT_EQ(offered, QStringList{"O'CONNOR"});
    EXPECT_EQ(errors(), 0);
}

TEST_P(CompanyMasterTest, TwoConnectionsAddingCompaniesGetDistinctCodes) {
    TERVIAN_REQUIRE_ENGINE();
    // The second connection is set up before this form saves, so both add a company to the same
    // table, and each must get a code of its own.
    OtherDesk other(database(), table(), "Companycode",
                    QString("INSERT INTO %1 (Companycode, Companyname) VALUES (?, 'OTHER DESK')").arg(table()));
    ScriptedMessages messages;
    auto form = openCompany();
    FormDriver driver(*form);
    driver.type("txtName", "THIS DESK");
    driver.click("btnSave");
    // An empty result means the other connection finished without an error. Its row has to be in
    // the table before the codes are compared.
    ASSERT_EQ(other.finish(), "");
    EXPECT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join('|').toStdString();
    EXPECT_EQ(count(QString("SELECT COUNT(DISTINCT Companycode) FROM %1").arg(table())), 2);
    // Reads the code itself, not a number of rows: this desk got 2, the code after the one the
    // other desk took.
    EXPECT_EQ(count(QString("SELECT Companycode FROM %1 WHERE Companyname = 'THIS DESK'").arg(table())), 2);
}

// Runs each TEST_P above once per entry of Editions, so a change to the shared form is tried on
// both tables.
INSTANTIATE_TEST_SUITE_P(BothTables, CompanyMasterTest, ::testing::ValuesIn(Editions));

}  // namespace
