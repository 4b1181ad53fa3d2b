/*
 * Installs the keyboard help, then hands control to the shared program runner.
 */
#include "programs/insurance/InsShell.h"
#include "shared/admin/KeyboardHelp.h"

int main(int argc, char** argv) {
    tervian::admin::installKeyboardHelp();
    return tervian::runtime::runProgram(argc, argv, tervian::ins::insProgramInfo());
}
