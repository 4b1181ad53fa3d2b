/*
 * Reads and writes the menu items, their order and the users' rights on them. Each write opens a
 * transaction on the shared connection and commits as its last database step, so leaving earlier
 * undoes what it had done. Rights refer to items by MenuCode, which is why deleting an item clears
 * its rights and reading rights joins the items. Reads turn Null columns into plain defaults.
 */
#include "shared/admin/MenuRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"

#include <QSqlQuery>
#include <QVariant>

namespace tervian::admin {

using runtime::dbConn;
using runtime::toWholeNumber;

namespace {

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }
// A null QString can bind as SQL Null, so it becomes an empty text; otherwise the item would count
// as unnamed in orderedMenus. "  Ward " is stored as "Ward".
QString stored(const QString& text) { return text.isNull() ? QStringLiteral("") : text.trimmed(); }

}  // namespace

QList<MenuEntry> listedMenus() {
    QList<MenuEntry> menus;
    // The inner join drops items whose module has no row; the code as second sort key fixes the
    // order of equal names.
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT m.MenuCode, m.MenuDisplayName, m.MenuName, m.MenuType, m.ModuleCode, a.ModuleName "
                       "FROM MENUSMASTER m INNER JOIN Adm_Module a ON a.ModuleCode = m.ModuleCode "
                       "ORDER BY m.MenuName, m.MenuCode"));
    while (rows.next()) {
        MenuEntry menu;
        menu.code = toWholeNumber<qint32>(rows.value(0));
        menu.displayName = textOf(rows.value(1));
        menu.menuName = textOf(rows.value(2));
        // A Null type loads as 0, not as the struct's default of 1.
        menu.menuType = rows.value(3).isNull() ? 0 : rows.value(3).toInt();
        menu.moduleCode = rows.value(4).toInt();
        menu.moduleName = textOf(rows.value(5));
        menus.append(menu);
    }
    return menus;
}

// Any code in the argument is ignored; the caller must take over the returned one. No menuOrder is
// written, so unless the table supplies one, orderedMenus lists the new item among the first.
qint32 insertMenu(const MenuEntry& menu) {
    db::Database& db = dbConn();
    db::Transaction tx(db);
    const qint32 code = runtime::Get_MaxNo(QStringLiteral("MENUSMASTER"), QStringLiteral("MenuCode"), runtime::WholeTable);
    db.exec(QStringLiteral("INSERT INTO MENUSMASTER (MenuCode, MenuName, MenuDisplayName, MenuType, ModuleCode) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {code, stored(menu.menuName), stored(menu.displayName), menu.menuType, menu.moduleCode});
    tx.commit();
    return code;
}

bool updateMenu(const MenuEntry& menu) {
    // Zero is the code of an entry not yet stored, so the database isn't touched.
    if (menu.code == 0)
        return false;
    db::Database& db = dbConn();
    db::Transaction tx(db);
    const int changed = db.execute(QStringLiteral("UPDATE MENUSMASTER SET MenuName = ?, MenuDisplayName = ?, "
                                                  "MenuType = ?, ModuleCode = ? WHERE MenuCode = ?"),
                                   {stored(menu.menuName), stored(menu.displayName), menu.menuType, menu.moduleCode,
                                    menu.code});
    tx.commit();
    return changed > 0;
}

bool deleteMenu(qint32 code) {
    db::Database& db = dbConn();
    db::Transaction tx(db);
    // Runs before it is known whether the item exists. If the next delete finds no row, the
    // missing commit brings these rights back.
    db.exec(QStringLiteral("DELETE FROM USERMENURIGHTS WHERE MenuCode = ?"), {code});
    const int removed = db.execute(QStringLiteral("DELETE FROM MENUSMASTER WHERE MenuCode = ?"), {code});
    if (removed == 0)
        return false;  // rolled back
    tx.commit();
    return true;
}

QList<MenuItem> orderedMenus() {
    QList<MenuItem> items;
    // The CASE puts items without an order first, however the database sorts Nulls: orders 2,
    // Null, 1 come out as Null, 1, 2.
    QSqlQuery rows = dbConn().exec(QStringLiteral(
        "SELECT MenuCode, MenuName, MenuDisplayName, menuSubOrder FROM MENUSMASTER "
        "ORDER BY CASE WHEN menuOrder IS NULL THEN 0 ELSE 1 END, menuOrder, MenuCode"));
    // A Null level stays an invalid QVariant, distinct from a stored 0. The last field is needed
    // because textOf makes a Null name look like an empty one.
    while (rows.next())
        items.append({toWholeNumber<qint32>(rows.value(0)), textOf(rows.value(1)), textOf(rows.value(2)),
                      rows.value(3).isNull() ? QVariant() : QVariant(rows.value(3).toInt()), !rows.value(2).isNull()});
    return items;
}

QList<MenuSwitch> storedMenuRights(qint32 userCode) {
    QList<MenuSwitch> lines;
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT u.MenuCode, u.MenuVisible, u.MenuEnabled FROM USERMENURIGHTS u "
                       "INNER JOIN MENUSMASTER m ON m.MenuCode = u.MenuCode WHERE u.UserCode = ? "
                       "ORDER BY m.menuOrder, u.MenuCode"),
        {userCode});
    // Exactly 1 means on; Null, 0 or any other number reads as off.
    while (rows.next())
        lines.append({toWholeNumber<qint32>(rows.value(0)), !rows.value(1).isNull() && rows.value(1).toInt() == 1,
                      !rows.value(2).isNull() && rows.value(2).toInt() == 1});
    return lines;
}

bool saveMenuRights(qint32 userCode, const QList<MenuSwitch>& lines) {
    // Returning before the delete keeps an empty list from wiping the user's rights.
    if (lines.isEmpty())
        return false;
    db::Database& db = dbConn();
    db::Transaction tx(db);
    // Items absent from the lines lose their rights, so the caller has to pass the complete set.
    // An exception during the inserts skips the commit and leaves the old rights in place.
    db.exec(QStringLiteral("DELETE FROM USERMENURIGHTS WHERE UserCode = ?"), {userCode});
    for (const MenuSwitch& line : lines)
        db.exec(QStringLiteral("INSERT INTO USERMENURIGHTS (UserCode, MenuCode, MenuVisible, MenuEnabled) "
                               "VALUES (?, ?, ?, ?)"),
                {userCode, line.menuCode, line.visible ? 1 : 0, line.enabled ? 1 : 0});
    tx.commit();
    return true;
}

void saveMenuOrder(const QList<MenuPlace>& places) {
    db::Database& db = dbConn();
    db::Transaction tx(db);
    // Items not in the list keep their old order and may then share a position with a listed one,
    // so pass them all. A code without a row changes nothing.
    for (const MenuPlace& place : places)
        db.exec(QStringLiteral("UPDATE MENUSMASTER SET menuOrder = ?, menuSubOrder = ? WHERE MenuCode = ?"),
                {place.order, place.level, place.code});
    tx.commit();
}

}  // namespace tervian::admin
