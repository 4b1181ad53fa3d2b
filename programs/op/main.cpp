#include "programs/op/OpShell.h"

int main(int argc, char** argv) { return tervian::runtime::runProgram(argc, argv, tervian::op::opProgramInfo()); }
