#pragma once

#include "runtime/ProgramShell.h"

namespace tervian::pharma {

// Registers every window the pharmacy program carries with the form registry: the
// shell's, the shared masters and administration windows it opens, and each of its
// areas' own (one call an area). Exit and Close end the program at once, asking no
// window anything: the windows open beside the main window are deleted first, so a
// window that holds rows for its work in progress (the sales bill's stock holds) lets
// them go in its destructor.
void registerPharmacyForms();

// How the pharmacy program starts: its set-up, splash, sign-in and main window.
runtime::ProgramInfo pharmaProgramInfo();

}  // namespace tervian::pharma
