/*
 * Saves, changes, deletes and loads consultation entries of two kinds, diagnosis entries and case
 * sheets: a header in OP_Diagnosis and a row per diagnosis in OP_Diagnosisdtl. A new entry holds
 * the master rows it names, takes its number and writes header and lines in one transaction; an
 * update keeps the saved date and replaces the lines. Company comes from the login throughout, and
 * the year too except when loading. Refusals thrown here carry the name of the box concerned.
 * Lines are loaded by the header's date as well as its key, so the two dates must agree.
 */
#include "programs/op/consultation/ConsultationRecords.h"

#include "platform/db/SaveOutcome.h"
#include "platform/db/Transaction.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace tervian::op {

using namespace tervian::runtime;
using clinical::ConsultationLine;

namespace {

// Shared by insertLines and consultationRows, which both supply six values in this column order; a
// column added here has to be added in both.
const QString ConsultationLinesHead =
    QStringLiteral("INSERT INTO OP_Diagnosisdtl (Companycode, Yearcode, Entryno, Entrydate, Sno, Diagnosiscode) VALUES ");

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// The header's date and time, to the minute.
QDateTime toMinute(const QDateTime& when) {
    // An invalid date becomes the current moment. Seconds are dropped, so 10:42:37 is stored as
    // 10:42:00.
    QDateTime value = when.isValid() ? when : QDateTime::currentDateTime();
    const QTime time = value.time();
    value.setTime(QTime(time.hour(), time.minute()));
    return value;
}

// Writes the lines of an existing entry one statement at a time and returns how many it wrote. The
// entry's date must already be the saved header's, as Update_Consultation sees to.
int insertLines(const ConsultationEntry& entry, qint16 yearCode) {
    const LoginContext& ctx = loginContext();
    qint16 sno = 0;
    for (const ConsultationLine& line : entry.lines) {
        // An empty grid row uses up no number: codes 12, 0, 40 are stored as Sno 1 and 2.
        if (line.diagnosisCode <= 0)
            continue;
        dbConn().exec(ConsultationLinesHead + QStringLiteral("(?, ?, ?, ?, ?, ?)"),
                      {ctx.CompanyCode, yearCode, entry.entryNo, entry.entryDate.date(), ++sno, line.diagnosisCode});
    }
    return sno;
}

// The diagnoses the lines name, each with the name its grid shows.
QList<QPair<qint32, QString>> namedDiagnoses(const ConsultationEntry& entry) {
    // A diagnosis on two lines appears twice here; Save_NewConsultation removes the repeats from
    // the codes it binds.
    QList<QPair<qint32, QString>> shown;
    for (const ConsultationLine& line : entry.lines)
        if (line.diagnosisCode > 0)
            shown.append({line.diagnosisCode, line.diagnosisName});
    return shown;
}

// Holds the diagnoses the lines name until the commit; one removed meanwhile is refused
// at the grid.
void requireDiagnoses(db::Transaction& unit, const ConsultationEntry& entry) {
    requireMasterRows(unit, QStringLiteral("Gen_Diagnosis"), QStringLiteral("Diagnosiscode"), namedDiagnoses(entry),
                      QStringLiteral("sprDetails"));
}

}  // namespace

// Nothing is reserved by this call. Save_NewConsultation takes a number of its own inside its
// transaction, so the saved number can differ from the one given here.
qint32 nextConsultationNo() { return Get_MaxNo(QStringLiteral("OP_Diagnosis"), QStringLiteral("Entryno"), 0); }

