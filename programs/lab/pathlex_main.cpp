#include "programs/lab/shell/LabShell.h"
#include "shared/admin/KeyboardHelp.h"

// The laboratory edition that runs on its own, without the launcher.
int main(int argc, char** argv) {
    tervian::admin::installKeyboardHelp();
    return tervian::runtime::runProgram(argc, argv, tervian::lab::labProgramInfo(tervian::lab::Edition::StandAlone));
}
