// Start-up of the in-patient program, and of the insurance program that shows the same
// counters, to its main window, on a database holding a busy hospital's 100,000 visits and
// 20,000 admissions: the set-up, the SMS settings (the in-patient program's alone), the
// launcher's hand-over with its ticket and the discount switch, the main window with its
// menu rights, status bar and a first refresh of the day counters. Beside it, the bare
// engine opening the same database and running the same reads; the ratio of the two is
// the result for each program (bare over ours, at least 0.5; the run fails below it). The
// programs' start as a process, to its first window, is measured with every other
// program's by tervian-bench-startup.

#include "bench/StartUpSupport.h"
#include "platform/ui/Messages.h"
#include "programs/insurance/InsShell.h"
#include "programs/insurance/frmLoginINS.h"
#include "programs/insurance/frmMainINS.h"
#include "programs/ip/IpShell.h"
#include "programs/ip/frmLoginIP.h"
#include "programs/ip/frmMainIP.h"
#include "runtime/Application.h"
#include "runtime/CommandLine.h"
#include "runtime/DayCounts.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramMenu.h"
#include "runtime/Password.h"
#include "runtime/SignIn.h"
#include "runtime/StartUp.h"
#include "shared/printing/SmsSettings.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace tervian;

namespace {

constexpr int Visits = 100000;
constexpr int Admissions = 20000;
constexpr int Rounds = 20;
constexpr double RatioGoal = 0.5;
const QString WorkingDate = QStringLiteral("15/06/2025");

QTemporaryDir& home() {
    static QTemporaryDir dir;
    return dir;
}

QString databaseFile() { return QDir(home().path()).filePath("data/tervian.db"); }

// What differs between the two programs' starts.
struct Program {
    const char* name;
    int module;
    bool readsSms;
    std::function<void()> registerForms;
    std::function<runtime::SignInConfig()> signIn;
    std::function<QWidget*()> mainWindow;
    std::function<void(QWidget&)> applyMenuRights;
};

const Program InPatient{"ip", 2, true, [] { ip::registerIpForms(); }, [] { return ip::ipSignIn(); },
                        [] { return new ip::frmMainIP; },
                        [](QWidget& w) { static_cast<ip::frmMainIP&>(w).shell().applyMenuRights(); }};
const Program Insurance{"ins", 8, false, [] { ins::registerInsuranceForms(); }, [] { return ins::insSignIn(); },
                        [] { return new ins::frmMainINS; },
                        [](QWidget& w) { static_cast<ins::frmMainINS&>(w).shell().applyMenuRights(); }};

// Builds the database once: a nurse with module 2, her menu rights, visits and admissions over two years.
void prepare() {
    bench::useSqliteProgramFolder(home().path());
    runtime::Open_Connection();
    db::Database& db = runtime::dbConn();
    db.exec("INSERT INTO Gen_Year (Yearcode, Companycode, Activeflag) VALUES (1, 1, 1)");
    db.exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
    db.exec("BEGIN");
    const char* const items[] = {"mnuMaster", "mnuWardMaster", "mnuFinalBill", "mnuBedStatus", "mnuReports"};
    bench::addStartUpClerk(db, QStringLiteral("Nurse"), {2, 8}, items, [](int code) { return code <= 40 ? 2 : 8; });
    const QDate first(2024, 7, 1);
    for (int n = 1; n <= Visits; ++n)
        db.exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Shiftdate, IsFollowup) "
                "VALUES (1, 1, ?, ?, ?)",
                {n, first.addDays(n % 730), n % 3 == 0 ? 1 : 0});
    for (int n = 1; n <= Admissions; ++n)
        db.exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, Shiftdate) "
                "VALUES (1, 1, ?, ?)",
                {n, first.addDays(n % 730)});
    db.exec("COMMIT");
    runtime::resetLoginContext();
}

