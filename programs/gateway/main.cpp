#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"

// The launcher carries no keyboard help: it has no entry forms.
int main(int argc, char** argv) {
    using namespace tervian::runtime;
    ProgramInfo info;
    info.name = QStringLiteral("TervianGateway");
    info.title = QStringLiteral("Tervian");
    info.moduleCode = 0;
    return runProgram(argc, argv, info);
}
