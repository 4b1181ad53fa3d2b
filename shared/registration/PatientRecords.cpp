#include "shared/registration/PatientRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"

#include <QSqlQuery>
#include <algorithm>

namespace tervian::registration {

using runtime::dbConn;
using runtime::Get_MaxNo;
using runtime::loginContext;
using runtime::RowNumber;

namespace {

std::function<QDate()>& clock() {
    static std::function<QDate()> current;
    return current;
}

QVariant dateValue(const QDate& date) {
    return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
}

QVariant flag(bool on) { return qint16(on ? 1 : 0); }

// Tables of other subsystems whose rows name a patient and so hold it against removal.
// Those not yet in the database are skipped.
const char* const HoldingTables[] = {"IP_Admission", "IP_Diagnosis", "IP_FinalBill", "IP_Receipt",
                                     "IP_MedicalCertificate", "OP_Billing", "OP_Diagnosis", "LABInvoice",
                                     "Phma_Prescription", "Gen_Appointment"};

bool heldElsewhere(db::Database& db, qint32 patientCode) {
    for (const char* name : HoldingTables) {
        const QString table = QString::fromLatin1(name);
        if (!db.hasTable(table) || !db.hasColumn(table, QStringLiteral("Patientcode")))
            continue;
        QSqlQuery row = db.exec(QStringLiteral("SELECT 1 FROM %1 WHERE Patientcode = ?").arg(table) + db.dialect().limit(1),
                                {patientCode});
        if (row.next())
            return true;
    }
    return false;
}

// One statement answers, in the order of PickedMaster, whether each of the four masters
// the window checks before a save is there.
db::Database::Statement mastersThere(const PatientParticulars& p) {
    return {QStringLiteral("SELECT (SELECT COUNT(*) FROM Gen_BloodGroup WHERE BloodGroupcode = ?), "
                           "(SELECT COUNT(*) FROM Gen_Occupation WHERE Occupationcode = ?), "
                           "(SELECT COUNT(*) FROM Gen_Doctor WHERE Doctorcode = ?), "
                           "(SELECT COUNT(*) FROM Gen_DrDept WHERE DrDeptcode = ?)"),
            {p.bloodGroupCode, p.occupationCode, p.doctorCode, p.drDeptCode}};
}

PickedMaster firstMissing(QSqlQuery& there) {
    if (!there.next())
        return PickedMaster::BloodGroup;
    const PickedMaster order[] = {PickedMaster::BloodGroup, PickedMaster::Occupation, PickedMaster::Doctor,
                                  PickedMaster::Department};
    for (int i = 0; i < 4; ++i)
        if (there.value(i).toInt() <= 0)
            return order[i];
    return PickedMaster::None;
}

// A master row whose code a save stores.
struct StoredMaster {
    PickedMaster master;
    const char* table;
    const char* column;
    qint32 code;
};

// Those of a visit's row: its doctor, department and, for the insurance program, company.
std::vector<StoredMaster> visitMasters(const VisitDetails& v) {
    std::vector<StoredMaster> held{{PickedMaster::Doctor, "Gen_Doctor", "Doctorcode", v.doctorCode},
                                   {PickedMaster::Department, "Gen_DrDept", "DrDeptcode", v.drDeptCode}};
    if (v.isCompany && v.insCmpCode != 0)
        held.push_back({PickedMaster::InsuranceCompany, "Ins_Company", "InsCmpcode", v.insCmpCode});
    return held;
}

// Those of a patient's row, in the order of PickedMaster; the insurance company where the
// row stores one.
std::vector<StoredMaster> patientMasters(const PatientParticulars& p, qint32 insCmpCode) {
    std::vector<StoredMaster> held{
        {PickedMaster::BloodGroup, "Gen_BloodGroup", "BloodGroupcode", p.bloodGroupCode},
        {PickedMaster::Occupation, "Gen_Occupation", "Occupationcode", p.occupationCode},
        {PickedMaster::Doctor, "Gen_Doctor", "Doctorcode", p.doctorCode},
        {PickedMaster::Department, "Gen_DrDept", "DrDeptcode", p.drDeptCode},
        {PickedMaster::Title, "Gen_Title", "Titlecode", p.titleCode},
        {PickedMaster::Area, "Gen_Area", "Areacode", p.areaCode},
        {PickedMaster::FatherOccupation, "Gen_Occupation", "Occupationcode", p.fatherOccupationCode},
    };
    if (insCmpCode != 0)
        held.push_back({PickedMaster::InsuranceCompany, "Ins_Company", "InsCmpcode", insCmpCode});
    return held;
}

// The share locks of the masters' rows, held until the commit (a row cannot go meanwhile,
// while other saves naming it go on), for a batch of the save's: each one's result holds
// its row when it is there.
std::vector<db::Database::Statement> masterLocks(const db::Transaction& unit, const std::vector<StoredMaster>& held) {
    std::vector<db::Database::Statement> locks;
    for (const StoredMaster& m : held)
        locks.push_back(unit.rowLock(QString::fromLatin1(m.table), QString::fromLatin1(m.column) + QStringLiteral(" = ?"),
                                     {m.code}, db::Transaction::RowLock::Share));
    return locks;
}

// The first master whose lock, at `from` in the batch's results, found no row.
PickedMaster firstMissing(std::vector<QSqlQuery>& read, size_t from, const std::vector<StoredMaster>& held) {
    for (size_t i = 0; i < held.size(); ++i)
        if (!read[from + i].next())
            return held[i].master;
    return PickedMaster::None;
}

// The day a save writes, read once for all its statements: the machine's date and the
// login's shift date.
struct SaveDay {
    QDate today = PatientRecords::today();
    QVariant shiftDate = dateValue(runtime::shiftDate());
};

QVariantList visitOrAdmissionOn(qint32 patientCode, const QDate& day) {
    const runtime::LoginContext& ctx = loginContext();
    return {patientCode, day, ctx.CompanyCode, ctx.YearCode, patientCode, ctx.CompanyCode, ctx.YearCode};
}

// Whether any stay of the patient bears a discharged mark for the visit to clear. Read
// with the visit's numbers: the update is sent only where it changes a row, as even one
// that finds none would wait for the admissions' table while a stay's writer holds it,
// and the save holds the visits' table meanwhile.
db::Database::Statement dischargedStay(qint32 patientCode, db::Database& db) {
    return {QStringLiteral("SELECT 1 FROM IP_Admission WHERE PatientCode = ? AND COALESCE(IsDischarge, 1) <> 0")
                + db.dialect().limit(1),
            {patientCode}};
}

// The read of the day's largest count of visits, sent last with a visit's numbering; the
// first row from the top of the day's key, whatever statistics the engine holds.
db::Database::Statement dayCountRead(db::Database& db, const QDate& today) {
    const runtime::LoginContext& ctx = loginContext();
    return {QStringLiteral("SELECT RegnDayCount FROM Gtr_Registration WHERE Companycode = ? "
                           "AND Yearcode = ? AND Regndate = ? AND RegnDayCount IS NOT NULL "
                           "ORDER BY RegnDayCount DESC")
                + db.dialect().limit(1),
            {ctx.CompanyCode, ctx.YearCode, today}};
}

qint32 dayCountFrom(QSqlQuery& largest) {
    return (largest.next() && !largest.value(0).isNull() ? largest.value(0).toInt() : 0) + 1;
}

// The settings under which the server keeps a new patient's numbers.
const QString KeptPatientCode = QStringLiteral("tervian.patientcode");
const QString KeptBillNo = QStringLiteral("tervian.regnbillno");
const QString KeptDayCount = QStringLiteral("tervian.regndaycount");

db::Database::Statement patientRow(const PatientParticulars& p, bool insurance, const SaveDay& day,
                                   const RowNumber& code) {
    const runtime::LoginContext& ctx = loginContext();
    return {QStringLiteral("INSERT INTO Gen_Patient (Patientcode, Titlecode, Patientname, Lastname, Age, Gender, "
                           "MaritalStatus, DOB, Occupationcode, Father_Spouse, Doorno, Street, Areacode, Phoneno, "
                           "Mobileno, Email, Doctorcode, DrDeptcode, IsFree, RegnFees, BloodGroupCode, "
                           "Father_SpouseOccupation, Shift, Shiftdate, IsCompany, InsCmpCode, Activeflag, "
                           "Pat_Category, Createdby, Createddt, AgeType) "
                           "VALUES (%1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, "
                           "?, ?, ?, ?)")
                .arg(code.sql()),
            code.values()
                + QVariantList{p.titleCode, p.firstName, p.lastName, p.age, p.gender, p.maritalStatus,
                               dateValue(p.dob), p.occupationCode, p.fatherSpouse, p.doorNo, p.street, p.areaCode,
                               p.phone, p.mobile, p.email, p.doctorCode, p.drDeptCode, flag(p.isFree),
                               p.fee.toVariant(), p.bloodGroupCode, p.fatherOccupationCode, ctx.ShiftCode,
                               day.shiftDate, flag(insurance), insurance ? p.insCmpCode : 0, p.category, ctx.UserCode,
                               day.today, p.ageType}};
}

// The visit's numbers as its row takes them.
struct VisitRowNumbers {
    RowNumber patient, billNo, dayCount;
};

// `unlessThere`, a read of code, makes it an insert of the row only where that read finds
// none, answering the row's bill number when it is written.
db::Database::Statement visitRow(const VisitDetails& visit, const SaveDay& day, const VisitRowNumbers& n,
                                 const std::optional<db::Database::Statement>& unlessThere = std::nullopt) {
    const runtime::LoginContext& ctx = loginContext();
    const QString values = QStringLiteral("?, ?, %1, %2, ?, %3, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?")
                               .arg(n.patient.sql(), n.billNo.sql(), n.dayCount.sql());
    db::Database::Statement row{
        QStringLiteral("INSERT INTO Gtr_Registration (Companycode, Yearcode, Patientcode, Billno, Regndate, "
                       "RegnDayCount, Doctorcode, DrDeptcode, IsFree, Regnfees, Shift, Shiftdate, IsCompany, "
                       "InsCmpCode, IsFollowup, Createdby, Createddt) ")
            + (unlessThere ? QStringLiteral("SELECT %1 WHERE NOT EXISTS (%2) RETURNING Billno").arg(values, unlessThere->sql)
                           : QStringLiteral("VALUES (%1)").arg(values)),
        QVariantList{ctx.CompanyCode, ctx.YearCode} + n.patient.values() + n.billNo.values()
            + QVariantList{day.today} + n.dayCount.values()
            + QVariantList{visit.doctorCode, visit.drDeptCode, flag(visit.isFree), visit.fee.toVariant(), ctx.ShiftCode,
                           day.shiftDate, flag(visit.isCompany), visit.isCompany ? visit.insCmpCode : 0,
                           flag(visit.isFollowup), ctx.UserCode, day.today}};
    if (unlessThere)
        row.values += unlessThere->values;
    return row;
}

// A new patient's save on PostgreSQL once its masters are checked: the patient table's
// lock and the code, for a visit the visits' table's lock, the bill number and the day's
// count, all kept by the server, then the patient's row and the visit's, which read them,
// go with the commit. The tables are held for the server's own work alone, however many
// counters queue for them; the numbers are read once the commit is done.
SaveOutcome keepNewPatient(db::Database& db, db::Transaction& unit, const PatientParticulars& p, bool insurance,
                           const std::optional<VisitDetails>& visit, const SaveDay& day) {
    std::vector<db::Database::Statement> numbering =
        runtime::maxNoKeeping(QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode"), runtime::WholeTable,
                              KeptPatientCode);
    db::Database::Answer code = db.sendWithNextAnswering(numbering, numbering.size() - 1);
    std::optional<db::Database::Answer> billNo, dayCount;
    std::vector<db::Database::Statement> rows{patientRow(p, insurance, day, {0, KeptPatientCode})};
    // Should the commit's answer be lost while it went through, the numbers are read from
    // the rows this save wrote: the visit's of the day, or the patient's.
    const runtime::LoginContext& ctx = loginContext();
    const QString todays = QStringLiteral("Companycode = ? AND Yearcode = ? AND Regndate = ?");
    const QVariantList today{ctx.CompanyCode, ctx.YearCode, day.today};
    if (visit) {
        code.readBackBy(QStringLiteral("Gtr_Registration"), QStringLiteral("Patientcode"), todays, today);
        numbering = runtime::maxNoKeeping(QStringLiteral("Gtr_Registration"), QStringLiteral("Billno"), 0, KeptBillNo);
        billNo = db.sendWithNextAnswering(numbering, numbering.size() - 1);
        billNo->readBackBy(QStringLiteral("Gtr_Registration"), QStringLiteral("Billno"), todays, today);
        dayCount = db.sendWithNextAnswering({runtime::keepingNext(dayCountRead(db, day.today), KeptDayCount)}, 0);
        dayCount->readBackBy(QStringLiteral("Gtr_Registration"), QStringLiteral("RegnDayCount"), todays, today);
        rows.push_back(visitRow(*visit, day, {{0, KeptPatientCode}, {0, KeptBillNo}, {0, KeptDayCount}}));
    } else {
        code.readBackBy(QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode"), {}, {});
    }
    db.sendWithNext(rows);
    unit.commit();
    SaveOutcome outcome;
    outcome.patientCode = runtime::keptNumberOf(code.value());
    if (visit) {
        outcome.visit = VisitOutcome::Registered;
        outcome.billNo = runtime::keptNumberOf(billNo->value());
        outcome.dayCount = runtime::keptNumberOf(dayCount->value());
    }
    return outcome;
}

// The first statements of a registered patient's visit: the patient's row shared (its
// answer first), then the masters the visit's row stores held the same way (one gone
// refuses the visit).
std::vector<db::Database::Statement> visitHolds(const db::Transaction& unit, qint32 patientCode,
                                                const std::vector<StoredMaster>& held) {
    std::vector<db::Database::Statement> batch{unit.rowLock(QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode = ?"),
                                                            {patientCode}, db::Transaction::RowLock::Share)};
    const std::vector<db::Database::Statement> locks = masterLocks(unit, held);
    batch.insert(batch.end(), locks.begin(), locks.end());
    return batch;
}

// A registered patient's visit on PostgreSQL. Its patient's row shared, its masters held
// and the tests read first, under no table lock; then the visits' table's lock, the bill
// number and the day's count kept by the server and the visit's row, which reads them, go
// with the commit, the row written only where no visit or stay of the day came at another
// counter meanwhile (then nothing is, and it is told as there). The visits' table is so
// held for the server's own work alone, as a new patient's visit holds it.
SaveOutcome keepVisit(db::Database& db, db::Transaction& unit, qint32 patientCode, const VisitDetails& visit) {
    const SaveDay day;
    const std::vector<StoredMaster> held = visitMasters(visit);
    std::vector<db::Database::Statement> batch = visitHolds(unit, patientCode, held);
    const db::Database::Statement today{PatientRecords::visitOrAdmissionStatement(),
                                        visitOrAdmissionOn(patientCode, day.today)};
    batch.push_back(today);
    batch.push_back(dischargedStay(patientCode, db));
    std::vector<QSqlQuery> read = db.execTogether(batch);
    SaveOutcome outcome;
    outcome.patientCode = patientCode;
    const size_t tests = 1 + held.size();
    bool refused = true;
    if (!read.front().next())
        outcome.visit = VisitOutcome::NoSuchPatient;
    else if ((outcome.missing = firstMissing(read, 1, held)) != PickedMaster::None)
        outcome.visit = VisitOutcome::NotRegistered;
    else if (read[tests].next())
        outcome.visit = VisitOutcome::AlreadyRegistered;
    else
        refused = false;
    if (refused) {
        read.clear();
        unit.commit();
        return outcome;
    }
    const bool discharged = read[tests + 1].next();
    read.clear();
    const std::vector<db::Database::Statement> numbering =
        runtime::maxNoKeeping(QStringLiteral("Gtr_Registration"), QStringLiteral("Billno"), 0, KeptBillNo);
    db::Database::Answer billNo = db.sendWithNextAnswering(numbering, numbering.size() - 1);
    db::Database::Answer dayCount =
        db.sendWithNextAnswering({runtime::keepingNext(dayCountRead(db, day.today), KeptDayCount)}, 0);
    db::Database::Answer written = db.sendWithNextAnswering(
        {visitRow(visit, day, {{patientCode, {}}, {0, KeptBillNo}, {0, KeptDayCount}}, today)}, 0);
    {
        // Should the commit's answer be lost while it went through: the visit's row, if this
        // save wrote it (none where another counter's came first).
        const runtime::LoginContext& ctx = loginContext();
        const QString visitRow = QStringLiteral("Companycode = ? AND Yearcode = ? AND Patientcode = ? AND Regndate = ?");
        const QVariantList key{ctx.CompanyCode, ctx.YearCode, patientCode, day.today};
        billNo.readBackBy(QStringLiteral("Gtr_Registration"), QStringLiteral("Billno"), visitRow, key);
        dayCount.readBackBy(QStringLiteral("Gtr_Registration"), QStringLiteral("RegnDayCount"), visitRow, key);
        written.readBackBy(QStringLiteral("Gtr_Registration"), QStringLiteral("Billno"), visitRow, key);
    }
    if (discharged) {
        // A new visit makes a discharged patient admissible again, in every company and
        // year: where this one was written.
        const runtime::LoginContext& ctx = loginContext();
        db.sendWithNext({{QStringLiteral("UPDATE IP_Admission SET IsDischarge = 0 WHERE PatientCode = ? AND EXISTS "
                                         "(SELECT 1 FROM Gtr_Registration WHERE Companycode = ? AND Yearcode = ? "
                                         "AND Billno = %1 AND Patientcode = ?)")
                              .arg(runtime::keptNumber(KeptBillNo)),
                          {patientCode, ctx.CompanyCode, ctx.YearCode, patientCode}}});
    }
    unit.commit();
    if (!written.value().isValid()) {
        outcome.visit = VisitOutcome::AlreadyRegistered;
        return outcome;
    }
    outcome.visit = VisitOutcome::Registered;
    outcome.billNo = runtime::keptNumberOf(billNo.value());
    outcome.dayCount = runtime::keptNumberOf(dayCount.value());
    return outcome;
}

}  // namespace

QString missingMasterText(PickedMaster master) {
    switch (master) {
    case PickedMaster::None:
        break;
    case PickedMaster::BloodGroup:
        return QStringLiteral("Invalid Blood group ");
    case PickedMaster::Occupation:
        return QStringLiteral("Invalid patient Occupation ");
    case PickedMaster::Doctor:
        return QStringLiteral("Invalid Doctor name ");
    case PickedMaster::Department:
        return QStringLiteral("Invalid doctor department ");
    case PickedMaster::Title:
        return runtime::removedMasterText(QStringLiteral("Gen_Title"));
    case PickedMaster::Area:
        return runtime::removedMasterText(QStringLiteral("Gen_Area"));
    case PickedMaster::FatherOccupation:
        return runtime::removedMasterText(QStringLiteral("Gen_Occupation"));
    case PickedMaster::InsuranceCompany:
        return runtime::removedMasterText(QStringLiteral("Ins_Company"));
    }
    return {};
}

PickedMaster PatientRecords::missingMaster(const PatientParticulars& patient) {
    const db::Database::Statement check = mastersThere(patient);
    QSqlQuery there = dbConn().exec(check.sql, check.values);
    return firstMissing(there);
}

VisitDetails VisitDetails::of(const PatientParticulars& patient, bool insurance, bool followUp) {
    VisitDetails visit;
    visit.doctorCode = patient.doctorCode;
    visit.drDeptCode = patient.drDeptCode;
    visit.isFree = patient.isFree;
    visit.fee = patient.fee;
    visit.isCompany = insurance;
    visit.insCmpCode = insurance ? patient.insCmpCode : 0;
    visit.isFollowup = followUp;
    return visit;
}

QDate PatientRecords::today() { return clock() ? clock()() : QDate::currentDate(); }

void PatientRecords::setClock(std::function<QDate()> next) { clock() = std::move(next); }

bool PatientRecords::exists(qint32 patientCode) {
    return dbConn().exec(QStringLiteral("SELECT 1 FROM Gen_Patient WHERE Patientcode = ?"), {patientCode}).next();
}

qint32 PatientRecords::nextPatientCode() {
    return Get_MaxNo(QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode"), runtime::WholeTable);
}

QString PatientRecords::visitOrAdmissionStatement() {
    // Patient and day lead: the patient's index reads that patient's own rows, where the
    // company and year's day index would read every visit of the day.
    return QStringLiteral("SELECT Billno FROM Gtr_Registration WHERE Patientcode = ? AND Regndate = ? "
                          "AND Companycode = ? AND Yearcode = ? "
                          "UNION ALL SELECT Admission_no FROM IP_Admission WHERE PatientCode = ? "
                          "AND AdmissionStatus = 1 AND CompanyCode = ? AND Yearcode = ?");
}

QVariantList PatientRecords::visitOrAdmissionValues(qint32 patientCode) {
    return visitOrAdmissionOn(patientCode, today());
}

bool PatientRecords::hasVisitOrAdmission(qint32 patientCode) {
    return dbConn().exec(visitOrAdmissionStatement(), visitOrAdmissionValues(patientCode)).next();
}

SaveOutcome PatientRecords::saveNewPatient(const PatientParticulars& p, bool insurance,
                                           const std::optional<VisitDetails>& visit) {
    db::Database& db = dbConn();
    const SaveDay day;
    db::Transaction unit(db);
    SaveOutcome outcome;
    // Every master the rows store, the patient's and the visit's, held until the commit.
    // Each row once: the visit names the patient's doctor, a father may share the occupation.
    std::vector<StoredMaster> held;
    std::vector<StoredMaster> named = patientMasters(p, insurance ? p.insCmpCode : 0);
    if (visit) {
        const std::vector<StoredMaster> visits = visitMasters(*visit);
        named.insert(named.end(), visits.begin(), visits.end());
    }
    for (const StoredMaster& m : named)
        if (std::none_of(held.begin(), held.end(), [&m](const StoredMaster& k) {
                return qstrcmp(k.table, m.table) == 0 && k.code == m.code;
            }))
            held.push_back(m);
    if (db.keepsForNextTrip()) {
        // The masters first, under no table's lock: nothing under the tables' locks then
        // waits for this client.
        std::vector<QSqlQuery> there = db.execTogether(masterLocks(unit, held));
        outcome.missing = firstMissing(there, 0, held);
        there.clear();
        if (outcome.missing != PickedMaster::None)
            return outcome;
        return keepNewPatient(db, unit, p, insurance, visit, day);
    }
    // One round trip numbers the patient and reads the masters under its lock, then, for
    // a visit, takes Gtr_Registration (after Gen_Patient, as a follow-up's save takes its
    // patient's row first) with the visit's numbers; the rows go with the commit.
    std::vector<db::Database::Statement> after = masterLocks(unit, held);
    size_t billRead = 0;
    if (visit) {
        std::vector<db::Database::Statement> visitNumbering =
            runtime::maxNoTaking(QStringLiteral("Gtr_Registration"), QStringLiteral("Billno"), 0);
        after.insert(after.end(), visitNumbering.begin(), visitNumbering.end());
        billRead = after.size() - 1;
        after.push_back(dayCountRead(db, day.today));
    }
    std::vector<QSqlQuery> there;
    const qint32 code = Get_MaxNo({}, QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode"),
                                  runtime::WholeTable, after, there);
    outcome.missing = firstMissing(there, 0, held);
    if (outcome.missing != PickedMaster::None)
        return outcome;
    outcome.patientCode = code;
    std::vector<db::Database::Statement> rows{patientRow(p, insurance, day, {code, {}})};
    if (visit) {
        outcome.visit = VisitOutcome::Registered;
        outcome.billNo = runtime::maxNoTaken(there[billRead]);
        outcome.dayCount = dayCountFrom(there.back());
        rows.push_back(visitRow(*visit, day, {{code, {}}, {outcome.billNo, {}}, {outcome.dayCount, {}}}));
    }
    db.sendWithNext(rows);
    unit.commit();
    return outcome;
}

SaveOutcome PatientRecords::registerVisit(qint32 patientCode, const VisitDetails& visit) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    if (db.keepsForNextTrip())
        return keepVisit(db, unit, patientCode, visit);
    // Elsewhere (SQLite) the tests are read under the visits' table's lock. The patient's
    // own row is shared, not the patient table taken: the visit numbers no patient, and a
    // new patient's numbering lets the rows of the others be shared (and
    // the visit's reference to its patient be checked) meanwhile; a removal, which takes
    // the table whole, waits for the visit or the visit for it. Then the visits' table,
    // so that the test for today's visit and the numbers see every counter's rows. The
    // row, the lock, the visit's numbers, the tests and the read of a discharged stay
    // travel in one round trip: a patient removed at another counter gets no visit (the
    // table's reference to Gen_Patient refuses it too), nor one with a visit today or a
    // stay in force.
    const SaveDay day;
    const std::vector<StoredMaster> held = visitMasters(visit);
    std::vector<db::Database::Statement> batch = visitHolds(unit, patientCode, held);
    const std::vector<db::Database::Statement> numbering =
        runtime::maxNoTaking(QStringLiteral("Gtr_Registration"), QStringLiteral("Billno"), 0);
    batch.insert(batch.end(), numbering.begin(), numbering.end());
    const size_t billRead = batch.size() - 1;
    batch.push_back({visitOrAdmissionStatement(), visitOrAdmissionOn(patientCode, day.today)});
    batch.push_back(dischargedStay(patientCode, db));
    batch.push_back(dayCountRead(db, day.today));
    std::vector<QSqlQuery> read = db.execTogether(batch);
    SaveOutcome outcome;
    outcome.patientCode = patientCode;
    if (!read.front().next()) {
        outcome.visit = VisitOutcome::NoSuchPatient;
    } else if ((outcome.missing = firstMissing(read, 1, held)) != PickedMaster::None) {
        outcome.visit = VisitOutcome::NotRegistered;
    } else if (read[billRead + 1].next()) {
        outcome.visit = VisitOutcome::AlreadyRegistered;
    } else {
        outcome.visit = VisitOutcome::Registered;
        outcome.billNo = runtime::maxNoTaken(read[billRead]);
        outcome.dayCount = dayCountFrom(read.back());
        std::vector<db::Database::Statement> writes{
            visitRow(visit, day, {{patientCode, {}}, {outcome.billNo, {}}, {outcome.dayCount, {}}})};
        // A new visit makes a discharged patient admissible again, in every company and
        // year (the marks were read under the locks).
        if (read[billRead + 2].next())
            writes.push_back(
                {QStringLiteral("UPDATE IP_Admission SET IsDischarge = 0 WHERE PatientCode = ?"), {patientCode}});
        db.sendWithNext(writes);
    }
    read.clear();
    unit.commit();
    return outcome;
}

std::optional<PatientParticulars> PatientRecords::load(qint32 patientCode) {
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT Pat.Titlecode, Pat.Patientname, Pat.Lastname, Pat.Age, Pat.AgeType, Pat.DOB, "
                       "Pat.Gender, Pat.MaritalStatus, Pat.Occupationcode, Pat.Father_Spouse, "
                       "Pat.Father_SpouseOccupation, Pat.Doorno, Pat.Street, Pat.Areacode, Pat.Phoneno, Pat.Mobileno, "
                       "Pat.Email, Pat.Doctorcode, Pat.DrDeptcode, Pat.BloodGroupCode, Pat.IsFree, Pat.RegnFees, "
                       "Pat.InsCmpCode, Pat.Pat_Category FROM Gen_Patient Pat "
                       "INNER JOIN Gen_Area Area ON Area.Areacode = Pat.Areacode "
                       "INNER JOIN Gen_City City ON City.Citycode = Area.Citycode "
                       "INNER JOIN Gen_State State ON State.Statecode = City.Statecode "
                       "INNER JOIN Gen_Title Title ON Pat.Titlecode = Title.Titlecode WHERE Pat.Patientcode = ?"),
        {patientCode});
    if (!row.next())
        return std::nullopt;
    const auto text = [&](const char* column) {
        const QVariant value = row.value(QLatin1String(column));
        return value.isNull() ? QString() : value.toString();
    };
    const auto code = [&](const char* column) {
        const QVariant value = row.value(QLatin1String(column));
        return value.isNull() ? 0 : runtime::toWholeNumber<qint32>(value);
    };
    PatientParticulars p;
    p.titleCode = code("Titlecode");
    p.firstName = text("Patientname");
    p.lastName = text("Lastname");
    p.age = text("Age");
    p.ageType = qint16(code("AgeType"));
    p.dob = row.value(QStringLiteral("DOB")).toDate();
    p.gender = text("Gender");
    p.maritalStatus = text("MaritalStatus");
    p.occupationCode = code("Occupationcode");
    p.fatherSpouse = text("Father_Spouse");
    p.fatherOccupationCode = code("Father_SpouseOccupation");
    p.doorNo = text("Doorno");
    p.street = text("Street");
    p.areaCode = code("Areacode");
    p.phone = text("Phoneno");
    p.mobile = text("Mobileno");
    p.email = text("Email");
    p.doctorCode = code("Doctorcode");
    p.drDeptCode = code("DrDeptcode");
    p.bloodGroupCode = code("BloodGroupCode");
    p.isFree = code("IsFree") == 1;
    const QVariant fee = row.value(QStringLiteral("RegnFees"));
    p.hasFee = !fee.isNull();
    p.fee = p.hasFee ? db::Money::fromVariant(fee) : db::Money();
    p.insCmpCode = code("InsCmpCode");
    p.category = text("Pat_Category");
    return p;
}

