#include "programs/ip/wards/StayRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"
#include "runtime/Vouchers.h"

#include <QDate>
#include <QSqlQuery>

namespace tervian::ip {

using runtime::dbConn;
using runtime::loginContext;

// The group the ledgers of in-patient stays are opened under.
constexpr qint32 InPatientLedgerGroup = 27;

QString ipNumber(qint32 admissionNo, qint32 yearCode) {
    return QStringLiteral("%1/%2-%3").arg(admissionNo).arg(yearCode).arg(QString::number(yearCode + 1).mid(2, 2));
}

namespace StayRecords {

namespace {

QVariant dateOf(const QString& workingDate) {
    const QDate day = QDate::fromString(workingDate, QStringLiteral("dd/MM/yyyy"));
    return day.isValid() ? QVariant(day) : QVariant(QMetaType(QMetaType::QDate));
}

// Takes the bed for the patient; false when someone lies in it already.
bool takeBed(db::Database& db, qint32 bed, qint32 patient) {
    return db.execute(QStringLiteral("UPDATE IP_BedSetup SET OccupiedStatus = 1, Patientcode = ? "
                                     "WHERE Bedcode = ? AND OccupiedStatus = 0"),
                      {patient, bed})
        == 1;
}

void insertHistory(db::Database& db, qint32 entryNo, const QDate& entryDate, qint32 patient, const QString& ipNo,
                   const QDateTime& from, qint32 bed, const QString& remarks) {
    const runtime::LoginContext& ctx = loginContext();
    db.sendWithNext(
        {{QStringLiteral("INSERT INTO IP_BedTransfer (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, IPno, "
                         "Tr_FromDate, Bedcode, OccupiedStatus, AdmissionStatus, Remarks, Activeflag, Shift, "
                         "Shiftdate, Createdby, Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 1, ?, 1, ?, ?, ?, ?)"),
          {ctx.CompanyCode, ctx.YearCode, entryNo, entryDate, patient, ipNo, from, bed,
           remarks.isNull() ? QStringLiteral("") : remarks, ctx.ShiftCode, dateOf(ctx.ShiftDate), ctx.UserCode,
           QDate::currentDate()}}});
}

// Refuses a place that does not hold with the document's texts; a place without a ward
// named is the bed's own, whose bed the bed's update finds.
void requirePlace(qint32 ward, qint32 bed, const QString& wardText, const QString& bedText) {
    if (ward == 0)
        return;
    if (std::optional<db::SaveRefused> refused = placeRefusal(ward, bed, wardText, bedText))
        throw *refused;
}

}  // namespace

bool hasCurrentStay(qint32 patientCode) {
    return dbConn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM IP_Admission WHERE PatientCode = ? AND AdmissionStatus = 1"),
                       {patientCode})
               .toInt()
        > 0;
}

bool hasVacantBed(qint32 wardCode) {
    return dbConn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM IP_BedSetup WHERE Wardcode = ? AND OccupiedStatus = 0"),
                       {wardCode})
               .toInt()
        > 0;
}

QString placeFault(qint32 wardCode, qint32 bedCode) {
    db::Database& db = dbConn();
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM IP_Wardsetup WHERE Wardcode = ?"), {wardCode}).toInt() == 0)
        return StayFields::Ward;
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM IP_BedSetup WHERE Bedcode = ? AND Wardcode = ?"),
                  {bedCode, wardCode})
            .toInt()
        == 0)
        return StayFields::Bed;
    return {};
}

std::optional<db::SaveRefused> placeRefusal(qint32 wardCode, qint32 bedCode, const QString& wardText,
                                            const QString& bedText) {
    const QString fault = placeFault(wardCode, bedCode);
    if (fault.isEmpty())
        return std::nullopt;
    // A bed that is no longer in the master at all is told as removed, not as a place
    // that does not hold.
    if (fault == StayFields::Bed && bedCode > 0
        && dbConn().scalar(QStringLiteral("SELECT COUNT(*) FROM IP_BedSetup WHERE Bedcode = ?"), {bedCode}).toInt() == 0)
        return db::SaveRefused(runtime::removedMasterText(QStringLiteral("IP_BedSetup")), fault);
    return db::SaveRefused(fault == StayFields::Ward ? wardText : bedText, fault);
}

