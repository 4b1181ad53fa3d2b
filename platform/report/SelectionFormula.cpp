/*
 * Turns a record-selection text into a tree of conditions, tests rows against it, and holds the
 * fixed-point Decimal its arithmetic runs on. The text goes through tokenize and then a
 * recursive-descent FormulaParser, whose methods call one another in order of precedence; bindNode
 * writes column positions into the tree, and evaluate uses them to read a row. So the order of
 * calls is parse, bind, accepts, with bind again when the columns change. A malformed formula is
 * reported by throwing ReportError, while arithmetic without a value travels as an empty optional
 * and makes its comparison false. evaluateArithmetic runs the same parser without rows.
 */
#include "platform/report/SelectionFormula.h"

#include "platform/report/ReportDefinition.h"

#include <vector>

namespace tervian::report {

// A node owns its parts, so freeing the root frees the tree. The operands and op count only for
// Compare; in the other kinds they keep their defaults.
struct SelectionFormula::Node {
    enum class Kind { And, Or, Not, Compare } kind = Kind::Compare;
    // And, Or: the conditions they join, however many stand in a row (a chain is one node,
    // so a long chain is no deeper than a short one); Not: the one it negates.
    std::vector<std::unique_ptr<Node>> parts;
    // Compare: each side a field (column) or a literal.
    struct Operand {
        QString field;  // empty for a literal
        // Set by bindOperand. While it is -1, row.value() gives a null variant, so a comparison on
        // the field is false.
        int column = -1;
        QVariant literal;
        bool text = false;  // a quoted literal
        // Kept beside the double in literal so that Decimal reads the digits themselves: 0.1 has
        // no exact double.
        QString number;     // a number literal as written
        // Arithmetic: 'c' a chain of terms of one kind (args[0], then each of ops applied
        // with the next argument: "+-" or "*/"), '~' negates args[0]; 0 for a leaf.
        char op = 0;
        // 10 - 4 + 1 is held as args 10, 4, 1 with ops '-', '+', so ops[i - 1] belongs to args[i].
        std::vector<Operand> args;
        std::vector<char> ops;
    } a, b;
    QString op;
};

namespace {

using Node = SelectionFormula::Node;

struct Token {
    enum class Kind { Field, Number, Text, Op, Arith, Word, Open, Close, End } kind;
    QString text;
};

// factor() catches this same ReportError to learn that a bracket does not open arithmetic, so the
// type thrown here and the type caught there must stay the same.
[[noreturn]] void fail(const QString& formula, const QString& what) {
    throw ReportError(QStringLiteral("Record selection \"%1\": %2").arg(formula, what));
}

// Signs are tokens of their own: "2-5" gives Number, Arith, Number, and the parser's position
// tells a subtraction from a negation.
QList<Token> tokenize(const QString& f) {
    QList<Token> tokens;
    int i = 0;
    while (i < f.size()) {
        const QChar c = f[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('{')) {
            const int end = f.indexOf(QLatin1Char('}'), i);
            if (end < 0)
                fail(f, QStringLiteral("a field has no closing brace"));
            QString name = f.mid(i + 1, end - i - 1).trimmed();
            const int dot = name.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0)
                name = name.mid(dot + 1);
            tokens.append({Token::Kind::Field, name});
            i = end + 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString text;
            int j = i + 1;
            bool closed = false;
            for (; j < f.size(); ++j) {
                if (f[j] == c) {
                    // A doubled quote stands for one, so 'it''s' gives it's. The second quote is
                    // stepped over here; otherwise it would be taken for the closing one.
                    if (j + 1 < f.size() && f[j + 1] == c) {
                        text += c;
                        ++j;
                        continue;
                    }
                    closed = true;
                    break;
                }
                text += f[j];
            }
            if (!closed)
                fail(f, QStringLiteral("a text has no closing quote"));
            tokens.append({Token::Kind::Text, text});
            i = j + 1;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < f.size() && f[i + 1].isDigit())) {
            int j = i + 1;
            while (j < f.size() && (f[j].isDigit() || f[j] == QLatin1Char('.')))
                ++j;
            tokens.append({Token::Kind::Number, f.mid(i, j - i)});
            i = j;
        } else if (QStringLiteral("+-*/").contains(c)) {
            tokens.append({Token::Kind::Arith, QString(c)});
            ++i;
        } else if (c == QLatin1Char('(')) {
            tokens.append({Token::Kind::Open, "("});
            ++i;
        } else if (c == QLatin1Char(')')) {
            tokens.append({Token::Kind::Close, ")"});
            ++i;
        } else if (QStringLiteral("=<>").contains(c)) {
            QString op(c);
            // The two-character operators are tried first, or "<=" would come out as "<" followed
            // by a stray "=".
            if (i + 1 < f.size() && (f.mid(i, 2) == "<>" || f.mid(i, 2) == "<=" || f.mid(i, 2) == ">="))
                op = f.mid(i, 2);
            tokens.append({Token::Kind::Op, op});
            i += op.size();
        } else if (c.isLetter()) {
            int j = i;
            while (j < f.size() && f[j].isLetter())
                ++j;
            // Lower case here is what lets word() and operand() match And, AND and and alike.
            tokens.append({Token::Kind::Word, f.mid(i, j - i).toLower()});
            i = j;
        } else {
            fail(f, QStringLiteral("unexpected \"%1\"").arg(c));
        }
    }
    // peek() reads tokens[pos] without a bounds check. The parser advances only over tokens it has
    // recognised, never over End, so this last token keeps the index in range.
    tokens.append({Token::Kind::End, {}});
    return tokens;
}

