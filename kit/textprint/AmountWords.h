#pragma once

#include "platform/db/Money.h"

#include <QString>

namespace tervian::textprint {

// An amount in words, Indian style, as the bills and receipts print it: "Rupees One
// Thousand Two Hundred  Only", the paise after the rupees ("... Only and Fifty Paise  ");
// empty for nothing or less.
QString amountInWords(db::Money amount);

}  // namespace tervian::textprint
