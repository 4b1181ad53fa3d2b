/*
 * Runs one of the suite's programs as a child process and takes the name of its first window from
 * what it writes to standard error.
 */
#include "testing/ProgramRun.h"

#include "runtime/CommandLine.h"

#include <QDir>
#include <QProcess>

namespace tervian::testing {

QString firstWindowOf(const QString& program, const FreshDatabase& fresh, const QStringList& arguments,
                      const QString& ticket) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TERVIAN_HOME", fresh.programFolder());
    env.insert("TERVIAN_MESSAGES", "stderr");
    env.insert("TERVIAN_QUIT_AFTER_START", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The child starts from a copy of this process's environment, so a ticket already set there
    // has to be removed when none is given.
    if (ticket.isEmpty())
        env.remove(runtime::SignInTicketVariable);
    else
        env.insert(runtime::SignInTicketVariable, ticket);
    p.setProcessEnvironment(env);
    p.start(QDir(qEnvironmentVariable("TERVIAN_BIN")).filePath(program), arguments);
    if (!p.waitForFinished(60000))
        return QStringLiteral("did not finish");
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // The 7 characters skipped are the marker itself, so "shown: frmMain\n" gives "frmMain".
    const int at = err.indexOf(QStringLiteral("shown: "));
    return at < 0 ? QStringLiteral("nothing shown: ") + err : err.mid(at + 7).section(QLatin1Char('\n'), 0, 0).trimmed();
}

}  // namespace tervian::testing
