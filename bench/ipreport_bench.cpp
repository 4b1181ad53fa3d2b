// The in-patient service charges list over a month of a busy year: 300 charge bills a day
// through 2025 (109,500 bills of 4,000 admissions, two lines each), March run as the
// report form runs it until every page is laid out and the first is drawn. Printed beside
// the bare engine reading the same rows with the same statement, prepared once. The
// figure is bare time / our time; it must stay at 0.5 or above.
//
//   tervian-bench-ipreport [--bills-a-day N] [--repeat R]
//
// PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BenchSupport.h"
#include "bench/ReportBench.h"
#include "platform/db/Transaction.h"
#include "programs/ip/reports/IpReportQueries.h"
#include "programs/ip/reports/IpReports.h"
#include "runtime/Application.h"
#include "runtime/LoginContext.h"
#include "testing/TestDatabase.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>

using namespace tervian;

namespace {

constexpr double MinimumRatio = 0.5;
constexpr qint16 ChargesList = 11;
constexpr int Patients = 20000;
constexpr int Stays = 4000;
constexpr int Doctors = 50;
const QDate March(2025, 3, 1);

void generate(db::Database& db, int billsADay) {
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    db::Transaction unit(db);
    db.exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'CITY HOSPITAL')");
    db.exec("INSERT INTO Gen_Area (Areacode, Areaname) VALUES (0, 'Not Required')");
    db.exec("INSERT INTO Gen_Occupation (Occupationcode, Occupation) VALUES (0, 'Not Required')");
    db.exec("INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc) VALUES (0, 'Not Required')");
    db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) " + numbers + "SELECT i, 'DOCTOR ' || i FROM n",
            {Doctors});
    db.exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc) " + numbers + "SELECT i, 'SERVICE ' || i FROM n",
            {40});
    db.exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Age, Gender, Areacode, Occupationcode, BloodGroupCode, "
            "Father_SpouseOccupation, Activeflag) " + numbers +
                "SELECT i, 'PATIENT NUMBER ' || i, '40', 'MALE', 0, 0, 0, 0, 1 FROM n",
            {Patients});
    int bill = 0;
    for (QDate day(2025, 1, 1); day.year() == 2025; day = day.addDays(1)) {
        db.exec("INSERT INTO IP_Charges (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Doctorcode, TotalAmt, "
                "IPno, Activeflag, Shift, Shiftdate) " + numbers +
                    "SELECT 1, 1, ? + i, ?, (? + i * 7) % ? + 1, i % ? + 1, 450, "
                    "'IP/' || CAST((? + i) % ? + 1 AS VARCHAR(10)), 1, i % 3 + 1, ? FROM n",
                {billsADay, bill, day, bill, Patients, Doctors, bill, Stays, day});
        db.exec("INSERT INTO IP_Chargesdtl (Companycode, Yearcode, Billno, Billdate, Sno, Chargescode, Chargesamt, "
                "Nooftimes, LineAmount) " + numbers +
                    "SELECT 1, 1, ? + (i + 1) / 2, ?, 2 - i % 2, i % 40 + 1, 225, 1, 225 FROM n",
                {billsADay * 2, bill, day});
        bill += billsADay;
    }
    unit.commit();
    db.exec("ANALYZE");
}

bool runEngine(const char* engine, int billsADay, int repeat) {
    return bench::runMonthReport(
        "ipreport", engine, [&](db::Database& db) { generate(db, billsADay); }, March,
        [](const reports::ReportChoice& choice) { return *ip::ipCatalogueEntry(ChargesList, choice); },
        ip::ipReport(ChargesList), repeat, MinimumRatio);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tervian::runtime::Application app(argc, argv);  // fonts and painting need the application
    const int billsADay = std::max(1, bench::option(app.arguments(), "--bills-a-day", 300));
    const int repeat = std::max(1, bench::option(app.arguments(), "--repeat", 5));
    ip::registerIPReportQueries();
    std::printf("service charges list: March of a year of %d charge bills a day, median of %d runs\n", billsADay,
                repeat);
    std::printf("%-10s %7s %6s %10s %10s %7s\n", "engine", "rows", "pages", "ours ms", "bare ms", "ratio");
    return bench::onBothEngines([&](const char* name) { return runEngine(name, billsADay, repeat); });
}
