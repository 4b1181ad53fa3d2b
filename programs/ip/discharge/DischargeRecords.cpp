/*
 * Reads and writes what a patient's discharge rests on: the open stay and its closing, the balance
 * of the final bill, and the templates and summaries written for the stay. Reads return plain
 * structs or nullopt. Writes open their own db::Transaction and commit as the last step, so an
 * exception on the way leaves before the commit. The helpers in the unnamed namespaces open no
 * transaction and count on the caller's. Templates and summaries share one shape, a header row
 * with numbered lines, and an edit replaces the lines as a whole.
 */
#include "programs/ip/discharge/DischargeRecords.h"

#include "platform/db/DbError.h"
#include "platform/db/SaveOutcome.h"
#include "platform/db/Transaction.h"
#include "programs/ip/wards/StayRecords.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"
#include "shared/masters/EntryFields.h"
#include "shared/registration/RegistrationPrint.h"

#include <QDate>
#include <QSqlQuery>

namespace tervian::ip::DischargeRecords {

using runtime::dbConn;
using runtime::loginContext;
using runtime::textOf;

namespace {

// The login holds its shift date as text, day first, so 05/03 is read as 5 March. Text that does
// not parse gives a null QVariant of date type, which Qt binds as SQL NULL.
QVariant workingDate() {
    const QDate day = QDate::fromString(loginContext().ShiftDate, QStringLiteral("dd/MM/yyyy"));
    return day.isValid() ? QVariant(day) : QVariant(QMetaType(QMetaType::QDate));
}

// Numbers the lines from 1 in list order, so three lines get Sno 1, 2 and 3, and loadTemplate
// sorts by that number. Old lines are not removed here: updateTemplate deletes them before it
// calls this.
void insertLines(qint32 code, const QList<SummaryLine>& lines) {
    const runtime::LoginContext& ctx = loginContext();
    int sno = 0;
    for (const SummaryLine& line : lines)
        dbConn().exec(QStringLiteral("INSERT INTO IP_DischrgSmrydtl (Companycode, Yearcode, Headercode, Sno, "
                                     "Headername, SubHeader, HeaderDesc) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {ctx.CompanyCode, ctx.YearCode, code, ++sno, masters::storedText(line.heading), masters::storedText(line.subHeading),
                       masters::storedText(line.description)});
}

// Takes the year from the entry and not from the login, so a summary edited in a later year keeps
// its lines under the key of its own header.
void insertSummaryLines(const SummaryEntry& entry) {
    const runtime::LoginContext& ctx = loginContext();
    int sno = 0;
    for (const SummaryLine& line : entry.lines)
        dbConn().exec(QStringLiteral("INSERT INTO IP_DSdtl (Companycode, Yearcode, Entryno, Sno, Headername, SubHeader, "
                                     "HeaderDesc) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {ctx.CompanyCode, entry.yearCode, entry.entryNo, ++sno, masters::storedText(line.heading),
                       masters::storedText(line.subHeading), masters::storedText(line.description)});
}

void setSurgeryDate(const SummaryEntry& entry) {
    // Without the flag the admission is left as it is, including a surgery date stored earlier.
    if (!entry.surgeryRequired)
        return;
    dbConn().exec(QStringLiteral("UPDATE IP_Admission SET SurgeryDateRequired = 1, Surgerydate = ? "
                                 "WHERE IPNo = ? AND PatientCode = ?"),
                  {entry.surgeryDate, entry.ipNo.trimmed(), entry.patientCode});
}

}  // namespace

// Should several open admissions exist, the latest DOA wins, and the higher IPNo among equal ones.
std::optional<QString> stayInForceOf(qint32 patientCode) {
    QSqlQuery q = dbConn().read(QStringLiteral("SELECT IPNo FROM IP_Admission WHERE PatientCode = ? AND "
                                               "AdmissionStatus = 1 ORDER BY DOA DESC, IPNo DESC"),
                                {patientCode});
    if (!q.next())
        return std::nullopt;
    return textOf(q.value(0));
}

// The inner joins make patient, bed, ward, area and city compulsory: a stay lacking one of those
// rows gives nullopt, just like a closed stay. Doctor, blood group and occupation may be missing.
// For the bed, an admission to bed 12 with an occupied transfer row for bed 15 shows 15; with no
// such row COALESCE falls back to 12.
std::optional<StayToDischarge> stayToDischarge(const QString& ipNo) {
    QSqlQuery q = dbConn().exec(
        QStringLiteral(
            "SELECT a.Admission_No, a.IPNo, p.Patientcode, p.Patientname, p.Lastname, a.DOA, p.Age, p.Gender, "
            "p.MaritalStatus, p.Occupationcode, p.Doorno, p.Street, p.Areacode, ar.Areaname, c.Cityname, "
            "c.Telephonecode, p.BloodGroupcode, ar.Pincode, p.Phoneno, p.Mobileno, p.Email, a.Doctorcode, "
            "b.Wardcode, w.Wardname, b.Bedcode, b.Bednumber, a.Remarks, d.Doctorname, g.BloodGroupDesc, "
            "o.Occupation, p.DOB "
            "FROM Gen_Patient p INNER JOIN IP_Admission a ON a.PatientCode = p.Patientcode "
            // The bed the stay is in now: the one a transfer moved it to, else the admission's.
            "LEFT JOIN IP_BedTransfer t ON t.IPno = a.IPNo AND t.OccupiedStatus = 1 AND t.AdmissionStatus = 1 "
            "INNER JOIN IP_BedSetup b ON b.Bedcode = COALESCE(t.Bedcode, a.BedCode) "
            "INNER JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
            "INNER JOIN Gen_Area ar ON ar.Areacode = p.Areacode "
            "INNER JOIN Gen_City c ON c.Citycode = ar.Citycode "
            "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode "
            "LEFT JOIN Gen_BloodGroup g ON g.BloodGroupcode = p.BloodGroupcode "
            "LEFT JOIN Gen_Occupation o ON o.Occupationcode = p.Occupationcode "
            "WHERE a.IPNo = ? AND a.AdmissionStatus = 1"),
        {ipNo.trimmed()});
    if (!q.next())
        return std::nullopt;
    // Columns are fetched by name, so the order of the SELECT list is free, but a renamed column
    // must be renamed here too. A code whose text is no number becomes 0.
    const auto text = [&](const char* column) { return textOf(q.value(QLatin1String(column))); };
    const auto code = [&](const char* column) { return text(column).toInt(); };
    StayToDischarge stay;
    stay.admissionNo = text("Admission_No");
    stay.ipNo = text("IPNo");
    stay.patientCode = code("Patientcode");
    stay.patientName = text("Patientname");
    stay.lastName = text("Lastname");
    stay.admitted = q.value(QStringLiteral("DOA")).toDateTime();
    stay.age = text("Age");
    stay.dateOfBirth = q.value(QStringLiteral("DOB")).toDate();
    stay.gender = text("Gender");
    stay.maritalStatus = text("MaritalStatus");
    stay.doorNo = text("Doorno");
    stay.street = text("Street");
    stay.areaCode = code("Areacode");
    stay.areaName = text("Areaname");
    stay.cityName = text("Cityname");
    stay.telephoneCode = text("Telephonecode");
    stay.pincode = text("Pincode");
    stay.phone = text("Phoneno");
    stay.mobile = text("Mobileno");
    stay.email = text("Email");
    stay.wardCode = code("Wardcode");
    stay.wardName = text("Wardname");
    stay.bedCode = code("Bedcode");
    stay.bedNumber = text("Bednumber");
    stay.remarks = text("Remarks");
    stay.doctorCode = code("Doctorcode");
    stay.doctorName = text("Doctorname");
    stay.bloodGroupCode = code("BloodGroupcode");
    stay.bloodGroupName = text("BloodGroupDesc");
    stay.occupationCode = code("Occupationcode");
    stay.occupationName = text("Occupation");
    return stay;
}

// Adds up the live bill rows of the stay. With NetAmount still NULL, a bill of 10000 and 12000
// received give -2000, a refund. Once NetAmount is set, a due of 500 with 200 collected gives 300,
// still to be paid.
db::Money finalBillBalance(const QString& ipNo) {
    QSqlQuery bill = dbConn().exec(
        QStringLiteral("SELECT CASE WHEN NetAmount IS NULL THEN COALESCE(BillAmount, 0) - COALESCE(ReceivedAmt, 0) "
                       "ELSE COALESCE(DueAmount, 0) - COALESCE(DueReceived, 0) END FROM IP_FinalBill "
                       "WHERE IPno = ? AND Activeflag = 1"),
        {ipNo.trimmed()});
    db::Money balance;
    while (bill.next())
        balance = balance + db::Money::fromVariant(bill.value(0));
    return balance;
}

QString unsettledBillQuestion(db::Money balance) {
    if (balance > db::Money())
        return QStringLiteral("The final bill leaves %1 due from the patient, not collected (Final Bill Collection, "
                              "Final Bill Due). Discharge all the same?")
            .arg(balance.toString());
    // The sign only picks the wording. The amount is negated for display, so a balance of -2000
    // reads as 2000 to be refunded.
    if (balance < db::Money())
        return QStringLiteral("The final bill leaves %1 of the advances to be refunded to the patient, not paid "
                              "back yet. Discharge all the same?")
            .arg((-balance).toString());
    return {};
}

// All three refusals come before the first UPDATE, so a refused discharge has changed no row. The
// balance of the bill plays no part here: a live bill is enough, and the question about money is
// left to the caller.
void discharge(const QString& ipNo, qint32 patientCode, const QDateTime& dischargedAt) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    // The lock every admission and transfer takes first: the stay read below is the one
    // the last desk committed.
    unit.lockTable(QStringLiteral("IP_Admission"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM IP_FinalBill WHERE IPno = ? AND Activeflag = 1"), {ipNo})
            .toInt()
        == 0)
        throw db::SaveRefused(NoFinalBill);
    // The transfer is a left join because a stay that never changed beds has no such row;
    // Tr_FromDate is then NULL and only the admission time limits the discharge. IP number and
    // patient code must belong to the same open stay, or no row comes back.
    QSqlQuery stay = db.exec(QStringLiteral("SELECT a.DOA, t.Tr_FromDate FROM IP_Admission a "
                                            "LEFT JOIN IP_BedTransfer t ON t.IPno = a.IPNo AND t.OccupiedStatus = 1 "
                                            "AND t.AdmissionStatus = 1 "
                                            "WHERE a.IPNo = ? AND a.PatientCode = ? AND a.AdmissionStatus = 1"),
                             {ipNo, patientCode});
    if (!stay.next())
        throw db::SaveRefused(AlreadyDischarged);
    const QDateTime admitted = stay.value(0).toDateTime();
    const QDateTime inBedSince = stay.value(1).toDateTime();
    // A time equal to either limit passes. With admission at 09:00 and a transfer at 14:00, 13:00
    // is refused and 14:00 accepted. A limit that is NULL in the database is not compared.
    if (!dischargedAt.isValid() || (admitted.isValid() && dischargedAt < admitted)
        || (inBedSince.isValid() && dischargedAt < inBedSince))
        throw db::SaveRefused(DischargeTooEarly);
    // Releases the result set before the updates run on the same connection.
    stay.finish();

    db.exec(QStringLiteral("UPDATE IP_Admission SET AdmissionStatus = 0, DOD = ?, IsDischarge = 1 "
                           "WHERE IPNo = ? AND AdmissionStatus = 1"),
            {dischargedAt, ipNo});
    // Has to run before the next statement, which clears the AdmissionStatus this one filters on;
    // in the other order no row would match and the bed would keep no end time. COALESCE leaves an
    // end that is already stored.
    db.exec(QStringLiteral("UPDATE IP_BedTransfer SET OccupiedStatus = 0, Tr_ToDate = COALESCE(Tr_ToDate, ?) "
                           "WHERE IPno = ? AND AdmissionStatus = 1 AND OccupiedStatus = 1"),
            {dischargedAt, ipNo});
    // Every bed row of the stay ends with it, those of the beds it left by a transfer too:
    // the transfer's search and its undo read the rows still marked as in force.
    db.exec(QStringLiteral("UPDATE IP_BedTransfer SET AdmissionStatus = 0 WHERE IPno = ? AND AdmissionStatus = 1"),
            {ipNo});
    // Goes by patient and not by bed code, so it also frees the admission's bed when no transfer
    // row exists.
    db.exec(QStringLiteral("UPDATE IP_BedSetup SET OccupiedStatus = 0, Patientcode = NULL "
                           "WHERE OccupiedStatus = 1 AND Patientcode = ?"),
            {patientCode});
    unit.commit();
}

namespace {

// Writes a new template inside the saving transaction.
void insertTemplate(const SummaryTemplate& entry) {
    const runtime::LoginContext& ctx = loginContext();
    // Shiftdate is the login's working date, while Createddt is the computer's current date; the
    // two can differ.
    dbConn().exec(QStringLiteral("INSERT INTO IP_DischrgSmryhdr (CompanyCode, Yearcode, Headercode, HeaderType, "
                                 "Activeflag, Shift, Shiftdate, Createdby, Createddt) "
                                 "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?)"),
                  {ctx.CompanyCode, ctx.YearCode, entry.code, masters::storedText(entry.type), ctx.ShiftCode, workingDate(),
                   ctx.UserCode, QDate::currentDate()});
    insertLines(entry.code, entry.lines);
}

}  // namespace

// The code is written into the caller's entry before the rows are inserted, and insertTemplate
// uses it for the header and the lines alike.
qint32 saveNewTemplate(SummaryTemplate& entry) {
    db::Transaction unit(dbConn());
    // One code names one template, whatever its year.
    entry.code = runtime::Get_MaxNo(QStringLiteral("IP_DischrgSmryhdr"), QStringLiteral("Headercode"),
                                    runtime::WholeTable);
    insertTemplate(entry);
    unit.commit();
    return entry.code;
}

bool updateTemplate(const SummaryTemplate& entry) {
    db::Transaction unit(dbConn());
    // Whole first: the summaries written from it hold it.
    unit.lockTable(QStringLiteral("IP_DischrgSmryhdr"));
    const runtime::LoginContext& ctx = loginContext();
    if (dbConn().execute(QStringLiteral("UPDATE IP_DischrgSmryhdr SET HeaderType = ?, Modifiedby = ?, Modifieddt = ? "
                                        "WHERE Headercode = ? AND Activeflag = 1"),
                         {masters::storedText(entry.type), ctx.UserCode, QDate::currentDate(), entry.code})
        != 1) {
        // No active header matched and the lines are still untouched, so this commit only ends the
        // transaction and its lock.
        unit.commit();
        return false;
    }
    // Replacing the lines leaves no leftovers: a template cut from five lines to three has no Sno
    // 4 and 5 afterwards. The new lines carry the login's year, which may be later than the
    // header's, so lines are found by Headercode alone, here and in loadTemplate.
    dbConn().exec(QStringLiteral("DELETE FROM IP_DischrgSmrydtl WHERE Headercode = ?"), {entry.code});
    insertLines(entry.code, entry.lines);
    unit.commit();
    return true;
}

void deleteTemplate(qint32 code) {
    db::Transaction unit(dbConn());
    // Whole first, so that a summary being written from it ends before its count is read.
    unit.lockTable(QStringLiteral("IP_DischrgSmryhdr"));
    // Counts summaries of every company and year, since a template code is not bound to either.
    // The exception leaves before anything is deleted.
    if (dbConn().scalar(QStringLiteral("SELECT COUNT(*) FROM IP_DShdr WHERE Headercode = ?"), {code}).toInt() > 0)
        throw db::DbError(db::DbError::Kind::IntegrityViolation,
                          QStringLiteral("discharge summaries were written from the template"));
    dbConn().exec(QStringLiteral("DELETE FROM IP_DischrgSmrydtl WHERE Headercode = ?"), {code});
    dbConn().exec(QStringLiteral("DELETE FROM IP_DischrgSmryhdr WHERE Headercode = ?"), {code});
    unit.commit();
}

// A template without lines is still returned, with an empty list; nullopt stands only for a
// missing or inactive header.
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

namespace {

// Writes a new summary inside the saving transaction.
void insertSummary(const SummaryEntry& entry) {
    const runtime::LoginContext& ctx = loginContext();
    dbConn().exec(QStringLiteral("INSERT INTO IP_DShdr (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, IPno, "
                                 "Headercode, Activeflag, Shift, Shiftdate, Createdby, Createddt, NextReviewDate) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"),
                  {ctx.CompanyCode, entry.yearCode, entry.entryNo, QDate::currentDate(), entry.patientCode,
                   masters::storedText(entry.ipNo), entry.headerCode, ctx.ShiftCode, workingDate(), ctx.UserCode,
                   QDate::currentDate(), entry.nextReview});
    // Lines and surgery date go into the same transaction as the header, so the summary and the
    // admission change together.
    insertSummaryLines(entry);
    setSurgeryDate(entry);
}

}  // namespace

// Fills in entryNo, patientCode and yearCode of the caller's entry, and insertSummary reads them
// from there, so they must be set before it runs. Numbers are taken per year, so number 7 can
// exist in two years and the year is part of a summary's key.
qint32 saveNewSummary(SummaryEntry& entry) {
    db::Transaction unit(dbConn());
    entry.entryNo = runtime::Get_MaxNo(QStringLiteral("IP_DShdr"), QStringLiteral("Entryno"), 0);
    entry.patientCode = StayRecords::patientOfStay(entry.ipNo, entry.patientCode);
    entry.yearCode = loginContext().YearCode;
    // The stay's patient and the template picked, held until the commit.
    runtime::requireMasterRow(unit, QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode"), entry.patientCode,
                              QStringLiteral("txtcode"));
    // Works together with deleteTemplate, which locks the whole header table before it counts: a
    // summary being saved is committed before that count is made.
    runtime::requireMasterRow(unit, QStringLiteral("IP_DischrgSmryhdr"), QStringLiteral("Headercode"), entry.headerCode,
                              QStringLiteral("cboHeader"));
    insertSummary(entry);
    unit.commit();
    return entry.entryNo;
}

// Of the header only the review date and the modification stamp change; patient, stay and template
// remain as first saved. The entry still needs its ipNo and patientCode, because setSurgeryDate
// finds the admission by them.
bool updateSummary(const SummaryEntry& entry) {
    db::Transaction unit(dbConn());
    const runtime::LoginContext& ctx = loginContext();
    if (dbConn().execute(QStringLiteral("UPDATE IP_DShdr SET Modifiedby = ?, NextReviewDate = ?, Modifieddt = ? "
                                        "WHERE CompanyCode = ? AND Yearcode = ? AND Entryno = ?"),
                         {ctx.UserCode, entry.nextReview, QDate::currentDate(), ctx.CompanyCode, entry.yearCode,
                          entry.entryNo})
        != 1) {
        unit.commit();
        return false;
    }
    dbConn().exec(QStringLiteral("DELETE FROM IP_DSdtl WHERE Companycode = ? AND Yearcode = ? AND Entryno = ?"),
                  {ctx.CompanyCode, entry.yearCode, entry.entryNo});
    insertSummaryLines(entry);
    setSurgeryDate(entry);
    unit.commit();
    return true;
}

// The surgery date on the admission is not touched. A number that does not exist deletes nothing
// and raises no error here.
void deleteSummary(qint32 entryNo, qint16 yearCode) {
    db::Transaction unit(dbConn());
    const qint16 company = loginContext().CompanyCode;
    dbConn().exec(QStringLiteral("DELETE FROM IP_DSdtl WHERE Companycode = ? AND Yearcode = ? AND Entryno = ?"),
                  {company, yearCode, entryNo});
    dbConn().exec(QStringLiteral("DELETE FROM IP_DShdr WHERE CompanyCode = ? AND Yearcode = ? AND Entryno = ?"),
                  {company, yearCode, entryNo});
    unit.commit();
}

// Values are read by position, so a column added to the SELECT shifts the numbers below; the
// expression from patientNameSql counts as one, number 6. A missing patient or template row gives
// nullopt, while admission and doctor may be absent. Neither the template's Activeflag nor the
// admission's status is tested, so summaries of closed stays load too.
std::optional<SummaryShown> loadSummary(qint32 entryNo, qint16 yearCode) {
    const qint16 company = loginContext().CompanyCode;
    QSqlQuery q = dbConn().exec(
        QStringLiteral("SELECT h.Entrydate, h.Headercode, t.HeaderType, h.IPno, h.Patientcode, h.NextReviewDate, ")
                           + registration::patientNameSql(QStringLiteral("p"))
                           + QStringLiteral(" AS Patientname, p.Age, p.Gender, d.Doctorname, a.DOA, p.Mobileno, "
                                           "a.Surgerydate, "
                       "a.SurgeryDateRequired FROM IP_DShdr h "
                       "INNER JOIN Gen_Patient p ON p.Patientcode = h.Patientcode "
                       "INNER JOIN IP_DischrgSmryhdr t ON t.Headercode = h.Headercode "
                       "LEFT JOIN IP_Admission a ON a.IPNo = h.IPno "
                       "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode "
                       "WHERE h.CompanyCode = ? AND h.Yearcode = ? AND h.Entryno = ?"),
        {company, yearCode, entryNo});
    if (!q.next())
        return std::nullopt;
    SummaryShown shown;
    shown.entry.entryNo = entryNo;
    shown.entry.yearCode = yearCode;
    shown.entryDate = q.value(0).toDate();
    shown.entry.headerCode = q.value(1).toInt();
    shown.headerType = textOf(q.value(2));
    shown.entry.ipNo = textOf(q.value(3));
    shown.entry.patientCode = q.value(4).toInt();
    shown.entry.nextReview = q.value(5).toDate();
    shown.patientName = textOf(q.value(6));
    shown.age = textOf(q.value(7));
    shown.gender = textOf(q.value(8));
    shown.doctorName = textOf(q.value(9));
    shown.admitted = q.value(10).toDateTime();
    shown.mobile = textOf(q.value(11));
    // The surgery values come from the admission and go into shown itself; shown.entry keeps its
    // defaults for them.
    shown.surgeryDate = q.value(12).toDate();
    // A NULL, as when the admission row is missing, converts to 0 and reads as false.
    shown.surgeryRequired = q.value(13).toInt() == 1;
    q.finish();
    QSqlQuery lines = dbConn().exec(QStringLiteral("SELECT Headername, SubHeader, HeaderDesc FROM IP_DSdtl "
                                                   "WHERE Companycode = ? AND Yearcode = ? AND Entryno = ? ORDER BY Sno"),
                                    {company, yearCode, entryNo});
    while (lines.next())
        shown.entry.lines.append({textOf(lines.value(0)), textOf(lines.value(1)), textOf(lines.value(2))});
    return shown;
}

}  // namespace tervian::ip::DischargeRecords
