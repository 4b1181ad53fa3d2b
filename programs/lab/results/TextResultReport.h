#pragma once

// The text result report: the results of one invoice laid out for a dot-matrix printer
// (80 columns, ESC/P codes), 63 lines a page with the page header repeated, and the
// glucose tolerance readings in a block of their own.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tervian::lab {

// The header of every page, as the result entry form shows the invoice.
struct TextResultHeader {
    QString InvoiceNo;
    QDate InvoiceDate;
    QString Salutation;
    QString PatientName;
    QString PatientAge;
    QString DoctorName;
};

// One result line of the invoice's entries, in print order.
struct TextResultRow {
    qint32 EntryNo = 0;
    qint32 DeptNo = 0;
    QString DeptName;
    qint32 TestCode = 0;
    QString TestName;
    qint32 PropertyNo = 0;
    QString PropertyName;
    QString ValueEntered;
    QString NormalValue;
    QString Remarks;  // the remark of the invoice line
    QString Salutation;
};

// One glucose tolerance reading with its time label.
struct GlucoseReading {
    QString Heading;
    QString Glucose;
    QString Urine;
};

// The time label of a reading's serial number ("Fasting", "1/2 Hour" ... "3 Hour"); empty
// for any other number.
QString glucoseHeading(int slNo);

// The splitters: a value trimmed and cut at every CR LF, a remark cut at every CR LF, a
// normal value cut at every comma. An empty text gives an empty list.
QStringList Test_rpt(const QString& value);
QStringList Remarks_rpt(const QString& remark);
QStringList Normal_rpt(const QString& normalValue);

// The report's bytes: lines ended by CR LF in the printers' single-byte code page.
QByteArray layoutTextResult(const TextResultHeader& header, const QVector<TextResultRow>& rows,
                            const QVector<GlucoseReading>& glucose);

// The result lines of the active entries of an invoice (company, the invoice's year and
// number); with test codes given, of those tests only.
QVector<TextResultRow> Fetch_Heading_rpt(qint32 invoiceNo, qint16 invoiceYear, const QVector<qint32>& selectedTests);

// The glucose tolerance readings of the invoice's entries, in reading order.
QVector<GlucoseReading> GT_TEST(qint32 invoiceNo, qint16 invoiceYear);

}  // namespace tervian::lab
