// The fixed text bill laid out to exact bytes, its pages, and the bill form's printing:
// "&Dos Print" writing the file into the program folder and handing it to a stand-in
// lp first on PATH, and Preview and Print through the print settings.
#include "programs/op/billing/OPBillPrint.h"

#include "platform/report/NamedQueries.h"
#include "kit/textprint/PrintJobState.h"
#include "kit/textprint/TextPreview.h"
#include "programs/op/billing/OPBillRecords.h"
#include "programs/op/billing/frmOPBilling.h"
#include "programs/op/billing/tests/BillingFixture.h"
#include "runtime/Errors.h"
#include "testing/LpStandIn.h"
#include "testing/FormDriver.h"

#include <optional>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::op;
using db::Money;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedModals;

namespace {

// Amounts are written as text so that a value such as 19.30 does not pass through a binary
// fraction.
Money rupees(const char* text) { return Money::fromString(text); }
// Spells out padding as a count, so the column where a text starts can be added up from the
// expected line.
QString b(int n) { return QString(n, ' '); }
const QString C = "\x11\x0f";
// The literal is split because a hex escape takes in every hex digit that follows it, and E is
// one: written together, it would be read as a single longer escape. F below is split for the same
// reason.
const QString On = "\x1b" "E";
const QString Off = "\x1b" "F";
const QString Rule(70, '_');

// Latin-1 turns each byte into one character, so positions in these lines are byte positions. The
// last line end is cut off before the split, or the list would close with an empty line that the
// bill does not have.
QStringList linesOf(const QByteArray& bytes) {
    QString text = QString::fromLatin1(bytes);
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and so only compiles
    // in a void function.
    EXPECT_TRUE(text.endsWith("\r\n"));
    text.chop(2);
    return text.split("\r\n");
}

// The three lines add up to 149.30, which is also the net amount and the amount received, so the
// bill has no discount and no balance. Tests change a copy of it for their own case.
TextBill smallBill() {
    TextBill bill;
    bill.company = {"CITY HOSPITAL", "12", "MAIN ROAD", "PALAYAM", "TRIVANDRUM", "695001", "2345678"};
    bill.billNo = "7";
    bill.billDate = QDate(2026, 12, 18);
    bill.patientName = "ASHA";
    bill.doctorName = "DR. MEENA";
    bill.netAmount = rupees("149.30");
    bill.amountRecvd = rupees("149.30");
    bill.lines = {{"CONSULTATION", rupees("100")}, {"ECG", rupees("30")}, {"DRESSING", rupees("19.30")}};
    return bill;
}

// Expected at the end of a bill and again after the subtotal where a page breaks. The last of the
// four lines holds only its padding and control bytes.
QStringList headerLines() {
    return {b(28) + C + "CITY HOSPITAL", b(25) + C + "12 MAIN ROAD PALAYAM ", b(20) + C + "TRIVANDRUM 695001 Ph.: 2345678",
            b(35) + C};
}

}  // namespace

TEST(TextBill, ACashBillPaidInFullIsLaidOutToTheByte) {
    // The control bytes count in the padding. The patient line has 2 of them, 15 for the label, 2,
    // 4 for the name and 2 again, which is 25, and 19 blanks bring "Bill No" to position 44. The
    // date line gets there with 15 + 4 + 25. Item amounts start at position 55: " 1
    // CONSULTATION" is 17 long and takes 38 blanks.
    QStringList expected{C + "_",
                         b(32) + C + "C A S H  B I L L",
                         "",
                         C + "Patient Name : " + On + "ASHA" + Off + b(19) + "Bill No  :7",
                         b(15) + On + Off + b(25) + "Date     : 18/12/2026",
                         "Prescribed Dr : " + On + "DR. MEENA" + Off + b(15),
                         Rule,
                         "SNo  Description" + b(39) + "Total",
                         Rule,
                         " 1   CONSULTATION" + b(38) + "100.00",
                         " 2   ECG" + b(47) + "30.00",
                         " 3   DRESSING" + b(42) + "19.30",
                         "",
                         "",
                         b(39) + "Total Amount : " + b(2) + "149.30",
                         Rule,
                         "",
                         "E.&.O.E " + b(34) + "Cash Received in full",
                         "Thank You Get Well Soon ",
                         "", "", "", "", ""};
    // Five blank lines part the thanks from the header that closes the text.
    expected += headerLines();
    EXPECT_EQ(linesOf(layoutTextBill(smallBill())), expected);
}

