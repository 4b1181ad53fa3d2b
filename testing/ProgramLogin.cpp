/*
 * Drives a program's login window through its controls, then its hand-over from a command-line
 * tail, then the first window of the program itself. The cases run once for the LoginProgram given
 * as parameter, whose flags decide what is expected where programs differ. Each case writes its
 * users first; freshLogin and handOver then reset the shared login context and connect it anew, so
 * the expectations read what that one attempt left there. A refusal is recognised by its message,
 * by UserCode staying 0 and by the state of the dialog.
 */
#include "testing/ProgramLogin.h"

#include "runtime/CommandLine.h"
#include "runtime/Dates.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ProgramRun.h"
#include "testing/SignIn.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QTest>

namespace tervian::testing {

// The value says nothing: the header's inline constant calls this function, and that reference
// makes the linker take this object, with the TEST_P registrations in it, even out of a static
// library.
bool programLoginCases() { return true; }

using runtime::loginContext;

// The order matters: the connection is a member of the context, so it is set after the reset, and
// the window is made last, on a context that is ready. Each call wipes what an earlier sign-in
// left, so read loginContext() before calling it again.
std::unique_ptr<runtime::LoginWindow> ProgramLoginTest::freshLogin() {
    runtime::resetLoginContext();
    loginContext().DbConn = database().connect(false);
    return program().makeLogin();
}

// The tail and the ticket are made from the same five values, so without the ticket nothing else
// is wrong with the hand-over. User 5 named clerk gives the tail "5 1 2 09/03/2026 clerk".
bool ProgramLoginTest::handOver(qint32 user, const QString& name, bool withTicket) {
    runtime::resetLoginContext();
    loginContext().DbConn = database().connect(false);
    const QString line = QString("%1 1 2 09/03/2026 %2").arg(user).arg(name);
    const QString ticket =
        withTicket ? runtime::issueSignInTicket({user, 1, 2, "09/03/2026", name}, program().module) : QString();
    return runtime::acceptHandOver(line, ticket, program().handOverRules());
}

// Goes through a QDateTime at midnight because a program's format may hold time parts, which a
// QDate alone does not fill in. With the default format 9 March 2026 gives 09/03/2026.
QString ProgramLoginTest::shiftDateText(const QDate& date) const {
    return QDateTime(date, QTime(0, 0)).toString(program().shiftDateFormat);
}

namespace {

// The blank at the end belongs to the text, which is compared whole.
const QString Refused = QStringLiteral("Invalid login and password ");

// Notes how a window ended: its result, or -1 while it is open.
class Ending {
public:
    // The handler writes through this, so a copy would not be told of the end, and the dialog must
    // not finish once this object is gone.
    explicit Ending(QDialog& dialog) {
        QObject::connect(&dialog, &QDialog::finished, &dialog, [this](int r) { result_ = r; });
    }
    int result() const { return result_; }

private:
    // Rejected is 0 and Accepted is 1, so -1 cannot be taken for either.
    int result_ = -1;
};

}  // namespace

TEST_P(ProgramLoginTest, WhoMaySignIn) {
    const int module = program().module;
    addUser(1, "admin", "boss", {});  // user 1 needs no module row
    addUser(5, "Clerk", "pass5", {module});
    addUser(6, "other", "pass6", {program().otherModule});  // another program's module only
    addUser(7, "gone", "pass7", {module}, 0);                // not active
    addUser(8, "desk", "pass8", {module});
    addUser(9, " spaced", "pass9", {module});
    // A NULL type must come out as 1, while user 8's stored 4 must come through unchanged.
    db().exec("UPDATE Adm_user SET Usertype = NULL WHERE Usercode = 5");
    db().exec("UPDATE Adm_user SET Usertype = 4 WHERE Usercode = 8");
    // Set to 1 so that a program reading the setting (switch 1) can be told from one that ignores
    // it (switch 0).
    db().exec("INSERT INTO SETTINGS (DiscountRequired) VALUES (1)");
    // Names match in any case but with their blanks: CLERK signs in as user 5, " clerk" is
    // refused, and user 9 gets in only as " spaced". Passwords match the other way round: " pass5
    // " passes for pass5, Pass5 does not.
    const struct {
        const char* name;
        const char* password;
        qint32 user;  // 0: refused
        qint16 type;
    } cases[] = {
        {"admin", "boss", 1, 1},    {"CLERK", "pass5", 5, 1},    {"clerk", "pass5", 5, 1},
        {"Clerk", " pass5 ", 5, 1}, {"clerk", "  pass5 ", 5, 1}, {" clerk", "pass5", 0, 0},
        {"clerk ", "pass5", 0, 0},  {"clerk", "Pass5", 0, 0},    {"other", "pass6", 0, 0},
        {"gone", "pass7", 0, 0},    {"desk", "pass8", 8, 4},     {"desk", "PASS8", 0, 0},
        {"spaced", "pass9", 0, 0},  {" spaced", "pass9", 9, 1},  {"", "", 0, 0},
        {"nobody", "x", 0, 0},      {"' OR 1=1 --", "x", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.password);
        // Refusals are counted by the window and the third ends it. With a new window for each row
        // every refusal is a first one, so the result stays -1.
        const auto login = freshLogin();
        messages.clear();
        const int result = signIn(*login, c.name, c.password);
        if (c.user) {
            EXPECT_EQ(result, int(QDialog::Accepted));
            EXPECT_EQ(loginContext().UserCode, c.user);
            EXPECT_EQ(loginContext().UserType, c.type) << "an empty user type signs in as 1";
            EXPECT_EQ(loginContext().DiscountSwitch, program().readsDiscount ? 1 : 0);
            EXPECT_TRUE(messages.shown().empty());
        } else {
            EXPECT_EQ(result, -1) << "one refusal must not end the program";
            // Stops the case here if the message is absent, as the next line reads the last one.
            ASSERT_EQ(messages.texts(), QStringList{Refused});
            EXPECT_EQ(messages.last().icon, ui::Messages::Icon::None);
            EXPECT_EQ(loginContext().UserCode, 0);
        }
    }
    // The signed-in user's details, with the shift and date untouched.
    const auto login = freshLogin();
    ASSERT_EQ(signIn(*login, "clerk", "pass5"), int(QDialog::Accepted));
    // Typed as clerk but stored as Clerk: both names in the context take the stored spelling.
    EXPECT_EQ(loginContext().UserName, "Clerk");
    EXPECT_EQ(loginContext().LoginName, "Clerk");
    EXPECT_EQ(loginContext().UserType, 1) << "an empty user type signs in as 1";
    // General Shift is the last entry of the box, yet its code is 0 and not its place in the list.
    EXPECT_EQ(loginContext().ShiftCode, 0);
    EXPECT_EQ(loginContext().ShiftName, "General Shift");
    EXPECT_EQ(loginContext().ShiftDate, shiftDateText(QDate::currentDate()));
    EXPECT_EQ(loginContext().LoginDate, runtime::dateText(QDate::currentDate()));
}

TEST_P(ProgramLoginTest, ShiftAndWorkingDateComeWithTheSignIn) {
    addUser(5, "clerk", "pass5", {program().module});
    db().exec("INSERT INTO SETTINGS (DiscountRequired) VALUES (1)");
    // Day and month differ in both dates and have one digit, so a swapped order or a lost zero
    // shows: 9 March must become 09/03/2026, 2 January 02/01/2031.
    const struct {
        const char* shift;
        qint16 code;
        QDate date;
    } cases[] = {{"Second Shift", 2, QDate(2026, 3, 9)}, {"Third Shift", 3, QDate(2031, 1, 2)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift);
        const auto login = freshLogin();
        FormDriver form(*login);
        auto& shift = form.find<QComboBox>("cboShift");
        QStringList items;
        for (int i = 0; i < shift.count(); ++i)
            items << shift.itemText(i);
        EXPECT_EQ(items, QStringList({"First Shift", "Second Shift", "Third Shift", "General Shift"}));
        EXPECT_EQ(shift.currentText(), "General Shift");
        EXPECT_EQ(form.find<QDateEdit>("dtpDate").date(), QDate::currentDate());
        // Shift and date are chosen before signing in, because the context is read as soon as
        // signIn returns.
        shift.setCurrentText(c.shift);
        form.find<QDateEdit>("dtpDate").setDate(c.date);
        ASSERT_EQ(signIn(*login, "clerk", "pass5"), int(QDialog::Accepted));
        EXPECT_EQ(loginContext().ShiftCode, c.code);
        EXPECT_EQ(loginContext().ShiftName, c.shift);
        EXPECT_EQ(loginContext().ShiftDate, shiftDateText(c.date));
        EXPECT_EQ(loginContext().LoginDate, c.date.toString("dd/MM/yyyy"));
        EXPECT_EQ(loginContext().UserName, "clerk");
        EXPECT_EQ(loginContext().LoginName, "clerk");
        EXPECT_EQ(loginContext().DiscountSwitch, program().readsDiscount ? 1 : 0);
    }
}

TEST_P(ProgramLoginTest, OnlyLoginIsAnAttemptAndTheThirdRefusalEndsTheProgram) {
    addUser(5, "clerk", "pass5", {program().module});
    addUser(6, "other", "pass6", {program().otherModule});
    const struct {
        const char* what;
        bool byButton;  // Login, else Enter in the date
        bool third;     // a third refusal, else the right password
    } runs[] = {
        {"two refusals by Login, then the right password", true, false},
        {"two refusals by Enter, then the right password", false, false},
        {"three refusals", false, true},
    };
    // Each run makes its attempts on one window. The first two runs are refused twice as clerk
    // with a wrong password and then pass with pass5; the last is refused once as other, whose
    // password pass6 is right, and then twice as clerk.
    for (const auto& run : runs) {
        SCOPED_TRACE(run.what);
        messages.clear();
        const auto login = freshLogin();
        const Ending ended(*login);
        FormDriver form(*login);
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const bool right = attempt == 3 && !run.third;
            // Another program's user is refused alike, and that counts too.
            const bool other = attempt == 1 && run.third;
            form.type("Txt_User", other ? "other" : "clerk");
            form.type("Txt_Pass", right ? "pass5" : other ? "pass6" : "wrong");
            form.focus("dtpDate");
            for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_5, Qt::Key_Tab})
                form.press(key);  // moving or typing the date is no attempt
            // Still the count of the attempts before this one: at attempt 2 the window must say 1
            // after all these keys.
            EXPECT_EQ(login->attempts(), attempt - 1);
            if (run.byButton) {
                form.click("cmdLogin");
            } else {
                // The Tab among the keys above may have moved the focus, and Enter is meant to be
                // pressed in the date.
                form.focus("dtpDate");
                form.press(Qt::Key_Return);
            }
            if (right) {
                EXPECT_EQ(ended.result(), int(QDialog::Accepted));
                EXPECT_EQ(loginContext().UserCode, 5);
                break;
            }
            // These checks hold for the third refusal too, when the dialog has finished but the
            // object still lives in login.
            EXPECT_EQ(login->attempts(), attempt);
            EXPECT_EQ(form.text("Txt_Pass"), "") << "the password box is emptied";
            EXPECT_EQ(form.focused()->objectName(), "Txt_User");
            EXPECT_EQ(ended.result(), attempt < 3 ? -1 : int(QDialog::Rejected)) << "attempt " << attempt;
        }
        // The right password adds no message, so the runs that end with it have two.
        EXPECT_EQ(messages.texts(), QStringList(run.third ? 3 : 2, Refused));
    }
}

