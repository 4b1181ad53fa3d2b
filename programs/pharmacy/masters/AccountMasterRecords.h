#pragma once

#include <QString>

namespace tervian::pharma {

// The account group of the suppliers' accounts.
constexpr qint32 SupplierLedgerGroup = 26;
// The account group of the banks' accounts, the first of the two bank groups whose first
// ledger takes the card and cheque payments of the bills and receipts.
constexpr qint32 BankLedgerGroup = 1;

// A supplier account's remarks: contact person, phone 1, mobile and e-mail, always with
// their three separators.
QString supplierLedgerRemarks(const QString& contact, const QString& phone, const QString& mobile,
                              const QString& email);

// Gives every supplier without an account one, each in its own transaction that reads the
// supplier again under the table's lock, so two desks opening the master at once open one
// account per supplier.
void openMissingSupplierLedgers();

// Inside the supplier's save transaction: a supplier still without an account gets one
// (its code returned), one with an account has it renamed (0 returned). The account is
// the one the stored row names.
qint32 keepSupplierLedger(qint32 supplierCode, const QString& name, const QString& remarks);

// Inside the bank's save transaction, after its row: a bank still without an account gets
// one in the bank group, named after the bank with its account number as remarks (its
// code returned); one with an account has it renamed (0 returned). Without it no card or
// cheque payment of the suite could reach a bank: no other window opens a bank ledger.
qint32 keepBankLedger(qint32 bankCode);

// Inside a new bank's insert transaction: the bank keeps the shift it was created in.
void keepBankShift(qint32 bankCode);

}  // namespace tervian::pharma
