/*
 * Builds and reads the list of a search window from one table of columns. The same table has to go
 * to makePickList and to addPickRow, because a column's position in it decides width, visibility
 * and alignment. The parent owns the list and the list owns its rows, so callers delete neither.
 */
#include "programs/pharmacy/documents/PickList.h"

#include "platform/ui/Layout.h"

#include <QTreeWidget>

namespace tervian::pharma {

QTreeWidget* makePickList(QWidget* parent, std::span<const PickColumn> columns) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("lvwDetails"));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList headers;
    for (const PickColumn& c : columns)
        headers << QString::fromLatin1(c.header);
    // The columns have to exist before the loop below sets their widths and hides some of them.
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    for (int i = 0; i < int(columns.size()); ++i) {
        list->setColumnWidth(i, ui::twipsToPixels(columns[i].widthTwips, parent));
        // A hidden column still holds its text, so a row can carry a key that the user does not
        // see.
        list->setColumnHidden(i, columns[i].widthTwips == 0);
    }
    return list;
}

void addPickRow(QTreeWidget& list, std::span<const PickColumn> columns, const QStringList& texts) {
    // Constructing the item with the list appends it as the last top-level row.
    auto* item = new QTreeWidgetItem(&list);
    for (int i = 0; i < int(texts.size()); ++i)
        item->setText(i, texts[i]);
    for (int i = 0; i < int(columns.size()); ++i)
        item->setTextAlignment(i, columns[i].right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

void selectFirstRow(QTreeWidget& list) {
    if (list.topLevelItemCount() > 0)
        list.setCurrentItem(list.topLevelItem(0));
}

// The pointer stays the list's own and is valid only until that row is removed or the list
// cleared.
const QTreeWidgetItem* pickedRow(const QTreeWidget& list) {
    const QTreeWidgetItem* row = list.currentItem();
    if (!row && list.topLevelItemCount() > 0)
        row = list.topLevelItem(0);
    return row;
}

}  // namespace tervian::pharma
