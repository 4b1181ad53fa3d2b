// Random sequences of the pharmacy's buying side through its records code: direct
// purchases, orders and purchases against them, purchase returns, supplier payments, the
// opening stock and the bank master, each saved, changed in any field its window lets a
// user change (rates, MRP, VATs, packs, discounts, other charges, rounding, supplier, pay
// type, bank, amounts) and removed, refusals included. After every step each document's
// rules are checked from the tables alone; a refused step must leave every table as it was.
//
// A failure names the seed, the step and the steps so far: run the seed again with the
// same steps to see it.

#include "platform/db/Transaction.h"
#include "programs/pharmacy/accounts/PaymentRecords.h"
#include "programs/pharmacy/accounts/tests/PaymentFixture.h"
#include "programs/pharmacy/purchases/OpeningStockRecords.h"
#include "programs/pharmacy/purchases/POPurchaseRecords.h"
#include "programs/pharmacy/purchases/PurchaseOrderRecords.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "programs/pharmacy/purchases/PurchaseReturnRecords.h"
#include "programs/pharmacy/tests/property/SequenceRun.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <tuple>

namespace tervian::pharma {
namespace {

using db::Money;
using testing::rupees;

// Builds a single random run from members that each make, change or remove one document and return
// a line of text for the log. A change step lists the stored numbers, picks one, loads that
// document, alters it and hands it to its update function; with nothing stored it makes a new
// document instead. run() gives these members to the shared runner together with problems(), which
// rebuilds bills and supplier balances from the tables, and snapshot(), which captures those
// tables. The steps share the database, the invoice counter and one random generator, so the order
// of draws is part of what a seed means.
constexpr qint16 Year = 24;
constexpr qint32 OtherSupplier = 3;  // with its own ledger, beside the fixture's supplier 1
constexpr qint32 OtherLedger = 72;

// The tables snapshot() captures. A table that a step writes but that is not named here is left
// out of the comparison made after a refused step, so extend the list together with the saves.
const char* const DocumentTables[] = {
    "Phtr_PurchaseMaster",       "Phtr_PurchaseDetail",      "Phtr_POPurchaseMaster", "Phtr_POPurchaseDetail",
    "Phtr_PurchaseOrder",        "Phtr_PurchaseOrderDtl",    "Phtr_Paymentmaster",    "Phtr_PaymentDetail",
    "Phtr_PurchaseReturnMaster", "Phtr_PurchaseReturnDetail", "Phtr_Stock",           "Phma_Bank",
    "Phma_Supplier",
    "Acc_Voucher",               "Acc_Voucherdtl"};

// PaymentTest brings the database and its seeded rows, Chances the random draws. Every step has
// the same shape, no arguments and a QString back, so that run() can hold them all in one table.
class PurchaseSequencesTest : public testing::PaymentTest, protected sequences::Chances {
protected:
    // The base goes first because it prepares the database that the inserts below write to.
    void SetUp() override {
        PaymentTest::SetUp();
        // A skip in the base's SetUp() ends only that function, so without this test the inserts
        // would still run.
        if (IsSkipped())
            return;
        // The ledger goes in before the supplier row that names it. Its opening balance is 0
        // because the books check in problems() adds up voucher lines alone and would not see an
        // opening figure.
        db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode, OP_Type, OP_Balance, Activeflag) VALUES "
                  "(?, 'PHARMA AGENCY', 26, 'Cr.', 0, 1)",
                  {OtherLedger});
        db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername, Ledgercode) VALUES (?, 'PHARMA AGENCY', ?)",
                  {OtherSupplier, OtherLedger});
        // The bank shares the fixture's bank ledger, as do the banks bankMaster() adds back, so
        // payments can pass BankLedger whichever bank they draw.
        db().exec("INSERT INTO Phma_Bank (Bankcode, Bankname, Accountnumber, Ledgercode) VALUES (3, 'INDIAN BANK', "
                  "'9', ?)",
                  {BankLedger});
        // The names OP1 and OC1 differ from the batches the purchase steps receive (P1, P2, C1,
        // C2, Q1, QC1), so these two rows start out apart from purchased stock.
        batch(Paracetamol, "OP1", 40);
        batch(Cough, "OC1", 25, "40.00");
    }

    bool run(unsigned seed, int steps);

private:
    // Handed to the runner with the steps, and emptied at the start of each run.
    QStringList log_;
    // Numbers the invoices of direct purchases and of purchases against orders alike, for example
    // D-1, O-2, D-3. It goes up before the save, so a refused purchase uses up its number and no
    // two purchases in a test ask for the same one.
    int invoices_ = 0;

    // The callers take 0 to mean that the list was empty and make a document instead. Their lists
    // are sorted by number, since SQL promises no row order otherwise and a seed would not pick
    // the same document again.
    qint32 anyOf(const QString& sql) { return Chances::anyOf(db(), sql); }
    // Most documents go to one supplier, so that its bills, returns and payments pile up and meet
    // each other.
    qint32 anySupplier() { return chance(70) ? Supplier : OtherSupplier; }
    // Now and then a figure the windows would refuse, to see the save refuse it too.
    Money figure(const char* usual, const char* wrong) { return rupees(chance(8) ? wrong : usual); }
    static Money money(const QVariant& value) { return Money::fromVariant(value); }

    QString snapshot();
    QStringList problems();

    PurchaseLine purchaseLine();
    QString changeFigures(Purchase& p);  // one field of a purchase's, as its window changes it
    QString newPurchase();
    QString changePurchase();
    QString newOrder();
    QString changeOrder();
    QString newPOPurchase();
    QString changePOPurchase();
    QString newPurchaseReturn();
    QString changePurchaseReturn();
    QString newPayment();
    QString changePayment();
    QString openingStock();
    QString bankMaster();  // a bank or a supplier removed, or added back
    QString removal();
};

