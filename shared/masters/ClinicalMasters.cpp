/*
 * Registers the list report queries and a factory for each of three forms under its window name.
 * No form is built here: a factory creates its form when it is called, with the parent it is
 * given.
 */
#include "shared/masters/ClinicalMasters.h"

#include "platform/ui/FormRegistry.h"
#include "shared/masters/reports/ClinicalListReports.h"
#include "shared/masters/frmDepartment.h"
#include "shared/masters/frmDiagnosis.h"
#include "shared/masters/frmDoctorDept.h"

namespace tervian::masters {

void registerClinicalMasters() {
    registerClinicalListQueries();
    ui::FormRegistry::add(QStringLiteral("frmDiagnosis"), [](QWidget* parent) { return new frmDiagnosis(parent); });
    ui::FormRegistry::add(QStringLiteral("frmDepartment"), [](QWidget* parent) { return new frmDepartment(parent); });
    ui::FormRegistry::add(QStringLiteral("frmDoctorDept"), [](QWidget* parent) { return new frmDoctorDept(parent); });
}

}  // namespace tervian::masters
