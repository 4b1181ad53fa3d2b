/*
 * Compares the rate of saving numbered documents from several processes at once, through the
 * suite's numbering and through a plain counter row. The measuring process prepares a database and
 * starts this same program again once per workstation; each child connects, reports itself on its
 * output, waits for a word on its input and then saves. The children's exit codes, the elapsed
 * time and the numbers found in the table afterwards make up a round. Rounds of both sides write
 * to the same database, so each starts from the largest number the previous ones left.
 */
#include "bench/numbering/Workstation.h"

#include "bench/BenchSupport.h"

#include "platform/db/Transaction.h"
#include "runtime/IniFile.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/StartUp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace tervian::bench {

using runtime::dbConn;
using runtime::loginContext;

namespace {

// Goes both into the login context and into the rows written here, so the two sides number within
// the same year.
constexpr int Year = 24;

void saveWithTheSuite(int documents) {
    for (int i = 0; i < documents; ++i) {
        // The transaction opens before the number is drawn, so number and row are committed
        // together.
        db::Transaction save(dbConn());
        const qint32 billNo = runtime::Get_MaxNo(QStringLiteral("Gtr_Registration"), QStringLiteral("Billno"), 0);
        dbConn().exec(QStringLiteral("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, IsFollowup) "
                                     "VALUES (?, ?, ?, 0)"),
                      {1, Year, billNo});
        save.commit();
    }
}

// The same work straight on the engine: its own row lock on one counter, taken and moved
// in one statement, then the insert, each on the engine's own prepared statement
// (BareStatement), in the round trips the suite makes (begin, number, insert, commit).
void saveBare(int documents, const QString& insertSql) {
    db::Database& db = dbConn();
    BareStatement take(db, QStringLiteral("UPDATE bench_counter SET Currentvalue = Currentvalue + 1 WHERE Id = 1 "
                                          "RETURNING Currentvalue"));
    BareStatement insert(db, insertSql);
    // The count of question marks decides how many values are bound: the year first, then the
    // number for each remaining mark. With two marks and number 41 the row is {24, 41}. A question
    // mark inside a quoted text would be counted too.
    const int values = int(insertSql.count(QLatin1Char('?')));
    for (int i = 0; i < documents; ++i) {
        db::Transaction unit(db);
        QSqlQuery& taken = take.run({});
        if (!taken.next())
            throw std::runtime_error("bare save failed: no counter");
        const int next = taken.value(0).toInt();
        // Ends the counter statement before the insert and the commit; SQLite refuses to commit
        // while a writing statement is still open.
        taken.finish();
        QVariantList row{Year};
        for (int v = 1; v < values; ++v)
            row << next;
        insert.run(row);
        unit.commit();
    }
}

bool waitForGo() {
    // The flush of std::endl matters: output to a pipe is buffered, and the starting process waits
    // for this line before it lets anyone go.
    std::cout << "ready" << std::endl;
    std::string line;
    return static_cast<bool>(std::getline(std::cin, line)) && line == "go";
}

}  // namespace

int runAsWorkstation(const std::function<void()>& saves) {
    try {
        runtime::Get_IniValue(QStringLiteral("dbconfig.ini"));
        loginContext().CompanyCode = 1;
        loginContext().YearCode = Year;
        // Connecting comes before the wait, so that its cost stays outside the timed part.
        loginContext().DbConn = std::make_unique<db::Database>(runtime::connectionSettingsFromContext());
        loginContext().DbConn->open();
        if (!waitForGo())
            return 2;
        saves();
    } catch (const std::exception& e) {
        // An exception becomes exit code 1, which runWorkstations counts as a failed round; the
        // text reaches the console through the forwarded error channel.
        std::cerr << "workstation failed: " << e.what() << std::endl;
        runtime::resetLoginContext();
        return 1;
    }
    runtime::resetLoginContext();
    return 0;
}

void createBareCounter() {
    dbConn().exec(QStringLiteral("CREATE TABLE bench_counter (Id INTEGER NOT NULL PRIMARY KEY, Currentvalue INTEGER)"));
    dbConn().exec(QStringLiteral("INSERT INTO bench_counter (Id, Currentvalue) VALUES (1, 0)"));
}

void setBareCounter(qint64 value) {
    dbConn().exec(QStringLiteral("UPDATE bench_counter SET Currentvalue = ? WHERE Id = 1"), {value});
}

int runWorkstation(Numbering numbering, int documents) {
    if (numbering == Numbering::Bare)
        return runBareWorkstation(documents, QStringLiteral("INSERT INTO Gtr_Registration (Companycode, Yearcode, "
                                                            "Billno, IsFollowup) VALUES (1, ?, ?, 0)"));
    return runAsWorkstation([&] { saveWithTheSuite(documents); });
}

int runBareWorkstation(int documents, const QString& insert) {
    return runAsWorkstation([&] { saveBare(documents, insert); });
}

