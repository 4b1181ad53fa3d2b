#pragma once

#include "runtime/ProgramShell.h"

namespace tervian::ins {

// Registers the windows the insurance program carries with the form registry.
void registerInsuranceForms();

// How the insurance program starts: splash, login, main window.
runtime::ProgramInfo insProgramInfo();

}  // namespace tervian::ins
