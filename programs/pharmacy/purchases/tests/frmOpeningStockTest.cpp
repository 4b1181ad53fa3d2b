// The opening stock window driven by its controls: the drug picked and its batches
// listed, the grid's Enter rules and marks, the checks, and the update that writes every
// row or, when a listed row changed at another counter, none.
#include "programs/pharmacy/purchases/frmOpeningStock.h"
#include "programs/pharmacy/purchases/tests/SearchPick.h"
#include "programs/pharmacy/sales/SalesRecords.h"
#include "programs/pharmacy/sales/tests/SalesFixture.h"

#include "kit/forms/EntryGrid.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using tervian::testing::FormDriver;
using Icon = ui::Messages::Icon;
namespace Col = OpeningColumn;

namespace {

// Worked out from today's date, so the expiry stays ahead of the window's check whenever the tests
// run. The format is the one the grid's expiry cells take.
const QString NextYear = QDate::currentDate().addYears(1).toString("dd/MM/yyyy");

// Opens the window for a user who holds the update right, with one drug complete enough to be
// picked. The helpers build on each other: pickDrug lists a drug's batches, enterIn runs the
// grid's Enter rules on one cell, fillRow completes a row, and update presses F10.
class frmOpeningStockTest : public pharma::testing::SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        if (IsSkipped())
            return;
        // These three masters go in before the UPDATE below points drug 1 at them. Their names are
        // what the generic, manufacturer and type boxes show after a pick.
        db().exec("INSERT INTO Phma_Generic (Genericcode, Genericname) VALUES (1, 'PARACETAMOL')");
        db().exec("INSERT INTO Phma_Manufacturer (Manufacturercode, Manufacturername) VALUES (1, 'ACME LABS')");
        db().exec("INSERT INTO Phma_TypeofMedicine (typecode, typename) VALUES (1, 'TABLET')");
        // PANTOP 40 has no generic: it cannot be picked.
        db().exec("UPDATE Phma_Item SET Typecode = 1, Genericcode = 1, Manufacturercode = 1, ScheduledLevel = 2, "
                  "Reorderlevel = 10 WHERE Itemcode = 1");
        // Without this row update() ends in the access refusal, as the second test shows by
        // deleting it.
        db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataUpdate) VALUES (5, 'frmOpeningStock', 1)");
        form = std::make_unique<frmOpeningStock>();
        driver = std::make_unique<FormDriver>(*form);
        form->show();
    }
    // The driver works on the form, so it is released first; after a skipped SetUp both pointers
    // are empty and the resets do nothing.
    void TearDown() override {
        driver.reset();
        form.reset();
        SalesTest::TearDown();
    }
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("spDetails"); }

    void pickInSearch(const QString& code) { pharma::testing::pickInSearch(modals, code); }
    // The row is chosen by its code; the typed text is only what stands in the box when Enter
    // opens the search. The handler must be set before that key.
    void pickDrug(const QString& typed, const QString& code) {
        pickInSearch(code);
        form->activateWindow();  // back from an earlier search's dialog
        QApplication::processEvents();
        driver->type("txtDrugname", typed);
        driver->press(Qt::Key_Return);
        QApplication::processEvents();
    }
    // Enter in a cell holding the text.
    void enterIn(int row, int column, const QString& text) {
        // The text is put in first, so that Enter finds it in the cell and applies that column's
        // rule to it. Where the cursor stands afterwards is the rule's doing, and the tests check
        // it.
        grid().setText(row, column, text);
        grid().moveTo(row, column);
        driver->press(Qt::Key_Return);
        QApplication::processEvents();
    }
    // A whole new row of supplier 1, picked by the search.
    void fillRow(int row, const QString& batchNo, const QString& qty, const QString& mrp) {
        pickInSearch("1");
        // Only the supplier goes through Enter, because its code comes from the search. The other
        // cells are set directly, so no expiry check runs, no sales rate is worked out and no
        // further row is added; a caller wanting another row inserts it.
        enterIn(row, Col::Supplier, "ME");
        grid().setText(row, Col::Batch, batchNo);
        grid().setText(row, Col::Expiry, NextYear);
        grid().setText(row, Col::Qty, qty);
        grid().setText(row, Col::Mrp, mrp);
    }
    void update() {
        driver->press(Qt::Key_F10);
        QApplication::processEvents();
    }

    tervian::testing::ScriptedModals modals;
    std::unique_ptr<frmOpeningStock> form;
    std::unique_ptr<FormDriver> driver;
};

