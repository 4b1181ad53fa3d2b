// Every master of every program with its database out of reach (PostgreSQL: the server's
// connections cut and no new one let through; SQLite: the database file not to be opened),
// its Search and View clicked by the mouse as a user clicks them: each is told in
// words (never "UnHandled", never the engine's), none is silent, none ends the program,
// and a list that could not be read keeps what it showed. A master's View used to show 0
// rows and say nothing, as if the master were empty; Search and New said nothing either.
#include "programs/tests/FaultJudge.h"
#include "programs/tests/NamedMasters.h"

#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "testing/PgRelay.h"
#include "testing/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QLineEdit>
#include <vector>
#include <iostream>
#include <memory>
#include <optional>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// The database out of reach while the object lives, on the engine under test; put back
// as it was at the end.
class OutOfReach {
public:
    explicit OutOfReach(const db::ConnectionSettings& settings) {
        if (settings.engine == db::Engine::Postgres) {
            relayed_.emplace(settings);
            relayed_->relay().refuseNew(true);
            relayed_->relay().closeAll();
            return;
        }
        // A database file that cannot be opened: its folder is a file.
        QFile blocker(folder_.filePath(QStringLiteral("data")));
        blocker.open(QIODevice::WriteOnly);
        db::ConnectionSettings unreadable = settings;
        unreadable.database = folder_.filePath(QStringLiteral("data/tervian.db"));
        auto broken = std::make_unique<db::Database>(unreadable);
        try {
            broken->open();
        } catch (const db::DbError&) {
            // every statement on it now fails as its opening did
        }
        kept_ = std::exchange(runtime::loginContext().DbConn, std::move(broken));
    }
    ~OutOfReach() {
        if (kept_)
            runtime::loginContext().DbConn = std::move(kept_);
    }
    OutOfReach(const OutOfReach&) = delete;
    OutOfReach& operator=(const OutOfReach&) = delete;

private:
    QTemporaryDir folder_;
    std::optional<tt::RelayedDbConn> relayed_;
    std::unique_ptr<db::Database> kept_;
};

