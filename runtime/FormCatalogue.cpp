#include "runtime/FormCatalogue.h"

#include "platform/db/Transaction.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Messages.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QWidget>
#include <memory>

namespace tervian::runtime {

namespace {

// The stored names and captions hold 50 characters.
constexpr int StoredLength = 50;

QString key(const QString& name) { return name.trimmed().toUpper(); }

QString stored(const QString& text) { return text.trimmed().left(StoredLength); }

// Where an entry of the table sits: the menu of the bar it belongs to and its depth.
struct Place {
    QString topMenu;
    int level = 0;
};

QHash<QString, Place> placesOf(const ProgramMenu& table) {
    QHash<QString, Place> places;
    for (const MenuEntry& e : table.menu) {
        Place place;
        if (e.parent.isEmpty()) {
            place.topMenu = key(e.name);
        } else {
            const Place parent = places.value(key(e.parent));
            place.topMenu = parent.topMenu;
            place.level = parent.level + 1;
        }
        places.insert(key(e.name), place);
    }
    return places;
}

// Items under a Master menu are masters, under a Reports menu reports, the rest entries.
qint16 typeOfMenu(const QString& topMenu) {
    if (topMenu.contains(QLatin1String("MASTER")))
        return 1;
    if (topMenu.contains(QLatin1String("REPORT")))
        return 3;
    return 2;
}

// What the program's table says of a window: the rights name and caption of the
// first item or button that opens it, and its type.
struct Opened {
    QString rightsName;
    QString caption;
    qint16 type = 0;
};

QHash<QString, Opened> openedWindows(const ProgramMenu& table) {
    QHash<QString, Opened> opened;
    const QHash<QString, Place> places = placesOf(table);
    const auto note = [&](const MenuOpening& opening, const QString& caption, qint16 type) {
        const QString name = opening.formName.trimmed().toLower();
        if (name.isEmpty() || opened.contains(name))
            return;
        opened.insert(name, {opening.rightsName.trimmed(), withoutMnemonic(caption).trimmed(),
                             opening.reportType != 0 ? qint16(3) : type});
    };
    // A window that several items open under captions of their own (a report window,
    // one item a report) is named by the menu they sit in, or else by the menu of the bar
    // they sit under, when they share one.
    QHash<QString, QString> captions;  // menus by name, and the items' captions by window
    QHash<QString, QStringList> parents, topMenus, itemCaptions;
    for (const MenuEntry& e : table.menu) {
        if (e.kind == MenuEntry::Kind::Menu)
            captions.insert(key(e.name), withoutMnemonic(e.caption).trimmed());
        if (e.kind != MenuEntry::Kind::Item)
            continue;
        note(e.opening, e.caption, typeOfMenu(places.value(key(e.name)).topMenu));
        const QString name = e.opening.formName.trimmed().toLower();
        parents[name] << key(e.parent);
        topMenus[name] << places.value(key(e.name)).topMenu;
        itemCaptions[name] << withoutMnemonic(e.caption).trimmed();
    }
    for (auto it = itemCaptions.begin(); it != itemCaptions.end(); ++it) {
        it->removeDuplicates();
        if (it->size() < 2)
            continue;
        for (QStringList menus : {parents.value(it.key()), topMenus.value(it.key())}) {
            menus.removeDuplicates();
            if (menus.size() == 1 && !captions.value(menus.first()).isEmpty()) {
                opened[it.key()].caption = captions.value(menus.first());
                break;
            }
        }
    }
    for (const ToolEntry& t : table.toolbar)
        if (t.kind == ToolEntry::Kind::Opens)
            note(t.opening, t.tooltip, 0);
    return opened;
}

// Two captions that differ only in case, blanks and punctuation say the same.
QString comparable(const QString& caption) {
    QString letters;
    for (const QChar c : caption)
        if (c.isLetterOrNumber())
            letters += c.toLower();
    return letters;
}

// What the user opens the window by, and the window's own caption beside it where that
// says something else and the two fit the stored length.
QString displayNameOf(const QString& menuCaption, const QString& windowCaption) {
    if (menuCaption.isEmpty())
        return windowCaption;
    if (windowCaption.isEmpty() || comparable(menuCaption) == comparable(windowCaption))
        return menuCaption;
    const QString both = QStringLiteral("%1 (%2)").arg(menuCaption, windowCaption);
    return both.size() <= StoredLength ? both : menuCaption;
}

}  // namespace

QString withoutMnemonic(const QString& caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                text += caption[++i];
            continue;
        }
        text += caption[i];
    }
    return text;
}

QList<CatalogueMenu> menuCatalogue(const ProgramMenu& table) {
    QList<CatalogueMenu> menus;
    const QHash<QString, Place> places = placesOf(table);
    for (const MenuEntry& e : table.menu) {
        if ((e.kind != MenuEntry::Kind::Menu && e.kind != MenuEntry::Kind::Item) || !e.governed || e.hidden)
            continue;
        const Place place = places.value(key(e.name));
        menus.append({e.name.trimmed(), withoutMnemonic(e.caption).trimmed(), typeOfMenu(place.topMenu),
                      table.moduleCode, place.level});
    }
    return menus;
}

