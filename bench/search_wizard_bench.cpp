// Patient search through the search wizard: a busy hospital's patients (1,000,000 by
// default), searched by the first letters of the name with instant search on, on SQLite
// and on PostgreSQL. Both sides run over the same table with the suite's index on the
// name's capitals (unicode_upper), then the patient's code. The wizard's figure is the
// time from a change of the search text until its grid shows the first page, painted:
// what the user waits for. The
// bare side runs the same condition in the same order (the index's own, then every
// column) for the same page, in the round trips the wizard sends it (on PostgreSQL in one,
// on a connection of its own whose planner is kept to the index for the session, as the
// wizard's pages are read), row by row, and paints it in a plain QTableView of the wizard's grid's
// size, font and row height, under the columns' names, in alternating rows and with the
// first row selected (the same page drawn the same way); the two sides alternate prefix
// by prefix. The plan of every prefix's page is printed.
// Goals: the wizard's painted first page within the bare one + 1 ms and within 5 ms for
// every prefix. The count of the rows ("Total number of records") is made
// beside the window: the time until it is shown is printed for every prefix, that of one
// letter within 500 ms; and a key typed while the count of one letter runs is answered
// (its page painted) within 16 ms. The time until the wizard's grid holds the page is
// printed beside it.
//
//   tervian-bench-search-wizard [--patients N] [--repeat R]

#include "bench/BenchSupport.h"
#include "libraries/simplesearch/SimpleSearch.h"

#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <cstdio>
#include <memory>
#include <vector>

using namespace tervian;

namespace {

constexpr double AllowanceMs = 1.0;
constexpr double FirstPageGoalMs = 5.0;
constexpr double CountGoalMs = 500.0;
constexpr double KeyDuringCountGoalMs = 16.0;

const char* const FirstNames[] = {"Aarav", "Abdul", "Abel", "Abraham", "Adarsh", "Agnes", "Ajay", "Akhil", "Alice",
                                  "Amal", "Ambika", "Anand", "Anil", "Anitha", "Anju", "Ann", "Anna", "Anoop",
                                  "Arjun", "Arun", "Asha", "Beena", "Bindu", "Biju", "Daniel", "Deepa", "Divya",
                                  "George", "Gopal", "Hari", "Jacob", "James", "John", "Joseph", "Kiran", "Lakshmi",
                                  "Mary", "Mohan", "Nisha", "Priya", "Rahul", "Rajan", "Ravi", "Reena", "Sajan",
                                  "Sara", "Suresh", "Thomas", "Usha", "Vinod"};
const char* const LastNames[] = {"Abraham", "Antony", "Babu", "Chacko", "D'Souza", "Das", "George", "Ismail",
                                 "Jose", "Kumar", "Kurian", "Mathew", "Menon", "Nair", "O'Brien", "Paul",
                                 "Philip", "Pillai", "Raj", "Rao", "Thomas", "Varghese", "Verma", "Warrier"};

// Patients with their name (first and last name, some typed in capitals or small
// letters), last name and mobile number; the name carries the suite's index on its capitals.
void generatePatients(const db::Database& db, int patients) {
    db.exec(QStringLiteral("CREATE TABLE bench_Patient (Patientcode INTEGER PRIMARY KEY, Patientname VARCHAR(60),"
                           " Lastname VARCHAR(30), MobileNo VARCHAR(15), Activeflag SMALLINT, IsCompany SMALLINT)"));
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
                "INSERT INTO bench_Patient (Patientcode, Patientname, Lastname, MobileNo, Activeflag, IsCompany) "
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "SELECT i, CASE WHEN i % 17 = 0 THEN UPPER(f.Name || ' ' || l.Name)"
                " WHEN i % 13 = 0 THEN LOWER(f.Name || ' ' || l.Name) ELSE f.Name || ' ' || l.Name END,"
                " l.Name, '9' || CAST(400000000 + i AS VARCHAR(12)), CASE WHEN i % 47 = 0 THEN 0 ELSE 1 END,"
                " CASE WHEN i % 29 = 0 THEN 1 ELSE 0 END "
                "FROM n JOIN bench_Name f ON f.Kind = 1 AND f.Position = i % ? "
                "JOIN bench_Name l ON l.Kind = 2 AND l.Position = (i / ?) % ?"),
            {patients, firstCount, firstCount, lastCount});
    // As the suite's patients' name index: the name's capitals, then the code, then the two
    // marks the search filters on (so that a count reads the index alone).
    db.exec(QStringLiteral("CREATE INDEX ix_bench_patient_name ON bench_Patient (%1, Patientcode, Activeflag, IsCompany)")
                .arg(db::Dialect::caseKey(QStringLiteral("Patientname"))));
    db.exec(db.engine() == db::Engine::Sqlite ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE bench_Patient"));
}