// Draws from four fixed batches, so later purchases keep receiving batches that earlier ones
// already brought in, and one purchase can hold the same batch twice.
PurchaseLine PurchaseSequencesTest::purchaseLine() {
    static const BatchKind Kinds[] = {{Paracetamol, "P1", 10, "60", "100", "5"},
                                      {Paracetamol, "P2", 10, "55", "100", "5"},
                                      {Cough, "C1", 0, "25", "40", "0"},
                                      {Cough, "C2", 0, "24", "40", "12.5"}};
    // Passing figure() in lets the helper's prices come from the same generator, with the same
    // small chance of a wrong value as the figures drawn here.
    return purchaseLineOf(Kinds, [&](const char* usual, const char* wrong) { return figure(usual, wrong); });
}

// Alters the purchase in memory and returns the text for the log; saving is left to the caller. It
// takes the common Purchase type, so both direct purchases and purchases against orders go through
// it.
QString PurchaseSequencesTest::changeFigures(Purchase& p) {
    // Needs a purchase with at least one line. The line is drawn even when the case below changes
    // only the header. It is a reference into p.lines and must not be used after the erase in the
    // last case.
    PurchaseLine& l = anyElement(p.lines);
    switch (below(12)) {
    case 0:
        // The QByteArray is a temporary that lives to the end of this statement, so constData()
        // stays valid while rupees() reads it. Keeping the pointer in a variable first would leave
        // it dangling.
        l.purchaseRate = rupees(chance(10) ? "-10" : QByteArray::number(between(1, 70)).constData());
        return QStringLiteral("rate %1").arg(l.purchaseRate.toString());
    case 1:
        // Rates run up to 70 and MRPs start at 20, so the two can cross: an MRP of 30 on a rate of
        // 60 breaks the rule in problems() that the MRP lies above the rate.
        l.mrp = rupees(chance(10) ? "-20" : QByteArray::number(between(20, 120)).constData());
        return QStringLiteral("MRP %1").arg(l.mrp.toString());
    case 2:
        l.inputVat = rupees(chance(10) ? "-5" : QByteArray::number(between(0, 12)).constData());
        return QStringLiteral("input VAT %1").arg(l.inputVat.toString());
    case 3:
        l.outputVat = rupees(chance(10) ? "-1" : QByteArray::number(between(0, 12)).constData());
        return QStringLiteral("output VAT %1").arg(l.outputVat.toString());
    case 4:
        // Both pack counts change together. A received count of 0 is drawn on purpose, as
        // problems() accepts only lines with at least one received pack, and a smaller count can
        // fall below what has already been returned.
        l.receivedQty = between(0, 7);
        l.freeQty = chance(10) ? -1 : between(0, 1);
        return QStringLiteral("packs %1+%2").arg(l.receivedQty).arg(l.freeQty);
    case 5:
        // The option is set along with the figure, because the figure's meaning hangs on it: 200
        // is an ordinary discount in rupees but is over the limit of 100 as a percentage.
        p.discountOption = DiscountAmount;
        p.discount = rupees(chance(10) ? "-50" : QByteArray::number(between(0, 400)).constData());
        return QStringLiteral("discount Rs. %1").arg(p.discount.toString());
    case 6:
        p.discountOption = DiscountPercent;
        p.discount = rupees(chance(10) ? "200" : QByteArray::number(between(0, 60)).constData());
        return QStringLiteral("discount % %1").arg(p.discount.toString());
    case 7:
        p.otherCharges = rupees(chance(10) ? "-500" : QByteArray::number(between(0, 30)).constData());
        return QStringLiteral("other charges %1").arg(p.otherCharges.toString());
    case 8:
        // The range lies almost wholly below zero, so this case needs no separate wrong figure.
        p.roundedOff = rupees(QByteArray::number(between(-300, 1)).constData());
        return QStringLiteral("rounded off %1").arg(p.roundedOff.toString());
    case 9:
        // Stock rows are looked up by supplier and the net is owed to that supplier's ledger, so
        // this one field has to move both. Returns and payments already made on the bill still
        // name the old supplier.
        p.supplierCode = p.supplierCode == Supplier ? OtherSupplier : Supplier;
        return QStringLiteral("supplier %1").arg(p.supplierCode);
    case 10:
        // A change to cash matters most on a bill that already has payments, since problems() lets
        // payment lines stand only on credit bills.
        p.paymentType = p.isCash() ? QStringLiteral("Credit") : QStringLiteral("Cash");
        return QStringLiteral("pay type %1").arg(p.paymentType);
    default:
        // The last line is never taken away here, so the purchase still has a line when it reaches
        // the update. A single-line purchase falls through to the remarks.
        if (p.lines.size() > 1 && chance(50)) {
            p.lines.erase(p.lines.begin() + below(int(p.lines.size())));
            return QStringLiteral("a line removed");
        }
        // Changes no figure, so totals, stock and ledgers should come out of this update as they
        // went in.
        p.remarks = QStringLiteral("CHECKED");
        return QStringLiteral("remarks");
    }
}

// Nothing here works out the net; the log text reads it from p after the save has been called.
QString PurchaseSequencesTest::newPurchase() {
    Purchase p;
    p.paymentType = chance(60) ? QStringLiteral("Credit") : QStringLiteral("Cash");
    p.supplierCode = anySupplier();
    p.invoiceNo = QStringLiteral("D-%1").arg(++invoices_);
    p.invoiceDate = p.dueDate = QDate::currentDate();
    // One to three lines, each drawn on its own, so the same batch may come twice in one purchase.
    for (int n = between(1, 3); n > 0; --n)
        p.lines.push_back(purchaseLine());
    p.discountOption = chance(50) ? DiscountAmount : DiscountPercent;
    // A negative discount is wrong under either option, so both share the same bad figure.
    p.discount = figure(p.discountOption == DiscountAmount ? "10" : "5", "-50");
    p.otherCharges = figure("5", "-500");
    const qint32 no = Save_NewPurchase(p);
    return QStringLiteral("purchase %1 (%2, supplier %3, net %4)").arg(no).arg(p.paymentType).arg(p.supplierCode).arg(
        p.netAmount.toString());
}

