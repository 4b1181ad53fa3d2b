#pragma once

#include "runtime/ProgramMenu.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace tervian::runtime {

// One window as FORMMASTER lists it for the rights administration.
struct CatalogueForm {
    QString formName;     // the name its rights are asked under
    QString displayName;  // the window's caption
    qint16 formType = 2;  // 1 master, 2 transaction entries, 3 reports
    qint32 moduleCode = 0;
    QString registeredName;  // its name in the form registry
};

// One menu item or menu as MENUSMASTER lists it for the menu rights.
struct CatalogueMenu {
    QString menuName;     // the item's object name in the main window
    QString displayName;  // its caption without the mnemonic marks
    qint16 menuType = 2;  // 1 master, 2 transaction entries, 3 reports
    qint32 moduleCode = 0;
    qint32 level = 0;     // 0 a menu of the bar, 1 its items, 2 the items of a sub-menu
};

// A caption as the user reads it: "&" marks dropped, "&&" shown as one "&".
QString withoutMnemonic(const QString& caption);

// The menus and items of a program's table that menu rights govern, in table order
// (separators, Exit and items hidden from the start have no rights row).
QList<CatalogueMenu> menuCatalogue(const ProgramMenu& table);

// The windows registered with the form registry now, each under its rights name (the
// menu's rights name where an item or button opens it, else the window's own name),
// named as the user opens it: the caption of the menu item (or button) that opens it,
// with the window's own caption beside it in brackets where the two differ; a window no
// item opens by its own caption. Every window is built once, unshown, to be read (and
// handed to `inspect` when given); what building them writes is rolled back. A window
// that fails to build is listed under its menu caption or its name.
QList<CatalogueForm> formCatalogue(const ProgramMenu* table, qint32 moduleCode,
                                   const std::function<void(const QString& registeredName, QWidget& window)>& inspect = {});

// Writes the catalogue in one transaction: a window or menu item missing in its module
// is added (forms as made by user 0, menus at the end of the menu order); a form row
// that nobody changed since the catalogue wrote it takes the current caption and type;
// every other row stays as the administrator left it. Returns the rows added.
int writeCatalogue(const QList<CatalogueForm>& forms, const QList<CatalogueMenu>& menus);

}  // namespace tervian::runtime
