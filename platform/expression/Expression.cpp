/*
 * Evaluates a formula or rule given as text and returns a number, a text or a condition. The text
 * is first cut into tokens, then a recursive descent parser computes the value while it reads,
 * without building a tree. Each level of the grammar calls the next tighter one: OR, AND, NOT,
 * comparison, sum, product, sign, and finally single values, brackets, CASE and functions. Because
 * nothing is kept for later, branches that are not taken must still be read, and a skip counter
 * mutes value errors such as division by zero inside them. Failures are thrown as EvalError, and
 * the functions at the end decide which kinds of result they accept and how these are written.
 */
#include "platform/expression/Expression.h"

#include <QVector>
#include <cmath>
#include <optional>

namespace tervian::expr {

namespace {

// Word covers keywords, function names and any other name alike; the parser tells them apart. End
// marks the end of the input.
enum class Kind { Number, Text, Word, Symbol, End };

using report::Decimal;

struct Token {
    Kind kind = Kind::End;
    QString text;  // the word in upper case, the symbol, the literal's contents, the number as written
    int at = 0;
};

EvalError overflow() { return EvalError(QStringLiteral("Arithmetic overflow in the expression.")); }

// Decimal operations give nothing when the result does not fit; this turns that into an error the
// user sees.
Decimal checked(const std::optional<Decimal>& d) {
    if (!d)
        throw overflow();
    return *d;
}

// Compares with ASCII on purpose: QChar::isDigit would also accept digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The list always finishes with an End token, even for empty text, so the parser can look at the
// current token without checking bounds.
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
        // A point begins a number only when a digit follows: ".5" is a number, a lone "." is a
        // syntax error.
        if (isDigit(c) || (c == QLatin1Char('.') && i + 1 < n && isDigit(s[i + 1]))) {
            int j = i;
            while (j < n && isDigit(s[j]))
                ++j;
            if (j < n && s[j] == QLatin1Char('.')) {
                ++j;
                while (j < n && isDigit(s[j]))
                    ++j;
            }
            t.kind = Kind::Number;
            t.text = s.mid(i, j - i);
            // A letter directly after a number is refused rather than split into two tokens:
            // "12abc" fails near '12a', and so does an unquoted "1e3", near '1e'.
            if (j < n && (s[j].isLetter() || s[j] == QLatin1Char('_')))
                throw EvalError(QStringLiteral("Incorrect syntax near '%1'.").arg(s.mid(i, j - i + 1)));
            i = j;
        } else if (c == QLatin1Char('\'')) {
            QString text;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == QLatin1Char('\'')) {
                    // A doubled quote inside a literal stands for one quote and does not close it:
                    // 'it''s' gives it's.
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
            // Upper case here is what makes keywords and function names case-insensitive, since
            // the parser compares with upper-case spellings only.
            t.text = s.mid(i, j - i).toUpper();
            i = j;
        } else {
            static const QStringList twoChar{QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                             QStringLiteral("!=")};
            // Two characters are tried before one, otherwise "<=" would come out as "<" and "=".
            // On the last character mid returns just that one, which matches no pair.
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
    // Its kind stays at the default, End, and its position is just past the text.
    Token end;
    end.at = n;
    tokens.append(end);
    return tokens;
}

QString kindName(const Value& v) {
    if (std::holds_alternative<Decimal>(v))
        return QStringLiteral("a number");
    if (std::holds_alternative<QString>(v))
        return QStringLiteral("a text");
    return QStringLiteral("a condition");
}

// A text taking part in arithmetic or a comparison with a number must read as one.
Decimal asNumber(const Value& v) {
    // Numbers pass straight through and texts are parsed. A condition is never turned into 0 or 1.
    if (const Decimal* d = std::get_if<Decimal>(&v))
        return *d;
    if (const QString* s = std::get_if<QString>(&v)) {
        if (const std::optional<Decimal> d = Decimal::parse(*s))
            return *d;
        // A number with an exponent ("1e3") as a number's text may be written.
        bool ok = false;
        const double d = s->trimmed().toDouble(&ok);
        if (ok && std::isfinite(d) && std::fabs(d) < 1e20)
            return checked(Decimal::parse(QString::number(d, 'f', Decimal::Places)));
        throw EvalError(QStringLiteral("Conversion failed when converting the text '%1' to a number.").arg(*s));
    }
    throw EvalError(QStringLiteral("A condition cannot be used as a number."));
}

// There is no conversion to a condition: neither the number 1 nor the text 'Y' will do after WHEN
// or NOT.
bool asCondition(const Value& v) {
    if (const bool* b = std::get_if<bool>(&v))
        return *b;
    throw EvalError(QStringLiteral("An expression of non-boolean type was given where a condition is expected."));
}

// Each bracket, sign, NOT and CASE is one step of the parser's recursion.
class Nesting {
public:
    // The limit keeps deeply nested text from exhausting the call stack. When the constructor
    // throws, the destructor does not run, so the count has to be taken back here.
    explicit Nesting(int& depth) : depth_(depth) {
        if (++depth_ > MaxNesting) {
            --depth_;
            throw EvalError(tooDeepMessage());
        }
    }
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    // Refers to the parser's own counter. Copying is disabled because a second destructor would
    // lower the count twice.
    int& depth_;
};

// A parser serves one text and one pass: the position only moves forward, and after an exception
// the object is not used again, so the skip count need not be restored.
class Parser {
public:
    // lenient: any name reads as a number (the check of a formula before its names have values).
    explicit Parser(const QString& text, bool lenient = false) : tokens_(tokenize(text)), lenient_(lenient) {}

