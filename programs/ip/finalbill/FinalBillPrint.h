#pragma once

#include "platform/report/Report.h"

#include <memory>

namespace tervian::ip {

// Print codes of the final bill ("IP FINAL BILL"), its collection ("IP FINAL BILL
// COLLECTION") and a due collection entry ("IP DUE ENTRY").
constexpr qint16 IPFinalBillPrintCode = 13;
constexpr qint16 IPFinalBillCollectionPrintCode = 14;
constexpr qint16 IPDueEntryPrintCode = 15;

// Registers the named queries of the final bill's prints, one row per saved line:
// SP_RptIP_FinalBill and SP_RptIP_FinalBillDetails (@Companycode, @IPNo, @Billno; the
// second read by the text print formats of the kind "IP FinalBill Collection" too), and
// SP_RptIP_DueBillingdetail (@Companycode, @Yearcode, @Entryno: the entry, also for the
// text print formats of the kind "IP Receipt").
void registerFinalBillPrintQueries();

// The templates carried in the program, made on first use and kept.
std::shared_ptr<report::Report> crpIPFinalBill();
std::shared_ptr<report::Report> crpIPFinalBillDetails();
std::shared_ptr<report::Report> crpIPDueBillingdetail();

}  // namespace tervian::ip
