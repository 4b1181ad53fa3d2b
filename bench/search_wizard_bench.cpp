// Patient search through the search wizard: a busy hospital's patients (1,000,000 by
// default), searched by the first letters of the name with instant search on. The
// figure is the time from a change of the search text until the wizard's grid holds its
// first page, printed beside the bare engine running the same indexed query for the same
// page. The wizard must stay under 50 ms on SQLite.
//
//   tervian-bench-search-wizard [--patients N] [--repeat R]

#include "libraries/simplesearch/SimpleSearch.h"

#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tervian;

namespace {

constexpr double LimitMs = 50.0;

const char* const FirstNames[] = {"Aarav", "Abdul", "Abel", "Abraham", "Adarsh", "Agnes", "Ajay", "Akhil", "Alice",
                                  "Amal", "Ambika", "Anand", "Anil", "Anitha", "Anju", "Ann", "Anna", "Anoop",
                                  "Arjun", "Arun", "Asha", "Beena", "Bindu", "Biju", "Daniel", "Deepa", "Divya",
                                  "George", "Gopal", "Hari", "Jacob", "James", "John", "Joseph", "Kiran", "Lakshmi",
                                  "Mary", "Mohan", "Nisha", "Priya", "Rahul", "Rajan", "Ravi", "Reena", "Sajan",
                                  "Sara", "Suresh", "Thomas", "Usha", "Vinod"};
const char* const LastNames[] = {"Abraham", "Antony", "Babu", "Chacko", "D'Souza", "Das", "George", "Ismail",
                                 "Jose", "Kumar", "Kurian", "Mathew", "Menon", "Nair", "O'Brien", "Paul",
                                 "Philip", "Pillai", "Raj", "Rao", "Thomas", "Varghese", "Verma", "Warrier"};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Patients with their name (first and last name, some typed in capitals or small
// letters), last name and mobile number; the name carries the index the search needs.
void generatePatients(const db::Database& db, int patients) {
    db.exec(QStringLiteral("CREATE TABLE bench_Patient (Patientcode INTEGER PRIMARY KEY, Patientname VARCHAR(60),"
                           " Lastname VARCHAR(30), MobileNo VARCHAR(15), Activeflag SMALLINT)"));
    db.exec(QStringLiteral("CREATE TABLE bench_Name (Kind SMALLINT, Position INTEGER, Name VARCHAR(30),"
                           " PRIMARY KEY (Kind, Position))"));
    int position = 0;
    for (const char* name : FirstNames)
        db.exec(QStringLiteral("INSERT INTO bench_Name VALUES (1, ?, ?)"), {position++, QString::fromUtf8(name)});
    position = 0;
    for (const char* name : LastNames)
        db.exec(QStringLiteral("INSERT INTO bench_Name VALUES (2, ?, ?)"), {position++, QString::fromUtf8(name)});
    const int firstCount = int(std::size(FirstNames));
    const int lastCount = int(std::size(LastNames));
    db.exec(QStringLiteral(
                "INSERT INTO bench_Patient (Patientcode, Patientname, Lastname, MobileNo, Activeflag) "
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "SELECT i, CASE WHEN i % 17 = 0 THEN UPPER(f.Name || ' ' || l.Name)"
                " WHEN i % 13 = 0 THEN LOWER(f.Name || ' ' || l.Name) ELSE f.Name || ' ' || l.Name END,"
                " l.Name, '9' || (400000000 + i), CASE WHEN i % 47 = 0 THEN 0 ELSE 1 END "
                "FROM n JOIN bench_Name f ON f.Kind = 1 AND f.Position = i % ? "
                "JOIN bench_Name l ON l.Kind = 2 AND l.Position = (i / ?) % ?"),
            {patients, firstCount, firstCount, lastCount});
    db.exec(QStringLiteral("CREATE INDEX ix_bench_patient_name ON bench_Patient (UPPER(Patientname))"));
}

const QString Query = QStringLiteral(
    "SELECT Patientcode, Patientname, Lastname, MobileNo FROM bench_Patient WHERE Activeflag = 1");

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int patients = 1000000;
    int repeat = 15;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--patients"))
            patients = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--repeat"))
            repeat = qMax(1, args[i + 1].toInt());
    }

    tervian::testing::FreshDatabase fresh;
    std::unique_ptr<db::Database> db = fresh.connect();
    QElapsedTimer timer;
    timer.start();
    generatePatients(*db, patients);
    std::printf("search wizard, %d patients on %s (generated in %.1f s)\n", patients,
                db->engine() == db::Engine::Sqlite ? "SQLite" : "PostgreSQL", timer.elapsed() / 1000.0);

