#pragma once

#include "platform/db/Money.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace tervian::registration {

// A patient's particulars as the registration form collects them; codes are those of
// the look-up masters (0 for "Not Required").
struct PatientParticulars {
    qint32 titleCode = 0;
    QString firstName;
    QString lastName;
    QString age;
    qint16 ageType = 3;  // 1 days, 2 months, 3 years
    QDate dob;
    QString gender;
    QString maritalStatus;
    qint32 occupationCode = 0;
    QString fatherSpouse;
    qint32 fatherOccupationCode = 0;
    QString doorNo;
    QString street;
    qint32 areaCode = 0;
    QString phone;
    QString mobile;
    QString email;
    qint32 doctorCode = 0;
    qint32 drDeptCode = 0;
    qint32 bloodGroupCode = 0;
    bool isFree = false;
    db::Money fee;
    qint32 insCmpCode = 0;  // the insurance company held by the form
    QString category = QStringLiteral("C");

    // Read back only: how a stored patient's Nulls arrive. A Null date of birth is an
    // invalid date, a Null category a null text, a Null age type 0.
    bool hasFee = true;  // false when the stored fee is Null

    friend bool operator==(const PatientParticulars&, const PatientParticulars&) = default;
};

// What a visit registration records beside the patient.
struct VisitDetails {
    qint32 doctorCode = 0;
    qint32 drDeptCode = 0;
    bool isFree = false;
    db::Money fee;
    bool isCompany = false;  // registered by the insurance program
    qint32 insCmpCode = 0;   // 0 unless isCompany
    bool isFollowup = false;

    // The visit a patient's particulars give.
    static VisitDetails of(const PatientParticulars& patient, bool insurance, bool followUp);
};

enum class VisitOutcome {
    NotRegistered,      // no visit was asked for
    Registered,
    AlreadyRegistered,  // a visit today or an admission in force: nothing written for it
    NoSuchPatient,      // no patient has the code (removed meanwhile): nothing written
};

// A master the particulars pick, checked by every save: the first one whose row is not
// there (any more) refuses the save. The window checks the first four before a save; the
// save holds every master whose code it stores.
enum class PickedMaster {
    None,
    BloodGroup,
    Occupation,
    Doctor,
    Department,
    Title,
    Area,
    FatherOccupation,
    InsuranceCompany
};

// What the registration tells of a missing master.
QString missingMasterText(PickedMaster master);

struct SaveOutcome {
    qint32 patientCode = 0;
    PickedMaster missing = PickedMaster::None;  // set when a missing master refused the save
    VisitOutcome visit = VisitOutcome::NotRegistered;
    qint32 billNo = 0;    // the visit number
    qint32 dayCount = 0;  // the day number
};

enum class DeleteOutcome {
    Deleted,
    Refused,  // other records of the patient hold it
};

// The saving side of patient registration, without widgets. Every statement runs on
// the program's connection with the company, year, user and shift of the login; every
// save is one transaction whose numbers are taken under the table locks, and nothing
// here waits for the user.
class PatientRecords {
public:
    // True when a patient has the code (the update asks again: a patient removed since is
    // not found there).
    static bool exists(qint32 patientCode);

    // The code the next new patient will probably get (read without a lock).
    static qint32 nextPatientCode();

    // True when the patient has a visit today in the login's company and year, or an
    // admission in force there.
    static bool hasVisitOrAdmission(qint32 patientCode);
    // The statement of that check and its values, for a look at its plan.
    static QString visitOrAdmissionStatement();
    static QVariantList visitOrAdmissionValues(qint32 patientCode);

    // The first master the particulars pick that has no row (blood group, occupation,
    // doctor, department, in that order); None when all are there.
    static PickedMaster missingMaster(const PatientParticulars& patient);

    // Inserts a new patient under the next code and, when a visit is given, registers
    // it in the same transaction. A failure anywhere rolls both back and reaches the
    // caller; nothing is left half saved. Every master whose code the rows store is held
    // until the commit; one that is not there writes nothing (the outcome's `missing`,
    // code 0). On PostgreSQL the server works out the
    // code and the visit's numbers in the commit's round trip; the outcome holds them
    // once the save is committed.
    static SaveOutcome saveNewPatient(const PatientParticulars& patient, bool insurance,
                                      const std::optional<VisitDetails>& visit);

    // Registers today's visit of a known patient in a transaction of its own, sharing
    // the patient's row (not the patient table); a code that no patient has (any more)
    // writes nothing, nor does a visit whose doctor, department or insurance company is
    // not there (the outcome's `missing`).
    static SaveOutcome registerVisit(qint32 patientCode, const VisitDetails& visit);

    // The particulars of a stored patient, as saveNewPatient takes them; none when no
    // patient has the code (or its area, city, state or title row is missing).
    static std::optional<PatientParticulars> load(qint32 patientCode);

    // Writes a shown patient's particulars back (creation details and IsCompany stay), in
    // one transaction. False when no row has the code (removed meanwhile at another
    // counter). A picked master that is not there writes nothing and is named in `missing`.
    static bool updatePatient(qint32 patientCode, const PatientParticulars& patient,
                              PickedMaster* missing = nullptr);

    // Removes the patient with its visit registrations, unless admissions, bills or
    // other records still name the patient; then nothing is removed.
    static DeleteOutcome deletePatient(qint32 patientCode);

    // The machine's date as the registrations see it; tests move it.
    static QDate today();
    static void setClock(std::function<QDate()> clock);
};

}  // namespace tervian::registration