TEST(TextBill, DiscountDueAndCreditLinesAndTheExactTotal) {
    TextBill bill = smallBill();
    bill.cash = false;
    bill.discountPercent = rupees("12.5");
    // 12.5 percent of 149.30 is 18.6625, which leaves 130.6375, or 130.64 in paise. With 100
    // received, 30.64 stays due.
    bill.netAmount = rupees("130.64");
    bill.amountRecvd = rupees("100");
    const QStringList lines = linesOf(layoutTextBill(bill));
    EXPECT_EQ(lines[1], b(34) + C + "C R E D I T  B I L L");
    // indexOf gives -1 for a missing line, and the assertion below then ends the test before other
    // lines are counted from it.
    const qsizetype total = lines.indexOf(b(39) + "Total Amount : " + b(2) + "149.30");
    ASSERT_GT(total, 0) << "the sum of the lines, not moved to a multiple of 0.50";
    // These thirteen lines run from the rule under the total to the rule under the balance, so the
    // closing line is at total + 14. Their amounts are set to the right in eight characters: two
    // blanks before 130.64, three before 30.64.
    const QStringList tail = lines.mid(total + 1, 13);
    EXPECT_EQ(tail, QStringList({Rule, "", b(43) + "Discount :" + b(3) + "12.50", Rule, "", "",
                                 b(39) + "  Net Amount : " + b(2) + "130.64", Rule, "",
                                 b(39) + "Amount Recived:" + b(2) + "100.00", "", b(39) + "Balance due :" + b(3) + "30.64",
                                 Rule}));
    EXPECT_EQ(lines[total + 14], "E.&.O.E " + b(34) + "Received") << "a credit bill names no cash";

    // Paid in full, a credit bill still says nothing of cash.
    bill.amountRecvd = bill.netAmount;
    EXPECT_TRUE(linesOf(layoutTextBill(bill)).contains("E.&.O.E " + b(34) + "Received in full"));
    // Looks through the whole text and not just the closing line, so the words may not turn up
    // elsewhere either.
    EXPECT_FALSE(QString::fromLatin1(layoutTextBill(bill)).contains("Cash Received"));
    // A bill paid by card says so.
    bill.paidBy = "Card";
    EXPECT_TRUE(linesOf(layoutTextBill(bill)).contains("E.&.O.E " + b(34) + "Received by Card in full"));
    bill.paidBy.clear();

    // Sums such as 149.25 and 149.80 are not multiples of 0.50 and must come out unchanged. 0.10
    // and 0.20 would miss 0.30 if they were added as binary fractions.
    const struct {
        std::vector<const char*> amounts;
        const char* total;
    } sums[] = {{{"100", "30", "19.30"}, "149.30"}, {{"149.25"}, "149.25"}, {{"149.75"}, "149.75"},
                {{"149.80"}, "149.80"}, {{"0.10", "0.20"}, "0.30"}, {{"150"}, "150.00"}};
    for (const auto& sum : sums) {
        TextBill one = smallBill();
        one.lines.clear();
        for (const char* amount : sum.amounts)
            one.lines.push_back({"X", rupees(amount)});
        EXPECT_EQ(textBillTotal(one).toString(), sum.total);
    }
}

