/*
 * Checks how a user's rights to a window are read from FORMRIGHTS, how actions are recorded, when
 * closing a window asks first, and which refusal messages are held back after a failed read. The
 * tests sign a user in through the global login context, write rights rows with grant() and then
 * ask Get_UserRights. Failures are looked for in ERRENTRY and in the scripted messages, since most
 * of them must be logged without a box.
 */
#include "platform/db/UserAction.h"
#include "platform/ui/Form.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QWidget>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::runtime;
using tervian::ui::Messages;

namespace {

// The order is the rule: right number n belongs to entry n - 1, so right 2 is DataSave and right
// 12 is DataAuthorise.
const char* const RightColumns[] = {"DataAccess", "DataSave",  "DataUpdate", "DataDelete", "DataProcess", "DataPrint",
                                    "DataExport", "DataPreview", "DataSMS",  "DataEmail",  "DataCancel",  "DataAuthorise"};

class RightsTest : public tervian::testing::DatabaseTest {
protected:
    // One FORMRIGHTS row for the user and window, with the given column set to a value.
    void grant(qint32 user, const QString& form, const QString& column, const QVariant& value) {
        // The old row goes first, so a column granted by an earlier call cannot linger beside the
        // new one.
        db().exec("DELETE FROM FORMRIGHTS WHERE UserCode = ? AND DataFormName = ?", {user, form});
        // A column name cannot be bound as a parameter, so it is put into the text, while the
        // values are bound.
        db().exec(QString("INSERT INTO FORMRIGHTS (UserCode, DataFormName, %1) VALUES (?, ?, ?)").arg(column),
                  {user, form, value});
    }
    void signIn(qint32 user) { loginContext().UserCode = user; }
    // Counts the errors logged under the names that a failed rights read uses.
    int rightsErrors() {
        return db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'Public_Dec' AND ModuleName = "
                           "'Get_UserRights'").toInt();
    }
    tervian::testing::ScriptedMessages messages;
};

}  // namespace

// Tries all 144 pairs of granted column and right asked for. With only DataSave set, right 2 must
// be granted and the other eleven refused, which catches two numbers that share or swap a column.
TEST_F(RightsTest, EachRightNumberReadsItsOwnColumn) {
    signIn(5);
    for (int right = 1; right <= 12; ++right) {
        grant(5, "frmArea", RightColumns[right - 1], 1);
        for (int asked = 1; asked <= 12; ++asked)
            EXPECT_EQ(Get_UserRights("frmArea", asked), asked == right)
                << "column " << RightColumns[right - 1] << ", right " << asked;
    }
}

TEST_F(RightsTest, OnlyAOneGrants) {
    signIn(5);
    struct Case {
        QVariant value;
        bool granted;
    };
    // The third value is a null of type int, stored as NULL, which must refuse just as 0 does. 2
    // and -1 show that the test is for exactly 1, not for nonzero.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{QVariant(QMetaType::fromType<int>()), false},
                          Case{2, false}, Case{-1, false}}) {
        grant(5, "frmState", "DataSave", c.value);
        EXPECT_EQ(Get_UserRights("frmState", RightSave), c.granted) << c.value.toString().toStdString();
    }
}

TEST_F(RightsTest, UsersWithoutARowAreRefusedAndUserOneIsGrantedEverything) {
    // The row belongs to user 5, so it must not help user 6, who has none.
    grant(5, "frmState", "DataAccess", 1);
    signIn(6);
    for (int right = 1; right <= 12; ++right)
        EXPECT_FALSE(Get_UserRights("frmState", right)) << "user without a row, right " << right;

    signIn(1);
    // A row that says 0 does not take the right from user 1: the user number decides before the
    // row does.
    grant(1, "frmState", "DataDelete", 0);
    for (int right = 1; right <= 12; ++right) {
        EXPECT_TRUE(Get_UserRights("frmState", right)) << "user 1 with a row, right " << right;
        EXPECT_TRUE(Get_UserRights("frmNoRow", right)) << "user 1 without a row, right " << right;
    }
    EXPECT_EQ(rightsErrors(), 0);
}

TEST_F(RightsTest, TheWindowNameMatchesInAnyCase) {
    signIn(5);
    grant(5, "frmDoctor", "DataAccess", 1);
    EXPECT_TRUE(Get_UserRights("frmdoctor", RightAccess));
    EXPECT_TRUE(Get_UserRights("FRMDOCTOR", RightAccess));
}

TEST_F(RightsTest, AFormUnderSeveralModulesIsDecidedByTheRunningProgramsRow) {
    // frmState sits under out-patient (form 40) and in-patient (form 12).
    db().exec("INSERT INTO FORMRIGHTS (UserCode, FormCode, DataFormName, DataAccess, ModuleCode) VALUES "
              "(5, 40, 'frmState', 1, 3), (5, 12, 'frmState', 0, 2)");
    signIn(5);
    struct Case {
        int module;
        bool granted;
    };
    // Module 3 reads form 40 and is granted, module 2 reads form 12 and is refused. Module 9
    // matches neither row and falls back to form 12, the lower code, whose 0 refuses.
    for (const Case& c : {Case{3, true}, Case{2, false}, Case{9, false}}) {
        loginContext().ModuleCode = c.module;
        EXPECT_EQ(Get_UserRights("frmState", RightAccess), c.granted)
            << "module " << c.module << (c.module == 9 ? " (no row: the lowest form code)" : "");
    }
}