TEST_P(ProgramLoginTest, EscAndCancelEndTheProgram) {
    for (const char* field : {"Txt_User", "Txt_Pass", "cboShift", "dtpDate"}) {
        const auto login = freshLogin();
        const Ending ended(*login);
        FormDriver form(*login);
        form.focus(field);
        form.press(Qt::Key_Escape);
        // Where Esc does not end the program everywhere, Txt_User expects Rejected and the other
        // three fields expect -1.
        const bool ends = program().escapeEndsAnywhere || QString(field) == "Txt_User";
        EXPECT_EQ(ended.result(), ends ? int(QDialog::Rejected) : -1) << "Esc in " << field;
    }
    {
        // An open calendar closes on Esc and the program goes on.
        const auto login = freshLogin();
        const Ending ended(*login);
        FormDriver form(*login);
        form.focus("dtpDate");
        auto& date = form.find<QDateEdit>("dtpDate");
        // Clicks four pixels from the right edge, half way down, where the date box has its
        // drop-down button.
        QTest::mouseClick(&date, Qt::LeftButton, {}, QPoint(date.width() - 4, date.height() / 2));
        QWidget* calendar = QApplication::activePopupWidget();
        ASSERT_TRUE(calendar);
        // QTest sends the key to the widget it is given, so the popup's focused child is named if
        // there is one.
        QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Escape);
        EXPECT_FALSE(QApplication::activePopupWidget());
        EXPECT_EQ(ended.result(), -1);
        // The name box ends every program on Esc, which shows that the first Esc was used up by
        // the calendar.
        form.focus("Txt_User");
        form.press(Qt::Key_Escape);
        EXPECT_EQ(ended.result(), int(QDialog::Rejected));
    }
    const auto login = freshLogin();
    const Ending ended(*login);
    FormDriver(*login).click("cmdCancel");
    EXPECT_EQ(ended.result(), int(QDialog::Rejected)) << "Cancel";
    // The messages are not cleared anywhere in this case, so this covers every ending above.
    EXPECT_TRUE(messages.shown().empty()) << "ending asks nothing";
}

