#include "programs/pharmacy/PharmaForms.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "programs/pharmacy/shell/frmLoginPHARMA.h"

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

class PharmaLoginTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        pharma::resetPharmaContext();
    }
    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(PharmaLoginTest, WhoMaySignIn) {
    addUser(1, "admin", "boss", {});  // user 1 needs no module row
    addUser(5, "COUNTER", "pass5", {4});
    addUser(6, "nurse", "pass6", {2});  // the in-patient module only
    addUser(7, "gone", "pass7", {4}, 0);
    addUser(8, "store", "pass8", {4});
    db().exec("UPDATE Adm_user SET Usertype = NULL WHERE Usercode = 5");
    db().exec("UPDATE Adm_user SET Usertype = 2 WHERE Usercode = 8");
    const struct {
        const char* name;
        const char* password;
        qint32 user;  // 0: refused
        qint16 type;
    } cases[] = {
        {"admin", "boss", 1, 1},      {"counter", "pass5", 5, 1},  {"Counter", "pass5", 5, 1},
        {" counter", "pass5", 0, 0},  {"counter ", "pass5", 0, 0}, {"counter", " pass5 ", 5, 1},
        {"nurse", "pass6", 0, 0},     {"gone", "pass7", 0, 0},     {"store", "pass8", 8, 2},
        {"store", "PASS8", 0, 0},     {"", "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1/%2").arg(c.name, c.password).toStdString());
        runtime::resetLoginContext();
        loginContext().DbConn = database().connect(false);
        messages.clear();
        pharma::frmLoginPHARMA login;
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

TEST_F(PharmaLoginTest, TwoRefusalsThenASignInAndTheShiftAndDate) {
    addUser(5, "counter", "pass5", {4});
    pharma::frmLoginPHARMA login;
    tt::FormDriver form(login);
    EXPECT_EQ(form.find<QComboBox>("cboShift").currentText(), "General Shift");
    EXPECT_EQ(form.find<QDateEdit>("dtpDate").date(), QDate::currentDate());
    for (int attempt = 1; attempt <= 2; ++attempt)
        EXPECT_EQ(signIn(login, "counter", "wrong"), -1) << "attempt " << attempt;
    form.find<QComboBox>("cboShift").setCurrentText("Second Shift");
    form.find<QDateEdit>("dtpDate").setDate(QDate(2026, 3, 9));
    ASSERT_EQ(signIn(login, "counter", "pass5"), int(QDialog::Accepted));
    EXPECT_EQ(loginContext().ShiftCode, 2);
    EXPECT_EQ(loginContext().ShiftName, "Second Shift");
    EXPECT_EQ(loginContext().ShiftDate, "09/03/2026");
    EXPECT_EQ(loginContext().LoginDate, "09/03/2026");
    pharma::Set_CreatedByText();
    EXPECT_EQ(pharma::pharmaContext().CreatedByText, "5");
}

TEST_F(PharmaLoginTest, TheThirdRefusalAndEscEndTheProgram) {
    addUser(5, "counter", "pass5", {4});
    {
        pharma::frmLoginPHARMA login;
        int ended = -1;
        QObject::connect(&login, &QDialog::finished, [&](int r) { ended = r; });
        tt::FormDriver form(login);
        for (int attempt = 1; attempt <= 3; ++attempt) {
            form.type("Txt_User", "counter");
            form.type("Txt_Pass", "wrong");
            form.focus("dtpDate");
            form.press(Qt::Key_Return);
            EXPECT_EQ(form.text("Txt_Pass"), "");
            EXPECT_EQ(ended, attempt < 3 ? -1 : int(QDialog::Rejected)) << "attempt " << attempt;
        }
    }
    messages.clear();
    for (const char* field : {"Txt_User", "Txt_Pass", "cboShift", "dtpDate"}) {
        pharma::frmLoginPHARMA login;
        int ended = -1;
        QObject::connect(&login, &QDialog::finished, [&](int r) { ended = r; });
        tt::FormDriver form(login);
        form.focus(field);
        form.press(Qt::Key_Escape);
        EXPECT_EQ(ended, int(QDialog::Rejected)) << field;
    }
    EXPECT_TRUE(messages.shown().empty()) << "ending asks nothing";
}

TEST_F(PharmaLoginTest, TheLaunchersRoadTakesTheStoredTypeAndTheCreatorText) {
    addUser(5, "counter", "pass5", {4});
    addUser(6, "store", "pass6", {4});
    db().exec("UPDATE Adm_user SET Usertype = NULL WHERE Usercode = 5");
    db().exec("UPDATE Adm_user SET Usertype = 0 WHERE Usercode = 6");
    const struct {
        qint32 user;
        const char* name;
        qint16 type;
        bool administrator;
    } cases[] = {{5, "counter", 1, false}, {6, "store", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::resetLoginContext();
        loginContext().DbConn = database().connect(false);
        pharma::resetPharmaContext();
        const QString line = QString("%1 1 2 09/03/2026 %2").arg(c.user).arg(c.name);
        const QString ticket = runtime::issueSignInTicket({c.user, 1, 2, "09/03/2026", c.name}, 4);
        ASSERT_TRUE(runtime::acceptHandOver(line, ticket, pharma::pharmaSignIn()));
        EXPECT_EQ(loginContext().UserCode, c.user);
        EXPECT_EQ(loginContext().UserType, c.type) << "the stored type, never 0 by default";
        EXPECT_EQ(loginContext().ShiftDate, "09/03/2026");
        pharma::Set_CreatedByText();
        EXPECT_EQ(pharma::pharmaContext().CreatedByText, QString::number(c.user));
        pharma::Set_AdminRights();
        EXPECT_EQ(pharma::pharmaContext().AdminRightFlags[pharma::AdminAdd], c.administrator);
    }
}

TEST_F(PharmaLoginTest, TheTailOpensTheMainWindowOnlyWithItsTicket) {
    addUser(5, "counter", "pass5", {4});
    addUser(6, "nurse", "pass6", {2});
    database().writeDbConfig();
    const QStringList tail = {"5", "1", "2", "09/03/2026", "counter"};
    const auto start = [&](const QStringList& arguments, const QString& ticket) {
        return tt::firstWindowOf("TervianPharma", database(), arguments, ticket);
    };
    EXPECT_EQ(start(tail, runtime::issueSignInTicket({5, 1, 2, "09/03/2026", "counter"}, 4)), "frmMainPHARMA");
    EXPECT_EQ(start(tail, {}), "frmLoginPHARMA") << "no ticket";
    EXPECT_EQ(start({"6", "1", "2", "09/03/2026", "nurse"}, runtime::issueSignInTicket({6, 1, 2, "09/03/2026", "nurse"}, 4)),
              "frmLoginPHARMA")
        << "a user without the module";
    EXPECT_EQ(start({"   "}, {}), "frmLoginPHARMA") << "a tail of blanks";
}
