/*
 * Answers two stock questions, the batches of one drug and the brands of one generic, through one
 * shared dialog. A pick in the name box makes the dialog call the row function it was built with,
 * passing the picked code, and fill its list from the text rows that come back. The two concrete
 * forms differ just in what they hand the base constructor: captions, lookup, headings, widths and
 * row function. Row functions and headings are tied by position alone, so a column added to a
 * query needs its heading and width at the same place.
 */
#include "programs/pharmacy/sales/SalesLookups.h"

#include "kit/forms/LookupField.h"
#include "platform/db/Money.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "shared/masters/OnecolSearch.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervian::pharma {

namespace {

// A null becomes an empty cell, and blanks around stored text are cut off.
QString text(const QVariant& value) { return value.isNull() ? QString() : value.toString().trimmed(); }

// The rows as text; the amount column (if any) with its two decimals on either engine.
QVector<QStringList> rowsOf(QSqlQuery query, int amountColumn = -1) {
    // Columns count from 0, so the default amountColumn of -1 matches none and each value goes
    // through text(). A null amount also goes that way and shows as an empty cell, not as a zero
    // price.
    QVector<QStringList> rows;
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < query.record().count(); ++i)
            row << (i == amountColumn && !query.value(i).isNull() ? db::Money::fromVariant(query.value(i)).toString()
                                                                  : text(query.value(i)));
        rows << row;
    }
    return rows;
}

// Builds the lookup description both dialogs use; they differ in the names, the table and columns,
// the master form and the statement that reads one record by its code.
ui::LookupSpec spec(const char* field, const char* search, const char* add, const char* table, const char* column,
                    const char* code, const char* master, const QString& readSql) {
    // The values are matched to LookupSpec's fields by position, so their order must follow that
    // struct's declaration.
    return {QString::fromLatin1(field), QString::fromLatin1(search), QString::fromLatin1(add),
            QString::fromLatin1(table), QString::fromLatin1(column), QString::fromLatin1(code),
            QString::fromLatin1(master), QString(), QStringLiteral("Click Here To Search"),
            QStringLiteral("Click Here To Add"), 0, readSql, masters::oneColumnLookup, QString()};
}

}  // namespace

// The 5 passed to rowsOf is the place of s.MRP in the select list, counted from 0; moving a column
// before it means changing that number too. Each part of the location is coalesced by itself,
// since joining a null with || would make the whole text null: rack A, no shelf and box 3 give
// "A//3".
QVector<QStringList> productLookupRows(qint32 itemCode) {
    return rowsOf(runtime::dbConn().read(
        QStringLiteral("SELECT i.Itemname, m.Manufacturername, "
                       "COALESCE(i.Rack, '') || '/' || COALESCE(i.Shelf, '') || '/' || COALESCE(i.Box, ''), "
                       "s.Batch, s.Qty, s.MRP, g.Genericname FROM Phtr_Stock s "
                       "JOIN Phma_Item i ON i.Itemcode = s.Itemcode "
                       "JOIN Phma_Generic g ON g.Genericcode = i.Genericcode "
                       "JOIN Phma_Manufacturer m ON m.Manufacturercode = i.Manufacturercode "
                       "WHERE s.Itemcode = ? AND s.Qty > 0 ORDER BY s.StockCode"),
        {itemCode}),
        5);
}

// Grouping is by name, not by item code, so two items of the generic with the same name share one
// line. Batches of 10 and 5 show as 15, and a drug with no batch above 0 has no line.
QVector<QStringList> brandListRows(qint32 genericCode) {
    return rowsOf(runtime::dbConn().read(QStringLiteral("SELECT i.Itemname, SUM(s.Qty) FROM Phtr_Stock s "
                                                        "JOIN Phma_Item i ON i.Itemcode = s.Itemcode "
                                                        "JOIN Phma_Generic g ON g.Genericcode = i.Genericcode "
                                                        "WHERE i.Genericcode = ? AND s.Qty > 0 "
                                                        "GROUP BY i.Itemname ORDER BY i.Itemname"),
                                         {genericCode}));
}