QString PurchaseSequencesTest::changePurchase() {
    const qint32 no = anyOf("SELECT Purchaseno FROM Phtr_PurchaseMaster ORDER BY Purchaseno");
    if (no == 0)
        return newPurchase();
    // The list above picks by number alone while the load names company 1 and Year, so this step
    // relies on the table holding purchases of that company and year.
    Purchase p = *Load_Purchase(no, 1, Year);
    const QString what = changeFigures(p);
    return changed(Update_Purchase(p), QStringLiteral("change purchase %1: %2").arg(no).arg(what));
}

// Each order starts with one line for either drug and 2 to 12 packs. That leaves room for several
// part deliveries, and for changeOrder() to take out one line and still have another.
QString PurchaseSequencesTest::newOrder() {
    PurchaseOrder o;
    o.orderDate = QDate::currentDate();
    o.supplierCode = anySupplier();
    for (qint32 item : {Paracetamol, Cough}) {
        OrderLine l;
        l.itemCode = item;
        l.orderQty = between(2, 12);
        l.orderRate = rupees("20");
        o.lines.push_back(l);
    }
    return QStringLiteral("order %1 (supplier %2)").arg(Save_NewOrder(o)).arg(o.supplierCode);
}

QString PurchaseSequencesTest::changeOrder() {
    const qint32 no = anyOf("SELECT Orderno FROM Phtr_PurchaseOrder ORDER BY Orderno");
    if (no == 0)
        return newOrder();
    PurchaseOrder o = *Load_Order(no, 1, Year);
    QString what;
    switch (below(3)) {
    case 0:
        // Purchases already made against the order keep their supplier, and problems() counts
        // those that differ from the order's.
        o.supplierCode = o.supplierCode == Supplier ? OtherSupplier : Supplier;
        what = QStringLiteral("supplier %1").arg(o.supplierCode);
        break;
    case 1: {
        OrderLine& l = anyElement(o.lines);
        // The new quantity may be 0 or less than what has been received, for example 3 ordered
        // with 5 received, which problems() would report if it were stored.
        l.orderQty = between(0, 12);
        what = QStringLiteral("qty %1").arg(l.orderQty);
        break;
    }
    default:
        // Unlike changeFigures(), this may take out the only line, so an order with no lines can
        // reach Update_Order().
        o.lines.erase(o.lines.begin() + below(int(o.lines.size())));
        what = QStringLiteral("a line removed");
    }
    return changed(Update_Order(o), QStringLiteral("change order %1: %2").arg(no).arg(what));
}

// Only active orders still marked as pending are candidates; without one, an order is made so that
// later draws have something to receive against.
QString PurchaseSequencesTest::newPOPurchase() {
    const qint32 order = anyOf("SELECT Orderno FROM Phtr_PurchaseOrder WHERE Activeflag = 1 AND IsPending = 1 ORDER BY "
                               "Orderno");
    if (order == 0)
        return newOrder();
    POPurchase p;
    // The order's keys have to be set before openOrderLines(p) is called, because p is all that
    // function is given to find the order by.
    p.orderNo = order;
    p.orderCompanyCode = 1;
    p.orderYearCode = Year;
    p.paymentType = chance(70) ? QStringLiteral("Credit") : QStringLiteral("Cash");
    // Copied from the order rather than drawn, since a purchase must have the same supplier as its
    // order.
    p.supplierCode = Load_PurchaseOrderHead(order, 1, Year)->supplierCode;
    p.invoiceNo = QStringLiteral("O-%1").arg(++invoices_);
    p.invoiceDate = p.dueDate = QDate::currentDate();
    p.discountOption = DiscountAmount;
    p.discount = figure("2", "-50");
    for (const OpenOrderLine& open : openOrderLines(p)) {
        PurchaseLine l = purchaseLine();
        // The drawn line supplies prices and packs for either drug, so the drug is overwritten
        // with the order's. The batch must follow it, and it gets names that direct purchases do
        // not use.
        l.itemCode = open.itemCode;
        l.batch = open.itemCode == Paracetamol ? QStringLiteral("Q1") : QStringLiteral("QC1");
        // Ties the line to its order line; problems() adds up received packs by this number.
        l.orderLineNo = open.lineNo;
        // Caps the delivery at what is still open: with 2 packs left and 4 drawn, 2 are received.
        // An order line of 12 therefore needs at least three purchases. The explicit qint64 is
        // needed because the two arguments of std::min have to be of one type.
        l.receivedQty = int(std::min<qint64>(open.balance(), between(1, 4)));
        p.lines.push_back(l);
    }
    // A pending order may still give no open lines, and a purchase without lines is not what this
    // step is meant to try.
    if (p.lines.empty())
        return newOrder();
    const qint32 no = Save_NewPOPurchase(p);
    return QStringLiteral("purchase %1 against order %2 (%3, net %4)").arg(no).arg(order).arg(p.paymentType).arg(
        p.netAmount.toString());
}

QString PurchaseSequencesTest::changePOPurchase() {
    const qint32 no = anyOf("SELECT POPurchaseno FROM Phtr_POPurchaseMaster WHERE Activeflag = 1 ORDER BY POPurchaseno");
    if (no == 0)
        return newPOPurchase();
    POPurchase p = *Load_POPurchase(no, 1, Year);
    // The changed packs may go past what the order has open, and the changed supplier may differ
    // from the order's. Here the update has to cope with both, whereas newPOPurchase() avoids
    // them.
    const QString what = changeFigures(p);
    return changed(Update_POPurchase(p), QStringLiteral("change purchase %1 against an order: %2").arg(no).arg(what));
}

