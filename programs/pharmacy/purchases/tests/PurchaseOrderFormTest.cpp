// The purchase order window driven by its controls: an order entered and saved, the line
// and header checks, a change keeping what was received against its lines, a quantity
// below the receipts refused, a delete refused while goods were received, and the
// supplier's master, the preview and closing.
#include "programs/pharmacy/purchases/frmPurchaseOrder.h"
#include "programs/pharmacy/purchases/tests/SearchPick.h"
#include "programs/pharmacy/sales/tests/SalesFixture.h"

#include "kit/forms/EntryGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/Rights.h"
#include "testing/FormDriver.h"
#include "testing/ShownForm.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using tervian::testing::FormDriver;
using Answer = ui::Messages::Answer;
namespace Col = OrderColumn;

namespace {

// The tests drive the form as a user does: keys and clicks go through the driver, and results are
// read from the controls, from the collected messages and from the database. The texts in messages
// pile up until they are cleared, so a test clears them before the step whose exact list it
// compares. A dialog's answer or pick is set up before the key that opens the dialog.
class PurchaseOrderFormTest : public pharma::testing::SalesTest, public tervian::testing::ShownForm<frmPurchaseOrder> {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        // GoogleTest still runs TearDown after a skipped SetUp, so closeForm is also reached when
        // showForm never ran.
        if (IsSkipped())
            return;
        // Supplier 1 is the default that a new order starts with. It has to be in the table before
        // the form is shown, because the form opens on a new order with the supplier already
        // filled in.
        db().exec("UPDATE Phma_Supplier SET IsDefault = 1 WHERE Suppliercode = 1");
        // The second supplier has an accented capital, so that matching a name typed in small
        // letters is tried beyond plain ASCII.
        db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (2, 'ÉLAN PHARMA')");
        // User 5 starts with every right on the order form. Tests switch single rights off later
        // with an UPDATE while the form is open.
        db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, DataSave, DataUpdate, DataDelete, "
                  "DataPreview) VALUES (5, 'frmPurchaseOrder', 1, 1, 1, 1, 1)");
        showForm();
    }
    void TearDown() override {
        // The form is closed before the base fixture takes down what it set up, the reverse of the
        // order in SetUp.
        closeForm();
        SalesTest::TearDown();
    }
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("spDetails"); }
    QLineEdit& box(const char* name) { return driver->find<QLineEdit>(name); }
    QString buttonText(const char* name) { return driver->find<QPushButton>(name).text(); }

    // Types into the field and presses Enter, the form active again after a search.
    void enter(const char* field, const QString& typed) {
        // Activation reaches a window as an event, so events are processed before typing;
        // otherwise the keys could arrive while the form is not yet the active window.
        form->activateWindow();
        QApplication::processEvents();
        driver->type(field, typed);
        driver->press(Qt::Key_Return);
        QApplication::processEvents();
    }
    void pickDrug(const QString& typed, qint32 code) {
        // The pick is arranged first because the search opens from inside the Enter press in
        // enter, where the test has no chance to act until it is closed.
        pharma::testing::pickInSearch(modals, QString::number(code));
        enter("txtDrug", typed);
    }
    void fillLine(qint32 drug, const char* qty, const char* rate) {
        // Any drug other than Cough is looked up with "PA", so a third drug needs its own prefix
        // here.
        pickDrug(drug == Cough ? "COU" : "PA", drug);
        driver->type("txtOrderQty", qty);
        driver->type("txtOrderRate", rate);
    }
    void addLine(qint32 drug, const char* qty, const char* rate) {
        fillLine(drug, qty, rate);
        driver->click("cmdAdd");
    }
    void showOrder(qint32 orderNo) {
        // The pick is set before F7 opens the search. It works from a resting form as well as from
        // one in use, so callers need not start a new order first.
        pharma::testing::pickInWizard(modals, QString::number(orderNo));
        driver->press(Qt::Key_F7);
        QApplication::processEvents();
    }
    // Enter on a grid row takes its line back into the fields.
    void takeBack(int row) {
        // Enter goes to the widget that has the focus, so the grid must have it before the row is
        // chosen and the key pressed.
        grid().setFocus();
        grid().setCurrentCell(row, Col::DrugName);
        driver->press(Qt::Key_Return);
    }
    // "lineNo:item:qty:received" of each stored line in position order.
    QStringList storedLines(qint32 orderNo = 1) {
        QSqlQuery rows = db().exec("SELECT OrderLineno, Itemcode, OrderQty, ReceivedQty FROM Phtr_PurchaseOrderDtl "
                                   "WHERE Orderno = ? ORDER BY Sno",
                                   {orderNo});
        QStringList lines;
        while (rows.next())
            lines << QString("%1:%2:%3:%4")
                         .arg(rows.value(0).toInt())
                         .arg(rows.value(1).toInt())
                         .arg(rows.value(2).toInt())
                         .arg(rows.value(3).toInt());
        return lines;
    }
    // An order of 10 paracetamol at 2.50 and 5 cough syrup at 40, 4 syrups received.
    void savedOrderWithReceipt() {
        addLine(Paracetamol, "10", "2.50");
        addLine(Cough, "5", "40");
        driver->press(Qt::Key_F10);
        // A failed ASSERT leaves only this helper, not the test that called it, so the calling
        // test would run on without its receipt.
        ASSERT_TRUE(messages.saw("Data Saved"));
        db().exec("UPDATE Phtr_PurchaseOrderDtl SET ReceivedQty = 4 WHERE Orderno = 1 AND OrderLineno = 2");
        messages.clear();
    }
};

