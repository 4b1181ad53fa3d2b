/*
 * Installs the keyboard help, then runs the program; runProgram's result becomes the exit code.
 */
#include "shared/admin/KeyboardHelp.h"
#include "programs/op/OpShell.h"

int main(int argc, char** argv) {
    tervian::admin::installKeyboardHelp();
    return tervian::runtime::runProgram(argc, argv, tervian::op::opProgramInfo());
}
