// Start-up of the suite's programs, on a database holding a busy hospital's 100,000
// patients and their visits.
//
// Every program of the folder is started as a person starts it, ten times, up to its
// first window (TERVIAN_QUIT_AFTER_START): the time from the start of the process until
// that window is shown, and the process's peak memory then. Beside them the same for a
// bare Qt dialog started from this benchmark. Goal: under 50 ms and under 40 MiB for
// every program.
//
// Then, inside this process, the out-patient program's own start-up work to its main
// window (set-up, SMS settings, the launcher's hand-over, the main window with its
// menu rights and counters) beside the bare engine opening the same database and
// running the same reads.

#include "platform/ui/Messages.h"
#include "programs/op/frmMainOP.h"
#include "runtime/Application.h"
#include "runtime/CommandLine.h"
#include "runtime/DayCounts.h"
#include "runtime/LoginContext.h"
#include "runtime/Password.h"
#include "runtime/StartUp.h"
#include "shared/printing/SmsSettings.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

using namespace tervian;

namespace {

constexpr int Patients = 100000;
constexpr int Rounds = 10;
constexpr double FirstWindowGoalMs = 50;
constexpr double PeakMemoryGoalMiB = 40;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? std::numeric_limits<double>::quiet_NaN() : values[values.size() / 2];
}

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

// Milliseconds per start, in this process.
double startUpToMainWindow() {
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < Rounds; ++round) {
        runtime::resetLoginContext();
        runtime::Open_Connection();
        printing::SMSSetting();
        printing::SMSAutoManual();
        const QString ticket = runtime::issueSignInTicket({5, 1, 0, QStringLiteral("15/06/2025"), QStringLiteral("Clerk")}, 3);
        if (!runtime::Accept_CommandLine("5 1 0 15/06/2025 Clerk", 3, ticket)) {
            std::fprintf(stderr, "the hand-over was refused\n");
            return -1;
        }
        auto* window = new op::frmMainOP;
        runtime::loginContext().MainWindow = window;
        window->show();
        Show_DayCounts();
        QApplication::processEvents();
        delete window;
    }
    const double ms = clock.nsecsElapsed() / 1e6 / Rounds;
    runtime::resetLoginContext();
    return ms;
}

double bareEngineSameReads() {
    int round = 0;
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; n < Rounds; ++n) {
        const QString name = QStringLiteral("bare%1").arg(++round);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(databaseFile());
            db.open();
            QSqlQuery q(db);
            q.exec("PRAGMA journal_mode=WAL");
            q.exec("PRAGMA synchronous=FULL");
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
                    q.value(0);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    return clock.nsecsElapsed() / 1e6 / Rounds;
}

struct FirstWindow {
    double ms = -1;
    double peakMiB = -1;
    QString window;
};