Round runWorkstations(const QStringList& arguments, int count, int documents) {
    Round out;
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < count; ++i) {
        auto worker = std::make_unique<QProcess>();
        // Only the error output is forwarded; the standard output stays a pipe, since the "ready"
        // line is read from it.
        worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker->start(QCoreApplication::applicationFilePath(), arguments + QStringList{QString::number(documents)});
        workers.push_back(std::move(worker));
    }
    for (auto& worker : workers) {
        // Waits for the workers one after another. If one sends nothing for 60 seconds, or ends
        // without a line, all are killed and the round returns as failed with a rate of 0.
        while (!worker->canReadLine())
            if (!worker->waitForReadyRead(60000)) {
                out.failed = true;
                for (auto& w : workers)
                    w->kill();
                return out;
            }
        worker->readLine();  // "ready"
    }
    // Started once every worker is ready, so launching and connecting are not measured.
    QElapsedTimer timer;
    timer.start();
    for (auto& worker : workers)
        worker->write("go\n");
    for (auto& worker : workers) {
        worker->closeWriteChannel();
        if (!worker->waitForFinished(30 * 60 * 1000) || worker->exitStatus() != QProcess::NormalExit
            || worker->exitCode() != 0)
            out.failed = true;
    }
    // Counts the documents asked for, not those found: 4 workers with 500 each in 2 seconds give
    // 1000 a second. The figure therefore means something only when failed is false.
    out.perSecond = double(count) * documents / (double(timer.nsecsElapsed()) / 1e9);
    return out;
}

void checkNumbers(const QString& sql, qint64 above, qint64 expected, Round& out) {
    QSqlQuery q = dbConn().exec(sql, {above});
    q.next();
    const qint64 rows = q.value(0).toLongLong();
    const qint64 distinct = q.value(1).toLongLong();
    // Seven rows holding five different numbers give 2.
    out.duplicates = rows - distinct;
    // Every number from above+1 to above+expected must be there exactly once.
    const qint64 highest = q.value(2).isNull() ? above : q.value(2).toLongLong();
    // The first part counts numbers too few, the second how far the highest overshoots. Above 100
    // with 10 expected, 101 to 111 without 105 has ten distinct numbers but ends one too high, so
    // 1 is missing. With no rows the highest is taken as above, and all expected numbers are
    // missing.
    out.missing = std::max<qint64>(0, expected - distinct) + std::max<qint64>(0, highest - above - expected);
}

Comparison alternateRounds(int rounds, const std::function<Round(Numbering)>& round) {
    Comparison c;
    std::vector<double> suite, bare;
    const auto add = [&](Numbering side) {
        const Round r = round(side);
        (side == Numbering::Suite ? suite : bare).push_back(r.perSecond);
        // Faults are summed rather than averaged, so a single duplicate in one round still shows
        // in the result.
        c.duplicates += r.duplicates;
        c.missing += r.missing;
        c.failed = c.failed || r.failed;
    };
    inTurns(std::max(1, rounds), [&] { add(Numbering::Suite); }, [&] { add(Numbering::Bare); });
    c.suite = median(suite);
    c.bare = median(bare);
    return c;
}

bool reportComparison(const char* figure, const char* engine, int workstations, const Comparison& c, double goal) {
    std::printf("%-9s %6d %14.0f %14.0f %7.2f %11lld %8lld%s\n", engine, workstations, c.suite, c.bare, c.ratio(),
                static_cast<long long>(c.duplicates), static_cast<long long>(c.missing),
                c.failed ? "  (a workstation failed)" : "");
    const QString name = QStringLiteral("%1.%2.w%3").arg(QLatin1String(figure), QLatin1String(engine)).arg(workstations);
    // Each figure is evaluated before the results are combined, so a missed ratio does not keep
    // the other two from being reported.
    const bool fast = result(name + QStringLiteral(".ratio"), c.ratio(), "x", ">=", goal);
    const bool numbers = holds(name + QStringLiteral(".numbers"), c.duplicates == 0 && c.missing == 0);
    return holds(name + QStringLiteral(".workstations"), !c.failed) && fast && numbers;
}

NumberingOptions parseNumberingOptions(const QStringList& args, NumberingOptions o) {
    // Reads key and value in pairs: an unknown key is skipped with its value, and a last key
    // without a value is ignored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        const QString& value = args[i + 1];
        if (key == QLatin1String("--documents"))
            o.documents = value.toInt();
        else if (key == QLatin1String("--years"))
            o.years = value.toInt();
        else if (key == QLatin1String("--per-day"))
            o.perDay = value.toInt();
        else if (key == QLatin1String("--rounds"))
            o.rounds = std::max(1, value.toInt());
        else if (key == QLatin1String("--workstations")) {
            // A given list replaces the default counts instead of adding to them.
            o.workstations.clear();
            for (const QString& n : value.split(QLatin1Char(',')))
                o.workstations << n.toInt();
        }
    }
    return o;
}

Comparison measureNumbering(int workstations, const NumberingOptions& o, const NumberedSeries& series) {
    tervian::testing::FreshDatabase fresh;
    // Must precede the rounds, as the workers find the database through this file.
    fresh.writeDbConfig();
    runtime::resetLoginContext();
    runtime::loginContext().DbConn = fresh.connect();
    series.generate(o);
    createBareCounter();
    const auto largest = [&] { return runtime::dbConn().scalar(series.largest).toLongLong(); };
    // Splits a workstation's documents over the rounds, rounding down but never below one: 2000
    // over 3 rounds is 666 each.
    const int documents = std::max(1, o.documents / std::max(1, o.rounds));
    const Comparison c = alternateRounds(o.rounds, [&](Numbering side) {
        const qint64 above = largest();
        // Suite rounds add documents without moving this counter; unless it is set forward, the
        // bare side would hand out their numbers again.
        if (side == Numbering::Bare)
            setBareCounter(above);
        Round r = runWorkstations(
            {QStringLiteral("--worker"), side == Numbering::Suite ? series.suiteWorker : QStringLiteral("bare")},
            workstations, documents);
        checkNumbers(series.check, above, qint64(workstations) * documents, r);
        return r;
    });
    // Lets go of the connection while the fresh database still exists.
    runtime::resetLoginContext();
    return c;
}

}  // namespace tervian::bench
