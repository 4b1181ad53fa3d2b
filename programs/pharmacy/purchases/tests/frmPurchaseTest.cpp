// The direct purchase window driven by its controls: a line worked out as it is typed,
// the totals by discount option, cash and credit purchases saved with the totals shown,
// the header and line checks, a change, a delete, and the resting form.
#include "programs/pharmacy/purchases/frmPurchase.h"
#include "programs/pharmacy/purchases/PurchaseLines.h"
#include "runtime/Rights.h"
#include "programs/pharmacy/purchases/tests/SearchPick.h"
#include "programs/pharmacy/sales/tests/SalesFixture.h"

#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "testing/FormDriver.h"
#include "testing/ShownForm.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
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
namespace Col = PurchaseColumn;

namespace {

constexpr int SupplierLedger = 70;

class frmPurchaseTest : public pharma::testing::SalesTest, public tervian::testing::ShownForm<frmPurchase> {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        if (IsSkipped())
            return;
        giveSupplierLedger(SupplierLedger);
        db().exec("UPDATE Phma_Supplier SET Isdefault = 1 WHERE Suppliercode = 1");
        db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, DataSave, DataUpdate, DataDelete, "
                  "DataPreview) VALUES (5, 'frmPurchase', 1, 1, 1, 1, 1)");
        showForm();
    }
    void TearDown() override {
        closeForm();
        SalesTest::TearDown();
    }
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("spDetails"); }
    QLineEdit& box(const char* name) { return driver->find<QLineEdit>(name); }
    void put(const char* name, const QString& text) { box(name).setText(text); }

    // Enter on the payment type starts the purchase.
    void start(int payment = 0) {
        driver->find<QComboBox>("cboPayment").setCurrentIndex(payment);
        driver->focus("cboPayment");
        driver->press(Qt::Key_Return);
    }
    // Enter lists the drugs whose name begins with the text in lvwDrug; Enter there picks.
    void pickDrug(const QString& typed, const QString& code) {
        form->activateWindow();
        QApplication::processEvents();
        driver->type("txtDrug", typed);
        driver->press(Qt::Key_Return);
        auto& list = driver->find<QTreeWidget>("lvwDrug");
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->text(1) == code)
                list.setCurrentItem(list.topLevelItem(i));
        driver->press(Qt::Key_Return);
        QApplication::processEvents();
    }
    // The worked line: 10 packs of 10 at 20.00, MRP 30.00, VAT 5 in and out.
    void fillLine(const char* qty = "10", const char* batch = "B1") {
        pickDrug("PARA", "1");
        put("txtBatch", batch);
        driver->find<QDateEdit>("dtpExpiry").setDate(QDate::currentDate().addYears(1));
        put("txtPack", "10");
        put("txtPRate", "20");
        put("txtMRP", "30");
        put("txtRQty", qty);
        put("txtOVAT", "5");
        put("txtFreeQty", "1");
    }
    void addLine(const char* qty = "10", const char* batch = "B1") {
        fillLine(qty, batch);
        driver->click("cmdAdd");
    }
    void wizardPicks(qint32 purchaseNo) { pharma::testing::pickInWizard(modals, QString::number(purchaseNo)); }
    void save() {
        put("txtInvoiceAmt", box("txtNetAmount").text());
        driver->press(Qt::Key_F10);
        QApplication::processEvents();
    }
    QString stored(const char* column, qint32 purchaseNo = 1) {
        return db::Money::fromVariant(
                   db().scalar(QString("SELECT %1 FROM Phtr_PurchaseMaster WHERE Purchaseno = ?").arg(column),
                               {purchaseNo}))
            .toString();
    }
};

