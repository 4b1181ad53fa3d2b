/*
 * Finds and checks pharmacy banks through the shared bank search and two direct queries on
 * Phma_Bank, turning text and nullable columns into plain values.
 */
#include "programs/pharmacy/accounts/BankSearch.h"

#include "runtime/LoginContext.h"
#include "shared/masters/BankSearch.h"

#include <QSqlQuery>

namespace tervian::pharma {

std::optional<PickedBank> searchBank(const QString& typed) {
    const std::optional<masters::BankSearchRow> row =
        masters::searchBankWizard(runtime::dbConn().dialect().startsWith(QStringLiteral("Bankname"), typed.trimmed()));
    if (!row)
        return std::nullopt;
    // The codes arrive as text; an empty or non-numeric one becomes 0, which for the ledger means
    // the bank has none of its own.
    return PickedBank{row->name.trimmed(), row->accountNo.trimmed(), row->code.trimmed().toInt(),
                      row->ledgerCode.trimmed().toInt()};
}

bool bankNamed(qint32 bankCode, const QString& name) {
    db::Database& db = runtime::dbConn();
    return db
        .exec(QStringLiteral("SELECT 1 FROM Phma_Bank WHERE Bankcode = ? AND ")
                  + db.dialect().equalsIgnoringCase(QStringLiteral("Bankname")),
              {bankCode, name.trimmed()})
        .next();
}

// A NULL ledger column reads as 0.
qint32 bankOwnLedger(qint32 bankCode) {
    return runtime::dbConn().scalar(QStringLiteral("SELECT Ledgercode FROM Phma_Bank WHERE Bankcode = ?"), {bankCode}).toInt();
}

}  // namespace tervian::pharma
