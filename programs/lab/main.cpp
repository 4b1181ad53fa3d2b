#include "programs/lab/shell/LabShell.h"
#include "shared/admin/KeyboardHelp.h"

// The suite's laboratory program, started by the launcher.
int main(int argc, char** argv) {
    tervian::admin::installKeyboardHelp();
    return tervian::runtime::runProgram(argc, argv, tervian::lab::labProgramInfo(tervian::lab::Edition::Suite));
}
