/*
 * Runs the shared sign-in tests of ProgramLoginTest once for the insurance program by handing them
 * a single LoginProgram record. The record carries a factory for the sign-in window, the hand-over
 * rules, and the names and switches the shared cases work with, so no test body is needed here.
 */
#include "programs/insurance/frmLoginINS.h"

#include "runtime/LoginContext.h"
#include "testing/ProgramLogin.h"
#include "testing/TestMain.h"

using namespace tervian;
namespace tt = tervian::testing;
using tt::ProgramLoginTest;

INSTANTIATE_TEST_SUITE_P(Ins, ProgramLoginTest,
                         ::testing::Values(tt::LoginProgram{
                             .name = "ins",
                             .makeLogin = [] { return std::make_unique<ins::frmLoginINS>(); },
                             .handOverRules = ins::insSignIn,
                             .module = runtime::Module::Insurance,
                             .otherModule = runtime::Module::InPatient,
                             .executable = "TervianIns",
                             .loginWindow = "frmLoginINS",
                             .mainWindow = "frmMainINS",
                             .readsDiscount = false,
                             .escapeEndsAnywhere = true,
                         }),
                         tt::programName);
