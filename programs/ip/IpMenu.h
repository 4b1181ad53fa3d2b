#pragma once

#include "runtime/ProgramMenu.h"

namespace tervian::ip {

// The in-patient program's menu bar and toolbar.
const runtime::ProgramMenu& ipMenu();

}  // namespace tervian::ip
