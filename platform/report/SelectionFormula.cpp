#include "platform/report/SelectionFormula.h"

#include "platform/report/ReportDefinition.h"

namespace tervian::report {

struct SelectionFormula::Node {
    enum class Kind { And, Or, Not, Compare } kind = Kind::Compare;
    std::unique_ptr<Node> left, right;
    // Compare: each side a field (column) or a literal.
    struct Operand {
        QString field;  // empty for a literal
        int column = -1;
        QVariant literal;
        bool text = false;  // a quoted literal
    } a, b;
    QString op;
};

namespace {

using Node = SelectionFormula::Node;

struct Token {
    enum class Kind { Field, Number, Text, Op, Word, Open, Close, End } kind;
    QString text;
};

[[noreturn]] void fail(const QString& formula, const QString& what) {
    throw ReportError(QStringLiteral("Record selection \"%1\": %2").arg(formula, what));
}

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
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('.')) && i + 1 < f.size()
                                   && f[i + 1].isDigit())) {
            int j = i + 1;
            while (j < f.size() && (f[j].isDigit() || f[j] == QLatin1Char('.')))
                ++j;
            tokens.append({Token::Kind::Number, f.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('(')) {
            tokens.append({Token::Kind::Open, "("});
            ++i;
        } else if (c == QLatin1Char(')')) {
            tokens.append({Token::Kind::Close, ")"});
            ++i;
        } else if (QStringLiteral("=<>").contains(c)) {
            QString op(c);
            if (i + 1 < f.size() && (f.mid(i, 2) == "<>" || f.mid(i, 2) == "<=" || f.mid(i, 2) == ">="))
                op = f.mid(i, 2);
            tokens.append({Token::Kind::Op, op});
            i += op.size();
        } else if (c.isLetter()) {
            int j = i;
            while (j < f.size() && f[j].isLetter())
                ++j;
            tokens.append({Token::Kind::Word, f.mid(i, j - i).toLower()});
            i = j;
        } else {
            fail(f, QStringLiteral("unexpected \"%1\"").arg(c));
        }
    }
    tokens.append({Token::Kind::End, {}});
    return tokens;
}

struct FormulaParser {
    QString formula;
    QList<Token> tokens;
    int pos = 0;

    const Token& peek() const { return tokens[pos]; }
    bool word(const char* w) const { return peek().kind == Token::Kind::Word && peek().text == QLatin1String(w); }

    std::unique_ptr<Node> expression() {
        auto left = conjunction();
        while (word("or")) {
            ++pos;
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Or;
            node->left = std::move(left);
            node->right = conjunction();
            left = std::move(node);
        }
        return left;
    }
    std::unique_ptr<Node> conjunction() {
        auto left = factor();
        while (word("and")) {
            ++pos;
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::And;
            node->left = std::move(left);
            node->right = factor();
            left = std::move(node);
        }
        return left;
    }
    std::unique_ptr<Node> factor() {
        if (word("not")) {
            ++pos;
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Not;
            node->left = factor();
            return node;
        }
        if (peek().kind == Token::Kind::Open) {
            ++pos;
            auto inner = expression();
            if (peek().kind != Token::Kind::Close)
                fail(formula, QStringLiteral("a parenthesis is not closed"));
            ++pos;
            return inner;
        }
        auto node = std::make_unique<Node>();
        node->a = operand();
        if (peek().kind != Token::Kind::Op)
            fail(formula, QStringLiteral("a comparison is expected"));
        node->op = tokens[pos++].text;
        node->b = operand();
        return node;
    }
    Node::Operand operand() {
        const Token t = tokens[pos];
        Node::Operand o;
        switch (t.kind) {
        case Token::Kind::Field: o.field = t.text; break;
        case Token::Kind::Number: o.literal = t.text.toDouble(); break;
        case Token::Kind::Text: o.literal = t.text; o.text = true; break;
        case Token::Kind::Word:
            if (t.text == "true" || t.text == "false") {
                o.literal = t.text == "true" ? 1.0 : 0.0;
                break;
            }
            [[fallthrough]];
        default:
            fail(formula, QStringLiteral("a field or value is expected"));
        }
        ++pos;
        return o;
    }
};

void bindNode(Node* node, const QStringList& columns) {
    if (!node)
        return;
    bindNode(node->left.get(), columns);
    bindNode(node->right.get(), columns);
    for (Node::Operand* o : {&node->a, &node->b}) {
        if (o->field.isEmpty())
            continue;
        o->column = -1;
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].compare(o->field, Qt::CaseInsensitive) == 0)
                o->column = i;
        if (o->column < 0)
            throw ReportError(QStringLiteral("Record selection: the report's rows have no field %1").arg(o->field));
    }
}

QVariant valueOf(const Node::Operand& o, const QVector<QVariant>& row) {
    return o.field.isEmpty() ? o.literal : row.value(o.column);
}

bool compare(const Node& n, const QVector<QVariant>& row) {
    const QVariant a = valueOf(n.a, row);
    const QVariant b = valueOf(n.b, row);
    if (a.isNull() || b.isNull())
        return false;
    int order;
    bool okA = false, okB = false;
    const double da = a.toString().trimmed().toDouble(&okA);
    const double db = b.toString().trimmed().toDouble(&okB);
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

bool evaluate(const Node& n, const QVector<QVariant>& row) {
    switch (n.kind) {
    case Node::Kind::And: return evaluate(*n.left, row) && evaluate(*n.right, row);
    case Node::Kind::Or: return evaluate(*n.left, row) || evaluate(*n.right, row);
    case Node::Kind::Not: return !evaluate(*n.left, row);
    case Node::Kind::Compare: return compare(n, row);
    }
    return false;
}

}  // namespace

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
    if (parser.peek().kind != Token::Kind::End)
        fail(text, QStringLiteral("unexpected \"%1\"").arg(parser.peek().text));
    return result;
}

bool SelectionFormula::selectsAll() const { return !root_; }

void SelectionFormula::bind(const QStringList& columns) { bindNode(root_.get(), columns); }

bool SelectionFormula::accepts(const QVector<QVariant>& row) const { return !root_ || evaluate(*root_, row); }

}  // namespace tervian::report
