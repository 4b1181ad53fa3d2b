#include "programs/gateway/GatewayShell.h"

// The launcher carries no keyboard help: it has no entry forms.
int main(int argc, char** argv) {
    return tervian::runtime::runProgram(argc, argv, tervian::gateway::gatewayProgramInfo());
}
