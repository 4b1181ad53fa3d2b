#pragma once

#include "platform/db/Database.h"

#include <QList>
#include <QSqlQuery>
#include <QString>

namespace tervian::admin {

// The laboratory's option rows (lab_property), one per name and group.
namespace options {

// How much of a value the readers take.
inline constexpr int ValueLength = 2000;

// The groups of the rows.
inline const QString General = QStringLiteral("General");
inline const QString Doctor = QStringLiteral("Doctor");
inline const QString Report = QStringLiteral("Report");

struct Option {
    QString name;
    QString value;  // the first ValueLength characters without blanks at the ends (else the default)
    QString group;
};

// The text without blanks at its ends; line breaks and tabs stay.
QString trimBlanks(const QString& text);

// The rows of the group, or of every group but it when `allBut` is set.
QList<Option> readOptions(const QString& group, bool allBut = false);

// Writes one option row inside the caller's transaction: the row of the group whose name
// equals the name without regard to letter case takes the value; without one a row is
// added with a single blank as its default. Empty text is stored as '', never NULL.
void insertOrUpdate(db::Database& db, const QString& name, const QString& value, const QString& group);

// The value of one option of the group as readOptions gives it; empty without the row.
QString optionValue(const QString& name, const QString& group);

// optionValue's read, for a save that sends it in a round trip it makes anyway
// (Database::execTogether), and the value from its result.
db::Database::Statement optionRead(const QString& name, const QString& group);
QString optionValueOf(QSqlQuery& read);

// Whether new result entries print their method type: the "Report" option chkMethod.
bool methodTypeRequired();
// The same as a read of a save's batch, and the switch from its result.
db::Database::Statement methodTypeRead();
bool methodTypeRequiredOf(QSqlQuery& read);

// Writes every row with insertOrUpdate under the table's lock, inside the caller's
// transaction when there is one, else in one of its own.
void storeOptions(db::Database& db, const QList<Option>& rows);

}  // namespace options

}  // namespace tervian::admin
