#include "platform/db/DbError.h"

namespace tervian::db {

DbError::DbError(Kind kind, const QString& description, const QString& nativeCode)
    : std::runtime_error(description.toStdString()),
      kind_(kind),
      description_(description),
      nativeCode_(nativeCode) {}

namespace {

// SQLite reports constraint failures by extended result code, PostgreSQL by SQLSTATE.
DbError::Kind kindOf(const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("787") || code == QLatin1String("23503"))
        return DbError::Kind::IntegrityViolation;
    if (code == QLatin1String("1555") || code == QLatin1String("2067") || code == QLatin1String("23505"))
        return DbError::Kind::UniqueViolation;
    if (code == QLatin1String("5") || code == QLatin1String("6") || code == QLatin1String("55P03")
        || code == QLatin1String("40P01"))
        return DbError::Kind::Busy;
    if (code == QLatin1String("19") || code == QLatin1String("1811")) {
        // Plain SQLITE_CONSTRAINT, or one a trigger raised: the text tells which.
        const QString text = error.databaseText();
        if (text.contains(QLatin1String("FOREIGN KEY"), Qt::CaseInsensitive))
            return DbError::Kind::IntegrityViolation;
        if (text.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
            return DbError::Kind::UniqueViolation;
    }
    if (error.type() == QSqlError::ConnectionError)
        return DbError::Kind::OpenFailed;
    return DbError::Kind::Other;
}

}  // namespace

DbError DbError::fromSql(const QSqlError& error, const QString& context) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("Unknown database error");
    if (!context.isEmpty())
        text = context + QStringLiteral(": ") + text;
    return DbError(kindOf(error), text, error.nativeErrorCode());
}

DbError DbError::notOpen() {
    return DbError(Kind::NotOpen, QStringLiteral("Operation is not allowed when the connection is closed."));
}

}  // namespace tervian::db
