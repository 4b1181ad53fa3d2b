#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

// The pieces of Get_MaxNo that a series numbered elsewhere (the laboratory's, in
// shared/lab) reads its records with, so both read them one way.
namespace tervian::runtime::numbering {

// True when the table has the column; the columns are read once per table and database.
bool knownName(db::Database& db, const QString& table, const QString& column);

// The statement of the column's largest value (no row for none), within the login's
// company and year or over the whole table; its values are appended to values.
QString largestQuery(db::Database& db, const QString& table, const QString& column, bool perYear,
                     QVariantList& values);

// The value as a whole number (0 for none); a text that is no number is a type mismatch.
qint64 wholeNumber(const QVariant& value);

// The number after the largest; an overflow beyond the numbers' range is refused.
qint32 nextOf(qint64 largest);

}  // namespace tervian::runtime::numbering
