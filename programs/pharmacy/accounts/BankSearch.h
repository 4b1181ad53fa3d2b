#pragma once

#include <QString>
#include <optional>

namespace tervian::pharma {

// A bank picked in the bank search.
struct PickedBank {
    QString name, accountNo;
    qint32 code = 0;
    qint32 ledgerCode = 0;  // 0: the bank has no ledger of its own
};

// The "Bank Search Wizard" over the banks whose name begins with the typed text (any
// case); nothing when it was closed without a pick.
std::optional<PickedBank> searchBank(const QString& typed);

}  // namespace tervian::pharma
