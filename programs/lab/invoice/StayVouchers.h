#pragma once

// What the laboratory's documents on an in-patient's stay post to the stay's ledger
// (shared/accounts/StayAccount.h holds the whole table): an invoice charges the stay its
// net less what the counter took, which is cash, and the laboratory's income ledger earns
// the net; a due receipt moves what it received (cash) and its concession (taken off the
// laboratory's income) off the stay. An invoice of no stay posts nothing.

#include "platform/db/Money.h"
#include "runtime/Vouchers.h"

#include <QString>
#include <vector>

namespace tervian::lab {

// The laboratory's income ledger: its invoices' nets less their due concessions.
constexpr qint32 LabIncomeLedger = 15;

std::vector<runtime::VoucherLine> invoiceVoucherLines(qint32 stayLedger, db::Money net, db::Money received);
std::vector<runtime::VoucherLine> dueReceiptVoucherLines(qint32 stayLedger, db::Money received, db::Money concession);

QString invoiceNarration(qint32 invoiceNo, const QString& ipNo);
QString dueReceiptNarration(qint32 entryNo, qint32 invoiceNo, const QString& ipNo);

// Inside a save, once the stay was met (refuseBilledStay): the ledger of the stay an
// invoice of the patient type and IP number posts to; 0 for an invoice of no stay. A stay
// without a ledger is refused (accounts::StayAccounts::NoLedger): nothing could hold what
// the stay owes the laboratory.
qint32 stayLedgerOf(const QString& patientType, const QString& ipNo);

// Inside a save that changed what a stored invoice received outside its own window (an
// outside laboratory's payment, or its removal), as the save's last work: an invoice of a
// stay posts its voucher again on its figures as they now stand (one saved before the
// stays' vouchers has none and gains none: the final bill's journal carries what it leaves
// owed); a stay finally billed refuses the change (accounts::StayAccounts::FinalBillMade).
// Nothing for an invoice of no stay.
void repostInvoiceOfStay(qint16 invoiceYear, qint32 invoiceNo);

// A changed document's voucher of the company and year given, as its save's last work:
// the header's narration and amount rewritten, its lines posted again.
void repostStayVoucher(qint16 companyCode, qint16 yearCode, qint32 vchNo, const QString& narration,
                       db::Money amount, const std::vector<runtime::VoucherLine>& lines);
// A removed document's voucher with its lines, as its save's last work; nothing for 0.
void removeStayVoucher(qint16 companyCode, qint16 yearCode, qint32 vchNo);

}  // namespace tervian::lab
