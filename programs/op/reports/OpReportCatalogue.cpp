/*
 * Turns a report type and a ReportChoice into the entry the report runs with: template name,
 * procedure name and parameter list. A fixed table holds one row per type and marks each parameter
 * with a Value tag; catalogueEntry finds the row and valueOf resolves its tags against the choice.
 * The procedure names must be the ones registerOPReportQueries registers, and each formula name
 * must carry the @ name its statement uses.
 */
#include "programs/op/reports/OpReports.h"

#include "shared/reports/ReportCatalogue.h"

namespace tervian::op {

using reports::CatalogueEntry;
using reports::ReportChoice;
using reports::catalogueParameter;

namespace {

// Which part of the choice a parameter carries, and in what form. The table stores these tags in
// place of values, so one constant table serves every choice.
enum class Value { Company, Shift, From, To, FromText, ToText, Code, CodeText };

QVariant valueOf(Value v, const ReportChoice& c) {
    switch (v) {
    case Value::Company:
        return runtime::reportValue(c.companyCode);
    case Value::Shift:
        return QVariant(c.shift);  // 0 goes as the number 0
    case Value::From:
        return c.from.toString(Qt::ISODate);
    case Value::To:
        return c.to.toString(Qt::ISODate);
    // For 1 January 2000 this gives 2000-01-01, the same text as the ISO form above.
    case Value::FromText:
        return c.from.toString("yyyy-MM-dd");
    case Value::ToText:
        return c.to.toString("yyyy-MM-dd");
    case Value::Code:
        return runtime::reportValue(c.chosenCode);
    // Code 7 becomes the text " 7" with a leading space; 0 becomes an empty variant, which the
    // queries read as every code.
    case Value::CodeText:
        return c.chosenCode == 0 ? QVariant() : QVariant(QLatin1Char(' ') + QString::number(c.chosenCode));
    }
    return {};
}

// One report type. When standard is false, extra is the whole parameter list, for rows with
// another order, another spelling or fewer parameters.
struct Row {
    qint16 type;
    const char* templateName;
    const char* procedure;
    std::vector<std::pair<const char*, Value>> extra;  // after the standard four
    bool standard = true;
};

// Built on the first call and kept, so the references handed out stay valid. A new type also needs
// a layout, a setup and a registered query.
const std::vector<Row>& rows() {
    static const std::vector<Row> all = {
        {1, "CrpRegistCollection", "SP_RptOP_RegistrationCollection", {}},
        {2, "crpOpCollectionReport", "SP_RptOP_OPCollection", {}},
        {3, "crpOPPatientRegDatewise", "SP_RptOP_PatientReg_Datewise", {}},
        {4, "CrpPatientRegAreawise", "SP_RptOP_PatientReg_Areawise", {{"{?@Areacode}", Value::Code}}},
        {5, "crpRptPatientRegDoctorwise", "SP_RptOP_PatientReg_Doctorwise", {{"{?@Doctorcode}", Value::Code}}},
        {6, "crpOPRptPatientListDatewise", "SP_RptOP_PatientList_Datewise", {}},
        // The new-patient list by area runs the area-wise registration query.
        {7, "crpOpPatientListAreawise", "SP_RptOP_PatientReg_Areawise", {{"{?@Areacode}", Value::Code}}},
        {8, "crpOPPatientListBGwiseReport", "SP_RptOP_PatientList_BloodGroupwise",
         {{"{?@BloodGroupcode}", Value::Code}}},
        {9, "crpOPRptPatientListOccupwise", "SP_RptOP_PatientList_Occupationwise",
         {{"{?@Occupationcode}", Value::Code}}},
        {12, "crpOPSegmentation", "SP_RptOP_OPSegmentation", {}},
        {16, "crpOPPatientFollowupDatewise", "SP_RptOP_PatientFollowup_Datewise", {}},
        {17, "crpOPPatientFollowupAreawise", "SP_RptOP_PatientFollowup_Areawise", {{"{?@Areacode}", Value::Code}}},
        {18, "crpOPPatientFollowupDoctorwise", "SP_RptOP_PatientFollowup_Doctorwise",
         {{"{?@Doctorcode}", Value::Code}}},
        {19, "crpOPDiagwise", "SP_Rpt_OPDiagwise",
         {{"{?@companycode}", Value::Company}, {"{?@Fromdate}", Value::FromText}, {"{?@Todate}", Value::ToText},
          {"{?@Diagcode}", Value::Code}, {"{?@Shift}", Value::Shift}},
         false},
        {21, "crpAppointment_DateWise", "SP_RptOP_Appointment_Datewise",
         {{"{?@Fromdate}", Value::From}, {"{?@Todate}", Value::To}, {"{?@DoctorCode}", Value::CodeText}},
         false},
        {50, "crpNextConsulatingDateWiseReport", "SP_RptOP_Patient_NextConsulatingDates",
         {{"{?@Companycode}", Value::Company}, {"{?@Fromdate}", Value::From}, {"{?@Todate}", Value::To},
          {"{?@Doctorcode}", Value::CodeText}, {"{?@Shift}", Value::Shift}},
         false},
        {51, "crpConsolidatedCollectionReport", "SP_RptOP_ConsolidatedCollectionReport", {}},
    };
    return all;
}

}  // namespace

// Type 4 with area 7 gives Companycode, Shift, Fromdate, Todate and then Areacode; type 21 gives
// just its own three parameters.
std::optional<CatalogueEntry> catalogueEntry(qint16 reportType, const ReportChoice& choice) {
    for (const Row& row : rows()) {
        if (row.type != reportType)
            continue;
        // The parameters start empty and are filled below. The flag is false for type 21 alone,
        // the row with neither company nor shift.
        CatalogueEntry entry{row.templateName, row.procedure, {}, reportType != 21, std::nullopt};
        if (row.standard)
            for (const auto& [formula, value] : std::initializer_list<std::pair<const char*, Value>>{
                     {"{?@Companycode}", Value::Company},
                     {"{?@Shift}", Value::Shift},
                     {"{?@Fromdate}", Value::From},
                     {"{?@Todate}", Value::To}})
                entry.parameters << catalogueParameter(formula, valueOf(value, choice));
        for (const auto& [formula, value] : row.extra)
            entry.parameters << catalogueParameter(formula, valueOf(value, choice));
        return entry;
    }
    // A number without a row, such as 10, ends here.
    return std::nullopt;
}

}  // namespace tervian::op
