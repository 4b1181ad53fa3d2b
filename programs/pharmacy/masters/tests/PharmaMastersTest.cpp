// The manufacturer, type of medicine, tax and generic masters: what each adds to the
// master pattern or departs from it.
#include "PharmaMasterFixture.h"

#include "runtime/Rights.h"
#include "shared/masters/MasterForm.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace tervian;
using namespace tervian::pharma::testing;
using Answer = ui::Messages::Answer;
using Icon = ui::Messages::Icon;

namespace {

// Keeps what differs between the masters in one table, so that a test can run the same steps on
// several forms and put the table and column names into its SQL. The tests work a form by keys and
// buttons, then compare the messages with the stored rows. Steps within a test build on each
// other: codes follow from the rows already saved, and a refused save or delete leaves the form as
// it was for the next step.
struct Master {
    // Used to open the form and also as the DataFormName under which its rights are stored.
    const char* window;
    const char* caption;
    const char* table;
    const char* codeColumn;
    const char* nameColumn;
    const char* nameBox;
    // The longest name that can be typed into the box; what is typed beyond it does not arrive.
    int nameLimit;
    // The Formid of the master's row in Phma_Serialkey.
    int series;
};

const Master Manufacturer{"frmManufacturer", "Manufacturer Details", "Phma_Manufacturer", "Manufacturercode",
                          "Manufacturername", "txtManufacturername", 50, 403};
// The only one of these with a limit of 30; a name of 31 letters is stored one letter short.
const Master Type{"frmKOM", "Type of Medicine", "Phma_TypeofMedicine", "typecode", "typename", "txtname", 30, 404};
const Master Tax{"frmTax", "Tax Details", "Phma_Tax", "Taxcode", "TaxDescription", "txtDesc", 50, 407};
const Master Generic{"frmGeneric", "Generic Details", "Phma_Generic", "Genericcode", "Genericname", "txtGenericname",
                     50, 402};
// Listed for the preview test, the only one here that opens the item form through this table.
const Master Item{"frmItem", "Item Master", "Phma_Item", "Itemcode", "Itemname", "txtname", 50, 401};

}  // namespace

// Each table starts with one row, ACME under code 1, which serves the duplicate cases and gives
// the count that a refusal must leave at 1.
TEST_F(PharmaMasterTest, EachMasterJudgesItsNamesByItsOwnRules) {
    addManufacturer(1, "ACME");
    addType(1, "ACME");
    addTax(1, "ACME");
    addGeneric(1, "ACME");
    struct Case {
        // A reference to one of the constants above, which outlive the test.
        const Master& master;
        QString name;
        QString message;  // empty: saved
    };
    // One letter over the limit of 50, so 50 letters are expected in the table.
    const QString long51 = QString(51, QChar('B'));
    // The masters differ in the characters they refuse: "/" is refused by the tax only, while "&"
    // is refused by manufacturer and type but accepted by the generic. The message lists the
    // offending characters with a space between them, as in "( )". Duplicates are found without
    // regard to case or outer spaces.
    const Case cases[] = {
        {Manufacturer, "acme", "Manufacturer name already exists"},
        {Manufacturer, "  ACME  ", "Manufacturer name already exists"},
        {Manufacturer, "   ", "Manufacturer name should not be blank"},
        {Manufacturer, "A/B", ""},
        {Manufacturer, "A&B", "Manufacturer name should not contain invalid characters: &"},
        {Manufacturer, "A#B", "Manufacturer name should not contain invalid characters: #"},
        {Manufacturer, long51, ""},
        {Type, "Acme", "Type description already exists"},
        {Type, "", "Type description should not be blank"},
        {Type, "SYRUP/SUSP", ""},
        {Type, "A&B", "Type description should not contain invalid characters: &"},
        {Type, QString(31, QChar('C')), ""},
        {Tax, " acme", "Tax name already exists"},
        {Tax, "", "Tax desc should not be blank"},
        {Tax, "VAT/CST", "Tax desc should not contain invalid characters: /"},
        {Tax, "VAT 5%", "Tax desc should not contain invalid characters: %"},
        {Tax, long51, ""},
        {Generic, "ACME ", "Generic name already exists"},
        {Generic, "A&B/C", ""},
        {Generic, "A#B", "Generic name should not contain invalid characters: #"},
        {Generic, "IBU (200)", "Generic name should not contain invalid characters: ( )"},
        {Generic, long51, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 \"%2\"").arg(c.master.window, c.name).toStdString());
        // A new form for each case, so that a refused entry is not carried into the next one.
        auto form = open(c.master.window);
        ASSERT_TRUE(form);
        tt::FormDriver driver(*form);
        driver.type(c.master.nameBox, c.name);
        messages.clear();
        driver.press(Qt::Key_F10);
        ASSERT_FALSE(messages.shown().empty());
        if (c.message.isEmpty()) {
            EXPECT_EQ(messages.last().text, "Data Saved Successfully");
            // The table held only code 1, so the saved row is code 2.
            const QString stored = value(QString("SELECT %1 FROM %2 WHERE %3 = 2")
                                             .arg(c.master.nameColumn, c.master.table, c.master.codeColumn))
                                       .toString();
            // The expected name is trimmed, put in capitals and cut to the limit: "A/B" stays as
            // it is and 51 letters B become 50.
            EXPECT_EQ(stored, c.name.trimmed().toUpper().left(c.master.nameLimit)) << "typed up to the box's limit";
            // Puts the table back to the one ACME row, so that the next case is saved as code 2
            // again.
            db().exec(QString("DELETE FROM %1 WHERE %2 = 2").arg(c.master.table, c.master.codeColumn));
        } else {
            EXPECT_EQ(messages.last().text, c.message);
            EXPECT_EQ(messages.last().icon, Icon::Information);
            EXPECT_EQ(messages.last().title, "Pharmacy");
            EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1").arg(c.master.table)), 1);
        }
    }
    EXPECT_EQ(errors(), 0);
}

