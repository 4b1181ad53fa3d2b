#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"

int main(int argc, char** argv) {
    using namespace tervian::runtime;
    ProgramInfo info;
    info.name = QStringLiteral("TervianPharma");
    info.title = QStringLiteral("Tervian Pharmacy");
    info.moduleCode = Module::Pharmacy;
    return runProgram(argc, argv, info);
}
