/*
 * Drives the pharmacy report form through its F5 run against a test database and checks the
 * parameter values, preview texts, messages, focus and logged rows. Tests on the fixture start
 * from the same small set of stock, purchases, returns, bills and receipts, and the amounts they
 * look for are worked out from those rows. The report to run is chosen through the shared program
 * state, which has to be set before a form is constructed. The plain tests at the middle and near
 * the end check the parameter builder and the table of report types without opening a form.
 */
#include "programs/pharmacy/reports/frmPharmaReports.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/Report.h"
#include "platform/ui/Layout.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "runtime/Rights.h"
#include "testing/FormDriver.h"
#include "testing/ReportForms.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using tervian::testing::FormDriver;

namespace {

// First of the fixture's two days. Expected texts such as "From : 02/03/2026" and the stock expiry
// dates are spelled out, so moving this date means changing them too.
const QDate Day(2026, 3, 2);

// Date parameters are expected in this form, while the printed headings show the same dates as
// dd/MM/yyyy.
QString iso(const QDate& d) { return d.toString("yyyy-MM-dd"); }

// Three drugs (one with an accented name) in stock from two suppliers, two live
// purchases and a cancelled one with their returns, bills on the range's two days and
// one before it, and a receipt of a due.
void addFixture(db::Database& db) {
    db.exec("INSERT INTO Pharma_Company (Companycode, Companyname) VALUES (1, 'CITY PHARMACY'), (2, 'BRANCH')");
    db.exec("INSERT INTO Phma_TypeofMedicine (typecode, typename) VALUES (1, 'TABLET'), (2, 'SYRUP')");
    db.exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (1, 'MEDI AGENCIES'), "
            "(2, 'CITY DISTRIBUTORS')");
    // Only ASPIRIN has a scheduled level other than 0, which decides the rows of report 13. The
    // accented éTHER falls inside the blank range 0 to z but outside one that ends at B.
    db.exec("INSERT INTO Phma_Item (Itemcode, Itemname, Typecode, ScheduledLevel) VALUES (1, 'ASPIRIN', 1, 1), "
            "(2, 'BETADINE', 2, 0), (3, 'éTHER', 2, 0)");
    // Amounts are bound as text and cast to NUMERIC(18,2) by the database, so they never pass
    // through a binary floating point value.
    const auto stock = [&](int company, int item, int supplier, const char* batch, int qty, const char* mrp,
                           const QDate& expiry) {
        db.exec("INSERT INTO Phtr_Stock (YearCode, Companycode, Itemcode, SupplierCode, Batch, Qty, MRP, Expirydate) "
                "VALUES (1, ?, ?, ?, ?, ?, CAST(? AS NUMERIC(18,2)), ?)",
                {company, item, supplier, QString(batch), qty, QString(mrp), expiry});
    };
    // Stock value is quantity times MRP: 10 x 2.50 gives the 25.00 of report 1, and 5 x 40.00 in
    // the next row gives its 200.00.
    stock(1, 1, 1, "A1", 10, "2.50", QDate(2027, 1, 31));
    // The one batch in company 1 that is both in stock and expires by 31/03/2026, so report 11
    // lists it alone.
    stock(1, 2, 2, "B1", 5, "40.00", QDate(2026, 3, 15));
    stock(1, 3, 1, "E1", 3, "10.00", QDate(2028, 6, 30));
    stock(1, 2, 2, "B0", 0, "40.00", QDate(2026, 1, 1));  // sold out
    stock(2, 1, 1, "Z9", 7, "2.50", QDate(2026, 2, 1));   // another company's

