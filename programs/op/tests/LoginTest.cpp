/*
 * Runs the shared ProgramLoginTest cases against the outpatient login by giving them one
 * LoginProgram record. The record holds a factory for the login window, the sign-in rules and the
 * names and behaviours the cases compare with, so a change to this program's login is matched here
 * while the test bodies stay common.
 */
#include "programs/op/frmLoginOP.h"

#include "runtime/LoginContext.h"
#include "testing/ProgramLogin.h"
#include "testing/TestMain.h"

using namespace tervian;
namespace tt = tervian::testing;
using tt::ProgramLoginTest;

INSTANTIATE_TEST_SUITE_P(Op, ProgramLoginTest,
                         ::testing::Values(tt::LoginProgram{
                             .name = "op",
                             .makeLogin = [] { return std::make_unique<op::frmLoginOP>(); },
                             .handOverRules = op::opSignIn,
                             .module = runtime::Module::OutPatient,
                             .otherModule = runtime::Module::Pharmacy,
                             .executable = "TervianOP",
                             .loginWindow = "frmLoginOP",
                             .mainWindow = "frmMainOP",
                             .readsDiscount = true,
                             .escapeEndsAnywhere = false,
                         }),
                         tt::programName);
