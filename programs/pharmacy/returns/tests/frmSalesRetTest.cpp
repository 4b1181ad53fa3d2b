// The return without a bill driven by its controls: lines from the drug list, the
// amounts, the save with its stock, a saved return recalled and deleted.
#include "programs/pharmacy/returns/tests/ReturnFixture.h"

#include "kit/forms/EntryGrid.h"
#include "programs/pharmacy/returns/frmSalesRet.h"
#include "testing/FormDriver.h"
#include "testing/SearchWizard.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using tervian::testing::FormDriver;
using Column = frmSalesRet::Column;

namespace {

// Drives the form through its named controls and checks the result twice, in what the controls
// show and in what the database holds. The tests start with 15 units of batch P1 at 10.00 and 8 of
// batch C1 at 40.00, and the expected amounts and stocks below follow from these.
class frmSalesRetTest : public pharma::testing::ReturnFormTest<frmSalesRet> {
protected:
    // The options are stored before the form opens, as the tests find the type box already filled.
    // The list names "general" in small letters next to "General": the first is skipped as an
    // entry, while the same spelling as the default still selects General.
    void beforeOpening() override {
        db().exec("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES ('Patient type', 'IP,OP,general,General'), "
                  "('Default Patient type', 'general')");
    }
    // This overload hides the one in the base class that takes a name, so the call has to be
    // qualified to reach it.
    ui::EntryGrid& grid() { return ReturnFormTest::grid("Spr_SBill"); }

    // Types the start of the drug's name, takes the list row of the batch and the quantity.
    void addLine(const QString& name, const QString& batchNo, const QString& qty) {
        // The steps follow the keyboard path of the form and depend on their order: the typed name
        // fills the list, Down goes to it, the first Return takes the row and the second, after
        // the quantity, adds the line.
        driver->type("txtItemName", name);
        driver->press(Qt::Key_Down);
        auto& list = driver->find<QTreeWidget>("lstDrugs");
        // The batch number stands in the third column. If no row has it, the current row stays
        // selected, so a test has to name a batch that is listed.
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->text(2) == batchNo)
                list.setCurrentItem(list.topLevelItem(i));
        driver->press(Qt::Key_Return);
        driver->type("txtQty", qty);
        driver->press(Qt::Key_Return);
        // Lets whatever the form has queued run before a test reads the grid.
        QApplication::processEvents();
    }
    QString column(int c) { return pharma::testing::columnText(grid(), c); }

};

TEST_F(frmSalesRetTest, LinesFromTheDrugListAreSavedAndPutBackIntoTheirBatches) {
    TERVIAN_REQUIRE_ENGINE();
    auto& types = driver->find<QComboBox>("cboPatienttype");
    EXPECT_EQ(types.count(), 3) << "general in small letters is no type";
    EXPECT_EQ(types.currentText(), "General");

    driver->click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{frmSalesRet::NothingToSave}) << "no mode yet: Save stores nothing and says so";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Phtr_SalesReturnMaster").toInt(), 0);
    // The recorded messages pile up until cleared, and the checks compare the whole list.
    messages.clear();
    driver->click("btnNew");
    EXPECT_EQ(driver->text("txtBillNo"), "1");
    driver->click("btnSave");
    // New itself says nothing, so the refusal of the empty return is the only message since the
    // clearing.
    EXPECT_EQ(messages.texts(), QStringList{" Enter drugs"});

    // The start of the name is found in either case, and a batch entered twice stays on two lines
    // instead of being added up.
    addLine("para", "P1", "2");
    addLine("COUGH", "C1", "1");
    driver->type("Txt_Pat_Name", "EARLY");
    addLine("PARA", "P1", "3");
    EXPECT_EQ(driver->text("Txt_Pat_Name"), "") << "each line empties the patient, typed after the last";
    EXPECT_EQ(column(Column::DrugName), "PARACETAMOL 500,COUGH SYRUP,PARACETAMOL 500");
    // 2 at 10.00, 1 at 40.00 and 3 at 10.00 make the total of 90.00, already a whole half, so
    // there is nothing to round off.
    EXPECT_EQ(column(Column::Amount), "20.00,40.00,30.00");
    EXPECT_EQ(driver->text("Txt_Total"), "90.00");
    EXPECT_EQ(driver->text("txtRndoff"), "0");
    EXPECT_EQ(driver->text("Txt_Net"), "90.00");

    // Another counter takes number 1 meanwhile: the return is stored under 2 and says so.
    SalesReturn other = withoutBill({{c1, 1}}, "40.00");
    // The form showed number 1 when New was clicked, but that was only a proposal: the number is
    // settled at the save. This return also puts one unit back into C1.
    Save_NewReturn(other);
    // The name has to be typed after the last line, as adding a line empties it.
    driver->type("Txt_Pat_Name", "WALK IN");
    messages.clear();
    driver->click("btnSave");
    ASSERT_EQ(messages.texts(), QStringList{"Record Saved "});
    EXPECT_EQ(messages.last().title, "Sales");
    // The box shows the number the return was stored under, even though the form has already been
    // emptied.
    EXPECT_EQ(driver->text("txtBillNo"), "2");
    // 15 and the 2 and 3 of the two lines make 20.
    EXPECT_EQ(stock(p1), 20) << "a batch on two lines gains both";
    // 8, one from the other counter's return and one from this one.
    EXPECT_EQ(stock(c1), 10);
    std::optional<SalesReturn> saved = Load_Return(2, 24);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->remarks, "WALK IN");
    EXPECT_EQ(saved->returnValue.toString(), "90.00");
    EXPECT_EQ(saved->lines.size(), 3u);
    EXPECT_EQ(grid().rowCount(), 0) << "ready for the next return";
    EXPECT_EQ(form->formMode(), "New");
}

