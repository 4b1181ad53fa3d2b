/*
 * Each search window of the laboratory is described here as a configuration: its boxes, its
 * columns, the fields a pick fills or clears, and a function that builds the list's SQL. When the
 * user opens the window, types in a box or changes a date, that function receives the boxes'
 * contents and the event, and returns SQL text with its bound values. The result searches read
 * from named queries, which must be registered before their lists are built. In each configuration
 * the columns, the SELECT list and the pick fields are matched by position, so a change to one
 * needs the same change in the others.
 */
#include "programs/lab/search/LabPickDialogs.h"

#include "shared/lab/LabRoutines.h"
#include "platform/db/Dialect.h"
#include "platform/report/NamedQueries.h"
#include "programs/lab/search/LabPicks.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QRegularExpression>
#include <cmath>

namespace tervian::lab {

namespace {

using Kind = PickColumn::Kind;

// Both ends are included, so the same date twice selects that day, and a from date later than the
// to date selects nothing.
db::Condition dateRange(const QString& column, const PickFilterInput& input) {
    return {QStringLiteral("%1 >= ? AND %1 <= ?").arg(column), {input.from, input.to}};
}

// The list statement's parts: a head, the conditions that always hold, the event's
// condition and the order.
struct Statement {
    QString head;
    // The pieces are joined with AND and get no brackets of their own, so a piece containing OR
    // must bring its own.
    QStringList where;
    QVariantList values;
    QString tail;  // grouping and order

