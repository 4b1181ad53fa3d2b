/*
 * Lays out an invoice's text bill for a printer driven by control codes, and supplies the wording
 * around it. The laboratory's texts are read from the database first and travel inside the bill
 * structure, so the layout itself runs no query. It places fields by counting characters, leaving
 * the printer codes out of the count because they take up no column. Filling a message template
 * and handing out the built-in report are separate services that share nothing with the text bill.
 */
#include "programs/lab/invoice/InvoicePrint.h"

#include "kit/textprint/AmountWords.h"
#include "kit/textprint/TextLines.h"
#include "platform/report/Templates.h"
#include "platform/report/ReportDefinition.h"
#include "programs/lab/invoice/InvoiceRecords.h"
#include "runtime/LoginContext.h"
#include "shared/masters/AmountText.h"

#include <QSqlQuery>
#include <QStringList>

namespace tervian::lab {

using db::Money;

namespace {

using textprint::blanks;
using textprint::BoldOff;
using textprint::BoldOn;
using textprint::Condensed;
using textprint::WideOff;
using textprint::WideOn;

// A gap between two fields: never so small that they touch.
QString gap(int n) { return blanks(std::max(1, n)); }
QString amount(Money m) { return m.toString(); }  // "#####0.00"

// Column n of a line: the text begins there.
QString atColumn(int column, const QString& text) { return blanks(column - 1) + text; }

// Caption length plus width is 28 in the calls below, so amounts end in the same column, 77. "Bill
// Amount " has 12 characters and width 16: 500.00 takes 6, the gap is 10, and 49 + 12 + 10 + 6 =
// 77. An amount that fills the width still gets one blank and ends further right. The gap is
// measured on the plain amount, since the bold codes print nothing.
QString amountLine(const QString& caption, int width, Money value, bool bold = false) {
    const QString written = amount(value);
    const QString shown = bold ? BoldOn + written + BoldOff : written;
    return atColumn(50, caption + gap(width - int(written.size())) + shown);
}

}  // namespace

// Sources go from weak to strong: the company row, the fixed wording, then lab_property, which
// overwrites both and so must be read last. Without a company row the name, address and phone stay
// empty unless set there.
InvoiceBillTexts invoiceBillTexts() {
    InvoiceBillTexts texts;
    QSqlQuery company = runtime::dbConn().exec(
        QStringLiteral("SELECT Companyname, Doorno, Street, Area, City, Pincode, Phoneno FROM Gen_Company "
                       "WHERE Companycode = ?"),
        {runtime::loginContext().CompanyCode});
    if (company.next()) {
        texts.labName = company.value(0).toString().trimmed();
        QStringList parts;
        // Columns 1 to 5 run from the door number to the pincode. Empty ones are left out, so the
        // joined address has no doubled commas.
        for (int i = 1; i <= 5; ++i)
            if (const QString part = company.value(i).toString().trimmed(); !part.isEmpty())
                parts << part;
        texts.address = parts.join(QStringLiteral(", "));
        // The caption belongs to the company's phone only; a BillPhone setting replaces the whole
        // text, caption included.
        if (const QString phone = company.value(6).toString().trimmed(); !phone.isEmpty())
            texts.phone = QStringLiteral("Phone : ") + phone;
    }
    texts.collectText = QStringLiteral("Report should be Collected within 15 days");
    texts.hoursText = QStringLiteral("Week days 7.30 am to 8.00 pm,Sunday 7.30 am to 11.30 Am");
    QSqlQuery settings = runtime::dbConn().exec(
        QStringLiteral("SELECT Propertyname, Propertyvalue FROM lab_property WHERE typeofproperty = 'Invoice'"));
    // A setting that is present but empty still replaces the text, which is how a line can be
    // blanked. Names must match in letter case, and others are ignored.
    while (settings.next()) {
        const QString name = settings.value(0).toString().trimmed();
        const QString value = settings.value(1).toString();
        if (name == QLatin1String("BillLabName"))
            texts.labName = value;
        else if (name == QLatin1String("BillAddress"))
            texts.address = value;
        else if (name == QLatin1String("BillPhone"))
            texts.phone = value;
        else if (name == QLatin1String("BillCollectText"))
            texts.collectText = value;
        else if (name == QLatin1String("BillHoursText"))
            texts.hoursText = value;
    }
    return texts;
}

QString maskedCardNo(const QString& cardNo) {
    const QString card = cardNo.trimmed();
    // Also keeps the number of X characters below from going negative. A longer number such as
    // "123456" becomes "XX3456".
    if (card.size() <= 4)
        return card;
    return QString(card.size() - 4, QLatin1Char('X')) + card.right(4);
}

QByteArray layoutInvoiceTextBill(const InvoiceTextBill& bill) {
    textprint::TextLines out;
    out.line(blanks(20) + Condensed + BoldOn + WideOn + bill.texts.labName + WideOff + BoldOff);
    out.line(blanks(14) + Condensed + bill.texts.address);
    out.line(blanks(26) + Condensed + bill.texts.phone);
    out.line({});
    out.line(blanks(30) + Condensed + BoldOn + QStringLiteral("BILL / RECEIPT") + BoldOff + blanks(33));
    out.line({});

    // The patient.
    const QString name = bill.patientName.trimmed();
    // The 11 covers the ten characters of "Name     :" and one more. A name of 20 characters
    // leaves a gap of 19; from 39 on the result is 0 or less, and gap() still puts one blank.
    const int gapA = 50 - (int(name.size()) + 11);
    const int gapB = 50 - (int(bill.billNo.trimmed().size()) + 16);
    // Only pads the end of the line, so it is used without the minimum of one blank. Age "35" and
    // sex "Male" give 29 - (2 + 4 + 14) = 9.
    const int gapC = 29 - (int(bill.age.size()) + int(bill.sex.size()) + 14);
    const QString salutation = bill.salutation.trimmed() == QLatin1String("New Born") ? QString() : bill.salutation.trimmed();
    out.line(Condensed + QStringLiteral("Name     :") + salutation + BoldOn + bill.patientName + BoldOff + gap(gapA)
            + QStringLiteral("Age&Sex    :") + bill.age + QLatin1Char('/') + bill.sex + blanks(gapC));
    out.line(Condensed + QStringLiteral("Ref No   :") + WideOn + bill.billNo + WideOff + gap(gapB)
            + QStringLiteral("Date&Time  :") + bill.billDate.toString(QStringLiteral("dd/MM/yy:HH:mm:ss")) + blanks(gapC));
    // A patient who came without a referral is printed without the "DR." prefix; letter case and
    // outer blanks don't matter.
    const bool self = bill.referredBy.trimmed().toUpper() == QLatin1String("SELF");
    out.line(Condensed + (self ? QStringLiteral("Ref By   :") : QStringLiteral("Ref By   : DR.")) + bill.referredBy);

    const QString rule(80, QLatin1Char('-'));
    out.line(Condensed + rule);
    out.line(Condensed + QStringLiteral("Sl.No") + blanks(10) + QStringLiteral("TEST") + blanks(45) + QStringLiteral("TEST RATE"));
    out.line(Condensed + rule);

    // Numbers the printed lines, not the items: a profile of five tests in a row takes one number.
    int counter = 0;
    qint32 lastProfile = 0;
    for (const InvoiceTextBill::Item& item : bill.items) {
        // Each call moves the counter on, so it may be called just once per printed line. " 1 " is
        // padded to 7 characters, which starts the name in column 8.
        const auto numberField = [&] { return QLatin1Char(' ') + QString::number(++counter) + QLatin1Char(' '); };
        if (item.profileNo < 1) {
            const QString written = amount(item.amount);
            QString line = numberField();
            line = line + blanks(7 - int(line.size())) + item.testName;
            // Name, gap and amount fill 60 columns: an 11-character name with 450.00 gets a gap of
            // 43.
            out.line(line + gap(60 - (int(written.size()) + int(item.testName.size()))) + written);
            continue;
        }
        // Only the previous profile is remembered, so a profile's items must not be split by
        // another profile's, or it prints again. A single test in between does no harm, as it
        // leaves lastProfile alone.
        if (item.profileNo != lastProfile) {
            const QString rate = amount(item.rate1);
            const int ownAmount = int(amount(item.amount).size());
            QString line = numberField();
            line = line + blanks(7 - int(line.size())) + item.profileName;
            out.line(line + gap(59 - (ownAmount + int(item.profileName.size()))) + rate);
        }
        lastProfile = item.profileNo;
    }
    out.line(rule);
    out.line({});
    if (bill.cancelled)
        out.line(blanks(20) + WideOn + QStringLiteral("CANCELLED") + WideOff + blanks(30));
    out.line(blanks(3) + textprint::amountInWords(bill.net));
    out.line(amountLine(QStringLiteral("Bill Amount "), 16, bill.total));
    out.line(amountLine(QStringLiteral("Discount Amount "), 12, bill.concession));
    if (!bill.otherCharge.isZero())
        out.line(amountLine(QStringLiteral("Other Charges"), 15, bill.otherCharge));
    // The net amount as stored: the received amount and the balance below add up to it.
    out.line(amountLine(QStringLiteral("Total Amount "), 15, bill.net, true));
    out.line(amountLine(QStringLiteral("Amount Received "), 12, bill.received));
    if (!bill.balance.isZero())
        out.line(amountLine(QStringLiteral("Balance Amount "), 13, bill.balance));
    out.line({});
    // The comparison is exact, so the card line appears for this bill type only.
    if (bill.billType == QLatin1String("Credit Card"))
        out.line(QStringLiteral(" Card Type :") + maskedCardNo(bill.cardNo));
    out.line(QLatin1Char(' ') + bill.texts.collectText);
    out.line(QLatin1Char(' ') + bill.texts.hoursText + blanks(10));
    out.line({});
    out.line(blanks(32) + QStringLiteral("** Thank You **") + blanks(32));
    for (int i = 0; i < 10; ++i)
        out.line(QStringLiteral(" "));
    return out.bytes();
}

QString fillInvoiceMessage(QString text, const InvoiceMessageValues& v) {
    if (text.trimmed().isEmpty())
        return text;
    const QString date = QStringLiteral("dd/MM/yyyy");
    text.replace(QStringLiteral("<Patient Name>"), v.patientName.trimmed());
    // Going through a number drops leading zeros, "00123" becoming "123"; a text that is not a
    // whole number gives "0".
    text.replace(QStringLiteral("<Invoice No>"), QString::number(v.invoiceNo.trimmed().toLongLong()));
    text.replace(QStringLiteral("<Invoice Date>"), v.invoiceDate.toString(date));
    text.replace(QStringLiteral("<Net Amount>"), masters::plainAmountText(v.netAmount));
    text.replace(QStringLiteral("<OP No>"), v.opNo.trimmed());
    text.replace(QStringLiteral("<IP No>"), v.ipNo.trimmed());
    text.replace(QStringLiteral("<Doctor Name>"), v.doctorName.trimmed());
    text.replace(QStringLiteral("<Result Date>"), v.resultDate.toString(date));
    return text;
}

// Built on the first call and kept for the program's life. Callers share the one object, so a
// change made to it through one pointer is seen by the others.
std::shared_ptr<report::Report> crpInvoiceEntry() {
    static const std::shared_ptr<report::Report> report = tervian::report::builtinReport(QStringLiteral("LabInvoice"));
    return report;
}

}  // namespace tervian::lab