QList<CatalogueForm> formCatalogue(const ProgramMenu* table, qint32 moduleCode,
                                   const std::function<void(const QString& registeredName, QWidget& window)>& inspect) {
    const QHash<QString, Opened> opened = table ? openedWindows(*table) : QHash<QString, Opened>{};
    QList<CatalogueForm> forms;
    QStringList names = ui::FormRegistry::names();
    names.sort();
    // A window built without its document may say so ("Record not found"): nobody reads it.
    const ui::Messages::Unseen unseen;
    for (const QString& name : names) {
        const Opened menu = opened.value(name);
        CatalogueForm form{menu.rightsName, menu.caption, menu.type, moduleCode, name};
        try {
            // A window records its opening and may fill defaults as it is built: none of it
            // stays, and a statement that fails for one window leaves the next unharmed.
            db::Transaction reading(dbConn());
            std::unique_ptr<QWidget> window(ui::FormRegistry::create(name));
            if (window) {
                if (form.formName.isEmpty())
                    form.formName = window->objectName().trimmed();
                form.displayName = displayNameOf(menu.caption, window->windowTitle().trimmed());
                if (form.formType == 0 && window->inherits("tervian::masters::MasterForm"))
                    form.formType = 1;
                if (inspect)
                    inspect(name, *window);
            }
        } catch (...) {
            // Listed from what the menu says of it.
        }
        if (form.formName.isEmpty())
            form.formName = name;
        if (form.displayName.isEmpty())
            form.displayName = form.formName;
        if (form.formType == 0)
            form.formType = 2;
        forms.append(form);
    }
    return forms;
}

int writeCatalogue(const QList<CatalogueForm>& forms, const QList<CatalogueMenu>& menus) {
    db::Database& db = dbConn();
    db::Transaction tx(db);
    tx.lockTable(QStringLiteral("FORMMASTER"));
    tx.lockTable(QStringLiteral("MENUSMASTER"));
    int added = 0;
    const QDateTime now = QDateTime::currentDateTime();
    for (const CatalogueForm& form : forms) {
        const QString name = stored(form.formName);
        const QString caption = stored(form.displayName);
        QSqlQuery row = db.exec(QStringLiteral("SELECT FormCode, CreatedUserCode, ModifiedUserCode FROM FORMMASTER "
                                               "WHERE UPPER(FormName) = UPPER(?) AND ModuleType = ? ORDER BY FormCode"),
                                {name, form.moduleCode});
        if (row.next()) {
            // Only a row the catalogue wrote and nobody changed since follows the code.
            if (row.value(1).toInt() == 0 && row.value(2).toInt() == 0 && !row.value(1).isNull())
                db.exec(QStringLiteral("UPDATE FORMMASTER SET FormDescription = ?, FormType = ? WHERE FormCode = ?"),
                        {caption, form.formType, row.value(0)});
            continue;
        }
        const qint32 code = Get_MaxNo(QStringLiteral("FORMMASTER"), QStringLiteral("FormCode"), WholeTable);
        db.exec(QStringLiteral("INSERT INTO FORMMASTER (FormCode, FormName, FormDescription, FormType, CreatedUserCode, "
                               "CreatedDateTime, ModifiedUserCode, ModifiedDateTime, Approved, ApprovedBy, ActiveStatus, "
                               "StatusDoneBy, ModuleType, ModuleCode) VALUES (?, ?, ?, ?, 0, ?, 0, ?, 1, 0, 1, 0, ?, ?)"),
                {code, name, caption, form.formType, now, now, form.moduleCode, form.moduleCode});
        ++added;
    }
    for (const CatalogueMenu& menu : menus) {
        const QString name = stored(menu.menuName);
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM MENUSMASTER WHERE UPPER(TRIM(MenuName)) = UPPER(?) "
                                     "AND ModuleCode = ?"),
                      {name, menu.moduleCode})
                .toInt()
            > 0)
            continue;
        const qint32 code = Get_MaxNo(QStringLiteral("MENUSMASTER"), QStringLiteral("MenuCode"), WholeTable);
        const qint32 order =
            db.scalar(QStringLiteral("SELECT COALESCE(MAX(menuOrder), 0) + 1 FROM MENUSMASTER")).toInt();
        db.exec(QStringLiteral("INSERT INTO MENUSMASTER (MenuCode, MenuName, MenuDisplayName, MenuType, ModuleCode, "
                               "menuOrder, menuSubOrder) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {code, name, stored(menu.displayName), menu.menuType, menu.moduleCode, order, menu.level});
        ++added;
    }
    tx.commit();
    return added;
}

}  // namespace tervian::runtime
