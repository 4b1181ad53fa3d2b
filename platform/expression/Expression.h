#pragma once

// A small evaluator for the formula and rule texts of the laboratory masters:
// numbers (decimals, with a full stop), text literals in single quotes ('' for a
// quote), + - * /, parentheses, the comparisons = <> != < <= > >=, AND, OR, NOT,
// CASE WHEN ... THEN ... [ELSE ...] END, ROUND(x[, places]) and ABS(x). Keywords are
// read without regard to case. Anything else (a name, a ";", a second statement) is an
// error: nothing typed here is ever handed to the database. Numbers are worked as
// decimals with nine places (ROUND(1.005, 2) is 1.01), as results are written; a formula
// nested deeper than MaxNesting is refused before anything in it is worked out.

#include "platform/report/Decimal.h"

#include <QString>
#include <stdexcept>
#include <variant>

namespace tervian::expr {

// Why an expression could not be evaluated; what() is the text shown to the user.
class EvalError : public std::runtime_error {
public:
    explicit EvalError(const QString& message) : std::runtime_error(message.toStdString()) {}
    // The message as the user reads it.
    QString message() const { return QString::fromStdString(what()); }
};

// A value: a number, a text or a truth value.
using Value = std::variant<report::Decimal, QString, bool>;

// How many brackets, signs, NOTs and CASEs may stand one inside another in a formula.
inline constexpr int MaxNesting = 500;

// The refusal of a formula nested deeper than MaxNesting, as the user reads it.
QString tooDeepMessage();

// True when the text nests brackets, signs, NOTs or CASEs deeper than MaxNesting. It reads
// the text as the evaluator would but takes any name, so a formula of a test's
// properties may be checked where it is typed, before its names have values.
bool nestsTooDeeply(const QString& text);

// Evaluates the whole text; throws EvalError on a syntax error, an unknown name, a
// division by zero, an overflow, a nesting too deep or values of kinds that do not go
// together.
Value evaluate(const QString& text);

// A value as the result boxes show it: a number as a plain decimal (full stop, no
// exponent, no trailing zeros), a text as it stands, a truth value as "Y" or "N".
QString toText(const Value& value);

// A number written the way evaluate reads it back.
QString numberText(double value);
// A number's text as typed ("12.50", "+3", ".5"; what ui::leadingNumberText gives) written
// the way evaluate reads it back, kept as a decimal: "0" for an empty text. Throws
// EvalError for a text that is no such number or has more digits than a value holds.
QString decimalText(const QString& number);

// Evaluates a formula and gives its value as text.
QString evaluateFormula(const QString& text);

// Evaluates a rule: "Y" when it holds, "N" when not. A rule is a condition, or an
// expression giving the text "Y" or "N" (a CASE).
QString evaluateRule(const QString& text);

}  // namespace tervian::expr