namespace {

// A company admission's insurance company is its registration's: the company of the
// patient's company registration of the working day, the one the window showed, held
// against a change until the admission is saved. 0 without one.
qint32 registeredCompany(db::Transaction& unit, const AdmissionEntry& chosen) {
    const QVariantList key{chosen.patientCode, dateOf(loginContext().ShiftDate)};
    unit.lockRows(QStringLiteral("Gtr_Registration"), QStringLiteral("Patientcode = ? AND Regndate = ? AND IsCompany = 1"),
                  key, db::Transaction::RowLock::Share);
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT InsCmpCode FROM Gtr_Registration WHERE Patientcode = ? AND "
                                                 "Regndate = ? AND IsCompany = 1 ORDER BY Yearcode DESC, Billno DESC"),
                                  key);
    const qint32 company = row.next() ? row.value(0).toInt() : 0;
    if (company != chosen.insuranceCompany)
        throw db::SaveRefused(InsuranceCompanyChanged, StayFields::Patient);
    return company;
}

}  // namespace

AdmissionSaved admit(const AdmissionEntry& chosen, const std::function<void()>& afterLedger) {
    db::Database& db = dbConn();
    const runtime::LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    // Every admission and transfer takes this lock first, so the tests below see what
    // the desk before them committed.
    unit.lockTable(QStringLiteral("IP_Admission"));
    if (hasCurrentStay(chosen.patientCode))
        throw db::SaveRefused(PatientAdmitted, StayFields::Patient);
    // The stay's ledger is named after the patient as registered.
    AdmissionEntry entry = chosen;
    QSqlQuery patient =
        db.exec(QStringLiteral("SELECT Patientname FROM Gen_Patient WHERE Patientcode = ?"), {chosen.patientCode});
    if (patient.next())
        entry.patientName = runtime::textOf(patient.value(0));
    patient.finish();
    entry.insuranceCompany = entry.company ? registeredCompany(unit, chosen) : 0;
    // The doctor and the bed the stay names are held until the commit; one removed at
    // another counter meanwhile is told by name, not as a place that does not hold.
    if (entry.doctorCode > 0)
        runtime::requireMasterRow(unit, QStringLiteral("Gen_Doctor"), QStringLiteral("Doctorcode"), entry.doctorCode,
                                  StayFields::Doctor);
    if (entry.bedCode > 0)
        runtime::requireMasterRow(unit, QStringLiteral("IP_BedSetup"), QStringLiteral("Bedcode"), entry.bedCode,
                                  StayFields::Bed);
    requirePlace(entry.wardCode, entry.bedCode, InvalidAdmissionPlace, InvalidAdmissionPlace);

    AdmissionSaved saved;
    saved.admissionNo = runtime::Get_MaxNo(QStringLiteral("IP_Admission"), QStringLiteral("Admission_No"), 0);
    saved.ipNo = ipNumber(saved.admissionNo, ctx.YearCode);
    saved.ledgerCode = runtime::Create_Ledger(
        entry.patientName + QStringLiteral("-") + saved.ipNo,
        QStringLiteral("Patient code: %1IP No %2").arg(entry.patientCode).arg(saved.ipNo), InPatientLedgerGroup,
        QStringLiteral("Dr."), db::Money());
    if (afterLedger)
        afterLedger();
    const QVariant today = QDate::currentDate();
    const QString remarks = entry.remarks.isNull() ? QStringLiteral("") : entry.remarks;
    // The stay's row travels with the bed's test; the history's row, the last, with the commit.
    db.sendWithNext(
        {{QStringLiteral("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, DOA, IPNo, PatientCode, "
                         "Doctorcode, BedCode, Remarks, Activeflag, IsCompany, InsCmpCode, AdmissionStatus, Shift, "
                         "Shiftdate, Ledgercode, Createdby, Createddt) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 1, ?, ?, ?, ?, ?)"),
          {ctx.CompanyCode, ctx.YearCode, saved.admissionNo, entry.admittedAt, saved.ipNo, entry.patientCode,
           entry.doctorCode, entry.bedCode, remarks, entry.company ? 1 : 0, entry.company ? entry.insuranceCompany : 0,
           ctx.ShiftCode, dateOf(ctx.ShiftDate), saved.ledgerCode, ctx.UserCode, today}}});
    if (!takeBed(db, entry.bedCode, entry.patientCode))
        throw db::SaveRefused(BedTaken, StayFields::Bed);
    const qint32 entryNo = runtime::Get_MaxNo(QStringLiteral("IP_BedTransfer"), QStringLiteral("Entryno"), 0);
    insertHistory(db, entryNo, QDate::currentDate(), entry.patientCode, saved.ipNo, entry.admittedAt, entry.bedCode,
                  remarks);
    unit.commit();
    return saved;
}

