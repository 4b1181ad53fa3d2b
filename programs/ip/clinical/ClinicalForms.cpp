/*
 * Enters the clinical windows in the form registry by name, each with a function that builds the
 * window on the parent it is handed, so none is constructed until its function is called.
 */
#include "programs/ip/clinical/ClinicalForms.h"

#include "platform/ui/FormRegistry.h"
#include "programs/ip/clinical/frmIPCasesheet.h"
#include "programs/ip/clinical/frmIPDiagnosis.h"
#include "programs/ip/clinical/frmMedicalCertificate.h"

namespace tervian::ip {

void registerClinicalForms() {
    ui::FormRegistry::add(QStringLiteral("frmIPCasesheet"), [](QWidget* parent) { return new frmIPCasesheet(parent); });
    ui::FormRegistry::add(QStringLiteral("frmIPDiagnosis"), [](QWidget* parent) { return new frmIPDiagnosis(parent); });
    ui::FormRegistry::add(QStringLiteral("frmMedicalCertificate"),
                          [](QWidget* parent) { return new frmMedicalCertificate(parent); });
}

}  // namespace tervian::ip