TEST_F(frmPurchaseTest, ALineIsWorkedOutAsTypedAndTheTotalsFollowTheDiscountOption) {
    TERVIAN_REQUIRE_ENGINE();
    start();
    EXPECT_EQ(form->purchaseMode(), "New");
    EXPECT_EQ(driver->text("txtSupplier"), "MEDS") << "the default supplier";
    fillLine();
    EXPECT_EQ(driver->text("txtIVAT"), "5") << "the drug's tax rate";
    EXPECT_EQ(driver->text("txtIVATValue"), "10.00");
    EXPECT_EQ(driver->text("txtItemTotal"), "210.00");
    EXPECT_EQ(driver->text("txtVatpayable"), "4.29");
    EXPECT_EQ(driver->text("txtOVATValue"), "15.00");
    EXPECT_EQ(driver->text("txtSRate"), "3.15");
    driver->click("cmdAdd");
    ASSERT_EQ(grid().rowCount(), 1);
    EXPECT_EQ(grid().text(0, Col::DrugName), "PARACETAMOL 500");
    EXPECT_EQ(grid().number(0, Col::DrugCode), 1);
    EXPECT_EQ(grid().text(0, Col::Amount), "210.00");
    EXPECT_EQ(grid().text(0, Col::TaxPay), "4.29");
    EXPECT_EQ(grid().text(0, Col::SalesRate), "3.15");
    EXPECT_EQ(driver->text("txtTotalamount"), "210.00");
    EXPECT_EQ(driver->text("txtVattax"), "4.29");
    EXPECT_EQ(driver->text("txtNoofItems"), "1");
    EXPECT_EQ(driver->text("txtDrug"), "") << "the line fields are emptied";
    EXPECT_EQ(driver->focused(), &box("txtDrug"));

    struct Case {
        int option;  // -1: none chosen
        const char *discount, *roundedOff, *net;
        bool told;
    } cases[] = {
        {1, "10", "", "189.00", false},
        {0, "10", "", "200.00", false},
        {-1, "10", "", "210.00", true},
        {-1, "", "-0.50", "209.50", false},
        {0, "10", "-0.50", "199.50", false},
    };
    for (const Case& c : cases) {
        messages.clear();
        driver->find<QComboBox>("cboDiscount").setCurrentIndex(c.option);
        box("txtDiscount").clear();
        box("txtRoundedoff").clear();
        driver->type("txtDiscount", c.discount);
        driver->type("txtRoundedoff", c.roundedOff);
        EXPECT_EQ(driver->text("txtNetAmount"), c.net) << c.option << " " << c.discount << " " << c.roundedOff;
        EXPECT_EQ(messages.saw("Please select the discount option "), c.told) << c.option << " " << c.discount;
    }
}

TEST_F(frmPurchaseTest, CashAndCreditPurchasesStoreTheTotalsShown) {
    TERVIAN_REQUIRE_ENGINE();
    struct Case {
        int payment;
        int transType;
        int payable;
    } cases[] = {{1, 2, 8}, {0, 1, SupplierLedger}};
    qint32 number = 0;
    for (const Case& c : cases) {
        ++number;
        messages.clear();
        start(c.payment);
        EXPECT_EQ(driver->text("txtPurchaseno"), QString::number(number));
        addLine("10", c.payment ? "C1" : "K1");
        driver->find<QComboBox>("cboDiscount").setCurrentIndex(1);
        driver->type("txtDiscount", "10");
        driver->type("txtOthercharges", "5");
        put("txtInvoiceNo", QString("INV-%1").arg(number));
        const QString net = driver->text("txtNetAmount");
        EXPECT_EQ(net, "194.00");
        save();
        EXPECT_EQ(messages.texts(), (QStringList{"Do you want to add", "Data Saved"}));
        EXPECT_EQ(stored("Netamount", number), net);
        EXPECT_EQ(stored("Grossamount", number), "210.00");
        EXPECT_EQ(stored("Vatamount", number), "4.29");
        EXPECT_EQ(count("SELECT Transtype FROM Phtr_PurchaseMaster WHERE Purchaseno = ?", {number}), c.transType);
        const int vchNo = count("SELECT Vchno FROM Phtr_PurchaseMaster WHERE Purchaseno = ?", {number});
        EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucherdtl WHERE Vchno = ? AND Ledgercode = ? AND Credit = ?",
                        {vchNo, c.payable, db::Money::fromString(net).toVariant()}),
                  1);
        EXPECT_EQ(count("SELECT SUM(Qty) FROM Phtr_Stock WHERE Batch = ?", {c.payment ? "C1" : "K1"}), 110)
            << "(10 + 1 free) packs of 10";
        // The form starts the next purchase.
        EXPECT_EQ(form->purchaseMode(), "New");
        EXPECT_EQ(grid().rowCount(), 0);
        EXPECT_EQ(driver->text("txtPurchaseno"), QString::number(number + 1));
    }
}

