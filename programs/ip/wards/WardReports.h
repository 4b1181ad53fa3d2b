#pragma once

#include "platform/report/Report.h"

#include <QString>
#include <memory>

namespace tervian::ip {

// The print codes of the ward windows in the print settings.
constexpr qint16 AdmissionPrintCode = 7;
constexpr qint16 BedTransferPrintCode = 10;
constexpr qint16 BedStatusPrintCode = 11;
constexpr qint16 LabDetailsPrintCode = 28;

// Registers the named queries behind the admission sheet ("@Companycode", "@IPNo",
// "@FatherOccupation"), the transfers of a stay ("@Companycode", "@IPNo") and the bed
// status of every ward ("@companycode") and the laboratory tests of a stay ("@Companycode",
// "@IPNo").
void registerWardReportQueries();

// The templates carried in the program, each made on first use and kept.
std::shared_ptr<report::Report> crpIPAddmission();
std::shared_ptr<report::Report> crpIPBedTransfer();
std::shared_ptr<report::Report> crpIPBedStatusDetails();
std::shared_ptr<report::Report> crpIPLabDetails();

// The father's or spouse's occupation of a patient, as the patient prints show it;
// empty text when the patient has none.
QString fatherOccupationOf(qint32 patientCode);

}  // namespace tervian::ip
