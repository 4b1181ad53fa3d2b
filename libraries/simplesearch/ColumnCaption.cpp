/*
 * Turns a column expression from a query into the caption a user reads. columnCaption() cuts the
 * expression down to the bare column name and looks it up in a fixed table; a name the table does
 * not hold goes to inWords(), which splits it at separators and capitals. Nothing is changed by a
 * call, so the order of calls does not matter.
 */
#include "libraries/simplesearch/ColumnCaption.h"

#include <QHash>
#include <QStringList>

namespace tervian::simplesearch {

namespace {

// The columns the suite's searches list, by their name in capitals.
const QHash<QString, QString>& knownCaptions() {
    // Keys have to be in capitals, because the name is put in capitals before the look-up; a key
    // in mixed case would never be found. The table is built once, on the first call.
    static const QHash<QString, QString> captions = {
        {QStringLiteral("IPNO"), QStringLiteral("IP No")},
        {QStringLiteral("PATIENTCODE"), QStringLiteral("Patient ID")},
        {QStringLiteral("PATIENTID"), QStringLiteral("Patient ID")},
        {QStringLiteral("PATIENTNAME"), QStringLiteral("Patient Name")},
        {QStringLiteral("FIRSTNAME"), QStringLiteral("First Name")},
        {QStringLiteral("LASTNAME"), QStringLiteral("Last Name")},
        {QStringLiteral("DOB"), QStringLiteral("Date of Birth")},
        {QStringLiteral("DOA"), QStringLiteral("Date of Admission")},
        {QStringLiteral("DOD"), QStringLiteral("Date of Discharge")},
        {QStringLiteral("FATHER_SPOUSE"), QStringLiteral("Father/Spouse")},
        {QStringLiteral("AREANAME"), QStringLiteral("Area")},
        {QStringLiteral("CITYNAME"), QStringLiteral("City")},
        {QStringLiteral("STATENAME"), QStringLiteral("State")},
        {QStringLiteral("MOBILENO"), QStringLiteral("Mobile No")},
        {QStringLiteral("PHONENO"), QStringLiteral("Phone No")},
        {QStringLiteral("INSCMPNAME"), QStringLiteral("Insurance Company")},
        {QStringLiteral("DOCTORNAME"), QStringLiteral("Doctor")},
        {QStringLiteral("YEARCODE"), QStringLiteral("Year")},
        {QStringLiteral("BILLNO"), QStringLiteral("Bill No")},
        {QStringLiteral("BILLDATE"), QStringLiteral("Bill Date")},
        {QStringLiteral("RECEIPTNO"), QStringLiteral("Receipt No")},
        {QStringLiteral("RECEIPTDATE"), QStringLiteral("Receipt Date")},
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice No")},
        {QStringLiteral("INVOICEDATE"), QStringLiteral("Invoice Date")},
        {QStringLiteral("ENTRYNO"), QStringLiteral("Entry No")},
        {QStringLiteral("ENTRYDATE"), QStringLiteral("Entry Date")},
        {QStringLiteral("REGNDATE"), QStringLiteral("Registration Date")},
        {QStringLiteral("SALESCODE"), QStringLiteral("Bill No")},
        {QStringLiteral("STOCKCODE"), QStringLiteral("Stock No")},
        {QStringLiteral("ITEMNAME"), QStringLiteral("Drug")},
        {QStringLiteral("TESTNAME"), QStringLiteral("Test")},
        {QStringLiteral("PROPERTYNAME"), QStringLiteral("Property")},
        {QStringLiteral("NETAMT"), QStringLiteral("Net Amount")},
    };
    return captions;
}

// "ChequeDate" and "Bed_Charge" in words; a name in one case ("Wardname") stays one word.
QString inWords(const QString& name) {
    QStringList words;
    QString word;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == QLatin1Char('_') || c == QLatin1Char(' ')) {
            // Separators at the start or in a row add no empty word, which the access to w[0]
            // below relies on.
            if (!word.isEmpty())
                words << word;
            word.clear();
            continue;
        }
        // A capital starts a word after a small letter, or when a small letter follows it. The
        // second case ends a run of capitals: "IPNumber" gives "IP Number", while the D of "PatID"
        // has neither and stays in "Pat ID".
        const bool startsWord = c.isUpper() && !word.isEmpty()
                                && (word.back().isLower() || (i + 1 < name.size() && name[i + 1].isLower()));
        if (startsWord) {
            words << word;
            word.clear();
        }
        word += c;
    }
    // No separator follows the last word, so it is added here.
    if (!word.isEmpty())
        words << word;
    for (QString& w : words)
        w[0] = w[0].toUpper();
    return words.join(QLatin1Char(' '));
}

}  // namespace

QString columnCaption(const QString& expression) {
    // The last part after a dot is the name; the second trim removes a blank after the dot, as in
    // "Pat. MobileNo".
    const QString name = expression.trimmed().section(QLatin1Char('.'), -1).trimmed();
    // "Pat." has nothing after its dot and is shown as it stands rather than as an empty caption.
    if (name.isEmpty())
        return expression.trimmed();
    const auto known = knownCaptions().constFind(name.toUpper());
    // Both calls return the same static table, so the iterator and cend() may be compared.
    return known != knownCaptions().cend() ? *known : inWords(name);
}

}  // namespace tervian::simplesearch
