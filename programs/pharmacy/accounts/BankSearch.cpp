#include "programs/pharmacy/accounts/BankSearch.h"

#include "runtime/LoginContext.h"
#include "shared/masters/BankSearch.h"

namespace tervian::pharma {

std::optional<PickedBank> searchBank(const QString& typed) {
    const std::optional<masters::BankSearchRow> row =
        masters::searchBankWizard(runtime::dbConn().dialect().startsWith(QStringLiteral("Bankname"), typed.trimmed()));
    if (!row)
        return std::nullopt;
    return PickedBank{row->name.trimmed(), row->accountNo.trimmed(), row->code.trimmed().toInt(),
                      row->ledgerCode.trimmed().toInt()};
}

}  // namespace tervian::pharma
