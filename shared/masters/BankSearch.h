#pragma once

#include "platform/db/Dialect.h"

#include <QString>
#include <optional>

namespace tervian::masters {

// The bank picked in the bank search, its values as the search shows them.
struct BankSearchRow {
    QString name, accountNo, code, ledgerCode;
};

// The "Bank Search Wizard" over the banks of Phma_Bank that meet named (a bound
// condition on Bankname); nothing when it was closed without a pick.
std::optional<BankSearchRow> searchBankWizard(const db::Condition& named);

}  // namespace tervian::masters