// Tells when a widget has been painted: its paint events mark it, wait() clears the mark.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    // Runs the event loop until the widget has been painted (at most a second); false when
    // it never was. A paint is done when the call that delivered it returns.
    bool wait() {
        QElapsedTimer waited;
        waited.start();
        while (!painted_ && waited.elapsed() < 1000)
            QApplication::processEvents();
        const bool painted = painted_;
        painted_ = false;
        return painted;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    bool painted_ = false;
};

// The bare side's page: the rows as read under the columns' names, shown as they are.
class PageModel : public QAbstractTableModel {
public:
    void setRows(QStringList headings, std::vector<QVariantList> rows) {
        beginResetModel();
        headings_ = std::move(headings);
        rows_ = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::DisplayRole ? rows_[size_t(index.row())][index.column()] : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal)
            return headings_.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QStringList headings_;
    std::vector<QVariantList> rows_;
};

const QString Query = QStringLiteral(
    "SELECT Patientcode, Patientname, Lastname, MobileNo FROM bench_Patient "
    "WHERE Activeflag = 1 AND (IsCompany = 0 OR IsCompany IS NULL)");

// The prefixes searched: one to five letters, then a longer one across the blank.
const QStringList Prefixes = {QStringLiteral("a"), QStringLiteral("an"), QStringLiteral("mar"),
                              QStringLiteral("sure"), QStringLiteral("josep"), QStringLiteral("joseph d'")};

// A connection for the pages as the wizard reads them on PostgreSQL: one of their own,
// the planner kept for the session to the index giving the page's order.
std::unique_ptr<db::Database> pageConnection(tervian::testing::FreshDatabase& fresh) {
    std::unique_ptr<db::Database> pages = fresh.connect();
    pages->exec(QStringLiteral("SET enable_bitmapscan = off"));
    pages->exec(QStringLiteral("SET enable_sort = off"));
    return pages;
}

// The plan of a page's statement on the connection it is read on.
QString planOf(db::Database& db, const QString& sql, const QVariantList& values) {
    const bool sqlite = db.engine() == db::Engine::Sqlite;
    const QString explain = (sqlite ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) + sql;
    QSqlQuery rows = db.exec(explain, values);
    QString plan;
    while (rows.next())
        plan += rows.value(sqlite ? 3 : 0).toString().trimmed() + QStringLiteral("; ");
    return plan;
}

