#include "platform/db/DbError.h"

#include <QRegularExpression>
#include <mutex>

namespace tervian::db {

DbError::DbError(Kind kind, const QString& description, const QString& nativeCode)
    : std::runtime_error(description.toStdString()),
      kind_(kind),
      description_(description),
      nativeCode_(nativeCode) {}

namespace {

// SQLite reports constraint failures by extended result code, PostgreSQL by SQLSTATE.
DbError::Kind kindOf(const QString& code, const QString& text, bool connectionLost) {
    if (code == QLatin1String("787") || code == QLatin1String("23503"))
        return DbError::Kind::IntegrityViolation;
    if (code == QLatin1String("1555") || code == QLatin1String("2067") || code == QLatin1String("23505"))
        return DbError::Kind::UniqueViolation;
    if (code == QLatin1String("5") || code == QLatin1String("6") || code == QLatin1String("55P03")
        || code == QLatin1String("40P01"))
        return DbError::Kind::Busy;
    // A text longer than its column: PostgreSQL's own refusal, and the same words from the
    // length check that SQLite's tables carry.
    if (code == QLatin1String("22001") || text.contains(QLatin1String("value too long for type character")))
        return DbError::Kind::Unstorable;
    if (code == QLatin1String("1299") || code == QLatin1String("23502"))
        return DbError::Kind::NotNullViolation;
    if (code == QLatin1String("275") || code == QLatin1String("23514"))
        return DbError::Kind::CheckViolation;
    if (code == QLatin1String("19") || code == QLatin1String("1811")) {
        // Plain SQLITE_CONSTRAINT, or one a trigger raised: the text tells which.
        if (text.contains(QLatin1String("FOREIGN KEY"), Qt::CaseInsensitive))
            return DbError::Kind::IntegrityViolation;
        if (text.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
            return DbError::Kind::UniqueViolation;
        if (text.contains(QLatin1String("NOT NULL"), Qt::CaseInsensitive))
            return DbError::Kind::NotNullViolation;
        if (text.contains(QLatin1String("CHECK"), Qt::CaseInsensitive))
            return DbError::Kind::CheckViolation;
    }
    // SQLITE_FULL, and PostgreSQL's disk_full.
    if (code == QLatin1String("13") || code == QLatin1String("53100"))
        return DbError::Kind::DiskFull;
    // SQLITE_READONLY with its extended codes (the low byte is 8), and PostgreSQL's
    // read_only_sql_transaction (a standby, or default_transaction_read_only).
    if (code == QLatin1String("25006"))
        return DbError::Kind::ReadOnly;
    if (bool number = false; (code.toInt(&number) & 0xff) == 8 && number)
        return DbError::Kind::ReadOnly;
    // SQLite's result codes stand in their low byte (the extended ones above it), in four
    // digits at most; PostgreSQL's SQLSTATE has five characters.
    const bool sqliteCode = code.size() <= 4;
    const int primary = sqliteCode ? code.toInt() & 0xff : -1;
    // SQLITE_IOERR and SQLITE_CANTOPEN, and PostgreSQL's io_error.
    if (primary == 10 || primary == 14 || code == QLatin1String("58030"))
        return DbError::Kind::DiskFault;
    // SQLITE_CORRUPT and SQLITE_NOTADB, and PostgreSQL's data_corrupted and index_corrupted.
    if (primary == 11 || primary == 26 || code == QLatin1String("XX001") || code == QLatin1String("XX002"))
        return DbError::Kind::Damaged;
    // PostgreSQL's serialization_failure: another save came between, as a lock not had.
    if (code == QLatin1String("40001"))
        return DbError::Kind::Busy;
    // PostgreSQL's connection exceptions (class 08), and the server shutting down or
    // starting (admin_shutdown, crash_shutdown, cannot_connect_now).
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02")
        || code == QLatin1String("57P03"))
        return DbError::Kind::ConnectionLost;
    if (connectionLost)
        return DbError::Kind::ConnectionLost;
    return DbError::Kind::Other;
}

}  // namespace

QString DbError::withoutQuotedValues(const QString& engineText) {
    // The first line is the message; the lines after it (DETAIL, HINT, CONTEXT, LINE with
    // a piece of the statement) quote the row.
    QString text = engineText.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC|WARNING):\\s+"));
    text.remove(severity);
    // A value stands after a colon ('invalid input syntax for type integer: "RAMESH"',
    // 'value too long for type character varying(5)' has none); names stand after a word
    // ('relation "gen_patient"'), and a statement piece after "near".
    static const QRegularExpression quotedValue(QStringLiteral(":\\s*\"[^\"]*\"?"));
    text.replace(quotedValue, QStringLiteral(": \"…\""));
    static const QRegularExpression quotedPiece(QStringLiteral("(near\\s+)\"[^\"]*\"?"));
    text.replace(quotedPiece, QStringLiteral("\\1\"…\""));
    return secrets::mask(text);
}