TEST_F(frmPurchaseTest, TheHeaderIsCheckedBeforeTheSave) {
    TERVIAN_REQUIRE_ENGINE();
    start();
    addLine("10", "A1");
    put("txtInvoiceNo", "DUP");
    save();
    ASSERT_TRUE(messages.saw("Data Saved"));

    struct Case {
        std::function<void()> spoil;
        const char* text;
        const char* field;
    } cases[] = {
        {[&] { put("txtSupplier", "SOMEONE ELSE"); }, "Invalid supplier", "txtSupplier"},
        {[&] { put("txtInvoiceNo", "dup"); }, "Invoice number already exists for this supplier, Please check",
         "txtInvoiceNo"},
        {[&] { put("txtInvoiceAmt", ""); }, "Invoice amount should not be blank", "txtInvoiceAmt"},
        // The amount box, checked before the header, names the character as the header's check
        // does (it once told only its own words); a text of no refused character is told as it was.
        {[&] { put("txtInvoiceAmt", "210#00"); }, "Invoice amount should not have invalid characters: #",
         "txtInvoiceAmt"},
        {[&] { put("txtInvoiceAmt", "210.0.0"); }, "Invoice amount should not have invalid characters ",
         "txtInvoiceAmt"},
        {[&] { put("txtInvoiceAmt", "210.01"); }, "Invoice amount and net amount mismatch ", "txtInvoiceAmt"},
        {[&] { grid().removeRowAt(0); put("txtInvoiceAmt", "0"); }, "Drug detail not found", "txtDrug"},
    };
    for (const Case& c : cases) {
        messages.clear();
        start();
        addLine("10", "A2");
        put("txtInvoiceNo", "NEW");
        put("txtInvoiceAmt", "210.00");
        c.spoil();
        driver->press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), QStringList{c.text});
        EXPECT_EQ(driver->focused(), &box(c.field)) << c.text;
        driver->press(Qt::Key_F3);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseMaster"), 1);
    // 12.50 typed against a net of 12.5 is the same amount.
    EXPECT_EQ(fieldAmount("12.50"), fieldAmount("12.5"));
    EXPECT_FALSE(fieldAmount("12.5.3").has_value());
    EXPECT_EQ(fieldAmount("")->toString(), "0.00");
}

// An amount is read as typed or not at all: never by the figures it begins with, and more
// decimals than paise round by the digits typed, a half away from zero (1.005 was once read
// through a double as 1.00).
TEST(PurchaseFieldAmount, AnAmountIsReadAsTypedOrNotAtAll) {
    const struct {
        const char* typed;
        const char* amount;  // nullptr: refused
    } cases[] = {{"12.34", "12.34"}, {"7", "7.00"}, {".5", "0.50"}, {"1.005", "1.01"},
                 {"12.345", "12.35"}, {"12.5kg", nullptr}, {"1.2.3", nullptr}, {"abc", nullptr}};
    for (const auto& c : cases) {
        const std::optional<db::Money> read = fieldAmount(QString::fromLatin1(c.typed));
        if (c.amount)
            EXPECT_EQ(read ? read->toString() : QString(), QString::fromLatin1(c.amount)) << c.typed;
        else
            EXPECT_FALSE(read.has_value()) << c.typed;
    }
}