QString PurchaseSequencesTest::newPurchaseReturn() {
    const qint32 no = anyOf("SELECT Purchaseno FROM Phtr_PurchaseMaster ORDER BY Purchaseno");
    if (no == 0)
        return newPurchase();
    const std::optional<ReturnedPurchase> p = Load_ReturnedPurchase(no, Year);
    PurchaseReturn r;
    r.purchaseNo = no;
    r.purchaseYearCode = Year;
    // The return starts from the purchase's own lines, and countReturned() is then given those
    // lines together with the purchase's keys. It has to run before the loop, which reads each
    // line's limit().
    r.lines = p->lines;
    countReturned(r.lines, no, Year);
    QStringList units;
    for (PurchaseReturnLine& l : r.lines)
        if (chance(60)) {
            // Usually stays within the limit, now and then reaching 3 above it: a limit of 5 gives
            // 1 to 5, or 1 to 8. With nothing left the upper end is still 1, so the step asks for
            // a unit too many. If no line is drawn at all, the return is sent to the save with no
            // quantity set here.
            l.returnQty = between(1, int(std::max<qint64>(1, l.limit() + (chance(10) ? 3 : 0))));
            units << QStringLiteral("l%1x%2").arg(l.sno).arg(l.returnQty);
        }
    const qint32 back = Save_NewPurchaseReturn(r);
    return QStringLiteral("purchase return %1 on purchase %2: %3 (%4)").arg(back).arg(no).arg(units.join(' ')).arg(
        r.returnValue.toString());
}

QString PurchaseSequencesTest::changePurchaseReturn() {
    const qint32 no = anyOf("SELECT Returnno FROM Phtr_PurchaseReturnMaster WHERE Activeflag = 1 ORDER BY Returnno");
    if (no == 0)
        return newPurchaseReturn();
    PurchaseReturn r = *Load_PurchaseReturn(no, Year);
    PurchaseReturnLine& l = anyElement(r.lines);
    // Runs from 0 to two above the limit, so a limit of 5 gives 0 to 7 and both ends of the range
    // get tried.
    l.returnQty = between(0, int(l.limit() + 2));
    return changed(Update_PurchaseReturn(r),
                   QStringLiteral("change purchase return %1: l%2x%3").arg(no).arg(l.sno).arg(l.returnQty));
}

QString PurchaseSequencesTest::newPayment() {
    SupplierPayment p;
    p.paymentDate = p.chequeDate = QDate::currentDate();
    p.supplierCode = anySupplier();
    p.payMode = chance(50) ? PayMode::Cheque : PayMode::Cash;
    // Banks 1 to 3 are drawn whether or not bankMaster() has removed them, so a cheque can name a
    // bank that is gone. Cash carries 0, the value problems() expects to find stored.
    p.bankCode = p.isCheque() ? between(1, 3) : 0;
    p.bankLedger = BankLedger;
    p.chequeNo = p.isCheque() ? QStringLiteral("4455") : QString();
    p.lines = openBills(p.supplierCode);
    // Taken from the full list of open bills, including those that get no amount below.
    p.billsListed = qint32(p.lines.size());
    QStringList paid;
    for (PaymentBill& b : p.lines)
        if (chance(60) && b.balance() > Money()) {
            const int percent = between(1, chance(10) ? 130 : 100);
            // A share of the balance: 50 percent of 200.00 offers 100.00, and the occasional 130
            // percent offers 260.00, more than the bill can take. If the scaling gives no result,
            // the amount falls back to 0.
            b.amount = b.balance().scaled(percent, 100, Money::Rounding{}).value_or(Money());
            paid << QStringLiteral("%1/%2 %3").arg(b.kind).arg(b.billNo).arg(b.amount.toString());
        }
    const qint32 no = Save_NewPayment(p);
    return QStringLiteral("payment %1 (supplier %2, bank %3): %4").arg(no).arg(p.supplierCode).arg(p.bankCode).arg(
        paid.join(", "));
}

QString PurchaseSequencesTest::changePayment() {
    const qint32 no = anyOf("SELECT Paymentno FROM Phtr_Paymentmaster WHERE Activeflag = 1 ORDER BY Paymentno");
    if (no == 0)
        return newPayment();
    SupplierPayment p = *Load_Payment(no);
    // Set again after the load, since any of the changes below may leave or make this a cheque
    // payment.
    p.bankLedger = BankLedger;
    QString what;
    switch (below(3)) {
    case 0: {
        PaymentBill& b = anyElement(p.lines);
        // Between nothing and one and a half times the stored amount, so 100.00 becomes 0.00 to
        // 150.00. A stored line of 0 is against the rules, and a larger one may go past the bill's
        // net.
        b.amount = b.amount.scaled(between(0, 150), 100, Money::Rounding{}).value_or(Money());
        what = QStringLiteral("%1/%2 %3").arg(b.kind).arg(b.billNo).arg(b.amount.toString());
        break;
    }
    case 1:
        p.payMode = PayMode::Cheque;
        p.bankCode = between(1, 3);
        p.chequeNo = QStringLiteral("7788");
        what = QStringLiteral("cheque on bank %1").arg(p.bankCode);
        break;
    default:
        // Only the mode changes; the bank code and cheque number of a former cheque stay on p.
        // problems() then checks that the stored cash payment names bank 0, so clearing it is left
        // to the update.
        p.payMode = PayMode::Cash;
        what = QStringLiteral("cash");
    }
    return changed(Update_Payment(p), QStringLiteral("change payment %1: %2").arg(no).arg(what));
}

