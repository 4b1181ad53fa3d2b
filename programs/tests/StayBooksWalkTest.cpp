// Random walks over stays' lives through the records entry points their windows call:
// admission, charge bills and advance receipts with their changes and removals, pharmacy
// bills on the stay (cash and credit) with their customer receipts and returns before and
// after them, returns changed and removed and bills' discounts changed after later returns, laboratory invoices on the stay with their changes, removals and due
// receipts (saved and removed), the final bill
// (gathered Auto or Manual, with a typed row now and then) and its removal, its collection
// and due entries, and the discharge, after which the next patient is admitted. After
// every step the stay's books hold (StayBooks.h): its ledger is what its final bill shows,
// 0.00 once settled. A failure names the seed, the step and the steps so far.
#include "programs/ip/charges/tests/AccountsFixture.h"
#include "programs/tests/StayBooks.h"

#include "programs/ip/charges/ChargePrint.h"
#include "programs/ip/charges/ChargeRecords.h"
#include "programs/ip/discharge/DischargeRecords.h"
#include "programs/ip/finalbill/FinalBillRecords.h"
#include "programs/ip/finalbill/frmIPFinalBill.h"
#include "programs/ip/finalbill/frmIPFinalBillCollection.h"
#include "programs/ip/finalbill/frmIPFinalBillDue.h"
#include "programs/ip/receipts/ReceiptRecords.h"
#include "programs/lab/dues/DueRecords.h"
#include "programs/lab/invoice/InvoiceRecords.h"
#include "programs/lab/outsidelab/OutsideLabRecords.h"
#include "programs/lab/reports/LabReportViews.h"
#include "programs/lab/search/LabPickDialogs.h"
#include "platform/report/NamedQueries.h"
#include "programs/pharmacy/accounts/ReceiptRecords.h"
#include "programs/pharmacy/returns/ReturnRecords.h"
#include "programs/pharmacy/returns/frmSalesReturn.h"
#include "programs/pharmacy/returns/frmSearchSR.h"
#include "programs/pharmacy/sales/SalesRecords.h"
#include "programs/pharmacy/sales/frmSales.h"
#include "shared/masters/SaveResult.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "shared/lab/LabRoutines.h"
#include "platform/db/DbError.h"
#include "testing/TestMain.h"

#include <QSqlQuery>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <iostream>
#include <random>

