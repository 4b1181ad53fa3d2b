/*
 * Keeps the registration mode switches in the shared program state and hooks the registration form
 * and its print query into their registries.
 */
#include "shared/registration/Registration.h"

#include "platform/ui/FormRegistry.h"
#include "runtime/ProgramShell.h"
#include "shared/registration/FrmRegistration.h"
#include "shared/registration/RegistrationPrint.h"

namespace tervian::registration {

bool& IsInsuranceRegistration() { return runtime::programState().IsInsuranceRegistration; }
bool& IsFollowUpRegistration() { return runtime::programState().IsFollowUpRegistration; }
bool& IsShortRegistration() { return runtime::programState().IsShortRegistration; }

void setRegistrationMode(bool insurance, bool followUp, bool shortRegistration) {
    // Overwriting all three leaves no switch over from an earlier opening.
    IsInsuranceRegistration() = insurance;
    IsFollowUpRegistration() = followUp;
    IsShortRegistration() = shortRegistration;
}

void registerRegistrationForms() {
    registerPatientDetailQuery();
    // Registers a factory: each call builds a new form under the given parent.
    ui::FormRegistry::add(FrmRegistration::FormName, [](QWidget* parent) { return new FrmRegistration(parent); });
}

}  // namespace tervian::registration
