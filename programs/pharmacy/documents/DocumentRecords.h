#pragma once

// What the records code of every pharmacy document shares: the user text it stores, its
// refusals, and the upkeep of the voucher a document posts.

#include "platform/db/Money.h"
#include "runtime/Vouchers.h"

#include <QString>
#include <vector>

namespace tervian::pharma {

// The user a document stores as its creator or modifier: the login's created-by text,
// else the user's code.
QString documentCreator();

// Refuses the document with the text its form tells (an AppError of InvalidCall).
[[noreturn]] void refuseDocument(const QString& text);

// A changed document's voucher: its narration and amount rewritten by the user today,
// its lines posted again. Like Delete_DocumentVoucher it takes the voucher table first
// (runtime::lockVoucherTable): call it as the save's last work, after every other lock
// and change, with nothing after it but the document's own rows.
void Update_DocumentVoucher(qint16 companyCode, qint16 yearCode, qint32 vchNo, const QString& narration,
                            db::Money amount, const std::vector<runtime::VoucherLine>& lines);

// Removes a deleted document's voucher with its lines; nothing for a voucher number of 0.
void Delete_DocumentVoucher(qint16 companyCode, qint16 yearCode, qint32 vchNo);

}  // namespace tervian::pharma
