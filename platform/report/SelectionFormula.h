#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

namespace tervian::report {

// A decimal number with nine places: amounts and their shares add, multiply and divide
// without binary drift. Arithmetic answers nothing on overflow or division by zero.
class Decimal {
public:
    static constexpr int Places = 9;

    constexpr Decimal() = default;
    static Decimal fromInteger(long long value);
    // "12.5", "-3", "+0.25", blanks around; more than nine places round half away from
    // zero. Nothing for any other text.
    static std::optional<Decimal> parse(const QString& text);

    std::optional<Decimal> plus(const Decimal& other) const;
    std::optional<Decimal> minus(const Decimal& other) const;
    std::optional<Decimal> times(const Decimal& other) const;
    std::optional<Decimal> dividedBy(const Decimal& other) const;
    Decimal negated() const;
    // Rounded to that many places (0 to 9), halves away from zero.
    Decimal rounded(int places) const;

    bool isZero() const { return units_ == 0; }
    int compare(const Decimal& other) const { return units_ < other.units_ ? -1 : (units_ > other.units_ ? 1 : 0); }
    bool operator==(const Decimal& other) const { return units_ == other.units_; }
    // Shortest plain text: a point, no grouping, no trailing zeros ("1075.5", "125", "-0.25").
    QString toString() const;
    double toDouble() const;

private:
    __int128 units_ = 0;
};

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
