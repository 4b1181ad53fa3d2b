#include "platform/db/Database.h"

#include <QAtomicInt>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tervian::db {

namespace {

QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("tervian-%1").arg(counter.fetchAndAddRelaxed(1));
}

constexpr int BusyTimeoutMs = 15000;
constexpr int ConnectTimeoutSeconds = 10;

}  // namespace

Database::Database(ConnectionSettings settings)
    : settings_(std::move(settings)), dialect_(settings_.engine), connectionName_(nextConnectionName()) {}

Database::~Database() {
    scalarStatements_.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase Database::handle() const { return QSqlDatabase::database(connectionName_, false); }

bool Database::isOpen() const {
    return QSqlDatabase::contains(connectionName_) && handle().isOpen();
}

void Database::close() {
    scalarStatements_.clear();
    if (QSqlDatabase::contains(connectionName_)) {
        QSqlDatabase db = handle();
        db.close();
    }
    transactionDepth_ = 0;
}

QString Database::resolveSqliteFile(const ConnectionSettings& settings) {
    const QString name = settings.database.trimmed();
    if (name.isEmpty())
        return {};
    if (QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    return QDir::cleanPath(QDir(settings.programFolder).filePath(QStringLiteral("data/") + name));
}

QString Database::sqliteFile() const {
    return settings_.engine == Engine::Sqlite ? resolveSqliteFile(settings_) : QString();
}

void Database::open() {
    if (isOpen())
        return;
    if (!QSqlDatabase::contains(connectionName_)) {
        const QString driver =
            settings_.engine == Engine::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
        if (!QSqlDatabase::isDriverAvailable(driver))
            throw DbError(DbError::Kind::OpenFailed,
                          QStringLiteral("The database driver %1 is not installed.").arg(driver));
        QSqlDatabase::addDatabase(driver, connectionName_);
    }
    QSqlDatabase db = handle();
    if (settings_.engine == Engine::Sqlite)
        openSqlite(db);
    else
        openPostgres(db);
}

namespace {

// A new database file is readable by its owner only; SQLite gives its WAL and
// shared-memory files the mode of the database file. An existing file keeps its mode
// (an administrator may have opened it to a group).
void createPrivately(const QString& file) {
    const QByteArray name = QFile::encodeName(file);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    else if (errno != EEXIST)
        throw DbError(DbError::Kind::OpenFailed, QStringLiteral("The database %1 cannot be created: %2")
                                                     .arg(file, QString::fromLocal8Bit(std::strerror(errno))));
}

}  // namespace

void Database::openSqlite(QSqlDatabase& db) {
    const QString file = resolveSqliteFile(settings_);
    if (file.isEmpty())
        throw DbError(DbError::Kind::OpenFailed, QStringLiteral("No database is named in dbconfig.ini (DATABASE)."));
    const QFileInfo info(file);
    QDir folder = info.absoluteDir();
    if (!folder.exists() && !QDir().mkpath(folder.absolutePath()))
        throw DbError(DbError::Kind::OpenFailed,
                      QStringLiteral("The database folder %1 cannot be created.").arg(folder.absolutePath()));
    // WAL needs to create files beside the database, so the folder must be writable too.
    if (!QFileInfo(folder.absolutePath()).isWritable() || (info.exists() && !info.isWritable()))
        throw DbError(DbError::Kind::OpenFailed,
                      QStringLiteral("The database %1 cannot be written: its folder or file is read-only.").arg(file));
    createPrivately(file);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!db.open())
        throw DbError(DbError::Kind::OpenFailed,
                      QStringLiteral("The database %1 cannot be opened: %2").arg(file, db.lastError().text()));
    try {
        Dialect::addFunctions(db);
        switchToWal();
        exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    } catch (const DbError& e) {
        db.close();
        throw DbError(DbError::Kind::OpenFailed,
                      QStringLiteral("The database %1 cannot be used: %2").arg(file, e.description()));
    }
}

void Database::switchToWal() const {
    // Turning a new file to WAL needs it alone for a moment, and SQLite does not wait for
    // that with the busy timeout: a second program opening the same new file at the same
    // time would fail its start. Wait here instead, as long as the busy timeout allows.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            return;
        } catch (const DbError& e) {
            if (e.kind() != DbError::Kind::Busy || waited.elapsed() > BusyTimeoutMs)
                throw;
        }
        QThread::msleep(20);
    }
}

void Database::openPostgres(QSqlDatabase& db) {
    const ServerAddress address = serverAddress(settings_.server);
    if (settings_.database.trimmed().isEmpty())
        throw DbError(DbError::Kind::OpenFailed, QStringLiteral("No database is named in dbconfig.ini (DATABASE)."));
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setDatabaseName(settings_.database.trimmed());
    db.setUserName(settings_.user);
    db.setPassword(settings_.password);
    db.setConnectOptions(
        QStringLiteral("connect_timeout=%1;application_name=Tervian").arg(ConnectTimeoutSeconds));
    if (!db.open()) {
        // The driver's text never holds the password; the settings are not repeated here.
        const QString reason = db.lastError().databaseText().trimmed().isEmpty() ? db.lastError().text()
                                                                                  : db.lastError().databaseText();
        throw DbError(DbError::Kind::OpenFailed,
                      QStringLiteral("The database server %1 cannot be reached: %2")
                          .arg(address.host + QLatin1Char(':') + QString::number(address.port), reason.trimmed()));
    }
    exec(QStringLiteral("SET client_min_messages TO WARNING"));
}