TEST_F(frmSalesRetTest, ARecalledReturnIsShownAndItsDeleteTakesTheUnitsOut) {
    TERVIAN_REQUIRE_ENGINE();
    // 4 at 10.00 and 1 at 40.00 make the 80.00 stored, and P1 goes from 15 to 19.
    SalesReturn r = withoutBill({{p1, 4}, {c1, 1}}, "80.00");
    r.remarks = "ASHA";
    Save_NewReturn(r);
    EXPECT_EQ(stock(p1), 19);

    // Nothing is set up to pick a row in the look-up yet, so the search ends without a return and
    // is told as not found, although number 1 exists. The form stays in Search mode all the same.
    driver->click("btnSearch");
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"});
    EXPECT_EQ(form->formMode(), "Search");

    modals.setHandler(tervian::testing::wizardPicking("1"));
    messages.clear();
    driver->click("btnSearch");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(driver->text("txtBillNo"), "1");
    EXPECT_EQ(driver->text("Txt_Pat_Name"), "ASHA");
    EXPECT_EQ(driver->text("Txt_Net"), "80.00");
    EXPECT_EQ(column(Column::Qty), "4,1");
    // A recalled return is only shown: with the drug's name disabled no line can be added to it.
    EXPECT_FALSE(driver->find<QLineEdit>("txtItemName").isEnabled());
    EXPECT_EQ(driver->find<QTreeWidget>("lstBill").topLevelItemCount(), 1) << "the returns numbered from 1";

    // Delete switches to deleting and removes nothing; the Save after it deletes, and tells it.
    driver->click("btnDelete");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(form->formMode(), "Delete");
    // The return can still be loaded here, which proves that Delete alone has only changed the
    // mode.
    EXPECT_TRUE(Load_Return(1, 24));
    driver->click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Deleted successfully"});
    EXPECT_FALSE(Load_Return(1, 24));
    // The 4 units put in by the return leave the batch again, 19 back to 15, and C1 goes from 9 to
    // 8.
    EXPECT_EQ(stock(p1), 15);
    EXPECT_EQ(stock(c1), 8);
    EXPECT_EQ(form->formMode(), "Delete");
    messages.clear();
    // The form stays in Delete mode with no return shown. A repeated removal would bring P1 down
    // to 11.
    driver->click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Nothing to delete"}) << "nothing is taken out twice";
    EXPECT_EQ(stock(p1), 15);
}

