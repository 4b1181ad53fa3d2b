#pragma once

#include "platform/report/Report.h"

#include <memory>

namespace tervian::op {

// The named queries of the consultation documents, registered at start-up.
void registerConsultationQueries();

// The diagnosis entry's template carried in the program: one line per diagnosis.
std::shared_ptr<report::Report> crpOPDiagnosisdetail();
// The case sheet's: vitals, the three texts and its diagnoses.
std::shared_ptr<report::Report> crpOPCasesheetdetail();
// The prescription's: one line per drug.
std::shared_ptr<report::Report> crpOPPrescription();
// The prescription profile's: one line per drug of the profile.
std::shared_ptr<report::Report> crpOPPrescriptionProfile();

}  // namespace tervian::op
