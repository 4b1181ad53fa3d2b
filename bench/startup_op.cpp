// Start-up of the out-patient program to its main window, on a database holding a busy
// hospital's 100,000 patients and their visits: the set-up, the SMS settings, the
// launcher's hand-over with its ticket, the main window with its menu rights, status bar
// and a first refresh of the day counters. Beside it, the bare engine opening the same
// database and running the same reads. The target is under half a second.

#include "platform/ui/Messages.h"
#include "programs/op/frmMainOP.h"
#include "runtime/CommandLine.h"
#include "runtime/DayCounts.h"
#include "runtime/LoginContext.h"
#include "runtime/Password.h"
#include "runtime/StartUp.h"
#include "shared/printing/SmsSettings.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tervian;

namespace {

constexpr int Patients = 100000;

QTemporaryDir& home() {
    static QTemporaryDir dir;
    return dir;
}

QString databaseFile() { return QDir(home().path()).filePath("data/tervian.db"); }

// Builds the database once: users, menu rights, and the patients' visits over two years.
void prepare() {
    qputenv("TERVIAN_HOME", home().path().toUtf8());
    QFile ini(QDir(home().path()).filePath("dbconfig.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[Default]\nPROVIDER=sqlite\nDATABASE=tervian.db\n");
    ini.close();
    // No message box may wait for a person here.
    ui::Messages::useStandardError();
    runtime::Open_Connection();
    db::Database& db = runtime::dbConn();
    db.exec("INSERT INTO Gen_Year (Yearcode, Companycode, Activeflag) VALUES (1, 1, 1)");
    db.exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
    db.exec("BEGIN");
    db.exec("INSERT INTO Adm_user (Usercode, Username, Loginname, Password, Usertype, Activeflag) "
            "VALUES (5, 'Clerk', 'clerk', ?, 1, 1)",
            {runtime::Encode_Password("pass5")});
    db.exec("INSERT INTO Adm_UserModule (UserCode, ModuleCode, Activeflag) VALUES (5, 3, 1)");
    for (int code = 1; code <= 40; ++code) {
        db.exec("INSERT INTO MENUSMASTER (MenuCode, MenuName, ModuleCode, menuOrder) VALUES (?, ?, 3, ?)",
                {code, code % 2 ? QString("mnuOPBilling") : QString("mnuStateMaster"), code});
        db.exec("INSERT INTO USERMENURIGHTS (UserCode, MenuCode, MenuVisible, MenuEnabled) VALUES (5, ?, 1, 1)",
                {code});
    }
    const bool patients = db.hasTable("Gen_Patient") && db.hasColumn("Gen_Patient", "Patientcode");
    const QDate first(2025, 1, 1);
    for (int n = 1; n <= Patients; ++n) {
        if (patients)
            db.exec("INSERT INTO Gen_Patient (Patientcode) VALUES (?)", {n});
        db.exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Shiftdate, IsFollowup) "
                "VALUES (1, 1, ?, ?, ?, ?)",
                {n, n, first.addDays(n % 730), n % 3 == 0 ? 1 : 0});
    }
    db.exec("COMMIT");
    runtime::resetLoginContext();
}

void StartUpToMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        runtime::resetLoginContext();
        runtime::Open_Connection();
        printing::SMSSetting();
        printing::SMSAutoManual();
        const QString ticket = runtime::issueSignInTicket({5, 1, 0, QStringLiteral("15/06/2025"), QStringLiteral("Clerk")}, 3);
        if (!runtime::Accept_CommandLine("5 1 0 15/06/2025 Clerk", 3, ticket))
            state.SkipWithError("the hand-over was refused");
        auto* window = new op::frmMainOP;
        runtime::loginContext().MainWindow = window;
        window->show();
        Show_DayCounts();
        QApplication::processEvents();
        delete window;
    }
    runtime::resetLoginContext();
}

void BareEngineSameReads(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("bare%1").arg(++round);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(databaseFile());
            db.open();
            QSqlQuery q(db);
            q.exec("PRAGMA journal_mode=WAL");
            const char* const reads[] = {
                "SELECT Version FROM SchemaVersion", "SELECT Yearcode FROM Gen_Year WHERE Activeflag = 1",
                "SELECT Propertyvalue FROM Phma_property", "SELECT COUNT(*) FROM Gen_RegConfig",
                "SELECT * FROM SMSSETTINGS", "SELECT SMSSettings, SMSRequired FROM SETTINGS",
                "SELECT COUNT(*) FROM Adm_user WHERE Usercode = 5 AND Activeflag = 1",
                "SELECT m.MenuName, u.MenuVisible, u.MenuEnabled FROM MENUSMASTER m JOIN USERMENURIGHTS u "
                "ON m.MenuCode = u.MenuCode WHERE u.UserCode = 5 AND m.ModuleCode = 3 ORDER BY m.menuOrder",
                "SELECT Companyname FROM Gen_Company",
                "SELECT COUNT(*) FROM Gtr_Registration WHERE Shiftdate = '2025-06-15' AND IsFollowup = 0",
                "SELECT COUNT(*) FROM Gtr_Registration WHERE Shiftdate = '2025-06-15' AND IsFollowup = 1",
                "SELECT COUNT(*) FROM IP_Admission WHERE Shiftdate = '2025-06-15'",
            };
            for (const char* sql : reads) {
                q.exec(sql);
                while (q.next())
                    benchmark::DoNotOptimize(q.value(0));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

}  // namespace

BENCHMARK(StartUpToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BareEngineSameReads)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
