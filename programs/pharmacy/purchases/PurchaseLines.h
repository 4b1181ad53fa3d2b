#pragma once

#include "platform/db/Money.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"

#include <QObject>
#include <QString>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tervian::ui {
class EntryGrid;
class LookupField;
}  // namespace tervian::ui

namespace tervian::pharma {

// An amount field read as it is typed: the number its text begins with, 0 when none.
db::Money fieldAmount(const QString& text);

// Columns of the purchase line grid.
namespace PurchaseColumn {
enum : int { Sno = 0, DrugName, DrugCode, Batch, Expiry, Pack, Qty, FreeQty, PRate, InputVat, Mrp, OutputVat, Amount,
             TaxPay, SalesRate };
}

// The lines of a purchase document and its totals: one line keyed into the line fields
// with its VAT worked out as it is typed, added to (or written back over its row of) the
// grid, and the totals worked out from the grid exactly as the save stores them.
class PurchaseLines : public QObject {
    Q_OBJECT
public:
    // Builds the line fields ("fraLine"), the grid and the totals ("fraTotals") in the form.
    explicit PurchaseLines(QWidget* form);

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

private:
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
};

}  // namespace tervian::pharma
