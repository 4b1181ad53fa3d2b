/*
 * Turns the figures of laboratory invoices and due receipts into balanced voucher lines between a
 * stay's ledger, cash and the laboratory's income, and rewrites or removes the vouchers already
 * stored for them. The line builders and narrations are pure functions of their arguments.
 * repostInvoiceOfStay ties the parts together: it reads the stored invoice, refuses a closed stay,
 * finds the ledger, builds the lines and hands them to repostStayVoucher. The functions that write
 * vouchers take the voucher table's lock before their first change.
 */
#include "programs/lab/invoice/StayVouchers.h"

#include "platform/db/SaveOutcome.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "shared/accounts/StayAccount.h"

#include <QDate>
#include <QSqlQuery>

namespace tervian::lab {

using db::Money;
using runtime::VoucherLine;

// Net 1,000 with 400 received gives debits of 600 to the stay and 400 to cash against a credit of
// 1,000 to income. The stay's line is written even when the invoice is fully paid and its amount
// is 0; the cash line is left out when nothing was received.
std::vector<VoucherLine> invoiceVoucherLines(qint32 stayLedger, Money net, Money received) {
    std::vector<VoucherLine> lines{VoucherLine::debitTo(stayLedger, net - received)};
    if (received > Money())
        lines.push_back(VoucherLine::debitTo(runtime::Ledger::Cash, received));
    lines.push_back(VoucherLine::creditTo(LabIncomeLedger, net));
    return lines;
}

// 300 received with a concession of 100 debits cash 300 and income 100, and credits the stay 400,
// so both sides stay equal.
std::vector<VoucherLine> dueReceiptVoucherLines(qint32 stayLedger, Money received, Money concession) {
    std::vector<VoucherLine> lines;
    if (received > Money())
        lines.push_back(VoucherLine::debitTo(runtime::Ledger::Cash, received));
    if (concession > Money())
        lines.push_back(VoucherLine::debitTo(LabIncomeLedger, concession));
    lines.push_back(VoucherLine::creditTo(stayLedger, received + concession));
    return lines;
}

QString invoiceNarration(qint32 invoiceNo, const QString& ipNo) {
    return QStringLiteral("Laboratory Invoice no. %1, IP no. %2").arg(invoiceNo).arg(ipNo.trimmed());
}

QString dueReceiptNarration(qint32 entryNo, qint32 invoiceNo, const QString& ipNo) {
    return QStringLiteral("Laboratory Due Receipt no. %1 on Invoice no. %2, IP no. %3")
        .arg(entryNo)
        .arg(invoiceNo)
        .arg(ipNo.trimmed());
}

qint32 stayLedgerOf(const QString& patientType, const QString& ipNo) {
    if (patientType.trimmed() != QLatin1String("IP") || ipNo.trimmed().isEmpty())
        return 0;
    const qint32 ledger = accounts::StayAccounts::ledgerOf(ipNo);
    if (ledger <= 0)
        throw db::SaveRefused(accounts::StayAccounts::NoLedger);
    return ledger;
}

void repostInvoiceOfStay(qint16 invoiceYear, qint32 invoiceNo) {
    const qint16 company = runtime::loginContext().CompanyCode;
    // The due concession is added back to the net because dueReceiptVoucherLines posts it on its
    // own; left out here, it would come off the income twice.
    QSqlQuery row = runtime::dbConn().exec(
        QStringLiteral("SELECT Patienttype, Ipno, COALESCE(Netamount, 0) + COALESCE(dueconcession, 0), "
                       "COALESCE(Rcvdamount, 0), COALESCE(Vchno, 0) FROM LABInvoice WHERE CompanyCode = ? AND "
                       "Yearcode = ? AND InvoiceNo = ?"),
        {company, invoiceYear, invoiceNo});
    if (!row.next())
        return;
    const QString patientType = runtime::textOf(row.value(0)), ipNo = runtime::textOf(row.value(1)).trimmed();
    const Money net = Money::fromVariant(row.value(2)), received = Money::fromVariant(row.value(3));
    const qint32 vchNo = row.value(4).toInt();
    row.finish();
    if (patientType.trimmed() != QLatin1String("IP") || ipNo.isEmpty())
        return;
    accounts::StayAccounts::refuseClosedStay(ipNo);
    const qint32 ledger = stayLedgerOf(patientType, ipNo);
    if (vchNo > 0)
        repostStayVoucher(company, invoiceYear, vchNo, invoiceNarration(invoiceNo, ipNo), net,
                          invoiceVoucherLines(ledger, net, received));
}

void repostStayVoucher(qint16 companyCode, qint16 yearCode, qint32 vchNo, const QString& narration, Money amount,
                       const std::vector<VoucherLine>& lines) {
    runtime::lockVoucherTable();
    runtime::dbConn().exec(QStringLiteral("UPDATE Acc_Voucher SET Narration = ?, Amount = ?, Modifiedby = ?, "
                                          "Modifieddt = ? WHERE VchNo = ? AND CompanyCode = ? AND Yearcode = ?"),
                           {narration, amount.toVariant(), runtime::loginContext().UserCode, QDate::currentDate(), vchNo,
                            companyCode, yearCode});
    runtime::Repost_VoucherLines(companyCode, yearCode, vchNo, lines);
}

void removeStayVoucher(qint16 companyCode, qint16 yearCode, qint32 vchNo) {
    if (vchNo <= 0)
        return;
    runtime::lockVoucherTable();
    db::Database& db = runtime::dbConn();
    // The detail rows go before the header they belong to, under the one lock taken above.
    db.exec(QStringLiteral("DELETE FROM Acc_Voucherdtl WHERE Vchno = ? AND Companycode = ? AND Yearcode = ?"),
            {vchNo, companyCode, yearCode});
    db.exec(QStringLiteral("DELETE FROM Acc_Voucher WHERE VchNo = ? AND CompanyCode = ? AND Yearcode = ?"),
            {vchNo, companyCode, yearCode});
}

}  // namespace tervian::lab
