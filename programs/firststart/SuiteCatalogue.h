#pragma once

#include "runtime/FormCatalogue.h"

#include <functional>
#include <vector>

namespace tervian::firststart {

// What the programs of the suite carry: every window each program registers and every
// menu item of its main window, under the program's module.
struct SuiteCatalogue {
    QList<runtime::CatalogueForm> forms;
    QList<runtime::CatalogueMenu> menus;
};

// A program of the suite whose windows have rights: its menu table (with its module) and
// what registers its windows.
struct SuiteProgram {
    const runtime::ProgramMenu& menu;
    std::function<void()> registerForms;
};
// The out-patient, in-patient, laboratory (both editions as one) and administration programs.
const std::vector<SuiteProgram>& suitePrograms();

// Reads the programs' registries one after another (the registry is left empty) and
// their menu tables: of a program's windows those a user can reach from its menu and
// toolbar (directly or through the windows they open), and its menus as one tree under a
// level-0 row that names the program (its module's name, under the main window's name).
SuiteCatalogue suiteCatalogue();

// Writes the suite's catalogue into FORMMASTER and MENUSMASTER; the rows added.
int writeSuiteCatalogue();

}  // namespace tervian::firststart
