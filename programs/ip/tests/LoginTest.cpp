/*
 * Runs the shared ProgramLoginTest suite on the inpatient program: one LoginProgram value supplies
 * the login window, the sign-in rules, and the names and options the tests compare against.
 */
#include "programs/ip/frmLoginIP.h"

#include "runtime/LoginContext.h"
#include "testing/ProgramLogin.h"
#include "testing/TestMain.h"

using namespace tervian;
namespace tt = tervian::testing;
using tt::ProgramLoginTest;

// With a single value each shared test runs once, under the Ip prefix; makeLogin builds a fresh
// window at each call.
INSTANTIATE_TEST_SUITE_P(Ip, ProgramLoginTest,
                         ::testing::Values(tt::LoginProgram{
                             .name = "ip",
                             .makeLogin = [] { return std::make_unique<ip::frmLoginIP>(); },
                             .handOverRules = ip::ipSignIn,
                             .module = runtime::Module::InPatient,
                             .otherModule = runtime::Module::OutPatient,
                             .executable = "TervianIP",
                             .loginWindow = "frmLoginIP",
                             .mainWindow = "frmMainIP",
                             .readsDiscount = true,
                             .escapeEndsAnywhere = true,
                         }),
                         tt::programName);
