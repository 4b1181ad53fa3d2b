// The doctor master's list follows the search box keystroke by keystroke: each change of
// the text reads the doctors whose name begins with it and refills the list. Over 3,000
// doctors, the time from a change of the text until the list is filled, beside the bare
// engine running the same indexed select and Qt alone filling a list of the same kind
// with its rows (a window must show what it reads: reading the rows alone is less than
// the form must do), each the best of the runs (medians beside). Ratio = bare / form;
// the form must keep at least half that pace (ratio >= 0.5) on each engine.
//
//   tervian-bench-doctor-list [--doctors N] [--repeat R]

#include "shared/masters/ClinicalMasters.h"
#include "shared/masters/frmdoctor.h"

#include "bench/BareList.h"
#include "bench/BenchSupport.h"
#include "platform/db/Transaction.h"
#include "runtime/Application.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tervian;

namespace {

constexpr double MinimumRatio = 0.5;

const char* const FirstNames[] = {"ANAND", "ANIL", "ANITHA", "ARUN", "ASHA", "BEENA", "BIJU", "DEEPA", "GEORGE",
                                  "HARI", "JACOB", "JOHN", "JOSEPH", "KIRAN", "LAKSHMI", "MARY", "MOHAN", "NISHA",
                                  "PRIYA", "RAHUL", "RAJAN", "RAVI", "REENA", "SARA", "SURESH", "THOMAS", "USHA",
                                  "VINOD", "ഗീത", "राधा"};
const char* const LastNames[] = {"MENON", "NAIR", "PILLAI", "KURIAN", "VARGHESE", "D'SOUZA", "IYER", "RAO",
                                 "WARRIER", "MATHEW"};

// The best of the runs: what the work costs when the machine's other work leaves it alone.
double best(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

void generateDoctors(db::Database& db, int doctors) {
    const int firstCount = int(std::size(FirstNames));
    const int lastCount = int(std::size(LastNames));
    db::Transaction unit(db);
    for (int code = 1; code <= doctors; ++code) {
        const QString name = QStringLiteral("DR %1 %2 %3")
                                 .arg(QString::fromUtf8(FirstNames[code % firstCount]),
                                      QString::fromUtf8(LastNames[(code / firstCount) % lastCount]))
                                 .arg(code);
        db.exec(QStringLiteral("INSERT INTO Gen_Doctor (Doctorcode, Doctorname, Areacode, BloodGroupcode, IsDefault) "
                               "VALUES (?, ?, 0, 0, 0)"),
                {code, name});
    }
    unit.commit();
}

}  // namespace

int run(const tervian::testing::FreshDatabase& fresh, int doctors, int repeat) {
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.DbConn = fresh.connect();
    ctx.UserCode = 1;
    ctx.MsgTitle = QStringLiteral("Tervian");
    db::Database& db = *ctx.DbConn;
    runtime::Create_DefaultMasters();
    generateDoctors(db, doctors);
    std::printf("doctor list, %d doctors on %s\n", doctors, db.engine() == db::Engine::Sqlite ? "SQLite" : "PostgreSQL");

    tervian::testing::ScriptedMessages messages;
    masters::registerClinicalMasters();
    masters::registerDoctorMaster();
    masters::frmdoctor form;
    form.setConfirmClose(false);
    form.show();
    QApplication::processEvents();
    auto* search = form.findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    auto* list = form.findChild<QTreeWidget*>(QStringLiteral("lvwSearch"));

    // A name typed letter by letter, then cleared again (the whole list).
    const QStringList keystrokes = {QStringLiteral("D"),      QStringLiteral("DR"),      QStringLiteral("DR R"),
                                    QStringLiteral("DR RA"),  QStringLiteral("DR RAV"),  QStringLiteral("DR RAVI"),
                                    QStringLiteral("dr ravi w"), QStringLiteral("DR राधा"), QString()};
    std::vector<std::vector<double>> formMs(size_t(keystrokes.size()));
    std::vector<std::vector<double>> bareMs(size_t(keystrokes.size()));
    std::vector<int> listed(size_t(keystrokes.size()));
    const QString bareSql = QStringLiteral("SELECT Doctorcode, Doctorname FROM Gen_Doctor WHERE %1 ORDER BY Doctorcode");
    // The bare side's list, beside the form's and of its size.
    QTreeWidget bareList;
    bareList.setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Name")});
    bareList.setRootIsDecorated(false);
    bareList.setUniformRowHeights(true);
    bareList.resize(list->size());
    bareList.show();
    for (int r = 0; r < repeat; ++r) {
        for (qsizetype k = 0; k < keystrokes.size(); ++k) {
            search->setText(QStringLiteral("#"));  // a text no doctor has, untimed
            QApplication::processEvents();
            // The list is refilled inside the change of the text; painting follows later.
            QElapsedTimer one;
            one.start();
            search->setText(keystrokes[k]);
            formMs[size_t(k)].push_back(one.nsecsElapsed() / 1e6);
            QApplication::processEvents();
            listed[size_t(k)] = list->topLevelItemCount();

            // The bare engine: the same select, every row listed by Qt alone in a list of
            // the form's kind, emptied before as the form's is.
            const db::Condition match = db.dialect().startsWith(QStringLiteral("Doctorname"), keystrokes[k]);
            bareList.clear();
            QElapsedTimer bare;
            bare.start();
            QSqlQuery rows = db.exec(bareSql.arg(match.sql), match.values);
            const int read = bench::fillTreeWidget(bareList, rows);
            bareMs[size_t(k)].push_back(bare.nsecsElapsed() / 1e6);
            QApplication::processEvents();
            if (read != listed[size_t(k)]) {
                std::printf("the list shows %d doctors for \"%s\", the engine %d\n", listed[size_t(k)],
                            qPrintable(keystrokes[k]), read);
                return 1;
            }
        }
    }

    std::printf("%-10s %6s %10s %10s %10s %10s %7s\n", "typed", "rows", "form best", "bare best", "form med",
                "bare med", "ratio");
    double formTotal = 0;
    double bareTotal = 0;
    for (qsizetype k = 0; k < keystrokes.size(); ++k) {
        const double f = best(formMs[size_t(k)]);
        const double b = best(bareMs[size_t(k)]);
        formTotal += f;
        bareTotal += b;
        std::printf("%-10s %6d %10.3f %10.3f %10.3f %10.3f %7.2f\n",
                    qPrintable(QLatin1Char('"') + keystrokes[k] + QLatin1Char('"')), listed[size_t(k)], f, b,
                    bench::median(formMs[size_t(k)]), bench::median(bareMs[size_t(k)]), f > 0 ? b / f : 0.0);
    }
    const double ratio = formTotal > 0 ? bareTotal / formTotal : 0.0;
    std::printf("all keystrokes (best of %d): form %.3f ms, bare %.3f ms, ratio %.2f\n", repeat, formTotal, bareTotal,
                ratio);
    const char* engine = db.engine() == db::Engine::Sqlite ? "sqlite" : "postgres";
    return bench::result(QStringLiteral("doctor-list.%1.ratio").arg(QLatin1String(engine)), ratio, "x", ">=",
                         MinimumRatio)
               ? 0
               : 1;
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tervian::runtime::Application app(argc, argv);
    int doctors = 3000;
    int repeat = 25;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--doctors"))
            doctors = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--repeat"))
            repeat = qMax(1, args[i + 1].toInt());
    }
    return bench::onBothEngines([&](const char*) {
        tervian::testing::FreshDatabase fresh;
        const int result = run(fresh, doctors, repeat);
        runtime::loginContext().DbConn.reset();  // before the database is dropped
        return result == 0;
    });
}
