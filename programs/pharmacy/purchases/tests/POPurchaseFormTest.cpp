// The window of purchases against an order driven by its controls: the order picked with
// its supplier, only its open lines offered, each line bounded by what its order line may
// still receive, a purchase found, changed and deleted, and the login's flags.
#include "programs/pharmacy/purchases/PurchaseLines.h"
#include "programs/pharmacy/purchases/frmPOPurchase.h"
#include "programs/pharmacy/purchases/tests/POPurchaseFixture.h"
#include "programs/pharmacy/purchases/tests/SearchPick.h"

#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/Rights.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using tervian::testing::FormDriver;
namespace Col = PurchaseColumn;

namespace {

// The tests drive frmPOPurchase by keys and clicks and compare three things: the messages shown,
// the grid, and what the tables hold. A test calls open() first, since each helper works through
// the driver made there. An entry then runs through startOn, chooseLine, fillLine, the add button
// and save(). Windows the form opens are answered by the handler set on modals, which must be in
// place before the key or click that opens them. Order 4 comes from the base fixture, and received
// packs are followed through its order().
class POPurchaseFormTest : public pharma::testing::POPurchaseTest {
protected:
    void SetUp() override {
        POPurchaseTest::SetUp();
        // The base may have skipped the test, and the insert below must not run then.
        if (IsSkipped())
            return;
        db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, DataSave, DataUpdate, DataDelete, "
                  "DataPreview) VALUES (5, 'frmPOPurchase', 1, 1, 1, 1, 1)");
    }
    void TearDown() override {
        // There is no form when the test was skipped or ended before open().
        if (form)
            form->hide();
        // The driver works on the form and goes first; the form goes before the base takes down
        // what it set up.
        driver.reset();
        form.reset();
        POPurchaseTest::TearDown();
    }
    // Can be called again within a test, as the test of the login's flags does for each login. The
    // old driver is dropped before its form is replaced.
    void open() {
        if (form)
            form->hide();
        driver.reset();
        // The new form is built before the assignment destroys the old one, so both exist for a
        // moment; the old one was hidden above for that reason.
        form = std::make_unique<frmPOPurchase>();
        driver = std::make_unique<FormDriver>(*form);
        form->show();
        QApplication::processEvents();
    }
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("spDetails"); }
    QLineEdit& box(const char* name) { return driver->find<QLineEdit>(name); }
    QTreeWidget& list() { return driver->find<QTreeWidget>("lvwDrug"); }
    void put(const char* name, const QString& text) { box(name).setText(text); }

    // New with the wizard picking the order; the orders it offered.
    QStringList startOn(qint32 orderNo) {
        QStringList offered;
        modals.setHandler([&offered, orderNo](QDialog& window) {
            FormDriver wizard(window);
            auto& rows = wizard.find<QTableView>("FpsList");
            int result = QDialog::Rejected;
            // The loop runs on after the pick, so that the list returned holds every order offered
            // and not just those before the one wanted.
            for (int r = 0; r < rows.model()->rowCount(); ++r) {
                offered << rows.model()->index(r, 0).data().toString().trimmed();
                // The second condition stops another pick once Return has closed the wizard. A
                // number not in the list, such as 0, leaves the result at Rejected, as if the user
                // had closed the window.
                if (offered.last() == QString::number(orderNo) && result == QDialog::Rejected) {
                    rows.setCurrentIndex(rows.model()->index(r, 0));
                    wizard.focus("FpsList");
                    wizard.press(Qt::Key_Return);
                    result = window.result();
                }
            }
            return result;
        });
        // The wizard runs inside this click, so the orders have been collected by the time it
        // returns.
        driver->click("btnNew");
        QApplication::processEvents();
        return offered;
    }
    // "drug balance" of each entry of the drug list.
    QStringList offeredLines() {
        QStringList entries;
        for (int i = 0; i < list().topLevelItemCount(); ++i)
            entries << list().topLevelItem(i)->text(0) + " " + list().topLevelItem(i)->text(4);
        return entries;
    }
    // Enter lists the order's open lines, Down goes into them, Enter picks the one given.
    void chooseLine(int entry) {
        driver->focus("txtDrug");
        driver->press(Qt::Key_Return);
        driver->press(Qt::Key_Down);
        // Sets the entry directly, wherever Down has landed. Entries count from 0 in the order
        // shown, which is not that of the order line numbers.
        list().setCurrentItem(list().topLevelItem(entry));
        driver->press(Qt::Key_Return);
    }
    // Leaves the received quantity alone, so a line added right after this takes the balance the
    // form proposed.
    void fillLine(const char* batch) {
        put("txtBatch", batch);
        driver->find<QDateEdit>("dtpExpiry").setDate(QDate::currentDate().addYears(1));
        put("txtPack", "10");
        put("txtPRate", "20");
        put("txtMRP", "30");
        put("txtOVAT", "5");
    }
    // Enter in the received quantity with the packs typed.
    void receive(const char* packs) {
        // The text is set first because Enter is what sets off the check against the order's
        // balance.
        put("txtRQty", packs);
        driver->focus("txtRQty");
        driver->press(Qt::Key_Return);
    }
    void save() {
        // Copies the net amount the form has worked out, so that the invoice amount agrees with
        // it.
        put("txtInvoiceAmt", box("txtNetAmount").text());
        driver->press(Qt::Key_F10);
        QApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the driver goes before the form and the form
    // before the handler that answers its windows.
    tervian::testing::ScriptedModals modals;
    std::unique_ptr<frmPOPurchase> form;
    std::unique_ptr<FormDriver> driver;
};

