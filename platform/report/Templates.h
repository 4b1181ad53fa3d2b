#pragma once

#include "platform/report/Report.h"

#include <QString>
#include <memory>

// The built-in report templates (Name.tvr) and the parts they share (Name.tvp) are files
// kept beside their area and compiled in as resources under ":/templates/". A file of the
// same name in the program's Reports folder takes the place of the built-in one, so a
// hospital changes a print without a build.
namespace tervian::report {

// The program's Reports folder; the runtime gives it at start-up. Empty: built-in files only.
void setReportsFolder(const QString& folder);
QString reportsFolder();

// The text of a template or part file by its file name: the Reports folder's copy, else
// the built-in one. Throws ReportError when neither exists or it cannot be read.
QString templateFileText(const QString& fileName);
QString partText(const QString& name);

// The built-in template of that name (OPBill: OPBill.tvr), its parts read in.
ReportDefinition builtinTemplate(const QString& name);
std::shared_ptr<Report> builtinReport(const QString& name);

}  // namespace tervian::report
