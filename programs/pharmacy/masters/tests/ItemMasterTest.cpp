// The item master: its look-ups, the type suffix of the name, its checks, the database's
// refusals of a used item and two desks saving at once.
#include "PharmaMasterFixture.h"

#include "shared/masters/MasterForm.h"
#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>

using namespace tervian;
using namespace tervian::pharma::testing;
using Answer = ui::Messages::Answer;
using Icon = ui::Messages::Icon;

namespace {

// Drives the item form the way a user would, with typed text, search buttons and function keys,
// then compares the messages, the form's mode and the stored rows. An item refers to its type,
// generic, manufacturer and tax by code, and a pick from a search brings the code along with the
// name; a name that is only typed is refused at the save. The rows of code 1 are therefore in
// place before a test starts, with a second type to switch to. Each test ends by checking that
// ERRENTRY is empty, so the refusals provoked here must be told to the user without being logged
// as errors.
class ItemMasterTest : public PharmaMasterTest {
protected:
    // A skip in the base set-up only returns from the base, so it is tested again here before the
    // database is used.
    void SetUp() override {
        PharmaMasterTest::SetUp();
        if (IsSkipped())
            return;
        addItemMasters();
        // A second type lets a test swap TABLET for another one and watch the name's suffix
        // follow.
        addType(2, "SYRUP");
    }
    // Enters an item with the four masters of code 1 picked through their searches.
    void enter(tt::FormDriver& driver, const QString& name) {
        // The suffix box is left as it is: unticked, the type pick below does not touch the name,
        // so "same" is still "same" after the picks.
        driver.type("txtname", name);
        pick(driver, "cmdType", "1");
        pick(driver, "cmdGeneric", "1");
        pick(driver, "cmdManufacturer", "1");
        pick(driver, "cmdTax", "1");
    }
};

}  // namespace

// Follows one item through entry, save, display and update. In these tests the suffix is " - " and
// the first three letters of the type: TABLET gives TAB, SYRUP gives SYR.
TEST_F(ItemMasterTest, TheNameCarriesTheTypeSuffixOnlyWhileTheBoxIsTicked) {
    auto form = open("frmItem");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    EXPECT_EQ(form->windowTitle(), "Item Master");
    EXPECT_TRUE(driver.find<QWidget>("btnPreview").isEnabled());
    driver.type("txtname", "crocin-500");
    EXPECT_EQ(driver.text("txtname"), "crocin500") << "the hyphen is not typed";
    driver.type("txtname", "crocin");
    // The tick comes before the pick, so the pick itself rewrites the name: "crocin" turns into
    // "CROCIN - TAB", in capitals as well.
    driver.find<QCheckBox>("chkIsAddtype").setChecked(true);
    pick(driver, "cmdType", "1");
    EXPECT_EQ(driver.text("txtType"), "TABLET");
    EXPECT_EQ(driver.text("txtname"), "CROCIN - TAB");
    EXPECT_EQ(driver.focused()->objectName(), "txtGeneric") << "a pick moves on";
    // The box still holds TABLET from the first pick; the S replaces it so that SYRUP can be
    // listed and its code 2 found.
    driver.type("txtType", "S");  // the search starts from the typed letters
    pick(driver, "cmdType", "2");
    EXPECT_EQ(driver.text("txtname"), "CROCIN - SYR") << "another type replaces the suffix";
    pick(driver, "cmdGeneric", "1");
    pick(driver, "cmdManufacturer", "1");
    pick(driver, "cmdTax", "1");
    // Right after a pick the rate stands behind the name, here the 12.5 from addItemMasters(). The
    // same box shows the name alone once the saved item is displayed.
    EXPECT_EQ(driver.text("txtTax"), "VAT - 12.5%");
    // The stored level is the list index plus one: index 1 is saved as ScheduledLevel 2 and shown
    // later as "2 - Non Scheduled".
    driver.find<QComboBox>("cboScheduledlevel").setCurrentIndex(1);
    // Shelf and rack are both typed with outer spaces, and the query below expects them kept in
    // the shelf and dropped from the rack.
    driver.type("txtShelf", " S1 ");
    driver.type("txtRack", " R2 ");
    driver.find<QPlainTextEdit>("txtFormulation").setPlainText(" PARACETAMOL 500MG\nTABLET ");
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    // One count over all the columns: a single wrong value turns the 1 into 0. Reorderlevel was
    // not entered and is stored as 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Item WHERE Itemcode = 1 AND Itemname = 'CROCIN - SYR' AND Typecode = 2 "
                    "AND Genericcode = 1 AND Manufacturercode = 1 AND Taxcode = 1 AND ScheduledLevel = 2 "
                    "AND Rack = 'R2' AND Shelf = ' S1 ' AND Reorderlevel = 0 AND AddItemtype = 1 "
                    "AND Createdby = '7'"),
              1);
    EXPECT_EQ(value("SELECT Formulation FROM Phma_Item WHERE Itemcode = 1").toString(), "PARACETAMOL 500MG\nTABLET");
    EXPECT_EQ(serial(401), 1);
    EXPECT_EQ(driver.text("txtname"), "") << "a save starts a new item";

    display(driver, "1");
    // "C" is the mode of a displayed row being changed, "A" that of a new entry; the mode decides
    // whether F10 updates or inserts.
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver.text("txtTax"), "VAT") << "a shown item's tax without its rate";
    EXPECT_EQ(driver.text("txtType"), "SYRUP");
    EXPECT_TRUE(driver.find<QCheckBox>("chkIsAddtype").isChecked());
    EXPECT_EQ(driver.text("cboScheduledlevel"), "2 - Non Scheduled");
    // The row was stored as "CROCIN - SYR", so the bare name has to be recovered from the suffixed
    // one on the way to the update.
    driver.find<QCheckBox>("chkIsAddtype").setChecked(false);
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Data Updated Successfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Item WHERE Itemname = 'CROCIN' AND AddItemtype = 0 "
                    "AND Modifiedby = '7'"),
              1)
        << "unticked, the name goes back to its bare form";
    EXPECT_EQ(errors(), 0);
}

