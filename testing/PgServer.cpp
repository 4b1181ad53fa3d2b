/*
 * Makes a PostgreSQL server of the test's own in a temporary folder and starts, stops and crashes
 * it there. Its programs run through one helper that switches to the postgres account under root,
 * and its SQL goes through connections made for a single call, so nothing is left broken by a
 * restart. A mutex guards whether the server is running and is held throughout a start or stop.
 * The last part makes a fresh database on this server and puts the program on it through a relay,
 * while the test can look at it directly.
 */
#include "testing/PgServer.h"

#include "platform/db/Database.h"
#include "runtime/LoginContext.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QVersionNumber>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <csignal>
#include <sys/socket.h>
#include <stdexcept>
#include <unistd.h>

namespace tervian::testing {

namespace {

// The newest installed server's programs, empty when none is.
QString serverPrograms() {
    // Versions are compared as numbers, so 16 wins over 9.6, which would sort after it as text.
    // Both pg_ctl and initdb must be there, so a folder holding only client programs is passed
    // over.
    QString best;
    QVersionNumber newest;
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    for (const QString& version : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString bin = versions.filePath(version + QStringLiteral("/bin"));
        const QVersionNumber number = QVersionNumber::fromString(version);
        if (QFileInfo::exists(bin + QStringLiteral("/pg_ctl")) && QFileInfo::exists(bin + QStringLiteral("/initdb"))
            && (best.isEmpty() || number > newest)) {
            best = bin;
            newest = number;
        }
    }
    return best;
}

// The server refuses to run as root: there its files belong to the system's postgres user.
bool asRoot() { return ::geteuid() == 0; }

// A port of 127.0.0.1 that no one listens on now.
quint16 freePort() {
    // Binding to port 0 makes the system choose a free port, which getsockname then reads. The
    // socket is closed before returning so that the server can bind the port itself.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const bool found = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                       && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!found)
        throw std::runtime_error("no free port for the test's own server");
    return ntohs(address.sin_port);
}

}  // namespace

// Under root the postgres account is needed as well, because the constructor gives it the folder
// and runuser switches to it.
bool PgServer::installed() { return !serverPrograms().isEmpty() && (!asRoot() || ::getpwnam("postgres")); }

// Made at the first call and destroyed at the end of the process. If the constructor throws, the
// next call tries again.
PgServer& PgServer::shared() {
    static PgServer server;
    return server;
}

PgServer::PgServer() : bin_(serverPrograms()) {
    if (!installed())
        throw std::runtime_error("no PostgreSQL server is installed to make the test's own");
    QTemporaryDir made(QDir::temp().filePath(QStringLiteral("tervian-own-pg.XXXXXX")));
    if (!made.isValid())
        throw std::runtime_error("no folder for the test's own server");
    // `made` goes out of scope with this constructor and would take the folder with it.
    made.setAutoRemove(false);
    folder_ = made.path();
    if (asRoot()) {
        user_ = QStringLiteral("postgres");
        const passwd* owner = ::getpwnam("postgres");
        // initdb and the server run as postgres here and have to write into the folder.
        if (::chown(folder_.toLocal8Bit().constData(), owner->pw_uid, owner->pw_gid) != 0)
            throw std::runtime_error("the test's own server's folder cannot be given to postgres");
    } else {
        // This name is given to initdb as the superuser, and value() and the settings of each new
        // database log in with it.
        user_ = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
    }
    // Stopped and removed even when this process is killed before its end.
    QProcess::startDetached(
        QStringLiteral("bash"),
        {QStringLiteral("-c"),
         QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; %2 '%3/pg_ctl' -D '%4/data' -m immediate "
                        "stop >/dev/null 2>&1; rm -rf '%4'")
             .arg(QCoreApplication::applicationPid())
             .arg(asRoot() ? QStringLiteral("runuser -u postgres --") : QString(), bin_, folder_)});
    // The clean-up process above is already waiting, so the folder goes even if the test is killed
    // during initdb. With trust no password is needed, which is why the connections here set none,
    // and --no-sync saves flushing files that are thrown away anyway.
    if (runAsOwner(QStringLiteral("initdb"), {QStringLiteral("-D"), folder_ + QStringLiteral("/data"),
                                              QStringLiteral("-U"), user_, QStringLiteral("--auth=trust"),
                                              QStringLiteral("--locale=C"), QStringLiteral("--encoding=UTF8"),
                                              QStringLiteral("--no-sync")})
        != 0)
        throw std::runtime_error("initdb of the test's own server failed");
    // Chosen once and kept over every restart, so settings and relays made with it still lead to
    // the server after a crash.
    port_ = freePort();
    start();
}