// Works the way the window does, on the whole list of one drug's rows: one row is added or
// altered, then the full list goes to updateOpeningStock(), whose result is logged as the number
// written.
QString PurchaseSequencesTest::openingStock() {
    const qint32 item = chance(50) ? Paracetamol : Cough;
    std::vector<OpeningRow> rows = listOpeningRows(item);
    QString what;
    // A new row is forced when there is none to change, otherwise it is made about one time in
    // five.
    if (rows.empty() || chance(20)) {
        OpeningRow r;
        r.supplierCode = anySupplier();
        r.supplierName = r.supplierCode == Supplier ? QStringLiteral("MEDS") : QStringLiteral("PHARMA AGENCY");
        // With only three names to draw from, a new row soon repeats a batch that is already
        // listed.
        r.batch = QStringLiteral("N%1").arg(between(1, 3));
        r.expiryDate = QDate::currentDate().addYears(1);
        r.qty = between(1, 20);
        r.mrp = figure("12", "-10");
        // Copied from the MRP, so a wrong MRP of -10 brings a wrong sales rate of -10 with it.
        // problems() looks for negatives in both columns.
        r.salesRate = *r.mrp;
        rows.push_back(r);
        what = QStringLiteral("new row %1 MRP %2").arg(r.batch, r.mrp->toString());
    } else {
        // A reference into rows, so the change reaches the list that is saved below.
        OpeningRow& r = anyElement(rows);
        switch (below(4)) {
        case 0:
            // The row stays in the list with its mark set; taking it out is the job of
            // updateOpeningStock().
            r.marked = true;
            what = QStringLiteral("remove %1").arg(r.batch);
            break;
        case 1:
            r.qty = between(0, 30);
            what = QStringLiteral("%1 qty %2").arg(r.batch).arg(*r.qty);
            break;
        case 2:
            r.mrp = figure("15", "-10");
            what = QStringLiteral("%1 MRP %2").arg(r.batch, r.mrp->toString());
            break;
        default:
            // Turns N1 into N1X, for example. problems() looks up every received batch by name, so
            // a rename that took a purchased batch out of the stock would show there.
            r.batch = r.batch + QStringLiteral("X");
            what = QStringLiteral("batch %1").arg(r.batch);
        }
    }
    return QStringLiteral("opening stock of %1: %2 (%3 written)").arg(item).arg(what).arg(updateOpeningStock(item, rows));
}

QString PurchaseSequencesTest::bankMaster() {
    // Only the second supplier ever goes. The other steps keep drawing it while its row is
    // missing, so saves for an absent supplier come up too.
    if (chance(30)) {
        // The other supplier, removed as its master removes it, or back again.
        if (count("SELECT COUNT(*) FROM Phma_Supplier WHERE Suppliercode = ?", {OtherSupplier}) == 0) {
            // Comes back under the same code and ledger, so the balance its documents left on that
            // ledger still belongs to it.
            db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername, Ledgercode) VALUES (?, 'PHARMA AGENCY', "
                      "?)",
                      {OtherSupplier, OtherLedger});
            return QStringLiteral("supplier %1 added").arg(OtherSupplier);
        }
        db::Transaction unit(db());
        db().exec("DELETE FROM Phma_Supplier WHERE Suppliercode = ?", {OtherSupplier});
        unit.commit();
        return QStringLiteral("supplier %1 removed").arg(OtherSupplier);
    }
    // The same range newPayment() and changePayment() draw from, so removals hit banks that
    // cheques use.
    const qint32 bank = between(1, 3);
    if (count("SELECT COUNT(*) FROM Phma_Bank WHERE Bankcode = ?", {bank}) == 0) {
        // The bank's own code serves as account number, '2' for bank 2, which keeps the numbers of
        // re-added banks apart.
        db().exec("INSERT INTO Phma_Bank (Bankcode, Bankname, Accountnumber, Ledgercode) VALUES (?, 'AGAIN', ?, ?)",
                  {bank, QString::number(bank), BankLedger});
        return QStringLiteral("bank %1 added").arg(bank);
    }
    // As the bank master removes one.
    db::Transaction unit(db());
    db().exec("DELETE FROM Phma_Bank WHERE Bankcode = ?", {bank});
    unit.commit();
    return QStringLiteral("bank %1 removed").arg(bank);
}

QString PurchaseSequencesTest::removal() {
    static const struct {
        const char* kind;
        const char* list;
        // The delete functions take different arguments: some a company and a year, one a year
        // only, one just the number. Wrapping each in a function of the number gives all rows one
        // form.
        std::function<bool(qint32)> remove;
    } Kinds[] = {
        {"purchase", "SELECT Purchaseno FROM Phtr_PurchaseMaster ORDER BY Purchaseno",
         [](qint32 n) { return Delete_Purchase(n, 1, Year); }},
        {"purchase against an order",
         "SELECT POPurchaseno FROM Phtr_POPurchaseMaster WHERE Activeflag = 1 ORDER BY POPurchaseno",
         [](qint32 n) { return Delete_POPurchase(n, 1, Year); }},
        {"order", "SELECT Orderno FROM Phtr_PurchaseOrder ORDER BY Orderno",
         [](qint32 n) { return Delete_Order(n, 1, Year); }},
        {"payment", "SELECT Paymentno FROM Phtr_Paymentmaster WHERE Activeflag = 1 ORDER BY Paymentno",
         [](qint32 n) { return Delete_Payment(n); }},
        {"purchase return", "SELECT Returnno FROM Phtr_PurchaseReturnMaster WHERE Activeflag = 1 ORDER BY Returnno",
         [](qint32 n) { return Delete_PurchaseReturn(n, Year); }},
    };
    // The 5 is the number of rows in Kinds and has to change with them: too low and the last kind
    // is never removed, too high and the read runs past the array.
    const auto& k = Kinds[below(5)];
    const qint32 no = anyOf(QString::fromLatin1(k.list));
    if (no == 0)
        return newPurchase();
    return changed(k.remove(no), QStringLiteral("remove %1 %2").arg(QLatin1String(k.kind)).arg(no));
}

QString PurchaseSequencesTest::snapshot() { return sequences::tablesSnapshot(db(), DocumentTables); }

