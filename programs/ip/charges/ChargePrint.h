#pragma once

#include "platform/report/Report.h"

#include <QString>
#include <memory>

namespace tervian::ip {

// Print codes of the charge bill ("IP CHARGES ENTRY"), the advance receipt ("IP ADVANCE
// RECEIPT") and the running bill ("IP BILL STATUS").
constexpr qint16 IPReceiptPrintCode = 8;
constexpr qint16 IPChargesPrintCode = 9;
constexpr qint16 IPBillStatusPrintCode = 12;

// Registers the named queries behind the prints of an admission's bills and receipts:
// SP_RptIP_ChargesDetails (@Companycode, @IPNo, @Billno: one row per line of the bill),
// SP_RptIP_ReceiptDetails (@Companycode, @IPNo, @Recno: the receipt, read by the text
// print formats of the kind "IP Advanced Receipt" too), and for one admission
// (@Companycode, @IPNo): SP_RptIP_BillStatus (its documents, receipts first),
// SP_RptIP_ReceiptDetails_IPno, SP_RptIP_ChargesDetails_IPno and SP_RptIP_PhyDetails_IPno.
void registerIPPrintQueries();

// The templates carried in the program, made on first use and kept.
std::shared_ptr<report::Report> crpChargedetail();
std::shared_ptr<report::Report> crpIPReceiptDetails();
std::shared_ptr<report::Report> crpIPBillStatus();
std::shared_ptr<report::Report> crpIPReceiptDetails_IPno();
std::shared_ptr<report::Report> crpIPChargedetail_IPno();
std::shared_ptr<report::Report> crpIPPhyDetails();

}  // namespace tervian::ip
