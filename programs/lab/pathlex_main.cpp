#include "shared/admin/KeyboardHelp.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"

// The laboratory edition that runs on its own, without the launcher.
int main(int argc, char** argv) {
    using namespace tervian::runtime;
    ProgramInfo info;
    info.name = QStringLiteral("Pathlex");
    info.title = QStringLiteral("Pathlex");
    info.moduleCode = Module::Laboratory;
    tervian::admin::installKeyboardHelp();
    return runProgram(argc, argv, info);
}
