/*
 * Fills in the program's name, title and module code, installs the keyboard help, registers a
 * company master and returns runProgram's result as the exit code.
 */
#include "programs/ip/frmAdmCompany.h"
#include "shared/admin/KeyboardHelp.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"

int main(int argc, char** argv) {
    using namespace tervian::runtime;
    ProgramInfo info;
    info.name = QStringLiteral("TervianSetup");
    info.title = QStringLiteral("Tervian Setup");
    info.moduleCode = Module::Administration;
    tervian::admin::installKeyboardHelp();
    tervian::ip::registerCompanyMaster();
    return runProgram(argc, argv, info);
}
