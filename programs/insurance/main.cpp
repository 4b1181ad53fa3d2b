#include "shared/admin/KeyboardHelp.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"

int main(int argc, char** argv) {
    using namespace tervian::runtime;
    ProgramInfo info;
    info.name = QStringLiteral("TervianIns");
    info.title = QStringLiteral("Tervian Insurance");
    info.moduleCode = Module::Insurance;
    tervian::admin::installKeyboardHelp();
    return runProgram(argc, argv, info);
}
