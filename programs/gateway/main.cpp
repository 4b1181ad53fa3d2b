#include "shared/admin/KeyboardHelp.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"

int main(int argc, char** argv) {
    using namespace tervian::runtime;
    ProgramInfo info;
    info.name = QStringLiteral("TervianGateway");
    info.title = QStringLiteral("Tervian");
    info.moduleCode = 0;
    tervian::admin::installKeyboardHelp();
    return runProgram(argc, argv, info);
}