TEST_F(frmOpeningStockTest, TheDrugsBatchesAreEditedMarkedAddedToAndWrittenBack) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 kept = batch(Paracetamol, "K1", 10);
    const qint32 edited = batch(Paracetamol, "E1", 12);
    const qint32 dropped = batch(Paracetamol, "D1", 8);
    batch(Paracetamol, "Z1", 0);  // an emptied batch is not listed
    EXPECT_EQ(grid().rowCount(), 0);

    pickDrug("PANTOP", "3");
    EXPECT_EQ(messages.texts(), QStringList{"Invalid code"});
    EXPECT_EQ(grid().rowCount(), 0);
    messages.clear();

    pickDrug("PARA", "1");
    EXPECT_EQ(driver->text("txtDrugname"), "PARACETAMOL 500");
    EXPECT_EQ(driver->text("txtGeneric"), "PARACETAMOL");
    EXPECT_EQ(driver->text("txtManufacturer"), "ACME LABS");
    EXPECT_EQ(driver->text("txtDrugtype"), "TABLET");
    EXPECT_EQ(driver->text("txtTax"), "5.00");
    EXPECT_EQ(driver->text("txtRack"), "R1");
    // The three listed batches, 10 + 12 + 8.
    EXPECT_EQ(driver->text("txtTotalQty"), "30");
    ASSERT_EQ(grid().rowCount(), 4) << "three listed rows and one for new entry";
    EXPECT_EQ(driver->focused(), &grid());
    // The cursor waits on the new entry row, index 3, after the batches at 0 to 2 in the order
    // they were made: K1, E1, D1.
    EXPECT_EQ(grid().currentRow(), 3);
    EXPECT_EQ(grid().currentColumn(), int(Col::Supplier));
    EXPECT_EQ(grid().text(1, Col::Supplier), "MEDS");
    EXPECT_EQ(grid().text(1, Col::Qty), "12");

    // Delete marks a row; pressed twice it takes the mark off again.
    grid().moveTo(2, Col::Batch);
    driver->press(Qt::Key_Delete);
    grid().moveTo(0, Col::Batch);
    driver->press(Qt::Key_Delete);
    driver->press(Qt::Key_Delete);
    EXPECT_TRUE(grid().isChecked(2, Col::Del));
    EXPECT_FALSE(grid().isChecked(0, Col::Del));
    EXPECT_EQ(grid().rowCount(), 4) << "no row is removed";
    grid().setText(1, Col::Qty, "25");

    // A new row: the supplier by its search, an expiry before today refused, the sales
    // rate from the MRP and then from the MRP with its VAT.
    pickInSearch("1");
    enterIn(3, Col::Supplier, "ME");
    EXPECT_EQ(grid().number(3, Col::SupplierCode), 1);
    EXPECT_EQ(grid().text(3, Col::Supplier), "MEDS");
    EXPECT_EQ(grid().currentColumn(), int(Col::Batch));
    // The apostrophe checks that a batch number with a quote in it is stored as typed; the queries
    // further down double it to find the row.
    enterIn(3, Col::Batch, "n'1");
    EXPECT_EQ(grid().currentColumn(), int(Col::Expiry));
    enterIn(3, Col::Expiry, QDate::currentDate().addDays(-1).toString("dd/MM/yyyy"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "Expiry Date Should Greater Than Current Date");
    EXPECT_EQ(messages.last().title, "Opening Stock Entry");
    EXPECT_EQ(messages.last().icon, Icon::Critical);
    // A refused expiry is emptied and the cursor stays on it, while an accepted one moves on to
    // the quantity.
    EXPECT_EQ(grid().text(3, Col::Expiry), "");
    EXPECT_EQ(grid().currentColumn(), int(Col::Expiry));
    messages.clear();
    enterIn(3, Col::Expiry, QDate::currentDate().toString("dd/MM/yyyy"));  // today passes
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(grid().currentColumn(), int(Col::Qty));
    enterIn(3, Col::Qty, "40");
    enterIn(3, Col::Mrp, "10.00");
    EXPECT_EQ(grid().text(3, Col::SalesRate), "10.00");
    // Enter on the MRP of the last row adds an empty row and moves to its supplier cell.
    EXPECT_EQ(grid().rowCount(), 5);
    EXPECT_EQ(grid().currentRow(), 4);
    EXPECT_EQ(grid().currentColumn(), int(Col::Supplier));
    enterIn(3, Col::Ovat, "0");
    EXPECT_EQ(grid().text(3, Col::SalesRate), "10.00") << "no VAT leaves the sales rate";
    enterIn(3, Col::Ovat, "12.5");
    // 10.00 with 12.5 per cent added is 11.25. The rate is worked out from the MRP again, not from
    // the earlier sales rate.
    EXPECT_EQ(grid().text(3, Col::SalesRate), "11.25");
    // Row 3 is no longer the last one, so Enter on its VAT goes to the empty row 4 instead of
    // adding a sixth.
    EXPECT_EQ(grid().rowCount(), 5);
    EXPECT_EQ(grid().currentRow(), 4);

    // A marked new row is neither checked nor written.
    fillRow(4, "", "", "");
    // This row has a supplier code but a blank batch, quantity and MRP, so unmarked it would stop
    // the update at the row checks.
    grid().moveTo(4, Col::Batch);
    driver->press(Qt::Key_Delete);

    update();
    EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"});
    EXPECT_EQ(stock(kept), 10);
    EXPECT_EQ(stock(edited), 25);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock WHERE StockCode = ?", {dropped}), 0);
    EXPECT_EQ(count("SELECT Qty FROM Phtr_Stock WHERE Batch = 'n''1' AND Itemcode = 1"), 40);
    EXPECT_EQ(db::Money::fromVariant(db().scalar("SELECT SRATE FROM Phtr_Stock WHERE Batch = 'n''1'")).toString(),
              "11.25");
    // K1, E1, the new n'1 and the emptied Z1, which is not listed but keeps its record. D1 is
    // gone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock WHERE Itemcode = 1"), 4);
    // The whole update leaves one entry in the user's actions, however many rows it wrote.
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmOpeningStock' AND UserAction = 3"), 1);
    // The form stands empty, with nothing left to write for the drug.
    EXPECT_EQ(grid().rowCount(), 0);
    EXPECT_EQ(driver->text("txtDrugname"), "");
    EXPECT_EQ(driver->text("txtTotalQty"), "");
    EXPECT_EQ(driver->focused(), &driver->find<QLineEdit>("txtDrugname"));
}

