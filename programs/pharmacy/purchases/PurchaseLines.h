#pragma once

#include "platform/db/Money.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace tervian::ui {
class EntryGrid;
class LookupField;
}  // namespace tervian::ui

namespace tervian::pharma {

// An amount field read as it is typed (db::readTypedAmount): nothing for a text that is
// no amount, never the number it begins with.
std::optional<db::Money> fieldAmount(const QString& text);

// Columns of the purchase line grid.
namespace PurchaseColumn {
enum : int { Sno = 0, DrugName, DrugCode, Batch, Expiry, Pack, Qty, FreeQty, PRate, InputVat, Mrp, OutputVat, Amount,
             TaxPay, SalesRate,
             // against an order only: what the line might receive when it was written, and
             // (hidden) the order line it receives on
             OrderBal, OrderLine };
}

struct OpenOrderLine;
class PurchaseHeader;

// The lines of a purchase document and its totals: one line keyed into the line fields
// with its VAT worked out as it is typed, added to (or written back over its row of) the
// grid, and the totals worked out from the grid exactly as the save stores them.
class PurchaseLines : public QObject {
    Q_OBJECT
public:
    // Builds the line fields ("fraLine"), the grid and the totals ("fraTotals") in the form.
    // Against an order the drug is picked from the order's open lines (lvwDrug) and its
    // received quantity is bounded by what its order line may still receive.
    explicit PurchaseLines(QWidget* form, bool againstOrder = false);

    // Against an order: the order's lines with a balance, and how many packs an order line
    // may still receive for the grid row given (-1 for a new line).
    using OrderLinesSource = std::function<std::vector<OpenOrderLine>()>;
    using BoundSource = std::function<qint64(qint32 orderLineNo, int exceptRow)>;
    void setOrderSource(OrderLinesSource lines, BoundSource bound);
    // The keys of the drug list: Enter and Down in the drug field, Enter and Backspace in
    // the list. True when the key was taken.
    bool drugListKey(QWidget* focus, int key);
    // True when the received quantity is above its bound (the user told, the field focused).
    bool aboveOrderBound();

    QGroupBox* lineFrame() const { return lineFrame_; }
    QGroupBox* totalsFrame() const { return totalsFrame_; }

    // Worked out from the line fields into the computed ones.
    void fnVatCalc();
    // True when the line is refused (the user told, the field at fault focused).
    bool fnValidateDetails();
    // Checks the line and adds it, or writes it over the row taken out for a change.
    void cmdAdd_Click();
    // Takes a grid row back into the line fields for a change.
    void editRow(int row);
    // The totals from the grid and the totals fields; fnCalcNetamount tells of a discount
    // typed without its option.
    void fnCalcTotalamt();
    void fnCalcNetamount();

    void clearDetail();
    void clearTotals();
    void lock(bool locked);
    // Page Up's question: on Yes the line fields are emptied; the drug field takes the focus.
    void askClearLine();
    void focusDrug();
    void focusDiscount();

    // The grid's lines and the totals fields into a purchase; its totals worked out.
    void fill(Purchase& purchase) const;
    // Shows a stored purchase's lines and totals fields.
    void show(const Purchase& purchase);
    int lineCount() const;
    bool editing() const { return editRow_ >= 0; }

    ui::LookupField* drug = nullptr;
    QLineEdit* txtDrug = nullptr;
    QLineEdit* txtBatch = nullptr;
    QDateEdit* dtpExpiry = nullptr;
    QLineEdit* txtPack = nullptr;
    QLineEdit* txtPRate = nullptr;
    QLineEdit* txtMRP = nullptr;
    QLineEdit* txtRQty = nullptr;
    QLineEdit* txtIVAT = nullptr;
    QLineEdit* txtIVATValue = nullptr;
    QLineEdit* txtVatpayable = nullptr;
    QLineEdit* txtOVAT = nullptr;
    QLineEdit* txtOVATValue = nullptr;
    QLineEdit* txtFreeQty = nullptr;
    QLineEdit* txtSRate = nullptr;
    QLineEdit* txtItemTotal = nullptr;
    QPushButton* cmdAdd = nullptr;
    QLabel* lblDetails = nullptr;
    ui::EntryGrid* spDetails = nullptr;
    QLineEdit* txtTotalamount = nullptr;
    QComboBox* cboDiscount = nullptr;
    QLineEdit* txtDiscount = nullptr;
    QLineEdit* txtOthercharges = nullptr;
    QLineEdit* txtRoundedoff = nullptr;
    QLineEdit* txtNetAmount = nullptr;
    QLineEdit* txtNoofItems = nullptr;
    QLineEdit* txtVattax = nullptr;
    // The drug list: the order's open lines against an order, else the drugs whose name
    // begins with the text typed.
    QTreeWidget* lvwDrug = nullptr;

private:
    void listOrderLines(bool tellNone);
    void pickOrderLine(QTreeWidgetItem* entry);
    // The drugs whose name begins with the drug text (every drug for a blank one, on a key
    // only); from a key the list takes the focus, and none is told.
    void listDrugs(bool fromKey);
    void pickListedDrug(QTreeWidgetItem* entry);
    void drugPicked();
    void rowRemoved(int row);
    PurchaseLine lineOnFields() const;
    PurchaseLine lineOfRow(int row) const;
    void putLine(int row, const PurchaseLine& line, const LineFigures& figures);
    void refuse(const QString& text, QWidget* field);

    QWidget* form_ = nullptr;
    QGroupBox* lineFrame_ = nullptr;
    QGroupBox* totalsFrame_ = nullptr;
    int editRow_ = -1;  // the row taken out for a change; -1 while a line is added
    bool againstOrder_ = false;
    OrderLinesSource orderLines_;
    BoundSource bound_;
    qint32 orderLine_ = 0;  // the order line of the line on the fields
    qint64 pendingQty_ = 0;  // what it may receive
};

// The keys both purchase windows give their fields: Page Up (clear the line), Page Down
// (to the grid), End (to the discount), Enter on a grid line (taken back for a change), an
// expiry before today refused on Enter, and Enter opening the next field and moving to it
// (the remarks move to `save`). True when the key was taken.
bool purchaseFieldKey(PurchaseHeader& header, PurchaseLines& lines, QWidget* save, QWidget* focus, int key);

}  // namespace tervian::pharma
