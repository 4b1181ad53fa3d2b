// Prepares the database named in dbconfig.ini for first use, and again after every
// upgrade: creates the tables, the first financial year, the titles, blood groups and
// print settings of a fresh database, the catalogue of the programs' windows and menu
// items and, when there is none, the administrator (user 1, "ADMIN"). The password comes
// from TERVIAN_ADMIN_PASSWORD or is asked on the terminal.

#include "platform/backup/Backup.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/FirstStart.h"
#include "runtime/IniFile.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "programs/firststart/FirstDay.h"
#include "schema/Schema.h"

#include <QApplication>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace tervian;

namespace {

QString askHidden(const char* prompt) {
    std::fprintf(stderr, "%s", prompt);
    std::fflush(stderr);
    termios old {};
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fprintf(stderr, "\n");
    }
    return QString::fromStdString(line);
}

QString choosePassword(const QString& given) {
    if (!given.isEmpty())
        return given;
    if (!isatty(STDIN_FILENO)) {
        std::fprintf(stderr, "No administrator exists yet. Set TERVIAN_ADMIN_PASSWORD or run this on a terminal.\n");
        return {};
    }
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString first = askHidden("Choose the password of the administrator (ADMIN): ");
        if (first.trimmed().isEmpty()) {
            std::fprintf(stderr, "The password must not be empty.\n");
            continue;
        }
        if (askHidden("Type it again: ") == first)
            return first;
        std::fprintf(stderr, "The two entries differ.\n");
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before anything else runs, used or not.
    const QString givenPassword = runtime::takeAdministratorPasswordFromEnvironment();
    // The windows are built, never shown, to read their captions for the catalogue.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tervian-firststart"));
    ui::Messages::useStandardError();
    runtime::LoginContext& ctx = runtime::loginContext();
    // The connection must close while the application object still exists.
    struct CloseConnection {
        ~CloseConnection() { runtime::loginContext().DbConn.reset(); }
    } closeConnection;
    try {
        backup::removeLeftoverCopies();
        runtime::Get_IniValue(QStringLiteral("dbconfig.ini"));
        ctx.DbConn = std::make_unique<db::Database>(runtime::connectionSettingsFromContext());
        ctx.DbConn->open();
        schema::upgrade(*ctx.DbConn);
        ctx.CompanyCode = 1;
        firststart::prepareDatabase();
        if (!runtime::hasAdministrator()) {
            const QString password = choosePassword(givenPassword);
            if (password.trimmed().isEmpty())
                return 2;
            runtime::createAdministrator(password);
            std::fprintf(stderr, "The administrator ADMIN was created.\n");
        }
    } catch (...) {
        const runtime::ErrorInfo error = runtime::ErrorInfo::current();
        std::fprintf(stderr, "The database cannot be prepared: %s\n", qPrintable(error.description));
        return 1;
    }
    return 0;
}