// Each case fills in a complete, valid item and then spoils one thing, so the message can come
// only from that one. Item 1 supplies the name that is already taken and the row count that must
// not grow.
TEST_F(ItemMasterTest, EachCheckStopsTheSaveAtItsField) {
    addItem(1, "PARA 500");
    // spoil runs after the full entry, message is the only text the save may show, and field is
    // the box that must have the focus afterwards.
    struct Case {
        const char* what;
        std::function<void(tt::FormDriver&)> spoil;
        QString message;
        QString field;
    };
    // "Typed over" cases use text without a code: SYRUP is a real type, yet typing it is refused
    // because nothing was picked. " para 500 " clashes with "PARA 500", so names are compared
    // without outer spaces and without regard to case. The trailing space in "Item name already
    // exists " belongs to the text.
    const Case cases[] = {
        {"blank name", [](tt::FormDriver& d) { d.type("txtname", "   "); }, "Item name should not be blank", "txtname"},
        {"no type", [](tt::FormDriver& d) { d.find<QLineEdit>("txtType").clear(); }, "Item type should not be blank",
         "txtType"},
        {"type typed over", [](tt::FormDriver& d) { d.type("txtType", "SYRUP"); }, "Select valid item type", "txtType"},
        {"no generic", [](tt::FormDriver& d) { d.find<QLineEdit>("txtGeneric").clear(); },
         "Generic should not be blank", "txtGeneric"},
        {"generic typed", [](tt::FormDriver& d) { d.type("txtGeneric", "PARACET"); }, "Select valid generic name",
         "txtGeneric"},
        {"manufacturer typed", [](tt::FormDriver& d) { d.type("txtManufacturer", "CIPLA"); },
         "Select valid manufacturer", "txtManufacturer"},
        {"no tax", [](tt::FormDriver& d) { d.find<QLineEdit>("txtTax").clear(); }, "Tax should not be blank", "txtTax"},
        {"tax typed", [](tt::FormDriver& d) { d.type("txtTax", "VAT"); }, "Select valid tax", "txtTax"},
        {"name taken", [](tt::FormDriver& d) { d.type("txtname", " para 500 "); }, "Item name already exists ",
         "txtname"},
    };
    auto form = open("frmItem");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A refused save keeps the entries, so the spoiled ones of the previous case have to be
        // dropped first.
        driver.click("btnNew");
        enter(driver, "DOLO 650");
        c.spoil(driver);
        // Cleared only now, so that the list below holds nothing but what the save says.
        messages.clear();
        driver.press(Qt::Key_F10);
        // The whole list is compared, so a second message after the first refusal fails too.
        // ASSERT stops the test here because the next line reads the last message.
        ASSERT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(messages.last().icon, Icon::Information);
        EXPECT_EQ(driver.focused()->objectName(), c.field);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Item"), 1);
    }

    // A New drops the codes of the last picks: names typed afterwards hold none.
    driver.click("btnNew");
    // Gives the form four picked codes, which the New that follows must forget.
    enter(driver, "DOLO 650");
    driver.click("btnNew");
    driver.type("txtname", "DOLO 650");
    // All four boxes are filled, so none is refused as blank; only the lack of a code can stop the
    // save.
    for (const char* box : {"txtType", "txtGeneric", "txtManufacturer", "txtTax"})
        driver.find<QLineEdit>(box).setText("X");
    messages.clear();
    driver.press(Qt::Key_F10);
    // All four names are without a code, but only the type is reported: its check comes first and
    // ends the save.
    EXPECT_EQ(messages.texts(), QStringList{"Select valid item type"});

    // The item of a changed code that another desk removed meanwhile.
    display(driver, "1");
    // Removed behind the form's back: it still shows the item in mode "C" and its update finds no
    // row, which must not pass as a successful save.
    db().exec("DELETE FROM Phma_Item WHERE Itemcode = 1");
    messages.clear();
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Invalid item code"});
    EXPECT_EQ(errors(), 0);
}

