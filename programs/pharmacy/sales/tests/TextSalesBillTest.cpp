/*
 * Tests the sales bill for the text printer at three levels: its page count, its laid-out bytes,
 * and the way from a saved sale to the device. The layout tests use no fixture: billOf builds a
 * TextBill in memory, and the bytes of layoutTextBill are compared with golden files or searched
 * for fixed columns. The fixture tests save a sale with Save_NewSale, then load or print it by
 * bill number and year and read back what reached the device file. The last two run the report's
 * named query, which has to be registered first.
 */
#include "platform/report/NamedQueries.h"
#include <QSqlRecord>
#include "programs/pharmacy/sales/SalesPrint.h"
#include "programs/pharmacy/sales/TextSalesBill.h"
#include "programs/pharmacy/sales/tests/SalesFixture.h"
#include "programs/pharmacy/sales/tests/TextPrinterStandIn.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tervian::pharma;
using namespace tervian::pharma::testing;
using tervian::db::Money;

namespace {

// The macro must expand to a string literal, because it is joined to "/" at compile time.
QString goldenPath(const QString& name) { return QStringLiteral(TERVIAN_SALES_GOLDEN_DIR "/") + name; }

// The bytes equal the golden file; TERVIAN_WRITE_GOLDEN writes a missing one.
void expectGolden(const QByteArray& bytes, const QString& name) {
    QFile file(goldenPath(name));
    // An existing golden file is never overwritten, even with the variable set; to renew one,
    // delete it first. A run that writes the file compares nothing.
    if (!file.exists() && qEnvironmentVariableIsSet("TERVIAN_WRITE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return;
    }
    // A failed ASSERT leaves only this helper, so the caller goes on to its own checks.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    // Neither open uses text mode, so line ends are compared byte for byte too.
    EXPECT_EQ(bytes, file.readAll()) << name.toStdString();
}

// Every value is fixed or follows from the line index, so the same arguments give the same bill on
// any day. The golden files are made from these values: changing one here means writing them anew.
TextBill billOf(int lines, bool cash, const char* discount = "0", const QString& patient = "ANAND RAO") {
    TextBill bill;
    bill.company = {"City Pharmacy", "12 MAIN ROAD PALAYAM ", "TRIVANDRUM 695001", "DL 20/21-KL"};
    bill.header.salesCode = "42";
    bill.header.patientName = patient;
    bill.header.address = "KOVALAM";
    bill.header.doctorName = "DR MENON";
    bill.header.billDate = QDate(2024, 7, 3);
    bill.header.cash = cash;
    bill.header.discount = rupees(discount);
    Money total;
    for (int i = 0; i < lines; ++i) {
        TextBillLine l;
        // The first item name is 27 characters plus an X, one more than the layouts print;
        // LongNamesKeepTheirColumns relies on it.
        l.itemName = i == 0 ? QStringLiteral("AMOXYCILLIN CLAVULANATE 625") + "X" : QStringLiteral("DRUG %1").arg(i + 1);
        l.batch = QStringLiteral("B%1").arg(100 + i);
        l.rate = rupees("12.35");
        l.qty = 1 + i % 3;
        // Worked in whole paise: 12.35 times a quantity of 3 is 1235 * 3 = 3705, that is 37.05.
        // Quantities run 1, 2, 3 and start over.
        l.amount = Money::fromPaise(l.rate.paise() * l.qty);
        // The remainder keeps the month within 1 to 12; the thirteenth line is January again,
        // where a month 13 would give an invalid date.
        l.expiry = QDate(2026, 1 + i % 12, 1);
        total += l.amount;
        bill.lines.push_back(l);
    }
    // With 5 lines the quantities add up to 9, so the total is 111.15 before discount and
    // rounding.
    bill.header.netAmt = roundToUnit(total - bill.header.discount);
    // A cash bill owes nothing; a credit bill owes its whole net amount.
    bill.header.dueAmt = cash ? Money() : bill.header.netAmt;
    return bill;
}

// The text lines of the bytes, without their CR LF.
QList<QByteArray> linesOf(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    // A line without a CR is left whole. Bytes that end in LF give one empty last element.
    for (QByteArray& l : lines)
        l.chop(l.endsWith('\r') ? 1 : 0);
    return lines;
}

}  // namespace

TEST(TextBillPages, TheTurnsOfThePageRule) {
    // The page count does not simply grow with the lines: 31 lines take two pages, yet 35 fit on
    // one. A plain division by a page size would fail here.
    for (const auto& [lines, pages] : {std::pair{5, 1}, {30, 1}, {31, 2}, {35, 1}, {45, 2}, {100, 3}, {120, 4}})
        EXPECT_EQ(textBillPages(lines), pages) << lines;
}

// Every turn of the page rule, cash and credit, in both layouts, against its printed form.
TEST(TextSalesBillLayout, BillsMatchTheirPrintedForms) {
    struct Case {
        int lines;
        bool cash;
        const char* discount;
    };
    for (const Case& c : {Case{5, true, "0"}, Case{31, false, "0"}, Case{35, true, "10.50"}, Case{45, false, "0"},
                          Case{100, true, "0"}, Case{120, false, "5"}}) {
        for (TextBillLayout layout : {TextBillLayout::WithExpiry, TextBillLayout::WithoutExpiry}) {
            // The name leaves out the discount, so two cases with the same line count and payment
            // kind would share one golden file.
            const QString name = QStringLiteral("bill_%1_%2_%3.txt")
                                     .arg(c.lines)
                                     .arg(c.cash ? "cash" : "credit")
                                     .arg(layout == TextBillLayout::WithExpiry ? "expiry" : "plain");
            const QByteArray bytes = layoutTextBill(layout, billOf(c.lines, c.cash, c.discount));
            expectGolden(bytes, name);
            const int pages = textBillPages(c.lines);
            // Each page but the last carries a subtotal, while the patient heading is on every
            // page: 120 lines make 4 pages, 3 subtotals and 4 headings.
            EXPECT_EQ(bytes.count("SubTotal"), pages - 1) << name.toStdString();
            EXPECT_EQ(bytes.count("Patient Name : "), pages) << name.toStdString();
            EXPECT_EQ(bytes.count("Cash Received in full"), c.cash ? 1 : 0) << name.toStdString();
            EXPECT_EQ(bytes.count("Discount  :"), QByteArray(c.discount) == "0" ? 0 : 1) << name.toStdString();
        }
    }
}

TEST(TextSalesBillLayout, LongNamesKeepTheirColumns) {
    // 33 characters is the longest patient name that leaves room for the bill number on its line;
    // one more moves the number down a line, in the same column.
    const QString name33(33, QLatin1Char('N'));
    const QString name34(34, QLatin1Char('N'));
    for (TextBillLayout layout : {TextBillLayout::WithExpiry, TextBillLayout::WithoutExpiry}) {
        const QList<QByteArray> fits = linesOf(layoutTextBill(layout, billOf(1, true, "0", name33)));
        const QList<QByteArray> over = linesOf(layoutTextBill(layout, billOf(1, true, "0", name34)));
        auto patientLine = [](const QList<QByteArray>& lines) {
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].contains("Patient Name : "))
                    return i;
            return -1;
        };
        const int a = patientLine(fits);
        ASSERT_GE(a, 0);
        EXPECT_EQ(fits[a].indexOf("Bill No"), 54);  // column 55 of the same line
        const int b = patientLine(over);
        EXPECT_FALSE(over[b].contains("Bill No"));
        EXPECT_EQ(over[b + 1].indexOf("Bill No"), 54);  // column 55 of the next line
        // The 28-character item name prints its first 27.
        const QByteArray bytes = layoutTextBill(layout, billOf(1, true));
        // The spaces after 625 show that the cut name is still followed by its column gap.
        EXPECT_TRUE(bytes.contains("AMOXYCILLIN CLAVULANATE 625   "));
        EXPECT_FALSE(bytes.contains("625X"));
    }
}