    // The invoice date is set two days before the entry date, so a report by entry date and one by
    // invoice date pick different purchases for the same range.
    const auto purchase = [&](int no, const QDate& day, int supplier, const char* invoice, const char* net,
                              int active) {
        db.exec("INSERT INTO Phtr_PurchaseMaster (Companycode, Yearcode, Purchaseno, Entrydate, Invoiceno, Invoicedt, "
                "Suppliercode, Netamount, Activeflag) VALUES (1, 1, ?, ?, ?, ?, ?, CAST(? AS NUMERIC(18,2)), ?)",
                {no, day, QString(invoice), day.addDays(-2), supplier, QString(net), active});
    };
    const auto line = [&](int no, int sno, int item, const char* batch, int qty, const char* rate) {
        db.exec("INSERT INTO Phtr_PurchaseDetail (Companycode, Yearcode, Purchaseno, Sno, Itemcode, Batchno, Packing, "
                "ReceivedQty, Prate) VALUES (1, 1, ?, ?, ?, ?, 10, ?, CAST(? AS NUMERIC(18,2)))",
                {no, sno, item, QString(batch), qty, QString(rate)});
    };
    // The net amount 512.00 deliberately differs from the sum of the lines, 10 x 20.00 + 3 x
    // 100.00 = 500.00. A 512.00 in the preview therefore means the summary was printed and not the
    // detail.
    purchase(1, Day, 1, "INV-11", "512.00", 1);
    line(1, 1, 1, "A1", 10, "20.00");
    line(1, 2, 3, "E1", 3, "100.00");
    // Invoiced on 1 March, so it stays out of report 6 when that runs for 28 February alone. With
    // the first purchase it makes the 845.00 of report 5.
    purchase(2, Day.addDays(1), 2, "INV-22", "333.00", 1);
    line(2, 1, 2, "B1", 5, "60.00");
    purchase(3, Day, 1, "INV-33", "999.00", 0);  // cancelled
    // Batch B9 exists only on the cancelled purchase, so its appearance in a preview would show
    // that the active flag was ignored.
    line(3, 1, 2, "B9", 1, "999.00");

    const auto ret = [&](int no, const QDate& day, int purchaseNo, int supplier, const char* value) {
        db.exec("INSERT INTO Phtr_PurchaseReturnMaster (Companycode, Yearcode, Returnno, Returndate, Purchaseno, "
                "RefPurchaseYearCode, Suppliercode, Returnvalue, Activeflag) VALUES (1, 1, ?, ?, ?, 1, ?, "
                "CAST(? AS NUMERIC(18,2)), 1)",
                {no, day, purchaseNo, supplier, QString(value)});
    };
    // The master value 44.00 and the value of the one detail row differ on purpose. The detail row
    // comes to 5 x 20 / 10 = 10.00, quantity times rate over packing, so the two sources can be
    // told apart.
    ret(1, Day, 1, 1, "44.00");
    db.exec("INSERT INTO Phtr_PurchaseReturnDetail (Companycode, Yearcode, Returnno, Sno, Itemcode, Batchno, Packing, "
            "Prate, ReturnQty) VALUES (1, 1, 1, 1, 1, 'A1', 10, 20, 5)");
    // Has no detail row, so the detailed report 19 has to fall back on the master value: 10.00 +
    // 66.00 = 76.00.
    ret(2, Day.addDays(1), 2, 2, "66.00");

    // The net amount is written to both TotalAmt and NetAmt, and for each bill below it equals the
    // received amount plus the due.
    const auto bill = [&](int code, const QDateTime& at, const char* patient, const char* type, const char* net,
                          const char* received, const char* due, int active) {
        db.exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, PatientName, DoctorName, SalesType, "
                "TotalAmt, NetAmt, AmountReceived, DueAmt, DueReceived, Billdate, Active) VALUES (1, 1, ?, ?, "
                "'DR. RAVI', ?, CAST(? AS NUMERIC(18,2)), CAST(? AS NUMERIC(18,2)), CAST(? AS NUMERIC(18,2)), "
                "CAST(? AS NUMERIC(18,2)), 0, ?, ?)",
                {code, QString(patient), QString(type), QString(net), QString(net), QString(received), QString(due),
                 at, active});
    };
    bill(1, QDateTime(Day, QTime(10, 15)), "ARUN", "Cash", "120.00", "120.00", "0", 1);
    // Billed at 23:50 on the last day, so a date range that stopped at midnight at the start of
    // its end date would lose this bill.
    bill(2, QDateTime(Day.addDays(1), QTime(23, 50)), "BEENA", "Credit", "270.00", "70.00", "200.00", 1);
    // Lies before the two days, so it appears only when a case moves the start date back by ten
    // days, as the due report does.
    bill(3, QDateTime(Day.addDays(-10), QTime(9, 0)), "CHANDRAN", "Credit", "380.00", "0", "380.00", 1);
    bill(4, QDateTime(Day, QTime(11, 0)), "DEVI", "Cash", "990.00", "990.00", "0", 0);  // cancelled
    // Ties ASPIRIN to ARUN's bill and BETADINE to BEENA's. The scheduled drug report should then
    // list the first and leave out the second.
    db.exec("INSERT INTO Phtr_SalesDtl (Companycode, Yearcode, SalesDtlCode, SalesCode, ItemCode, Batch, Qty, "
            "Activeflag) VALUES (1, 1, 1, 1, 1, 'A1', 4, 1), (1, 1, 2, 1, 2, 'B1', 1, 1)");
    // The live receipt adds 30.00 to the second day's collection, 70.00 + 30.00 = 100.00, which
    // with the first day's 120.00 makes 220.00. The inactive 999 must not be counted.
    db.exec("INSERT INTO Phtr_ReceiptMaster (Companycode, Yearcode, Receiptno, Receiptdt, TotalAmount, Activeflag) "
            "VALUES (1, 1, 1, ?, 30, 1), (1, 1, 2, ?, 999, 0)",
            {Day.addDays(1), Day});
}

