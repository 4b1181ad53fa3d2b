// The sales bill window driven by its controls: a drug picked and split over its
// batches, the holds following the grid and the form, the checks before a save, the
// patient-type options, the amounts, and the bill saved, shown and deleted.
#include "programs/pharmacy/sales/frmSales.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/sales/tests/SalesFixture.h"

#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using tervian::testing::FormDriver;
using Answer = ui::Messages::Answer;

namespace {

// Each test starts on an open sales window, works it through the driver by control names, and then
// reads what the window shows and what the tables hold. Tests that need other login options or
// property rows set them first and call open() again, so that the window is built under them.
class frmSalesTest : public pharma::testing::SalesTest {
protected:
    void SetUp() override {
        // The base sets up first because it may mark the test as skipped. No window is opened
        // then, so form and driver stay null, which TearDown must bear.
        SalesTest::SetUp();
        if (IsSkipped())
            return;
        runtime::loginContext().UserCode = 1;
        open();
    }
    void TearDown() override {
        // The driver was built on a reference to the form, so it goes first. Both resets do
        // nothing on a null pointer, as after a skipped SetUp. The registry is shared by the whole
        // process, so a window that one test registers would otherwise still be there for the
        // next.
        driver.reset();
        form.reset();
        ui::FormRegistry::clear();
        SalesTest::TearDown();
    }
    void open() {
        // The old driver refers to the form about to be replaced, so it is dropped before anything
        // else. The new window is constructed before the assignment destroys the old one, so for a
        // moment both exist.
        driver.reset();
        form = std::make_unique<frmSales>();
        driver = std::make_unique<FormDriver>(*form);
        form->show();
        QApplication::processEvents();
    }
    // Types the drug's name, takes the first drug listed and asks for the quantity.
    void ask(const QString& drug, const QString& qty) {
        // The first two Returns take the drug and lead to the quantity; the one after the quantity
        // asks for the batches. With enough unexpired stock the batch list is then open and the
        // test itself picks a row, mostly with one more Return. With too little, a message comes
        // instead.
        driver->type("txtItemName", drug);
        driver->press(Qt::Key_Return);
        driver->press(Qt::Key_Return);
        driver->type("txtQty", qty);
        driver->press(Qt::Key_Return);
    }
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("Spr_SBill"); }
    // One string for each filled line, made of columns 2, 3, 5 and 7: batch, quantity, amount and
    // tax. "X 5 50.00 2.50" is 5 units of X for 50.00 with 2.50 tax.
    QStringList lines() {
        QStringList shown;
        for (int row = 0; row < grid().filledRowCount(); ++row)
            shown << QString("%1 %2 %3 %4")
                         .arg(grid().text(row, 2), grid().text(row, 3), grid().text(row, 5), grid().text(row, 7));
        return shown;
    }
    // Text and title are joined so that one comparison checks both, in the order shown. Trailing
    // blanks count: "Record Saved |Sales" has one before the bar.
    QStringList texts() {
        QStringList shown;
        for (const auto& m : messages.shown())
            shown << m.text + "|" + m.title;
        return shown;
    }

    // Members are destroyed from the last to the first, so the driver goes before the form and the
    // form before the scripted modals. Keep this order when adding members.
    tervian::testing::ScriptedModals modals;
    std::unique_ptr<frmSales> form;
    std::unique_ptr<FormDriver> driver;
};

