/*
 * Looks up in-patient stays by patient or IP number and settles whether documents may still be
 * posted to them. Lookups of a current stay share one SELECT, while the ledger and patient lookups
 * leave out its AdmissionStatus test and so also find stays that are no longer current. For a
 * save, postingReads shares the admission row before it tests for a live final bill; postableStay
 * and refuseClosedStay send those reads and throw db::SaveRefused, and stayTakingForFinalBill
 * takes the same row from the final bill's side. Statements are built apart from the reading of
 * their results, so a caller can send them in its own batch.
 */
#include "shared/accounts/StayAccount.h"

#include "platform/db/Transaction.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "shared/registration/RegistrationPrint.h"

#include <QSqlQuery>

namespace tervian::accounts::StayAccounts {

using runtime::dbConn;
using runtime::textOf;

namespace {

// readStay takes these columns by position, so a column added or moved here must be moved there
// too. The text ends in AND, so a condition has to follow. The LEFT JOIN keeps a stay whose doctor
// code matches no doctor; the INNER JOIN drops one without a patient row.
const QString StaySelect = QStringLiteral(
    "SELECT a.IPNo, a.PatientCode, ")
        + registration::patientNameSql(QStringLiteral("p"))
        + QStringLiteral(" AS Patientname, p.Age, p.Gender, a.Doctorcode, d.Doctorname, a.DOA, "
    "a.Ledgercode, a.InsCmpCode, a.IsCompany FROM IP_Admission a "
    "INNER JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
    "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode WHERE a.AdmissionStatus = 1 AND ");

// The condition is joined on as it stands: one with an OR at its top level would need its own
// brackets, or it would escape the AdmissionStatus test.
db::Database::Statement stayRead(const QString& condition, const QVariantList& values) {
    return {StaySelect + condition + QStringLiteral(" ORDER BY a.Yearcode, a.Admission_No"), values};
}

std::optional<StayAccount> readStay(const QString& condition, const QVariantList& values) {
    const db::Database::Statement read = stayRead(condition, values);
    QSqlQuery row = dbConn().exec(read.sql, read.values);
    // Just the first row is used, so where several admissions match, the lowest Yearcode and then
    // Admission_No wins.
    if (!row.next())
        return std::nullopt;
    StayAccount stay;
    stay.ipNo = textOf(row.value(0)).trimmed();
    stay.patientCode = row.value(1).toInt();
    stay.patientName = textOf(row.value(2));
    stay.age = textOf(row.value(3));
    stay.gender = textOf(row.value(4));
    stay.doctorCode = row.value(5).toInt();
    stay.doctorName = textOf(row.value(6));
    stay.admittedAt = row.value(7).toDateTime();
    stay.ledgerCode = row.value(8).toInt();
    stay.insuranceCompany = row.value(9).toInt();
    stay.company = row.value(10).toInt() == 1;
    return stay;
}

}  // namespace

std::optional<StayAccount> openStayOfPatient(qint32 patientCode) {
    // The bill test is part of the condition, so an admission with a live final bill is passed
    // over and a later one without can still be found.
    return readStay(QStringLiteral("a.PatientCode = ? AND NOT EXISTS (SELECT 1 FROM IP_FinalBill f "
                                   "WHERE f.IPno = a.IPNo AND f.Activeflag = 1)"),
                    {patientCode});
}

db::Database::Statement currentStayRead(const QString& ipNo) {
    return stayRead(QStringLiteral("a.IPNo = ?"), {ipNo.trimmed()});
}

std::optional<StayAccount> currentStay(const QString& ipNo) {
    return readStay(QStringLiteral("a.IPNo = ?"), {ipNo.trimmed()});
}

qint32 ledgerOf(const QString& ipNo) {
    return dbConn()
        .scalar(QStringLiteral("SELECT Ledgercode FROM IP_Admission WHERE IPNo = ? ORDER BY Yearcode, Admission_No"),
                {ipNo.trimmed()})
        .toInt();
}

qint32 patientOf(const QString& ipNo) {
    return dbConn()
        .scalar(QStringLiteral("SELECT PatientCode FROM IP_Admission WHERE IPNo = ? ORDER BY Yearcode, Admission_No"),
                {ipNo.trimmed()})
        .toInt();
}

StayParties ledgerAndPatientOf(const QString& ipNo) {
    QSqlQuery q = dbConn().exec(
        QStringLiteral("SELECT Ledgercode, PatientCode FROM IP_Admission WHERE IPNo = ? ORDER BY Yearcode, Admission_No"),
        {ipNo.trimmed()});
    // Both codes start at 0 and stay so when no admission matches; a NULL column also reads as 0.
    StayParties out;
    if (q.next()) {
        out.ledgerCode = q.value(0).toInt();
        out.patientCode = q.value(1).toInt();
    }
    return out;
}

// The order is a contract: postableStayFrom finds the bill test and the parties by their offsets 1
// and 2, and refuseClosedStay drops the last entry. The lock goes first so that the bill test runs
// with the row already shared. A read added here also changes PostingReadCount.
std::vector<db::Database::Statement> postingReads(const db::Transaction& unit, const QString& ipNo) {
    const QString ip = ipNo.trimmed();
    return {unit.rowLock(QStringLiteral("IP_Admission"), QStringLiteral("IPNo = ?"), {ip},
                         db::Transaction::RowLock::Share),
            liveFinalBillRead(ip),
            {QStringLiteral("SELECT Ledgercode, PatientCode FROM IP_Admission WHERE IPNo = ? ORDER BY Yearcode, "
                            "Admission_No"),
             {ip}}};
}

StayParties postableStayFrom(std::vector<QSqlQuery>& results, size_t first) {
    // The lock's own result at first is not looked at. With first = 2, the bill test is results[3]
    // and the parties are results[4]; at() throws if the batch is shorter.
    if (results.at(first + 1).next())
        throw db::SaveRefused(FinalBillMade);
    StayParties out;
    if (QSqlQuery& parties = results.at(first + 2); parties.next()) {
        out.ledgerCode = parties.value(0).toInt();
        out.patientCode = parties.value(1).toInt();
    }
    // Catches both an admission without a ledger and an IP number that matches no admission, since
    // each leaves the code at 0.
    if (out.ledgerCode <= 0)
        throw db::SaveRefused(NoLedger);
    return out;
}

StayParties postableStay(const QString& ipNo) {
    db::Transaction unit(dbConn());  // joins the caller's save
    std::vector<QSqlQuery> read = dbConn().execTogether(postingReads(unit, ipNo));
    unit.commit();
    return postableStayFrom(read, 0);
}

db::Database::Statement unpostedLabRead(const QString& ipNo) {
    // The invoices the gathering shows (a due when made), each owing its net less all it
    // received, added up in paise.
    return {QStringLiteral("SELECT COALESCE(Netamount, 0), COALESCE(Rcvdamount, 0), COALESCE(duepayment, 0) FROM "
                           "LABInvoice WHERE Patienttype = 'IP' AND Ipno = ? AND Activeflag = 1 AND %1 > 0 AND "
                           "COALESCE(Vchno, 0) = 0")
                .arg(db::MoneySql::paise(QStringLiteral("DueAmount"))),
            {ipNo.trimmed()}};
}

// Steps the query to its end, so a result can be added up once; a second call on it would give
// zero. A net of 1000.00 with 300.00 received and 200.00 in due payments adds 500.00.
db::Money unpostedLabBalanceOf(QSqlQuery& read) {
    // Added up in paise.
    db::Money owed;
    while (read.next())
        owed += db::Money::fromVariant(read.value(0)) - db::Money::fromVariant(read.value(1))
                - db::Money::fromVariant(read.value(2));
    return owed;
}

db::Money unpostedLabBalance(const QString& ipNo) {
    const db::Database::Statement read = unpostedLabRead(ipNo);
    QSqlQuery q = runtime::dbConn().exec(read.sql, read.values);
    return unpostedLabBalanceOf(q);
}

db::Database::Statement liveFinalBillRead(const QString& ipNo) {
    return {QStringLiteral("SELECT 1 FROM IP_FinalBill WHERE IPno = ? AND Activeflag = 1"), {ipNo.trimmed()}};
}

bool hasLiveFinalBill(const QString& ipNo) {
    const db::Database::Statement read = liveFinalBillRead(ipNo);
    return runtime::Record_Exists(read.sql, read.values);
}

db::Database::Statement stayTakingForFinalBill(const db::Transaction& unit, const QString& ipNo) {
    // Same table and condition as the share in postingReads, so the two locks meet on the same
    // row; a different condition here could let a posting and the final bill pass each other.
    return unit.rowLock(QStringLiteral("IP_Admission"), QStringLiteral("IPNo = ?"), {ipNo.trimmed()},
                        db::Transaction::RowLock::Update);
}

void refuseClosedStay(const QString& ipNo) {
    db::Transaction unit(dbConn());  // joins the caller's save
    std::vector<db::Database::Statement> reads = postingReads(unit, ipNo);
    // Without the ledger's read, a stay that has no ledger is not refused here, unlike in
    // postableStay. Removing the last entry leaves the bill test at index 1, where it is read
    // below.
    reads.pop_back();  // the share and the test, not the ledger's read
    std::vector<QSqlQuery> read = dbConn().execTogether(reads);
    unit.commit();
    if (read[1].next())
        throw db::SaveRefused(FinalBillMade);
}

}  // namespace tervian::accounts::StayAccounts
