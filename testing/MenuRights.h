#pragma once

#include <QString>
#include <QVariant>

class QAction;

namespace tervian::db {
class Database;
}

namespace tervian::testing {

// A menu item of a module and a user's rights row for it (MENUSMASTER, USERMENURIGHTS),
// the item's code also its place in the menu order; a Null value stays Null.
void addMenuRight(db::Database& db, qint32 user, int code, const QVariant& name, const QVariant& visible,
                  const QVariant& enabled, int module);

// Right 1 (access) of a window for a user.
void grantForm(db::Database& db, qint32 user, const QString& form);

// The error-log rows a window's procedure wrote.
int loggedErrors(db::Database& db, const QString& form, const QString& procedure);

// A menu action as the user sees it: "hidden", "shown" or "shown,off".
QString actionState(const QAction* action);

}  // namespace tervian::testing
