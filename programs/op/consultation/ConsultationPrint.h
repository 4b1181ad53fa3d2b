#pragma once

#include "platform/report/Report.h"

#include <memory>

namespace tervian::op {

// The named queries of the consultation documents, registered at start-up.
void registerConsultationQueries();

// The diagnosis entry's template carried in the program: one line per diagnosis.
std::shared_ptr<report::Report> crpOPDiagnosisdetail();

}  // namespace tervian::op
