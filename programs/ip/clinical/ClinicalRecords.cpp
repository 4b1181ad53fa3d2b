/*
 * Stores and reads the diagnosis entries and the medical certificates of in-patients. Case sheets
 * and plain diagnoses share the IP_Diagnosis table and are told apart by IsCasesheet, with their
 * numbered lines in IP_Diagnosisdtl. A new record is saved in one transaction that takes the
 * number, settles the stay's patient, holds the master rows it names and only then writes. Loading
 * gives an empty optional when no row fits, and changing or deleting gives false when there was
 * nothing to change. Company, user and shift come from the login context.
 */
#include "programs/ip/clinical/ClinicalRecords.h"

#include "platform/db/SaveOutcome.h"
#include "platform/db/Transaction.h"
#include "programs/ip/wards/StayRecords.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"
#include "shared/registration/RegistrationPrint.h"

#include <QLocale>
#include <QSqlQuery>
#include <QTime>

namespace tervian::ip::ClinicalRecords {

using runtime::dbConn;
using runtime::loginContext;
using runtime::textOf;

namespace {

// A text column's value: empty text, never no value.
QString text(const QString& value) { return value.isNull() ? QStringLiteral("") : value; }

// Cuts seconds and milliseconds off: 10:42:37 becomes 10:42:00.
QDateTime toMinute(const QDateTime& when) {
    return QDateTime(when.date(), QTime(when.time().hour(), when.time().minute()));
}

// A code of 0 or less is an empty row and uses up no number: codes 12, 0, 7 are stored as Sno 1
// and 2. The day comes from the caller, so that the lines carry the day of their header.
void insertLines(const DiagnosisEntry& entry, const QDate& day) {
    qint16 sno = 0;
    for (const qint32 code : entry.diagnoses) {
        if (code <= 0)
            continue;
        ++sno;
        dbConn().exec(QStringLiteral("INSERT INTO IP_Diagnosisdtl (Companycode, Yearcode, Entryno, Entrydate, Sno, "
                                     "Diagnosiscode) VALUES (?, ?, ?, ?, ?, ?)"),
                      {loginContext().CompanyCode, entry.yearCode, entry.entryNo, day, sno, code});
    }
}

// Holds the diagnoses the lines name until the commit; one removed meanwhile is refused
// at the grid.
void requireDiagnoses(db::Transaction& unit, const DiagnosisEntry& entry) {
    QList<QPair<qint32, QString>> shown;
    // The same test as in insertLines, so exactly the codes that will be written are held and
    // empty rows are not looked up.
    for (const qint32 code : entry.diagnoses)
        if (code > 0)
            shown.append({code, QString()});
    runtime::requireMasterRows(unit, QStringLiteral("Gen_Diagnosis"), QStringLiteral("Diagnosiscode"), shown,
                               QStringLiteral("sprDetails"));
}

// Removes the lines by company, year and number; the year matters because the same number can
// occur in another year.
void deleteLines(qint32 entryNo, qint16 yearCode) {
    dbConn().exec(QStringLiteral("DELETE FROM IP_Diagnosisdtl WHERE Companycode = ? AND Yearcode = ? AND Entryno = ?"),
                  {loginContext().CompanyCode, yearCode, entryNo});
}

// A date box's text ("dd/MM/yyyy", perhaps with a time after it) in the long pattern;
// a text that is no date stays as it is.
QString longDateOf(const QString& shown) {
    // Only the first ten characters are read as the date, so "05/03/2025 14:30" gives "5 March
    // 2025" and the time is dropped.
    const QString text = shown.trimmed();
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("dd/MM/yyyy"));
    return date.isValid() ? longDate(date) : text;
}

}  // namespace

QString attachmentText(const QStringList& paths) {
    // No attachment is stored as empty text, not as no value.
    const QString stored = clinical::joinAttachments(paths);
    return stored.isNull() ? QStringLiteral("") : stored;
}

// Reads a stored list in which each path is followed by a separator: "a.pdf|b.pdf|" splits into
// "a.pdf", "b.pdf" and an empty piece, and the last is dropped. Pieces of three characters or
// fewer are passed over, as is a whole text that short.
QStringList attachmentPaths(const QString& stored) {
    const QString text = stored.trimmed();
    if (text.size() <= 3)
        return {};
    QStringList pieces = text.split(QLatin1Char('|'));
    pieces.removeLast();  // what follows the last separator
    QStringList paths;
    for (const QString& piece : std::as_const(pieces))
        if (piece.trimmed().size() > 3)
            paths.append(piece);
    return paths;
}