namespace tervian {
namespace {

using db::Money;
using ip::testing::rupees;

// The fixture follows one stay at a time: the inherited ipNo and ledger, with patient_, bed_ and
// admitted_, name the patient now in the hospital. Each step method carries out one piece of work
// on that stay and returns a line for the log. A step that finds nothing to work on says so in
// that line, and one the records code refuses throws db::SaveRefused, which run() turns into a
// line as well.
class StayBooksWalkTest : public ip::testing::AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        // A skip raised in the base SetUp ends that function alone, so it has to be looked for
        // here, before the inserts below run on a database that may not be there.
        if (IsSkipped())
            return;
        // Both contexts live outside the fixture. They are reset before the test and again in
        // TearDown, so nothing one test leaves in them reaches another.
        pharma::resetPharmaContext();
        lab::resetLabContext();
        lab::labContext().CreatedByText = "3";
        // Charge 7 is the one finalBill() and the refusal test type in as a row of their own (kind
        // 7, 200.00). The charges 1 and 3 that newCharge() bills are not inserted here and have to
        // come from the base set-up.
        db().exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount, "
                  "MinRange, MaxRange) VALUES (7, 'PHYSIOTHERAPY', 'Fixed', 'IP', 200, 0, 0)");
        db().exec("INSERT INTO Phma_Item (Itemcode, Itemname) VALUES (1, 'PARACETAMOL 500'), (2, 'COUGH SYRUP')");
        db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (1, 'MEDS')");
        // The steps ask for stock codes 1 and 2, so these two batches must be the first rows of
        // the table. At most 8 units go on a new bill and 3 more on a change, so 100000 outlast a
        // walk of 400 steps. The expiry is counted from today to stay ahead of whatever day the
        // test runs on.
        db().exec("INSERT INTO Phtr_Stock (Itemcode, SupplierCode, Batch, Qty, MRP, Expirydate) VALUES "
                  "(1, 1, 'P1', 100000, 10.50, ?), (2, 1, 'C1', 100000, 45, ?)",
                  {QDate::currentDate().addYears(2), QDate::currentDate().addYears(2)});
        db().exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'BIOCHEMISTRY', 1)");
        db().exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')");
        // The first rates, 100 and 200, are repeated by hand in stayInvoice(). Change both
        // together, as the laboratory tests count on 300.00 for the two.
        db().exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, Rate2, DeptNo, SampleNo, Activeflag) VALUES "
                  "(10, 'Glucose', 100, 120, 1, 1, 1), (11, 'Urea', 200, 220, 1, 1, 1)");
        // These three must describe the stay that ipNo already stands for, since every document
        // made for it takes its patient, bed and dates from them.
        patient_ = 21;
        bed_ = 1;
        admitted_ = QDateTime({2024, 6, 5}, {10, 30});
    }
    void TearDown() override {
        pharma::resetPharmaContext();
        lab::resetLabContext();
        AccountsTest::TearDown();
    }

    bool run(unsigned seed, int steps);

    // run() seeds this once, and every choice of a walk is drawn from it in turn. One draw added,
    // dropped or moved in any step therefore changes all that follows, and a seed that used to
    // reach a certain case may no longer do so.
    std::mt19937 random_;
    // Both ends are included. A high below low counts as low, so between(0, -1) gives 0 instead of
    // handing the distribution a range it does not allow. The return steps may ask for such a
    // range where nothing is left to give back.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, std::max(low, high))(random_); }
    int below(int n) { return between(0, n - 1); }
    // below(100) gives 0 to 99, so chance(30) holds for 0 to 29. A percentage of 0 fails every
    // time and one of 100 holds every time, yet both still use up a draw.
    bool chance(int percent) { return below(100) < percent; }
    // The amount is widened before it is multiplied: 15 rupees become 1500 paise.
    Money rs(int rupeesWhole) { return Money::fromPaise(qint64(rupeesWhole) * 100); }
    // Picks one of the numbers in the query's first column, or 0 where no row matches, which the
    // steps take as "none". Nothing is drawn when the list is empty. The queries handed in set no
    // order, so the row a draw falls on depends on the order the database returns them in.
    qint32 anyOf(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery rows = db().exec(sql, values);
        std::vector<qint32> found;
        while (rows.next())
            found.push_back(rows.value(0).toInt());
        return found.empty() ? 0 : found[std::size_t(below(int(found.size())))];
    }
    Money stored(const QString& sql, const QVariantList& values = {}) { return Money::fromVariant(db().scalar(sql, values)); }
    // The moment the stay's work is dated at, worked out from the admission and not read from the
    // clock. For the first stay, admitted on 5 June at 10:30, it is 8 June at 22:15. It moves when
    // admitted_ does, so in dischargeAndAdmit() the old stay's time must be used before the new
    // one is set.
    QDateTime now() const { return admitted_.addSecs(3 * 86400 + 11 * 3600 + 45 * 60); }
    qint16 year() const { return runtime::loginContext().YearCode; }

    // Charge bills and advance receipts.
    QString newCharge() {
        // One line is worked out as rate by count and one is an amount typed in, so both ways of
        // charging reach the ledger. The total is not set here; the log line reads it from the
        // bill after the save.
        ip::IPCharge bill;
        bill.billDate = now().date();
        bill.patientCode = patient_;
        bill.ipNo = ipNo;
        ip::IPChargeLine fixed;
        fixed.chargesCode = 1;
        fixed.chargesType = "FIXED";
        fixed.chargesAmt = rs(100);
        fixed.noOfTimes = rs(between(1, 3));
        // The count is held as Money too, 2 times being 2.00, because chargeByCount takes it that
        // way: two times at 100.00 make a line of 200.00.
        fixed.lineAmount = *ip::chargeByCount(rs(100), fixed.noOfTimes);
        ip::IPChargeLine input;
        input.chargesCode = 3;
        input.chargesType = "INPUT";
        input.lineAmount = rs(between(1, 60) * 10);
        bill.lines = {fixed, input};
        const qint32 no = ip::Save_NewIPCharge(bill);
        return QStringLiteral("charge bill %1 of %2").arg(no).arg(bill.totalAmt.toString());
    }
    QString changeOrRemoveCharge() {
        const qint32 no = anyOf("SELECT Billno FROM IP_Charges WHERE IPno = ? AND Activeflag = 1", {ipNo});
        if (no == 0)
            return "no charge bill";
        // A removal and a change share this step so that both fall on bills of any age, including
        // those a final bill has gathered already. Whether that is allowed is for the records code
        // to say, and a refusal counts as a step like any other.
        if (chance(40))
            return QStringLiteral("charge bill %1 removed: %2").arg(no).arg(ip::Delete_IPCharge(no));
        std::optional<ip::IPCharge> bill = ip::Load_IPCharge(no, year());
        // Only the typed amount is drawn again. The counted line has to stay its rate times its
        // count, so it is left as loaded.
        for (ip::IPChargeLine& line : bill->lines)
            if (line.chargesCode == 3)
                line.lineAmount = rs(between(1, 60) * 10);
        return QStringLiteral("charge bill %1 changed: %2").arg(no).arg(ip::Update_IPCharge(*bill));
    }
    // The amount runs from 10 to 1500 in tens, with no regard to what the stay owes. Advances can
    // therefore exceed the charges, which is how a walk comes to final bills with nothing to pay
    // or with money owed back.
    QString newReceipt() {
        ip::IPReceipt r;
        r.receiptDate = now().date();
        r.patientCode = patient_;
        r.ipNo = ipNo;
        r.amount = rs(between(1, 150) * 10);
        const qint32 no = ip::Save_NewIPReceipt(r);
        return QStringLiteral("advance receipt %1 of %2").arg(no).arg(r.amount.toString());
    }
    QString changeOrRemoveReceipt() {
        const qint32 no = anyOf("SELECT ReceiptNo FROM IP_Receipt WHERE IPno = ? AND Activeflag = 1", {ipNo});
        if (no == 0)
            return "no advance receipt";
        if (chance(40))
            return QStringLiteral("advance receipt %1 removed: %2").arg(no).arg(ip::Delete_IPReceipt(no, year()));
        std::optional<ip::IPReceipt> r = ip::Load_IPReceipt(no, year());
        r->amount = rs(between(1, 150) * 10);
        return QStringLiteral("advance receipt %1 changed to %2: %3")
            .arg(no)
            .arg(r->amount.toString())
            .arg(ip::Update_IPReceipt(*r));
    }

    // Pharmacy bills on the stay, their customer receipts and returns.
    pharma::SaleLine saleLine(qint32 stockCode, qint64 qty) {
        // The outer joins keep the batch in the result when its item has no tax code, as with the
        // items of SetUp. drugVatRate is then handed a null percentage.
        QSqlQuery b = db().exec("SELECT s.Itemcode, s.Batch, s.MRP, s.Expirydate, t.TaxPercentage FROM Phtr_Stock s "
                                "LEFT JOIN Phma_Item i ON i.Itemcode = s.Itemcode LEFT JOIN Phma_Tax t ON "
                                "t.Taxcode = i.Taxcode WHERE s.StockCode = ?",
                                {stockCode});
        b.next();
        pharma::SaleLine l;
        l.itemCode = b.value(0).toInt();
        l.batch = b.value(1).toString();
        l.qty = qty;
        l.mrp = Money::fromVariant(b.value(2));
        // The line's amount has to be the price times the units, 2 at 10.50 being 21.00: the save
        // refuses a line that is not, as the refusal test shows.
        l.amount = *pharma::lineAmountOf(l.mrp, qty);
        l.vat = pharma::drugVatRate(b.value(4));
        l.vatAmount = pharma::vatOf(l.amount, l.vat);
        l.expiryDate = b.value(3).toDate();
        l.stockCode = stockCode;
        return l;
    }
    // An "IP" credit bill of the stay of the batch's units, its amounts left to the case.
    pharma::PharmaSale staySale(qint32 stockCode, qint64 units) {
        // The type "IP" together with the stay's number is what makes a bill one of the stay's:
        // anySale(), anyReturn() and the check of the books all select on both. The amounts start
        // at zero, so a caller sets total, net and due, by workOut() or by hand, before saving.
        pharma::PharmaSale s;
        s.patientType = QStringLiteral("IP");
        s.patientTypeCode = 1;
        s.patientName = QStringLiteral("PATIENT");
        s.patientCode = patient_;
        s.ipNo = ipNo;
        s.lines = {saleLine(stockCode, units)};
        s.salesType = QStringLiteral("Credit");
        return s;
    }
    // The stay's pharmacy documents, its final bill and every voucher removed, for a
    // table's next case on the same stay.
    void clearPharmacyAndFinalBill() {
        // Returns and receipts go before the sales they refer to, and voucher lines before their
        // vouchers. The tables are emptied for all stays, and the vouchers of all documents go
        // with them, so this suits only a test whose stay holds nothing but pharmacy bills and a
        // final bill: a charge bill left behind would stand without its voucher.
        for (const char* table : {"IP_FinalBill", "IP_FinalBilldtl", "Phtr_SalesReturnDetail", "Phtr_SalesReturnMaster",
                                  "Phtr_ReceiptDetail", "Phtr_ReceiptMaster", "Phtr_SalesDtl", "Phtr_Sales",
                                  "Acc_Voucherdtl", "Acc_Voucher"})
            db().exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
    // Amounts as the window works them out: a discount now and then, paid at the counter
    // (in part or whole) or on credit.
    void workOut(pharma::PharmaSale& s, bool cash) {
        // The total is built up again from the lines, so this has to run after the last change to
        // them. When a saved bill is changed, the total it was loaded with does not count.
        s.totalAmt = Money();
        for (const pharma::SaleLine& l : s.lines)
            s.totalAmt += l.amount;
        // At most 5.00 comes off, while the smallest bill is a single unit at 10.50. The net thus
        // stays above zero.
        const Money discount = chance(30) ? rs(between(1, 5)) : Money();
        // No tender given is not the same as a tender of 0.00: the first leaves the amount
        // received to workOutAmounts, the second is a cash bill for which nothing was handed over.
        // Tenders run from 0 to 100 in fives, whatever the net is.
        const std::optional<Money> tendered =
            cash && chance(40) ? std::optional<Money>(rs(between(0, 20) * 5)) : std::nullopt;
        const pharma::SaleAmounts a = *pharma::workOutAmounts(s.totalAmt, "Rs.", discount, cash, tendered);
        s.salesType = cash ? QStringLiteral("Cash") : QStringLiteral("Credit");
        // The discount is entered in rupees ("Rs."), so disPrcnt holds the same amount as
        // discountAmount and not a percentage.
        s.disPrcnt = a.discount;
        s.discountAmount = a.discount;
        s.netAmt = a.net;
        s.amountReceived = a.received;
        s.dueAmt = a.due;
    }
    // A bill has 1 to 8 units of the first batch and, half the time, a second line. The second
    // line matters for the returns, which can then take back different shares of each line.
    QString newSale() {
        pharma::PharmaSale s = staySale(1, between(1, 8));
        if (chance(50))
            s.lines.push_back(saleLine(2, between(1, 3)));
        const bool cash = chance(40);
        workOut(s, cash);
        const qint32 no = pharma::Save_NewSale(s, 0);
        return QStringLiteral("pharmacy %1 bill %2: net %3, counter %4")
            .arg(cash ? "cash" : "credit")
            .arg(no)
            .arg(s.netAmt.toString(), s.amountReceived.toString());
    }
    qint32 anySale() {
        return anyOf("SELECT SalesCode FROM Phtr_Sales WHERE Patienttype = 'IP' AND IPno = ? AND Active = 1", {ipNo});
    }
    QString changeOrRemoveSale() {
        const qint32 no = anySale();
        if (no == 0)
            return "no pharmacy bill";
        // A bill with returns on it is refused here. That ends in run() as a refused step, after
        // which the books must still hold.
        if (chance(30))
            return QStringLiteral("pharmacy bill %1 removed: %2").arg(no).arg(pharma::Delete_Sale(no, year()));
        std::optional<pharma::PharmaSale> s = pharma::Load_Sale(no, year());
        // The quantity can grow or stay but not shrink, so a bill keeps at least the units its
        // returns have taken back. The amount is worked out again with it, or the save would
        // refuse the line.
        s->lines.front().qty += between(0, 3);
        s->lines.front().amount = *pharma::lineAmountOf(s->lines.front().mrp, s->lines.front().qty);
        const bool cash = chance(40);
        // Discount, tender and even cash or credit are drawn afresh, whatever the bill was before.
        // Its voucher may therefore have to gain or lose the counter's money and the discount.
        workOut(*s, cash);
        return QStringLiteral("pharmacy bill %1 changed (%2, net %3): %4")
            .arg(no)
            .arg(cash ? "cash" : "credit")
            .arg(s->netAmt.toString())
            .arg(pharma::Update_Sale(*s, 0));
    }
    QString newPharmacyReceipt() {
        const qint32 no = anySale();
        if (no == 0)
            return "no pharmacy bill to receive on";
        pharma::PharmaReceipt r;
        r.remarks = QStringLiteral("PAID LATER");
        // Between 5 and 60 is received without asking what the bill still owes. An amount above
        // the due goes to the save as it is, and a refusal there is a step of the walk.
        r.lines.push_back({no, year(), rs(between(1, 12) * 5)});
        pharma::Save_NewReceipt(r);
        return QStringLiteral("pharmacy receipt %1 of %2 on bill %3")
            .arg(r.receiptNo)
            .arg(r.lines.front().amountReceived.toString())
            .arg(no);
    }
    // The query does not ask for the stay, so a receipt on a discharged patient's bill may be
    // picked too, unlike the other steps, which keep to ipNo.
    QString removePharmacyReceipt() {
        const qint32 no = anyOf("SELECT Receiptno FROM Phtr_ReceiptMaster WHERE Activeflag = 1");
        if (no == 0)
            return "no pharmacy receipt";
        return QStringLiteral("pharmacy receipt %1 removed: %2").arg(no).arg(pharma::Delete_Receipt(no, year()));
    }
    // Each line of the bill gets a quantity from 0 to what was sold less what went back already:
    // of 8 sold and 3 returned, 0 to 5. All lines may come out at 0, and that return is handed to
    // the save as well. The value and the money paid back are read after the save.
    QString newReturn() {
        const qint32 no = anySale();
        if (no == 0)
            return "no pharmacy bill to return on";
        pharma::SalesReturn r;
        r.remarks = QStringLiteral("RETURNED");
        r.salesCode = no;
        r.salesYearCode = year();
        QStringList what;
        for (const pharma::ReturnableLine& b : pharma::returnableLines(no, year())) {
            pharma::ReturnLine l = b.line;
            l.returnQty = between(0, int(b.line.soldQty - b.alreadyReturned));
            what << QString::number(l.returnQty);
            r.lines.push_back(l);
        }
        pharma::Save_NewReturn(r);
        return QStringLiteral("return %1 on bill %2 of %3: %4, paid back %5")
            .arg(r.returnNo)
            .arg(no)
            .arg(what.join(' '), r.returnValue.toString(), r.refundValue.toString());
    }
    // A return on one of the stay's bills; 0 for none.
    qint32 anyReturn() {
        return anyOf("SELECT r.Returnno FROM Phtr_SalesReturnMaster r JOIN Phtr_Sales s ON s.SalesCode = r.Salescode "
                     "AND s.Yearcode = r.SalesRefYearCode AND s.Companycode = r.Companycode WHERE s.Patienttype = 'IP' "
                     "AND s.IPno = ? AND r.Activeflag = 1",
                     {ipNo});
    }
    QString removeReturn() {
        const qint32 no = anyReturn();
        if (no == 0)
            return "no return";
        return QStringLiteral("return %1 removed: %2").arg(no).arg(pharma::Delete_Return(no, year()));
    }
    // A return changed after the bill's later returns and receipts: each line to any
    // quantity up to what the bill's other returns left of it.
    QString changeReturn() {
        const qint32 no = anyReturn();
        if (no == 0)
            return "no return to change";
        std::optional<pharma::SalesReturn> r = pharma::Load_Return(no, year());
        // The lines are built up again from the bill and not edited as loaded, so a line the
        // return did not have before can come into it and every line gets a new quantity.
        r->lines.clear();
        QStringList what;
        // Passing the return's own number leaves its units out of what was given back already.
        // With 8 sold, 3 on this return and 2 on another, the line may go up to 6; counted with
        // its own units it would stop at 3.
        for (const pharma::ReturnableLine& b : pharma::returnableLines(r->salesCode, r->salesYearCode, no, year())) {
            pharma::ReturnLine l = b.line;
            l.returnQty = between(0, int(b.balance()));
            what << QString::number(l.returnQty);
            r->lines.push_back(l);
        }
        const bool done = pharma::Update_Return(*r);
        return QStringLiteral("return %1 on bill %2 changed to %3 (%4, paid back %5): %6")
            .arg(no)
            .arg(r->salesCode)
            .arg(what.join(' '), r->returnValue.toString(), r->refundValue.toString())
            .arg(done);
    }
    // A bill's discount changed after its returns and receipts, its lines as they are.
    QString changeSaleDiscount() {
        // Only bills with a live return qualify, because a new discount then changes the share of
        // the net that each of those returns takes off the stay. On a bill without returns this
        // would be no more than an ordinary change.
        const qint32 no = anyOf("SELECT s.SalesCode FROM Phtr_Sales s WHERE s.Patienttype = 'IP' AND s.IPno = ? AND "
                                "s.Active = 1 AND EXISTS (SELECT 1 FROM Phtr_SalesReturnMaster r WHERE r.Salescode = "
                                "s.SalesCode AND r.SalesRefYearCode = s.Yearcode AND r.Activeflag = 1)",
                                {ipNo});
        if (no == 0)
            return "no pharmacy bill with returns";
        std::optional<pharma::PharmaSale> s = pharma::Load_Sale(no, year());
        const bool cash = s->salesType.trimmed() == QLatin1String("Cash");
        // Discounts run from 0.25 to 10.00 in quarter rupees, so the nets are often not whole
        // rupees and shares that do not divide evenly come up. A discount of zero, taking it off
        // altogether, comes up 40 times in 100.
        const Money discount = chance(40) ? Money() : Money::fromPaise(between(1, 40) * 25);
        // A cash bill keeps the money it took at the counter as its tender, and only net and due
        // move around it. A credit bill has no tender to keep.
        const std::optional<pharma::SaleAmounts> a =
            pharma::workOutAmounts(s->totalAmt, "Rs.", discount, cash,
                                   cash ? std::optional<Money>(s->amountReceived) : std::nullopt);
        // Here the discount is set against a tender already taken, so the working out may give no
        // result. The step then ends without saving, and the books are checked all the same.
        if (!a)
            return QStringLiteral("pharmacy bill %1: no discount of %2").arg(no).arg(discount.toString());
        s->disType = a->discount.isZero() ? QString() : QStringLiteral("Rs.");
        s->disPrcnt = s->discountAmount = a->discount;
        s->netAmt = a->net;
        s->amountReceived = a->received;
        s->dueAmt = a->due;
        return QStringLiteral("pharmacy bill %1's discount changed to %2 (net %3, counter %4): %5")
            .arg(no)
            .arg(a->discount.toString(), a->net.toString(), a->received.toString())
            .arg(pharma::Update_Sale(*s, 0));
    }

    // Laboratory invoices on the stay and their due receipts.
    // An invoice of the stay of Glucose (100) and Urea (200), each when asked.
    lab::Invoice stayInvoice(bool glucose, bool urea) {
        // The counter's money is left for the caller to set. With neither test asked for, the
        // invoice has no lines.
        lab::Invoice inv;
        inv.InvoiceDate = now().date();
        inv.InvoiceResultDate = now().date();
        inv.PatientName = QStringLiteral("PATIENT");
        inv.PatientAGE = QStringLiteral("34");
        inv.PatientSex = QStringLiteral("Female");
        inv.DoctorName = QStringLiteral("DR RAO");
        inv.Patienttype = QStringLiteral("IP");
        inv.Ipno = ipNo;
        inv.payMode = QStringLiteral("Credit");
        for (const auto& [test, rate, wanted] : {std::tuple{10, "100", glucose}, std::tuple{11, "200", urea}})
            if (wanted) {
                lab::InvoiceLine l;
                l.Testcode = test;
                l.DeptNo = 1;
                l.SampleNo = 1;
                l.TestRate = l.Rate1 = Money::fromString(QString::fromLatin1(rate));
                l.Quantity = 1;
                inv.lines.push_back(l);
            }
        return inv;
    }
    // A due receipt on the stay's invoice of what it owes, what it receives and gives off.
    lab::DueReceipt dueReceiptOn(qint32 invoiceNo, Money due, Money received, Money concession = Money()) {
        // The invoice's due before this receipt is passed in and not looked up, so a caller making
        // several must carry it on: 200 with 50 received and 20 given off leaves 130 for the next.
        // The receipt comes back after its save, and tests use its EntryNo and Yearcode to remove
        // it.
        lab::DueReceipt r;
        r.RefLabInvoiceYearCode = year();
        r.InvoiceNo = invoiceNo;
        r.EntryDate = now().date();
        r.DueAmount = due;
        r.Rcvdamount = received;
        r.totalConcession = concession;
        lab::saveDueReceipt(r);
        return r;
    }
    QString newInvoice() {
        const bool glucose = chance(60), urea = chance(60);
        // When neither test is drawn, Glucose is put on, so the invoice has at least one line. The
        // net is 100, 200 or 300.
        lab::Invoice inv = stayInvoice(glucose || !urea, urea);
        // Up to 300 may be received, which on an invoice of Glucose alone is more than its net of
        // 100. Such an invoice still goes to the save, to be taken or refused there.
        inv.Rcvdamount = chance(40) ? Money() : rs(between(0, 30) * 10);
        lab::saveNewInvoice(inv);
        return QStringLiteral("laboratory invoice %1, received %2").arg(inv.InvoiceNo).arg(inv.Rcvdamount.toString());
    }
    QString newLabDueReceipt() {
        const qint32 no = anyOf("SELECT InvoiceNo FROM LABInvoice WHERE Ipno = ? AND Activeflag = 1 AND BillDue > 0", {ipNo});
        if (no == 0)
            return "no laboratory due";
        const Money due = stored("SELECT BillDue FROM LABInvoice WHERE InvoiceNo = ? AND Yearcode = ?", {no, year()});
        // The receipt is held to the due, so it can settle an invoice exactly but not overpay it:
        // with 60 owed and 150 drawn, 60 is received.
        const lab::DueReceipt r = dueReceiptOn(no, due, std::min(due, rs(between(1, 20) * 10)));
        return QStringLiteral("laboratory due receipt %1 of %2 on invoice %3").arg(r.EntryNo).arg(r.Rcvdamount.toString()).arg(no);
    }

    QString changeOrRemoveInvoice() {
        const qint32 no = anyOf("SELECT InvoiceNo FROM LABInvoice WHERE Ipno = ? AND Activeflag = 1", {ipNo});
        if (no == 0)
            return "no laboratory invoice";
        // deleteInvoice gives its refusal back as text in the result. It is put in the log line
        // here, where the other steps rely on run() to catch what is thrown.
        if (chance(40)) {
            const lab::InvoiceDelete removed = lab::deleteInvoice(no);
            return QStringLiteral("laboratory invoice %1 removed: %2")
                .arg(no)
                .arg(removed.refused.isEmpty() ? QStringLiteral("done") : removed.refused);
        }
        std::optional<lab::Invoice> inv = lab::loadInvoice(no);
        // What the counter took, within what the due receipts left of the net.
        inv->Rcvdamount = inv->duepayment + rs(between(0, 30) * 10);
        // Rcvdamount holds the counter's money and the due receipts' together, which is why the
        // receipts' part is put in first. The amounts must be worked out here, before the due is
        // looked at below.
        lab::computeAmounts(*inv);
        // A due below zero is the amount received beyond the net, and adding it takes just that
        // much off: 350 received on 300 gives a due of -50 and brings the receipt back to 300.
        if (inv->DueAmount < Money())
            inv->Rcvdamount += inv->DueAmount;
        return QStringLiteral("laboratory invoice %1 changed to received %2: %3")
            .arg(no)
            .arg(inv->Rcvdamount.toString())
            .arg(lab::updateInvoice(*inv));
    }
    QString removeLabDueReceipt() {
        const qint32 no = anyOf("SELECT d.EntryNo FROM LABDUEENTY d JOIN LABInvoice i ON i.InvoiceNo = d.InvoiceNo AND "
                                "i.Yearcode = d.RefLabInvoiceYearCode WHERE i.Ipno = ?",
                                {ipNo});
        if (no == 0)
            return "no laboratory due receipt";
        return QStringLiteral("laboratory due receipt %1 removed: %2").arg(no).arg(lab::deleteDueReceipt(no, year()));
    }

    // The final bill, its collection and due entries, the discharge.
    // The stay's final bill as the window gathers it, Auto or Manual.
    ip::FinalBill gatheredBill(bool automatic) {
        // Lines, mode and time of the gathering are kept on the bill beside the lines to be saved.
        // finalBill() adds its typed row to bill.lines afterwards, so gathered goes on telling
        // what was gathered alone.
        ip::FinalBill bill;
        bill.patientCode = patient_;
        bill.bedCode = bed_;
        bill.ipNo = ipNo;
        bill.lines = ip::gatherStay(ipNo, automatic, ip::GatheringHost::FinalBill, now());
        bill.gathered = ip::StayGathering{automatic, now(), bill.lines};
        return bill;
    }
    // The number of the stay's final bill that has not been removed, or 0 when there is none, as a
    // query without a row reads as 0.
    qint32 liveBill() {
        return db().scalar("SELECT Billno FROM IP_FinalBill WHERE IPno = ? AND Activeflag = 1", {ipNo}).toInt();
    }
    QString finalBill() {
        // The step does not look for a live final bill first. A second one for the same stay goes
        // to the save, and what the save does with it has to leave the books right.
        const bool automatic = chance(70);
        ip::FinalBill bill = gatheredBill(automatic);
        if (chance(40)) {
            // A row no document stands behind: it reaches the stay's ledger through the final
            // bill's journal alone. Up to 300 may be marked received on its 200, so the row can
            // also bring the balance down.
            ip::FinalBillLine typed;
            typed.transDate = now();
            typed.description = QStringLiteral("PHYSIOTHERAPY");
            typed.amountDue = rs(200);
            typed.amountReceived = chance(30) ? rs(between(0, 30) * 10) : Money();
            typed.kind = 7;
            bill.lines.push_back(typed);
        }
        const qint32 no = ip::Save_NewFinalBill(bill);
        return QStringLiteral("final bill %1 (%2): billed %3, received %4")
            .arg(no)
            .arg(automatic ? "Auto" : "Manual")
            .arg(bill.billAmount.toString(), bill.receivedAmt.toString());
    }
    QString removeFinalBill() {
        const qint32 no = liveBill();
        if (no == 0)
            return "no final bill";
        ip::Delete_FinalBill(no, ipNo);
        return QStringLiteral("final bill %1 removed").arg(no);
    }
    QString collect() {
        const qint32 no = liveBill();
        if (no == 0)
            return "no final bill to collect";
        ip::FinalBillCollection c;
        c.billNo = no;
        c.ipNo = ipNo;
        // What is payable may be zero or negative, when the advances and receipts come to more
        // than the charges.
        const Money payable = stored("SELECT BillAmount - ReceivedAmt FROM IP_FinalBill WHERE Billno = ? AND IPno = ? "
                                     "AND Activeflag = 1",
                                     {no, ipNo});
        // With nothing payable the collection is still saved, with no money and no discount. The
        // stay needs it, because dischargeAndAdmit() lets a patient leave only on a collected
        // bill.
        if (payable > Money()) {
            c.discount = chance(30) ? std::min(payable, rs(between(1, 10) * 5)) : Money();
            const Money net = payable - c.discount;
            // Half the time all of the net is paid, otherwise 0 to 100 percent of its whole
            // rupees. The division comes first and drops the odd paise: 123.45 at 40 percent is
            // 123 x 40 = 4920 paise, or 49.20, and at 100 percent 123.00, which leaves 0.45 due.
            c.amountReceived = chance(50) ? net : Money::fromPaise(net.paise() / 100 * between(0, 100));
        }
        c.payType = chance(20) ? QStringLiteral("Cheque/DD") : QStringLiteral("Cash");
        ip::Save_Collection(c);
        return QStringLiteral("final bill %1 collected: %2 received, %3 discount")
            .arg(no)
            .arg(c.amountReceived.toString(), c.discount.toString());
    }
    QString dueEntry() {
        const qint32 no = liveBill();
        if (no == 0)
            return "no final bill for a due entry";
        const Money due = ip::remainingDue(no, ipNo);
        ip::DueEntry e;
        e.billNo = no;
        e.ipNo = ipNo;
        // More often than not the entry pays the whole due, as a stay must be settled before its
        // patient can leave. Otherwise 10 to 500 is paid, held to the due.
        e.amount = chance(60) ? due : std::min(due, rs(between(1, 50) * 10));
        const qint32 entry = ip::Save_DueEntry(e);
        return QStringLiteral("due entry %1 of %2 on final bill %3").arg(entry).arg(e.amount.toString()).arg(no);
    }
    // Once settled the stay's ledger is 0.00 and the patient leaves; the next is admitted.
    QString dischargeAndAdmit() {
        // A voucher in Vchno2 is the sign that the final bill has been collected. A bill that is
        // only saved does not let the patient go.
        const qint32 no = liveBill();
        if (no == 0 || !db().scalar("SELECT Vchno2 FROM IP_FinalBill WHERE Billno = ? AND IPno = ? AND Activeflag = 1",
                                    {no, ipNo})
                            .toInt())
            return "no collected final bill to discharge on";
        const Money due = ip::remainingDue(no, ipNo);
        // Only money the patient owes keeps the stay open. A due of zero or below, where the
        // hospital owes money back, goes on to the discharge.
        if (due > Money())
            return QStringLiteral("%1 still due").arg(due.toString());
        ip::DischargeRecords::discharge(ipNo, patient_, now());
        // The ledger has to be read before ipNo and ledger pass to the next stay, because the
        // check after the step looks at the new patient only. What is wrong is put in
        // settledWrong_, which run() adds to the findings of this same step. Where the due is
        // below zero the ledger properly stands at that amount, so it is not held to 0.00.
        const Money standing = testing::stay::ledgerBalance(db(), ledger);
        if (due.isZero() && !standing.isZero())
            settledWrong_ << QStringLiteral("stay %1 settled with its ledger at %2").arg(ipNo, standing.toString());
        const QString left = ipNo;
        // Patients go round 21, 22, 23 and beds 1, 2, 3, so a long walk admits the same patient
        // again under a new stay, whose books must not take in the earlier one's documents.
        patient_ = patient_ == 23 ? 21 : patient_ + 1;
        bed_ = bed_ % 3 + 1;
        // This moves now() along with it: the next patient comes an hour after the last one left,
        // so the stays follow each other in time and no bed is held twice at once.
        admitted_ = now().addSecs(3600);
        const ip::AdmissionSaved stay = admit(patient_, bed_, admitted_);
        ipNo = stay.ipNo;
        ledger = stay.ledgerCode;
        ++stays_;
        return QStringLiteral("stay %1 discharged, settled; patient %2 admitted as %3").arg(left).arg(patient_).arg(ipNo);
    }

    qint32 patient_ = 21, bed_ = 1;
    QDateTime admitted_;
    // Counts the discharges. The seeded walks require at least one, as a walk that settles no stay
    // would prove nothing about the ledger closing.
    int stays_ = 0;
    QStringList settledWrong_;
    QStringList log_;
};

