/*
 * Checks two pharmacy lookups, first as the rows their functions return and then through the
 * dialogs that show them. The fixture adds generics, a manufacturer and batches to the base
 * fixture's drugs, so that stock, location and manufacturer each meet a case that changes the
 * rows. The dialog test does not open the one-column search: a scripted handler writes the answer
 * into the search's shared state, where the form finds it. A handler stays in place until another
 * is set, so it has to be set before the key or click that starts the search.
 */
#include "programs/pharmacy/sales/SalesLookups.h"
#include "programs/pharmacy/sales/tests/SalesFixture.h"
#include "shared/masters/OnecolSearch.h"
#include "testing/FormDriver.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian::pharma;
using namespace tervian::pharma::testing;
using tervian::testing::FormDriver;

namespace {

// Drugs 1 and 2 of generic 5 share one name; drug 3 is of the same generic without
// stock above 0; drug 4 has no manufacturer row.
class SalesLookupsTest : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        // A skip in the base SetUp returns from that function only, so this one has to look for it
        // before it touches the database.
        if (IsSkipped())
            return;
        db().exec("INSERT INTO Phma_Generic (Genericcode, Genericname) VALUES (5, 'PARACETAMOL'), (6, 'DEXTRO')");
        db().exec("INSERT INTO Phma_Manufacturer (Manufacturercode, Manufacturername) VALUES (8, 'ACME')");
        db().exec("UPDATE Phma_Item SET Genericcode = 5, Manufacturercode = 8, Itemname = 'CALPOL' "
                  "WHERE Itemcode IN (1, 2)");
        db().exec("UPDATE Phma_Item SET Genericcode = 5, Manufacturercode = 8 WHERE Itemcode = 3");
        // Only drug 2 loses its place. Drug 1 keeps the R1/S2/B3 it has from the base fixture, so
        // both a full and an empty location get listed.
        db().exec("UPDATE Phma_Item SET Rack = NULL, Shelf = NULL, Box = NULL WHERE Itemcode = 2");
        db().exec("INSERT INTO Phma_Item (Itemcode, Itemname, Taxcode, Genericcode, Manufacturercode) "
                  "VALUES (4, 'ORPHAN', 1, 6, NULL)");
        // Generic 5 ends with 7 + 0 + 5 + 0 = 12 units over drugs 1 to 3, the total the brand list
        // is checked against.
        batch(1, "A1", 7, "2.50");
        batch(1, "A2", 0, "2.50");
        batch(2, "B1", 5, "3.00");
        batch(3, "C1", 0);
        batch(4, "D1", 9);
    }
    // The one-column search picks this code.
    void searchPicks(const QString& code) {
        // The code is captured by value because the handler runs later, after searchPicks has
        // returned.
        modals.setHandler([code](QDialog&) {
            tervian::masters::onecolSearchState().returnStatus = true;
            tervian::masters::onecolSearchState().returnValue = code;
            return 1;
        });
    }
    // Joins a row's cells with '|', so that one comparison covers every column and its order.
    static QStringList listed(const QTreeWidget& list) {
        QStringList rows;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list.columnCount(); ++c)
                cells << list.topLevelItem(i)->text(c);
            rows << cells.join('|');
        }
        return rows;
    }
    tervian::testing::ScriptedModals modals;
};

}  // namespace

TEST_F(SalesLookupsTest, TheListsShowTheStockAboveNothing) {
    EXPECT_EQ(productLookupRows(1), (QVector<QStringList>{{"CALPOL", "ACME", "R1/S2/B3", "A1", "7", "2.50", "PARACETAMOL"}}))
        << "only the batch with stock";
    ASSERT_EQ(productLookupRows(2).size(), 1);
    // The slashes are put in even when rack, shelf and box are all NULL, so the row stays listed
    // and its location reads "//".
    EXPECT_EQ(productLookupRows(2)[0][2], "//");
    EXPECT_TRUE(productLookupRows(3).isEmpty()) << "no stock above 0";
    // Batch D1 holds 9 units, so the stock is not what keeps this drug out.
    EXPECT_TRUE(productLookupRows(4).isEmpty()) << "a manufacturer missing from its master";
    const QVector<QStringList> brands = brandListRows(5);
    ASSERT_EQ(brands.size(), 1) << "two drugs of one name are one brand";
    EXPECT_EQ(brands[0][0], "CALPOL");
    // A1's 7 and B1's 5 are added across the two drugs. The cell is compared as a number, which
    // leaves its decimals open.
    EXPECT_EQ(brands[0][1].toDouble(), 12.0);
    EXPECT_EQ(brandListRows(6).size(), 1) << "the brand list needs no manufacturer";
    db().exec("UPDATE Phtr_Stock SET Qty = 0 WHERE Itemcode = 4");
    EXPECT_TRUE(brandListRows(6).isEmpty());
}

// A pick fills the list and moves to it; a search closed without a pick, and typing
// alone, leave the list as it was; a code gone from the master says so.
TEST_F(SalesLookupsTest, TheDialogsListWhatTheSearchPicks) {
    frmProductlkup form;
    FormDriver f(form);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Lookup");
    auto& list = f.find<QTreeWidget>("lvwDetails");
    EXPECT_EQ(list.headerItem()->text(6), "Generic Name");
    searchPicks("1");
    f.type("txtItemname", "CAL");
    f.press(Qt::Key_Return);
    EXPECT_EQ(f.text("txtItemname"), "CALPOL");
    EXPECT_EQ(listed(list), QStringList{"CALPOL|ACME|R1/S2/B3|A1|7|2.50|PARACETAMOL"});
    EXPECT_EQ(f.focused(), &list);

    modals.setHandler([](QDialog&) {
        tervian::masters::onecolSearchState().returnStatus = false;
        tervian::masters::onecolSearchState().returnValue = "0";
        return 0;
    });
    f.click("cmdItem");
    f.type("txtItemname", "OTHER");
    EXPECT_EQ(listed(list).size(), 1);

    searchPicks("77");
    f.click("cmdItem");
    EXPECT_TRUE(messages.saw("Invalid code"));
    EXPECT_EQ(listed(list).size(), 1);

    frmBrandlist brands;
    FormDriver b(brands);
    brands.show();
    EXPECT_EQ(brands.windowTitle(), "Brand List");
    // The picked code is a generic's here, not a drug's: 5 is PARACETAMOL, whose brands then fill
    // the list.
    searchPicks("5");
    b.focus("txtGenericname");
    b.press(Qt::Key_F2);
    EXPECT_EQ(b.text("txtGenericname"), "PARACETAMOL");
    const QStringList rows = listed(b.find<QTreeWidget>("lvwDetails"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].startsWith("CALPOL|12")) << rows[0].toStdString();
}
