// Every window that saves or removes, of every program, asked to save and to remove what
// it holds as it opens: each action ends told in the window's own words or with something
// stored. A refusal used to reach the user as "UnHandled Error Occured" with the engine's
// text and an error-log row, as if the program had failed, and some actions ended with
// nothing told at all.
//
// What the walk still finds in windows not mended yet stands in save-walk-known.txt, one
// "window|button|finding" a line: the walk fails on a finding not listed there, and on a
// listed one it no longer finds, so the list only shrinks.
#include "programs/tests/ProgramWindows.h"

#include "platform/ui/Form.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QSqlQuery>
#include <iostream>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// The buttons that save or remove, by the names the windows give them.
const char* const ActionButtons[] = {"btnSave", "cmdSave", "btnUpdate", "cmdUpdate", "btnDelete", "cmdDelete"};

// Words of the engines and of the database layer that a user is never shown.
const char* const EngineWords[] = {"constraint", "violates", "FOREIGN KEY", "UNIQUE", "NOT NULL",
                                   "SQLSTATE", "syntax error", "no such table", "no such column", "QPSQL", "QSQLITE"};

class SaveWalkTest : public tt::ProgramWindowsTest {
protected:
    int errorRows() { return db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(); }
    QStringList newErrorRows(int from) {
        QStringList rows;
        QSqlQuery q = db().exec("SELECT FormName, ModuleName, ErrDescription FROM ERRENTRY");
        for (int i = 0; q.next(); ++i)
            if (i >= from)
                rows << q.value(0).toString() + "/" + q.value(1).toString() + ": " + q.value(2).toString().left(100);
        return rows;
    }
    // A mark that moves with every write the connection makes. PostgreSQL keeps no such
    // count across transactions (its log moves with every database of the server): there
    // the walk judges what is told, and SQLite's run judges what is stored.
    bool judgesStores() { return db().dialect().engine() == db::Engine::Sqlite; }
    QString writes() { return judgesStores() ? db().scalar("SELECT total_changes()").toString() : QString(); }
};

// What the window shows of its state: each field's text and whether it takes entries, each
// button's caption and whether it acts. A save that turns the window to a new entry is an
// answer the user sees.
QString face(QWidget& window) {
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

QSet<QString> knownFindings() {
    QFile file(QStringLiteral(TERVIAN_SAVE_WALK_KNOWN));
    QSet<QString> known;
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith('#'))
                known << QString::fromUtf8(line.trimmed());
    return known;
}

}  // namespace

TEST_F(SaveWalkTest, EverySaveAndRemovalOfEveryWindowEndsToldInItsWordsOrStored) {
    QSet<QString> found;
    int acted = 0;
    tt::forEachProgramWindow(
        [&](const char*, const QString& name, QWidget& opened) {
            QPointer<QWidget> window(&opened);
            tt::FormDriver driver(opened);
            QApplication::processEvents();
            for (const char* buttonName : ActionButtons) {
                if (!window)
                    return;
                QAbstractButton* button = nullptr;
                for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
                    if (b->objectName().compare(QLatin1String(buttonName), Qt::CaseInsensitive) == 0 && b->isEnabled()
                        && b->isVisibleTo(window))
                        button = b;
                if (!button)
                    continue;
                const QString at = name + "|" + buttonName + "|";
                messages.clear();
                const int logged = errorRows();
                const QString before = writes();
                const QString looked = face(*window);
                button->click();
                QApplication::processEvents();
                ++acted;
                for (const QString& text : messages.texts()) {
                    if (text.contains("UnHandled Error"))
                        found << at + "told as a fault";
                    for (const char* word : EngineWords)
                        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
                            found << at + "engine text: " + word;
                }
                if (errorRows() != logged) {
                    found << at + "logged an error row";
                    for (const QString& row : newErrorRows(logged))
                        std::cout << "  " << at.toStdString() << row.toStdString() << "\n";
                }
                if (judgesStores() && messages.shown().empty() && writes() == before && window && window->isVisible()
                    && face(*window) == looked)
                    found << at + "nothing told, nothing stored";
            }
        },
        true);
    std::cout << acted << " saves and removals of the windows were driven\n";
    EXPECT_GT(acted, 80) << "the windows that save or remove were reached";
    QSet<QString> known = knownFindings();
    if (!judgesStores())
        known.removeIf([](const QString& k) { return k.endsWith("nothing told, nothing stored"); });
    QStringList fresh, mended;
    for (const QString& f : found)
        if (!known.contains(f))
            fresh << f;
    for (const QString& k : known)
        if (!found.contains(k))
            mended << k;
    fresh.sort();
    mended.sort();
    EXPECT_EQ(fresh, QStringList()) << "found:\n" << fresh.join('\n').toStdString();
    EXPECT_EQ(mended, QStringList()) << "no longer found: take these off save-walk-known.txt\n"
                                     << mended.join('\n').toStdString();
}
