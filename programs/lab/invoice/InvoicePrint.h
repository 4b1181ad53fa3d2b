#pragma once

#include "platform/db/Money.h"
#include "platform/report/Report.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

namespace tervian::lab {

// The laboratory's texts on the invoice's text bill, kept in lab_property (type
// "Invoice"); what is not set there comes from the company row, the collection and hours
// lines from their usual wording.
struct InvoiceBillTexts {
    QString labName;
    QString address;
    QString phone;
    QString collectText;
    QString hoursText;
};
InvoiceBillTexts invoiceBillTexts();

// What the text bill prints of the invoice on the form: the amounts as stored.
struct InvoiceTextBill {
    struct Item {
        qint32 profileNo = 0;
        QString testName;
        QString profileName;  // or the department of a single test
        db::Money rate1;
        db::Money amount;
    };
    InvoiceBillTexts texts;
    QString billNo;
    QDateTime billDate;
    QString salutation;
    QString patientName;
    QString age;
    QString sex;
    QString referredBy;
    QList<Item> items;
    db::Money total;
    db::Money concession;
    db::Money otherCharge;
    db::Money net;
    db::Money received;
    db::Money balance;
    QString billType;
    QString cardNo;
    bool cancelled = false;
};

// The 80-column bill with its printer codes, each line ended by CR LF, in the printer's
// single-byte code page. A profile prints once, on its first line, at its rate; a card
// number shows only its last four digits.
QByteArray layoutInvoiceTextBill(const InvoiceTextBill& bill);

// A card number as the bill shows it: every character but the last four masked.
QString maskedCardNo(const QString& cardNo);

// The values an invoice message template names.
struct InvoiceMessageValues {
    QString patientName;
    QString invoiceNo;
    QDate invoiceDate;
    db::Money netAmount;
    QString opNo;
    QString ipNo;
    QString doctorName;
    QDate resultDate;
};
// The template with its placeholders ("<Patient Name>", "<Invoice No>", …) replaced,
// letter case as written; other text stays.
QString fillInvoiceMessage(QString text, const InvoiceMessageValues& values);

// The invoice report carried in the program, over the named query vw_Invoice_Rpt.
std::shared_ptr<report::Report> crpInvoiceEntry();

}  // namespace tervian::lab
