#pragma once
// What the walks of saves under a fault of the database's surroundings (the disk full, the
// database read-only, the connection lost) judge of what a window told.
#include "runtime/Errors.h"
#include "testing/DatabaseFaults.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <QStringList>

namespace tervian::testing {

// The words each fault of what holds the database is told in: what happened.
inline QString faultWords(DatabaseFault::Kind kind) {
    return kind == DatabaseFault::Kind::DiskFull ? QStringLiteral("disk holding the database is full")
                                                 : QStringLiteral("read-only");
}

// The engine's own texts of the faults, which a user is never shown.
inline const char* const FaultEngineWords[] = {"database or disk is full", "readonly database",
                                               "read-only transaction", "UnHandled", "server closed the connection",
                                               "terminating", "SSL", "socket"};

// What a told text may not hold after any fault: the engine's words.
inline QStringList engineWordsIn(const QStringList& told) {
    QStringList found;
    for (const QString& text : told)
        for (const char* word : FaultEngineWords)
            if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
                found << QStringLiteral("told in the engine's words: ") + text.left(120);
    return found;
}

// Whether a text tells that the save did not store, or that its outcome is not known:
// the words every such text holds.
inline bool toldUnsaved(const QString& text) {
    for (const char* word : {"nothing", "not known", "could not be finished", "lost", "again"})
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}
inline bool toldUnsaved(const QStringList& told) {
    return std::any_of(told.begin(), told.end(), [](const QString& t) { return toldUnsaved(t); });
}

// Whether the texts tell a save stored, as the windows tell it ("Data Saved", "Updated
// Successfully").
inline bool toldStored(const QStringList& told) {
    if (told.isEmpty() || toldUnsaved(told))
        return false;
    return std::any_of(told.begin(), told.end(), [](const QString& t) {
        return t.contains(QLatin1String("saved"), Qt::CaseInsensitive)
               || t.contains(QLatin1String("updated"), Qt::CaseInsensitive)
               || t.contains(QLatin1String("success"), Qt::CaseInsensitive);
    });
}

// What was told of a save under a full disk or a read-only database, judged: something
// told, in the fault's words, none of the engine's, nothing stored; none of it logged as
// the program's fault.
inline QStringList judgeFaultSave(const QStringList& told, DatabaseFault::Kind kind, bool storedMeanwhile,
                                  bool loggedLocally) {
    QStringList found = engineWordsIn(told);
    if (told.isEmpty())
        found << "nothing told";
    const bool named = std::any_of(told.begin(), told.end(),
                                   [&](const QString& t) { return t.contains(faultWords(kind), Qt::CaseInsensitive); });
    if (!told.isEmpty() && !named)
        found << QStringLiteral("the fault not told: ") + told.join(" / ").left(160);
    if (storedMeanwhile)
        found << "stored under the fault";
    if (loggedLocally)
        found << "logged as the program's fault";
    return found;
}

inline QStringList toList(const QSet<QString>& set) {
    QStringList list(set.begin(), set.end());
    list.sort();
    return list;
}

// The size of the program's local error log, which a fault of the database's surroundings
// leaves as it was.
inline qint64 localLogSize() {
    const QFileInfo log(runtime::localErrorLogPath());
    return log.exists() ? log.size() : 0;
}

}  // namespace tervian::testing