// A user's click: by the mouse, so the program sees the user's action.
void clickAsUser(QAbstractButton& button) {
    QTest::mouseClick(&button, Qt::LeftButton);
    // The action ends as the program turns to its timers again.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// What a user's action with the database out of reach told, judged: something, in words
// (none of the engine's, never "UnHandled"), and nothing escaped the window's handlers
// since the guard at the event loop had caught `escaped` failures.
QStringList judgeTold(const QString& where, const QStringList& told, quint64 escaped) {
    QStringList found;
    if (told.isEmpty())
        found << where + ": nothing told";
    for (const QString& text : tt::engineWordsIn(told))
        found << where + ": " + text;
    if (runtime::EventDelivery::escapedFailures() != escaped)
        found << where + ": the failure escaped the window's handler: " + told.join(" | ").left(200);
    return found;
}

using ClickFaultWalkTest = tt::ProgramWindowsTest;

TEST_F(ClickFaultWalkTest, EveryMastersSearchAndViewWithTheDatabaseOutOfReachAreToldAndKeepTheirLists) {
    QStringList faults;
    int masters = 0, clicks = 0;
    tt::forEachNamedMaster([&](const tt::NamedMaster& master) {
        ++masters;
        auto* grid = master.window.findChild<QTableWidget*>(QStringLiteral("flgView"));
        auto* list = master.window.findChild<QTreeWidget*>(master.config.searchListName);
        auto* view = master.window.findChild<QAbstractButton*>(QStringLiteral("btnView"));
        // What the lists show while the database answers.
        if (view && view->isEnabled() && view->isVisible())
            clickAsUser(*view);
        const int gridRows = grid ? grid->rowCount() : 0;
        const int listRows = list ? list->topLevelItemCount() : 0;
        messages.clear();
        const OutOfReach cut(database().settings());
        // The clicks that read (New reads nothing of a master: the walk of every button
    // below judges it).
    for (const char* name : {"btnView", "btnSearch"}) {
            auto* button = master.window.findChild<QAbstractButton*>(QString::fromLatin1(name));
            if (!button || !button->isEnabled() || !button->isVisible())
                continue;
            ++clicks;
            const QString where = master.name + "/" + name;
            const quint64 escaped = runtime::EventDelivery::escapedFailures();
            messages.clear();
            clickAsUser(*button);
            faults << judgeTold(where, messages.texts(), escaped);
            if (QString(name) == QLatin1String("btnView") && grid && grid->rowCount() != gridRows)
                faults << where + QString(": the grid showed %1 rows, then %2").arg(gridRows).arg(grid->rowCount());
            if (QString(name) == QLatin1String("btnSearch") && list && list->topLevelItemCount() != listRows)
                faults << where + QString(": the list showed %1 rows, then %2").arg(listRows).arg(list->topLevelItemCount());
        }
    });
    std::cout << clicks << " clicks over " << masters << " masters\n";
    EXPECT_GT(masters, 20);
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

// The keys and clicks of the windows whose reactions read without a handler of their own:
// a letter typed in a drug's name, Enter and F2 there, Add, a patient's code and Enter. With
// the database out of reach each ended the program ("terminate called after throwing an
// instance of 'tervian::db::DbError'") and lost what was typed.
TEST_F(ClickFaultWalkTest, TheKeysAndClicksThatEndedTheProgramWithTheDatabaseOutOfReachAreToldAndKeepTheEntry) {
    struct Step {
        const char* control;
        const char* typed;  // typed first, key by key (kept after the step); empty: nothing
        int key;            // then pressed; 0: the control, a button, is clicked
    };
    struct Case {
        const char* window;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"frmPurchase", {{"txtDrug", "P", 0}, {"txtDrug", "PA", Qt::Key_Return}, {"cmdAdd", "", 0}}},
        {"frmPOPurchase", {{"txtDrug", "P", 0}, {"txtDrug", "PA", Qt::Key_Return}, {"cmdAdd", "", 0}}},
        {"frmPurchaseOrder", {{"txtDrug", "PA", Qt::Key_Return}, {"txtDrug", "PA", Qt::Key_F2}}},
        {"frmIPAdmission", {{"TxtPatientID", "5", Qt::Key_Return}}},
        {"frmIPBedTransfer", {{"txtcode", "5", Qt::Key_Return}}},
    };
    QStringList faults;
    QStringList reached;
    tt::forEachProgramWindow(
        [&](const char*, const QString& name, QWidget& window) {
            const Case* found = nullptr;
            for (const Case& c : cases)
                if (name.compare(QLatin1String(c.window), Qt::CaseInsensitive) == 0)
                    found = &c;
            if (!found)
                return;
            reached << name;
            window.show();
            QApplication::processEvents();
            const OutOfReach cut(database().settings());
            for (const Step& step : found->steps) {
                const QString where = name + "/" + step.control + (step.key ? QString(" key %1").arg(step.key) : "");
                auto* control = window.findChild<QWidget*>(QString::fromLatin1(step.control));
                if (!control) {
                    faults << where + ": no such control";
                    continue;
                }
                tt::reach(window, *control);
                const quint64 escaped = runtime::EventDelivery::escapedFailures();
                messages.clear();
                auto* box = qobject_cast<QLineEdit*>(control);
                if (box) {
                    box->setReadOnly(false);
                    box->setFocus();
                    box->clear();
                    QTest::keyClicks(box, QString::fromLatin1(step.typed));
                    if (step.key)
                        QTest::keyClick(box, Qt::Key(step.key));
                } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                    QTest::mouseClick(button, Qt::LeftButton);
                }
                for (int i = 0; i < 3; ++i)
                    QApplication::processEvents();
                faults << judgeTold(where, messages.texts(), escaped);
                if (box && box->text() != QLatin1String(step.typed))
                    faults << where + QString(": held \"%1\" after \"%2\" was typed").arg(box->text(), step.typed);
            }
        },
        true);
    EXPECT_EQ(reached.size(), int(std::size(cases))) << reached.join(", ").toStdString();
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

// Every enabled button of every window clicked by the mouse with the database file not to
// be opened (SQLite, where a failed statement fails at once): none ends the program or lets
// its failure escape the window's handlers, and none tells the engine's words or
// "UnHandled Error Occured" for the database out of reach.
TEST_F(ClickFaultWalkTest, EveryButtonOfEveryWindowClickedWithTheDatabaseOutOfReachKeepsItsFailureInItsWindow) {
    if (tt::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "the masters' and the keys' walks above judge the server out of reach";
    QStringList faults;
    int clicked = 0;
    tt::forEachProgramWindow(
        [&](const char*, const QString& name, QWidget& window) {
            window.show();
            QApplication::processEvents();
            const OutOfReach cut(database().settings());
            const QPointer<QWidget> shown = &window;
            QList<QPointer<QAbstractButton>> buttons;
            for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
                buttons << button;
            for (const QPointer<QAbstractButton>& button : buttons) {
                // A button another click closed or removed, hid or disabled is passed over;
                // so is the one that starts another program (the calculator).
                if (!shown || !shown->isVisible() || !button || !button->isEnabled() || !button->isVisibleTo(shown)
                    || button->objectName().contains(QLatin1String("calc"), Qt::CaseInsensitive))
                    continue;
                ++clicked;
                const QString where = name + "/" + button->objectName();
                const quint64 escaped = runtime::EventDelivery::escapedFailures();
                messages.clear();
                clickAsUser(*button);
                for (const QString& found : judgeTold(where, messages.texts(), escaped))
                    if (!found.endsWith(QLatin1String(": nothing told")))
                        faults << found;
            }
        },
        true);
    std::cout << clicked << " buttons clicked\n";
    EXPECT_GT(clicked, 500);
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

}  // namespace
