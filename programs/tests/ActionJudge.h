#pragma once
// What the walks over the windows judge of one save or removal: the action ends told in
// the window's own words or with something stored; never as a fault of the program, with
// the engine's words, or with an error-log row for a refusal.

#include "testing/ScriptedMessages.h"

#include "platform/db/Database.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

namespace tervian::testing {

// Words of the engines and of the database layer that a user is never shown.
inline const char* const EngineWords[] = {"constraint", "violates", "FOREIGN KEY", "UNIQUE", "NOT NULL",
                                          "SQLSTATE", "syntax error", "no such table", "no such column", "QPSQL",
                                          "QSQLITE"};

// What the window shows of its state: each field's text and whether it takes entries, each
// button's caption and whether it acts. A save that turns the window to a new entry is an
// answer the user sees.
inline QString face(QWidget& window) {
    QString shown;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            shown += edit->text() + (edit->isReadOnly() ? "r" : "w");
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            shown += button->text();
        else
            continue;
        shown += w->isEnabled() ? "|e" : "|d";
    }
    return shown;
}

// Watches one action of a window: `begin` before it, `findings` after it.
class ActionJudge {
public:
    ActionJudge(db::Database& db, ScriptedMessages& messages) : db_(db), messages_(messages) {}

    // A mark that moves with every write the connection makes. PostgreSQL keeps no such
    // count across transactions (its log moves with every database of the server): there
    // the walk judges what is told, and SQLite's run judges what is stored.
    bool judgesStores() const { return db_.dialect().engine() == db::Engine::Sqlite; }

    void begin(QWidget& window) {
        window_ = &window;
        messages_.clear();
        logged_ = errorRows();
        before_ = writes();
        looked_ = face(window);
    }
    // Whether the action wrote anything (always true where the engine keeps no count).
    bool stored() const { return !judgesStores() || writes() != before_; }
    // The findings of the action, each "<at><finding>"; the new error rows are printed.
    QSet<QString> findings(const QString& at) const {
        QSet<QString> found;
        for (const QString& text : messages_.texts()) {
            if (text.contains("UnHandled Error"))
                found << at + "told as a fault";
            for (const char* word : EngineWords)
                if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
                    found << at + "engine text: " + word;
        }
        if (errorRows() != logged_) {
            found << at + "logged an error row";
            for (const QString& row : newErrorRows())
                std::cout << "  " << at.toStdString() << row.toStdString() << "\n";
        }
        if (judgesStores() && messages_.shown().empty() && !stored() && window_ && window_->isVisible()
            && face(*window_) == looked_)
            found << at + "nothing told, nothing stored";
        return found;
    }

private:
    int errorRows() const { return db_.scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(); }
    QStringList newErrorRows() const {
        QStringList rows;
        QSqlQuery q = db_.exec("SELECT FormName, ModuleName, ErrDescription FROM ERRENTRY");
        for (int i = 0; q.next(); ++i)
            if (i >= logged_)
                rows << q.value(0).toString() + "/" + q.value(1).toString() + ": " + q.value(2).toString().left(100);
        return rows;
    }
    QString writes() const { return judgesStores() ? db_.scalar("SELECT total_changes()").toString() : QString(); }

    db::Database& db_;
    ScriptedMessages& messages_;
    QPointer<QWidget> window_;
    int logged_ = 0;
    QString before_;
    QString looked_;
};

// The findings of save-walk-known.txt ("window|button|finding" a line) that a walk owns:
// those `owns` takes. A finding of "nothing told, nothing stored" is judged on SQLite only.
inline QSet<QString> knownFindings(const QString& path, bool judgesStores,
                                   const std::function<bool(const QString&)>& owns) {
    QFile file(path);
    QSet<QString> known;
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString finding = QString::fromUtf8(line.trimmed());
            if (finding.isEmpty() || finding.startsWith('#') || !owns(finding))
                continue;
            if (!judgesStores && finding.endsWith("nothing told, nothing stored"))
                continue;
            known << finding;
        }
    return known;
}

// What a walk found beyond its known findings, and the known ones it no longer finds.
struct WalkVerdict {
    QStringList fresh, mended;
};
inline WalkVerdict compareWithKnown(const QSet<QString>& found, const QSet<QString>& known) {
    WalkVerdict verdict;
    for (const QString& f : found)
        if (!known.contains(f))
            verdict.fresh << f;
    for (const QString& k : known)
        if (!found.contains(k))
            verdict.mended << k;
    verdict.fresh.sort();
    verdict.mended.sort();
    return verdict;
}

// Fails the test on a finding `found` holds that save-walk-known.txt (at `knownPath`) does
// not list among those `owns` takes, and on one it lists that is no longer found.
inline void expectOnlyKnown(const QSet<QString>& found, const QString& knownPath, bool judgesStores,
                            const std::function<bool(const QString&)>& owns) {
    const auto [fresh, mended] = compareWithKnown(found, knownFindings(knownPath, judgesStores, owns));
    EXPECT_EQ(fresh, QStringList()) << "found:\n" << fresh.join('\n').toStdString();
    EXPECT_EQ(mended, QStringList()) << "no longer found: take these off save-walk-known.txt\n"
                                     << mended.join('\n').toStdString();
}

// A finding of the walk with masters removed behind the window's back names the master
// in its third part: "window|button|<table> removed: …" or "… renamed: …".
inline bool isRemovedMasterFinding(const QString& finding) {
    const QString what = finding.section('|', 2);
    return what.contains(QLatin1String(" removed: ")) || what.contains(QLatin1String(" renamed: "));
}

}  // namespace tervian::testing