TEST_F(RightsTest, ARightWithoutAColumnIsRefusedAndLoggedForUserOneToo) {
    // User 1 is included because the number is checked before that user's general grant: 0 and 13
    // lie just outside the range 1 to 12.
    for (qint32 user : {5, 1}) {
        signIn(user);
        grant(user, "frmState", "DataAccess", 1);
        EXPECT_FALSE(Get_UserRights("frmState", 0)) << "user " << user;
        EXPECT_FALSE(Get_UserRights("frmState", 13)) << "user " << user;
    }
    EXPECT_GE(rightsErrors(), 1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(RightsTest, OpeningAndSavingLeaveTwoActionRows) {
    signIn(7);
    // A second of slack on either side keeps the test from failing on a clock tick between the two
    // calls.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Record_Action("frmArea", RightAccess);
    Record_Action("frmArea", RightSave, 12);
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);

    // Sorted by action, so the access row (1) comes before the save row (2) even when both carry
    // the same second.
    QSqlQuery rows = db().exec("SELECT UserCode, UserAction, ActionDateTime, RefNumber, FormName, FinYearCode, "
                               "BranchCode FROM USERACTIONS ORDER BY UserAction");
    const QRegularExpression stamp("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$");
    struct Expected {
        int action;
        QString reference;
    };
    for (const Expected& e : {Expected{1, ""}, Expected{2, "12"}}) {
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.value(0).toInt(), 7);
        EXPECT_EQ(rows.value(1).toInt(), e.action);
        const QString when = rows.value(2).toString();
        EXPECT_TRUE(stamp.match(when).hasMatch()) << when.toStdString();
        const QDateTime at = QDateTime::fromString(when, "yyyy-MM-dd HH:mm:ss");
        // The stored time has no milliseconds, so the lower bound is cut to the full second: a
        // start of 10:00:05.700 would otherwise lie after a stamp of 10:00:05.
        EXPECT_TRUE(at >= before.addMSecs(-before.time().msec()) && at <= after) << when.toStdString();
        // The first call gives no reference number, which is stored as empty text and not as 0.
        EXPECT_EQ(rows.value(3).toString(), e.reference);
        EXPECT_EQ(rows.value(4).toString(), "frmArea");
        EXPECT_EQ(rows.value(5).toInt(), 0);
        EXPECT_EQ(rows.value(6).toInt(), 0);
    }
    EXPECT_FALSE(rows.next());
}

TEST_F(RightsTest, AFailedActionRecordIsLoggedAndTheCallerGoesOn) {
    // The log's report view goes with the table on PostgreSQL.
    db().exec(db().engine() == db::Engine::Postgres ? "DROP TABLE USERACTIONS CASCADE" : "DROP TABLE USERACTIONS");
    User_Action(7, "frmArea", QString(), 0, 0, RightAccess);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = '' AND ModuleName = 'User_Action'").toInt(),
              1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(RightsTest, TerminateAsksOnlyWhenTold) {
    ui::Form window;
    window.setWindowTitle("Backup");
    // Turns the form's own question off, so that the one message counted below can only come from
    // Terminate.
    window.setConfirmClose(false);
    window.show();

    messages.answer(Messages::Answer::No);
    Terminate(true, window);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "Are you sure to Exit");
    EXPECT_EQ(messages.last().title, "Backup");
    EXPECT_EQ(messages.last().icon, Messages::Icon::Question);
    EXPECT_EQ(messages.last().buttons, Messages::Buttons::YesNo);
    EXPECT_TRUE(window.isVisible()) << "No keeps the window";

    messages.answer(Messages::Answer::Yes);
    Terminate(true, window);
    EXPECT_FALSE(window.isVisible());

    // The window was closed by the Yes above and has to be visible again before the silent close
    // can be seen to work.
    window.show();
    messages.clear();
    Terminate(false, window);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(messages.shown().empty());
}

// A right that could not be read is told as the database's fault, and the caller's
// refusal that follows is passed over (the user may well hold the right). A refusal of
// another window's right read later in the same action used to be passed over too, so a
// right really refused was told nothing.
TEST_F(RightsTest, AFailedReadPassesOverOnlyItsOwnRefusalNotALaterReadsRefusal) {
    signIn(5);
    // A right that is really refused, in contrast to frmState below, whose right cannot be read at
    // all.
    grant(5, "frmCity", "DataSave", 0);
    // The user's action: a key, as the program sees it.
    QWidget target;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // Sending the key through the application is what marks a user action as running; the passing
    // over of refusals is tied to it.
    QApplication::sendEvent(&target, &key);
    ASSERT_TRUE(db::handlingUserAction());
    messages.clear();
    // Closing the connection makes the next read fail, so its false means unknown and not refused.
    loginContext().DbConn->close();
    EXPECT_FALSE(Get_UserRights("frmState", RightSave));
    const QStringList fault = messages.texts();
    ASSERT_EQ(fault.size(), 1) << "the fault told";
    Messages::show("Access Denied", "Tervian", Messages::Icon::Critical);  // the caller's refusal: passed over
    EXPECT_EQ(messages.texts(), fault);

    EXPECT_FALSE(Get_UserRights("frmState", RightSave));  // a read that fails again passes over its own
    // A new connection lets the next read succeed. Its refusal is then genuine, and the pass-over
    // left by the failed read before it must no longer apply.
    loginContext().DbConn = database().connect();
    EXPECT_FALSE(Get_UserRights("frmCity", RightSave));
    Messages::show("Access Denied", "Tervian", Messages::Icon::Critical);  // this read's own refusal
    // Three boxes in all: the first fault, one more for the second failed read, and the refusal
    // for frmCity.
    EXPECT_EQ(messages.texts().size(), fault.size() + 1 + 1) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(messages.texts().last(), "Access Denied");
    // The action ends as the program turns to its timers again.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_FALSE(db::handlingUserAction());
}