PgServer::~PgServer() {
    // An immediate stop is enough, since the data is deleted next and needs no orderly shutdown.
    if (running())
        stop(Stop::Immediate);
    QDir(folder_).removeRecursively();
}

// Returns the program's exit code, or -1 when it could not be started, crashed or took more than
// 120 seconds. Its two output channels are merged so that the warning for a failure shows
// everything it wrote.
int PgServer::runAsOwner(const QString& program, const QStringList& arguments) const {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (asRoot())
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                                  bin_ + QLatin1Char('/') + program}
                          + arguments);
    else
        process.start(bin_ + QLatin1Char('/') + program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        return -1;
    }
    if (process.exitCode() != 0)
        qWarning("%s: %s", qPrintable(program), process.readAll().constData());
    return process.exitCode();
}

void PgServer::start() {
    // Held until pg_ctl returns, so a stop() or running() from another thread waits for the start
    // to finish. Starting a running server does nothing.
    std::lock_guard lock(mutex_);
    if (running_)
        return;
    // fsync off: the files are thrown away, and a stop -m immediate keeps every commit the
    // server answered (its log is written before the answer, flushed or not).
    const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c max_connections=60 "
                                           "-c fsync=off -c full_page_writes=off -c wal_writer_delay=10000 "
                                           "-c autovacuum=off")
                                .arg(port_)
                                .arg(folder_);
    if (runAsOwner(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), folder_ + QStringLiteral("/data"),
                                              QStringLiteral("-l"), folder_ + QStringLiteral("/server.log"),
                                              QStringLiteral("-w"), QStringLiteral("-o"), options,
                                              QStringLiteral("start")})
        != 0)
        throw std::runtime_error("the test's own server did not start; see " + folder_.toStdString() + "/server.log");
    // Set only after pg_ctl has succeeded; a failed start throws above and leaves it false.
    running_ = true;
}

void PgServer::stop(Stop how) {
    std::lock_guard lock(mutex_);
    if (!running_)
        return;
    // A fast stop rolls open transactions back and shuts down in order. An immediate one skips
    // that, so the next start has to recover from the log, as after a crash.
    runAsOwner(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), folder_ + QStringLiteral("/data"), QStringLiteral("-w"), QStringLiteral("-m"),
                how == Stop::Immediate ? QStringLiteral("immediate") : QStringLiteral("fast"), QStringLiteral("stop")});
    running_ = false;
}

void PgServer::crash(Crash how) {
    // start() waits for the server to accept connections (pg_ctl -w), so this way needs no waiting
    // of its own.
    if (how == Crash::Immediate) {
        stop(Stop::Immediate);
        start();
        return;
    }
    // The server process of a connection of the test's own, killed as the system's memory
    // killer kills one while the connection stays open.
    const QString name = QStringLiteral("tervian-own-server-%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
    // The main server process survives this kind of crash: it ends its other processes and
    // recovers by itself. That is why running_ stays true and start() is not called.
    bool killed = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port_);
        db.setUserName(user_);
        db.setDatabaseName(QStringLiteral("postgres"));
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("SELECT pg_backend_pid()")) && query.next())
            killed = ::kill(pid_t(query.value(0).toLongLong()), SIGKILL) == 0;
        // The query lets go of the connection before it is closed, and the block ends before
        // removeDatabase, which expects that nothing uses the connection any more.
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!killed)
        throw std::runtime_error("no server process to kill");
    waitUntilTakingConnections();
}

// Crashes the server under a save still open in `database`, then makes other saves until one gets
// the transaction id the cut save had. True means the id was given out again. The save has to be
// open on the server when this is called, as it is in a step run by PgRelay::beforeCommit().
bool PgServer::crashUnderOpenSave(const QString& database, Crash how, const std::function<QString(int)>& otherSave) {
    // A transaction gets an id only once it writes, so connections that merely read are not found.
    // This query's own connection is left out by its pid.
    const QString cut = value(database, QStringLiteral("SELECT backend_xid::text FROM pg_stat_activity WHERE datname = "
                                                       "current_database() AND backend_xid IS NOT NULL AND pid <> "
                                                       "pg_backend_pid()"))
                            .toString();
    crash(how);
    // With no writing transaction found there is no id to wait for; the crash has been made all
    // the same.
    if (cut.isEmpty())
        return false;
    for (int i = 0; i < 50; ++i) {
        // otherSave(i) must return one data-changing statement that can take RETURNING at its end.
        // "INSERT INTO t VALUES (1)" becomes the body of `w`, and the outer SELECT reports the id
        // of the transaction that ran it. If it changes no row, the id comes back empty, which
        // counts as 0 below, and the next save is tried.
        const QString id =
            value(database, QStringLiteral("WITH w AS (%1 RETURNING 1) SELECT pg_current_xact_id()::text FROM w")
                                .arg(otherSave(i)))
                .toString();
        if (id == cut)
            return true;
        // Ids only rise, so once past the cut one it cannot come any more. With 750 cut, 748 and
        // 749 go on, 750 returns true and 751 returns false.
        if (id.toLongLong() > cut.toLongLong())
            return false;
    }
    return false;
}

