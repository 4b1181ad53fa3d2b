#pragma once

// The counter's two stock questions asked without a bill: the batches in stock of one
// drug (frmProductlkup) and the brands in stock of one generic (frmBrandlist). Both
// show the stock rows' own quantities, units held by bills in progress included, and
// write nothing.

#include "platform/ui/Form.h"

#include <QStringList>
#include <QVector>

class QTreeWidget;

namespace tervian::ui {
class LookupField;
struct LookupSpec;
}  // namespace tervian::ui

namespace tervian::pharma {

// The batches of the drug with stock above 0: item, manufacturer, location
// ("rack/shelf/box", a missing part empty), batch, quantity, price, generic; a drug
// whose generic or manufacturer is not in its master lists nothing.
QVector<QStringList> productLookupRows(qint32 itemCode);
// The drugs of the generic with stock above 0, by name with their quantities summed.
QVector<QStringList> brandListRows(qint32 genericCode);

// The one design of both dialogs: a name box with its search and its master, and the
// list of what the pick has in stock. A new pick replaces the list; typing alone
// leaves it.
class StockQuestionDialog : public ui::Form {
    Q_OBJECT
public:
    QTreeWidget* list() const { return lvwDetails; }
    ui::LookupField* lookup() const { return lookup_; }

protected:
    StockQuestionDialog(const QString& formName, const QString& caption, const QString& nameLabel,
                        ui::LookupSpec spec, const QStringList& columns, const QList<int>& widths,
                        QVector<QStringList> (*rows)(qint32), QWidget* parent);

private:
    void fnLoad();

    QString formName_;
    ui::LookupField* lookup_ = nullptr;
    QTreeWidget* lvwDetails = nullptr;
    QVector<QStringList> (*rows_)(qint32) = nullptr;
};

class frmProductlkup : public StockQuestionDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmProductlkup");
    explicit frmProductlkup(QWidget* parent = nullptr);
};

class frmBrandlist : public StockQuestionDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmBrandlist");
    explicit frmBrandlist(QWidget* parent = nullptr);
};

// Registers both dialogs.
void registerSalesLookups();

}  // namespace tervian::pharma