TEST_F(POPurchaseFormTest, AnOrderPickedOffersItsOpenLinesEachWithinWhatItHasLeft) {
    TERVIAN_REQUIRE_ENGINE();
    // Another supplier's open order, and a received one that is not offered.
    db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (2, 'NEW AGENCY')");
    // Order 5 is pending and must be offered although its supplier differs; order 6 has IsPending
    // 0 and must be left out.
    db().exec("INSERT INTO Phtr_PurchaseOrder (Companycode, Yearcode, Orderno, Orderdate, Suppliercode, IsPending) "
              "VALUES (1, 24, 5, ?, 2, 1), (1, 24, 6, ?, 1, 0)",
              {QDate::currentDate(), QDate::currentDate()});
    db().exec("INSERT INTO Phtr_PurchaseOrderDtl (Companycode, Yearcode, Orderno, OrderLineno, Sno, Itemcode, OrderQty) "
              "VALUES (1, 24, 5, 1, 1, 3, 9)");
    db().exec("UPDATE Phtr_PurchaseOrderDtl SET ReceivedQty = 4 WHERE Orderno = ? AND OrderLineno = 1", {Order});
    // A date other than today, so that the date box cannot match just by showing the current day.
    db().exec("UPDATE Phtr_PurchaseOrder SET Orderdate = ? WHERE Orderno = ?", {QDate(2024, 11, 3), Order});
    open();
    EXPECT_EQ(form->purchaseMode(), "New");

    // Closed without a pick: no order, so no line and no supplier.
    EXPECT_EQ(startOn(0), (QStringList{"4", "5"}));
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"});
    EXPECT_EQ(driver->text("txtOrderno"), "");
    messages.clear();
    driver->focus("txtDrug");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{"Drug not found"});
    messages.clear();
    // Saving without an order stops at the supplier, which is filled in by picking an order.
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Invalid supplier"});

    messages.clear();
    startOn(Order);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(driver->text("txtSupplier"), "MEDS");
    EXPECT_EQ(driver->text("txtOrderno"), "4");
    EXPECT_EQ(driver->find<QDateEdit>("dtpOrderdate").date(), QDate(2024, 11, 3));
    EXPECT_EQ(driver->focused(), &box("txtInvoiceNo"));

    // The order's own lines with a balance, in their places; the focus stays in the drug.
    driver->focus("txtDrug");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(offeredLines(), (QStringList{"COUGH SYRUP 8", "PARACETAMOL 500 5", "PARACETAMOL 500 6"}));
    EXPECT_EQ(driver->focused(), &box("txtDrug"));

    chooseLine(2);
    EXPECT_EQ(driver->text("txtDrug"), "PARACETAMOL 500");
    EXPECT_EQ(driver->text("txtRQty"), "6") << "the balance";
    EXPECT_EQ(driver->text("txtIVAT"), "5") << "the drug's tax rate";
    fillLine("L1");
    receive("7");
    EXPECT_EQ(messages.texts(), QStringList{"Received Qty should be with in Order Qty, Quantity left = 6"});
    EXPECT_EQ(driver->focused(), &box("txtRQty"));
    messages.clear();
    receive("4");
    EXPECT_TRUE(messages.texts().isEmpty());
    driver->click("cmdAdd");
    ASSERT_EQ(grid().rowCount(), 1);
    // The row keeps the balance it was entered against, 6, and not the 2 left after its own 4
    // packs.
    EXPECT_EQ(grid().number(0, Col::OrderBal), 6);
    EXPECT_EQ(grid().number(0, Col::OrderLine), 1);

    // A second line of the same order line gets what the first left.
    chooseLine(2);
    // 6 open packs less the 4 already in the grid, though nothing has been saved yet.
    EXPECT_EQ(driver->text("txtRQty"), "2");
    fillLine("L2");
    driver->click("cmdAdd");
    ASSERT_EQ(grid().rowCount(), 2);
    // Taken back, the first may grow only into what the second leaves.
    grid().setFocus();
    grid().setCurrentCell(0, Col::DrugName);
    driver->press(Qt::Key_Return);
    put("txtRQty", "5");
    driver->click("cmdAdd");
    // The row's own 4 packs are given back while it is edited, but the 2 of the second row are
    // not: 6 - 2 = 4, so 5 is refused.
    EXPECT_EQ(messages.texts(), QStringList{"Received Qty should be with in Order Qty, Quantity left = 4"});
    // A refused change leaves the grid row as it was, and the save below writes 4 and 2.
    EXPECT_EQ(grid().number(0, Col::Qty), 4);

    messages.clear();
    put("txtInvoiceNo", "T-9");
    save();
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to add", "Data Saved"}));
    EXPECT_EQ(order(), "10 0 0 pending 1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_POPurchaseDetail WHERE OrderLineno = 1"), 2);
    // 6 packs of 10. The 4 packs received earlier were set on the order line alone and brought no
    // stock.
    EXPECT_EQ(count("SELECT SUM(Qty) FROM Phtr_Stock WHERE Itemcode = 1"), 60);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucherdtl WHERE Ledgercode = ? AND Linetype = 'Cr.'", {SupplierLedger}),
              1)
        << "the net is owed to the order's supplier";
    EXPECT_EQ(grid().rowCount(), 0) << "the form is reset";
    EXPECT_EQ(driver->text("txtOrderno"), "");

    // The invoice number of an active purchase against an order is refused on Enter.
    startOn(Order);
    messages.clear();
    // Saved as T-9 and typed in small letters: the comparison ignores case.
    put("txtInvoiceNo", "t-9");
    driver->focus("txtInvoiceNo");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{"Invoice no Already in Exists"});
    EXPECT_EQ(driver->focused(), &box("txtInvoiceNo"));
}

