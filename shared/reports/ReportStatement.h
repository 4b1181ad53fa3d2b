#pragma once

#include "platform/report/NamedQueries.h"
#include "shared/masters/reports/ListReport.h"

#include <QString>
#include <QStringList>

namespace tervian::reports {

// A report query written piece by piece with the parameter each "?" binds, in order;
// add() registers it as a named query.
class ReportStatement {
public:
    ReportStatement& text(const QString& sql) {
        sql_ += sql;
        return *this;
    }
    ReportStatement& bound(const QString& sql, const QStringList& binds) {
        sql_ += sql;
        binds_ += binds;
        return *this;
    }
    // The company's name for the heading, from the company the report is run for.
    ReportStatement& companyName(const QString& company) { return bound(masters::companyNameColumn(), {company}); }
    // Rows of the company; every company for the empty value.
    ReportStatement& company(const QString& column, const QString& company = QStringLiteral("@Companycode")) {
        return equalsOrAll(column, company);
    }
    // The column equals the code (a number or its text); every row for the empty value.
    ReportStatement& equalsOrAll(const QString& column, const QString& parameter) {
        return bound(QStringLiteral(" AND (CAST(? AS INTEGER) IS NULL OR %1 = CAST(? AS INTEGER))").arg(column),
                     {parameter, parameter});
    }
    // Rows of the shift; shift 4 (or no value) is every shift.
    ReportStatement& shift(const QString& column) {
        return bound(QStringLiteral(" AND (COALESCE(CAST(? AS INTEGER), 4) = 4 OR %1 = CAST(? AS INTEGER))").arg(column),
                     {QStringLiteral("@Shift"), QStringLiteral("@Shift")});
    }
    // The day column inside the range, both days included; the range is passed as chosen.
    ReportStatement& days(const QString& column) {
        return bound(QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(column),
                     {QStringLiteral("@Fromdate"), QStringLiteral("@Todate")});
    }
    // The same for a column holding a moment: its day (the text form's first ten
    // characters on both engines) inside the range, so the last day counts whole.
    ReportStatement& daysOfMoments(const QString& column) {
        return bound(QStringLiteral(" AND SUBSTR(CAST(%1 AS VARCHAR(30)), 1, 10) >= CAST(? AS VARCHAR(10)) "
                                    "AND SUBSTR(CAST(%1 AS VARCHAR(30)), 1, 10) <= CAST(? AS VARCHAR(10))")
                         .arg(column),
                     {QStringLiteral("@Fromdate"), QStringLiteral("@Todate")});
    }
    // The rows of the company, the range of days and the shift the report is run for.
    ReportStatement& within(const QString& company, const QString& day, const QString& shiftColumn) {
        return this->company(company).days(day).shift(shiftColumn);
    }
    void add(const QString& name) const { report::NamedQueries::add({name, binds_, sql_}); }

private:
    QString sql_;
    QStringList binds_;
};

}  // namespace tervian::reports
