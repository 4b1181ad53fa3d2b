#include "programs/pharmacy/documents/SaleBill.h"

#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"

#include <QSqlQuery>
#include <algorithm>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;

QString unitsTooLargeMessage() {
    return QStringLiteral("The quantity is too large: at most %1 units can be stored").arg(MaxUnits);
}

std::optional<Money> lineAmountOf(Money mrp, qint64 units) { return mrp.timesUnits(units); }

std::optional<BillStanding> billStanding(qint32 salesCode, qint16 yearCode, qint32 exceptReturnNo,
                                         qint16 exceptReturnYear) {
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT s.Patienttype, s.IPno, s.NetAmt, s.AmountReceived, s.DueReceived, "
                       "(SELECT SUM(r.Returnvalue) FROM Phtr_SalesReturnMaster r WHERE r.Salescode = s.SalesCode AND "
                       "r.SalesRefYearCode = s.Yearcode AND r.Companycode = s.Companycode AND r.Activeflag = 1 AND NOT "
                       "(r.Yearcode = ? AND r.Returnno = ?)), "
                       "(SELECT SUM(r.Refundvalue) FROM Phtr_SalesReturnMaster r WHERE r.Salescode = s.SalesCode AND "
                       "r.SalesRefYearCode = s.Yearcode AND r.Companycode = s.Companycode AND r.Activeflag = 1 AND NOT "
                       "(r.Yearcode = ? AND r.Returnno = ?)) "
                       "FROM Phtr_Sales s WHERE s.SalesCode = ? AND s.Yearcode = ? AND s.Companycode = ? AND "
                       "s.Active = 1"),
        {exceptReturnYear, exceptReturnNo, exceptReturnYear, exceptReturnNo, salesCode, yearCode,
         loginContext().CompanyCode});
    if (!row.next())
        return std::nullopt;
    BillStanding b;
    b.salesCode = salesCode;
    b.yearCode = yearCode;
    b.patientType = textOf(row.value(0)).trimmed();
    b.ipNo = textOf(row.value(1)).trimmed();
    b.net = Money::fromStored(row.value(2), QStringLiteral("Phtr_Sales.NetAmt"));
    b.counter = Money::fromStored(row.value(3), QStringLiteral("Phtr_Sales.AmountReceived"));
    b.dueReceived = Money::fromStored(row.value(4), QStringLiteral("Phtr_Sales.DueReceived"));
    b.returned = Money::fromStored(row.value(5), QStringLiteral("Phtr_SalesReturnMaster.Returnvalue"));
    b.refunded = Money::fromStored(row.value(6), QStringLiteral("Phtr_SalesReturnMaster.Refundvalue"));
    return b;
}

Money BillStanding::refundFor(Money value) const {
    const Money beyondDue = value - std::max(open(), Money());
    const Money left = std::max(paid() - refunded, Money());
    return std::clamp(beyondDue, Money(), left);
}

QString SaleTexts::paidBack(Money refunded) {
    return QStringLiteral("Returns of this bill paid back %1: what stays paid on it cannot be less; remove the return "
                          "first")
        .arg(refunded.toString());
}

QString salesReturnNarration(qint32 returnNo) {
    return QStringLiteral("Sales Return - Return Number : ") + QString::number(returnNo);
}

std::vector<VoucherLine> refundVoucherLines(Money refund, qint32 payerLedger) {
    return {VoucherLine::debitTo(SalesLedger, refund), VoucherLine::creditTo(payerLedger, refund)};
}

std::optional<BillShown> billShown(qint32 salesCode, qint16 yearCode) {
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT TotalAmt, DueAmt, Billdate, SalesType, PatientName, BillSerial FROM Phtr_Sales "
                                                 "WHERE SalesCode = ? AND Yearcode = ? AND Companycode = ?"),
                                  {salesCode, yearCode, loginContext().CompanyCode});
    if (!row.next())
        return std::nullopt;
    BillShown bill;
    bill.salesCode = salesCode;
    bill.yearCode = yearCode;
    bill.totalAmt = Money::fromStored(row.value(0), QStringLiteral("Phtr_Sales"));
    bill.dueAmt = Money::fromStored(row.value(1), QStringLiteral("Phtr_Sales"));
    bill.billDate = row.value(2).toDateTime();
    bill.salesType = textOf(row.value(3));
    bill.patientName = textOf(row.value(4));
    bill.serial = row.value(5).toLongLong();
    return bill;
}

}  // namespace tervian::pharma