// Takes two manufacturers through saving, deleting and numbering; the later steps rely on CIPLA
// being code 1 and SUN code 2.
TEST_F(PharmaMasterTest, AManufacturerIsNumberedOverTheTableAndKeptWhileAnItemNamesIt) {
    auto form = open("frmManufacturer");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    // The preview button is off for a new entry and comes on once a row is shown, as checked
    // further down.
    EXPECT_FALSE(driver.find<QWidget>("btnPreview").isEnabled());
    driver.type("txtManufacturername", "cipla");
    driver.type("txtRemarks", "  MUMBAI ");
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    // A new row carries its creator but no Modifiedby, and the remarks lose their outer spaces.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Manufacturer WHERE Manufacturercode = 1 AND Manufacturername = 'CIPLA' "
                    "AND Remarks = 'MUMBAI' AND Createdby = '7' AND Modifiedby IS NULL"),
              1);
    EXPECT_EQ(serial(403), 1) << "the series records the code inside the insert";
    // A save starts a new entry, so the next name can be typed without a New.
    driver.type("txtManufacturername", "SUN");
    driver.press(Qt::Key_F10);
    EXPECT_EQ(serial(403), 2);

    // No keeps the row and starts anew; the question has no icon, the refusal is under the caption.
    display(driver, "2");
    EXPECT_EQ(form->mode(), "C");
    EXPECT_TRUE(driver.find<QWidget>("btnPreview").isEnabled());
    messages.clear();
    // Set before the click, which returns only after the question has been answered.
    messages.answer(Answer::No);
    driver.click("btnDelete");
    ASSERT_EQ(messages.texts(), (QStringList{"Do you want to delete this Manufacture", "Deletion Ignored"}));
    EXPECT_EQ(messages.shown().front().icon, Icon::None);
    EXPECT_EQ(messages.shown().front().title, "Pharmacy");
    EXPECT_EQ(messages.last().title, "Manufacturer Details");
    EXPECT_EQ(messages.last().icon, Icon::Critical);
    EXPECT_EQ(form->mode(), "A");

    // The database refuses a manufacturer an item names.
    addType(1, "TABLET");
    addGeneric(1, "PARACETAMOL");
    addTax(1, "VAT");
    // The item names code 1 in each master, so CIPLA is now in use while code 2 stays free to
    // delete.
    addItem(1, "CROCIN");
    display(driver, "1");
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, masters::ReferencedRowRefusal);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Manufacturer WHERE Manufacturercode = 1"), 1);
    // A refused delete leaves the row on display, unlike the No above, which starts a new entry.
    EXPECT_EQ(form->mode(), "C");

    // The last code deleted is given again.
    display(driver, "2");
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Deleted successfully");
    driver.type("txtManufacturername", "LUPIN");
    driver.press(Qt::Key_F10);
    // The number is the highest code in the table plus one and not the series plus one. With 2
    // deleted, the highest is 1 and LUPIN gets 2; the series stood at 2 and would have given 3.
    EXPECT_EQ(value("SELECT Manufacturername FROM Phma_Manufacturer WHERE Manufacturercode = 2").toString(), "LUPIN");

    // Closing asks first; only Yes closes.
    messages.clear();
    messages.answer(Answer::No);
    // Escape and F4 both lead to closing. The No leaves the window open, so the same form can be
    // closed by the other key afterwards.
    driver.press(Qt::Key_Escape);
    ASSERT_EQ(messages.texts(), QStringList{"Do you want to exit"});
    EXPECT_EQ(messages.last().icon, Icon::None);
    EXPECT_TRUE(form->isVisible());
    messages.answer(Answer::Yes);
    driver.press(Qt::Key_F4);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(errors(), 0);
}