TEST(TextBill, ColumnsHoldForLongNamesDescriptionsAndItemNumbers) {
    TextBill bill = smallBill();
    // With label and control bytes the line is 51 long, so there is no room left before position
    // 44 and the bill number moves to a line of its own.
    bill.patientName = QString(30, 'N');  // the line passes column 44
    bill.lines.clear();
    // Runs to 100 to reach a number of three digits, and gives that last item a description too
    // long for its column.
    for (int i = 1; i <= 100; ++i)
        bill.lines.push_back({i == 100 ? QString(60, 'D') : QString("SERVICE %1").arg(i), rupees("1")});
    const QStringList lines = linesOf(layoutTextBill(bill));
    const qsizetype patient = lines.indexOf(C + "Patient Name : " + On + QString(30, 'N') + Off);
    ASSERT_GT(patient, 0);
    EXPECT_EQ(lines[patient + 1], b(44) + "Bill No  :7");
    // One, two and three digits. " 100 " fills all five places before the description, so it is
    // the tightest case for the column.
    for (const int item : {1, 10, 100}) {
        SCOPED_TRACE(item);
        const QString number = " " + QString::number(item) + " ";
        // Matching both the number and the amount at the end keeps other lines that begin with the
        // same digits out.
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [&](const QString& l) { return l.startsWith(number) && l.endsWith("1.00"); });
        ASSERT_NE(it, lines.end());
        EXPECT_NE(it->at(5), ' ') << "the description starts in column 6";
        EXPECT_EQ(it->indexOf("1.00"), 55) << "the amount starts in column 56";
        if (item == 100) {
            // The 60 letters are cut to 47 and three blanks follow, which makes 50; with the five
            // places in front, the amount still starts at position 55.
            EXPECT_EQ(it->mid(5, 50), QString(47, 'D') + b(3));
        }
    }
    // 100 items were laid out above, so this one is the 101st, and the layout throws instead of
    // printing a shortened bill.
    bill.lines.push_back({"ONE TOO MANY", rupees("1")});
    EXPECT_THROW(layoutTextBill(bill), runtime::AppError);
}

TEST(TextBill, ALongBillGoesOnOverPagesWithSubtotalsAndHeaders) {
    TextBill bill = smallBill();
    bill.lines.clear();
    // One line more than a page holds. Thirty lines at 10.50 give the subtotal of 315, and the
    // 31st brings the total to 325.50.
    for (int i = 1; i <= 31; ++i)
        bill.lines.push_back({QString("S%1").arg(i), rupees("10.50")});
    const QStringList lines = linesOf(layoutTextBill(bill));
    // Taking begin() away turns the iterator into an index. If the line is missing, the index
    // equals the size, which the next assertion catches.
    const qsizetype thirtieth = std::find_if(lines.begin(), lines.end(),
                                             [](const QString& l) { return l.startsWith(" 30  S30 "); }) - lines.begin();
    ASSERT_LT(thirtieth, lines.size());
    // The subtotal is expected without decimals, unlike the other amounts of the bill.
    QStringList pageBreak{b(45) + "SubTotal" + b(8) + " 315 ", b(50) + "con...", ""};
    pageBreak += headerLines();
    pageBreak << b(27) + C + "C A S H  B I L L";
    EXPECT_EQ(lines.mid(thirtieth + 1, 8), pageBreak);
    // The break takes eight lines and the rest of the page heading seven more, from the blank line
    // under the title to the rule under the column names, so item 31 comes sixteen lines after
    // item 30.
    EXPECT_TRUE(lines[thirtieth + 16].startsWith(" 31  S31 ")) << lines[thirtieth + 16].toStdString();
    // The total stands once, on the last page, while the column heading counted below comes once
    // for each page.
    EXPECT_EQ(lines.count(b(39) + "Total Amount : " + b(2) + "325.50"), 1);
    EXPECT_EQ(lines.count("SNo  Description" + b(39) + "Total"), 2);

    // Up to 30 lines: one page, no subtotal, the header only after the thanks.
    bill.lines.resize(25);
    const QStringList one = linesOf(layoutTextBill(bill));
    EXPECT_FALSE(QString::fromLatin1(layoutTextBill(bill)).contains("SubTotal"));
    EXPECT_EQ(one.mid(one.size() - 4), headerLines());
    // Four header lines and five blank ones follow the thanks, which puts it tenth from the end.
    EXPECT_EQ(one[one.size() - 10], "Thank You Get Well Soon ");
}