TEST_F(frmPurchaseTest, ALineIsCheckedBeforeItIsAdded) {
    TERVIAN_REQUIRE_ENGINE();
    start();
    struct Case {
        std::function<void()> spoil;
        const char* text;
        const char* field;
    } cases[] = {
        {[&] { put("txtDrug", "PARACETAMOL 5000"); }, "Invalid drug name", "txtDrug"},
        {[&] { put("txtBatch", " "); }, "Batch number should not be blank", "txtBatch"},
        {[&] { put("txtBatch", "B#1"); }, "Batch number should not have invalid characters: #", "txtBatch"},
        {[&] { driver->find<QDateEdit>("dtpExpiry").setDate(QDate::currentDate()); }, "Not a valid expiry date ",
         "dtpExpiry"},
        {[&] { put("txtPack", ""); }, "Packing no. should not be blank", "txtPack"},
        {[&] { put("txtPack", "0"); }, "Packing no. should be greaterthan zero", "txtPack"},
        {[&] { put("txtPRate", ""); }, "Purchase rate should not be blank", "txtPRate"},
        {[&] { put("txtPRate", "0"); }, "Purchase rate should be greaterthan zero", "txtPRate"},
        {[&] { put("txtMRP", ""); }, "MRP should not be blank", "txtMRP"},
        {[&] { put("txtMRP", "0"); }, "MRP should be greaterthan zero", "txtMRP"},
        {[&] { put("txtMRP", "20.00"); }, "MRP should be greaterthan purchase rate", "txtMRP"},
        {[&] { put("txtRQty", ""); }, "Received quantity should not be blank", "txtRQty"},
        {[&] { put("txtRQty", "0"); }, "Received quantity should be greaterthan zero", "txtRQty"},
        {[&] { put("txtIVAT", "-1"); }, "Input vat tax should be greaterthan zero", "txtIVAT"},
        {[&] { put("txtOVAT", "-1"); }, "Output vat tax should be greaterthan zero", "txtOVAT"},
        {[&] { put("txtFreeQty", "-1"); }, "Free quantity should not be lesserthan zero", "txtFreeQty"},
    };
    for (const Case& c : cases) {
        messages.clear();
        fillLine();
        c.spoil();
        driver->click("cmdAdd");
        EXPECT_EQ(messages.texts(), QStringList{c.text});
        EXPECT_EQ(grid().rowCount(), 0) << c.text;
        QWidget* focused = driver->focused();
        QWidget* expected = &driver->find<QWidget>(c.field);
        EXPECT_TRUE(focused == expected || expected->isAncestorOf(focused)) << c.text;
    }
    // Zero VATs and an empty free quantity pass.
    messages.clear();
    fillLine();
    put("txtIVAT", "0");
    put("txtOVAT", "0");
    put("txtFreeQty", "");
    driver->click("cmdAdd");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(grid().rowCount(), 1);
}

TEST_F(frmPurchaseTest, AShownPurchaseIsChangedAndDeleted) {
    TERVIAN_REQUIRE_ENGINE();
    start();
    addLine("10", "E1");
    addLine("4", "E2");
    save();
    ASSERT_TRUE(messages.saw("Data Saved"));
    const qint16 year = runtime::loginContext().YearCode;

    wizardPicks(1);
    driver->press(Qt::Key_F7);
    EXPECT_EQ(form->purchaseMode(), "Edit");
    EXPECT_EQ(driver->text("txtInvoiceNo"), "");
    EXPECT_EQ(driver->text("txtSupplier"), "MEDS");
    // A search closed without a pick keeps the purchase shown.
    wizardPicks(0);
    driver->press(Qt::Key_F7);
    EXPECT_EQ(form->purchaseMode(), "Edit");
    EXPECT_EQ(form->documentNo(), 1);
    EXPECT_EQ(driver->find<QPushButton>("btnSave").text(), "&Update");
    EXPECT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(driver->text("txtInvoiceAmt"), driver->text("txtNetAmount"));
    // Enter on the second line takes it back; the change is written over it.
    grid().setFocus();
    grid().setCurrentCell(1, Col::DrugName);
    driver->press(Qt::Key_Return);
    EXPECT_EQ(driver->text("txtRQty"), "4");
    EXPECT_EQ(driver->find<QPushButton>("cmdAdd").text(), "&Update");
    put("txtRQty", "6");
    driver->click("cmdAdd");
    EXPECT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(grid().number(1, Col::Qty), 6);
    messages.clear();
    save();
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to update", "Data Saved"}));
    EXPECT_EQ(stored("Grossamount"), "336.00") << "10 and 6 packs at 21.00 with VAT";
    EXPECT_EQ(count("SELECT SUM(Qty) FROM Phtr_Stock WHERE Batch = 'E2'"), 70) << "(6 + 1) packs of 10";

    ASSERT_TRUE(form->showPurchase(1, 1, year));
    messages.clear();
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to delete", "Deleted successfully"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseMaster"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher"), 0);
    EXPECT_EQ(count("SELECT COALESCE(SUM(Qty), 0) FROM Phtr_Stock"), 0);
    EXPECT_EQ(form->purchaseMode(), "New");

    // A purchase taken away at another desk while it was shown: nothing is deleted.
    start();
    addLine("1", "E3");
    save();
    ASSERT_TRUE(form->showPurchase(1, 1, year));
    Delete_Purchase(1, 1, year);
    messages.clear();
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), QStringList{"Nothing to delete"});
    EXPECT_EQ(form->purchaseMode(), "Delete");
}

