/*
 * Works out a totals field by putting the amounts of the document in printJobState() in place of
 * its placeholders and evaluating the arithmetic that results. The amounts come from one named
 * query and stay in a static record keyed by document number, so later fields of the same document
 * reuse them until forgetTaxAmounts() clears it. The helper reports trouble by throwing;
 * Get_TaxTotal catches it, logs it and returns a default Decimal.
 */
#include "kit/textprint/TaxTotal.h"

#include "platform/report/NamedQueries.h"
#include "kit/textprint/DataSources.h"
#include "kit/textprint/PrintJobState.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QSqlRecord>
#include <optional>

namespace tervian::textprint {

using runtime::AppError;

namespace {

// An empty row with read set means the query gave nothing; read unset means it has not been asked.
struct TaxAmounts {
    QString docNo;
    bool read = false;
    std::optional<QVector<QVariant>> row;
};

TaxAmounts& taxAmounts() {
    static TaxAmounts amounts;
    return amounts;
}

// Registered when the engine loads; the subsystem that keeps the amounts replaces it.
const bool defaultSourceRegistered = [] {
    report::NamedQueries::add({taxSummarySource(),
                               {QStringLiteral("@Salesno")},
                               QStringLiteral("SELECT TotalPrice, PFCharges, salestax01, salestax02, salestax03, salestax04, "
                                              "salestax05, salestax06, salestax07, SalesOtherCharges01, SalesOtherCharges02 "
                                              "FROM sales WHERE CAST(salesno AS VARCHAR(40)) = ?")});
    return true;
}();

// The amount of a placeholder for the current document; throws when there is none.
report::Decimal amountOf(int placeholder) {
    TaxAmounts& amounts = taxAmounts();
    const QString& docNo = printJobState().DocNo;
    if (!amounts.read || amounts.docNo != docNo) {
        amounts = TaxAmounts{};
        amounts.docNo = docNo;
        // Set before the query runs, so a query that throws or finds no row is not repeated for
        // this document; its later placeholders go straight to error 3021.
        amounts.read = true;
        QSqlQuery q = report::NamedQueries::run(runtime::dbConn(), taxSummarySource(), {{QStringLiteral("@Salesno"), docNo}});
        if (q.next()) {
            QVector<QVariant> row;
            for (int i = 0; i < q.record().count(); ++i)
                row.append(q.value(i));
            amounts.row = row;
        }
    }
    if (!amounts.row)
        throw AppError(3021, QStringLiteral("No tax amounts for document %1").arg(docNo));
    // The row ends at column 10, so [11] shares that column; the other placeholders are their own
    // column index.
    const int column = placeholder == 11 ? 10 : placeholder;
    if (column >= amounts.row->size())
        throw AppError(3265, QStringLiteral("The tax amounts have no column for [%1]").arg(placeholder));
    const QVariant value = amounts.row->at(column);
    if (value.isNull())
        throw AppError(AppError::InvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    const std::optional<report::Decimal> amount = report::Decimal::parse(valueText(value));
    if (!amount)
        throw AppError(AppError::TypeMismatch, QStringLiteral("Type mismatch"));
    return *amount;
}

}  // namespace

QString taxSummarySource() { return QStringLiteral("sales"); }

void forgetTaxAmounts() { taxAmounts() = TaxAmounts{}; }

report::Decimal Get_TaxTotal(const QString& fieldText, const QString& separator) {
    try {
        const qsizetype first = separator.isEmpty() ? -1 : fieldText.indexOf(separator);
        if (first < 0)
            throw AppError(AppError::InvalidCall, QStringLiteral("The totals field has no separator"));
        // For "$[0]+[2]+[3]$" and "$", first is 0, start 1 and second 12, which cuts
        // "[0]+[2]+[3]"; amounts of 100, 2.50 and 1.25 then give 103.75. Without a second
        // separator the cut runs to the end.
        const qsizetype start = first + separator.size();
        const qsizetype second = fieldText.indexOf(separator, start);
        const QString cut = second < 0 ? fieldText.mid(start) : fieldText.mid(start, second - start);
        QString expression = cut;
        for (int n = 0; n <= 11; ++n) {
            const QString placeholder = QStringLiteral("[%1]").arg(n);
            // Amounts are fetched just for placeholders that occur, so a null in a column the
            // field does not use cannot fail it.
            if (cut.contains(placeholder))
                expression.replace(placeholder, amountOf(n).toString());
        }
        // Runs after the replacement, so a placeholder outside 0 to 11, such as [12], still has
        // its brackets and is rejected here.
        for (QChar c : expression)
            if (!(c.isDigit() && c.unicode() < 128) && !QStringLiteral(". ()+-*/").contains(c))
                throw AppError(AppError::TypeMismatch, QStringLiteral("The totals expression \"%1\" is no arithmetic").arg(cut));
        const std::optional<report::Decimal> value = report::evaluateArithmetic(expression);
        if (!value)
            throw AppError(AppError::InvalidCall, QStringLiteral("The totals expression \"%1\" cannot be worked out").arg(cut));
        return value->rounded(2);
    } catch (...) {
        runtime::Log_Error(QStringLiteral("modpreformat"), QStringLiteral("Get_TaxTotal"), runtime::ErrorInfo::current());
        return {};
    }
}

}  // namespace tervian::textprint