// Each document's rules, read from the tables (docs/forms.md lists them with their saves).
QStringList PurchaseSequencesTest::problems() {
    // The passes depend on their order. Purchases fill bills and owed, returns and payments then
    // take from them, and only after that can each bill's balance and the supplier ledgers be
    // judged. Problems are collected rather than stopping at the first, so one step can report
    // several.
    QStringList out;
    // Purchase and purchase against an order: figures within the window's ranges, the
    // totals those of the lines, nothing paid on a cash bill, payments and returns within
    // the net (never below 0), paid by its own supplier, its batches in the stock.
    struct Bill {
        qint32 supplier = 0;
        bool credit = false;
        // While the returns are read, returned adds up their full values; a later loop replaces it
        // with what they really take off the bill.
        Money net, paid, returned;
        PurchaseFigures figures;
        Money settled;  // what its returns' headers say they take off it
    };
    // The kind is part of the key because the two purchase tables number their documents
    // separately, and both can hold a purchase 1.
    std::map<std::pair<QString, qint32>, Bill> bills;
    std::map<qint32, Money> owed;  // by supplier: credit nets less returns and payments
    const auto purchaseRules = [&](const QString& kind, const Purchase& p) {
        const QString name = QStringLiteral("%1 purchase %2").arg(kind).arg(p.purchaseNo);
        // A copy is worked out afresh from the lines and compared with the stored totals, so p
        // keeps the figures the table holds. Failing to work them out counts as a problem too.
        Purchase worked = p;
        if (!workOutTotals(worked) || worked.grossAmount != p.grossAmount || worked.vatAmount != p.vatAmount ||
            worked.netAmount != p.netAmount)
            out << name + QStringLiteral(" stores totals its lines do not make (net %1, lines %2)")
                              .arg(p.netAmount.toString(), worked.netAmount.toString());
        if (p.netAmount < Money() || p.discount < Money() || p.otherCharges < Money() ||
            (p.discountOption == DiscountPercent && p.discount > rupees("100")))
            out << name + QStringLiteral(" has net %1, discount %2 %3, charges %4")
                              .arg(p.netAmount.toString(), p.discountOption, p.discount.toString(),
                                   p.otherCharges.toString());
        for (const PurchaseLine& l : p.lines) {
            // The MRP must be strictly above the rate, so 60 on 60 is reported, while VATs and
            // free packs may be 0.
            if (l.purchaseRate <= Money() || l.mrp <= l.purchaseRate || l.inputVat < Money() ||
                l.outputVat < Money() || l.receivedQty <= 0 || l.freeQty < 0)
                out << name + QStringLiteral(" has a line of rate %1, MRP %2, VATs %3/%4, packs %5+%6")
                                  .arg(l.purchaseRate.toString(), l.mrp.toString(), l.inputVat.toString(),
                                       l.outputVat.toString())
                                  .arg(l.receivedQty)
                                  .arg(l.freeQty);
            // Asks only that the row exists, not how much it holds, since the batch may have been
            // used up. The supplier is part of the match, so a changed supplier whose stock did
            // not follow is caught here.
            if (count("SELECT COUNT(*) FROM Phtr_Stock WHERE Itemcode = ? AND SupplierCode = ? AND "
                      "UPPER(Batch) = UPPER(?)",
                      {l.itemCode, p.supplierCode, l.batch.trimmed()}) == 0)
                out << name + QStringLiteral(" received batch %1 of drug %2, which the stock no longer has")
                                  .arg(l.batch)
                                  .arg(l.itemCode);
        }
        // Filled by position, in the order Bill declares its members, with paid and returned
        // starting at 0. A member added to Bill in the middle would shift the values after it.
        bills[{kind, p.purchaseNo}] = {p.supplierCode, !p.isCash(), p.netAmount, {}, {}, figuresOf(p)};
        // A cash bill leaves nothing owing, so it stays out of the balance, as do its returns
        // further down.
        if (!p.isCash())
            owed[p.supplierCode] += p.netAmount;
    };
    QSqlQuery rows = db().exec("SELECT Purchaseno FROM Phtr_PurchaseMaster WHERE Activeflag = 1");
    while (rows.next())
        purchaseRules(DirectBill, *Load_Purchase(rows.value(0).toInt(), 1, Year));
    rows = db().exec("SELECT POPurchaseno FROM Phtr_POPurchaseMaster WHERE Activeflag = 1");
    while (rows.next())
        purchaseRules(OrderBill, *Load_POPurchase(rows.value(0).toInt(), 1, Year));

    // Purchase return: of a direct purchase (its header names one), stored as one, worth
    // something, of its purchase's supplier, within what was bought.
    rows = db().exec("SELECT h.Returnno, h.Purchaseno, h.Suppliercode, h.Returnvalue, h.Ptype, "
                     "COALESCE(h.Settledvalue, h.Returnvalue) FROM Phtr_PurchaseReturnMaster h WHERE h.Activeflag = 1");
    while (rows.next()) {
        // Looked up among direct purchases only; a return naming the number of a purchase against
        // an order finds nothing and is reported.
        const auto bill = bills.find({DirectBill, rows.value(1).toInt()});
        if (rows.value(4).toString() != DirectPurchaseKind)
            out << QStringLiteral("return %1 is stored as of a purchase of kind %2")
                       .arg(rows.value(0).toString(), rows.value(4).toString());
        const Money value = money(rows.value(3));
        if (bill == bills.end()) {
            out << QStringLiteral("return %1 names purchase %2, which is not there")
                       .arg(rows.value(0).toString(), rows.value(1).toString());
            // Without its purchase there is no supplier to compare with and no bill to add the
            // value to.
            continue;
        }
        if (value <= Money() || rows.value(2).toInt() != bill->second.supplier)
            out << QStringLiteral("return %1 of %2 is of supplier %3, its purchase of %4")
                       .arg(rows.value(0).toString(), value.toString(), rows.value(2).toString())
                       .arg(bill->second.supplier);
        bill->second.returned += value;
        // Column 5 is the stored settled value or, where that is null, the full return value.
        bill->second.settled += money(rows.value(5));
    }
    // What the returns take off a bill: their values less their share of its discount, plus
    // their share of its charges.
    for (auto& [key, b] : bills) {
        // Worked out once on the sum of the returns, then compared with the sum of what each
        // header says. With no VAT or charges, a bill of 200.00 with 20.00 off and two returns of
        // 50.00 should lose 90.00 in all. Headers that each round their own share could drift from
        // that, and this shows it.
        b.returned = settledOf(b.figures, b.returned);
        if (b.settled != b.returned)
            out << QStringLiteral("the returns of %1 bill %2 say they take %3 off it, its figures make %4")
                       .arg(key.first)
                       .arg(key.second)
                       .arg(b.settled.toString(), b.returned.toString());
        // The balance falls by what the returns take off the bill, not by their full value, since
        // that is what the ledger should show.
        if (b.credit)
            owed[b.supplier] -= b.returned;
    }
    // Adds up the active returns of a purchase for each drug and batch, so two returns of 30 units
    // against 50 bought are caught although each fits alone. Packs become units first: 5 packs of
    // 10 are 50, while a packing of 0 counts the packs themselves, giving 5. Free packs are not
    // counted.
    rows = db().exec("SELECT h.Purchaseno, d.Itemcode, d.Batchno, SUM(d.ReturnQty), (SELECT SUM(CASE WHEN p.Packing = 0 "
                     "THEN p.ReceivedQty ELSE p.ReceivedQty * p.Packing END) FROM Phtr_PurchaseDetail p WHERE "
                     "p.Purchaseno = h.Purchaseno AND p.Itemcode = d.Itemcode AND UPPER(p.Batchno) = UPPER(d.Batchno)) "
                     "FROM Phtr_PurchaseReturnMaster h JOIN Phtr_PurchaseReturnDetail d ON d.Yearcode = h.Yearcode AND "
                     "d.Returnno = h.Returnno WHERE h.Activeflag = 1 GROUP BY h.Purchaseno, d.Itemcode, d.Batchno");
    while (rows.next())
        if (rows.value(3).toLongLong() > rows.value(4).toLongLong())
            out << QStringLiteral("purchase %1 bought %2 of %3/%4, its returns sent back %5")
                       .arg(rows.value(0).toString(), rows.value(4).toString(), rows.value(1).toString(),
                            rows.value(2).toString(), rows.value(3).toString());

    // Payment: lines above 0 adding up to its total, on credit bills of its own supplier;
    // a cheque on a bank that is there, cash on none.
    rows = db().exec("SELECT m.Paymentno, m.Suppliercode, m.Paymode, m.Bankcode, m.TotalAmount, (SELECT COUNT(*) FROM "
                     "Phma_Bank b WHERE b.Bankcode = m.Bankcode) FROM Phtr_Paymentmaster m WHERE m.Activeflag = 1");
    while (rows.next()) {
        const QString name = QStringLiteral("payment %1").arg(rows.value(0).toInt());
        const bool cheque = rows.value(2).toInt() == PayMode::Cheque;
        // A cheque must find its bank in the master, cash must have none. A bank removed while a
        // stored cheque names it is therefore reported here.
        if (cheque ? rows.value(5).toInt() == 0 : rows.value(3).toInt() != 0)
            out << name + QStringLiteral(" names bank %1, which is not there").arg(rows.value(3).toInt());
        // The header's total reduces what is owed; the lines are added up separately and must come
        // to the same sum.
        owed[rows.value(1).toInt()] -= money(rows.value(4));
        Money sum;
        // A query of its own, because rows is still being read by the outer loop.
        QSqlQuery lines = db().exec("SELECT Purchaseno, Ptype, Amountpaid FROM Phtr_PaymentDetail WHERE Paymentno = ?",
                                    {rows.value(0)});
        while (lines.next()) {
            const Money amount = money(lines.value(2));
            sum += amount;
            // The stored kind has to be turned into the form used in the keys of bills, or no
            // payment line would find its bill.
            const auto bill = bills.find({billKindOf(lines.value(1).toString()), lines.value(0).toInt()});
            // A bad line is reported and not added to the bill's paid sum, so the same fault does
            // not show again as an overpaid bill.
            if (amount <= Money() || bill == bills.end() || !bill->second.credit ||
                bill->second.supplier != rows.value(1).toInt())
                out << name + QStringLiteral(" pays %1 on %2 bill %3, not an open credit bill of its supplier")
                                  .arg(amount.toString(), lines.value(1).toString(), lines.value(0).toString());
            else
                bill->second.paid += amount;
        }
        if (sum != money(rows.value(4)))
            out << name + QStringLiteral(" totals %1, its lines %2").arg(money(rows.value(4)).toString(), sum.toString());
    }
    // Runs only now that both payments and returns are in. On a net of 100.00, 60.00 paid and
    // 40.00 returned is allowed and one paisa more is not. A sum that plus() cannot give is
    // reported as well.
    for (const auto& [key, b] : bills) {
        const std::optional<Money> settled = b.paid.plus(b.returned);
        if (!settled || *settled > b.net)
            out << QStringLiteral("%1 bill %2 of net %3 has %4 paid and %5 returned")
                       .arg(key.first)
                       .arg(key.second)
                       .arg(b.net.toString(), b.paid.toString(), b.returned.toString());
    }

    // Order: received within what was ordered, as its purchases received, from its supplier.
    rows = db().exec("SELECT o.Orderno, d.OrderLineno, d.OrderQty, d.ReceivedQty, o.Suppliercode, (SELECT "
                     "COALESCE(SUM(pd.ReceivedQty), 0) FROM Phtr_POPurchaseDetail pd JOIN Phtr_POPurchaseMaster pm ON "
                     "pm.Companycode = pd.Companycode AND pm.Yearcode = pd.Yearcode AND pm.POPurchaseno = "
                     "pd.POPurchaseno WHERE pm.Activeflag = 1 AND pm.Orderno = o.Orderno AND pd.OrderLineno = "
                     "d.OrderLineno), (SELECT COUNT(*) FROM Phtr_POPurchaseMaster pm WHERE pm.Activeflag = 1 AND "
                     "pm.Orderno = o.Orderno AND pm.Suppliercode <> o.Suppliercode) FROM Phtr_PurchaseOrder o JOIN "
                     "Phtr_PurchaseOrderDtl d ON d.Companycode = o.Companycode AND d.Yearcode = o.Yearcode AND "
                     "d.Orderno = o.Orderno");
    // The stored received count must equal the sum over the active purchases: 4 stored against 6
    // received is a problem even when 10 were ordered. The last column counts for the whole order,
    // so a purchase from another supplier is reported on each of its lines.
    while (rows.next())
        if (rows.value(3).toInt() > rows.value(2).toInt() || rows.value(3).toInt() != rows.value(5).toInt() ||
            rows.value(6).toInt() > 0)
            out << QStringLiteral("order %1 line %2 ordered %3, received %4, its purchases %5, %6 of them of another "
                                  "supplier")
                       .arg(rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                            rows.value(3).toString(), rows.value(5).toString(), rows.value(6).toString());
    // A purchase against an order names an order that is there.
    rows = db().exec("SELECT pm.POPurchaseno FROM Phtr_POPurchaseMaster pm WHERE pm.Activeflag = 1 AND NOT EXISTS "
                     "(SELECT 1 FROM Phtr_PurchaseOrder o WHERE o.Orderno = pm.Orderno)");
    // The query above starts from the orders, so a purchase whose order row is gone would not
    // appear in it.
    while (rows.next())
        out << QStringLiteral("purchase %1 against an order names no order").arg(rows.value(0).toString());

    // Opening stock and the stock: no row below 0 units or with a price below 0.
    rows = db().exec("SELECT StockCode, Qty, MRP, OVAT, SRATE FROM Phtr_Stock WHERE Qty < 0 OR MRP < 0 OR "
                     "COALESCE(OVAT, 0) < 0 OR COALESCE(SRATE, 0) < 0");
    while (rows.next())
        out << QStringLiteral("batch row %1 holds %2 at MRP %3").arg(rows.value(0).toString(), rows.value(1).toString(),
                                                                     rows.value(2).toString());

    // The books: every voucher balances, and each supplier's ledger owes what its documents say.
    std::map<qint32, std::pair<Money, Money>> vouchers;  // debits, credits
    rows = db().exec("SELECT Vchno, Debit, Credit FROM Acc_Voucherdtl");
    while (rows.next()) {
        // Money is compared exactly, so a voucher that is out by a single paisa is reported.
        vouchers[rows.value(0).toInt()].first += money(rows.value(1));
        vouchers[rows.value(0).toInt()].second += money(rows.value(2));
    }
    for (const auto& [vchNo, sides] : vouchers)
        if (sides.first != sides.second)
            out << QStringLiteral("voucher %1 debits %2 and credits %3")
                       .arg(vchNo)
                       .arg(sides.first.toString(), sides.second.toString());
    // Lists the two suppliers the steps draw from, each with its ledger. A third supplier would
    // have to be added here, or its balance would go unchecked.
    for (const auto& [supplier, ledger] : {std::pair{Supplier, SupplierLedger}, std::pair{OtherSupplier, OtherLedger}}) {
        // Credits raise what is owed to a supplier and debits lower it: a net of 100.00 credited
        // and a payment of 60.00 debited leave 40.00.
        const Money books = money(db().scalar("SELECT COALESCE(SUM(Credit), 0) - COALESCE(SUM(Debit), 0) FROM "
                                              "Acc_Voucherdtl WHERE Ledgercode = ?",
                                              {ledger}));
        // A supplier without documents gets an entry of 0 from this lookup, so its ledger has to
        // stand at 0 as well.
        if (books != owed[supplier])
            out << QStringLiteral("supplier %1's ledger owes %2, the documents say %3")
                       .arg(supplier)
                       .arg(books.toString(), owed[supplier].toString());
    }
    return out;
}