bool PatientRecords::updatePatient(qint32 code, const PatientParticulars& p, PickedMaster* missing) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const std::vector<StoredMaster> held = patientMasters(p, p.insCmpCode);
    std::vector<QSqlQuery> there = db.execTogether(masterLocks(unit, held));
    const PickedMaster absent = firstMissing(there, 0, held);
    there.clear();
    if (missing)
        *missing = absent;
    if (absent != PickedMaster::None)
        return true;
    const int changed = db.execute(
        QStringLiteral("UPDATE Gen_Patient SET Titlecode = ?, Patientname = ?, Lastname = ?, Age = ?, Gender = ?, "
                       "MaritalStatus = ?, DOB = ?, Occupationcode = ?, Father_Spouse = ?, Doorno = ?, Street = ?, "
                       "Areacode = ?, Phoneno = ?, Mobileno = ?, Email = ?, Doctorcode = ?, DrDeptcode = ?, IsFree = ?, "
                       "RegnFees = ?, BloodGroupCode = ?, Father_SpouseOccupation = ?, InsCmpCode = ?, "
                       "Pat_Category = ?, AgeType = ?, Modifiedby = ?, Modifieddt = ? WHERE Patientcode = ?"),
        {p.titleCode, p.firstName, p.lastName, p.age, p.gender, p.maritalStatus, dateValue(p.dob), p.occupationCode,
         p.fatherSpouse, p.doorNo, p.street, p.areaCode, p.phone, p.mobile, p.email, p.doctorCode, p.drDeptCode,
         flag(p.isFree), p.fee.toVariant(), p.bloodGroupCode, p.fatherOccupationCode, p.insCmpCode, p.category,
         p.ageType, loginContext().UserCode, today(), code});
    unit.commit();
    return changed > 0;
}

DeleteOutcome PatientRecords::deletePatient(qint32 code) {
    db::Database& db = dbConn();
    try {
        db::Transaction unit(db);
        unit.lockTable(QStringLiteral("Gen_Patient"));
        if (heldElsewhere(db, code))
            return DeleteOutcome::Refused;
        db.exec(QStringLiteral("DELETE FROM Gtr_Registration WHERE Patientcode = ?"), {code});
        db.exec(QStringLiteral("DELETE FROM Gen_Patient WHERE Patientcode = ?"), {code});
        unit.commit();
    } catch (const db::DbError& e) {
        // A reference declared by another table refuses the delete the same way.
        if (e.kind() == db::DbError::Kind::IntegrityViolation)
            return DeleteOutcome::Refused;
        throw;
    }
    return DeleteOutcome::Deleted;
}

}  // namespace tervian::registration