    void add(const QString& sql, const QVariantList& bound = {}) {
        where << sql;
        // Text and values are added in the same step, which keeps the values in the order of their
        // placeholders.
        values += bound;
    }
    void add(const db::Condition& condition) { add(condition.sql, condition.values); }
    // A box's "begins with", within the invoice-date range while "Date Search" is ticked.
    void addBox(const QString& column, const QString& text, const PickFilterInput& input, const QString& dates) {
        add(beginsWith(column, text));
        if (input.dateSearch)
            add(dateRange(dates, input));
    }
    db::Condition done() const {
        // At least one condition must have been added, or WHERE would stand with nothing after it.
        // Head and tail have no values of their own to bind, so placeholders belong in the
        // conditions only.
        return {head + QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")) + QLatin1Char(' ') + tail, values};
    }
};

// An invoice number's decimal text, for "begins with" on the number.
QString numberText(const QString& column) { return QStringLiteral("CAST(%1 AS VARCHAR(20))").arg(column); }

// One of the named queries standing for the report views, as a derived table.
QString viewSource(const QString& name) {
    // The look-up happens each time a list statement is built, so registerLabResultViews has to
    // run before a result search lists anything; otherwise this throws.
    const std::optional<report::NamedQuery> query = report::NamedQueries::find(name);
    if (!query)
        throw runtime::AppError(runtime::AppError::InvalidCall, QStringLiteral("The view %1 is not registered.").arg(name));
    // The alias v is fixed, and resultStatement and its callers write their columns with it.
    return QStringLiteral("(%1) v").arg(query->sql);
}

// The seven fields the invoice searches clear; the result searches' Esc clears four.
const std::vector<PickField> SevenFields{PickField::InvoiceNo,  PickField::PatientName, PickField::InvoiceDate,
                                         PickField::PatientAge, PickField::PatientSex,  PickField::DoctorName,
                                         PickField::YearCode};
const std::vector<PickField> EscapeFields{PickField::InvoiceNo, PickField::PatientName, PickField::InvoiceDate,
                                          PickField::EntryNo};

PickBox box(const char* name, const char* label, const char* labelName, const char* tooltip, int width = 1500) {
    return {QString::fromUtf8(name), QString::fromUtf8(label), QString::fromUtf8(labelName), QString::fromUtf8(tooltip),
            width};
}

// The result-list design: number box txtName, name box txtpname, the date row.
PickDialogConfig resultDesign(const QString& formName, const QString& caption, QSize size) {
    PickDialogConfig config;
    config.formName = formName;
    config.caption = caption;
    config.clientTwips = size;
    config.focus = PickFocus::Yellow;
    config.number = box("txtName", "InvNo", "Label1", "Enter Invoice Number", 1185);
    config.name = box("txtpname", "Patient Name", "Label2", "Enter Patient Namee", 1785);
    config.from = box("dtpFrom", "From", "lblFrom", "Select the From Date");
    config.to = box("dtpTo", "To", "LblTo", "Select the To Date");
    return config;
}

// The invoice-search design: number, name and doctor boxes, Right moving on.
PickDialogConfig invoiceDesign(const QString& formName, const QString& caption, QSize size) {
    PickDialogConfig config;
    config.formName = formName;
    config.caption = caption;
    config.clientTwips = size;
    config.focus = PickFocus::LabFocusIn;
    config.invoiceDesign = true;
    config.number = box("txtno", "In.No", "lblInvNo", "Enter Invoice Number", 1095);
    config.name = box("txtName", "Name", "lblName", "Enter the Name", 2205);
    config.doctor = box("txtdoctor", "Ref.Doctor", "Label1", "Enter Reference Doctor", 1815);
    config.from = box("DtpFromDate", "From", "lblFromDate", "Select the From Date");
    config.to = box("DptTodate", "To", "LblToDate", "Select the To Date");
    return config;
}

// The configuration is built anew for each window, so changing one window's copy cannot affect
// another.
template <typename Make>
std::unique_ptr<LabPickDialog> make(Make config, QWidget* parent) {
    return std::make_unique<LabPickDialog>(config(), parent);
}

}  // namespace

// The prefix test is a range on the case key instead of LIKE, so a typed % or _ has no special
// meaning. For "an" the key must be at least "AN" and less than "AN" followed by the highest
// Unicode code point, which lets in "ANAND" and keeps out "AO". Empty text accepts any value but
// still drops rows where the column is null.
db::Condition beginsWith(const QString& expression, const QString& text) {
    if (text.isEmpty())
        return {QStringLiteral("%1 IS NOT NULL").arg(expression), {}};
    const QString key = db::Dialect::caseKey(expression);
    const QString upper = text.toUpper();
    return {QStringLiteral("%1 >= ? AND %1 < ?").arg(key), {upper, upper + QString::fromUcs4(U"\U0010FFFF")}};
}

// Reads the number at the start of the text and ignores the rest: "12/24" gives 12, " 7a" gives 7
// and ".5" gives 0.5. Exponents are not read, so "1e3" gives 1. Text without a leading number, or
// no text, gives 0, which callers cannot tell from a typed 0.
double leadingNumber(const QString& text) {
    static const QRegularExpression start(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch match = start.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

// ---- the invoice search ----

PickDialogConfig invoiceSearchConfig() {
    PickDialogConfig config = invoiceDesign(QStringLiteral("frmInvoiceSearch"), QStringLiteral("  Select  the Invoice"),
                                            {13350, 5280});
    config.todayOnTick = true;
    // The year column has width 0 but must stay in the list, because a pick reads the invoice's
    // year from it.
    config.columns = {{"InvoiceNo", 2000},   {"Patient Name", 3000}, {"Invoice Date", 2000, Kind::Date},
                      {"Age", 800},          {"Sex", 1100},          {"Doctor Name", 3500},
                      {"YearCode", 0}};
    config.statement = [](const db::Database&, const PickFilterInput& input) {
        Statement s;
        s.head = QStringLiteral("SELECT i.InvoiceNo, i.PatientName, i.InvoiceDate, i.PatientAGE, i.PatientSex, "
                                "i.DoctorName, i.Yearcode FROM LABInvoice i");
        // The login year is read when the statement is built, not when the window is configured.
        s.add(QStringLiteral("i.Yearcode = ?"), {runtime::loginContext().YearCode});
        s.add(QStringLiteral("i.Activeflag = 1"));
        // In delivery mode the list narrows to invoices whose LabCode is 0; otherwise any LabCode
        // is listed.
        if (deliverySearchMode())
            s.add(QStringLiteral("i.LabCode = 0"));
        QString order = QStringLiteral("i.SortInvoiceNo");
        switch (input.event) {
        case PickFilter::Opening:
            s.add(QStringLiteral("i.InvoiceDate = ?"), {input.from});
            break;
        case PickFilter::Number: {
            // The number box opens a window of about a hundred numbers instead of matching a
            // prefix. Typing 250 lists 250 to 350, and 12.5 lists 13 to 112, since the lower end
            // is rounded up and the upper end down. An empty box counts as 0 and lists 0 to 100.
            const double n = leadingNumber(input.number);
            s.add(QStringLiteral("i.InvoiceNo >= ? AND i.InvoiceNo <= ?"),
                  {qint64(std::ceil(n)), qint64(std::floor(n + 100))});
            order = QStringLiteral("i.SortInvoiceNo, i.Yearcode DESC, i.InvoiceDate");
            break;
        }
        case PickFilter::Name:
            s.add(beginsWith(QStringLiteral("i.PatientName"), input.name));
            break;
        case PickFilter::Doctor:
            s.add(beginsWith(QStringLiteral("i.DoctorName"), input.doctor));
            break;
        case PickFilter::Dates:
            s.add(dateRange(QStringLiteral("i.InvoiceDate"), input));
            break;
        }
        // The number and company come last to give a fixed order to invoices with the same sort
        // number.
        s.tail = QStringLiteral("ORDER BY %1, i.InvoiceNo, i.CompanyCode").arg(order);
        return s.done();
    };
    config.pick = SevenFields;
    config.clearEmpty = SevenFields;
    config.clearEscape = SevenFields;
    return config;
}

// ---- the invoice due search ----

PickDialogConfig invoiceDueSearchConfig() {
    PickDialogConfig config =
        invoiceDesign(QStringLiteral("frmInvoicedueSearch"), QStringLiteral("Invoice Due Search"), {11640, 5205});
    config.name.tooltip = QStringLiteral("Enter the Patient Name");
    // The doctor box exists only because invoiceDesign has set it; with resultDesign there would
    // be nothing to dereference here.
    config.doctor->tooltip = QStringLiteral("Enter Reference Doctor Name");
    config.dateSearch = false;
    config.listTip = QStringLiteral("List");
    config.columns = {{"InvoiceNo", 1200},   {"Patient Name", 1900},           {"Invoice Date", 1500, Kind::Date},
                      {"Doctor Name", 3500}, {"DueAmount", 1440, Kind::Amount}, {"YearCode", 0}};
    // No condition on the year is added, so unpaid invoices of earlier years are listed too, and
    // the year column tells equal numbers apart.
    config.statement = [](const db::Database&, const PickFilterInput& input) {
        Statement s;
        s.head = QStringLiteral("SELECT i.InvoiceNo, i.PatientName, i.InvoiceDate, i.DoctorName, i.BillDue, i.Yearcode "
                                "FROM LABInvoice i");
        // The invoices still owed, by the one rule every list of dues keeps (an
        // in-patient's leaves the list once the stay has its final bill).
        s.add(QStringLiteral("i.LabCode = 0 AND i.Activeflag = 1 AND ") + owedInvoiceSql(QStringLiteral("i")));
        const QVariant company = runtime::loginContext().CompanyCode;
        switch (input.event) {
        case PickFilter::Number: {
            // Only the part before a slash counts, so "12/24" lists from invoice 12 upwards with
            // no upper end. The rounding differs: "12.5" starts at 13, while "12.5/24" goes to the
            // nearest whole number, with halves to the even one in the default rounding mode, and
            // starts at 12.
            const int slash = int(input.number.indexOf(QLatin1Char('/')));
            const double n = leadingNumber(slash < 0 ? input.number : input.number.left(slash));
            s.add(QStringLiteral("i.InvoiceNo >= ? AND i.CompanyCode = ?"),
                  {qint64(slash < 0 ? std::ceil(n) : std::nearbyint(n)), company});
            break;
        }
        case PickFilter::Name:
            s.add(beginsWith(QStringLiteral("i.PatientName"), input.name));
            s.add(QStringLiteral("i.CompanyCode = ?"), {company});
            break;
        case PickFilter::Doctor:
            s.add(beginsWith(QStringLiteral("i.DoctorName"), input.doctor));
            s.add(QStringLiteral("i.CompanyCode = ?"), {company});
            break;
        // Opening the window or changing a date adds nothing, so the full list of dues appears.
        case PickFilter::Opening:
        case PickFilter::Dates:
            break;
        }
        s.tail = QStringLiteral("ORDER BY i.SortInvoiceNo, i.Yearcode, i.InvoiceNo, i.CompanyCode");
        return s.done();
    };
    // The list shows no age or sex: a pick leaves those as they were.
    config.pick = {PickField::InvoiceNo,  PickField::PatientName, PickField::InvoiceDate,
                   PickField::DoctorName, PickField::None,        PickField::YearCode};
    // Clearing also empties age and sex, although a pick from this list does not fill them.
    config.clearEmpty = SevenFields;
    config.clearEscape = SevenFields;
    return config;
}

// ---- the pending result list ----

PickDialogConfig pendingResultConfig() {
    PickDialogConfig config =
        resultDesign(QStringLiteral("frmResultEnt"), QStringLiteral("  Select  the Invoice"), {11550, 6150});
    config.emptyText = QStringLiteral("No invoice of the dates shown waits for its results: type its number, or tick "
                                      "\"Date Search\" and choose other dates.");
    config.columns = {{"InvoiceNo", 1400}, {"Name", 2700},       {"Invoice Date", 1500, Kind::Date},
                      {"Sex", 1000},       {"Age", 1300},        {"DoctorName", 2300},
                      {"Year", 1000},      {"Mobile No", 1440}};
    // EXISTS keeps an invoice to one row however many of its lines are waiting; a plain join would
    // repeat it for each. Nulls count towards waiting laboratory work: a null result flag means
    // not entered, a null sample name is not imaging, and a null department type is read as 1. A
    // line whose test, sample or department has no matching row does not count, because the joins
    // are inner.
    config.statement = [](const db::Database&, const PickFilterInput& input) {
        Statement s;
        s.head = QStringLiteral("SELECT i.InvoiceNo, i.PatientName, i.InvoiceDate, i.PatientSex, i.PatientAGE, "
                                "i.DoctorName, i.Yearcode, i.MobileNo FROM LABInvoice i");
        s.add(QStringLiteral("i.Activeflag = 1 AND i.LabCode = 0"));
        // At least one laboratory (not imaging) line of the invoice waits for its result.
        s.add(QStringLiteral(
            "EXISTS (SELECT 1 FROM labInvoiceDtl l "
            "INNER JOIN LAB_TestMaster t ON t.TestCode = l.Testcode "
            "INNER JOIN LAB_SAMPLE sm ON sm.SampleCode = t.SampleNo "
            "INNER JOIN LAB_depart d ON d.DeptCode = l.DeptNo "
            "WHERE l.CompanyCode = i.CompanyCode AND l.YearCode = i.Yearcode AND l.InvoiceNo = i.InvoiceNo "
            "AND COALESCE(l.IsResultEntered, 0) = 0 AND COALESCE(sm.SampleName, '') NOT IN ('X-RAY', 'SCAN') "
            "AND COALESCE(d.DeptType, 1) NOT IN (2, 3))"));
        QString order = QStringLiteral("i.SortInvoiceNo");
        // Prepared before the switch for the date event, which falls back to the number box while
        // the tick is off.
        const auto number = beginsWith(numberText(QStringLiteral("i.InvoiceNo")), input.number);
        switch (input.event) {
        case PickFilter::Opening:
            s.add(QStringLiteral("i.InvoiceDate = ?"), {input.from});
            break;
        case PickFilter::Number:
            s.addBox(numberText(QStringLiteral("i.InvoiceNo")), input.number, input, QStringLiteral("i.InvoiceDate"));
            break;
        case PickFilter::Name:
            s.addBox(QStringLiteral("i.PatientName"), input.name, input, QStringLiteral("i.InvoiceDate"));
            break;
        case PickFilter::Dates:
            // With the tick on, the dates alone decide and the boxes are ignored. With it off, the
            // number box decides, and if that is empty too the condition is just a non-null
            // number, so waiting invoices of any date appear.
            if (input.dateSearch)
                s.add(dateRange(QStringLiteral("i.InvoiceDate"), input));
            else
                s.add(number);
            // This order holds for both branches, so the list sorts by date and patient even when
            // the number box did the filtering.
            order = QStringLiteral("i.InvoiceDate, i.PatientName");
            break;
        case PickFilter::Doctor:
            break;
        }
        s.tail = QStringLiteral("ORDER BY %1, i.Yearcode, i.InvoiceNo, i.CompanyCode").arg(order);
        return s.done();
    };
    config.pick = {PickField::InvoiceNo,  PickField::PatientName, PickField::InvoiceDate, PickField::PatientSex,
                   PickField::PatientAge, PickField::DoctorName,  PickField::YearCode,    PickField::MobileNo};
    config.clearEmpty = SevenFields;
    // This list also picks a mobile number, so that field joins the seven to be cleared; without
    // it an old number could stay beside an emptied invoice.
    config.clearEmpty.push_back(PickField::MobileNo);
    config.clearEscape = config.clearEmpty;
    return config;
}

// ---- the result searches ----

namespace {

// The grouped list of result entries of the year from one of the result views.
db::Condition resultStatement(const QString& view, const QStringList& columns, const QStringList& groups,
                              const PickFilterInput& input, bool datesAlone) {
    // The views give one row per test row of an entry, and the grouping reduces these to one row
    // per entry. A new column must therefore have a single value within an entry, or the entry
    // would be listed several times.
    Statement s;
    s.head = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), viewSource(view));
    // This is the year of the result entry, not of the invoice. An invoice of year 23 whose
    // results were entered in year 24 is found under a login for 24.
    s.add(QStringLiteral("v.YearCode = ?"), {runtime::loginContext().YearCode});
    QString order = QStringLiteral("v.SortInvoiceNo");
    const QString dates = QStringLiteral("v.InvoiceDate");
    switch (input.event) {
    case PickFilter::Opening:
        // The empty text reduces the condition to a non-null number, so the list opens with the
        // whole year's entries instead of a single day's.
        s.add(beginsWith(numberText(QStringLiteral("v.InvoiceNo")), QString()));
        break;
    case PickFilter::Number:
        s.addBox(numberText(QStringLiteral("v.InvoiceNo")), input.number, input, dates);
        break;
    case PickFilter::Name:
        s.addBox(QStringLiteral("v.PatientName"), input.name, input, dates);
        break;
    case PickFilter::Dates:
        // With datesAlone the range applies even when the tick is off and the name box is ignored.
        // Without it, a date change filters by the name box, and the dates count only while the
        // tick is on.
        if (datesAlone) {
            s.add(dateRange(dates, input));
            order = QStringLiteral("v.InvoiceDate, v.SortInvoiceNo, v.PatientName");
        } else {
            s.addBox(QStringLiteral("v.PatientName"), input.name, input, dates);
        }
        break;
    case PickFilter::Doctor:
        break;
    }
    // Columns used for sorting must also be in the groups, because the rows are grouped before
    // they are ordered.
    s.tail = QStringLiteral("GROUP BY %1 ORDER BY %2, v.EntryNo").arg(groups.join(QStringLiteral(", ")), order);
    return s.done();
}

}  // namespace

PickDialogConfig resultSearchConfig() {
    PickDialogConfig config =
        resultDesign(QStringLiteral("frmResultSearch"), QStringLiteral("  Select  the Invoice"), {11595, 6120});
    config.number.widthTwips = 1275;
    config.digitsOnlyNumber = true;
    config.todayOnTick = true;
    config.columns = {{"InvoiceNo", 1600},        {"Patient Name", 3400}, {"Invoice Date", 1800, Kind::Date},
                      {"Entry No", 1800},         {"Entry Date", 1500, Kind::Date}, {"Year", 1000},
                      {"RefINYearCode", 0}};
    config.statement = [](const db::Database&, const PickFilterInput& input) {
        // Two years are selected: the entry's own, and that of the invoice it refers to. Both are
        // needed to find the two records again when they fall in different years.
        const QStringList columns{"v.InvoiceNo", "v.PatientName", "v.InvoiceDate", "v.EntryNo",
                                  "v.EntryDate", "v.YearCode",    "v.RefLabInvoiceYearCode"};
        // The sort number is grouped but not selected, since it serves only the ordering and has
        // no column in the list.
        return resultStatement(QStringLiteral("vw_LabResult_rpt"), columns, columns + QStringList{"v.SortInvoiceNo"},
                               input, true);
    };
    config.pick = {PickField::InvoiceNo, PickField::PatientName, PickField::InvoiceDate,
                   PickField::EntryNo,   PickField::EntryDate,   PickField::YearCode,
                   PickField::RefInvoiceYearCode};
    config.clearEmpty = config.pick;
    // Escape empties four fields only, so the entry date and both years keep what the last pick
    // put there.
    config.clearEscape = EscapeFields;
    return config;
}

PickDialogConfig imagingResultConfig(bool xray) {
    PickDialogConfig config =
        resultDesign(xray ? QStringLiteral("frmXrayResultSearch") : QStringLiteral("frmScanResultSearch"),
                     QStringLiteral("  Select Tthe Invoice"), {10905, 6090});
    config.number = box("txtName", "InvNo", "Label1", "Enter the Invoice Number", 1125);
    config.name.tooltip = QStringLiteral("Enter the Patient Name");
    config.digitsOnlyNumber = true;
    config.columns = {{"InvoiceNo", 1600},
                      {"Patient Name", 3400},
                      {"Invoice Date", 1800, Kind::Date},
                      {"Entry No", 1800},
                      {"Entry Date", 1500, Kind::Date}};
    // The flag is captured by value because the function is called after imagingResultConfig has
    // returned.
    config.statement = [xray](const db::Database&, const PickFilterInput& input) {
        const QStringList columns{"v.InvoiceNo", "v.PatientName", "v.InvoiceDate", "v.EntryNo", "v.EntryDate"};
        // The last argument makes a date change keep the name filter, unlike the laboratory result
        // search.
        return resultStatement(xray ? QStringLiteral("vw_labXrayreport") : QStringLiteral("vw_labscanreport"), columns,
                               columns + QStringList{"v.SortInvoiceNo"}, input, false);
    };
    config.pick = {PickField::InvoiceNo, PickField::PatientName, PickField::InvoiceDate, PickField::EntryNo,
                   PickField::EntryDate};
    config.clearEmpty = config.pick;
    config.clearEscape = EscapeFields;
    return config;
}

// ---- the imaging invoice searches ----

PickDialogConfig imagingInvoiceConfig(bool xray) {
    PickDialogConfig config =
        resultDesign(xray ? QStringLiteral("frmXrayInvoiceSearch") : QStringLiteral("frmScanInvoiceSearch"),
                     xray ? QStringLiteral("Select  the X-Ray/Scan Invoice") : QStringLiteral("Select The Scan Invoice"),
                     {10950, 6135});
    config.number.widthTwips = 1305;
    config.name.tooltip = QStringLiteral("Enter Patient Name");
    config.columns = {{"InvoiceNo", 1400},     {"Test Name", 1600}, {"Name", 2700},
                      {"Invoice Date", 1500, Kind::Date},           {"Sex", 1000},
                      {"Age", 1300},           {"DoctorName", 2300}, {"TestCode", 1440},
                      {"InvoiceLineNo", 1440}, {"SampleCode", 1440}, {"YearCode", 0}};
    config.statement = [xray](const db::Database&, const PickFilterInput& input) {
        Statement s;
        // The join gives one row per waiting test line, so an invoice with two scans is listed
        // twice, and the line number tells a pick which one was meant.
        s.head = QStringLiteral(
            "SELECT i.InvoiceNo, t.TestName, i.PatientName, i.InvoiceDate, i.PatientSex, i.PatientAGE, i.DoctorName, "
            "t.TestCode, l.Invoice_line_no, t.SampleNo, i.Yearcode FROM LABInvoice i "
            "INNER JOIN labInvoiceDtl l ON l.CompanyCode = i.CompanyCode AND l.YearCode = i.Yearcode "
            "AND l.InvoiceNo = i.InvoiceNo "
            "INNER JOIN LAB_TestMaster t ON t.TestCode = l.Testcode "
            "INNER JOIN LAB_depart d ON d.DeptCode = t.DeptNo "
            "INNER JOIN LAB_SAMPLE sm ON sm.SampleCode = t.SampleNo");
        // The type comes from the test's own department, whereas the pending result list goes by
        // the department stored on the invoice line.
        s.add(QStringLiteral("d.DeptType = ?"), {xray ? 3 : 2});
        // Either sample name passes in both windows; the department type above is what separates
        // X-ray from scan.
        s.add(QStringLiteral("sm.SampleName IN ('X-RAY', 'SCAN')"));
        s.add(QStringLiteral("COALESCE(l.IsResultEntered, 0) = 0 AND i.Activeflag = 1 AND i.LabCode = 0"));
        switch (input.event) {
        case PickFilter::Opening:
            s.add(QStringLiteral("i.InvoiceDate = ?"), {input.from});
            break;
        case PickFilter::Number:
            s.addBox(numberText(QStringLiteral("i.InvoiceNo")), input.number, input, QStringLiteral("i.InvoiceDate"));
            break;
        case PickFilter::Name:
        case PickFilter::Dates:
            // A date change filters by the name box, whatever the number box holds.
            s.addBox(QStringLiteral("i.PatientName"), input.name, input, QStringLiteral("i.InvoiceDate"));
            break;
        case PickFilter::Doctor:
            break;
        }
        // The line number must close the order, as rows of one invoice are equal in the columns
        // before it.
        s.tail = QStringLiteral("ORDER BY i.SortInvoiceNo, i.Yearcode, i.InvoiceNo, i.CompanyCode, l.Invoice_line_no");
        return s.done();
    };
    // Apart from the year, these fields are separate from those the other searches fill, so an
    // imaging pick leaves a picked laboratory invoice's number and patient alone.
    config.pick = {PickField::ImagingInvoiceNo,     PickField::ImagingTestName,   PickField::ImagingPatientName,
                   PickField::ImagingInvoiceDate,   PickField::ImagingPatientSex, PickField::ImagingPatientAge,
                   PickField::ImagingDoctorName,    PickField::ImagingTestCode,   PickField::ImagingInvoiceLineNo,
                   PickField::ImagingSampleNo,      PickField::YearCode};
    config.clearEmpty = config.pick;
    config.clearEscape = config.clearEmpty;
    return config;
}

std::unique_ptr<LabPickDialog> frmInvoiceSearch(QWidget* parent) { return make(invoiceSearchConfig, parent); }
std::unique_ptr<LabPickDialog> frmInvoicedueSearch(QWidget* parent) { return make(invoiceDueSearchConfig, parent); }
std::unique_ptr<LabPickDialog> frmResultEnt(QWidget* parent) { return make(pendingResultConfig, parent); }
std::unique_ptr<LabPickDialog> frmResultSearch(QWidget* parent) { return make(resultSearchConfig, parent); }
std::unique_ptr<LabPickDialog> frmScanInvoiceSearch(QWidget* parent) {
    // A lambda fixes the flag, because make calls its configuration function without arguments.
    return make([] { return imagingInvoiceConfig(false); }, parent);
}
std::unique_ptr<LabPickDialog> frmXrayInvoiceSearch(QWidget* parent) {
    return make([] { return imagingInvoiceConfig(true); }, parent);
}
std::unique_ptr<LabPickDialog> frmScanResultSearch(QWidget* parent) {
    return make([] { return imagingResultConfig(false); }, parent);
}
std::unique_ptr<LabPickDialog> frmXrayResultSearch(QWidget* parent) {
    return make([] { return imagingResultConfig(true); }, parent);
}

// ---- the result views ----

void registerLabResultViews() {
    // One row per test row of a live result entry, with its invoice; the department
    // type tells laboratory (1), scan (2) and X-ray (3) entries apart.
    const auto view = [](const QString& departments) {
        // The marker at the end takes a comparison such as "= 2", applied to the department type
        // with null read as 1. The invoice is joined through the year the entry refers to, not the
        // entry's own year, so results entered in a later year still find their invoice. An entry
        // without test rows yields nothing.
        return QStringLiteral(
                   "SELECT e.CompanyCode, e.InvoiceNo, i.SortInvoiceNo, i.PatientName, i.InvoiceDate, i.PatientAGE, "
                   "i.PatientSex, i.DoctorName, e.EntryNo, e.EntryDate, e.Yearcode AS YearCode, "
                   "e.RefLabInvoiceYearCode, d.invoice_line_no, d.Testcode, t.TestName, d.SlNo, d.PropertyNo, "
                   "d.ValueEntered, p.DeptCode, p.DeptName, e.LabInchargeName "
                   "FROM lab_ResultEntry e "
                   "INNER JOIN lab_ResultEntryDtl d ON d.Companycode = e.CompanyCode AND d.Yearcode = e.Yearcode "
                   "AND d.EntryNo = e.EntryNo "
                   "INNER JOIN LABInvoice i ON i.CompanyCode = e.CompanyCode AND i.Yearcode = e.RefLabInvoiceYearCode "
                   "AND i.InvoiceNo = e.InvoiceNo "
                   "INNER JOIN LAB_TestMaster t ON t.TestCode = d.Testcode "
                   "INNER JOIN LAB_depart p ON p.DeptCode = t.DeptNo "
                   "WHERE e.Activeflag = 1 AND COALESCE(p.DeptType, 1) %1")
            .arg(departments);
    };
    // The three comparisons do not overlap and leave no type out: 2 is scan, 3 is X-ray, and the
    // rest, including null, falls to the laboratory. An entry with tests from departments of
    // different kinds appears in more than one view, each time with only the matching tests.
    report::NamedQueries::add({QStringLiteral("vw_LabResult_rpt"), {}, view(QStringLiteral("NOT IN (2, 3)"))});
    report::NamedQueries::add({QStringLiteral("vw_labscanreport"), {}, view(QStringLiteral("= 2"))});
    report::NamedQueries::add({QStringLiteral("vw_labXrayreport"), {}, view(QStringLiteral("= 3"))});
}

}  // namespace tervian::lab
