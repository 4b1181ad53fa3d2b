#pragma once

// A small evaluator for the formula and rule texts of the laboratory masters:
// numbers (decimals, with a full stop), text literals in single quotes ('' for a
// quote), + - * /, parentheses, the comparisons = <> != < <= > >=, AND, OR, NOT,
// CASE WHEN ... THEN ... [ELSE ...] END, ROUND(x[, places]) and ABS(x). Keywords are
// read without regard to case. Anything else (a name, a ";", a second statement) is an
// error: nothing typed here is ever handed to the database.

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
using Value = std::variant<double, QString, bool>;

// Evaluates the whole text; throws EvalError on a syntax error, an unknown name, a
// division by zero or values of kinds that do not go together.
Value evaluate(const QString& text);

// A value as the result boxes show it: a number as a plain decimal (full stop, no
// exponent, no trailing zeros), a text as it stands, a truth value as "Y" or "N".
QString toText(const Value& value);

// A number written the way evaluate reads it back.
QString numberText(double value);

// Evaluates a formula and gives its value as text.
QString evaluateFormula(const QString& text);

// Evaluates a rule: "Y" when it holds, "N" when not. A rule is a condition, or an
// expression giving the text "Y" or "N" (a CASE).
QString evaluateRule(const QString& text);

}  // namespace tervian::expr
