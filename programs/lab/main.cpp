#include "shared/admin/KeyboardHelp.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"

int main(int argc, char** argv) {
    using namespace tervian::runtime;
    ProgramInfo info;
    info.name = QStringLiteral("TervianLab");
    info.title = QStringLiteral("Tervian Lab");
    info.moduleCode = Module::Laboratory;
    tervian::admin::installKeyboardHelp();
    return runProgram(argc, argv, info);
}
