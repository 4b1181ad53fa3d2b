/*
 * Signs users in by name and password and by a hand-over ticket, and checks the answer and what is
 * left in the login context. That context is shared by the process, so a test resets it with
 * freshContext() before it looks at the values a sign-in wrote. A SignInConfig says which module
 * is asked for and whether the discount switch is read; the SignIn object made from it counts its
 * own attempts. Refusals, a used-up number of attempts and technical failures are separate
 * results, and the tests keep them apart.
 */
#include "runtime/CommandLine.h"
#include "runtime/LoginContext.h"
#include "runtime/SignIn.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

using namespace tervian;
using namespace tervian::runtime;
namespace tt = tervian::testing;

namespace {

class SignInTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // User 1 has no module row at all, the other two have one each, so the cases can tell the
        // rule for user 1 from the rule for modules.
        addUser(1, "admin", "boss", {});
        addUser(5, "clerk", "pass5", {Module::OutPatient});
        addUser(6, "lab", "pass6", {Module::Laboratory});
    }
    // The connection is part of the context, so it is put in again after the reset and before any
    // sign-in.
    void freshContext() {
        resetLoginContext();
        loginContext().DbConn = database().connect();
    }
    static SignInConfig config(int module, bool discount = false) {
        SignInConfig c;
        c.formName = "frmLoginTest";
        c.moduleCode = module;
        c.readsDiscount = discount;
        return c;
    }
    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(SignInTest, TheModuleDecidesWhoMaySignIn) {
    const struct {
        int module;
        const char* name;
        const char* password;
        qint32 user;  // 0: refused
    } cases[] = {
        {0, "lab", "pass6", 6},                    // the launcher asks no module
        {0, "clerk", "pass5", 5},
        {Module::Laboratory, "LAB", " pass6 ", 6}, // name in any case, blanks around the password
        {Module::Laboratory, "clerk", "pass5", 0}, // no laboratory row
        {Module::Laboratory, "admin", "boss", 1},  // user 1 everywhere
        {Module::Laboratory, "lab ", "pass6", 0},  // the typed name is not trimmed
        {Module::OutPatient, "clerk", "wrong", 0},
    };
    for (const auto& c : cases) {
        freshContext();
        // A new object for each case, as attempts are counted per object: a shared one would
        // answer the third refusal with Ended instead of Refused.
        SignIn signIn(config(c.module));
        const SignIn::Result result = signIn.attempt(c.name, c.password, 2, QDate(2026, 3, 9));
        EXPECT_EQ(result, c.user ? SignIn::Result::SignedIn : SignIn::Result::Refused) << c.name << " " << c.module;
        // A refusal must leave the user code at the 0 set by the reset.
        EXPECT_EQ(loginContext().UserCode, c.user) << c.name << " " << c.module;
    }
    // Three of the seven cases are refused, and each tells the user once.
    EXPECT_EQ(messages.texts().count("Invalid login and password "), 3);
}