TEST_F(frmPurchaseTest, TheKeysOfTheEntry) {
    TERVIAN_REQUIRE_ENGINE();
    start();
    addLine("10", "K1");
    put("txtInvoiceNo", "K-1");
    save();
    ASSERT_TRUE(messages.saw("Data Saved"));

    // An invoice number the supplier has used, in any letter case, is told on Enter; a new one moves on.
    messages.clear();
    driver->type("txtInvoiceNo", "k-1");
    driver->press(Qt::Key_Return);
    driver->type("txtInvoiceNo", "K-1");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList(2, "Invoice no Already in Exists"));
    EXPECT_EQ(driver->focused(), &box("txtInvoiceNo"));
    driver->type("txtInvoiceNo", "K-2");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(driver->focused(), &box("txtInvoiceAmt"));

    // An expiry before today keeps the picker; today moves on (the add refuses it).
    messages.clear();
    auto& expiry = driver->find<QDateEdit>("dtpExpiry");
    expiry.setDate(QDate::currentDate().addDays(-1));
    driver->focus("dtpExpiry");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{"Not a valid expiry date "});
    expiry.setDate(QDate::currentDate());
    driver->press(Qt::Key_Return);
    EXPECT_EQ(driver->focused(), &box("txtPack"));

    // Page Up answered No keeps the line, Yes empties it; both go to the drug.
    put("txtBatch", "KEEP");
    messages.clear();
    messages.answer(Answer::No);
    driver->press(Qt::Key_PageUp);
    EXPECT_EQ(messages.texts(), QStringList{"Want to clear the text"});
    EXPECT_EQ(driver->text("txtBatch"), "KEEP");
    EXPECT_EQ(driver->focused(), &box("txtDrug"));
    driver->press(Qt::Key_PageUp);
    EXPECT_EQ(driver->text("txtBatch"), "");

    // End goes to the discount option, showing "Rs.".
    driver->press(Qt::Key_End);
    EXPECT_EQ(driver->focused(), &driver->find<QComboBox>("cboDiscount"));
    EXPECT_EQ(driver->find<QComboBox>("cboDiscount").currentText(), "Rs.");

    // A line taken back for a change and then deleted from the grid leaves the next add a new line.
    addLine("2", "K2");
    addLine("3", "K3");
    driver->press(Qt::Key_PageDown);
    grid().setCurrentCell(0, Col::DrugName);
    driver->press(Qt::Key_Return);
    EXPECT_EQ(driver->find<QPushButton>("cmdAdd").text(), "&Update");
    grid().setFocus();
    grid().setCurrentCell(0, Col::DrugName);
    driver->press(Qt::Key_Delete);
    EXPECT_EQ(grid().rowCount(), 1);
    EXPECT_EQ(driver->text("txtNoofItems"), "1");
    EXPECT_EQ(driver->find<QPushButton>("cmdAdd").text(), "&Add");
    driver->click("cmdAdd");
    ASSERT_EQ(grid().rowCount(), 2);
    EXPECT_EQ(grid().text(0, Col::Batch), "K3");
    EXPECT_EQ(grid().text(1, Col::Batch), "K2");
}

