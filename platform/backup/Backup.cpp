#include "platform/backup/Backup.h"

#include "platform/backup/BackupFile.h"
#include "platform/db/Database.h"
#include "platform/files/PrivateFile.h"

#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

namespace tervian::backup {

namespace {

using Kind = BackupError::Kind;

constexpr qint64 ReadPiece = 256 * 1024;

void tell(const Progress& progress, double done) {
    if (progress)
        progress(done);
}

// --- SQLite: the online backup of the engine, page by page ---------------------------

class SqliteFile {
public:
    SqliteFile(const QString& path, int flags) {
        const QByteArray name = QFile::encodeName(path);
        if (sqlite3_open_v2(name.constData(), &db_, flags, nullptr) != SQLITE_OK)
            throw BackupError(Kind::FileFailed, QStringLiteral("The database %1 cannot be opened: %2")
                                                    .arg(path, QString::fromUtf8(sqlite3_errmsg(db_))));
        sqlite3_busy_timeout(db_, 10000);
    }
    ~SqliteFile() { sqlite3_close(db_); }
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;
    sqlite3* handle() const { return db_; }
    QString lastError() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

private:
    sqlite3* db_ = nullptr;
};

// Copies every page of one database into another; the destination ends up identical.
void copyPages(const SqliteFile& source, const SqliteFile& destination, const Progress& progress, double from,
               double to) {
    sqlite3_backup* copy = sqlite3_backup_init(destination.handle(), "main", source.handle(), "main");
    if (!copy)
        throw BackupError(Kind::FileFailed, QStringLiteral("The database copy cannot start: %1")
                                                .arg(destination.lastError()));
    int rc = SQLITE_OK;
    int busyRounds = 0;
    for (;;) {
        rc = sqlite3_backup_step(copy, 512);
        const int total = sqlite3_backup_pagecount(copy);
        if (total > 0)
            tell(progress, from + (to - from) * double(total - sqlite3_backup_remaining(copy)) / total);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // Another program is writing: wait for it, but not for ever.
            if (++busyRounds > 600)
                break;
            sqlite3_sleep(100);
            continue;
        }
        if (rc != SQLITE_OK)
            break;
    }
    sqlite3_backup_finish(copy);
    if (rc != SQLITE_DONE)
        throw BackupError(Kind::FileFailed, QStringLiteral("The database copy failed: %1")
                                                .arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

void checkSqliteFile(const QString& path) {
    SqliteFile file(path, SQLITE_OPEN_READWRITE);
    sqlite3_stmt* statement = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(file.handle(), "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        ok = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) == "ok";
    sqlite3_finalize(statement);
    if (!ok)
        throw BackupError(Kind::Damaged, QStringLiteral("The backup file holds no usable database."));
}

qint64 userVersion(const SqliteFile& file) {
    sqlite3_stmt* statement = nullptr;
    qint64 version = 0;
    if (sqlite3_prepare_v2(file.handle(), "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

// The restored copy carries a mark one above the database it replaces, written before
// its pages are copied, so the change of content and of mark is one.
void raiseReplacementMark(const SqliteFile& copy, const QString& target) {
    qint64 current = 0;
    if (QFileInfo::exists(target))
        current = userVersion(SqliteFile(target, SQLITE_OPEN_READONLY));
    const QByteArray sql = "PRAGMA user_version = " + QByteArray::number(qint32(current + 1));
    if (sqlite3_exec(copy.handle(), sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw BackupError(Kind::FileFailed, QStringLiteral("The backup cannot be prepared: %1").arg(copy.lastError()));
}

QString sqliteTarget(const db::ConnectionSettings& settings) {
    const QString file = db::Database::resolveSqliteFile(settings);
    if (file.isEmpty())
        throw BackupError(Kind::FileFailed, QStringLiteral("No database is named in dbconfig.ini (DATABASE)."));
    return file;
}

// A plain copy of a database exists only while a backup or a restore works on it, in a
// folder of its own that only its owner can enter. The folder holds a lock for as long as
// its process lives, so one left behind by a killed process is known by its free lock
// and removed by the next start of any program (removeLeftoverCopies) or backup.
const QString WorkPrefix = QStringLiteral("tervian-work-");

class WorkFolder {
public:
    WorkFolder() : dir_(QDir(QDir::tempPath()).filePath(WorkPrefix + QStringLiteral("XXXXXX"))) {
        if (!dir_.isValid())
            throw BackupError(Kind::FileFailed, QStringLiteral("No temporary folder can be made for the backup."));
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray lock = QFile::encodeName(QDir(dir_.path()).filePath(QStringLiteral("lock")));
        lock_ = ::open(lock.constData(), O_CREAT | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lock_ < 0 || ::flock(lock_, LOCK_EX | LOCK_NB) != 0)
            throw BackupError(Kind::FileFailed, QStringLiteral("No temporary folder can be made for the backup."));
    }
    ~WorkFolder() {
        dir_.remove();
        if (lock_ >= 0)
            ::close(lock_);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    QString filePath(const QString& name) const { return QDir(dir_.path()).filePath(name); }

private:
    QTemporaryDir dir_;
    int lock_ = -1;
};

// --- PostgreSQL: its own dump and restore programs ------------------------------------

// The newest installed version's program, else one on the PATH.
QString postgresTool(const QString& name) {
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(found.begin(), found.end(), [&](const QString& a, const QString& b) { return numeric.compare(a, b) > 0; });
    for (const QString& version : found) {
        const QFileInfo tool(versions.filePath(version + QStringLiteral("/bin/") + name));
        if (tool.isFile() && tool.isExecutable())
            return tool.absoluteFilePath();
    }
    const QString onPath = QStandardPaths::findExecutable(name);
    if (onPath.isEmpty())
        throw BackupError(Kind::ToolFailed, QStringLiteral("The program %1 is not installed.").arg(name));
    return onPath;
}

QString conninfoValue(QString value) {
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// Host, port, database and user as one connection string: the names never become options.
QString conninfo(const db::ConnectionSettings& settings) {
    const db::ServerAddress address = db::serverAddress(settings.server);
    QString info = QStringLiteral("host=%1 port=%2 dbname=%3 connect_timeout=10")
                       .arg(conninfoValue(address.host), conninfoValue(QString::number(address.port)),
                            conninfoValue(settings.database.trimmed()));
    if (!settings.user.isEmpty())
        info += QStringLiteral(" user=") + conninfoValue(settings.user);
    return info;
}

// The child alone gets the password, in its environment, never on its command line.
void prepare(QProcess& process, const db::ConnectionSettings& settings) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"TERVIAN_ADMIN_PASSWORD", "PGPASSWORD", "PGSERVICE", "PGOPTIONS", "PGDATABASE", "PGHOST", "PGPORT", "PGUSER"})
        env.remove(QString::fromLatin1(name));
    if (!settings.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), settings.password);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
}

void start(QProcess& process, const QString& tool, const QStringList& arguments) {
    process.start(tool, arguments);
    if (!process.waitForStarted(30000))
        throw BackupError(Kind::ToolFailed,
                          QStringLiteral("%1 cannot be started: %2").arg(QFileInfo(tool).fileName(), process.errorString()));
}

void checkFinished(QProcess& process, const QString& tool, const QByteArray& errors) {
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw BackupError(Kind::ToolFailed, QStringLiteral("%1 failed: %2")
                                                .arg(QFileInfo(tool).fileName(),
                                                     QString::fromLocal8Bit(errors).trimmed()));
}

void stop(QProcess& process) {
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(10000);
    }
}

void dumpPostgres(const db::ConnectionSettings& settings, BackupWriter& writer, const Progress& progress) {
    const QString tool = postgresTool(QStringLiteral("pg_dump"));
    QProcess dump;
    prepare(dump, settings);
    start(dump, tool, {QStringLiteral("--format=custom"), QStringLiteral("--dbname=") + conninfo(settings)});
    QByteArray errors;
    try {
        for (;;) {
            dump.waitForReadyRead(200);
            writer.write(dump.readAllStandardOutput());
            errors += dump.readAllStandardError();
            tell(progress, -1);
            if (dump.state() == QProcess::NotRunning)
                break;
        }
        writer.write(dump.readAllStandardOutput());
        errors += dump.readAllStandardError();
    } catch (...) {
        stop(dump);
        throw;
    }
    checkFinished(dump, tool, errors);
}

// Empties the database's schema first, so tables that a later upgrade added do not outlive
// a restore of an older backup (their schema steps would then fail at the next start).
const QString DropEveryTable = QStringLiteral(
    "DO $$DECLARE r record; BEGIN "
    "FOR r IN SELECT tablename FROM pg_tables WHERE schemaname = current_schema() LOOP "
    "EXECUTE format('DROP TABLE IF EXISTS %I CASCADE', r.tablename); END LOOP; "
    "FOR r IN SELECT sequence_name FROM information_schema.sequences WHERE sequence_schema = current_schema() LOOP "
    "EXECUTE format('DROP SEQUENCE IF EXISTS %I CASCADE', r.sequence_name); END LOOP; "
    // The schema's own functions (unicode_upper) come back with the backup as well.
    "FOR r IN SELECT p.oid::regprocedure AS f FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
    "WHERE n.nspname = current_schema() "
    "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.objid = p.oid AND d.deptype = 'e') LOOP "
    "EXECUTE format('DROP FUNCTION IF EXISTS %s CASCADE', r.f); END LOOP; END$$");

// The mark a restore leaves in the database it fills, in the same transaction: once the
// tool has ended, the mark tells whether the database holds the backup, whatever the tool's
// own answer (lost with its connection as its COMMIT went, or the COMMIT lost before the
// server saw it).
const QString RestoreMarkTable = QStringLiteral("restoremark");

QString restoreMarkCommand(const QString& mark) {
    // The mark is a number of the program's own, written in hexadecimal digits. The
    // backup's statements leave the session without a schema to write in (its search path
    // emptied); the session's own is taken back first.
    return QStringLiteral("RESET search_path; CREATE TABLE IF NOT EXISTS %1 (Mark VARCHAR(40) NOT NULL); DELETE FROM %1; "
                          "INSERT INTO %1 (Mark) VALUES ('%2')")
        .arg(RestoreMarkTable, mark);
}

// Whether the database holds the restore that left this mark: asked once the restore's
// session has ended on the server (ended here, where the server still holds it, as its
// COMMIT may wait there unread). Throws OutcomeUnknown where the server cannot tell.
bool restoreStored(const db::ConnectionSettings& settings, const QString& session, const QString& mark) {
    try {
        db::Database db(settings);
        db.open();
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            QSqlQuery held = db.exec(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE application_name = ? "
                                                    "AND pid <> pg_backend_pid()"),
                                     {session});
            if (!held.next())
                break;
            if (waited.elapsed() > 10000)
                throw db::DbError(db::DbError::Kind::OutcomeUnknown, QStringLiteral("The restore's session goes on."));
            try {
                db.exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {held.value(0)});
            } catch (const db::DbError&) {
                // Not this user's to end: its end is waited for.
            }
            QThread::msleep(100);
        }
        if (!db.scalar(QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), {RestoreMarkTable}).toBool())
            return false;
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Mark = ?").arg(RestoreMarkTable), {mark}).toInt()
               > 0;
    } catch (const db::DbError&) {
        throw BackupError(Kind::OutcomeUnknown,
                          QStringLiteral("The connection to the database server was lost as the restore ended, and the "
                                         "server cannot be asked yet whether the database now holds the backup or is "
                                         "as it was. This program ends now: once the server can be reached, start it "
                                         "again and look at the latest documents to see which it holds."));
    }
}

void restorePostgres(const db::ConnectionSettings& settings, BackupReader& reader, const Progress& progress) {
    // The first piece proves the password before anything touches the database.
    QByteArray piece;
    bool more = reader.next(piece);
    // pg_restore turns the archive into statements; psql runs the emptying and all of them
    // as one transaction, so a restore that fails or is stopped leaves the database as it was.
    const QString extractTool = postgresTool(QStringLiteral("pg_restore"));
    const QString loadTool = postgresTool(QStringLiteral("psql"));
    QProcess extract;
    QProcess load;
    prepare(extract, settings);
    prepare(load, settings);
    // The restore's session is known on the server by a name of its own.
    const QString mark = QString::number(QRandomGenerator::global()->generate64(), 16);
    const QString session = QStringLiteral("Tervian restore ") + mark;
    QProcessEnvironment env = load.processEnvironment();
    env.insert(QStringLiteral("PGAPPNAME"), session);
    load.setProcessEnvironment(env);
    extract.setStandardOutputProcess(&load);
    start(load, loadTool,
          {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--single-transaction"),
           QStringLiteral("--set=ON_ERROR_STOP=1"), QStringLiteral("--command=") + DropEveryTable,
           QStringLiteral("--file=-"), QStringLiteral("--command=") + restoreMarkCommand(mark),
           QStringLiteral("--dbname=") + conninfo(settings)});
    start(extract, extractTool, {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--file=-")});
    QByteArray errors;
    try {
        while (more) {
            extract.write(piece);
            while (extract.bytesToWrite() > 4 * ReadPiece && extract.state() == QProcess::Running)
                extract.waitForBytesWritten(200);
            errors += extract.readAllStandardError() + load.readAllStandardError();
            tell(progress, -1);
            if (extract.state() != QProcess::Running || load.state() != QProcess::Running)
                break;
            more = reader.next(piece);
        }
        extract.closeWriteChannel();
        extract.waitForFinished(-1);
        load.waitForFinished(-1);
        errors += extract.readAllStandardError() + load.readAllStandardError();
    } catch (...) {
        stop(extract);
        stop(load);
        throw;
    }
    checkFinished(extract, extractTool, errors);
    try {
        checkFinished(load, loadTool, errors);
    } catch (const BackupError&) {
        // The tool's failure may be its connection's, after the server committed: the
        // database is asked which it holds.
        if (restoreStored(settings, session, mark))
            return;
        throw;
    }
}

QFile& openForReading(QFile& file) {
    if (!file.exists())
        throw BackupError(Kind::FileFailed, QStringLiteral("The backup file %1 does not exist.").arg(file.fileName()));
    if (!file.open(QIODevice::ReadOnly))
        throw BackupError(Kind::FileFailed,
                          QStringLiteral("The backup file %1 cannot be read: %2").arg(file.fileName(), file.errorString()));
    return file;
}

void checkEngine(const BackupReader& reader, db::Engine engine) {
    if (reader.engine() != engine)
        throw BackupError(Kind::WrongEngine, reader.engine() == db::Engine::Sqlite
                                                 ? QStringLiteral("The backup was taken from an SQLite database.")
                                                 : QStringLiteral("The backup was taken from a PostgreSQL database."));
}

}  // namespace

QString backupFolder(const QString& programFolder) { return QDir(programFolder).filePath(QStringLiteral("Backup")); }

QString backupFileName(const QString& databaseName, const QDateTime& when) {
    // An SQLite DATABASE may be a path: the backup is named after the file alone, so it
    // lands in the backup folder and not beside the database or in a missing subfolder.
    const QString name = QFileInfo(databaseName.trimmed()).fileName();
    return name + QLatin1Char('_') + when.toString(QStringLiteral("ddMMyyyyHHmmss")) + QStringLiteral(".Bak");
}

QString backupPassword(const db::Database& db) {
    const QString stored = db.scalar(QStringLiteral("SELECT BackupPassword FROM SETTINGS")).toString();
    const QString password = stored.trimmed().isEmpty() ? QStringLiteral("580") : stored;
    db::secrets::remember(password);
    return password;
}

void removeLeftoverCopies() {
    const QDir temp(QDir::tempPath());
    const uint me = ::getuid();
    for (const QFileInfo& entry : temp.entryInfoList({WorkPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden
                                                                                        | QDir::NoDotAndDotDot)) {
        if (entry.isSymLink() || entry.ownerId() != me)
            continue;
        const QByteArray lock = QFile::encodeName(QDir(entry.absoluteFilePath()).filePath(QStringLiteral("lock")));
        const int fd = ::open(lock.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        // A folder without its lock yet may be one that a backup is just making.
        if (fd < 0 && entry.lastModified().secsTo(QDateTime::currentDateTime()) < 60)
            continue;
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);  // its backup is still at work
            continue;
        }
        QDir(entry.absoluteFilePath()).removeRecursively();
        if (fd >= 0)
            ::close(fd);
    }
}

void backupDatabase(const db::ConnectionSettings& database, const QString& file, const QString& password,
                    const Progress& progress) {
    removeLeftoverCopies();
    tell(progress, 0);
    // A backup holds the whole database: readable by its owner only, like the database, and
    // written as every file of the suite is (files::WholeFile): never through a link nor in
    // a device's place, and put in place only when whole.
    files::WholeFile out(file);
    if (!out.openWhole())
        throw BackupError(Kind::FileFailed,
                          QStringLiteral("The backup file %1 cannot be written: %2").arg(file, out.errorString()));
    try {
        BackupWriter writer(out, password, database.engine);
        if (database.engine == db::Engine::Sqlite) {
            const WorkFolder folder;
            const QString copy = folder.filePath(QStringLiteral("copy.db"));
            {
                SqliteFile source(sqliteTarget(database), SQLITE_OPEN_READONLY);
                SqliteFile destination(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
                copyPages(source, destination, progress, 0.0, 0.6);
            }
            QFile plain(copy);
            if (!plain.open(QIODevice::ReadOnly))
                throw BackupError(Kind::FileFailed, QStringLiteral("The database copy cannot be read."));
            const qint64 size = qMax<qint64>(1, plain.size());
            while (!plain.atEnd()) {
                writer.write(plain.read(ReadPiece));
                tell(progress, 0.6 + 0.4 * double(plain.pos()) / double(size));
            }
        } else {
            dumpPostgres(database, writer, progress);
        }
        writer.finish();
        // What is still buffered is written here, where its failure keeps its reason
        // (commit() closes the file first and forgets why).
        if (!out.flush())
            throw BackupError(Kind::FileFailed, QStringLiteral("The backup file %1 cannot be written: %2")
                                                    .arg(file, writeFailure(out, file)));
    } catch (const BackupError& e) {
        const bool diskFull = writeFailure(out, file) == QLatin1String("the disk is full");
        out.cancelWriting();
        if (diskFull && e.kind() == Kind::FileFailed)
            throw BackupError(Kind::FileFailed,
                              QStringLiteral("The backup file %1 cannot be written: the disk is full").arg(file));
        throw;
    } catch (...) {
        out.cancelWriting();
        throw;
    }
    if (!out.commit())
        throw BackupError(Kind::FileFailed,
                          QStringLiteral("The backup file %1 cannot be written: %2").arg(file, out.errorString()));
    tell(progress, 1);
}

void checkBackupFile(const QString& file, const QString& password, db::Engine engine) {
    QFile in(file);
    BackupReader reader(openForReading(in), password);
    checkEngine(reader, engine);
    QByteArray piece;
    while (reader.next(piece)) {
    }
}

void restoreDatabase(const db::ConnectionSettings& database, const QString& file, const QString& password,
                     const Progress& progress) {
    removeLeftoverCopies();
    tell(progress, 0);
    QFile in(file);
    BackupReader reader(openForReading(in), password);
    checkEngine(reader, database.engine);
    if (database.engine == db::Engine::Postgres) {
        restorePostgres(database, reader, progress);
        tell(progress, 1);
        return;
    }
    // The whole file is decrypted and checked before the database is touched.
    const WorkFolder folder;
    const QString copy = folder.filePath(QStringLiteral("restore.db"));
    {
        QFile plain(copy);
        if (!plain.open(QIODevice::WriteOnly))
            throw BackupError(Kind::FileFailed, QStringLiteral("The backup cannot be unpacked."));
        const qint64 size = qMax<qint64>(1, in.size());
        QByteArray piece;
        while (reader.next(piece)) {
            if (plain.write(piece) != piece.size())
                throw BackupError(Kind::FileFailed, QStringLiteral("The backup cannot be unpacked."));
            tell(progress, 0.5 * double(in.pos()) / double(size));
        }
    }
    checkSqliteFile(copy);
    const QString target = sqliteTarget(database);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw BackupError(Kind::FileFailed, QStringLiteral("The database folder of %1 cannot be created.").arg(target));
    // The database file is replaced only where a file of one name stands, or nothing: a
    // link at its name (dangling, too) would have the restore write wherever it points.
    if (const QString why = files::replaceRefusal(target); !why.isEmpty())
        throw BackupError(Kind::FileFailed, QStringLiteral("The database %1 cannot be restored: %2").arg(target, why));
    SqliteFile source(copy, SQLITE_OPEN_READWRITE);
    raiseReplacementMark(source, target);
    if (!QFileInfo::exists(target)) {
        // A database restored where none was is the owner's alone, as a new one is; made
        // new at that name, never through a link put there meanwhile.
        const int fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              S_IRUSR | S_IWUSR);
        if (fd < 0)
            throw BackupError(Kind::FileFailed, QStringLiteral("The database %1 cannot be created: %2")
                                                    .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
        ::close(fd);
    }
    SqliteFile destination(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    copyPages(source, destination, progress, 0.5, 1.0);
    tell(progress, 1);
}

}  // namespace tervian::backup