// Returns false at the first step after which the books do not hold, since every later finding
// could come from that same one. The log starts empty, but the stay, the tables and settledWrong_
// go on from wherever they stand.
bool StayBooksWalkTest::run(unsigned seed, int steps) {
    random_.seed(seed);
    log_.clear();
    using Step = QString (StayBooksWalkTest::*)();
    // The stay's documents most, the final bill's work less, so a stay lives a while.
    const Step Steps[] = {&StayBooksWalkTest::newCharge,          &StayBooksWalkTest::newCharge,
                          &StayBooksWalkTest::changeOrRemoveCharge, &StayBooksWalkTest::newReceipt,
                          &StayBooksWalkTest::newReceipt,         &StayBooksWalkTest::changeOrRemoveReceipt,
                          &StayBooksWalkTest::newSale,            &StayBooksWalkTest::newSale,
                          &StayBooksWalkTest::newSale,            &StayBooksWalkTest::changeOrRemoveSale,
                          &StayBooksWalkTest::changeOrRemoveSale, &StayBooksWalkTest::newPharmacyReceipt,
                          &StayBooksWalkTest::newPharmacyReceipt, &StayBooksWalkTest::removePharmacyReceipt,
                          &StayBooksWalkTest::newReturn,          &StayBooksWalkTest::newReturn,
                          &StayBooksWalkTest::newReturn,          &StayBooksWalkTest::removeReturn,
                          &StayBooksWalkTest::changeReturn,       &StayBooksWalkTest::changeReturn,
                          &StayBooksWalkTest::changeSaleDiscount, &StayBooksWalkTest::changeSaleDiscount,
                          &StayBooksWalkTest::newInvoice,         &StayBooksWalkTest::newInvoice,
                          &StayBooksWalkTest::newLabDueReceipt,   &StayBooksWalkTest::newLabDueReceipt,
                          &StayBooksWalkTest::changeOrRemoveInvoice, &StayBooksWalkTest::changeOrRemoveInvoice,
                          &StayBooksWalkTest::removeLabDueReceipt,  &StayBooksWalkTest::finalBill,
                          &StayBooksWalkTest::removeFinalBill,    &StayBooksWalkTest::collect,
                          &StayBooksWalkTest::dueEntry,           &StayBooksWalkTest::dischargeAndAdmit};
    for (int n = 1; n <= steps; ++n) {
        QString what;
        try {
            // An entry listed more than once is drawn that much more often: of the 36, newSale has
            // 3 and dischargeAndAdmit 1, so 400 steps try a discharge about 11 times. Only a
            // refusal is caught below; any other exception ends the test as a failure.
            what = (this->*Steps[below(int(std::size(Steps)))])();
        } catch (const db::SaveRefused& refused) {
            // Every refusal in words: a removal the database's reference would refuse (a
            // pharmacy bill with returns) is refused by the records code before it.
            what = QStringLiteral("refused: ") + refused.text();
        }
        log_ << QStringLiteral("%1. %2").arg(n).arg(what);
        // The books are checked after refused steps too, so a save that stored some of its rows
        // before it was refused is found at once. The stay's own check covers the stay now open,
        // while the charges and laboratory ledgers are added up over all stays, the discharged
        // ones included.
        QStringList wrong = testing::stay::problems(db(), ipNo, ledger, year());
        if (const QString charges = testing::stay::chargesLedgerProblem(db()); !charges.isEmpty())
            wrong << charges;
        if (const QString lab = testing::stay::labLedgerProblem(db()); !lab.isEmpty())
            wrong << lab;
        wrong << settledWrong_;
        if (!wrong.isEmpty()) {
            ADD_FAILURE() << "seed " << seed << ", step " << n << ":\n  " << wrong.join("\n  ").toStdString()
                          << "\nsteps:\n" << log_.join('\n').toStdString();
            return false;
        }
    }
    if (qEnvironmentVariableIsSet("TERVIAN_WALK_LOG"))  // to read what a seed walks through
        std::cout << "seed " << seed << ":\n" << log_.join('\n').toStdString() << std::endl;
    return true;
}

