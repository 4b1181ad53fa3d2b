#pragma once

#include "platform/report/Report.h"

#include <memory>

namespace tervian::report::builtin {

// The named query of the state list: every state but the code-0 row, by name, with
// the name of the company given by "@companycode" (empty for no company).
void registerStateListQuery();

// The state list template carried in the program: made on first use (which also
// registers its query) and kept until the program ends, so each run reuses it.
std::shared_ptr<Report> crpStatelistReport();

// The layout of the state list, in the report template format.
QString stateListTemplate();

}  // namespace tervian::report::builtin
