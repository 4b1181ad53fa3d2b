#pragma once

#include "shared/reports/ReportStatement.h"

namespace tervian::pharma {

// The queries of the reports over the drugs' stock and what moved it: the sales movement
// of each drug or batch, its stock ledger and the total stock ledger of one day.

// How a sales movement report chooses and orders its drugs.
struct MovementChoice {
    bool slowFirst = false;  // drugs on hand, the least sold first; else drugs sold or returned, the most first
    bool letters = false;    // drug names within "@StartLetter" and "@EndLetter"
    bool typeCode = false;   // drugs of the type "@Typecode" (every type for the empty value)
    bool detail = false;     // one row per batch with "@Detail" 1, one per drug without
};

// Each drug's (or batch's) units sold and returned between "@Fromdate" and "@Todate", the
// value sold, and its stock on hand, for the company "@Companycode".
reports::ReportStatement salesMovement(const MovementChoice& choice);

// Every stock movement of the item "@Item" (every item for the empty value) in order of
// day, with the balance after each: the stock no document explains (opening stock)
// first, then purchases, sales returns and purchase returns, and sales, so the last
// balance is the stock on hand.
reports::ReportStatement stockLedger();

// Each drug's stock at the start and end of the day "@Fromdate", with the units received
// and issued that day, worked back from the stock on hand through the movements since.
reports::ReportStatement totalStockLedger();

}  // namespace tervian::pharma
