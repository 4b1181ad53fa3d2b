/*
 * Puts the window factories of the patient masters into the form registry and registers the
 * queries of their list reports, so that one call readies both.
 */
#include "shared/masters/MasterForm.h"
#include "shared/masters/frmArea.h"
#include "shared/masters/frmBloodGroup.h"
#include "shared/masters/frmCity.h"
#include "shared/masters/frmOccupation.h"
#include "shared/masters/frmState.h"
#include "shared/masters/frmTitle.h"

#include "platform/ui/FormRegistry.h"
#include "shared/masters/reports/MasterListReports.h"

namespace tervian::masters {

void registerPatientMasters() {
    registerMasterListQueries();
    // The registry keeps a factory under each name, not a window: a window is built when its
    // factory is run, and belongs to the parent passed then.
    ui::FormRegistry::add(QStringLiteral("frmTitle"), [](QWidget* parent) { return new frmTitle(parent); });
    ui::FormRegistry::add(QStringLiteral("frmState"), [](QWidget* parent) { return new frmState(parent); });
    ui::FormRegistry::add(QStringLiteral("frmCity"), [](QWidget* parent) { return new frmCity(parent); });
    ui::FormRegistry::add(QStringLiteral("frmArea"), [](QWidget* parent) { return new frmArea(parent); });
    ui::FormRegistry::add(QStringLiteral("frmOccupation"), [](QWidget* parent) { return new frmOccupation(parent); });
    ui::FormRegistry::add(QStringLiteral("frmBloodGroup"), [](QWidget* parent) { return new frmBloodGroup(parent); });
}

}  // namespace tervian::masters
