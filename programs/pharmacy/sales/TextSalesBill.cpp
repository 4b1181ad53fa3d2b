/*
 * Turns a stored sales bill into printer bytes and sends them to the text printer or shows them in
 * the preview window. printTextBill drives it: loadTextBill reads header, firm and active lines
 * from the database, layoutTextBill has a Writer set them out, and the bytes go to a file before
 * anything is printed or shown. The Writer adds to one text buffer from top to bottom, so the
 * order of its calls is the order on paper. The padding counts characters, so a change to a text
 * or to the form of a number shifts the columns after it.
 */
#include "programs/pharmacy/sales/TextSalesBill.h"

#include "kit/textprint/TextLines.h"
#include "kit/textprint/TextOutput.h"
#include "kit/textprint/TextPreview.h"
#include "platform/files/PrivateFile.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QDir>
#include <QSqlQuery>
#include <cmath>

namespace tervian::pharma {

using db::Money;
using runtime::dbConn;
using textprint::blanks;
using textprint::BoldOff;
using textprint::BoldOn;
using textprint::Condensed;
using textprint::WideOff;
using textprint::WideOn;

namespace {

// Applies to the pages before the last. The page count comes from textBillPages, which works with
// 30 and not with this value, so 60 lines make two pages, of 10 and 50 lines.
constexpr int PageLines = 10;

QString text(const QVariant& value) { return value.isNull() ? QString() : value.toString().trimmed(); }

// The shortest decimal form of an amount, a fraction without its leading 0 (".25").
QString shortest(Money m) {
    const qint64 p = m.paise() < 0 ? -m.paise() : m.paise();
    QString s = QString::number(p / 100);
    if (p % 100 != 0) {
        s += QLatin1Char('.') + QStringLiteral("%1").arg(p % 100, 2, 10, QLatin1Char('0'));
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.startsWith(QLatin1String("0.")))
            s.remove(0, 1);
    }
    return s;
}

// A number as the printer's lines carry it: its sign or a blank, its digits, a blank.
QString numberItem(Money m) { return (m.paise() < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + shortest(m) + ' '; }
QString numberItem(qint64 n) { return numberItem(Money::fromPaise(n * 100)); }

// Two decimals, no grouping, at least one whole digit.
QString fixed(Money m) { return m.toString(); }

// The blanks that centre a text on the 80 columns, halves to the even count.
int centre(const QString& s) { return int(std::nearbyint((80.0 - double(s.trimmed().size())) / 2.0)); }

// Sets out one bill. A Writer serves a single run, since out_ keeps what was added and a second
// run would append the bill again. It refers to the caller's bill, which must outlive it.
class Writer {
public:
    Writer(TextBillLayout layout, const TextBill& bill) : layout_(layout), bill_(bill) {}

    // Goes once through the lines, page by page. next and total live outside the page loop, so
    // serial numbers and sums carry on over a page break. The layout with expiry opens with the
    // firm's block; the other leaves it to the footer.
    QByteArray run() {
        const bool withExpiry = layout_ == TextBillLayout::WithExpiry;
        if (withExpiry) {
            companyBlock();
            out_.line({});
        } else {
            out_.line(Condensed + QStringLiteral("_"));
        }
        const int n = int(bill_.lines.size());
        const int pages = textBillPages(n);
        const bool cash = bill_.header.cash;
        const QString title = cash ? QStringLiteral("C A S H  B I L L") : QStringLiteral("C R E D I T  B I L L");
        int next = 0;
        Money total;
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                companyBlock();
            const int spaces = (pages == 1 || page == 1) ? (cash ? 32 : 34) : (cash ? 32 : 30);
            out_.line(blanks(spaces) + Condensed + title);
            out_.line({});
            pageHeader();
            // The last page runs to the end whatever its length: 45 lines on 2 pages print as 10
            // and 35.
            const int last = page == pages ? n : next + PageLines;
            for (; next < last; ++next) {
                lineOf(next);
                total += bill_.lines[size_t(next)].amount;
            }
            // The subtotal runs from the first line of the bill, not of the page. Padding and
            // digits together fill 11 places: 1234.5 has 6 characters and gets 5 blanks, so
            // subtotals end at the same column.
            if (page != pages) {
                out_.line(blanks(55) + QStringLiteral("SubTotal") + blanks(11 - int(shortest(total).size()))
                          + numberItem(total));
                out_.line(blanks(60) + QStringLiteral("con..."));
                out_.line({});
            }
        }
        footer(total);
        return out_.bytes();
    }

private:
    void companyBlock() {
        const TextBillCompany& c = bill_.company;
        const QString name = c.name.toUpper();
        if (layout_ == TextBillLayout::WithExpiry) {
            // Wide print takes two columns a character, hence the 10 off: a name of 20 characters
            // gets 30 from centre, starts at 20 and covers 40 of the 80 columns.
            out_.line(blanks(centre(name) - 10) + BoldOn + WideOn + name + WideOff + BoldOff);
            out_.line(blanks(centre(c.address)) + Condensed + c.address);
            out_.line(blanks(centre(c.town)) + Condensed + c.town);
            out_.line(blanks(centre(c.licence) - 8) + Condensed + c.licence);
        } else {
            for (const QString& s : {name, c.address, c.town, c.licence})
                out_.line(blanks(centre(s)) + Condensed + s);
        }
    }

    // The left half is added without ending its line and then filled up to 55, so that the bill
    // number and the date join the same printed line. The doctor has nothing on the right, and end
    // closes that line.
    void pageHeader() {
        const TextBillHeader& h = bill_.header;
        const bool withExpiry = layout_ == TextBillLayout::WithExpiry;
        out_.add(Condensed + QStringLiteral("Patient Name : ") + BoldOn + h.patientName + BoldOff);
        out_.fillTo(55);
        out_.line((withExpiry ? QStringLiteral("Bill No  : ") : QStringLiteral("Bill No  :")) + h.salesCode);
        out_.add(blanks(15) + BoldOn + h.address + BoldOff);
        out_.fillTo(55);
        out_.line(QStringLiteral("Date     : ") + h.billDate.toString(QStringLiteral("dd/MM/yyyy")));
        out_.add(QStringLiteral("Prescribed Dr : ") + BoldOn + h.doctorName + BoldOff);
        out_.fillTo(55);
        out_.end();
        const QString rule(77, QLatin1Char('_'));
        out_.line(rule);
        if (withExpiry)
            out_.line(QStringLiteral("SNo") + blanks(2) + QStringLiteral("Description") + blanks(20) + QStringLiteral("Batch")
                      + blanks(9) + QStringLiteral("Exp.") + blanks(3) + QStringLiteral("Qty") + blanks(3)
                      + QStringLiteral("Rate") + blanks(4) + QStringLiteral("Total"));
        else
            out_.line(QStringLiteral("SNo") + blanks(2) + QStringLiteral("Description") + blanks(20) + QStringLiteral("Batch")
                      + blanks(11) + QStringLiteral("Qty") + blanks(5) + QStringLiteral("Rate") + blanks(7)
                      + QStringLiteral("Total"));
        out_.line(rule);
    }

    void lineOf(int index) {
        const TextBillLine& l = bill_.lines[size_t(index)];
        const QString sno = QString::number(index + 1);
        const QString item = l.itemName.left(27);
        const QString rate = fixed(l.rate);
        const QString amount = fixed(l.amount);
        // The last column shows price times quantity, not the stored amount. A rate of 10.00 with
        // 3 units stored at 27.00 prints 30.00, and the footer counts the 3.00 as discount.
        const QString value = fixed(Money::fromPaise(l.rate.paise() * l.qty));
        // Serial number and padding take 5 places, as SNo and its 2 blanks do in the heading: 1
        // between two blanks gets 2 more, 12 gets 1 more. Names are cut at 27 characters, which
        // leaves at least 3 blanks before the batch.
        QString s = numberItem(qint64(index + 1)) + blanks(3 - int(sno.size())) + item + blanks(30 - int(item.size()));
        if (layout_ == TextBillLayout::WithExpiry) {
            const QString expiry = l.expiry.isValid() ? l.expiry.toString(QStringLiteral("MM/yy")) : QString();
            s += l.batch + blanks(15 - int(l.batch.size())) + expiry + blanks(7 - int(expiry.size()));
        } else {
            s += l.batch + blanks(18 - int(l.batch.size()));
        }
        const QString qty = QString::number(l.qty);
        s += numberItem(l.qty) + blanks(8 - int(qty.size()) - int(rate.size())) + rate;
        s += blanks((layout_ == TextBillLayout::WithExpiry ? 9 : 12) - int(amount.size())) + value;
        out_.line(s);
    }

    // Expects total to be the sum of the stored line amounts. These are already lower by what was
    // sold below price, so the rounding takes off the bill's own discount alone, while the printed
    // discount adds both.
    void footer(Money total) {
        const TextBillHeader& h = bill_.header;
        const bool withExpiry = layout_ == TextBillLayout::WithExpiry;
        // What the lines were sold below their price counts as discount, beside the bill's own.
        Money concession;
        for (const TextBillLine& l : bill_.lines)
            concession += Money::fromPaise(l.rate.paise() * l.qty) - l.amount;
        // With 5.00 off the bill and a line of 30.00 sold at 27.00, 8.00 is printed.
        const Money discount = h.discount + concession;
        out_.line({});
        if (!discount.isZero()) {
            const int width = h.discount.paise() > 0 ? int(fixed(h.discount).size()) : 0;
            const int pad = width == 4 ? 4 : width == 5 ? 3 : width == 6 ? 2 : 0;
            out_.line(blanks(55) + QStringLiteral("Discount  :") + blanks(pad) + fixed(discount));
        }
        const QString rule(80, QLatin1Char('_'));
        out_.line(rule);
        // The stored net is what the bill asks; the difference to total less discount is
        // its rounding.
        const Money rounded = h.netAmt - (total - h.discount);
        // A net of 100.00 on line amounts of 104.60 less a bill discount of 5.00 leaves a rounding
        // of 0.40, which numberItem prints as .4.
        if (!withExpiry && !rounded.isZero())
            out_.line(blanks(56) + QStringLiteral("Rounded@  :") + blanks(4) + numberItem(rounded));
        const QString net = fixed(h.netAmt);
        out_.line(QStringLiteral("Thank You Get Well Soon ") + blanks(28) + QStringLiteral("Total Amount : ")
                  + blanks(8 - int(net.size())) + net);
        if (withExpiry)
            out_.line(blanks(20) + BoldOn + WideOn + QStringLiteral("Total Amount : ") + net + WideOff + BoldOff);
        out_.line(rule);
        out_.line(blanks(60) + QStringLiteral("For Pharmacist"));
        const bool paid = h.cash && h.dueAmt.isZero();
        out_.line(QStringLiteral("E.&.O.E ") + (paid ? blanks(49) + QStringLiteral("Cash Received in full") : QString()));
        out_.line(blanks(14) + QStringLiteral("We pray for your speedy recovery"));
        const QString firm = bill_.company.name.toUpper();
        out_.line(QStringLiteral("Goods Once Sold Cannot Be Taken Back ") + blanks(14)
                  + (withExpiry ? QStringLiteral("        For") + firm : QStringLiteral("For ") + firm));
        for (int i = 0; i < (withExpiry ? 11 : 5); ++i)
            out_.line({});
        if (!withExpiry)
            companyBlock();
    }

    TextBillLayout layout_;
    const TextBill& bill_;
    textprint::TextLines out_;
};

void tell(const QString& message) { ui::Messages::information(message, runtime::loginContext().MsgTitle); }

}  // namespace

