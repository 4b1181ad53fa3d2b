/*
 * Answers the captions of a print template with text from the document being printed. A table of
 * document kinds ties each caption to a column or to a computed value, and Get_DBField() finds the
 * kind and field and reads the value. The document's rows are fetched by the kind's named query on
 * first use and kept in one shared DocumentData until the document, company or year changes or
 * forgetDocumentData() is called. Which row is read, and the running total, live in the shared
 * PrintJobState, so results depend on the state the print job has set before the call.
 */
#include "kit/textprint/DataSources.h"

#include "platform/report/NamedQueries.h"
#include "kit/textprint/AmountWords.h"
#include "kit/textprint/Markup.h"
#include "kit/textprint/PrintJobState.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <optional>

namespace tervian::textprint {

using runtime::AppError;
using runtime::ErrorInfo;

namespace {

const QString ModuleLabel = QStringLiteral("modPreFormat");

KindField col(const char* caption, const char* column) { return {QString::fromLatin1(caption), QString::fromLatin1(column)}; }
KindField body(const char* caption, const char* column) {
    return {QString::fromLatin1(caption), QString::fromLatin1(column), Computed::None, Section::Body};
}
KindField footer(const char* caption, const char* column) {
    return {QString::fromLatin1(caption), QString::fromLatin1(column), Computed::None, Section::Footer};
}
// For values that are not simply a column's text. The column is left empty where the value does
// not come from the document's rows, as with the row number.
KindField computed(const char* caption, const char* column, Computed how) {
    return {QString::fromLatin1(caption), QString::fromLatin1(column), how};
}
const KindField SlNo = computed("Sl No", "", Computed::RowNumber);

// The parameters shared by most kinds; the document number's name differs from query to query and
// must match the one that query uses.
QVector<KindParameter> companyYearAnd(const char* number) {
    return {{QStringLiteral("@Companycode"), Bind::CompanyCode},
            {QStringLiteral("@Yearcode"), Bind::YearCode},
            {QString::fromLatin1(number), Bind::DocNo}};
}

// Each entry gives the format code, the name that documentKindOf() finds, the name failures are
// logged under, the query, its parameters and the fields. Captions are matched without regard to
// case, and so are columns, so "cmpAddress" and "CmpAddress" read the same one.
QVector<DocumentKind> buildKinds() {
    QVector<DocumentKind> kinds;
    kinds.append({1, "OP Billing", "Get_OPBilling", "SP_RptOP_Billingdetail", companyYearAnd("@Billno"),
                  {col("Company Name", "Companyname"), col("Company Address", "cmpAddress"), col("Bill No", "Billno"),
                   col("Bill Date", "Billdate"), col("Patient Code", "Patientcode"), col("Patient Name", "PatientName"),
                   col("Doctor Name", "DoctorName"), footer("Total Amt", "TotalAmt"),
                   footer("Discount Amt", "DiscountAmount"), footer("Net Amount", "NetAmount"),
                   footer("Amount Recd", "AmountRecvd"), footer("Due Amount", "DueAmount"), body("Sno", "Sno"),
                   body("Charges Desc", "ChargesDesc"),
                   body("Charges Amt", "ChargesAmt"), body("Line Amt", "LineAmount"), body("Title Desc", "TitleDesc"),
                   footer("Pay Mode", "PayMode")}});
    kinds.append({2, "OP Receipt", "Get_OPReceipt", "SP_RptOP_DueBillingdetail", companyYearAnd("@Entryno"),
                  {col("Company Name", "Companyname"), col("Company Address", "CmpAddress"), col("Entry No", "EntryNo"),
                   col("Entry Date", "EntryDate"), col("Bill No", "Billno"), col("Bill Date", "BillDate"),
                   col("Patient Code", "PatientCode"), col("Patient Name", "PatientName"), col("Recvd Amt", "RecvAmount"),
                   col("Payment Mode", "Paymode"), col("Cheque No", "ChequeNo"), col("Cheque Date", "Chequedt"),
                   col("Bank Name", "BankName"), col("Remarks", "Remarks"), col("Title Desc", "TitleDesc")}});
    // Found by company, in-patient number and receipt number; unlike the kinds above, it does not
    // pass the year.
    kinds.append({3, "IP Advanced Receipt", "Get_IPADVReceipt", "SP_RptIP_ReceiptDetails",
                  {{"@Companycode", Bind::CompanyCode}, {"@IPNo", Bind::DocIPNo}, {"@Recno", Bind::DocNo}},
                  {col("Company Name", "Companyname"), col("Company Address", "CmpAddress"), col("IPNo", "IPNo"),
                   col("Patient Code", "PatientCode"), col("Title Desc", "TitleDesc"), col("Patient Name", "PatientName"),
                   col("DOA", "DOA"), col("DOD", "DOD"), col("Receipt No", "ReceiptNo"), col("Receipt Date", "ReceiptDate"),
                   col("Receipt Amount", "Amount"), col("Pay Type", "PayType"), col("Card_Cheque No", "Card_ChequeNo"),
                   col("Cheque Date", "ChequeDate"), col("Issued By", "IssuedBy"), col("Remarks", "Remarks"),
                   computed("Amount in Words", "Amount", Computed::AmountInWords)}});
    // DOA and DOD are declared as not carried: a template that uses them still passes
    // unresolvedCaption() and prints them blank, without asking the query for a column.
    kinds.append({4, "IP FinalBill Collection", "Get_IPFinalCollection", "SP_RptIP_FinalBillDetails",
                  {{"@Companycode", Bind::CompanyCode}, {"@IPNo", Bind::DocIPNo}, {"@Billno", Bind::DocNo}},
                  {SlNo, col("Company Name", "Companyname"), col("Company Address", "CmpAddress"), col("IPNo", "IPNo"),
                   col("Patient Code", "PatientCode"), col("Doctor Name", "DoctorName"), col("Title Desc", "TitleDesc"),
                   col("Patient Name", "PatientName"), computed("DOA", "", Computed::NotCarried),
                   computed("DOD", "", Computed::NotCarried), col("Bill No", "BillNo"), col("Bill Date", "BillDate"),
                   col("Bill Amount", "BillAmount"), col("Received Amount", "ReceivedAmt"), col("Discount", "Discount"),
                   col("NetAmount", "NetAmount"), col("Amount Received", "AmountReceived"), col("Due Amount", "DueAmount"),
                   col("Trans Date", "TransDate"), col("Descriptions", "Description"),
                   col("Line Amount Due", "LineAmountDue"), col("Line Amount Recvd", "LineAmountRec")}});
    kinds.append({5, "IP Receipt", "Get_IPDue", "SP_RptIP_DueBillingdetail", companyYearAnd("@Entryno"),
                  {col("Company Name", "Companyname"), col("Company Address", "CmpAddress"), col("Entry No", "EntryNo"),
                   col("Entry Date", "EntryDate"), col("Bill No", "BillNo"), col("Bill Date", "BillDate"),
                   col("Patient Code", "PatientCode"), col("Patient Name", "PatientName"), col("Recvd Amt", "RecvAmount"),
                   col("Payment Mode", "PayMode"), col("Cheque No", "ChequeNo"), col("Cheque Date", "ChequeDt"),
                   col("Bank Name", "BankName"), col("Remarks", "Remarks"), col("IPNo", "IPNo"),
                   col("Title Desc", "TitleDesc")}});
    kinds.append({6, "LAB Invoice", "Get_LabInvoice", "vw_Invoice_Rpt", companyYearAnd("@InvoiceNo"),
                  {SlNo, col("Invoice No", "InvoiceNo"), col("Invoice Date", "InvoiceDate"), col("Salutation", "Salutation"),
                   col("Salutation1", "Salutation1"), col("Patient Name", "PatientName"), col("Patient Age", "PatientAge"),
                   col("Patient Sex", "PatientSex"), col("Doctor Name", "DoctorName"), col("Concession", "Concession"),
                   col("Total Amount", "TotalAmount"), col("Recvd Amount", "RcvdAmount"), col("Due Amount", "DueAmount"),
                   col("Other Charge", "OtherCharge"), col("Test Rate", "TestRate"), col("Quantity", "Quantity"),
                   col("Amount", "Amount"), col("Test Name", "TestName"), col("Company Name", "c_CompanyName"),
                   col("Door No", "c_DoorNo"), col("Street", "c_Street"), col("PinCode", "c_PinCode"),
                   col("Area", "c_Area"), col("City", "c_City")}});
    // This query gets its entry number as a number and not as text, see Bind::DocNoAsNumber.
    kinds.append({7, "LAB Receipt", "Get_LabReceipt", "Rpt_dueEntry",
                  {{"@Companycode", Bind::CompanyCode}, {"@Yearcode", Bind::YearCode}, {"@EntryNo", Bind::DocNoAsNumber}},
                  {col("Invoice No", "InvoiceNo"), col("Invoice Date", "InvoiceDate"), col("Due Amount", "DueAmount"),
                   col("Total Concession", "TotalConcession"), col("Recvd Amount", "RcvdAmount"), col("Pay Mode", "PayMode"),
                   col("Cheque No", "ChequeNo"), col("Cheque Date", "ChequeDate"), col("Company Name", "CompanyName"),
                   col("Patient Name", "PatientName"), col("Entry No", "entryNo")}});
    // "Amount" adds each line to the job's running total and "Sub Total" prints that total, so the
    // sub total covers the lines resolved before it. The closing true lets reader() take the phone
    // and address from the pharmacy company's row.
    kinds.append({8, "Pharma Sales", "Get_PharmaSales", "SP_Rpt_SalesBill", companyYearAnd("@Billno"),
                  {col("Company Name", "CompanyName"), col("Address", "Address"), col("Phone No", "Phone No"),
                   col("DL", "DL"), col("SalesCode", "SalesCode"), col("PatientName", "PatientName"),
                   col("DoctorName", "DoctorName"), col("NetAmount", "NetAmt"), col("Discount Amount", "DicountAmount"),
                   col("Amount Received", "AmountReceived"), col("Due Amount", "DueAmt"), col("Bill Date", "BillDate"), col("Batch", "Batch"), col("Qty", "Qty"), col("MRP", "MRP"),
                   computed("Amount", "Amount", Computed::AddedAmount), col("ExpiryDate", "ExpiryDate"),
                   col("ItemName", "ItemName"), computed("Sub Total", "", Computed::AmountTotal), SlNo},
                  true});
    kinds.append({9, "Pharma Receipt", "Get_PharmaReceipt", "Sp_RptPharmaReceiptDetails", companyYearAnd("@Receiptno"),
                  {col("Company Name", "CompanyName"), col("Company Address", "CmpAddress"),
                   col("Company PhoneNo", "PhoneNo"), col("Receipt No", "ReceiptNo"), col("Receipt Date", "ReceiptDt"),
                   col("Payment Mode", "Paymode"), col("Cheque No", "ChequeNo"), col("Cheque Date", "Chequedt"),
                   col("Sales No", "SalesCode"), col("Amount Received", "AmountReceived"),
                   col("Patient Name", "PatientName"), col("Bill Date", "BillDate"), col("Bank Name", "BankName"),
                   col("Remarks", "Remarks"), computed("Amount In Words", "TotalAmount", Computed::AmountInWords),
                   col("Salutations", "Salutation")}});
    kinds.append({10, "Pharma Payment", "Get_PharmaPayment", "Sp_RptPharmaPaymenyDetails", companyYearAnd("@Paymentno"),
                  {col("Company Name", "CompanyName"), col("Company Address", "CmpAddress"),
                   col("Company PhoneNo", "PhoneNo"), col("Payment No", "PaymentNo"), col("Payment Date", "PaymentDt"),
                   computed("Payment Mode", "Paymode", Computed::PaymentModeWord), col("Total Amount", "TotalAmount"),
                   col("Cheque No", "ChequeNo"), col("Cheque Date", "ChequeDt"), col("Purchase No", "PurchaseNo"),
                   col("Amount Paid", "AmountPaid"), col("Supplier Name", "SupplierName"), col("Entry Date", "EntryDate"),
                   col("Bank Name", "BankName"), col("Remarks", "Remarks"),
                   computed("Amount In Words", "TotalAmount", Computed::AmountInWords), SlNo}});
    return kinds;
}

// The rows of one document, read once by its kind's query and then from memory.
struct DocumentKey {
    // Points into the table that documentKinds() keeps, so comparing addresses is enough. Null
    // means that no document has been read.
    const DocumentKind* kind = nullptr;
    QString docNo, docIPNo;
    // Part of the key because the queries are bound to them: the same number under another company
    // or year is another document.
    qint16 company = 0, year = 0;
    bool operator==(const DocumentKey&) const = default;
};

struct DocumentData {
    DocumentKey key;
    QStringList columns;
    QVector<QVector<QVariant>> rows;
    // Kept with the key, so a query that failed is not run again for every field on the page.
    std::optional<ErrorInfo> failure;
    // Lets reader() log a failed read once instead of once per field.
    bool failureLogged = false;
    // Holds row numbers counted from 1, as CurrentRow is. It is emptied together with the rows
    // when another document is loaded.
    QSet<int> amountsCounted;  // rows whose amount is in AmountTotal
};

DocumentData& documentData() {
    static DocumentData data;
    return data;
}

// The pharmacy company (code 1) that prints in the sales bill's header: read once.
struct PharmaCompany {
    // Tells "not looked up yet" from "looked up and not there"; in both cases row is empty.
    bool read = false;
    std::optional<QVector<QVariant>> row;  // Phoneno, Doorno, Street, Area, City, Pincode
};

PharmaCompany& pharmaCompany() {
    static PharmaCompany company;
    return company;
}

QVariant bindValue(Bind bind) {
    const PrintJobState& job = printJobState();
    switch (bind) {
    case Bind::CompanyCode: return int(runtime::loginContext().CompanyCode);
    case Bind::YearCode: return int(runtime::loginContext().YearCode);
    case Bind::DocNo: return job.DocNo;
    case Bind::DocIPNo: return job.DocIPNo;
    // "12" is bound as the number 12; a text that is no whole number, such as "12A", is bound as
    // null.
    case Bind::DocNoAsNumber: {
        bool ok = false;
        const qlonglong number = job.DocNo.toLongLong(&ok);
        return ok ? QVariant(number) : QVariant();
    }
    }
    return {};
}

// The current document's data; throws its failure, once logged or not.
const DocumentData& loadDocument(const DocumentKind& kind) {
    // A failed read is not thrown from here but kept in data.failure, so callers must look at that
    // before they use the rows.
    const PrintJobState& job = printJobState();
    const runtime::LoginContext& ctx = runtime::loginContext();
    const DocumentKey key{&kind, job.DocNo, job.DocIPNo, ctx.CompanyCode, ctx.YearCode};
    DocumentData& data = documentData();
    if (!(data.key == key)) {
        // The old rows go and the new key is set before the query runs. If it throws, the key
        // still matches next time, and the kept failure is returned without another attempt.
        data = DocumentData{};
        data.key = key;
        try {
            QHash<QString, QVariant> values;
            for (const KindParameter& parameter : kind.parameters)
                values.insert(parameter.name, bindValue(parameter.value));
            QSqlQuery query = report::NamedQueries::run(runtime::dbConn(), kind.source, values);
            // The column names are taken before the first row is fetched, so they are known for a
            // document without rows too.
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                data.columns.append(record.fieldName(i));
            while (query.next()) {
                QVector<QVariant> row(record.count());
                for (int i = 0; i < record.count(); ++i)
                    row[i] = query.value(i);
                data.rows.append(std::move(row));
            }
        } catch (...) {
            // Rows fetched before the failure stay in data.rows, which is one more reason to check
            // the failure first.
            data.failure = ErrorInfo::current();
        }
    }
    return data;
}

// Throws the kept failure as a new AppError with the same number, description and source, since
// the first exception ended in loadDocument().
[[noreturn]] void rethrow(const ErrorInfo& failure) { throw AppError(failure.number, failure.description, failure.source); }

// The text of a column at the row that InBody and CurrentRow select.
QString readColumn(const DocumentKind& kind, const QString& column) {
    const DocumentData& data = loadDocument(kind);
    if (data.failure)
        rethrow(*data.failure);
    // The first column that matches wins when a query returns two names that differ only in case.
    qsizetype index = -1;
    for (qsizetype i = 0; i < data.columns.size(); ++i)
        if (data.columns[i].compare(column, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    // A missing column is an error even when the document has no rows, while a missing row gives
    // an empty text below. A wrong table entry is thus not mistaken for empty data.
    if (index < 0)
        throw AppError(3265, QStringLiteral("The data of %1 has no column %2").arg(kind.source, column));
    const PrintJobState& job = printJobState();
    // Outside the body, headers and footers read the first row.
    qsizetype row = 0;
    if (job.InBody) {
        if (data.rows.size() > 32767)
            throw AppError(AppError::Overflow, QStringLiteral("Overflow"));
        row = job.CurrentRow - 1;
    }
    if (row < 0 || row >= data.rows.size())
        return {};
    return valueText(data.rows[row][index]);
}

const PharmaCompany& loadPharmaCompany() {
    PharmaCompany& company = pharmaCompany();
    if (!company.read) {
        // Set before the query, so a query that throws is not tried again until
        // forgetDocumentData(); later calls then find no company row.
        company.read = true;
        db::Database& db = runtime::dbConn();
        // A database without this table is no error: row stays empty, and the caller falls back to
        // the document's own column.
        if (db.hasTable(QStringLiteral("Pharma_Company"))) {
            QSqlQuery q = db.exec(QStringLiteral("SELECT Phoneno, Doorno, Street, Area, City, Pincode FROM Pharma_Company "
                                                 "WHERE CompanyCode = ?"),
                                  {1});
            if (q.next())
                company.row = QVector<QVariant>{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)};
        }
    }
    return company;
}

// The kind's reader: failures are logged under its name (once per document when the
// data itself cannot be read) and give the empty text.
QString reader(const DocumentKind& kind, const QString& column) {
    try {
        // In the body these two columns are read from the document's rows like the others.
        if (kind.companyExtras && !printJobState().InBody) {
            if (column == QLatin1String("Phone No")) {
                const PharmaCompany& company = loadPharmaCompany();
                // Without a company row nothing is returned here, and control reaches readColumn()
                // at the end of the block.
                if (company.row) {
                    if ((*company.row)[0].isNull())
                        throw AppError(AppError::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
                    return valueText((*company.row)[0]);
                }
            } else if (column == QLatin1String("Address")) {
                // Read even when the company's address replaces it below, so a failed query or a
                // missing column is reported in either case.
                QString address = readColumn(kind, column);
                const PharmaCompany& company = loadPharmaCompany();
                if (company.row) {
                    QStringList parts;
                    // Index 0 is the phone number; 1 to 5 are door number, street, area, city and
                    // pincode. A null part becomes an empty text but keeps its blank, so two
                    // blanks can stand side by side.
                    for (int i = 1; i <= 5; ++i)
                        parts.append(valueText((*company.row)[i]));
                    address = parts.join(QLatin1Char(' '));
                }
                return address;
            }
        }
        return readColumn(kind, column);
    } catch (...) {
        DocumentData& data = documentData();
        // Set when the query itself failed. Other errors, such as a missing column or a null phone
        // number, leave it empty and are logged each time they occur.
        if (data.failure) {
            if (data.failureLogged)
                return {};
            data.failureLogged = true;
        }
        runtime::Log_Error(ModuleLabel, kind.reader, ErrorInfo::current());
        return {};
    }
}

}  // namespace

// Built on first use and never changed afterwards, which is what keeps the pointers to kinds and
// fields held in the maps and in DocumentKey valid.
const QVector<DocumentKind>& documentKinds() {
    static const QVector<DocumentKind> kinds = buildKinds();
    return kinds;
}

// The names are stored in capitals and the argument is looked up as it stands, so the caller must
// pass capitals without blanks around them: "OP BILLING" is found, "OP Billing" is not. An unknown
// name gives null.
const DocumentKind* documentKindOf(const QString& docKind) {
    static const QHash<QString, const DocumentKind*> byName = [] {
        QHash<QString, const DocumentKind*> names;
        for (const DocumentKind& kind : documentKinds())
            names.insert(kind.name.toUpper(), &kind);
        return names;
    }();
    return byName.value(docKind);
}

namespace {

// The first field of the kind whose caption in capitals is the caption's.
const KindField* fieldOf(const DocumentKind& kind, const QString& upperCaption) {
    // Built once for all kinds. Where a caption occurs twice within a kind, the contains() check
    // keeps the first field, because insert() alone would let the last one win.
    static const QHash<const DocumentKind*, QHash<QString, const KindField*>> byCaption = [] {
        QHash<const DocumentKind*, QHash<QString, const KindField*>> all;
        for (const DocumentKind& k : documentKinds()) {
            QHash<QString, const KindField*>& fields = all[&k];
            for (const KindField& field : k.fields)
                if (!fields.contains(field.caption.toUpper()))
                    fields.insert(field.caption.toUpper(), &field);
        }
        return all;
    }();
    // A kind that is not in the table gives an empty map, and an unknown caption gives null.
    return byCaption.value(&kind).value(upperCaption);
}

}  // namespace

// The reason, as text for the user, why a kind cannot be printed, or the empty text when nothing
// stands against it. An unknown kind also gives the empty text, so this does not tell whether the
// kind exists. Unlike documentKindOf(), it accepts any case and blanks around the name.
QString unprintableKind(const QString& docKind) {
    const DocumentKind* kind = documentKindOf(docKind.trimmed().toUpper());
    if (!kind || report::NamedQueries::find(kind->source))
        return {};
    return QStringLiteral("A document of \"%1\" cannot be previewed or printed in this program: its data (the report "
                          "source \"%2\") is read by the program that keeps such documents. Preview or print it "
                          "there; here the design's own page can be previewed without a document number. Nothing "
                          "was printed.")
        .arg(kind->name, kind->source);
}

const DocumentKind* documentKindOfCode(int formatCode) {
    for (const DocumentKind& kind : documentKinds())
        if (kind.formatCode == formatCode)
            return &kind;
    return nullptr;
}

// These two captions are answered from the job's page counters and work without any document kind.
bool isPageCaption(const QString& caption) {
    const QString upper = caption.toUpper();
    return upper == QLatin1String("PAGE NO") || upper == QLatin1String("TOTAL PAGE COUNT");
}

bool resolvesCaption(const DocumentKind& kind, const QString& caption) {
    return isPageCaption(caption) || fieldOf(kind, caption.toUpper()) != nullptr;
}

// Returns the first caption the kind cannot answer, or the empty text when all resolve. It follows
// the engine's own way of reading a field, so that a template passing here has no caption left
// that Get_DBField() would not know.
QString unresolvedCaption(const DocumentKind& kind, const QString& templateText) {
    for (qsizetype at = templateText.indexOf(QLatin1Char('[')); at >= 0;
         at = templateText.indexOf(QLatin1Char('['), at + 1)) {
        // A bracket inside a totals field ("$[0]-[2],10,L$") names a position, not a caption.
        const qsizetype dollarsBefore = templateText.left(at).count(QLatin1Char('$'));
        if (dollarsBefore % 2 == 1)
            continue;
        // The engine looks the caption up exactly as written, blanks included.
        const QString caption = Get_Field(at, templateText);
        if (caption.isEmpty() && templateText.indexOf(QLatin1Char(','), at) < 0)
            continue;  // no field: the engine passes over it
        // A field with an empty caption is reported as "[", because an empty result would mean
        // that nothing is wrong.
        if (!resolvesCaption(kind, captionOf(caption)))
            return caption.isEmpty() ? QStringLiteral("[") : caption;
    }
    return {};
}

// Null gives the empty text, dates are written day first, and a time of day is dropped.
QString valueText(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return value.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
    case QMetaType::Float: return shortestDecimal(value.toDouble());
    default: {
        // SQLite hands dates back as their ISO text.
        static const QRegularExpression isoDate(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})([ T][0-9:.]*)?$"));
        const QString text = value.toString();
        const QRegularExpressionMatch match = isoDate.match(text);
        // "2024-03-05T10:20:00" becomes 05/03/2024. The whole text has to match, so a remark that
        // merely starts with a date is left alone, and so is "2024-02-30", which has the form but
        // is no date.
        if (match.hasMatch()) {
            const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
            if (date.isValid())
                return date.toString(QStringLiteral("dd/MM/yyyy"));
        }
        return text;
    }
    }
}

QString Get_DBField(const QString& caption) {
    // Declared outside the try so that what was set before an error is still returned: an amount
    // that cannot be added is logged, but its text is printed.
    QString result;
    try {
        PrintJobState& job = printJobState();
        const QString upper = caption.toUpper();
        // Answered before the kind is looked up, so page numbers also print when the job has no
        // known kind.
        if (upper == QLatin1String("PAGE NO"))
            result = QString::number(job.PageNo);
        else if (upper == QLatin1String("TOTAL PAGE COUNT"))
            result = QString::number(job.TotalPages);
        const DocumentKind* kind = documentKindOf(job.DocKind);
        if (!kind)
            return result;
        if (const KindField* found = fieldOf(*kind, upper)) {
            const KindField& field = *found;
            switch (field.computed) {
            case Computed::None: result = reader(*kind, field.column); break;
            case Computed::RowNumber: result = QString::number(job.CurrentRow); break;
            // The result stays empty, and nothing is read or logged.
            case Computed::NotCarried: break;
            case Computed::AmountTotal: result = job.AmountTotal.toString(); break;
            case Computed::AddedAmount: {
                // This must come before amountsCounted is used: reading may load another document,
                // which replaces DocumentData and with it the set.
                result = reader(*kind, field.column);
                const std::optional<report::Decimal> amount = report::Decimal::parse(result);
                // The sum is worked out first and stored only when the line is counted, so an
                // unreadable amount leaves the total as it was.
                const std::optional<report::Decimal> total = amount ? job.AmountTotal.plus(*amount) : std::nullopt;
                if (!total)
                    throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch"));
                // Each line's amount counts once, also when a header or a second field
                // of the row prints it again.
                const int row = job.InBody ? job.CurrentRow : 1;
                if (!documentData().amountsCounted.contains(row)) {
                    documentData().amountsCounted.insert(row);
                    job.AmountTotal = *total;
                }
                break;
            }
            case Computed::PaymentModeWord: {
                result = reader(*kind, field.column);
                const std::optional<report::Decimal> mode = report::Decimal::parse(result);
                if (!mode)
                    throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch"));
                // 2 is cash; any other number is printed as a cheque.
                result = *mode == report::Decimal::fromInteger(2) ? QStringLiteral("CASH") : QStringLiteral("CHEQUE");
                break;
            }
            case Computed::AmountInWords: {
                const QString amount = reader(*kind, field.column);
                bool read = false;
                const db::Money money = db::Money::fromString(amount, &read);
                // A blank amount is let through, while a text that is no amount is an error. The
                // result has not been set at that point, so the field prints empty.
                if (!read && !amount.trimmed().isEmpty())
                    throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch"));
                result = amountInWords(money);
                break;
            }
            }
        }
    } catch (...) {
        // Errors end here: a field that cannot be resolved does not stop the page.
        runtime::Log_Error(ModuleLabel, QStringLiteral("Get_DBField"), ErrorInfo::current());
    }
    return result;
}

// An unknown kind has 0 rows. A failed read is thrown here and not logged, unlike in
// Get_DBField(), so the caller has to handle it.
int documentRowCount() {
    const DocumentKind* kind = documentKindOf(printJobState().DocKind);
    if (!kind)
        return 0;
    const DocumentData& data = loadDocument(*kind);
    if (data.failure)
        rethrow(*data.failure);
    return int(data.rows.size());
}

// Makes the next access read again, even for the same document number, as is needed once the
// stored data has changed. It clears the set of counted rows but not the job's AmountTotal; the
// two belong together, so the total must be reset as well or the lines are added to it a second
// time.
void forgetDocumentData() {
    documentData() = DocumentData{};
    pharmaCompany() = PharmaCompany{};
}

}  // namespace tervian::textprint
