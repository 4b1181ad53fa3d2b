#pragma once

// The list of a search window that hands back the row picked ("lvwDetails"): read-only,
// one row at a time, its columns given by a table.

#include <QStringList>

#include <span>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tervian::pharma {

// A column of the list: header, width in twips (0 hidden), right-aligned.
struct PickColumn {
    const char* header;
    int widthTwips;
    bool right;
};

// Makes the list "lvwDetails" on parent with the columns' headers and widths.
QTreeWidget* makePickList(QWidget* parent, std::span<const PickColumn> columns);
// Adds a row of texts, each aligned as its column says.
void addPickRow(QTreeWidget& list, std::span<const PickColumn> columns, const QStringList& texts);
// Makes the first row current, when there is one.
void selectFirstRow(QTreeWidget& list);
// The row a pick takes: the current one, else the first; null in an empty list.
const QTreeWidgetItem* pickedRow(const QTreeWidget& list);

}  // namespace tervian::pharma