// Used to take no typed digit in the expiry reached by Enter: only the Up key changed its
// year.
TEST_F(frmPurchaseTest, TheExpiryTakesTypedDigitsDayMonthAndYear) {
    TERVIAN_REQUIRE_ENGINE();
    start();
    pickDrug("PARA", "1");
    driver->type("txtBatch", "B7");
    driver->press(Qt::Key_Return);
    auto& expiry = driver->find<QDateEdit>("dtpExpiry");
    ASSERT_EQ(driver->focused(), &expiry);
    QTest::keyClicks(driver->focused(), "15082031");
    EXPECT_EQ(expiry.date(), QDate(2031, 8, 15));
    driver->press(Qt::Key_Return);
    EXPECT_EQ(driver->focused(), &box("txtPack"));
    // Back on it by Enter again, the day is typed over first.
    driver->focus("txtBatch");
    driver->press(Qt::Key_Return);
    QTest::keyClicks(driver->focused(), "01");
    EXPECT_EQ(expiry.date(), QDate(2031, 8, 1));
    // Clicked into, the part clicked on is typed over: the year at the right end, the day
    // at the left, and on from there.
    driver->focus("txtPack");
    QWidget* text = expiry.findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    const int right = text->fontMetrics().horizontalAdvance(QStringLiteral("01/08/20")) + 4;
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(right, text->height() / 2));
    QTest::keyClicks(driver->focused(), "2032");
    EXPECT_EQ(expiry.date(), QDate(2032, 8, 1));
    driver->focus("txtPack");
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(4, text->height() / 2));
    QTest::keyClicks(driver->focused(), "20092033");
    EXPECT_EQ(expiry.date(), QDate(2033, 9, 20));
}

TEST_F(frmPurchaseTest, TheRestingFormPreviewAndClosing) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_EQ(form->purchaseMode(), "");
    EXPECT_TRUE(box("txtInvoiceNo").isReadOnly());
    driver->press(Qt::Key_F10);
    EXPECT_EQ(form->purchaseMode(), "New") << "Save on the resting form starts a purchase";
    EXPECT_FALSE(box("txtInvoiceNo").isReadOnly());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseMaster"), 0);

    start();
    addLine();
    save();
    ASSERT_TRUE(form->showPurchase(1, 1, runtime::loginContext().YearCode));
    messages.clear();
    driver->click("btnPreview");
    EXPECT_TRUE(messages.texts().isEmpty()) << "Preview shows nothing";
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmPurchase' AND UserAction = 8"), 1);
    db().exec("UPDATE FORMRIGHTS SET DataPreview = 0 WHERE DataFormName = 'frmPurchase'");
    driver->click("btnPreview");
    EXPECT_EQ(messages.texts(), QStringList{runtime::AccessDenied});

    messages.clear();
    messages.answer(Answer::No);
    driver->press(Qt::Key_Escape);
    EXPECT_EQ(messages.texts(), QStringList{"Do you want to exit"});
    EXPECT_TRUE(form->isVisible());
    driver->press(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

}  // namespace

namespace {

// The drug is picked from lvwDrug: the names that begin with the text typed.
TEST_F(frmPurchaseTest, TheDrugIsPickedFromTheListOfNamesBeginningWithTheText) {
    TERVIAN_REQUIRE_ENGINE();
    start();
    auto& list = driver->find<QTreeWidget>("lvwDrug");
    driver->type("txtDrug", "pa");
    EXPECT_TRUE(list.isVisible()) << "typing lists";
    EXPECT_EQ(driver->focused(), &box("txtDrug"));
    driver->press(Qt::Key_Return);
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.topLevelItem(0)->text(0), "PARACETAMOL 500");
    EXPECT_EQ(list.topLevelItem(1)->text(0), "PANTOP 40");
    EXPECT_EQ(driver->focused(), &list);
    driver->press(Qt::Key_Backspace);
    EXPECT_EQ(driver->focused(), &box("txtDrug"));
    EXPECT_FALSE(list.isVisible()) << "the list hides as it loses the focus";

    messages.clear();
    driver->type("txtDrug", "ZZ");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{"Drug not found"});
    EXPECT_FALSE(list.isVisible());

    driver->type("txtDrug", "PANT");
    driver->press(Qt::Key_Down);
    ASSERT_EQ(list.topLevelItemCount(), 1);
    driver->press(Qt::Key_Return);
    EXPECT_EQ(driver->text("txtDrug"), "PANTOP 40");
    EXPECT_EQ(driver->text("txtIVAT"), "5") << "the drug's tax rate";
    EXPECT_EQ(driver->focused(), &box("txtBatch"));
    EXPECT_FALSE(list.isVisible());
}