TEST_F(PurchaseOrderFormTest, AnOrderIsEnteredSavedAndTheFormRests) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_EQ(form->windowTitle(), "Pruchase Order");
    EXPECT_EQ(form->orderMode(), "New");
    EXPECT_EQ(driver->text("txtPOnumber"), "1");
    EXPECT_EQ(driver->text("txtSupplier"), "MEDS") << "the default supplier";

    fillLine(Paracetamol, "10", "2.50");
    EXPECT_EQ(driver->text("txtDrug"), "PARACETAMOL 500");
    EXPECT_EQ(driver->text("txtItemTotal"), "25.00");
    driver->click("cmdAdd");
    addLine(Cough, "3", "40");
    // The same drug may stand on two lines: this adds a third row and does not join the first. The
    // total is 25.00 + 120.00 + 9.99 = 154.99.
    addLine(Paracetamol, "1", "9.99");
    ASSERT_EQ(grid().rowCount(), 3);
    EXPECT_EQ(grid().text(1, Col::DrugName), "COUGH SYRUP");
    EXPECT_EQ(grid().text(1, Col::Amount), "120.00");
    EXPECT_EQ(driver->text("txtTotalamount"), "154.99");
    EXPECT_EQ(driver->text("txtNoofItems"), "3");
    EXPECT_EQ(driver->text("txtDrug"), "") << "the line fields are emptied";
    EXPECT_EQ(driver->focused(), &box("txtDrug"));

    // Enter on a row takes it back; Update writes it over its row.
    takeBack(0);
    EXPECT_EQ(buttonText("cmdAdd"), "&Update");
    EXPECT_EQ(driver->text("txtOrderQty"), "10");
    // 12 x 2.50 makes the row 30.00. With the third row deleted further down, 30.00 + 120.00
    // leaves 150.00.
    driver->type("txtOrderQty", "12");
    driver->click("cmdAdd");
    EXPECT_EQ(grid().rowCount(), 3);
    EXPECT_EQ(grid().text(0, Col::Amount), "30.00");
    EXPECT_EQ(buttonText("cmdAdd"), "&Add");
    // A row deleted from the grid leaves the total of the rest, as the save stores it.
    grid().setFocus();
    grid().setCurrentCell(2, Col::DrugName);
    driver->press(Qt::Key_Delete);
    EXPECT_EQ(driver->text("txtTotalamount"), "150.00");
    EXPECT_EQ(driver->text("txtNoofItems"), "2");

    driver->find<QDateEdit>("dtpPOdate").setDate(QDate(2024, 7, 1));
    driver->type("txtRemarks", "by Friday");
    // The No serves one question only; the second F10 below is not given an answer and goes on to
    // save.
    messages.answer(Answer::No);
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Do you want to add"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseOrder"), 0) << "No saves nothing";
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to add", "Data Saved"}));
    // The edited quantity 12 is stored, and the deleted third row leaves no line behind.
    EXPECT_EQ(storedLines(), (QStringList{"1:1:12:0", "2:2:3:0"}));
    EXPECT_EQ(db::Money::fromVariant(db().scalar("SELECT Totalamount FROM Phtr_PurchaseOrder")).toString(), "150.00");
    EXPECT_EQ(count("SELECT Noofitems FROM Phtr_PurchaseOrder"), 2);
    EXPECT_EQ(count("SELECT Suppliercode FROM Phtr_PurchaseOrder"), 1);
    EXPECT_EQ(db().scalar("SELECT Orderdate FROM Phtr_PurchaseOrder").toDate(), QDate(2024, 7, 1));
    EXPECT_EQ(db().scalar("SELECT Remarks FROM Phtr_PurchaseOrder").toString(), "by Friday");
    // F10 was pressed twice, but only the save that went through is logged.
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmPurchaseOrder' AND UserAction = 2"), 1);

    // The form rests empty and locked; F3 starts the next order.
    EXPECT_EQ(form->orderMode(), "");
    EXPECT_EQ(grid().rowCount(), 0);
    EXPECT_EQ(driver->text("txtSupplier"), "");
    EXPECT_TRUE(box("txtDrug").isReadOnly());
    EXPECT_FALSE(driver->find<QPushButton>("cmdAdd").isEnabled());
    driver->press(Qt::Key_F3);
    EXPECT_EQ(form->orderMode(), "New");
    EXPECT_FALSE(box("txtDrug").isReadOnly());
    EXPECT_EQ(driver->text("txtPOnumber"), "2");
    EXPECT_EQ(driver->text("txtSupplier"), "MEDS");
}

