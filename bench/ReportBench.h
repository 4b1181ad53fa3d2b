#pragma once

// A report run as its form runs it (its template over its named query with the form's
// values, every page laid out and the first drawn) beside the bare engine reading the
// same rows with the same statement, prepared once.

#include "bench/BenchSupport.h"
#include "platform/report/Layout.h"
#include "platform/report/NamedQueries.h"
#include "runtime/LoginContext.h"
#include "shared/reports/ReportCatalogue.h"
#include "testing/TestDatabase.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tervian::bench {

// Medians in milliseconds, the rows each side read and the report's pages.
struct ReportFigures {
    double oursMs = 0;
    double bareMs = 0;
    int rows = 0;
    int bareRows = 0;
    int pages = 0;
};

inline ReportFigures measureReport(db::Database& db, const reports::CatalogueEntry& entry,
                                   const std::shared_ptr<report::Report>& report, int repeat) {
    const report::NamedQuery query = *report::NamedQueries::find(entry.procedure);
    QSqlQuery bare(db.handle());
    bare.setForwardOnly(true);
    if (!bare.prepare(query.sql))
        throw std::runtime_error(bare.lastError().text().toStdString());
    QVariantList values;
    for (const QString& name : query.binds)
        for (const runtime::ReportParameter& p : entry.parameters)
            if (p.shortName.compare(name, Qt::CaseInsensitive) == 0)
                values << (p.value.isValid() ? p.value : QVariant());

    report->table(1).setConnection(&db);
    report->table(1).setLocation(QStringLiteral("Hospital.dbo.") + entry.procedure);
    std::vector<double> ours, bares;
    ReportFigures f;
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 1; i <= report->parameterFieldCount(); ++i)
            report->parameterField(i).clearCurrentValueAndRange();
        for (const runtime::ReportParameter& p : entry.parameters)
            report->parameterFieldByName(p.shortName).addCurrentValue(p.value);
        report->setParameterPrompting(false);
        report->setRecordSelectionFormula({});
        report->discardSavedData();
        std::unique_ptr<report::ReportLayout> layout = report->layout();
        f.pages = layout->pageCount();
        const QImage first = layout->renderPage(0, 96);
        f.rows = layout->rowsRead();
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (first.isNull())
            std::printf("?");

        timer.restart();
        for (int i = 0; i < values.size(); ++i)
            bare.bindValue(i, values[i]);
        if (!bare.exec())
            throw std::runtime_error(bare.lastError().text().toStdString());
        const int columns = bare.record().count();
        int count = 0;
        qsizetype width = 0;
        while (bare.next()) {
            for (int c = 0; c < columns; ++c)
                width += bare.value(c).toString().size();
            ++count;
        }
        bare.finish();
        bares.push_back(double(timer.nsecsElapsed()) / 1e6);
        f.bareRows = count;
        if (width < 0)
            std::printf("?");
    }
    f.oursMs = median(ours);
    f.bareMs = median(bares);
    return f;
}

// Prints the engine's line (rows, pages, both medians, the ratio bare / ours) and the
// figures "<figure>.<engine>.ratio" and ".rows"; true when the ratio reaches the minimum
// and both sides read the same rows.
inline bool reportFigures(const char* figure, const char* engine, const ReportFigures& f, double generatedS,
                          double minimumRatio) {
    const double ratio = f.oursMs > 0 ? f.bareMs / f.oursMs : 0.0;
    std::printf("%-10s %7d %6d %10.1f %10.1f %7.2f  (data made in %.1f s)\n", engine, f.rows, f.pages, f.oursMs,
                f.bareMs, ratio, generatedS);
    if (f.rows != f.bareRows)
        std::printf("  the row counts differ: %d reported, the bare select %d\n", f.rows, f.bareRows);
    const QString name = QStringLiteral("%1.%2").arg(QLatin1String(figure), QLatin1String(engine));
    const bool fast = result(name + QStringLiteral(".ratio"), ratio, "x", ">=", minimumRatio);
    return holds(name + QStringLiteral(".rows"), f.rows == f.bareRows) && fast;
}

// One engine's figure: a fresh database filled by generate, then the month from the given
// first day run as its entry (shift "All") and template say.
inline bool runMonthReport(const char* figure, const char* engine, const std::function<void(db::Database&)>& generate, const QDate& month,
                           const std::function<reports::CatalogueEntry(const reports::ReportChoice&)>& entryOf,
                           const std::shared_ptr<report::Report>& report, int repeat, double minimumRatio) {
    runtime::resetLoginContext();
    tervian::testing::FreshDatabase fresh;
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.DbConn = fresh.connect();
    ctx.CompanyCode = 1;
    QElapsedTimer made;
    made.start();
    generate(*ctx.DbConn);
    const double generatedS = double(made.elapsed()) / 1000.0;
    reports::ReportChoice choice;
    choice.shift = 4;
    choice.from = month;
    choice.to = month.addMonths(1).addDays(-1);
    const ReportFigures f = measureReport(*ctx.DbConn, entryOf(choice), report, repeat);
    runtime::resetLoginContext();
    return reportFigures(figure, engine, f, generatedS, minimumRatio);
}

}  // namespace tervian::bench
