#pragma once

// The sales bill as text for a dot-matrix printer: 80 columns with ESC/P codes, in two
// fixed layouts, one with the expiry of each batch and one without. A bill of more than
// 30 lines runs over pages of 10 lines with the last page taking the rest.

#include "platform/db/Money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tervian::pharma {

enum class TextBillLayout { WithExpiry, WithoutExpiry };

// The firm's texts over the bill, each column trimmed.
struct TextBillCompany {
    QString name;
    QString address;  // door, street and area, each followed by a blank
    QString town;     // city and pin code, with the phone for the layout with expiry
    QString licence;
};

struct TextBillHeader {
    QString salesCode;
    QString patientName, address, doctorName;
    QDate billDate;
    db::Money discount;  // the bill's own discount
    db::Money netAmt;    // the stored net, printed as the total amount
    db::Money dueAmt;
    bool cash = true;
};

struct TextBillLine {
    QString itemName, batch;
    db::Money rate;  // MRP
    qint64 qty = 0;
    db::Money amount;  // the stored line amount, which the totals add up
    QDate expiry;
};

struct TextBill {
    TextBillCompany company;
    TextBillHeader header;
    std::vector<TextBillLine> lines;
};

// The pages a bill of that many lines takes; all pages but the last hold 10 lines.
int textBillPages(int lineCount);

// The bill's bytes, lines ended by CR LF in the printers' single-byte code page.
QByteArray layoutTextBill(TextBillLayout layout, const TextBill& bill);

// The firm of the layout: the hospital's first active company for the layout with
// expiry, the pharmacy's own (row 1 of Pharma_Company) for the other; empty texts when
// there is none.
TextBillCompany textBillCompany(TextBillLayout layout);

// The bill of the login's company with its active lines; nothing without a header.
std::optional<TextBill> loadTextBill(TextBillLayout layout, qint32 salesCode, qint16 yearCode);

// The file the text bill is written to, in the program folder, readable by its owner.
QString textBillFile();

// Writes the bill to the file and sends it raw to the text printer, or (preview) shows
// the file in the preview window. "Invalid bill no" or "No item to print" (titled
// MsgTitle) when there is nothing to print; a printer's refusal goes to the caller.
// True when the bill went out.
bool printTextBill(TextBillLayout layout, qint32 salesCode, qint16 yearCode, bool preview = false);

}  // namespace tervian::pharma