// Used to delete a paid purchase ("Deleted successfully"), leaving its payment naming nothing.
TEST_F(frmPurchaseTest, APaidPurchaseIsNeitherDeletedNorMadeCashHere) {
    TERVIAN_REQUIRE_ENGINE();
    start();  // credit
    addLine();
    put("txtInvoiceNo", "P-1");
    save();
    ASSERT_TRUE(messages.saw("Data Saved"));
    const qint16 year = 24;
    ASSERT_EQ(count("SELECT Transtype FROM Phtr_PurchaseMaster WHERE Purchaseno = 1"), 1);
    db().exec("INSERT INTO Phtr_Paymentmaster (Companycode, Yearcode, Paymentno, Suppliercode, Paymode, TotalAmount, "
              "Activeflag, Vchno) VALUES (1, 24, 1, 1, 2, 100, 1, 0)");
    db().exec("INSERT INTO Phtr_PaymentDetail (Companycode, Yearcode, Paymentno, Sno, Purchaseno, Amountpaid, Ptype, "
              "RefPurchaseYearCode) VALUES (1, 24, 1, 1, 1, 100, 'Direct', 24)");
    const QString refusal = PurchaseTexts::paidOn(db::Money::fromPaise(10000));

    ASSERT_TRUE(form->showPurchase(1, 1, year));
    messages.clear();
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to delete", refusal}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseMaster"), 1);
    EXPECT_EQ(form->purchaseMode(), "Edit") << "the purchase stays shown";

    driver->find<QComboBox>("cboPayment").setCurrentText("Cash");
    messages.clear();
    save();
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to update", refusal}));
    EXPECT_EQ(count("SELECT Transtype FROM Phtr_PurchaseMaster WHERE Purchaseno = 1"), 1) << "still credit";
}

// Used to run the update path after "Nothing to delete": the number shown, gone meanwhile,
// was overwritten when another counter had saved a purchase under it again.
TEST_F(frmPurchaseTest, ASaveAfterNothingToDeleteWritesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    start();
    addLine("10", "N1");
    put("txtInvoiceNo", "MINE");
    save();
    ASSERT_TRUE(form->showPurchase(1, 1, 24));
    Delete_Purchase(1, 1, 24);
    messages.clear();
    driver->click("btnDelete");
    ASSERT_EQ(messages.texts(), QStringList{"Nothing to delete"});

    // Another counter saves its purchase, which takes number 1 again.
    Purchase other;
    other.paymentType = QStringLiteral("Cash");
    other.supplierCode = 1;
    other.invoiceNo = QStringLiteral("THEIRS");
    other.invoiceDate = other.dueDate = QDate::currentDate();
    PurchaseLine l;
    l.itemCode = Paracetamol;
    l.batch = QStringLiteral("T1");
    l.expiryDate = QDate::currentDate().addYears(1);
    l.packing = 10;
    l.receivedQty = 1;
    l.purchaseRate = pharma::testing::rupees("5");
    l.mrp = pharma::testing::rupees("8");
    other.lines = {l};
    ASSERT_EQ(Save_NewPurchase(other), 1);

    messages.clear();
    save();
    EXPECT_FALSE(messages.saw("Data Saved"));
    EXPECT_EQ(db().scalar("SELECT Invoiceno FROM Phtr_PurchaseMaster WHERE Purchaseno = 1").toString(), "THEIRS");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseDetail WHERE Batchno = 'T1'"), 1);
    EXPECT_EQ(form->purchaseMode(), "New");
}

}  // namespace

