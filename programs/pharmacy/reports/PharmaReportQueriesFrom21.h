#pragma once

#include "shared/reports/ReportStatement.h"

namespace tervian::pharma {

// The queries of the sales return, expiry, reorder, payables, non-moving drug and profit
// reports. Each reads the company "@Companycode" (every company for the empty value)
// and the filter of its report only.

// Keeps the rows of a statement part only with the detail flag "@Detail" ticked
// (withDetail) or only without it: a report lists its lines with detail and one row per
// document without.
void detailOnly(reports::ReportStatement& s, bool withDetail);

// How a sales return report chooses its returns.
enum class ReturnsBy {
    Day,     // returned between "@Fromdate" and "@Todate"
    Number,  // numbered from "@Fromno" to "@Tono"
};
// The returns with their lines with "@Detail" 1, one row per return without.
reports::ReportStatement salesReturns(ReturnsBy by);

// How the expired stock is grouped (and which name the letters choose).
enum class ExpiryBy { Supplier, Type };
// The batches on hand whose expiry day has come, by supplier or type of medicine named
// within "@StartLetter" and "@EndLetter".
reports::ReportStatement expiredStock(ExpiryBy by);

// The drugs at or below their reorder level, under each supplier that supplied a batch
// of them, suppliers named within the letters.
reports::ReportStatement reorderBySupplier();

// How the outstanding payables are chosen.
enum class PayablesBy {
    Day,       // purchases entered between "@Fromdate" and "@Todate"
    Supplier,  // purchases of suppliers named within the letters
};
// The credit purchases, direct and against an order, with something left to pay after
// their returns and payments.
reports::ReportStatement outstandingPayables(PayablesBy by);

// The drugs within the letters with stock on hand that no sales bill has ever taken.
reports::ReportStatement nonMovingDrugs();

// Each sales bill between "@Fromdate" and "@ToDate" with its sales, discount, cost at
// the batches' purchase rates and the profit left.
reports::ReportStatement profitByBill();

}  // namespace tervian::pharma