TEST_F(frmSalesRetTest, ThePatientIsLookedUpByTheirType) {
    TERVIAN_REQUIRE_ENGINE();
    // The look-up takes its day from the shift date, written day first: this is 2 June, the day of
    // three of the registrations below.
    runtime::loginContext().ShiftDate = "02/06/2024";
    db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Activeflag, Areacode, Occupationcode, "
              "Father_SpouseOccupation, BloodGroupCode) VALUES (21, 'ASHA', 1, NULL, NULL, NULL, NULL), "
              "(22, 'RAVI', 1, NULL, NULL, NULL, NULL), "
              "(23, 'मीरा', 1, NULL, NULL, NULL, NULL)");
    // RAVI is registered on the day and also on the day before. He is listed once, so the earlier
    // registration does not bring him in again.
    db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate) VALUES "
              "(1, 24, 1, 21, ?), (1, 24, 2, 22, ?), (1, 24, 3, 23, ?), (1, 24, 4, 22, ?)",
              {QDate(2024, 6, 2), QDate(2024, 6, 2), QDate(2024, 6, 2), QDate(2024, 6, 1)});
    auto& types = driver->find<QComboBox>("cboPatienttype");
    driver->click("btnNew");

    // The day's out-patients, leaving out the admitted one, in the patient look-up.
    QStringList listed;
    // The handler stands in for the user while the window is open. It notes every code listed and
    // selects 23, a name outside the Latin letters, to show that such a name reaches the form
    // intact.
    modals.setHandler([&listed](QDialog& window) {
        FormDriver dialog(window);
        auto& list = dialog.find<QTreeWidget>("lstSearch");
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            listed << list.topLevelItem(i)->text(0);
            if (listed.last() == "23")
                list.setCurrentItem(list.topLevelItem(i));
        }
        // The key goes to the control with the focus, so the list needs it before Return can take
        // the row.
        list.setFocus();
        dialog.press(Qt::Key_Return);
        return window.result();
    });
    types.setCurrentText("OP");
    driver->click("PicPatient");
    EXPECT_EQ(listed, (QStringList{"22", "23"}));
    EXPECT_EQ(driver->text("Txt_Pat_Name"), "मीरा");
    // The patient's code is kept beside the name, in the box's "tag" property, so a check of the
    // text alone would miss a wrong patient.
    EXPECT_EQ(driver->find<QLineEdit>("Txt_Pat_Name").property("tag").toString(), "23");
    // An empty handler picks nothing from now on, and leaving the look-up without a patient is
    // told as "Record not found".
    modals.setHandler({});
    messages.clear();
    driver->click("PicPatient");
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"});

    // An admitted patient by name, from the stay.
    modals.setHandler([](QDialog& window) {
        FormDriver dialog(window);
        auto& list = dialog.find<QTreeWidget>("lstSearch");
        // An empty list has no first row to select.
        if (list.topLevelItemCount() > 0)
            list.setCurrentItem(list.topLevelItem(0));
        list.setFocus();
        dialog.press(Qt::Key_Return);
        return window.result();
    });
    types.setCurrentText("IP");
    // The start of the name is enough to find the admitted patient, whom the out-patient list left
    // out.
    driver->type("Txt_Pat_Name", "AS");
    driver->click("PicPatient");
    EXPECT_EQ(driver->text("Txt_Pat_Name"), "ASHA");
    EXPECT_EQ(driver->find<QLineEdit>("Txt_Pat_Name").property("tag").toString(), "21");

    // "General" looks nothing up.
    types.setCurrentText("General");
    // Any window that opens now throws and fails the test, and the name from the look-up before
    // must stay as it was.
    modals.setHandler([](QDialog&) -> int { throw std::runtime_error("no look-up for General"); });
    driver->click("PicPatient");
    EXPECT_EQ(driver->text("Txt_Pat_Name"), "ASHA");
}

}  // namespace

namespace {

// A return with nothing but blanks for the patient's name used to be saved.
TEST_F(frmSalesRetTest, ABlankPatientNameIsAskedForAndNothingSaved) {
    TERVIAN_REQUIRE_ENGINE();
    driver->click("btnNew");
    addLine("para", "P1", "2");
    // Typed after the line, because adding a line empties the name. The blanks are therefore what
    // Save finds.
    driver->type("Txt_Pat_Name", "   ");
    messages.clear();
    driver->click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Enter patient name"});
    EXPECT_EQ(messages.last().title, "Pharmacy");
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Information);
    // The focus goes to the box that has to be filled, so the user can type the name at once.
    EXPECT_EQ(driver->focused()->objectName(), "Txt_Pat_Name");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_SalesReturnMaster"), 0);
    EXPECT_EQ(stock(p1), 15);
}

}  // namespace

namespace {

// Leaving the patient's name blank by a key or a click into another box is refused at
// once and the focus kept there; a name, or a command button, leaves it.
TEST_F(frmSalesRetTest, LeavingABlankPatientNameIsRefusedAndKeepsTheFocus) {
    TERVIAN_REQUIRE_ENGINE();
    driver->click("btnNew");
    // The ways of leaving are stored as functions and run only inside the loop, once the name has
    // been typed.
    const struct {
        const char* name;
        const char* typed;
        std::function<void()> leave;
        bool refused;
    } cases[] = {
        {"Tab from blanks", "   ", [&] { driver->press(Qt::Key_Tab); }, true},
        {"Enter from nothing", "", [&] { driver->press(Qt::Key_Return); }, true},
        {"a click into the drug's name", "",
         [&] { QTest::mouseClick(&driver->find<QLineEdit>("txtItemName"), Qt::LeftButton); }, true},
        {"Tab from a name", "ASHA", [&] { driver->press(Qt::Key_Tab); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver->type("Txt_Pat_Name", c.typed);
        // Cleared between typing and leaving, so that only what the leaving causes is counted.
        messages.clear();
        c.leave();
        // The focus is read after the queued events have run, when it has settled.
        QApplication::processEvents();
        if (c.refused) {
            // The whole list is compared, so a refusal told twice for one leaving would fail as
            // well.
            EXPECT_EQ(messages.texts(), QStringList{"Enter patient name"});
            EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Information);
            EXPECT_EQ(driver->focused()->objectName(), "Txt_Pat_Name");
        } else {
            EXPECT_TRUE(messages.texts().isEmpty());
            EXPECT_NE(driver->focused()->objectName(), "Txt_Pat_Name");
        }
    }
}

}  // namespace
