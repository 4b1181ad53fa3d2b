#pragma once

// The supplier payment through the print settings of print code 31: the named query of
// its rows, the template carried in the program, and the report run of a payment.

#include "platform/report/Report.h"
#include "runtime/ReportLogon.h"

#include <QString>
#include <memory>

namespace tervian::pharma {

inline constexpr qint16 PaymentPrintCode = 31;
inline const QString PaymentDocumentKind = QStringLiteral("PHARMA PAYMENT");

// Registers Sp_RptPharmaPaymenyDetails: the lines of one active payment (company, year,
// payment number, bound as values) in line order, each with the payment's, its bill's,
// its supplier's, its bank's and the pharmacy's columns.
void registerPaymentQuery();

// The payment report carried in the program, over Sp_RptPharmaPaymenyDetails.
std::shared_ptr<report::Report> crpPharmaPaymentDetails();

// The report run of the payment whose number stands in the payment number box; a text
// that is no number above 0 is refused with " Please select valid record".
runtime::ReportRun paymentReportRun(const QString& paymentNoText);

}  // namespace tervian::pharma
