/*
 * Stores, loads and removes prescriptions, and the named profiles of drug lines, through the
 * shared connection of dbConn(). A prescription is a header row in Phma_Prescription plus line
 * rows in Phma_Prescriptiondtl, while a profile has no header and repeats its name on each line
 * row. The saves run in a fixed order: ranges are checked first, then a transaction opens, names
 * and registration data are checked or read inside it, and the rows are written before the commit.
 * Refusals leave as db::SaveRefused, whereas a record that has gone is reported by a false or
 * empty result.
 */
#include "programs/op/consultation/PrescriptionRecords.h"

#include "platform/db/Transaction.h"
#include "platform/db/SaveOutcome.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"

#include <QDate>
#include <QSqlQuery>

namespace tervian::op {

using namespace tervian::runtime;

namespace {

// A null column gives a null QString; this matters for columns such as the doctor's name, which a
// LEFT JOIN leaves null when no doctor matches.
QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// A drug line as the joined line queries read it: code, name, code, name, then qty,
// dosage, days and timings from the first column given.
DrugLine drugLineAt(const QSqlQuery& row, int first) {
    // The columns are found by position, so the SELECT lists in Load_Prescription and Load_Profile
    // must keep this order. Load_Prescription passes 1 because Sno stands at 0, which puts Qty at
    // column 5; Load_Profile passes 3, which puts it at 7. A column added in front of the generic
    // code means changing the number passed.
    DrugLine line;
    line.genericCode = row.value(first).toInt();
    line.genericName = textOf(row.value(first + 1));
    line.itemCode = row.value(first + 2).toInt();
    line.itemName = textOf(row.value(first + 3));
    line.qty = row.value(first + 4).toInt();
    line.dosage = textOf(row.value(first + 5));
    line.days = qint16(row.value(first + 6).toInt());
    line.timings = textOf(row.value(first + 7));
    return line;
}

// Takes the number from prescription.entryNo, so that must be set before the call. Runs inside the
// caller's transaction and returns the last Sno given, 0 when no line was written.
int insertPrescriptionLines(const Prescription& prescription) {
    const LoginContext& ctx = loginContext();
    const QDate today = QDate::currentDate();
    qint16 sno = 0;
    for (const DrugLine& line : prescription.lines) {
        // A skipped line uses up no Sno: of three lines where the second has no item, the first is
        // stored as 1 and the third as 2. refuseOutOfRange and writeProfile skip by the same test,
        // and the three must stay alike.
        if (line.genericCode <= 0 || line.itemCode <= 0)
            continue;
        dbConn().exec(QStringLiteral("INSERT INTO Phma_Prescriptiondtl (Companycode, Yearcode, Entryno, Entrydate, Sno, "
                                     "Genericcode, Itemcode, Qty, Dosage, days, timings) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {ctx.CompanyCode, ctx.YearCode, prescription.entryNo, today, ++sno, line.genericCode,
                       line.itemCode, line.qty, line.dosage, line.days, line.timings});
    }
    return sno;
}

// Each stored line's quantity and days are what the grid's cells show.
void refuseOutOfRange(const std::vector<DrugLine>& lines) {
    int lineNo = 0;
    for (const DrugLine& line : lines) {
        if (line.genericCode <= 0 || line.itemCode <= 0)
            continue;
        ++lineNo;
        // The ranges work on db::Money, so a whole number is turned into paise first: a quantity
        // of 12 becomes 1200. The widening to qint64 has to come before the multiplication, since
        // the largest quantity, 99,999,999, gives 9,999,999,900, which no 32-bit integer holds.
        const QString why = DrugQuantities.refusal(db::Money::fromPaise(qint64(line.qty) * 100),
                                                   QStringLiteral("Line %1: the quantity").arg(lineNo));
        const QString days = DrugDays.refusal(db::Money::fromPaise(qint64(line.days) * 100),
                                              QStringLiteral("Line %1: the days").arg(lineNo));
        // When both values of a line are out of range the quantity's message wins, and the first
        // bad line ends the check.
        if (!why.isEmpty() || !days.isEmpty())
            throw db::SaveRefused(why.isEmpty() ? days : why, DrugLinesField);
    }
}

// A picked patient's name, sex and age are the registration's, read under a share lock
// on its row in the saving transaction; a name typed without a pick stays as typed.
void takeRegisteredPatient(db::Transaction& unit, Prescription& prescription) {
    if (prescription.patientCode <= 0)
        return;
    // The lock comes before the read, so the registration cannot change between the values read
    // here and the commit that stores them.
    unit.lockRows(QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode = ?"), {prescription.patientCode},
                  db::Transaction::RowLock::Share);
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT Patientname, Gender, Age FROM Gen_Patient WHERE Patientcode = ?"),
                                  {prescription.patientCode});
    if (!row.next())
        throw db::SaveRefused(QStringLiteral("The patient was removed meanwhile: pick it again"));
    prescription.patientName = textOf(row.value(0));
    // Spaces and case are ignored in the comparison: " male " is stored as "Male". Any other text
    // is stored as "Female".
    prescription.sex = textOf(row.value(1)).trimmed().toUpper() == QLatin1String("MALE") ? QStringLiteral("Male")
                                                                                         : QStringLiteral("Female");
    prescription.age = textOf(row.value(2));
}

// The doctor the prescription names, held until the commit; one removed meanwhile refuses
// it in words rather than storing a code that names nobody.
void holdDoctor(db::Transaction& unit, const Prescription& prescription) {
    if (prescription.doctorCode > 0)
        runtime::requireMasterRow(unit, QStringLiteral("Gen_Doctor"), QStringLiteral("Doctorcode"),
                                  prescription.doctorCode, QStringLiteral("txtDoctorname"), prescription.doctorName);
}

}  // namespace

