#include "platform/expression/Expression.h"

#include <QVector>
#include <cmath>
#include <optional>

namespace tervian::expr {

namespace {

enum class Kind { Number, Text, Word, Symbol, End };

struct Token {
    Kind kind = Kind::End;
    QString text;  // the word in upper case, the symbol, the literal's contents
    double number = 0;
    int at = 0;
};

QVector<Token> tokenize(const QString& s) {
    QVector<Token> tokens;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.at = i;
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            while (j < n && s[j].isDigit())
                ++j;
            if (j < n && s[j] == QLatin1Char('.')) {
                ++j;
                while (j < n && s[j].isDigit())
                    ++j;
            }
            t.kind = Kind::Number;
            t.number = s.mid(i, j - i).toDouble();
            if (j < n && (s[j].isLetter() || s[j] == QLatin1Char('_')))
                throw EvalError(QStringLiteral("Incorrect syntax near '%1'.").arg(s.mid(i, j - i + 1)));
            i = j;
        } else if (c == QLatin1Char('\'')) {
            QString text;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && s[j + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                text += s[j++];
            }
            if (!closed)
                throw EvalError(QStringLiteral("Unclosed quotation mark in the expression."));
            t.kind = Kind::Text;
            t.text = text;
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
                ++j;
            t.kind = Kind::Word;
            t.text = s.mid(i, j - i).toUpper();
            i = j;
        } else {
            static const QStringList twoChar{QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                             QStringLiteral("!=")};
            const QString two = s.mid(i, 2);
            t.kind = Kind::Symbol;
            if (twoChar.contains(two)) {
                t.text = two;
                i += 2;
            } else if (QStringLiteral("+-*/()=<>,").contains(c)) {
                t.text = c;
                ++i;
            } else {
                throw EvalError(QStringLiteral("Incorrect syntax near '%1'.").arg(c));
            }
        }
        tokens.append(t);
    }
    Token end;
    end.at = n;
    tokens.append(end);
    return tokens;
}

QString kindName(const Value& v) {
    if (std::holds_alternative<double>(v))
        return QStringLiteral("a number");
    if (std::holds_alternative<QString>(v))
        return QStringLiteral("a text");
    return QStringLiteral("a condition");
}

// A text taking part in arithmetic or a comparison with a number must read as one.
double asNumber(const Value& v) {
    if (const double* d = std::get_if<double>(&v))
        return *d;
    if (const QString* s = std::get_if<QString>(&v)) {
        bool ok = false;
        const double d = s->trimmed().toDouble(&ok);
        if (ok)
            return d;
        throw EvalError(QStringLiteral("Conversion failed when converting the text '%1' to a number.").arg(*s));
    }
    throw EvalError(QStringLiteral("A condition cannot be used as a number."));
}

bool asCondition(const Value& v) {
    if (const bool* b = std::get_if<bool>(&v))
        return *b;
    throw EvalError(QStringLiteral("An expression of non-boolean type was given where a condition is expected."));
}

class Parser {
public:
    explicit Parser(const QString& text) : tokens_(tokenize(text)) {}

    Value whole() {
        if (peek().kind == Kind::End)
            throw EvalError(QStringLiteral("The expression is empty."));
        Value v = orExpr();
        if (peek().kind != Kind::End)
            throw near(peek());
        return v;
    }

private:
    const Token& peek() const { return tokens_[pos_]; }
    Token take() { return tokens_[pos_++]; }
    bool isWord(const char* w) const { return peek().kind == Kind::Word && peek().text == QLatin1String(w); }
    bool isSymbol(const char* s) const { return peek().kind == Kind::Symbol && peek().text == QLatin1String(s); }
    static EvalError near(const Token& t) {
        if (t.kind == Kind::End)
            return EvalError(QStringLiteral("Incorrect syntax near the end of the expression."));
        return EvalError(QStringLiteral("Incorrect syntax near '%1'.").arg(t.text));
    }
    void expectWord(const char* w) {
        if (!isWord(w))
            throw near(peek());
        ++pos_;
    }
    void expectSymbol(const char* s) {
        if (!isSymbol(s))
            throw near(peek());
        ++pos_;
    }

    // Inside a branch that is not taken values are read but not checked: only the
    // text's form must be right there.
    double num(const Value& v) const {
        if (skip_ > 0) {
            try {
                return asNumber(v);
            } catch (const EvalError&) {
                return 0;
            }
        }
        return asNumber(v);
    }
    bool cond(const Value& v) const { return skip_ > 0 ? std::holds_alternative<bool>(v) && std::get<bool>(v) : asCondition(v); }

