/*
 * Ties suppliers and banks to their accounts in Acc_Ledger through the Ledgercode in each master
 * row. Saving a master renames the account its row names, or opens one and writes its code back
 * when the row has none. A separate pass opens accounts for suppliers still without one, each in
 * its own transaction. Ledgercode 0 and NULL both mean that no account exists yet.
 */
#include "programs/pharmacy/masters/AccountMasterRecords.h"

#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/Vouchers.h"

#include <QList>
#include <QSqlQuery>

namespace tervian::pharma {

using runtime::textOf;

// The separators stay even when a part is empty, so each part keeps its place: with just a phone
// number the text is " , 123 ,  , ".
QString supplierLedgerRemarks(const QString& contact, const QString& phone, const QString& mobile,
                              const QString& email) {
    const QString separator = QStringLiteral(" , ");
    return contact + separator + phone + separator + mobile + separator + email;
}

void openMissingSupplierLedgers() {
    db::Database& db = runtime::dbConn();
    // The codes are collected before any account is opened, so the list is not being read while
    // the loop updates the same table.
    QList<qint32> codes;
    QSqlQuery without = db.exec(QStringLiteral("SELECT Suppliercode FROM Phma_Supplier "
                                               "WHERE Ledgercode = 0 OR Ledgercode IS NULL ORDER BY Suppliercode"));
    while (without.next())
        codes << without.value(0).toInt();
    for (const qint32 code : codes) {
        // One transaction per supplier keeps the new account and the code in the supplier's row
        // together, and a failure later in the list leaves the earlier suppliers done.
        db::Transaction unit(db);
        unit.lockTable(QStringLiteral("Phma_Supplier"));
        // Asks again under the table lock whether the account is missing, because the list was
        // read without one; otherwise two desks could each open an account for the same supplier.
        QSqlQuery row = db.exec(QStringLiteral("SELECT Suppliername, Contactperson, Phoneno1, Mobileno, Email "
                                               "FROM Phma_Supplier WHERE Suppliercode = ? "
                                               "AND (Ledgercode = 0 OR Ledgercode IS NULL)"),
                                {code});
        if (!row.next())
            continue;  // another desk opened its account meanwhile, or it is gone
        const qint32 ledger = runtime::Create_Ledger(
            textOf(row.value(0)),
            supplierLedgerRemarks(textOf(row.value(1)), textOf(row.value(2)), textOf(row.value(3)), textOf(row.value(4))),
            SupplierLedgerGroup, runtime::Credit, db::Money());
        db.exec(QStringLiteral("UPDATE Phma_Supplier SET Ledgercode = ? WHERE Suppliercode = ?"), {ledger, code});
        unit.commit();
    }
}

namespace {

// A master row's own account: the one the stored row names, renamed with the row; opened
// in the group (its code returned, and written to the row) when the row has none yet.
qint32 keepOwnLedger(const QString& table, const QString& keyColumn, qint32 code, const QString& name,
                     const QString& remarks, qint32 group, const QString& openingType) {
    // The table and column names go into the SQL text because names cannot be bound as values;
    // they must stay fixed literals from the callers below. No transaction is opened here, so the
    // caller's has to keep the new account and the row's code together.
    db::Database& db = runtime::dbConn();
    const qint32 ledger =
        db.scalar(QStringLiteral("SELECT Ledgercode FROM %1 WHERE %2 = ?").arg(table, keyColumn), {code}).toInt();
    if (ledger > 0) {
        db.exec(QStringLiteral("UPDATE Acc_Ledger SET Ledgername = ?, Remarks = ? WHERE Ledgercode = ?"),
                {name, remarks, ledger});
        // 0 tells the caller that no account was opened, not that the row has none.
        return 0;
    }
    const qint32 opened = runtime::Create_Ledger(name, remarks, group, openingType, db::Money());
    // Without this the next save would find no code in the row and open a second account.
    db.exec(QStringLiteral("UPDATE %1 SET Ledgercode = ? WHERE %2 = ?").arg(table, keyColumn), {opened, code});
    return opened;
}

}  // namespace

// The name and remarks come from the caller, so they need not be in the supplier's row yet, but
// the row itself must exist to receive the code.
qint32 keepSupplierLedger(qint32 supplierCode, const QString& name, const QString& remarks) {
    return keepOwnLedger(QStringLiteral("Phma_Supplier"), QStringLiteral("Suppliercode"), supplierCode, name, remarks,
                         SupplierLedgerGroup, runtime::Credit);
}

// Unlike the supplier's, the name and remarks are read back from the stored row, so the bank has
// to be saved before this is called. The account number serves as the remarks.
qint32 keepBankLedger(qint32 bankCode) {
    QSqlQuery bank = runtime::dbConn().exec(
        QStringLiteral("SELECT Bankname, Accountnumber FROM Phma_Bank WHERE Bankcode = ?"), {bankCode});
    // A bank that is not found also gives 0, the same answer as for one whose account was just
    // renamed.
    if (!bank.next())
        return 0;
    return keepOwnLedger(QStringLiteral("Phma_Bank"), QStringLiteral("Bankcode"), bankCode, textOf(bank.value(0)),
                         textOf(bank.value(1)), BankLedgerGroup, runtime::Debit);
}

// Stamps the bank with the shift of the current login, replacing the one stored before.
void keepBankShift(qint32 bankCode) {
    runtime::dbConn().exec(QStringLiteral("UPDATE Phma_Bank SET shift = ? WHERE Bankcode = ?"),
                           {runtime::loginContext().ShiftCode, bankCode});
}

}  // namespace tervian::pharma
