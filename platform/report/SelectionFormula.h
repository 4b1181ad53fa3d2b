#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace tervian::report {

// A record-selection formula: comparisons of fields with literals joined by And / Or,
// with Not and parentheses, e.g.
//   {vw_Invoice_Rpt.InvoiceNo} = '12' And {vw_Invoice_Rpt.CompanyCode}=1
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
