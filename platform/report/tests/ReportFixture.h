#pragma once
// A tiny table with its named query and a grouped report over it, for the report tests.

#include "platform/db/Transaction.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/Report.h"
#include "testing/TestDatabase.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace tervian::testing {

inline const char* fixtureTemplate = R"([Report]
Title = Fixture
Source = SP_Rpt_FixtureList
Parameter = {?@Companycode}, number
Parameter = {?@Dept}, text

[Group]
Field = Dept

[PageHeader]
Name = TervianHeader
Height = 300
Text = 0, 0, 3000, 300, "HEADER-MARK"

[GroupHeader 1]
Height = 300
Text = 0, 0, 1500, 300, "Dept"
Field = 1500, 0, 2000, 300, Dept

[Detail]
Height = 300
Field = 0, 0, 1500, 300, Code
Field = 1500, 0, 2000, 300, Dept
Field = 4000, 0, 2000, 300, Amount; format = 0.00; align = right

[GroupFooter 1]
Height = 300
Text = 0, 0, 1500, 300, "Total"
Field = 1500, 0, 2000, 300, Dept
Sum = 4000, 0, 2000, 300, Amount; format = #,##0.00; align = right
Count = 6500, 0, 1000, 300, Code

[ReportFooter]
Height = 300
Text = 0, 0, 1500, 300, "Grand"
Sum = 4000, 0, 2000, 300, Amount; format = #,##0.00; align = right

[PageFooter]
Name = TervianFooter
Height = 300
Special = 0, 0, 4000, 300, PageNofM

[NoData]
Height = 300
Text = 0, 0, 4000, 300, "No Records Found"
)";

inline void createFixture(db::Database& db) {
    db.exec("CREATE TABLE Rpt_Fixture (Code INTEGER NOT NULL PRIMARY KEY, Company INTEGER, Dept VARCHAR(20), "
            "Amount NUMERIC(18,2))");
    report::NamedQueries::add({"SP_Rpt_FixtureList",
                               {"@Companycode", "@Dept", "@Dept"},
                               "SELECT Code, Dept, Amount FROM Rpt_Fixture WHERE Company = CAST(? AS INTEGER) "
                               "AND (CAST(? AS VARCHAR(20)) IS NULL OR Dept = ?) ORDER BY Dept, Code"});
}

inline void addFixtureRow(db::Database& db, int code, int company, const QString& dept, const QString& amount) {
    db.exec("INSERT INTO Rpt_Fixture (Code, Company, Dept, Amount) VALUES (?, ?, ?, ?)", {code, company, dept, amount});
}

// 30,000 rows of company 2 in two departments: a report of thousands of pages, for the
// viewer's long print, export and opening.
inline void addLongFixture(db::Database& db) {
    db::Transaction tx(db);
    for (int code = 1000; code < 31000; ++code)
        addFixtureRow(db, code, 2, code % 7 ? "A" : "B", "3.50");
    tx.commit();
}

// The fixture report, logged on to the connection, for a company.
inline std::shared_ptr<report::Report> fixtureReport(db::Database& db, int company) {
    auto report = std::make_shared<report::Report>(report::parseTemplate(fixtureTemplate));
    report->table(1).setConnection(&db);
    report->parameterFieldByName("@Companycode").addCurrentValue(company);
    return report;
}

// The text of a PDF file, one entry per non-empty line with its blanks collapsed.
inline QStringList pdfLines(const QString& path) {
    QProcess process;
    process.start("pdftotext", {"-layout", path, "-"});
    process.waitForFinished(60000);
    QStringList lines;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (!line.simplified().isEmpty())
            lines << line.simplified();
    return lines;
}

inline bool isPdf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

}  // namespace tervian::testing