namespace {

// A saved bill on the bill form, with a stand-in lp first on PATH that keeps the job.
class BillPrintingTest : public op::testing::BillingTest {
protected:
    void SetUp() override {
        BillingTest::SetUp();
        // The skip of the base fixture is tested again at this level, so that no form or printer
        // is set up without a database.
        if (IsSkipped())
            return;
        registerOPPrintQueries();
        lpDir.emplace();
        // Names the queue that the print test later finds in the arguments given to lp.
        tervian::testing::LpStandIn::nameTextPrinter(database().programFolder(), "BILLQ");
        // This setting is shared by the whole process. It is put to false here so that finding it
        // true after a print shows that the print set it.
        textprint::PortMode() = false;
        db().exec("INSERT INTO Gen_Company (Companycode, Companyname, Doorno, Street, Area, City, Pincode, Phoneno, "
                  "Activeflag) VALUES (1, 'CITY HOSPITAL', '12', 'MAIN ROAD', 'PALAYAM', 'TRIVANDRUM', '695001', "
                  "'2345678', 1)");
        OPBill bill;
        bill.billDate = QDate::currentDate();
        bill.patientCode = 11;
        bill.doctorCode = 3;
        // A consultation at 100 and two amounts typed for the ECG.
        db().exec("UPDATE Gen_Charges SET ChargesAmount = 100 WHERE Chargescode = 1");
        // The fixed service carries its rate of 100 in the line, while the typed ECG amounts leave
        // the rate at zero and stand only in lineAmount. ECG comes twice with different amounts,
        // so a print that merged lines or mixed up their order would show.
        for (const auto& [code, amount] : {std::pair{1, "100"}, {3, "30"}, {3, "19.30"}}) {
            OPBillLine line;
            line.chargesCode = code;
            line.chargesType = code == 1 ? "FIXED" : "INPUT";
            line.chargesAmt = code == 1 ? rupees(amount) : Money();
            line.noOfTimes = rupees("1");
            line.lineAmount = rupees(amount);
            bill.lines.push_back(line);
        }
        // 100 + 30 + 19.30, so the bill is paid in full and prints as such.
        bill.amountRecvd = rupees("149.30");
        billNo = Save_NewOPBill(bill);
        form = std::make_unique<frmOPBilling>();
        form->setConfirmClose(false);
        driver = std::make_unique<FormDriver>(*form);
    }
    void TearDown() override {
        // The driver works on the form it was given, so it goes first, then the form, and the base
        // fixture comes last.
        driver.reset();
        form.reset();
        lpDir.reset();
        // Preview windows are top-level and outlive the form, so one left open would be found by
        // previewText in the next test. topLevelWidgets returns a list of its own, which allows
        // deleting while going through it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<textprint::frmTextPreview*>(w))
                delete w;
        BillingTest::TearDown();
    }
    // A file that does not exist reads as empty, so lpCalls gives 0 as long as nothing has been
    // printed.
    QByteArray lpFile(const char* name) const {
        QFile f(lpDir->filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int lpCalls() const { return int(lpFile("calls").count('\n')); }
    QString previewText() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* preview = qobject_cast<textprint::frmTextPreview*>(w))
                return preview->findChild<QPlainTextEdit*>()->toPlainText();
        // A text that no bill contains, so a missing window shows plainly in the failed
        // comparison.
        return "<no preview>";
    }

    std::optional<tervian::testing::LpStandIn> lpDir;
    qint32 billNo = 0;
    std::unique_ptr<frmOPBilling> form;
    std::unique_ptr<FormDriver> driver;
};

}  // namespace

