// The purchase return's purchase search driven by its controls: one criterion at a time,
// the login's company's active purchases of every year, and what a pick hands back.
#include "programs/pharmacy/purchases/frmSearchPRet.h"
#include "programs/pharmacy/purchases/tests/PurchaseReturnFixture.h"
#include "programs/pharmacy/purchases/tests/SearchPick.h"

#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using tervian::testing::FormDriver;

namespace {

// Seeds purchases that share a number, an invoice prefix or a date with the ones a search should
// find, so a filter that is dropped shows up as an extra row. The form opens over them once per
// test.
class PurchaseReturnSearchTest : public pharma::testing::PurchaseReturnTest {
protected:
    void SetUp() override {
        PurchaseReturnTest::SetUp();
        if (IsSkipped())
            return;
        // Purchase 1 of year 23; purchase 2 of year 24 from another supplier, of 2 June, a
        // type neither cash nor credit; purchase 3 inactive; one of company 2.
        purchase(23, "INV-OLD");
        db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (2, 'ÉLAN AGENCY')");
        // The three invoice numbers start with the same letters apart from case and carry the same
        // date. A search for "AB" or for 2 June 2024 therefore matches all three by value, and
        // only the active flag and the company leave 2/24 alone in the list.
        db().exec("INSERT INTO Phtr_PurchaseMaster (Companycode, Yearcode, Purchaseno, Invoiceno, Invoicedt, "
                  "Suppliercode, Transtype, Noofitems, Netamount, Activeflag) VALUES "
                  "(1, 24, 2, 'abc-1', ?, 2, 3, 4, 99.5, 1), (1, 24, 3, 'ABC-2', ?, 2, 1, 1, 10, 0), "
                  "(2, 24, 1, 'ABC-3', ?, 2, 1, 1, 10, 1)",
                  {QDate(2024, 6, 2), QDate(2024, 6, 2), QDate(2024, 6, 2)});
        search = std::make_unique<frmSearchPRet>();
        dialog = std::make_unique<FormDriver>(*search);
        search->show();
        QApplication::processEvents();
    }
    // The driver works on the form it was given, so it goes before the form. Resetting an empty
    // pointer does nothing, which covers a skipped SetUp.
    void TearDown() override {
        dialog.reset();
        search.reset();
        PurchaseReturnTest::TearDown();
    }
    // "number/year" of each row listed.
    QStringList listed() {
        auto& list = dialog->find<QTreeWidget>("lvwDetails");
        QStringList rows;
        // Column 0 is the purchase number and column 7 the year code. Duplicates are kept, so
        // company 2's purchase, also 1/24, would appear as a second "1/24" if it slipped in.
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            rows << list.topLevelItem(i)->text(0) + "/" + list.topLevelItem(i)->text(7);
        return rows;
    }
    QString basis() { return dialog->find<QLabel>("lblIndex").text(); }

    std::unique_ptr<frmSearchPRet> search;
    std::unique_ptr<FormDriver> dialog;
    tervian::testing::ScriptedModals modals;
};

TEST_F(PurchaseReturnSearchTest, EachCriterionReplacesTheListOfTheOneBefore) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_TRUE(listed().isEmpty()) << "nothing is listed before a criterion is used";
    EXPECT_EQ(basis(), "-");
    EXPECT_EQ(search->windowTitle(), "Search Return");
    EXPECT_EQ(dialog->find<QLabel>("lblPtype").text(), "Direct Purchase Details ");

    dialog->type("txtPurchaseno", "1");
    EXPECT_EQ(listed(), (QStringList{"1/24", "1/23"})) << "the same number in each year, latest first";
    EXPECT_EQ(basis(), "Search result data is based on Purchase number");
    dialog->type("txtPurchaseno", "  ");
    // The order is part of the check: year 24 comes before 23, and within year 24 number 2 comes
    // before 1. The inactive 3/24 stays out.
    EXPECT_EQ(listed(), (QStringList{"2/24", "1/24", "1/23"})) << "blanks list every active purchase";
    dialog->type("txtPurchaseno", "x");
    EXPECT_EQ(dialog->text("txtPurchaseno"), "") << "only digits and blanks are typed";

    dialog->type("txtBillNo", "AB");
    EXPECT_EQ(listed(), QStringList{"2/24"}) << "the invoice number's start, in any case";
    EXPECT_EQ(basis(), "Search result data is based on Invoice number");
    // The item belongs to the tree and the next criterion replaces the rows, so its cells are read
    // before the date is set.
    auto& row = *dialog->find<QTreeWidget>("lvwDetails").topLevelItem(0);
    EXPECT_EQ(row.text(1), "abc-1");
    EXPECT_EQ(row.text(2), "02/06/2024");
    EXPECT_EQ(row.text(3), "ÉLAN AGENCY");
    EXPECT_EQ(row.text(4), "") << "a type neither 1 nor 2 shows nothing";
    EXPECT_EQ(row.text(5), "4");
    EXPECT_EQ(row.text(6), "99.50");

    // Setting the date is enough to list; no key follows it.
    dialog->find<QDateEdit>("dtpBilldate").setDate({2024, 6, 2});
    EXPECT_EQ(listed(), QStringList{"2/24"});
    EXPECT_EQ(basis(), "Search result data is based on Invoice date");
    dialog->find<QDateEdit>("dtpBilldate").setDate({2020, 1, 1});
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(basis(), "Search result data is based on Invoice date") << "a date finding nothing keeps the text";

    // The supplier's search: a pick lists its purchases alone and goes to the list.
    pharma::testing::pickInSearch(modals, "1");
    dialog->focus("txtSupplier");
    // The pick is scripted before this key, because Enter opens the supplier search and the
    // handler answers it from there.
    dialog->press(Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(dialog->text("txtSupplier"), "MEDS");
    EXPECT_EQ(listed(), (QStringList{"1/24", "1/23"}));
    EXPECT_EQ(basis(), "Search result data is based on Supplier");
    // The window's own focus child is asked for, which does not depend on the window being the
    // active one.
    EXPECT_EQ(search->focusWidget(), &dialog->find<QTreeWidget>("lvwDetails"));
}

TEST_F(PurchaseReturnSearchTest, APickHandsBackTheNumberAndYear) {
    TERVIAN_REQUIRE_ENGINE();
    dialog->type("txtPurchaseno", "1");
    auto& list = dialog->find<QTreeWidget>("lvwDetails");
    // Both rows have number 1. Taking the second, 1/23, shows that the year comes from the row
    // picked; the first would give 24.
    list.setCurrentItem(list.topLevelItem(1));
    dialog->focus("lvwDetails");
    dialog->press(Qt::Key_Return);
    EXPECT_EQ(search->result(), QDialog::Accepted);
    EXPECT_EQ(search->glngPurchaseno(), 1);
    EXPECT_EQ(search->yearCode(), 23);

    // Enter in an empty list picks nothing.
    frmSearchPRet empty;
    FormDriver other(empty);
    empty.show();
    other.type("txtPurchaseno", "77");
    other.focus("lvwDetails");
    other.press(Qt::Key_Return);
    // Zero in both values is how a caller sees that nothing was picked.
    EXPECT_EQ(empty.glngPurchaseno(), 0);
    EXPECT_EQ(empty.yearCode(), 0);
}

}  // namespace
