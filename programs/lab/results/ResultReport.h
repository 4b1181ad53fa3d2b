#pragma once

// The result report's templates carried in the program: one layout of the result in
// three faces. Each has the sections the print run sets: TervianHeader and TervianFooter
// (heights from the print settings), ResultHeader (the company, shown or not), and the
// spacers Spacer1 (after each test) and Spacer2 (after each department).

#include "platform/report/Report.h"

#include <memory>

namespace tervian::lab {

// The template of that name ("crpVerdana_Report", "crpCourier_Report",
// "crpArial_Report"), one object for the run of the program; nullptr for another name.
std::shared_ptr<report::Report> resultTemplate(const QString& name);

// Lays the result out with or without each line's unit and reference range ("Report With
// Reference Value"): with them, a UNITS column beside the value and the range (the
// test master's limits, or its normal value) under NORMAL VALUE; without, the value
// and the line's remarks as ever. The same template serves every print, so each print
// sets it either way.
void showReferenceValues(report::Report& result, bool shown);

}  // namespace tervian::lab