// How many brackets, signs and Nots may stand one inside another: the parse, the binding
// and the test of a row each go down the formula's nesting.
constexpr int MaxNesting = 500;

struct FormulaParser {
    QString formula;
    QList<Token> tokens;
    int pos = 0;
    int depth = 0;
    // Tells factor() that a failure came from the nesting limit and not from a wrong guess about a
    // bracket.
    bool tooDeep = false;

    // One step down a bracket, a sign or a Not; refused past MaxNesting.
    class Nested {
    public:
        explicit Nested(FormulaParser& parser) : parser_(parser) {
            if (++parser_.depth > MaxNesting) {
                // A destructor does not run for an object whose constructor throws, so the step is
                // taken back by hand.
                --parser_.depth;
                parser_.tooDeep = true;
                fail(parser_.formula, QStringLiteral("it is nested too deeply: at most %1 brackets, signs and Nots "
                                                     "may stand one inside another")
                                          .arg(MaxNesting));
            }
        }
        ~Nested() { --parser_.depth; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        FormulaParser& parser_;
    };

    const Token& peek() const { return tokens[pos]; }
    bool word(const char* w) const { return peek().kind == Token::Kind::Word && peek().text == QLatin1String(w); }

    // Conditions joined by one word (Or over conjunctions, And over factors) as one node.
    std::unique_ptr<Node> joined(const char* joiner, Node::Kind kind, std::unique_ptr<Node> (FormulaParser::*part)()) {
        auto first = (this->*part)();
        // A single condition is returned as it is, so an And or Or node has at least two parts.
        if (!word(joiner))
            return first;
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->parts.push_back(std::move(first));
        while (word(joiner)) {
            ++pos;
            node->parts.push_back((this->*part)());
        }
        return node;
    }
    // Or is built from conjunctions and And from factors, so And binds tighter: {A} = 1 Or {B} = 2
    // And {C} = 3 joins the last two first.
    std::unique_ptr<Node> expression() { return joined("or", Node::Kind::Or, &FormulaParser::conjunction); }
    std::unique_ptr<Node> conjunction() { return joined("and", Node::Kind::And, &FormulaParser::factor); }
    std::unique_ptr<Node> factor() {
        // Not takes just the next factor: in Not {A} = 1 And {B} = 2 it negates the first
        // comparison alone.
        if (word("not")) {
            const Nested nested(*this);
            ++pos;
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Not;
            node->parts.push_back(factor());
            return node;
        }
        if (peek().kind == Token::Kind::Open) {
            // "(" opens either arithmetic ("({a} + 1) > 2") or a group of conditions.
            const Nested nested(*this);
            const int start = pos;
            try {
                // Arithmetic is tried first. For "({A} = 1 Or {B} = 2)" unary() meets "=" where it
                // wants ")" and throws, and the same bracket is then read as a group.
                return comparison();
            } catch (const ReportError&) {
                // Without this, each enclosing bracket would take the refusal for a wrong guess
                // and parse its contents again.
                if (tooDeep)
                    throw;
                // The Nested destructors have already restored depth while the exception unwound,
                // so pos is all that must be put back.
                pos = start;
            }
            ++pos;
            auto inner = expression();
            if (peek().kind != Token::Kind::Close)
                fail(formula, QStringLiteral("a parenthesis is not closed"));
            ++pos;
            return inner;
        }
        return comparison();
    }
    std::unique_ptr<Node> comparison() {
        auto node = std::make_unique<Node>();
        node->a = sum();
        if (peek().kind != Token::Kind::Op)
            fail(formula, QStringLiteral("a comparison is expected"));
        // One comparison takes one operator. In "1 < 2 < 3" the second "<" is left unread, and
        // SelectionFormula::parse refuses it.
        node->op = tokens[pos++].text;
        node->b = sum();
        return node;
    }
    bool arith(const char* op) const { return peek().kind == Token::Kind::Arith && peek().text == QLatin1String(op); }
    // Terms joined by the two signs of one kind, as one chain.
    Node::Operand chain(const char* first, const char* second, Node::Operand (FormulaParser::*term)()) {
        Node::Operand left = (this->*term)();
        if (!arith(first) && !arith(second))
            return left;
        Node::Operand o;
        o.op = 'c';
        o.args.push_back(std::move(left));
        while (arith(first) || arith(second)) {
            o.ops.push_back(tokens[pos++].text[0].toLatin1());
            o.args.push_back((this->*term)());
        }
        return o;
    }
    Node::Operand sum() { return chain("+", "-", &FormulaParser::product); }
    Node::Operand product() { return chain("*", "/", &FormulaParser::unary); }
    // A sign binds tighter than "*" and "/": in -(2+3)*4 it negates 5, then product() multiplies
    // by 4, giving -20.
    Node::Operand unary() {
        if (arith("-") || arith("+")) {
            const Nested nested(*this);
            const bool negate = tokens[pos++].text == QLatin1String("-");
            Node::Operand inner = unary();
            if (!negate)
                return inner;
            Node::Operand o;
            o.op = '~';
            o.args.push_back(std::move(inner));
            return o;
        }
        if (peek().kind == Token::Kind::Open) {
            const Nested nested(*this);
            ++pos;
            Node::Operand inner = sum();
            if (peek().kind != Token::Kind::Close)
                fail(formula, QStringLiteral("a parenthesis is not closed"));
            ++pos;
            return inner;
        }
        return operand();
    }
    Node::Operand operand() {
        const Token t = tokens[pos];
        Node::Operand o;
        switch (t.kind) {
        case Token::Kind::Field: o.field = t.text; break;
        case Token::Kind::Number:
            o.literal = t.text.toDouble();
            o.number = t.text;
            break;
        case Token::Kind::Text: o.literal = t.text; o.text = true; break;
        case Token::Kind::Word:
            if (t.text == "true" || t.text == "false") {
                // Both forms are filled, literal for a plain comparison and number for arithmetic,
                // so true + 1 works out to 2.
                o.literal = t.text == "true" ? 1.0 : 0.0;
                o.number = t.text == "true" ? QStringLiteral("1") : QStringLiteral("0");
                break;
            }
            // Other words, such as a misplaced "and", are refused like a wrong token.
            [[fallthrough]];
        default:
            fail(formula, QStringLiteral("a field or value is expected"));
        }
        ++pos;
        return o;
    }
};

void bindOperand(Node::Operand& o, const QStringList& columns) {
    for (Node::Operand& arg : o.args)
        bindOperand(arg, columns);
    if (o.field.isEmpty())
        return;
    // Cleared first, so binding again to other columns cannot keep an old position.
    o.column = -1;
    // The loop runs to the end, so when several columns match the name, the last one is taken.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(o.field, Qt::CaseInsensitive) == 0)
            o.column = i;
    if (o.column < 0)
        throw ReportError(QStringLiteral("Record selection: the report's rows have no field %1").arg(o.field));
}

// The root is null for an empty formula. And, Or and Not nodes pass their unused operands too,
// which have no field and return at once.
void bindNode(Node* node, const QStringList& columns) {
    if (!node)
        return;
    for (const auto& part : node->parts)
        bindNode(part.get(), columns);
    bindOperand(node->a, columns);
    bindOperand(node->b, columns);
}

// The decimal value of an arithmetic operand; nothing when a part is no number (a
// Null field, a text) or the arithmetic fails. Without a row, fields have no value.
std::optional<Decimal> decimalOf(const Node::Operand& o, const QVector<QVariant>* row) {
    if (o.op == 0) {
        if (!o.field.isEmpty()) {
            if (!row)
                return std::nullopt;
            const QVariant v = row->value(o.column);
            return v.isNull() ? std::nullopt : Decimal::parse(v.toString());
        }
        // A quoted literal has no number, so '1' + 1 has no value although its text looks numeric.
        return o.number.isEmpty() ? std::nullopt : Decimal::parse(o.number);
    }
    std::optional<Decimal> value = decimalOf(o.args[0], row);
    if (!value)
        return std::nullopt;
    if (o.op == '~')
        return value->negated();
    // Checking value ends the chain at the first step that fails, so 1/0+5 stops after the
    // division.
    for (std::size_t i = 1; i < o.args.size() && value; ++i) {
        const std::optional<Decimal> right = decimalOf(o.args[i], row);
        if (!right)
            return std::nullopt;
        switch (o.ops[i - 1]) {
        case '+': value = value->plus(*right); break;
        case '-': value = value->minus(*right); break;
        case '*': value = value->times(*right); break;
        default: value = value->dividedBy(*right); break;
        }
    }
    return value;
}

QVariant valueOf(const Node::Operand& o, const QVector<QVariant>& row) {
    if (o.op != 0) {
        const std::optional<Decimal> value = decimalOf(o, &row);
        // The result goes on as text, so compare() reads it as it reads a field: 0.3 - 0.2 becomes
        // "0.1" and equals the literal 0.1, which a subtraction in double would miss.
        return value ? QVariant(value->toString()) : QVariant();
    }
    return o.field.isEmpty() ? o.literal : row.value(o.column);
}

bool compare(const Node& n, const QVector<QVariant>& row) {
    const QVariant a = valueOf(n.a, row);
    const QVariant b = valueOf(n.b, row);
    // A Null side makes each operator false, "<>" included; a Not above it turns that into true.
    if (a.isNull() || b.isNull())
        return false;
    int order;
    bool okA = false, okB = false;
    const double da = a.toString().trimmed().toDouble(&okA);
    const double db = b.toString().trimmed().toDouble(&okB);
    // If both sides read as numbers they are compared as numbers, so a field holding "12.0" equals
    // '12'. Two quoted literals are compared as text, where '10' < '9' is true, and so is a pair
    // with a non-number, with case counting.
    if (okA && okB && !(n.a.text && n.b.text))
        order = da < db ? -1 : (da > db ? 1 : 0);
    else
        order = a.toString().compare(b.toString());
    if (n.op == "=") return order == 0;
    if (n.op == "<>") return order != 0;
    if (n.op == "<") return order < 0;
    if (n.op == ">") return order > 0;
    if (n.op == "<=") return order <= 0;
    return order >= 0;
}

// And and Or stop at the first part that settles them. A chain is looped over, so recursion
// deepens only with nested groups and Nots.
bool evaluate(const Node& n, const QVector<QVariant>& row) {
    switch (n.kind) {
    case Node::Kind::And:
        for (const auto& part : n.parts)
            if (!evaluate(*part, row))
                return false;
        return true;
    case Node::Kind::Or:
        for (const auto& part : n.parts)
            if (evaluate(*part, row))
                return true;
        return false;
    case Node::Kind::Not: return !evaluate(*n.parts.front(), row);
    case Node::Kind::Compare: return compare(n, row);
    }
    return false;
}

}  // namespace