// The numbers run over the whole table, which is why the statements here find a prescription by
// Entryno alone, without company or year. The same holds for the profiles and nextProfileNo.
qint32 nextPrescriptionNo() {
    return Get_MaxNo(QStringLiteral("Phma_Prescription"), QStringLiteral("Entryno"), WholeTable);
}

namespace {

// Inserts a new prescription under the number taken in the saving transaction: the
// header, then its lines (Sno 1, 2, … over the lines written).
void insertPrescription(Prescription& prescription, qint32 entryNo) {
    const LoginContext& ctx = loginContext();
    const QDate today = QDate::currentDate();
    // Number and date go into the caller's object before the inserts, because
    // insertPrescriptionLines reads entryNo from it. The caller also sees the stored values
    // afterwards.
    prescription.entryNo = entryNo;
    prescription.entryDate = today;
    // Activeflag is written as 1, and Load_Prescription finds no prescription without it.
    dbConn().exec(QStringLiteral("INSERT INTO Phma_Prescription (Companycode, Yearcode, Entryno, Entrydate, Patienttype, "
                                 "Patientcode, Patientname, Sex, Age, Doctorcode, Shift, Shiftdate, Activeflag, "
                                 "Createdby, Createddt) VALUES (?, ?, ?, ?, 'OP', ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"),
                  {ctx.CompanyCode, ctx.YearCode, entryNo, today, prescription.patientCode, prescription.patientName,
                   prescription.sex, prescription.age, prescription.doctorCode, ctx.ShiftCode, today, ctx.UserCode,
                   today});
    insertPrescriptionLines(prescription);
}

}  // namespace

qint32 Save_NewPrescription(Prescription& prescription) {
    // Checked before the transaction opens, so a line out of range is refused without any lock
    // being taken or a number being drawn.
    refuseOutOfRange(prescription.lines);
    db::Transaction unit(dbConn());
    // Must stay after the transaction has been opened: outside one the number would be no more
    // than a preview that another counter could take as well.
    const qint32 number = nextPrescriptionNo();
    takeRegisteredPatient(unit, prescription);
    holdDoctor(unit, prescription);
    insertPrescription(prescription, number);
    unit.commit();
    return number;
}

