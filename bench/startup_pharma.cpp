// Start-up of the pharmacy program to its main window, on a database holding a busy
// pharmacy's year: 120,000 bills, 15,000 customer receipts and 6,000 purchases. Ours: the
// pharmacy set-up, the launcher's hand-over with its ticket, the main window with its
// menu rights and status bar, and one tick of the day counters (bills, receipts and
// purchases of the day, each a range of its date's index). Beside it, the bare engine
// opening the same database and running the same reads in the same order; the ratio of
// the database work (bare over ours) is the result, at least 0.5.

#include "bench/BenchSupport.h"
#include "bench/StartUpSupport.h"
#include "platform/ui/Messages.h"
#include "programs/pharmacy/PharmaForms.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "programs/pharmacy/shell/frmLoginPHARMA.h"
#include "programs/pharmacy/shell/frmMainPHARMA.h"
#include "runtime/Application.h"
#include "runtime/CommandLine.h"
#include "runtime/LoginContext.h"
#include "runtime/Password.h"
#include "runtime/ProgramMenu.h"
#include "runtime/SignIn.h"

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
#include <memory>

using namespace tervian;

namespace {

constexpr int Bills = 120000;
constexpr int Receipts = 15000;
constexpr int Purchases = 6000;
constexpr int Rounds = 20;
constexpr double RatioGoal = 0.5;
const QString WorkingDate = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

QTemporaryDir& home() {
    static QTemporaryDir dir;
    return dir;
}

QString databaseFile() { return QDir(home().path()).filePath("data/tervian.db"); }

void freshContext() {
    runtime::resetLoginContext();
    pharma::resetPharmaContext();
    pharma::pharmaContext().StandaloneMode = true;
}

// Builds the database once: a counter clerk with module 4, her menu rights, and a year of
// bills, receipts and purchases ending today.
void prepare() {
    bench::useSqliteProgramFolder(home().path());
    pharma::Open_Connection();
    db::Database& db = runtime::dbConn();
    db.exec("INSERT INTO Gen_Year (Yearcode, Companycode, Activeflag) VALUES (1, 1, 1)");
    db.exec("INSERT INTO Pharma_Company (Companycode, Companyname) VALUES (1, 'City Pharmacy')");
    db.exec("BEGIN");
    const char* const items[] = {"mnuMaster", "mnuSales", "mnuPurchase", "mnuStock", "mnuReports"};
    bench::addStartUpClerk(db, QStringLiteral("Counter"), {4}, items, [](int) { return 4; });
    const QDateTime first(QDate::currentDate().addDays(-364), QTime(9, 0));
    for (int n = 1; n <= Bills; ++n)
        db.exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Billdate, Active) VALUES (1, 1, ?, ?, 1)",
                {n, first.addDays(n % 365).addSecs(n % 36000)});
    for (int n = 1; n <= Receipts; ++n)
        db.exec("INSERT INTO Phtr_ReceiptMaster (Companycode, Yearcode, Receiptno, Receiptdt) VALUES (1, 1, ?, ?)",
                {n, first.date().addDays(n % 365)});
    for (int n = 1; n <= Purchases; ++n)
        db.exec("INSERT INTO Phtr_PurchaseMaster (Companycode, Yearcode, Purchaseno, Entrydate) VALUES (1, 1, ?, ?)",
                {n, first.date().addDays(n % 365)});
    db.exec("COMMIT");
    db.exec("ANALYZE");
    runtime::resetLoginContext();
}

// The launcher's tickets for the rounds, issued before the clock starts: issuing is the
// launcher's work, not the program's.
QStringList issueTickets(int rounds) {
    QStringList tickets;
    for (int round = 0; round < rounds; ++round)
        tickets << runtime::issueSignInTicket({5, 1, 0, WorkingDate, QStringLiteral("Counter")}, 4);
    return tickets;
}

bool handOver(const QString& ticket) {
    if (runtime::acceptHandOver(QStringLiteral("5 1 0 ") + WorkingDate + QStringLiteral(" Counter"), ticket,
                                pharma::pharmaSignIn())) {
        pharma::Set_CreatedByText();
        return true;
    }
    std::fprintf(stderr, "the hand-over was refused\n");
    return false;
}