TEST_F(frmSalesTest, TwelveAreSplitOverTwoBatchesHeldAndSavedWithTheirStock) {
    TERVIAN_REQUIRE_ENGINE();
    // X expires four months before Y and is listed first, so a plain Return in the batch list
    // takes X.
    const qint32 x = batch(Paracetamol, "X", 5, "10.00", QDate::currentDate().addMonths(2));
    const qint32 y = batch(Paracetamol, "Y", 10, "10.00", QDate::currentDate().addMonths(6));
    open();
    EXPECT_EQ(driver->text("txtBillNo"), "1");
    ask("para", "12");
    ASSERT_TRUE(driver->find<QTreeWidget>("lstBatch").isVisible());
    driver->press(Qt::Key_Return);  // X: its 5, 7 left to place
    EXPECT_EQ(driver->text("txtQty"), "7");
    auto& batches = driver->find<QTreeWidget>("lstBatch");
    ASSERT_EQ(batches.topLevelItemCount(), 1) << "X is not offered again";
    EXPECT_TRUE(batches.isColumnHidden(4)) << "the stock row's number is not for the clerk";
    EXPECT_GE(batches.columnWidth(3), batches.fontMetrics().horizontalAdvance(batches.topLevelItem(0)->text(3)))
        << "the expiry date is not cut";
    // Y, taken by a double-click on its row as by Enter.
    const QPoint y_row = batches.visualItemRect(batches.topLevelItem(0)).center();
    QTest::mouseClick(batches.viewport(), Qt::LeftButton, {}, y_row);
    QTest::mouseDClick(batches.viewport(), Qt::LeftButton, {}, y_row);
    EXPECT_EQ(lines(), (QStringList{"X 5 50.00 2.50", "Y 7 70.00 3.50"})) << "5 per cent of its tax row";
    // Both picks are held under this window's own reservation number, 5 + 7 = 12 units.
    EXPECT_EQ(count("SELECT SUM(qty) FROM tmp_stock WHERE System = ?", {form->reservationNo()}), 12);
    // 50.00 + 70.00. The 2.50 and 3.50 of tax shown on the lines are not added on top.
    EXPECT_EQ(driver->text("Txt_Total"), "120.00");
    EXPECT_EQ(driver->text("Txt_Recd_Amt"), "120.00") << "a cash bill is paid in full";

    driver->type("Txt_Pat_Name", "WALK IN");
    // The messages come up while F10 is being handled, so their answers must be queued before the
    // key, in the order asked: Ok for the saved notice, then No to printing.
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver->press(Qt::Key_F10);
    EXPECT_EQ(texts(), (QStringList{"Record Saved |Sales", " Do You Want to Print|Sales"}));
    // The save turns the holds into stock taken: X goes from 5 to 0 and Y from 10 to 3, and no
    // hold is left.
    EXPECT_EQ(stock(x), 0);
    EXPECT_EQ(stock(y), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tmp_stock"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_SalesDtl WHERE SalesCode = 1"), 2);
    // After the save the window is ready for the next bill, with the next number and an empty
    // grid.
    EXPECT_EQ(driver->text("txtBillNo"), "2");
    EXPECT_EQ(grid().filledRowCount(), 0);
}