// The clerk has only the rights given here. For each form F11 is pressed first without the preview
// right and then with it.
TEST_F(PharmaMasterTest, F11PreviewsOnOpeningWhateverThePreviewButtonShowsUnderRightEight) {
    addUser(2, "clerk", "secret", {runtime::Module::Pharmacy});
    runtime::loginContext().UserCode = 2;
    // The modal windows shown are kept over the whole loop, so the expected number of viewers runs
    // on from form to form.
    int previews = 0;
    for (const Master* master : {&Manufacturer, &Type, &Tax, &Generic, &Item}) {
        SCOPED_TRACE(master->window);
        // This row lets the clerk into the form but says nothing of the preview, so the first F11
        // must be refused.
        db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (2, ?, 1)", {master->window});
        auto form = open(master->window);
        ASSERT_TRUE(form);
        tt::FormDriver driver(*form);
        // The list holds pointers to the constants above, so comparing addresses tells which
        // master it is. F11 gives the same results for these two although their button is off.
        const bool disabled = master == &Manufacturer || master == &Tax;
        EXPECT_EQ(driver.find<QWidget>("btnPreview").isEnabled(), !disabled);
        messages.clear();
        driver.press(Qt::Key_F11);
        ASSERT_EQ(messages.texts(), QStringList{"Access Deneid"});
        EXPECT_EQ(messages.last().title, master->caption);
        EXPECT_EQ(modals.shown().count("frmReportViewer"), previews) << "refused: no viewer";

        // The form stays open while the right is given, so the right must be read at the key press
        // and not when the form opens.
        db().exec("UPDATE FORMRIGHTS SET DataPreview = 1 WHERE DataFormName = ?", {master->window});
        messages.clear();
        driver.press(Qt::Key_F11);
        EXPECT_TRUE(messages.shown().empty());
        // The counter goes up inside the check; the macro evaluates its arguments once, so it
        // rises by one for each form.
        EXPECT_EQ(modals.shown().count("frmReportViewer"), ++previews);
        // Exactly one entry with action 8 for two presses: the refused one is not recorded.
        EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = ? AND UserAction = 8", {master->window}), 1);
    }
    EXPECT_EQ(errors(), 0);
}

