#pragma once

#include "runtime/ProgramShell.h"

namespace tervian::setup {

// Registers the windows the administration program carries with the form registry.
void registerSetupForms();

// How the administration program starts: splash, SMS settings, sign-in, main window.
runtime::ProgramInfo setupProgramInfo();

}  // namespace tervian::setup