    Value orExpr() {
        Value v = andExpr();
        while (isWord("OR")) {
            ++pos_;
            const Value r = andExpr();
            v = cond(v) || cond(r);
        }
        return v;
    }
    Value andExpr() {
        Value v = notExpr();
        while (isWord("AND")) {
            ++pos_;
            const Value r = notExpr();
            v = cond(v) && cond(r);
        }
        return v;
    }
    Value notExpr() {
        if (isWord("NOT")) {
            ++pos_;
            return !cond(notExpr());
        }
        return comparison();
    }
    Value comparison() {
        Value l = additive();
        static const QStringList ops{QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
                                     QStringLiteral("<"),  QStringLiteral("<="), QStringLiteral(">"),
                                     QStringLiteral(">=")};
        if (peek().kind != Kind::Symbol || !ops.contains(peek().text))
            return l;
        const QString op = take().text;
        const Value r = additive();
        int order = 0;
        if (std::holds_alternative<bool>(l) || std::holds_alternative<bool>(r))
            throw EvalError(QStringLiteral("A condition cannot be compared."));
        if (std::holds_alternative<QString>(l) && std::holds_alternative<QString>(r)) {
            order = QString::compare(std::get<QString>(l).trimmed(), std::get<QString>(r).trimmed(),
                                     Qt::CaseInsensitive);
        } else {
            const double a = num(l), b = num(r);
            order = a < b ? -1 : (a > b ? 1 : 0);
        }
        if (op == QLatin1String("="))
            return order == 0;
        if (op == QLatin1String("<>") || op == QLatin1String("!="))
            return order != 0;
        if (op == QLatin1String("<"))
            return order < 0;
        if (op == QLatin1String("<="))
            return order <= 0;
        if (op == QLatin1String(">"))
            return order > 0;
        return order >= 0;
    }
    Value additive() {
        Value v = multiplicative();
        while (isSymbol("+") || isSymbol("-")) {
            const bool plus = take().text == QLatin1String("+");
            const Value r = multiplicative();
            if (plus && std::holds_alternative<QString>(v) && std::holds_alternative<QString>(r))
                v = std::get<QString>(v) + std::get<QString>(r);
            else
                v = plus ? num(v) + num(r) : num(v) - num(r);
        }
        return v;
    }
    Value multiplicative() {
        Value v = unary();
        while (isSymbol("*") || isSymbol("/")) {
            const bool times = take().text == QLatin1String("*");
            const double a = num(v);
            const double b = num(unary());
            if (!times && b == 0) {
                if (skip_ > 0) {
                    v = 0.0;
                    continue;
                }
                throw EvalError(QStringLiteral("Divide by zero error encountered."));
            }
            v = times ? a * b : a / b;
        }
        return v;
    }
    Value unary() {
        if (isSymbol("-")) {
            ++pos_;
            return -num(unary());
        }
        if (isSymbol("+")) {
            ++pos_;
            return num(unary());
        }
        return primary();
    }
    Value primary() {
        const Token t = peek();
        switch (t.kind) {
        case Kind::Number: ++pos_; return t.number;
        case Kind::Text: ++pos_; return t.text;
        case Kind::Symbol:
            if (t.text == QLatin1String("(")) {
                ++pos_;
                Value v = orExpr();
                expectSymbol(")");
                return v;
            }
            throw near(t);
        case Kind::Word:
            if (t.text == QLatin1String("CASE"))
                return caseExpr();
            if (t.text == QLatin1String("ROUND") || t.text == QLatin1String("ABS"))
                return function();
            throw EvalError(QStringLiteral("Invalid name '%1' in the expression.").arg(t.text));
        case Kind::End: break;
        }
        throw near(t);
    }
    Value caseExpr() {
        expectWord("CASE");
        if (!isWord("WHEN"))
            throw near(peek());
        std::optional<Value> chosen;
        while (isWord("WHEN")) {
            ++pos_;
            const bool skipWhen = chosen.has_value();
            if (skipWhen)
                ++skip_;
            const bool holds = cond(orExpr());
            expectWord("THEN");
            const bool skipThen = skipWhen || !holds;
            if (!skipWhen && skipThen)
                ++skip_;
            Value v = orExpr();
            if (skipThen)
                --skip_;
            if (holds && !chosen)
                chosen = v;
        }
        Value otherwise = QString();
        if (isWord("ELSE")) {
            ++pos_;
            if (chosen)
                ++skip_;
            otherwise = orExpr();
            if (chosen)
                --skip_;
        }
        expectWord("END");
        return chosen ? *chosen : otherwise;
    }
    Value function() {
        const QString name = take().text;
        expectSymbol("(");
        const double x = num(orExpr());
        double places = 0;
        if (name == QLatin1String("ROUND")) {
            if (isSymbol(",")) {
                ++pos_;
                places = num(orExpr());
            }
        }
        expectSymbol(")");
        if (name == QLatin1String("ABS"))
            return std::fabs(x);
        const double scale = std::pow(10.0, std::round(places));
        return std::round(x * scale) / scale;
    }

    QVector<Token> tokens_;
    int pos_ = 0;
    int skip_ = 0;
};

}  // namespace

Value evaluate(const QString& text) { return Parser(text).whole(); }

QString numberText(double value) {
    if (!std::isfinite(value))
        throw EvalError(QStringLiteral("Arithmetic overflow in the expression."));
    QString s = QString::number(value, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString toText(const Value& value) {
    if (const double* d = std::get_if<double>(&value))
        return numberText(*d);
    if (const QString* s = std::get_if<QString>(&value))
        return *s;
    return std::get<bool>(value) ? QStringLiteral("Y") : QStringLiteral("N");
}

QString evaluateFormula(const QString& text) {
    const Value v = evaluate(text);
    if (std::holds_alternative<bool>(v))
        throw EvalError(QStringLiteral("A formula gives a value, not a condition."));
    return toText(v);
}

QString evaluateRule(const QString& text) {
    const Value v = evaluate(text);
    if (const bool* b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("Y") : QStringLiteral("N");
    if (const QString* s = std::get_if<QString>(&v))
        return s->trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Y")
                                                                                   : QStringLiteral("N");
    throw EvalError(QStringLiteral("A rule must be a condition, not %1.").arg(kindName(v)));
}

}  // namespace tervian::expr
