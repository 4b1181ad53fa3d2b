#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTreeView>
#include <QTreeWidget>

// What a window's list costs beyond its statement, done by Qt alone, for the bare side of
// a list's benchmark: a window must show the rows it reads, so the bare engine reading
// them is not enough to set beside it.
namespace tervian::bench {

// Rows of texts behind a view, dropped and filled again whole: the leanest list Qt shows.
class BareTextRows : public QAbstractTableModel {
public:
    explicit BareTextRows(int columns, QObject* parent = nullptr) : QAbstractTableModel(parent), columns_(columns) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : columns_; }
    QVariant data(const QModelIndex& index, int role) const override {
        return index.isValid() && role == Qt::DisplayRole ? QVariant(rows_[index.row()].value(index.column())) : QVariant();
    }
    // Every row of the query, each value as text, then shown at once; the rows read.
    int fill(QSqlQuery& query) {
        QList<QStringList> rows;
        const int columns = query.record().count();
        while (query.next()) {
            QStringList texts;
            texts.reserve(columns);
            for (int c = 0; c < columns; ++c)
                texts << query.value(c).toString();
            rows << texts;
        }
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return int(rows_.size());
    }

private:
    int columns_;
    QList<QStringList> rows_;
};

// A list widget's rows made from the query (its code and name; the name's tip holds it
// whole) and handed over at once, after the list is cleared; the rows listed.
inline int fillTreeWidget(QTreeWidget& list, QSqlQuery& query) {
    list.clear();
    QList<QTreeWidgetItem*> items;
    while (query.next()) {
        const QStringList texts{QString::number(query.value(0).toLongLong()), query.value(1).toString()};
        auto* item = new QTreeWidgetItem(texts);
        item->setToolTip(1, texts[1]);
        items << item;
    }
    list.addTopLevelItems(items);
    return int(items.size());
}

}  // namespace tervian::bench
