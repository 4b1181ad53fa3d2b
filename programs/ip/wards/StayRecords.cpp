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

// The statement that takes the bed for the patient: it changes no row when someone lies
// in it already.
db::Database::Statement bedTaking(qint32 bed, qint32 patient) {
    return {QStringLiteral("UPDATE IP_BedSetup SET OccupiedStatus = 1, Patientcode = ? "
                           "WHERE Bedcode = ? AND OccupiedStatus = 0"),
            {patient, bed}};
}

// Takes the bed for the patient; false when someone lies in it already.
bool takeBed(db::Database& db, qint32 bed, qint32 patient) {
    const db::Database::Statement taking = bedTaking(bed, patient);
    return db.execute(taking.sql, taking.values) == 1;
}

// The admissions' lock, which every admission, transfer and discharge takes first, so the
// tests after it see what the desk before them committed. It leads the save's next round
// trip, ahead of the holds sent with it (a master's table share among them).
void takeAdmissions(db::Database& db, db::Transaction& unit) {
    std::vector<db::Database::Statement> lock;
    unit.addTableLock(lock, QStringLiteral("IP_Admission"));
    db.sendWithNext(lock);
}

// A master row named by the stay held until the commit (requireMasterRow's hold, for a
// save's batch); refuseUnlessHeld refuses in the master's words when the row was not there.
db::Database::Statement masterHold(const db::Transaction& unit, const QString& table, const QString& codeColumn,
                                   qint32 code) {
    return unit.rowLock(table, codeColumn + QStringLiteral(" = ?"), {code}, db::Transaction::RowLock::Share);
}

void refuseUnlessHeld(QSqlQuery& held, const QString& table, const QString& field) {
    if (!held.next())
        throw db::SaveRefused(runtime::removedMasterText(table), field);
}

// The place's three counts in one read: the ward in the ward master, the bed among the
// ward's beds, the bed in the bed master.
db::Database::Statement placeRead(qint32 wardCode, qint32 bedCode) {
    return {QStringLiteral("SELECT (SELECT COUNT(*) FROM IP_Wardsetup WHERE Wardcode = ?), "
                           "(SELECT COUNT(*) FROM IP_BedSetup WHERE Bedcode = ? AND Wardcode = ?), "
                           "(SELECT COUNT(*) FROM IP_BedSetup WHERE Bedcode = ?)"),
            {wardCode, bedCode, wardCode, bedCode}};
}

// The place's fault from placeRead's result: StayFields::Ward or Bed, empty when it holds;
// `bedGone` set for a bed no longer in the bed master at all.
QString placeFaultOf(QSqlQuery& read, bool& bedGone) {
    bedGone = false;
    if (!read.next() || read.value(0).toInt() == 0)
        return StayFields::Ward;
    if (read.value(1).toInt() > 0)
        return {};
    bedGone = read.value(2).toInt() == 0;
    return StayFields::Bed;
}

std::optional<db::SaveRefused> placeRefusalOf(QSqlQuery& read, qint32 bedCode, const QString& wardText,
                                              const QString& bedText) {
    bool bedGone = false;
    const QString fault = placeFaultOf(read, bedGone);
    if (fault.isEmpty())
        return std::nullopt;
    // A bed that is no longer in the master at all is told as removed, not as a place
    // that does not hold.
    if (fault == StayFields::Bed && bedCode > 0 && bedGone)
        return db::SaveRefused(runtime::removedMasterText(QStringLiteral("IP_BedSetup")), fault);
    return db::SaveRefused(fault == StayFields::Ward ? wardText : bedText, fault);
}

// The next number of a series from its numbering's read in a batch (runtime::maxNoTaking),
// at `at` of the batch's results.
qint32 numberAt(std::vector<QSqlQuery>& results, size_t at) { return runtime::maxNoTaken(results.at(at)); }

