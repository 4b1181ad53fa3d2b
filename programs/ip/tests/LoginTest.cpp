#include "programs/ip/frmLoginIP.h"

#include "runtime/CommandLine.h"
#include "runtime/Dates.h"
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

class IpLoginTest : public tt::DatabaseTest {
protected:
    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(IpLoginTest, WhoMaySignIn) {
    addUser(1, "admin", "boss", {});         // user 1 needs no module row
    addUser(5, "Nurse", "pass5", {2});
    addUser(6, "opclerk", "pass6", {3});     // the out-patient module only
    addUser(7, "gone", "pass7", {2}, 0);     // not active
    addUser(8, "ward", "pass8", {2});
    db().exec("UPDATE Adm_user SET Usertype = NULL WHERE Usercode = 5");
    db().exec("UPDATE Adm_user SET Usertype = 4 WHERE Usercode = 8");
    const struct {
        const char* name;
        const char* password;
        qint32 user;  // 0: refused
        qint16 type;
    } cases[] = {
        {"admin", "boss", 1, 1},  {"NURSE", "pass5", 5, 1}, {"nurse", "pass5", 5, 1}, {"nurse ", "pass5", 0, 0},
        {"opclerk", "pass6", 0, 0}, {"gone", "pass7", 0, 0},  {"ward", "pass8", 8, 4},  {"ward", "PASS8", 0, 0},
        {"", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::resetLoginContext();
        loginContext().DbConn = database().connect(false);
        messages.clear();
        ip::frmLoginIP login;
        const int result = signIn(login, c.name, c.password);
        if (c.user) {
            EXPECT_EQ(result, int(QDialog::Accepted));
            EXPECT_EQ(loginContext().UserCode, c.user);
            EXPECT_EQ(loginContext().UserType, c.type) << "an empty user type signs in as 1";
            EXPECT_TRUE(messages.shown().empty());
        } else {
            EXPECT_EQ(result, -1) << "one refusal must not end the program";
            ASSERT_EQ(messages.texts(), QStringList{"Invalid login and password "});
            EXPECT_EQ(messages.last().icon, ui::Messages::Icon::None);
            EXPECT_EQ(loginContext().UserCode, 0);
        }
    }
}

TEST_F(IpLoginTest, ShiftDateAndDiscountComeWithTheSignIn) {
    addUser(5, "nurse", "pass5", {2});
    db().exec("INSERT INTO SETTINGS (DiscountRequired) VALUES (1)");
    ip::frmLoginIP login;
    tt::FormDriver form(login);
    EXPECT_EQ(form.find<QComboBox>("cboShift").currentText(), "General Shift");
    EXPECT_EQ(form.find<QDateEdit>("dtpDate").date(), QDate::currentDate());
    form.find<QComboBox>("cboShift").setCurrentText("Third Shift");
    form.find<QDateEdit>("dtpDate").setDate(QDate(2026, 3, 9));
    ASSERT_EQ(signIn(login, "nurse", "pass5"), int(QDialog::Accepted));
    EXPECT_EQ(loginContext().ShiftCode, 3);
    EXPECT_EQ(loginContext().ShiftDate, "09/03/2026");
    EXPECT_EQ(loginContext().LoginDate, "09/03/2026");
    EXPECT_EQ(loginContext().UserName, "nurse");
    EXPECT_EQ(loginContext().DiscountSwitch, 1);
}

TEST_F(IpLoginTest, ThreeRefusalsEndTheProgram) {
    addUser(5, "nurse", "pass5", {2});
    ip::frmLoginIP login;
    int ended = -1;
    QObject::connect(&login, &QDialog::finished, [&](int r) { ended = r; });
    tt::FormDriver form(login);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        form.type("Txt_User", "nurse");
        form.type("Txt_Pass", "wrong");
        form.focus("dtpDate");
        form.press(Qt::Key_Up);  // moving the date is no attempt
        EXPECT_EQ(login.attempts(), attempt - 1);
        form.press(Qt::Key_Return);
        EXPECT_EQ(form.text("Txt_Pass"), "");
        EXPECT_EQ(ended, attempt < 3 ? -1 : int(QDialog::Rejected)) << "attempt " << attempt;
    }
}

TEST_F(IpLoginTest, EscInAnyFieldEndsTheProgram) {
    for (const char* field : {"Txt_User", "Txt_Pass", "cboShift", "dtpDate"}) {
        ip::frmLoginIP login;
        int ended = -1;
        QObject::connect(&login, &QDialog::finished, [&](int r) { ended = r; });
        tt::FormDriver form(login);
        form.focus(field);
        form.press(Qt::Key_Escape);
        EXPECT_EQ(ended, int(QDialog::Rejected)) << field;
    }
    EXPECT_TRUE(messages.shown().empty()) << "ending asks nothing";
}

TEST_F(IpLoginTest, HandOverReadsTheDiscountSwitchToo) {
    addUser(5, "nurse", "pass5", {2});
    db().exec("INSERT INTO SETTINGS (DiscountRequired) VALUES (1)");
    const QString ticket = runtime::issueSignInTicket({5, 1, 2, "09/03/2026", "nurse"}, 2);
    ASSERT_TRUE(runtime::acceptHandOver("5 1 2 09/03/2026 nurse", ticket, ip::ipSignIn()));
    EXPECT_EQ(loginContext().UserCode, 5);
    EXPECT_EQ(loginContext().LoginDate, "09/03/2026");
    EXPECT_EQ(loginContext().DiscountSwitch, 1);
}

// The program itself: the launcher's hand-over opens the main window, anything else the login.
namespace {

QString startIp(const tt::FreshDatabase& fresh, const QStringList& arguments, const QString& ticket) {
    return tt::firstWindowOf("TervianIP", fresh, arguments, ticket);
}

}  // namespace

TEST_F(IpLoginTest, TheTailOpensTheMainWindowOnlyWithItsTicket) {
    addUser(5, "nurse", "pass5", {2});
    addUser(6, "opclerk", "pass6", {3});
    database().writeDbConfig();
    const QStringList tail = {"5", "1", "2", "09/03/2026", "nurse"};
    EXPECT_EQ(startIp(database(), tail, runtime::issueSignInTicket({5, 1, 2, "09/03/2026", "nurse"}, 2)), "frmMainIP");
    EXPECT_EQ(startIp(database(), tail, {}), "frmLoginIP") << "no ticket";
    EXPECT_EQ(startIp(database(), tail, runtime::issueSignInTicket({5, 1, 2, "09/03/2026", "nurse"}, 3)), "frmLoginIP")
        << "a ticket of another module";
    EXPECT_EQ(startIp(database(), {"6", "1", "2", "09/03/2026", "opclerk"},
                      runtime::issueSignInTicket({6, 1, 2, "09/03/2026", "opclerk"}, 2)),
              "frmLoginIP")
        << "a user without the module";
    EXPECT_EQ(startIp(database(), {"   "}, {}), "frmLoginIP") << "a tail of blanks";
}
