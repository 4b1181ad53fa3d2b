#include "shared/masters/reports/MasterListReports.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/builtin/StateList.h"

#include <QHash>
#include <QList>

namespace tervian::masters {

namespace {

struct ListColumn {
    const char* caption;
    const char* field;
    int width;  // twips
};

struct ListReport {
    const char* templateName;
    const char* title;
    const char* query;
    const char* sql;  // the master's rows, the code-0 row left out; "?" is the company code
    QList<ListColumn> columns;
    const char* countField;
    const char* countCaption;
};

// The company's name for the report heading (empty without a company).
#define COMPANY_NAME \
    "(SELECT g.Companyname FROM Gen_Company g WHERE g.Companycode = CAST(? AS INTEGER)) AS Companyname "

const QList<ListReport>& listReports() {
    static const QList<ListReport> reports{
        {"crpCitylistReport", "City List", "SP_Rpt_CityList",
         "SELECT c.Citycode, c.Cityname, c.Telephonecode, s.Statename, " COMPANY_NAME
         "FROM Gen_City c INNER JOIN Gen_State s ON s.Statecode = c.Statecode "
         "WHERE c.Citycode <> 0 ORDER BY c.Cityname, c.Citycode",
         {{"City Code", "Citycode", 1500}, {"City Name", "Cityname", 3400}, {"Tele.Code", "Telephonecode", 1600},
          {"State Name", "Statename", 2766}},
         "Citycode", "Number of cities"},
        {"crpArealistReport", "Area List", "SP_Rpt_AreaList",
         "SELECT a.Areacode, a.Areaname, a.Pincode, c.Cityname, " COMPANY_NAME
         "FROM Gen_Area a INNER JOIN Gen_City c ON c.Citycode = a.Citycode "
         "WHERE a.Areacode <> 0 ORDER BY a.Areaname, a.Areacode",
         {{"Area Code", "Areacode", 1500}, {"Area Name", "Areaname", 3400}, {"Pincode", "Pincode", 1400},
          {"City Name", "Cityname", 2966}},
         "Areacode", "Number of areas"},
        {"crpTitlelistReport", "Title List", "SP_Rpt_TitleList",
         "SELECT t.Titlecode, t.Titledesc, t.Remarks, " COMPANY_NAME
         "FROM Gen_Title t ORDER BY t.Titledesc, t.Titlecode",
         {{"Title Code", "Titlecode", 1500}, {"Description", "Titledesc", 3000}, {"Remarks", "Remarks", 4766}},
         "Titlecode", "Number of titles"},
        {"crpOccupationlistReport", "Occupation List", "SP_Rpt_OccupationList",
         "SELECT o.Occupationcode, o.Occupation, " COMPANY_NAME
         "FROM Gen_Occupation o WHERE o.Occupationcode <> 0 ORDER BY o.Occupation, o.Occupationcode",
         {{"Occupation Code", "Occupationcode", 2000}, {"Occupation Name", "Occupation", 7266}},
         "Occupationcode", "Number of occupations"},
        {"crpBloodGrouplist", "Blood Group List", "SP_Rpt_BloodGroupList",
         "SELECT b.BloodGroupcode, b.BloodGroupDesc, " COMPANY_NAME
         "FROM Gen_BloodGroup b WHERE b.BloodGroupcode <> 0 ORDER BY b.BloodGroupDesc, b.BloodGroupcode",
         {{"BloodGroup Code", "BloodGroupcode", 2000}, {"BloodGroup Name", "BloodGroupDesc", 7266}},
         "BloodGroupcode", "Number of blood groups"},
    };
    return reports;
}

#undef COMPANY_NAME

const ListReport* findReport(const QString& templateName) {
    for (const ListReport& report : listReports())
        if (templateName == QLatin1String(report.templateName))
            return &report;
    return nullptr;
}

constexpr int PageWidth = 10466;  // A4 less the margins, in twips
constexpr int NumberWidth = 1200;

QString quoted(const char* text) { return QStringLiteral("\"%1\"").arg(QString::fromUtf8(text)); }

QString layoutOf(const ListReport& r) {
    QString text;
    text += QStringLiteral("[Report]\nTitle = %1\nSource = %2\nParameter = {?@companycode}, number\n"
                           "Font = DejaVu Sans, 10\n\n")
                .arg(QString::fromUtf8(r.title), QString::fromUtf8(r.query));
    text += QStringLiteral("[ReportHeader]\nHeight = 900\n"
                           "Field = 0, 0, %1, 400, Companyname; font = DejaVu Sans, 14, bold; align = center\n"
                           "Text = 0, 450, %1, 350, %2; font = DejaVu Sans, 12, bold; align = center\n\n")
                .arg(PageWidth)
                .arg(quoted(r.title));
    QString header = QStringLiteral("[PageHeader]\nName = TervianHeader\nHeight = 400\n"
                                    "Text = 0, 40, %1, 300, \"Sl.\"; font = DejaVu Sans, 10, bold\n")
                         .arg(NumberWidth);
    QString detail = QStringLiteral("[Detail]\nHeight = 300\nSpecial = 0, 0, %1, 300, RecordNumber\n").arg(NumberWidth);
    int x = NumberWidth;
    int countX = x;
    for (const ListColumn& column : r.columns) {
        header += QStringLiteral("Text = %1, 40, %2, 300, %3; font = DejaVu Sans, 10, bold\n")
                      .arg(x)
                      .arg(column.width)
                      .arg(quoted(column.caption));
        detail += QStringLiteral("Field = %1, 0, %2, 300, %3\n").arg(x).arg(column.width).arg(QString::fromUtf8(column.field));
        if (QString::fromUtf8(column.field) == QLatin1String(r.countField))
            countX = x;
        x += column.width;
    }
    header += QStringLiteral("Line = 0, 370, %1, 20\n\n").arg(PageWidth);
    text += header + detail + QLatin1Char('\n');
    text += QStringLiteral("[ReportFooter]\nHeight = 500\nLine = 0, 60, %1, 20\n"
                           "Text = 0, 120, %2, 300, %3\nCount = %4, 120, 1800, 300, %5\n\n")
                .arg(PageWidth)
                .arg(std::max(countX - 100, 2000))
                .arg(quoted(r.countCaption))
                .arg(std::max(countX, 2100))
                .arg(QString::fromUtf8(r.countField));
    text += QStringLiteral("[PageFooter]\nName = TervianFooter\nHeight = 400\n"
                           "Special = 0, 80, 5000, 300, PrintDate\n"
                           "Special = 5466, 80, 5000, 300, PageNofM; align = right\n\n"
                           "[NoData]\nHeight = 400\nText = 0, 50, %1, 300, \"No Records Found\"; align = center\n")
                .arg(PageWidth);
    return text;
}

}  // namespace

void registerMasterListQueries() {
    report::builtin::registerStateListQuery();
    for (const ListReport& r : listReports())
        report::NamedQueries::add(
            {QString::fromUtf8(r.query), {QStringLiteral("@companycode")}, QString::fromUtf8(r.sql)});
}

QString masterListTemplate(const QString& templateName) {
    if (templateName == QLatin1String("crpStatelistReport"))
        return report::builtin::stateListTemplate();
    const ListReport* r = findReport(templateName);
    if (!r)
        throw report::ReportError(QStringLiteral("The program carries no report \"%1\".").arg(templateName));
    return layoutOf(*r);
}

std::shared_ptr<report::Report> masterListReport(const QString& templateName) {
    if (templateName == QLatin1String("crpStatelistReport"))
        return report::builtin::crpStatelistReport();
    static QHash<QString, std::shared_ptr<report::Report>> made;
    if (auto found = made.constFind(templateName); found != made.cend())
        return *found;
    // The queries are registered with the masters, at start-up.
    const QString text = masterListTemplate(templateName);
    auto report = std::make_shared<report::Report>(report::parseTemplate(text));
    made.insert(templateName, report);
    return report;
}

}  // namespace tervian::masters