// Used to leave the stay's ledger apart from its final bill: a pharmacy credit bill
// posted nothing to the stay, so its due collected at the final bill left the stay's
// ledger below 0 and the sales ledger without it; and a return's refund credited to the
// stay was shown by no line. Each bill of 10 units at 10.00, on credit.
TEST_F(StayBooksWalkTest, APharmacyBillsMoneyClosesTheStaysLedgerAtItsFinalBill) {
    TERVIAN_REQUIRE_ENGINE();
    // A batch at a round 10.00, so that units and amounts can be compared by eye. Its stock code
    // is read back, as other batches come before it.
    const qint32 batch = db().insertReturningKey("INSERT INTO Phtr_Stock (Itemcode, SupplierCode, Batch, Qty, MRP, "
                                                 "Expirydate) VALUES (1, 1, 'P10', 1000, 10, ?)",
                                                 {QDate::currentDate().addYears(2)}, "StockCode")
                             .toInt();
    const auto ledgerAt = [&](qint32 code) {
        return testing::stay::ledgerBalance(db(), code).toString();
    };
    // The second case traced: 100.00 on credit less 30.00 paid leaves 70.00, and 8 units back take
    // off 80.00, so the stay stands at -10.00, the money to be paid back. The bill's line shows
    // the 2 units kept, 20.00 due and 30.00 received. Nothing is collected, sales keep 20.00 and
    // cash 30.00. Sales are negative because income is a credit.
    const struct {
        const char* name;
        const char* paidLater;  // a pharmacy receipt on the bill
        qint64 returnedUnits;
        const char *due, *received;  // the bill's line
        const char *stayBefore, *collected, *sales, *cash;
    } cases[] = {
        {"collected at the final bill", "0", 0, "100.00", "0.00", "100.00", "100", "-100.00", "100.00"},
        {"paid 30, 8 units back, 10 paid back", "30", 8, "20.00", "30.00", "-10.00", "0", "-20.00", "30.00"},
        {"paid 30, 2 units back", "30", 2, "80.00", "30.00", "50.00", "50", "-80.00", "80.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pharma::PharmaSale s = staySale(batch, 10);
        // With no discount and nothing paid at the counter, the total, the net and the due are all
        // 10 x 10.00.
        s.totalAmt = s.netAmt = s.dueAmt = rs(100);
        pharma::Save_NewSale(s, 0);
        if (rs(0) != Money::fromString(QString::fromLatin1(c.paidLater))) {
            pharma::PharmaReceipt r;
            r.remarks = QStringLiteral("PAID LATER");
            r.lines.push_back({s.salesCode, year(), Money::fromString(QString::fromLatin1(c.paidLater))});
            pharma::Save_NewReceipt(r);
        }
        if (c.returnedUnits > 0) {
            pharma::SalesReturn back;
            back.remarks = QStringLiteral("RETURNED");
            back.salesCode = s.salesCode;
            back.salesYearCode = year();
            pharma::ReturnLine l = pharma::returnableLines(s.salesCode, year()).front().line;
            l.returnQty = c.returnedUnits;
            back.lines = {l};
            pharma::Save_NewReturn(back);
        }
        const std::vector<ip::FinalBillLine> lines = ip::transactionLines(ipNo, ip::GatheringHost::FinalBill);
        // The bill, its later receipt and its return must come together in a single line. If the
        // return or the receipt had a line of its own, the amounts below would be spread over
        // several.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].amountDue.toString(), c.due);
        EXPECT_EQ(lines[0].amountReceived.toString(), c.received);
        EXPECT_EQ(ledgerAt(ledger), c.stayBefore);
        // Asked before there is a final bill, this compares the ledger with what the bill would
        // show if it were gathered now. After the collection the same call compares it with the
        // stored bill's due.
        EXPECT_EQ(testing::stay::problems(db(), ipNo, ledger, year()), QStringList());

        ip::FinalBill bill = gatheredBill(false);
        ip::Save_NewFinalBill(bill);
        ip::FinalBillCollection collection;
        collection.billNo = bill.billNo;
        collection.ipNo = ipNo;
        collection.amountReceived = Money::fromString(QString::fromLatin1(c.collected));
        ip::Save_Collection(collection);
        EXPECT_EQ(testing::stay::problems(db(), ipNo, ledger, year()), QStringList());
        // Settled: nothing left on the stay but what the hospital owes back; the sales
        // ledger holds what the patient kept, cash what was paid.
        EXPECT_EQ(ledgerAt(ledger), stored("SELECT DueAmount FROM IP_FinalBill WHERE Billno = ?", {bill.billNo}).toString());
        // The final figures are written out and not worked out from the tables, so an amount
        // posted wrongly on both sides of a voucher still shows.
        EXPECT_EQ(ledgerAt(pharma::SalesLedger), c.sales);
        EXPECT_EQ(ledgerAt(runtime::Ledger::Cash), c.cash);

        // The next case uses the same stay, and the ledgers are added up over every voucher there
        // is, so what this case posted must be gone before it.
        clearPharmacyAndFinalBill();
    }
}

// Used to fix a return's share of its bill at its save: a credit bill of 5 x 10.50 less
// 2.50 (net 50.00), return 1 of 2 units taking 21.00 off the stay and return 2 of 3 units
// only the 29.00 the bill still stood for; then return 1 removed or changed, or the
// bill's discount changed, left the later return's 29.00 standing and the stay's ledger
// 2.50, 2.00 or -5.00 away from its final bill once collected. Every share is worked out
// again in the change's own save, so each order closes the stay at 0.00.
TEST_F(StayBooksWalkTest, AReturnsShareOfItsBillIsWorkedOutAgainWhenADocumentUnderItChanges) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 batch = db().insertReturningKey("INSERT INTO Phtr_Stock (Itemcode, SupplierCode, Batch, Qty, MRP, "
                                                 "Expirydate) VALUES (1, 1, 'P105', 1000, 10.50, ?)",
                                                 {QDate::currentDate().addYears(2)}, "StockCode")
                             .toInt();
    ip::registerIPPrintQueries();
    // The stay's running bill as printed: the balance of its lines, added up in paise.
    const auto printed = [&] {
        QSqlQuery rows = report::NamedQueries::run(db(), QStringLiteral("SP_RptIP_BillStatus"),
                                                   {{QStringLiteral("@Companycode"), 1}, {QStringLiteral("@IPNo"), ipNo}});
        Money balance;
        while (rows.next())
            balance += Money::fromVariant(rows.value("LineBalance"));
        return balance.toString();
    };
    // The check of the books compares the ledger with the documents, and both could be wrong by
    // the same amount. The figure written in the test settles what the stay should stand at.
    const auto books = [&](const char* stay) {
        EXPECT_EQ(testing::stay::problems(db(), ipNo, ledger, year()), QStringList());
        EXPECT_EQ(testing::stay::ledgerBalance(db(), ledger).toString(), QString::fromLatin1(stay));
    };
    // Works the amounts out as a credit bill, with nothing at the counter: 52.50 less 2.50 gives a
    // net and a due of 50.00.
    const auto withDiscount = [&](pharma::PharmaSale& s, const char* discount) {
        const pharma::SaleAmounts a =
            *pharma::workOutAmounts(s.totalAmt, "Rs.", Money::fromString(QString::fromLatin1(discount)), false);
        s.disType = QStringLiteral("Rs.");
        s.disPrcnt = s.discountAmount = a.discount;
        s.netAmt = a.net;
        s.amountReceived = a.received;
        s.dueAmt = a.due;
    };
    // The saved return is handed back because a case needs its returnNo and yearCode to remove or
    // change it later. The bill has one line, so the first returnable line is the one meant.
    const auto returnOf = [&](qint32 salesCode, qint64 units) {
        pharma::SalesReturn r;
        r.remarks = QStringLiteral("RETURNED");
        r.salesCode = salesCode;
        r.salesYearCode = year();
        pharma::ReturnLine l = pharma::returnableLines(salesCode, year()).front().line;
        l.returnQty = units;
        r.lines = {l};
        pharma::Save_NewReturn(r);
        return r;
    };
    const auto discountTo = [&](const char* discount, const char* net) {
        // The function returned outlives this call, so discount and net are captured by value; the
        // rest are the test's own locals and can be taken by reference. An ASSERT that fails in
        // here leaves only this function, and the case goes on to its later checks.
        return [&, discount, net](qint32 salesCode, const pharma::SalesReturn&) {
            std::optional<pharma::PharmaSale> s = pharma::Load_Sale(salesCode, year());
            withDiscount(*s, discount);
            ASSERT_EQ(s->netAmt.toString(), net);
            ASSERT_TRUE(pharma::Update_Sale(*s, 0));
        };
    };
    // Without return 1, the 3 units of return 2 take their full 31.50 off the net of 50.00, which
    // leaves 18.50. With 1 unit left on return 1, a further 10.50 comes off, which leaves 8.00. In
    // the two discount cases all 5 units are back, so the stay owes nothing whatever the net
    // becomes.
    const struct {
        const char* name;
        std::function<void(qint32 salesCode, const pharma::SalesReturn& first)> then;
        const char *stay, *billShows;
    } cases[] = {
        {"return 1 removed", [&](qint32, const pharma::SalesReturn& first) {
             ASSERT_TRUE(pharma::Delete_Return(first.returnNo, first.yearCode));
         }, "18.50", "18.50"},
        {"return 1 changed to 1 unit", [&](qint32, const pharma::SalesReturn& first) {
             std::optional<pharma::SalesReturn> r = pharma::Load_Return(first.returnNo, first.yearCode);
             r->lines.front().returnQty = 1;
             ASSERT_TRUE(pharma::Update_Return(*r));
         }, "8.00", "8.00"},
        {"the bill's discount taken off, net 52.00", discountTo("0", "52.00"), "0.00", "0.00"},
        {"the bill's discount raised to 7.50, net 45.00", discountTo("7.50", "45.00"), "0.00", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pharma::PharmaSale s = staySale(batch, 5);
        s.totalAmt = rupees("52.50");
        withDiscount(s, "2.50");
        ASSERT_EQ(s.netAmt.toString(), "50.00");
        pharma::Save_NewSale(s, 0);
        const pharma::SalesReturn first = returnOf(s.salesCode, 2);
        // 50.00 less 2 units at 10.50. The 3 units returned next are worth 31.50, but the bill
        // stands at only 29.00, so that is all they can take off.
        books("29.00");
        returnOf(s.salesCode, 3);
        books("0.00");
        c.then(s.salesCode, first);
        books(c.stay);
        EXPECT_EQ(printed(), QString::fromLatin1(c.stay)) << "the bill status print shows what the final bill will";

        ip::FinalBill bill = gatheredBill(false);
        ip::Save_NewFinalBill(bill);
        EXPECT_EQ((bill.billAmount - bill.receivedAmt).toString(), c.billShows);
        // The same figure as before the final bill: the pharmacy's vouchers have already put these
        // amounts on the stay, and the bill's journal must not post them a second time.
        books(c.stay);
        ip::FinalBillCollection collection;
        collection.billNo = bill.billNo;
        collection.ipNo = ipNo;
        // All that is payable is collected. In the two discount cases that is 0.00, and the
        // collection is saved even so.
        collection.amountReceived = bill.billAmount - bill.receivedAmt;
        ip::Save_Collection(collection);
        books("0.00");

        clearPharmacyAndFinalBill();
    }
}

// Used to post nothing for the laboratory: before the final bill the stay's ledger lacked
// the laboratory's dues, which the final bill's journal then posted to the charges ledger.
// An invoice of 300 with 100 taken at the counter, a due receipt of 50 with a concession
// of 20, the invoice changed to 150 taken at the counter, the receipt removed, the final
// bill collected.
TEST_F(StayBooksWalkTest, ALaboratoryInvoiceOnTheStayPostsItsDuesAsItIsMadeChangedAndCollected) {
    TERVIAN_REQUIRE_ENGINE();
    const auto at = [&](qint32 code) { return testing::stay::ledgerBalance(db(), code).toString(); };
    // Takes the expected balances of the stay, the laboratory's income and cash. Debits count as
    // positive, so the income is negative; with nothing else posted to the other ledgers, the
    // three add up to zero at every stage.
    const auto books = [&](const char* stay, const char* lab, const char* cash) {
        EXPECT_EQ(testing::stay::problems(db(), ipNo, ledger, year()), QStringList());
        EXPECT_EQ(testing::stay::labLedgerProblem(db()), QString());
        EXPECT_EQ(at(ledger), stay);
        EXPECT_EQ(at(testing::stay::LabLedger), lab);
        EXPECT_EQ(at(runtime::Ledger::Cash), cash);
    };
    lab::Invoice inv = stayInvoice(true, true);
    inv.Rcvdamount = rupees("100");
    lab::saveNewInvoice(inv);
    {
        SCOPED_TRACE("invoice");
        books("200.00", "-300.00", "100.00");
    }
    const lab::DueReceipt r = dueReceiptOn(inv.InvoiceNo, rupees("200"), rupees("50"), rupees("20"));
    {
        SCOPED_TRACE("due receipt");
        // The 50 received and the 20 given off both leave the stay, 200 to 130. Only the 50 is
        // cash, and the 20 comes off the laboratory's income.
        books("130.00", "-280.00", "150.00");
    }
    std::optional<lab::Invoice> changed = lab::loadInvoice(inv.InvoiceNo);
    changed->Rcvdamount = rupees("200");  // 150 at the counter and the receipt's 50
    lab::computeAmounts(*changed);
    ASSERT_TRUE(lab::updateInvoice(*changed));
    {
        SCOPED_TRACE("invoice changed");
        // The counter's part rises from 100 to 150 while the receipt keeps its 50 and 20: 300 -
        // 150 - 70 = 80 on the stay. Losing sight of the receipt in the change would leave 150 or
        // count its money twice.
        books("80.00", "-280.00", "200.00");
    }
    ASSERT_TRUE(lab::deleteDueReceipt(r.EntryNo, r.Yearcode));
    {
        SCOPED_TRACE("due receipt removed");
        // Both parts of the receipt come back, the 50 in cash and the 20 given off, so the stay
        // owes 300 less the counter's 150 again.
        books("150.00", "-300.00", "150.00");
    }
    // What an outside laboratory pays on the stay's invoice is received on it as well; its
    // removal gives it back.
    db().exec("INSERT INTO LAB_OtherLab (OLabcode, OLabname) VALUES (5, 'CITY LABS')");
    // The invoice is marked as sent to laboratory 5 directly in the table, so that the payment
    // below, made by that laboratory, has an invoice of its own to fall on.
    db().exec("UPDATE LABInvoice SET LabCode = 5 WHERE InvoiceNo = ?", {inv.InvoiceNo});
    lab::Payment paid;
    paid.paymentDate = now().date();
    paid.labCode = 5;
    paid.labName = QStringLiteral("CITY LABS");
    paid.lines.push_back({0, inv.InvoiceNo, year(), {}, {}, {}, {}, rupees("40")});
    lab::savePayment(paid);
    {
        SCOPED_TRACE("outside laboratory's payment");
        books("110.00", "-300.00", "190.00");
    }
    ASSERT_TRUE(lab::deletePayment(paid.paymentNo, paid.paymentId));
    {
        SCOPED_TRACE("outside laboratory's payment removed");
        books("150.00", "-300.00", "150.00");
    }
    ip::FinalBill bill = gatheredBill(false);
    ip::Save_NewFinalBill(bill);
    EXPECT_EQ(bill.billAmount.toString(), "300.00");
    ip::FinalBillCollection collection;
    collection.billNo = bill.billNo;
    collection.ipNo = ipNo;
    // The bill shows 300.00 billed, of which the counter took 150.00, so the other 150.00 is
    // collected here.
    collection.amountReceived = rupees("150");
    ip::Save_Collection(collection);
    {
        SCOPED_TRACE("collected");
        books("0.00", "-300.00", "300.00");
        // This invoice has a voucher of its own, so the final bill's journal has nothing to carry
        // for it. Had the journal posted its dues again, they would show in this ledger.
        EXPECT_EQ(at(testing::stay::ChargesLedger), "0.00") << "the laboratory's dues are its own income";
    }
}

// Used to offer as owed an invoice that owed nothing: a stay's invoice whose due its final
// bill collected stayed in the dues report and the outside laboratory's payment grid (whose
// payment was then refused), and on SQLite an invoice settled to the paisa by due receipts
// kept a due of 2.8e-14, which the lists, the due search and the stay's gathering took
// for a due. Each list that offers an invoice as owed is asked, in-house (the due search,
// the dues report) and sent out (the payment grid, the dues report), and the gathering.
TEST_F(StayBooksWalkTest, AnInvoiceOwingNothingIsOfferedAsOwedByNoList) {
    TERVIAN_REQUIRE_ENGINE();
    lab::registerLabReportViews();
    db().exec("INSERT INTO LAB_OtherLab (OLabcode, OLabname) VALUES (5, 'CITY LABS')");
    // Asks each list in turn whether it offers the invoice and returns the names of those that do,
    // in the order they are asked. The results are compared with everyList, so the two orders must
    // be kept the same.
    const auto offered = [&](qint32 invoiceNo) {
        QStringList by;
        // Switches the same invoice between in-house (LabCode 0) and sent out to laboratory 5, as
        // a list may show only one of the two kinds. The invoice is set back to in-house before
        // the gathering is asked.
        const auto inHouse = [&](bool in) {
            db().exec("UPDATE LABInvoice SET LabCode = ? WHERE InvoiceNo = ?", {in ? 0 : 5, invoiceNo});
        };
        const auto inReport = [&] {
            QSqlQuery rows = report::NamedQueries::run(db(), QStringLiteral("rpt_labdueneedrecover"),
                                                       {{lab::ViewParameter::Companycode, 1},
                                                        {lab::ViewParameter::Fromdate, now().date().addDays(-30)},
                                                        {lab::ViewParameter::Todate, now().date().addDays(30)}});
            while (rows.next())
                if (rows.value("InvoiceNo").toInt() == invoiceNo)
                    return true;
            return false;
        };
        inHouse(true);
        // The search is built anew for each question, after the switch, so its list is filled from
        // the tables as they stand now. Should the list not be found, nothing is counted as
        // offered, and the comparisons with everyList fail.
        const std::unique_ptr<lab::LabPickDialog> search = lab::frmInvoicedueSearch();
        const auto* list = search->findChild<QTreeWidget*>("lvwInvoiceList");
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0).toInt() == invoiceNo)
                by << "the due search";
        if (inReport())
            by << "the dues report";
        inHouse(false);
        for (const lab::PaymentLine& line : lab::loadLabDues(5))
            if (line.invoiceNo == invoiceNo)
                by << "the payment grid";
        if (inReport())
            by << "the dues report of an invoice sent out";
        inHouse(true);
        for (const ip::FinalBillLine& line : ip::transactionLines(ipNo, ip::GatheringHost::FinalBill))
            if (line.description == ip::LabLineText + QString::number(invoiceNo))
                by << "the stay's gathering";
        return by;
    };
    const QStringList everyList{"the due search", "the dues report", "the payment grid",
                                "the dues report of an invoice sent out", "the stay's gathering"};

    // 300.00 less 7.90 at the counter, settled by due receipts of 171.10 and 121.00.
    lab::Invoice settled = stayInvoice(true, true);
    // 300.00 - 7.90 = 292.10, then less 171.10 and 121.00 comes to exactly 0.00. Added up as
    // floating point, amounts like these can leave a tiny remainder.
    settled.Rcvdamount = rupees("7.90");
    lab::saveNewInvoice(settled);
    EXPECT_EQ(offered(settled.InvoiceNo), everyList) << "a due of 292.10";
    dueReceiptOn(settled.InvoiceNo, rupees("292.10"), rupees("171.10"));
    dueReceiptOn(settled.InvoiceNo, rupees("121.00"), rupees("121.00"));
    // The comparison with 0 is made by the database on the stored value. Read through Money, a
    // remainder far below a paisa would be rounded away and not be seen.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LABInvoice WHERE InvoiceNo = ? AND BillDue = 0 AND DueAmount = 0",
                          {settled.InvoiceNo})
                  .toInt(),
              1)
        << "stored to the paisa";
    EXPECT_EQ(offered(settled.InvoiceNo), QStringList());
    // A due a hair above 0, as SQLite kept one before (PostgreSQL stores 0.00).
    db().exec("UPDATE LABInvoice SET BillDue = ?, DueAmount = ? WHERE InvoiceNo = ?",
              {2.8421709430404e-14, 2.8421709430404e-14, settled.InvoiceNo});
    // However small, the stored value is above 0, so a list that merely asks for a due greater
    // than 0 would offer the invoice again.
    EXPECT_EQ(offered(settled.InvoiceNo), QStringList());
    EXPECT_EQ(accounts::StayAccounts::unpostedLabBalance(ipNo).toString(), "0.00");

    // 300.00 less 50.00 at the counter, its due collected with the stay's final bill; and a
    // pharmacy credit bill of the stay, which the customer receipt's bill list offers.
    lab::Invoice billed = stayInvoice(true, true);
    // This due is not settled by receipts of the laboratory but by the final bill's collection,
    // the other way an invoice comes to owe nothing.
    billed.Rcvdamount = rupees("50");
    lab::saveNewInvoice(billed);
    EXPECT_EQ(offered(billed.InvoiceNo), everyList) << "a due of 250.00";
    pharma::PharmaSale sale = staySale(1, 2);
    sale.totalAmt = sale.netAmt = sale.dueAmt = rupees("21");
    pharma::Save_NewSale(sale, 0);
    // A new window for each question, since its list has to show the bills as they are after the
    // collection and not as they were before.
    const auto receiptOffers = [&] {
        pharma::frmSearchSR bills(pharma::frmSearchSR::ReceiptCaller);
        const auto* list = bills.findChild<QTreeWidget*>("lvwDetails");
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0).toInt() == sale.salesCode)
                return true;
        return false;
    };
    EXPECT_TRUE(receiptOffers()) << "a due of 21.00";
    ip::FinalBill bill = gatheredBill(false);
    ip::Save_NewFinalBill(bill);
    ip::FinalBillCollection collection;
    collection.billNo = bill.billNo;
    collection.ipNo = ipNo;
    // The stay owes 250.00 for this invoice and 21.00 for the pharmacy bill, and the first invoice
    // adds nothing, so 271.00 closes both.
    collection.amountReceived = bill.billAmount - bill.receivedAmt;
    ip::Save_Collection(collection);
    EXPECT_EQ(testing::stay::problems(db(), ipNo, ledger, year()), QStringList());
    EXPECT_EQ(testing::stay::ledgerBalance(db(), ledger).toString(), "0.00");
    // The gathering is the final bill's own, which shows the invoice as the bill collected it.
    EXPECT_EQ(offered(billed.InvoiceNo), QStringList{"the stay's gathering"});
    EXPECT_FALSE(receiptOffers()) << "the stay's pharmacy bill, collected with its final bill";
    EXPECT_EQ(offered(settled.InvoiceNo), QStringList());
}

