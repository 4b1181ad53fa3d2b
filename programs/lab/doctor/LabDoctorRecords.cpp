/*
 * Checks, stores, loads and deletes the rows of lab_Doctor. A save opens a transaction, locks the
 * table, runs checkLabDoctor again on the rows as they stand, holds the chosen area, writes the
 * row, takes the default mark from the other doctors and commits. An exception on the way leaves
 * before the commit, so the row, the series counter and the default marks change together or not
 * at all. The same checkLabDoctor can be called beforehand without a transaction to give the user
 * an early answer.
 */
#include "programs/lab/doctor/LabDoctorRecords.h"

#include "platform/db/Dialect.h"
#include "platform/db/Transaction.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"
#include "shared/lab/LabNumbering.h"
#include "platform/db/SaveOutcome.h"

#include <QDate>

namespace tervian::lab {

using runtime::dbConn;

namespace {

// Take_SerialKey and Update_SerialKey must be given the same series, or the number used and the
// counter moved on would belong to different ones.
constexpr qint32 DoctorSeries = 10;

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// A text as stored: trimmed, and '' rather than NULL when empty.
QString stored(const QString& text) {
    // Qt binds a null QString as SQL NULL, while an empty but non-null one is stored as ''. Hence
    // the test for isNull and not isEmpty.
    const QString trimmed = text.trimmed();
    return trimmed.isNull() ? QStringLiteral("") : trimmed;
}

// Clears the default mark of every doctor but the one given.
void keepOneDefault(const LabDoctor& doctor) {
    // Saving a doctor without the mark leaves the present default alone, so there may be no
    // default at all.
    if (doctor.IsDefault)
        dbConn().exec(QStringLiteral("UPDATE lab_Doctor SET IsDefault = 0 WHERE Doctorcode <> ?"), {doctor.Doctorcode});
}

// The area the entry picks is held until the commit; one removed at another counter
// meanwhile refuses the save at the area's box. An area a stored doctor keeps as it was
// is not asked for again, so that a doctor whose area went earlier can still be corrected.
void holdArea(db::Transaction& save, const LabDoctor& doctor, bool changing) {
    // No area was picked, so there is no row to hold.
    if (doctor.Areacode <= 0)
        return;
    // Skipped just when the stored area equals the entered one and its row is gone. If doctor 7 is
    // stored with area 40 and area 40 was removed, an update still carrying 40 passes; changing to
    // area 41, or entering a new doctor with 40, goes on to requireMasterRow.
    if (changing
        && dbConn().scalar(QStringLiteral("SELECT Areacode FROM lab_Doctor WHERE Doctorcode = ?"), {doctor.Doctorcode})
                   .toInt()
               == doctor.Areacode
        && !runtime::Record_Exists(QStringLiteral("SELECT Areacode FROM Gen_Area WHERE Areacode = ?"), {doctor.Areacode}))
        return;
    runtime::requireMasterRow(save, QStringLiteral("Gen_Area"), QStringLiteral("Areacode"), doctor.Areacode,
                              QStringLiteral("txtArea"), doctor.Areaname);
}

// Inside the save's transaction, the doctors held against other writers: the entries'
// rules checked again on the rows as they now stand; a broken one refuses the save.
void checkUnderLock(db::Transaction& save, const LabDoctor& doctor, bool changing) {
    // The lock has to come before the check. Otherwise two counters could both find a name free
    // and then both insert it.
    save.lockTable(QStringLiteral("lab_Doctor"));
    const DoctorCheck check = checkLabDoctor(doctor, changing);
    if (!check.message.isEmpty())
        throw db::SaveRefused(check.message, check.field);
    holdArea(save, doctor, changing);
}

}  // namespace

// Works on trimmed copies, because the form calls it before trimming its boxes. The first broken
// rule ends the check, so the order here is the order in which faults are reported.
DoctorCheck checkLabDoctor(const LabDoctor& d, bool changing) {
    // An UPDATE that matches no row is not an error in SQL, so a doctor deleted meanwhile has to
    // be noticed here.
    if (changing
        && !runtime::Record_Exists(QStringLiteral("SELECT Doctorcode FROM lab_Doctor WHERE Doctorcode = ?"),
                                   {d.Doctorcode}))
        return {QStringLiteral("Invalid doctor code"), QStringLiteral("txtcode")};
    const QString name = d.Doctorname.trimmed();
    if (name.isEmpty())
        return {QStringLiteral("Doctor name should not be blank"), QStringLiteral("txtName")};
    // Check_SpecialChars and Check_Digits answer true for a refusal. The marks given to the check
    // and to the message helper must stay the same, or the message would name the wrong
    // characters.
    if (runtime::Check_SpecialChars(name, QStringLiteral("-,.")))
        return {runtime::namingRefusedChars(QStringLiteral("Doctor name should not contain invalid characters"), name,
                                            QStringLiteral("-,.")),
                QStringLiteral("txtName")};
    // This and the rules for phone, mobile and email apply to filled boxes; a blank one passes.
    if (!d.Department.trimmed().isEmpty() && runtime::Check_SpecialChars(d.Department.trimmed(), QStringLiteral(".")))
        return {runtime::namingRefusedChars(QStringLiteral("Department should not contain invalid characters"),
                                            d.Department.trimmed(), QStringLiteral(".")),
                QStringLiteral("txtDepartment")};
    if (!d.Phoneno.trimmed().isEmpty() && runtime::Check_Digits(d.Phoneno.trimmed(), QStringLiteral(" ,-,/")))
        return {runtime::namingRefusedDigits(QStringLiteral("Invalid phone no"), d.Phoneno.trimmed(), QStringLiteral(" ,-,/")),
                QStringLiteral("txtPhoneno")};
    if (!d.Mobileno.trimmed().isEmpty() && runtime::Check_Digits(d.Mobileno.trimmed(), QStringLiteral(" ,-,/")))
        return {runtime::namingRefusedDigits(QStringLiteral("Invalid mobile no"), d.Mobileno.trimmed(),
                                             QStringLiteral(" ,-,/")),
                QStringLiteral("txtMobileno")};
    if (!d.Email.trimmed().isEmpty() && runtime::Check_SpecialChars(d.Email.trimmed(), QStringLiteral(".,@,_")))
        return {runtime::namingRefusedChars(QStringLiteral("Email should not contain invalid characters"),
                                            d.Email.trimmed(), QStringLiteral(".,@,_")),
                QStringLiteral("txtEmail")};
    // The doctor's own row is left out of the search, so a change that keeps the name is not taken
    // for a duplicate. A new doctor passes 0 in place of a code. Both sides go through caseKey so
    // that they are compared in the same form.
    if (runtime::Record_Exists(
            QStringLiteral("SELECT Doctorcode FROM lab_Doctor WHERE Doctorcode <> ? AND %1 = %2")
                .arg(db::Dialect::caseKey(QStringLiteral("Doctorname")), db::Dialect::caseKey(QStringLiteral("?"))),
            {changing ? d.Doctorcode : 0, name}))
        return {QStringLiteral("Doctor name already exists"), QStringLiteral("txtName")};
    return {};
}

void saveNewLabDoctor(LabDoctor& doctor, const std::function<void()>& afterInsert) {
    db::Database& db = dbConn();
    const QString by = labContext().CreatedByText;
    const QDate today = QDate::currentDate();
    db::Transaction save(db);
    checkUnderLock(save, doctor, false);
    const qint32 code = Take_SerialKey(DoctorSeries);
    db.exec(QStringLiteral("INSERT INTO lab_Doctor (Doctorcode, Doctorname, Department, Doorno, Street, Areacode, "
                           "Phoneno, Mobileno, Email, Remarks, IsDefault, Createdby, Createddt, Modifiedby, "
                           "Modifieddt, Normalcharge, scancharge, specialcharge, xraycharge) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {code, stored(doctor.Doctorname), stored(doctor.Department), stored(doctor.Doorno),
             stored(doctor.Street), doctor.Areacode, stored(doctor.Phoneno), stored(doctor.Mobileno),
             stored(doctor.Email), stored(doctor.Remarks), doctor.IsDefault ? 1 : 0, by, today, by, today,
             stored(doctor.Charges.Normal), stored(doctor.Charges.Scan), stored(doctor.Charges.Special), stored(doctor.Charges.Xray)});
    // Calling an empty std::function throws, hence the test. An exception from the callback itself
    // takes the new doctor row back as well.
    if (afterInsert)
        afterInsert();
    Update_SerialKey(DoctorSeries, code);
    // keepOneDefault needs the code just given. With a code still at 0 its condition Doctorcode <>
    // 0 would clear the mark of the new doctor too.
    LabDoctor saved = doctor;
    saved.Doctorcode = code;
    keepOneDefault(saved);
    save.commit();
    // Set after the commit, so a failed save leaves the caller's record with the code it came
    // with.
    doctor.Doctorcode = code;
}

void updateLabDoctor(const LabDoctor& doctor) {
    db::Database& db = dbConn();
    const QString by = labContext().CreatedByText;
    db::Transaction save(db);
    checkUnderLock(save, doctor, true);
    // The values follow the order of this statement, which differs from the INSERT: Email stands
    // before Phoneno, and IsDefault between Modifiedby and Modifieddt. Createdby and Createddt are
    // left as they were.
    db.exec(QStringLiteral("UPDATE lab_Doctor SET Doctorname = ?, Department = ?, Doorno = ?, Street = ?, "
                           "Areacode = ?, Email = ?, Phoneno = ?, Mobileno = ?, Remarks = ?, Modifiedby = ?, "
                           "IsDefault = ?, Modifieddt = ?, Normalcharge = ?, scancharge = ?, specialcharge = ?, "
                           "xraycharge = ? WHERE Doctorcode = ?"),
            {stored(doctor.Doctorname), stored(doctor.Department), stored(doctor.Doorno), stored(doctor.Street),
             doctor.Areacode, stored(doctor.Email), stored(doctor.Phoneno), stored(doctor.Mobileno),
             stored(doctor.Remarks), by, doctor.IsDefault ? 1 : 0, QDate::currentDate(), stored(doctor.Charges.Normal),
             stored(doctor.Charges.Scan), stored(doctor.Charges.Special), stored(doctor.Charges.Xray), doctor.Doctorcode});
    keepOneDefault(doctor);
    save.commit();
}

std::optional<LabDoctor> loadLabDoctor(qint32 code) {
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT d.Doctorcode, d.Doctorname, d.Department, d.Doorno, d.Street, d.Areacode, a.Areaname, "
                       "c.Cityname, c.Telephonecode, s.Statename, a.Pincode, d.Phoneno, d.Mobileno, d.Email, "
                       "d.Remarks, d.IsDefault, d.Normalcharge, d.scancharge, d.specialcharge, d.xraycharge "
                       "FROM lab_Doctor d LEFT JOIN Gen_Area a ON a.Areacode = d.Areacode "
                       "LEFT JOIN Gen_City c ON c.Citycode = a.Citycode "
                       "LEFT JOIN Gen_State s ON s.Statecode = c.Statecode WHERE d.Doctorcode = ?"),
        {code});
    if (!row.next())
        return std::nullopt;
    LabDoctor d;
    d.Doctorcode = row.value(0).toInt();
    d.Doctorname = textOf(row.value(1));
    d.Department = textOf(row.value(2));
    d.Doorno = textOf(row.value(3));
    d.Street = textOf(row.value(4));
    // A NULL area becomes 0, which holdArea takes as no area picked.
    d.Areacode = row.value(5).toInt();
    d.Areaname = textOf(row.value(6));
    d.Cityname = textOf(row.value(7));
    d.Telephonecode = textOf(row.value(8));
    d.Statename = textOf(row.value(9));
    d.Pincode = textOf(row.value(10));
    d.Phoneno = textOf(row.value(11));
    d.Mobileno = textOf(row.value(12));
    d.Email = textOf(row.value(13));
    d.Remarks = textOf(row.value(14));
    d.IsDefault = row.value(15).toInt() == 1;
    // Filled by position, so the last four columns of the SELECT must keep to the member order of
    // ICCharges.
    d.Charges = {textOf(row.value(16)), textOf(row.value(17)), textOf(row.value(18)), textOf(row.value(19))};
    return d;
}

void deleteLabDoctor(qint32 code) {
    dbConn().exec(QStringLiteral("DELETE FROM lab_Doctor WHERE Doctorcode = ?"), {code});
}

}  // namespace tervian::lab
