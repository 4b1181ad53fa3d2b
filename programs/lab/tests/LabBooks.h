/*
 * Reads the stored money back and compares the running figures kept on each invoice with sums
 * taken afresh from the receipts and payment lines behind them. Four read-only queries follow one
 * another: invoices, due receipts, payment totals, and payment lines that have no payment. Each
 * mismatch adds a line of text and the checking goes on, so one call reports everything it finds.
 * Amounts are turned into `Money` before they are added or compared.
 */
#pragma once

// The laboratory's books, checked over every stored invoice, due receipt and outside
// laboratory payment: what each invoice was paid adds up to its net, nothing is below
// nothing, and each receipt and payment agrees with itself and with its invoice.

#include "platform/db/Database.h"
#include "platform/db/Money.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace tervian::lab::testing {

// What does not hold, one line each; empty when the books are right.
inline QStringList labBooksProblems(db::Database& db) {
    using db::Money;
    QStringList wrong;
    const auto m = [](const QVariant& v) { return Money::fromVariant(v); };
    // Receipts and payments are matched by the invoice's year, not their own, so one taken in a
    // later year still counts. Each sum is a subquery of its own because joining both tables would
    // repeat rows and inflate the totals. Payment lines hold the invoice number as text, hence the
    // cast.
    QSqlQuery inv = db.exec(QStringLiteral(
        "SELECT i.Yearcode, i.InvoiceNo, i.Netamount, COALESCE(i.Rcvdamount, 0), COALESCE(i.duepayment, 0), "
        "COALESCE(i.dueconcession, 0), COALESCE(i.totalConcession, 0), i.BillDue, i.DueAmount, "
        "(SELECT COALESCE(SUM(d.Rcvdamount), 0) FROM LABDUEENTY d WHERE d.CompanyCode = i.CompanyCode "
        "AND d.RefLabInvoiceYearCode = i.Yearcode AND d.InvoiceNo = i.InvoiceNo), "
        "(SELECT COALESCE(SUM(d.totalConcession), 0) FROM LABDUEENTY d WHERE d.CompanyCode = i.CompanyCode "
        "AND d.RefLabInvoiceYearCode = i.Yearcode AND d.InvoiceNo = i.InvoiceNo), "
        "(SELECT COALESCE(SUM(p.Amountpaid), 0) FROM Lab_PaymentDetail p WHERE p.Companycode = i.CompanyCode "
        "AND p.RefLabInvoiceYearCode = i.Yearcode AND p.Invoiceno = CAST(i.InvoiceNo AS VARCHAR(20))), "
        "COALESCE(i.TotalAmount, 0), COALESCE(i.OtherCharge, 0) "
        "FROM LABInvoice i ORDER BY i.Yearcode, i.InvoiceNo"));
    while (inv.next()) {
        const QString which = QStringLiteral("invoice %1/%2: ").arg(inv.value(0).toInt()).arg(inv.value(1).toInt());
        // The positions follow the SELECT list, so a column added in the middle shifts those after
        // it. Example: total 500, no other charge, own concession 50 and due concession 20 give
        // net 430; received 200 and dues 100 must then leave a balance of 130.
        const Money net = m(inv.value(2)), received = m(inv.value(3)), dues = m(inv.value(4)),
                    dueConcessions = m(inv.value(5)), ownConcession = m(inv.value(6)), balance = m(inv.value(7)),
                    due = m(inv.value(8)), receipts = m(inv.value(9)), receiptConcessions = m(inv.value(10)),
                    outside = m(inv.value(11)), total = m(inv.value(12)), other = m(inv.value(13));
        // net + concessions = total + other charges; net = received + dues + balance,
        // where received holds what the outside laboratory paid.
        if (net + ownConcession + dueConcessions != total + other)
            wrong << which + QStringLiteral("net %1 + concessions %2 + %3 is not total %4 + other %5")
                                 .arg(net.toString(), ownConcession.toString(), dueConcessions.toString(),
                                      total.toString(), other.toString());
        if (received + dues + balance != net)
            wrong << which + QStringLiteral("received %1 + dues %2 + balance %3 is not the net %4")
                                 .arg(received.toString(), dues.toString(), balance.toString(), net.toString());
        if (due != balance)
            wrong << which + QStringLiteral("due %1 is not the balance %2").arg(due.toString(), balance.toString());
        // The invoice's running figures must equal the sums over its receipts, so a receipt
        // removed without giving its amount back to the invoice shows up here.
        if (dues != receipts || dueConcessions != receiptConcessions)
            wrong << which + QStringLiteral("dues %1/%2 are not its receipts %3/%4")
                                 .arg(dues.toString(), dueConcessions.toString(), receipts.toString(),
                                      receiptConcessions.toString());
        // Not an equality, since received may also hold money that did not come through the
        // outside laboratory.
        if (received < outside)
            wrong << which + QStringLiteral("received %1 is below what its outside laboratory paid %2")
                                 .arg(received.toString(), outside.toString());
        // The sums above can balance with a negative part: received 600 and balance -150 still
        // make a net of 450.
        for (const auto& [what, amount] : {std::pair{"net", net}, std::pair{"balance", balance},
                                           std::pair{"received", received}, std::pair{"dues", dues},
                                           std::pair{"due concessions", dueConcessions},
                                           std::pair{"concession", ownConcession}})
            if (amount < Money())
                wrong << which + QStringLiteral("%1 below 0: %2").arg(QLatin1String(what), amount.toString());
    }
    QSqlQuery rec = db.exec(QStringLiteral("SELECT EntryNo, DueAmount, Rcvdamount, totalConcession, BillDue, ChequeAmt "
                                           "FROM LABDUEENTY ORDER BY EntryNo"));
    while (rec.next()) {
        const Money dueBefore = m(rec.value(1)), received = m(rec.value(2)), concession = m(rec.value(3)),
                    left = m(rec.value(4)), amount = m(rec.value(5));
        // Each receipt is checked on its own figures: due 200, received 150 and no concession must
        // leave 50. `ChequeAmt` has to equal the received amount whatever the payment mode.
        if (dueBefore - received - concession != left || left < Money() || received < Money()
            || concession < Money() || amount != received)
            wrong << QStringLiteral("due receipt %1: due %2 - received %3 - concession %4 is not its balance %5, "
                                    "or its amount %6 is not what it received")
                         .arg(rec.value(0).toInt())
                         .arg(dueBefore.toString(), received.toString(), concession.toString(), left.toString(),
                              amount.toString());
    }
    // Lines of zero or less are counted apart because the total alone would hide them: 200 and -50
    // add up to a correct 150. A payment without lines sums to 0, so it is reported unless its
    // total is 0 too.
    QSqlQuery pay = db.exec(QStringLiteral(
        "SELECT p.Paymentno, p.TotalAmount, (SELECT COALESCE(SUM(d.Amountpaid), 0) FROM Lab_PaymentDetail d "
        "WHERE d.Paymentno = p.Paymentno AND d.Paymentid = p.Paymentid), "
        "(SELECT COUNT(*) FROM Lab_PaymentDetail d WHERE d.Paymentno = p.Paymentno AND d.Paymentid = p.Paymentid "
        "AND d.Amountpaid <= 0) FROM Lab_PaymentMaster p ORDER BY p.Paymentid"));
    while (pay.next())
        if (m(pay.value(1)) != m(pay.value(2)) || pay.value(3).toInt() != 0)
            wrong << QStringLiteral("payment %1: total %2 is not its lines %3, or a line pays nothing")
                         .arg(pay.value(0).toInt())
                         .arg(m(pay.value(1)).toString(), m(pay.value(2)).toString());
    // The query above starts from the payments, so it cannot see lines whose payment is gone; this
    // one starts from the lines.
    QSqlQuery orphans = db.exec(QStringLiteral(
        "SELECT COUNT(*) FROM Lab_PaymentDetail d WHERE NOT EXISTS (SELECT 1 FROM Lab_PaymentMaster p "
        "WHERE p.Paymentno = d.Paymentno AND p.Paymentid = d.Paymentid)"));
    if (orphans.next() && orphans.value(0).toInt() != 0)
        wrong << QStringLiteral("%1 payment lines without their payment").arg(orphans.value(0).toInt());
    return wrong;
}

}  // namespace tervian::lab::testing
