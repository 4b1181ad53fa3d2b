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

// True when the bank of the code is there under the name shown (trimmed, any case).
bool bankNamed(qint32 bankCode, const QString& name);
// The bank's own ledger; 0 when it has none (a cheque then goes to the accounts' bank ledger).
qint32 bankOwnLedger(qint32 bankCode);

}  // namespace tervian::pharma
