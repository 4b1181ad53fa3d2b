#pragma once

#include "runtime/ProgramMenu.h"

namespace tervian::lab {

// The laboratory main window's menu bar and toolbar, the same in both editions.
const runtime::ProgramMenu& labMenu();

// The menus the edition shows or hides after the menu rights: the outside-laboratory
// items and Tools.
const QStringList& editionMenus();

}  // namespace tervian::lab
