#pragma once

#include "platform/report/SelectionFormula.h"

#include <QString>

namespace tervian::textprint {

// The named query that gives the charge and tax amounts of a document for totals
// fields: one row whose columns are, in order, the amounts of the placeholders [0] to
// [10] ([11] reads [10]'s), for the parameter "@Salesno" (the document number as text).
// By default it reads the table `sales`; the subsystem that keeps those amounts may
// register its own query under this name.
QString taxSummarySource();

// The value of a totals field ("$[0]+[2]+[3]$", cut after the first separator and up
// to the next): the placeholders take the current document's amounts, and the
// arithmetic is worked out in decimal by the suite's own evaluator (never by the
// database), rounded to two places, halves away from zero. 0 when it cannot be worked
// out (logged under "modpreformat", "Get_TaxTotal"); never throws.
report::Decimal Get_TaxTotal(const QString& fieldText, const QString& separator);

// Forgets the amounts read so far (each job reads them afresh, once).
void forgetTaxAmounts();

}  // namespace tervian::textprint
