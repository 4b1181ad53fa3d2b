#pragma once

#include "platform/report/Report.h"
#include "runtime/ReportLogon.h"

#include <QString>
#include <memory>

namespace tervian::ip {

// One clinical document of the in-patient program as its print routine knows it.
struct ClinicalDocument {
    qint16 printCode;
    QString formName;
    QString caption;
    QString procedure;     // the named query of its report
    QString blankMessage;  // told when no stay is on the form
    std::function<std::shared_ptr<report::Report>()> builtin;  // its template in the program
};

// The member table: the discharge summary (16), case sheet (17), final diagnosis (18) and
// medical certificate (19). Every other rule of their printing is shared.
const ClinicalDocument& clinicalDocument(qint16 printCode);

// The report run of a clinical document with the parameters its form fills.
runtime::ReportRun clinicalReportRun(qint16 printCode, QList<runtime::ReportParameter> parameters);

// The parameters of the case sheet, final diagnosis and certificate: the login's
// company, the entry's year and number.
QList<runtime::ReportParameter> entryReportParameters(const QVariant& yearCode, const QVariant& entryNo);

// The discharge summary's template carried in the program: the stay's heading and one
// block per line, its description printed with its formatting.
std::shared_ptr<report::Report> CrpIPDischargeSummary();

// The templates of the case sheet, the final diagnosis and the medical certificate:
// the entry's heading (a case sheet's notes too) and one row per diagnosis; the
// certificate's wording printed with its formatting.
std::shared_ptr<report::Report> crpIPCasesheetdetail();
std::shared_ptr<report::Report> crpIPDiagnosisdetail();
std::shared_ptr<report::Report> crpIPMedicalCertificate();

// The named queries of the clinical documents, registered at start-up.
void registerClinicalQueries();

}  // namespace tervian::ip
