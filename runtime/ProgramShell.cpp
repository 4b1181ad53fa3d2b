#include "runtime/ProgramShell.h"

#include "platform/backup/Backup.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Application.h"
#include "runtime/CommandLine.h"
#include "runtime/Errors.h"
#include "runtime/FocusColour.h"
#include "runtime/InterfaceFont.h"
#include "runtime/LoginContext.h"
#include "runtime/MainWindowParts.h"
#include "runtime/StartUp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QSemaphore>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <thread>

#ifdef Q_OS_LINUX
#include <pthread.h>
#include <sched.h>
#endif

namespace tervian::runtime {

using ui::Messages;

ProgramState& programState() {
    static ProgramState state;
    return state;
}

QWidget* makeBasicMainWindow(const QString& title) {
    auto* window = new QMainWindow;
    window->setObjectName(QStringLiteral("MainWindow"));
    window->setWindowTitle(title);
    window->resize(900, 600);
    const LoginContext& ctx = loginContext();
    fngateShift(ctx.ShiftCode);
    window->statusBar()->addWidget(new QLabel(QStringLiteral("User: %1").arg(ctx.UserName)));
    window->statusBar()->addWidget(new QLabel(ctx.ShiftName));
    window->statusBar()->addWidget(new QLabel(QStringLiteral("Year: %1").arg(ctx.YearCode)));
    return window;
}

namespace {

// Work of a start that needs neither the database nor a window, done by a worker while
// the set-up opens the database. Qt fills its font database at the first text a window
// lays out (fontconfig reading its configuration and its caches, a third of a start): the
// first window finds it filled. The database serialises its own access, so a message of
// the set-up only waits for the worker. Then the plain database copies of a backup that
// was killed mid-way go (a look through the temporary folder), while the program goes on.
//
// The worker only helps while it runs on another processor than the set-up. A scheduler
// may keep a new thread on its creator's processor for tens of milliseconds (virtual
// machines that pack their threads do), the two then taking turns: the worker is kept
// off the processor the start runs on, wherever the program may use another.
class StartUpWork {
public:
    StartUpWork()
        : worker_([this] {
              QFontDatabase::families();
              fontsFilled_.release();
              backup::removeLeftoverCopies();
          }) {
        keepOffCurrentProcessor(worker_);
    }
    ~StartUpWork() { worker_.join(); }
    // Returns once the fonts are filled; the mark stays for a later call.
    void waitForFonts() {
        fontsFilled_.acquire();
        fontsFilled_.release();
    }

private:
    static void keepOffCurrentProcessor([[maybe_unused]] std::thread& thread) {
#ifdef Q_OS_LINUX
        const int current = sched_getcpu();
        cpu_set_t allowed;
        if (current < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0)
            return;
        CPU_CLR(current, &allowed);
        if (CPU_COUNT(&allowed) > 0)
            pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
#endif
    }

    QSemaphore fontsFilled_;
    std::thread worker_;
};

}  // namespace

void setUpApplication(const ProgramInfo& info) {
    QApplication::setApplicationName(info.name);
    // No display name: Qt would add it to every window caption and message title, and
    // the windows carry exactly their own captions.
    Messages::setProgramTitle(info.title);
}

int runProgram(int argc, char** argv, const ProgramInfo& info) {
    Application app(argc, argv);
    useInterfaceFont();
    StartUpWork startUpWork;
    // The connection must close while the application still exists.
    struct CloseConnection {
        ~CloseConnection() { loginContext().DbConn.reset(); }
    } closeConnection;
    setUpApplication(info);
    const bool quitAfterStart = qEnvironmentVariable("TERVIAN_QUIT_AFTER_START") == QLatin1String("1");
    // A run that leaves by itself has no one to answer a box: its messages are written.
    if (quitAfterStart || qEnvironmentVariable("TERVIAN_MESSAGES") == QLatin1String("stderr"))
        Messages::useStandardError();
    loginContext().ModuleCode = info.moduleCode;
    auto reportShown = [](const QWidget& window) {
        fprintf(stderr, "shown: %s\n", qPrintable(window.objectName()));
        fflush(stderr);
    };
    if (quitAfterStart)
        ui::Modal::setHandler([&](QDialog& dialog) {
            reportShown(dialog);
            return int(QDialog::Rejected);
        });

    // The splash shows once the set-up is done, as its load step runs the set-up first;
    // its time runs from its load.
    QElapsedTimer sinceStart;
    sinceStart.start();
    std::unique_ptr<QWidget> splash(info.splash ? info.splash() : nullptr);

    try {
        if (info.setUp)
            info.setUp();
        else
            Open_Connection();
    } catch (...) {
        const ErrorInfo error = ErrorInfo::current();
        Log_Error(splash ? splash->objectName() : QStringLiteral("frmSplash"), QStringLiteral("Form_Load"), error);
        Messages::show(QStringLiteral("The program cannot start:\r\n") + withoutSecrets(error.description), {},
                       Messages::Icon::Critical);
        return 1;
    }
    startUpWork.waitForFonts();
    if (splash) {
        splash->show();
        QApplication::processEvents();
    }
    installFocusColouring();
    if (info.afterConnection)
        info.afterConnection();

    const QString ticket = takeSignInTicketFromEnvironment();
    const QStringList args = QApplication::arguments().mid(1);
    const QString tail = args.join(QLatin1Char(' '));
    bool signedIn = false;
    if (!tail.trimmed().isEmpty()) {
        SignInConfig handOver = info.login;
        handOver.moduleCode = info.moduleCode;
        signedIn = acceptHandOver(tail, ticket, handOver);
    }
    if (!signedIn && info.signIn) {
        // The splash stays its time before the login replaces it, or until it is clicked.
        const qint64 wait = info.splashMilliseconds - sinceStart.elapsed();
        if (splash && wait > 0 && !quitAfterStart)
            waitOutSplash(*splash, int(wait));
        splash.reset();
        if (!info.signIn())
            return 0;
    }
    splash.reset();

    QWidget* window = info.mainWindow ? info.mainWindow() : makeBasicMainWindow(info.title);
    loginContext().MainWindow = window;
    window->show();
    if (quitAfterStart) {
        reportShown(*window);
        QTimer::singleShot(0, &app, &QApplication::quit);
    }
    const int code = app.exec();
    delete window;
    return code;
}

}  // namespace tervian::runtime