namespace {

using Units = __int128;

constexpr Units scaleOf(int places) {
    Units s = 1;
    for (int i = 0; i < places; ++i)
        s *= 10;
    return s;
}
// units_ holds the value times Scale; with nine places 12.5 is 12500000000.
constexpr Units Scale = scaleOf(Decimal::Places);

// a / b rounded half away from zero.
Units divideRounded(Units a, Units b) {
    // Division cuts toward zero, so -5 / 2 gives q -2 and r -1; twice the remainder reaches 2 and
    // q becomes -3. The direction comes from a and b because q may be 0, as for -1 / 2. b must not
    // be zero.
    Units q = a / b;
    const Units r = a % b;
    const Units twice = (r < 0 ? -r : r) * 2;
    const Units absB = b < 0 ? -b : b;
    if (twice >= absB)
        q += ((a < 0) != (b < 0)) ? -1 : 1;
    return q;
}

}  // namespace

Decimal Decimal::fromInteger(long long value) {
    Decimal d;
    // Widened before multiplying, since a large value times Scale would overflow a long long.
    d.units_ = Units(value) * Scale;
    return d;
}

std::optional<Decimal> Decimal::parse(const QString& text) {
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    Units whole = 0;
    int digits = 0;
    // isDigit() also accepts digits of other scripts; the check against 128 keeps the subtraction
    // of '0' valid.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digits) {
        if (__builtin_mul_overflow(whole, Units(10), &whole) || __builtin_add_overflow(whole, Units(t[i].unicode() - '0'), &whole))
            return std::nullopt;
    }
    Units fraction = 0;
    int places = 0;
    bool roundUp = false;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digits) {
            const int digit = t[i].unicode() - '0';
            // Digits up to Places are kept and the next one decides the rounding. Counting that
            // one too makes later digits pass without effect.
            if (places < Places) {
                fraction = fraction * 10 + digit;
                ++places;
            } else if (places == Places) {
                roundUp = digit >= 5;
                ++places;
            }
        }
    }
    // Refuses leftovers, such as the comma in "1,000", and texts without a digit, such as "-" or
    // "."; "5." and ".5" pass.
    if (i != t.size() || digits == 0)
        return std::nullopt;
    Decimal d;
    if (__builtin_mul_overflow(whole, Scale, &d.units_))
        return std::nullopt;
    // For 12.5 with nine places, 12000000000 is joined by 5 * 10^8. qMin takes off the extra count
    // left by the rounding digit.
    d.units_ += fraction * scaleOf(Places - qMin(places, int(Places))) + (roundUp ? 1 : 0);
    // The sign goes on last, so "-0.125" keeps it although its whole part is 0, and halves round
    // away from zero.
    if (negative)
        d.units_ = -d.units_;
    return d;
}

