#pragma once

#include "runtime/ProgramShell.h"

namespace tervian::gateway {

// How the launcher starts: splash, sign-in, module chooser.
runtime::ProgramInfo gatewayProgramInfo();

}  // namespace tervian::gateway
