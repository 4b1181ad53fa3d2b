#pragma once

#include "bench/BenchSupport.h"
#include "platform/db/Money.h"
#include "programs/ip/billstatus/ChargeGathering.h"
#include "shared/accounts/StayAccount.h"

#include <QString>
#include <QSqlQuery>
#include <array>
#include <stdexcept>
#include <vector>

// A stay's gathering as the bare side reads it (the final bill and the bill status), and
// the final bill's read of the laboratory's unposted balance: the statements written out
// by hand, in the suite's order, each binding the IP number, and held to the suite's.
namespace tervian::bench {

// The stay's state, its bed periods, then its receipts, service bills, pharmacy sales
// with what their returns took back and paid back, and the laboratory invoices that
// carried a due when made (the due compared in whole paise).
inline std::array<QString, 6> bareGatheringSql() {
    return {
        QStringLiteral("SELECT AdmissionStatus, DOD FROM IP_Admission WHERE IPNo = ? ORDER BY Yearcode, Admission_No"),
        QStringLiteral("SELECT t.Tr_FromDate, t.Tr_ToDate, b.Bednumber, w.Wardname, b.Bed_Charge, b.Dr_Charge, "
                       "b.Nursing_Charge, b.Service_Charge, b.Amenities_Charge FROM IP_BedTransfer t "
                       "INNER JOIN IP_BedSetup b ON b.Bedcode = t.Bedcode "
                       "INNER JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
                       "WHERE t.IPno = ? AND t.Activeflag = 1 ORDER BY t.Tr_FromDate, t.CompanyCode, t.Yearcode, "
                       "t.Entryno"),
        QStringLiteral("SELECT Receiptdate, ReceiptNo, Amount FROM IP_Receipt WHERE IPno = ? "
                       "AND Activeflag = 1 ORDER BY Receiptdate, Yearcode, ReceiptNo"),
        QStringLiteral("SELECT h.Billno, h.Billdate, SUM(l.LineAmount) FROM IP_Charges h "
                       "INNER JOIN IP_Chargesdtl l ON l.Companycode = h.CompanyCode AND l.Yearcode = h.Yearcode AND "
                       "l.Billno = h.Billno WHERE h.IPno = ? AND h.Activeflag = 1 "
                       "GROUP BY h.Yearcode, h.Billno, h.Billdate ORDER BY h.Billno, h.Yearcode"),
        QStringLiteral("SELECT s.Billdate, s.SalesCode, s.NetAmt, r.Returned, s.AmountReceived, s.DueReceived, "
                       "r.Refunded FROM Phtr_Sales s LEFT JOIN (SELECT Companycode, Salescode, SalesRefYearCode, "
                       "SUM(Returnvalue) AS Returned, SUM(Refundvalue) AS Refunded FROM Phtr_SalesReturnMaster "
                       "GROUP BY Companycode, Salescode, SalesRefYearCode) r ON r.Salescode = s.SalesCode AND "
                       "r.SalesRefYearCode = s.Yearcode AND r.Companycode = s.Companycode "
                       "WHERE s.Patienttype = 'IP' AND s.IPno = ? AND s.Active = 1 "
                       "ORDER BY s.Billdate, s.Yearcode, s.SalesCode"),
        QStringLiteral("SELECT InvoiceDate, InvoiceNo, Netamount, Rcvdamount, duepayment FROM LABInvoice "
                       "WHERE Patienttype = 'IP' AND Ipno = ? AND Activeflag = 1 AND %1 > 0 "
                       "ORDER BY InvoiceDate, Yearcode, InvoiceNo")
            .arg(db::MoneySql::paise(QStringLiteral("DueAmount")))};
}

// bareGatheringSql(), held to the window's own gathering (ip::gatheringReads): throws
// where the suite has come to read the stay otherwise.
inline std::array<QString, 6> checkedGatheringSql(const QString& ipNo) {
    const std::array<QString, 6> ours = bareGatheringSql();
    const std::vector<db::Database::Statement> window = ip::gatheringReads(ipNo, true);
    if (window.size() != ours.size())
        throw std::runtime_error("the gathering reads other documents than the bare side");
    for (std::size_t r = 0; r < ours.size(); ++r)
        sameStatement("the stay's gathering", ours[r], window[r].sql);
    return ours;
}

// The gathering's statements of a stay as bare statements, held to the window's.
struct BareGatheringReads {
    BareGatheringReads(db::Database& db, const QString& ipNo) : BareGatheringReads(db, checkedGatheringSql(ipNo)) {}
    std::array<QString, 6> sql;
    BareStatement stay, periods, receipts, bills, sales, invoices;

    // Sends the six reads of a stay as the window's gathering sends them outside a save:
    // on PostgreSQL together in one round trip, in a read-only transaction of their own
    // (Database::execTogether); on SQLite each on its prepared statement. Their results,
    // in the order of `sql`, stand until the next send.
    void send(const QString& ipNo) {
        if (db_.engine() == db::Engine::Postgres) {
            std::vector<db::Database::Statement> reads;
            for (const QString& read : sql)
                reads.push_back({read, {ipNo}});
            together_ = db_.execTogether(reads);
            for (size_t r = 0; r < results_.size(); ++r)
                results_[r] = &together_[r];
            return;
        }
        BareStatement* each[] = {&stay, &periods, &receipts, &bills, &sales, &invoices};
        for (size_t r = 0; r < results_.size(); ++r)
            results_[r] = &each[r]->run({ipNo});
    }
    QSqlQuery& result(size_t r) { return *results_.at(r); }

private:
    BareGatheringReads(db::Database& db, const std::array<QString, 6>& texts)
        : sql(texts), stay(db, texts[0]), periods(db, texts[1]), receipts(db, texts[2]), bills(db, texts[3]),
          sales(db, texts[4]), invoices(db, texts[5]), db_(db) {}
    db::Database& db_;
    std::vector<QSqlQuery> together_;
    std::array<QSqlQuery*, 6> results_{};
};

// What the stay's laboratory invoices without a voucher leave owed, which the final
// bill's journal carries (binds the IP number), held to the suite's own read
// (accounts::StayAccounts::unpostedLabRead).
inline QString checkedUnpostedLabSql() {
    const QString ours =
        QStringLiteral("SELECT COALESCE(Netamount, 0), COALESCE(Rcvdamount, 0), COALESCE(duepayment, 0) FROM LABInvoice "
                       "WHERE Patienttype = 'IP' AND Ipno = ? AND Activeflag = 1 AND %1 > 0 AND COALESCE(Vchno, 0) = 0")
            .arg(db::MoneySql::paise(QStringLiteral("DueAmount")));
    sameStatement("the stay's unposted invoices", ours, accounts::StayAccounts::unpostedLabRead(QString()).sql);
    return ours;
}

}  // namespace tervian::bench
