#include "libraries/simplesearch/SearchReads.h"

#include "platform/db/FaultWords.h"
#include "platform/db/Interruption.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace tervian::simplesearch {

// A cell as the list shows it: dates as "dd/MM/yyyy". SQLite hands dates back as the
// ISO text they were stored as, so that text is read as a date too.
QString cellText(const QVariant& value) {
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    case QMetaType::QString: {
        const QString text = value.toString();
        static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        if (text.size() == 10 && isoDate.match(text).hasMatch()) {
            const QDate date = QDate::fromString(text, Qt::ISODate);
            if (date.isValid())
                return date.toString(QStringLiteral("dd/MM/yyyy"));
        }
        return text;
    }
    default:
        return value.toString();
    }
}

namespace {

// The settings that keep PostgreSQL's planner to the index giving a page's order: no
// bitmap of every match sorted whole, which it picks where its estimate of the matches is
// low and which then reads them all.
const QStringList IndexOrder = {QStringLiteral("enable_bitmapscan = off"), QStringLiteral("enable_sort = off")};

// A page's statement run as the list's order asks, `ahead` (the cancel of an older count)
// first. On the search's own connection (`settled`) the settings hold for the session; on
// the caller's connection on PostgreSQL they are local to a transaction of their own, sent
// ahead of the statement. A caller's open transaction is left as it is. The statement, of
// the caller's text, runs as a window's read: the engine refuses any write in it.
QSqlQuery pageQuery(db::Database& db, bool settled, const QString& sql, const QVariantList& values,
                    std::optional<db::Transaction>& reading, std::vector<db::Database::Statement> ahead) {
    if (settled || db.engine() != db::Engine::Postgres || db.transactionDepth() > 0) {
        for (const db::Database::Statement& statement : ahead)
            db.exec(statement.sql, statement.values);
        return db.read(sql, values);
    }
    reading.emplace(db);
    std::vector<db::Database::Statement> batch = std::move(ahead);
    for (const QString& setting : IndexOrder)
        batch.push_back({QStringLiteral("SET LOCAL ") + setting, {}});
    db.execTogether(batch);
    return db.read(sql, values);
}

}  // namespace

Page fetchPage(db::Database& db, bool settled, const QString& sql, const QVariantList& values, int offset,
               int pageRows, int maxRows, std::vector<db::Database::Statement> ahead) {
    Page page;
    int take = pageRows;
    bool lastPage = false;
    if (maxRows > 0 && maxRows - offset <= take) {
        take = qMax(0, maxRows - offset);
        lastPage = true;
    }
    std::optional<db::Transaction> reading;
    QSqlQuery query = pageQuery(db, settled, sql + db.dialect().limit(lastPage ? take : take + 1, offset), values,
                                reading, std::move(ahead));
    const QSqlRecord record = query.record();
    for (int c = 0; c < record.count(); ++c)
        page.headings << record.fieldName(c);
    while (query.next()) {
        QStringList row;
        row.reserve(record.count());
        for (int c = 0; c < record.count(); ++c)
            row << cellText(query.value(c));
        page.rows.push_back(std::move(row));
    }
    if (!lastPage && int(page.rows.size()) > take) {
        page.rows.pop_back();
        page.more = true;
    }
    query.finish();
    if (reading)
        reading->commit();
    return page;
}

std::unique_ptr<db::Database> openPageConnection(const db::Database& window) {
    try {
        auto own = std::make_unique<db::Database>(window.settings());
        own->open();
        for (const QString& setting : IndexOrder)
            own->keepForSession(QStringLiteral("SET ") + setting);
        return own;
    } catch (const db::DbError&) {
        return nullptr;
    }
}

class RowCounter::Work {
public:
    // Called on the window's thread for the latest list only.
    using Counted = std::function<void(quint64 list, int rows)>;
    using Failed = std::function<void(quint64 list, const QString& description)>;

    // `beforeCount` is called with each count's statement before it runs (a test's hook).
    Work(db::Database& window, QObject* receiver, Counted counted, Failed failed,
               const std::function<void(const QString& sql)>& beforeCount)
        : window_(window), receiver_(receiver), counted_(std::move(counted)), failed_(std::move(failed)),
          beforeCount_(beforeCount), settings_(window.settings()) {}

    ~Work() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            pending_.reset();
            wanted_ = 0;
        }
        wake_.notify_all();
        stopRunning();
        if (thread_.joinable())
            thread_.join();
    }

    // False when the counter has no connection of its own: the caller counts.
    bool usable() const { return !unusable_; }

    // Counts the rows of `sql` for the list; an older count still running is stopped.
    void count(quint64 list, const QString& sql, const QVariantList& values) {
        {
            std::lock_guard lock(mutex_);
            pending_ = Request{list, sql, values};
            wanted_ = list;
        }
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
        wake_.notify_all();
        stopRunning();
    }

    // No list waits for a count any more.
    void forget() {
        {
            std::lock_guard lock(mutex_);
            pending_.reset();
            wanted_ = 0;
        }
        stopRunning();
    }

    // forget(), the cancel of a count still running on PostgreSQL handed to the caller to
    // send ahead of its next statement, in the same round trip; none when no count runs.
    std::vector<db::Database::Statement> forgetSendingCancel() {
        {
            std::lock_guard lock(mutex_);
            pending_.reset();
            wanted_ = 0;
        }
        if (running_ == 0 || backend_ == 0)
            return {};
        return {cancelStatement()};
    }

