#include "platform/db/Dialect.h"

#include <QRegularExpression>

namespace tervian::db {

QString Dialect::beginWrite() const {
    return engine_ == Engine::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

QString Dialect::lockTable(const QString& table) const {
    if (engine_ == Engine::Sqlite)
        return {};
    return QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(table);
}

Condition Dialect::startsWith(const QString& expression, const QString& prefix) const {
    if (prefix.isEmpty())
        return {QStringLiteral("1=1"), {}};
    const QString upper = prefix.toUpper();
    if (engine_ == Engine::Sqlite) {
        // A range on UPPER(expr) uses the expression index; LIKE would not.
        return {QStringLiteral("UPPER(%1) >= ? AND UPPER(%1) < ?").arg(expression),
                {upper, upper + QString::fromUcs4(U"\U0010FFFF")}};
    }
    QString escaped = upper;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return {QStringLiteral("UPPER(%1) LIKE ? ESCAPE '\\'").arg(expression), {escaped + QLatin1Char('%')}};
}

QString Dialect::equalsIgnoringCase(const QString& expression) const {
    return QStringLiteral("UPPER(%1) = UPPER(?)").arg(expression);
}

QString Dialect::limit(int rows, int offset) const {
    QString text = QStringLiteral(" LIMIT %1").arg(rows);
    if (offset > 0)
        text += QStringLiteral(" OFFSET %1").arg(offset);
    return text;
}

QString Dialect::addDays(const QString& dateExpression) const {
    if (engine_ == Engine::Sqlite)
        return QStringLiteral("date(%1, printf('%+d days', ?))").arg(dateExpression);
    return QStringLiteral("(%1 + CAST(? AS INTEGER))").arg(dateExpression);
}

bool Dialect::isIdentifier(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

bool Dialect::isColumnReference(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() > 2)
        return false;
    for (const QString& part : parts)
        if (!isIdentifier(part))
            return false;
    return true;
}

bool Dialect::isSingleClause(const QString& text) {
    return !text.contains(QLatin1Char(';')) && !text.contains(QLatin1String("--"))
        && !text.contains(QLatin1String("/*"));
}

}  // namespace tervian::db
