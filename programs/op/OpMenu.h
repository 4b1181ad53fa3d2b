#pragma once

#include "runtime/ProgramMenu.h"

namespace tervian::op {

// The out-patient program's menu bar and toolbar.
const runtime::ProgramMenu& opMenu();

}  // namespace tervian::op