private:
    struct Request {
        quint64 list = 0;
        QString sql;
        QVariantList values;
    };

    // A count running for a list nobody waits for is stopped. SQLite's is interrupted by
    // its progress handler; PostgreSQL's is cancelled from the window's connection (a
    // cancel that comes late and meets the next count makes that one run again).
    void stopRunning() {
        const quint64 running = running_;
        if (running == 0 || running == wanted_ || backend_ == 0)
            return;
        try {
            const db::Database::Statement cancel = cancelStatement();
            window_.exec(cancel.sql, cancel.values);
        } catch (const db::DbError&) {
            // The count then runs to its end and is not shown.
        }
    }

    db::Database::Statement cancelStatement() const {
        return {QStringLiteral("SELECT pg_cancel_backend(?)"), {backend_.load()}};
    }

    static int interrupted(void* self) {
        const auto* counter = static_cast<const Work*>(self);
        return counter->running_ != counter->wanted_ ? 1 : 0;
    }

    void open(std::unique_ptr<db::Database>& own) {
        own = std::make_unique<db::Database>(settings_);
        own->open();
        if (own->engine() == db::Engine::Postgres) {
            backend_ = own->scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
            return;
        }
        // A count reads every row a prefix of one letter matches, each by its key: the file
        // is read through the memory map, and what it read stays for the next count.
        own->exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
        own->exec(QStringLiteral("PRAGMA cache_size = -32768"));
        db::interruptWhen(*own, &Work::interrupted, this);
    }

    void run() {
        std::unique_ptr<db::Database> own;
        for (;;) {
            Request request;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
                if (stop_)
                    break;
                request = std::move(*pending_);
                pending_.reset();
                running_ = request.list;
            }
            std::optional<int> rows;
            QString failure;
            try {
                if (!own)
                    open(own);
                if (beforeCount_)
                    beforeCount_(request.sql);
                for (int attempt = 1; !rows && running_ == wanted_; ++attempt) {
                    try {
                        QSqlQuery query = own->read(request.sql, request.values);
                        rows = query.next() ? query.value(0).toInt() : 0;
                    } catch (const db::DbError& e) {
                        // Cancelled: meant for the count before, or for this one, now older.
                        const bool cancelled = own->engine() == db::Engine::Postgres
                            && e.nativeCode() == QLatin1String("57014");
                        if (!cancelled || attempt >= 3)
                            throw;
                    }
                }
            } catch (const db::DbError& e) {
                failure = db::databaseFaultText(e, db::FaultAt::Action).value_or(e.description());
                if (!own || !own->isOpen()) {
                    own.reset();
                    unusable_ = true;
                }
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            }
            running_ = 0;
            const quint64 list = request.list;
            if (list != wanted_)
                continue;  // interrupted, or made for a list no longer shown
            if (unusable_) {
                QMetaObject::invokeMethod(receiver_, [this, list] { counted_(list, -1); }, Qt::QueuedConnection);
                break;
            }
            if (rows)
                QMetaObject::invokeMethod(receiver_, [this, list, n = *rows] { counted_(list, n); },
                                          Qt::QueuedConnection);
            else
                QMetaObject::invokeMethod(receiver_, [this, list, failure] { failed_(list, failure); },
                                          Qt::QueuedConnection);
        }
        own.reset();  // closed on the thread that opened it
    }

    db::Database& window_;
    QObject* receiver_;
    Counted counted_;
    Failed failed_;
    const std::function<void(const QString& sql)>& beforeCount_;
    const db::ConnectionSettings settings_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> pending_;
    bool stop_ = false;
    std::atomic<quint64> wanted_{0};   // the list whose count is waited for; 0 none
    std::atomic<quint64> running_{0};  // the list whose count runs; 0 none
    std::atomic<int> backend_{0};      // the PostgreSQL server process of the counting connection
    std::atomic<bool> unusable_{false};
    std::thread thread_;
};

RowCounter::RowCounter(db::Database& window, QObject* receiver, Counted counted, Failed failed,
                       const std::function<void(const QString& sql)>& beforeCount)
    : work_(std::make_unique<Work>(window, receiver, std::move(counted), std::move(failed), beforeCount)) {}

RowCounter::~RowCounter() = default;

bool RowCounter::usable() const { return work_->usable(); }

void RowCounter::count(quint64 list, const QString& sql, const QVariantList& values) { work_->count(list, sql, values); }

void RowCounter::forget() { work_->forget(); }

std::vector<db::Database::Statement> RowCounter::forgetSendingCancel() { return work_->forgetSendingCancel(); }

}  // namespace tervian::simplesearch
