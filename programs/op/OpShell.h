#pragma once

#include "runtime/ProgramShell.h"

namespace tervian::op {

// Registers the windows this program carries with the form registry.
void registerOpForms();

// How the out-patient program starts: splash, SMS settings, login, main window.
runtime::ProgramInfo opProgramInfo();

}  // namespace tervian::op
