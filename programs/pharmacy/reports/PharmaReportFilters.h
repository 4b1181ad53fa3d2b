#pragma once

#include "programs/op/reports/ReportStatement.h"

#include <QString>

namespace tervian::pharma {

// Pieces of the pharmacy report queries that several report types share. Each appends to
// the statement and binds the parameters it names, by short name.

// The pharmacy's firm for the heading, from the company the report is run for; company 1
// for the empty value.
void pharmaCompanyName(op::ReportStatement& s, const QString& company = QStringLiteral("@Companycode"));

// A statement that begins "SELECT" with that firm's name as its first column.
op::ReportStatement selectWithCompanyName();

// Names from the start letters up to every name that begins with the end letters, in
// capitals of every script. The blank boxes' "0" (start) and "z" (end) leave that end
// open, so blank boxes list every name, accented and Devanagari ones included.
void nameLetters(op::ReportStatement& s, const QString& column);

// Document numbers from the start number to the end number. An empty start number reads
// from the first; an end number of 0 (both boxes blank) reads to the last.
void numberRange(op::ReportStatement& s, const QString& column);

// Keeps the rows of a statement part only with the detail flag ticked (withDetail) or
// only without it: a report lists its lines with detail and one row per document without.
void detailOnly(op::ReportStatement& s, bool withDetail);

// The calendar day of a date or moment column as "YYYY-MM-DD" text, on both engines.
QString dayOf(const QString& column);

}  // namespace tervian::pharma