DbError DbError::fromEngine(const QString& nativeCode, const QString& text, bool connectionLost) {
    // SQLite's length checks name their column after PostgreSQL's words: the words are
    // told alike on both engines, the column is kept apart.
    static const QRegularExpression namedColumn(
        QStringLiteral("^(value too long for type [^(]*\\(\\d+\\)) in column \"((?:[^\"]|\"\")*)\"\\.\"((?:[^\"]|\"\")*)\"$"));
    QString column;
    QString engineText = text;
    if (const QRegularExpressionMatch m = namedColumn.match(text.trimmed()); m.hasMatch()) {
        column = m.captured(2).replace(QLatin1String("\"\""), QLatin1String("\"")) + QLatin1Char('.')
            + m.captured(3).replace(QLatin1String("\"\""), QLatin1String("\""));
        engineText = m.captured(1);
    }
    QString description = withoutQuotedValues(engineText);
    if (description.isEmpty())
        description = QStringLiteral("Unknown database error");
    DbError error(kindOf(nativeCode, text, connectionLost), description, nativeCode);
    error.column_ = column;
    return error;
}

bool DbError::isConstraintRefusal() const {
    switch (kind_) {
    case Kind::IntegrityViolation:
    case Kind::UniqueViolation:
    case Kind::NotNullViolation:
    case Kind::CheckViolation:
        return true;
    default:
        return false;
    }
}

bool DbError::isSurroundingsFault() const {
    switch (kind_) {
    case Kind::OpenFailed:
    case Kind::DiskFull:
    case Kind::ReadOnly:
    case Kind::ConnectionLost:
    case Kind::Busy:
    case Kind::DiskFault:
    case Kind::Damaged:
    case Kind::Replaced:
        return true;
    default:
        return false;
    }
}

DbError DbError::fromSql(const QSqlError& error, const QString& context) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    // Qt's SQLite driver marks every failed step a connection error; where the engine gave
    // its code, the code says what happened.
    const bool lost = error.type() == QSqlError::ConnectionError && error.nativeErrorCode().isEmpty();
    DbError e = fromEngine(error.nativeErrorCode(), text, lost);
    if (context.isEmpty())
        return e;
    DbError withContext(e.kind(), context + QStringLiteral(": ") + e.description(), e.nativeCode());
    withContext.column_ = e.column_;
    withContext.referencedTable_ = e.referencedTable_;
    withContext.refusedRemoval_ = e.refusedRemoval_;
    return withContext;
}

DbError DbError::notOpen() {
    return DbError(Kind::NotOpen, QStringLiteral("Operation is not allowed when the connection is closed."));
}

namespace secrets {

namespace {
std::mutex guard;
QStringList& remembered() {
    static QStringList list;
    return list;
}

QString maskOne(QString text, const QString& secret) {
    if (secret.isEmpty())
        return text;
    const QString stars = QStringLiteral("****");
    if (secret.size() >= 4)
        return text.replace(secret, stars);
    // A short secret is masked where it is not part of a longer word or number.
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(secret, from);
        if (at < 0)
            break;
        const qsizetype end = at + secret.size();
        const bool before = at > 0 && text.at(at - 1).isLetterOrNumber();
        const bool after = end < text.size() && text.at(end).isLetterOrNumber();
        out += QStringView(text).mid(from, at - from);
        out += (before || after) ? secret : stars;
        from = end;
    }
    out += QStringView(text).mid(from);
    return out;
}
}  // namespace

void remember(const QString& secret) {
    if (secret.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(guard);
    if (!remembered().contains(secret))
        remembered() << secret;
}

QString mask(QString text, const QStringList& more) {
    QStringList all = more;
    {
        std::lock_guard<std::mutex> lock(guard);
        all += remembered();
    }
    // Longer secrets first, so one that holds another is masked whole.
    std::sort(all.begin(), all.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& secret : all)
        text = maskOne(std::move(text), secret);
    return text;
}

void forgetAll() {
    std::lock_guard<std::mutex> lock(guard);
    remembered().clear();
}

}  // namespace secrets

}  // namespace tervian::db