namespace {

// A master row a new entry names, held until the commit: refused in words at its box when
// it went meanwhile.
struct NamedMaster {
    // The pointers are not owned and point to string literals. Table and column become part of the
    // SQL text, the code is bound as a value, and field is the object name of the box a refusal
    // points to.
    const char* table;
    const char* column;
    qint32 code;
    const char* field;
    QString shownName;
};

// The visit's patient, doctor and department a new entry names (a case sheet has no
// department; a doctor or department of 0 names none).
std::vector<NamedMaster> namedMasters(const ConsultationEntry& entry) {
    // The patient is listed whatever its code, so an entry whose patient has no row is refused.
    // The order here is also the order in which missing rows are reported.
    std::vector<NamedMaster> named{{"Gen_Patient", "Patientcode", entry.patientCode, "txtcode", entry.patientName}};
    if (entry.doctorCode > 0)
        named.push_back({"Gen_Doctor", "Doctorcode", entry.doctorCode, "txtDoctor", entry.doctorName});
    if (!entry.isCasesheet && entry.drDeptCode > 0)
        named.push_back({"Gen_DrDept", "DrDeptcode", entry.drDeptCode, "txtDept", entry.deptName});
    return named;
}

// The holds of a new entry's masters as statements of the round trip that takes its
// number: each of the named masters' rows, then the diagnoses the lines name in one
// statement (their codes in rising order, as every save takes them).
std::vector<db::Database::Statement> masterHolds(const db::Transaction& unit, const std::vector<NamedMaster>& named,
                                                 const QVariantList& diagnoses) {
    // refuseMissing reads the results by position: one statement for each named master in the same
    // order, then the diagnoses. With a patient and a doctor, results 0 and 1 are theirs and
    // result 2 is the diagnoses'.
    std::vector<db::Database::Statement> holds;
    for (const NamedMaster& m : named)
        holds.push_back(unit.rowLock(QString::fromLatin1(m.table), QString::fromLatin1(m.column) + QStringLiteral(" = ?"),
                                     {m.code}, db::Transaction::RowLock::Share));
    // Without diagnoses the statement is left out, as its list would still hold one placeholder
    // with no value to bind. Three codes give "?, " twice and a last "?", so "?, ?, ?". The fixed
    // order of the rows keeps two saves that share diagnoses from each waiting on a row the other
    // holds.
    if (!diagnoses.isEmpty())
        holds.push_back({QStringLiteral("SELECT Diagnosiscode FROM Gen_Diagnosis WHERE Diagnosiscode IN (%1) ORDER BY "
                                        "Diagnosiscode")
                                 .arg(QStringLiteral("?, ").repeated(diagnoses.size() - 1) + QStringLiteral("?"))
                             + unit.rowLockClauseFor(QStringLiteral("Gen_Diagnosis"), db::Transaction::RowLock::Share),
                         diagnoses});
    return holds;
}

// Refuses, in the window's words at its box, the first master of the holds' results that
// found no row.
void refuseMissing(std::vector<QSqlQuery>& held, const std::vector<NamedMaster>& named,
                   const QList<QPair<qint32, QString>>& diagnoses) {
    // Each of these statements asks for one code, so a result without a row means that master is
    // gone. The throw comes before any row of the entry is sent.
    for (size_t i = 0; i < named.size(); ++i)
        if (!held[i].next())
            throw db::SaveRefused(removedMasterText(QString::fromLatin1(named[i].table), named[i].shownName),
                                  QString::fromLatin1(named[i].field));
    if (diagnoses.isEmpty())
        return;
    // The IN list returns just the rows that exist, in code order and not in line order, so the
    // codes found are gathered first and the lines checked against them. The first line whose code
    // is absent supplies the name in the message.
    QSet<qint32> there;
    for (QSqlQuery& found = held[named.size()]; found.next();)
        there.insert(found.value(0).toInt());
    for (const auto& [code, name] : diagnoses)
        if (!there.contains(code))
            throw db::SaveRefused(removedMasterText(QStringLiteral("Gen_Diagnosis"), name), QStringLiteral("sprDetails"));
}

// The rows of a new entry under the number taken in the saving transaction: the header
// of its kind, then its lines (Sno 1, 2, … over the lines written) in one statement.
std::vector<db::Database::Statement> consultationRows(ConsultationEntry& entry, qint32 entryNo) {
    const LoginContext& ctx = loginContext();
    // Number and trimmed date are written back into the caller's entry ahead of the commit; after
    // an exception they do not mean that the entry was saved.
    entry.entryNo = entryNo;
    entry.entryDate = toMinute(entry.entryDate);
    const QDate today = QDate::currentDate();
    std::vector<db::Database::Statement> rows;
    if (entry.isCasesheet) {
        rows.push_back({QStringLiteral("INSERT INTO OP_Diagnosis (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, "
                                       "Doctorcode, BP, Weight, Height, ComplaintHistory, Investigationdone, "
                                       "Treatmentgiven, IsCasesheet, Activeflag, filepath, Shift, Shiftdate, Createdby, "
                                       "Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, ?, ?, ?, ?, ?)"),
                        {ctx.CompanyCode, ctx.YearCode, entryNo, entry.entryDate, entry.patientCode, entry.doctorCode,
                         entry.bp, entry.weight, entry.height, entry.complaintHistory, entry.investigationDone,
                         entry.treatmentGiven, entry.filePath, ctx.ShiftCode, entry.entryDate.date(), ctx.UserCode,
                         today}});
    } else {
        // IsCasesheet is not set for this kind; Load_Consultation takes any value but 1, null
        // included, as a diagnosis entry. An invalid next date is stored as null.
        rows.push_back({QStringLiteral("INSERT INTO OP_Diagnosis (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, "
                                       "Doctorcode, DrDeptcode, Activeflag, Shift, Shiftdate, Createdby, Createddt, "
                                       "NextConsulatingDays, NextConsulatingDate) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
                        {ctx.CompanyCode, ctx.YearCode, entryNo, entry.entryDate, entry.patientCode, entry.doctorCode,
                         entry.drDeptCode, ctx.ShiftCode, entry.entryDate.date(), ctx.UserCode, today, entry.nextDays,
                         entry.nextDate.isValid() ? QVariant(entry.nextDate) : QVariant()}});
    }
    std::vector<QVariantList> lines;
    // Numbered by the same rule as insertLines, so an entry gets the same Sno values whether it is
    // new or updated. The header was pushed first and therefore precedes its lines.
    qint16 sno = 0;
    for (const ConsultationLine& line : entry.lines)
        if (line.diagnosisCode > 0)
            lines.push_back({ctx.CompanyCode, ctx.YearCode, entryNo, entry.entryDate.date(), ++sno, line.diagnosisCode});
    db::Database::addRows(rows, ConsultationLinesHead, QStringLiteral("(?, ?, ?, ?, ?, ?)"), lines);
    return rows;
}

}  // namespace

namespace {

// The days to the next visit are what the After Days box shows: whole, five digits.
void refuseOutOfRange(const ConsultationEntry& entry) {
    // A value far beyond the box reads as just past it either way (no double is too large).
    const db::Money days = std::fabs(entry.nextDays) <= NextDays.mostAsDouble() + 1
                               ? db::Money::fromDouble(entry.nextDays)
                               : (entry.nextDays < 0 ? -db::Money::beyondRange() : db::Money::beyondRange());
    // An empty text means that the value fits. A nextDays that is not a number fails both
    // comparisons above and is passed on as beyond the upper end.
    if (QString why = NextDays.refusal(days, QStringLiteral("After Days")); !why.isEmpty())
        throw db::SaveRefused(why, QStringLiteral("txtAfterDays"));
}

}  // namespace

// Returns the number taken, after the commit. The range is checked before the transaction opens,
// so a bad value locks nothing.
qint32 Save_NewConsultation(ConsultationEntry& entry) {
    refuseOutOfRange(entry);
    db::Database& db = dbConn();
    db::Transaction unit(db);
    // The visit's patient, doctor and department, and the diagnoses, held until the commit
    // and read in the round trip that takes the entry's number; the rows go with the commit.
    const std::vector<NamedMaster> named = namedMasters(entry);
    const QList<QPair<qint32, QString>> diagnoses = namedDiagnoses(entry);
    // Codes are bound once each and sorted: lines naming 7, 3, 7 lock 3 and 7. The list with the
    // names stays in line order for the message.
    QVariantList codes;
    for (const auto& [code, name] : diagnoses)
        if (!codes.contains(code))
            codes << code;
    std::sort(codes.begin(), codes.end(), [](const QVariant& a, const QVariant& b) { return a.toInt() < b.toInt(); });
    std::vector<QSqlQuery> held;
    // The order of named and codes passed here must match what refuseMissing gets, since it pairs
    // results with masters by index.
    const qint32 number = Get_MaxNo({}, QStringLiteral("OP_Diagnosis"), QStringLiteral("Entryno"), 0,
                                    masterHolds(unit, named, codes), held);
    refuseMissing(held, named, diagnoses);
    // The reads let go before the writes: on SQLite a read still open at the commit keeps
    // the log from being written back.
    held.clear();
    db.sendWithNext(consultationRows(entry, number));
    unit.commit();
    return number;
}

// Changes an entry of the login's company and year, and returns false when no such header exists.
// Patient, doctor and department are not written, so changes to them in the entry are not stored.
// The kind is taken from the entry and not from the saved row; it decides which columns are
// updated, so it has to be the kind the entry was saved as.
bool Update_Consultation(ConsultationEntry& entry) {
    refuseOutOfRange(entry);
    db::Transaction unit(dbConn());
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    // The saved header decides the year and date the lines carry.
    QSqlQuery saved = db.exec(QStringLiteral("SELECT Entrydate, Yearcode FROM OP_Diagnosis WHERE Entryno = ? AND "
                                             "CompanyCode = ? AND Yearcode = ?"),
                              {entry.entryNo, ctx.CompanyCode, ctx.YearCode});
    // Nothing has been changed at this point; the commit only ends the transaction.
    if (!saved.next()) {
        unit.commit();
        return false;
    }
    // Overwrites the caller's date. Load_Consultation looks for lines under the header's date, so
    // lines written with another one would no longer be found.
    entry.entryDate = saved.value(0).toDateTime();
    const qint16 year = qint16(saved.value(1).toInt());
    saved.finish();
    // Comes before the update and the delete, so that a refused diagnosis stops the save while the
    // old lines are still in place.
    requireDiagnoses(unit, entry);
    const QDate today = QDate::currentDate();
    if (entry.isCasesheet)
        db.exec(QStringLiteral("UPDATE OP_Diagnosis SET BP = ?, Weight = ?, Height = ?, ComplaintHistory = ?, "
                               "Investigationdone = ?, Treatmentgiven = ?, Modifiedby = ?, filepath = ?, "
                               "Modifieddt = ? WHERE Entryno = ? AND CompanyCode = ? AND Yearcode = ?"),
                {entry.bp, entry.weight, entry.height, entry.complaintHistory, entry.investigationDone,
                 entry.treatmentGiven, ctx.UserCode, entry.filePath, today, entry.entryNo, ctx.CompanyCode, year});
    else
        db.exec(QStringLiteral("UPDATE OP_Diagnosis SET Modifiedby = ?, Modifieddt = ?, NextConsulatingDays = ?, "
                               "NextConsulatingDate = ? WHERE Entryno = ? AND CompanyCode = ? AND Yearcode = ?"),
                {ctx.UserCode, today, entry.nextDays, entry.nextDate.isValid() ? QVariant(entry.nextDate) : QVariant(),
                 entry.entryNo, ctx.CompanyCode, year});
    // The lines are replaced as a whole, not compared. The old ones have to go first, or they
    // would stand beside the new ones, which start again at Sno 1.
    db.exec(QStringLiteral("DELETE FROM OP_Diagnosisdtl WHERE Entryno = ? AND Companycode = ? AND Yearcode = ?"),
            {entry.entryNo, ctx.CompanyCode, year});
    insertLines(entry, year);
    unit.commit();
    return true;
}

// The height on the patient's latest case sheet, from whichever company or year. Nothing is
// returned when there is no sheet, but an empty text when the latest sheet has no height; older
// sheets are not tried then. Year, number and company settle the order of sheets with the same
// date and time.
std::optional<QString> earlierHeight(qint32 patientCode) {
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT Height FROM OP_Diagnosis WHERE Patientcode = ? AND "
                                                 "IsCasesheet = 1 ORDER BY Entrydate DESC, Yearcode DESC, "
                                                 "Entryno DESC, CompanyCode DESC"),
                                  {patientCode});
    if (!row.next())
        return std::nullopt;
    return textOf(row.value(0));
}

