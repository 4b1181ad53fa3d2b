// The out-patient registration report by date over a month of a busy year: 400 visits a
// day through 2025 (146,000 visits of 80,000 patients in 200 areas), March run as the
// report form runs it (its template, its named query with the form's values) until every
// page is laid out and the first is drawn, as the viewer needs them for "Page 1 of N".
// Printed beside the bare engine reading the same rows with the same statement, prepared
// once. The figure is bare time / our time; it must stay at 0.5 or above.
//
//   tervian-bench-opreport [--visits-a-day N] [--repeat R]
//
// PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BenchSupport.h"
#include "bench/ReportBench.h"
#include "platform/db/Transaction.h"
#include "programs/op/reports/OpReports.h"
#include "programs/op/reports/ReportQueries.h"
#include "runtime/Application.h"
#include "runtime/LoginContext.h"
#include "shared/reports/ReportCatalogue.h"
#include "testing/TestDatabase.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>

using namespace tervian;

namespace {

constexpr double MinimumRatio = 0.5;
constexpr qint16 RegistrationsByDay = 3;
constexpr int Patients = 80000;
constexpr int Areas = 200;
constexpr int Doctors = 50;
const QDate March(2025, 3, 1);

void generate(db::Database& db, int visitsADay) {
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    db::Transaction unit(db);
    db.exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'CITY HOSPITAL')");
    db.exec("INSERT INTO Gen_Occupation (Occupationcode, Occupation) VALUES (0, 'Not Required')");
    db.exec("INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc) VALUES (0, 'Not Required')");
    db.exec("INSERT INTO Gen_Area (Areacode, Areaname) " + numbers + "SELECT i, 'AREA ' || i FROM n", {Areas});
    db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) " + numbers + "SELECT i, 'DOCTOR ' || i FROM n",
            {Doctors});
    db.exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Areacode, Occupationcode, BloodGroupCode, "
            "Father_SpouseOccupation, Mobileno, Activeflag) " + numbers +
                "SELECT i, 'PATIENT NUMBER ' || i, '40', 'MALE', i % ? + 1, 0, 0, 0, '9840000000', 1 FROM n",
            {Patients, Areas});
    int bill = 0;
    for (QDate day(2025, 1, 1); day.year() == 2025; day = day.addDays(1)) {
        db.exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, RegnDayCount, "
                "Doctorcode, Regnfees, Shift, Shiftdate, IsFollowup) " + numbers +
                    "SELECT 1, 1, ? + i, (? + i * 7) % ? + 1, ?, i, i % ? + 1, 50, i % 3 + 1, ?, i % 4 / 3 FROM n",
                {visitsADay, bill, bill, Patients, day, Doctors, day});
        bill += visitsADay;
    }
    unit.commit();
    db.exec("ANALYZE");
}

bool runEngine(const char* engine, int visitsADay, int repeat) {
    return bench::runMonthReport(
        "opreport", engine, [&](db::Database& db) { generate(db, visitsADay); }, March,
        [](const reports::ReportChoice& choice) { return *op::catalogueEntry(RegistrationsByDay, choice); },
        op::opReport(RegistrationsByDay), repeat, MinimumRatio);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tervian::runtime::Application app(argc, argv);  // fonts and painting need the application
    const int visitsADay = std::max(1, bench::option(app.arguments(), "--visits-a-day", 400));
    const int repeat = std::max(1, bench::option(app.arguments(), "--repeat", 5));
    op::registerOPReportQueries();
    std::printf("registration report by date: March of a year of %d visits a day, median of %d runs\n", visitsADay,
                repeat);
    std::printf("%-10s %7s %6s %10s %10s %7s\n", "engine", "rows", "pages", "ours ms", "bare ms", "ratio");
    return bench::onBothEngines([&](const char* name) { return runEngine(name, visitsADay, repeat); });
}