class TextSalesBillTest : public SalesTest {
protected:
    void SetUp() override {
        SalesTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it must be tested before
        // the database is used.
        if (IsSkipped())
            return;
        // Made here and not as a plain member, because the program folder is known only after the
        // base SetUp.
        printer = std::make_unique<TextPrinterStandIn>(database().programFolder());
        db().exec("INSERT INTO Pharma_Company (Companycode, Companyname, Doorno, Street, Area, City, Pincode, DLNO, "
                  "Activeflag) VALUES (1, 'Asha Pharmacy', '4', 'MG ROAD', 'EAST', 'KOCHI', '682001', 'DL-9', 1)");
    }
    QByteArray printed() const { return printer->printed(); }
    std::unique_ptr<TextPrinterStandIn> printer;
};

// A saved bill goes to the text printer as its layout lays it out, and the file beside
// the program is its owner's alone; a bill of another year or none is not printed.
TEST_F(TextSalesBillTest, ASavedBillPrintsRawAndItsFileIsPrivate) {
    const qint32 a = batch(Paracetamol, "P1", 50, "2.50");
    const qint32 b = batch(Cough, "C1", 10, "45.00");
    PharmaSale sale = cashBill({line(a, 4), line(b, 1)}, rupees("5"));
    sale.patientName = QStringLiteral("ANAND RAO");
    const qint32 billNo = Save_NewSale(sale, 0);  // year 24

    const std::optional<TextBill> bill = loadTextBill(TextBillLayout::WithoutExpiry, billNo, 24);
    ASSERT_TRUE(bill);
    ASSERT_EQ(bill->lines.size(), 2u);
    EXPECT_EQ(bill->lines[0].itemName, "PARACETAMOL 500");
    EXPECT_EQ(bill->company.name, "Asha Pharmacy");
    EXPECT_EQ(bill->header.netAmt, sale.netAmt);

    ASSERT_TRUE(printTextBill(TextBillLayout::WithoutExpiry, billNo, 24));
    const QByteArray bytes = printed();
    // The expected bytes come from the bill loaded above, so loading, layout and printing must
    // agree.
    EXPECT_EQ(bytes, layoutTextBill(TextBillLayout::WithoutExpiry, *bill));
    EXPECT_TRUE(bytes.contains("For ASHA PHARMACY"));
    EXPECT_TRUE(bytes.contains("Total Amount :    " + sale.netAmt.toString().toLatin1()));
    QFile file(textBillFile());
    ASSERT_TRUE(file.exists());
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // Emptied so that the check after the loop proves the refused prints sent nothing.
    printer->clear();
    // In turn: the right number in the wrong year, number 0, and a number not yet stored.
    for (const auto& [number, year] : {std::pair{billNo, qint16(23)}, {0, qint16(24)}, {billNo + 1, qint16(24)}}) {
        EXPECT_FALSE(printTextBill(TextBillLayout::WithExpiry, number, year));
        EXPECT_EQ(messages.texts().last(), "Invalid bill no");
    }
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_TRUE(salesBillExists(billNo, 24));
    EXPECT_FALSE(salesBillExists(billNo, 23));
}

