#pragma once

#include "testing/TestDatabase.h"

#include <QString>
#include <QStringList>

namespace tervian::testing {

// Starts one of the suite's programs (from TERVIAN_BIN) on the database's program folder
// with the arguments and the launcher's sign-in ticket (none when empty), lets it leave
// at its first window, and gives that window's name ("did not finish" or "nothing
// shown: ..." otherwise).
QString firstWindowOf(const QString& program, const FreshDatabase& fresh, const QStringList& arguments,
                      const QString& ticket);

}  // namespace tervian::testing
