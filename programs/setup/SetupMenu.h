#pragma once

#include "runtime/ProgramMenu.h"

namespace tervian::setup {

// The administration program's menu bar and toolbar.
const runtime::ProgramMenu& setupMenu();

}  // namespace tervian::setup