// The filters a case types before F5: blank boxes, no detail, the fixture's two days.
using Filters = tervian::testing::ReportFilters;

// A report type run with its filters: the values its template gets, the texts its preview
// shows and those it must not show.
struct ReportCase {
    qint16 type;
    Filters filters;
    // Written as "{?@name}=[value]", or "{?@name}=<empty>" for a parameter that is passed without
    // a value.
    QStringList values;
    QStringList shows;
    QStringList hides;
    // Year code put in the login context before the run. The fixture's rows carry 1, and 0 makes
    // @Yearcode go empty, so the due report then is not held to one year.
    qint16 year = 1;
};

// Adds the pharmacy rows, the year and the purchase kind to the shared report fixture. These
// contexts are global to the process, so a test that changes them relies on the next SetUp or the
// next case to set them again.
class PharmaReportsTest : public tervian::testing::ReportFormFixture {
protected:
    PharmaReportsTest() : ReportFormFixture({"frmPharmaReports", "Pharmacy", Day, Day.addDays(1)}) {}
    void SetUp() override {
        ReportFormFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it is checked here before
        // the database is used.
        if (IsSkipped())
            return;
        runtime::loginContext().YearCode = 1;
        // Becomes the first word of the purchase headings, as in "Direct Purchase Report -
        // Supplier Wise".
        pharmaContext().PurchaseKind = "Direct";
        registerReportForms();
        addFixture(db());
    }
    // Runs the case's report by F5 on a new form and checks the preview, its columns read
    // as single blanks.
    void expectReport(const ReportCase& c);
};

}  // namespace

void PharmaReportsTest::expectReport(const ReportCase& c) {
    SCOPED_TRACE(c.type);
    // Set for each case, because an earlier one may have left year 0 behind.
    runtime::loginContext().YearCode = c.year;
    // Must come before the form is constructed, since the form picks its heading and panels from
    // this value while it is being built.
    runtime::programState().ReportType = c.type;
    frmPharmaReports window;
    FormDriver form(window);
    fill(form, c.filters);
    expectPreview(form, {c.values, c.shows, c.hides}, {.foldBlanks = true});
}

