#pragma once

#include "runtime/ProgramMenu.h"

namespace tervian::ins {

// The insurance program's menu bar and toolbar.
const runtime::ProgramMenu& insMenu();

}  // namespace tervian::ins