TEST_P(ProgramLoginTest, TheHandOverTakesOnlyAnActiveUserOfTheModuleWithItsTicket) {
    addUser(1, "admin", "boss", {});
    addUser(5, "clerk", "pass5", {program().module});
    addUser(6, "store", "pass6", {program().module});
    addUser(7, "gone", "pass7", {program().module}, 0);
    addUser(8, "other", "pass8", {program().otherModule});
    db().exec("UPDATE Adm_user SET Usertype = NULL WHERE Usercode = 5");
    // A stored 0 stays 0 while user 5's NULL becomes 1, so the two must not be treated alike.
    db().exec("UPDATE Adm_user SET Usertype = 0 WHERE Usercode = 6");
    db().exec("INSERT INTO SETTINGS (DiscountRequired) VALUES (1)");
    const struct {
        qint32 user;
        const char* name;
        bool taken;
        qint16 type;
    } cases[] = {
        {5, "clerk", true, 1}, {6, "store", true, 0}, {1, "admin", true, 1},  // user 1 needs no module row
        {7, "gone", false, 0}, {8, "other", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Refused first for want of a ticket, even where the user is a good one. The call after it
        // resets the context again, so nothing carries over between the two.
        EXPECT_FALSE(handOver(c.user, c.name, false)) << "no ticket";
        EXPECT_EQ(loginContext().UserCode, 0);
        EXPECT_EQ(handOver(c.user, c.name), c.taken);
        if (!c.taken) {
            EXPECT_EQ(loginContext().UserCode, 0);
            continue;
        }
        EXPECT_EQ(loginContext().UserCode, c.user);
        EXPECT_EQ(loginContext().UserType, c.type) << "the stored type, an empty one as 1";
        // The program's shiftDateFormat plays no part here, unlike at the login window.
        EXPECT_EQ(loginContext().ShiftDate, "09/03/2026") << "as the tail carries it";
        EXPECT_EQ(loginContext().LoginDate, "09/03/2026");
        EXPECT_EQ(loginContext().DiscountSwitch, program().readsDiscount ? 1 : 0);
    }
}

// The program itself: the launcher's hand-over opens the main window, anything else the login.
TEST_P(ProgramLoginTest, TheTailOpensTheMainWindowOnlyWithItsTicket) {
    const int module = program().module;
    addUser(5, "clerk", "pass5", {module});
    addUser(6, "other", "pass6", {program().otherModule});
    database().writeDbConfig();
    const auto start = [&](const QStringList& arguments, const QString& ticket) {
        return firstWindowOf(program().executable, database(), arguments, ticket);
    };
    const QStringList tail = {"5", "1", "2", "09/03/2026", "clerk"};
    // Must hold the same five values as the tail above, as the ticket is issued for them.
    const runtime::HandOver clerk{5, 1, 2, "09/03/2026", "clerk"};
    EXPECT_EQ(start(tail, runtime::issueSignInTicket(clerk, module)), program().mainWindow);
    EXPECT_EQ(start(tail, {}), program().loginWindow) << "no ticket";
    // Only the module differs from the start that was accepted.
    EXPECT_EQ(start(tail, runtime::issueSignInTicket(clerk, program().otherModule)), program().loginWindow)
        << "a ticket of another module";
    // This ticket is issued for this very tail and module, so the refusal has to come from the
    // user's own rights.
    EXPECT_EQ(start({"6", "1", "2", "09/03/2026", "other"},
                    runtime::issueSignInTicket({6, 1, 2, "09/03/2026", "other"}, module)),
              program().loginWindow)
        << "a user without the module";
    EXPECT_EQ(start({"   "}, {}), program().loginWindow) << "a tail of blanks";
    EXPECT_EQ(start({}, {}), program().loginWindow) << "no tail";
}

}  // namespace tervian::testing