qint32 transfer(const TransferEntry& entry) {
    db::Database& db = dbConn();
    const runtime::LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    unit.lockTable(QStringLiteral("IP_Admission"));
    QSqlQuery stay = db.exec(
        QStringLiteral("SELECT a.DOA, t.Entryno, t.Tr_FromDate, t.Bedcode, CASE WHEN %1 THEN 0 ELSE 1 END "
                       "FROM IP_Admission a "
                       "INNER JOIN IP_BedTransfer t ON t.IPno = a.IPNo AND t.OccupiedStatus = 1 "
                       "WHERE a.IPNo = ? AND a.PatientCode = ? AND a.AdmissionStatus = 1")
            .arg(NotFinallyBilled),
        {entry.ipNo, entry.patientCode});
    if (!stay.next())
        throw db::SaveRefused(NoCurrentStay, StayFields::Patient);
    if (stay.value(4).toInt() == 1)
        throw db::SaveRefused(FinallyBilled);
    // The patient the history's row names is held until the commit: one removed at another
    // counter meanwhile is refused in words, not stored.
    runtime::requireMasterRow(unit, QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode"), entry.patientCode,
                              StayFields::Patient);
    const QDateTime admitted = stay.value(0).toDateTime();
    const qint32 openEntry = stay.value(1).toInt();
    const QDateTime openFrom = stay.value(2).toDateTime();
    const qint32 oldBed = stay.value(3).toInt();
    if (!entry.movedAt.isValid() || entry.movedAt <= admitted || entry.movedAt <= openFrom)
        throw db::SaveRefused(TransferTooEarly, StayFields::Date);
    requirePlace(entry.newWard, entry.newBed, InvalidTransferWard, InvalidTransferBed);
    if (entry.newBed == oldBed || !takeBed(db, entry.newBed, entry.patientCode))
        throw db::SaveRefused(BedTaken, StayFields::Bed);
    // The old bed and the open period end with the history's numbering; its new row, the
    // last, travels with the commit.
    db.sendWithNext(
        {{QStringLiteral("UPDATE IP_BedSetup SET OccupiedStatus = 0, Patientcode = NULL WHERE Bedcode = ?"), {oldBed}},
         {QStringLiteral("UPDATE IP_BedTransfer SET OccupiedStatus = 0, Tr_ToDate = ? "
                         "WHERE CompanyCode = ? AND Yearcode = ? AND Entryno = ?"),
          {entry.movedAt, ctx.CompanyCode, ctx.YearCode, openEntry}}});
    const qint32 entryNo = runtime::Get_MaxNo(QStringLiteral("IP_BedTransfer"), QStringLiteral("Entryno"), 0);
    insertHistory(db, entryNo, entry.entryDate.isValid() ? entry.entryDate : QDate::currentDate(), entry.patientCode,
                  entry.ipNo, entry.movedAt, entry.newBed, entry.remarks);
    unit.commit();
    return entryNo;
}

