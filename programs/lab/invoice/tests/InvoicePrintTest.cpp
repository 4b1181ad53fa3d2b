/*
 * Checks the text bill as exact bytes, and the filling of message templates, without a database.
 * One sample bill goes through layoutInvoiceTextBill; its bytes are compared with a stored golden
 * file and then cut into lines, so that a broken column is reported by itself. The second test
 * lays the same bill out again with one entry changed at a time. The message test puts sample
 * values into a template and compares the whole text.
 */
#include "programs/lab/invoice/InvoicePrint.h"
#include "programs/lab/invoice/InvoiceRecords.h"

#include "testing/Golden.h"
#include "testing/TestMain.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::lab;
using db::Money;

namespace {

Money rs(const char* text) { return Money::fromString(QString::fromLatin1(text)); }

// The build names the folder: the compiler's name of this file may be relative to the build.
QString goldenPath(const char* name) {
    return QDir(QString::fromUtf8(TERVIAN_INVOICE_GOLDEN_DIR)).filePath(QString::fromLatin1(name));
}

// A credit-card bill: a single test, a profile of three tests, another single test.
InvoiceTextBill cardBill() {
    InvoiceTextBill bill;
    bill.texts = {"CITY LABORATORY", "12, Main Road, Palayam", "Phone : 2345678",
                  "Report should be Collected within 15 days",
                  "Week days 7.30 am to 8.00 pm,Sunday 7.30 am to 11.30 Am"};
    bill.billNo = "42";
    bill.billDate = QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3));
    bill.salutation = "Mrs.";
    bill.patientName = "ASHA NAIR";
    bill.age = "34";
    bill.sex = "Female";
    bill.referredBy = "RAO";
    // The first figure of an item groups the tests of a profile: the three items with 1 come out
    // as a single line numbered 2, so their 73 is charged once and TSH is numbered 3.
    bill.items = {{0, "GLUCOSE", "BIOCHEMISTRY", rs("50"), rs("50")},
                  {1, "CHOLESTEROL", "LIPID PROFILE", rs("73"), rs("0")},
                  {1, "HDL", "LIPID PROFILE", rs("73"), rs("0")},
                  {1, "LDL", "LIPID PROFILE", rs("73"), rs("0")},
                  {0, "TSH", "HORMONES", rs("0"), rs("0")}};
    // The figures agree with one another: 50 + 73 = 123, less 20 conceded and plus 20 of other
    // charges is 123 net, less 100 received leaves 23.
    bill.total = rs("123");
    bill.concession = rs("20");
    bill.otherCharge = rs("20");
    bill.net = rs("123");
    bill.received = rs("100");
    bill.balance = rs("23");
    bill.billType = "Credit Card";
    bill.cardNo = "4111222233334444";
    return bill;
}

QStringList linesOf(const QByteArray& bytes) {
    // Latin-1 turns each byte into one character, so an index in a line is its byte position and a
    // column is the index plus 1, control bytes included.
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();  // after the last CR LF
    return lines;
}

}  // namespace

TEST(InvoiceTextBill, TheBillsBytesAreTheGoldenFile) {
    const QByteArray bytes = layoutInvoiceTextBill(cardBill());
    tervian::testing::expectGolden(bytes, goldenPath("invoice_bill.txt"));

    // The columns the printer's form relies on.
    const QStringList lines = linesOf(bytes);
    const QString C = QStringLiteral("\x11\x0f");
    // 14 characters of number and name, 48 spaces and the 5 of the rate make 67; a profile's rate
    // from column 63 ends at 67 as well.
    EXPECT_EQ(lines[12], " 1     GLUCOSE" + QString(34 + 5 + 9, ' ') + "50.00") << "ends at column 67";
    EXPECT_EQ(lines[12].size(), 67);
    EXPECT_EQ(lines[13].indexOf("73.00") + 1, 63) << "a profile's rate begins at column 63";
    EXPECT_EQ(lines[14], " 3     TSH" + QString(53, ' ') + "0.00") << "a profile prints once; numbers run on";
    for (const QString caption : {"Bill Amount ", "Discount Amount ", "Other Charges", "Amount Received ",
                                  "Balance Amount "}) {
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(caption); });
        ASSERT_NE(line, lines.end()) << caption.toStdString();
        EXPECT_EQ(line->indexOf(caption) + 1, 50) << caption.toStdString();
        EXPECT_EQ(line->size(), 77) << caption.toStdString();
    }
    // The literals are split after \x1b because a hex escape takes in every hex digit that
    // follows, and E123 would be read as part of it.
    EXPECT_TRUE(lines.contains(QString(49, ' ') + "Total Amount " + QString(9, ' ') + "\x1b" "E123.00\x1b" "F"))
        << "the stored net amount, not a rounded one";
    EXPECT_TRUE(lines.contains(" Card Type :XXXXXXXXXXXX4444"));
    EXPECT_FALSE(bytes.contains("4111222233334444"));
    EXPECT_EQ(lines[6], C + "Name     :Mrs.\x1b" "EASHA NAIR\x1b" "F" + QString(30, ' ') + "Age&Sex    :34/Female" + QString(7, ' '));
    EXPECT_EQ(lines[7].mid(0, 17), C + "Ref No   :\x1b\x0e" "42\x14");
    EXPECT_TRUE(lines[7].contains("Date&Time  :05/03/26:09:07:03"));
}

