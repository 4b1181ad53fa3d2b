#pragma once

#include "platform/db/Money.h"
#include "platform/report/Report.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace tervian::op {

// Print codes of the out-patient bill ("OP BILLING") and its due receipt ("OP DUE ENTRY").
constexpr qint16 OPBillPrintCode = 5;
constexpr qint16 OPDuePrintCode = 6;

// Registers the named queries behind the bill and the due receipt, which the text print
// formats of the kinds "OP Billing" and "OP Receipt" and the two templates read:
// SP_RptOP_Billingdetail (@Companycode, @Yearcode, @Billno: one row per bill line) and
// SP_RptOP_DueBillingdetail (@Companycode, @Yearcode, @Entryno: the due entry).
void registerOPPrintQueries();

// The templates carried in the program, made on first use and kept.
std::shared_ptr<report::Report> crpOPBillingdetail();
std::shared_ptr<report::Report> crpOPDueBillingdetail();
QString opBillingTemplate();
QString opDueBillingTemplate();

// The fixed text bill of 70 columns, laid out with its printer control codes.
struct TextBill {
    QStringList company;  // name, door number, street, area, city, pin code, phone (trimmed)
    bool cash = true;     // the bill type list says "Cash"
    QString paidBy;       // how a bill not paid in cash was paid ("Card", "Cheque/DD"); empty for cash and credit
    QString billNo;
    QDate billDate;
    QString patientName, doctorName;
    db::Money discountPercent, netAmount, amountRecvd;
    struct Line {
        QString description;
        db::Money amount;
    };
    std::vector<Line> lines;
};

// Item lines a page of the text bill holds; a longer bill goes on over further pages.
constexpr int TextBillLinesPerPage = 30;
// The most lines a text bill takes.
constexpr int TextBillMaxLines = 100;

// The text of the bill as it goes to the text printer, each line ended by CR LF.
// Throws AppError for a bill of more than TextBillMaxLines lines.
QByteArray layoutTextBill(const TextBill& bill);

// The bill's total: the exact sum of its line amounts.
db::Money textBillTotal(const TextBill& bill);

// The text bill's file in the program folder.
QString textBillPath();

}  // namespace tervian::op
