#pragma once

#include "shared/masters/MasterForm.h"

class QComboBox;

namespace tervian::masters {

// What every insurance master shares on the master form: no code-0 row, deletes left to
// the database's references, a change or delete of a row gone meanwhile told as "Record
// not found", the duplicate name checked again under the save's lock, F11 running the
// preview whatever the Preview button's state, and the paging tips of the insurance
// program.
MasterConfig insuranceMasterConfig();

// Fills a category list from every insurance company category (text the description,
// data the code) and selects the first.
void fillCategories(QComboBox& categories);
// Selects the category of a row shown; a category added after the list was filled is
// added to it first, so that the row can be saved with its own category.
void showCategory(QComboBox& categories, const QVariant& code, const QString& description);
// The code of the category selected; nothing selected gives no value.
QVariant selectedCategory(const QComboBox& categories);
// The category selected as a link the save holds (MasterForm::ownLinks); none when none
// is selected.
QList<MasterLink> categoryLink(const QComboBox& categories);

}  // namespace tervian::masters