// Rounds a thirtieth of the lines, half to even, and adds a page for a rest of 1 to 4. So 34 lines
// give 1 and the extra page, 35 give 1, 45 give 2 from 1.5, and 75 give 2 from 2.5.
int textBillPages(int lineCount) {
    if (lineCount <= 30)
        return 1;
    int pages = int(std::nearbyint(double(lineCount) / 30.0));
    const int rest = lineCount % 30;
    if (rest >= 1 && rest <= 4)
        ++pages;
    return pages;
}

QByteArray layoutTextBill(TextBillLayout layout, const TextBill& bill) { return Writer(layout, bill).run(); }

TextBillCompany textBillCompany(TextBillLayout layout) {
    const bool withExpiry = layout == TextBillLayout::WithExpiry;
    // The pharmacy's firm is its row 1, as on the slip, the receipt and the payment; the
    // hospital's is its first active company.
    static const QString Columns =
        QStringLiteral("SELECT Companyname, Doorno, Street, Area, City, Pincode, Phoneno, DLNO ");
    QSqlQuery row = dbConn().read(
        withExpiry ? Columns + QStringLiteral("FROM Gen_Company WHERE Activeflag = 1 ORDER BY Companycode")
                   : Columns + QStringLiteral("FROM Pharma_Company WHERE Companycode = 1"));
    TextBillCompany c;
    if (!row.next())
        return c;
    c.name = text(row.value(0));
    c.address = text(row.value(1)) + ' ' + text(row.value(2)) + ' ' + text(row.value(3)) + ' ';
    c.town = text(row.value(4)) + ' ' + text(row.value(5));
    if (withExpiry)
        c.town += QStringLiteral(" Ph.: ") + text(row.value(6));
    c.licence = text(row.value(7));
    return c;
}