bool Update_Prescription(Prescription& prescription) {
    refuseOutOfRange(prescription.lines);
    db::Transaction unit(dbConn());
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    // The saved prescription keeps its patient: the name, sex and age of a picked one are
    // the registration's.
    QSqlQuery saved = db.exec(QStringLiteral("SELECT Patientcode FROM Phma_Prescription WHERE Entryno = ?"),
                              {prescription.entryNo});
    if (!saved.next()) {
        // Nothing has been changed yet, so this commit only ends the transaction.
        unit.commit();
        return false;
    }
    // Replaces whatever code the caller passed, and must come before takeRegisteredPatient, which
    // reads the registration by this code. With a saved code of 0 the typed name, sex and age go
    // through unchanged.
    prescription.patientCode = saved.value(0).toInt();
    takeRegisteredPatient(unit, prescription);
    db.exec(QStringLiteral("UPDATE Phma_Prescription SET Patientname = ?, Sex = ?, Age = ?, Doctorcode = ?, "
                           "Modifiedby = ?, Modifieddt = ? WHERE Entryno = ?"),
            {prescription.patientName, prescription.sex, prescription.age, prescription.doctorCode, ctx.UserCode,
             QDate::currentDate(), prescription.entryNo});
    // The old lines go before the new ones are inserted, since both carry the same Entryno and Sno
    // starts again at 1.
    db.exec(QStringLiteral("DELETE FROM Phma_Prescriptiondtl WHERE Entryno = ?"), {prescription.entryNo});
    insertPrescriptionLines(prescription);
    unit.commit();
    return true;
}

void Delete_Prescription(qint32 entryNo) {
    db::Transaction unit(dbConn());
    dbConn().exec(QStringLiteral("DELETE FROM Phma_Prescription WHERE Entryno = ?"), {entryNo});
    dbConn().exec(QStringLiteral("DELETE FROM Phma_Prescriptiondtl WHERE Entryno = ?"), {entryNo});
    unit.commit();
}

std::optional<Prescription> Load_Prescription(qint32 entryNo) {
    // The doctor is joined with LEFT JOIN, so a prescription without a doctor, or whose doctor has
    // been removed, still loads, with an empty name. The lines below use inner joins and drop out
    // when their generic or item is gone.
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT h.Entryno, h.Entrydate, h.Patientcode, h.Patientname, h.Sex, h.Age, h.Doctorcode, "
                       "d.Doctorname FROM Phma_Prescription h LEFT JOIN Gen_Doctor d ON d.Doctorcode = h.Doctorcode "
                       "WHERE h.Entryno = ? AND h.Activeflag = 1"),
        {entryNo});
    if (!row.next())
        return std::nullopt;
    Prescription prescription;
    prescription.entryNo = row.value(0).toInt();
    prescription.entryDate = row.value(1).toDate();
    prescription.patientCode = row.value(2).toInt();
    prescription.patientName = textOf(row.value(3));
    prescription.sex = textOf(row.value(4));
    prescription.age = textOf(row.value(5));
    prescription.doctorCode = row.value(6).toInt();
    prescription.doctorName = textOf(row.value(7));
    QSqlQuery lines = dbConn().exec(
        QStringLiteral("SELECT l.Sno, l.Genericcode, g.Genericname, l.Itemcode, i.Itemname, l.Qty, l.Dosage, l.days, "
                       "l.timings FROM Phma_Prescriptiondtl l "
                       "INNER JOIN Phma_Generic g ON g.Genericcode = l.Genericcode "
                       "INNER JOIN Phma_Item i ON i.Itemcode = l.Itemcode "
                       "WHERE l.Entryno = ? ORDER BY l.Sno"),
        {entryNo});
    while (lines.next())
        prescription.lines.push_back(drugLineAt(lines, 1));
    return prescription;
}

qint32 nextProfileNo() {
    return Get_MaxNo(QStringLiteral("Phma_PrescriptionProfile"), QStringLiteral("Entryno"), WholeTable);
}

bool profileNameTaken(const QString& name, qint32 exceptEntry) {
    // The first bound value belongs to the placeholder inside the dialect's comparison, which
    // stands before the one for Entryno, so the order of the two values matters.
    return Record_Exists(QStringLiteral("SELECT Entryno FROM Phma_PrescriptionProfile WHERE %1 AND Entryno <> ?")
                             .arg(dbConn().dialect().equalsIgnoringCase(QStringLiteral("Profilename"))),
                         {name.trimmed(), exceptEntry});
}