namespace {

// A save refused for want of its right ends as a save does: the entry cleared and a new
// purchase started (it used to keep the lines); a delete answered No says "Deletion
// Ignored" under the window's caption and starts a new purchase too.
TEST_F(frmPurchaseTest, ARefusedSaveAndADeclinedDeleteEndInANewPurchase) {
    TERVIAN_REQUIRE_ENGINE();
    start();
    addLine();
    db().exec("UPDATE FORMRIGHTS SET DataSave = 0 WHERE DataFormName = 'frmPurchase'");
    messages.clear();
    save();
    EXPECT_EQ(messages.texts(), QStringList{runtime::AccessDenied});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseMaster"), 0);
    EXPECT_EQ(grid().rowCount(), 0) << "the entry is cleared";
    EXPECT_EQ(form->purchaseMode(), "New");
    EXPECT_EQ(driver->text("txtPurchaseno"), "1");

    db().exec("UPDATE FORMRIGHTS SET DataSave = 1 WHERE DataFormName = 'frmPurchase'");
    addLine();
    save();
    ASSERT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseMaster"), 1);
    ASSERT_TRUE(form->showPurchase(1, 1, runtime::loginContext().YearCode));
    messages.clear();
    messages.answer(Answer::No);
    driver->click("btnDelete");
    ASSERT_EQ(messages.texts(), (QStringList{"Do you want to delete", "Deletion Ignored"}));
    EXPECT_EQ(messages.last().title, frmPurchase::Caption);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseMaster"), 1);
    EXPECT_EQ(form->purchaseMode(), "New");
    EXPECT_EQ(grid().rowCount(), 0);
}

// A delete refused for want of its right ends as a save does too: the purchase shown used
// to stay, still in its mode, under the refusal.
TEST_F(frmPurchaseTest, ARefusedDeleteEndsInANewPurchaseAndKeepsThePurchase) {
    TERVIAN_REQUIRE_ENGINE();
    start();
    addLine();
    save();
    ASSERT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseMaster"), 1);
    ASSERT_TRUE(form->showPurchase(1, 1, runtime::loginContext().YearCode));
    ASSERT_GT(grid().rowCount(), 0);
    db().exec("UPDATE FORMRIGHTS SET DataDelete = 0 WHERE DataFormName = 'frmPurchase'");
    messages.clear();
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), QStringList{runtime::AccessDenied});
    EXPECT_EQ(messages.last().title, frmPurchase::Caption);
    EXPECT_EQ(form->purchaseMode(), "New");
    EXPECT_EQ(grid().rowCount(), 0) << "the entry is cleared";
    EXPECT_EQ(driver->text("txtPurchaseno"), "2");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseMaster WHERE Activeflag = 1"), 1) << "nothing is deleted";
}

}  // namespace

namespace {

// The purchase opens locked and says so, with how to start one; its look-ups are locked
// with its fields: the supplier's and the drug's "+" and their keys (the supplier "+"
// used to add a supplier that New then emptied, and Enter in the drug box listed drugs).
TEST_F(frmPurchaseTest, TheRestingPurchaseSaysItIsLockedAndLocksItsLookUpsAlike) {
    TERVIAN_REQUIRE_ENGINE();
    auto& locked = driver->find<QLabel>("lblLocked");
    EXPECT_TRUE(locked.isVisible());
    EXPECT_TRUE(locked.text().contains("press Enter on the payment type, or New (F3)")) << locked.text().toStdString();
    for (const char* button : {"cmdNewSupplierAdd", "cmdItemmaster", "cmdSupp", "cmdAdd"})
        EXPECT_FALSE(driver->find<QPushButton>(button).isEnabled()) << button;
    for (const char* field : {"txtSupplier", "txtDrug"}) {
        driver->focus(field);
        for (int key : {int(Qt::Key_Return), int(Qt::Key_F2), int(Qt::Key_F6), int(Qt::Key_Down)})
            driver->press(key);
        QApplication::processEvents();
        EXPECT_EQ(modals.shown(), QStringList()) << field << ": no search and no master opened";
        EXPECT_FALSE(driver->find<QTreeWidget>("lvwDrug").isVisible()) << field;
    }
    start();
    EXPECT_FALSE(locked.isVisible()) << "a purchase entered is no longer locked";
    EXPECT_EQ(driver->find<QPushButton>("cmdNewSupplierAdd").isEnabled(), ui::FormRegistry::has("frmSupplier"));
    EXPECT_EQ(driver->find<QPushButton>("cmdItemmaster").isEnabled(), ui::FormRegistry::has("frmItem"));
}

}  // namespace
