#pragma once

#include "runtime/ProgramShell.h"

namespace tervian::ip {

// Registers the windows the in-patient program carries with the form registry.
void registerIpForms();

// How the in-patient program starts: splash, SMS settings, login, main window.
runtime::ProgramInfo ipProgramInfo();

}  // namespace tervian::ip