std::optional<TextBill> loadTextBill(TextBillLayout layout, qint32 salesCode, qint16 yearCode) {
    const qint16 company = runtime::loginContext().CompanyCode;
    QSqlQuery head = dbConn().read(
        QStringLiteral("SELECT SalesCode, PatientName, Address, DoctorName, Billdate, DicountAmount, SalesType, NetAmt, "
                       "DueAmt FROM Phtr_Sales WHERE Companycode = ? AND Yearcode = ? AND SalesCode = ?"),
        {company, yearCode, salesCode});
    // The header is looked up under the login's company, so a number that exists in another
    // company alone counts as unknown here.
    if (!head.next())
        return std::nullopt;
    TextBill bill;
    bill.company = textBillCompany(layout);
    TextBillHeader& h = bill.header;
    h.salesCode = text(head.value(0));
    h.patientName = text(head.value(1));
    h.address = text(head.value(2));
    h.doctorName = text(head.value(3));
    h.billDate = head.value(4).toDateTime().date();
    h.discount = Money::fromVariant(head.value(5));
    h.cash = text(head.value(6)).toUpper() == QLatin1String("CASH");
    h.netAmt = Money::fromVariant(head.value(7));
    h.dueAmt = Money::fromVariant(head.value(8));
    // The join drops a line whose item has no row in Phma_Item. The order by SalesDtlCode decides
    // the serial numbers, which the layout counts itself.
    QSqlQuery lines = dbConn().read(
        QStringLiteral("SELECT d.Batch, d.Qty, d.MRP, d.Amount, d.ExpiryDate, i.Itemname FROM Phtr_SalesDtl d "
                       "JOIN Phma_Item i ON i.Itemcode = d.ItemCode WHERE d.Companycode = ? AND d.Yearcode = ? "
                       "AND d.SalesCode = ? AND d.Activeflag = 1 ORDER BY d.SalesDtlCode"),
        {company, yearCode, salesCode});
    while (lines.next()) {
        TextBillLine l;
        l.batch = text(lines.value(0));
        l.qty = lines.value(1).toLongLong();
        l.rate = Money::fromVariant(lines.value(2));
        l.amount = Money::fromVariant(lines.value(3));
        l.expiry = lines.value(4).toDate();
        l.itemName = text(lines.value(5));
        bill.lines.push_back(l);
    }
    return bill;
}

QString textBillFile() { return QDir(runtime::programFolder()).filePath(QStringLiteral("RPTSales.txt")); }

bool printTextBill(TextBillLayout layout, qint32 salesCode, qint16 yearCode, bool preview) {
    const std::optional<TextBill> bill = salesCode > 0 ? loadTextBill(layout, salesCode, yearCode) : std::nullopt;
    if (!bill) {
        tell(QStringLiteral("Invalid bill no"));
        return false;
    }
    if (bill->lines.empty()) {
        tell(QStringLiteral("No item to print"));
        return false;
    }
    const QByteArray bytes = layoutTextBill(layout, *bill);
    QString error;
    // The file comes first: when it cannot be written, the error is thrown and neither printer nor
    // preview is reached. The preview reads this file, while the printer gets the bytes
    // themselves.
    if (!files::writePrivately(textBillFile(), bytes, &error))
        throw runtime::AppError(75, error);
    if (preview)
        textprint::showTextPreview(textBillFile());
    else
        textprint::TextPrinter::configured().send(bytes);
    return true;
}

}  // namespace tervian::pharma