TEST_F(POPurchaseFormTest, AFoundPurchaseIsChangedAndDeletedAndItsOrderFollows) {
    TERVIAN_REQUIRE_ENGINE();
    POPurchase stored = purchase({line(1, Paracetamol, "S1", 10), line(2, Paracetamol, "S1", 5), line(3, Cough, "S3", 8)});
    Save_NewPOPurchase(stored);
    // All three lines are full, so the order is closed; the purchase must still be open to change.
    ASSERT_EQ(order(), "10 5 8 pending 0");
    open();

    pharma::testing::pickInWizard(modals, "1");
    driver->press(Qt::Key_F7);
    EXPECT_EQ(form->purchaseMode(), "Edit");
    EXPECT_EQ(driver->text("txtOrderno"), "4");
    EXPECT_EQ(driver->text("txtSupplier"), "MEDS");
    ASSERT_EQ(grid().rowCount(), 3);

    // The lines it received on are open to it.
    driver->focus("txtDrug");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(offeredLines(), (QStringList{"COUGH SYRUP 8", "PARACETAMOL 500 5", "PARACETAMOL 500 10"}));

    // The stored line taken back may receive its own packs again, and no more.
    grid().setFocus();
    grid().setCurrentCell(0, Col::DrugName);
    driver->press(Qt::Key_Return);
    EXPECT_EQ(driver->text("txtRQty"), "10");
    messages.clear();
    receive("11");
    EXPECT_EQ(messages.texts(), QStringList{"Received Qty should be with in Order Qty, Quantity left = 10"});
    messages.clear();
    put("txtRQty", "8");
    driver->click("cmdAdd");
    save();
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to update", "Data Saved"}));
    EXPECT_EQ(order(), "8 5 8 pending 1") << "the order is open again";
    EXPECT_EQ(count("SELECT SUM(Qty) FROM Phtr_Stock WHERE Batch = 'S1'"), 130);

    pharma::testing::pickInWizard(modals, "1");
    driver->press(Qt::Key_F7);
    messages.clear();
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to delete", "Deleted successfully"}));
    EXPECT_EQ(order(), "0 0 0 pending 1");
    // The purchase stays in the table with its flag cleared, while its packs leave the order and
    // its voucher is gone.
    EXPECT_EQ(count("SELECT Activeflag FROM Phtr_POPurchaseMaster WHERE POPurchaseno = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher"), 0);

    // Deleted, it is no longer offered by the search, which finds none; the form stays.
    messages.clear();
    pharma::testing::pickInWizard(modals, "1");
    driver->press(Qt::Key_F7);
    EXPECT_EQ(messages.texts(), QStringList{"Record Not Found"});
    EXPECT_EQ(grid().rowCount(), 0);
}

