// Every save of the buying side against a caller that hands in, beside what the user chose,
// facts the database already holds, each changed on its own: the save stores the
// database's fact or refuses in the window's words, and the books, the stock and the
// documents' own rules hold after each.
#include "programs/pharmacy/purchases/OpeningStockRecords.h"
#include "programs/pharmacy/purchases/POPurchaseRecords.h"
#include "programs/pharmacy/purchases/PurchaseOrderRecords.h"
#include "programs/pharmacy/purchases/tests/PurchaseReturnFixture.h"

#include "runtime/Errors.h"
#include "shared/billing/tests/HostileCalls.h"
#include "testing/TestMain.h"

#include <QSqlQuery>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace tervian;
using namespace tervian::pharma;
using pharma::testing::rupees;
using db::Money;

namespace {

// Two tests work on the fixture's stored direct purchase and on an order added here. The first
// hands each save a document with some facts altered and looks up what was stored or told; the
// second puts amounts into one field at a time. The builders give documents that can be saved as
// they are, so a refusal comes from what the case changed. The cases of a test share one database
// and leave their documents in it for the cases after them.
class PharmacyPurchasesHostileCallerTest : public pharma::testing::PurchaseReturnTest {
protected:
    void SetUp() override {
        PurchaseReturnTest::SetUp();
        // A skip in the base SetUp does not end this one, so without the return the inserts below
        // would still run on a fixture that was not set up.
        if (IsSkipped())
            return;
        // The two suppliers get different ledgers, 70 and 71, so each has an account of its own in
        // the books.
        giveSupplierLedger(70);
        db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, OP_Type, OP_Balance, Activeflag) VALUES "
                  "(71, 'NEW AGENCY', 'Cr.', 0, 1)");
        db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername, Ledgercode) VALUES (2, 'NEW AGENCY', 71)");
        // Order 4 of year 24 from supplier 1: 10 packs of paracetamol on line 1.
        db().exec("INSERT INTO Phtr_PurchaseOrder (Companycode, Yearcode, Orderno, Orderdate, Suppliercode, "
                  "Totalamount) VALUES (1, 24, 4, ?, 1, 100)",
                  {QDate::currentDate()});
        // ReceivedQty is not given here. The order line starts with nothing received, and later
        // cases count on the 4 packs that a purchase in this test adds to it.
        db().exec("INSERT INTO Phtr_PurchaseOrderDtl (Companycode, Yearcode, Orderno, OrderLineno, Sno, Itemcode, "
                  "OrderQty, OrderRate) VALUES (1, 24, 4, 1, 1, ?, 10, 10)",
                  {Paracetamol});
    }

    // The fixture's lines bought on credit, as a window hands them in.
    Purchase creditPurchase(const char* invoice) {
        // Starting from the stored purchase gives lines whose drugs, batches and rates are known
        // to save. Those lines come to the 397.00 that the cases expect, whatever totals the
        // caller sends.
        Purchase p = *Load_Purchase(purchaseNo, 1, 24);
        // Number, company, year and voucher are cleared because a new purchase has none of them
        // yet; the save has to fill them in.
        p.purchaseNo = 0;
        p.companyCode = p.yearCode = 0;
        p.vchNo = 0;
        p.paymentType = QStringLiteral("Credit");
        p.invoiceNo = invoice;
        return p;
    }
    POPurchase orderPurchase(const char* invoice) {
        POPurchase p;
        p.orderNo = 4;
        p.orderCompanyCode = 1;
        p.orderYearCode = 24;
        p.paymentType = QStringLiteral("Credit");
        p.supplierCode = 1;
        p.invoiceNo = invoice;
        p.invoiceDate = p.dueDate = QDate::currentDate();
        // 4 packs at 20 are 80, and 5 per cent VAT makes 84, the net amount looked for later. The
        // rate need not be the order's, which is 10.
        PurchaseLine l = bought(Paracetamol, "OB1", 4, 10, "20", "5");
        // Without its order line number the purchase line would match no line of the order and be
        // refused.
        l.orderLineNo = 1;
        p.lines = {l};
        return p;
    }
    // 6 packs at 12 make the total of 72 that the order cases look for.
    PurchaseOrder order() {
        PurchaseOrder o;
        o.orderDate = QDate::currentDate();
        o.supplierCode = 1;
        OrderLine l;
        l.itemCode = Paracetamol;
        l.itemName = QStringLiteral("PARACETAMOL 500");
        l.orderQty = 6;
        l.orderRate = rupees("12");
        o.lines = {l};
        return o;
    }

};