// An invoice on the stay and its due receipt as a database upgraded from before the
// laboratory posted vouchers holds them: Vchno 0 and no voucher. Their balance used to be
// lost: the final bill's journal no longer carried it, so the stay's ledger stood short of
// its bill; a later due receipt or change posted half a voucher pair.
TEST_F(StayBooksWalkTest, AnInvoiceSavedBeforeTheStaysVouchersIsCarriedByTheFinalBillsJournal) {
    TERVIAN_REQUIRE_ENGINE();
    const auto at = [&](qint32 code) { return testing::stay::ledgerBalance(db(), code).toString(); };
    const auto books = [&](const char* stay, const char* charges) {
        EXPECT_EQ(testing::stay::problems(db(), ipNo, ledger, year()), QStringList());
        EXPECT_EQ(testing::stay::labLedgerProblem(db()), QString());
        EXPECT_EQ(testing::stay::chargesLedgerProblem(db()), QString());
        EXPECT_EQ(at(ledger), stay);
        EXPECT_EQ(at(testing::stay::ChargesLedger), charges);
        EXPECT_EQ(at(testing::stay::LabLedger), "0.00");
    };
    // Turns a document just saved into one that has no voucher: the voucher's lines go first, then
    // the voucher, then the number on the document. The assertion makes sure there was a voucher
    // to take away; otherwise the test would pass without trying anything. The table and key names
    // are put into the text because SQL cannot bind them as values.
    const auto unpost = [&](const char* table, const char* key, qint32 number) {
        const qint32 vchNo = db().scalar(QStringLiteral("SELECT Vchno FROM %1 WHERE %2 = ?").arg(table, key), {number}).toInt();
        ASSERT_GT(vchNo, 0);
        db().exec("DELETE FROM Acc_Voucherdtl WHERE Vchno = ? AND Yearcode = ?", {vchNo, year()});
        db().exec("DELETE FROM Acc_Voucher WHERE VchNo = ? AND Yearcode = ?", {vchNo, year()});
        db().exec(QStringLiteral("UPDATE %1 SET Vchno = 0 WHERE %2 = ?").arg(table, key), {number});
    };
    lab::Invoice inv = stayInvoice(true, true);
    inv.Rcvdamount = rupees("100");
    lab::saveNewInvoice(inv);
    const lab::DueReceipt r = dueReceiptOn(inv.InvoiceNo, rupees("200"), rupees("50"), rupees("20"));
    unpost("LABInvoice", "InvoiceNo", inv.InvoiceNo);
    unpost("LABDUEENTY", "EntryNo", r.EntryNo);
    {
        SCOPED_TRACE("as upgraded");
        // The invoice still has 130.00 to receive, yet the ledger is right at 0.00: while there is
        // no final bill, what unposted invoices leave owed is taken off the figure the ledger is
        // compared with.
        books("0.00", "0.00");
    }
    dueReceiptOn(inv.InvoiceNo, rupees("130"), rupees("30"));
    std::optional<lab::Invoice> changed = lab::loadInvoice(inv.InvoiceNo);
    ASSERT_TRUE(changed);
    // Only the telephone number changes. The save still goes through the invoice's posting, which
    // is the point: it must not post a voucher for an invoice that had none.
    changed->Phone = QStringLiteral("5550101");
    lab::computeAmounts(*changed);
    ASSERT_TRUE(lab::updateInvoice(*changed));
    {
        SCOPED_TRACE("a due receipt and a change after the upgrade");
        books("0.00", "0.00");
        EXPECT_EQ(db().scalar("SELECT COALESCE(Vchno, 0) FROM LABInvoice WHERE InvoiceNo = ?", {inv.InvoiceNo}).toInt(), 0);
    }
    // 300 less 100 at the counter, 50 and 30 received and 20 given off: 100 owed.
    ip::FinalBill bill = gatheredBill(false);
    ip::Save_NewFinalBill(bill);
    {
        SCOPED_TRACE("final bill");
        // The 100.00 still owed reaches the stay with the final bill's journal and is earned in
        // the charges ledger. The laboratory's income stays at 0.00, as books() checks each time.
        books("100.00", "-100.00");
    }
    // A bill made before the upgrade has its journal posted again when it is changed.
    std::optional<ip::FinalBill> again = ip::Load_FinalBill(bill.billNo, ipNo);
    ASSERT_TRUE(again);
    // Saving the bill again unchanged must replace its journal and not add to it: the balances
    // below would be 200.00 and -200.00 if it were posted twice.
    ASSERT_TRUE(ip::Update_FinalBill(*again));
    {
        SCOPED_TRACE("final bill changed");
        books("100.00", "-100.00");
    }
    ip::FinalBillCollection collection;
    collection.billNo = bill.billNo;
    collection.ipNo = ipNo;
    collection.amountReceived = rupees("100");
    ip::Save_Collection(collection);
    {
        SCOPED_TRACE("collected");
        books("0.00", "-100.00");
    }
}

