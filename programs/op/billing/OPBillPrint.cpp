/*
 * Supplies the printouts of OP bills and due receipts. For the report route it registers two SQL
 * queries by name and hands out the templates and the built-in reports. For the text route
 * layoutTextBill turns a TextBill into the bytes of a paged, fixed-width sheet, working out
 * totals, subtotals and the balance from the values in the bill without reading the database.
 */
#include "programs/op/billing/OPBillPrint.h"

#include "kit/textprint/TextLines.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/Templates.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "shared/masters/AmountText.h"
#include "shared/registration/RegistrationPrint.h"

#include <QDir>
#include <cmath>

namespace tervian::op {

using db::Money;

namespace {

// The patient's full name, and what the bill leaves due when it is made.
const QString BillLinesSql = QStringLiteral(
    "SELECT g.Companyname, "
    "TRIM(COALESCE(g.Doorno, '') || ' ' || COALESCE(g.Street, '') || ' ' || COALESCE(g.Area, '') || ' ' || "
    "COALESCE(g.City, '') || ' ' || COALESCE(g.Pincode, '')) AS cmpAddress, "
    "b.Billno, b.Billdate, b.Patientcode, ") + registration::patientNameSql(QStringLiteral("p")) +
    QStringLiteral(" AS PatientName, d.Doctorname AS DoctorName, b.TotalAmt, "
    "b.Discount, b.DiscountAmount, b.NetAmount, b.AmountRecvd, b.NetAmount - b.AmountRecvd AS DueAmount, l.Sno, "
    "c.ChargesDesc, l.Chargesamt AS ChargesAmt, "
    "l.Nooftimes, l.LineAmount, t.Titledesc AS TitleDesc, "
    // How the bill was paid, in the bill type list's words.
    "CASE b.PayType WHEN 1 THEN 'Credit' WHEN 2 THEN 'Card' WHEN 3 THEN 'Cheque/DD' ELSE 'Cash' END AS PayMode "
    "FROM OP_Billing b "
    "INNER JOIN OP_Billingdtl l ON l.Companycode = b.CompanyCode AND l.Yearcode = b.Yearcode AND l.Billno = b.Billno "
    "LEFT JOIN Gen_Charges c ON c.Chargescode = l.Chargescode "
    "LEFT JOIN Gen_Patient p ON p.Patientcode = b.Patientcode "
    "LEFT JOIN Gen_Title t ON t.Titlecode = p.Titlecode "
    "LEFT JOIN Gen_Doctor d ON d.Doctorcode = b.Doctorcode "
    "LEFT JOIN Gen_Company g ON g.Companycode = b.CompanyCode "
    "WHERE b.CompanyCode = CAST(? AS INTEGER) AND b.Yearcode = CAST(? AS INTEGER) AND b.Billno = CAST(? AS INTEGER) "
    "ORDER BY l.Sno");

// The entry number is one series over the whole table: company and year only narrow it.
const QString DueEntrySql = QStringLiteral(
    "SELECT g.Companyname, "
    "TRIM(COALESCE(g.Doorno, '') || ' ' || COALESCE(g.Street, '') || ' ' || COALESCE(g.Area, '') || ' ' || "
    "COALESCE(g.City, '') || ' ' || COALESCE(g.Pincode, '')) AS CmpAddress, "
    "e.Entryno AS EntryNo, e.Entrydate AS EntryDate, e.Billno, e.Billdate AS BillDate, e.PatientCode, ") +
    registration::patientNameSql(QStringLiteral("p")) + QStringLiteral(" AS PatientName, e.RecvAmount, e.Paymode, "
    "e.Chequeno AS ChequeNo, e.Chequedt, "
    "e.Bankname AS BankName, e.Remarks, t.Titledesc AS TitleDesc "
    "FROM OP_BillDueColl e "
    "LEFT JOIN Gen_Patient p ON p.Patientcode = e.PatientCode "
    "LEFT JOIN Gen_Title t ON t.Titlecode = p.Titlecode "
    "LEFT JOIN Gen_Company g ON g.Companycode = e.Companycode "
    "WHERE (CAST(? AS INTEGER) IS NULL OR e.Companycode = CAST(? AS INTEGER)) "
    "AND (CAST(? AS INTEGER) IS NULL OR e.Yearcode = CAST(? AS INTEGER)) AND e.Entryno = CAST(? AS INTEGER)");

using textprint::blanks;
using textprint::BoldOff;
using textprint::BoldOn;

// Sets the length of the ruled lines and the centring of the company lines. The column positions
// in layoutTextBill are written as numbers of their own and do not follow it.
constexpr int Width = 70;

// (70 - length) / 2 to the nearest whole number, a half to the even one.
int centredIndent(int length) {
    const int twice = Width - length;
    // A text as wide as the sheet or wider starts at the left edge.
    if (twice <= 0)
        return 0;
    if (twice % 2 == 0)
        return twice / 2;
    // An odd remainder ends in a half. Length 65 leaves 5, so low is 2 and stays; length 67 leaves
    // 3, so low is 1 and goes up to 2.
    const int low = twice / 2;
    return low % 2 == 0 ? low : low + 1;
}

QString asNumber(Money amount) { return QLatin1Char(' ') + masters::plainAmountText(amount) + QLatin1Char(' '); }
// Pads on the left so that amounts of different length end in the same column: a text of five
// characters gets three blanks.
QString rightIn8(const QString& text) { return blanks(8 - int(text.size())) + text; }

}  // namespace

// The parameter names of each query stand in the order of the question marks in its SQL, so a
// change to one needs the same change to the other.
void registerOPPrintQueries() {
    report::NamedQueries::add({QStringLiteral("SP_RptOP_Billingdetail"),
                               {QStringLiteral("@Companycode"), QStringLiteral("@Yearcode"), QStringLiteral("@Billno")},
                               BillLinesSql});
    // Company and year are listed twice because the SQL uses each of them twice, once to test for
    // NULL and once to compare. A NULL there drops that condition, while the entry number is
    // always compared.
    report::NamedQueries::add({QStringLiteral("SP_RptOP_DueBillingdetail"),
                               {QStringLiteral("@Companycode"), QStringLiteral("@Companycode"), QStringLiteral("@Yearcode"),
                                QStringLiteral("@Yearcode"), QStringLiteral("@Entryno")},
                               DueEntrySql});
}

QString opBillingTemplate() { return report::templateFileText(QStringLiteral("OPBill.tvr")); }

QString opDueBillingTemplate() { return report::templateFileText(QStringLiteral("OPDueReceipt.tvr")); }

// The report is built on the first call and kept. Every caller shares that one object, so a change
// made through one pointer is seen by all.
std::shared_ptr<report::Report> crpOPBillingdetail() {
    static const std::shared_ptr<report::Report> report =
        report::builtinReport(QStringLiteral("OPBill"));
    return report;
}

std::shared_ptr<report::Report> crpOPDueBillingdetail() {
    static const std::shared_ptr<report::Report> report =
        report::builtinReport(QStringLiteral("OPDueReceipt"));
    return report;
}

// Adds up the line amounts before any discount, and gives a zero amount for a bill without lines.
Money textBillTotal(const TextBill& bill) {
    Money sum;
    for (const TextBill::Line& line : bill.lines)
        sum = sum + line.amount;
    return sum;
}

// The name does not depend on the bill, so each call gives the same path in the program folder.
QString textBillPath() { return QDir(runtime::programFolder()).filePath(QStringLiteral("RptOPBill.txt")); }

// Lays out the bill page by page and returns the bytes; writing them anywhere is left to the
// caller. A bill with too many lines throws before anything is laid out, and one without lines
// still gets a page with its heading and totals.
QByteArray layoutTextBill(const TextBill& bill) {
    const int count = int(bill.lines.size());
    if (count > TextBillMaxLines)
        throw runtime::AppError(9, QStringLiteral("Subscript out of range: a text bill takes at most %1 lines")
                                       .arg(TextBillMaxLines));
    const QString& control = textprint::Condensed;
    // A company list with fewer than seven entries is allowed: the missing ones print as empty
    // text.
    const auto part = [&](int i) { return i < bill.company.size() ? bill.company[i].trimmed() : QString(); };
    QStringList header{part(0).toUpper(),
                       part(1) + QLatin1Char(' ') + part(2) + QLatin1Char(' ') + part(3) + QLatin1Char(' '),
                       part(4) + QLatin1Char(' ') + part(5) + QStringLiteral(" Ph.: ") + part(6), QString()};

    textprint::TextLines sheet;
    const auto headerLines = [&] {
        for (int i = 0; i < header.size(); ++i) {
            // Measured without the outer blanks, since the address line ends in one and would
            // otherwise sit too far to the left.
            const int length = int(header[i].trimmed().size());
            sheet.line(blanks(centredIndent(length)) + control + header[i]);
        }
    };
    const QString title = bill.cash ? QStringLiteral("C A S H  B I L L") : QStringLiteral("C R E D I T  B I L L");
    const QString rule(Width, QLatin1Char('_'));

    sheet.line(control + QLatin1Char('_'));
    // Rounds up, so one line more than fits on a page opens a second page. The max keeps one page
    // for an empty bill.
    const int pages = std::max(1, (count + TextBillLinesPerPage - 1) / TextBillLinesPerPage);
    Money subtotal;
    // Neither the item index nor the subtotal is reset between pages, so the numbering runs on and
    // each subtotal covers all the lines printed so far.
    int item = 0;
    for (int page = 1; page <= pages; ++page) {
        // The first page starts without the company lines. They come before each later page and
        // once more at the very end of the sheet.
        if (page > 1)
            headerLines();
        const int indent = page == 1 ? (bill.cash ? 32 : 34) : (bill.cash ? 27 : 25);
        sheet.line(blanks(indent) + control + title);
        sheet.line({});
        sheet.add(control + QStringLiteral("Patient Name : ") + BoldOn + bill.patientName + BoldOff);
        sheet.fillTo(45);
        sheet.add(QStringLiteral("Bill No  :") + bill.billNo);
        sheet.end();
        sheet.add(blanks(15) + BoldOn + BoldOff);
        sheet.fillTo(45);
        sheet.add(QStringLiteral("Date     : ") + bill.billDate.toString(QStringLiteral("dd/MM/yyyy")));
        sheet.end();
        sheet.add(QStringLiteral("Prescribed Dr : ") + BoldOn + bill.doctorName + BoldOff);
        sheet.fillTo(45);
        sheet.end();
        sheet.line(rule);
        sheet.line(QStringLiteral("SNo") + blanks(2) + QStringLiteral("Description") + blanks(39) + QStringLiteral("Total"));
        sheet.line(rule);
        // The index just after this page's last item; the final page takes whatever is left.
        const int last = page == pages ? count : std::min(count, page * TextBillLinesPerPage);
        for (; item < last; ++item) {
            const TextBill::Line& line = bill.lines[std::size_t(item)];
            const QString number = QString::number(item + 1);
            const QString description = line.description.trimmed().left(47);
            // The number takes five columns in all: item 7 gets two blanks after it, item 12 one.
            // The description then fills 50, so the amount starts after column 55, below the
            // heading's Total. The cut at 47 leaves at least three blanks between the description
            // and the amount.
            sheet.line(QLatin1Char(' ') + number + QLatin1Char(' ') + blanks(3 - int(number.size()))
                         + description + blanks(50 - int(description.size())) + line.amount.toString());
            subtotal = subtotal + line.amount;
        }
        if (page < pages) {
            const QString text = masters::plainAmountText(subtotal);
            // The padding shrinks as the amount grows, so its last digit stands in column 65 for
            // any text of up to 11 characters.
            sheet.line(blanks(45) + QStringLiteral("SubTotal") + blanks(11 - int(text.size())) + asNumber(subtotal));
            sheet.line(blanks(50) + QStringLiteral("con..."));
            sheet.line({});
        }
    }

    sheet.line({});
    sheet.line({});
    sheet.line(blanks(39) + QStringLiteral("Total Amount : ") + rightIn8(textBillTotal(bill).toString()));
    sheet.line(rule);
    if (bill.discountPercent != Money()) {
        const QString discount = bill.discountPercent.toString();
        // For texts of four to six characters the padding makes the figure eight wide; any other
        // length is printed straight after the label.
        const int pad = discount.size() == 4 ? 4 : discount.size() == 5 ? 3 : discount.size() == 6 ? 2 : 0;
        sheet.line({});
        sheet.line(blanks(43) + QStringLiteral("Discount :") + blanks(pad) + discount);
        sheet.line(rule);
        sheet.line({});
        sheet.line({});
        // The two leading blanks bring the label to the 15 characters of "Total Amount : ", so
        // both amounts end in column 62.
        sheet.line(blanks(39) + QStringLiteral("  Net Amount : ") + rightIn8(bill.netAmount.toString()));
        sheet.line(rule);
    } else {
        sheet.line({});
    }
    // Only a cash bill says the money came in cash; a card or cheque bill says how it came.
    const QString received = bill.cash               ? QStringLiteral("Cash Received")
                             : bill.paidBy.isEmpty() ? QStringLiteral("Received")
                                                     : QStringLiteral("Received by ") + bill.paidBy;
    const Money due = bill.netAmount - bill.amountRecvd;
    // With 500 net and 300 received the sheet shows both the 300 and a balance of 200. With
    // nothing left over those lines are dropped and the closing words say "in full". A negative
    // difference also counts as a balance.
    if (due != Money()) {
        sheet.line({});
        sheet.line(blanks(39) + QStringLiteral("Amount Recived:") + rightIn8(bill.amountRecvd.toString()));
        sheet.line({});
        sheet.line(blanks(39) + QStringLiteral("Balance due :") + rightIn8(due.toString()));
        sheet.line(rule);
        sheet.line(QStringLiteral("E.&.O.E ") + blanks(34) + received);
    } else {
        sheet.line(QStringLiteral("E.&.O.E ") + blanks(34) + received + QStringLiteral(" in full"));
    }
    sheet.line(QStringLiteral("Thank You Get Well Soon "));
    for (int i = 0; i < 5; ++i)
        sheet.line({});
    headerLines();
    return sheet.bytes();
}

}  // namespace tervian::op