TEST_F(frmOpeningStockTest, TheGridIsCheckedRowByRowBeforeAnythingIsWritten) {
    TERVIAN_REQUIRE_ENGINE();
    update();
    EXPECT_EQ(messages.texts(), QStringList{"Nothing to update"}) << "no drug picked";
    messages.clear();

    // One way to break a good row, with the column the cursor should land on and the message
    // expected.
    struct Case {
        std::function<void(ui::EntryGrid&)> spoil;
        int column;
        const char* text;
    };
    // Each case spoils the row at index 1, which the messages count from one as row 2. In the
    // first, the supplier's text is changed after its search, so it no longer fits the code the
    // row holds.
    for (const Case& c : std::vector<Case>{
             {[](ui::EntryGrid& g) { g.setText(1, Col::Supplier, "MEDS LTD"); }, Col::Supplier,
              "Invalid supplier on row 2"},
             {[](ui::EntryGrid& g) { g.setText(1, Col::Batch, "  "); }, Col::Batch,
              "Batch no. should not be blank on row 2"},
             {[](ui::EntryGrid& g) { g.setText(1, Col::Expiry, ""); }, Col::Expiry,
              "Expiry date should not be blank on row 2"},
             {[](ui::EntryGrid& g) { g.setText(1, Col::Qty, ""); }, Col::Qty, "Invalid quantity on row 2"},
             {[](ui::EntryGrid& g) { g.setText(1, Col::Qty, "-3"); }, Col::Qty, "Invalid quantity on row 2"},
             {[](ui::EntryGrid& g) { g.setText(1, Col::Mrp, ""); }, Col::Mrp, "Invalid MRP on row 2"}}) {
        SCOPED_TRACE(c.text);
        // F3 clears what the case before left in the grid. With no stock saved, the pick then
        // lists just the empty entry row.
        driver->press(Qt::Key_F3);
        pickDrug("PARA", "1");
        ASSERT_EQ(grid().rowCount(), 1);
        fillRow(0, "A", "5", "10.00");
        grid().insertEmptyRow(1);
        fillRow(1, "B", "5", "10.00");
        c.spoil(grid());
        // Drops anything told while the rows were being filled, so that the texts compared below
        // are the update's own.
        messages.clear();
        update();
        EXPECT_EQ(messages.texts(), QStringList{c.text});
        EXPECT_EQ(messages.last().icon, Icon::Information);
        EXPECT_EQ(grid().currentRow(), 1);
        EXPECT_EQ(grid().currentColumn(), c.column);
        // Row 1 is valid in all the cases, so a count of zero shows that the checks finish before
        // the first write.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock"), 0);
    }

    // A supplier typed but never searched has no code: the row is passed over, and with
    // nothing written the form says so.
    driver->press(Qt::Key_F3);
    pickDrug("PARA", "1");
    grid().setText(0, Col::Supplier, "MEDS");
    grid().setText(0, Col::Batch, "C");
    messages.clear();
    update();
    EXPECT_EQ(messages.texts(), QStringList{"Nothing to update"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock"), 0);

    // Without right 3 nothing is checked or written.
    db().exec("DELETE FROM FORMRIGHTS");
    pickDrug("PARA", "1");
    // The row is a good one, so the refusal can come only from the right. It was removed after the
    // window opened, which shows that it is looked up at the update.
    fillRow(0, "A", "5", "10.00");
    messages.clear();
    update();
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid"});
    EXPECT_EQ(messages.last().title, "Opening Stock Entry");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock"), 0);
}

TEST_F(frmOpeningStockTest, ARowSoldFromSinceItWasListedRefusesTheUpdateAndIsListedAgain) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 sold = batch(Paracetamol, "S1", 10);
    const qint32 other = batch(Paracetamol, "O1", 6);
    pickDrug("PARA", "1");
    ASSERT_EQ(grid().rowCount(), 3);
    // The edit is on O1 and the sale is on S1, so a change to a row the user never touched is
    // enough to refuse the whole update.
    grid().setText(1, Col::Qty, "9");
    db().exec("UPDATE Phtr_Stock SET Qty = 7 WHERE StockCode = ?", {sold});  // a sale at another counter

    update();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("another counter")) << messages.last().text.toStdString();
    EXPECT_EQ(stock(sold), 7);
    EXPECT_EQ(stock(other), 6) << "nothing is written";
    EXPECT_EQ(grid().text(0, Col::Qty), "7") << "the rows are listed again";
    // The 9 typed here is lost: listing again shows the stored 6, and the edit has to be made
    // anew.
    EXPECT_EQ(grid().text(1, Col::Qty), "6");
    EXPECT_EQ(driver->text("txtDrugname"), "PARACETAMOL 500");

    messages.clear();
    grid().setText(0, Col::Qty, "0");  // set to nothing: written, then no longer listed
    // The new listing took in the 7, so the same check now finds the stock as listed and lets the
    // update through.
    update();
    EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"});
    EXPECT_EQ(stock(sold), 0);
    pickDrug("PARA", "1");
    // O1 and the entry row; S1, now at zero, is left out of the list and of the total.
    EXPECT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(driver->text("txtTotalQty"), "6");
}

