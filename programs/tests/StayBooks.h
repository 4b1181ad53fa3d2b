#pragma once

// A stay's books worked out again from its documents and compared with its ledger: the
// stay's ledger holds what its final bill shows (before the bill, what the bill would show
// gathered now without its bed days, which only the bill's journal posts); once billed the
// bill's balance; once collected what stays due on it. Every voucher posting to the stay's
// ledger is one document's and carries that document's figures, and the in-patient charges
// ledger holds the charge bills and the final bills' journals. Amounts are added up here
// row by row in paise, never by the database (SQLite sums decimals as floating point), so
// no paisa goes unseen. The walk over a stay's life runs it after every step.

#include "programs/ip/billstatus/ChargeGathering.h"
#include "programs/ip/finalbill/FinalBillRecords.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "shared/accounts/StayAccount.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <map>
#include <set>

namespace tervian::testing::stay {

using db::Money;

constexpr qint32 ChargesLedger = 14, SalesLedger = 37, CashLedger = 8, DiscountLedger = 11, LabLedger = 15;

// A voucher's postings: debit less credit by ledger, the ledgers it leaves at 0 left out.
using Postings = std::map<qint32, Money>;

inline Postings postingsOf(db::Database& db, qint32 vchNo, qint16 year) {
    Postings out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT Ledgercode, Debit, Credit FROM Acc_Voucherdtl WHERE Vchno = ? AND "
                                         "Yearcode = ?"),
                          {vchNo, year});
    while (q.next())
        out[q.value(0).toInt()] += Money::fromVariant(q.value(1)) - Money::fromVariant(q.value(2));
    for (auto it = out.begin(); it != out.end();)
        it = it->second.isZero() ? out.erase(it) : std::next(it);
    return out;
}

inline Postings without0(Postings p) {
    for (auto it = p.begin(); it != p.end();)
        it = it->second.isZero() ? p.erase(it) : std::next(it);
    return p;
}

inline QString text(const Postings& p) {
    QStringList parts;
    for (const auto& [ledger, amount] : p)
        parts << QStringLiteral("%1 %2").arg(ledger).arg(amount.toString());
    return parts.join(QStringLiteral(", "));
}

// A ledger's debits less its credits over every year, added up in paise.
inline Money ledgerBalance(db::Database& db, qint32 ledger) {
    Money balance;
    QSqlQuery q = db.exec(QStringLiteral("SELECT Debit, Credit FROM Acc_Voucherdtl WHERE Ledgercode = ?"), {ledger});
    while (q.next())
        balance += Money::fromVariant(q.value(0)) - Money::fromVariant(q.value(1));
    return balance;
}