// The text bill printed the pharmacy's lowest active firm while the slip, the receipt and
// the payment print its row 1: a firm that sorts before row 1 (an old branch kept active)
// gave the text bill another name and licence. Both read row 1.
TEST_F(TextSalesBillTest, TheTextBillPrintsThePharmacysRowOneAsTheSlipDoes) {
    // Code 0 sorts before the row 1 that SetUp stored, and both are active.
    db().exec("INSERT INTO Pharma_Company (Companycode, Companyname, DLNO, Activeflag) "
              "VALUES (0, 'OLD BRANCH', 'DL-0', 1)");
    registerSalesBillQuery();
    const qint32 a = batch(Paracetamol, "P1", 50, "2.50");
    const qint32 billNo = [&] { PharmaSale s = cashBill({line(a, 4)}); return Save_NewSale(s, 0); }();
    const TextBillCompany firm = textBillCompany(TextBillLayout::WithoutExpiry);
    QSqlQuery slip = tervian::report::NamedQueries::run(
        db(), "SP_Rpt_SalesBill", {{"@Companycode", 1}, {"@Yearcode", 24}, {"@Billno", billNo}});
    ASSERT_TRUE(slip.next());
    EXPECT_EQ(firm.name, slip.value("CompanyName").toString());
    EXPECT_EQ(firm.licence, slip.value("DL").toString());
    // The two checks above would also pass if both sides read row 0; these pin them to row 1.
    EXPECT_EQ(firm.name, "Asha Pharmacy");
    EXPECT_EQ(firm.licence, "DL-9");
}

// The named query of the report gives the columns the print engine reads.
TEST_F(TextSalesBillTest, TheReportQueryGivesTheBillsColumns) {
    registerSalesBillQuery();
    const qint32 a = batch(Paracetamol, "P1", 50, "2.50");
    const qint32 billNo = [&] { PharmaSale s = cashBill({line(a, 4)}); return Save_NewSale(s, 0); }();
    QSqlQuery rows = tervian::report::NamedQueries::run(
        db(), "SP_Rpt_SalesBill", {{"@Companycode", 1}, {"@Yearcode", 24}, {"@Billno", billNo}});
    ASSERT_TRUE(rows.next());
    // Columns are found by exact name, so spellings such as "DicountAmount" and the space in
    // "Phone No" must stay. A missing one gives index -1.
    for (const char* column : {"CompanyName", "Address", "Phone No", "DL", "SalesCode", "PatientName", "DoctorName",
                               "NetAmt", "DicountAmount", "BillDate", "Batch", "Qty", "MRP", "Amount", "ExpiryDate",
                               "ItemName"})
        EXPECT_GE(rows.record().indexOf(column), 0) << column;
    EXPECT_EQ(rows.value("ItemName").toString(), "PARACETAMOL 500");
    EXPECT_EQ(rows.value("CompanyName").toString(), "Asha Pharmacy");
    EXPECT_EQ(rows.value("Qty").toInt(), 4);
    // The query gives one row for each bill line, and this bill has one.
    EXPECT_FALSE(rows.next());
    EXPECT_FALSE(tervian::report::NamedQueries::run(db(), "SP_Rpt_SalesBill",
                                                    {{"@Companycode", 1}, {"@Yearcode", 23}, {"@Billno", billNo}})
                     .next());
    EXPECT_NO_THROW(crpPharmaSalesbill());
}