namespace {

// Writes the profile's lines under its number inside the saving transaction, the lines
// it had before removed first. Returns the lines written.
int writeProfile(const PrescriptionProfile& profile) {
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    // Deleting by number removes the old name along with the old lines, so a renamed profile
    // leaves no row under its former name. For a new profile there is nothing to delete.
    db.exec(QStringLiteral("DELETE FROM Phma_PrescriptionProfile WHERE Entryno = ?"), {profile.entryNo});
    qint16 sno = 0;
    const QDate today = QDate::currentDate();
    for (const DrugLine& line : profile.lines) {
        // The name is kept on the line rows only, so a profile exists in the table just as long as
        // it has at least one stored line.
        if (line.genericCode <= 0 || line.itemCode <= 0)
            continue;
        db.exec(QStringLiteral("INSERT INTO Phma_PrescriptionProfile (Companycode, Yearcode, Entryno, Profilename, Sno, "
                               "Genericcode, Itemcode, Qty, Dosage, days, timings, Modifiedby, Modifieddt) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {ctx.CompanyCode, ctx.YearCode, profile.entryNo, profile.profileName, ++sno, line.genericCode,
                 line.itemCode, line.qty, line.dosage, line.days, line.timings, ctx.UserCode, today});
    }
    return sno;
}

}  // namespace

namespace {

// A name another profile carries refuses the profile; read under the profiles' lock, so
// two counters cannot give two profiles one name at once.
void refuseTakenName(const PrescriptionProfile& profile) {
    if (profileNameTaken(profile.profileName, profile.entryNo))
        throw db::SaveRefused(QStringLiteral("Profile name already exists "), ProfileFields::Name);
}

}  // namespace

bool Update_Profile(const PrescriptionProfile& profile) {
    refuseOutOfRange(profile.lines);
    db::Transaction unit(dbConn());
    // Taken before the existence and name checks, so what they find still holds when writeProfile
    // deletes and inserts.
    unit.lockTable(QStringLiteral("Phma_PrescriptionProfile"));
    // A profile removed meanwhile is not written again under the caller's number.
    if (!Record_Exists(QStringLiteral("SELECT Entryno FROM Phma_PrescriptionProfile WHERE Entryno = ?"),
                       {profile.entryNo})) {
        unit.commit();  // nothing was written
        return false;
    }
    refuseTakenName(profile);
    writeProfile(profile);
    unit.commit();
    return true;
}

qint32 Save_NewProfile(PrescriptionProfile& profile) {
    refuseOutOfRange(profile.lines);
    db::Transaction unit(dbConn());
    // The number comes before the name check: drawing it takes the numbering lock under which the
    // name is then read. Since no stored row has the new number yet, a row with the same name
    // counts as another profile's.
    profile.entryNo = nextProfileNo();
    refuseTakenName(profile);
    writeProfile(profile);
    unit.commit();
    return profile.entryNo;
}

void Delete_Profile(qint32 entryNo) {
    dbConn().exec(QStringLiteral("DELETE FROM Phma_PrescriptionProfile WHERE Entryno = ?"), {entryNo});
}

std::optional<PrescriptionProfile> Load_Profile(qint32 entryNo) {
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT p.Entryno, p.Profilename, p.Sno, p.Genericcode, g.Genericname, p.Itemcode, i.Itemname, "
                       "p.Qty, p.Dosage, p.days, p.timings FROM Phma_PrescriptionProfile p "
                       "INNER JOIN Phma_Generic g ON g.Genericcode = p.Genericcode "
                       "INNER JOIN Phma_Item i ON i.Itemcode = p.Itemcode "
                       "WHERE p.Entryno = ? ORDER BY p.Sno"),
        {entryNo});
    // Stays empty until the first row arrives, so an unknown number gives nullopt rather than a
    // profile without lines. Number and name are the same on each row and are taken from the first
    // one.
    std::optional<PrescriptionProfile> profile;
    while (rows.next()) {
        if (!profile) {
            profile.emplace();
            profile->entryNo = rows.value(0).toInt();
            profile->profileName = textOf(rows.value(1));
        }
        profile->lines.push_back(drugLineAt(rows, 3));
    }
    return profile;
}

}  // namespace tervian::op