// Item 1 is named only by a stock row, item 2 only by a prescription line and item 3 by neither,
// so each reference is seen to block the delete by itself.
TEST_F(ItemMasterTest, AnItemInStockOrOnAPrescriptionStays) {
    addItem(1, "IN STOCK");
    addItem(2, "PRESCRIBED");
    addItem(3, "UNUSED");
    db().exec("INSERT INTO Phtr_Stock (YearCode, Companycode, Itemcode, Batch, Qty) VALUES (24, 1, 1, 'B1', 10)");
    // The line also names generic 1, which the set-up has added.
    db().exec("INSERT INTO Phma_Prescriptiondtl (Companycode, Yearcode, Entryno, Sno, Genericcode, Itemcode) "
              "VALUES (1, 24, 1, 1, 1, 2)");
    auto form = open("frmItem");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    for (const char* code : {"1", "2"}) {
        SCOPED_TRACE(code);
        display(driver, code);
        messages.clear();
        // The answer is set before the click, because the question is asked and answered while the
        // click is still running.
        messages.answer(Answer::Yes);
        driver.click("btnDelete");
        // The delete is tried only after the Yes, so the question comes first and the database's
        // refusal second.
        ASSERT_EQ(messages.texts(), (QStringList{"Do you want to Delete this Item", masters::ReferencedRowRefusal}));
        EXPECT_EQ(messages.shown().front().icon, Icon::Question);
        EXPECT_EQ(messages.last().icon, Icon::Critical);
        EXPECT_EQ(form->mode(), "C") << "the item stays shown";
    }
    display(driver, "3");
    messages.answer(Answer::No);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Deletion Ignored");
    EXPECT_EQ(form->mode(), "A");
    // Ignoring the deletion put the form back to a new entry, so the item has to be shown again.
    display(driver, "3");
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Deleted successfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Item"), 2);
    // A type an item uses stays too.
    EXPECT_THROW(db().exec("DELETE FROM Phma_TypeofMedicine WHERE typecode = 1"), db::DbError);
    EXPECT_EQ(errors(), 0);
}

// A second connection adds an item around the form's own save. The first round competes for the
// code, the second for the name.
TEST_F(ItemMasterTest, TwoDesksSavingAtOnceTakeTwoCodesAndOneName) {
    auto form = open("frmItem");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    // Builds a desk that adds one item under the next free code. The inner function holds its own
    // copy of the name, since it can run after the temporary string passed by the caller is gone.
    auto otherDesk = [this](const QString& name) {
        return std::make_unique<tt::OtherDesk>(database(), QStringList{"Phma_Item"}, [name](db::Database& connection) {
            // COALESCE covers the empty table, where MAX gives NULL: the first code is 0 + 1 = 1.
            const int code = connection.scalar("SELECT COALESCE(MAX(Itemcode), 0) + 1 FROM Phma_Item").toInt();
            connection.exec("INSERT INTO Phma_Item (Itemcode, Itemname, Typecode, Genericcode, Manufacturercode, "
                            "Taxcode) VALUES (?, ?, 1, 1, 1, 1)",
                            {code, name});
        });
    };

    enter(driver, "MINE");
    // The desk is made once the entry is complete, so it meets the save and not the searches.
    auto desk = otherDesk("THEIRS");
    driver.press(Qt::Key_F10);
    // An empty text is expected from the other desk: its insert has to go through, or the codes
    // below would prove nothing.
    EXPECT_EQ(desk->finish(), "");
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    // The other desk got in first and took code 1, so the form's save had to move on to 2 instead
    // of failing on a code already used.
    EXPECT_EQ(value("SELECT Itemname FROM Phma_Item WHERE Itemcode = 1").toString(), "THEIRS");
    EXPECT_EQ(value("SELECT Itemname FROM Phma_Item WHERE Itemcode = 2").toString(), "MINE");
    EXPECT_EQ(serial(401), 2);

    // The name is free while it is being typed and taken by the time the form writes. The lower
    // case shows that "same" and "SAME" count as one name.
    enter(driver, "same");
    // Assigning the new desk destroys the first one, which finish() has already ended above.
    desk = otherDesk("SAME");
    driver.press(Qt::Key_F10);
    EXPECT_EQ(desk->finish(), "");
    EXPECT_EQ(messages.last().text, "Item name already exists ");
    // UPPER counts both spellings, so 1 means that only the other desk's row is there.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Item WHERE UPPER(Itemname) = 'SAME'"), 1);
    EXPECT_EQ(driver.text("txtname"), "same") << "the entries stay for another name";
    EXPECT_EQ(errors(), 0);
}

