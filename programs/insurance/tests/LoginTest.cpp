#include "programs/insurance/frmLoginINS.h"

#include "runtime/CommandLine.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ProgramRun.h"
#include "testing/ScriptedMessages.h"
#include "testing/SignIn.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <QDateEdit>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;
using tt::signIn;

namespace {

class InsLoginTest : public tt::DatabaseTest {
protected:
    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(InsLoginTest, WhoMaySignIn) {
    addUser(1, "admin", "boss", {});          // user 1 needs no module row
    addUser(5, "CLERK", "pass5", {8});
    addUser(6, "ipclerk", "pass6", {2});      // the in-patient module only
    addUser(7, "gone", "pass7", {8}, 0);      // not active
    addUser(8, "desk", "pass8", {8});
    db().exec("UPDATE Adm_user SET Usertype = NULL WHERE Usercode = 5");
    db().exec("UPDATE Adm_user SET Usertype = 4 WHERE Usercode = 8");
    db().exec("INSERT INTO SETTINGS (DiscountRequired) VALUES (1)");
    const struct {
        const char* name;
        const char* password;
        qint32 user;  // 0: refused
        qint16 type;
    } cases[] = {
        {"admin", "boss", 1, 1},    {"clerk", "pass5", 5, 1},    {"Clerk", " pass5 ", 5, 1}, {" clerk", "pass5", 0, 0},
        {"clerk ", "pass5", 0, 0},  {"ipclerk", "pass6", 0, 0},  {"gone", "pass7", 0, 0},    {"desk", "pass8", 8, 4},
        {"desk", "PASS8", 0, 0},    {"", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.password);
        runtime::resetLoginContext();
        loginContext().DbConn = database().connect(false);
        messages.clear();
        ins::frmLoginINS login;
        const int result = signIn(login, c.name, c.password);
        if (c.user) {
            EXPECT_EQ(result, int(QDialog::Accepted));
            EXPECT_EQ(loginContext().UserCode, c.user);
            EXPECT_EQ(loginContext().UserType, c.type) << "an empty user type signs in as 1";
            EXPECT_EQ(loginContext().DiscountSwitch, 0) << "the insurance sign-in reads no discount switch";
            EXPECT_TRUE(messages.shown().empty());
        } else {
            EXPECT_EQ(result, -1) << "one refusal must not end the program";
            ASSERT_EQ(messages.texts(), QStringList{"Invalid login and password "});
            EXPECT_EQ(messages.last().icon, ui::Messages::Icon::None);
            EXPECT_EQ(loginContext().UserCode, 0);
        }
    }
}

TEST_F(InsLoginTest, ShiftAndWorkingDateComeWithTheSignIn) {
    addUser(5, "clerk", "pass5", {8});
    ins::frmLoginINS login;
    tt::FormDriver form(login);
    const QStringList shifts = {"First Shift", "Second Shift", "Third Shift", "General Shift"};
    auto& shift = form.find<QComboBox>("cboShift");
    QStringList items;
    for (int i = 0; i < shift.count(); ++i)
        items << shift.itemText(i);
    EXPECT_EQ(items, shifts);
    EXPECT_EQ(shift.currentText(), "General Shift");
    EXPECT_EQ(form.find<QDateEdit>("dtpDate").date(), QDate::currentDate());
    shift.setCurrentText("Second Shift");
    form.find<QDateEdit>("dtpDate").setDate(QDate(2031, 1, 2));
    ASSERT_EQ(signIn(login, "clerk", "pass5"), int(QDialog::Accepted));
    EXPECT_EQ(loginContext().ShiftCode, 2);
    EXPECT_EQ(loginContext().ShiftDate, "02/01/2031");
    EXPECT_EQ(loginContext().LoginDate, "02/01/2031");
    EXPECT_EQ(loginContext().UserName, "clerk");
    EXPECT_EQ(loginContext().LoginName, "clerk");
}

TEST_F(InsLoginTest, TwoRefusalsThenASignInAndThreeRefusalsEndTheProgram) {
    addUser(5, "clerk", "pass5", {8});
    for (const bool third : {false, true}) {
        SCOPED_TRACE(third ? "three refusals" : "two refusals, then the right password");
        ins::frmLoginINS login;
        int ended = -1;
        QObject::connect(&login, &QDialog::finished, [&](int r) { ended = r; });
        tt::FormDriver form(login);
        for (int attempt = 1; attempt <= 3; ++attempt) {
            const bool right = attempt == 3 && !third;
            form.type("Txt_User", "clerk");
            form.type("Txt_Pass", right ? "pass5" : "wrong");
            form.focus("dtpDate");
            for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_5, Qt::Key_Tab})
                form.press(key);  // moving or typing the date is no attempt
            EXPECT_EQ(login.attempts(), attempt - 1);
            form.focus("dtpDate");
            form.press(Qt::Key_Return);
            if (right) {
                EXPECT_EQ(ended, int(QDialog::Accepted));
                break;
            }
            EXPECT_EQ(form.text("Txt_Pass"), "");
            EXPECT_EQ(ended, attempt < 3 ? -1 : int(QDialog::Rejected)) << "attempt " << attempt;
        }
        EXPECT_EQ(messages.texts().count("Invalid login and password "), third ? 3 : 2);
        messages.clear();
    }
}

TEST_F(InsLoginTest, EscInAnyFieldEndsTheProgram) {
    for (const char* field : {"Txt_User", "Txt_Pass", "cboShift", "dtpDate"}) {
        ins::frmLoginINS login;
        int ended = -1;
        QObject::connect(&login, &QDialog::finished, [&](int r) { ended = r; });
        tt::FormDriver form(login);
        form.focus(field);
        form.press(Qt::Key_Escape);
        EXPECT_EQ(ended, int(QDialog::Rejected)) << field;
    }
    EXPECT_TRUE(messages.shown().empty()) << "ending asks nothing";
}

// The program itself: the launcher's hand-over opens the main window, anything else the login.
TEST_F(InsLoginTest, TheTailOpensTheMainWindowOnlyWithItsTicket) {
    addUser(5, "clerk", "pass5", {8});
    addUser(6, "ipclerk", "pass6", {2});
    database().writeDbConfig();
    const auto start = [&](const QStringList& arguments, const QString& ticket) {
        return tt::firstWindowOf("TervianIns", database(), arguments, ticket);
    };
    const QStringList tail = {"5", "1", "2", "09/03/2026", "clerk"};
    EXPECT_EQ(start(tail, runtime::issueSignInTicket({5, 1, 2, "09/03/2026", "clerk"}, 8)), "frmMainINS");
    EXPECT_EQ(start(tail, {}), "frmLoginINS") << "no ticket";
    EXPECT_EQ(start(tail, runtime::issueSignInTicket({5, 1, 2, "09/03/2026", "clerk"}, 2)), "frmLoginINS")
        << "a ticket of another module";
    EXPECT_EQ(start({"6", "1", "2", "09/03/2026", "ipclerk"},
                    runtime::issueSignInTicket({6, 1, 2, "09/03/2026", "ipclerk"}, 8)),
              "frmLoginINS")
        << "a user without the module";
    EXPECT_EQ(start({"   "}, {}), "frmLoginINS") << "a tail of blanks";
}
