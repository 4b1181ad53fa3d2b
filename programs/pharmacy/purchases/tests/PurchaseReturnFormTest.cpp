// The purchase return window driven by its controls: the purchase picked in its search,
// the quantities typed or returned in full within each batch's limit, the stock after a
// save, and a return opened again to change or delete it.
#include "programs/pharmacy/purchases/frmPurchaseRet.h"
#include "programs/pharmacy/purchases/frmSearchPRet.h"
#include "programs/pharmacy/purchases/tests/PurchaseReturnFixture.h"
#include "programs/pharmacy/purchases/tests/SearchPick.h"

#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "programs/pharmacy/purchases/PurchaseForms.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using tervian::testing::FormDriver;
using Answer = ui::Messages::Answer;
using Column = frmPurchaseRet::Column;

namespace {

// Drives one return window over the fixture's purchase. A test picks a purchase with newReturnOf
// or a stored return with openReturn, types quantities with enterQty, saves with F10, and then
// compares the grid, the messages and the tables.
class PurchaseReturnFormTest : public pharma::testing::PurchaseReturnTest {
protected:
    void SetUp() override {
        PurchaseReturnTest::SetUp();
        // After a skip no window is made, which is why TearDown checks for one before closing it.
        if (IsSkipped())
            return;
        runtime::loginContext().UserCode = 1;
        form = std::make_unique<frmPurchaseRet>();
        form->show();
        QApplication::processEvents();
        driver = std::make_unique<FormDriver>(*form);
    }
    void TearDown() override {
        // The driver was made on the form and goes before it, and the form goes before the base
        // class takes down what it set up.
        driver.reset();
        if (form)
            form->closeWithoutAsking();
        form.reset();
        PurchaseReturnTest::TearDown();
    }

    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("spDetails"); }
    // Reads the column from top to bottom, so "100,5,20" stands for rows 0, 1 and 2.
    QString column(int c) {
        QStringList cells;
        for (int row = 0; row < grid().rowCount(); ++row)
            cells << grid().text(row, c);
        return cells.join(',');
    }
    // The purchase search picks the purchase of that number and year; later dialogs close.
    void pickPurchase(qint32 number, qint16 year) {
        // The dialog runs inside the click that opens it, so the handler has to be in place
        // beforehand and must bring the dialog to a result itself.
        modals.setHandler([number, year](QDialog& window) {
            if (window.objectName() != frmSearchPRet::FormName)
                return int(QDialog::Rejected);
            FormDriver dialog(window);
            dialog.type("txtPurchaseno", QString::number(number));
            auto& list = dialog.find<QTreeWidget>("lvwDetails");
            // Purchase numbers repeat between years, so the number alone can leave several rows;
            // the year in column 7 decides.
            for (int i = 0; i < list.topLevelItemCount(); ++i)
                if (list.topLevelItem(i)->text(7) == QString::number(year))
                    list.setCurrentItem(list.topLevelItem(i));
            dialog.focus("lvwDetails");
            dialog.press(Qt::Key_Return);
            return window.result();
        });
    }
    void newReturnOf(qint32 number, qint16 year = 24) {
        pickPurchase(number, year);
        driver->click("btnNew");
        // Cleared so that the search opening again after a save is not answered with this
        // purchase.
        modals.setHandler({});
    }
    void openReturn(qint32 returnNo) {
        pharma::testing::pickInWizard(modals, QString::number(returnNo));
        driver->click("btnSearch");
        modals.setHandler({});
    }
    void enterQty(int row, const QString& qty) {
        grid().moveTo(row, Column::RetQty);
        QApplication::processEvents();
        // The focused widget is looked up for every character, so typing follows the focus if a
        // key moves it, as when a cell editor opens.
        for (const QChar c : qty)
            QTest::keyClicks(driver->focused(), QString(c));
        driver->press(Qt::Key_Return);
        QApplication::processEvents();
    }

