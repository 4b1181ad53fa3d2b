#pragma once

#include "testing/QtPrinters.h"

#include "platform/db/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tervian::testing {

// The engine this test run uses: TERVIAN_TEST_ENGINE=sqlite (default) or postgres.
db::Engine testEngine();
// The private PostgreSQL server of ./test (TERVIAN_TEST_PG_HOST/PORT/USER), when given.
bool postgresConfigured();

// A fresh, empty database for one test, and a program folder of its own (a temporary
// folder that TERVIAN_HOME points at while the object lives). Dropped at the end.
class FreshDatabase {
public:
    FreshDatabase();
    ~FreshDatabase();
    FreshDatabase(const FreshDatabase&) = delete;
    FreshDatabase& operator=(const FreshDatabase&) = delete;

    const db::ConnectionSettings& settings() const { return settings_; }
    QString programFolder() const { return home_.path(); }
    // Writes dbconfig.ini into the program folder naming this database.
    void writeDbConfig() const;
    // A new connection, with the suite's schema applied unless told otherwise.
    std::unique_ptr<db::Database> connect(bool withSchema = true) const;

private:
    QTemporaryDir home_;
    db::ConnectionSettings settings_;
    QString postgresName_;
    QByteArray previousHome_;
};

// A test with a fresh database whose connection is the program's DbConn, a login
// context reset to its start-up values, and scripted message boxes and modal windows.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Database& db();
    FreshDatabase& database() { return *fresh_; }
    // Adds a user with a password and the modules given (Activeflag 1 unless told).
    void addUser(qint32 userCode, const QString& loginName, const QString& password, std::initializer_list<int> modules,
                 int activeFlag = 1);

private:
    std::unique_ptr<FreshDatabase> fresh_;
};

// Makes the database refuse the statements of a kind ("INSERT", "UPDATE") on the table
// whose new row meets the condition (an SQL condition over NEW, such as "NEW.Sno = 3"; by
// default every row): a failure in the middle of a save.
void refuseWrites(db::Database& db, const QString& event, const QString& table, const QString& condition = "1 = 1");
// Takes that refusal back.
void allowWrites(db::Database& db, const QString& event, const QString& table);

// Skips the test when it runs for PostgreSQL and no server was given.
// Skips a test of two counters saving at the same moment where they cannot: SQLite lets
// one saver write at a time, so only PostgreSQL shows two saves crossing.
#define TERVIAN_REQUIRE_CONCURRENT_SAVERS()                                                          \
    do {                                                                                             \
        TERVIAN_REQUIRE_ENGINE();                                                                    \
        if (::tervian::testing::testEngine() != ::tervian::db::Engine::Postgres)                    \
            GTEST_SKIP() << "one saver writes at a time on SQLite";                                  \
    } while (0)

#define TERVIAN_REQUIRE_ENGINE()                                                                     \
    do {                                                                                             \
        if (::tervian::testing::testEngine() == ::tervian::db::Engine::Postgres                     \
            && !::tervian::testing::postgresConfigured())                                            \
            GTEST_SKIP() << "no PostgreSQL server for this run";                                     \
    } while (0)

}  // namespace tervian::testing