// What does not hold for the stay, one line each; empty when its books are right.
inline QStringList problems(db::Database& db, const QString& ipNo, qint32 ledger, qint16 year) {
    const auto m = [](const QVariant& v) { return Money::fromVariant(v); };
    QStringList out;
    std::set<qint32> named;  // the vouchers of the stay's documents
    const auto expect = [&](const QString& what, qint32 vchNo, const Postings& wanted) {
        named.insert(vchNo);
        const Postings posted = vchNo > 0 ? postingsOf(db, vchNo, year) : Postings{};
        if (posted != without0(wanted))
            out << QStringLiteral("%1: its voucher %2 posts {%3}, its figures say {%4}")
                       .arg(what)
                       .arg(vchNo)
                       .arg(text(posted), text(without0(wanted)));
    };

    // Charge bills: the stay debited, the charges ledger credited, their lines' total.
    Money charges;
    QSqlQuery q = db.exec(QStringLiteral("SELECT h.Billno, h.TotalAmt, h.Vchno, h.Yearcode FROM IP_Charges h WHERE "
                                         "h.IPno = ? AND h.Activeflag = 1"),
                          {ipNo});
    while (q.next()) {
        const Money total = m(q.value(1));
        Money lines;
        QSqlQuery l = db.exec(QStringLiteral("SELECT LineAmount FROM IP_Chargesdtl WHERE Billno = ? AND Yearcode = ?"),
                              {q.value(0), q.value(3)});
        while (l.next())
            lines += m(l.value(0));
        if (total != lines)
            out << QStringLiteral("charge bill %1 of %2, its lines %3")
                       .arg(q.value(0).toInt())
                       .arg(total.toString(), lines.toString());
        expect(QStringLiteral("charge bill %1").arg(q.value(0).toInt()), q.value(2).toInt(),
               {{ledger, total}, {ChargesLedger, -total}});
        charges += total;
    }
    // Advance receipts: the stay credited with the amount.
    q = db.exec(QStringLiteral("SELECT ReceiptNo, Amount, Vchno FROM IP_Receipt WHERE IPno = ? AND Activeflag = 1"),
                {ipNo});
    while (q.next()) {
        const qint32 vchNo = q.value(2).toInt();
        Postings wanted{{ledger, -m(q.value(1))}};
        for (const auto& [l, a] : postingsOf(db, vchNo, year))
            if (l != ledger)
                wanted[l] = a;  // cash or the bank, which the receipt's own tests check
        if (wanted.size() != 2 || wanted.begin()->second + std::next(wanted.begin())->second != Money())
            out << QStringLiteral("receipt %1 does not move its amount from the stay").arg(q.value(0).toInt());
        expect(QStringLiteral("receipt %1").arg(q.value(0).toInt()), vchNo, wanted);
    }
    // Pharmacy bills of the stay: the stay charged the net less the counter's money, which is
    // cash; the sales ledger earns the net and the discount.
    struct Sale {
        Money net, counter, dueReceived, returned, refunded;
    };
    std::map<qint32, Sale> sales;
    q = db.exec(QStringLiteral("SELECT SalesCode, NetAmt, AmountReceived, DueReceived, DicountAmount, Vchno FROM "
                               "Phtr_Sales WHERE Patienttype = 'IP' AND IPno = ? AND Active = 1"),
                {ipNo});
    while (q.next()) {
        const Money net = m(q.value(1)), counter = m(q.value(2)), discount = m(q.value(4));
        sales[q.value(0).toInt()] = {net, counter, m(q.value(3)), {}, {}};
        expect(QStringLiteral("pharmacy bill %1").arg(q.value(0).toInt()), q.value(5).toInt(),
               {{ledger, net - counter}, {CashLedger, counter}, {DiscountLedger, discount}, {SalesLedger, -(net + discount)}});
    }
    // Their returns: the sales ledger debited, the stay credited with what each took off.
    q = db.exec(QStringLiteral("SELECT r.Returnno, r.Salescode, r.Returnvalue, r.Refundvalue, r.Vchno FROM "
                               "Phtr_SalesReturnMaster r JOIN Phtr_Sales s ON s.SalesCode = r.Salescode AND s.Yearcode = "
                               "r.SalesRefYearCode AND s.Companycode = r.Companycode WHERE s.Patienttype = 'IP' AND "
                               "s.IPno = ? AND s.Active = 1 AND r.Activeflag = 1"),
                {ipNo});
    while (q.next()) {
        const qint32 vchNo = q.value(4).toInt();
        const Money value = m(q.value(2)), refund = m(q.value(3));
        sales[q.value(1).toInt()].returned += value;
        sales[q.value(1).toInt()].refunded += refund;
        const Postings posted = vchNo > 0 ? postingsOf(db, vchNo, year) : Postings{};
        const Money taken = posted.count(SalesLedger) ? posted.at(SalesLedger) : Money();
        if (taken < refund || taken > value)
            out << QStringLiteral("return %1 of %2 paid back %3 and took %4 off the stay")
                       .arg(q.value(0).toInt())
                       .arg(value.toString(), refund.toString(), taken.toString());
        expect(QStringLiteral("return %1").arg(q.value(0).toInt()), vchNo, {{SalesLedger, taken}, {ledger, -taken}});
    }
    // Customer receipts on them: the stay credited with their amounts on its bills.
    struct Receipt {
        qint32 vchNo = 0;
        Money onStay, whole;
        bool ofStay = false;
    };
    std::map<qint32, Receipt> receipts;
    q = db.exec(QStringLiteral("SELECT h.Receiptno, h.Vchno, d.AmountReceived, CASE WHEN s.Patienttype = 'IP' AND "
                               "s.IPno = ? THEN 1 ELSE 0 END FROM Phtr_ReceiptMaster h JOIN Phtr_ReceiptDetail d ON "
                               "d.Companycode = h.Companycode AND d.Yearcode = h.Yearcode AND d.Receiptno = h.Receiptno "
                               "JOIN Phtr_Sales s ON s.SalesCode = d.Salescode AND s.Yearcode = d.SalesRefYearCode AND "
                               "s.Companycode = d.Companycode WHERE h.Activeflag = 1"),
                {ipNo});
    while (q.next()) {
        Receipt& r = receipts[q.value(0).toInt()];
        r.vchNo = q.value(1).toInt();
        r.whole += m(q.value(2));
        if (q.value(3).toInt() == 1) {
            r.onStay += m(q.value(2));
            r.ofStay = true;
        }
    }
    for (const auto& [receiptNo, r] : receipts) {
        if (!r.ofStay)
            continue;
        const Postings posted = postingsOf(db, r.vchNo, year);
        Postings wanted = posted;
        wanted[ledger] = -r.onStay;
        if (!posted.count(CashLedger) || posted.at(CashLedger) != r.whole)
            wanted[CashLedger] = r.whole;
        expect(QStringLiteral("pharmacy receipt %1").arg(receiptNo), r.vchNo, wanted);
    }
    // Laboratory invoices of the stay: the stay charged the net less what the counter took,
    // which is cash; the laboratory's income earns the net (before its due receipts).
    q = db.exec(QStringLiteral("SELECT InvoiceNo, Netamount, dueconcession, Rcvdamount, Vchno FROM LABInvoice WHERE "
                               "Patienttype = 'IP' AND Ipno = ? AND Activeflag = 1"),
                {ipNo});
    // One saved before the laboratory posted vouchers has none, nor have its due receipts:
    // the final bill's journal carries what it leaves owed.
    std::set<qint32> unposted;
    while (q.next()) {
        const Money net = m(q.value(1)) + m(q.value(2)), counter = m(q.value(3));
        if (q.value(4).toInt() == 0) {
            unposted.insert(q.value(0).toInt());
            continue;
        }
        expect(QStringLiteral("laboratory invoice %1").arg(q.value(0).toInt()), q.value(4).toInt(),
               {{ledger, net - counter}, {CashLedger, counter}, {LabLedger, -net}});
    }
    // Their due receipts: the stay credited with what each received and gave off.
    q = db.exec(QStringLiteral("SELECT d.EntryNo, d.Rcvdamount, d.totalConcession, d.Vchno, d.InvoiceNo FROM LABDUEENTY d JOIN "
                               "LABInvoice i ON i.CompanyCode = d.CompanyCode AND i.Yearcode = d.RefLabInvoiceYearCode "
                               "AND i.InvoiceNo = d.InvoiceNo WHERE i.Patienttype = 'IP' AND i.Ipno = ? AND "
                               "i.Activeflag = 1"),
                {ipNo});
    while (q.next()) {
        const Money received = m(q.value(1)), concession = m(q.value(2));
        if (unposted.count(q.value(4).toInt())) {
            expect(QStringLiteral("laboratory due receipt %1 on an invoice without a voucher").arg(q.value(0).toInt()),
                   q.value(3).toInt(), {});
            continue;
        }
        expect(QStringLiteral("laboratory due receipt %1").arg(q.value(0).toInt()), q.value(3).toInt(),
               {{CashLedger, received}, {LabLedger, concession}, {ledger, -(received + concession)}});
    }
    // The final bill: its journal from its lines, its collection and due entries.
    Money journals;
    std::optional<Money> billShows;
    q = db.exec(QStringLiteral("SELECT Billno, Yearcode, Vchno1, Vchno2, BillAmount, ReceivedAmt, AmountReceived, "
                               "Discount, DueAmount, DueReceived FROM IP_FinalBill WHERE IPno = ? AND Activeflag = 1"),
                {ipNo});
    while (q.next()) {
        const qint32 billNo = q.value(0).toInt();
        std::optional<ip::FinalBill> bill = ip::Load_FinalBill(billNo, ipNo);
        Money billed, received;
        for (const ip::FinalBillLine& line : bill ? bill->lines : std::vector<ip::FinalBillLine>{}) {
            billed += line.amountDue;
            received += line.amountReceived;
        }
        if (billed != m(q.value(4)) || received != m(q.value(5)))
            out << QStringLiteral("final bill %1 stores %2 billed, %3 received; its lines %4, %5")
                       .arg(billNo)
                       .arg(m(q.value(4)).toString(), m(q.value(5)).toString(), billed.toString(), received.toString());
        const Money journal = ip::stayJournalAmount(bill ? bill->lines : std::vector<ip::FinalBillLine>{}, ipNo);
        expect(QStringLiteral("final bill %1's journal").arg(billNo), q.value(2).toInt(),
               {{ledger, journal}, {ChargesLedger, -journal}});
        journals += journal;
        const qint32 collected = q.value(3).toInt();
        if (collected > 0) {
            const Money paid = m(q.value(6)), discount = m(q.value(7));
            Postings wanted = postingsOf(db, collected, year);
            wanted[ledger] = -(paid + discount);
            wanted[DiscountLedger] = discount;
            expect(QStringLiteral("final bill %1's collection").arg(billNo), collected, wanted);
            billShows = m(q.value(8)) - m(q.value(9));
        } else {
            billShows = m(q.value(4)) - m(q.value(5));
        }
        QSqlQuery dues = db.exec(QStringLiteral("SELECT Entryno, RecvAmount, Vchno FROM IP_FinalBillDueColl WHERE "
                                                "Billno = ? AND IPno = ? AND ActiveFlag = 1"),
                                 {billNo, ipNo});
        Money duePaid;
        while (dues.next()) {
            Postings wanted = postingsOf(db, dues.value(2).toInt(), year);
            wanted[ledger] = -m(dues.value(1));
            expect(QStringLiteral("due entry %1").arg(dues.value(0).toInt()), dues.value(2).toInt(), wanted);
            duePaid += m(dues.value(1));
        }
        if (duePaid != m(q.value(9)))
            out << QStringLiteral("final bill %1 received %2 of its due, its entries %3")
                       .arg(billNo)
                       .arg(m(q.value(9)).toString(), duePaid.toString());
    }
    if (!billShows) {
        // Not billed yet: what the bill would show without its bed days.
        Money balance;
        for (const ip::FinalBillLine& line : ip::transactionLines(ipNo, ip::GatheringHost::FinalBill))
            balance += line.amountDue - line.amountReceived;
        // What the invoices without a voucher leave owed reaches the ledger with the journal.
        billShows = balance - accounts::StayAccounts::unpostedLabBalance(ipNo);
    }

    // The stay's ledger: what its bill shows, and nothing but its documents' vouchers.
    Money standing;
    q = db.exec(QStringLiteral("SELECT Vchno, Debit, Credit FROM Acc_Voucherdtl WHERE Ledgercode = ? AND Yearcode = ?"),
                {ledger, year});
    while (q.next()) {
        standing += m(q.value(1)) - m(q.value(2));
        if (!named.count(q.value(0).toInt()))
            out << QStringLiteral("voucher %1 posts to the stay's ledger and is no document's of the stay")
                       .arg(q.value(0).toInt());
    }
    if (standing != *billShows)
        out << QStringLiteral("the stay's ledger stands at %1, its bill shows %2")
                   .arg(standing.toString(), billShows->toString());
    return out;
}

