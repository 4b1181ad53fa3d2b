// The user's right read while the connection to the database is lost: what the user hears
// is the lost connection, in words, once, and never "Access Deneid" (a refusal of a right
// the user may well hold, which sent clerks to the administrator for nothing). Asked from
// every kind of place a window asks it: a handler that tells its failures, a log-only one,
// a slot outside any handler, for the user's action or for nobody's (a timer, a refresh);
// then every window whose save may ask it before its save (the recipes' documents, the
// masters, the settings windows of the registry), saved by the user's input with the
// connection lost, and again at once once it is back.
#include "programs/tests/FaultJudge.h"
#include "programs/tests/NamedMasters.h"
#include "programs/tests/RecipeWindow.h"
#include "programs/tests/SavingWindows.h"
#include "programs/tests/WalkRecipes.h"

#include "platform/db/UserAction.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "testing/PgRelay.h"
#include "testing/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <iostream>
#include <memory>
#include <string>

using namespace tervian;
namespace tt = tervian::testing;
using ui::Messages;

namespace {

// What the lost connection is told in (runtime::databaseFaultText).
const QLatin1String LostWords("connection to the database was lost");

bool refusesARight(const QString& text) { return text.contains(QLatin1String("Access Den"), Qt::CaseInsensitive); }

// What a press under the lost connection was told, judged: the fault in its words, once,
// no refusal of a right, none of the engine's words.
QStringList judgeLost(const QStringList& told) {
    QStringList found = tt::engineWordsIn(told);
    if (told.isEmpty())
        found << QStringLiteral("nothing told");
    // Besides the fault, only the window's own questions before it ("Save Y/N ?").
    int lost = 0, others = 0;
    for (const QString& text : told) {
        if (refusesARight(text))
            found << QStringLiteral("told as a refused right: ") + text.trimmed();
        if (text.contains(LostWords))
            ++lost;
        else if (!text.trimmed().endsWith(QLatin1Char('?')))
            ++others;
    }
    if (lost != 1 || others != 0)
        found << QStringLiteral("the lost connection not told once, alone: ") + told.join(" / ").left(200);
    return found;
}

// The press after the connection is back: saved, the right granted at once.
QStringList judgeBack(const QStringList& told) {
    if (tt::toldStored(told))
        return {};
    return {QStringLiteral("the first save with the connection back: ") + told.join(" / ").left(200)};
}

// The program's connection passes through a relay that can lose it: its connections
// closed, new ones refused, as a server gone away.
class RightsFaultTest : public tt::walk::RelayedRecipeWindowTest {
protected:
    void loseTheConnection() {
        relay->refuseNew(true);
        relay->closeAll();
    }
    // The connection back, and the program's hold of its failed reconnects left as it is.
    void bringItBack() { relay->heal(); }
    // Rows the rights' read logged as the program's fault, read past the relay.
    int loggedAsFaults() {
        return relayed->direct()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ERRENTRY WHERE ModuleName = 'Get_UserRights'"))
            .toInt();
    }
};

// Runs `work` as what a key of the user starts, or apart from any input.
void asTheUsersAction(bool user, const std::function<void()>& work) {
    // What ended any action before: the timers run.
    for (int i = 0; i < 3 && db::handlingUserAction(); ++i)
        QTest::qWait(1);
    ASSERT_FALSE(db::handlingUserAction());
    if (user) {
        QObject target;
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &key);
        ASSERT_TRUE(db::handlingUserAction());
    }
    work();
    QApplication::processEvents();
}

// A window asks its right as the windows do: the refusal shown by the caller after a false.
void askAsTheWindowsDo(bool& went) {
    if (!runtime::Get_UserRights(QStringLiteral("frmArea"), runtime::RightSave)) {
        Messages::show(runtime::AccessDenied, QStringLiteral("Area"), Messages::Icon::Critical);
        return;
    }
    went = true;
}

}  // namespace

