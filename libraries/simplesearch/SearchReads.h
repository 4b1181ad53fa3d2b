#pragma once

#include "platform/db/Database.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

// The search list's reads on its connections: its pages, on a connection of its own where
// it can have one, and the count of its rows on another, on a thread of its own. Every
// statement of the caller's text runs as a window's read (db::Database::read), so the
// engine refuses any write in it; only the search's own settings and cancels are its own
// statements. No widget here: the window (FrmSearch) shows what these read.
namespace tervian::simplesearch {

// A cell as the list shows it: dates as "dd/MM/yyyy". SQLite hands dates back as the
// ISO text they were stored as, so that text is read as a date too.
QString cellText(const QVariant& value);

struct Page {
    QStringList headings;
    std::vector<QStringList> rows;
    bool more = false;
};

// One page of a statement's rows from `offset`, `pageRows` of them, within the caller's own
// row limit (`maxRows`, 0 for none); `settled` for the search's own connection (its settings hold for
// the session), `ahead` (the cancel of an older count) sent first.
Page fetchPage(db::Database& db, bool settled, const QString& sql, const QVariantList& values, int offset,
               int pageRows, int maxRows, std::vector<db::Database::Statement> ahead = {});

// The search's own connection for its pages, with the settings that keep PostgreSQL's
// planner to the index giving a page's order; nothing where it cannot be opened (the
// window's connection then serves).
std::unique_ptr<db::Database> openPageConnection(const db::Database& window);

// Counts a list's rows on a connection and a thread of its own, so a key typed meanwhile
// is answered at once; the count of a newer list stops the older one (PostgreSQL cancels
// its statement, SQLite interrupts it). Made when the first list needs a count; a
// connection that cannot be opened leaves the counts to the window's own.
class RowCounter {
public:
    // Called on the window's thread for the latest list only.
    using Counted = std::function<void(quint64 list, int rows)>;
    using Failed = std::function<void(quint64 list, const QString& description)>;

    // `beforeCount` is called with each count's statement before it runs (a test's hook).
    RowCounter(db::Database& window, QObject* receiver, Counted counted, Failed failed,
               const std::function<void(const QString& sql)>& beforeCount);
    ~RowCounter();
    RowCounter(const RowCounter&) = delete;
    RowCounter& operator=(const RowCounter&) = delete;

    // False when the counter has no connection of its own: the caller counts.
    bool usable() const;
    // Counts the rows of `sql` for the list; an older count still running is stopped.
    void count(quint64 list, const QString& sql, const QVariantList& values);
    // No list waits for a count any more.
    void forget();
    // forget(), the cancel of a count still running on PostgreSQL handed to the caller to
    // send ahead of its next statement, in the same round trip; none when no count runs.
    std::vector<db::Database::Statement> forgetSendingCancel();

private:
    class Work;  // the thread and its connection
    std::unique_ptr<Work> work_;
};

}  // namespace tervian::simplesearch
