#pragma once

// The look-up of a patient by name: the one-column search window listing each patient
// with the whole name (first, middle and last, as the prints show it), the title and the
// IP number of the stay or the patient's number, every text whole. The typed text is
// matched against the whole name, so what a patient box shows after a pick finds the
// same patient again.

#include "platform/db/Database.h"
#include "shared/masters/OnecolSearch.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace tervian::registration {

// Which patients a look-up lists, and what a pick gives. Every text comes from code; the
// values of the condition's "?" placeholders are bound.
struct PatientLookup {
    QString from;            // the rows: Gen_Patient under the alias `patient`, with what it is joined to
    QString patient = QStringLiteral("p");
    QString returnColumn;    // what a pick gives ("a.IPNo", "p.Patientcode")
    QString condition;       // further conditions, beginning with " AND"; empty for none
    QVariantList values;     // of the condition's placeholders, in order
    QString numberColumn;    // shown beside the name: the stay's IP number; empty: the patient's number
    QString numberHeading = QStringLiteral("IP No");
};

// The patients admitted now, each with the IP number of the stay in force; a pick gives
// the IP number.
PatientLookup admittedPatients();

// The patients registered on the day who are not admitted now; a pick gives the
// patient's code.
PatientLookup todaysOutPatients(const QDate& day);

// The patient's whole name as the look-up shows it (without the title); empty for a
// code without a row.
QString wholePatientName(qint32 patientCode);

// The headings of the look-up's list after its hidden return column.
QStringList patientLookupHeaders(const PatientLookup& lookup);

// The list statement: the return column, the whole name, the title and the number of the
// patients whose whole name begins, case-blind, with the typed text, ordered by the name
// and the return column last (it is read in pages). The first name's index serves the
// match: the whole name begins with the first name.
db::Condition patientLookupStatement(const db::Database& db, const PatientLookup& lookup, const QString& typed);

// Shows the look-up modally from the typed text in a window of the given names and
// texts (its statement and headings are the look-up's); the picked value, or none when
// it ended without one.
std::optional<QString> pickPatient(const PatientLookup& lookup, const QString& typed,
                                   masters::SearchWindowConfig window = {});

}  // namespace tervian::registration