TEST_F(PurchaseOrderFormTest, LinesAndHeaderAreCheckedBeforeTheyAreTaken) {
    TERVIAN_REQUIRE_ENGINE();
    // Each case starts from a good line, spoils it, and names the message expected and the field
    // that must get the focus.
    struct Case {
        std::function<void()> spoil;
        const char* text;
        const char* field;
    } cases[] = {
        {[&] { box("txtDrug").setText("PARACETAMOL 5000"); }, "Invalid drug name", "txtDrug"},
        {[&] { box("txtOrderRate").clear(); }, "Purchase rate should not be blank", "txtOrderRate"},
        {[&] { box("txtOrderRate").setText("0"); }, "Purchase rate should be greaterthan zero", "txtOrderRate"},
        {[&] { box("txtOrderRate").setText("."); }, "Purchase rate should be greaterthan zero", "txtOrderRate"},
        {[&] { box("txtOrderQty").clear(); }, "Received quantity should not be blank", "txtOrderQty"},
        {[&] { box("txtOrderQty").setText("0"); }, "Received quantity should be greaterthan zero", "txtOrderQty"},
        // The rate is checked before the quantity.
        {[&] { box("txtOrderQty").clear(); box("txtOrderRate").clear(); }, "Purchase rate should not be blank",
         "txtOrderRate"},
    };
    for (const Case& c : cases) {
        // A refused line stays in the fields, so every case fills them afresh. Messages are
        // cleared after that, so only those from the Add click are compared.
        fillLine(Paracetamol, "10", "2.50");
        messages.clear();
        c.spoil();
        driver->click("cmdAdd");
        EXPECT_EQ(messages.texts(), QStringList{c.text});
        EXPECT_EQ(grid().rowCount(), 0) << c.text;
        EXPECT_EQ(driver->focused(), &box(c.field)) << c.text;
    }

    // A name that begins no drug's is told on Enter; one letter lists every drug.
    messages.clear();
    enter("txtDrug", "ZZZ");
    EXPECT_EQ(messages.texts(), QStringList{"Drug not found"});
    pickDrug("z", Cough);
    EXPECT_EQ(driver->text("txtDrug"), "COUGH SYRUP");

    // The header: a supplier's name edited by hand, then no lines.
    messages.clear();
    // The name is changed without Enter, so no search runs and the text matches no supplier. The
    // header is checked before the question to save is asked, which is why the refusal is the only
    // message.
    driver->type("txtSupplier", "MEDS AND MORE");
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Invalid supplier"});
    EXPECT_EQ(driver->focused(), &box("txtSupplier"));
    pharma::testing::pickInSearch(modals, "2");
    enter("txtSupplier", "ÉL");
    EXPECT_EQ(driver->text("txtSupplier"), "ÉLAN PHARMA");
    // Small letters and a trailing space still find the supplier. That shows in the next message
    // being about the missing lines, as the supplier is checked first.
    box("txtSupplier").setText("élan pharma ");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Drug detail not found"}) << "an accented name in any case is its supplier";
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseOrder"), 0);
}

