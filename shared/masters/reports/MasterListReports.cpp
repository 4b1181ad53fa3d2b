/*
 * Holds the descriptions of six lists, from states to blood groups, and offers them by template
 * name. The first call to any public function builds the static list, and later calls read the
 * same entries. Queries are registered from it in one loop, while layouts and reports are made for
 * a single entry on request, through the shared list report functions.
 */
#include "shared/masters/reports/MasterListReports.h"

#include "shared/masters/reports/ListReport.h"

namespace tervian::masters {

namespace {

// The list reports of the patient masters; each query leaves the code-0 row out.
const QList<ListReportSpec>& listReports() {
    // Declared before the list because the entries insert it into their statements. It brings the
    // only placeholder of each query, which matches the single "@companycode" parameter; a further
    // "?" would need its own parameter, in the order of the text.
    static const QString company = companyNameColumn();
    // The inner joins leave out a city without a matching state and an area without a matching
    // city. The code-0 tests look at the listed table's own code, so a city that belongs to state
    // 0 still appears if that state row exists. Ordering by code after the name keeps rows of
    // equal name in a fixed order.
    static const QList<ListReportSpec> reports{
        {"crpStatelistReport", "State List", "SP_Rpt_StateList",
         QStringLiteral("SELECT s.Statecode, s.Statename, %1 FROM Gen_State s WHERE s.Statecode <> 0 "
                        "ORDER BY s.Statename, s.Statecode")
             .arg(company),
         {{"State Code", "Statecode", 1800}, {"State Name", "Statename", 7466}},
         "Statecode", "Number of states"},
        {"crpCitylistReport", "City List", "SP_Rpt_CityList",
         QStringLiteral("SELECT c.Citycode, c.Cityname, c.Telephonecode, s.Statename, %1 "
                        "FROM Gen_City c INNER JOIN Gen_State s ON s.Statecode = c.Statecode "
                        "WHERE c.Citycode <> 0 ORDER BY c.Cityname, c.Citycode")
             .arg(company),
         {{"City Code", "Citycode", 1500}, {"City Name", "Cityname", 3400}, {"Tele.Code", "Telephonecode", 1600},
          {"State Name", "Statename", 2766}},
         "Citycode", "Number of cities"},
        {"crpArealistReport", "Area List", "SP_Rpt_AreaList",
         QStringLiteral("SELECT a.Areacode, a.Areaname, a.Pincode, c.Cityname, %1 "
                        "FROM Gen_Area a INNER JOIN Gen_City c ON c.Citycode = a.Citycode "
                        "WHERE a.Areacode <> 0 ORDER BY a.Areaname, a.Areacode")
             .arg(company),
         {{"Area Code", "Areacode", 1500}, {"Area Name", "Areaname", 3400}, {"Pincode", "Pincode", 1400},
          {"City Name", "Cityname", 2966}},
         "Areacode", "Number of areas"},
        {"crpTitlelistReport", "Title List", "SP_Rpt_TitleList",
         QStringLiteral("SELECT t.Titlecode, t.Titledesc, t.Remarks, %1 FROM Gen_Title t "
                        "ORDER BY t.Titledesc, t.Titlecode")
             .arg(company),
         {{"Title Code", "Titlecode", 1500}, {"Description", "Titledesc", 3000}, {"Remarks", "Remarks", 4766}},
         "Titlecode", "Number of titles"},
        {"crpOccupationlistReport", "Occupation List", "SP_Rpt_OccupationList",
         QStringLiteral("SELECT o.Occupationcode, o.Occupation, %1 FROM Gen_Occupation o "
                        "WHERE o.Occupationcode <> 0 ORDER BY o.Occupation, o.Occupationcode")
             .arg(company),
         {{"Occupation Code", "Occupationcode", 2000}, {"Occupation Name", "Occupation", 7266}},
         "Occupationcode", "Number of occupations"},
        {"crpBloodGrouplist", "Blood Group List", "SP_Rpt_BloodGroupList",
         QStringLiteral("SELECT b.BloodGroupcode, b.BloodGroupDesc, %1 FROM Gen_BloodGroup b "
                        "WHERE b.BloodGroupcode <> 0 ORDER BY b.BloodGroupDesc, b.BloodGroupcode")
             .arg(company),
         {{"BloodGroup Code", "BloodGroupcode", 2000}, {"BloodGroup Name", "BloodGroupDesc", 7266}},
         "BloodGroupcode", "Number of blood groups"},
    };
    return reports;
}

// Throws report::ReportError for a name that is not in this list, even if the clinical lists have
// it.
const ListReportSpec& findReport(const QString& templateName) { return findListReport(listReports(), templateName); }

}  // namespace

void registerMasterListQueries() {
    for (const ListReportSpec& r : listReports())
        registerListQuery(r);
}

// Builds the text afresh on each call; only parsed reports are kept.
QString masterListTemplate(const QString& templateName) { return listReportLayout(findReport(templateName)); }

// Kept reports sit in one table shared with the clinical lists and keyed by template name alone,
// so a name must be unique across both lists.
std::shared_ptr<report::Report> masterListReport(const QString& templateName) {
    return listReportOf(findReport(templateName));
}

}  // namespace tervian::masters