// The peak memory of a running process, from the kernel's high-water mark.
double peakMiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Starts a program and waits for it to name its first window: the time since the start
// and the memory it holds at that moment.
FirstWindow startOnce(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TERVIAN_HOME"), home().path());
    env.insert(QStringLiteral("TERVIAN_QUIT_AFTER_START"), QStringLiteral("1"));
    env.insert(QStringLiteral("TERVIAN_MESSAGES"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    FirstWindow shown;
    QByteArray said;
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    process.setReadChannel(QProcess::StandardError);
    while (process.waitForReadyRead(10000) || process.state() == QProcess::Running) {
        said += process.readAllStandardError();
        const qsizetype at = said.indexOf("shown: ");
        if (at >= 0 && said.indexOf('\n', at) > at) {
            shown.ms = clock.nsecsElapsed() / 1e6;
            shown.peakMiB = peakMiB(process.processId());
            shown.window = QString::fromUtf8(said.mid(at + 7, said.indexOf('\n', at) - at - 7));
            break;
        }
        if (clock.elapsed() > 20000)
            break;
    }
    process.waitForFinished(10000);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    return shown;
}

// A program's figures that could not be measured: misses, as a goal left unmeasured is.
void unmeasured(const QString& name) {
    std::printf("RESULT startup.%s.first_window_ms - ms goal <%.0f MISS\n", qPrintable(name.toLower()),
                FirstWindowGoalMs);
    std::printf("RESULT startup.%s.peak_memory_mib - MiB goal <%.0f MISS\n", qPrintable(name.toLower()),
                PeakMemoryGoalMiB);
    std::fflush(stdout);
}

// The median of the program's starts; false when it missed a goal or never showed a window.
bool measureProgram(const QString& name, const QString& program, const QStringList& arguments, bool checked) {
    std::vector<double> ms, mib;
    QString window;
    startOnce(program, arguments);  // once for the page cache
    for (int round = 0; round < Rounds; ++round) {
        const FirstWindow w = startOnce(program, arguments);
        if (w.ms < 0) {
            std::printf("%-16s showed no window\n", qPrintable(name));
            unmeasured(name);
            return false;
        }
        ms.push_back(w.ms);
        mib.push_back(w.peakMiB);
        window = w.window;
    }
    const double time = median(ms), memory = median(mib);
    const bool fast = time < FirstWindowGoalMs, small = memory < PeakMemoryGoalMiB;
    std::printf("%-16s first window %-22s %6.1f ms  peak %5.1f MiB\n", qPrintable(name), qPrintable(window), time,
                memory);
    if (!checked)
        return true;
    std::printf("RESULT startup.%s.first_window_ms %.1f ms goal <%.0f %s\n", qPrintable(name.toLower()), time,
                FirstWindowGoalMs, fast ? "PASS" : "MISS");
    std::printf("RESULT startup.%s.peak_memory_mib %.1f MiB goal <%.0f %s\n", qPrintable(name.toLower()), memory,
                PeakMemoryGoalMiB, small ? "PASS" : "MISS");
    std::fflush(stdout);
    // The smoke run of ./test times a loaded machine: a window shown is what it asks.
    return (fast && small) || qEnvironmentVariableIsSet("TERVIAN_BENCH_SMOKE");
}

// The programs a person starts, as the build names them.
const char* const Programs[] = {"TervianGateway", "TervianOP", "TervianIP", "TervianPharma",
                                "TervianLab",     "Pathlex",   "TervianIns", "TervianSetup"};

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "--bare-dialog") == 0) {
        // The bare side of the start: a Qt dialog shown, from this benchmark's own process.
        tervian::runtime::Application app(argc, argv);
        QDialog dialog;
        dialog.setObjectName(QStringLiteral("BareDialog"));
        dialog.show();
        QApplication::processEvents();
        std::fprintf(stderr, "shown: BareDialog\n");
        std::fflush(stderr);
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bool ok = true;
    {
        tervian::runtime::Application app(argc, argv);
        prepare();
        const double ours = startUpToMainWindow();
        const double bare = bareEngineSameReads();
        if (ours < 0)
            return 1;
        std::printf("TervianOP's start-up work in this process: %.2f ms; bare engine, the same reads: %.2f ms\n", ours,
                    bare);
        std::fflush(stdout);
        runtime::loginContext().DbConn.reset();

        const QString folder = QCoreApplication::applicationDirPath();
        measureProgram(QStringLiteral("bare-dialog"), QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--bare-dialog")}, false);
        for (const char* name : Programs) {
            const QString program = QDir(folder).filePath(QString::fromLatin1(name));
            if (!QFileInfo(program).isExecutable()) {
                // A program missing from the folder is a goal left unmeasured: a miss.
                std::printf("%-16s not built\n", name);
                unmeasured(QString::fromLatin1(name));
                ok = false;
                continue;
            }
            ok = measureProgram(QString::fromLatin1(name), program, {}, true) && ok;
        }
    }
    return ok ? 0 : 1;
}