// Adds a series' numbering (its lock, where the save does not hold the table yet, and the
// read of its largest number) to the batch; the read's place in it.
size_t addNumbering(std::vector<db::Database::Statement>& batch, const QString& table, const QString& column,
                    qint16 wholeTableFlag) {
    for (db::Database::Statement& taking : runtime::maxNoTaking(table, column, wholeTableFlag))
        batch.push_back(std::move(taking));
    return batch.size() - 1;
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

// A place's check for a save's batch: added where a ward is named (a place without one is
// the bed's own, whose bed the bed's update finds); the read's place in the batch, or none.
std::optional<size_t> addPlaceCheck(std::vector<db::Database::Statement>& batch, qint32 ward, qint32 bed) {
    if (ward == 0)
        return std::nullopt;
    batch.push_back(placeRead(ward, bed));
    return batch.size() - 1;
}

// Refuses a place that does not hold with the document's texts.
void requirePlace(std::vector<QSqlQuery>& results, std::optional<size_t> at, qint32 bed, const QString& wardText,
                  const QString& bedText) {
    if (!at)
        return;
    if (std::optional<db::SaveRefused> refused = placeRefusalOf(results.at(*at), bed, wardText, bedText))
        throw *refused;
}

const QString CurrentStayCount =
    QStringLiteral("SELECT COUNT(*) FROM IP_Admission WHERE PatientCode = ? AND AdmissionStatus = 1");

}  // namespace

bool hasCurrentStay(qint32 patientCode) { return dbConn().scalar(CurrentStayCount, {patientCode}).toInt() > 0; }

bool hasVacantBed(qint32 wardCode) {
    return dbConn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM IP_BedSetup WHERE Wardcode = ? AND OccupiedStatus = 0"),
                       {wardCode})
               .toInt()
        > 0;
}

QString placeFault(qint32 wardCode, qint32 bedCode) {
    const db::Database::Statement read = placeRead(wardCode, bedCode);
    QSqlQuery counts = dbConn().exec(read.sql, read.values);
    bool bedGone = false;
    return placeFaultOf(counts, bedGone);
}

std::optional<db::SaveRefused> placeRefusal(qint32 wardCode, qint32 bedCode, const QString& wardText,
                                            const QString& bedText) {
    const db::Database::Statement read = placeRead(wardCode, bedCode);
    QSqlQuery counts = dbConn().exec(read.sql, read.values);
    return placeRefusalOf(counts, bedCode, wardText, bedText);
}

