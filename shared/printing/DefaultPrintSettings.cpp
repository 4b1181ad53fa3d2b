/*
 * Gives each document that lacks a print setting a working default. ensureDefaultPrintSettings
 * walks the list from printFormCodes and, for a document with a text format family, looks up or
 * creates that family's format from the standard layouts in this code. It then writes the setting
 * row with the format's number. Everything happens in one transaction with both tables locked, and
 * existing settings and formats are left as they are, so it can be run repeatedly.
 */
#include "shared/printing/DefaultPrintSettings.h"

#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"
#include "shared/printing/PrintFormatRecords.h"

#include <QSqlQuery>

namespace tervian::printing {

// The documents that can be printed: code, caption, form name and text format family. A family of
// 0 means that there is no text format; 1 to 10 match the kinds in standardFormats(), each used by
// one document. The code is the key, not the form name, since frmIPBedStatus stands for five
// entries (11 and 26 to 29). The list is built once, and the reference stays valid for the rest of
// the program.
const QVector<PrintFormCode>& printFormCodes() {
    static const QVector<PrintFormCode> codes{
        {1, "NEW REGISTRATION", "FrmRegistration", 0},
        {2, "OP DIAGNOSIS", "frmOPDiagnosis", 0},
        {3, "OP CASESHEET", "frmOPCasesheet", 0},
        {4, "PRESCRIPTION DETAILS", "frmPrescription", 0},
        {5, "OP BILLING", "frmOPBilling", 1},
        {6, "OP DUE ENTRY", "frmOPDue", 2},
        {7, "IP ADMISSION", "FrmIPAdmission", 0},
        {8, "IP ADVANCE RECEIPT", "frmIPReceipt", 3},
        {9, "IP CHARGES ENTRY", "frmIPChargesEntry", 0},
        {10, "IP BED TRANSFER", "frmIPBedTransfer", 0},
        {11, "IP BED STATUS", "frmIPBedStatus", 0},
        {12, "IP BILL STATUS", "frmIPBillStatus", 0},
        {13, "IP FINAL BILL", "frmIPFinalBill", 0},
        {14, "IP FINAL BILL COLLECTION", "frmIPFinalBillCollection", 4},
        {15, "IP DUE ENTRY", "frmIPFinalBillDue", 5},
        {16, "IP DISCHARGE SUMMARY", "frmIPDischargeSmry", 0},
        {17, "IP CASESHEET", "frmIPCasesheet", 0},
        {18, "IP DIAGNOSIS", "frmIPDiagnosis", 0},
        {19, "MEDICAL CERTIFICATE", "frmMedicalCertificate", 0},
        {20, "LAB INVOICE", "frmInvoice", 6},
        {21, "LAB DUE ENTRY", "frmDueEntry", 7},
        {22, "LAB RESULT ENTRY", "frmResultEntry", 0},
        {23, "SCAN RESULT ENTRY", "frmScanResult", 0},
        {24, "XRAY RESULT ENTRY", "frmXrayResult", 0},
        {25, "PHARMA SALES", "frmSales", 8},
        {26, "IP RECEIPT DETAILS", "frmIPBedStatus", 0},
        {27, "IP CHARGES DETAILS", "frmIPBedStatus", 0},
        {28, "IP LAB DETAILS", "frmIPBedStatus", 0},
        {29, "IP PHARMACY DETAILS", "frmIPBedStatus", 0},
        {30, "PHARMACY RECEIPT", "frmReceipt", 9},
        {31, "PHARMACY PAYMENT", "frmPayment", 10},
    };
    return codes;
}


namespace {

// The dot-matrix text printer of the counter.
constexpr int DotMatrix = 1;
// Used for documents printed through the program's template instead of a text format.
constexpr int SystemPrinter = 2;

// A line across the full 60 columns, written as a literal field: text, width and alignment in
// braces, with <BR> ending the line.
const char* const Rule = "{------------------------------------------------------------,60,L}<BR>";

// A kind's standard text format. Every money field is an amount field ("[#Net Amount,
// 15,R]"), so the page prints 150.00 and 2.50; a database that has a format of the kind
// already keeps it as it stands.
struct StandardFormat {
    // Matches PrintFormCode::formatFamily and is stored as the format's FormatCode.
    int kind;
    const char* name;
    QString header, body, footer;
    int bodyLines;
};

// Turns the constant into a QString, so that the layouts below can be joined with + from it and
// plain literals.
QString rule() { return QString::fromLatin1(Rule); }

// The head shared by most formats: company name, address and the title, each centred over 60
// columns, closed by a rule. The lab and pharmacy sales formats, among others, write their own
// head because their company fields differ.
QString companyLines(const char* title) {
    return QStringLiteral("[Company Name,60,C]<BR>[Company Address,60,C]<BR>{%1,60,C}<BR>").arg(QLatin1String(title))
           + rule();
}

// The out-patient and in-patient due receipts differ in their title and bill line.
StandardFormat dueReceipt(int kind, const char* name, const char* title, const char* billLine) {
    // Only the title and the bill line vary. The bill line has to bring its own <BR>, since the
    // patient line is joined directly behind it. The body is a single line, hence the 1 at the
    // end.
    return {kind, name,
            companyLines(title) + "{Entry No  : ,12,L}[Entry No,18,L]{Date : ,12,L}[Entry Date,18,L]<BR>" + billLine
                + "{Patient   : ,12,L}[Patient Code,8,L][Title Desc,6,L][Patient Name,34,L]<BR>" + rule(),
            "{Received  : ,12,L}[#Recvd Amt,18,L]{Mode : ,12,L}[Payment Mode,18,L]<BR>",
            rule() + "{Remarks   : ,12,L}[Remarks,48,L]<BR>", 1};
}

// The layouts by kind. Braces hold fixed text and square brackets a data field, each with width
// and alignment (L, C or R). The widths on every line add up to 60, as in 12 + 8 + 6 + 34 for a
// patient line or 45 + 15 for a total; keep that sum when changing a column, and change the
// heading and the body line together. Field names differ by kind, for example [Sno] in the OP bill
// and [Sl No] in the lab invoice, so a line copied to another kind need not find its field.
QList<StandardFormat> standardFormats() {
    return {
        {1, "OP Bill", companyLines("OP BILL")
                           + "{Bill No   : ,12,L}[Bill No,18,L]{Bill Date : ,12,L}[Bill Date,18,L]<BR>"
                             "{Patient   : ,12,L}[Patient Code,8,L][Title Desc,6,L][Patient Name,34,L]<BR>"
                             "{Doctor    : ,12,L}[Doctor Name,48,L]<BR>"
                           + rule() + "{Sno,5,L}{Description,40,L}{Amount,15,R}<BR>" + rule(),
         "[Sno,5,L][Charges Desc,40,L][#Line Amt,15,R]<BR>",
         rule()
             + "{Total Amount : ,45,R}[#Total Amt,15,R]<BR>{Discount : ,45,R}[#Discount Amt,15,R]<BR>"
               "{Net Amount : ,45,R}[#Net Amount,15,R]<BR>{Amount Received : ,45,R}[#Amount Recd,15,R]<BR>"
               "{Due Amount : ,45,R}[#Due Amount,15,R]<BR>{Paid by : ,45,R}[Pay Mode,15,R]<BR>",
         10},
        dueReceipt(2, "OP Due Receipt", "DUE RECEIPT", "{Bill No   : ,12,L}[Bill No,18,L]{Bill Date : ,12,L}[Bill Date,18,L]<BR>"),
        {3, "IP Advance Receipt", companyLines("ADVANCE RECEIPT")
                                      + "{Receipt No: ,12,L}[Receipt No,18,L]{Date : ,12,L}[Receipt Date,18,L]<BR>"
                                        "{IP No     : ,12,L}[IPNo,18,L]{Admitted : ,12,L}[DOA,18,L]<BR>"
                                        "{Patient   : ,12,L}[Patient Code,8,L][Title Desc,6,L][Patient Name,34,L]<BR>"
                                      + rule(),
         "{Amount    : ,12,L}[#Receipt Amount,18,L]{Paid by : ,12,L}[Pay Type,18,L]<BR>",
         rule() + "[Amount in Words,60,L]<BR>{Issued By : ,12,L}[Issued By,48,L]<BR>", 1},
        {4, "IP Final Bill Collection", companyLines("FINAL BILL")
                                            + "{Bill No   : ,12,L}[Bill No,18,L]{Bill Date : ,12,L}[Bill Date,18,L]<BR>"
                                              "{IP No     : ,12,L}[IPNo,48,L]<BR>"
                                              "{Patient   : ,12,L}[Patient Code,8,L][Title Desc,6,L][Patient Name,34,L]<BR>"
                                              "{Doctor    : ,12,L}[Doctor Name,48,L]<BR>"
                                            + rule() + "{Sno,5,L}{Description,35,L}{Due,10,R}{Received,10,R}<BR>"
                                            + rule(),
         "[Sl No,5,L][Descriptions,35,L][#Line Amount Due,10,R][#Line Amount Recvd,10,R]<BR>",
         rule()
             + "{Bill Amount : ,45,R}[#Bill Amount,15,R]<BR>{Received Amount : ,45,R}[#Received Amount,15,R]<BR>"
               "{Discount : ,45,R}[#Discount,15,R]<BR>"
               "{Net Amount : ,45,R}[#NetAmount,15,R]<BR>{Amount Received : ,45,R}[#Amount Received,15,R]<BR>"
               "{Due Amount : ,45,R}[#Due Amount,15,R]<BR>",
         15},
        dueReceipt(5, "IP Due Receipt", "IP DUE RECEIPT", "{Bill No   : ,12,L}[Bill No,18,L]{IP No : ,12,L}[IPNo,18,L]<BR>"),
        {6, "Lab Invoice", "[Company Name,60,C]<BR>[Door No,10,L][Street,25,L][Area,25,L]<BR>{LAB INVOICE,60,C}<BR>"
                               + rule()
                               + "{Invoice No: ,12,L}[Invoice No,18,L]{Date : ,12,L}[Invoice Date,18,L]<BR>"
                                 "{Patient   : ,12,L}[Salutation1,6,L][Patient Name,42,L]<BR>"
                                 "{Age/Sex   : ,12,L}[Patient Age,8,L][Patient Sex,40,L]<BR>"
                                 "{Doctor    : ,12,L}[Doctor Name,48,L]<BR>"
                               + rule() + "{Sno,5,L}{Test,25,L}{Qty,5,R}{Rate,10,R}{Amount,15,R}<BR>" + rule(),
         "[Sl No,5,L][Test Name,25,L][Quantity,5,R][#Test Rate,10,R][#Amount,15,R]<BR>",
         rule()
             + "{Other Charges : ,45,R}[#Other Charge,15,R]<BR>"
               "{Total Amount : ,45,R}[#Total Amount,15,R]<BR>{Concession : ,45,R}[#Concession,15,R]<BR>"
               "{Received : ,45,R}[#Recvd Amount,15,R]<BR>{Due : ,45,R}[#Due Amount,15,R]<BR>",
         10},
        {7, "Lab Due Receipt", "[Company Name,60,C]<BR>{LAB DUE RECEIPT,60,C}<BR>" + rule()
                                   + "{Entry No  : ,12,L}[Entry No,48,L]<BR>{Patient   : ,12,L}[Patient Name,48,L]<BR>"
                                   + rule() + "{Invoice No,15,L}{Date,15,L}{Due,15,R}{Received,15,R}<BR>" + rule(),
         "[Invoice No,15,L][Invoice Date,15,L][#Due Amount,15,R][#Recvd Amount,15,R]<BR>",
         rule() + "{Concession : ,45,R}[#Total Concession,15,R]<BR>{Paid by   : ,12,L}[Pay Mode,48,L]<BR>", 5},
        {8, "Pharma Sales", "[Company Name,60,C]<BR>[Address,60,C]<BR>{DL No : ,8,L}[DL,22,L]{Phone : ,8,L}[Phone No,22,L]<BR>"
                            "{SALES BILL,60,C}<BR>"
                                + rule()
                                + "{Bill No   : ,12,L}[SalesCode,18,L]{Date : ,12,L}[Bill Date,18,L]<BR>"
                                  "{Patient   : ,12,L}[PatientName,48,L]<BR>"
                                  "{Doctor    : ,12,L}[DoctorName,48,L]<BR>"
                                + rule() + "{Sno,4,L}{Item,18,L}{Batch,9,L}{Expiry,10,L}{Qty,4,R}{MRP,7,R}{Amount,8,R}<BR>"
                                + rule(),
         "[Sl No,4,L][ItemName,18,L][Batch,9,L][ExpiryDate,10,L][Qty,4,R][#MRP,7,R][#Amount,8,R]<BR>",
         rule()
             + "{Total : ,45,R}[#Sub Total,15,R]<BR>{Discount : ,45,R}[#Discount Amount,15,R]<BR>"
               "{Net Amount : ,45,R}[#NetAmount,15,R]<BR>{Received : ,45,R}[#Amount Received,15,R]<BR>"
               "{Due : ,45,R}[#Due Amount,15,R]<BR>",
         10},
        {9, "Pharma Receipt", companyLines("RECEIPT")
                                  + "{Receipt No: ,12,L}[Receipt No,18,L]{Date : ,12,L}[Receipt Date,18,L]<BR>"
                                    "{Paid by   : ,12,L}[Payment Mode,18,L]{Cheque No : ,12,L}[Cheque No,18,L]<BR>"
                                    "{Bank      : ,12,L}[Bank Name,18,L]{Chq Date : ,12,L}[Cheque Date,18,L]<BR>"
                                  + rule() + "{Bill No,10,L}{Bill Date,12,L}{Patient,26,L}{Amount,12,R}<BR>" + rule(),
         "[Sales No,10,L][Bill Date,12,L][Patient Name,26,L][#Amount Received,12,R]<BR>",
         rule() + "[Amount In Words,60,L]<BR>{Remarks   : ,12,L}[Remarks,48,L]<BR>", 5},
        {10, "Pharma Payment", companyLines("SUPPLIER PAYMENT")
                                   + "{Payment No: ,12,L}[Payment No,18,L]{Date : ,12,L}[Payment Date,18,L]<BR>"
                                     "{Supplier  : ,12,L}[Supplier Name,48,L]<BR>"
                                     "{Mode      : ,12,L}[Payment Mode,18,L]{Bank : ,12,L}[Bank Name,18,L]<BR>"
                                     "{Cheque No : ,12,L}[Cheque No,18,L]{Chq Date : ,12,L}[Cheque Date,18,L]<BR>"
                                   + rule() + "{Sno,5,L}{Purchase No,20,L}{Entry Date,20,L}{Amount,15,R}<BR>" + rule(),
         "[Sl No,5,L][Purchase No,20,L][Entry Date,20,L][#Amount Paid,15,R]<BR>",
         rule() + "{Total Amount : ,45,R}[#Total Amount,15,R]<BR>[Amount In Words,60,L]<BR>"
                  "{Remarks   : ,12,L}[Remarks,48,L]<BR>", 10},
    };
}

// The kind's default format, else its first; 0 when it has none.
qint32 formatOfKind(db::Database& db, int kind) {
    // The CASE puts a default format ahead of the others, and the lowest number decides among the
    // rest. With formats 3 and 5, where 5 is the default, the result is 5; without any default it
    // is 3. A NULL DefaultNumber sorts with the non-defaults.
    QSqlQuery row = db.exec(QStringLiteral("SELECT FormatNo FROM PRINTINGPREFORMAT WHERE FormatCode = ? "
                                           "ORDER BY CASE WHEN DefaultNumber = 1 THEN 0 ELSE 1 END, FormatNo"),
                            {kind});
    return row.next() ? row.value(0).toInt() : 0;
}

// Returns the number of a format to use for the kind and creates the standard one only when the
// kind has none. The result is 0 when no standard layout exists for the kind, which the caller has
// to handle.
qint32 ensureFormatOfKind(db::Database& db, int kind) {
    // Any format already stored wins, even one that is not marked as default, so a layout edited
    // by the users is not replaced.
    if (const qint32 existing = formatOfKind(db, kind))
        return existing;
    for (const StandardFormat& standard : standardFormats()) {
        if (standard.kind != kind)
            continue;
        PrintFormat format;
        // The identifier is the name in capitals: "OP Bill" is stored under "OP BILL".
        format.formatId = QString::fromLatin1(standard.name).toUpper();
        format.formatName = QString::fromLatin1(standard.name);
        format.header = standard.header;
        format.body = standard.body;
        format.footer = standard.footer;
        format.bodyLines = standard.bodyLines;
        format.fontName = QStringLiteral("Courier New");
        format.fontSize = 10;
        // Ties the new row to its kind; this is the column formatOfKind searches, so the next call
        // finds this format instead of adding another.
        format.formatCode = kind;
        const qint32 number = insertFormat(db, format);
        // Only a real number is made the default of the kind. Without one the result goes back as
        // it is, and the caller sees that no format was created.
        if (number > 0)
            setDefaultFormat(kind, number);
        return number;
    }
    return 0;
}

}  // namespace

// Returns how many settings were added. On an empty PRINTSETTINGS table that is 31, one for each
// listed document; a second run finds them all and returns 0.
int ensureDefaultPrintSettings() {
    db::Database& db = runtime::dbConn();
    db::Transaction tx(db);
    // Both locks are taken before the first count. Two desks starting together would otherwise
    // both find a document missing and both add it; with the locks the second waits and then finds
    // the rows of the first. The format table is locked too because ensureFormatOfKind makes the
    // same kind of check before it inserts.
    tx.lockTable(QStringLiteral("PRINTSETTINGS"));
    tx.lockTable(QStringLiteral("PRINTINGPREFORMAT"));
    int added = 0;
    // Every document of the suite prints from the first day: one with text print formats
    // through its kind's standard format on the text printer, the others through the
    // template in the program, whose page header and footer keep their own heights
    // (sizes 0).
    for (const PrintFormCode& document : printFormCodes()) {
        // Any row with the document's code is enough to skip it, whatever printer or format it
        // names, so settings changed by the users survive.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM PRINTSETTINGS WHERE PrintFormCode = ?"), {document.code})
                .toInt()
            > 0)
            continue;
        // Type 1 prints through a text format, type 2 through the program's template. OP BILLING
        // has family 1 and gets type 1; NEW REGISTRATION has family 0 and gets type 2.
        int printType = document.formatFamily != 0 ? 1 : 2;
        qint32 design = 0;
        if (printType == 1) {
            // May add a format within the same transaction, so the new format and the setting that
            // refers to it are stored together or not at all.
            design = ensureFormatOfKind(db, document.formatFamily);
            if (design == 0)
                printType = 2;  // no number could be given: the program's template prints it
        }
        // Type, printer and design have to agree. The printer is derived from printType only here,
        // after the fallback above may have changed it: a text document without a format number
        // ends up with type 2, the system printer and design 0. The six bound values follow the
        // first six columns; the file name is stored empty, and branch, both page sizes and the
        // row version start at 0.
        db.exec(QStringLiteral("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintFormName, PrintType, "
                               "PrinterType, PrintDesignCode, PrintFormatFileName, BranchCode, PageHeaderSize, "
                               "PageFooterSize, RowVersion) VALUES (?, ?, ?, ?, ?, ?, '', 0, 0, 0, 0)"),
                {document.code, QString::fromLatin1(document.formatName), QString::fromLatin1(document.formName),
                 printType, printType == 1 ? DotMatrix : SystemPrinter, design});
        ++added;
    }
    // Nothing is kept before this point: if a statement fails halfway through the list, the rows
    // already added go as well, and the next run starts afresh.
    tx.commit();
    return added;
}

}  // namespace tervian::printing
