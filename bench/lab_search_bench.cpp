// One keystroke in the laboratory's pick dialogs on a busy laboratory's invoices (two
// years of 60,000 invoices, three lines each, most of them with their results): the
// refill of the pending result list after a letter in its name box, and of the test
// picker after a letter in its search box (2,000 tests, 300 profiles, five tests on the
// invoice). Each is timed from the key to the filled list and printed beside the bare
// engine running the dialog's own statement and Qt alone showing every value in a list
// (a dialog must show what it reads: reading the values alone is less than it must do),
// its first row made current, and from a list that held the prefix's rows, as the
// dialog's did before the key (a list emptied before would let go of less);
// the ratio is the bare side's time over the dialog's and must be at least 0.5.
//
//   tervian-bench-lab-search [--invoices N] [--repeat R] [--only pending|tests]
//
// --only plays one dialog (for a profile of it); its figures alone are then given.

#include "programs/lab/search/LabPickDialogs.h"
#include "programs/lab/search/LabPicks.h"
#include "programs/lab/search/frmTestList.h"

#include "bench/BareList.h"
#include "bench/BenchSupport.h"
#include "runtime/Application.h"
#include "runtime/LoginContext.h"
#include "testing/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tervian;

namespace {

constexpr double MinimumRatio = 0.5;

const char* const Names[] = {"Aarav", "Abdul", "Agnes", "Ajay", "Alice", "Anand", "Anitha", "Arjun", "Asha", "Beena",
                             "Bindu", "Daniel", "Deepa", "George", "Gopal", "Hari", "Jacob", "John", "Kiran",
                             "Lakshmi", "Mary", "Mohan", "Nisha", "Priya", "Rahul", "Rajan", "Ravi", "Reena", "Sara",
                             "Suresh", "Thomas", "Usha", "Vinod", "O'Brien"};

void generate(const db::Database& db, int invoices) {
    db.exec(QStringLiteral("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'LAB', 1), "
                           "(2, 'SCAN', 2), (3, 'XRAY', 3)"));
    db.exec(QStringLiteral("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')"));
    db.exec(QStringLiteral("CREATE TABLE bench_Name (Position INTEGER PRIMARY KEY, Name VARCHAR(30))"));
    int position = 0;
    for (const char* name : Names)
        db.exec(QStringLiteral("INSERT INTO bench_Name VALUES (?, ?)"), {position++, QString::fromUtf8(name)});
    const int names = int(std::size(Names));
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    // Tests: most in the laboratory, some scans and X-rays; every tenth without an order.
    db.exec(QStringLiteral("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, Rate2, DeptNo, SampleNo, "
                           "Activeflag, temp_testcode) ")
                + numbers
                + QStringLiteral("SELECT i, UPPER(b.Name) || ' TEST ' || i, 100 + i % 400, 120 + i % 400, "
                                 "CASE WHEN i % 20 = 0 THEN 2 WHEN i % 21 = 0 THEN 3 ELSE 1 END, "
                                 "CASE WHEN i % 20 = 0 THEN 15 WHEN i % 21 = 0 THEN 16 ELSE 1 END, "
                                 "CASE WHEN i % 50 = 0 THEN 0 ELSE 1 END, CASE WHEN i % 10 = 0 THEN 0 ELSE i END "
                                 "FROM n JOIN bench_Name b ON b.Position = i % ?"),
            {2000, names});
    db.exec(QStringLiteral("INSERT INTO LAB_PROFILE (ProfileNo, ProfileName, Rate1, Rate2, Activeflag) ") + numbers
                + QStringLiteral("SELECT i, UPPER(b.Name) || ' PROFILE ' || i, 500, 550, 1 "
                                 "FROM n JOIN bench_Name b ON b.Position = i % ?"),
            {300, names});
    for (int year : {23, 24}) {
        db.exec(QStringLiteral("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, "
                               "PatientName, PatientAGE, PatientSex, MobileNo, DoctorID, DoctorName, LabCode, "
                               "Activeflag) ")
                    + numbers
                    + QStringLiteral("SELECT 1, ?, i, i, CURRENT_DATE, b.Name || ' ' || i, '30', 'Male', "
                                     "'98400' || i, 1, 'DR RAO', CASE WHEN i % 40 = 0 THEN 5 ELSE 0 END, "
                                     "CASE WHEN i % 97 = 0 THEN 0 ELSE 1 END FROM n "
                                     "JOIN bench_Name b ON b.Position = i % ?"),
                {invoices, year, names});
        for (int lineNo : {1, 2, 3})
            db.exec(QStringLiteral("INSERT INTO labInvoiceDtl (CompanyCode, YearCode, InvoiceNo, Testcode, DeptNo, "
                                   "Invoice_line_no, IsResultEntered) ")
                        + numbers
                        + QStringLiteral("SELECT 1, ?, i, 1 + (i * ? + 7) % 1999, 1, ?, "
                                         "CASE WHEN (i + ?) % 25 = 0 THEN NULL WHEN i % 9 = 0 THEN 0 ELSE 1 END "
                                         "FROM n"),
                    {invoices, year, lineNo * 37, lineNo, lineNo});
        // Line departments as their tests'.
    }
    db.exec(QStringLiteral("UPDATE labInvoiceDtl SET DeptNo = (SELECT t.DeptNo FROM LAB_TestMaster t "
                           "WHERE t.TestCode = labInvoiceDtl.Testcode)"));
    db.exec(QStringLiteral("ANALYZE"));
}

// The statement by the bare engine, every value shown by Qt alone (BareTextRows) and the
// first row made current, as a dialog's refill must leave it: on SQLite prepared on the
// driver's handle and read forward only; on PostgreSQL the connection's own prepared
// statement, its values bound beside it (the Qt driver would write them into the text of
// an EXECUTE), sent as every window's read must be sent: inside a read-only transaction of
// its own, in the one round trip (Database::read), so the server refuses a write there.
double bare(db::Database& db, const db::Condition& statement, bench::BareTextRows& shown, QAbstractItemView& view,
            int* rows) {
    QElapsedTimer timer;
    timer.start();
    if (db.engine() == db::Engine::Postgres) {
        QSqlQuery read = db.read(statement.sql, statement.values);
        *rows = shown.fill(read);
    } else {
        QSqlQuery query(db.handle());
        query.setForwardOnly(true);
        query.prepare(statement.sql);
        for (const QVariant& v : statement.values)
            query.addBindValue(v);
        query.exec();
        *rows = shown.fill(query);
    }
    if (*rows > 0)
        view.setCurrentIndex(shown.index(0, 1));
    return timer.nsecsElapsed() / 1e6;
}

struct Figure {
    const char* what;
    const char* name;  // of its RESULT lines
    int rows = 0;
    bool sameRows = true;
    double dialogMs = 0;
    double bareMs = 0;
};

// Times one key into the box (after the box holds the rest of the prefix) and the
// bare engine on the statement the dialog ran, its list holding the prefix's rows first
// as the dialog's does.
template <typename Statement>
Figure measure(const char* what, const char* name, QWidget& dialog, QLineEdit& box, QAbstractItemView& list, const QString& prefix,
               QChar last, int repeat, Statement statement) {
    std::vector<double> dialogMs, bareMs;
    Figure figure{what, name};
    // The bare side's list, beside the dialog's, of its size and picking rows as it does.
    bench::BareTextRows shown(list.model()->columnCount());
    QTreeView bareList;
    bareList.setRootIsDecorated(false);
    bareList.setUniformRowHeights(true);
    bareList.setSelectionBehavior(list.selectionBehavior());
    bareList.setSelectionMode(list.selectionMode());
    bareList.setModel(&shown);
    bareList.resize(list.size());
    bareList.show();
    for (int r = 0; r < repeat; ++r) {
        box.setFocus();
        box.setText(prefix);
        QApplication::processEvents();
        // The bare list holds what the dialog's holds before the key (the prefix's rows),
        // which its refill lets go of as the dialog's does.
        int before = 0;
        bare(runtime::dbConn(), statement(), shown, bareList, &before);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(&box, last.toLatin1());
        dialogMs.push_back(timer.nsecsElapsed() / 1e6);
        figure.rows = list.model()->rowCount();
        int rows = 0;
        bareMs.push_back(bare(runtime::dbConn(), statement(), shown, bareList, &rows));
        QApplication::processEvents();
        figure.sameRows = figure.sameRows && rows == figure.rows;
        if (rows != figure.rows)
            std::printf("%s: the bare engine read %d rows, the list holds %d\n", what, rows, figure.rows);
    }
    (void)dialog;
    figure.dialogMs = bench::median(dialogMs);
    figure.bareMs = bench::median(bareMs);
    return figure;
}

}  // namespace

