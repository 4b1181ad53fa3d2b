/*
 * Drives the profile form by keys, as a user would, and checks the grid, the messages and the
 * table. The form works on the fixture's database; ScriptedMessages answers its message boxes and
 * ScriptedModals runs a handler in the search windows it opens. Both have to be prepared before
 * the key that brings the window up, since the box or window is dealt with while that key is being
 * handled.
 */
#include "programs/op/consultation/frmPrescriptionProfile.h"

#include "kit/forms/EntryGrid.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::op;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedModals;
using Answer = ui::Messages::Answer;

namespace {

class frmPrescriptionProfileTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.UserCode = 1;
        ctx.CompanyCode = 1;
        ctx.YearCode = 1;
        ctx.MsgTitle = "Tervian";
        db().exec("INSERT INTO Phma_Generic (Genericcode, Genericname) VALUES (1, 'PARACETAMOL'), (2, 'AMOXICILLIN')");
        db().exec("INSERT INTO Phma_Item (Itemcode, Itemname, Genericcode) VALUES (1, 'PCM 500', 1), "
                  "(2, 'AMOX 250', 2), (3, 'AMOX 500', 2)");
        form = std::make_unique<frmPrescriptionProfile>();
        form->setConfirmClose(false);
        driver = std::make_unique<FormDriver>(*form);
    }
    // The driver was built on *form, so it goes first, and the form goes before the base class
    // takes down the database fixture.
    void TearDown() override {
        driver.reset();
        form.reset();
        DatabaseTest::TearDown();
    }
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("sprDetails"); }
    // The one-column search picks the row whose code is given.
    void pickInSearch(const QString& code, QStringList* listed = nullptr) {
        // Runs when the search opens, not here: the code is copied in, but the list is kept by
        // pointer and must outlive the key press. Column 0 holds the code. When no row matches,
        // the selection is left as it was and Return is still pressed.
        modals.setHandler([code, listed](QDialog& window) {
            FormDriver dialog(window);
            auto& list = dialog.find<QTreeWidget>("lstSearch");
            for (int i = 0; i < list.topLevelItemCount(); ++i) {
                if (listed)
                    *listed << list.topLevelItem(i)->text(0);
                if (list.topLevelItem(i)->text(0) == code)
                    list.setCurrentItem(list.topLevelItem(i));
            }
            list.setFocus();
            dialog.press(Qt::Key_Return);
            return window.result();
        });
    }

    tervian::testing::ScriptedMessages messages;
    ScriptedModals modals;
    std::unique_ptr<frmPrescriptionProfile> form;
    std::unique_ptr<FormDriver> driver;
};

TEST_F(frmPrescriptionProfileTest, LinesArePickedSavedAndLoadedBack) {
    TERVIAN_REQUIRE_ENGINE();
    driver->type("txtname", "fever");
    // The generic is picked before the item because the item search depends on it: generic 2
    // leaves items 2 and 3 of the three seeded.
    pickInSearch("2");
    grid().moveTo(0, DrugColumn::Generic);
    driver->press(Qt::Key_Return);
    EXPECT_EQ(grid().text(0, DrugColumn::Generic), "AMOXICILLIN");
    QStringList items;
    pickInSearch("3", &items);
    grid().moveTo(0, DrugColumn::Item);
    driver->press(Qt::Key_Return);
    items.sort();
    EXPECT_EQ(items, (QStringList{"2", "3"})) << "only the items of the row's generic";
    EXPECT_EQ(grid().text(0, DrugColumn::Item), "AMOX 500");
    grid().setText(0, DrugColumn::Qty, "6");
    grid().setText(0, DrugColumn::Days, "3");
    messages.answer(Answer::Ok);
    driver->press(Qt::Key_F10);
    EXPECT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join(" / ").toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Phma_PrescriptionProfile WHERE Entryno = 1 AND Itemcode = 3 AND "
                          "Qty = 6 AND days = 3")
                  .toInt(),
              1);
    // An emptied name shows that the form has turned to a new entry after saving.
    EXPECT_EQ(driver->text("txtname"), "");

    form->fnLoadDetail(1);
    EXPECT_EQ(form->mode(), "C");
    // Typed as "fever", the name comes back in capitals.
    EXPECT_EQ(driver->text("txtname"), "FEVER");
    EXPECT_EQ(grid().text(0, DrugColumn::Item), "AMOX 500");
}

TEST_F(frmPrescriptionProfileTest, NamesAreUniqueInAnyCaseAndAProfileNeedsALine) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Phma_PrescriptionProfile (Companycode, Yearcode, Entryno, Profilename, Sno, Genericcode, "
              "Itemcode, Qty, Dosage, days, timings) VALUES (1, 1, 1, 'COLD', 1, 1, 1, 1, '', 1, '')");
    driver->type("txtname", "cold");
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Profile name already exists "});
    messages.clear();
    driver->type("txtname", "COUGH");
    // Only the text cell is filled; the generic code, which a pick would set, stays empty, so the
    // row does not count as a line.
    grid().setText(0, DrugColumn::Generic, "typed, never picked");
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Select Atleast One Generic"});
    // Only the row inserted above is there: neither refused save wrote anything.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Phma_PrescriptionProfile").toInt(), 1);

    // The profile's own name passes its update.
    form->fnLoadDetail(1);
    messages.clear();
    messages.answer(Answer::Ok);
    driver->press(Qt::Key_F10);
    EXPECT_TRUE(messages.saw("Data Updated Successfully")) << messages.texts().join(" / ").toStdString();
}

}  // namespace
