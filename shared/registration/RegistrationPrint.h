#pragma once

#include "platform/report/Report.h"

#include <QString>
#include <memory>

namespace tervian::registration {

// The print code of the registration in the print settings ("NEW REGISTRATION").
constexpr qint16 RegistrationPrintCode = 1;

// The SQL of the patient's whole name as the prints show it after the title: the first,
// middle and last names of the Gen_Patient row aliased `alias`, one blank between the
// parts there are (a missing middle name leaves no double blank).
QString patientNameSql(const QString& alias);

// Registers the named query behind the registration print: the patient given by
// "@Patientcode" with title, address, doctor, department and latest visit, the company
// given by "@companycode" and the father's or spouse's occupation as "@FatherOccupation".
void registerPatientDetailQuery();

// The registration print template carried in the program; made on first use (which
// also registers its query) and kept, so each print reuses it.
std::shared_ptr<report::Report> crpOPPatientDetail();

// The layout of the registration print in the report template format.
QString patientDetailTemplate();

}  // namespace tervian::registration
