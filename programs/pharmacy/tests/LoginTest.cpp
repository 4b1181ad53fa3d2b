#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "programs/pharmacy/shell/frmLoginPHARMA.h"

#include "runtime/CommandLine.h"
#include "runtime/LoginContext.h"
#include "testing/ProgramLogin.h"
#include "testing/SignIn.h"
#include "testing/TestMain.h"

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;
using tt::ProgramLoginTest;

INSTANTIATE_TEST_SUITE_P(Pharmacy, ProgramLoginTest,
                         ::testing::Values(tt::LoginProgram{
                             .name = "pharmacy",
                             .makeLogin = [] { return std::make_unique<pharma::frmLoginPHARMA>(); },
                             .handOverRules = pharma::pharmaSignIn,
                             .module = runtime::Module::Pharmacy,
                             .otherModule = runtime::Module::InPatient,
                             .executable = "TervianPharma",
                             .loginWindow = "frmLoginPHARMA",
                             .mainWindow = "frmMainPHARMA",
                             .readsDiscount = false,
                             .escapeEndsAnywhere = true,
                         }),
                         tt::programName);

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

TEST_F(PharmaLoginTest, TheCreatorTextIsTheSignedInUser) {
    addUser(5, "counter", "pass5", {4});
    pharma::frmLoginPHARMA login;
    ASSERT_EQ(tt::signIn(login, "counter", "pass5"), int(QDialog::Accepted));
    pharma::Set_CreatedByText();
    EXPECT_EQ(pharma::pharmaContext().CreatedByText, "5");
}

TEST_F(PharmaLoginTest, TheLaunchersRoadTakesTheCreatorTextAndTheAdministratorsRights) {
    addUser(5, "counter", "pass5", {4});
    addUser(6, "store", "pass6", {4});
    db().exec("UPDATE Adm_user SET Usertype = NULL WHERE Usercode = 5");
    db().exec("UPDATE Adm_user SET Usertype = 0 WHERE Usercode = 6");
    const struct {
        qint32 user;
        const char* name;
        bool administrator;
    } cases[] = {{5, "counter", false}, {6, "store", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::resetLoginContext();
        loginContext().DbConn = database().connect(false);
        pharma::resetPharmaContext();
        const QString line = QString("%1 1 2 09/03/2026 %2").arg(c.user).arg(c.name);
        const QString ticket = runtime::issueSignInTicket({c.user, 1, 2, "09/03/2026", c.name}, 4);
        ASSERT_TRUE(runtime::acceptHandOver(line, ticket, pharma::pharmaSignIn()));
        pharma::Set_CreatedByText();
        EXPECT_EQ(pharma::pharmaContext().CreatedByText, QString::number(c.user));
        pharma::Set_AdminRights();
        EXPECT_EQ(pharma::pharmaContext().AdminRightFlags[pharma::AdminAdd], c.administrator);
    }
}