// Runs the reports one after another on the same rows. The hidden texts matter as much as the
// shown ones: they belong to rows that are cancelled, sold out, out of range or another company's.
TEST_F(PharmaReportsTest, EachReportTypeGetsItsValuesByExactNameAndPreviewsItsRows) {
    const QString d0 = iso(Day), d1 = iso(Day.addDays(1));
    // What blank letter boxes send. The spelling differs between reports, @companycode or
    // @Companycode and @Todate or @ToDate, and the expected texts keep those differences.
    const QStringList blankLetters = {"{?@companycode}=[1]", "{?@StartLetter}=[0]", "{?@EndLetter}=[z]"};
    // Letter ranges ignore case and include names that begin with the end letter: "b" to "B" finds
    // BETADINE. An end number left blank takes the start, so report 4 from 1 shows purchase 1
    // only, while both boxes blank send an empty start and 0 and show both live purchases. Text
    // after a number is dropped, so "2 returns" goes as 2. The due report adds 200.00 and 380.00
    // to 580.00 and omits ARUN, who owes nothing.
    const ReportCase cases[] = {
        {1, {}, blankLetters, {"Stock Report - Drug Wise", "CITY PHARMACY", "ASPIRIN", "BETADINE", "éTHER", "25.00"},
         {"B0", "Z9"}},
        {1, {.start = "b", .end = "B"}, {"{?@companycode}=[1]", "{?@StartLetter}=[b]", "{?@EndLetter}=[B]"},
         {"BETADINE", "200.00"}, {"ASPIRIN", "éTHER"}},
        {2, {.start = "CITY"}, {"{?@companycode}=[1]", "{?@StartLetter}=[CITY]", "{?@EndLetter}=[z]"},
         {"CITY DISTRIBUTORS", "MEDI AGENCIES", "B1"}, {"B0"}},
        {3, {.start = "S", .end = "S"}, {"{?@companycode}=[1]", "{?@StartLetter}=[S]", "{?@EndLetter}=[S]"},
         {"SYRUP", "BETADINE", "éTHER"}, {"TABLET", "ASPIRIN"}},
        {4, {.startNo = "1"},
         {"{?@Companycode}=[1]", "{?@Fromno}=[1]", "{?@Tono}=[1]", "{?@Detail}=[0]"},
         {"Purchase Report - Purchase no. Wise", "INV-11", "512.00"}, {"INV-22", "INV-33"}},
        {4, {.detail = true},
         {"{?@Companycode}=[1]", "{?@Fromno}=<empty>", "{?@Tono}=[0]", "{?@Detail}=[1]"},
         {"INV-11", "INV-22", "ASPIRIN", "200.00", "300.00", "éTHER"}, {"INV-33", "512.00", "B9"}},
        {5, {.detail = false},
         {"{?@Companycode}=[1]", "{?@Fromdate}=[" + d0 + "]", "{?@Todate}=[" + d1 + "]", "{?@Detail}=[0]"},
         {"INV-11", "INV-22", "845.00"}, {"INV-33", "ASPIRIN"}},
        {6, {.from = Day.addDays(-2), .to = Day.addDays(-2)},
         {"{?@Companycode}=[1]", "{?@Fromdate}=[" + iso(Day.addDays(-2)) + "]",
          "{?@Todate}=[" + iso(Day.addDays(-2)) + "]", "{?@Detail}=[0]"},
         {"INV-11"}, {"INV-22"}},
        {7, {.start = "m", .detail = true},
         {"{?@Companycode}=[1]", "{?@StartLetter}=[m]", "{?@EndLetter}=[z]", "{?@Detail}=[1]"},
         {"MEDI AGENCIES", "ASPIRIN", "éTHER"}, {"CITY DISTRIBUTORS", "BETADINE"}},
        {8, {}, {"{?@Companycode}=[1]", "{?@Fromdate}=[" + d0 + "]", "{?@Todate}=[" + d1 + "]"},
         {"Sales Report - Sales Datewise", "ARUN", "BEENA", "390.00"}, {"CHANDRAN", "DEVI"}},
        {9, {.from = Day.addDays(-10)},
         {"{?@Companycode}=[1]", "{?@Yearcode}=<empty>", "{?@Fromdate}=[" + iso(Day.addDays(-10)) + "]",
          "{?@Todate}=[" + d1 + "]"},
         {"BEENA", "CHANDRAN", "580.00"}, {"ARUN"}, 0},
        {10, {}, {"{?@Companycode}=[1]", "{?@Yearcode}=[1]", "{?@Fromdate}=[" + d0 + "]", "{?@ToDate}=[" + d1 + "]"},
         {"Collection Report", "From : 02/03/2026 To : 03/03/2026", "120.00", "70.00", "30.00", "100.00", "220.00"}, {"990.00", "999.00"}},
        {11, {.from = QDate(2026, 3, 31)}, {"{?@companycode}=[1]", "{?@Expirydate}=[2026-03-31]"},
         {"Expiry Stock Report - Datewise", "Date : 31/03/2026", "BETADINE", "B1"}, {"ASPIRIN", "Z9", "B0"}},
        {13, {}, {"{?@CurrDate}=[" + d0 + "]"}, {"Scheduled Drug Report", "ASPIRIN", "ARUN", "DR. RAVI"},
         {"BETADINE", "DEVI"}},
        {15, {.end = "B"}, {"{?@Companycode}=[1]", "{?@StartLetter}=[0]", "{?@EndLetter}=[B]"},
         {"ASPIRIN", "MEDI AGENCIES", "BETADINE", "CITY DISTRIBUTORS"}, {"éTHER", "B9"}},
        {16, {},
         {"{?@Companycode}=[1]", "{?@Yearcode}=[1]", "{?@FromDate}=[" + d0 + "]", "{?@ToDate}=[" + d1 + "]"},
         {"Sales Report - Summary Report Datewise", "From : 02/03/2026 To : 03/03/2026", "120.00", "270.00", "390.00", "200.00"}, {"990.00", "380.00"}},
        {19, {.startNo = "1", .endNo = "2 returns", .detail = true},
         {"{?@Companycode}=[1]", "{?@Fromno}=[1]", "{?@Tono}=[2]", "{?@Detail}=[1]"},
         {"Purchase Return Report - Purchase Return No. Wise", "ASPIRIN", "10.00", "66.00", "76.00"}, {"44.00"}},
        {20, {.start = "city"}, {"{?@Companycode}=[1]", "{?@StartLetter}=[city]", "{?@EndLetter}=[z]", "{?@Detail}=[0]"},
         {"CITY DISTRIBUTORS", "MEDI AGENCIES", "44.00", "66.00", "110.00"}, {"ASPIRIN"}},
    };
    for (const ReportCase& c : cases)
        expectReport(c);
    // A failed run is logged without a message on screen, so the error table is checked as well
    // once the cases are done.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
}