TEST_F(BillPrintingTest, DosPrintWritesTheTextBillAndHandsItToTheTextPrinter) {
    TERVIAN_REQUIRE_ENGINE();
    // A new bill: the number box shows only the next number.
    driver->find<QLineEdit>("txtBillno").clear();
    // With the number box empty, the print stops at its first check. The number 2 typed below
    // passes that one and is refused by the next, because no saved bill was opened.
    driver->press(Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList{"Select Valid Bill no"});
    driver->find<QLineEdit>("txtBillno").setText("2");
    messages.clear();
    driver->click("cmdPrint");
    EXPECT_EQ(messages.texts(), QStringList{"Invalid bill no"}) << "no saved bill is on the form";
    EXPECT_EQ(lpCalls(), 0);

    form->fnDisplayDetails(billNo);
    messages.clear();
    driver->press(Qt::Key_F12);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    QFile file(textBillPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(file.fileName().startsWith(database().programFolder()));
    // The printer must get the file byte for byte, because the control codes are part of the
    // layout.
    EXPECT_EQ(lpFile("job"), bytes);
    // One argument to a line: the raw option and the queue named in SetUp.
    EXPECT_EQ(lpFile("args"), "-o\nraw\n-d\nBILLQ\n");
    const QStringList lines = linesOf(bytes);
    EXPECT_EQ(lines[3], C + "Patient Name : " + On + "ASHA" + Off + b(19) + "Bill No  :" + QString::number(billNo));
    EXPECT_TRUE(lines.contains(" 3   ECG" + b(47) + "19.30"));
    EXPECT_TRUE(lines.contains(b(39) + "Total Amount : " + b(2) + "149.30"));
    EXPECT_TRUE(lines.contains("E.&.O.E " + b(34) + "Cash Received in full"));
    EXPECT_EQ(lines.mid(lines.size() - 4), headerLines());

    // A refused right prints nothing.
    runtime::loginContext().UserCode = 7;
    // User 7 may open the form but not print from it, which shows that the two rights are checked
    // apart.
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, DataPrint) VALUES (7, 'frmOPBilling', 1, 0)");
    messages.clear();
    driver->click("cmdPrint");
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid "});
    // Still the single call made by F12 above, so the refused print did not reach lp.
    EXPECT_EQ(lpCalls(), 1);
}

TEST_F(BillPrintingTest, PreviewAndPrintFollowThePrintTypes) {
    TERVIAN_REQUIRE_ENGINE();
    // A field gives its name, width and side. After CONSULTATION, [Charges Desc,14,L] leaves two
    // blanks and [Line Amt,8,R] puts five before 100, which makes the seven blanks expected in the
    // preview.
    db().exec("INSERT INTO PRINTINGPREFORMAT (FormatNo, FormatName, FormatID, PHeaderText, PBodyText, PFooterText, "
              "PBodyLines, FontName, FontSize, FormatCode) VALUES (4, 'OP', 'OP', ?, ?, ?, 3, 'Courier New', '10', 1)",
              {"{BILL,4,L}[Bill No,4,R]<BR>", "[Sno,3,L][Charges Desc,14,L][Line Amt,8,R]<BR>",
               "[Patient Name,10,L][Net Amount,8,R]<BR>"});
    // PrintDesignCode 4 points to the layout stored above as FormatNo 4. PrintType is the value
    // that the test changes further down.
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PrinterType, PrintDesignCode) "
              "VALUES (5, 'OP BILLING', 1, 1, 4)");
    form->fnDisplayDetails(billNo);

    // Type 1: Preview shows the laid-out bill and never prints; Print prints it raw.
    driver->press(Qt::Key_F11);
    // Four wide and set to the right, as [Bill No,4,R] asks.
    const QString number = QString::number(billNo).rightJustified(4);
    // Amounts print as plain numbers, as the engine gives every number of a document.
    EXPECT_EQ(previewText(), "BILL" + number + "\n1  CONSULTATION       100\n2  ECG                 30\n"
                             "3  ECG               19.3\nASHA         149.3");
    EXPECT_EQ(lpCalls(), 0);
    driver->click("btnPrint");
    EXPECT_EQ(lpCalls(), 1);
    // SetUp left this false, so the print has switched it on.
    EXPECT_TRUE(textprint::PortMode());
    // Each line starts the printer afresh and each field sets its pitch.
    EXPECT_TRUE(lpFile("job").contains("\x1b@\x12\x12" "2  \x12" "ECG           \x12" "      30\r\n"))
        << lpFile("job").toHex(' ').toStdString();
    // The two actions are counted together: one preview and one print must have left two rows.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmOPBilling' AND UserAction IN (6, 8)")
                  .toInt(),
              2);

    // Types 2 and 3: the template in the program, or a template file that is missing.
    ScriptedModals modals;
    // No WHERE is needed, as the table holds just the row inserted above.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 2");
    driver->click("btnPreview");
    EXPECT_EQ(modals.shown(), QStringList{"frmReportViewer"});
    // The count has not moved, so this preview went to the report window and not to the printer.
    EXPECT_EQ(lpCalls(), 1);
    // The path does not exist, so a message is expected in place of a window.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 3, PrintFormatFileName = '/nowhere/bill.rpt'");
    messages.clear();
    driver->click("btnPreview");
    EXPECT_EQ(messages.texts(), QStringList{"File  Not found"});
}