bool runOn(const char* engine, int patients, int repeat) {
    tervian::testing::FreshDatabase fresh;
    std::unique_ptr<db::Database> db = fresh.connect();
    QElapsedTimer timer;
    timer.start();
    generatePatients(*db, patients);
    std::printf("search wizard, %d patients on %s (generated in %.1f s)\n", patients, engine,
                timer.elapsed() / 1000.0);
    std::fflush(stdout);

    tervian::testing::ScriptedMessages messages;  // a prefix without rows would say so
    std::vector<std::vector<double>> wizardMs(size_t(Prefixes.size())), heldMs(size_t(Prefixes.size())),
        bareMs(size_t(Prefixes.size()));
    std::vector<std::vector<double>> countMs(size_t(Prefixes.size()));
    std::vector<double> keyDuringCountMs;
    int keysDuringCount = 0;  // keys typed while the count of one letter still ran
    std::vector<int> pageRows(size_t(Prefixes.size()));
    double openMs = 0;
    bool pageLimited = true;
    bool painted = true;  // every page timed was painted

    // The bare engine: the query's own condition and the prefix's, in the index's order
    // with every column after it, for the wizard's first page and its look-ahead row.
    const auto bareSql = [&](const QString& prefixSql) {
        return Query + QStringLiteral(" AND (") + prefixSql + QStringLiteral(") ORDER BY ")
            + db::Dialect::caseKey(QStringLiteral("Patientname")) + QStringLiteral(" Asc, 1, 2, 3, 4")
            + db->dialect().limit(101);
    };
    // Prepared once, as the suite's connection keeps its statements: the list of every
    // name the wizard shows when its text is cleared, and one statement per prefix.
    const auto prepared = [&](const db::Condition& shape) {
        auto query = std::make_unique<QSqlQuery>(db->handle());
        query->setForwardOnly(true);
        query->prepare(bareSql(shape.sql));
        return query;
    };
    const db::Condition everyName{QStringLiteral("Patientname IS NOT NULL"), {}};
    std::unique_ptr<QSqlQuery> bareCleared = prepared(everyName);
    std::vector<db::Condition> bareShapes;
    std::vector<std::unique_ptr<QSqlQuery>> bareQueries;
    for (const QString& prefix : Prefixes) {
        bareShapes.push_back(db->dialect().startsWith(QStringLiteral("Patientname"), prefix));
        bareQueries.push_back(prepared(bareShapes.back()));
    }
    PageModel bareModel;
    QTableView bareGrid;
    bareGrid.setModel(&bareModel);
    bareGrid.setSelectionBehavior(QAbstractItemView::SelectRows);
    bareGrid.setAlternatingRowColors(true);
    PaintWatch barePainted(bareGrid.viewport());
    // The page read row by row and painted; on PostgreSQL as the wizard reads it, in one
    // round trip on a connection of its own.
    const bool postgres = db->engine() == db::Engine::Postgres;
    const std::unique_ptr<db::Database> barePages = postgres ? pageConnection(fresh) : nullptr;
    const auto runBare = [&](QSqlQuery& prepared, const db::Condition& shape) {
        QSqlQuery together;
        QSqlQuery* bare = &prepared;
        if (postgres) {
            together = barePages->exec(bareSql(shape.sql), shape.values);
            bare = &together;
        } else {
            for (int v = 0; v < shape.values.size(); ++v)
                prepared.bindValue(v, shape.values[v]);
            prepared.exec();
        }
        std::vector<QVariantList> rows;
        while (bare->next())
            rows.push_back({bare->value(0), bare->value(1), bare->value(2), bare->value(3)});
        const QSqlRecord record = bare->record();
        bareModel.setRows({record.fieldName(0), record.fieldName(1), record.fieldName(2), record.fieldName(3)},
                          std::move(rows));
        bareGrid.setCurrentIndex(bareModel.index(0, 0));
        painted = barePainted.wait() && painted;
    };

    // The two sides alternate prefix by prefix, each listing every name first (the
    // wizard does when its text is cleared), so neither finds the other's pages warmer.
    tervian::testing::ScriptedModals modals([&](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        openMs = timer.nsecsElapsed() / 1e6;
        auto* text = dialog.findChild<QLineEdit*>(QStringLiteral("TxtSearchValue"));
        auto* grid = dialog.findChild<QTableView*>(QStringLiteral("FpsList"));
        auto* records = dialog.findChild<QLabel*>(QStringLiteral("lblRecords"));
        PaintWatch wizardPainted(grid->viewport());
        // True while the count of the last list is still to come.
        const auto counting = [&] { return records->text().endsWith(QLatin1String(": ")); };
        // Runs the event loop until the count is shown (ten seconds at most); its time.
        const auto waitForCount = [&](const QElapsedTimer& since) {
            while (counting() && since.elapsed() < 10000)
                QApplication::processEvents(QEventLoop::AllEvents, 1);
            return counting() ? std::numeric_limits<double>::quiet_NaN() : since.nsecsElapsed() / 1e6;
        };
        // The same page as the wizard draws it: its grid's size, font and row height.
        bareGrid.resize(grid->size());
        bareGrid.setFont(grid->font());
        bareGrid.verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
        bareGrid.show();
        barePainted.wait();
        for (int r = 0; r < repeat; ++r) {
            for (qsizetype p = 0; p < Prefixes.size(); ++p) {
                text->clear();  // instant search: this lists again too, untimed
                wizardPainted.wait();
                QElapsedTimer one;
                one.start();
                text->setText(Prefixes[p]);
                heldMs[size_t(p)].push_back(one.nsecsElapsed() / 1e6);  // the grid's model holds the page
                painted = wizardPainted.wait() && painted;
                wizardMs[size_t(p)].push_back(one.nsecsElapsed() / 1e6);
                pageRows[size_t(p)] = grid->model()->rowCount();
                pageLimited = pageLimited && grid->model()->rowCount() <= 100;
                countMs[size_t(p)].push_back(waitForCount(one));  // the sides do not share the server with it

                runBare(*bareCleared, everyName);
                one.restart();
                runBare(*bareQueries[size_t(p)], bareShapes[size_t(p)]);
                bareMs[size_t(p)].push_back(one.nsecsElapsed() / 1e6);
            }
        }
        // A key while the count of one letter runs: the next letter's page.
        for (int r = 0; r < repeat; ++r) {
            text->clear();
            wizardPainted.wait();
            text->setText(Prefixes[0]);
            wizardPainted.wait();
            keysDuringCount += counting() ? 1 : 0;
            QElapsedTimer one;
            one.start();
            text->setText(Prefixes[1]);
            painted = wizardPainted.wait() && painted;
            keyDuringCountMs.push_back(one.nsecsElapsed() / 1e6);
            waitForCount(one);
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

    std::printf("opening the wizard (first list of the whole table): %.2f ms\n", openMs);
    // "held": the grid holds the page; "painted": and it is drawn, the figure checked;
    // "counted": the count shown, from the change of the text.
    std::printf("%-12s %6s %12s %12s %12s %12s\n", "prefix", "rows", "held ms", "painted ms", "bare painted",
                "counted ms");
    const char* engineName = db->engine() == db::Engine::Sqlite ? "sqlite" : "pg";
    bool within = true;
    for (qsizetype p = 0; p < Prefixes.size(); ++p) {
        const double wizard = bench::median(wizardMs[size_t(p)]);
        const double engine = bench::median(bareMs[size_t(p)]);
        const double count = bench::median(countMs[size_t(p)]);
        std::printf("%-12s %6d %12.2f %12.2f %12.2f %12.2f\n",
                    qPrintable(QLatin1Char('"') + Prefixes[p] + QLatin1Char('"')), pageRows[size_t(p)],
                    bench::median(heldMs[size_t(p)]), wizard, engine, count);
        // Beside the bare engine, and within the plain goal whatever the bare engine took.
        within = bench::result(QStringLiteral("search.%1.prefix%2.first_page_ms")
                                   .arg(QLatin1String(engineName))
                                   .arg(Prefixes[p].size()),
                               wizard, "ms", "<=", std::min(engine + AllowanceMs, FirstPageGoalMs))
            && within;
        const db::Condition shape = db->dialect().startsWith(QStringLiteral("Patientname"), Prefixes[p]);
        std::printf("plan of \"%s\": %s\n", qPrintable(Prefixes[p]),
                    qPrintable(planOf(postgres ? *barePages : *db, bareSql(shape.sql), shape.values)));
    }
    within = bench::result(QStringLiteral("search.%1.prefix1.count_ms").arg(QLatin1String(engineName)),
                           bench::median(countMs[0]), "ms", "<=", CountGoalMs)
        && within;
    std::printf("keys typed while the count of one letter ran: %d of %d\n", keysDuringCount, repeat);
    within = bench::result(QStringLiteral("search.%1.key_during_count_ms").arg(QLatin1String(engineName)),
                           keysDuringCount > 0 ? bench::median(keyDuringCountMs)
                                               : std::numeric_limits<double>::quiet_NaN(),
                           "ms", "<=", KeyDuringCountGoalMs)
        && within;
    std::printf("first page of at most 100 rows: %s\n", pageLimited ? "yes" : "NO");
    std::printf("every page painted: %s\n", painted ? "yes" : "NO");
    std::fflush(stdout);
    return within && pageLimited && painted;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int patients = bench::option(args, "--patients", 1000000);
    const int repeat = qMax(1, bench::option(args, "--repeat", 15));
    return bench::onBothEngines([&](const char* engine) { return runOn(engine, patients, repeat); });
}