// Checks the builder of parameter values directly, with no form or database.
TEST(PharmaReportValues, ZeroCodesGoEmptyAndTheEndNumberTakesTheStart) {
    const PharmaReportType* numbers = pharmaReportType(4);
    const PharmaReportType* collection = pharmaReportType(10);
    ASSERT_TRUE(numbers && collection);
    // Lists the parameters in the order they are built, so the comparisons below check order as
    // well as names and values. An invalid variant prints as <empty>, which keeps it apart from a
    // blank string.
    const auto values = [](const PharmaReportType& type, const PharmaReportChoice& c) {
        QStringList out;
        for (const runtime::ReportParameter& p : pharmaReportParameters(type, c))
            out << p.shortName + "=" + (p.value.isValid() ? p.value.toString() : QString("<empty>"));
        return out;
    };
    PharmaReportChoice c;
    c.companyCode = 0;
    c.startNo = 12;
    c.detail = true;
    // Company 0 gives no value at all, and the unset end number takes the start, so 12 becomes the
    // range 12 to 12.
    EXPECT_EQ(values(*numbers, c), (QStringList{"@Companycode=<empty>", "@Fromno=12", "@Tono=12", "@Detail=1"}));
    c.companyCode = 2;
    // A fractional end number is passed on as it is, not rounded.
    c.endNo = 15.5;
    EXPECT_EQ(values(*numbers, c), (QStringList{"@Companycode=2", "@Fromno=12", "@Tono=15.5", "@Detail=1"}));
    // The numbers and the detail flag are still set in the choice, but the collection report gets
    // only its own four parameters.
    c.yearCode = 0;
    c.from = QDate(2024, 3, 5);
    c.to = QDate(2024, 12, 31);
    EXPECT_EQ(values(*collection, c),
              (QStringList{"@Companycode=2", "@Yearcode=<empty>", "@Fromdate=2024-03-05", "@ToDate=2024-12-31"}));
    // Index 1 is @Fromno. A whole 12 prints the same as an integer or a double, so the type needs
    // a check of its own.
    EXPECT_EQ(pharmaReportParameters(*numbers, c)[1].value.metaType().id(), QMetaType::Double);
}