// One hostile call with its checks. The two texts name the case in a failure, and the function
// does the rest, so that cases can differ freely in what they load, change and look up.
struct Case {
    // Also compared with the list of saves at the end of the test, so it must be spelled as it is
    // there.
    const char* entryPoint;
    const char* field;  // what the caller changed
    // Makes the hostile call and checks what was stored or told.
    std::function<void()> run;
};

// Shared by the new purchase and the change, which have to tell the user the same thing.
const QString SupplierGone =
    QStringLiteral("The supplier was removed from the supplier master meanwhile: pick the supplier of the purchase again");

// The cases run in the order listed and some build on earlier ones. The purchase against the order
// that saves with false totals becomes number 1 and receives 4 packs; the Update_POPurchase case
// then loads number 1, and the Update_Order case expects those 4 packs. Moving or removing that
// case breaks the later two.
TEST_F(PharmacyPurchasesHostileCallerTest, EverySaveStoresTheDatabasesFactsOrRefusesInWords) {
    TERVIAN_REQUIRE_ENGINE();
    int invoice = 0;
    // Each call gives a fresh number, H-1, H-2 and so on, so that no case is refused for repeating
    // an invoice. The byte array is a temporary: its constData() may be used within the same full
    // expression, as the calls below do, and must not be kept.
    const auto nextInvoice = [&invoice] { return QStringLiteral("H-%1").arg(++invoice).toLatin1(); };
    const std::vector<Case> cases{
        {.entryPoint = "Save_NewPurchase", .field = "number, company, year and voucher",
         .run =
             [&] {
                 Purchase p = creditPurchase(nextInvoice().constData());
                 p.purchaseNo = 77;
                 p.companyCode = p.yearCode = 9;
                 p.vchNo = 555;
                 // An ASSERT in a case's function leaves that function only. The checks after it
                 // are skipped, but the loop still goes on to the remaining cases.
                 ASSERT_EQ(refusalOf([&] { Save_NewPurchase(p); }), "");
                 EXPECT_NE(p.purchaseNo, 77);
                 // The number and voucher in the query are those the save wrote back into p, while
                 // company 1 and year 24 are literals. The row is found only if the save put its
                 // own values in place of the 9s.
                 EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseMaster WHERE Purchaseno = ? AND Companycode = 1 "
                                   "AND Yearcode = 24 AND Vchno = ?",
                                   {p.purchaseNo, p.vchNo}),
                           1);
                 EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher WHERE VchNo = 555"), 0);
             }},
        {.entryPoint = "Save_NewPurchase", .field = "gross, VAT and net",
         .run =
             [&] {
                 Purchase p = creditPurchase(nextInvoice().constData());
                 p.grossAmount = p.vatAmount = p.netAmount = rupees("1");
                 ASSERT_EQ(refusalOf([&] { Save_NewPurchase(p); }), "");
                 // The three amounts sent as 1 are worked out again from the lines, and the stored
                 // purchase is loaded to see it.
                 EXPECT_EQ(Load_Purchase(p.purchaseNo, 1, 24)->netAmount.toString(), "397.00");
             }},
        {.entryPoint = "Save_NewPurchase", .field = "a supplier removed meanwhile",
         .run =
             [&] {
                 Purchase p = creditPurchase(nextInvoice().constData());
                 p.supplierCode = 99;
                 EXPECT_EQ(refusalOf([&] { Save_NewPurchase(p); }), SupplierGone);
                 EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseMaster WHERE Suppliercode = 99"), 0);
             }},
        {.entryPoint = "Save_NewPurchase", .field = "a drug removed meanwhile",
         .run =
             [&] {
                 Purchase p = creditPurchase(nextInvoice().constData());
                 // The name is changed along with the code because the message repeats it: with
                 // the drug gone from the master, the caller's line is where the name is still
                 // found.
                 p.lines[1].itemCode = 999;
                 p.lines[1].itemName = QStringLiteral("GONE SYRUP");
                 EXPECT_EQ(refusalOf([&] { Save_NewPurchase(p); }),
                           "The drug GONE SYRUP was removed from the item master meanwhile: take it off the purchase");
                 // The purchase has other lines that are good, so this also shows that the refusal
                 // does not store the purchase without the bad one.
                 EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseDetail WHERE Itemcode = 999"), 0);
             }},
        {.entryPoint = "Update_Purchase", .field = "voucher and totals",
         .run =
             [&] {
                 Purchase p = *Load_Purchase(purchaseNo, 1, 24);
                 // Kept before it is overwritten, to compare with the voucher number loaded after
                 // the change.
                 const qint32 vchNo = p.vchNo;
                 p.vchNo = vchNo + 50;
                 p.netAmount = rupees("5");
                 ASSERT_EQ(refusalOf([&] { Update_Purchase(p); }), "");
                 const Purchase stored = *Load_Purchase(purchaseNo, 1, 24);
                 EXPECT_EQ(stored.vchNo, vchNo);
                 EXPECT_EQ(stored.netAmount.toString(), "397.00");
             }},
        {.entryPoint = "Update_Purchase", .field = "a supplier removed meanwhile",
         .run =
             [&] {
                 Purchase p = *Load_Purchase(purchaseNo, 1, 24);
                 p.supplierCode = 98;
                 EXPECT_EQ(refusalOf([&] { Update_Purchase(p); }), SupplierGone);
                 // A refused change must leave the stored purchase with the supplier it had.
                 EXPECT_EQ(Load_Purchase(purchaseNo, 1, 24)->supplierCode, 1);
             }},
        {.entryPoint = "Save_NewPurchaseReturn", .field = "kind, value, items, number, year and voucher",
         .run =
             [&] {
                 PurchaseReturn r = returning({{1, 30}});
                 r.purchaseType = QStringLiteral("PO");
                 r.returnValue = rupees("999");
                 r.noOfItems = 9;
                 r.returnNo = 50;
                 r.yearCode = 9;
                 r.vchNo = 555;
                 ASSERT_EQ(refusalOf([&] { Save_NewPurchaseReturn(r); }), "");
                 // The return is of a direct purchase, so its kind is stored as 'Direct' even
                 // though the caller says 'PO'. Items and value are worked out afresh too: 3 and
                 // 63 in place of 9 and 999.
                 EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseReturnMaster WHERE Returnno = ? AND Yearcode = 24 "
                                   "AND Ptype = 'Direct' AND Noofitems = 3 AND Returnvalue = 63 AND Vchno = ?",
                                   {r.returnNo, r.vchNo}),
                           1);
                 EXPECT_NE(r.vchNo, 555);
             }},
        {.entryPoint = "Save_NewPurchaseReturn", .field = "a line's batch, expiry, packing, rate, VAT and MRP",
         .run =
             [&] {
                 PurchaseReturn r = returning({{2, 1}});
                 // The return on the form has a place for purchase lines that are not returned as
                 // well, so the second purchase line is at index 1.
                 PurchaseReturnLine& l = r.lines[1];
                 l.batch = QStringLiteral("B1");
                 l.expiryDate = QDate(2099, 12, 31);
                 l.packing = 1;
                 l.purchaseRate = rupees("1");
                 l.inputVat = rupees("150");
                 l.mrp = rupees("1");
                 ASSERT_EQ(refusalOf([&] { Save_NewPurchaseReturn(r); }), "");
                 const PurchaseReturn stored = *Load_PurchaseReturn(r.returnNo, 24);
                 // One line is stored, so purchase lines with nothing returned are left out of the
                 // saved return.
                 ASSERT_EQ(stored.lines.size(), 1u);
                 EXPECT_EQ(stored.lines[0].batch, "C1");
                 EXPECT_EQ(stored.lines[0].purchaseRate.toString(), "30.00");
                 // 1 returned at the purchase's rate of 30.00 is 30.00. Had the caller's rate of 1
                 // or VAT of 150 been used, the value would differ.
                 EXPECT_EQ(stored.returnValue.toString(), "30.00");
             }},
        {.entryPoint = "Save_NewPurchaseReturn", .field = "a line's drug",
         .run =
             [&] {
                 PurchaseReturn r = returning({{2, 1}});
                 // A wrong drug is refused where a wrong batch or rate is quietly replaced: with
                 // another drug the line no longer names what was bought.
                 r.lines[1].itemCode = Paracetamol;
                 EXPECT_EQ(refusalOf([&] { Save_NewPurchaseReturn(r); }), PurchaseReturnTexts::NoPurchase);
             }},
        {.entryPoint = "Update_PurchaseReturn", .field = "its purchase and kind",
         .run =
             [&] {
                 PurchaseReturn r = returning({{3, 2}});
                 ASSERT_EQ(refusalOf([&] { Save_NewPurchaseReturn(r); }), "");
                 Purchase other = creditPurchase(nextInvoice().constData());
                 // The other purchase is really stored, so its number is a valid one. The change
                 // must keep the return on its first purchase for the reason that a return does
                 // not move, not because the number is unknown.
                 Save_NewPurchase(other);
                 PurchaseReturn changed = *Load_PurchaseReturn(r.returnNo, 24);
                 changed.purchaseNo = other.purchaseNo;
                 changed.purchaseType = QStringLiteral("PO");
                 changed.lines[0].returnQty = 3;
                 ASSERT_EQ(refusalOf([&] { Update_PurchaseReturn(changed); }), "");
                 EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseReturnMaster WHERE Returnno = ? AND Purchaseno = "
                                   "? AND Ptype = 'Direct'",
                                   {r.returnNo, purchaseNo}),
                           1);
             }},
        {.entryPoint = "Save_NewPOPurchase", .field = "a supplier other than the order's",
         .run =
             [&] {
                 POPurchase p = PharmacyPurchasesHostileCallerTest::orderPurchase(nextInvoice().constData());
                 // Supplier 2 is in the master, so the refusal comes from the order, which was
                 // placed with supplier 1.
                 p.supplierCode = 2;
                 EXPECT_EQ(refusalOf([&] { Save_NewPOPurchase(p); }), "Invalid supplier");
             }},
        {.entryPoint = "Save_NewPOPurchase", .field = "a drug other than the order line's",
         .run =
             [&] {
                 POPurchase p = PharmacyPurchasesHostileCallerTest::orderPurchase(nextInvoice().constData());
                 p.lines[0].itemCode = Cough;
                 EXPECT_EQ(refusalOf([&] { Save_NewPOPurchase(p); }), "Invalid drug name");
             }},
        {.entryPoint = "Save_NewPOPurchase", .field = "totals, number and voucher",
         .run =
             [&] {
                 POPurchase p = PharmacyPurchasesHostileCallerTest::orderPurchase(nextInvoice().constData());
                 p.netAmount = rupees("1");
                 p.purchaseNo = 66;
                 p.vchNo = 555;
                 ASSERT_EQ(refusalOf([&] { Save_NewPOPurchase(p); }), "");
                 // 84 is 4 packs at 20 with 5 per cent VAT. The two refused purchases before this
                 // one used up no number, so it is stored as number 1.
                 EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_POPurchaseMaster WHERE POPurchaseno = ? AND Netamount = "
                                   "84 AND Vchno = ?",
                                   {p.purchaseNo, p.vchNo}),
                           1);
             }},
        {.entryPoint = "Update_POPurchase", .field = "its order and voucher",
         .run =
             [&] {
                 // Loads the purchase stored by the case above. Its order must stay 4, or the
                 // packs it received would be counted on one order and the purchase listed under
                 // another.
                 POPurchase p = *Load_POPurchase(1, 1, 24);
                 const qint32 vchNo = p.vchNo;
                 p.orderNo = 5;
                 p.vchNo = vchNo + 40;
                 ASSERT_EQ(refusalOf([&] { Update_POPurchase(p); }), "");
                 EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_POPurchaseMaster WHERE POPurchaseno = 1 AND Orderno = 4 "
                                   "AND Vchno = ?",
                                   {vchNo}),
                           1);
             }},
        {.entryPoint = "Save_NewOrder", .field = "number, received packs and pending",
         .run =
             [&] {
                 PurchaseOrder o = PharmacyPurchasesHostileCallerTest::order();
                 o.orderNo = 40;
                 o.pending = false;
                 o.lines[0].receivedQty = 6;
                 ASSERT_EQ(refusalOf([&] { Save_NewOrder(o); }), "");
                 // The order has one line, so the join gives one row. It must show a new order as
                 // it has to begin: pending, nothing received and a total of 72, although the
                 // caller claimed it complete with all 6 packs received.
                 EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseOrder o JOIN Phtr_PurchaseOrderDtl d ON "
                                   "d.Orderno = o.Orderno AND d.Yearcode = o.Yearcode WHERE o.Orderno = ? AND "
                                   "o.Yearcode = 24 AND o.IsPending = 1 AND d.ReceivedQty = 0 AND o.Totalamount = 72",
                                   {o.orderNo}),
                           1);
             }},
        {.entryPoint = "Save_NewOrder", .field = "a drug removed meanwhile",
         .run =
             [&] {
                 PurchaseOrder o = PharmacyPurchasesHostileCallerTest::order();
                 o.lines[0].itemCode = 999;
                 o.lines[0].itemName = QStringLiteral("GONE");
                 EXPECT_EQ(refusalOf([&] { Save_NewOrder(o); }),
                           "The drug GONE was removed from the item master meanwhile: take it off the order");
             }},
        {.entryPoint = "Update_Order", .field = "received packs and a supplier removed meanwhile",
         .run =
             [&] {
                 PurchaseOrder o = *Load_Order(4, 1, 24);
                 o.lines[0].receivedQty = 9;
                 ASSERT_EQ(refusalOf([&] { Update_Order(o); }), "");
                 // Here count() reads the quantity itself, not a number of rows. The 4 packs come
                 // from the purchase stored earlier; the caller's 9 must not replace them, since
                 // receipts are raised by purchases.
                 EXPECT_EQ(count("SELECT ReceivedQty FROM Phtr_PurchaseOrderDtl WHERE Orderno = 4"), 4);
                 // The same order is sent a second time with the supplier changed, so this one
                 // case covers both a fact that is replaced and one that is refused.
                 o.supplierCode = 97;
                 EXPECT_EQ(refusalOf([&] { Update_Order(o); }), "Invalid supplier");
             }},
        {.entryPoint = "updateOpeningStock", .field = "a supplier's name and the row as listed",
         .run =
             [&] {
                 std::vector<OpeningRow> rows = listOpeningRows(Paracetamol);
                 // The rows are indexed below, so the case has to stop here if none are listed.
                 ASSERT_FALSE(rows.empty());
                 std::vector<OpeningRow> named = rows;
                 // The supplier's code is left as it was, so name and code no longer agree. The
                 // message counts rows from 1, so index 0 is told as row 1.
                 named[0].supplierName = QStringLiteral("SOMEONE ELSE");
                 EXPECT_EQ(refusalOf([&] { updateOpeningStock(Paracetamol, named); }), "Invalid supplier on row 1");
                 std::vector<OpeningRow> listed = rows;
                 // The row carries the values it was listed with beside the ones typed. Adding 5
                 // to the listed quantity makes it disagree with the database, just as if another
                 // counter had changed the stock after the listing.
                 listed[0].listed->qty += 5;
                 listed[0].qty = 1;
                 EXPECT_EQ(refusalOf([&] { updateOpeningStock(Paracetamol, listed); }),
                           "Row 1 changed at another counter since it was listed; its stock is listed again");
                 // Both calls worked on copies, so rows still holds the quantity first listed and
                 // the stock can be compared with it.
                 EXPECT_EQ(stock(rows[0].stockCode), *rows[0].qty);
             }},
        {.entryPoint = "updateOpeningStock", .field = "a drug removed meanwhile",
         .run =
             [&] {
                 OpeningRow r;
                 // The row is complete and valid, which leaves the missing drug as the thing to
                 // refuse.
                 r.supplierCode = 1;
                 r.supplierName = QStringLiteral("MEDS");
                 r.batch = QStringLiteral("G1");
                 r.expiryDate = QDate::currentDate().addYears(1);
                 r.qty = 5;
                 r.mrp = rupees("10");
                 EXPECT_EQ(refusalOf([&] { updateOpeningStock(999, {r}); }),
                           "The drug was removed from the item master meanwhile: pick it again");
                 EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock WHERE Batch = 'G1'"), 0);
             }},
    };
    for (const Case& c : cases) {
        // Puts the save and the changed fact into the message of any check that fails while the
        // case runs, since the checks sit in functions that do not know their own names.
        SCOPED_TRACE(std::string(c.entryPoint) + ": " + c.field);
        c.run();
        // Asked after every case, refused ones included. A problem that stays in the database
        // would be reported again by the cases that follow, so the first one reported is the one
        // to look into.
        EXPECT_EQ(buyingProblems(), QStringList());
    }
    // Each of the buying side's document saves has its cases above.
    for (const char* entryPoint : {"Save_NewPurchase", "Update_Purchase", "Save_NewPurchaseReturn",
                                   "Update_PurchaseReturn", "Save_NewPOPurchase", "Update_POPurchase", "Save_NewOrder",
                                   "Update_Order", "updateOpeningStock"})
        EXPECT_TRUE(std::any_of(cases.begin(), cases.end(),
                                [&](const Case& c) { return QLatin1String(c.entryPoint) == QLatin1String(entryPoint); }))
            << entryPoint;
}