// Each kind of caller, with the connection lost and then back: the fault told once in its
// words during the user's action and nothing during nobody's, never a refusal of the right,
// the caller's work stopped; nothing logged as the program's fault; the right granted again
// at once when the connection is back.
TEST_F(RightsFaultTest, ARightNotReadForALostConnectionIsToldAsThatFaultByEveryKindOfCaller) {
    runtime::loginContext().UserCode = 5;
    db().exec(QStringLiteral("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataSave) VALUES (5, 'frmArea', 1)"));
    enum class Place { TellingHandler, LogOnlyHandler, OutsideAnyHandler };
    struct Case {
        const char* name;
        Place place;
        bool user;
        bool toldTheFault;  // else nothing told
    };
    const Case cases[] = {
        {"inside a telling handler, at the user's action", Place::TellingHandler, true, true},
        {"inside a telling handler, at nobody's", Place::TellingHandler, false, true},
        {"inside a log-only handler, at the user's action", Place::LogOnlyHandler, true, true},
        {"inside a log-only handler, at nobody's (a refresh)", Place::LogOnlyHandler, false, false},
        {"in a slot outside any handler, at the user's action", Place::OutsideAnyHandler, true, true},
        {"outside any handler, at nobody's (a menu at start)", Place::OutsideAnyHandler, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool went = false;
        loseTheConnection();
        messages.clear();
        asTheUsersAction(c.user, [&] {
            if (c.place == Place::OutsideAnyHandler)
                askAsTheWindowsDo(went);
            else
                runtime::Handle(QStringLiteral("frmArea"), QStringLiteral("btnSave_Click"),
                                c.place == Place::TellingHandler ? runtime::OnFailure::Tell : runtime::OnFailure::LogOnly,
                                [&] { askAsTheWindowsDo(went); });
        });
        const QStringList told = messages.texts();
        EXPECT_FALSE(went) << "granted with the connection lost";
        if (c.toldTheFault)
            EXPECT_EQ(judgeLost(told), QStringList()) << told.join(" / ").toStdString();
        else if (c.place == Place::OutsideAnyHandler)
            // Nobody asked: the caller's refusal, as ever, and nothing of the fault.
            EXPECT_EQ(told, QStringList{runtime::AccessDenied});
        else
            EXPECT_EQ(told, QStringList());

        // Back: the right is read and granted at the next try, whatever hold the failed one
        // left, where it is the user's.
        bringItBack();
        if (c.user || c.place == Place::TellingHandler) {
            messages.clear();
            went = false;
            asTheUsersAction(c.user, [&] {
                if (c.place == Place::OutsideAnyHandler)
                    askAsTheWindowsDo(went);
                else
                    runtime::Handle(QStringLiteral("frmArea"), QStringLiteral("btnSave_Click"),
                                    c.place == Place::TellingHandler ? runtime::OnFailure::Tell
                                                                     : runtime::OnFailure::LogOnly,
                                    [&] { askAsTheWindowsDo(went); });
            });
            EXPECT_TRUE(went) << "refused with the connection back: " << messages.texts().join(" / ").toStdString();
            EXPECT_EQ(messages.texts(), QStringList());
        }
        // The next case starts from an open connection.
        {
            const db::Database::OwnTry reopen(db());
            db().scalar(QStringLiteral("SELECT 1"));
        }
    }
    // After every case, the passing over of a refusal is done: a refusal later is shown.
    messages.clear();
    Messages::show(runtime::AccessDenied);
    EXPECT_EQ(messages.texts(), QStringList{runtime::AccessDenied});
    EXPECT_EQ(loggedAsFaults(), 0) << "a lost connection logged as the program's fault";
}

// Every window whose save may ask its right first, saved by the user's input: with the
// connection lost the fault is told once in words, no "Access Deneid"; with it back the
// save stores at once.
TEST_F(RightsFaultTest, EverySavingWindowTellsALostConnectionAtItsRightAndSavesOnceItIsBack) {
    QStringList found, walked;
    const auto pressAsTheUser = [&](QAbstractButton& button) {
        messages.clear();
        QTest::mouseClick(&button, Qt::LeftButton);
        QApplication::processEvents();
        return messages.texts();
    };
    const auto judge = [&](const QString& name, const QStringList& lost, const QStringList& back) {
        walked << name;
        for (const QString& f : judgeLost(lost))
            found << name + ": with the connection lost: " + f;
        for (const QString& f : judgeBack(back))
            found << name + ": " + f;
    };

    // The settings windows that store what they show (as the settings walk finds them).
    tt::forEachSettingsWindow([&](const QString& name, QWidget& opened, QPointer<QAbstractButton>& save) {
        // One that stores what it shows, and stores it again (a window that adds a row
        // refusing a second one is passed over).
        tt::Filler filler(opened);
        for (int i = 0; i < 2; ++i) {
            filler.fill();
            if (!tt::toldStored(pressAsTheUser(*save)) || !save)
                return;
        }
        filler.fill();
        loseTheConnection();
        const QStringList lost = pressAsTheUser(*save);
        bringItBack();
        if (!save) {
            found << name + ": the window went with the save";
            return;
        }
        judge(name, lost, pressAsTheUser(*save));
    });

    // The masters whose entry is a name alone.
    int entries = 0;
    tt::forEachNamedMaster([&](const tt::NamedMaster& master) {
        auto& save = master.driver.find<QAbstractButton>(QStringLiteral("btnSave"));
        const auto enter = [&](const QString& entry) {
            if (master.driver.find<QAbstractButton>(QStringLiteral("btnNew")).isEnabled())
                master.driver.click(QStringLiteral("btnNew"));
            master.driver.type(master.config.nameBox, entry);
        };
        // A name no master of the walk used (masters share tables).
        const auto name = [&] {
            ++entries;
            return QStringLiteral("RIGHTS %1%2%3")
                .arg(QChar('A' + entries / 676 % 26), QChar('A' + entries / 26 % 26), QChar('A' + entries % 26));
        };
        enter(name());
        if (!tt::toldStored(pressAsTheUser(save)))
            return;
        const QString entry = name();
        enter(entry);
        loseTheConnection();
        const QStringList lost = pressAsTheUser(save);
        bringItBack();
        enter(entry);
        judge(master.name, lost, pressAsTheUser(save));
    });

    std::cout << walked.size() << " windows walked: " << walked.join(' ').toStdString() << "\n";
    EXPECT_GE(walked.size(), 20) << "the saving windows were reached";
    EXPECT_EQ(found, QStringList()) << found.join('\n').toStdString();
    EXPECT_EQ(loggedAsFaults(), 0) << "a lost connection logged as the program's fault";
}

// Each recipe's document, its entry kept after the save the lost connection stopped.
class RecipeRightsFaultTest : public RightsFaultTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(RecipeRightsFaultTest, ItsSaveTellsALostConnectionAtItsRightAndSavesOnceItIsBack) {
    const tt::walk::Recipe& recipe = tt::walk::allRecipes().at(GetParam());
    open(recipe);
    if (HasFatalFailure())
        return;
    const auto pressSave = [&] {
        messages.clear();
        if (recipe.saveKey)
            driver->press(recipe.saveKey);
        else
            QTest::mouseClick(&driver->find<QAbstractButton>(QStringLiteral("btnSave")), Qt::LeftButton);
        QApplication::processEvents();
        return messages.texts();
    };
    const int before = stored(recipe, &relayed->direct());
    loseTheConnection();
    const QStringList lost = pressSave();
    bringItBack();
    EXPECT_EQ(stored(recipe, &relayed->direct()), before) << "stored with the connection lost";
    EXPECT_EQ(judgeLost(lost), QStringList()) << lost.join(" / ").toStdString();
    const QStringList back = pressSave();
    EXPECT_EQ(judgeBack(back), QStringList());
    EXPECT_EQ(stored(recipe, &relayed->direct()), before + 1) << back.join(" / ").toStdString();
    EXPECT_EQ(loggedAsFaults(), 0) << "a lost connection logged as the program's fault";
}

INSTANTIATE_TEST_SUITE_P(EachRecipe, RecipeRightsFaultTest,
                         ::testing::Range(size_t(0), tt::walk::allRecipes().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::to_string(info.param) + "_" + tt::walk::allRecipes().at(info.param).window;
                         });
