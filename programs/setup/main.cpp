#include "shared/admin/KeyboardHelp.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "shared/masters/frmLabCompany.h"

int main(int argc, char** argv) {
    using namespace tervian::runtime;
    ProgramInfo info;
    info.name = QStringLiteral("TervianSetup");
    info.title = QStringLiteral("Tervian Setup");
    info.moduleCode = Module::Administration;
    tervian::admin::installKeyboardHelp();
    tervian::masters::registerCompanyMasters();
    return runProgram(argc, argv, info);
}
