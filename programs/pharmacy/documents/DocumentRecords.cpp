/*
 * Holds what the pharmacy's documents share when they are saved: the user text, the refusal, the
 * percentage sums and the upkeep of a posted voucher. A refusal leaves as an exception, so code
 * after refuseDocument does not run. Both voucher functions take the voucher table's lock before
 * their first statement and find the voucher by number, company and year together.
 */
#include "programs/pharmacy/documents/DocumentRecords.h"

#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "platform/db/SaveOutcome.h"
#include "runtime/LoginContext.h"

#include <QDate>

namespace tervian::pharma {

using namespace tervian::runtime;

QString documentCreator() {
    const QString text = pharmaContext().CreatedByText;
    return text.isEmpty() ? QString::number(loginContext().UserCode) : text;
}

void refuseDocument(const QString& text) { throw db::SaveRefused(text); }

// A rate is held in hundredths of a per cent, hence the divisor 10000: 0.50 at 5.00 per cent is 50
// * 500 / 10000 = 2.5 paise, which rounds to 0.03.
db::Money percentOf(db::Money amount, db::Money rate) {
    return amount.scaled(rate.paise(), 10000, {db::Money::Half::AwayFromZero, 1}).value_or(db::Money::beyondRange());
}

db::Money vatOf(db::Money amount, db::Money rate) { return percentOf(amount, rate); }

void Update_DocumentVoucher(qint16 companyCode, qint16 yearCode, qint32 vchNo, const QString& narration,
                            db::Money amount, const std::vector<VoucherLine>& lines) {
    lockVoucherTable();
    dbConn().exec(QStringLiteral("UPDATE Acc_Voucher SET Narration = ?, Amount = ?, Modifiedby = ?, Modifieddt = ? "
                                 "WHERE VchNo = ? AND CompanyCode = ? AND Yearcode = ?"),
                  {narration, amount.toVariant(), loginContext().UserCode, QDate::currentDate(), vchNo, companyCode,
                   yearCode});
    Repost_VoucherLines(companyCode, yearCode, vchNo, lines);
}

void Delete_DocumentVoucher(qint16 companyCode, qint16 yearCode, qint32 vchNo) {
    // Leaves before the lock, so a document that never posted does not hold the voucher table.
    if (vchNo <= 0)
        return;
    lockVoucherTable();
    db::Database& db = dbConn();
    db.exec(QStringLiteral("DELETE FROM Acc_Voucherdtl WHERE Vchno = ? AND Companycode = ? AND Yearcode = ?"),
            {vchNo, companyCode, yearCode});
    db.exec(QStringLiteral("DELETE FROM Acc_Voucher WHERE VchNo = ? AND CompanyCode = ? AND Yearcode = ?"),
            {vchNo, companyCode, yearCode});
}

}  // namespace tervian::pharma