std::optional<Decimal> Decimal::plus(const Decimal& other) const {
    Decimal d;
    if (__builtin_add_overflow(units_, other.units_, &d.units_))
        return std::nullopt;
    return d;
}

std::optional<Decimal> Decimal::minus(const Decimal& other) const {
    Decimal d;
    if (__builtin_sub_overflow(units_, other.units_, &d.units_))
        return std::nullopt;
    return d;
}

std::optional<Decimal> Decimal::times(const Decimal& other) const {
    Units product;
    // The raw product carries Scale twice, so one is divided out afterwards. It must fit in 128
    // bits before that, which makes overflow come earlier than the size of the result suggests.
    if (__builtin_mul_overflow(units_, other.units_, &product))
        return std::nullopt;
    Decimal d;
    d.units_ = divideRounded(product, Scale);
    return d;
}

std::optional<Decimal> Decimal::dividedBy(const Decimal& other) const {
    if (other.units_ == 0)
        return std::nullopt;
    Units scaled;
    // Scaled up first so the quotient keeps its places: 1/3 is 10^18 / (3 * 10^9), or 333333333
    // units.
    if (__builtin_mul_overflow(units_, Scale, &scaled))
        return std::nullopt;
    Decimal d;
    d.units_ = divideRounded(scaled, other.units_);
    return d;
}

