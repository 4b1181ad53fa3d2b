/*
 * Inserts the menu and rights rows a test starts from, and reads back logged errors and the state
 * of menu actions.
 */
#include "testing/MenuRights.h"

#include "platform/db/Database.h"

#include <QAction>

namespace tervian::testing {

void addMenuRight(db::Database& db, qint32 user, int code, const QVariant& name, const QVariant& visible,
                  const QVariant& enabled, int module) {
    // Every call inserts the item as well as the rights row, so a second user for one code inserts
    // that item again.
    db.exec("INSERT INTO MENUSMASTER (MenuCode, MenuName, ModuleCode, menuOrder) VALUES (?, ?, ?, ?)",
            {code, name, module, code});
    db.exec("INSERT INTO USERMENURIGHTS (UserCode, MenuCode, MenuVisible, MenuEnabled) VALUES (?, ?, ?, ?)",
            {user, code, visible, enabled});
}

void grantForm(db::Database& db, qint32 user, const QString& form) {
    db.exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (?, ?, 1)", {user, form});
}

int loggedErrors(db::Database& db, const QString& form, const QString& procedure) {
    // Counts over the whole table, so rows from earlier steps are included.
    return db.scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = ? AND ModuleName = ?", {form, procedure}).toInt();
}

QString actionState(const QAction* action) {
    // Tested first, so a hidden action reads "hidden" whatever its enabled state.
    if (!action->isVisible())
        return QStringLiteral("hidden");
    return action->isEnabled() ? QStringLiteral("shown") : QStringLiteral("shown,off");
}

}  // namespace tervian::testing
