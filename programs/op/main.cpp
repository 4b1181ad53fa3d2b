#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"

int main(int argc, char** argv) {
    using namespace tervian::runtime;
    ProgramInfo info;
    info.name = QStringLiteral("TervianOP");
    info.title = QStringLiteral("Tervian OP");
    info.moduleCode = Module::OutPatient;
    return runProgram(argc, argv, info);
}
