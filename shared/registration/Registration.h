#pragma once

// Patient registration: the registration form with its modes, and the switches the
// opening main window sets just before it shows the form.

namespace tervian::registration {

// The program-wide mode switches, False when the program starts. The out-patient and
// insurance main windows set them, the registration form only reads them. They are
// the registration switches of the program state (runtime/ProgramShell.h), so the
// main windows and the form share one set.
bool& IsInsuranceRegistration();
bool& IsFollowUpRegistration();
bool& IsShortRegistration();

// Sets all three at once, as an opener does.
void setRegistrationMode(bool insurance, bool followUp, bool shortRegistration);

// Adds FrmRegistration to the form registry, and the named query of its print.
void registerRegistrationForms();

}  // namespace tervian::registration
