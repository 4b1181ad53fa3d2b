#pragma once

#include "programs/lab/search/PickDialog.h"

#include <optional>

namespace tervian::lab {

// The due receipt search of the due entry: this year's receipts that took money, each
// with its invoice, narrowed by invoice number, patient or doctor. A pick hands back the
// receipt's invoice, number and own year; Esc and the close box clear the pick.
PickDialogConfig dueSearchConfig();

// The outside laboratory picked by the first letters of its name (the one-column
// search over LAB_OtherLab); none when the search ends without a pick.
std::optional<qint32> pickOutsideLab(const QString& typed);

// The name of the outside laboratory of the code; none (and "Invalid code" said) when
// no laboratory has it.
std::optional<QString> outsideLabName(qint32 code);

// Registers the outside laboratories' windows, the delivery entry, the result status
// list and the due receipt search with the form registry (both editions carry them;
// only the stand-alone edition's menus lead to the outside laboratories).
void registerOutsideLabForms();

}  // namespace tervian::lab