// Every quantity and amount of the buying side's saves, tried outside what their boxes
// and cells take: refused in words with nothing stored, the books holding.
TEST_F(PharmacyPurchasesHostileCallerTest, EveryAmountOutsideItsWindowIsRefusedAndStoresNothing) {
    TERVIAN_REQUIRE_ENGINE();
    using billing::testing::AmountField;
    using billing::testing::AmountTable;
    using namespace PurchaseBoxes;
    int invoice = 0;
    const auto nextInvoice = [&invoice] { return QStringLiteral("A-%1").arg(++invoice).toLatin1(); };
    // Quantities travel as Money like the amounts and are cut to whole numbers here: 12.00 is 1200
    // paise and gives 12, but 12.50 would give 12 as well. The quantity fields therefore pass
    // false for fractions.
    const auto units = [](Money v) { return qint32(v.paise() / 100); };
    using SetLine = std::function<void(PurchaseLine&, Money)>;
    // The fields of a purchase's first line and of its totals, for a save of `call`.
    const auto lineFields = [&](const std::function<void(const SetLine&)>& call) {
        // The fields are run long after this function has returned, so each keeps its own copies
        // of call and set. Capturing those two by reference would leave them dangling.
        const auto field = [&](const char* name, db::AmountRange range, SetLine set, bool fractions = true) {
            // The value to try is v, held by the field. The Money handed over by call is ignored,
            // which is why the callers below pass an empty one.
            return AmountField{name, range, [=](Money v) { call([&](PurchaseLine& l, Money) { set(l, v); }); }, "",
                               fractions};
        };
        return std::vector<AmountField>{
            field("packing", Quantities, [&](PurchaseLine& l, Money v) { l.packing = units(v); }, false),
            field("receivedQty", Quantities.aboveZero(), [&](PurchaseLine& l, Money v) { l.receivedQty = units(v); },
                  false),
            field("freeQty", Quantities, [&](PurchaseLine& l, Money v) { l.freeQty = units(v); }, false),
            field("purchaseRate", Amounts.aboveZero(), [](PurchaseLine& l, Money v) { l.purchaseRate = v; }),
            field("mrp", Amounts.aboveZero(),
                  [](PurchaseLine& l, Money v) {
                      // The rate is lowered to 0.01 along with it, so that a small MRP is not also
                      // below the purchase rate and is judged by its own range.
                      l.mrp = v;
                      l.purchaseRate = Money::fromPaise(1);
                  }),
            field("inputVat", Vats, [](PurchaseLine& l, Money v) { l.inputVat = v; }),
            field("outputVat", Vats, [](PurchaseLine& l, Money v) { l.outputVat = v; }),
        };
    };
    // Every try is a new purchase with a new invoice number, so what a try left behind cannot make
    // the next one fail.
    const auto purchaseWith = [&](const std::function<void(Purchase&)>& set) {
        Purchase p = creditPurchase(nextInvoice().constData());
        set(p);
        Save_NewPurchase(p);
    };
    // Not const, because the fields of the totals are added to those of the line below.
    std::vector<AmountField> purchaseFields = lineFields([&](const SetLine& set) {
        purchaseWith([&](Purchase& p) { set(p.lines[0], Money()); });
    });
    purchaseFields.push_back({"discount", Amounts, [&](Money v) {
                                  purchaseWith([&](Purchase& p) {
                                      // The option has to be set too, so that the value is taken
                                      // as an amount of discount.
                                      p.discountOption = DiscountAmount;
                                      p.discount = v;
                                  });
                              }});
    purchaseFields.push_back(
        {"otherCharges", Amounts, [&](Money v) { purchaseWith([&](Purchase& p) { p.otherCharges = v; }); }});
    purchaseFields.push_back(
        {"roundedOff", Roundings, [&](Money v) { purchaseWith([&](Purchase& p) { p.roundedOff = v; }); }});
    const auto orderWith = [&](const std::function<void(PurchaseOrder&)>& set) {
        PurchaseOrder o = order();
        set(o);
        Save_NewOrder(o);
    };
    // The documents the changes change: a purchase, a purchase against the order (its
    // line receiving 1 of the order's 10) and a return of 1 on the purchase's third line.
    Purchase keptPurchase = creditPurchase(nextInvoice().constData());
    // Saved before any table runs, as the changes need documents that exist and the rows compared
    // around each try should already include them.
    Save_NewPurchase(keptPurchase);
    POPurchase keptPOPurchase = orderPurchase(nextInvoice().constData());
    keptPOPurchase.lines[0].receivedQty = 1;
    Save_NewPOPurchase(keptPOPurchase);
    // This return belongs to the fixture's own purchase, so the changes tried on keptPurchase do
    // not touch the goods it returns.
    PurchaseReturn keptReturn = returning({{3, 1}});
    Save_NewPurchaseReturn(keptReturn);
    PurchaseOrder kept = order();  // nothing received on it: any quantity may be ordered
    Save_NewOrder(kept);
    const auto changedOrder = [&](const std::function<void(PurchaseOrder&)>& set) {
        // Loaded afresh for each try, so a value refused in one try is not carried into the next.
        PurchaseOrder o = *Load_Order(kept.orderNo, 1, 24);
        set(o);
        Update_Order(o);
    };
    // Takes the way to save as a parameter, so the new order and the changed one are tried on the
    // same fields with the same ranges.
    const auto orderFields = [&](const std::function<void(const std::function<void(PurchaseOrder&)>&)>& call) {
        return std::vector<AmountField>{
            {"orderQty", OrderQuantities.aboveZero(),
             [=](Money v) { call([&](PurchaseOrder& o) { o.lines[0].orderQty = units(v); }); }, "", false},
            {"orderRate", OrderRates.aboveZero(),
             [=](Money v) { call([&](PurchaseOrder& o) { o.lines[0].orderRate = v; }); }},
        };
    };
    const std::vector<AmountTable> tables{
        {.amountsOf = "Save_NewPurchase", .fields = purchaseFields},
        {.amountsOf = "Save_NewPOPurchase", .fields = lineFields([&](const SetLine& set) {
             POPurchase p = orderPurchase(nextInvoice().constData());
             // 1 pack in place of the builder's 4 keeps well within the order line. It is set
             // before the tried value, so a try of receivedQty itself still overrides it.
             p.lines[0].receivedQty = 1;
             set(p.lines[0], Money());
             Save_NewPOPurchase(p);
         })},
        {.amountsOf = "Save_NewPurchaseReturn",
         .fields = {{"a line's returnQty", PurchaseReturnQuantities,
                     [&](Money v) {
                         // The 0 is a place for the quantity and is replaced on the next line by
                         // the value tried.
                         PurchaseReturn r = returning({{1, 0}});
                         r.lines[0].returnQty = v.paise() / 100;
                         Save_NewPurchaseReturn(r);
                     },
                     "", false}}},
        {.amountsOf = "Update_Purchase", .fields = lineFields([&](const SetLine& set) {
             Purchase p = *Load_Purchase(keptPurchase.purchaseNo, 1, 24);
             set(p.lines[0], Money());
             // A change can also answer false without throwing, which is neither stored nor
             // refused in words; the check keeps that from passing unnoticed.
             EXPECT_TRUE(Update_Purchase(p));
         })},
        {.amountsOf = "Update_POPurchase", .fields = lineFields([&](const SetLine& set) {
             POPurchase p = *Load_POPurchase(keptPOPurchase.purchaseNo, 1, 24);
             set(p.lines[0], Money());
             EXPECT_TRUE(Update_POPurchase(p));
         })},
        {.amountsOf = "Update_PurchaseReturn",
         .fields = {{"a line's returnQty", PurchaseReturnQuantities,
                     [&](Money v) {
                         PurchaseReturn r = *Load_PurchaseReturn(keptReturn.returnNo, 24);
                         // The line is looked up by its sno, since its index in a loaded return
                         // depends on which lines were stored.
                         for (PurchaseReturnLine& l : r.lines)
                             if (l.sno == 3)
                                 l.returnQty = v.paise() / 100;
                         EXPECT_TRUE(Update_PurchaseReturn(r));
                     },
                     "", false}}},
        {.amountsOf = "Save_NewOrder", .fields = orderFields(orderWith)},
        {.amountsOf = "Update_Order", .fields = orderFields(changedOrder)},
    };
    // Takes in the rows of the tables themselves and not their number, so an altered amount shows
    // as well as an added row. The order, stock and voucher tables are included because a purchase
    // writes to them too.
    const auto stored = [&] {
        return billing::testing::rowsOf(
            db(), {"Phtr_PurchaseMaster", "Phtr_PurchaseDetail", "Phtr_POPurchaseMaster", "Phtr_POPurchaseDetail",
                   "Phtr_PurchaseReturnMaster", "Phtr_PurchaseReturnDetail", "Phtr_PurchaseOrder",
                   "Phtr_PurchaseOrderDtl", "Phtr_Stock", "Acc_Voucher", "Acc_Voucherdtl"});
    };
    for (const AmountTable& table : tables)
        billing::testing::runAmountTable(table, stored);
    // Asked once after all tables, so the books are checked with everything the tries and the kept
    // documents have left.
    EXPECT_EQ(buyingProblems(), QStringList());
}

}  // namespace