void PgServer::waitUntilTakingConnections() {
    // The server first ends its other processes and recovers; a connection made before
    // that is refused or ended.
    QThread::msleep(300);
    // Up to 300 tries with 100 ms between them, so about 30 seconds of waiting besides the time
    // the connections take.
    for (int tries = 0; tries < 300; ++tries) {
        try {
            // value() throws while connections are refused or cut off, which here only means that
            // the server is not ready yet.
            if (value(QStringLiteral("postgres"), QStringLiteral("SELECT 1")).toInt() == 1)
                return;
        } catch (const std::exception&) {
        }
        QThread::msleep(100);
    }
    throw std::runtime_error("the test's own server did not recover from its crash");
}

// Returns the first column of the first row, or an invalid QVariant when there is none. The random
// name keeps calls from different threads from sharing a connection.
QVariant PgServer::value(const QString& database, const QString& sql) {
    const QString name = QStringLiteral("tervian-own-server-%1").arg(QRandomGenerator::global()->generate64(), 0, 16);
    QString failure;
    QVariant answer;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port_);
        db.setUserName(user_);
        db.setDatabaseName(database);
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            // Lives in the inner block so that it is gone before the connection is closed and
            // removed.
            QSqlQuery query(db);
            if (!query.exec(sql))
                failure = query.lastError().text();
            else if (query.next())
                answer = query.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Thrown only after the connection has been removed, so a failing statement leaves no named
    // connection registered.
    if (!failure.isEmpty())
        throw std::runtime_error(sql.toStdString() + ": " + failure.toStdString());
    return answer;
}

bool PgServer::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void PgServer::onMaintenance(const QString& sql) {
    // A connection of its own each time: one kept would be gone after a stop.
    value(QStringLiteral("postgres"), sql);
}

db::ConnectionSettings PgServer::createDatabase(const QString& programFolder) {
    // The process id and a random number keep names of parallel test runs apart. The name has only
    // lower-case letters, digits and underscores, so it can stand unquoted in the SQL.
    const QString name = QStringLiteral("tvo_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate64(), 0, 16);
    // template0 is the untouched template, so nothing added to template1 gets into the test's
    // database.
    onMaintenance(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(name));
    db::ConnectionSettings settings;
    settings.engine = db::Engine::Postgres;
    settings.server = QStringLiteral("127.0.0.1:%1").arg(port_);
    settings.database = name;
    settings.user = user_;
    settings.programFolder = programFolder;
    return settings;
}

void PgServer::dropDatabase(const QString& name) {
    // FORCE ends connections still open to the database, which would otherwise make the drop fail.
    // The name goes in unquoted, so it must be one that createDatabase() made.
    onMaintenance(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

OwnServerDbConn::OwnServerDbConn(PgServer& server, const db::ConnectionSettings& base)
    : server_(server), settings_(server.createDatabase(base.programFolder)), relay_(QStringLiteral("127.0.0.1"), server.port()) {
    // Done over a direct connection, so the relay neither counts the upgrade's COMMITs nor lets a
    // fault fall on them. The tables are in place before the program's connection opens.
    schema::upgrade(*look());
    auto program = std::make_unique<db::Database>(relay_.through(settings_));
    program->open();
    first_ = std::exchange(runtime::loginContext().DbConn, std::move(program));
}

OwnServerDbConn::~OwnServerDbConn() {
    // Put back first, which ends the relayed connection before its database is dropped.
    runtime::loginContext().DbConn = std::move(first_);
    try {
        // The test may have left the server stopped, and dropping needs it running; if it is
        // running, this does nothing. Exceptions are swallowed because one leaving a destructor
        // would end the process.
        server_.start();
        server_.dropDatabase(settings_.database);
    } catch (...) {
    }
}

// A new connection each time, owned by the caller and not passing through the relay, so a test can
// still look after a crash has ended earlier ones.
std::unique_ptr<db::Database> OwnServerDbConn::look() const {
    auto db = std::make_unique<db::Database>(settings_);
    db->open();
    return db;
}

}  // namespace tervian::testing