bool runEngine(const char* engine, int invoices, int repeat, const QString& only) {
    tervian::testing::FreshDatabase fresh;
    runtime::loginContext().DbConn = fresh.connect();
    runtime::loginContext().CompanyCode = 1;
    runtime::loginContext().YearCode = 24;
    db::Database& db = runtime::dbConn();
    QElapsedTimer timer;
    timer.start();
    generate(db, invoices);
    std::printf("laboratory pick dialogs, 2 years of %d invoices on %s (generated in %.1f s)\n", invoices,
                db.engine() == db::Engine::Sqlite ? "SQLite" : "PostgreSQL", timer.elapsed() / 1000.0);

    std::vector<Figure> figures;
    if (only.isEmpty() || only == QLatin1String("pending")) {
        auto pending = lab::frmResultEnt();
        pending->show();
        auto* box = pending->findChild<QLineEdit*>(QStringLiteral("txtpname"));
        auto* list = pending->findChild<QTreeWidget*>(QStringLiteral("lvwInvoiceList"));
        figures.push_back(measure("pending result list, name \"ra\"", "pending-ra", *pending, *box, *list, QStringLiteral("r"),
                                  QLatin1Char('a'), repeat, [&] { return pending->currentStatement(); }));
        figures.push_back(measure("pending result list, name \"a\"", "pending-a", *pending, *box, *list, QString(),
                                  QLatin1Char('a'), repeat, [&] { return pending->currentStatement(); }));
    }
    if (only.isEmpty() || only == QLatin1String("tests")) {
        const QList<qint64> onInvoice{11, 12, 13, 14, 15};
        lab::testPick().SearchText.clear();
        lab::frmTestList picker(onInvoice, {});
        picker.show();
        auto* box = picker.findChild<QLineEdit*>(QStringLiteral("txtName"));
        auto* list = picker.findChild<QAbstractItemView*>(QStringLiteral("lvwLabInvoiceList"));
        auto statement = [&] {
            lab::TestListInput input;
            input.searchText = box->text();
            input.excludedTests = onInvoice;
            return lab::testListStatement(input);
        };
        figures.push_back(measure("test picker, \"ra\"", "tests-ra", picker, *box, *list, QStringLiteral("r"), QLatin1Char('a'),
                                  repeat, statement));
        figures.push_back(
            measure("test picker, \"a\"", "tests-a", picker, *box, *list, QString(), QLatin1Char('a'), repeat, statement));
    }

    std::printf("%-34s %7s %11s %9s %7s\n", "keystroke", "rows", "dialog ms", "bare ms", "ratio");
    bool within = true;
    for (const Figure& f : figures) {
        const double ratio = f.dialogMs > 0 ? f.bareMs / f.dialogMs : 0.0;
        std::printf("%-34s %7d %11.2f %9.2f %7.2f\n", f.what, f.rows, f.dialogMs, f.bareMs, ratio);
        const QString name = QStringLiteral("lab-search.%1.%2").arg(QLatin1String(engine), QLatin1String(f.name));
        within = bench::holds(name + QStringLiteral(".rows"), f.sameRows) && within;
        within = bench::result(name + QStringLiteral(".ratio"), ratio, "x", ">=", MinimumRatio) && within;
    }
    runtime::loginContext().DbConn.reset();
    return within;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tervian::runtime::Application app(argc, argv);
    int invoices = 60000;
    int repeat = 9;
    QString only;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--invoices"))
            invoices = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--repeat"))
            repeat = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--only"))
            only = args[i + 1];
    }

    return bench::onBothEngines([&](const char* engine) { return runEngine(engine, invoices, repeat, only); });
}