    Value whole() {
        if (peek().kind == Kind::End)
            throw EvalError(QStringLiteral("The expression is empty."));
        Value v = orExpr();
        // Anything left after a complete expression is an error: "1 2" fails near '2'.
        if (peek().kind != Kind::End)
            throw near(peek());
        return v;
    }

private:
    // The position cannot run past End, because tokens are consumed only after they were found to
    // be of another kind.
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
    Decimal num(const Value& v) const {
        // A text that is no number counts as 0 here, so that reading can go on to the end of the
        // branch.
        if (skip_ > 0 || lenient_) {
            try {
                return asNumber(v);
            } catch (const EvalError&) {
                return {};
            }
        }
        return asNumber(v);
    }
    bool cond(const Value& v) const {
        // In a branch not taken, or in lenient mode, a value that is no condition counts as false
        // instead of being refused.
        return skip_ > 0 || lenient_ ? std::holds_alternative<bool>(v) && std::get<bool>(v) : asCondition(v);
    }
    // Arithmetic that overflows is refused; in a branch not taken it gives 0.
    Value arithmetic(const std::optional<Decimal>& d) const {
        if (!d && (skip_ > 0 || lenient_))
            return Decimal();
        return checked(d);
    }

    // The right side is always read, even when the left is already true, because reading is the
    // only way to move past its tokens. An error raised while reading it, such as a division by
    // zero, therefore still counts: OR does not guard its right side the way CASE does.
    Value orExpr() {
        Value v = andExpr();
        while (isWord("OR")) {
            ++pos_;
            const Value r = andExpr();
            v = cond(v) || cond(r);
        }
        return v;
    }
    // Called from orExpr, so AND binds tighter: 1=1 OR 1=0 AND 1=0 is true.
    Value andExpr() {
        Value v = notExpr();
        while (isWord("AND")) {
            ++pos_;
            const Value r = notExpr();
            v = cond(v) && cond(r);
        }
        return v;
    }
    // Sits above comparison, so NOT 1=2 means NOT (1=2). It calls itself for NOT NOT, which is why
    // it counts as nesting.
    Value notExpr() {
        if (isWord("NOT")) {
            const Nesting nested(depth_);
            ++pos_;
            return !cond(notExpr());
        }
        return comparison();
    }
    // Takes at most one operator. In "1<2<3" the second "<" is left over and whole refuses it.
    Value comparison() {
        Value l = additive();
        static const QStringList ops{QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
                                     QStringLiteral("<"),  QStringLiteral("<="), QStringLiteral(">"),
                                     QStringLiteral(">=")};
        // Without an operator the value goes up unchanged; this is how plain numbers and texts
        // pass through the condition levels.
        if (peek().kind != Kind::Symbol || !ops.contains(peek().text))
            return l;
        const QString op = take().text;
        const Value r = additive();
        int order = 0;
        if (std::holds_alternative<bool>(l) || std::holds_alternative<bool>(r))
            throw EvalError(QStringLiteral("A condition cannot be compared."));
        // Two texts are compared as texts, ignoring case and outer spaces: 'Abc ' equals 'abc',
        // and '10' is less than '9'. As soon as one side is a number both are compared as numbers,
        // so '10' is greater than 9.
        if (std::holds_alternative<QString>(l) && std::holds_alternative<QString>(r)) {
            order = QString::compare(std::get<QString>(l).trimmed(), std::get<QString>(r).trimmed(),
                                     Qt::CaseInsensitive);
        } else {
            order = num(l).compare(num(r));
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
            // Plus joins only when both sides are texts: '1' + '2' is '12', but '1' + 2 is 3.
            // Minus always calculates.
            if (plus && std::holds_alternative<QString>(v) && std::holds_alternative<QString>(r))
                v = std::get<QString>(v) + std::get<QString>(r);
            else
                v = arithmetic(plus ? num(v).plus(num(r)) : num(v).minus(num(r)));
        }
        return v;
    }
    // The loop works from left to right: 8/4/2 is 1.
    Value multiplicative() {
        Value v = unary();
        while (isSymbol("*") || isSymbol("/")) {
            const bool times = take().text == QLatin1String("*");
            const Decimal a = num(v);
            const Decimal b = num(unary());
            if (!times && b.isZero()) {
                // With names read as 0 in lenient mode, or inside a branch not taken, a zero
                // divisor is expected. The result becomes 0 and the remaining factors are still
                // read.
                if (skip_ > 0 || lenient_) {
                    v = Decimal();
                    continue;
                }
                throw EvalError(QStringLiteral("Divide by zero error encountered."));
            }
            v = arithmetic(times ? a.times(b) : a.dividedBy(b));
        }
        return v;
    }
    // A sign belongs to the single value after it, before any product. It also forces a number, so
    // +'5' is 5, and each sign in a row such as --5 uses one level of nesting.
    Value unary() {
        if (isSymbol("-")) {
            const Nesting nested(depth_);
            ++pos_;
            return num(unary()).negated();
        }
        if (isSymbol("+")) {
            const Nesting nested(depth_);
            ++pos_;
            return num(unary());
        }
        return primary();
    }
    Value primary() {
        const Token t = peek();
        switch (t.kind) {
        case Kind::Number: {
            ++pos_;
            const std::optional<Decimal> d = Decimal::parse(t.text);
            // The tokenizer has already ensured the form of the number, so a failure here is about
            // its size.
            if (!d)
                throw EvalError(QStringLiteral("The number %1 has more digits than a value can hold.").arg(t.text));
            return *d;
        }
        case Kind::Text: ++pos_; return t.text;
        case Kind::Symbol:
            if (t.text == QLatin1String("(")) {
                const Nesting nested(depth_);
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
            // Keywords are left out even in lenient mode; otherwise a missing value before END
            // would swallow the END as if it were a name.
            if (lenient_ && !isKeyword(t.text)) {
                ++pos_;
                return Decimal();
            }
            // In a strict evaluation the names must already have been replaced by their values, so
            // one that remains is an error.
            throw EvalError(QStringLiteral("Invalid name '%1' in the expression.").arg(t.text));
        case Kind::End: break;
        }
        throw near(t);
    }
    // ROUND and ABS are not listed because primary handles them before it asks.
    static bool isKeyword(const QString& word) {
        static const QStringList keywords{QStringLiteral("AND"),  QStringLiteral("OR"),   QStringLiteral("NOT"),
                                          QStringLiteral("CASE"), QStringLiteral("WHEN"), QStringLiteral("THEN"),
                                          QStringLiteral("ELSE"), QStringLiteral("END")};
        return keywords.contains(word);
    }
    // Gives the first branch whose condition holds, yet reads all of them. In CASE WHEN 1=0 THEN
    // 1/0 WHEN 1=1 THEN 5 ELSE 1/0 END the first THEN and the ELSE are read with the skip count
    // raised, so both divisions give 0 and the result is 5.
    Value caseExpr() {
        const Nesting nested(depth_);
        expectWord("CASE");
        if (!isWord("WHEN"))
            throw near(peek());
        std::optional<Value> chosen;
        while (isWord("WHEN")) {
            ++pos_;
            // Once a branch is chosen, later conditions are skipped too, so an error in their
            // values no longer matters.
            const bool skipWhen = chosen.has_value();
            if (skipWhen)
                ++skip_;
            const bool holds = cond(orExpr());
            expectWord("THEN");
            const bool skipThen = skipWhen || !holds;
            // Raises the count only if the WHEN did not do so already. Each branch thus adds at
            // most one, and the single decrement after THEN balances both cases.
            if (!skipWhen && skipThen)
                ++skip_;
            Value v = orExpr();
            if (skipThen)
                --skip_;
            if (holds && !chosen)
                chosen = v;
        }
        // A CASE with no matching branch and no ELSE gives an empty text.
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
    // ROUND may leave out its second argument, which then is 0, rounding to a whole number. ABS
    // takes exactly one, since a comma there fails at the closing bracket.
    Value function() {
        const Nesting nested(depth_);
        const QString name = take().text;
        expectSymbol("(");
        const Decimal x = num(orExpr());
        Decimal places;
        if (name == QLatin1String("ROUND")) {
            if (isSymbol(",")) {
                ++pos_;
                places = num(orExpr());
            }
        }
        expectSymbol(")");
        if (name == QLatin1String("ABS"))
            return x.compare(Decimal()) < 0 ? x.negated() : x;
        return round(x, places);
    }
    // Halves away from zero; places below 0 round to tens, hundreds and so on.
    Value round(const Decimal& x, const Decimal& places) const {
        // The number of places may itself be a fraction and is rounded first, so 1.6 means 2. More
        // places than a Decimal keeps are cut to that maximum.
        const long long count = std::llround(places.rounded(0).toDouble());
        if (count >= 0)
            return x.rounded(int(std::min<long long>(count, Decimal::Places)));
        // So many places to the left give 0, and the bound also keeps the loop below short.
        if (count < -30)
            return Decimal();
        // Rounds by counting in steps of a power of ten: for 1250 and -2 the step is 100, 12.5
        // steps become 13, and the result is 1300.
        Decimal step = Decimal::fromInteger(1);
        for (long long i = 0; i < -count; ++i)
            step = checked(step.times(Decimal::fromInteger(10)));
        const std::optional<Decimal> steps = x.dividedBy(step);
        // The empty result must be handled before it is dereferenced below; arithmetic either
        // throws or gives 0 in a branch not taken.
        if (!steps)
            return arithmetic(steps);
        return arithmetic(steps->rounded(0).times(step));
    }

    QVector<Token> tokens_;
    bool lenient_ = false;
    int pos_ = 0;
    // A count and not a flag, because a CASE inside a skipped branch raises and lowers it again
    // without ending the outer skip.
    int skip_ = 0;
    int depth_ = 0;
};

}  // namespace

Value evaluate(const QString& text) { return Parser(text).whole(); }

// nestsTooDeeply recognises this error by its text, so the thrown message and the compared one
// must both come from here.
QString tooDeepMessage() {
    return QStringLiteral("The formula is nested too deeply: at most %1 brackets, signs, NOTs and CASEs may stand "
                          "one inside another.")
        .arg(MaxNesting);
}

// Reads the formula leniently, so names without values do not stop it. Any other error gives
// false, also when it comes before the deep part is reached.
bool nestsTooDeeply(const QString& text) {
    try {
        Parser(text, true).whole();
    } catch (const EvalError& e) {
        return e.message() == tooDeepMessage();
    }
    return false;
}

// Brings a number's text into the form Decimal prints; blank text counts as 0.
QString decimalText(const QString& number) {
    if (number.trimmed().isEmpty())
        return QStringLiteral("0");
    const std::optional<Decimal> d = Decimal::parse(number);
    if (!d)
        throw EvalError(QStringLiteral("The number %1 has more digits than a value can hold.").arg(number));
    return d->toString();
}

QString numberText(double value) {
    if (!std::isfinite(value))
        throw EvalError(QStringLiteral("Arithmetic overflow in the expression."));
    // Ten decimals are written and the trailing zeros removed: 12.5 goes through "12.5000000000"
    // back to "12.5", and 3 loses its point as well.
    QString s = QString::number(value, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A tiny negative value such as -0.00000000001 is trimmed down to "-0" and must not show a
    // sign.
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString toText(const Value& value) {
    if (const Decimal* d = std::get_if<Decimal>(&value))
        return d->toString();
    if (const QString* s = std::get_if<QString>(&value))
        return *s;
    return std::get<bool>(value) ? QStringLiteral("Y") : QStringLiteral("N");
}

QString evaluateFormula(const QString& text) {
    const Value v = evaluate(text);
    // Checked before toText, which would otherwise write a condition as Y or N.
    if (std::holds_alternative<bool>(v))
        throw EvalError(QStringLiteral("A formula gives a value, not a condition."));
    return toText(v);
}

// A condition decides directly. A text counts as Y only if it is "y" in either case, apart from
// outer spaces; other texts, including the empty one from a CASE without ELSE, give N. A number is
// refused rather than read as true or false.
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