TEST_F(SignInTest, ASignInCompletesTheContextAsTheProgramSays) {
    db().exec("INSERT INTO SETTINGS (DiscountRequired) VALUES (1)");
    // The display name now differs from the login name, so the test sees which of them goes into
    // which field. LoginName comes out as the stored "clerk", not as the typed "CLERK".
    db().exec("UPDATE Adm_user SET Username = 'Clerk Five', Usertype = NULL WHERE Usercode = 5");
    freshContext();
    SignIn op(config(Module::OutPatient, true));
    ASSERT_EQ(op.attempt("CLERK", "pass5", 2, QDate(2026, 3, 9)), SignIn::Result::SignedIn);
    const LoginContext& ctx = loginContext();
    EXPECT_EQ(ctx.UserName, "Clerk Five");
    EXPECT_EQ(ctx.LoginName, "clerk");
    EXPECT_EQ(ctx.UserType, 1) << "an empty user type signs in as 1";
    EXPECT_EQ(ctx.ShiftCode, 2);
    EXPECT_EQ(ctx.ShiftName, "Second Shift");
    EXPECT_EQ(ctx.ShiftDate, "09/03/2026");
    EXPECT_EQ(ctx.LoginDate, "09/03/2026");
    EXPECT_EQ(ctx.DiscountSwitch, 1);

    // A program that does not read the switch leaves it; one that keeps the time of day
    // in its working date gets it.
    freshContext();
    SignInConfig lab = config(Module::Laboratory);
    // The format applies to ShiftDate only; LoginDate keeps the plain date. The attempt gets a
    // QDate, hence the midnight in the result.
    lab.shiftDateFormat = "dd/MM/yyyy HH:mm:ss";
    SignIn labSignIn(lab);
    ASSERT_EQ(labSignIn.attempt("lab", "pass6", 0, QDate(2026, 3, 9)), SignIn::Result::SignedIn);
    EXPECT_EQ(loginContext().DiscountSwitch, 0);
    EXPECT_EQ(loginContext().ShiftDate, "09/03/2026 00:00:00");
    EXPECT_EQ(loginContext().LoginDate, "09/03/2026");
}

TEST_F(SignInTest, TheLastAllowedRefusalEndsAndAFailureIsToldNotTakenForARefusal) {
    // The same object takes all three wrong passwords, so its count runs to 3 and the third answer
    // is Ended.
    SignIn signIn(config(Module::OutPatient));
    EXPECT_EQ(signIn.attempt("clerk", "x", 0, QDate::currentDate()), SignIn::Result::Refused);
    EXPECT_EQ(signIn.attempt("clerk", "y", 0, QDate::currentDate()), SignIn::Result::Refused);
    EXPECT_EQ(signIn.attempt("clerk", "z", 0, QDate::currentDate()), SignIn::Result::Ended);
    EXPECT_EQ(signIn.attempts(), 3);

    messages.clear();
    // Name and password are right this time; what fails is reading the module rows. The answer has
    // to be Failed, as a refusal would blame the user's typing.
    db().exec("DROP TABLE Adm_UserModule");
    SignIn broken(config(Module::OutPatient));
    EXPECT_EQ(broken.attempt("clerk", "pass5", 0, QDate::currentDate()), SignIn::Result::Failed);
    EXPECT_EQ(broken.attempts(), 1) << "a failed attempt counts";
    EXPECT_FALSE(messages.saw("Invalid login and password "));
    // The form name in the log is the one from the configuration.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'frmLoginTest' AND "
                          "ModuleName = 'dtpDate_KeyDown'")
                  .toInt(),
              1);
}

TEST_F(SignInTest, TheHandOverReadsTheDiscountSwitchAsTheLoginDoes) {
    db().exec("INSERT INTO SETTINGS (DiscountRequired) VALUES (1)");
    for (const bool reads : {true, false}) {
        freshContext();
        // The ticket is issued for the same five values, in the same order, as the text handed
        // over below, and for the same module.
        const QString ticket = issueSignInTicket({5, 3, 1, "09/03/2026", "clerk"}, Module::OutPatient);
        // Used to leave the switch at 0 after a start from the launcher.
        ASSERT_TRUE(acceptHandOver("5 3 1 09/03/2026 clerk", ticket, config(Module::OutPatient, reads)));
        EXPECT_EQ(loginContext().DiscountSwitch, reads ? 1 : 0);
        EXPECT_EQ(loginContext().LoginDate, "09/03/2026");
    }
    freshContext();
    // The same text without its ticket is refused. SETTINGS still holds 1, so the 0 below shows
    // that the switch was not read.
    EXPECT_FALSE(acceptHandOver("5 3 1 09/03/2026 clerk", {}, config(Module::OutPatient, true)));
    EXPECT_EQ(loginContext().DiscountSwitch, 0) << "a refused hand-over reads nothing";
}
