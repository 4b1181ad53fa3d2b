/*
 * Gives each database test its own database and puts the environment back afterwards.
 * FreshDatabase picks the engine from the environment, points TERVIAN_HOME at its temporary folder
 * and, for PostgreSQL, creates a database through a separate maintenance connection; connect()
 * then opens connections from the stored settings. DatabaseTest hands such a connection to the
 * global login context, so SetUp and TearDown follow a strict order. refuseWrites and allowWrites
 * plant and remove triggers under a shared naming rule.
 */
#include "testing/TestDatabase.h"

#include "runtime/LoginContext.h"
#include "runtime/Password.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace tervian::testing {

// The match is exact and case-sensitive: an unset variable or any value other than "postgres"
// selects SQLite.
db::Engine testEngine() {
    return qEnvironmentVariable("TERVIAN_TEST_ENGINE") == QLatin1String("postgres") ? db::Engine::Postgres
                                                                                     : db::Engine::Sqlite;
}

// The port alone decides, because host and user have fallbacks below.
bool postgresConfigured() { return !qEnvironmentVariable("TERVIAN_TEST_PG_PORT").isEmpty(); }

namespace {

QString pgHost() {
    const QString host = qEnvironmentVariable("TERVIAN_TEST_PG_HOST");
    return host.isEmpty() ? QStringLiteral("127.0.0.1") : host;
}
QString pgUser() {
    const QString user = qEnvironmentVariable("TERVIAN_TEST_PG_USER");
    return user.isEmpty() ? QStringLiteral("postgres") : user;
}

// Runs one statement on the server's maintenance database.
void onMaintenanceDatabase(const QString& sql) {
    const QString name = QStringLiteral("tervian-maintenance");
    {
        // The named connection stays registered between calls, so later statements reuse it.
        // Passing false looks it up without opening it, which leaves opening, and the error for a
        // failed one, to the branch below.
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (!db.isOpen()) {
            db.setHostName(pgHost());
            db.setPort(qEnvironmentVariableIntValue("TERVIAN_TEST_PG_PORT"));
            db.setUserName(pgUser());
            db.setDatabaseName(QStringLiteral("postgres"));
            if (!db.open())
                throw std::runtime_error("cannot reach the test server: " + db.lastError().text().toStdString());
        }
        QSqlQuery query(db);
        if (!query.exec(sql))
            throw std::runtime_error(sql.toStdString() + ": " + query.lastError().text().toStdString());
    }
}

}  // namespace