TEST(InvoiceTextBill, ItsLinesFollowTheInvoice) {
    const struct {
        const char* what;
        std::function<void(InvoiceTextBill&)> change;
        const char* present;
        const char* absent;
    } cases[] = {
        {"a referrer of self in any case has no DR.", [](InvoiceTextBill& b) { b.referredBy = "Self"; },
         "\x11\x0fRef By   :Self", "DR."},
        {"the title New Born is left out", [](InvoiceTextBill& b) { b.salutation = "New Born"; },
         "\x11\x0fName     :\x1b" "EASHA", "New Born"},
        {"a cancelled invoice says so", [](InvoiceTextBill& b) { b.cancelled = true; }, "\x1b\x0e" "CANCELLED\x14",
         nullptr},
        {"no other charges, no balance: no lines",
         [](InvoiceTextBill& b) { b.otherCharge = {}; b.balance = {}; }, "Discount Amount ", "Other Charges"},
        {"a negative balance keeps its sign", [](InvoiceTextBill& b) { b.balance = rs("-12.50"); }, "-12.50", nullptr},
        {"cash: no card line", [](InvoiceTextBill& b) { b.billType = "Cash"; }, "** Thank You **", "Card Type"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that one change does not carry into the next.
        InvoiceTextBill bill = cardBill();
        c.change(bill);
        const QByteArray bytes = layoutInvoiceTextBill(bill);
        EXPECT_TRUE(bytes.contains(c.present)) << c.what;
        if (c.absent) {
            EXPECT_FALSE(bytes.contains(c.absent)) << c.what;
        }
    }
    InvoiceTextBill free = cardBill();
    free.net = {};
    // contains compares whole lines here, so this asks for a line of exactly three spaces.
    EXPECT_TRUE(linesOf(layoutInvoiceTextBill(free)).contains("   ")) << "a net amount of 0 has no words";
}

TEST(InvoiceMessages, PlaceholdersTakeTheInvoicesValues) {
    const InvoiceMessageValues v{"Asha   ", "12", QDate(2013, 3, 5), rs("350.00"), " 7 ", "IP/12", "Rao ",
                                 QDate(2013, 3, 6)};
    // Spaces around the name, the OP number and the doctor are trimmed, 350.00 prints as 350, and
    // the lower-case placeholder stays as it stands because the match heeds case.
    EXPECT_EQ(fillInvoiceMessage("Dear <Patient Name>, bill <Invoice No> of <Invoice Date>: Rs <Net Amount>. "
                                 "<OP No>/<IP No> by <Doctor Name>, ready <Result Date>. <patient name>",
                                 v),
              "Dear Asha, bill 12 of 05/03/2013: Rs 350. 7/IP/12 by Rao, ready 06/03/2013. <patient name>");
    InvoiceMessageValues fraction = v;
    fraction.netAmount = rs("150.50");
    EXPECT_EQ(fillInvoiceMessage("Rs <Net Amount>", fraction), "Rs 150.5");
    EXPECT_EQ(fillInvoiceMessage("", v), "");
    EXPECT_EQ(maskedCardNo(" 1234 "), "1234");
}