namespace {

// A company admission's insurance company is its registration's: the company of the
// patient's company registration of the working day, the one the window showed, held
// against a change until the admission is saved. The hold and the read, for the save's
// batch; then the company from the read (0 without one), refused when it is not the one
// the window showed.
std::vector<db::Database::Statement> registeredCompanyReads(const db::Transaction& unit, const AdmissionEntry& chosen) {
    const QVariantList key{chosen.patientCode, dateOf(loginContext().ShiftDate)};
    return {unit.rowLock(QStringLiteral("Gtr_Registration"),
                         QStringLiteral("Patientcode = ? AND Regndate = ? AND IsCompany = 1"), key,
                         db::Transaction::RowLock::Share),
            {QStringLiteral("SELECT InsCmpCode FROM Gtr_Registration WHERE Patientcode = ? AND Regndate = ? AND "
                            "IsCompany = 1 ORDER BY Yearcode DESC, Billno DESC"),
             key}};
}

qint32 registeredCompanyOf(QSqlQuery& row, const AdmissionEntry& chosen) {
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
    takeAdmissions(db, unit);
    // Under that lock, in one round trip with the transaction's start and in this order:
    // the test for the patient's current stay; the patient's name as registered, which
    // names the stay's ledger; for a company admission the registration's company, held;
    // the doctor and the bed the stay names, held until the commit (one removed at another
    // counter meanwhile is told by name, not as a place that does not hold); the ward and
    // bed as picked; the stay's number; the ledgers' lock with the ledger's number; the bed
    // taken (no row changes when someone lies in it); the history's lock with its number.
    // Every one binds what the window chose, so none waits for another's answer; a refusal
    // takes all of it back. The rows go with the commit.
    std::vector<db::Database::Statement> reads{
        {CurrentStayCount, {chosen.patientCode}},
        {QStringLiteral("SELECT Patientname FROM Gen_Patient WHERE Patientcode = ?"), {chosen.patientCode}}};
    std::optional<size_t> company, doctor, bed;
    if (chosen.company) {
        company = reads.size();
        for (db::Database::Statement& read : registeredCompanyReads(unit, chosen))
            reads.push_back(std::move(read));
        *company += 1;  // the read after the hold
    }
    if (chosen.doctorCode > 0) {
        doctor = reads.size();
        reads.push_back(masterHold(unit, QStringLiteral("Gen_Doctor"), QStringLiteral("Doctorcode"), chosen.doctorCode));
    }
    if (chosen.bedCode > 0) {
        bed = reads.size();
        reads.push_back(masterHold(unit, QStringLiteral("IP_BedSetup"), QStringLiteral("Bedcode"), chosen.bedCode));
    }
    const std::optional<size_t> place = addPlaceCheck(reads, chosen.wardCode, chosen.bedCode);
    const size_t admissionNo = addNumbering(reads, QStringLiteral("IP_Admission"), QStringLiteral("Admission_No"), 0);
    const size_t ledgerNo =
        addNumbering(reads, QStringLiteral("Acc_Ledger"), QStringLiteral("Ledgercode"), runtime::WholeTable);
    reads.push_back(bedTaking(chosen.bedCode, chosen.patientCode));
    const size_t bedTaken = reads.size() - 1;
    const size_t entryNo = addNumbering(reads, QStringLiteral("IP_BedTransfer"), QStringLiteral("Entryno"), 0);
    std::vector<QSqlQuery> results = db.execTogether(reads);

    if (QSqlQuery& stays = results[0]; stays.next() && stays.value(0).toInt() > 0)
        throw db::SaveRefused(PatientAdmitted, StayFields::Patient);
    AdmissionEntry entry = chosen;
    if (QSqlQuery& patient = results[1]; patient.next())
        entry.patientName = runtime::textOf(patient.value(0));
    entry.insuranceCompany = company ? registeredCompanyOf(results[*company], chosen) : 0;
    if (doctor)
        refuseUnlessHeld(results[*doctor], QStringLiteral("Gen_Doctor"), StayFields::Doctor);
    if (bed)
        refuseUnlessHeld(results[*bed], QStringLiteral("IP_BedSetup"), StayFields::Bed);
    requirePlace(results, place, entry.bedCode, InvalidAdmissionPlace, InvalidAdmissionPlace);

    AdmissionSaved saved;
    saved.admissionNo = numberAt(results, admissionNo);
    saved.ipNo = ipNumber(saved.admissionNo, ctx.YearCode);
    saved.ledgerCode = numberAt(results, ledgerNo);
    if (results[bedTaken].numRowsAffected() != 1)
        throw db::SaveRefused(BedTaken, StayFields::Bed);
    const qint32 historyNo = numberAt(results, entryNo);
    results.clear();
    db.sendWithNext({runtime::ledgerRow(saved.ledgerCode, entry.patientName + QStringLiteral("-") + saved.ipNo,
                                        QStringLiteral("Patient code: %1IP No %2").arg(entry.patientCode).arg(saved.ipNo),
                                        InPatientLedgerGroup, QStringLiteral("Dr."), db::Money())});
    if (afterLedger)
        afterLedger();
    const QVariant today = QDate::currentDate();
    const QString remarks = entry.remarks.isNull() ? QStringLiteral("") : entry.remarks;
    // The stay's row after its ledger's, the history's after the stay's: all with the commit.
    db.sendWithNext(
        {{QStringLiteral("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, DOA, IPNo, PatientCode, "
                         "Doctorcode, BedCode, Remarks, Activeflag, IsCompany, InsCmpCode, AdmissionStatus, Shift, "
                         "Shiftdate, Ledgercode, Createdby, Createddt) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 1, ?, ?, ?, ?, ?)"),
          {ctx.CompanyCode, ctx.YearCode, saved.admissionNo, entry.admittedAt, saved.ipNo, entry.patientCode,
           entry.doctorCode, entry.bedCode, remarks, entry.company ? 1 : 0, entry.company ? entry.insuranceCompany : 0,
           ctx.ShiftCode, dateOf(ctx.ShiftDate), saved.ledgerCode, ctx.UserCode, today}}});
    insertHistory(db, historyNo, QDate::currentDate(), entry.patientCode, saved.ipNo, entry.admittedAt, entry.bedCode,
                  remarks);
    unit.commit();
    return saved;
}

qint32 transfer(const TransferEntry& entry) {
    db::Database& db = dbConn();
    const runtime::LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    takeAdmissions(db, unit);
    // Under that lock, in one round trip with the transaction's start: the stay with its
    // open bed row and whether its final bill is made; the patient the history's row names,
    // held until the commit (one removed at another counter meanwhile is refused in words,
    // not stored); the new ward and bed as picked; the new bed taken (no row changes when
    // someone lies in it); the history's lock with its number. A refusal takes all of it
    // back. The old bed freed, the open period ended and the new row go with the commit.
    std::vector<db::Database::Statement> reads{
        {QStringLiteral("SELECT a.DOA, t.Entryno, t.Tr_FromDate, t.Bedcode, CASE WHEN %1 THEN 0 ELSE 1 END "
                        "FROM IP_Admission a "
                        "INNER JOIN IP_BedTransfer t ON t.IPno = a.IPNo AND t.OccupiedStatus = 1 "
                        "WHERE a.IPNo = ? AND a.PatientCode = ? AND a.AdmissionStatus = 1")
             .arg(NotFinallyBilled),
         {entry.ipNo, entry.patientCode}},
        masterHold(unit, QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode"), entry.patientCode)};
    const std::optional<size_t> place = addPlaceCheck(reads, entry.newWard, entry.newBed);
    reads.push_back(bedTaking(entry.newBed, entry.patientCode));
    const size_t bedTaken = reads.size() - 1;
    const size_t entryNo = addNumbering(reads, QStringLiteral("IP_BedTransfer"), QStringLiteral("Entryno"), 0);
    std::vector<QSqlQuery> results = db.execTogether(reads);

    QSqlQuery& stay = results[0];
    if (!stay.next())
        throw db::SaveRefused(NoCurrentStay, StayFields::Patient);
    if (stay.value(4).toInt() == 1)
        throw db::SaveRefused(FinallyBilled);
    refuseUnlessHeld(results[1], QStringLiteral("Gen_Patient"), StayFields::Patient);
    const QDateTime admitted = stay.value(0).toDateTime();
    const qint32 openEntry = stay.value(1).toInt();
    const QDateTime openFrom = stay.value(2).toDateTime();
    const qint32 oldBed = stay.value(3).toInt();
    if (!entry.movedAt.isValid() || entry.movedAt <= admitted || entry.movedAt <= openFrom)
        throw db::SaveRefused(TransferTooEarly, StayFields::Date);
    requirePlace(results, place, entry.newBed, InvalidTransferWard, InvalidTransferBed);
    if (entry.newBed == oldBed || results[bedTaken].numRowsAffected() != 1)
        throw db::SaveRefused(BedTaken, StayFields::Bed);
    const qint32 historyNo = numberAt(results, entryNo);
    results.clear();
    db.sendWithNext(
        {{QStringLiteral("UPDATE IP_BedSetup SET OccupiedStatus = 0, Patientcode = NULL WHERE Bedcode = ?"), {oldBed}},
         {QStringLiteral("UPDATE IP_BedTransfer SET OccupiedStatus = 0, Tr_ToDate = ? "
                         "WHERE CompanyCode = ? AND Yearcode = ? AND Entryno = ?"),
          {entry.movedAt, ctx.CompanyCode, ctx.YearCode, openEntry}}});
    insertHistory(db, historyNo, entry.entryDate.isValid() ? entry.entryDate : QDate::currentDate(), entry.patientCode,
                  entry.ipNo, entry.movedAt, entry.newBed, entry.remarks);
    unit.commit();
    return historyNo;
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