// Opens the form once for each listed type and compares the heading, the panel captions and the
// detail box. Headings are compared exactly, including the trailing blank of the scheduled drug
// report.
TEST_F(PharmaReportsTest, TheFormShowsTheTitleAndOnlyThePanelsOfTheType) {
    const struct {
        qint16 type;
        const char* heading;
        const char* letters;  // nullptr: the panel is hidden
        const char* numbers;
        const char* dates;
        bool toDate;
        bool detail;
        // Applies where a row leaves the label out; the two reports that take a single date name
        // their own.
        const char* fromLabel = "From Date";
    } cases[] = {
        {1, "Stock Report - Drug Wise", "Drug Name", nullptr, nullptr, false, false},
        {3, "Stock Report - Type Wise", "Type Name", nullptr, nullptr, false, false},
        {4, "Direct Purchase Report - Purchase no. Wise", nullptr, "Purchase No.", nullptr, false, true},
        {5, "Direct Purchase Report - Purchase Datewise", nullptr, nullptr, "Purchase Date", true, true},
        {6, "Direct Purchase Report - Purchase Invoice Datewise", nullptr, nullptr, "Invoice Date", true, true},
        {7, "Direct Purchase Report - Supplier Wise", "Supplier Name", nullptr, nullptr, false, true},
        {10, "Collection Report", nullptr, nullptr, "Collection Date", true, false},
        {11, "Expiry Stock Report - Datewise", nullptr, nullptr, "Expiry date", false, false, "Expiry Date"},
        {13, "Scheduled Drug Report ", nullptr, nullptr, "Scheduled date", false, false, "Scheduled Date"},
        {15, "Drug Supplied Supplier Report - Drug Wise", "Drug Name", nullptr, nullptr, false, false},
        {16, "Sales Report - Summary Report Datewise", nullptr, nullptr, "Sales Date", true, false},
        {19, "Purchase Return Report - Purchase Return No. Wise", nullptr, "Purchase Return No.", nullptr, false,
         true},
        {20, "Purchase Return Report - Supplier Wise", "Supplier Name", nullptr, nullptr, false, true},
    };
    // Asks isHidden and not isVisible, because the children of a window that was never shown are
    // not visible even when their panel belongs to the type.
    const auto shown = [](FormDriver& form, const char* name, const char* caption) {
        auto& box = form.find<QGroupBox>(name);
        EXPECT_EQ(!box.isHidden(), caption != nullptr) << name;
        if (caption) {
            EXPECT_EQ(box.title(), caption) << name;
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        runtime::programState().ReportType = c.type;
        frmPharmaReports window;
        FormDriver form(window);
        EXPECT_EQ(window.windowTitle(), "Report");
        EXPECT_EQ(form.text("lblHeading"), c.heading);
        shown(form, "fraLetters", c.letters);
        shown(form, "fraNo", c.numbers);
        shown(form, "fraDate", c.dates);
        EXPECT_TRUE(form.find<QGroupBox>("fraType").isHidden());
        EXPECT_EQ(!form.find<QCheckBox>("chkDetail").isHidden(), c.detail);
        // The date controls are compared only when their panel is in use. Reports 11 and 13 keep
        // the panel but hide the second date and its label.
        if (c.dates) {
            EXPECT_EQ(!form.find<QDateEdit>("dtpTodate").isHidden(), c.toDate);
            EXPECT_EQ(!form.find<QLabel>("lblTodate").isHidden(), c.toDate);
            EXPECT_EQ(form.text("lblFromdate"), c.fromLabel);
            // A new form starts on today's date, so cases that run a report need their dates
            // filled in.
            EXPECT_EQ(form.find<QDateEdit>("dtpFromdate").date(), QDate::currentDate());
        }
        EXPECT_LE(window.width(), 1366);
        EXPECT_LE(window.height(), 768);
    }
    runtime::programState().ReportType = 13;
    frmPharmaReports scheduled;
    EXPECT_EQ(scheduled.findChild<QDateEdit*>("dtpFromdate")->x(), ui::twipsToPixels(2290, &scheduled))
        << "the scheduled date sits further right";
    // Constructing the form is enough to record its opening, although none of these windows was
    // shown. The 13 cases and the extra scheduled form make 14 rows, and the count is taken before
    // the next form is built.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmPharmaReports' AND UserAction = 1")
                  .toInt(),
              int(std::size(cases)) + 1);

    // With no report chosen the label keeps its placeholder text, the four panels stay hidden and
    // F5 does nothing.
    runtime::programState().ReportType = 0;
    frmPharmaReports bare;
    FormDriver form(bare);
    EXPECT_EQ(form.text("lblHeading"), "Heading");
    for (const char* name : {"fraLetters", "fraNo", "fraDate", "fraType"})
        EXPECT_TRUE(form.find<QWidget>(name).isHidden()) << name;
    const auto run = tervian::testing::runByF5(form);
    EXPECT_TRUE(run.modals.isEmpty()) << "a type the form does not run shows nothing";
    EXPECT_EQ(previews(), 0);
}

