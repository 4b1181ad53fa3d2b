#include "shared/admin/KeyboardHelp.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"

int main(int argc, char** argv) {
    using namespace tervian::runtime;
    ProgramInfo info;
    info.name = QStringLiteral("TervianPharma");
    info.title = QStringLiteral("Tervian Pharmacy");
    info.moduleCode = Module::Pharmacy;
    tervian::admin::installKeyboardHelp();
    return runProgram(argc, argv, info);
}