Decimal Decimal::negated() const {
    Decimal d;
    d.units_ = -units_;
    return d;
}

Decimal Decimal::rounded(int places) const {
    // The units in one step of the last place kept. For two of nine places it is 10^7: -0.125 is
    // -12.5 steps, rounded to -13, giving -0.13.
    const Units step = scaleOf(Places - qBound(0, places, int(Places)));
    Decimal d;
    d.units_ = divideRounded(units_, step) * step;
    return d;
}

QString Decimal::toString() const {
    Units v = units_ < 0 ? -units_ : units_;
    const Units whole = v / Scale;
    Units fraction = v % Scale;
    QString digits;
    Units w = whole;
    // Runs at least once, so a zero whole part is written "0".
    do {
        digits.prepend(QChar(char('0' + int(w % 10))));
        w /= 10;
    } while (w > 0);
    QString text = digits;
    if (fraction != 0) {
        QString f;
        // Runs for the full number of places to keep leading zeros: 0.05 gives "050000000", then
        // "05" once the trailing zeros are cut.
        for (int i = 0; i < Places; ++i) {
            f.prepend(QChar(char('0' + int(fraction % 10))));
            fraction /= 10;
        }
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        text += QLatin1Char('.') + f;
    }
    return units_ < 0 ? QLatin1Char('-') + text : text;
}