// Covers the checks on number and date ranges, then their order against the right to preview.
// Reports 5, 8 and 9 refuse a reversed date range, while 6 and 10 run with it.
TEST_F(PharmaReportsTest, TheChecksRefuseWithTheirMessageBeforeTheRightIsAsked) {
    const struct {
        qint16 type;
        Filters filters;
        const char* message;  // nullptr: the report runs
        // Object name of the box that must hold the focus after the message, so that the user can
        // correct it at once.
        const char* focus = nullptr;
    } cases[] = {
        {4, {.startNo = "10", .endNo = "5"}, "Invalid end no ", "txtEndno"},
        {4, {.startNo = "10", .endNo = ""}, nullptr},
        {4, {.startNo = "10", .endNo = "abc"}, nullptr},
        {19, {.startNo = "7", .endNo = "3"}, "Invalid end no ", "txtEndno"},
        {5, {.from = Day.addDays(1), .to = Day}, "Invalid date", "dtpTodate"},
        {8, {.from = Day.addDays(1), .to = Day}, "Invalid date", "dtpTodate"},
        {9, {.from = Day.addDays(1), .to = Day}, "Invalid date", "dtpTodate"},
        {6, {.from = Day.addDays(1), .to = Day}, nullptr},
        {10, {.from = Day.addDays(1), .to = Day}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The recorded messages would otherwise carry over from the case before.
        messages.clear();
        runtime::programState().ReportType = c.type;
        frmPharmaReports window;
        FormDriver form(window);
        // A widget in a window that is not shown cannot become the focus widget, and the focus is
        // checked below.
        window.show();
        fill(form, c.filters);
        const auto shown = tervian::testing::runByF5(form);
        // An end of "abc" is accepted like a blank one, whereas 5 after a start of 10 is refused.
        if (!c.message) {
            EXPECT_EQ(shown.modals, QStringList{"Report Viewer"});
            EXPECT_TRUE(messages.shown().empty());
            continue;
        }
        EXPECT_TRUE(shown.modals.isEmpty());
        // Asserts rather than expects, because the lines below read the last message and need one
        // to be there.
        ASSERT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_EQ(messages.last().title, "Pharmacy");
        EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Information);
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), c.focus);
    }

    // A clerk without the preview right: the check still speaks first, then the refusal.
    const int earlier = previews();
    addUser(5, "clerk", "secret", {1});
    runtime::loginContext().UserCode = 5;
    runtime::programState().ReportType = 4;
    frmPharmaReports window;
    FormDriver form(window);
    // Input that fails the check and a user who lacks the right: only the range message may
    // appear.
    fill(form, {.startNo = "10", .endNo = "5"});
    messages.clear();
    EXPECT_TRUE(tervian::testing::runByF5(form).modals.isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{"Invalid end no "});
    // Now the range is in order, so the missing right is the only thing left to stop the run.
    fill(form, {.startNo = "5", .endNo = "10"});
    messages.clear();
    EXPECT_TRUE(tervian::testing::runByF5(form).modals.isEmpty());
    ASSERT_EQ(messages.texts(), QStringList{runtime::AccessDenied});
    EXPECT_EQ(messages.last().title, "Report");
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);
    EXPECT_EQ(previews(), earlier);
}

// Blanks alone count as an empty box, but blanks around typed letters are kept: " ab" stays " ab".
TEST_F(PharmaReportsTest, BlankLetterBoxesReadZeroAndZedAndTypedLettersGoUntrimmed) {
    runtime::programState().ReportType = 7;
    frmPharmaReports window;
    FormDriver form(window);
    const struct {
        const char* start;
        const char* end;
        const char* startLetters;
        const char* endLetters;
    } cases[] = {{"", "", "0", "z"}, {"   ", " ", "0", "z"}, {" ab", "c ", " ab", "c "}};
    // One window serves the three rounds, so each also shows that letters from the round before
    // are replaced.
    for (const auto& c : cases) {
        fill(form, {.start = c.start, .end = c.end});
        // For this input fnValidate is expected to return false, and the letters are read from the
        // window only after it has run.
        EXPECT_FALSE(window.fnValidate());
        EXPECT_EQ(window.startLetters(), c.startLetters);
        EXPECT_EQ(window.endLetters(), c.endLetters);
    }
    EXPECT_EQ(form.find<QLineEdit>("txtStart").maxLength(), 15);
    EXPECT_EQ(form.find<QLineEdit>("txtEndno").maxLength(), 15);
}

// Runs the same window twice, because the template is shared between runs and could hold on to
// earlier values.
TEST_F(PharmaReportsTest, ASecondRunGetsOnlyItsOwnValuesAndEscapeClosesAtOnce) {
    runtime::programState().ReportType = 4;
    frmPharmaReports window;
    FormDriver form(window);
    window.show();
    fill(form, {.startNo = "2", .detail = true});
    const auto first = tervian::testing::runByF5(form);
    EXPECT_TRUE(first.values.contains("{?@Fromno}=[2]"));
    EXPECT_TRUE(first.text.contains("INV-22"));
    // The start number is not given, so its box is blanked. If the 2 from the first run survived,
    // INV-11 would be missing from the second preview.
    fill(form, {.detail = false});
    const auto second = tervian::testing::runByF5(form);
    EXPECT_TRUE(second.values.contains("{?@Fromno}=<empty>")) << second.values.join('|').toStdString();
    EXPECT_TRUE(second.text.contains("INV-11"));
    form.press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(messages.shown().empty()) << "no question";
    // Closing the form also resets the chosen type, so whoever opens it again has to set the type
    // first.
    EXPECT_EQ(runtime::programState().ReportType, 0);
}

