#pragma once

#include <QList>
#include <QVariant>
#include <QString>

namespace tervian::admin {

// One row of MENUSMASTER, with the name of its module where the list shows it.
struct MenuEntry {
    qint32 code = 0;
    QString menuName;
    QString displayName;
    int menuType = 1;
    int moduleCode = 0;
    QString moduleName;
};

// The menus of modules that exist (Adm_Module, active or not), by menu name.
QList<MenuEntry> listedMenus();

// Inserts the menu with the next code, taken inside the insert's transaction; returns
// the code. Names are stored trimmed.
qint32 insertMenu(const MenuEntry& menu);

// Changes names, type and module of the menu (its order stays); false without the row.
bool updateMenu(const MenuEntry& menu);

// Deletes the menu and every user's rights on it in one transaction, so that a menu
// that later takes the code inherits nothing; false without the row.
bool deleteMenu(qint32 code);

// A menu item as the rights and order windows list it.
struct MenuItem {
    qint32 code = 0;
    QString menuName;
    QString displayName;
    QVariant level;  // menuSubOrder; Null when none
    bool named = true;  // false when MenuDisplayName is Null
};

// Every menu item, by menuOrder (items without one first), then code.
QList<MenuItem> orderedMenus();

// A user's stored switches.
struct MenuSwitch {
    qint32 menuCode = 0;
    bool visible = false;
    bool enabled = false;
};

// The stored switches of the user for items that still exist.
QList<MenuSwitch> storedMenuRights(qint32 userCode);

// Replaces the user's rights with the lines, in one transaction; with no lines nothing
// changes and false is returned.
bool saveMenuRights(qint32 userCode, const QList<MenuSwitch>& lines);

// Position and level of one item.
struct MenuPlace {
    qint32 code = 0;
    qint32 order = 0;
    int level = 0;
};

// Writes the order and levels of all items in one transaction.
void saveMenuOrder(const QList<MenuPlace>& places);

}  // namespace tervian::admin
