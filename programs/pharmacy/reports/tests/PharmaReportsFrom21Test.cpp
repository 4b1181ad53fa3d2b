// The return, expiry, reorder, payables, movement, ledger and profit reports, run from the
// report form: the values each template receives by exact name and the preview over one
// small pharmacy whose figures are worked out by hand.

#include "programs/pharmacy/reports/frmPharmaReports.h"

#include "platform/report/Report.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "testing/FormDriver.h"
#include "testing/ReportForms.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QDateTime>

using namespace tervian;
using namespace tervian::pharma;
namespace tt = tervian::testing;

namespace {

const QDate March1(2024, 3, 1);

// One firm, two suppliers (one accented), three drugs (one named in Devanagari) and a
// month of documents. Paracetamol's batch holds 65: 20 of opening stock, 100 bought on
// the 1st, 10 sent back on the 4th, 50 sold on the 5th, 5 taken back on the 7th. The
// syrup's 10: 20 bought against an order on the 2nd, 10 sold on the 6th; its batch has
// expired. The tonic's 5 were never sold.
void addPharmacy(db::Database& db) {
    db.exec("INSERT INTO Pharma_Company (Companycode, Companyname) VALUES (1, 'SRI PHARMA')");
    db.exec(
        "INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (1, 'MEDI AGENCIES'), "
        "(2, 'ÉLAN DISTRIBUTORS')");
    db.exec("INSERT INTO Phma_TypeofMedicine (typecode, typename) VALUES (1, 'TABLET'), (2, 'SYRUP')");
    db.exec(
        "INSERT INTO Phma_Item (Itemcode, Itemname, Typecode, Reorderlevel) VALUES (1, 'PARACETAMOL', 1, 70), "
        "(2, 'COUGH SYRUP', 2, 0), (3, 'अमृतारिष्ट', 2, 0)");
    const auto stock = [&](int item, int supplier, const char* batch, int qty, const char* mrp, const char* rate,
                           const QDate& expiry) {
        return db
            .insertReturningKey(
                "INSERT INTO Phtr_Stock (Companycode, YearCode, Itemcode, SupplierCode, Batch, "
                "Qty, MRP, PRate, Expirydate) VALUES (1, 1, ?, ?, ?, ?, CAST(? AS NUMERIC(18,2)), "
                "CAST(? AS NUMERIC(18,2)), ?)",
                {item, supplier, QString(batch), qty, QString(mrp), QString(rate), expiry}, "StockCode")
            .toInt();
    };
    const int p1 = stock(1, 1, "P1", 65, "2.00", "1.50", QDate(2099, 12, 31));
    const int c1 = stock(2, 2, "C1", 10, "50.00", "35.00", QDate(2020, 1, 31));
    stock(3, 1, "A1", 5, "100.00", "80.00", QDate(2099, 12, 31));

    db.exec(
        "INSERT INTO Phtr_PurchaseMaster (Companycode, Yearcode, Purchaseno, Entrydate, Invoiceno, Suppliercode, "
        "Transtype, Paystatus, Netamount) VALUES (1, 1, 1, ?, 'INV-7', 1, 1, 1, 1000), (1, 1, 2, ?, 'CASH-1', 1, 2, 2, "
        "80)",
        {March1, March1});
    db.exec(
        "INSERT INTO Phtr_PurchaseDetail (Companycode, Yearcode, Purchaseno, Sno, Itemcode, Batchno, Packing, "
        "ReceivedQty, FreeQty) VALUES (1, 1, 1, 1, 1, 'P1', 10, 9, 1)");
    db.exec(
        "INSERT INTO Phtr_POPurchaseMaster (Companycode, Yearcode, POPurchaseno, Entrydate, OrderCompanycode, "
        "OrderYearcode, Orderno, Invoiceno, Suppliercode, Transtype, Netamount) VALUES (1, 1, 1, ?, 1, 1, 1, "
        "'PO-INV', 2, 1, 500)",
        {March1.addDays(1)});
    db.exec(
        "INSERT INTO Phtr_POPurchaseDetail (Companycode, Yearcode, POPurchaseno, Sno, OrderLineno, Itemcode, "
        "Batchno, Packing, ReceivedQty) VALUES (1, 1, 1, 1, 1, 2, 'C1', 1, 20)");
    db.exec(
        "INSERT INTO Phtr_PurchaseReturnMaster (Companycode, Yearcode, Returnno, Returndate, Purchaseno, "
        "RefPurchaseYearCode, Suppliercode, Returnvalue, Settledvalue) VALUES (1, 1, 1, ?, 1, 1, 1, 100, 90)",
        {March1.addDays(3)});
    db.exec(
        "INSERT INTO Phtr_PurchaseReturnDetail (Companycode, Yearcode, Returnno, Sno, Itemcode, Batchno, "
        "ReturnQty) VALUES (1, 1, 1, 1, 1, 'P1', 10)");
    db.exec(
        "INSERT INTO Phtr_Paymentmaster (Companycode, Yearcode, Paymentno, Paymentdt, Suppliercode, TotalAmount) "
        "VALUES (1, 1, 1, ?, 1, 300)",
        {March1.addDays(8)});
    db.exec(
        "INSERT INTO Phtr_PaymentDetail (Companycode, Yearcode, Paymentno, Sno, Purchaseno, Amountpaid, Ptype, "
        "RefPurchaseYearCode) VALUES (1, 1, 1, 1, 1, 300, 'Direct', 1)");

    const auto sale = [&](int bill, const QDateTime& at, const char* patient, const char* discount) {
        db.exec(
            "INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, PatientName, Billdate, DicountAmount) "
            "VALUES (1, 1, ?, ?, ?, CAST(? AS NUMERIC(18,2)))",
            {bill, QString(patient), at, QString(discount)});
    };
    const auto line = [&](int code, int bill, int item, const char* batch, int qty, const char* amount, int stock) {
        db.exec(
            "INSERT INTO Phtr_SalesDtl (Companycode, Yearcode, SalesDtlCode, SalesCode, ItemCode, Batch, Qty, "
            "Amount, StockCode) VALUES (1, 1, ?, ?, ?, ?, ?, CAST(? AS NUMERIC(18,2)), ?)",
            {code, bill, item, QString(batch), qty, QString(amount), stock});
    };
    sale(1, QDateTime(March1.addDays(4), QTime(22, 30)), "ARUN", "5.00");
    line(1, 1, 1, "P1", 50, "100.00", p1);
    sale(2, QDateTime(March1.addDays(5), QTime(9, 0)), "BEENA", "0");
    line(2, 2, 2, "C1", 10, "500.00", c1);
    db.exec(
        "INSERT INTO Phtr_SalesReturnMaster (Companycode, Yearcode, Returnno, Returndate, Salescode, "
        "SalesRefYearCode, Returnvalue) VALUES (1, 1, 1, ?, 1, 1, 10)",
        {March1.addDays(6)});
    db.exec(
        "INSERT INTO Phtr_SalesReturnDetail (Companycode, Yearcode, Returnno, Sno, Itemcode, Batch, MRP, "
        "ReturnQty, Stockcode) VALUES (1, 1, 1, 1, 1, 'P1', 2, 5, ?)",
        {p1});
}

// What a case types and picks before F5; blank boxes by default, the month of March.
using Filters = tt::ReportFilters;

class PharmaReportsFrom21Test : public tt::ReportFormFixture {
protected:
    PharmaReportsFrom21Test() : ReportFormFixture({"frmPharmaReports", "Pharmacy", March1, QDate(2024, 3, 31)}) {}
    void SetUp() override {
        ReportFormFixture::SetUp();
        if (IsSkipped())
            return;
        runtime::loginContext().YearCode = 1;
        registerReportForms();
        addPharmacy(db());
    }