// Used to tell the refused removal of a sold batch as "UnHandled Error Occured" with the
// database's "FOREIGN KEY constraint failed".
TEST_F(frmOpeningStockTest, ASoldRowMarkedForDeletionIsRefusedInTheGridsWords) {
    TERVIAN_REQUIRE_ENGINE();
    batch(Paracetamol, "O1", 6);
    const qint32 sold = batch(Paracetamol, "S1", 10);
    // Selling 2 of the 10 leaves a bill that refers to S1, which is what stands in the way of its
    // removal, and brings its stock to 8.
    PharmaSale bill = cashBill({line(sold, 2)});
    Save_NewSale(bill, 0);
    pickDrug("PARA", "1");
    ASSERT_EQ(grid().rowCount(), 3);
    // The batch is looked up by its text, so the test does not depend on the order the two are
    // listed in. The message counts from one: index 1 is told as row 2.
    const int row = grid().text(0, Col::Batch) == "S1" ? 0 : 1;
    grid().setChecked(row, Col::Del, true);
    update();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, QStringLiteral("Batch S1 on row %1 has sales; it cannot be deleted").arg(row + 1));
    // This refusal carries the login's message title, where the expiry and access refusals carry
    // "Opening Stock Entry".
    EXPECT_EQ(messages.last().title, runtime::loginContext().MsgTitle);
    EXPECT_EQ(messages.last().icon, Icon::Information);
    EXPECT_EQ(stock(sold), 8);
    EXPECT_EQ(grid().rowCount(), 3) << "the grid stays for another try";
    // The cursor goes to the mark that caused the refusal, so it can be taken off and the update
    // tried again.
    EXPECT_EQ(grid().currentRow(), row);
    EXPECT_EQ(grid().currentColumn(), Col::Del);
}

}  // namespace
