/*
 * Builds the printed form of each out-patient report from a table of titles, groupings and
 * columns. opReportDefinition joins a type's layout with its catalogue entry, which supplies the
 * procedure and the parameters, and passes both to the shared list builder. opReport wraps the
 * definition in a Report and keeps it in a hash, so a type is built once and later callers share
 * the same object. A type therefore has to stand both in the table here and in the catalogue.
 */
#include "programs/op/reports/OpReports.h"

#include "platform/report/ReportDefinition.h"
#include "shared/reports/ReportCatalogue.h"
#include "shared/reports/ReportTemplates.h"

#include <QHash>

namespace tervian::op {

using reports::CatalogueEntry;
using reports::ListColumn;
using reports::ListGrouping;
using reports::ReportChoice;
using reports::listReportDefinition;

namespace {

// With this pattern 1234.5 reads 1,234.50.
const char* const MoneyFormat = "#,##0.00";

// The printed side of one type; the data side, procedure and parameters, comes from catalogueEntry
// under the same number.
struct Layout {
    qint16 type;
    const char* title;
    ListGrouping group;
    QList<ListColumn> columns;
};

// A grouping names the field that separates the groups, the label, the field shown beside the
// label and, for dates, a format. Areas and doctors are separated by code but shown by name, so
// two doctors of the same name keep separate groups.
const ListGrouping ByRegistrationDay{"Regndate", "Registration Date :", "Regndate", "dd/MM/yyyy"};
const ListGrouping ByArea{"Areacode", "Area :", "Areaname"};
const ListGrouping ByDoctor{"Doctorcode", "Doctor :", "Doctorname"};
const ListGrouping ByEntryDay{"Createddt", "Entry Date :", "Createddt", "dd/MM/yyyy"};

// A column gives its caption, the query field it prints, its width and, where needed, a format.
// layouts() copies these lists on its first call, so that call must come after this file's globals
// are built, not from another file's static initializer.
const QList<ListColumn> RegistrationsByDay = {
    {"Bill No", "Billno", 800},     {"Patient No", "Patientcode", 1200}, {"Patient Name", "Patientname", 2700},
    {"Age", "Age", 500},            {"Sex", "Gender", 700},              {"Area", "Areaname", 1700},
    {"Doctor", "Doctorname", 1800}, {"Visit", "Visit", 1000}};
// The area stands in the group heading, so the columns show the date and the doctor in its place.
const QList<ListColumn> RegistrationsByArea = {
    {"Date", "Regndate", 1200, "dd/MM/yyyy"}, {"Bill No", "Billno", 800}, {"Patient No", "Patientcode", 1200},
    {"Patient Name", "Patientname", 2900},     {"Age", "Age", 500},         {"Sex", "Gender", 700},
    {"Doctor", "Doctorname", 2000},            {"Visit", "Visit", 1000}};
const QList<ListColumn> RegistrationsByDoctor = {
    {"Date", "Regndate", 1200, "dd/MM/yyyy"}, {"Bill No", "Billno", 800}, {"Patient No", "Patientcode", 1200},
    {"Patient Name", "Patientname", 2900},     {"Age", "Age", 500},         {"Sex", "Gender", 700},
    {"Area", "Areaname", 2000},                {"Visit", "Visit", 1000}};
// Shared by types 8 and 9, whose queries differ only in the master code they filter and sort by.
const QList<ListColumn> PatientsByMaster = {
    {"Entry Date", "Createddt", 1200, "dd/MM/yyyy"}, {"Patient No", "Patientcode", 1200},
    {"Patient Name", "Patientname", 3200},            {"Age", "Age", 700},
    {"Sex", "Gender", 900},                           {"Area", "Areaname", 1600},
    {"Mobile No", "Mobileno", 1600}};

// Field names must be ones the type's query returns, aliases included: Free, Lines and Balance
// exist only as aliases in the SQL. The widths of a type add up to 10400 at most; type 51, for
// one, has 2000 + 4 x 2100 = 10400. Types 12 and 51 pass an empty grouping because their queries
// already sum the rows.
const QList<Layout>& layouts() {
    static const QList<Layout> all = {
        {1, "Registration Collection Report - Datewise", ByRegistrationDay,
         {{"Bill No", "Billno", 1200},
          {"Patient No", "Patientcode", 1300},
          {"Patient Name", "Patientname", 3200},
          {"Doctor", "Doctorname", 2600},
          {"", "Free", 700},
          {"Fees", "Regnfees", 1400, MoneyFormat, true}}},
        {2, "OP Billing Collection Report - Datewise", {"Billdate", "Bill Date :", "Billdate", "dd/MM/yyyy"},
         {{"Bill No", "Billno", 1000},
          {"Patient Name", "Patientname", 2900},
          {"Total", "TotalAmt", 1300, MoneyFormat, true},
          {"Discount", "DiscountAmount", 1300, MoneyFormat, true},
          {"Net Amount", "NetAmount", 1300, MoneyFormat, true},
          {"Received", "AmountRecvd", 1300, MoneyFormat, true},
          {"Balance", "Balance", 1300, MoneyFormat, true}}},
        {3, "Patient Registration Report - Datewise", ByRegistrationDay, RegistrationsByDay},
        {4, "Patient Registration Report - Areawise", ByArea, RegistrationsByArea},
        {5, "Patient Registration Report - Doctorwise", ByDoctor, RegistrationsByDoctor},
        {6, "Patient List Report - Datewise", ByEntryDay,
         {{"Patient No", "Patientcode", 1200},
          {"Patient Name", "Patientname", 3400},
          {"Age", "Age", 700},
          {"Sex", "Gender", 900},
          {"Area", "Areaname", 2400},
          {"Mobile No", "Mobileno", 1800}}},
        // Runs the area-wise registration query, so its rows are the visits of the range.
        {7, "Patient List Report - Areawise", ByArea,
         {{"Date", "Regndate", 1200, "dd/MM/yyyy"},
          {"Patient No", "Patientcode", 1200},
          {"Patient Name", "Patientname", 3400},
          {"Age", "Age", 700},
          {"Sex", "Gender", 900},
          {"Mobile No", "Mobileno", 1700},
          {"Visit", "Visit", 1000}}},
        {8, "Patient List Report - BloodGroupwise", {"BloodGroupCode", "Blood Group :", "BloodGroupDesc"},
         PatientsByMaster},
        {9, "Patient List Report - Occupationwise", {"Occupationcode", "Occupation :", "Occupation"},
         PatientsByMaster},
        {12, "OP Segmentation Report - Datewise", {},
         {{"Code", "Chargescode", 1200},
          {"Service", "ChargesDesc", 4600},
          {"Entries", "Lines", 1500, "0", true},
          {"Quantity", "Quantity", 1500, "0.00", true},
          {"Amount", "Amount", 1600, MoneyFormat, true}}},
        {16, "Follow-up Registration Report - Datewise", ByRegistrationDay, RegistrationsByDay},
        {17, "Follow-up Registration Report - Areawise", ByArea, RegistrationsByArea},
        {18, "Follow-Up Registration Report - Doctorwise", ByDoctor, RegistrationsByDoctor},
        {19, "OP Diagnosis", {"Diagnosiscode", "Diagnosis :", "Diagnosisname"},
         {{"Date", "Shiftdate", 1200, "dd/MM/yyyy"},
          {"Entry No", "Entryno", 1000},
          {"Patient No", "Patientcode", 1200},
          {"Patient Name", "Patientname", 2900},
          {"Age", "Age", 600},
          {"Sex", "Gender", 800},
          {"Doctor", "Doctorname", 2700}}},
        {21, "Appointment Report - Datewise", {"AppDate", "Appointment Date :", "AppDate", "dd/MM/yyyy"},
         {{"Time", "AppSlot", 1200},
          {"Doctor", "Doctorname", 2800},
          {"Patient Name", "Patientname", 3200},
          {"Mobile No", "Mobileno", 1800},
          {"Booked On", "Bookingdate", 1400, "dd/MM/yyyy"}}},
        {50, "Patient Next Consulting Reports",
         {"NextConsulatingDate", "Consulting Date :", "NextConsulatingDate", "dd/MM/yyyy"},
         {{"Patient No", "Patientcode", 1200},
          {"Patient Name", "Patientname", 3200},
          {"Mobile No", "Mobileno", 1600},
          {"Doctor", "Doctorname", 2600},
          {"Last Visit", "Entrydate", 1800, "dd/MM/yyyy"}}},
        {51, "Consolidated Collection Report (OP) - Datewise", {},
         {{"Date", "Collectiondate", 2000, "dd/MM/yyyy"},
          {"Registration", "Registration", 2100, MoneyFormat, true},
          {"OP Billing", "Billing", 2100, MoneyFormat, true},
          {"Due Collection", "Due", 2100, MoneyFormat, true},
          {"Total", "Total", 2100, MoneyFormat, true}}},
    };
    return all;
}

// The reference points into the static table and stays valid for the program's life. An unknown
// number such as 10 throws, so callers need no null check.
const Layout& layoutOf(qint16 reportType) {
    for (const Layout& l : layouts())
        if (l.type == reportType)
            return l;
    throw report::ReportError(QStringLiteral("The program carries no report of type %1.").arg(reportType));
}

}  // namespace

report::ReportDefinition opReportDefinition(qint16 reportType) {
    const Layout& l = layoutOf(reportType);
    // With chosenCode left at 0, the doctor code of types 21 and 50 would come back as an empty
    // variant and not show that it is a text.
    ReportChoice probe;  // a choice with every value set tells which parameters are texts
    probe.from = probe.to = QDate(2000, 1, 1);
    probe.chosenCode = 1;
    // Just the names and value types of these parameters matter here; a real run calls
    // catalogueEntry again with the user's choice.
    const std::optional<CatalogueEntry> entry = catalogueEntry(l.type, probe);
    if (!entry)
        throw report::ReportError(QStringLiteral("The report catalogue holds no report %1.").arg(l.type));
    return listReportDefinition(QString::fromUtf8(l.title), *entry, l.group, l.columns);
}

std::shared_ptr<report::Report> opReport(qint16 reportType) {
    // The hash is shared by all callers and has no lock, so calls must not overlap on several
    // threads.
    static QHash<qint16, std::shared_ptr<report::Report>> made;
    if (auto found = made.constFind(reportType); found != made.cend())
        return *found;
    // Stored only once it is complete: if the definition throws, nothing is kept and the next call
    // tries again.
    auto report = std::make_shared<report::Report>(opReportDefinition(reportType));
    made.insert(reportType, report);
    return report;
}

// Follows the order of the table, so moving a row there moves it in this list. A type with a
// layout but no catalogue row is still listed, though opReportDefinition throws for it.
QList<qint16> opReportTypes() {
    QList<qint16> types;
    for (const Layout& l : layouts())
        types << l.type;
    return types;
}

}  // namespace tervian::op