// A number read here ahead of the save is not reserved for the entry: saveNewEntry asks again
// inside its transaction and overwrites what the entry held.
qint32 nextEntryNo() { return runtime::Get_MaxNo(QStringLiteral("IP_Diagnosis"), QStringLiteral("Entryno"), 0); }

namespace {

// Writes a new entry, header then lines numbered 1, 2, 3 over the codes above 0,
// inside the saving transaction.
void insertEntry(const DiagnosisEntry& entry) {
    const runtime::LoginContext& ctx = loginContext();
    // The header keeps the time to the minute, while Shiftdate and the lines take only its day.
    // Createddt is the computer's current date, so it differs when the entry is dated to another
    // day.
    const QDateTime when = toMinute(entry.entryDate);
    const QDate today = QDate::currentDate();
    // The plain diagnosis names no IsCasesheet column and none of the clinical texts. That is why
    // loadEntry accepts a NULL flag as a plain diagnosis.
    if (entry.isCasesheet)
        dbConn().exec(QStringLiteral("INSERT INTO IP_Diagnosis (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, "
                                     "Doctorcode, IPno, BP, Weight, Height, ComplaintHistory, Investigationdone, "
                                     "Treatmentgiven, IsCasesheet, Activeflag, filepath, Shift, Shiftdate, Createdby, "
                                     "Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, ?, ?, ?, ?, ?)"),
                      {ctx.CompanyCode, entry.yearCode, entry.entryNo, when, entry.patientCode, entry.doctorCode,
                       text(entry.ipNo), text(entry.bp), text(entry.weight), text(entry.height),
                       text(entry.complaintHistory), text(entry.investigationDone), text(entry.treatmentGiven),
                       attachmentText(entry.attachments),
                       ctx.ShiftCode, when.date(), ctx.UserCode, today});
    else
        dbConn().exec(QStringLiteral("INSERT INTO IP_Diagnosis (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, "
                                     "Doctorcode, IPno, Activeflag, Shift, Shiftdate, Createdby, Createddt) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
                      {ctx.CompanyCode, entry.yearCode, entry.entryNo, when, entry.patientCode, entry.doctorCode,
                       text(entry.ipNo), ctx.ShiftCode, when.date(), ctx.UserCode, today});
    insertLines(entry, when.date());
}

}  // namespace

// Fills in the number, patient and year of the caller's entry as it saves, so the entry can be
// used afterwards to load or update the same record. Values the caller put in the number and year
// are ignored.
qint32 saveNewEntry(DiagnosisEntry& entry) {
    db::Transaction unit(dbConn());
    entry.entryNo = nextEntryNo();
    // Must come before the patient's row is required below, since the row to hold is that of the
    // patient settled here from the stay.
    entry.patientCode = StayRecords::patientOfStay(entry.ipNo, entry.patientCode);
    entry.yearCode = loginContext().YearCode;
    // The stay's patient and doctor, and the diagnoses, held until the commit.
    runtime::requireMasterRow(unit, QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode"), entry.patientCode,
                              QStringLiteral("txtcode"));
    // A doctor is optional: with code 0 no row is required, and loadEntry joins the doctor loosely
    // to match.
    if (entry.doctorCode > 0)
        runtime::requireMasterRow(unit, QStringLiteral("Gen_Doctor"), QStringLiteral("Doctorcode"), entry.doctorCode,
                                  QStringLiteral("txtDoctor"));
    requireDiagnoses(unit, entry);
    insertEntry(entry);
    unit.commit();
    return entry.entryNo;
}

// Replaces the texts and all the lines of a saved entry. Stay, patient, doctor and entry date are
// not written, so changes to them in the entry passed in have no effect. False means the header is
// no longer there.
bool updateEntry(const DiagnosisEntry& entry) {
    db::Transaction unit(dbConn());
    const runtime::LoginContext& ctx = loginContext();
    // The saved header gives the day its lines carry.
    QSqlQuery saved = dbConn().exec(QStringLiteral("SELECT Entrydate FROM IP_Diagnosis WHERE CompanyCode = ? AND "
                                                   "Yearcode = ? AND Entryno = ?"),
                                    {ctx.CompanyCode, entry.yearCode, entry.entryNo});
    // Nothing has been written at this point; the commit merely ends the transaction before
    // leaving.
    if (!saved.next()) {
        unit.commit();
        return false;
    }
    // Taken from the table and not from entry.entryDate: the header's date is not updated, so the
    // lines must keep to the saved one.
    const QDate day = saved.value(0).toDate();
    // Releases the result set before further statements run on the same connection.
    saved.finish();
    requireDiagnoses(unit, entry);
    const QDate today = QDate::currentDate();
    // A plain diagnosis has no texts of its own, so only who changed it and when is recorded; its
    // real change lies in the lines.
    if (entry.isCasesheet)
        dbConn().exec(QStringLiteral("UPDATE IP_Diagnosis SET BP = ?, Weight = ?, Height = ?, ComplaintHistory = ?, "
                                     "Investigationdone = ?, Treatmentgiven = ?, Modifiedby = ?, filepath = ?, "
                                     "Modifieddt = ? WHERE CompanyCode = ? AND Yearcode = ? AND Entryno = ?"),
                      {text(entry.bp), text(entry.weight), text(entry.height), text(entry.complaintHistory),
                       text(entry.investigationDone), text(entry.treatmentGiven), ctx.UserCode, attachmentText(entry.attachments), today, ctx.CompanyCode,
                       entry.yearCode, entry.entryNo});
    else
        dbConn().exec(QStringLiteral("UPDATE IP_Diagnosis SET Modifiedby = ?, Modifieddt = ? WHERE CompanyCode = ? "
                                     "AND Yearcode = ? AND Entryno = ?"),
                      {ctx.UserCode, today, ctx.CompanyCode, entry.yearCode, entry.entryNo});
    // The old lines go first, because insertLines numbers from 1 again and would otherwise add a
    // second set beside them.
    deleteLines(entry.entryNo, entry.yearCode);
    insertLines(entry, day);
    unit.commit();
    return true;
}

// The header is deleted first because its row count tells whether the entry exists; the lines are
// touched only when it did. Both go in one transaction, so no lines are left without a header.
bool deleteEntry(qint32 entryNo, qint16 yearCode) {
    db::Transaction unit(dbConn());
    const int removed = dbConn().execute(QStringLiteral("DELETE FROM IP_Diagnosis WHERE CompanyCode = ? AND "
                                                        "Yearcode = ? AND Entryno = ?"),
                                         {loginContext().CompanyCode, yearCode, entryNo});
    if (removed == 0) {
        unit.commit();
        return false;
    }
    deleteLines(entryNo, yearCode);
    unit.commit();
    return true;
}

// The kind must match as well as the number: asking for a case sheet under the number of a plain
// diagnosis gives nothing. The patient must exist for the entry to load, whereas a missing doctor
// or blood group only leaves its fields empty.
std::optional<DiagnosisShown> loadEntry(qint32 entryNo, qint16 yearCode, bool isCasesheet) {
    const qint16 company = loginContext().CompanyCode;
    // The arg() call applies to the last literal alone, before the pieces are joined, so the SQL
    // built for the patient's name is not searched for place markers.
    QSqlQuery q = dbConn().exec(
        QStringLiteral("SELECT h.Entrydate, h.IPno, h.Patientcode, ")
            + registration::patientNameSql(QStringLiteral("p"))
            + QStringLiteral(" AS Patientname, p.Age, p.MaritalStatus, p.Gender, "
                       "h.Doctorcode, d.Doctorname, b.BloodGroupDesc, h.BP, h.Weight, h.Height, h.ComplaintHistory, "
                       "h.Investigationdone, h.Treatmentgiven, h.filepath FROM IP_Diagnosis h "
                       "INNER JOIN Gen_Patient p ON p.Patientcode = h.Patientcode "
                       "LEFT JOIN Gen_Doctor d ON d.Doctorcode = h.Doctorcode "
                       "LEFT JOIN Gen_BloodGroup b ON b.BloodGroupcode = p.BloodGroupcode "
                       "WHERE h.CompanyCode = ? AND h.Yearcode = ? AND h.Entryno = ? AND %1")
            .arg(isCasesheet ? QStringLiteral("h.IsCasesheet = 1")
                             : QStringLiteral("(h.IsCasesheet IS NULL OR h.IsCasesheet <> 1)")),
        {company, yearCode, entryNo});
    if (!q.next())
        return std::nullopt;
    DiagnosisShown shown;
    DiagnosisEntry& e = shown.entry;
    e.entryNo = entryNo;
    e.yearCode = yearCode;
    e.isCasesheet = isCasesheet;
    e.entryDate = q.value(0).toDateTime();
    e.ipNo = textOf(q.value(1));
    e.patientCode = q.value(2).toInt();
    shown.patientName = textOf(q.value(3));
    shown.age = textOf(q.value(4));
    shown.maritalStatus = textOf(q.value(5));
    shown.gender = textOf(q.value(6));
    e.doctorCode = q.value(7).toInt();
    shown.doctorName = textOf(q.value(8));
    shown.bloodGroup = textOf(q.value(9));
    e.bp = textOf(q.value(10));
    e.weight = textOf(q.value(11));
    e.height = textOf(q.value(12));
    e.complaintHistory = textOf(q.value(13));
    e.investigationDone = textOf(q.value(14));
    e.treatmentGiven = textOf(q.value(15));
    e.attachments = attachmentPaths(textOf(q.value(16)));
    q.finish();
    // The lines of this entry alone: another year's entry of the same number and day
    // keeps its own.
    QSqlQuery lines = dbConn().exec(QStringLiteral("SELECT l.Diagnosiscode, g.ICDcode, g.Diagnosisname "
                                                   "FROM IP_Diagnosisdtl l "
                                                   "INNER JOIN Gen_Diagnosis g ON g.Diagnosiscode = l.Diagnosiscode "
                                                   "WHERE l.Companycode = ? AND l.Yearcode = ? AND l.Entryno = ? "
                                                   "ORDER BY l.Sno"),
                                    {company, yearCode, entryNo});
    // The codes go into two lists in the same order: shown.lines with ICD code and name for
    // display, and the entry's diagnoses, which updateEntry writes back. A line whose diagnosis is
    // gone from the master is dropped by the inner join.
    while (lines.next()) {
        shown.lines.push_back({lines.value(0).toInt(), textOf(lines.value(1)), textOf(lines.value(2))});
        e.diagnoses.append(lines.value(0).toInt());
    }
    return shown;
}

// Takes the first row of the stay's case sheets, newest first. No value means the stay has no case
// sheet; an empty text means the latest one has no height, and older ones are not tried.
std::optional<QString> lastHeight(const QString& ipNo) {
    QSqlQuery q = dbConn().exec(QStringLiteral("SELECT Height FROM IP_Diagnosis WHERE IPno = ? AND IsCasesheet = 1 "
                                               "ORDER BY Entrydate DESC, Yearcode DESC, Entryno DESC"),
                                {ipNo.trimmed()});
    if (!q.next())
        return std::nullopt;
    return textOf(q.value(0));
}

// The locale is fixed so that the month names are English whatever the computer's language.
QString longDate(const QDate& date) {
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(date, QStringLiteral("d MMMM yyyy"));
}

// The text states only what was typed for the stay: no " following R.T.A. " is put in
// (a certificate must not state a road accident nobody typed), and the patient is "He" for
// "Male" as for "MALE", "She" otherwise.
QString composeCertificate(const CertificateFacts& facts) {
    const bool male = facts.gender.trimmed().compare(QLatin1String("MALE"), Qt::CaseInsensitive) == 0;
    const QString he = male ? QStringLiteral("He") : QStringLiteral("She");
    QString text = QStringLiteral("This is to certify that ") + facts.name + QStringLiteral(" was admitted here on ");
    if (!facts.admitted.trimmed().isEmpty())
        text += longDateOf(facts.admitted) + QStringLiteral(" for ") + facts.admittedFor;
    // The pronoun is put in before the typed text is added, so a "%1" in what was typed stays as
    // it is.
    text += QStringLiteral(" %1 underwent ").arg(he) + facts.underwent;
    // Without a discharge date the whole phrase is left out, not just the date.
    if (!facts.discharged.trimmed().isEmpty())
        text += QStringLiteral(" and discharged on ") + longDateOf(facts.discharged);
    text += QStringLiteral(". %1 is still under treatment as an outpatient. ").arg(he);
    return text;
}

namespace {

// Saves a new certificate under the number inside the saving transaction, which holds
// the table's lock: false (nothing written) when the patient has a certificate already.
bool insertCertificate(const Certificate& c) {
    const runtime::LoginContext& ctx = loginContext();
    // The caller's transaction holds the table's lock since the number was taken, so a
    // certificate another desk saved for the patient is seen here.
    if (dbConn().scalar(QStringLiteral("SELECT COUNT(*) FROM IP_MedicalCertificate WHERE Patientcode = ?"),
                        {c.patientCode})
            .toInt()
        > 0)
        return false;
    // Shiftdate takes the certificate's own date and Createddt the current one, as for the
    // diagnosis entries.
    dbConn().exec(QStringLiteral("INSERT INTO IP_MedicalCertificate (CompanyCode, Yearcode, Entryno, Entrydate, "
                                 "Patientcode, IPno, Details1, Details2, FullDetails, Activeflag, Shift, Shiftdate, "
                                 "Createdby, Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
                  {ctx.CompanyCode, ctx.YearCode, c.entryNo, c.entryDate, c.patientCode, text(c.ipNo), text(c.details1),
                   text(c.details2), text(c.fullDetails), ctx.ShiftCode, c.entryDate, ctx.UserCode, QDate::currentDate()});
    return true;
}

}  // namespace

qint32 saveNewCertificate(Certificate& c) {
    db::Transaction unit(dbConn());
    // The number's lock is held from here to the commit, so the test of a certificate
    // saved for the patient at another desk sees what that desk committed.
    c.entryNo = runtime::Get_MaxNo(QStringLiteral("IP_MedicalCertificate"), QStringLiteral("Entryno"), 0);
    // Settled before the test for an earlier certificate, which counts by patient code. That test
    // looks at neither stay nor year, so a patient has one certificate in all, even after a second
    // admission.
    c.patientCode = StayRecords::patientOfStay(c.ipNo, c.patientCode);
    runtime::requireMasterRow(unit, QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode"), c.patientCode,
                              QStringLiteral("txtcode"));
    // The exception leaves before the commit, and the caller learns of the refusal from it and not
    // from a return value.
    if (!insertCertificate(c))
        throw db::SaveRefused(PatientHasCertificate);
    unit.commit();
    return c.entryNo;
}

// A single statement, so it needs no transaction of its own. Only the texts change; patient, stay
// and date remain. The year is that of the login, so a certificate of another year is not reached
// and the result is false.
bool updateCertificate(const Certificate& c) {
    const runtime::LoginContext& ctx = loginContext();
    return dbConn().execute(QStringLiteral("UPDATE IP_MedicalCertificate SET Details1 = ?, Details2 = ?, "
                                           "FullDetails = ?, Modifiedby = ?, Modifieddt = ? WHERE CompanyCode = ? "
                                           "AND Yearcode = ? AND Entryno = ?"),
                            {text(c.details1), text(c.details2), text(c.fullDetails), ctx.UserCode, QDate::currentDate(),
                             ctx.CompanyCode, ctx.YearCode, c.entryNo})
           > 0;
}

// Bound to the login's company and year like the update, unlike deleteEntry, which is told the
// year.
bool deleteCertificate(qint32 entryNo) {
    const runtime::LoginContext& ctx = loginContext();
    return dbConn().execute(QStringLiteral("DELETE FROM IP_MedicalCertificate WHERE CompanyCode = ? AND Yearcode = ? "
                                           "AND Entryno = ?"),
                            {ctx.CompanyCode, ctx.YearCode, entryNo})
           > 0;
}

std::optional<CertificateShown> loadCertificate(qint32 entryNo) {
    const runtime::LoginContext& ctx = loginContext();
    // The admission is joined loosely, so a certificate still loads when its stay is not found.
    // Should several admissions carry the same number, the order puts the earliest first, and only
    // that row is read.
    QSqlQuery q = dbConn().exec(
        QStringLiteral("SELECT c.Entrydate, c.IPno, c.Patientcode, ")
            + registration::patientNameSql(QStringLiteral("p"))
            + QStringLiteral(" AS Patientname, p.Age, p.Gender, c.Details1, "
                       "c.Details2, c.FullDetails, a.DOA, a.DOD FROM IP_MedicalCertificate c "
                       "INNER JOIN Gen_Patient p ON p.Patientcode = c.Patientcode "
                       "LEFT JOIN IP_Admission a ON a.IPNo = c.IPno "
                       "WHERE c.CompanyCode = ? AND c.Yearcode = ? AND c.Entryno = ? "
                       "ORDER BY a.Yearcode, a.Admission_No"),
        {ctx.CompanyCode, ctx.YearCode, entryNo});
    if (!q.next())
        return std::nullopt;
    CertificateShown shown;
    Certificate& c = shown.certificate;
    c.entryNo = entryNo;
    c.entryDate = q.value(0).toDate();
    c.ipNo = textOf(q.value(1));
    c.patientCode = q.value(2).toInt();
    shown.patientName = textOf(q.value(3));
    shown.age = textOf(q.value(4));
    shown.gender = textOf(q.value(5));
    c.details1 = textOf(q.value(6));
    c.details2 = textOf(q.value(7));
    c.fullDetails = textOf(q.value(8));
    // Without an admission, or before discharge, the column is NULL and gives an invalid
    // date-time, which the caller has to test for.
    shown.admitted = q.value(9).toDateTime();
    shown.discharged = q.value(10).toDateTime();
    return shown;
}

}  // namespace tervian::ip::ClinicalRecords