    tervian::testing::ScriptedModals modals;
    std::unique_ptr<frmPurchaseRet> form;
    std::unique_ptr<FormDriver> driver;
};

TEST_F(PurchaseReturnFormTest, NewShowsThePurchaseAndTheSaveTakesTheTypedUnitsOut) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_EQ(form->windowTitle(), "Purchase Return");
    EXPECT_EQ(driver->text("txtReturnno"), "1");
    EXPECT_FALSE(driver->find<QPushButton>("btnDelete").isEnabled());
    driver->press(Qt::Key_F10);  // no mode yet: Save starts a new return
    EXPECT_EQ(modals.shown(), QStringList{frmSearchPRet::FormName});
    EXPECT_EQ(form->returnMode(), "New");

    newReturnOf(purchaseNo);
    EXPECT_EQ(driver->text("txtPurchaseno"), "1");
    EXPECT_EQ(driver->text("txtSupplier"), "MEDS");
    EXPECT_EQ(driver->find<QLabel>("lblTransmode").text(), "CASH");
    EXPECT_EQ(driver->text("txtInvoiceno"), "INV-9");
    EXPECT_EQ(driver->text("txtNoofitems"), "3");
    EXPECT_EQ(driver->text("txtRemarks"), "FIRST LOT");
    EXPECT_EQ(driver->find<QComboBox>("cboDiscount").currentText(), "Rs.");
    EXPECT_EQ(driver->text("txtTotalamount"), "402.00");
    EXPECT_EQ(driver->text("txtNetamount"), "397.00") << "402.00 + 5.00 charges - 10.00 discount";
    EXPECT_EQ(column(Column::Sno), "1,2,3");
    // Packs at the rate with VAT: 10 x 20 x 1.05, 5 x 30 and 2 x 20 x 1.05.
    EXPECT_EQ(column(Column::TAmt), "210.00,150.00,42.00");
    EXPECT_EQ(column(Column::TotQty), "100,5,20");
    EXPECT_EQ(column(Column::ARetQty), "0,0,0");

    enterQty(0, "15");
    enterQty(1, "2.5");  // whole units, halves to even
    // 15 units at 2.10 make 31.50; the 2.5 became 2 bottles at 30.00, which make 60.00.
    EXPECT_EQ(column(Column::RetAmt), "31.50,60.00,0");
    EXPECT_EQ(driver->text("txtReturnvalue"), "91.50");
    driver->type("txtRemarks", "it's torn");

    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to add", "Data Saved"}));
    EXPECT_EQ(storedLines(1), (QStringList{"1:15", "2:2"}));
    const std::optional<PurchaseReturn> saved = Load_PurchaseReturn(1, 24);
    EXPECT_EQ(saved->returnValue.toString(), "91.50");
    // The apostrophe typed is stored as a backquote, so the remarks read back differ from those
    // entered.
    EXPECT_EQ(saved->remarks, "it`s torn");
    EXPECT_EQ(units(Paracetamol, "B1"), 85);
    EXPECT_EQ(units(Cough, "C1"), 3);
    // One search came from F10 without a mode, one from newReturnOf and one after the save.
    EXPECT_EQ(modals.shown().size(), 3) << "the next return opens the purchase search again";
    EXPECT_EQ(driver->text("txtReturnno"), "2");
    EXPECT_EQ(form->returnMode(), "New");
}