TEST_F(PharmaReportsTest, AFailedRunIsLoggedAndRecordsNoPreview) {
    runtime::programState().ReportType = 8;
    frmPharmaReports window;
    FormDriver form(window);
    window.show();
    // Answers the viewer dialog by throwing, which stands for a failure while the preview opens.
    // It has to exist before the click and stays in force until the test ends.
    tervian::testing::ScriptedModals modals(
        [](QDialog&) -> int { throw std::runtime_error("The viewer could not be opened"); });
    form.click("cmdExecute");
    // The form catches the error itself: nothing reaches the user or the test, one row is logged
    // under the form's name, and no preview is recorded.
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'frmPharmaReports'").toInt(), 1);
    EXPECT_EQ(previews(), 0);
    EXPECT_TRUE(window.isVisible()) << "the form stays open for another run";
}

// Compares the table of report types with the templates built from it. It uses no fixture, so it
// registers the forms itself before looking up the queries.
TEST(PharmaReportTypes, EachTypeReadsARegisteredQueryAndDeclaresItsParameterNames) {
    registerReportForms();
    QList<qint16> types;
    for (const PharmaReportType& t : pharmaReportTypes()) {
        SCOPED_TRACE(t.type);
        types << t.type;
        const std::shared_ptr<report::Report> report = pharmaReport(t.type);
        EXPECT_EQ(report, pharmaReport(t.type)) << "one template a type, reused";
        EXPECT_TRUE(report::NamedQueries::find(QString::fromLatin1(t.procedure)));
        QStringList declared, named;
        // Parameter fields are numbered from 1. Both lists are compared in order, so a template
        // that declares the right names in another order fails too.
        for (int i = 1; i <= report->parameterFieldCount(); ++i)
            declared << report->parameterField(i).name();
        for (const PharmaParameter& p : t.parameters)
            named << QString::fromLatin1(p.formula);
        EXPECT_EQ(declared, named);
    }
    // Checks that these types are present without forbidding further ones; 12 must have no entry
    // and yields a null pointer.
    for (const qint16 type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 16, 19, 20})
        EXPECT_TRUE(types.contains(type)) << type;
    EXPECT_EQ(pharmaReportType(12), nullptr);
}

// A day with a sales return used to show its sales as the day's total, and the due
// report the bill's due before its returns (which the receipt no longer takes).
TEST_F(PharmaReportsTest, TheCollectionTakesOffTheDaysReturnsAndTheDueReportTheBillsReturns) {
    const QString d0 = iso(Day), d1 = iso(Day.addDays(1));
    // 40.00 back on BEENA's bill on the second day, 15.00 of it paid back; a removed return counts for nothing.
    db().exec("INSERT INTO Phtr_SalesReturnMaster (Companycode, Yearcode, Returnno, Returndate, Salescode, "
              "SalesRefYearCode, Returnvalue, Refundvalue, Activeflag, Remarks) VALUES (1, 1, 1, ?, 2, 1, 40, 15, 1, ''), "
              "(1, 1, 2, ?, 2, 1, 500, 0, 0, '')",
              {Day.addDays(1), Day.addDays(1)});
    // The collection falls by the full return value: 70.00 + 30.00 - 40.00 = 60.00, and with
    // 120.00 the total is 180.00. The due falls only by the part not refunded: 200.00 - (40.00 -
    // 15.00) = 175.00, and with CHANDRAN's 380.00 the total is 555.00. A 160.00 would mean the
    // refund was left out.
    const ReportCase cases[] = {
        {10, {}, {"{?@Companycode}=[1]", "{?@Yearcode}=[1]", "{?@Fromdate}=[" + d0 + "]", "{?@ToDate}=[" + d1 + "]"},
         {"SALES RETURNS", "120.00", "70.00", "30.00", "40.00", "60.00", "180.00"}, {"220.00", "500.00"}},
        {9, {.from = Day.addDays(-10)},
         {"{?@Companycode}=[1]", "{?@Yearcode}=<empty>", "{?@Fromdate}=[" + iso(Day.addDays(-10)) + "]",
          "{?@Todate}=[" + d1 + "]"},
         {"BEENA", "CHANDRAN", "175.00", "555.00"}, {"ARUN", "160.00"}, 0},
    };
    for (const ReportCase& c : cases)
        expectReport(c);
}
