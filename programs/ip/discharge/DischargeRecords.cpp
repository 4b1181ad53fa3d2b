#include "programs/ip/discharge/DischargeRecords.h"

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "programs/ip/wards/StayRecords.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"

#include <QDate>
#include <QSqlQuery>

namespace tervian::ip::DischargeRecords {

using runtime::dbConn;
using runtime::loginContext;
using runtime::textOf;

namespace {

QVariant workingDate() {
    const QDate day = QDate::fromString(loginContext().ShiftDate, QStringLiteral("dd/MM/yyyy"));
    return day.isValid() ? QVariant(day) : QVariant(QMetaType(QMetaType::QDate));
}

QString orEmpty(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

void insertLines(qint32 code, const QList<SummaryLine>& lines) {
    const runtime::LoginContext& ctx = loginContext();
    int sno = 0;
    for (const SummaryLine& line : lines)
        dbConn().exec(QStringLiteral("INSERT INTO IP_DischrgSmrydtl (Companycode, Yearcode, Headercode, Sno, "
                                     "Headername, SubHeader, HeaderDesc) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {ctx.CompanyCode, ctx.YearCode, code, ++sno, orEmpty(line.heading), orEmpty(line.subHeading),
                       orEmpty(line.description)});
}

}  // namespace

void discharge(const QString& ipNo, qint32 patientCode, const QDateTime& dischargedAt) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    // The lock every admission and transfer takes first: the stay read below is the one
    // the last desk committed.
    unit.lockTable(QStringLiteral("IP_Admission"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM IP_FinalBill WHERE IPno = ? AND Activeflag = 1"), {ipNo})
            .toInt()
        == 0)
        throw StayRefused(NoFinalBill.toStdString());
    QSqlQuery stay = db.exec(QStringLiteral("SELECT a.DOA, t.Tr_FromDate FROM IP_Admission a "
                                            "LEFT JOIN IP_BedTransfer t ON t.IPno = a.IPNo AND t.OccupiedStatus = 1 "
                                            "AND t.AdmissionStatus = 1 "
                                            "WHERE a.IPNo = ? AND a.PatientCode = ? AND a.AdmissionStatus = 1"),
                             {ipNo, patientCode});
    if (!stay.next())
        throw StayRefused(AlreadyDischarged.toStdString());
    const QDateTime admitted = stay.value(0).toDateTime();
    const QDateTime inBedSince = stay.value(1).toDateTime();
    if (!dischargedAt.isValid() || (admitted.isValid() && dischargedAt < admitted)
        || (inBedSince.isValid() && dischargedAt < inBedSince))
        throw StayRefused(DischargeTooEarly.toStdString());
    stay.finish();

    db.exec(QStringLiteral("UPDATE IP_Admission SET AdmissionStatus = 0, DOD = ?, IsDischarge = 1 "
                           "WHERE IPNo = ? AND AdmissionStatus = 1"),
            {dischargedAt, ipNo});
    db.exec(QStringLiteral("UPDATE IP_BedTransfer SET AdmissionStatus = 0, OccupiedStatus = 0, "
                           "Tr_ToDate = COALESCE(Tr_ToDate, ?) "
                           "WHERE IPno = ? AND AdmissionStatus = 1 AND OccupiedStatus = 1"),
            {dischargedAt, ipNo});
    db.exec(QStringLiteral("UPDATE IP_BedSetup SET OccupiedStatus = 0, Patientcode = NULL "
                           "WHERE OccupiedStatus = 1 AND Patientcode = ?"),
            {patientCode});
    unit.commit();
}

void insertTemplate(const SummaryTemplate& entry) {
    const runtime::LoginContext& ctx = loginContext();
    dbConn().exec(QStringLiteral("INSERT INTO IP_DischrgSmryhdr (CompanyCode, Yearcode, Headercode, HeaderType, "
                                 "Activeflag, Shift, Shiftdate, Createdby, Createddt) "
                                 "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)"),
                  {ctx.CompanyCode, ctx.YearCode, entry.code, orEmpty(entry.type), ctx.ShiftCode, workingDate(),
                   ctx.UserCode, QDate::currentDate()});
    insertLines(entry.code, entry.lines);
}

bool updateTemplate(const SummaryTemplate& entry) {
    const runtime::LoginContext& ctx = loginContext();
    if (dbConn().execute(QStringLiteral("UPDATE IP_DischrgSmryhdr SET HeaderType = ?, Modifiedby = ?, Modifieddt = ? "
                                        "WHERE Headercode = ? AND Activeflag = 1"),
                         {orEmpty(entry.type), ctx.UserCode, QDate::currentDate(), entry.code})
        != 1)
        return false;
    dbConn().exec(QStringLiteral("DELETE FROM IP_DischrgSmrydtl WHERE Headercode = ?"), {entry.code});
    insertLines(entry.code, entry.lines);
    return true;
}

void deleteTemplate(qint32 code) {
    if (dbConn().scalar(QStringLiteral("SELECT COUNT(*) FROM IP_DShdr WHERE Headercode = ?"), {code}).toInt() > 0)
        throw db::DbError(db::DbError::Kind::IntegrityViolation,
                          QStringLiteral("discharge summaries were written from the template"));
    dbConn().exec(QStringLiteral("DELETE FROM IP_DischrgSmrydtl WHERE Headercode = ?"), {code});
    dbConn().exec(QStringLiteral("DELETE FROM IP_DischrgSmryhdr WHERE Headercode = ?"), {code});
}

std::optional<SummaryTemplate> loadTemplate(qint32 code) {
    QSqlQuery header = dbConn().exec(
        QStringLiteral("SELECT HeaderType FROM IP_DischrgSmryhdr WHERE Headercode = ? AND Activeflag = 1"), {code});
    if (!header.next())
        return std::nullopt;
    SummaryTemplate entry;
    entry.code = code;
    entry.type = textOf(header.value(0));
    QSqlQuery lines = dbConn().exec(QStringLiteral("SELECT Headername, SubHeader, HeaderDesc FROM IP_DischrgSmrydtl "
                                                   "WHERE Headercode = ? ORDER BY Sno"),
                                    {code});
    while (lines.next())
        entry.lines.append({textOf(lines.value(0)), textOf(lines.value(1)), textOf(lines.value(2))});
    return entry;
}

}  // namespace tervian::ip::DischargeRecords
