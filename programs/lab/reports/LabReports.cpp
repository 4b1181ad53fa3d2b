/*
 * Holds the table of the laboratory's transaction reports and derives from a row what is needed to
 * print it: the heading, the parameter values and the template. Templates aren't stored as files
 * but written out as text from a column layout, parsed, and kept for later calls. The template
 * name is the key throughout, compared exactly and with case, so each spelling must agree in the
 * table, the headings, the layouts and the special cases. The parameters a template declares and
 * the values reportParameters supplies follow the same conditions in two functions, which must be
 * changed together.
 */
#include "programs/lab/reports/LabReports.h"

#include "platform/report/ReportDefinition.h"
#include "programs/lab/reports/LabReportViews.h"
#include "runtime/LoginContext.h"

#include <QHash>
#include <QLocale>

namespace tervian::lab {

namespace P = ViewParameter;

// Hands out one record shared by the whole program, created on the first call. Since it is a
// reference, what one caller sets stays there for the next until it is overwritten.
ReportSelectionRecord& ReportSelection() {
    static ReportSelectionRecord selection;
    return selection;
}

// One row per menu entry. The fourth value, the template name, must be unique, because
// labReportRow stops at the first match; the view in the fifth may repeat, as rpt_PendingResult
// does. The filter kinds FILTER and PATIENT each add a parameter, while the code here treats NONE
// and DATE alike.
const QList<LabReportRow>& labReportTable() {
    static const QList<LabReportRow> rows{
        {"mnuCollectionDaily", "Daily Collection ", "NONE", "crpDailyCollectionReport", "rpt_dailyCollection", false},
        {"mnucollectionrange", "Collection Data Range", "DATE", "crpcollectionBillwiseReport",
         "rpt_billwiseCollection"},
        {"mnurefdrwise", "Reference Doctor", "FILTER", "crpReferenceDoctorReport", "rpt_refdoctor", true, true,
         "Doctor"},
        {"mnupendingReport", "Pending Test report", "DATE", "crpPendingResultReport", "rpt_PendingResult"},
        {"mnutestdeptwise", "Pending  Test Dept Wise", "FILTER", "crpPendingResultDepartReport", "rpt_PendingResult",
         true, false, "Department"},
        {"mnuduercvd", "Due Received", "DATE", "crpDueReceivedReport", "rpt_labduereceived"},
        {"mnudueneedrecover", "Due need to Recover", "DATE", "crpDueNeedToReCoverReport", "rpt_labdueneedrecover"},
        {"mnuconsolidatedtest", "Consolidated Test", "NONE", "crpConslidatedTestReport", "VW_RPTTESTANALYISIS", false},
        {"mnudeptwiseoper", "DepartWise TestPerformance", "DATE", "crpDeptwiseAnalysisReport",
         "vw_rptdeptwiseAnalysis"},
        {"mnupatientrpt", "Patient Followup Report", "PATIENT", "crpPatientInvoiceDetailReport",
         "rpt_patient_invoice_dtl", true, false, "Mobile No"},
        {"mnuOtherLabPendingInvoiceList", "Other Lab - Pending Invoice List", "DATE", "crpOtherLAbResult",
         "vw_OtherLabResult", true, true},
        {"mnuOtherLabPaymentDue", "Other Lab - Payment Due", "NONE", "CrpOtherLabDue", "vw_OtherLabDue", true, true},
    };
    return rows;
}

// Searches by template name, not by menu name or view. The pointer leads into the static table, so
// it stays valid and must not be deleted; an unknown name gives null, which the caller has to
// test.
const LabReportRow* labReportRow(const QString& templateName) {
    for (const LabReportRow& row : labReportTable())
        if (row.templateName == templateName)
            return &row;
    return nullptr;
}

// Two headings depend on the day passed in and are built on each call; the others come from a
// fixed map. A template name in neither gives an empty heading, not an error.
QString reportHeading(const LabReportRow& row, const QDate& today) {
    static const QHash<QString, QString> headings{
        {"crpcollectionBillwiseReport", "Collection Report"},
        {"crpReferenceDoctorReport", "Reference Doctor Report"},
        {"crpPendingResultReport", "Pending Test List (Invoice Wise) "},
        {"crpPendingResultDepartReport", "Pending Test List (Department Wise) "},
        {"crpDueReceivedReport", "Due Received Report"},
        {"crpDueNeedToReCoverReport", "Due Need to Recover"},
        {"crpDeptwiseAnalysisReport", "DepartmentWise Statistics"},
        {"crpPatientInvoiceDetailReport", "Patient Invoice Detail"},
        {"crpOtherLAbResult", "Pending Report from Other Lab (Invoice Wise) "},
        {"CrpOtherLabDue", "Payment due to Other Lab "},
    };
    // Day and month are written without leading zeros: 5 March 2024 becomes 5/3/2024.
    if (row.templateName == QLatin1String("crpDailyCollectionReport"))
        return QStringLiteral("Daily Collection Report %1/%2/%3").arg(today.day()).arg(today.month()).arg(today.year());
    // The C locale keeps the month name in English whatever the language of the machine.
    if (row.templateName == QLatin1String("crpConslidatedTestReport"))
        return QStringLiteral("Consolidated  Test Report for the Month: ")
               + QLocale::c().monthName(today.month(), QLocale::LongFormat);
    return headings.value(row.templateName);
}

namespace {

// Pairs both spellings of a parameter with its value: "@Fromdate" also becomes "{?@Fromdate}", the
// form in which the template declares it.
runtime::ReportParameter parameter(const QString& shortName, const QVariant& value) {
    return {QStringLiteral("{?%1}").arg(shortName), shortName, value};
}

}  // namespace

// Collects the values for one run of a report: the company of the current login, then the dates,
// then whatever the row's kind calls for. Each condition here has its twin in
// labReportTemplateText.
QList<runtime::ReportParameter> reportParameters(const LabReportRow& row, const ReportFilter& filter) {
    QList<runtime::ReportParameter> list{parameter(P::Companycode, int(runtime::loginContext().CompanyCode))};
    QDate from = filter.from;
    QDate to = filter.to;
    // Two reports set their own range and ignore the dates in the filter. The views include both
    // bounds, so equal dates stand for that single day.
    if (row.templateName == QLatin1String("crpDailyCollectionReport")) {
        from = to = filter.today;
    } else if (row.templateName == QLatin1String("crpConslidatedTestReport")) {
        // The whole calendar month of today. For 15 February 2024 the range starts on 1 February;
        // a month on is 1 March, and a day back gives 29 February, so month lengths and leap years
        // need no table.
        from = QDate(filter.today.year(), filter.today.month(), 1);
        to = from.addMonths(1).addDays(-1);
    }
    // vw_OtherLabDue is bound to the company alone and lists what is owed at any date.
    if (row.templateName != QLatin1String("CrpOtherLabDue")) {
        list << parameter(P::Fromdate, from) << parameter(P::Todate, to);
    }
    // The chosen doctor or department. Left empty, it takes every department in the pending list
    // but finds nothing in the doctor report.
    if (row.filterKind == QLatin1String("FILTER"))
        list << parameter(P::Code, filter.code);
    // A number made up only of spaces is replaced by one fixed text. Any other goes as typed,
    // since the view trims both sides before it compares them.
    if (row.filterKind == QLatin1String("PATIENT"))
        list << parameter(P::MobileNo, filter.mobileNo.trimmed().isEmpty() ? QStringLiteral("") : filter.mobileNo);
    // Zero keeps the invoices whose result hasn't come back, including those where the flag was
    // never set, as the view reads a missing flag as 0.
    if (row.templateName == QLatin1String("crpOtherLAbResult"))
        list << parameter(P::IsResultRec, 0);
    // Listed even when there is no text, because the template declares it; an invalid QVariant
    // then stands for the missing value.
    if (row.subHeading)
        list << parameter(QStringLiteral("@ReportSubHeading"),
                          filter.subHeading.isEmpty() ? QVariant() : QVariant(filter.subHeading));
    return list;
}

// ---- the templates ----

namespace {

// One printed column. The field must be an alias the row's view selects.
struct Column {
    const char* header;
    const char* field;
    // In the same units as the page widths in labReportTemplateText.
    int width;
    // Also decides the alignment: a format that begins with 0 or # marks a number and is set to
    // the right.
    const char* format = "";
    // Adds the column to the group and report totals.
    bool sum = false;
};

struct Layout {
    QList<Column> columns;
    const char* group = nullptr;  // rows grouped by this column, with a count and the sums
    bool landscape = false;
};

// The columns of each template, by name. Every row of the report table needs an entry with at
// least one column: an unknown name gives an empty layout, and the totals read the first column
// without a test.
Layout layoutOf(const QString& name) {
    // The columns several layouts share. This one reads invoicedate, so the doctor and due receipt
    // layouts, whose date columns are called billdate and rcvddate, spell out their own.
    static const Column Date{"Date", "invoicedate", 1300, "dd/MM/yyyy"};
    static const Column Invoice{"Inv No", "InvoiceNo", 1000, "0"};
    static const Column Patient{"Patient Name", "PatientName", 3000};
    static const Column Doctor{"Doctor", "DoctorName", 2400};
    static const Column Test{"Test Name", "TestName", 2800};
    static const Column Amount{"Amount", "Amount", 1300, "#,##0.00", true};
    static const QHash<QString, Layout> layouts{
        {"crpDailyCollectionReport",
         {{{"Type", "CollectionType", 1000}, {"No", "DocumentNo", 1000, "0"}, {"Inv No", "InvoiceNo", 1000, "0"},
           Patient, {"Mode", "PayMode", 1300}, {"Amount", "Amount", 1500, "#,##0.00", true}}}},
        {"crpcollectionBillwiseReport",
         {{Date, Invoice, Patient, {"Total", "TotalAmount", 1300, "#,##0.00", true},
           {"Concession", "Concession", 1300, "#,##0.00", true}, {"Net", "NetAmount", 1300, "#,##0.00", true},
           {"Received", "RcvdAmount", 1300, "#,##0.00", true}, {"Due Recd", "DuePayment", 1300, "#,##0.00", true},
           {"Balance", "BillDue", 1300, "#,##0.00", true}},
          nullptr,
          true}},
        {"crpReferenceDoctorReport",
         {{{"Date", "billdate", 1300, "dd/MM/yyyy"}, Invoice, Patient, {"Net", "NetAmount", 1500, "#,##0.00", true}},
          "DoctorName"}},
        {"crpPendingResultReport", {{Date, Invoice, Patient, Test, {"Department", "DeptName", 2000}}}},
        {"crpPendingResultDepartReport", {{Date, Invoice, Patient, Test}, "DeptName"}},
        {"crpDueReceivedReport",
         {{{"Date", "rcvddate", 1300, "dd/MM/yyyy"}, {"Rcpt No", "EntryNo", 1000, "0"}, Invoice, Patient,
           {"Concession", "Concession", 1300, "#,##0.00", true}, {"Received", "RcvdAmount", 1300, "#,##0.00", true},
           {"Mode", "PayMode", 1100}}}},
        {"crpDueNeedToReCoverReport",
         {{Date, Invoice, Patient, {"Mobile", "MobileNo", 1500}, {"Net", "NetAmount", 1300, "#,##0.00", true},
           {"Balance", "BillDue", 1300, "#,##0.00", true}}}},
        {"crpConslidatedTestReport", {{Date, Invoice, Patient, Amount}, "TestName"}},
        {"crpDeptwiseAnalysisReport", {{Date, Invoice, Test, Amount}, "DeptName"}},
        {"crpPatientInvoiceDetailReport", {{Date, Invoice, Patient, Test, Amount}}},
        {"crpOtherLAbResult", {{Date, Invoice, Patient, Doctor}, "OLabname"}},
        {"CrpOtherLabDue",
         {{Date, Invoice, Patient, {"Bill", "BillAmount", 1300, "#,##0.00", true},
           {"Paid", "PaidAmount", 1300, "#,##0.00", true}, {"Due", "DueAmount", 1300, "#,##0.00", true}},
          "OLabname"}},
    };
    return layouts.value(name);
}

// Doubles the quotation marks inside the text, so that they don't end it early: 5" tube becomes
// "5"" tube". It works on a copy because replace changes the string in place.
QString quoted(const QString& text) {
    QString t = text;
    return QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace

// Writes the template section by section, from the parameter declarations to the text for an empty
// report. Every position is worked out from the layout, so a new report needs only a table row and
// a layout unless it has a parameter of its own.
QString labReportTemplateText(const LabReportRow& row) {
    const Layout layout = layoutOf(row.templateName);
    // The nine columns of the billwise report take 13100 and their eight gaps 800, together 13900,
    // which fits the landscape width but not the portrait one.
    const int width = layout.landscape ? 15398 : 10466;
    QString t;
    const auto line = [&t](const QString& text) { t += text + QLatin1Char('\n'); };
    line(QStringLiteral("[Report]"));
    // Some captions in the table end in a space, which is dropped here.
    line(QStringLiteral("Title = %1").arg(row.caption.trimmed()));
    line(QStringLiteral("Source = %1").arg(row.view));
    line(QStringLiteral("Parameter = {?@Companycode}, number"));
    if (row.templateName != QLatin1String("CrpOtherLabDue")) {
        line(QStringLiteral("Parameter = {?@Fromdate}, date"));
        line(QStringLiteral("Parameter = {?@Todate}, date"));
    }
    if (row.filterKind == QLatin1String("FILTER"))
        line(QStringLiteral("Parameter = {?@Code}, number"));
    if (row.filterKind == QLatin1String("PATIENT"))
        line(QStringLiteral("Parameter = {?@MobileNo}, text"));
    if (row.templateName == QLatin1String("crpOtherLAbResult"))
        line(QStringLiteral("Parameter = {?@IsResultRec}, number"));
    if (row.subHeading)
        line(QStringLiteral("Parameter = {?@ReportSubHeading}, text"));
    if (layout.landscape)
        line(QStringLiteral("Orientation = landscape"));
    line(QStringLiteral("Font = DejaVu Sans, 9"));
    if (layout.group) {
        line(QStringLiteral("\n[Group]"));
        line(QStringLiteral("Field = %1").arg(QLatin1String(layout.group)));
    }

    line(QStringLiteral("\n[ReportHeader]"));
    line(QStringLiteral("Height = 800"));
    line(QStringLiteral("Special = 0, 0, %1, 400, Title; font = DejaVu Sans, 13, bold; align = center").arg(width));
    if (row.subHeading)
        line(QStringLiteral("Parameter = 0, 420, %1, 300, {?@ReportSubHeading}; align = center").arg(width));

    // The column headings, and the places of the columns.
    line(QStringLiteral("\n[PageHeader]"));
    line(QStringLiteral("Name = TervianHeader"));
    line(QStringLiteral("Height = 400"));
    // Left edges of the columns, filled while the headings are written and used again for the
    // detail fields and totals, so all three line up. The headings must therefore come first.
    QList<int> xs;
    int x = 0;
    for (const Column& c : layout.columns) {
        xs << x;
        const bool number = QByteArray(c.format).startsWith('0') || QByteArray(c.format).startsWith('#');
        // Heading and alignment go in with one call, so a percent sign in a heading couldn't be
        // taken for the next placeholder.
        line(QStringLiteral("Text = %1, 40, %2, 300, %3; font = DejaVu Sans, 9, bold%4")
                 .arg(x)
                 .arg(c.width)
                 .arg(quoted(QString::fromLatin1(c.header)), number ? QStringLiteral("; align = right") : QString()));
        // A gap of 100 follows each column: after a date of 1300 the invoice number starts at
        // 1400, and after its 1000 the patient name starts at 2500.
        x += c.width + 100;
    }
    line(QStringLiteral("Line = 0, 370, %1, 20").arg(width));

    // Writes the same items into whichever footer is open: a label up to the second column, the
    // row count in the second, and each sum under its own column. The second column should thus
    // not be a summed one, and in no layout is it. The 2000 stands in when a layout has only one
    // column.
    const auto totals = [&](const char* label) {
        line(QStringLiteral("Text = 0, 40, %1, 300, %2; font = DejaVu Sans, 9, bold")
                 .arg(xs.value(1, 2000))
                 .arg(quoted(QString::fromLatin1(label))));
        line(QStringLiteral("Count = %1, 40, 1000, 300, %2; format = 0")
                 .arg(xs.value(1, 2000))
                 .arg(QLatin1String(layout.columns.first().field)));
        for (int i = 0; i < layout.columns.size(); ++i)
            if (layout.columns[i].sum)
                line(QStringLiteral("Sum = %1, 40, %2, 300, %3; format = %4; align = right")
                         .arg(xs[i])
                         .arg(layout.columns[i].width)
                         .arg(QLatin1String(layout.columns[i].field), QLatin1String(layout.columns[i].format)));
    };
    if (layout.group) {
        line(QStringLiteral("\n[GroupHeader 1]"));
        line(QStringLiteral("Height = 360"));
        line(QStringLiteral("Field = 0, 40, %1, 300, %2; font = DejaVu Sans, 10, bold")
                 .arg(width)
                 .arg(QLatin1String(layout.group)));
    }

    line(QStringLiteral("\n[Detail]"));
    line(QStringLiteral("Height = 300"));
    for (int i = 0; i < layout.columns.size(); ++i) {
        const Column& c = layout.columns[i];
        const bool number = QByteArray(c.format).startsWith('0') || QByteArray(c.format).startsWith('#');
        QString item = QStringLiteral("Field = %1, 0, %2, 300, %3").arg(xs[i]).arg(c.width).arg(QLatin1String(c.field));
        // Text columns have an empty format, and the entry is then left out altogether.
        if (*c.format)
            item += QStringLiteral("; format = %1").arg(QLatin1String(c.format));
        if (number)
            item += QStringLiteral("; align = right");
        line(item);
    }

    if (layout.group) {
        line(QStringLiteral("\n[GroupFooter 1]"));
        line(QStringLiteral("Height = 400"));
        totals("Count");
    }
    line(QStringLiteral("\n[ReportFooter]"));
    line(QStringLiteral("Height = 460"));
    line(QStringLiteral("Line = 0, 20, %1, 20").arg(width));
    totals("Total");

    line(QStringLiteral("\n[PageFooter]"));
    line(QStringLiteral("Name = TervianFooter"));
    line(QStringLiteral("Height = 400"));
    line(QStringLiteral("Special = 0, 80, 5000, 300, PrintDate"));
    // Starts 5000 before the right edge, at 5466 in portrait and 10398 in landscape, so the page
    // number ends level with the page width.
    line(QStringLiteral("Special = %1, 80, 5000, 300, PageNofM; align = right").arg(width - 5000));

    line(QStringLiteral("\n[NoData]"));
    line(QStringLiteral("Height = 400"));
    line(QStringLiteral("Text = 0, 50, %1, 300, \"No Records Found\"; align = center").arg(width));
    return t;
}

// Builds and parses a template on first request and returns the same object afterwards. Callers
// share it, so a change one of them makes to the report is seen by the others for as long as the
// program runs.
std::shared_ptr<report::Report> labReportTemplate(const QString& templateName) {
    static QHash<QString, std::shared_ptr<report::Report>> made;
    if (const auto it = made.constFind(templateName); it != made.cend())
        return *it;
    const LabReportRow* row = labReportRow(templateName);
    // An unknown name throws instead of returning null. Nothing is stored until parsing has
    // succeeded, so a failed attempt is simply made again on the next call.
    if (!row)
        throw report::ReportError(QStringLiteral("The report %1 is not known").arg(templateName));
    auto report = std::make_shared<report::Report>(report::parseTemplate(labReportTemplateText(*row)));
    made.insert(templateName, report);
    return report;
}

}  // namespace tervian::lab
