#pragma once

#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QtGlobal>

namespace tervian::lab {

// The next number of a laboratory series (Lab_Serialkey) in the current year, taken
// under the counter table's lock. It is never 0 and never a number the series' own
// records already hold: the larger of the counter plus one and the records' largest
// plus one (masters over the whole table, documents within the company and year).
// Inside the saving transaction the counter moves on to the number at once (a rollback
// undoes it) and the series' row stays locked until the transaction ends; a year
// without its row gets it under the table's lock. Outside one the number is only
// shown, nothing is written. (runtime::Get_SerialKey only reads a counter of
// Phma_Serialkey, moves nothing and gives 0 for a year without its row.)
qint32 Take_SerialKey(qint32 formId);
// The same inside a save, in two halves, so that the number travels with other statements
// of the save in one round trip: the statement that takes it (run inside the saving
// transaction, after the locks the save takes first), then the number from its result
// (a year without its row gets it made and the number taken then).
db::Database::Statement serialKeyTaking(qint32 formId);
qint32 Take_SerialKey(qint32 formId, QSqlQuery& taken);

// Sets the series' counter of the current year to the value (the number just used),
// adding the year's row when there is none.
void Update_SerialKey(qint32 formId, qint32 value);

}  // namespace tervian::lab
