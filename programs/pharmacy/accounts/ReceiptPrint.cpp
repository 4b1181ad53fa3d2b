/*
 * Builds the printed receipt in three parts that share one query name: the SELECT registered for
 * it, the banded page layout, and the run that carries the parameters. The run takes a receipt
 * number and year, checks that an active header exists and hands over the layout together with the
 * values to bind. The layout finds its data by the column aliases of the SELECT, and the
 * parameters are tied by name, so an alias or parameter renamed in one place has to be renamed in
 * the others too. Small helpers place the items, with positions and sizes in twips.
 */
#include "programs/pharmacy/accounts/ReceiptPrint.h"

#include "platform/db/Money.h"
#include "platform/report/NamedQueries.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"

namespace tervian::pharma {

using report::Align;
using report::ReportItem;
using report::SectionDefinition;
using report::SectionKind;

namespace {

// Used as the registered query's name, the layout's table and the run's procedure, so the three
// stay in step.
const QString Source = QStringLiteral("Sp_RptPharmaReceiptDetails");
constexpr int PageWidth = 10466;  // A4 less the margins, in twips
// The height an item gets unless a helper replaces it, and the height of one bill line: 300 twips,
// or 15 points.
constexpr int Row = 300;

// The kind decides what value means: literal text, a column name, the column to add up, or the
// name of a special such as PrintDate. No font is set here; only bold() sets one.
ReportItem item(ReportItem::Kind kind, int x, int y, int width, const QString& value, Align align = Align::Left,
                const QString& format = {}) {
    ReportItem i;
    i.kind = kind;
    i.x = x;
    i.y = y;
    i.width = width;
    i.height = Row;
    i.value = value;
    i.align = align;
    i.format = format;
    return i;
}
ReportItem text(int x, int y, int width, const char* value, Align align = Align::Left) {
    return item(ReportItem::Kind::Text, x, y, width, QString::fromLatin1(value), align);
}
// The column must be spelled as an alias of the SELECT in registerReceiptQueries; an empty format
// is passed on when none is given.
ReportItem field(int x, int y, int width, const char* column, Align align = Align::Left, const char* format = "") {
    return item(ReportItem::Kind::Field, x, y, width, QString::fromLatin1(column), align, QString::fromLatin1(format));
}
// Works on a copy, so the item passed in stays as it was. The height becomes twice the font size
// in place of Row: 14 points give 14 * 2 * 20 = 560 twips.
ReportItem bold(ReportItem i, double points = 10) {
    i.hasFont = true;
    i.font.points = points;
    i.font.bold = true;
    i.height = int(points * 2 * report::TwipsPerPoint);
    return i;
}
// A line across the full page width, its height cut from Row to 20 twips, one point.
ReportItem rule(int y) {
    ReportItem i = item(ReportItem::Kind::Line, 0, y, PageWidth, QString());
    i.height = 20;
    return i;
}

// The y of each item counts from the top of its own section, not of the page.
SectionDefinition section(SectionKind kind, const char* name, int height, QList<ReportItem> items) {
    SectionDefinition s;
    s.kind = kind;
    s.name = QString::fromLatin1(name);
    s.height = height;
    s.items = std::move(items);
    return s;
}

// An amount column as the receipt's text prints it, "45.50": integer paise written out, the
// same on both engines (a NUMERIC reaches the text engine as "45.5" or "45.50" by engine).
QString amountText(const QString& column) {
    // For 45.05 the paise are 4505: 4505 / 100 gives "45", the remainder 5 is below 10 and gets a
    // leading '0', so the text is "45.05". Without that CASE it would read "45.5".
    const QString paise = db::MoneySql::paise(column);
    return QStringLiteral("CAST(%1 / 100 AS VARCHAR(20)) || '.' || CASE WHEN %1 % 100 < 10 THEN '0' ELSE '' END || "
                          "CAST(%1 % 100 AS VARCHAR(2))")
        .arg(paise);
}

}  // namespace

// The heading's firm is the pharmacy's own, row 1, as on the sale slip.
void registerReceiptQueries() {
    // The three values bind by position, in the order of the names listed. Lines and sales are
    // inner joined, so a line whose sale is gone drops out, while a missing bank or firm leaves
    // the row in place. The sale is matched on the line's own SalesRefYearCode, so a receipt can
    // settle a bill of another year. Amount stays a number because the layout formats and sums it.
    // Cheque number, cheque date and bank come through only for pay mode 'Cheque'.
    report::NamedQueries::add(
        {Source,
         {QStringLiteral("@Companycode"), QStringLiteral("@Yearcode"), QStringLiteral("@Receiptno")},
         QStringLiteral(
             "SELECT c.Companyname AS CompanyName, "
             "TRIM(COALESCE(c.Doorno, '') || ' ' || COALESCE(c.Street, '') || ' ' || COALESCE(c.Area, '') || ' ' "
             "|| COALESCE(c.City, '') || ' ' || COALESCE(c.Pincode, '')) AS CmpAddress, c.Phoneno AS PhoneNo, "
             "m.Receiptno AS ReceiptNo, m.Receiptdt AS ReceiptDt, m.Paymode AS Paymode, "
             "CASE WHEN m.Paymode = 'Cheque' THEN m.Chequeno ELSE '' END AS ChequeNo, "
             "CASE WHEN m.Paymode = 'Cheque' THEN m.Chequedt END AS Chequedt, m.TotalAmount AS TotalAmount, "
             "d.Sno AS Sno, d.Salescode AS SalesCode, d.AmountReceived AS Amount, ") +
             amountText(QStringLiteral("d.AmountReceived")) + QStringLiteral(" AS AmountReceived, s.PatientName AS PatientName, "
             "s.Billdate AS BillDate, COALESCE(b.Bankname, '') AS BankName, m.Remarks AS Remarks, "
             "'' AS AmountInWords, '' AS Salutation "
             "FROM Phtr_ReceiptMaster m JOIN Phtr_ReceiptDetail d ON d.Companycode = m.Companycode "
             "AND d.Yearcode = m.Yearcode AND d.Receiptno = m.Receiptno "
             "JOIN Phtr_Sales s ON s.Companycode = d.Companycode AND s.Yearcode = d.SalesRefYearCode "
             "AND s.SalesCode = d.Salescode "
             "LEFT JOIN Phma_Bank b ON b.Bankcode = m.Bankcode AND m.Paymode = 'Cheque' "
             "LEFT JOIN Pharma_Company c ON c.Companycode = 1 "
             "WHERE m.Companycode = CAST(? AS INTEGER) AND m.Yearcode = CAST(? AS INTEGER) "
             "AND m.Receiptno = CAST(? AS INTEGER) AND m.Activeflag = 1 ORDER BY d.Sno")});
}

report::ReportDefinition receiptDefinition() {
    report::ReportDefinition d;
    d.title = QStringLiteral("Pharmacy Receipt");
    d.tables = {Source};
    // These names must match the first name of each parameter in receiptReportRun.
    for (const char* name : {"{?@Companycode}", "{?@Yearcode}", "{?@Receiptno}"})
        d.parameters.append({QString::fromLatin1(name), report::ParameterType::Number});

    // Left edge of the right-hand column, 5233. Its values start 1800 further on, so the bank
    // name, 3400 wide, ends at 10433, just inside the page width of 10466.
    const int half = PageWidth / 2;
    // The pharmacy's heading is the page header, whose height the print settings give
    // (0 on stationery with its own letterhead); the receipt's own lines follow it.
    d.sections.append(section(SectionKind::PageHeader, "TervianHeader", 1100,
                              {bold(field(0, 0, PageWidth, "CompanyName", Align::Center), 14),
                               field(0, 440, PageWidth, "CmpAddress", Align::Center),
                               field(0, 760, PageWidth, "PhoneNo", Align::Center)}));
    // The last row of items holds the headings of the bill lines; their x positions and widths
    // repeat those of the Detail section and must move with them.
    d.sections.append(section(
        SectionKind::ReportHeader, "ReportHeader", 1800,
        {bold(text(0, 0, PageWidth, "RECEIPT", Align::Center), 12), text(0, 400, 1700, "Receipt No"),
         field(1800, 400, 3000, "ReceiptNo"), text(half, 400, 1700, "Date"),
         field(half + 1800, 400, 3000, "ReceiptDt", Align::Left, "dd/MM/yyyy"), text(0, 720, 1700, "Mode of Pay"),
         field(1800, 720, 3000, "Paymode"), text(half, 720, 1700, "Bank"), field(half + 1800, 720, 3400, "BankName"),
         text(0, 1040, 1700, "Cheque No"), field(1800, 1040, 3000, "ChequeNo"), text(half, 1040, 1700, "Cheque Date"),
         field(half + 1800, 1040, 3000, "Chequedt", Align::Left, "dd/MM/yyyy"), rule(1420),
         text(0, 1480, 1200, "Bill No"), text(1300, 1480, 1500, "Bill Date"), text(2900, 1480, 5000, "Patient Name"),
         text(8000, 1480, PageWidth - 8000, "Amount", Align::Right)}));
    d.sections.append(section(SectionKind::Detail, "Detail", Row,
                              {field(0, 0, 1200, "SalesCode"), field(1300, 0, 1500, "BillDate", Align::Left, "dd/MM/yyyy"),
                               field(2900, 0, 5000, "PatientName"),
                               field(8000, 0, PageWidth - 8000, "Amount", Align::Right, "0.00")}));
    // Same x, width, alignment and format as the Detail amount, so the total stands right under
    // its column.
    ReportItem total = item(ReportItem::Kind::Sum, 8000, 80, PageWidth - 8000, QStringLiteral("Amount"),
                            Align::Right, QStringLiteral("0.00"));
    d.sections.append(section(SectionKind::ReportFooter, "ReportFooter", 800,
                              {rule(0), bold(text(5900, 80, 2000, "Total", Align::Right)), bold(total),
                               text(0, 440, 1200, "Remarks"), field(1300, 440, PageWidth - 1300, "Remarks")}));
    // The page number starts at 10466 - 5000 = 5466, clear of the print date, which ends at 5000.
    d.sections.append(section(SectionKind::PageFooter, "TervianFooter", 400,
                              {item(ReportItem::Kind::Special, 0, 80, 5000, QStringLiteral("PrintDate")),
                               item(ReportItem::Kind::Special, PageWidth - 5000, 80, 5000, QStringLiteral("PageNofM"),
                                    Align::Right)}));
    // Still needed after the check in receiptReportRun: that looks at the header alone, while the
    // query also needs a line with its sale.
    d.sections.append(section(SectionKind::NoData, "NoData", 400,
                              {text(0, 50, PageWidth, "No Records Found", Align::Center)}));
    return d;
}

// The report is built on the first call and the same object is handed to every caller, so a change
// made through the pointer shows in later prints as well.
std::shared_ptr<report::Report> crpPharmaReceiptdetails() {
    static const auto report = std::make_shared<report::Report>(receiptDefinition());
    return report;
}

// The company comes from the login but the year from the caller, so a receipt of another year can
// be printed.
runtime::ReportRun receiptReportRun(qint32 receiptNo, qint16 yearCode) {
    runtime::ReportRun run;
    run.builtin = [] { return crpPharmaReceiptdetails(); };
    run.procedure = Source;
    run.parameters = {
        {QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"),
         runtime::reportValue(runtime::loginContext().CompanyCode)},
        {QStringLiteral("{?@Yearcode}"), QStringLiteral("@Yearcode"), runtime::reportValue(yearCode)},
        {QStringLiteral("{?@Receiptno}"), QStringLiteral("@Receiptno"), runtime::reportValue(receiptNo)},
    };
    run.printCode = ReceiptPrintCode;
    // A number of zero or less is refused without asking the database. The refusal is returned as
    // text in the run, not thrown, so the caller has to look at it before printing.
    if (receiptNo <= 0
        || !runtime::Record_Exists(QStringLiteral("SELECT 1 FROM Phtr_ReceiptMaster WHERE Companycode = ? AND "
                                                  "Yearcode = ? AND Receiptno = ? AND Activeflag = 1"),
                                   {runtime::loginContext().CompanyCode, yearCode, receiptNo}))
        run.refusal = QStringLiteral(" Please select valid record");
    return run;
}

}  // namespace tervian::pharma
