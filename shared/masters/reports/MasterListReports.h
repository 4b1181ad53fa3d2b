#pragma once

#include "platform/report/Report.h"

#include <QString>
#include <memory>

namespace tervian::masters {

// Registers the named queries behind the list reports of the patient masters (each
// given "@companycode"; the rows carry the company's name beside the master's rows).
void registerMasterListQueries();

// The list report template of a master carried in the program, by its template name
// ("crpCitylistReport"); made on first use and kept, so each preview reuses it.
// Throws report::ReportError for a name the program does not carry.
std::shared_ptr<report::Report> masterListReport(const QString& templateName);

// The layout of a master's list report in the report template format.
QString masterListTemplate(const QString& templateName);

}  // namespace tervian::masters