void Database::ensureOpen() const {
    if (!isOpen())
        throw DbError::notOpen();
}

namespace {

// The driver's own quoting of one value, as its prepared statements use it.
QString literal(const QSqlDriver* driver, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    QSqlField field(QString(), value.metaType());
    field.setValue(value);
    return driver->formatValue(field);
}

// Puts each value in place of its placeholder ("?" in order, or ":name"), skipping
// quoted texts, quoted names and comments. PostgreSQL statements then travel in one
// round trip instead of a server-side prepare, execute and deallocate.
QString inlineValues(const QSqlDriver* driver, const QString& sql, const QVariantList* positional,
                     const QVariantMap* named) {
    QString out;
    out.reserve(sql.size() + 32);
    int next = 0;
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = sql.indexOf(c, i + 1);
            const int stop = end < 0 ? n - 1 : end;
            out += QStringView(sql).mid(i, stop - i + 1);
            i = stop;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            const int stop = end < 0 ? n - 1 : end;
            out += QStringView(sql).mid(i, stop - i + 1);
            i = stop;
        } else if (c == QLatin1Char('?') && positional) {
            if (next >= positional->size())
                throw DbError(DbError::Kind::Other, QStringLiteral("A statement has more placeholders than values."));
            out += literal(driver, positional->at(next++));
        } else if (c == QLatin1Char(':') && named && i + 1 < n
                   && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))
                   && (i == 0 || sql.at(i - 1) != QLatin1Char(':'))) {
            int j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!named->contains(name))
                throw DbError(DbError::Kind::Other, QStringLiteral("No value for :%1.").arg(name));
            out += literal(driver, named->value(name));
            i = j - 1;
        } else {
            out += c;
        }
    }
    if (positional && next != positional->size())
        throw DbError(DbError::Kind::Other, QStringLiteral("A statement has fewer placeholders than values."));
    return out;
}

}  // namespace

QSqlQuery Database::run(const QString& sql, const QVariantList* positional, const QVariantMap* named) const {
    ensureOpen();
    QSqlQuery query(handle());
    query.setForwardOnly(true);
    const bool hasValues = (positional && !positional->isEmpty()) || (named && !named->isEmpty());
    if (settings_.engine == Engine::Postgres || !hasValues) {
        const QString text = hasValues ? inlineValues(handle().driver(), sql, positional, named) : sql;
        if (!query.exec(text))
            throw DbError::fromSql(query.lastError());
        return query;
    }
    if (!query.prepare(sql))
        throw DbError::fromSql(query.lastError());
    if (positional)
        for (int i = 0; i < positional->size(); ++i)
            query.bindValue(i, positional->at(i));
    if (named)
        for (auto it = named->cbegin(); it != named->cend(); ++it)
            query.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!query.exec())
        throw DbError::fromSql(query.lastError());
    return query;
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& values) const { return run(sql, &values, nullptr); }

QSqlQuery Database::execNamed(const QString& sql, const QVariantMap& values) const {
    return run(sql, nullptr, &values);
}

QVariant Database::scalar(const QString& sql, const QVariantList& values) const {
    if (!values.isEmpty()) {
        // The kept statement's result never leaves this function, so reusing it cannot
        // disturb a caller still reading an earlier one.
        ensureOpen();
        constexpr int KeptStatements = 64;
        auto kept = scalarStatements_.find(sql);
        if (kept == scalarStatements_.end()) {
            if (scalarStatements_.size() >= KeptStatements)
                scalarStatements_.clear();
            QSqlQuery query(handle());
            query.setForwardOnly(true);
            if (!query.prepare(sql))
                throw DbError::fromSql(query.lastError());
            kept = scalarStatements_.insert(sql, query);
        }
        QSqlQuery& query = kept.value();
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (!query.exec()) {
            const QSqlError error = query.lastError();
            scalarStatements_.erase(kept);
            throw DbError::fromSql(error);
        }
        QVariant value;
        if (query.next())
            value = query.value(0);
        query.finish();  // the statement holds no read lock between uses
        return value;
    }
    QSqlQuery query = exec(sql, values);
    if (query.next())
        return query.value(0);
    return {};
}

int Database::execute(const QString& sql, const QVariantList& values) const {
    return exec(sql, values).numRowsAffected();
}

bool Database::hasTable(const QString& table) const {
    ensureOpen();
    if (settings_.engine == Engine::Sqlite)
        return scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"),
                      {table}).toInt() > 0;
    return scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                 "WHERE table_schema = current_schema() AND lower(table_name)=lower(?)"),
                  {table}).toInt() > 0;
}

bool Database::hasColumn(const QString& table, const QString& column) const {
    ensureOpen();
    if (!Dialect::isIdentifier(table))
        return false;
    const QSqlRecord record = handle().record(settings_.engine == Engine::Postgres ? table.toLower() : table);
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace tervian::db
