#pragma once
// Two workstations at once: this test program started twice more, each process on its own
// connection to the test's database (its dbconfig.ini written first), running only the
// worker tests of a filter, with its work named in the environment. Then the numbers they
// gave, each of which must stand once.

#include "platform/db/Database.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

namespace tervian::testing {

// Starts the workers, worker i with `variable` set to `perWorker` and `nameVariable` (when
// given) to i, running the tests `filter` names, and waits for both to end well.
inline void runTwoWorkstations(const FreshDatabase& database, const char* variable, int perWorker,
                               const char* filter, const char* nameVariable = nullptr) {
    database.writeDbConfig();
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < 2; ++i) {
        auto worker = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(variable), QString::number(perWorker));
        if (nameVariable)
            env.insert(QString::fromLatin1(nameVariable), QString::number(i));
        worker->setProcessEnvironment(env);
        worker->setProcessChannelMode(QProcess::ForwardedChannels);
        worker->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
        ASSERT_TRUE(worker->waitForStarted());
        workers.push_back(std::move(worker));
    }
    for (auto& worker : workers) {
        ASSERT_TRUE(worker->waitForFinished(120000));
        EXPECT_EQ(worker->exitCode(), 0);
    }
}

// The numbers in the first column of the statement's rows: `count` of them, none twice
// and, where `gapless`, every one of 1 to `count`.
inline void expectDistinctNumbers(const db::Database& db, const QString& sql, int count, bool gapless) {
    QSqlQuery rows = db.exec(sql);
    QSet<int> numbers;
    int seen = 0;
    while (rows.next()) {
        numbers.insert(rows.value(0).toInt());
        ++seen;
    }
    EXPECT_EQ(seen, count);
    EXPECT_EQ(numbers.size(), seen) << "duplicate numbers";
    for (int n = 1; gapless && n <= count; ++n) {
        EXPECT_TRUE(numbers.contains(n)) << "missing number " << n;
    }
}

}  // namespace tervian::testing