    // The form of the type with the filters set, run by F5.
    tt::ShownReport runFromTheForm(qint16 type, const Filters& f) {
        runtime::programState().ReportType = type;
        frmPharmaReports window;
        tt::FormDriver form(window);
        fill(form, f);
        return tt::runByF5(form);
    }
};

}  // namespace

TEST_F(PharmaReportsFrom21Test, EachTypeReceivesItsValuesByExactNameAndPreviewsItsFigures) {
    const QStringList marchDays = {"{?@Companycode}=[1]", "{?@Fromdate}=[2024-03-01]", "{?@Todate}=[2024-03-31]"};
    const QStringList movementDays = {"{?@CompanyCode}=[1]", "{?@FromDate}=[2024-03-01]", "{?@ToDate}=[2024-03-31]"};
    const QStringList blankLetters = {"{?@StartLetter}=[0]", "{?@EndLetter}=[z]"};
    const struct {
        qint16 type;
        Filters filters;
        QStringList values;
        QStringList shows;
        QStringList hides;
    } cases[] = {
        {21,
         {.detail = true},
         marchDays + QStringList{"{?@Detail}=[1]"},
         {"Sales Return Report - Datewise", "SRI PHARMA", "07/03/2024", "PARACETAMOL", "10.00"},
         {"No Records Found"}},
        {21,
         {.from = QDate(2024, 3, 8), .to = QDate(2024, 3, 8)},
         {"{?@Companycode}=[1]", "{?@Fromdate}=[2024-03-08]", "{?@Todate}=[2024-03-08]", "{?@Detail}=[0]"},
         {"No Records Found"},
         {"10.00"}},
        // A start number alone runs that one return; no detail lists the return, not its drugs.
        {22,
         {.startNo = "1"},
         {"{?@Companycode}=[1]", "{?@Fromno}=[1]", "{?@Tono}=[1]", "{?@Detail}=[0]"},
         {"07/03/2024", "10.00"},
         {"PARACETAMOL"}},
        // Both boxes blank: no start, an end of 0, and every return.
        {22,
         {.detail = true},
         {"{?@Companycode}=[1]", "{?@Fromno}=<empty>", "{?@Tono}=[0]", "{?@Detail}=[1]"},
         {"PARACETAMOL", "10.00"},
         {}},
        // A start above the end runs as typed, without a message, and finds nothing.
        {22,
         {.startNo = "2", .endNo = "1"},
         {"{?@Companycode}=[1]", "{?@Fromno}=[2]", "{?@Tono}=[1]", "{?@Detail}=[0]"},
         {"No Records Found"},
         {}},
        // Blank letters reach the accented supplier; the company goes by its lower-case name.
        {23,
         {},
         QStringList{"{?@companycode}=[1]"} + blankLetters,
         {"Expiry Report - Supplier Wise", "ÉLAN DISTRIBUTORS", "COUGH SYRUP", "31/01/2020", "500.00"},
         {"PARACETAMOL"}},
        {23,
         {.start = "m", .end = "m"},
         {"{?@companycode}=[1]", "{?@StartLetter}=[m]", "{?@EndLetter}=[m]"},
         {"No Records Found"},
         {"COUGH"}},
        {24,
         {},
         QStringList{"{?@companycode}=[1]"} + blankLetters,
         {"SYRUP", "COUGH SYRUP", "500.00"},
         {"PARACETAMOL"}},
        {25,
         {},
         QStringList{"{?@Companycode}=[1]"} + blankLetters,
         {"MEDI AGENCIES", "PARACETAMOL", "70", "65"},
         {"COUGH"}},
        // The direct bill owes 1000 less what its return of 100 settled (90, the rest the
        // bill's discount) and its payment of 300, as the supplier payment counts it; the
        // one against an order owes its 500; the cash purchase owes nothing.
        {27,
         {.to = QDate(2024, 3, 2)},
         {"{?@Companycode}=[1]", "{?@Fromdate}=[2024-03-01]", "{?@Todate}=[2024-03-02]"},
         {"Outstanding Payables Report - Datewise", "INV-7", "610.00", "PO-INV", "500.00", "1,110.00"},
         {"CASH-1"}},
        {28,
         {.start = "MEDI", .end = "M"},
         {"{?@Companycode}=[1]", "{?@StartLetter}=[MEDI]", "{?@EndLetter}=[M]"},
         {"MEDI AGENCIES", "610.00"},
         {"PO-INV", "ÉLAN"}},
        // The Devanagari name is not drawn as text the preview can read back; its figures are.
        {29,
         {},
         QStringList{"{?@Companycode}=[1]"} + blankLetters,
         {"Grand Total : 1", "500.00"},
         {"PARACETAMOL", "COUGH SYRUP"}},
        // The least sold first: the tonic that sold nothing, the syrup, then paracetamol.
        {30,
         {.detail = true},
         QStringList{"{?@Companycode}=[1]", "{?@FromDate}=[2024-03-01]", "{?@ToDate}=[2024-03-31]"} + blankLetters +
             QStringList{"{?@Detail}=[1]"},
         {"Slow Moving Drug - Drugwise", "A1", "COUGH SYRUP", "C1", "PARACETAMOL", "P1", "Grand Total : 3"},
         {}},
        {31,
         {},
         movementDays,
         {"Movement Analysis", "PARACETAMOL", "45", "100.00", "COUGH SYRUP", "500.00", "600.00", "Grand Total : 2"},
         {}},
        {32,
         {.start = "c", .end = "c", .detail = true},
         movementDays + QStringList{"{?@StartLetter}=[c]", "{?@EndLetter}=[c]", "{?@Detail}=[1]"},
         {"COUGH SYRUP", "C1", "500.00"},
         {"PARACETAMOL"}},
        // No type chosen reads every type.
        {33,
         {},
         movementDays + QStringList{"{?@Typecode}=<empty>", "{?@Detail}=[0]"},
         {"SYRUP", "TABLET", "COUGH SYRUP", "PARACETAMOL"},
         {}},
        {33,
         {.code = 1},
         movementDays + QStringList{"{?@Typecode}=[1]", "{?@Detail}=[0]"},
         {"TABLET", "PARACETAMOL"},
         {"COUGH SYRUP"}},
        {37,
         {.code = 1},
         {"{?@Companycode}=[1]", "{?@Item}=[1]"},
         {"Stock Ledger", "PARACETAMOL", "Opening stock", "Purchase return", "Sales return", "120", "110", "60", "65"},
         {"COUGH SYRUP"}},
        {37,
         {},
         {"{?@Companycode}=[1]", "{?@Item}=<empty>"},
         {"PARACETAMOL", "COUGH SYRUP", "Purchase against order", "Grand Total : 9"},
         {}},
        // Bill 1: 100 sold less 5 discount less 50 at 1.50; bill 2: 500 less 10 at 35.
        {38,
         {},
         {"{?@Companycode}=[1]", "{?@Fromdate}=[2024-03-01]", "{?@ToDate}=[2024-03-31]"},
         {"Billnumber Wise", "31/03/2024", "ARUN", "75.00", "20.00", "BEENA", "150.00", "170.00"},
         {}},
        {39,
         {.from = QDate(2024, 3, 5), .to = QDate(2024, 3, 5)},
         {"{?@Companycode}=[1]", "{?@Fromdate}=[2024-03-05]", "{?@ToDate}=[2024-03-05]"},
         {"Date Wise", "05/03/2024", "ARUN", "20.00"},
         {"BEENA"}},
        // On the 5th paracetamol opened at 110 and sold 50; the syrup held its 20.
        {40,
         {.from = QDate(2024, 3, 5)},
         {"{?@Companycode}=[1]", "{?@Fromdate}=[2024-03-05]"},
         {"05/03/2024", "PARACETAMOL", "110", "50", "60", "COUGH SYRUP", "20"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        runtime::programState().ReportType = c.type;
        frmPharmaReports window;
        tt::FormDriver form(window);
        fill(form, c.filters);
        expectPreview(form, {c.values, c.shows, c.hides});
        messages.clear();
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
}

TEST_F(PharmaReportsFrom21Test, AnotherCompanyReadsNoneOfTheFirstCompanysDocuments) {
    runtime::loginContext().CompanyCode = 2;
    for (const qint16 type : {21, 22, 23, 25, 27, 28, 29, 30, 31, 37, 38, 40}) {
        SCOPED_TRACE(type);
        const tt::ShownReport shown = runFromTheForm(type, {});
        EXPECT_TRUE(shown.text.contains("No Records Found")) << shown.text.toStdString();
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    }
}