void Delete_Consultation(qint32 entryNo) {
    db::Transaction unit(dbConn());
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    // Header and lines go in one transaction, so neither is left without the other. The rows are
    // really removed, not marked inactive, and a number that matches nothing ends without an
    // error.
    db.exec(QStringLiteral("DELETE FROM OP_Diagnosis WHERE Entryno = ? AND CompanyCode = ? AND Yearcode = ?"),
            {entryNo, ctx.CompanyCode, ctx.YearCode});
    db.exec(QStringLiteral("DELETE FROM OP_Diagnosisdtl WHERE Entryno = ? AND Companycode = ? AND Yearcode = ?"),
            {entryNo, ctx.CompanyCode, ctx.YearCode});
    unit.commit();
}

std::optional<ConsultationEntry> Load_Consultation(qint32 entryNo, qint16 yearCode, bool casesheet) {
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    // The flag chooses the joins and does not filter by kind; the kind found is in the result's
    // isCasesheet. Case sheets are saved without a department, so theirs are left joins. A
    // diagnosis entry whose doctor or department has no row is reported as not found.
    const QString joins =
        casesheet ? QStringLiteral("INNER JOIN Gen_Patient p ON p.Patientcode = h.Patientcode "
                                   "LEFT JOIN Gen_Doctor d ON d.Doctorcode = h.Doctorcode "
                                   "LEFT JOIN Gen_DrDept t ON t.DrDeptcode = h.DrDeptcode ")
                  : QStringLiteral("INNER JOIN Gen_Patient p ON p.Patientcode = h.Patientcode "
                                   "INNER JOIN Gen_Doctor d ON d.Doctorcode = h.Doctorcode "
                                   "INNER JOIN Gen_DrDept t ON t.DrDeptcode = h.DrDeptcode ");
    // A patient without a blood group still loads.
    const QString bloodGroup = QStringLiteral("LEFT JOIN Gen_BloodGroup b ON b.BloodGroupcode = p.BloodGroupCode ");
    // The values below are read by position, so a column added to the middle of this list shifts
    // the ones after it. Activeflag is not tested here, unlike in the search.
    QSqlQuery row = db.exec(
        QStringLiteral("SELECT h.Entryno, h.Entrydate, h.Patientcode, p.Patientname, p.Age, p.Gender, h.Doctorcode, "
                       "d.Doctorname, h.DrDeptcode, t.DrDeptname, h.IsCasesheet, h.NextConsulatingDays, "
                       "h.NextConsulatingDate, h.BP, h.Weight, h.Height, h.ComplaintHistory, h.Investigationdone, "
                       "h.Treatmentgiven, h.filepath, b.BloodGroupDesc, p.Pat_Category FROM OP_Diagnosis h ") +
            joins + bloodGroup + QStringLiteral("WHERE h.Entryno = ? AND h.CompanyCode = ? AND h.Yearcode = ?"),
        {entryNo, ctx.CompanyCode, yearCode});
    if (!row.next())
        return std::nullopt;
    ConsultationEntry entry;
    entry.entryNo = row.value(0).toInt();
    entry.entryDate = row.value(1).toDateTime();
    entry.patientCode = row.value(2).toInt();
    entry.patientName = textOf(row.value(3));
    entry.age = textOf(row.value(4));
    entry.gender = textOf(row.value(5));
    entry.doctorCode = row.value(6).toInt();
    entry.doctorName = textOf(row.value(7));
    entry.drDeptCode = row.value(8).toInt();
    entry.deptName = textOf(row.value(9));
    entry.isCasesheet = row.value(10).toInt() == 1;
    entry.nextDays = row.value(11).toDouble();
    entry.nextDate = row.value(12).toDate();
    entry.bp = textOf(row.value(13));
    entry.weight = textOf(row.value(14));
    entry.height = textOf(row.value(15));
    entry.complaintHistory = textOf(row.value(16));
    entry.investigationDone = textOf(row.value(17));
    entry.treatmentGiven = textOf(row.value(18));
    entry.filePath = textOf(row.value(19));
    entry.bloodGroup = textOf(row.value(20));
    entry.category = textOf(row.value(21));

    // A line whose diagnosis was removed still loads, with its code but an empty name and ICD
    // code. Sno serves only to order the lines and is not kept; saving numbers them afresh.
    QSqlQuery lines = db.exec(
        QStringLiteral("SELECT l.Sno, l.Diagnosiscode, g.Diagnosisname, g.ICDcode FROM OP_Diagnosisdtl l "
                       "LEFT JOIN Gen_Diagnosis g ON g.Diagnosiscode = l.Diagnosiscode "
                       "WHERE l.Entryno = ? AND l.Companycode = ? AND l.Yearcode = ? AND l.Entrydate = ? "
                       "ORDER BY l.Sno"),
        {entryNo, ctx.CompanyCode, yearCode, entry.entryDate.date()});
    while (lines.next()) {
        ConsultationLine line;
        line.diagnosisCode = lines.value(1).toInt();
        line.diagnosisName = textOf(lines.value(2));
        line.icdCode = textOf(lines.value(3));
        entry.lines.push_back(line);
    }
    return entry;
}

}  // namespace tervian::op
