#pragma once

#include "shared/clinical/ConsultationLines.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tervian::ip {

// A case sheet or a final diagnosis of an admitted patient: one header of IP_Diagnosis
// and its lines. Both kinds share one entry-number series per company and year.
struct DiagnosisEntry {
    qint32 entryNo = 0;
    qint16 yearCode = 0;  // the entry's own year; the update, delete and print use it
    QDateTime entryDate;  // to the minute
    qint32 patientCode = 0;
    qint32 doctorCode = 0;
    QString ipNo;
    bool isCasesheet = false;

    // Case sheet only.
    QString bp, weight, height, complaintHistory, investigationDone, treatmentGiven;
    QStringList attachments;  // full paths, in the list's order

    QList<qint32> diagnoses;  // codes in grid order
};

// What a form shows of a saved entry besides the entry.
struct DiagnosisShown {
    DiagnosisEntry entry;
    QString patientName, age, gender, maritalStatus, doctorName, bloodGroup;
    std::vector<clinical::ConsultationLine> lines;
};

// A medical certificate of a discharged stay.
struct Certificate {
    qint32 entryNo = 0;
    QDate entryDate;
    qint32 patientCode = 0;
    QString ipNo;
    QString details1, details2;  // what the patient was admitted for, what he underwent
    QString fullDetails;         // the certificate as RTF
};

struct CertificateShown {
    Certificate certificate;
    QString patientName, age, gender;
    QDateTime admitted, discharged;
};

// The facts a certificate's wording is made of, as the form shows them.
struct CertificateFacts {
    QString name;
    QString gender;
    QString admitted;    // "dd/MM/yyyy", a time of day after it ignored; empty: not known
    QString discharged;  // likewise
    QString admittedFor;
    QString underwent;
};

namespace ClinicalRecords {

inline const QString PatientHasCertificate = QStringLiteral("A medical certificate is already saved for this patient");

// The attachment list as stored: each path followed by "|".
QString attachmentText(const QStringList& paths);
// The paths of a stored attachment list; short or empty pieces are no paths.
QStringList attachmentPaths(const QString& stored);

// The next entry number of the login's company and year (a preview outside a
// transaction; inside the saving one, the number taken under the lock).
qint32 nextEntryNo();
// The one save of a new entry (the window's and the tests'): in a transaction of its
// own it takes the next number of the login's year under the numbering lock and writes
// the entry. Returns the number (also set in the entry with its year).
qint32 saveNewEntry(DiagnosisEntry& entry);
// Writes a shown entry back in a transaction of its own: a case sheet's clinical
// fields and attachments, the modification stamp, and its lines rewritten with the
// saved entry's day. Patient, doctor, IP number and dates stay. False when it is gone.
bool updateEntry(const DiagnosisEntry& entry);
// Removes the header and its lines; false when there was no header.
bool deleteEntry(qint32 entryNo, qint16 yearCode);
// The entry of the kind with its patient, doctor and lines; nullopt when it is not there.
std::optional<DiagnosisShown> loadEntry(qint32 entryNo, qint16 yearCode, bool isCasesheet);
// The height of an earlier case sheet of the stay; nullopt when there is none.
std::optional<QString> lastHeight(const QString& ipNo);

// Dates on a certificate, in one pattern whatever the workstation: "5 March 2024".
QString longDate(const QDate& date);
// The certificate's wording.
QString composeCertificate(const CertificateFacts& facts);
// The one save of a new certificate: in a transaction of its own it takes the next
// number under the numbering lock and writes the certificate; a patient who has one
// already is refused (db::SaveRefused, PatientHasCertificate). Returns the number.
qint32 saveNewCertificate(Certificate& certificate);
// Rewrites the texts of a certificate of the login's year; false when it is gone.
bool updateCertificate(const Certificate& certificate);
bool deleteCertificate(qint32 entryNo);
std::optional<CertificateShown> loadCertificate(qint32 entryNo);

}  // namespace ClinicalRecords

}  // namespace tervian::ip