FreshDatabase::FreshDatabase() {
    previousHome_ = qgetenv("TERVIAN_HOME");
    qputenv("TERVIAN_HOME", home_.path().toUtf8());
    settings_.engine = testEngine();
    settings_.programFolder = home_.path();
    if (settings_.engine == db::Engine::Sqlite) {
        settings_.database = QStringLiteral("tervian.db");
        // postgresName_ stays empty here, which tells the destructor that there is no server
        // database to drop.
        return;
    }
    // Process id plus 64 random bits in hex keep parallel test programs apart. The name is all
    // lower case, so PostgreSQL's folding of unquoted identifiers leaves it unchanged.
    postgresName_ = QStringLiteral("tvt_%1_%2")
                        .arg(QCoreApplication::applicationPid())
                        .arg(QRandomGenerator::global()->generate64(), 0, 16);
    onMaintenanceDatabase(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0").arg(postgresName_));
    settings_.server = pgHost() + QLatin1Char(':') + qEnvironmentVariable("TERVIAN_TEST_PG_PORT");
    settings_.database = postgresName_;
    settings_.user = pgUser();
}

FreshDatabase::~FreshDatabase() {
    if (!postgresName_.isEmpty()) {
        try {
            // FORCE ends sessions still connected, which would otherwise block the drop. Errors
            // are swallowed because an exception leaving a destructor ends the program.
            onMaintenanceDatabase(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(postgresName_));
        } catch (...) {
        }
    }
    // qgetenv gives an empty array for an unset variable, so unset and empty are both restored as
    // unset.
    if (previousHome_.isEmpty())
        qunsetenv("TERVIAN_HOME");
    else
        qputenv("TERVIAN_HOME", previousHome_);
}

void FreshDatabase::writeDbConfig() const {
    QFile file(QDir(home_.path()).filePath(QStringLiteral("dbconfig.ini")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write dbconfig.ini");
    const QString provider = settings_.engine == db::Engine::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgres");
    file.write(QStringLiteral("[Default]\nPROVIDER=%1\nSERVER=%2\nDATABASE=%3\nUSERNAME=%4\nPASSWORD=%5\n")
                   .arg(provider, settings_.server, settings_.database, settings_.user, settings_.password)
                   .toUtf8());
}

std::unique_ptr<db::Database> FreshDatabase::connect(bool withSchema) const {
    auto db = std::make_unique<db::Database>(settings_);
    db->open();
    if (withSchema)
        schema::upgrade(*db);
    return db;
}

void DatabaseTest::SetUp() {
    // A skip returns from SetUp at once with fresh_ still null; TearDown runs even so, and its
    // reset of a null pointer does nothing.
    TERVIAN_REQUIRE_ENGINE();
    runtime::resetLoginContext();
    fresh_ = std::make_unique<FreshDatabase>();
    runtime::loginContext().DbConn = fresh_->connect();
    runtime::loginContext().CompanyCode = 1;
}

void DatabaseTest::TearDown() {
    // The context goes first because it holds the connection to the database that fresh_ then
    // removes.
    runtime::resetLoginContext();
    fresh_.reset();
}

db::Database& DatabaseTest::db() { return runtime::dbConn(); }

void DatabaseTest::addUser(qint32 userCode, const QString& loginName, const QString& password,
                           std::initializer_list<int> modules, int activeFlag) {
    db().exec(QStringLiteral("INSERT INTO Adm_user (Usercode, Username, Loginname, Password, Usertype, Activeflag) "
                             "VALUES (?, ?, ?, ?, 1, ?)"),
              {userCode, loginName, loginName, runtime::Encode_Password(password), activeFlag});
    // activeFlag affects just the user row; module rows are active even for an inactive user.
    for (int module : modules)
        db().exec(QStringLiteral("INSERT INTO Adm_UserModule (UserCode, ModuleCode, Activeflag) VALUES (?, ?, 1)"),
                  {userCode, module});
}

namespace {

// "INSERT" on "Adm_user" gives refuse_insert_adm_user. The condition is not part of the name, so
// one event and table can hold one refusal at a time.
QString refusalName(const QString& event, const QString& table) {
    return QStringLiteral("refuse_%1_%2").arg(event.toLower(), table.toLower());
}

}  // namespace

void allowWrites(db::Database& db, const QString& event, const QString& table) {
    const QString name = refusalName(event, table);
    if (db.engine() == db::Engine::Sqlite) {
        db.exec(QStringLiteral("DROP TRIGGER %1").arg(name));
        return;
    }
    // The trigger depends on the function, so PostgreSQL would reject dropping the function first.
    db.exec(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
    db.exec(QStringLiteral("DROP FUNCTION %1()").arg(name));
}

void refuseWrites(db::Database& db, const QString& event, const QString& table, const QString& condition) {
    const QString name = refusalName(event, table);
    if (db.engine() == db::Engine::Sqlite) {
        // ABORT undoes the failing statement but keeps the transaction and its earlier statements,
        // whereas the PostgreSQL exception below fails the whole transaction until rollback.
        db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(name, event, table, condition));
        return;
    }
    // With "NEW.Sno = 3", rows 1 and 2 reach RETURN NEW and are written, and row 3 raises.
    // Returning null instead would silently skip the row.
    db.exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN IF %2 "
                           "THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                .arg(name, condition));
    db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                .arg(name, event, table));
}

}  // namespace tervian::testing
