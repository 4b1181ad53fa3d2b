// Random sequences of the pharmacy's documents through their records code: sales (cash,
// credit and in-patient), receipts, sales returns (against a bill and without one),
// purchases (cash and credit), supplier payments and purchase returns, each saved, changed
// and removed, refusals included, and the stay's final bill made and cancelled. A sale's
// change takes any field its window lets a user change (units, lines, type, payer, the
// discount, the tender, the doctor) and its lines' prices besides; a receipt's its amount
// and its bill. After every step the stock, the returns, what was paid and the books are
// worked out again from the document tables alone and compared with what the records
// left, and each rule of the sales documents (docs/forms.md) is checked; a refused step
// must leave every table as it was.
//
// A failure names the seed, the step and the steps so far: run the seed again with the
// same steps to see it.

#include "programs/pharmacy/accounts/PaymentRecords.h"
#include "programs/pharmacy/accounts/ReceiptRecords.h"
#include "programs/pharmacy/accounts/tests/PaymentFixture.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "programs/pharmacy/purchases/PurchaseReturnRecords.h"
#include "programs/pharmacy/returns/ReturnRecords.h"
#include "programs/pharmacy/returns/ReturnWithoutBill.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/tests/SalesDocumentsFixture.h"
#include "programs/pharmacy/tests/property/PharmacyBooks.h"
#include "programs/pharmacy/tests/property/SequenceRun.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace tervian::pharma {
namespace {

using db::Money;
using testing::rupees;

constexpr qint16 Year = 24;
constexpr qint32 BankLedger = 60;  // the payment fixture's bank 1

using books::BatchKey;

// The tables the documents write: a refused step leaves each of them as it was.
const char* const DocumentTables[] = {
    "Phtr_Sales",          "Phtr_SalesDtl",          "Phtr_SalesReturnMaster",    "Phtr_SalesReturnDetail",
    "Phtr_ReceiptMaster",  "Phtr_ReceiptDetail",     "Phtr_PurchaseMaster",       "Phtr_PurchaseDetail",
    "Phtr_Paymentmaster",  "Phtr_PaymentDetail",     "Phtr_PurchaseReturnMaster", "Phtr_PurchaseReturnDetail",
    "Phtr_Stock",          "tmp_stock",              "Acc_Voucher",               "Acc_Voucherdtl"};

class DocumentSequencesTest : public testing::PaymentTest, protected sequences::Chances {
protected:
    void SetUp() override {
        PaymentTest::SetUp();
        if (IsSkipped())
            return;
        // The opening stock, every batch of supplier 1, whole rupees so that a bill's net
        // is its total and a return of all of it its net.
        batches_ = {batch(Paracetamol, "P1", 40), batch(Paracetamol, "P2", 30), batch(Cough, "C1", 25, "40.00")};
        opening_ = books::batchUnits(db());
    }

    // One run of the seed; false when a check failed (reported with the steps).
    bool run(unsigned seed, int steps);

private:
    std::vector<qint32> batches_;
    std::map<BatchKey, qint64> opening_;
    QStringList log_;
    int invoices_ = 0;
    // The stay's documents as its final bill found them; empty while it has none.
    QString stayAtFinalBill_;


    qint32 anyOf(const QString& sql) { return Chances::anyOf(db(), sql); }
    qint32 anyBill() { return anyOf("SELECT SalesCode FROM Phtr_Sales WHERE Active = 1 ORDER BY SalesCode"); }
    qint32 anyPurchase() {
        return anyOf("SELECT Purchaseno FROM Phtr_PurchaseMaster WHERE Activeflag = 1 ORDER BY Purchaseno");
    }

    QString snapshot();
    QStringList problems();
    QString stayDocuments();

    // The steps; each says what it did ("refused: ..." for a refusal).
    QString newSale();
    QString changeSale();
    QString newReturn();
    QString changeReturn();
    QString newReceipt();
    QString changeReceipt();
    QString newPurchase();
    QString changePurchase();
    QString newPayment();
    QString changePayment();
    QString newPurchaseReturn();
    QString changePurchaseReturn();
    QString removal();
    QString stayFinalBill();