    const QStringList prefixes = {QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("Mar"),
                                  QStringLiteral("suresh n"), QStringLiteral("joseph d'")};
    tervian::testing::ScriptedMessages messages;  // a prefix without rows would say so
    std::vector<std::vector<double>> wizardMs(size_t(prefixes.size()));
    std::vector<int> pageRows(size_t(prefixes.size()));
    double openMs = 0;
    bool pageLimited = true;

    tervian::testing::ScriptedModals modals([&](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        openMs = timer.nsecsElapsed() / 1e6;
        auto* text = dialog.findChild<QLineEdit*>(QStringLiteral("TxtSearchValue"));
        auto* grid = dialog.findChild<QTableView*>(QStringLiteral("FpsList"));
        for (int r = 0; r < repeat; ++r) {
            for (qsizetype p = 0; p < prefixes.size(); ++p) {
                text->clear();  // instant search: this lists again too, untimed
                QApplication::processEvents();
                QElapsedTimer one;
                one.start();
                text->setText(prefixes[p]);
                QApplication::processEvents();
                wizardMs[size_t(p)].push_back(one.nsecsElapsed() / 1e6);
                pageRows[size_t(p)] = grid->model()->rowCount();
                pageLimited = pageLimited && grid->model()->rowCount() <= 100;
            }
        }
        return int(QDialog::Rejected);
    });

    simplesearch::clsSimpleSearch search;
    search.ConnectionString(*db);
    search.SearchQuery(Query);
    search.Order(simplesearch::Asc);
    search.InstantSearch(true);
    search.DefaultSearchColNo(2);
    search.LoadCriteria(QStringLiteral(" Patientcode, Patientname, Lastname, MobileNo "));
    search.SearchTitle(QStringLiteral("Patient Search Wizard"));
    timer.restart();
    search.Execute();

    // The bare engine: the same indexed query for the same page, read row by row.
    const db::Condition shape = db->dialect().startsWith(QStringLiteral("Patientname"), QStringLiteral("X"));
    const QString bareSql = Query + QStringLiteral(" AND (") + shape.sql
        + QStringLiteral(") ORDER BY UPPER(Patientname) Asc NULLS FIRST") + db->dialect().limit(101);
    QString plan;
    if (db->engine() == db::Engine::Sqlite) {
        QSqlQuery explain(db->handle());
        explain.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + bareSql);
        for (const QVariant& v : db->dialect().startsWith(QStringLiteral("Patientname"), QStringLiteral("AN")).values)
            explain.addBindValue(v);
        explain.exec();
        while (explain.next())
            plan += explain.value(3).toString() + QStringLiteral("; ");
    }

    std::printf("opening the wizard (first list of the whole table): %.2f ms\n", openMs);
    std::printf("%-12s %6s %12s %12s %7s\n", "prefix", "rows", "wizard ms", "bare ms", "ratio");
    bool within = true;
    for (qsizetype p = 0; p < prefixes.size(); ++p) {
        std::vector<double> bareMs;
        const QVariantList values = db->dialect().startsWith(QStringLiteral("Patientname"), prefixes[p]).values;
        for (int r = 0; r < repeat; ++r) {
            QElapsedTimer one;
            one.start();
            QSqlQuery bare(db->handle());
            bare.setForwardOnly(true);
            bare.prepare(bareSql);
            for (const QVariant& v : values)
                bare.addBindValue(v);
            bare.exec();
            int rows = 0;
            while (bare.next())
                for (int c = 0; c < 4; ++c)
                    rows += bare.value(c).isNull() ? 0 : 1;
            bareMs.push_back(one.nsecsElapsed() / 1e6);
        }
        const double wizard = median(wizardMs[size_t(p)]);
        const double engine = median(bareMs);
        within = within && wizard < LimitMs;
        std::printf("%-12s %6d %12.2f %12.2f %7.1f\n", qPrintable(QLatin1Char('"') + prefixes[p] + QLatin1Char('"')),
                    pageRows[size_t(p)], wizard, engine, engine > 0 ? wizard / engine : 0.0);
    }
    if (!plan.isEmpty())
        std::printf("plan of the search: %s\n", qPrintable(plan));
    std::printf("first page of at most 100 rows: %s; every search under %.0f ms: %s\n", pageLimited ? "yes" : "NO",
                LimitMs, within ? "yes" : "NO");
    return within && pageLimited ? 0 : 1;
}
