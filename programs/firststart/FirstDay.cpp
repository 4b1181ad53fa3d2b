#include "programs/firststart/FirstDay.h"

#include "runtime/FirstStart.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "programs/firststart/SuiteCatalogue.h"
#include "shared/printing/DefaultPrintSettings.h"

namespace tervian::firststart {

void prepareDatabase() {
    runtime::ensureFirstYear();
    // The windows read for the catalogue number within the year.
    if (runtime::loginContext().YearCode == 0)
        runtime::Get_CurrentYear();
    runtime::ensureSettingsRow();
    runtime::seedPatientMasters();
    printing::ensureDefaultPrintSettings();
    writeSuiteCatalogue();
}

}  // namespace tervian::firststart