// The queries behind the two kinds read one row per bill line and one per due entry.
TEST_F(BillPrintingTest, TheBillAndDueReceiptQueriesGiveTheKindsColumns) {
    TERVIAN_REQUIRE_ENGINE();
    QSqlQuery lines = report::NamedQueries::run(db(), "SP_RptOP_Billingdetail",
                                                {{"@Companycode", 1}, {"@Yearcode", 1}, {"@Billno", QString::number(billNo)}});
    QStringList seen;
    // Columns are read by name, which is how the test also pins the names that the query must
    // give.
    while (lines.next())
        seen << lines.value("Sno").toString() + " " + lines.value("ChargesDesc").toString() + " "
                    + Money::fromVariant(lines.value("LineAmount")).toString() + " " + lines.value("PatientName").toString()
                    + " " + lines.value("Companyname").toString();
    // Patient and company repeat on each row, since a row stands for a bill line and carries the
    // heading data with it.
    EXPECT_EQ(seen, QStringList({"1 CONSULTATION 100.00 ASHA CITY HOSPITAL", "2 ECG 30.00 ASHA CITY HOSPITAL",
                                 "3 ECG 19.30 ASHA CITY HOSPITAL"}));
    // Written straight into the table because the bill is fully paid and the due form lists only
    // bills that still owe.
    db().exec("INSERT INTO OP_BillDueColl (Companycode, Yearcode, Entryno, Entrydate, Billno, Billdate, PatientCode, "
              "RecvAmount, Paymode, ActiveFlag) VALUES (1, 1, 4, ?, ?, ?, 11, 25, 'Cash', 1)",
              {QDate::currentDate(), billNo, QDate::currentDate()});
    QSqlQuery due = report::NamedQueries::run(db(), "SP_RptOP_DueBillingdetail",
                                              {{"@Companycode", 1}, {"@Yearcode", 1}, {"@Entryno", "4"}});
    ASSERT_TRUE(due.next());
    EXPECT_EQ(due.value("PatientName").toString(), "ASHA");
    EXPECT_EQ(Money::fromVariant(due.value("RecvAmount")), rupees("25"));
    // The address is joined from door number, street, area, city and pincode; the phone number is
    // not in it.
    EXPECT_EQ(due.value("CmpAddress").toString(), "12 MAIN ROAD PALAYAM TRIVANDRUM 695001");
    // A second row would mean that the query multiplies the entry, for example by the three lines
    // of its bill.
    EXPECT_FALSE(due.next());
}