    // Works a bill's amounts out from its lines as the window does: the discount entered
    // (an amount, or with disType "%" a rate in disPrcnt) off the total, none when it is no
    // valid one; a cash bill paid the tender given (in full without one), a credit bill
    // all due.
    static void workOut(PharmaSale& sale, std::optional<Money> tendered = std::nullopt) {
        sale.totalAmt = Money();
        for (SaleLine& l : sale.lines) {
            l.amount = l.mrp.timesUnits(l.qty).value_or(Money());
            l.vatAmount = vatOf(l.amount, l.vat);
            sale.totalAmt += l.amount;
        }
        const bool cash = sale.salesType == QLatin1String("Cash");
        const bool percent = sale.disType.trimmed() == QLatin1String("%");
        const Money entry = percent ? sale.disPrcnt : sale.discountAmount;
        std::optional<SaleAmounts> a = workOutAmounts(sale.totalAmt, sale.disType, entry, cash, tendered);
        if (!a) {
            sale.disType = QStringLiteral("Rs.");
            a = workOutAmounts(sale.totalAmt, sale.disType, Money(), cash, tendered);
        }
        sale.discountAmount = a->discount;
        sale.disPrcnt = a->discount.isZero() ? Money() : percent ? entry : a->discount;
        sale.netAmt = a->net;
        sale.amountReceived = a->received;
        sale.dueAmt = a->due;
    }
    // A discount as the window takes it: none, an amount, or a rate.
    void anyDiscount(PharmaSale& sale) {
        switch (below(3)) {
        case 0:
            sale.disType = QStringLiteral("Rs.");
            sale.discountAmount = sale.disPrcnt = Money();
            break;
        case 1:
            sale.disType = QStringLiteral("Rs.");
            sale.discountAmount = sale.disPrcnt = Money::fromPaise(100 * between(1, 30));
            break;
        default:
            sale.disType = QStringLiteral("%");
            sale.disPrcnt = Money::fromPaise(250 * between(1, 6));
            break;
        }
    }
    static QString discountText(const PharmaSale& s) {
        return s.discountAmount.isZero() ? QStringLiteral("no discount")
                                         : QStringLiteral("discount %1%2").arg(s.disPrcnt.toString(), s.disType);
    }
    static QString linesText(const std::vector<SaleLine>& lines) {
        QStringList out;
        for (const SaleLine& l : lines)
            out << QStringLiteral("s%1x%2").arg(l.stockCode).arg(l.qty);
        return out.join(' ');
    }
    PurchaseLine purchaseLine() {
        static const BatchKind Kinds[] = {{Paracetamol, "P1", 10, "60", "100", "5"},
                                          {Paracetamol, "P2", 10, "55", "100", "5"},
                                          {Paracetamol, "P3", 10, "50", "100", "5"},
                                          {Cough, "C1", 0, "25", "40", "0"},
                                          {Cough, "C2", 0, "24", "40", "0"}};
        return purchaseLineOf(Kinds, [](const char* usual, const char*) { return rupees(usual); });
    }
};

// Every row of the document tables, so that a refused step can be shown to have left
// them as they were.
QString DocumentSequencesTest::snapshot() { return sequences::tablesSnapshot(db(), DocumentTables); }

// What the documents say against what the records left (books::problems), and the
// stay's documents as its final bill found them.
QStringList DocumentSequencesTest::problems() {
    QStringList out = books::problems(db(), opening_, {AdmissionLedger, BankLedger, SupplierLedger});
    // The stay's documents stand as its final bill counted them while it lives.
    if (!stayAtFinalBill_.isEmpty() && stayDocuments() != stayAtFinalBill_)
        out << QStringLiteral("the stay's documents changed under its final bill:\n%1\nnow\n%2")
                   .arg(stayAtFinalBill_, stayDocuments());
    return out;
}

// The stay's bills with their lines, the receipts' amounts on them and their returns.
QString DocumentSequencesTest::stayDocuments() {
    const QString ofStay = QStringLiteral(" JOIN Phtr_Sales s ON s.Companycode = x.Companycode AND s.Yearcode = %1 AND "
                                          "s.SalesCode = x.%2 WHERE s.Patienttype = 'IP' AND s.IPno = ?");
    QStringList out;
    for (const QString& sql :
         {QStringLiteral("SELECT s.SalesCode, s.NetAmt, s.AmountReceived, s.DueReceived, s.Active FROM Phtr_Sales s WHERE "
                         "s.Patienttype = 'IP' AND s.IPno = ?"),
          QStringLiteral("SELECT x.SalesCode, x.StockCode, x.Qty, x.MRP FROM Phtr_SalesDtl x") +
              ofStay.arg(QStringLiteral("x.Yearcode"), QStringLiteral("SalesCode")),
          QStringLiteral("SELECT x.Receiptno, x.Salescode, x.AmountReceived FROM Phtr_ReceiptDetail x") +
              ofStay.arg(QStringLiteral("x.SalesRefYearCode"), QStringLiteral("Salescode")),
          QStringLiteral("SELECT x.Returnno, x.Salescode, x.Returnvalue, x.Refundvalue, x.Activeflag FROM "
                         "Phtr_SalesReturnMaster x") +
              ofStay.arg(QStringLiteral("x.SalesRefYearCode"), QStringLiteral("Salescode"))}) {
        QSqlQuery rows = db().exec(sql, {ipNo});
        out << sequences::sortedRows(rows).join(' ');
    }
    return out.join('\n');
}

QString DocumentSequencesTest::newSale() {
    std::vector<SaleLine> lines;
    const int count = between(1, 2);
    for (int i = 0; i < count; ++i) {
        const qint32 stockCode =
            chance(80) ? anyElement(batches_)
                       : anyOf("SELECT StockCode FROM Phtr_Stock ORDER BY StockCode");
        lines.push_back(line(stockCode, between(1, 12)));
    }
    PharmaSale s = cashBill(lines);
    const int kind = below(10);
    if (kind >= 6)
        s.salesType = QStringLiteral("Credit");
    if (kind == 9 || kind == 5) {
        s.patientType = QStringLiteral("IP");
        s.ipNo = ipNo;
        s.patientCode = 21;
    }
    if (chance(35))
        anyDiscount(s);
    workOut(s);
    // A cash bill tendered less than its net leaves the rest due.
    if (s.salesType == QLatin1String("Cash") && chance(20))
        workOut(s, Money::fromPaise(100 * between(0, int(s.netAmt.paise() / 100))));
    const QString what = QStringLiteral("new %1 %2 sale %3, %4, received %5")
                             .arg(s.patientType, s.salesType, linesText(s.lines), discountText(s),
                                  s.amountReceived.toString());
    Save_NewSale(s, 0);
    return what + QStringLiteral(" -> bill %1").arg(s.salesCode);
}

QString DocumentSequencesTest::changeSale() {
    const qint32 code = anyBill();
    if (code == 0)
        return newSale();
    PharmaSale s = *Load_Sale(code, Year);
    QString what;
    // What was received stays unless the tender changes; a net below it gives change.
    std::optional<Money> tendered;
    if (s.salesType == QLatin1String("Cash"))
        tendered = s.amountReceived;
    switch (below(10)) {
    case 0:
    case 1: {
        SaleLine& l = anyElement(s.lines);
        l.qty = between(1, int(l.qty) + 3);
        what = QStringLiteral("change bill %1 to %2").arg(code).arg(linesText(s.lines));
        break;
    }
    case 4: {
        // A line's price, which only the records could be given.
        SaleLine& l = anyElement(s.lines);
        l.mrp = Money::fromPaise(100 * between(1, 45));
        what = QStringLiteral("change bill %1: s%2 at %3").arg(code).arg(l.stockCode).arg(l.mrp.toString());
        break;
    }
    case 5:
        anyDiscount(s);
        what = QStringLiteral("change bill %1: %2").arg(code).arg(discountText(s));
        break;
    case 6:
        if (s.salesType == QLatin1String("Cash")) {
            workOut(s);
            tendered = Money::fromPaise(100 * between(0, int(s.netAmt.paise() / 100) + 5));
            what = QStringLiteral("change bill %1: tendered %2").arg(code).arg(tendered->toString());
        } else {
            what = QStringLiteral("change bill %1: as it was").arg(code);
        }
        break;
    case 7:
        // The payer: a walk-in bill made the stay's, the stay's a walk-in's.
        if (s.isInPatient()) {
            s.patientType = QStringLiteral("General");
            s.ipNo.clear();
            s.patientCode = 0;
        } else {
            s.patientType = QStringLiteral("IP");
            s.ipNo = ipNo;
            s.patientCode = 21;
        }
        what = QStringLiteral("change bill %1 to %2").arg(code).arg(s.patientType);
        break;
    case 8:
        s.doctorName = QStringLiteral("DR %1").arg(below(100));
        what = QStringLiteral("change bill %1: %2").arg(code).arg(s.doctorName);
        break;
    case 2:
        if (s.lines.size() > 1) {
            s.lines.erase(s.lines.begin() + below(int(s.lines.size())));
            what = QStringLiteral("change bill %1 to %2 (a line removed)").arg(code).arg(linesText(s.lines));
        } else {
            s.lines.push_back(line(anyElement(batches_), between(1, 4)));
            what = QStringLiteral("change bill %1 to %2 (a line added)").arg(code).arg(linesText(s.lines));
        }
        break;
    default:
        s.salesType = s.salesType == QLatin1String("Cash") ? QStringLiteral("Credit") : QStringLiteral("Cash");
        tendered.reset();
        what = QStringLiteral("change bill %1 to %2").arg(code).arg(s.salesType);
        break;
    }
    workOut(s, s.salesType == QLatin1String("Cash") ? tendered : std::nullopt);
    return changed(Update_Sale(s, 0), what);
}

QString DocumentSequencesTest::newReturn() {
    SalesReturn r;
    r.remarks = QStringLiteral("RETURNED");
    const qint32 code = chance(85) ? anyBill() : 0;
    if (code == 0) {
        // Without a bill: units of a batch at its price, the value as given.
        const SaleLine sold = line(anyElement(batches_), between(1, 3));
        const ReturnLine l = testing::returnedLine(sold);
        r.lines.push_back(l);
        r.returnValue = sold.amount;
        Save_NewReturn(r);
        return QStringLiteral("new return without a bill s%1x%2 -> return %3").arg(l.stockCode).arg(l.returnQty).arg(r.returnNo);
    }
    r.salesCode = code;
    r.salesYearCode = Year;
    QStringList asked;
    for (const ReturnableLine& b : returnableLines(code, Year)) {
        ReturnLine l = b.line;
        l.returnQty = chance(60) ? between(0, int(b.balance()) + (chance(15) ? 2 : 0)) : 0;
        asked << QString::number(l.returnQty);
        r.lines.push_back(l);
    }
    const QString what = QStringLiteral("new return on bill %1 of %2").arg(code).arg(asked.join(' '));
    Save_NewReturn(r);
    return what + QStringLiteral(" -> return %1").arg(r.returnNo);
}

QString DocumentSequencesTest::changeReturn() {
    const qint32 no = anyOf("SELECT Returnno FROM Phtr_SalesReturnMaster WHERE Activeflag = 1 ORDER BY Returnno");
    if (no == 0)
        return newReturn();
    SalesReturn r = *Load_Return(no, Year);
    ReturnLine& l = anyElement(r.lines);
    l.returnQty = between(0, int(l.returnQty) + 3);
    if (!r.againstBill())
        r.returnValue = l.mrp.timesUnits(l.returnQty).value_or(Money());
    const QString what = QStringLiteral("change return %1: s%2 to %3").arg(no).arg(l.stockCode).arg(l.returnQty);
    return changed(Update_Return(r), what);
}

QString DocumentSequencesTest::newReceipt() {
    const qint32 code = anyBill();
    if (code == 0)
        return newSale();
    const std::optional<ReceiptBill> bill = Load_ReceiptBill(code, Year);
    const qint64 open = bill ? bill->balance.paise() / 100 : 0;
    PharmaReceipt r;
    r.remarks = QStringLiteral("PAID LATER");
    if (chance(25)) {
        r.payMode = ChequeMode;
        r.bankCode = 1;
        r.chequeNo = QStringLiteral("004512");
        r.debitLedgerCode = receiptDebitLedger(r.payMode, r.bankCode);
    }
    const Money amount = Money::fromPaise(100 * between(1, int(std::max<qint64>(open, 1)) + (chance(15) ? 5 : 0)));
    r.lines.push_back({code, Year, amount});
    const QString what = QStringLiteral("new %1 receipt of %2 on bill %3").arg(r.payMode, amount.toString()).arg(code);
    Save_NewReceipt(r);
    return what + QStringLiteral(" -> receipt %1").arg(r.receiptNo);
}

QString DocumentSequencesTest::changeReceipt() {
    const qint32 no = anyOf("SELECT Receiptno FROM Phtr_ReceiptMaster WHERE Activeflag = 1 ORDER BY Receiptno");
    if (no == 0)
        return newReceipt();
    PharmaReceipt r = *Load_Receipt(no, Year);
    r.debitLedgerCode = receiptDebitLedger(r.payMode, r.bankCode);  // as the window asks it before a save
    ReceiptLine& l = r.lines.front();
    if (chance(30)) {
        // Moved to another bill.
        const qint32 other = anyBill();
        const std::optional<ReceiptBill> bill = other ? Load_ReceiptBill(other, Year) : std::nullopt;
        const qint64 open = bill ? bill->balance.paise() / 100 : 0;
        l.salesCode = other;
        l.amountReceived = Money::fromPaise(100 * between(1, int(std::max<qint64>(open, 1)) + (chance(15) ? 5 : 0)));
        const QString what =
            QStringLiteral("move receipt %1 to bill %2, %3").arg(no).arg(other).arg(l.amountReceived.toString());
        return changed(Update_Receipt(r), what);
    }
    l.amountReceived = Money::fromPaise(100 * between(0, int(l.amountReceived.paise() / 100) + 20));
    const QString what = QStringLiteral("change receipt %1 to %2").arg(no).arg(l.amountReceived.toString());
    return changed(Update_Receipt(r), what);
}

QString DocumentSequencesTest::newPurchase() {
    Purchase p;
    p.paymentType = chance(35) ? QStringLiteral("Cash") : QStringLiteral("Credit");
    p.supplierCode = Supplier;
    p.invoiceNo = QStringLiteral("INV-%1").arg(++invoices_);
    p.invoiceDate = p.dueDate = QDate::currentDate();
    p.discountOption = DiscountAmount;
    p.discount = chance(30) ? rupees("10") : Money();
    p.otherCharges = chance(30) ? rupees("5") : Money();
    p.remarks = QStringLiteral("NEW LOT");
    QStringList shown;
    for (int i = between(1, 2); i > 0; --i) {
        p.lines.push_back(purchaseLine());
        shown << QStringLiteral("%1/%2x%3+%4").arg(p.lines.back().itemCode).arg(p.lines.back().batch)
                     .arg(p.lines.back().receivedQty).arg(p.lines.back().freeQty);
    }
    const QString what = QStringLiteral("new %1 purchase %2").arg(p.paymentType, shown.join(' '));
    Save_NewPurchase(p);
    return what + QStringLiteral(" -> purchase %1 net %2").arg(p.purchaseNo).arg(p.netAmount.toString());
}

QString DocumentSequencesTest::changePurchase() {
    const qint32 no = anyPurchase();
    if (no == 0)
        return newPurchase();
    Purchase p = *Load_Purchase(no, 1, Year);
    QString what;
    switch (below(5)) {
    case 0:
    case 1: {
        PurchaseLine& l = anyElement(p.lines);
        l.receivedQty = between(1, 8);
        what = QStringLiteral("change purchase %1: line %2 to %3 packs").arg(no).arg(l.sno).arg(l.receivedQty);
        break;
    }
    case 2:
        if (p.lines.size() > 1) {
            const int at = below(int(p.lines.size()));
            what = QStringLiteral("change purchase %1: line %2 removed").arg(no).arg(p.lines[std::size_t(at)].sno);
            p.lines.erase(p.lines.begin() + at);
        } else {
            p.lines.push_back(purchaseLine());
            what = QStringLiteral("change purchase %1: %2/%3x%4 added")
                       .arg(no)
                       .arg(p.lines.back().itemCode)
                       .arg(p.lines.back().batch)
                       .arg(p.lines.back().receivedQty);
        }
        break;
    case 3:
        p.paymentType = p.isCash() ? QStringLiteral("Credit") : QStringLiteral("Cash");
        what = QStringLiteral("change purchase %1 to %2").arg(no).arg(p.paymentType);
        break;
    default:
        p.otherCharges = Money::fromPaise(100 * between(0, 20));
        what = QStringLiteral("change purchase %1: other charges %2").arg(no).arg(p.otherCharges.toString());
        break;
    }
    if (!Update_Purchase(p))
        return what + QStringLiteral(" -> false");
    return what + QStringLiteral(" -> net %1").arg(p.netAmount.toString());
}

QString DocumentSequencesTest::newPayment() {
    SupplierPayment p = paying({}, chance(25) ? PayMode::Cheque : PayMode::Cash, 0);
    if (p.isCheque())
        p.bankCode = Bank;
    if (p.lines.empty())
        return newPurchase();
    PaymentBill& b = anyElement(p.lines);
    const qint64 open = std::max<qint64>(b.balance().paise() / 100, 1);
    b.amount = Money::fromPaise(100 * between(1, int(open) + (chance(15) ? 5 : 0)));
    const QString what = QStringLiteral("new payment of %1 on purchase %2").arg(b.amount.toString()).arg(b.billNo);
    Save_NewPayment(p);
    return what + QStringLiteral(" -> payment %1").arg(p.paymentNo);
}

QString DocumentSequencesTest::changePayment() {
    const qint32 no = anyOf("SELECT Paymentno FROM Phtr_Paymentmaster WHERE Activeflag = 1 ORDER BY Paymentno");
    if (no == 0)
        return newPayment();
    SupplierPayment p = *Load_Payment(no);
    std::vector<PaymentBill*> paid;
    for (PaymentBill& b : p.lines)
        if (b.amount > Money())
            paid.push_back(&b);
    PaymentBill& b = paid.empty() ? p.lines.front() : *anyElement(paid);
    b.amount = Money::fromPaise(100 * between(0, int(b.amount.paise() / 100) + 30));
    const QString what = QStringLiteral("change payment %1: purchase %2 to %3").arg(no).arg(b.billNo).arg(b.amount.toString());
    return changed(Update_Payment(p), what);
}

QString DocumentSequencesTest::newPurchaseReturn() {
    const qint32 no = anyPurchase();
    if (no == 0)
        return newPurchase();
    const std::optional<ReturnedPurchase> bought = Load_ReturnedPurchase(no, Year);
    PurchaseReturn r;
    r.purchaseNo = no;
    r.purchaseYearCode = Year;
    r.lines = bought->lines;
    countReturned(r.lines, no, Year);
    PurchaseReturnLine& l = anyElement(r.lines);
    l.returnQty = between(1, int(std::max<qint64>(l.limit(), 1)) + (chance(15) ? 3 : 0));
    const QString what = QStringLiteral("new return of purchase %1: line %2 %3 units").arg(no).arg(l.sno).arg(l.returnQty);
    Save_NewPurchaseReturn(r);
    return what + QStringLiteral(" -> purchase return %1").arg(r.returnNo);
}

QString DocumentSequencesTest::changePurchaseReturn() {
    const qint32 no = anyOf("SELECT Returnno FROM Phtr_PurchaseReturnMaster WHERE Activeflag = 1 ORDER BY Returnno");
    if (no == 0)
        return newPurchaseReturn();
    PurchaseReturn r = *Load_PurchaseReturn(no, Year);
    PurchaseReturnLine& l = anyElement(r.lines);
    l.returnQty = between(0, int(l.returnQty) + 12);
    const QString what = QStringLiteral("change purchase return %1: line %2 to %3").arg(no).arg(l.sno).arg(l.returnQty);
    return changed(Update_PurchaseReturn(r), what);
}

// Removes a document of any kind, whatever stands on it: the records refuse a bill with
// receipts or returns, a purchase with returns or payments.
QString DocumentSequencesTest::removal() {
    const struct {
        const char* kind;
        const char* list;
        std::function<bool(qint32)> remove;
    } Kinds[] = {
        {"bill", "SELECT SalesCode FROM Phtr_Sales WHERE Active = 1 ORDER BY SalesCode",
         [](qint32 n) { return Delete_Sale(n, Year); }},
        {"return", "SELECT Returnno FROM Phtr_SalesReturnMaster WHERE Activeflag = 1 ORDER BY Returnno",
         [](qint32 n) { return Delete_Return(n, Year); }},
        {"receipt", "SELECT Receiptno FROM Phtr_ReceiptMaster WHERE Activeflag = 1 ORDER BY Receiptno",
         [](qint32 n) { return Delete_Receipt(n, Year); }},
        {"purchase", "SELECT Purchaseno FROM Phtr_PurchaseMaster WHERE Activeflag = 1 ORDER BY Purchaseno",
         [](qint32 n) { return Delete_Purchase(n, 1, Year); }},
        {"payment", "SELECT Paymentno FROM Phtr_Paymentmaster WHERE Activeflag = 1 ORDER BY Paymentno",
         [](qint32 n) { return Delete_Payment(n); }},
        {"purchase return", "SELECT Returnno FROM Phtr_PurchaseReturnMaster WHERE Activeflag = 1 ORDER BY Returnno",
         [](qint32 n) { return Delete_PurchaseReturn(n, Year); }},
    };
    const auto& k = Kinds[below(6)];
    const qint32 no = anyOf(QString::fromLatin1(k.list));
    if (no == 0)
        return newSale();
    const QString what = QStringLiteral("remove %1 %2").arg(QLatin1String(k.kind)).arg(no);
    return changed(k.remove(no), what);
}

// The stay's final bill made (the documents it counted noted) or, once made, cancelled.
QString DocumentSequencesTest::stayFinalBill() {
    if (stayAtFinalBill_.isEmpty()) {
        db().exec("INSERT INTO IP_FinalBill (Companycode, Yearcode, Billno, IPno, Activeflag) VALUES (1, 24, 1, ?, 1)",
                  {ipNo});
        stayAtFinalBill_ = stayDocuments();
        return QStringLiteral("the stay's final bill made");
    }
    db().exec("DELETE FROM IP_FinalBill");
    stayAtFinalBill_.clear();
    return QStringLiteral("the stay's final bill cancelled");
}

bool DocumentSequencesTest::run(unsigned seed, int steps) {
    random_.seed(seed);
    log_.clear();
    stayAtFinalBill_.clear();
    // Weighted: the new documents most, then their changes and the removals.
    auto step = [this](QString (DocumentSequencesTest::*member)()) {
        return [this, member] { return (this->*member)(); };
    };
    const sequences::SequenceStep Steps[] = {
        {step(&DocumentSequencesTest::newSale), 14},          {step(&DocumentSequencesTest::changeSale), 8},
        {step(&DocumentSequencesTest::newReturn), 8},         {step(&DocumentSequencesTest::changeReturn), 5},
        {step(&DocumentSequencesTest::newReceipt), 7},        {step(&DocumentSequencesTest::changeReceipt), 4},
        {step(&DocumentSequencesTest::newPurchase), 10},      {step(&DocumentSequencesTest::changePurchase), 7},
        {step(&DocumentSequencesTest::newPayment), 7},        {step(&DocumentSequencesTest::changePayment), 4},
        {step(&DocumentSequencesTest::newPurchaseReturn), 7}, {step(&DocumentSequencesTest::changePurchaseReturn), 4},
        {step(&DocumentSequencesTest::removal), 10},          {step(&DocumentSequencesTest::stayFinalBill), 2},
    };
    return sequences::runSequence(seed, steps, Steps, [this](int n) { return below(n); }, [this] { return problems(); },
                                [this] { return snapshot(); }, log_);
}

// Each seed on a fresh database of the fixture's, so that a failure replays from its seed.
class DocumentSequences : public DocumentSequencesTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(DocumentSequences, KeepStockReturnsPaymentsAndBooksEqualToTheDocuments) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_TRUE(run(GetParam(), 220));
}

INSTANTIATE_TEST_SUITE_P(Seeds, DocumentSequences, ::testing::Values(1u, 7u, 69u, 2024u, 31337u));

}  // namespace
}  // namespace tervian::pharma