TEST_F(PurchaseReturnFormTest, EachBatchIsLimitedToWhatWasBoughtLessOtherReturns) {
    TERVIAN_REQUIRE_ENGINE();
    // Saved without the window, as if from elsewhere; it leaves 100 - 60 = 40 units of batch B1 to
    // return.
    PurchaseReturn earlier = returning({{1, 60}});
    Save_NewPurchaseReturn(earlier);
    newReturnOf(purchaseNo);
    EXPECT_EQ(column(Column::ARetQty), "60,0,0") << "batch B2 of the same drug counts apart";

    // One unit over the 40. The cursor is kept in the cell, and the 41 stays in it.
    enterQty(0, "41");
    EXPECT_EQ(messages.texts(), QStringList{PurchaseReturnTexts::OverLine});
    EXPECT_EQ(grid().currentRow(), 0);
    EXPECT_EQ(grid().currentColumn(), int(Column::RetQty));
    messages.clear();
    // 20 is within this line's own limit; the message is about the 41 still standing in row 0.
    enterQty(2, "20");
    EXPECT_EQ(messages.texts(), QStringList{PurchaseReturnTexts::OverLimit}) << "every line is checked after Enter";
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{PurchaseReturnTexts::OverLimit}) << "a line over its limit stops the save";
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseReturnMaster"), 1);

    // Units sold meanwhile are refused by the stock, naming drug and batch; nothing is kept.
    PharmaSale sale = cashBill({line(stockCodeOf(Paracetamol, "B1"), 35)});
    // The earlier return left 40 units of B1 in stock, so 5 remain after this sale, while the
    // purchase still allows 40 to go back.
    Save_NewSale(sale, 0);
    messages.clear();
    // 40 is exactly the purchase's limit, so the question is asked and the refusal comes only when
    // the save takes the units out.
    grid().setText(0, Column::RetQty, "40");
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to add", "Only 5 of PARACETAMOL 500 batch B1 left in stock"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseReturnMaster"), 1);
    // These 20 units were part of the refused save and have to be there still.
    EXPECT_EQ(units(Paracetamol, "B2"), 20);
    EXPECT_EQ(column(Column::RetQty), "40,0,20") << "the entry stays for another try";

    // 5 of B1 and 20 of B2 are all that is left, so both batches end at 0.
    grid().setText(0, Column::RetQty, "5");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_TRUE(messages.saw("Data Saved"));
    EXPECT_EQ(units(Paracetamol, "B1"), 0);
    EXPECT_EQ(units(Paracetamol, "B2"), 0);
}

TEST_F(PurchaseReturnFormTest, ReturnAllFillsEveryLimitAndUntickingEmptiesThem) {
    TERVIAN_REQUIRE_ENGINE();
    // The purchase goes back whole with its discount (its value, 402.00, above its net):
    // the return takes back the discount's share with the goods.
    newReturnOf(purchaseNo);
    auto& all = driver->find<QCheckBox>("chkReturnall");
    EXPECT_EQ(all.text(), "&Return All");
    // Nothing was returned before, so the limit of each line is all the units bought.
    driver->click("chkReturnall");
    EXPECT_EQ(column(Column::RetQty), "100,5,20");
    EXPECT_EQ(driver->text("txtReturnvalue"), "402.00");
    driver->click("chkReturnall");
    EXPECT_EQ(column(Column::RetQty), "0,0,0");
    EXPECT_EQ(driver->text("txtReturnvalue"), "0.00");

    // Every line typed in full ticks the box and leaves the lines as typed.
    enterQty(0, "100");
    enterQty(1, "5");
    enterQty(2, "20");
    EXPECT_TRUE(all.isChecked());
    EXPECT_EQ(column(Column::RetQty), "100,5,20");
    driver->press(Qt::Key_F10);
    EXPECT_TRUE(messages.saw("Data Saved"));
    // The header keeps two amounts: 402.00 for the goods and 397.00, the purchase's net, as what
    // is settled.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseReturnMaster WHERE Returnvalue = 402 AND Settledvalue = 397"), 1);

    // The purchase returned in full: Return All fills nothing, and the save says so.
    newReturnOf(purchaseNo);
    EXPECT_EQ(column(Column::ARetQty), "100,5,20");
    // The limits are now 100 - 100, 5 - 5 and 20 - 20, so ticking the box fills in zeros.
    driver->click("chkReturnall");
    EXPECT_EQ(column(Column::RetQty), "0,0,0");
    messages.clear();
    driver->press(Qt::Key_F10);
    // The question whether to add does not come first: a return worth nothing is stopped before
    // it.
    EXPECT_EQ(messages.texts(), QStringList{PurchaseReturnTexts::ZeroValue});
}