// The first half reads the list view, the second half the right a user needs to open a master from
// the item form.
TEST_F(ItemMasterTest, TheViewShowsScheduleAndPlaceAndTheMastersOpenUnderTheirRight) {
    addItem(1, "CROCIN");
    addItem(2, "DOLO");
    addItem(3, "METACIN");
    // Item 1 gets all three parts of a place, item 2 a rack only. Item 3 keeps level 1 from
    // addItem() and has no place.
    db().exec("UPDATE Phma_Item SET ScheduledLevel = 3, Rack = 'R1', Shelf = 'S2', Box = 'B3' WHERE Itemcode = 1");
    db().exec("UPDATE Phma_Item SET ScheduledLevel = 7, Rack = 'R1' WHERE Itemcode = 2");
    auto form = open("frmItem");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    driver.click("btnView");
    EXPECT_EQ(driver.text("lblRecords"), "3 of 3 Records / 1 of 1 Pages");
    // Rows 0 to 2 are items 1 to 3; column 4 is the schedule level in words and column 5 the place
    // joined with " / ".
    EXPECT_EQ(cell(driver, 0, 1), "CROCIN");
    EXPECT_EQ(cell(driver, 0, 2), "PARACETAMOL");
    EXPECT_EQ(cell(driver, 0, 3), "CIPLA");
    EXPECT_EQ(cell(driver, 0, 4), "Other Items");
    EXPECT_EQ(cell(driver, 0, 5), "R1 / S2 / B3");
    EXPECT_EQ(cell(driver, 1, 4), "") << "a level outside 1 to 3";
    EXPECT_EQ(cell(driver, 1, 5), "") << "a place without shelf and box";
    EXPECT_EQ(cell(driver, 2, 4), "Scheduled");

    // F6 and the master buttons open the master after its right 1; closing it changes nothing.
    driver.click("btnSearch");
    addUser(2, "clerk", "secret", {runtime::Module::Pharmacy});
    // The user changes while the form stays open, so the right has to be looked up when a master
    // is opened and not when the item form was.
    runtime::loginContext().UserCode = 2;
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (2, 'frmGeneric', 1)");
    // F6 works on the field with the focus, so the generic box must have it for frmGeneric to
    // open.
    driver.focus("txtGeneric");
    driver.press(Qt::Key_F6);
    EXPECT_EQ(modals.shown(), QStringList{"frmGeneric"});
    messages.clear();
    driver.click("cmdTaxmaster");
    // Message texts are compared letter for letter, so the expected spelling has to match the
    // program's.
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid"});
    // The list still holds only the generic master: the refused one was never shown.
    EXPECT_EQ(modals.shown(), QStringList{"frmGeneric"});
    EXPECT_EQ(driver.text("txtGeneric"), "");
    EXPECT_EQ(errors(), 0);
}