// Used to refuse these amounts and lines in words that named no field and left the
// focus where it was: each refusal now names its line or box, the window's own control,
// which takes the focus as the window tells it.
TEST_F(StayBooksWalkTest, ARefusedAmountOrLineIsToldAtItsFieldInTheWindow) {
    TERVIAN_REQUIRE_ENGINE();
    // Returns the refusal's words and the name of its field. A save that goes through gives
    // "saved" and no field, so even a case that expects no particular words fails on the field.
    const auto refusedAt = [](const std::function<void()>& save) -> std::pair<QString, QString> {
        try {
            save();
        } catch (const db::SaveRefused& refused) {
            return {refused.text(), refused.field()};
        }
        return {QStringLiteral("saved"), QString()};
    };
    // 2 x 10.50 and 1 x 45.00 make 66.00. The bill is saved because the return case needs
    // something to return on, and the final bill gathered below then has 66.00 to collect.
    pharma::PharmaSale sale = staySale(1, 2);
    sale.lines.push_back(saleLine(2, 1));
    sale.totalAmt = sale.netAmt = sale.dueAmt = rupees("66");
    pharma::Save_NewSale(sale, 0);

    ip::FinalBill bill = gatheredBill(false);

    // The windows are not used to save; they are there to be searched for the control each refusal
    // names. A control renamed in a window without its refusal being changed is found this way.
    pharma::frmSales saleWindow;
    pharma::frmSalesReturn returnWindow;
    ip::frmIPFinalBill billWindow;
    ip::frmIPFinalBillCollection collectionWindow;
    ip::frmIPFinalBillDue dueWindow;
    // An empty text leaves the wording open, as every text starts with it. The field is compared
    // in full in each case.
    const struct {
        const char* name;
        std::function<void()> save;
        QWidget* window;
        const char *text, *field;
    } cases[] = {
        {"a sale's line not its price times its units",
         [&] {
             pharma::PharmaSale s = sale;
             // The line is 5.00 short of its 45.00, but total, net and due are changed to agree
             // with it (21 + 40 = 61). The line itself is thus the one thing left to refuse, and
             // so it goes in the next cases: the other amounts are kept in step with the wrong
             // one.
             s.lines[1].amount = rupees("40");
             s.totalAmt = s.netAmt = s.dueAmt = rupees("61");
             pharma::Save_NewSale(s, 0);
         },
         &saleWindow, "Line 2: ", "Spr_SBill"},
        {"a sale's line of no units",
         [&] {
             pharma::PharmaSale s = sale;
             s.lines[0].qty = 0;
             s.lines[0].amount = Money();
             s.totalAmt = s.netAmt = s.dueAmt = rupees("45");
             pharma::Save_NewSale(s, 0);
         },
         &saleWindow, "Line 1: the quantity", "Spr_SBill"},
        {"a sale's discount below 0",
         [&] {
             pharma::PharmaSale s = sale;
             s.discountAmount = rupees("-5");
             s.netAmt = s.dueAmt = rupees("71");
             pharma::Save_NewSale(s, 0);
         },
         &saleWindow, "", "Txt_Dis_Per"},
        {"a sale's tender below 0",
         [&] {
             pharma::PharmaSale s = sale;
             s.salesType = QStringLiteral("Cash");
             s.amountReceived = rupees("-10");
             s.dueAmt = rupees("76");
             pharma::Save_NewSale(s, 0);
         },
         &saleWindow, "", "Txt_Ten_Amt"},
        {"a return's line below 0",
         [&] {
             pharma::SalesReturn r;
             r.salesCode = sale.salesCode;
             r.salesYearCode = year();
             for (const pharma::ReturnableLine& b : pharma::returnableLines(sale.salesCode, year())) {
                 pharma::ReturnLine l = b.line;
                 l.returnQty = r.lines.empty() ? 1 : -1;
                 r.lines.push_back(l);
             }
             pharma::Save_NewReturn(r);
         },
         &returnWindow, "Line 2: the return quantity", "spDetails"},
        {"a final bill's typed row below 0",
         [&] {
             ip::FinalBill b = bill;
             ip::FinalBillLine typed;
             typed.transDate = now();
             typed.description = QStringLiteral("PHYSIOTHERAPY");
             typed.amountDue = rupees("-200");
             typed.kind = 7;
             b.lines.push_back(typed);
             ip::Save_NewFinalBill(b);
         },
         &billWindow, "", "sprDetails"},
        {"a collection's discount above the payable",
         [&] {
             ip::FinalBill b = bill;
             // This final bill is really stored; only the collection after it is refused, 500.00
             // being more than the 66.00 payable. The next case builds on the bill left here, so
             // the two must stay in this order.
             ip::Save_NewFinalBill(b);
             ip::FinalBillCollection c;
             c.billNo = b.billNo;
             c.ipNo = ipNo;
             c.discount = rupees("500");
             ip::Save_Collection(c);
         },
         &collectionWindow, "Discount should not be greater", "txtDiscountAmt"},
        {"a due entry above the due",
         [&] {
             ip::FinalBillCollection c;
             // The bill of the case before, still without a collection. Collecting it with no
             // money and no discount leaves the whole 66.00 due, which the entry of 500.00 then
             // exceeds.
             c.billNo = liveBill();
             c.ipNo = ipNo;
             ip::Save_Collection(c);
             ip::DueEntry e;
             e.billNo = c.billNo;
             e.ipNo = ipNo;
             e.amount = rupees("500");
             ip::Save_DueEntry(e);
         },
         &dueWindow, "Received amount should not be greater", "txtAmtRec"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [text, field] = refusedAt(c.save);
        EXPECT_TRUE(text.startsWith(QLatin1String(c.text))) << text.toStdString();
        EXPECT_EQ(field, QLatin1String(c.field));
        // The window's own control of that name, which its telling of the refusal focuses.
        QWidget* control = c.window->findChild<QWidget*>(field);
        EXPECT_NE(control, nullptr) << "no control " << c.field << " in the window";
        // Goes the way a window does when a save is refused: the field's name has to lead to the
        // very control found above, as that is the one given the focus.
        const masters::SaveResult told =
            masters::SaveResult::from(db::SaveOutcome::refused(text, field), *c.window);
        EXPECT_EQ(told.field(), control);
    }
}

// A class of its own for the seeds, so that the single tests above stay plain TEST_F cases and run
// once, not once for each seed.
class StayBooksWalk : public StayBooksWalkTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(StayBooksWalk, KeepsTheStaysLedgerEqualToItsFinalBill) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_TRUE(run(GetParam(), 400));
    // A walk whose stays are never settled would keep its books and yet say nothing about a ledger
    // closing. If a change to the steps makes a seed miss every discharge, it fails here.
    EXPECT_GT(stays_, 0) << "no stay was settled and discharged";
}

// The seeds are set, so a run can be repeated: a failure names its seed and step, and the same
// seed walks the same way again as long as the steps and their draws stay as they are.
INSTANTIATE_TEST_SUITE_P(Seeds, StayBooksWalk, ::testing::Values(7u, 111u, 2026u, 4242u, 90210u));

}  // namespace
}  // namespace tervian