// The in-patient charges ledger against every charge bill and final bill's journal.
inline QString chargesLedgerProblem(db::Database& db) {
    const auto m = [](const QVariant& v) { return Money::fromVariant(v); };
    const Money ledger = -ledgerBalance(db, ChargesLedger);
    Money documents;
    QSqlQuery charges = db.exec(QStringLiteral("SELECT TotalAmt FROM IP_Charges WHERE Activeflag = 1"));
    while (charges.next())
        documents += m(charges.value(0));
    QSqlQuery bills = db.exec(QStringLiteral("SELECT Billno, IPno FROM IP_FinalBill WHERE Activeflag = 1"));
    while (bills.next())
        if (const std::optional<ip::FinalBill> bill = ip::Load_FinalBill(bills.value(0).toInt(), bills.value(1).toString()))
            documents += ip::stayJournalAmount(bill->lines, bills.value(1).toString());
    return ledger == documents ? QString()
                               : QStringLiteral("the charges ledger holds %1, its documents earned %2")
                                     .arg(ledger.toString(), documents.toString());
}

// The laboratory's income ledger against its stays' invoices: what each earned, its net
// less the concessions of its due receipts (the laboratory posts nothing for others, nor
// for an invoice saved before it posted vouchers).
inline QString labLedgerProblem(db::Database& db) {
    Money documents;
    QSqlQuery invoices = db.exec(QStringLiteral("SELECT Netamount FROM LABInvoice WHERE Patienttype = 'IP' AND Ipno <> '' "
                                                "AND Activeflag = 1 AND COALESCE(Vchno, 0) > 0"));
    while (invoices.next())
        documents += Money::fromVariant(invoices.value(0));
    const Money ledger = -ledgerBalance(db, LabLedger);
    return ledger == documents ? QString()
                               : QStringLiteral("the laboratory's income ledger holds %1, its invoices earned %2")
                                     .arg(ledger.toString(), documents.toString());
}

}  // namespace tervian::testing::stay