TEST_F(PurchaseOrderFormTest, AChangeKeepsTheReceiptsAndRefusesAQuantityBelowThem) {
    TERVIAN_REQUIRE_ENGINE();
    savedOrderWithReceipt();
    driver->press(Qt::Key_F3);
    showOrder(1);
    EXPECT_EQ(form->orderMode(), "Edit");
    EXPECT_EQ(buttonText("btnSave"), "&Update");
    EXPECT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(driver->text("txtTotalamount"), "225.00");
    EXPECT_EQ(driver->text("txtSupplier"), "MEDS");

    // The received line takes no fewer packs than came, nor another drug.
    takeBack(1);
    // 3 is below the 4 received, so the row in the grid keeps its 5.
    driver->type("txtOrderQty", "3");
    driver->click("cmdAdd");
    EXPECT_EQ(messages.texts(),
              QStringList{"Order quantity of COUGH SYRUP should not be less than the received quantity 4"});
    EXPECT_EQ(grid().number(1, Col::Qty), 5);
    messages.clear();
    // The refused Add leaves row 1 taken back, so the new drug is offered for that same row. The
    // quantity 6 is above the receipt, so the drug is the only thing left to refuse.
    pickDrug("PA", Paracetamol);
    driver->type("txtOrderQty", "6");
    driver->type("txtOrderRate", "40");
    driver->click("cmdAdd");
    EXPECT_EQ(messages.texts(), QStringList{"Goods are received against COUGH SYRUP, its drug cannot be changed"});
    messages.clear();
    // Quantity 6 and rate 40 are still in the fields from the refused try, so putting the first
    // drug back is enough for the line to be taken.
    pickDrug("COU", Cough);
    driver->click("cmdAdd");
    EXPECT_TRUE(messages.texts().isEmpty());
    // The first line goes, a new one comes: the received line keeps its receipt.
    grid().setFocus();
    grid().setCurrentCell(0, Col::DrugName);
    driver->press(Qt::Key_Delete);
    addLine(Paracetamol, "20", "2");
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to update", "Data Saved"}));
    EXPECT_EQ(storedLines(), (QStringList{"2:2:6:4", "3:1:20:0"}));
    EXPECT_EQ(db::Money::fromVariant(db().scalar("SELECT Totalamount FROM Phtr_PurchaseOrder")).toString(), "280.00");

    // Goods received at another counter after the order was shown: the change is refused
    // and the form keeps what was entered.
    showOrder(1);
    // The received line is row 0 now, as the line above it was deleted.
    takeBack(0);
    driver->type("txtOrderQty", "5");
    driver->click("cmdAdd");
    // 5 passed the check at Add against the 4 received when the order was shown. The save checks
    // the stored receipt again, after the question is answered, and 5 is below 6.
    db().exec("UPDATE Phtr_PurchaseOrderDtl SET ReceivedQty = 6 WHERE Orderno = 1 AND OrderLineno = 2");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to update",
                                             "Order quantity of COUGH SYRUP should not be less than the received "
                                             "quantity 6"}));
    // The refused save wrote nothing: the stored quantity is still 6, while the grid keeps the 5
    // entered.
    EXPECT_EQ(storedLines(), (QStringList{"2:2:6:6", "3:1:20:0"}));
    EXPECT_EQ(form->orderMode(), "Edit");
    EXPECT_EQ(grid().number(0, Col::Qty), 5);

    // A search left without a pick holds no order any more.
    messages.clear();
    // Picking 0 stands for leaving the search without a choice. The order shown before is
    // forgotten, so Delete finds nothing to work on.
    pharma::testing::pickInWizard(modals, "0");
    driver->press(Qt::Key_F7);
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"});
    messages.clear();
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), QStringList{"Nothing to delete"});
}

TEST_F(PurchaseOrderFormTest, AnOrderWithReceiptsIsNotDeleted) {
    TERVIAN_REQUIRE_ENGINE();
    savedOrderWithReceipt();
    driver->press(Qt::Key_F3);
    showOrder(1);
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), QStringList{"Goods are received against this order, it cannot be deleted"});
    // The form goes into Delete mode even when the delete is refused.
    EXPECT_EQ(form->orderMode(), "Delete");
    EXPECT_EQ(storedLines().size(), 2);

    // Another number typed into the box names no loaded order.
    db().exec("UPDATE Phtr_PurchaseOrderDtl SET ReceivedQty = 0");
    showOrder(1);
    // Order 1 is loaded but the box says 7, and a delete needs the two to agree. The mode stays
    // Delete, so once the number is set back, F10 alone carries the delete out.
    box("txtPOnumber").setText("7");
    messages.clear();
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), QStringList{"Nothing to delete"});
    EXPECT_EQ(form->orderMode(), "Delete");
    box("txtPOnumber").setText("1");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to delete", "Deleted successfully"}))
        << "the next save runs the delete";
    // Neither count can be negative, so a sum of 0 means that both the order and its lines are
    // gone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseOrder") + count("SELECT COUNT(*) FROM Phtr_PurchaseOrderDtl"), 0);
    EXPECT_EQ(form->orderMode(), "");
    EXPECT_TRUE(box("txtDrug").isReadOnly());
}

