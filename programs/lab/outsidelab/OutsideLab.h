#pragma once

#include "programs/lab/search/PickDialog.h"

namespace tervian::lab {

// The due receipt search of the due entry: this year's receipts that took money, each
// with its invoice, narrowed by invoice number, patient or doctor. A pick hands back the
// receipt's invoice, number and own year; Esc and the close box clear the pick.
PickDialogConfig dueSearchConfig();

// Registers the outside laboratories' windows, the delivery entry, the result status
// list and the due receipt search with the form registry (both editions carry them;
// only the stand-alone edition's menus lead to the outside laboratories).
void registerOutsideLabForms();

}  // namespace tervian::lab