// Used to drop the bill's holds twice: in its save, and again in a statement of its own
// as the window cleared for the next bill, one round trip more for every bill.
TEST_F(frmSalesTest, ASavedBillsHoldsEndWithItsSaveAlone) {
    TERVIAN_REQUIRE_ENGINE();
    if (db().engine() != db::Engine::Postgres)
        GTEST_SKIP() << "a delete that finds no row is counted on PostgreSQL";
    batch(Paracetamol, "X", 5, "10.00", QDate::currentDate().addMonths(2));
    ask("para", "2");
    driver->press(Qt::Key_Return);
    ASSERT_EQ(count("SELECT COUNT(*) FROM tmp_stock"), 1);
    // From here every delete of holds is counted, one that finds none too.
    db().exec("CREATE TABLE hold_deletes (n INTEGER)");
    db().exec("CREATE FUNCTION count_hold_delete() RETURNS trigger AS $$ BEGIN INSERT INTO hold_deletes VALUES (1); "
              "RETURN NULL; END $$ LANGUAGE plpgsql");
    // A statement trigger fires once for each DELETE, even when it matches no row. A row trigger
    // would stay silent on a second delete that finds the holds already gone, which is the very
    // case counted here.
    db().exec("CREATE TRIGGER count_hold_delete AFTER DELETE ON tmp_stock FOR EACH STATEMENT "
              "EXECUTE FUNCTION count_hold_delete()");
    driver->type("Txt_Pat_Name", "WALK IN");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver->press(Qt::Key_F10);
    ASSERT_EQ(texts(), (QStringList{"Record Saved |Sales", " Do You Want to Print|Sales"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tmp_stock"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hold_deletes"), 1) << "the save's own";
    EXPECT_EQ(driver->text("txtBillNo"), "2");
}

TEST_F(frmSalesTest, HoldsFollowTheGridAndEndWithTheForm) {
    TERVIAN_REQUIRE_ENGINE();
    // Ten units, 8 of them held by the bill: 10 - 8 = 2 are free to others.
    const qint32 a = batch(Paracetamol, "P1", 10);
    ask("par", "8");
    driver->press(Qt::Key_Return);
    ASSERT_EQ(lines(), QStringList{"P1 8 80.00 4.00"});
    EXPECT_EQ(StockRecords::freeUnits(a), 2) << "another counter sees 2";

    // Editing the line holds its new quantity, never more than the batch has.
    grid().setFocus();
    grid().setCurrentCell(0, 1);
    // F5 takes the current line back for editing, with its quantity in txtQty.
    driver->press(Qt::Key_F5);
    // The limit is the 10 units of the batch, not the 2 still free: the line's own 8 count as
    // available to it. After the refusal the edit goes on, so 3 can be typed straight away.
    driver->type("txtQty", "11");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(texts().last(), "Maximum Qty of the Batch is 10|Sales");
    driver->type("txtQty", "3");
    driver->press(Qt::Key_Return);
    // The line is changed in place, not added a second time, and its hold shrinks from 8 to 3,
    // which leaves 10 - 3 = 7 free.
    EXPECT_EQ(lines(), QStringList{"P1 3 30.00 1.50"});
    EXPECT_EQ(StockRecords::freeUnits(a), 7);

    grid().setFocus();
    grid().setCurrentCell(0, 1);
    driver->press(Qt::Key_Delete);
    EXPECT_EQ(grid().filledRowCount(), 0);
    EXPECT_EQ(StockRecords::freeUnits(a), 10) << "a deleted line gives its hold back";

    ask("par", "4");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(StockRecords::freeUnits(a), 6);
    // Escape asks before it leaves, and No keeps the window open. F4 then closes it.
    messages.answer(Answer::No);
    driver->press(Qt::Key_Escape);
    EXPECT_EQ(texts().last(), "Do you want to exit the sales|Sales");
    EXPECT_TRUE(form->isVisible());
    driver->press(Qt::Key_F4);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(count("SELECT COUNT(*) FROM tmp_stock"), 0) << "closing drops the bill's holds";
}

// The expiry date itself is still a selling day: yesterday's batch is refused, today's is sold.
// Both are listed, and the refusal comes only when the expired one is picked.
TEST_F(frmSalesTest, AnExpiredBatchIsRefusedOneExpiringTodaySells) {
    TERVIAN_REQUIRE_ENGINE();
    batch(Paracetamol, "OLD", 5, "10.00", QDate::currentDate().addDays(-1));
    batch(Paracetamol, "TODAY", 5, "10.00", QDate::currentDate());
    ask("par", "2");
    ASSERT_EQ(driver->find<QTreeWidget>("lstBatch").topLevelItemCount(), 2);
    driver->press(Qt::Key_Return);  // OLD, listed first
    EXPECT_EQ(texts(), QStringList{"ItemExpired|sales"});
    // The refused pick leaves neither a line nor a hold behind.
    EXPECT_EQ(grid().filledRowCount(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tmp_stock"), 0);

    ask("par", "2");
    auto& batches = driver->find<QTreeWidget>("lstBatch");
    // OLD is row 0 and would be taken by default, so TODAY has to be made current first.
    batches.setCurrentItem(batches.topLevelItem(1));
    driver->press(Qt::Key_Return);
    EXPECT_EQ(lines(), QStringList{"TODAY 2 20.00 1.00"});

    // TODAY had 5 and the bill holds 2, so 3 are left. The 5 units of OLD are not counted, or the
    // 4 asked for would have been found.
    ask("par", "4");
    EXPECT_EQ(texts().last(), "No Stock / Stock Expired |Sales") << "3 unexpired units are left";
}

TEST_F(frmSalesTest, TheChecksOfASaveInTheirOrder) {
    TERVIAN_REQUIRE_ENGINE();
    batch(Cough, "C1", 5, "80.00");
    // Nothing is on the bill and no patient is named, yet only the missing drugs are told: the
    // first check that fails ends the save.
    driver->press(Qt::Key_F10);
    EXPECT_EQ(texts(), QStringList{" Enter drugs|Pharmacy"});
    ask("cou", "1");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(lines(), QStringList{"C1 1 80.00 10.00"}) << "no tax row: 12.5 per cent";
    // With a line on the bill the check for drugs passes and the empty patient name stops the
    // save. The focus moves to the box to be filled, and nothing is stored.
    driver->press(Qt::Key_F10);
    EXPECT_EQ(texts().last(), "Patient name should not be empty |Pharmacy");
    EXPECT_EQ(driver->focused()->objectName(), "Txt_Pat_Name");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales"), 0);
}

TEST_F(frmSalesTest, TheDiscountAndTenderOfACashBill) {
    TERVIAN_REQUIRE_ENGINE();
    // Set before open(), so that the window under test is built with discounts allowed.
    runtime::loginContext().DiscountAllowed = true;
    batch(Paracetamol, "P1", 50, "20.00");
    open();
    ask("par", "10");
    driver->press(Qt::Key_Return);
    driver->find<QComboBox>("Cbo_Dis").setCurrentText("%");
    // 12.5 per cent of 10 x 20.00 = 200.00 is 25.00, which leaves 175.00 net.
    driver->type("Txt_Dis_Per", "12.5");
    driver->focus("Txt_Ten_Amt");
    EXPECT_EQ(driver->text("Txt_Dis"), "25") << "the discount as a plain number";
    EXPECT_EQ(driver->text("Txt_Net"), "175.00");
    // 200 tendered on 175.00: only the net amount counts as received, and the other 25.00 is shown
    // in Txt_Tot_Figure.
    driver->type("Txt_Ten_Amt", "200");
    driver->focus("Txt_Pat_Name");
    EXPECT_EQ(driver->text("Txt_Recd_Amt"), "175.00");
    EXPECT_EQ(driver->text("Txt_Tot_Figure"), "25.00");
    // 100 tendered on 175.00 is received whole, and 175.00 - 100.00 = 75.00 stays due.
    driver->type("Txt_Ten_Amt", "100");
    driver->focus("Txt_Pat_Name");
    EXPECT_EQ(driver->text("Txt_Due"), "75.00");
    EXPECT_EQ(driver->text("Txt_Recd_Amt"), "100") << "a short tender received as the plain number";

    driver->type("Txt_Pat_Name", "RAVI");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver->press(Qt::Key_F10);
    QSqlQuery row = db().exec("SELECT NetAmt, DueAmt, AmountReceived, DicountAmount, DisType FROM Phtr_Sales");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(db::Money::fromVariant(row.value(0)).toString(), "175.00");
    EXPECT_EQ(db::Money::fromVariant(row.value(1)).toString(), "75.00");
    EXPECT_EQ(db::Money::fromVariant(row.value(2)).toString(), "100.00");
    EXPECT_EQ(db::Money::fromVariant(row.value(3)).toString(), "25.00");
    EXPECT_EQ(row.value(4).toString(), "%");
    // The voucher balances at 125.00: the 100.00 received and the 25.00 discount against one
    // credit. The 75.00 still due is not in it.
    EXPECT_EQ(voucherLines(1), (QStringList{"8 Dr. 100.00 0.00", "11 Dr. 25.00 0.00", "37 Cr. 0.00 125.00"}));
}

TEST_F(frmSalesTest, ThePatientTypesComeFromTheOptions) {
    TERVIAN_REQUIRE_ENGINE();
    struct Case {
        const char* types;        // nullptr: no row
        const char* defaultType;  // nullptr: no row
        QStringList items;
        QString chosen;
        QString billType;
    };
    // The third row shows the reading of the list: the blank before OP is trimmed, the second OP
    // dropped and the lower-case "general" not taken. The default "GENERAL" then matches no item,
    // so the first one, IP, is chosen. In these cases IP starts as a credit bill, OP and General
    // as cash.
    for (const Case& c : {Case{nullptr, nullptr, {"General"}, "General", "Cash"},
                          Case{"IP,OP,General", "IP", {"IP", "OP", "General"}, "IP", "Credit"},
                          Case{"IP, OP,general,OP", "GENERAL", {"IP", "OP"}, "IP", "Credit"},
                          Case{"General,OP", "OP", {"General", "OP"}, "OP", "Cash"},
                          // the options window stores "General"; any letter case selects it
                          Case{"IP,OP,General", "General", {"IP", "OP", "General"}, "General", "Cash"},
                          Case{"OP,General", "general", {"OP", "General"}, "General", "Cash"}}) {
        SCOPED_TRACE(c.types ? c.types : "no row");
        // Both rows are removed in each round, so that a nullptr in the case really means no row.
        db().exec("DELETE FROM Phma_property");
        if (c.types)
            db().exec("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES ('Patient type', ?)", {c.types});
        if (c.defaultType)
            db().exec("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES ('Default Patient type', ?)",
                      {c.defaultType});
        // The rows must be in place before this, as the window fills its boxes from them when it
        // is built.
        open();
        auto& types = driver->find<QComboBox>("cboPatienttype");
        QStringList items;
        for (int i = 0; i < types.count(); ++i)
            items << types.itemText(i);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(types.currentText(), c.chosen);
        EXPECT_EQ(driver->find<QComboBox>("cboType").currentText(), c.billType);
    }
}

TEST_F(frmSalesTest, TheItemMasterNeedsItsRightAndTheStockButtonRefuses) {
    TERVIAN_REQUIRE_ENGINE();
    // The window was opened under user 1 and the code changes afterwards, so the refusal shows
    // that the right is checked when F6 is pressed, not when the window opens.
    runtime::loginContext().UserCode = 7;
    driver->focus("txtItemName");
    driver->press(Qt::Key_F6);
    EXPECT_EQ(texts(), QStringList{"Access Deneid|Sales"});
    driver->click("CmdOpeningStock");
    EXPECT_EQ(messages.last().text, "NOT ALLOWED FOR THE USER");
    EXPECT_EQ(messages.last().buttons, ui::Messages::Buttons::OkCancel);
}

TEST_F(frmSalesTest, F6OpensTheItemMasterAndTheMultiScreenOpensAnotherBill) {
    TERVIAN_REQUIRE_ENGINE();
    // A bare dialog is enough here: the test looks only at which window was opened, by its object
    // name.
    ui::FormRegistry::add("frmItem", [](QWidget* parent) {
        auto* master = new QDialog(parent);
        master->setObjectName("frmItem");
        return master;
    });
    const qint32 a = batch(Paracetamol, "P1", 10);
    driver->focus("txtItemName");
    driver->press(Qt::Key_F6);
    ask("par", "2");
    driver->press(Qt::Key_Return);
    ASSERT_EQ(count("SELECT COUNT(*) FROM tmp_stock"), 1);

    // Another bill of its own beside this one: its own reservation, none of this one's holds.
    qint32 othersReservation = -1;
    // The handler runs inside the click below, while the second bill exists, so this is the only
    // place to look at it. It shows the window itself, and the value it returns serves as the
    // dialog's result.
    modals.setHandler([&](QDialog& dialog) {
        if (auto* other = qobject_cast<frmSales*>(&dialog)) {
            other->show();
            QApplication::processEvents();
            othersReservation = other->reservationNo();
            EXPECT_EQ(other->findChild<ui::EntryGrid*>("Spr_SBill")->filledRowCount(), 0);
        }
        return int(QDialog::Rejected);
    });
    driver->click("cmdSalesscreen");
    EXPECT_EQ(modals.shown(), (QStringList{"frmItem", "frmSales"}));
    // 0 means that the other window has reserved nothing yet. The variable starts at -1, so a
    // handler that never met a sales window fails here too.
    EXPECT_EQ(othersReservation, 0);
    // 10 less the 2 held by this window's bill.
    EXPECT_EQ(StockRecords::freeUnits(a), 8) << "closing the other bill left this one's hold";
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(frmSalesTest, ASavedBillIsShownChangedAndDeleted) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 a = batch(Paracetamol, "P1", 10);
    // The bill is stored without the window, so that showSale has to load all of it from the
    // tables.
    PharmaSale bill = cashBill({line(a, 4)});
    Save_NewSale(bill, 0);
    form->showSale(1, 24);
    EXPECT_EQ(form->salesMode(), "Edit");
    EXPECT_EQ(lines(), QStringList{"P1 4 40.00 2.00"});
    messages.answer(Answer::Yes);  // delete
    driver->click("btnDelete");
    // The question is accepted under either title, and other messages may stand beside it.
    EXPECT_TRUE(texts().contains("Do you want to delete|Pharmacy") || texts().contains("Do you want to delete|Sales"))
        << texts().join(";").toStdString();
    // The sale had taken 4 of the 10, and deleting it puts them back.
    EXPECT_EQ(stock(a), 10);
    // Counts are never negative, so a sum of 0 means that both tables are empty.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales") + count("SELECT COUNT(*) FROM Acc_Voucher"), 0);
    EXPECT_EQ(form->salesMode(), "New");
}

}  // namespace

namespace {

// The opening stock reprices or removes the batch while the bill holds its pick: the save
// tells which, in the window's words, and stores nothing (it used to save the bill at the
// old price, or tell the engine's refused reference as an unhandled error).
TEST_F(frmSalesTest, ABatchRepricedOrRemovedWhileTheBillHoldsItIsToldAtTheSave) {
    TERVIAN_REQUIRE_ENGINE();
    const struct {
        const char* change;
        const char* sql;
        const char* told;
    } cases[] = {
        {"repriced", "UPDATE Phtr_Stock SET MRP = 12 WHERE Batch = 'P1'",
         "PARACETAMOL 500 batch P1 changed meanwhile: pick it again"},
        {"removed", "DELETE FROM Phtr_Stock WHERE Batch = 'P1'",
         "PARACETAMOL 500 batch P1 was removed from the stock meanwhile: take it off the bill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Holds and stock are emptied in each round, so that "P1" names one fresh batch at 10.00,
        // whatever the round before did to it.
        db().exec("DELETE FROM tmp_stock");
        db().exec("DELETE FROM Phtr_Stock");
        batch(Paracetamol, "P1", 50, "10.00");
        open();
        ask("par", "3");
        driver->press(Qt::Key_Return);
        ASSERT_EQ(lines(), QStringList{"P1 3 30.00 1.50"});
        // The name is filled in so that the save gets past that check and reaches the batch.
        driver->type("Txt_Pat_Name", "RAVI");
        // Changed straight in the table after the pick, as another counter would do it: the window
        // still shows the old price and still has its hold.
        db().exec(QString::fromLatin1(c.sql));
        // Drops what was told so far, so that the first text below is the save's own.
        messages.clear();
        driver->press(Qt::Key_F10);
        EXPECT_EQ(messages.texts().value(0), c.told);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales") + count("SELECT COUNT(*) FROM Acc_Voucher"), 0);
        // Closes this bill before the next round empties the tables; open() would replace the
        // window only after that.
        driver.reset();
        form.reset();
    }
}

}  // namespace
