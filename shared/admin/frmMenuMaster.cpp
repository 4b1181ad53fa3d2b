/*
 * Supplies the menu-specific half of a catalogue window: a configuration naming the table,
 * columns, texts and record functions, and a grid that lists the menus. CatalogueMaster is given
 * the configuration first and reaches the grid through the overrides below. The grid's cells are
 * the working copy: a click rebuilds an entry from their text, hidden columns included, and the
 * duplicate check reads them too, not the database. The current row stands for the menu being
 * changed, so code that moves it affects both the duplicate check and the row a save refreshes.
 */
#include "shared/admin/frmMenuMaster.h"

#include "platform/ui/Layout.h"
#include "shared/admin/MenuRecords.h"

#include <QHeaderView>
#include <QTableWidget>

namespace tervian::admin {

const QString frmMenuMaster::FormName = QStringLiteral("frmMenuMaster");

namespace {

// The order is shared by the header labels, the widths and the cells in fillRow, which are matched
// by position. A new column needs an entry at the same place in all of them.
enum Column { ColNumber, ColCode, ColDisplay, ColName, ColType, ColModuleCode, ColModuleName, ColumnCount };

// Both structures are filled by position, and loadList makes the reverse conversion. Here the
// entry's name is the menu name and its description is the display name; swapping them would still
// compile, as both are strings.
MenuEntry toMenu(const CatalogueEntry& entry) {
    return {entry.code, entry.name, entry.description, entry.type, entry.module, entry.moduleName};
}

CatalogueConfig menuCatalogue() {
    CatalogueConfig c;
    c.windowName = frmMenuMaster::FormName;
    c.caption = QStringLiteral("Menu Master");
    c.table = QStringLiteral("MENUSMASTER");
    c.codeColumn = QStringLiteral("MenuCode");
    c.descriptionColumn = QStringLiteral("MenuDisplayName");
    c.nameColumn = QStringLiteral("MenuName");
    c.nameBox = QStringLiteral("txtMenuName");
    c.nameLabel = QStringLiteral("Menu Name");
    c.typeBox = QStringLiteral("cmbMenuType");
    c.typeLabel = QStringLiteral("Menu Type");
    c.tips = {.search = QStringLiteral("Search"), .clear = QStringLiteral("Clear")};
    c.texts = {.nameEmpty = QStringLiteral("Menu Name is Empty"),
               .nameEmptyOnRemove = QStringLiteral("Menu Name is Empty!!"),
               .duplicate = QStringLiteral("Menu already Exist"),
               .added = QStringLiteral("New Menu Name Added!"),
               .modified = QStringLiteral("Menu Details Modified!!"),
               .removed = QStringLiteral("Menu Item Removed!!")};
    c.commandOrder = {QStringLiteral("btnNew"), QStringLiteral("btnSave"), QStringLiteral("btnRemove"),
                      QStringLiteral("btnExit")};
    c.sizeTwips = {9000, 7000};
    // The record functions for insert and update take a MenuEntry, hence the conversion;
    // deleteMenu fits as it is.
    c.insert = [](const CatalogueEntry& entry) { return insertMenu(toMenu(entry)); };
    c.update = [](const CatalogueEntry& entry) { return updateMenu(toMenu(entry)); };
    c.remove = deleteMenu;
    c.loadModulesProcedure = QStringLiteral("LoadCombo_Module");
    c.activeModulesOnly = true;
    c.rightsBeforeChecks = true;
    c.stopsOnVanishedRow = true;
    c.refNoIsLastCode = true;
    return c;
}

}  // namespace

// The base class is constructed from the configuration before the grid exists, so the grid is
// handed over by finish at the end, when its columns and click handler are ready.
frmMenuMaster::frmMenuMaster(QWidget* parent) : CatalogueMaster(menuCatalogue(), parent) {
    grdMenuMaster = new QTableWidget(0, ColumnCount, this);
    grdMenuMaster->setObjectName(QStringLiteral("grdMenuMaster"));
    grdMenuMaster->setHorizontalHeaderLabels({QStringLiteral("Sl.No"), QStringLiteral("MenuCode"),
                                              QStringLiteral("Menu DisplayName"), QStringLiteral("Menu Name"),
                                              QStringLiteral("Menu Type"), QStringLiteral("Module Code"),
                                              QStringLiteral("Module Name")});
    grdMenuMaster->verticalHeader()->hide();
    grdMenuMaster->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMenuMaster->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdMenuMaster->setSelectionMode(QAbstractItemView::SingleSelection);
    // Widths are in twips, and 0 hides the column. The menu code, type and module code are hidden
    // this way but must stay in the grid, because clicks and searches read them.
    const int widths[] = {600, 0, 3300, 3300, 0, 0, 2000};
    for (int c = 0; c < ColumnCount; ++c) {
        if (widths[c] == 0)
            grdMenuMaster->setColumnHidden(c, true);
        else
            grdMenuMaster->setColumnWidth(c, ui::twipsToPixels(widths[c], this));
    }
    connect(grdMenuMaster, &QTableWidget::cellClicked, this, [this](int row, int) { grdMenuMaster_Click(row); });
    finish(grdMenuMaster);
}

void frmMenuMaster::loadList() {
    handle(QStringLiteral("Load_ValuesInList"), [&] {
        // Emptying the grid first lets the list be loaded again without doubling its rows.
        grdMenuMaster->setRowCount(0);
        for (const MenuEntry& menu : listedMenus()) {
            const int row = grdMenuMaster->rowCount();
            grdMenuMaster->insertRow(row);
            grdMenuMaster->setItem(row, ColNumber, new QTableWidgetItem(QString::number(row + 1)));
            fillRow(row, {menu.code, menu.menuName, menu.displayName, menu.menuType, menu.moduleCode, menu.moduleName});
        }
    });
}

// Writes every cell except the running number, which belongs to the row's position and not to the
// entry. The empty first element only keeps the index in cells equal to the column number. setItem
// replaces an existing cell, so this serves new and changed rows alike.
void frmMenuMaster::fillRow(int row, const CatalogueEntry& entry) {
    const QString cells[] = {QString(),
                             QString::number(entry.code),
                             entry.description,
                             entry.name,
                             QString::number(entry.type),
                             QString::number(entry.module),
                             entry.moduleName};
    for (int c = ColCode; c < ColumnCount; ++c)
        grdMenuMaster->setItem(row, c, new QTableWidgetItem(cells[c]));
}

void frmMenuMaster::grdMenuMaster_Click(int row) {
    handle(QStringLiteral("grdMenuMaster_Click"), [&] {
        if (row < 0 || row >= grdMenuMaster->rowCount())
            return;
        const auto cell = [&](int column) { return grdMenuMaster->item(row, column)->text(); };
        // The entry comes from the cells alone, with no new read of the table, so it shows the
        // menu as it was last listed or saved here.
        showEntry({cell(ColCode).toInt(), cell(ColName), cell(ColDisplay), cell(ColType).toInt(),
                   cell(ColModuleCode).toInt(), cell(ColModuleName)});
        // Makes the clicked row the current one, which listHolds skips and listSaved refreshes
        // when the menu is changed.
        grdMenuMaster->setCurrentCell(row, ColDisplay);
    });
}

// Finds the row by the hidden menu code and scrolls it to the top. If no row has the code, the
// current cell stays where it is.
void frmMenuMaster::showInList(qint32 code) {
    for (int row = 0; row < grdMenuMaster->rowCount(); ++row)
        if (grdMenuMaster->item(row, ColCode)->text().toInt() == code) {
            grdMenuMaster->setCurrentCell(row, ColDisplay);
            grdMenuMaster->scrollToItem(grdMenuMaster->item(row, ColDisplay), QAbstractItemView::PositionAtTop);
        }
}

// The same menu name twice in one module; a change of a menu skips its own row.
bool frmMenuMaster::listHolds(const QString& menuName, qint32 moduleCode) const {
    // Outside a change the value is -1, which equals no row, so a new menu is compared with the
    // whole list.
    const int skipped = documentMode() == masters::DocumentMode::Change ? grdMenuMaster->currentRow() : -1;
    for (int row = 0; row < grdMenuMaster->rowCount(); ++row) {
        if (row == skipped)
            continue;
        // Only the cell's text is trimmed, so the caller has to pass a trimmed name. Case is
        // ignored: "reports" in module 3 clashes with "Reports" in module 3, but not with
        // "Reports" in module 4.
        if (grdMenuMaster->item(row, ColName)->text().trimmed().compare(menuName, Qt::CaseInsensitive) == 0
            && grdMenuMaster->item(row, ColModuleCode)->text().toInt() == moduleCode)
            return true;
    }
    return false;
}

void frmMenuMaster::listSaved(const CatalogueEntry& entry, bool added) {
    int row = grdMenuMaster->currentRow();
    if (added) {
        // The row count before the insertion is the index of the new row: with 5 rows listed, the
        // new one gets index 5 and shows number 6.
        row = grdMenuMaster->rowCount();
        grdMenuMaster->insertRow(row);
        grdMenuMaster->setItem(row, ColNumber, new QTableWidgetItem(QString::number(row + 1)));
    }
    // A change with no current row (-1) leaves the grid as it is.
    if (row >= 0)
        fillRow(row, entry);
}

void frmMenuMaster::listRemoved(qint32 code) {
    // Runs from the bottom up because removing a row moves the later ones up by one; going
    // downwards would pass over the row that follows a removed one.
    for (int row = grdMenuMaster->rowCount() - 1; row >= 0; --row)
        if (grdMenuMaster->item(row, ColCode)->text().toInt() == code)
            grdMenuMaster->removeRow(row);
    // Closes the gap in the running numbers: removing the second of four rows leaves 1, 3, 4,
    // which become 1, 2, 3.
    for (int row = 0; row < grdMenuMaster->rowCount(); ++row)
        grdMenuMaster->item(row, ColNumber)->setText(QString::number(row + 1));
}

bool frmMenuMaster::removable() const { return grdMenuMaster->rowCount() > 0; }

}  // namespace tervian::admin