// The launcher's tickets for the rounds, issued before the clock starts: issuing is the
// launcher's work, not the program's.
QStringList issueTickets(const Program& program, int rounds) {
    QStringList tickets;
    for (int round = 0; round < rounds; ++round)
        tickets << runtime::issueSignInTicket({5, 1, 0, WorkingDate, QStringLiteral("Nurse")}, program.module);
    return tickets;
}

// One start of the program on the hand-over: set-up, SMS settings, hand-over, main window
// with its load and a first refresh of the counters; shown and painted when asked.
// Milliseconds per round.
double startUpToMainWindow(const Program& program, bool shown) {
    program.registerForms();
    runtime::Open_Connection();
    const QStringList tickets = issueTickets(program, Rounds);
    QElapsedTimer clock;
    clock.start();
    for (const QString& ticket : tickets) {
        runtime::resetLoginContext();
        runtime::Open_Connection();
        if (program.readsSms) {
            printing::SMSSetting();
            printing::SMSAutoManual();
        }
        if (!runtime::acceptHandOver(QStringLiteral("5 1 0 ") + WorkingDate + QStringLiteral(" Nurse"), ticket,
                                     program.signIn())) {
            fprintf(stderr, "the hand-over was refused\n");
            return -1;
        }
        QWidget* window = program.mainWindow();
        runtime::loginContext().MainWindow = window;
        if (shown) {
            window->show();
            QApplication::processEvents();
        }
        Show_DayCounts();
        delete window;
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6 / Rounds;
    runtime::resetLoginContext();
    return ms;
}

// The database work of the same start through the suite's layers, without building the
// window: set-up, SMS settings, hand-over, and the reads of the window's load (menu
// rights, company, counters) on a window built once before the clock.
double startUpDatabaseWork(const Program& program) {
    program.registerForms();
    runtime::Open_Connection();
    const QStringList tickets = issueTickets(program, Rounds);
    runtime::loginContext().UserCode = 5;
    std::unique_ptr<QWidget> window(program.mainWindow());
    QElapsedTimer clock;
    clock.start();
    for (const QString& ticket : tickets) {
        runtime::resetLoginContext();
        runtime::Open_Connection();
        if (program.readsSms) {
            printing::SMSSetting();
            printing::SMSAutoManual();
        }
        if (!runtime::acceptHandOver(QStringLiteral("5 1 0 ") + WorkingDate + QStringLiteral(" Nurse"), ticket,
                                     program.signIn()))
            return -1;
        runtime::loginContext().MainWindow = window.get();
        program.applyMenuRights(*window);
        runtime::dbConn().scalar(QStringLiteral("SELECT Companyname FROM Gen_Company ORDER BY Companycode"));
        Show_DayCounts();
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6 / Rounds;
    window.reset();
    runtime::resetLoginContext();
    return ms;
}

// The same statements on the bare engine, in the same order: the schema check and the
// default rows in their two write transactions, the options, the SMS settings, the
// ticket taken, the user, the discount switch, the menu rights, the company and the
// three counts.
double bareEngineSameWork(const Program& program) {
    runtime::Open_Connection();
    const QStringList tickets = issueTickets(program, Rounds);
    runtime::resetLoginContext();
    return bench::bareStartUps(databaseFile(), tickets, [&](const bench::BareRun& run, const QString& ticket) {
        const QDate day(2025, 6, 15);
        const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
        run("SELECT Yearcode FROM Gen_Year WHERE Companycode = ? AND Activeflag = 1", {1});
        run("SELECT Propertyvalue FROM Phma_property WHERE UPPER(Propertyname) = ?", {"FOCUSIN"});
        run("SELECT Propertyvalue FROM Phma_property WHERE UPPER(Propertyname) = ?", {"DISCOUNT"});
        run("BEGIN IMMEDIATE");
        for (const char* option : {"BloodGroup", "Occupation", "Occupation_Father", "IsFree", "RegFees", "Barcode"})
            run("SELECT Option_desc, Option_Value FROM Gen_RegConfig WHERE Option_desc = ?", {QString(option)});
        for (const char* master : {"Gen_BloodGroup WHERE BloodGroupCode = 0", "Gen_Occupation WHERE OccupationCode = 0",
                                   "Gen_State WHERE statecode = 0", "Gen_City WHERE Citycode = 0",
                                   "Gen_Area WHERE Areacode = 0"})
            run(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(master));
        run("COMMIT");
        run("SELECT Option_desc, Option_Value FROM Gen_RegConfig WHERE Option_desc = ?", {"Barcode"});
        if (program.readsSms) {
            run("SELECT SMSGatewayName, SMSUserName, SMSPassword, SMSSenderID, SMSGatewayAddress FROM SMSSETTINGS");
            run("SELECT SMSSettings, SMSRequired FROM SETTINGS");
        }
        run("SELECT COUNT(*) FROM Adm_user WHERE Usercode = ? AND Activeflag = 1", {5});
        run("SELECT COUNT(*) FROM Adm_UserModule WHERE UserCode = ? AND ModuleCode = ? AND Activeflag = 1",
            {5, program.module});
        run("UPDATE Adm_SignInTicket SET UsedAt = ? WHERE TicketHash = ? AND UsedAt IS NULL", {now, ticket});
        run("SELECT Username, Loginname, Usertype FROM Adm_user WHERE Usercode = ? AND Activeflag = 1", {5});
        run("SELECT DiscountRequired FROM SETTINGS");
        run("SELECT m.MenuName, u.MenuVisible, u.MenuEnabled FROM MENUSMASTER m INNER JOIN USERMENURIGHTS u "
            "ON m.MenuCode = u.MenuCode WHERE u.UserCode = ? AND m.ModuleCode = ? ORDER BY m.menuOrder, m.MenuCode",
            {5, program.module});
        run("SELECT Companyname FROM Gen_Company ORDER BY Companycode");
        run("SELECT COUNT(*) FROM Gtr_Registration WHERE Shiftdate = ? AND IsFollowup = ?", {day, 0});
        run("SELECT COUNT(*) FROM Gtr_Registration WHERE Shiftdate = ? AND IsFollowup = ?", {day, 1});
        run("SELECT COUNT(*) FROM IP_Admission WHERE Shiftdate = ?", {day});
    });
}

// The figures of one program, and whether its ratio met the goal.
bool measure(const Program& program) {
    startUpToMainWindow(program, true);  // once to warm the caches of both
    bareEngineSameWork(program);
    // Each figure is the best of three runs, taken in turn, so that a busy moment of the
    // machine weighs on neither side alone.
    double shown = 1e9, built = 1e9, work = 1e9, bare = 1e9;
    for (int run = 0; run < 3; ++run) {
        shown = std::min(shown, startUpToMainWindow(program, true));
        built = std::min(built, startUpToMainWindow(program, false));
        work = std::min(work, startUpDatabaseWork(program));
        bare = std::min(bare, bareEngineSameWork(program));
    }
    if (shown < 0 || built < 0 || work < 0)
        return false;
    printf("%s start-up to its main window, shown:            %6.2f ms\n", program.name, shown);
    printf("the same, the window built but not painted:       %6.2f ms\n", built);
    printf("its database work through the suite's layers:     %6.2f ms\n", work);
    printf("bare engine, the same statements:                 %6.2f ms\n", bare);
    const double ratio = bare / work;
    printf("ratio of the database work (bare / ours):         %6.2f\n", ratio);
    printf("RESULT startup.%s.database_work_ratio %.2f ratio goal >=%.1f %s\n", program.name, ratio, RatioGoal,
           ratio >= RatioGoal ? "PASS" : "MISS");
    // The smoke run of ./test times a loaded machine: a start measured is what it asks.
    return ratio >= RatioGoal || qEnvironmentVariableIsSet("TERVIAN_BENCH_SMOKE");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tervian::runtime::Application app(argc, argv);
    prepare();
    const bool inPatient = measure(InPatient);
    const bool insurance = measure(Insurance);
    return inPatient && insurance ? 0 : 1;
}
