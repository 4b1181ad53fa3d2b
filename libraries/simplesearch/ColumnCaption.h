#pragma once

#include "libraries/simplesearch/SimpleSearchExport.h"

#include <QString>

namespace tervian::simplesearch {

// What the wizard shows for a column of the caller's query, in its criteria list and over
// its result grid: the caption the windows give the field ("IP No", "Patient ID",
// "Father/Spouse", "Area"), not the column's name. The table's alias goes ("Pat.MobileNo"
// is "Mobile No"); a column the suite does not name is split into its words
// ("ChequeDate" is "Cheque Date", "Bed_Charge" is "Bed Charge").
TERVIAN_SIMPLESEARCH_EXPORT QString columnCaption(const QString& expression);

}  // namespace tervian::simplesearch
