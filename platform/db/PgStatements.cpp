#include "platform/db/PgStatements.h"

#include "platform/db/DbError.h"
#include "platform/db/TypedStatement.h"
#include "platform/db/WindowReads.h"
#include "platform/loader/LateLibrary.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <libpq-fe.h>
#include <poll.h>
#include <sys/socket.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

namespace tervian::db {

namespace {

// libpq is loaded with the first PostgreSQL statement (loader::lateTable). The Qt driver
// that opened the connection has loaded it by then, so these are its calls on the same
// connection, resolved by name.
#define TERVIAN_PQ_CALLS(X) \
    X(PQclear) \
    X(PQcmdTuples) \
    X(PQdescribePrepared) \
    X(PQerrorMessage) \
    X(PQexec) \
    X(PQexecParams) \
    X(PQexecPrepared) \
    X(PQfname) \
    X(PQfreemem) \
    X(PQconsumeInput) \
    X(PQftype) \
    X(PQgetResult) \
    X(PQgetisnull) \
    X(PQisBusy) \
    X(PQgetvalue) \
    X(PQnfields) \
    X(PQntuples) \
    X(PQoidValue) \
    X(PQprepare) \
    X(PQresultErrorField) \
    X(PQresultStatus) \
    X(PQsendDescribePrepared) \
    X(PQsendPrepare) \
    X(PQsendQuery) \
    X(PQsendQueryParams) \
    X(PQsendQueryPrepared) \
    X(PQserverVersion) \
    X(PQsocket) \
    X(PQstatus) \
    X(PQtransactionStatus) \
    X(PQunescapeBytea)

struct PqApi {
#define TERVIAN_PQ_MEMBER(name) decltype(&::name) name = nullptr;
    TERVIAN_PQ_CALLS(TERVIAN_PQ_MEMBER)
#undef TERVIAN_PQ_MEMBER
    bool loaded = false;
};

const PqApi& pq() {
    const PqApi& api = loader::lateTable<PqApi>(QStringLiteral("pq"), 5, [](PqApi& table, const auto& resolve) {
#define TERVIAN_PQ_RESOLVE(name) resolve(table.name, #name);
        TERVIAN_PQ_CALLS(TERVIAN_PQ_RESOLVE)
#undef TERVIAN_PQ_RESOLVE
    });
    if (!api.loaded)
        throw DbError(DbError::Kind::Other, QStringLiteral("The PostgreSQL client library (libpq.so.5) cannot be loaded"));
    return api;
}

// The calls that send statements together (pipeline mode), which libpq has from version
// 14: without them a batch runs statement by statement.
#define TERVIAN_PQ_PIPELINE_CALLS(X) \
    X(PQenterPipelineMode) \
    X(PQexitPipelineMode) \
    X(PQgetResult) \
    X(PQpipelineSync) \
    X(PQsendPrepare) \
    X(PQsendQueryParams) \
    X(PQsendQueryPrepared)

struct PqPipelineApi {
#define TERVIAN_PQ_MEMBER(name) decltype(&::name) name = nullptr;
    TERVIAN_PQ_PIPELINE_CALLS(TERVIAN_PQ_MEMBER)
#undef TERVIAN_PQ_MEMBER
    bool loaded = false;
};

const PqPipelineApi& pipelineCalls() {
    return loader::lateTable<PqPipelineApi>(QStringLiteral("pq"), 5, [](PqPipelineApi& table, const auto& resolve) {
#define TERVIAN_PQ_RESOLVE(name) resolve(table.name, #name);
        TERVIAN_PQ_PIPELINE_CALLS(TERVIAN_PQ_RESOLVE)
#undef TERVIAN_PQ_RESOLVE
    });
}

// Type ids of the server's catalogue that the results and parameters use.
enum : Oid {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    RegprocOid = 24,
    TextOid = 25,
    OidOid = 26,
    XidOid = 28,
    CidOid = 29,
    Float4Oid = 700,
    Float8Oid = 701,
    AbstimeOid = 702,
    ReltimeOid = 703,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestamptzOid = 1184,
    TimetzOid = 1266,
    NumericOid = 1700,
};

constexpr int MaxPrepared = 1000;

QMetaType metaTypeOf(Oid type) {
    switch (type) {
    case BoolOid:
        return QMetaType::fromType<bool>();
    case Int8Oid:
        return QMetaType::fromType<qlonglong>();
    case Int2Oid:
    case Int4Oid:
    case OidOid:
    case RegprocOid:
    case XidOid:
    case CidOid:
        return QMetaType::fromType<int>();
    case NumericOid:
    case Float4Oid:
    case Float8Oid:
        return QMetaType::fromType<double>();
    case AbstimeOid:
    case ReltimeOid:
    case DateOid:
        return QMetaType::fromType<QDate>();
    case TimeOid:
    case TimetzOid:
        return QMetaType::fromType<QTime>();
    case TimestampOid:
    case TimestamptzOid:
        return QMetaType::fromType<QDateTime>();
    case ByteaOid:
        return QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

// The primary message of a failure and its SQLSTATE; the detail lines, which quote the
// row's values, are left out.
DbError errorOf(PGconn* connection, const PGresult* result) {
    QString code;
    QString text;
    if (result) {
        code = QString::fromLatin1(pq().PQresultErrorField(result, PG_DIAG_SQLSTATE));
        text = QString::fromUtf8(pq().PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    }
    if (text.isEmpty())
        text = QString::fromUtf8(pq().PQerrorMessage(connection)).section(QLatin1Char('\n'), 0, 0);
    const bool lost = pq().PQstatus(connection) != CONNECTION_OK;
    DbError error = DbError::fromEngine(code, text, lost);
    if (result && error.kind() == DbError::Kind::IntegrityViolation) {
        // The detail names the table of the master row (and quotes its key, which is
        // not kept): 'Key (x)=(5) is not present in table "lab_testmaster".'
        static const QRegularExpression missing(QStringLiteral("is not present in table \"((?:[^\"]|\"\")*)\""));
        const QString detail = QString::fromUtf8(pq().PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL));
        if (const QRegularExpressionMatch m = missing.match(detail); m.hasMatch())
            error.setReferencedTable(m.captured(1).replace(QLatin1String("\"\""), QLatin1String("\"")));
        error.setRefusedRemoval(text.startsWith(QLatin1String("update or delete on table")));
    }
    return error;
}

struct ResultDeleter {
    void operator()(PGresult* r) const { pq().PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

// True when a NUMERIC's text has at most fifteen significant digits, which a double
// holds exactly; a longer one (an amount beyond what the suite stores) is handed over
// as its text, so that it is never read rounded.
bool fitsDouble(const char* numeric) {
    int digits = 0;
    bool leading = true;
    for (const char* c = numeric; *c; ++c) {
        if (*c < '0' || *c > '9')
            continue;
        if (leading && *c == '0')
            continue;
        leading = false;
        ++digits;
    }
    return digits <= 15;
}

// One result set held in full, read the way the Qt driver reads its own.
class PgResult : public QSqlResult {
public:
    PgResult(const QSqlDriver* driver, PGresult* result) : QSqlResult(driver), result_(result) {
        setForwardOnly(true);
        setSelect(pq().PQresultStatus(result) == PGRES_TUPLES_OK);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
        rows_ = isSelect() ? pq().PQntuples(result) : 0;
    }

protected:
    QVariant data(int i) override {
        if (!valid(i))
            return {};
        const Oid oid = pq().PQftype(result_.get(), i);
        const QMetaType type = metaTypeOf(oid);
        if (pq().PQgetisnull(result_.get(), at(), i))
            return QVariant(type, nullptr);
        const char* value = pq().PQgetvalue(result_.get(), at(), i);
        switch (type.id()) {
        case QMetaType::Bool:
            return QVariant(value[0] == 't');
        case QMetaType::QString:
            return QString::fromUtf8(value);
        case QMetaType::LongLong:
            if (value[0] == '-')
                return QByteArray(value).toLongLong();
            return QByteArray(value).toULongLong();
        case QMetaType::Int:
            return QByteArray(value).toInt();
        case QMetaType::Double: {
            if (oid == NumericOid && (numericalPrecisionPolicy() == QSql::HighPrecision || !fitsDouble(value)))
                return QString::fromLatin1(value);
            bool ok = false;
            double number = QByteArray(value).toDouble(&ok);
            if (!ok) {
                if (qstricmp(value, "NaN") == 0)
                    number = std::numeric_limits<double>::quiet_NaN();
                else if (qstricmp(value, "Infinity") == 0)
                    number = std::numeric_limits<double>::infinity();
                else if (qstricmp(value, "-Infinity") == 0)
                    number = -std::numeric_limits<double>::infinity();
                else
                    return {};
            }
            if (oid == NumericOid) {
                if (numericalPrecisionPolicy() == QSql::LowPrecisionInt64)
                    return QVariant(qlonglong(number));
                if (numericalPrecisionPolicy() == QSql::LowPrecisionInt32)
                    return QVariant(int(number));
            }
            return number;
        }
        case QMetaType::QDate:
            return QDate::fromString(QString::fromLatin1(value), Qt::ISODate);
        case QMetaType::QTime:
            return QTime::fromString(QString::fromLatin1(value), Qt::ISODate);
        case QMetaType::QDateTime: {
            QString text = QString::fromLatin1(value);
            // The server writes an offset as +HH; the ISO form wants +HH:MM.
            const qsizetype n = text.size();
            if (n > 3 && (text.at(n - 3) == QLatin1Char('+') || text.at(n - 3) == QLatin1Char('-')))
                text += QStringLiteral(":00");
            QDateTime when = QDateTime::fromString(text, Qt::ISODate);
            return oid == TimestamptzOid ? when.toLocalTime() : when;
        }
        case QMetaType::QByteArray: {
            size_t length = 0;
            unsigned char* bytes = pq().PQunescapeBytea(reinterpret_cast<const unsigned char*>(value), &length);
            QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(length));
            pq().PQfreemem(bytes);
            return out;
        }
        default:
            return {};
        }
    }
    bool isNull(int i) override { return !valid(i) || pq().PQgetisnull(result_.get(), at(), i); }
    bool reset(const QString&) override { return false; }
    bool fetch(int i) override {
        if (!isActive() || i < 0 || i >= rows_)
            return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(rows_ - 1); }
    int size() override { return isSelect() ? rows_ : -1; }
    int numRowsAffected() override { return QByteArray(pq().PQcmdTuples(result_.get())).toInt(); }
    QSqlRecord record() const override {
        QSqlRecord record;
        if (!isSelect())
            return record;
        for (int i = 0; i < pq().PQnfields(result_.get()); ++i)
            record.append(QSqlField(QString::fromUtf8(pq().PQfname(result_.get(), i)), metaTypeOf(pq().PQftype(result_.get(), i))));
        return record;
    }
    QVariant lastInsertId() const override {
        const Oid id = pq().PQoidValue(result_.get());
        return id == InvalidOid ? QVariant() : QVariant(id);
    }
    void detachFromResultSet() override { rows_ = 0; }

private:
    bool valid(int i) const {
        return isActive() && at() >= 0 && at() < rows_ && i >= 0 && i < pq().PQnfields(result_.get());
    }

    ResultPtr result_;
    int rows_ = 0;
};

}  // namespace

// Values as the server's text input, in the order of $1, $2, ...
struct PgStatements::Params {
    QList<QByteArray> texts;
    QList<bool> nulls;
    QList<Oid> types;
    QString key;  // statement text and parameter types

    void add(const QVariant& value) {
        Oid type = 0;  // left to the server, as a quoted literal would be
        QByteArray text;
        const bool null = !value.isValid() || value.isNull();
        switch (value.metaType().id()) {
        case QMetaType::Bool:
            type = BoolOid;
            text = value.toBool() ? "t" : "f";
            break;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            type = Int4Oid;
            text = QByteArray::number(value.toInt());
            break;
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            type = Int8Oid;
            text = QByteArray::number(value.toLongLong());
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            type = NumericOid;
            text = QByteArray::number(value.toULongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float: {
            type = NumericOid;
            const double number = value.toDouble();
            if (std::isnan(number))
                text = "NaN";
            else if (std::isinf(number))
                text = number > 0 ? "Infinity" : "-Infinity";
            else
                text = QByteArray::number(number, 'g', 17);
            break;
        }
        case QMetaType::QDate:
            type = DateOid;
            text = value.toDate().toString(Qt::ISODate).toLatin1();
            break;
        case QMetaType::QTime:
            type = TimeOid;
            text = value.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
            break;
        case QMetaType::QDateTime:
            type = TimestamptzOid;
            text = value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toLatin1() + 'Z';
            break;
        case QMetaType::QByteArray:
            type = ByteaOid;
            text = "\\x" + value.toByteArray().toHex();
            break;
        default:
            text = value.toString().toUtf8();
            break;
        }
        const bool invalidDate = (type == DateOid && !value.toDate().isValid())
                                 || (type == TimeOid && !value.toTime().isValid())
                                 || (type == TimestamptzOid && !value.toDateTime().isValid());
        texts << text;
        nulls << (null || invalidDate);
        types << type;
    }
};

// A statement with its placeholders numbered, its values as text and the key it is kept
// under.
struct PgStatements::Bound {
    QString text;
    Params params;
    QList<const char*> values;  // into params.texts, nullptr for NULL
};

PgStatements::PgStatements(const QSqlDriver* driver) : driver_(driver) {}

PgStatements::~PgStatements() = default;

void* PgStatements::connection() const {
    const QVariant handle = driver_->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        throw DbError::notOpen();
    PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    if (!connection)
        throw DbError::notOpen();
    return connection;
}

void PgStatements::clear() {
    prepared_.clear();
    answersRows_.clear();
}

namespace {

// Puts $1, $2, ... in place of each placeholder ("?" in order, or ":name", one number a
// name), skipping quoted texts, quoted names and comments; the values go beside it.
template <typename Add>
QString numberPlaceholders(const QString& sql, const QVariantList* positional, const QVariantMap* named, Add add) {
    QString out;
    out.reserve(sql.size() + 16);
    int next = 0;
    QHash<QString, int> numbers;
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = int(sql.indexOf(c, i + 1));
            const int stop = end < 0 ? n - 1 : end;
            out += QStringView(sql).mid(i, stop - i + 1);
            i = stop;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const int end = int(sql.indexOf(QLatin1Char('\n'), i));
            const int stop = end < 0 ? n - 1 : end;
            out += QStringView(sql).mid(i, stop - i + 1);
            i = stop;
        } else if (c == QLatin1Char('?') && positional) {
            if (next >= positional->size())
                throw DbError(DbError::Kind::Other, QStringLiteral("A statement has more placeholders than values."));
            add(positional->at(next++));
            out += QLatin1Char('$') + QString::number(next);
        } else if (c == QLatin1Char(':') && named && i + 1 < n
                   && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))
                   && (i == 0 || sql.at(i - 1) != QLatin1Char(':'))) {
            int j = i + 1;
            while (j < n && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!named->contains(name))
                throw DbError(DbError::Kind::Other, QStringLiteral("No value for :%1.").arg(name));
            int number = numbers.value(name, 0);
            if (number == 0) {
                add(named->value(name));
                number = int(numbers.size()) + 1;
                numbers.insert(name, number);
            }
            out += QLatin1Char('$') + QString::number(number);
            i = j - 1;
        } else {
            out += c;
        }
    }
    if (positional && next != positional->size())
        throw DbError(DbError::Kind::Other, QStringLiteral("A statement has fewer placeholders than values."));
    return out;
}

bool failed(const PGresult* result) {
    const ExecStatusType status = result ? pq().PQresultStatus(result) : PGRES_FATAL_ERROR;
    return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY;
}

QString sqlState(const PGresult* result) {
    return result ? QString::fromLatin1(pq().PQresultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
}

// Waits until the next result can be taken without blocking, at most waitMs from now. A
// server that sends nothing for so long (a network that stalled with the connection open,
// a server that hangs) has the connection shut here: libpq then finds it broken, and the
// statement fails as one whose connection was lost.
void awaitAnswer(PGconn* pg, int waitMs) {
    QElapsedTimer waited;
    waited.start();
    while (pq().PQisBusy(pg)) {
        const qint64 left = qint64(waitMs) - waited.elapsed();
        const int fd = pq().PQsocket(pg);
        if (fd < 0)
            return;
        if (left <= 0) {
            ::shutdown(fd, SHUT_RDWR);
            pq().PQconsumeInput(pg);
            return;
        }
        pollfd ready{fd, POLLIN, 0};
        const int n = ::poll(&ready, 1, int(std::min<qint64>(left, 1000)));
        if (n < 0 && errno != EINTR)
            return;
        if (n > 0 && pq().PQconsumeInput(pg) == 0)
            return;  // broken: the result taken next tells so
    }
}

// The next result of what was sent, waited for within the bound; null at the end.
ResultPtr nextResult(PGconn* pg, int waitMs) {
    awaitAnswer(pg, waitMs);
    return ResultPtr(pq().PQgetResult(pg));
}

// What was sent answers as PQexec would answer it: its last result, or its first failure.
ResultPtr collect(PGconn* pg, bool sent, int waitMs) {
    if (!sent)
        return nullptr;
    ResultPtr last;
    while (ResultPtr result = nextResult(pg, waitMs)) {
        if (last && failed(last.get()))
            continue;
        last = std::move(result);
        if (pq().PQstatus(pg) != CONNECTION_OK)
            break;
    }
    return last;
}

// What an earlier statement on the connection left unread (a query of the Qt driver's own
// on the same connection, read row by row) is taken off first, as PQexec does: a new
// statement is refused while it waits.
void drain(PGconn* pg, int waitMs) {
    while (ResultPtr left = nextResult(pg, waitMs)) {
    }
}

ResultPtr simple(PGconn* connection, const char* sql, int waitMs) {
    drain(connection, waitMs);
    return collect(connection, pq().PQsendQuery(connection, sql) == 1, waitMs);
}

// Ends a pipeline whose statements were sent (`sent`, else the sending failed): syncs it,
// takes each statement's result into `results` (one a statement, in order; those after a
// failure come back as aborted), each waited for within waitMs, and leaves pipeline mode.
// A broken connection is thrown.
void collectPipeline(PGconn* pg, bool sent, ResultPtr* results, size_t count, int waitMs) {
    const PqPipelineApi& line = pipelineCalls();
    if (!sent || line.PQpipelineSync(pg) != 1) {
        const DbError error = errorOf(pg, nullptr);
        line.PQexitPipelineMode(pg);
        throw error;
    }
    for (size_t i = 0; i < count; ++i) {
        results[i] = nextResult(pg, waitMs);
        if (!results[i])
            throw errorOf(pg, nullptr);
        while (ResultPtr rest{nextResult(pg, waitMs)}) {
        }
    }
    ResultPtr sync(nextResult(pg, waitMs));
    if (!sync || pq().PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC)
        throw errorOf(pg, nullptr);
    line.PQexitPipelineMode(pg);
}

// Prepares the statement inside a savepoint, with the savepoint and its release sent
// together with the preparation: one round trip. Hands back the preparation's result;
// where it failed, the release did not run and the savepoint is left for the caller to
// roll back to. A savepoint that failed, or a connection that broke, is thrown.
ResultPtr prepareInSavepoint(PGconn* pg, const QByteArray& name, const QByteArray& statement, const QList<Oid>& types,
                             int waitMs) {
    const PqPipelineApi& line = pipelineCalls();
    if (line.PQenterPipelineMode(pg) != 1)
        throw errorOf(pg, nullptr);
    const bool sent =
        line.PQsendQueryParams(pg, "SAVEPOINT tv_prepare", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1
        && line.PQsendPrepare(pg, name.constData(), statement.constData(), int(types.size()), types.constData()) == 1
        && line.PQsendQueryParams(pg, "RELEASE SAVEPOINT tv_prepare", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    ResultPtr results[3];
    collectPipeline(pg, sent, results, 3, waitMs);
    if (failed(results[0].get()))
        throw errorOf(pg, results[0].get());
    return std::move(results[1]);
}

}  // namespace

QString PgStatements::prepare(const QString& text, const Params& params, bool inTransaction) {
    auto* pg = static_cast<PGconn*>(connection());
    const int wait = waitFor(inTransaction);
    const auto counted = [&](const char* sql) {
        ++roundTrips_;
        return simple(pg, sql, wait);
    };
    if (prepared_.size() >= MaxPrepared && pq().PQtransactionStatus(pg) == PQTRANS_IDLE) {
        counted("DEALLOCATE ALL");
        prepared_.clear();
        answersRows_.clear();
    }
    const QByteArray name = "tv_" + QByteArray::number(++counter_);
    const QByteArray statement = text.toUtf8();
    const auto attempt = [&](const QList<Oid>& types) {
        ++roundTrips_;
        drain(pg, wait);
        return collect(pg,
                       pq().PQsendPrepare(pg, name.constData(), statement.constData(), int(types.size()), types.constData())
                           == 1,
                       wait);
    };
    // A value left to the server sometimes has no type it can settle on ("SELECT ?",
    // "? IS NULL"); such a statement is prepared again with those values as text. Inside
    // a transaction a failed preparation would end it, so it is tried inside a savepoint,
    // sent with the preparation and its release in one round trip where the client
    // library sends statements together (a NULL or a text is such a value).
    const bool untyped = params.types.contains(Oid(0));
    const bool guarded = inTransaction && untyped;
    bool released = false;  // the savepoint, where the preparation went through with it
    ResultPtr result;
    if (guarded && pipelineCalls().loaded) {
        ++roundTrips_;
        result = prepareInSavepoint(pg, name, statement, params.types, wait);
        released = !failed(result.get());
    } else {
        if (guarded && failed(counted("SAVEPOINT tv_prepare").get()))
            throw errorOf(pg, nullptr);
        result = attempt(params.types);
    }
    if (failed(result.get()) && untyped && sqlState(result.get()) == QLatin1String("42P18")) {
        if (guarded)
            counted("ROLLBACK TO SAVEPOINT tv_prepare");
        QList<Oid> asText = params.types;
        for (Oid& type : asText)
            if (type == 0)
                type = TextOid;
        result = attempt(asText);
    }
    if (failed(result.get())) {
        const DbError error = errorOf(pg, result.get());
        if (guarded) {
            counted("ROLLBACK TO SAVEPOINT tv_prepare");
            counted("RELEASE SAVEPOINT tv_prepare");
        }
        throw error;
    }
    if (guarded && !released)
        counted("RELEASE SAVEPOINT tv_prepare");
    const QString stored = QString::fromLatin1(name);
    prepared_.insert(params.key, stored);
    return stored;
}

PgStatements::Bound PgStatements::bind(const QString& sql, const QVariantList* positional,
                                       const QVariantMap* named) const {
    Bound bound;
    bound.text = numberPlaceholders(sql, positional, named, [&](const QVariant& v) { bound.params.add(v); });
    bound.params.key = bound.text;
    for (Oid type : bound.params.types)
        bound.params.key += QLatin1Char('\x1f') + QString::number(type);
    for (qsizetype i = 0; i < bound.params.texts.size(); ++i)
        bound.values << (bound.params.nulls.at(i) ? nullptr : bound.params.texts.at(i).constData());
    return bound;
}

QSqlQuery PgStatements::run(const QString& sql, const QVariantList* positional, const QVariantMap* named,
                            bool inTransaction) {
    auto* pg = static_cast<PGconn*>(connection());
    if (WindowReadScope::covers(sql))
        return runRead(sql, positional, named, inTransaction);
    const bool hasValues = (positional && !positional->isEmpty()) || (named && !named->isEmpty());
    if (!hasValues) {
        ++roundTrips_;
        ResultPtr result = simple(pg, sql.toUtf8().constData(), waitFor(inTransaction));
        if (failed(result.get()))
            throw errorOf(pg, result.get());
        return QSqlQuery(new PgResult(driver_, result.release()));
    }
    const Bound bound = bind(sql, positional, named);
    // A first use inside a transaction goes with its preparation in one round trip, as a
    // batch of one does: a save holding its locks sends it no later than the next.
    if (inTransaction && positional && canSendTogether() && !prepared_.contains(bound.params.key))
        return std::move(runTogether({{sql, *positional}}).front());
    for (int round = 0;; ++round) {
        QString name = prepared_.value(bound.params.key);
        if (name.isEmpty())
            name = prepare(bound.text, bound.params, inTransaction);
        ++roundTrips_;
        drain(pg, waitFor(inTransaction));
        ResultPtr result = collect(pg,
                                   pq().PQsendQueryPrepared(pg, name.toLatin1().constData(), int(bound.values.size()),
                                                            bound.values.constData(), nullptr, nullptr, 0)
                                       == 1,
                                   waitFor(inTransaction));
        if (!failed(result.get()))
            return QSqlQuery(new PgResult(driver_, result.release()));
        // The server forgot the statement, or a changed table changed what it returns:
        // prepared again once, where no transaction was spoilt by the failure.
        const QString state = sqlState(result.get());
        const bool stale = state == QLatin1String("26000") || state == QLatin1String("0A000");
        if (stale)
            prepared_.remove(bound.params.key);
        if (!stale || round > 0 || pq().PQtransactionStatus(pg) != PQTRANS_IDLE)
            throw errorOf(pg, result.get());
    }
}

QSqlQuery PgStatements::runRead(const QString& sql, const QVariantList* positional, const QVariantMap* named,
                                bool inTransaction) {
    auto* pg = static_cast<PGconn*>(connection());
    // Always a prepared statement, with or without values: the extended protocol takes one
    // command, where a simple query would run "…; COMMIT; DELETE …" command by command.
    const Bound bound = bind(sql, positional, named);
    // Outside a save, a read-only transaction; inside one, a savepoint made read-only.
    // Either is rolled back after the read, so a setting the statement changed
    // (set_config) is undone as well, and the save's transaction goes on read-write; a
    // session's advisory lock, which no rollback lets go (the suite takes only those of a
    // transaction), is let go.
    const bool inBlock = pq().PQtransactionStatus(pg) != PQTRANS_IDLE;
    const int wait = waitFor(inBlock);
    const std::vector<const char*> opening = inBlock
                                                 ? std::vector<const char*>{"SAVEPOINT tv_read", "SET TRANSACTION READ ONLY"}
                                                 : std::vector<const char*>{"BEGIN READ ONLY"};
    const std::vector<const char*> closing = inBlock
                                                 ? std::vector<const char*>{"SELECT pg_advisory_unlock_all()",
                                                                            "ROLLBACK TO SAVEPOINT tv_read",
                                                                            "RELEASE SAVEPOINT tv_read"}
                                                 : std::vector<const char*>{"SELECT pg_advisory_unlock_all()", "ROLLBACK"};
    const size_t readAt = opening.size();
    const size_t steps = opening.size() + 1 + closing.size();
    const auto text = [&](size_t i) { return i < readAt ? opening[i] : closing[i - readAt - 1]; };
    for (int round = 0;; ++round) {
        QString name = prepared_.value(bound.params.key);
        if (name.isEmpty()) {
            // Inside a save a text the server cannot prepare would end the save's
            // transaction: it is prepared inside a savepoint (a window's text is a first
            // use rarely, its round trips are paid once a connection).
            const auto counted = [&](const char* text) {
                ++roundTrips_;
                return simple(pg, text, wait);
            };
            if (inBlock && failed(counted("SAVEPOINT tv_read").get()))
                throw errorOf(pg, nullptr);
            try {
                name = prepare(bound.text, bound.params, inBlock);
                if (inBlock)
                    counted("RELEASE SAVEPOINT tv_read");
            } catch (const DbError& e) {
                if (inBlock && pq().PQstatus(pg) == CONNECTION_OK)
                    counted("ROLLBACK TO SAVEPOINT tv_read; RELEASE SAVEPOINT tv_read");
                // The server prepares one command: a text of several is refused unrun.
                if (e.nativeCode() == QLatin1String("42601") && e.description().contains(QLatin1String("multiple commands")))
                    throw windowReadNotOneStatement(sql);
                throw;
            }
        }
        const QByteArray id = name.toLatin1();
        if (!answersRows_.contains(name)) {
            // Transaction control and the other commands answer no columns: not a read,
            // and never run as one.
            ++roundTrips_;
            drain(pg, wait);
            ResultPtr described = collect(pg, pq().PQsendDescribePrepared(pg, id.constData()) == 1, wait);
            if (failed(described.get()))
                throw errorOf(pg, described.get());
            if (pq().PQnfields(described.get()) == 0)
                throw windowWriteRefused(sql);
            answersRows_.insert(name);
        }
        std::vector<ResultPtr> results(steps);
        const PqPipelineApi& line = pipelineCalls();
        ++roundTrips_;
        if (line.loaded) {
            // The read with its opening and closing in one round trip.
            if (line.PQenterPipelineMode(pg) != 1)
                throw errorOf(pg, nullptr);
            bool sent = true;
            for (size_t i = 0; i < steps && sent; ++i)
                sent = i == readAt ? line.PQsendQueryPrepared(pg, id.constData(), int(bound.values.size()),
                                                              bound.values.constData(), nullptr, nullptr, 0) == 1
                                   : line.PQsendQueryParams(pg, text(i), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
            collectPipeline(pg, sent, results.data(), results.size(), wait);
        } else {
            for (size_t i = 0; i < steps; ++i) {
                results[i].reset(i == readAt ? pq().PQexecPrepared(pg, id.constData(), int(bound.values.size()),
                                                                   bound.values.constData(), nullptr, nullptr, 0)
                                             : pq().PQexecParams(pg, text(i), 0, nullptr, nullptr, nullptr, nullptr, 0));
                if (failed(results[i].get()))
                    break;
            }
        }
        size_t failedAt = 0;
        while (failedAt < steps && results[failedAt] && !failed(results[failedAt].get()))
            ++failedAt;
        if (failedAt == steps)
            return QSqlQuery(new PgResult(driver_, results[readAt].release()));
        const DbError error = errorOf(pg, results[failedAt].get());
        if (error.kind() == DbError::Kind::ConnectionLost || pq().PQstatus(pg) != CONNECTION_OK)
            throw error;
        // Undone as far as it went: the read-only transaction, or the savepoint (where it
        // was made: one refused as the save's transaction had failed leaves that as it was).
        if (!inBlock && pq().PQtransactionStatus(pg) != PQTRANS_IDLE) {
            ++roundTrips_;
            simple(pg, "ROLLBACK", wait);
        } else if (inBlock && failedAt > 0 && failedAt <= readAt) {
            ++roundTrips_;
            simple(pg, "ROLLBACK TO SAVEPOINT tv_read; RELEASE SAVEPOINT tv_read", wait);
        }
        const QString state = error.nativeCode();
        const bool stale = state == QLatin1String("26000") || state == QLatin1String("0A000");
        if (!stale || failedAt != readAt || round > 0)
            throw error;
        // The server forgot the statement, or a changed table changed what it returns.
        prepared_.remove(bound.params.key);
        answersRows_.remove(name);
    }
}

QSqlQuery PgStatements::runAlone(const QString& sql) {
    auto* pg = static_cast<PGconn*>(connection());
    ++roundTrips_;
    // Through the extended protocol, which parses the whole text first and refuses one of
    // more than one command; the simple protocol would run each in turn.
    drain(pg, waitFor(false));
    ResultPtr result = collect(
        pg, pq().PQsendQueryParams(pg, sql.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1,
        waitFor(false));
    if (failed(result.get()))
        throw errorOf(pg, result.get());
    return QSqlQuery(new PgResult(driver_, result.release()));
}

bool PgStatements::canSendTogether() const { return pipelineCalls().loaded; }

QSqlQuery execTyped(const Database& database, const QString& text) {
    database.ensureOpen();
    // Each engine reads the text as a C string: a NUL would end it there, and the rest,
    // unread, would be lost without a word. What the engine receives is the whole text.
    if (text.contains(QChar(0)))
        throw DbError(DbError::Kind::Unstorable,
                      QStringLiteral("The statement holds a NUL character, at which the database would stop reading "
                                     "it; nothing was sent."));
    if (database.engine() == Engine::Postgres) {
        PgStatements statements(database.handle().driver());
        try {
            return statements.runAlone(text);
        } catch (const DbError&) {
            // Sent, and its answer lost with the connection: the server may have run it
            // (and committed it, a statement alone commits as it ends). It is not sent again.
            if (!statements.connectionLost())
                throw;
            throw DbError(DbError::Kind::OutcomeUnknown,
                          QStringLiteral("The connection to the database server was lost while the statement was "
                                         "running, and whether the server ran it is not known. Before you run it "
                                         "again, look whether what it changes is there (select those rows)."));
        }
    }
    return database.exec(sqliteStatementAlone(database.handle(), text));
}

std::vector<QSqlQuery> PgStatements::runTogether(const std::vector<Database::Statement>& statements) {
    return runTogether(statements, true);
}

std::vector<QSqlQuery> PgStatements::runTogether(const std::vector<Database::Statement>& statements,
                                                 bool prepareInBatch) {
    auto* pg = static_cast<PGconn*>(connection());
    const PqPipelineApi& line = pipelineCalls();
    // A text this connection sends for the first time is prepared in the same round trip,
    // ahead of the statements: the first save of a kind holds its locks no longer than the
    // next. One the server cannot type as it stands ("? IS NULL") fails its preparation;
    // the batch is then undone to the savepoint around it and sent again, that text prepared
    // first on its own (prepare(), which tries it again with such values as text).
    struct Fresh {
        QByteArray name;
        size_t statement;  // the first of the batch with the text
        bool guarded;      // inside a savepoint, as a failed preparation would end the transaction
    };
    std::vector<Bound> bound;
    std::vector<QByteArray> names;  // the prepared name, or the text of one without values
    std::vector<Fresh> fresh;
    QHash<QString, QByteArray> named;  // texts prepared in this batch: a text twice, once
    bound.reserve(statements.size());
    names.reserve(statements.size());
    std::optional<size_t> lastLock;  // the batch's last table lock so far
    for (const Database::Statement& statement : statements) {
        if (statement.values.isEmpty()) {
            if (statement.sql.startsWith(QLatin1String("LOCK TABLE"), Qt::CaseInsensitive))
                lastLock = bound.size();
            bound.emplace_back();
            names.push_back(statement.sql.toUtf8());
            continue;
        }
        bound.push_back(bind(statement.sql, &statement.values, nullptr));
        const Bound& b = bound.back();
        QString name = prepared_.value(b.params.key);
        if (name.isEmpty() && lastLock) {
            // Preparing a text takes the locks its statement will run under (an insert's
            // row-exclusive lock on its table) until the transaction ends, and the
            // preparations go ahead of the batch: two counters each preparing an insert
            // into the table they then lock would each hold what the other's lock waits
            // for. The batch goes in two round trips, the lock before any text after it is
            // prepared; only a connection's first save of a kind pays for it.
            const auto cut = statements.begin() + std::ptrdiff_t(*lastLock + 1);
            std::vector<QSqlQuery> results = runTogether({statements.begin(), cut}, prepareInBatch);
            std::vector<QSqlQuery> rest = runTogether({cut, statements.end()}, prepareInBatch);
            std::move(rest.begin(), rest.end(), std::back_inserter(results));
            return results;
        }
        if (name.isEmpty() && !prepareInBatch)
            name = prepare(b.text, b.params, true);
        if (!name.isEmpty()) {
            names.push_back(name.toLatin1());
            continue;
        }
        QByteArray& batchName = named[b.params.key];
        if (batchName.isEmpty()) {
            batchName = "tv_" + QByteArray::number(++counter_);
            fresh.push_back({batchName, bound.size() - 1, b.params.types.contains(Oid(0))});
        }
        names.push_back(batchName);
    }
    if (line.PQenterPipelineMode(pg) != 1)
        throw errorOf(pg, nullptr);
    ++roundTrips_;
    // A BEGIN that leads the batch goes ahead of the preparations: a preparation's
    // savepoint needs the transaction open.
    const size_t lead = !statements.empty() && statements.front().values.isEmpty()
                                && statements.front().sql.startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive)
                            ? 1
                            : 0;
    const auto sendStatement = [&](size_t i) {
        const Bound& b = bound[i];
        return (statements[i].values.isEmpty()
                    ? line.PQsendQueryParams(pg, names[i].constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)
                    : line.PQsendQueryPrepared(pg, names[i].constData(), int(b.values.size()), b.values.constData(),
                                               nullptr, nullptr, 0))
               == 1;
    };
    size_t sent = 0;
    bool sending = true;
    for (; sending && sent < lead; ++sent)
        sending = sendStatement(sent);
    if (!sending)
        --sent;
    for (const Fresh& f : fresh) {
        const auto command = [&](const char* sql) {
            return line.PQsendQueryParams(pg, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        };
        sending = sending && (!f.guarded || command("SAVEPOINT tv_prepare"))
                  && line.PQsendPrepare(pg, f.name.constData(), bound[f.statement].text.toUtf8().constData(),
                                        int(bound[f.statement].params.types.size()),
                                        bound[f.statement].params.types.constData())
                         == 1
                  && (!f.guarded || command("RELEASE SAVEPOINT tv_prepare"));
    }
    for (; sending && sent < statements.size(); ++sent)
        if (!sendStatement(sent))
            break;
    std::optional<DbError> failure;
    if (!sending || sent < statements.size())
        failure = errorOf(pg, nullptr);
    if (line.PQpipelineSync(pg) != 1) {
        // The connection broke while sending: nothing more comes back on it.
        const DbError error = failure ? *failure : errorOf(pg, nullptr);
        line.PQexitPipelineMode(pg);
        throw error;
    }
    // The next result of the batch with the null one that follows it; none where the
    // connection is gone.
    const int wait = waitFor(true);
    const auto next = [&]() -> ResultPtr {
        ResultPtr result = nextResult(pg, wait);
        if (!result) {
            if (pq().PQstatus(pg) != CONNECTION_OK)
                throw failure ? *failure : errorOf(pg, nullptr);
            return result;
        }
        while (ResultPtr rest{nextResult(pg, wait)}) {
        }
        return result;
    };
    bool undoable = false;   // the batch failed at a preparation inside its savepoint
    bool retypable = false;  // one the server could not type as it stands
    std::vector<QSqlQuery> results;
    results.reserve(sent);
    const auto take = [&](size_t i) {
        ResultPtr result = next();
        if (!result) {
            if (!failure)
                failure = DbError(DbError::Kind::Other, QStringLiteral("The server answered no result for a statement."));
            return;
        }
        const ExecStatusType status = pq().PQresultStatus(result.get());
        if (status == PGRES_PIPELINE_ABORTED)
            return;  // skipped by the server after an earlier failure
        if (failed(result.get())) {
            if (!failure) {
                failure = errorOf(pg, result.get());
                const QString state = sqlState(result.get());
                if (state == QLatin1String("26000") || state == QLatin1String("0A000"))
                    prepared_.remove(bound[i].params.key);
            }
            return;
        }
        results.push_back(QSqlQuery(new PgResult(driver_, result.release())));
    };
    for (size_t i = 0; i < std::min(lead, sent); ++i)
        take(i);
    for (const Fresh& f : fresh) {
        if (!sending || sent < lead)
            break;
        ResultPtr results[3];
        const int count = f.guarded ? 3 : 1;
        for (int r = 0; r < count; ++r)
            results[r] = next();
        ResultPtr& prepared = results[f.guarded ? 1 : 0];
        const bool ok = prepared && pq().PQresultStatus(prepared.get()) == PGRES_COMMAND_OK;
        // A statement prepared stays prepared whatever becomes of the transaction.
        if (ok)
            prepared_.insert(bound[f.statement].params.key, QString::fromLatin1(f.name));
        else if (!failure && prepared && pq().PQresultStatus(prepared.get()) != PGRES_PIPELINE_ABORTED) {
            failure = errorOf(pg, prepared.get());
            undoable = f.guarded;
            retypable = f.guarded && sqlState(prepared.get()) == QLatin1String("42P18");
        } else if (!failure && results[0] && failed(results[0].get())
                   && pq().PQresultStatus(results[0].get()) != PGRES_PIPELINE_ABORTED) {
            failure = errorOf(pg, results[0].get());  // the savepoint itself
        }
    }
    for (size_t i = lead; i < sent; ++i)
        take(i);
    // Up to the end of the batch, which a result lost above may stand before.
    for (size_t nulls = 0;;) {
        ResultPtr sync = nextResult(pg, wait);
        if (sync && pq().PQresultStatus(sync.get()) == PGRES_PIPELINE_SYNC)
            break;
        if (!sync && (pq().PQstatus(pg) != CONNECTION_OK || ++nulls > statements.size() + 3 * fresh.size()))
            throw failure ? *failure : errorOf(pg, nullptr);
    }
    line.PQexitPipelineMode(pg);
    if (undoable) {
        // Nothing of the batch ran: back to before it, so the save goes on; a text the
        // server could not type is prepared on its own first and the batch sent again.
        for (const char* undo : {"ROLLBACK TO SAVEPOINT tv_prepare", "RELEASE SAVEPOINT tv_prepare"}) {
            ++roundTrips_;
            if (failed(simple(pg, undo, wait).get()))
                throw *failure;
        }
        if (retypable) {
            if (lead == 0)
                return runTogether(statements, false);
            // The transaction is open already: the rest goes again, after the BEGIN's result.
            std::vector<QSqlQuery> rest = runTogether({statements.begin() + std::ptrdiff_t(lead), statements.end()}, false);
            if (!results.empty())
                rest.insert(rest.begin(), std::move(results.front()));
            return rest;
        }
    }
    if (failure)
        throw *failure;
    return results;
}

bool PgStatements::connectionLost() const {
    return pq().PQstatus(static_cast<PGconn*>(connection())) != CONNECTION_OK;
}

bool PgStatements::peerClosed() const {
    const int fd = pq().PQsocket(static_cast<PGconn*>(connection()));
    if (fd < 0)
        return true;
    pollfd ready{fd, short(POLLIN | POLLRDHUP), 0};
    if (::poll(&ready, 1, 0) <= 0)
        return false;
    if (ready.revents & (POLLRDHUP | POLLHUP | POLLERR))
        return true;
    char next = 0;
    // Waiting bytes (a notice of the server's) leave it open; an end read there does not.
    return (ready.revents & POLLIN) && ::recv(fd, &next, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

bool PgStatements::idle() const {
    return pq().PQtransactionStatus(static_cast<PGconn*>(connection())) == PQTRANS_IDLE;
}

int PgStatements::serverVersion() const { return pq().PQserverVersion(static_cast<PGconn*>(connection())); }

}  // namespace tervian::db