TEST_F(PurchaseOrderFormTest, TheSuppliersMasterPreviewAndClosing) {
    TERVIAN_REQUIRE_ENGINE();
    // Insert in the supplier box opens the supplier master after its right 1.
    const bool registryEmpty = ui::FormRegistry::names().isEmpty();
    ui::FormRegistry::add("frmSupplier", [](QWidget* parent) {
        auto* master = new ui::Form(parent);
        master->setObjectName("frmSupplier");
        return master;
    });
    box("txtSupplier").setFocusPolicy(Qt::StrongFocus);
    driver->focus("txtSupplier");
    driver->press(Qt::Key_Insert);
    EXPECT_EQ(messages.texts(), QStringList{runtime::AccessDeniedMenu});
    EXPECT_TRUE(modals.shown().isEmpty());
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (5, 'frmSupplier', 1)");
    // The same key works as soon as the right's row exists, without the form being opened again.
    driver->press(Qt::Key_Insert);
    EXPECT_EQ(modals.shown(), QStringList{"frmSupplier"});
    if (registryEmpty)
        ui::FormRegistry::clear();

    addLine(Paracetamol, "1", "1");
    driver->press(Qt::Key_F10);
    showOrder(1);
    messages.clear();
    driver->click("btnPreview");
    EXPECT_TRUE(messages.texts().isEmpty()) << "Preview shows nothing";
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmPurchaseOrder' AND UserAction = 8"), 1);
    // The preview right is withdrawn while the form is open, and the next click already obeys it.
    db().exec("UPDATE FORMRIGHTS SET DataPreview = 0 WHERE DataFormName = 'frmPurchaseOrder'");
    driver->click("btnPreview");
    EXPECT_EQ(messages.texts(), QStringList{runtime::AccessDenied});

    messages.clear();
    // The No keeps the form open once; the second Escape has no such answer set and closes it.
    messages.answer(Answer::No);
    driver->press(Qt::Key_Escape);
    EXPECT_EQ(messages.texts(), QStringList{"Do you want to exit"});
    EXPECT_TRUE(form->isVisible());
    driver->press(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

}  // namespace

namespace {

// A save refused for want of its right clears the order and locks the form, with no new
// order started (it used to keep the lines); a delete answered No tells nothing and stays
// asked for: the next F10 asks the question again (it used to say "Deletion Ignored" and
// start a new order).
TEST_F(PurchaseOrderFormTest, ARefusedSaveRestsEmptyAndADeclinedDeleteIsAskedAgain) {
    TERVIAN_REQUIRE_ENGINE();
    driver->click("btnNew");
    addLine(Paracetamol, "10", "2.50");
    // The right goes after the line is entered, so the refusal comes at the save, without the
    // question being asked first.
    db().exec("UPDATE FORMRIGHTS SET DataSave = 0 WHERE DataFormName = 'frmPurchaseOrder'");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{runtime::AccessDenied});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseOrder"), 0);
    EXPECT_EQ(grid().rowCount(), 0) << "the order is cleared";
    EXPECT_TRUE(box("txtDrug").isReadOnly()) << "and the form locked";

    db().exec("UPDATE FORMRIGHTS SET DataSave = 1 WHERE DataFormName = 'frmPurchaseOrder'");
    driver->click("btnNew");
    // The refused save stored nothing, so this order still gets number 1, which the helper relies
    // on.
    savedOrderWithReceipt();
    // With receipts left on the line, the delete would be refused before its question was asked.
    db().exec("UPDATE Phtr_PurchaseOrderDtl SET ReceivedQty = 0");
    showOrder(1);
    messages.clear();
    messages.answer(Answer::No);
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), QStringList{"Do you want to delete"});
    EXPECT_EQ(grid().rowCount(), 2) << "the order stays shown";
    messages.clear();
    // The declined delete leaves the form in Delete mode, so F10 asks about the delete again
    // instead of saving a change.
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to delete", "Deleted successfully"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseOrder WHERE Activeflag = 1"), 0);
}

}  // namespace
