#pragma once

#include "platform/report/Report.h"

#include <QString>
#include <memory>

namespace tervian::masters {

// Registers the named queries behind the list reports of the diagnosis, department,
// doctor department and doctor masters (each given "@companycode"; every row of the
// master, with the company's name for the heading).
void registerClinicalListQueries();

// The list report template of a clinical master carried in the program, by its template
// name ("crpDiagnosislistReport"); made on first use and kept, so each preview reuses it.
// Throws report::ReportError for a name the program does not carry.
std::shared_ptr<report::Report> clinicalListReport(const QString& templateName);

// The layout of a clinical master's list report in the report template format.
QString clinicalListTemplate(const QString& templateName);

}  // namespace tervian::masters
