#pragma once

#include <QtGlobal>

namespace tervian::masters {

// The code of a new charge: past both the largest code in the table (`largest`, taken
// under the table's numbering lock) and the last code ever given, which it becomes.
// Inside the save's transaction.
qint32 takeChargesCode(qint32 largest);

}  // namespace tervian::masters