// The list starts empty: the row function is just stored here and first runs when a name is
// picked.
StockQuestionDialog::StockQuestionDialog(const QString& formName, const QString& caption, const QString& nameLabel,
                                         ui::LookupSpec lookupSpec, const QStringList& columns,
                                         const QList<int>& widths, QVector<QStringList> (*rows)(qint32),
                                         QWidget* parent)
    : ui::Form(parent), formName_(formName), rows_(rows) {
    setObjectName(formName);
    setWindowTitle(caption);
    setConfirmClose(false);
    auto* frame = ui::groupBox(this, QStringLiteral("Fra_SR_Search"), QString());
    lookup_ = new ui::LookupField(std::move(lookupSpec), frame);
    lvwDetails = new QTreeWidget(frame);
    lvwDetails->setObjectName(QStringLiteral("lvwDetails"));
    lvwDetails->setRootIsDecorated(false);
    lvwDetails->setHeaderLabels(columns);
    // Widths are given in twips and matched to the headings by index, so both lists need the same
    // length and order.
    for (int i = 0; i < widths.size(); ++i)
        lvwDetails->setColumnWidth(i, ui::twipsToPixels(widths[i], this));
    int width = 0;
    for (int w : widths)
        width += w;
    // The label's object name follows the form name: frmBrandlist gets the generic's, any other
    // form the item's.
    auto* label = ui::fieldLabel(frame, nameLabel, formName == QLatin1String("frmBrandlist")
                                                     ? QStringLiteral("lblGenericname")
                                                     : QStringLiteral("lblItemname"));
    auto* inner = new QVBoxLayout(frame);
    inner->addLayout(ui::sideBySide({label, lookup_}, 1));
    inner->addWidget(lvwDetails, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    QStatusBar* keys = ui::keyStatusBar(this, {Qt::Key_F2, {Qt::Key_F4, QStringLiteral("Exit")}, Qt::Key_F6});
    ui::addClockPanel(*keys);
    layout->addWidget(keys);
    // The columns' sum plus 600 twips sets the window's width, capped at 13500: the drug dialog's
    // columns add up to 11800, giving 12400, and the brand dialog's 6000 give 6600.
    resize(ui::twipsSize(std::min(width + 600, 13500), 6000, this));
    // The load runs through Handle, so a failure is logged under this form's name and the
    // procedure name fnLoad. Focus goes to the list after the load.
    connect(lookup_, &ui::LookupField::picked, this, [this] {
        runtime::Handle(formName_, QStringLiteral("fnLoad"), runtime::OnFailure::LogOnly, [this] { fnLoad(); });
        lvwDetails->setFocus(Qt::TabFocusReason);
    });
}

// The old rows go before the query runs, so a failed read leaves an empty list and not the
// previous pick's stock under the new name. The tree owns the items created here and deletes them
// at the next clear.
void StockQuestionDialog::fnLoad() {
    lvwDetails->clear();
    for (const QStringList& row : rows_(lookup_->code()))
        new QTreeWidgetItem(lvwDetails, row);
}

// The seven headings and seven widths follow the select list of productLookupRows; Price stands at
// index 5, the column formatted as an amount.
frmProductlkup::frmProductlkup(QWidget* parent)
    : StockQuestionDialog(FormName, QStringLiteral("Lookup"), QStringLiteral("Item Name"),
                          spec("txtItemname", "cmdItem", "btnAddItem", "Phma_Item", "Itemname", "Itemcode", "frmItem",
                               QStringLiteral("SELECT Itemcode, Itemname, Genericcode FROM Phma_Item WHERE Itemcode = ?")),
                          {QStringLiteral("Item Name"), QStringLiteral("Manufacturer Name"), QStringLiteral("Location"),
                           QStringLiteral("Batch No"), QStringLiteral("Qty"), QStringLiteral("Price"),
                           QStringLiteral("Generic Name")},
                          {3000, 2500, 1500, 1200, 900, 900, 1800}, productLookupRows, parent) {}

// Two headings for the two columns of brandListRows, name and summed quantity.
frmBrandlist::frmBrandlist(QWidget* parent)
    : StockQuestionDialog(
          FormName, QStringLiteral("Brand List"), QStringLiteral("Generic Name"),
          spec("txtGenericname", "cmdGeneric", "btnAddGeneric", "Phma_Generic", "Genericname", "Genericcode",
               "frmGeneric", QStringLiteral("SELECT Genericcode, Genericname FROM Phma_Generic WHERE Genericcode = ?")),
          {QStringLiteral("Item Name"), QStringLiteral("Stock Available")}, {4000, 2000}, brandListRows, parent) {}

// The registry gets a factory for each form name, so a dialog is created when one is asked for,
// with the parent given then.
void registerSalesLookups() {
    ui::FormRegistry::add(frmProductlkup::FormName, [](QWidget* parent) { return new frmProductlkup(parent); });
    ui::FormRegistry::add(frmBrandlist::FormName, [](QWidget* parent) { return new frmBrandlist(parent); });
}

}  // namespace tervian::pharma
