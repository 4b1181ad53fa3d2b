// The bed status board, which the wards and the front desk keep refreshing all day: a
// ward of a 500-bed hospital (10 wards of 50 beds, two thirds occupied) shown as bed
// buttons and as the bed list, timed from the click to the filled board through the
// real window (frmIPBedStatus), beside the bare engine running the board's statement
// (each bed with its patient's current stay, occupied first) and reading every value,
// the two taking turns, medians of the runs. A board is built of widgets, so its goal is
// its own time: each view of a ward in under 50 ms; the ratio bare / window is printed
// beside it.
//
//   tervian-bench-bedstatus [--repeat R]
//
// PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BenchSupport.h"
#include "platform/db/Transaction.h"
#include "programs/ip/wards/frmIPBedStatus.h"
#include "runtime/Application.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTreeWidget>
#include <cstdio>
#include <vector>

using namespace tervian;

namespace {

constexpr int Wards = 10;
constexpr int BedsAWard = 50;

void generate(db::Database& db) {
    db::Transaction unit(db);
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    const int beds = Wards * BedsAWard;
    for (int w = 1; w <= Wards; ++w)
        db.exec(QStringLiteral("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (?, ?)"),
                {w, QStringLiteral("WARD %1").arg(w)});
    db.exec(QStringLiteral("INSERT INTO Gen_Patient (Patientcode, Patientname, Activeflag) ") + numbers
                + QStringLiteral("SELECT i, 'PATIENT ' || i, 1 FROM n"),
            {beds});
    // Two beds of three occupied; the patient of bed i is patient i.
    db.exec(QStringLiteral("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode, OccupiedStatus, Patientcode) ")
                + numbers
                + QStringLiteral("SELECT i, 'B' || i, (i - 1) / ? + 1, CASE WHEN i % 3 = 0 THEN 0 ELSE 1 END, "
                                 "CASE WHEN i % 3 = 0 THEN NULL ELSE i END FROM n"),
            {beds, BedsAWard});
    // Every patient has had earlier stays; the occupied beds' patients one current one.
    for (int year = 1; year <= 3; ++year)
        db.exec(QStringLiteral("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, DOA, "
                               "BedCode, AdmissionStatus, Activeflag) ")
                    + numbers
                    + QStringLiteral("SELECT 1, ?, i, i || '/' || ?, i, ?, i, CASE WHEN ? = 3 AND i % 3 <> 0 THEN 1 "
                                     "ELSE 0 END, 1 FROM n"),
                {beds, year, year, QDateTime(QDate(2020 + year, 4, 1), QTime(9, 30)), year});
    unit.commit();
    db.exec(QStringLiteral("ANALYZE"));
}

struct View {
    const char* name;
    double windowMs = 0;
    double bareMs = 0;
    int shown = 0;
    int bareRows = 0;
};

bool runEngine(const char* engine, int repeat) {
    tervian::testing::FreshDatabase fresh;
    db::Database& db = bench::signIn(fresh, 3);
    runtime::Create_DefaultMasters();
    generate(db);
    tervian::testing::ScriptedMessages messages;
    ip::frmIPBedStatus board;
    board.show();
    QApplication::processEvents();
    auto* ward = board.findChild<QComboBox*>(QStringLiteral("cboWard"));
    auto* list = board.findChild<QTreeWidget*>(QStringLiteral("lvwBedDetails"));
    QSqlQuery bare = bench::prepared(
        db, "SELECT b.Bedcode, b.Bednumber, b.OccupiedStatus, a.IPNo, a.PatientCode, p.Patientname, a.DOA "
            "FROM IP_BedSetup b "
            "LEFT JOIN IP_Admission a ON a.PatientCode = b.Patientcode AND a.AdmissionStatus = 1 AND "
            "b.OccupiedStatus = 1 LEFT JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
            "WHERE b.Wardcode = ? AND (b.OccupiedStatus = 0 OR (b.OccupiedStatus = 1 AND p.Patientcode IS NOT NULL)) "
            "ORDER BY b.OccupiedStatus DESC, b.Bednumber, b.Bedcode");
    View views[] = {{"buttons"}, {"list"}};
    for (View& v : views) {
        const bool buttons = &v == &views[0];
        std::vector<double> window, bareMs;
        for (int r = 0; r < repeat; ++r) {
            const int w = 1 + r % Wards;
            ward->setCurrentText(QStringLiteral("WARD %1").arg(w));
            QElapsedTimer timer;
            timer.start();
            if (buttons)
                board.cmdBedstatus_Click();
            else
                board.cmdShow_Click();
            window.push_back(timer.nsecsElapsed() / 1e6);
            v.shown = buttons ? board.bedButtonCount() : list->topLevelItemCount();
            QApplication::processEvents();

            timer.restart();
            bench::runBound(bare, {w});
            int rows = 0;
            qsizetype width = 0;
            while (bare.next()) {
                for (int c = 0; c < 7; ++c)
                    width += bare.value(c).toString().size();
                ++rows;
            }
            bare.finish();
            bareMs.push_back(timer.nsecsElapsed() / 1e6);
            v.bareRows = rows + (width < 0 ? 1 : 0);
        }
        v.windowMs = bench::median(window);
        v.bareMs = bench::median(bareMs);
    }
    bool met = messages.shown().empty();
    if (!met)
        std::printf("%-10s the board said \"%s\"\n", engine, qPrintable(messages.last().text));
    runtime::loginContext().DbConn.reset();
    std::printf("%-10s %-8s %6s %11s %9s %7s\n", "engine", "view", "beds", "window ms", "bare ms", "ratio");
    for (const View& v : views) {
        std::printf("%-10s %-8s %6d %11.2f %9.2f %7.2f\n", engine, v.name, v.shown, v.windowMs, v.bareMs,
                    v.windowMs > 0 ? v.bareMs / v.windowMs : 0.0);
        const QString name = QStringLiteral("bedstatus.%1.%2").arg(QLatin1String(engine), QLatin1String(v.name));
        met = bench::holds(name + QStringLiteral(".beds"), v.shown == v.bareRows && v.shown == BedsAWard) && met;
        met = bench::result(name + QStringLiteral(".ms"), v.windowMs, "ms", "<", 50) && met;
    }
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tervian::runtime::Application app(argc, argv);
    const int repeat = std::max(1, bench::option(app.arguments(), "--repeat", 21));
    return bench::onBothEngines([&](const char* engine) { return runEngine(engine, repeat); });
}