bool PurchaseSequencesTest::run(unsigned seed, int steps) {
    // Seeding fixes all later draws. Adding, dropping or moving a draw anywhere in the steps makes
    // the same seed produce another sequence, so seeds noted from earlier failures then no longer
    // repeat them.
    random_.seed(seed);
    log_.clear();
    // Turns a member pointer into a call without arguments on this object. The inner lambda copies
    // member, since the parameter is gone by the time the step is called.
    auto step = [this](QString (PurchaseSequencesTest::*member)()) {
        return [this, member] { return (this->*member)(); };
    };
    // The steps can come in any order: one that finds no document to work on makes one instead, so
    // the first draws need no special start.
    const sequences::SequenceStep Steps[] = {
        {step(&PurchaseSequencesTest::newPurchase), 10},       {step(&PurchaseSequencesTest::changePurchase), 12},
        {step(&PurchaseSequencesTest::newOrder), 4},           {step(&PurchaseSequencesTest::changeOrder), 4},
        {step(&PurchaseSequencesTest::newPOPurchase), 6},      {step(&PurchaseSequencesTest::changePOPurchase), 6},
        {step(&PurchaseSequencesTest::newPurchaseReturn), 8},  {step(&PurchaseSequencesTest::changePurchaseReturn), 4},
        {step(&PurchaseSequencesTest::newPayment), 8},         {step(&PurchaseSequencesTest::changePayment), 5},
        {step(&PurchaseSequencesTest::openingStock), 6},       {step(&PurchaseSequencesTest::bankMaster), 4},
        {step(&PurchaseSequencesTest::removal), 8},
    };
    // The runner is given this object's own below(), so what it draws comes from the same seeded
    // generator as the values inside the steps.
    return sequences::runSequence(seed, steps, Steps, [this](int n) { return below(n); }, [this] { return problems(); },
                                [this] { return snapshot(); }, log_);
}

// Adds only the parameter, the seed, and leaves the whole sequence code in a base that does not
// depend on it.
class PurchaseSequences : public PurchaseSequencesTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(PurchaseSequences, KeepEveryBuyingDocumentsRulesWhateverFieldChanges) {
    TERVIAN_REQUIRE_ENGINE();
    // GoogleTest builds a new object and runs SetUp() for each seed, so a run starts with an empty
    // log and invoice number 1.
    EXPECT_TRUE(run(GetParam(), 200));
}

// Each value becomes a test of its own, so a failing seed can be run alone and a new one is tried
// by adding it here.
INSTANTIATE_TEST_SUITE_P(Seeds, PurchaseSequences, ::testing::Values(3u, 11u, 83u, 2026u));

}  // namespace
}  // namespace tervian::pharma