void undoLatestTransfer(const QString& ipNo) {
    db::Database& db = dbConn();
    const runtime::LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    // The admissions first, as a transfer takes them: a final bill being saved holds the
    // stay's row and is waited for, so the check below sees it, and one saved after waits
    // for this undo and gathers the beds as it leaves them.
    unit.lockTable(QStringLiteral("IP_Admission"));
    if (runtime::Record_Exists(QStringLiteral("SELECT 1 FROM IP_Admission a WHERE a.IPNo = ? AND NOT ") +
                                   NotFinallyBilled,
                               {ipNo.trimmed()}))
        throw db::SaveRefused(FinallyBilled);
    // The stay's live rows, latest first: the open one and the one it followed.
    QSqlQuery rows = db.exec(
        QStringLiteral("SELECT t.CompanyCode, t.Yearcode, t.Entryno, t.Bedcode, t.Patientcode, t.OccupiedStatus "
                       "FROM IP_BedTransfer t INNER JOIN IP_Admission a ON a.IPNo = t.IPno AND a.AdmissionStatus = 1 "
                       "WHERE t.IPno = ? AND t.Activeflag = 1 ORDER BY t.Tr_FromDate DESC, t.Entryno DESC"),
        {ipNo});
    struct Row {
        qint16 company, year;
        qint32 entry, bed, patient;
        bool open;
    };
    QList<Row> live;
    while (rows.next() && live.size() < 2)
        live << Row{static_cast<qint16>(rows.value(0).toInt()), static_cast<qint16>(rows.value(1).toInt()),
                    rows.value(2).toInt(), rows.value(3).toInt(), rows.value(4).toInt(), rows.value(5).toInt() == 1};
    if (live.size() < 2 || !live[0].open)
        throw db::SaveRefused(NothingToUndo);
    const Row& latest = live[0];
    const Row& previous = live[1];
    db.exec(QStringLiteral("UPDATE IP_BedTransfer SET Activeflag = 0, OccupiedStatus = 0, Modifiedby = ?, "
                           "Modifieddt = ? WHERE CompanyCode = ? AND Yearcode = ? AND Entryno = ?"),
            {ctx.UserCode, QDate::currentDate(), latest.company, latest.year, latest.entry});
    db.exec(QStringLiteral("UPDATE IP_BedSetup SET OccupiedStatus = 0, Patientcode = NULL WHERE Bedcode = ?"),
            {latest.bed});
    if (!takeBed(db, previous.bed, previous.patient))
        throw db::SaveRefused(OldBedTaken);
    db.exec(QStringLiteral("UPDATE IP_BedTransfer SET OccupiedStatus = 1, Tr_ToDate = NULL "
                           "WHERE CompanyCode = ? AND Yearcode = ? AND Entryno = ?"),
            {previous.company, previous.year, previous.entry});
    unit.commit();
}

std::optional<QDateTime> periodEnd(const QVariant& toDate, bool stayCurrent, const QVariant& discharged,
                                   const QDateTime& now) {
    if (!toDate.isNull() && toDate.toDateTime().isValid())
        return toDate.toDateTime();
    if (stayCurrent)
        return now;
    if (!discharged.isNull() && discharged.toDateTime().isValid())
        return discharged.toDateTime();
    return std::nullopt;
}

qint32 patientOfStay(const QString& ipNo, qint32 callers) {
    const QString stay = ipNo.trimmed();
    if (stay.isEmpty())
        return callers;
    db::Transaction unit(dbConn());  // joins the caller's save
    unit.lockRows(QStringLiteral("IP_Admission"), QStringLiteral("IPNo = ?"), {stay}, db::Transaction::RowLock::Share);
    const qint32 patient = dbConn()
                               .scalar(QStringLiteral("SELECT PatientCode FROM IP_Admission WHERE IPNo = ? ORDER BY "
                                                      "Yearcode, Admission_No"),
                                       {stay})
                               .toInt();
    unit.commit();
    if (patient <= 0)
        throw db::SaveRefused(QStringLiteral("The IP number was removed meanwhile: pick it again"));
    return patient;
}

}  // namespace StayRecords

}  // namespace tervian::ip
