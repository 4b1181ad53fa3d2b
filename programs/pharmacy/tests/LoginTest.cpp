/*
 * Runs the shared login tests with the pharmacy's values and adds two on what the pharmacy takes
 * over from the signed-in user. The user arrives through the login window or through handOver;
 * Set_CreatedByText and Set_AdminRights then fill pharmaContext(), which is reset before each
 * test.
 */
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "programs/pharmacy/shell/frmLoginPHARMA.h"

#include "runtime/LoginContext.h"
#include "testing/ProgramLogin.h"
#include "testing/SignIn.h"
#include "testing/TestMain.h"

using namespace tervian;
namespace tt = tervian::testing;
using tt::ProgramLoginTest;

namespace {

// The last two flags repeat what pharmaSignIn() sets and have to change together with it.
tt::LoginProgram pharmacyLogin() {
    return tt::LoginProgram{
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
    };
}

class PharmaLoginTest : public tt::ProgramLoginTest {
protected:
    void SetUp() override {
        tt::ProgramLoginTest::SetUp();
        if (IsSkipped())
            return;
        pharma::resetPharmaContext();
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Pharmacy, ProgramLoginTest, ::testing::Values(pharmacyLogin()), tt::programName);
// A derived fixture is a suite of its own in GoogleTest, so it needs its own instantiation beside
// the shared one.
INSTANTIATE_TEST_SUITE_P(Pharmacy, PharmaLoginTest, ::testing::Values(pharmacyLogin()), tt::programName);

TEST_P(PharmaLoginTest, TheCreatorTextIsTheSignedInUser) {
    addUser(5, "counter", "pass5", {4});
    pharma::frmLoginPHARMA login;
    ASSERT_EQ(tt::signIn(login, "counter", "pass5"), int(QDialog::Accepted));
    pharma::Set_CreatedByText();
    EXPECT_EQ(pharma::pharmaContext().CreatedByText, "5");
}

TEST_P(PharmaLoginTest, TheLaunchersRoadTakesTheCreatorTextAndTheAdministratorsRights) {
    addUser(5, "counter", "pass5", {4});
    addUser(6, "store", "pass6", {4});
    // Type 0 makes an administrator, and a null has to be told apart from it, since
    // QVariant::toInt turns a null into 0 as well.
    db().exec("UPDATE Adm_user SET Usertype = NULL WHERE Usercode = 5");
    db().exec("UPDATE Adm_user SET Usertype = 0 WHERE Usercode = 6");
    const struct {
        qint32 user;
        const char* name;
        bool administrator;
    } cases[] = {{5, "counter", false}, {6, "store", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the creator text and flags of one user from passing for those of the next.
        pharma::resetPharmaContext();
        ASSERT_TRUE(handOver(c.user, c.name));
        pharma::Set_CreatedByText();
        EXPECT_EQ(pharma::pharmaContext().CreatedByText, QString::number(c.user));
        pharma::Set_AdminRights();
        EXPECT_EQ(pharma::pharmaContext().AdminRightFlags[pharma::AdminAdd], c.administrator);
    }
}