TEST_F(PurchaseReturnFormTest, AnOpenedReturnIsChangedAndDeletedWithItsStock) {
    TERVIAN_REQUIRE_ENGINE();
    // 30 units and 5 units at 2.10 each are worth 63.00 + 10.50 = 73.50.
    PurchaseReturn r = returning({{1, 30}, {3, 5}});
    r.remarks = QStringLiteral("DAMAGED");
    Save_NewPurchaseReturn(r);
    // A second return of the same batch, so that the test can tell a return's own units from those
    // of others.
    PurchaseReturn other = returning({{1, 10}});
    Save_NewPurchaseReturn(other);
    EXPECT_EQ(units(Paracetamol, "B1"), 60);

    openReturn(1);
    EXPECT_EQ(form->returnMode(), "Edit");
    EXPECT_EQ(driver->find<QPushButton>("btnSave").text(), "&Update");
    EXPECT_TRUE(driver->find<QPushButton>("btnDelete").isEnabled());
    EXPECT_EQ(driver->text("txtRemarks"), "DAMAGED") << "the return's own remarks";
    EXPECT_EQ(column(Column::Sno), "1,3") << "the purchase's line numbers";
    EXPECT_EQ(column(Column::RetQty), "30,5");
    EXPECT_EQ(column(Column::ARetQty), "10,0") << "the other return only";
    EXPECT_EQ(driver->text("txtReturnvalue"), "73.50");

    // The return's own 30 units do not count against it: its limit is 100 - 10 = 90, and 91 is one
    // too many.
    enterQty(0, "91");
    EXPECT_TRUE(messages.saw(PurchaseReturnTexts::OverLine));
    messages.clear();
    // Emptied first, so that the 90 typed next is the whole entry and does not join the refused
    // 91.
    grid().setText(0, Column::RetQty, "");
    enterQty(0, "90");
    // A line set to 0 leaves the return, and its 5 units go back to batch B2.
    grid().setText(1, Column::RetQty, "0");
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to update", "Data Saved"}));
    EXPECT_EQ(storedLines(1), QStringList{"1:90"});
    // 60 in stock + 30 put back - 90 taken out.
    EXPECT_EQ(units(Paracetamol, "B1"), 0);
    EXPECT_EQ(units(Paracetamol, "B2"), 20);

    // Another number typed: nothing to delete, and the following Save deletes the return
    // opened once asked; answered No, it stays.
    openReturn(1);
    messages.clear();
    driver->type("txtReturnno", "9");
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), QStringList{"Nothing to delete"});
    EXPECT_EQ(form->returnMode(), "Delete");
    // The No serves one question: the delete further down goes through without another answer
    // being set.
    messages.answer(Answer::No);
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Nothing to delete", "Do you want to delete", "Deletion Ignored"}));
    EXPECT_TRUE(Load_PurchaseReturn(1, 24));

    openReturn(1);
    messages.clear();
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to delete", "Deleted successfully"}));
    EXPECT_FALSE(Load_PurchaseReturn(1, 24));
    // The 90 units come back; the 10 of the other return stay out.
    EXPECT_EQ(units(Paracetamol, "B1"), 90);
    EXPECT_EQ(form->returnMode(), "New");
}

// The registry is asked by FormName, so registerPurchaseForms has to enter the window under that
// very name.
TEST_F(PurchaseReturnFormTest, TheWindowIsRegisteredForTheMenu) {
    registerPurchaseForms();
    EXPECT_TRUE(ui::FormRegistry::has(frmPurchaseRet::FormName));
}

}  // namespace