// A delete refused for want of its right resets the form as a save does: emptied and
// locked until New (the purchase shown used to stay); nothing is deleted.
TEST_F(POPurchaseFormTest, ARefusedDeleteResetsTheFormAndDeletesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    POPurchase stored = purchase({line(1, Paracetamol, "S1", 10)});
    Save_NewPOPurchase(stored);
    open();
    pharma::testing::pickInWizard(modals, "1");
    driver->press(Qt::Key_F7);
    ASSERT_EQ(form->purchaseMode(), "Edit");
    ASSERT_GT(grid().rowCount(), 0);
    // Withdrawn after the form was opened and the purchase loaded, so the right has to be read
    // when Delete is clicked.
    db().exec("UPDATE FORMRIGHTS SET DataDelete = 0 WHERE DataFormName = 'frmPOPurchase'");
    messages.clear();
    // Would turn away a wizard if the reset opened one; the count taken next shows that none was
    // opened.
    modals.setHandler([](QDialog&) { return int(QDialog::Rejected); });
    const qsizetype opened = modals.shown().size();
    driver->click("btnDelete");
    // The denial is the one message, so the right is checked before the question whether to
    // delete.
    EXPECT_EQ(messages.texts(), QStringList{runtime::AccessDenied});
    EXPECT_EQ(modals.shown().size(), opened) << "the reset picks no order";
    EXPECT_EQ(form->purchaseMode(), "");
    EXPECT_EQ(grid().rowCount(), 0) << "the entry is cleared";
    EXPECT_TRUE(box("txtOrderno").text().isEmpty());
    EXPECT_TRUE(driver->find<QLabel>("lblLocked").isVisible()) << "locked until New";
    EXPECT_EQ(count("SELECT Activeflag FROM Phtr_POPurchaseMaster WHERE POPurchaseno = 1"), 1) << "nothing is deleted";
}

TEST_F(POPurchaseFormTest, NewDeleteAndPreviewNeedTheLoginsFlags) {
    TERVIAN_REQUIRE_ENGINE();
    struct Case {
        qint32 user;
        qint16 type;
        bool allowed;
    };
    // User 5 has its full FORMRIGHTS row in each case and is still denied with type 1, so that row
    // alone does not decide. The denied case must come first: modals.shown() keeps growing, and it
    // has to be empty there.
    for (const Case& c : {Case{5, 1, false}, Case{1, 1, true}, Case{5, 0, true}}) {
        // Set before open(), so that the form is built under the login being tried.
        runtime::loginContext().UserCode = c.user;
        runtime::loginContext().UserType = c.type;
        open();
        messages.clear();
        const QStringList offered = startOn(0);
        driver->click("btnDelete");
        driver->click("btnPreview");
        const QString denied = "Permission denied";
        // Denied, each of the three clicks gives its message. Allowed, New reports the order not
        // picked, Delete finds nothing, and Preview shows no message.
        EXPECT_EQ(messages.texts(), c.allowed ? (QStringList{"Record not found", "Nothing to delete"})
                                              : (QStringList{denied, denied, denied}))
            << c.user << " " << c.type;
        EXPECT_EQ(modals.shown().isEmpty(), !c.allowed) << "the order wizard opens only when allowed";
        EXPECT_EQ(form->purchaseMode(), c.allowed ? "Delete" : "New");
    }
}

TEST_F(POPurchaseFormTest, F3InTheSupplierOrTheDrugOpensItsMasterWithoutANewPurchase) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (5, 'frmSupplier', 1), "
              "(5, 'frmItem', 1)");
    // The two masters stand in as empty windows of their names.
    for (const QString master : {"frmSupplier", "frmItem"})
        if (!ui::FormRegistry::has(master))
            ui::FormRegistry::add(master, [master](QWidget* parent) {
                // The object name is what modals.shown() is compared with below, so it must equal
                // the name registered.
                auto* window = new QDialog(parent);
                window->setObjectName(master);
                return window;
            });
    open();
    startOn(Order);
    // The order wizard was already counted, so the comparison starts behind it.
    const qsizetype before = modals.shown().size();
    // Typed so that a reset by F3 would show: a new purchase would empty this box.
    put("txtInvoiceNo", "KEEP");
    for (const char* field : {"txtSupplier", "txtDrug"}) {
        driver->focus(field);
        driver->press(Qt::Key_F3);
    }
    EXPECT_EQ(modals.shown().mid(before), (QStringList{"frmSupplier", "frmItem"}));
    EXPECT_EQ(driver->text("txtInvoiceNo"), "KEEP");
    EXPECT_EQ(driver->text("txtOrderno"), "4");
}

}  // namespace
