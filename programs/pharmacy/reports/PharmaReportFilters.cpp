/*
 * Builds SQL fragments for report queries, pairing each question mark in the text with a parameter
 * name from the list passed to bound. The filter fragments start with " AND", so they have to
 * follow a WHERE that already holds a condition.
 */
#include "programs/pharmacy/reports/PharmaReportFilters.h"

namespace tervian::pharma {

void pharmaCompanyName(op::ReportStatement& s, const QString& company) {
    // A company code with no row gives a null name, while the report's rows stay.
    s.bound(QStringLiteral("(SELECT c.Companyname FROM Pharma_Company c "
                           "WHERE c.Companycode = COALESCE(CAST(? AS INTEGER), 1)) AS Companyname"),
            {company});
}

op::ReportStatement selectWithCompanyName() {
    op::ReportStatement s;
    s.text(QStringLiteral("SELECT "));
    pharmaCompanyName(s);
    return s;
}

void nameLetters(op::ReportStatement& s, const QString& column) {
    // The end's last character in every script sorts below U+10FFFF, so a name that
    // begins with the end letters lies below them joined with it.
    s.bound(QStringLiteral(" AND (CAST(? AS VARCHAR(15)) = '0' OR unicode_upper(%1) >= unicode_upper(CAST(? AS "
                           "VARCHAR(15))))"
                           " AND (CAST(? AS VARCHAR(15)) = 'z' OR unicode_upper(%1) < unicode_upper(CAST(? AS "
                           "VARCHAR(15))) || '\U0010FFFF')")
                .arg(column),
            {QStringLiteral("@StartLetter"), QStringLiteral("@StartLetter"), QStringLiteral("@EndLetter"),
             QStringLiteral("@EndLetter")});
}

void numberRange(op::ReportStatement& s, const QString& column) {
    // Start 5 with end 9 keeps 5 to 9; start 5 with end 0 keeps 5 and up.
    s.bound(QStringLiteral(" AND (CAST(? AS NUMERIC) IS NULL OR %1 >= CAST(? AS NUMERIC))"
                           " AND (COALESCE(CAST(? AS NUMERIC), 0) = 0 OR %1 <= CAST(? AS NUMERIC))")
                .arg(column),
            {QStringLiteral("@Fromno"), QStringLiteral("@Fromno"), QStringLiteral("@Tono"), QStringLiteral("@Tono")});
}

void detailOnly(op::ReportStatement& s, bool withDetail) {
    // A null flag counts as 0, so it selects the rows without detail.
    s.bound(withDetail ? QStringLiteral(" AND COALESCE(CAST(? AS INTEGER), 0) = 1")
                       : QStringLiteral(" AND COALESCE(CAST(? AS INTEGER), 0) <> 1"),
            {QStringLiteral("@Detail")});
}

// "2024-03-05 18:30:00" becomes "2024-03-05", text that sorts in calendar order.
QString dayOf(const QString& column) { return QStringLiteral("SUBSTR(CAST(%1 AS VARCHAR(30)), 1, 10)").arg(column); }

}  // namespace tervian::pharma
