/*
 * Installs the keyboard help, then runs the pharmacy program for its exit code.
 */
#include "programs/pharmacy/PharmaForms.h"
#include "shared/admin/KeyboardHelp.h"

int main(int argc, char** argv) {
    tervian::admin::installKeyboardHelp();
    return tervian::runtime::runProgram(argc, argv, tervian::pharma::pharmaProgramInfo());
}
