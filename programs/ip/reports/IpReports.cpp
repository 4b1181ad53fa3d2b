/*
 * Ties a report number to what the shared report form needs to offer and run it. Three tables are
 * keyed by that number: setups holds the form's captions and list, rows() the template name, query
 * and parameter values, layouts() the printed columns. The form reaches them through the functions
 * in ipReportBook(); ipReport() builds a report on first use, asking ipCatalogueEntry() for the
 * parameter types, and keeps it. Number 22 has no layout and takes its template from the charge
 * print. Any other new report needs an entry in each table and in ipReportTypes().
 */
#include "programs/ip/reports/IpReports.h"

#include "platform/report/ReportDefinition.h"
#include "platform/ui/FormRegistry.h"
#include "programs/ip/charges/ChargePrint.h"
#include "programs/ip/reports/IpReportQueries.h"
#include "shared/reports/ReportTemplates.h"

#include <QHash>

namespace tervian::ip {

using reports::ListColumn;
using reports::ListGrouping;

namespace {

// Set apart by name because it is chosen by IP number alone: no date range, no shift, and print
// settings of its own.
constexpr qint16 OneAdmissionCharges = 22;

const char* const MoneyFormat = "#,##0.00";

// A null date caption hides the date frame. The list query gives the code first and the shown text
// second; for number 22 the code is the admission's year, so the IP number itself travels as the
// list's text.
const reports::ReportSetup setups[] = {
    {10, "IP Admission Report - Datewise", "Admission Date"},
    {11, "IP Service Charges List Report - Datewise", "Service Charges Date"},
    {13, "IP Advance Receipt list Report - Datewise", "IP Receipt Date"},
    {14, "IP Segmentation Report - Datewise", "IP Billing Date"},
    {20, "IP Diagnosis", "Registration Date", "Diagnosis Name",
     "SELECT Diagnosiscode, Diagnosisname FROM Gen_Diagnosis ORDER BY Diagnosisname, Diagnosiscode"},
    {OneAdmissionCharges, "Service Charges Report for a IPno. ", nullptr, "IP Number : ",
     "SELECT Yearcode, IPNo FROM IP_Admission ORDER BY IPNo, CompanyCode, Yearcode, Admission_No", false},
    {52, "Consolidated Collection Report (IP) - Datewise", "OP Billing Date"},
    {53, "Patient Next Consulting Reports", "Consulating Date", "Doctor name",
     "SELECT Doctorcode, Doctorname FROM Gen_Doctor ORDER BY Doctorname, Doctorcode"},
};

// The pointer leads into the static table and stays valid for the whole run; null tells that there
// is no such number.
const reports::ReportSetup* setupOf(qint16 type) {
    for (const reports::ReportSetup& s : setups)
        if (s.type == type)
            return &s;
    return nullptr;
}

enum class Value { Company, Shift, From, To, Code, ListText, Detail };

// Turns one part of the form's choice into a parameter value, keeping its type. Company and code
// go through reportValue(), and a code of 0, nothing chosen, arrives empty and so reads every
// code. The shift must not take that way, since its 0 is a real shift.
QVariant valueOf(Value v, const reports::ReportChoice& c) {
    switch (v) {
    case Value::Company:
        return runtime::reportValue(c.companyCode);
    case Value::Shift:
        return QVariant(c.shift);  // 0, the general shift, goes as the number 0
    case Value::From:
        return c.from;
    case Value::To:
        return c.to;
    case Value::Code:
        return runtime::reportValue(c.chosenCode);
    case Value::ListText:
        return QVariant(c.listText);  // as chosen or typed, the empty text included
    case Value::Detail:
        return c.detail ? QVariant(qint16(1)) : QVariant();
    }
    return {};
}

// Formula names are matched exactly, capital and small letters included, and the values enter the
// catalogue entry in the order given here.
struct Row {
    qint16 type;
    const char* templateName;
    const char* procedure;
    std::vector<std::pair<const char*, Value>> parameters;
};

using P = std::pair<const char*, Value>;
// Shared by the rows that spell a name this way; another spelling, such as {?@shift} of number 13,
// is written out in its own row.
const P CompanyP{"{?@Companycode}", Value::Company};
const P ShiftP{"{?@Shift}", Value::Shift};
const P FromP{"{?@Fromdate}", Value::From};
const P ToP{"{?@Todate}", Value::To};
const P DetailP{"{?@Detail}", Value::Detail};

// Each procedure name must equal a registered one: seven come from registerIPReportQueries(), that
// of number 22 from registerIPPrintQueries().
const std::vector<Row>& rows() {
    static const std::vector<Row> all = {
        {10, "crpAdmissionReport", "SP_RptIP_AdmissionList", {CompanyP, ShiftP, FromP, ToP}},
        {11, "crpIPChargesList", "SP_RptIP_ChargesList", {CompanyP, ShiftP, FromP, ToP, DetailP}},
        {13, "crpIPReceiptList1", "SP_RptIP_ReceiptList", {CompanyP, {"{?@shift}", Value::Shift}, FromP, ToP, DetailP}},
        {14, "crpIPSegmentation", "SP_RptIP_Segmentation", {CompanyP, ShiftP, FromP, ToP}},
        {20, "crpIPDiagwise", "SP_Rpt_IPDiagwise",
         {{"{?@companycode}", Value::Company}, FromP, ToP, {"{?@Diagcode}", Value::Code}, ShiftP}},
        {OneAdmissionCharges, "crpIPChargedetail_IPno", "SP_RptIP_ChargesDetails_IPno",
         {CompanyP, {"{?@IPNo}", Value::ListText}}},
        {52, "crpIPConsolidatedCollectionReport", "SP_RptIP_ConsolidatedCollectionReport",
         {CompanyP, ShiftP, FromP, ToP}},
        {53, "crpIPNextConsulatingReport", "SP_RptIP_Patient_NextConsulatingDates",
         {CompanyP, FromP, ToP, {"{?@Doctorcode}", Value::Code}, ShiftP}},
    };
    return all;
}

struct Layout {
    qint16 type;
    const char* title;
    ListGrouping group;
    QList<ListColumn> columns;
};

// Groups on the code but prints the name, so two diagnoses of the same name keep separate groups.
const ListGrouping ByDiagnosis{"Diagnosiscode", "Diagnosis :", "Diagnosisname"};

// The second text of a column is the query's column name. Reports 11, 13 and 53 group by date,
// which relies on their queries sorting by it first. The widths of a layout add up to 10400 at
// most, as in number 10: 1500 + 1100 + 1100 + 2500 + 500 + 700 + 1700 + 1300.
const QList<Layout>& layouts() {
    static const QList<Layout> all = {
        {10, "IP Admission Report - Datewise", {},
         {{"Admitted", "DOA", 1500, "dd/MM/yyyy hh:mm"},
          {"IP No", "IPNo", 1100},
          {"Patient No", "PatientCode", 1100},
          {"Patient Name", "Patientname", 2500},
          {"Age", "Age", 500},
          {"Sex", "Gender", 700},
          {"Doctor", "Doctorname", 1700},
          {"Status", "Staystatus", 1300}}},
        {11, "IP Service Charges List Report - Datewise", {"Billdate", "Bill Date :", "Billdate", "dd/MM/yyyy"},
         {{"Bill No", "Billno", 1000},
          {"IP No", "IPno", 1300},
          {"Patient Name", "Patientname", 3100},
          {"Doctor", "Doctorname", 2600},
          {"Amount", "TotalAmt", 2000, MoneyFormat, true}}},
        {13, "IP Advance Receipt list Report - Datewise", {"Receiptdate", "Receipt Date :", "Receiptdate", "dd/MM/yyyy"},
         {{"Receipt No", "ReceiptNo", 1300},
          {"IP No", "IPno", 1300},
          {"Patient Name", "Patientname", 3400},
          {"Pay Type", "Paytype", 1800},
          {"Amount", "Amount", 2000, MoneyFormat, true}}},
        {14, "IP Segmentation Report - Datewise", {},
         {{"Code", "Chargescode", 1200},
          {"Service", "ChargesDesc", 4600},
          {"Entries", "Lines", 1500, "0", true},
          {"Quantity", "Quantity", 1500, "0.00", true},
          {"Amount", "Amount", 1600, MoneyFormat, true}}},
        {20, "IP Diagnosis", ByDiagnosis,
         {{"Date", "Entrydate", 1200, "dd/MM/yyyy"},
          {"IP No", "IPno", 1200},
          {"Patient No", "Patientcode", 1200},
          {"Patient Name", "Patientname", 2900},
          {"Age", "Age", 600},
          {"Sex", "Gender", 800},
          {"Doctor", "Doctorname", 2500}}},
        {52, "Consolidated Collection Report (IP) - Datewise", {},
         {{"Date", "Collectiondate", 2500, "dd/MM/yyyy"},
          {"Advance", "Advance", 2600, MoneyFormat, true},
          {"Final Bill", "Finalbill", 2600, MoneyFormat, true},
          {"Total", "Total", 2600, MoneyFormat, true}}},
        {53, "Patient Next Consulting Reports", {"NextReviewDate", "Consulting Date :", "NextReviewDate", "dd/MM/yyyy"},
         {{"IP No", "IPno", 1300},
          {"Patient No", "Patientcode", 1200},
          {"Patient Name", "Patientname", 3000},
          {"Mobile No", "Mobileno", 1600},
          {"Doctor", "Doctorname", 2400},
          {"Summary", "Entrydate", 900, "dd/MM/yyyy"}}},
    };
    return all;
}

// Joins the layout with a catalogue entry made for a probe choice. That entry is dereferenced
// unchecked, so a number in layouts() must also stand in rows().
std::shared_ptr<report::Report> made(qint16 type) {
    for (const Layout& l : layouts()) {
        if (l.type != type)
            continue;
        reports::ReportChoice probe;  // every value set tells the parameter types
        probe.from = probe.to = QDate(2000, 1, 1);
        // Any code but 0 will do; 0 would become an empty value, which carries no type.
        probe.chosenCode = 1;
        return std::make_shared<report::Report>(
            reports::listReportDefinition(QString::fromUtf8(l.title), *ipCatalogueEntry(type, probe), l.group,
                                          l.columns));
    }
    throw report::ReportError(QStringLiteral("The program carries no report of type %1.").arg(type));
}

}  // namespace

std::optional<reports::CatalogueEntry> ipCatalogueEntry(qint16 reportType, const reports::ReportChoice& choice) {
    for (const Row& row : rows()) {
        if (row.type != reportType)
            continue;
        reports::CatalogueEntry entry;
        entry.templateName = QString::fromLatin1(row.templateName);
        entry.procedure = QString::fromLatin1(row.procedure);
        // The row of number 22 has no shift parameter, so a shift chosen on the form has no effect
        // on it.
        entry.readsShift = reportType != OneAdmissionCharges;
        // The one admission's charges are sized by their print settings on every run, so
        // nothing another form left on the shared template carries over.
        if (reportType == OneAdmissionCharges)
            entry.printCode = IPChargesDetailPrintCode;
        for (const auto& [formula, value] : row.parameters)
            entry.parameters << reports::catalogueParameter(formula, valueOf(value, choice));
        return entry;
    }
    return std::nullopt;
}

// Callers share one object per number, so a change to its sections or tables is still there on the
// next run. Number 22 is answered first because made() has no layout for it and would throw.
std::shared_ptr<report::Report> ipReport(qint16 reportType) {
    if (reportType == OneAdmissionCharges)
        return crpIPChargedetail_IPno();
    static QHash<qint16, std::shared_ptr<report::Report>> kept;
    if (auto found = kept.constFind(reportType); found != kept.cend())
        return *found;
    // A throw here leaves nothing kept, so the next call tries again.
    auto report = made(reportType);
    kept.insert(reportType, report);
    return report;
}

QList<qint16> ipReportTypes() { return {10, 11, 22, 13, 14, 52, 20, 53}; }

// Static, so the reference handed to a form outlives that form.
const reports::ReportBook& ipReportBook() {
    static const reports::ReportBook book{setupOf, ipCatalogueEntry, ipReport, true};
    return book;
}

// Both query sets are needed, as the row of number 22 names a query of the charge print. The
// registered function makes a new form on each call.
void registerIPReportForm() {
    registerIPReportQueries();
    registerIPPrintQueries();  // the one admission's charges
    ui::FormRegistry::add(reports::frmReports::FormName,
                          [](QWidget* parent) { return new reports::frmReports(ipReportBook(), parent); });
}

}  // namespace tervian::ip
