#pragma once
// A document window with a valid entry made by hand, as the walk with masters removed
// (RemovedMasterWalkTest.cpp) takes it: the recipes of each program's windows stand in
// files of their own (WalkRecipes*.cpp), gathered by allRecipes().
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"

#include "platform/db/Database.h"

#include <QString>
#include <functional>
#include <vector>

namespace tervian::testing::walk {

// One master a document refers to: its row by table, code column and code, and the
// column that names it; where its save may store another row's code in its stead (a bank
// ledger gone, posted to cash), the "table.column"s its code is stored in, by which the
// walk judges what a save stored refers to.
struct MasterRef {
    const char* table;
    const char* codeColumn;
    qint32 code;
    const char* nameColumn;
    std::vector<const char*> storedIn = {};
};

// A document window with a valid entry made by hand: the masters seeded, the entry
// filled by control names, the save pressed; what refers to which master, and the table
// whose rows count the stored entries.
struct Recipe {
    const char* window;
    std::function<void()> registerForms;
    std::function<void(db::Database&)> seed;
    std::function<void(testing::FormDriver&, testing::ScriptedModals&)> fill;
    int saveKey;  // 0: the Save button is clicked
    const char* entryTable;
    std::vector<MasterRef> masters;
    // Shows the first entry saved again, ready for its removal; none where the window
    // removes nothing.
    std::function<void(testing::FormDriver&, testing::ScriptedModals&)> reopen;
};

// The recipes of the pharmacy, out-patient, in-patient and laboratory documents first
// walked (WalkRecipes.cpp), and those of the windows walked later, one file a program's
// windows.
std::vector<Recipe> documentRecipes();
std::vector<Recipe> clinicalRecipes();
std::vector<Recipe> laboratoryRecipes();
const std::vector<Recipe>& allRecipes();

// Helpers the recipes share.
void typeInCell(FormDriver& driver, const char* gridName, int row, int column, const QString& amount);
void pickNext(ScriptedModals& modals, const char* list, const QString& first);
void clickListed(FormDriver& driver, const char* list, const QString& first);
void billService(FormDriver& driver, ScriptedModals& modals, const QString& patient, int serviceColumn,
                 const QString& value);
void seedStay(db::Database& db);
void seedFinalBill(db::Database& db);

}  // namespace tervian::testing::walk
