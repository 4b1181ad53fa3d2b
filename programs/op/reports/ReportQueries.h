#pragma once

namespace tervian::op {

// Registers the named queries of the out-patient reports, one per report the report form
// runs. Each takes the parameters its report is given, by short name; an empty value
// reads "every": every company, code or shift (shift 4 is every shift too).
void registerOPReportQueries();

}  // namespace tervian::op
