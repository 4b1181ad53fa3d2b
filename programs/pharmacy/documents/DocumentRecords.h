#pragma once

// What the records code of every pharmacy document shares: the user text it stores, its
// refusals, the shares in per cent of its amounts, and the upkeep of the voucher a
// document posts.

#include "platform/db/Money.h"
#include "runtime/Vouchers.h"

#include <QString>
#include <vector>

namespace tervian::pharma {

// The user a document stores as its creator or modifier: the login's created-by text,
// else the user's code.
QString documentCreator();

// Refuses the document with the text its form tells (a db::SaveRefused: the save rolls
// back whole and the window tells the text).
[[noreturn]] void refuseDocument(const QString& text);

// A share in per cent (hundredths of one) of an amount, exactly, to the paisa a half away
// from zero as the counter bill has always printed it (a line's VAT, a percentage
// discount); beyond the range it reads as just past it, which the document's checks refuse.
db::Money percentOf(db::Money amount, db::Money rate);
// The tax of a line: its amount times the rate in per cent (percentOf).
db::Money vatOf(db::Money amount, db::Money rate);

// A changed document's voucher: its narration and amount rewritten by the user today,
// its lines posted again. Like Delete_DocumentVoucher it takes the voucher table first
// (runtime::lockVoucherTable): call it as the save's last work, after every other lock
// and change, with nothing after it but the document's own rows.
void Update_DocumentVoucher(qint16 companyCode, qint16 yearCode, qint32 vchNo, const QString& narration,
                            db::Money amount, const std::vector<runtime::VoucherLine>& lines);

// Removes a deleted document's voucher with its lines; nothing for a voucher number of 0.
void Delete_DocumentVoucher(qint16 companyCode, qint16 yearCode, qint32 vchNo);

}  // namespace tervian::pharma
