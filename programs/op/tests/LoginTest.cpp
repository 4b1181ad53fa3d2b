#include "programs/op/frmLoginOP.h"

#include "runtime/CommandLine.h"
#include "runtime/Dates.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ProgramRun.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QProcess>
#include <QTest>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

class LoginTest : public tt::DatabaseTest {
protected:
    // Types the name and password and presses Login; true when the window signed in.
    struct Outcome {
        bool finished = false;
        int result = -1;
    };
    Outcome signIn(op::frmLoginOP& login, const QString& name, const QString& password) {
        Outcome outcome;
        QObject::connect(&login, &QDialog::finished, [&](int r) {
            outcome.finished = true;
            outcome.result = r;
        });
        tt::FormDriver form(login);
        form.type("Txt_User", name);
        form.type("Txt_Pass", password);
        form.click("cmdLogin");
        QObject::disconnect(&login, &QDialog::finished, nullptr, nullptr);
        return outcome;
    }
    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(LoginTest, WhoMaySignIn) {
    addUser(1, "admin", "boss", {});          // user 1 needs no module row
    addUser(5, "Clerk", "pass5", {3});
    addUser(6, "pharma", "pass6", {4});       // another module only
    addUser(7, "gone", "pass7", {3}, 0);      // not active
    addUser(8, " spaced", "pass8", {3});
    db().exec("UPDATE Adm_user SET Usertype = NULL WHERE Usercode = 5");
    const struct {
        const char* name;
        const char* password;
        qint32 user;  // 0: refused
    } cases[] = {
        {"admin", "boss", 1},     {"CLERK", "pass5", 5},  {"clerk", "  pass5 ", 5}, {"clerk", "Pass5", 0},
        {"pharma", "pass6", 0},   {"gone", "pass7", 0},   {"spaced", "pass8", 0},   {" spaced", "pass8", 8},
        {"nobody", "x", 0},       {"' OR 1=1 --", "x", 0},
    };
    for (const auto& c : cases) {
        runtime::resetLoginContext();
        loginContext().DbConn = database().connect(false);
        messages.clear();
        op::frmLoginOP login;
        const Outcome outcome = signIn(login, c.name, c.password);
        if (c.user) {
            EXPECT_TRUE(outcome.finished && outcome.result == QDialog::Accepted) << c.name;
            EXPECT_EQ(loginContext().UserCode, c.user) << c.name;
            EXPECT_TRUE(messages.shown().empty()) << c.name;
        } else {
            EXPECT_FALSE(outcome.finished) << c.name << ": one refusal must not end the program";
            EXPECT_EQ(messages.texts(), QStringList{"Invalid login and password "}) << c.name;
            EXPECT_EQ(loginContext().UserCode, 0) << c.name;
        }
    }
    // The signed-in user's details, with the shift and date untouched.
    runtime::resetLoginContext();
    loginContext().DbConn = database().connect(false);
    op::frmLoginOP login;
    ASSERT_TRUE(signIn(login, "clerk", "pass5").finished);
    EXPECT_EQ(loginContext().UserName, "Clerk");
    EXPECT_EQ(loginContext().LoginName, "Clerk");
    EXPECT_EQ(loginContext().UserType, 1) << "an empty user type signs in as 1";
    EXPECT_EQ(loginContext().ShiftCode, 0);
    EXPECT_EQ(loginContext().ShiftName, "General Shift");
    EXPECT_EQ(loginContext().ShiftDate, runtime::dateText(QDate::currentDate()));
}

TEST_F(LoginTest, ThreeRefusalsEndTheProgramAndOtherKeysDoNotCount) {
    addUser(5, "clerk", "pass5", {3});
    op::frmLoginOP login;
    int ended = -1;
    QObject::connect(&login, &QDialog::finished, [&](int r) { ended = r; });
    tt::FormDriver form(login);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        form.type("Txt_User", "clerk");
        form.type("Txt_Pass", "wrong");
        // Moving the date with the keyboard is no attempt.
        form.focus("dtpDate");
        form.press(Qt::Key_Up);
        form.press(Qt::Key_Down);
        EXPECT_EQ(login.attempts(), attempt - 1);
        form.press(Qt::Key_Return);
        EXPECT_EQ(login.attempts(), attempt);
        EXPECT_EQ(form.text("Txt_Pass"), "") << "the password box is emptied";
        EXPECT_EQ(form.focused()->objectName(), "Txt_User");
        EXPECT_EQ(ended, attempt < 3 ? -1 : int(QDialog::Rejected)) << "attempt " << attempt;
    }
    EXPECT_EQ(messages.texts().count("Invalid login and password "), 3);
}