// Both masters hold the default as a mark on the row, so setting one has to clear the other. The
// rows get codes 1 to 3 in the order they are saved.
TEST_F(PharmaMasterTest, TheDefaultTypeAndTaxMoveWithTheTickAndMayBeLeftEmpty) {
    for (const Master* master : {&Type, &Tax}) {
        SCOPED_TRACE(master->window);
        // Gives the code of the marked row, which the checks compare with the expected 1 or 3.
        const QString defaults =
            QString("SELECT %1 FROM %2 WHERE IsDefault = 1").arg(master->codeColumn, master->table);
        auto form = open(master->window);
        ASSERT_TRUE(form);
        tt::FormDriver driver(*form);
        // Serves new and displayed rows alike: the form's mode decides between insert and update,
        // and the name typed here replaces the one in the box.
        auto save = [&](const QString& name, bool tick) {
            driver.type(master->nameBox, name);
            driver.find<QCheckBox>("chkDefault").setChecked(tick);
            messages.answer(Answer::Yes);  // the tax asks before an update
            driver.press(Qt::Key_F10);
        };
        save("FIRST", true);
        save("SECOND", false);
        EXPECT_EQ(value(defaults).toInt(), 1) << "an unticked new row leaves the default";
        save("THIRD", true);
        EXPECT_EQ(value(defaults).toInt(), 3) << "the ticked row is the only default";
        // Row 1 lost its mark when THIRD was saved with the tick, and the form must show that.
        display(driver, "1");
        EXPECT_FALSE(driver.find<QCheckBox>("chkDefault").isChecked());
        // An update moves the default just as an insert does, here from row 3 back to row 1.
        save("FIRST ONE", true);
        EXPECT_EQ(value(defaults).toInt(), 1);
        // The save went over to a new entry, so the row has to be shown again before it is
        // changed.
        display(driver, "1");
        EXPECT_TRUE(driver.find<QCheckBox>("chkDefault").isChecked());
        save("FIRST ONE", false);
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1 WHERE IsDefault = 1").arg(master->table)), 0)
            << "unticking the default leaves none";
        // Three inserts and two updates: only the inserts move the series.
        EXPECT_EQ(serial(master->series), 3);
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(PharmaMasterTest, ATaxPercentageIsANumberOrNothing) {
    // stored is compared only when message is empty; in the refused cases its 0 is not used.
    struct Case {
        QString typed;
        QString message;  // empty: saved
        double stored;
    } cases[] = {
        {"12.5", "", 12.5},
        {"", "", 0},
        {"abc", "", 0},  // letters never reach the box
        {"1.2.3", "Tax percentage should not contain invalid characters", 0},
        {".", "Tax percentage should not contain invalid characters", 0},
    };
    auto form = open("frmTax");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    // Counts the saved rows and so is also the code of the latest one: after the third case it is
    // 3 and stays there through the two refusals.
    int saved = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Gives GST 1, GST 2 and so on. The refused cases both use GST 4, which is still free
        // because nothing was stored.
        driver.type("txtDesc", QString("GST %1").arg(saved + 1));
        // "1.2.3" and "." consist of characters the box accepts, so only the check at the save can
        // judge the number as a whole. An empty box is saved as 0.
        driver.type("txtPercentage", c.typed);
        messages.clear();
        driver.press(Qt::Key_F10);
        if (c.message.isEmpty()) {
            ++saved;
            EXPECT_EQ(messages.last().text, "Data Saved Successfully");
            EXPECT_DOUBLE_EQ(value("SELECT TaxPercentage FROM Phma_Tax WHERE Taxcode = ?", {saved}).toDouble(),
                             c.stored);
        } else {
            EXPECT_EQ(messages.last().text, c.message);
            // The focus goes to the percentage, so the name typed before it was accepted.
            EXPECT_EQ(driver.focused()->objectName(), "txtPercentage");
            EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Tax"), saved);
        }
    }
    display(driver, "1");
    EXPECT_EQ(driver.text("txtPercentage"), "12.5");
    EXPECT_EQ(errors(), 0);
}

// The two taxes start as the default and a plain one, so that ticking the second has to change
// both rows.
TEST_F(PharmaMasterTest, ATaxUpdateIsAskedForAndWholeOrNotAtAll) {
    addTax(1, "VAT", "5", 1);
    addTax(2, "CST", "2");
    auto form = open("frmTax");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);

    // No to the question: nothing written, the entries stay as typed.
    display(driver, "2");
    // Changes the percentage from 2 to 4 in the box only; the table must keep 2 until a Yes.
    driver.type("txtPercentage", "4");
    messages.clear();
    messages.answer(Answer::No);
    driver.press(Qt::Key_F10);
    ASSERT_EQ(messages.texts(), QStringList{"Do you want to update"});
    EXPECT_EQ(messages.last().icon, Icon::None);
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver.text("txtPercentage"), "4");
    EXPECT_EQ(value("SELECT TaxPercentage FROM Phma_Tax WHERE Taxcode = 2").toDouble(), 2.0);

    // A refused default reset takes the update back with it.
    tt::refuseWrites(db(), "UPDATE", "Phma_Tax", "NEW.IsDefault = 0");
    // The tick makes the save write two rows: tax 2 gets the mark and tax 1 loses it. Only a write
    // that sets IsDefault to 0 is refused, so the update of tax 2 passes and the reset of tax 1
    // fails.
    driver.find<QCheckBox>("chkDefault").setChecked(true);
    messages.answer(Answer::Yes);
    driver.press(Qt::Key_F10);
    // Lifts the refusal again, so that it does not reach into the steps below.
    tt::allowWrites(db(), "UPDATE", "Phma_Tax");
    // Still 2 and not 4: the update that had gone through is undone together with the failed
    // reset, and tax 1 stays the default.
    EXPECT_EQ(value("SELECT TaxPercentage FROM Phma_Tax WHERE Taxcode = 2").toDouble(), 2.0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Tax WHERE IsDefault = 1 AND Taxcode = 1"), 1);
    EXPECT_EQ(form->mode(), "C") << "a failed save keeps the entries";
    // A failed write like this one is logged, unlike the refusals of rows in use in the other
    // tests.
    EXPECT_EQ(errors(), 1);

    // A tax an item names is refused with the integrity message like the other masters.
    addType(1, "TABLET");
    addGeneric(1, "PARACETAMOL");
    addManufacturer(1, "CIPLA");
    // The item names tax 1, so VAT can no longer be deleted while CST still can.
    addItem(1, "CROCIN");
    display(driver, "1");
    messages.clear();
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    ASSERT_EQ(messages.texts(), (QStringList{"Do you want to delete this Tax", masters::ReferencedRowRefusal}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Tax WHERE Taxcode = 1"), 1);
    display(driver, "2");
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    // The wording differs from the manufacturer's "Deleted successfully" in its capital S, and the
    // comparison is exact.
    EXPECT_EQ(messages.last().text, "Deleted Successfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Tax"), 1);
}

// Generic 1 is named only by an item and generic 2 only by a prescription profile, so each
// reference is tested by itself.
TEST_F(PharmaMasterTest, AGenericNamedByAPrescriptionOrAnItemStays) {
    addItemMasters();  // generic 1 with the item that names it
    addItem(1, "CROCIN");
    addGeneric(2, "AMOXICILLIN");
    db().exec("INSERT INTO Phma_PrescriptionProfile (Companycode, Yearcode, Entryno, Profilename, Sno, Genericcode) "
              "VALUES (1, 24, 1, 'FEVER', 1, 2)");
    auto form = open("frmGeneric");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    for (const char* code : {"1", "2"}) {
        display(driver, code);
        messages.answer(Answer::Yes);
        driver.click("btnDelete");
        // The refusal leaves the generic on display; the next round shows the other one in its
        // place.
        EXPECT_EQ(messages.last().text, masters::ReferencedRowRefusal);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Generic"), 2);

    // The update is worded as the generic master has it.
    display(driver, "2");
    // Being in use blocks only the delete: generic 2 can still be renamed, since the profile
    // refers to it by its code.
    driver.type("txtGenericname", "AMOXYCILLIN");
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Data Updated Successfuuly");
    // The update is signed with the fixture's creator text "7", not with the user code 1.
    EXPECT_EQ(value("SELECT Modifiedby FROM Phma_Generic WHERE Genericcode = 2").toString(), "7");
    EXPECT_EQ(errors(), 0);
}