// One start on the hand-over: set-up, hand-over, main window with its load, one tick of
// the counters; shown and painted when asked. Milliseconds per round.
double startUpToMainWindow(bool shown) {
    pharma::Open_Connection();
    const QStringList tickets = issueTickets(Rounds);
    QElapsedTimer clock;
    clock.start();
    for (const QString& ticket : tickets) {
        freshContext();
        pharma::Open_Connection();
        if (!handOver(ticket))
            return -1;
        auto* window = new pharma::frmMainPHARMA;
        runtime::loginContext().MainWindow = window;
        if (shown) {
            window->show();
            QApplication::processEvents();
        }
        window->gfnDataCount();
        delete window;
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6 / Rounds;
    freshContext();
    return ms;
}

// The database work of the same start through the suite's layers, on a window built once
// before the clock: set-up, hand-over, menu rights, company, the counters' tick.
double startUpDatabaseWork() {
    pharma::Open_Connection();
    const QStringList tickets = issueTickets(Rounds);
    runtime::loginContext().UserCode = 5;
    auto window = std::make_unique<pharma::frmMainPHARMA>();
    QElapsedTimer clock;
    clock.start();
    for (const QString& ticket : tickets) {
        freshContext();
        pharma::Open_Connection();
        if (!handOver(ticket))
            return -1;
        window->shell().applyMenuRights();
        runtime::dbConn().scalar(QStringLiteral("SELECT Companyname FROM Pharma_Company ORDER BY Companycode"));
        window->gfnDataCount();
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6 / Rounds;
    window.reset();
    freshContext();
    return ms;
}

// The same statements on the bare engine, in the same order: the schema check, the
// catalogue, the year and the two options, the ticket taken and the user, the menu
// rights, the company and the three counts.
double bareEngineSameWork() {
    pharma::Open_Connection();
    const QStringList tickets = issueTickets(Rounds);
    runtime::resetLoginContext();
    return bench::bareStartUps(databaseFile(), tickets, [&](const bench::BareRun& run, const QString& ticket) {
        const QDate day = QDate::currentDate();
        const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
        run("SELECT m.name, c.name FROM sqlite_master m, pragma_table_info(m.name) c WHERE m.type = 'table'");
        run("SELECT Yearcode FROM Gen_Year WHERE Companycode = ? AND Activeflag = 1", {1});
        for (const char* option : {"FOCUSIN", "DISCOUNT"})
            run("SELECT Propertyvalue FROM Phma_property WHERE UPPER(Propertyname) = ? ORDER BY Propertyname",
                {QString::fromLatin1(option)});
        run("SELECT COUNT(*) FROM Adm_user WHERE Usercode = ? AND Activeflag = 1", {5});
        run("SELECT COUNT(*) FROM Adm_UserModule WHERE UserCode = ? AND ModuleCode = ? AND Activeflag = 1", {5, 4});
        run("UPDATE Adm_SignInTicket SET UsedAt = ? WHERE TicketHash = ? AND UsedAt IS NULL", {now, ticket});
        run("SELECT Username, Loginname, Usertype FROM Adm_user WHERE Usercode = ? AND Activeflag = 1", {5});
        run("SELECT m.MenuName, u.MenuVisible, u.MenuEnabled FROM MENUSMASTER m INNER JOIN USERMENURIGHTS u "
            "ON m.MenuCode = u.MenuCode WHERE u.UserCode = ? AND m.ModuleCode = ? ORDER BY m.menuOrder, m.MenuCode",
            {5, 4});
        run("SELECT Companyname FROM Pharma_Company ORDER BY Companycode");
        run("SELECT COUNT(*) FROM Phtr_Sales WHERE BillDate >= ? AND BillDate < ?", {day, day.addDays(1)});
        run("SELECT COUNT(*) FROM Phtr_ReceiptMaster WHERE Receiptdt >= ? AND Receiptdt < ?", {day, day.addDays(1)});
        run("SELECT COUNT(*) FROM Phtr_PurchaseMaster WHERE EntryDate >= ? AND EntryDate < ?",
            {day, day.addDays(1)});
    });
}

// The counters read the day's rows through their indexes, not the year.
bool countsUseTheirIndexes() {
    pharma::Open_Connection();
    db::Database& db = runtime::dbConn();
    bool all = true;
    for (const auto& [table, column, index] :
         {std::tuple{"Phtr_Sales", "BillDate", "ix_phtr_sales_billdate"},
          std::tuple{"Phtr_ReceiptMaster", "Receiptdt", "ix_phtr_receiptmaster_date"},
          std::tuple{"Phtr_PurchaseMaster", "EntryDate", "ix_phtr_purchasemaster_entrydate"}}) {
        QSqlQuery plan = db.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT COUNT(*) FROM %1 WHERE %2 >= ? AND %2 < ?")
                                     .arg(QString::fromLatin1(table), QString::fromLatin1(column)),
                                 {QDate::currentDate(), QDate::currentDate().addDays(1)});
        QString text;
        while (plan.next())
            text += plan.value(3).toString();
        all = all && text.contains(QString::fromLatin1(index));
    }
    runtime::resetLoginContext();
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tervian::runtime::Application app(argc, argv);
    prepare();
    pharma::registerPharmacyForms();
    startUpToMainWindow(true);  // once to warm the caches of both
    bareEngineSameWork();
    // Each figure is the best of three runs, taken in turn, so that a busy moment of the
    // machine weighs on neither side alone.
    double shown = 1e9, built = 1e9, work = 1e9, bare = 1e9;
    for (int run = 0; run < 3; ++run) {
        shown = std::min(shown, startUpToMainWindow(true));
        built = std::min(built, startUpToMainWindow(false));
        work = std::min(work, startUpDatabaseWork());
        bare = std::min(bare, bareEngineSameWork());
    }
    if (shown < 0 || built < 0 || work < 0)
        return 1;
    std::printf("TervianPharma start-up to its main window, shown:  %6.2f ms\n", shown);
    std::printf("the same, the window built but not painted:        %6.2f ms\n", built);
    std::printf("its database work through the suite's layers:      %6.2f ms\n", work);
    std::printf("bare engine, the same statements:                  %6.2f ms\n", bare);
    bench::Results results;
    results.require(QStringLiteral("startup.pharma.sqlite.counts_indexed"), countsUseTheirIndexes());
    results.check(QStringLiteral("startup.pharma.sqlite.database_work_ratio"), bare / work, "ratio", ">=", RatioGoal);
    return results.exitCode();
}
