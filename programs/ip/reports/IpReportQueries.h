#pragma once

namespace tervian::ip {

// Registers the named queries of the in-patient reports: the admissions, service charge
// bills and advance receipts of a range (SP_RptIP_AdmissionList, SP_RptIP_ChargesList,
// SP_RptIP_ReceiptList), the services billed (SP_RptIP_Segmentation), the diagnoses
// (SP_Rpt_IPDiagwise), each day's collection (SP_RptIP_ConsolidatedCollectionReport) and
// the patients due back (SP_RptIP_Patient_NextConsulatingDates). Each takes its report's
// parameters by short name; dates are typed, both days of the range included; an empty
// value reads "every" company, code or shift, and shift 4 is every shift.
void registerIPReportQueries();

}  // namespace tervian::ip
