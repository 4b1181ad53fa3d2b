#pragma once

#include "platform/report/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

namespace tervian::report {

// Arithmetic over numbers: + - * / with parentheses and unary minus, worked out in
// Decimal by the same parser as the selection formulas. Nothing for a text that is no
// such expression (fields, texts, words), for division by zero and for overflow.
std::optional<Decimal> evaluateArithmetic(const QString& expression);

// A record-selection formula: comparisons of fields with literals joined by And / Or,
// with Not and parentheses, e.g.
//   {vw_Invoice_Rpt.InvoiceNo} = '12' And {vw_Invoice_Rpt.CompanyCode}=1
// Either side of a comparison may be arithmetic ({Amount} - {Paid} > 0), worked out in
// Decimal.
// A field is named in braces; a table prefix before the last dot is ignored. The
// formula filters the rows the report's query gave; it never reaches the database.
class SelectionFormula {
public:
    SelectionFormula();
    ~SelectionFormula();
    SelectionFormula(SelectionFormula&&) noexcept;
    SelectionFormula& operator=(SelectionFormula&&) noexcept;

    // Parses a formula; empty text selects every row. Throws ReportError.
    static SelectionFormula parse(const QString& text);
    bool selectsAll() const;
    // Resolves the field names against the rows' columns; throws ReportError for a
    // field the rows lack.
    void bind(const QStringList& columns);
    // True when the row (values in column order) is selected.
    bool accepts(const QVector<QVariant>& row) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

}  // namespace tervian::report