TEST_F(LoginTest, ShiftAndDateComeFromTheWindow) {
    addUser(5, "clerk", "pass5", {3});
    op::frmLoginOP login;
    tt::FormDriver form(login);
    form.find<QComboBox>("cboShift").setCurrentText("Second Shift");
    form.find<QDateEdit>("dtpDate").setDate(QDate(2026, 3, 9));
    form.type("Txt_User", "clerk");
    form.type("Txt_Pass", "pass5");
    form.click("cmdLogin");
    EXPECT_EQ(loginContext().ShiftCode, 2);
    EXPECT_EQ(loginContext().ShiftName, "Second Shift");
    EXPECT_EQ(loginContext().ShiftDate, "09/03/2026");
}

TEST_F(LoginTest, EscInTheNameBoxAndCancelEndTheProgram) {
    for (const char* how : {"esc", "cancel"}) {
        op::frmLoginOP login;
        int ended = -1;
        QObject::connect(&login, &QDialog::finished, [&](int r) { ended = r; });
        tt::FormDriver form(login);
        if (QString(how) == "esc") {
            // Only the name box and the window itself end the program on Esc; Esc in the
            // date used to end it too.
            for (const char* field : {"Txt_Pass", "cboShift", "dtpDate"}) {
                form.focus(field);
                form.press(Qt::Key_Escape);
                EXPECT_EQ(ended, -1) << "Esc in " << field << " ended the program";
            }
            // An open calendar still closes on Esc.
            form.focus("dtpDate");
            auto& date = form.find<QDateEdit>("dtpDate");
            QTest::mouseClick(&date, Qt::LeftButton, {}, QPoint(date.width() - 4, date.height() / 2));
            QWidget* calendar = QApplication::activePopupWidget();
            ASSERT_TRUE(calendar);
            QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, Qt::Key_Escape);
            EXPECT_FALSE(QApplication::activePopupWidget());
            EXPECT_EQ(ended, -1);
            form.focus("Txt_User");
            form.press(Qt::Key_Escape);
        } else {
            form.click("cmdCancel");
        }
        EXPECT_EQ(ended, int(QDialog::Rejected)) << how;
    }
    EXPECT_TRUE(messages.shown().empty()) << "ending asks nothing";
}

// The program itself: the launcher's hand-over opens the main window, anything else the login.
namespace {

QString startOp(const tt::FreshDatabase& fresh, const QStringList& arguments, const QString& ticket) {
    return tt::firstWindowOf(QStringLiteral("TervianOP"), fresh, arguments, ticket);
}

}  // namespace

TEST_F(LoginTest, HandOverWithATicketSkipsTheLogin) {
    addUser(5, "clerk", "pass5", {3});
    addUser(6, "pharma", "pass6", {4});
    database().writeDbConfig();
    const QStringList tail = {"5", "1", "2", "09/03/2026", "clerk"};
    EXPECT_EQ(startOp(database(), tail, runtime::issueSignInTicket({5, 1, 2, "09/03/2026", "clerk"}, 3)), "frmMainOP");
    EXPECT_EQ(startOp(database(), tail, {}), "frmLoginOP") << "no ticket";
    EXPECT_EQ(startOp(database(), tail, runtime::issueSignInTicket({5, 1, 2, "09/03/2026", "clerk"}, 4)), "frmLoginOP") << "ticket of another module";
    EXPECT_EQ(startOp(database(), {"6", "1", "2", "09/03/2026", "pharma"}, runtime::issueSignInTicket({6, 1, 2, "09/03/2026", "pharma"}, 3)),
              "frmLoginOP")
        << "a user without the module";
    EXPECT_EQ(startOp(database(), {"   "}, {}), "frmLoginOP") << "a tail of blanks";
    EXPECT_EQ(startOp(database(), {}, {}), "frmLoginOP");
}