// Used to save the entry a master button's master added without putting it in the item's
// box: it had to be searched for again; and then to put the master's newest row there, which
// another counter may have added the moment after this save.
TEST_F(ItemMasterTest, AnEntryAddedThroughAMasterButtonIsPutInItsBox) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open("frmItem");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    driver.type("txtname", "amoxy");
    driver.find<QCheckBox>("chkIsAddtype").setChecked(true);
    struct Case {
        const char* button;
        const char* master;
        const char* name;        // what the user saves in the master; none: closed only
        const char* percentage;  // the tax's
        std::function<void()> otherCounter;  // what another counter adds right after
        const char* box;
        const char* shown;
    };
    // The other counter's rows use codes 50 and 51, above those the masters hand out. CAPSULE is
    // saved as 3 and DROPS follows as 50, so a form that took the highest code would show DROPS.
    // The last row relies on the second: that master is closed without a save, and AMOXICILLIN
    // must stay although CEFIXIME was added meanwhile.
    for (const Case& c : std::vector<Case>{
             {"cmdtypemaster", "frmKOM", "CAPSULE", nullptr, [this] { addType(50, "DROPS"); }, "txtType", "CAPSULE"},
             {"cmdGenericmaster", "frmGeneric", "AMOXICILLIN", nullptr, [this] { addGeneric(50, "IBUPROFEN"); },
              "txtGeneric", "AMOXICILLIN"},
             {"cmdManumaster", "frmManufacturer", "SUN", nullptr, [this] { addManufacturer(50, "LUPIN"); },
              "txtManufacturer", "SUN"},
             {"cmdTaxmaster", "frmTax", "GST", "12", [this] { addTax(50, "CESS", "1"); }, "txtTax", "GST - 12%"},
             {"cmdGenericmaster", "frmGeneric", nullptr, nullptr, [this] { addGeneric(51, "CEFIXIME"); },
              "txtGeneric", "AMOXICILLIN"},
         }) {
        // The handler runs inside the click on the master button below, while the master's window
        // is up.
        modals.setHandler([&c](QDialog& window) {
            if (c.name) {
                tt::FormDriver master(window);
                // The cast gives access to the form's configuration, which names the box to fill;
                // that box differs from master to master.
                auto* form = qobject_cast<masters::MasterForm*>(&window);
                // ASSERT_TRUE cannot be used here: it returns without a value, and this function
                // must return an int.
                EXPECT_TRUE(form) << c.master;
                if (!form)
                    return 0;
                master.find<QLineEdit>(form->config().nameBox).setText(c.name);
                if (c.percentage)
                    master.find<QLineEdit>("txtPercentage").setText(c.percentage);
                master.click("btnSave");
            }
            // Runs after the master's save and before its window closes, so the foreign row is
            // already there when the item form fills its box.
            c.otherCounter();
            return 0;
        });
        driver.click(c.button);
        EXPECT_EQ(modals.shown().back(), c.master);
        EXPECT_EQ(driver.text(c.box), c.shown) << c.button;
    }
    EXPECT_EQ(driver.text("txtname"), "AMOXY - CAP") << "the type's rule follows the type put in";
    // The code is read from the table, so the test does not depend on which number the master
    // gave. The box keeps it as text in its "tag" property, and closing the master without a save
    // must not have changed it.
    const QString generic = db().scalar("SELECT Genericcode FROM Phma_Generic WHERE Genericname = 'AMOXICILLIN'").toString();
    EXPECT_EQ(driver.find<QLineEdit>("txtGeneric").property("tag").toString(), generic);
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    // No search was used in this test, so all four codes come from the master buttons. The joins
    // show that each leads to the row that was saved and not to the other counter's.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Item i JOIN Phma_TypeofMedicine t ON t.typecode = i.Typecode "
                    "JOIN Phma_Generic g ON g.Genericcode = i.Genericcode JOIN Phma_Manufacturer m ON "
                    "m.Manufacturercode = i.Manufacturercode JOIN Phma_Tax x ON x.Taxcode = i.Taxcode WHERE "
                    "t.typename = 'CAPSULE' AND g.Genericname = 'AMOXICILLIN' AND m.Manufacturername = 'SUN' AND "
                    "x.TaxDescription = 'GST'"),
              1);
    EXPECT_EQ(errors(), 0);
}

// Used to meet the database's "FOREIGN KEY constraint failed" when a generic picked on the
// item was removed from its master before the save.
TEST_F(ItemMasterTest, APickRemovedFromItsMasterMeanwhileIsToldAsInvalid) {
    TERVIAN_REQUIRE_ENGINE();
    // A generic of its own, so that it can be removed later while no item names it.
    addGeneric(2, "AMOXICILLIN");
    auto form = open("frmItem");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    enter(driver, "AMOXY");
    // Replaces the PARACETAMOL that enter() picked, so that the search can list generic 2.
    driver.type("txtGeneric", "AMO");
    pick(driver, "cmdGeneric", "2");
    // Without the pick in place the removal below would prove nothing, so the test stops here if
    // it failed.
    ASSERT_EQ(driver.text("txtGeneric"), "AMOXICILLIN");
    db().exec("DELETE FROM Phma_Generic WHERE Genericcode = 2");
    driver.press(Qt::Key_F10);
    // The box still holds a code, but its row is gone; the user gets the same message as for a
    // name that was never picked.
    EXPECT_EQ(messages.last().text, "Select valid generic name");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phma_Item"), 0);
    EXPECT_EQ(errors(), 0);
}