double Decimal::toDouble() const { return double(units_) / double(Scale); }

std::optional<Decimal> evaluateArithmetic(const QString& expression) {
    try {
        FormulaParser parser{expression, tokenize(expression)};
        const Node::Operand term = parser.sum();
        // sum() stops at the first token it cannot use; without this test "1 2" would give 1.
        if (parser.peek().kind != Token::Kind::End)
            return std::nullopt;
        return decimalOf(term, nullptr);
    } catch (const ReportError&) {
        return std::nullopt;
    }
}

// These are defined here because unique_ptr needs the complete Node to destroy it. A moved-from
// formula has no root and so selects every row.
SelectionFormula::SelectionFormula() = default;
SelectionFormula::~SelectionFormula() = default;
SelectionFormula::SelectionFormula(SelectionFormula&&) noexcept = default;
SelectionFormula& SelectionFormula::operator=(SelectionFormula&&) noexcept = default;

SelectionFormula SelectionFormula::parse(const QString& text) {
    SelectionFormula result;
    if (text.trimmed().isEmpty())
        return result;
    FormulaParser parser{text, tokenize(text)};
    result.root_ = parser.expression();
    // Catches what expression() left unread, such as one ")" too many.
    if (parser.peek().kind != Token::Kind::End)
        fail(text, QStringLiteral("unexpected \"%1\"").arg(parser.peek().text));
    return result;
}

bool SelectionFormula::selectsAll() const { return !root_; }

void SelectionFormula::bind(const QStringList& columns) { bindNode(root_.get(), columns); }

bool SelectionFormula::accepts(const QVector<QVariant>& row) const { return !root_ || evaluate(*root_, row); }

}  // namespace tervian::report
