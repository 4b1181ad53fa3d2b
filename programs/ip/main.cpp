/*
 * Describes the in-patient program, installs the keyboard help before anything runs, and returns
 * runProgram's result as the exit code.
 */
#include "shared/admin/KeyboardHelp.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"

int main(int argc, char** argv) {
    using namespace tervian::runtime;
    ProgramInfo info;
    info.name = QStringLiteral("TervianIP");
    info.title = QStringLiteral("Tervian IP");
    info.moduleCode = Module::InPatient;
    tervian::admin::installKeyboardHelp();
    return runProgram(argc, argv, info);
}
