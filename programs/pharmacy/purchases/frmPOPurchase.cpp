/*
 * Enters a supplier's invoice against an open purchase order, on the frame that PurchaseDocument
 * gives. New sets picking_ and runs btnNew_Click, and clearDocument then empties the form and lets
 * pickOrder hold an order; a search loads a stored purchase through showPurchase instead. Two keys
 * are held side by side: number, company and year of the purchase (mlngPurchaseno,
 * mintCompanycode, mintYearcode) and those of its order (orderNo_, orderCompany_, orderYear_).
 * purchaseOnForm gathers both, and the save, the change, the invoice check and the order-line
 * look-ups start from it. Delete goes by the held key, after confirmDelete has read the purchase
 * again.
 */
#include "programs/pharmacy/purchases/frmPOPurchase.h"

#include "kit/forms/EntryGrid.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Messages.h"
#include "programs/pharmacy/purchases/PurchaseHeader.h"
#include "programs/pharmacy/purchases/PurchaseLines.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/LoginContext.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace tervian::pharma {

using namespace tervian::runtime;
using ui::Messages;

frmPOPurchase::frmPOPurchase(QWidget* parent) : PurchaseDocument(FormName, Caption, true, parent) {
    // Both look-ups build the purchase afresh on each call, so a newly picked order or a changed
    // line counts at once without the source being set again.
    lines_->setOrderSource([this] { return openOrderLines(purchaseOnForm()); },
                           [this](qint32 orderLineNo, int exceptRow) {
                               return receivableQty(purchaseOnForm(), orderLineNo, exceptRow);
                           });

    QFrame* commands = buildCommandRow();
    btnDelete->setToolTip(QStringLiteral("Click here To the Deleted The selected   Area"));
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The Area  Details"));
    keepDeleteAndPreviewOn();
    // New, Delete and Preview ask the login's flags first; Delete runs as the mode
    // "Delete", so that the entry checks of a save are not made.
    for (QPushButton* button : {btnNew, btnDelete, btnPreview})
        disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    // Disconnecting with null receivers drops whatever was listening to clicked, so these
    // connections have to come after the loop or they would be removed with the rest.
    connect(btnNew, &QPushButton::clicked, this, &frmPOPurchase::btnNewClicked);
    connect(btnDelete, &QPushButton::clicked, this, &frmPOPurchase::btnDeleteClicked);
    connect(btnPreview, &QPushButton::clicked, this, &frmPOPurchase::btnPreviewClicked);
    connect(btnSearch, &QPushButton::clicked, this, &frmPOPurchase::btnSearch_Click);
    layOut(nullptr, commands);
}

// No order is held until New picks one: the drug look-up finds nothing before.
void frmPOPurchase::firstShown() {
    log(QStringLiteral("Form_Load"), [&] {
        Set_AdminRights(416);
        header_->clear();
        lines_->clearTotals();
        lines_->clearDetail();
        mstrMode = PurchaseNew;
        btnNew->setFocus(Qt::OtherFocusReason);
    });
}

bool frmPOPurchase::permitted(int flag) {
    if (pharmaContext().AdminRightFlags.at(flag))
        return true;
    Messages::show(QStringLiteral("Permission denied"), loginContext().MsgTitle, Messages::Icon::Information);
    return false;
}

void frmPOPurchase::btnNewClicked() {
    if (!permitted(AdminAdd))
        return;
    // clearDocument takes no argument, so this flag tells it that the clearing was asked for by
    // New. It goes back to false straight after, so that the clearing that follows a save or
    // delete rests the form instead of asking for an order.
    picking_ = true;
    btnNew_Click();
    picking_ = false;
}

void frmPOPurchase::lock(bool locked) {
    header_->lock(locked, false);
    lines_->lock(locked);
    showLocked(locked, QStringLiteral("New (F3) picks the order the goods come against, Search (F7) opens a "
                                      "purchase."));
}

// Delete and Preview answer by the login's flags and by what is shown, so they stay on.
void frmPOPurchase::keepDeleteAndPreviewOn() {
    btnDelete->setEnabled(true);
    btnPreview->setEnabled(true);
}

// The order's key and its box are emptied together, so that purchaseOnForm does not send an order
// the user no longer sees.
void frmPOPurchase::dropOrder() {
    orderNo_ = 0;
    orderCompany_ = orderYear_ = 0;
    header_->txtOrderno->clear();
}

void frmPOPurchase::holdOrder(const PurchaseOrderHead& order) {
    orderNo_ = order.orderNo;
    orderCompany_ = order.companyCode;
    orderYear_ = order.yearCode;
    header_->txtOrderno->setText(QString::number(order.orderNo));
    header_->dtpOrderdate->setDate(order.orderDate);
    header_->showSupplier(order.supplierCode, order.supplierName, order.ledgerCode);
}

// New empties the form and picks the order; the reset after a save, change or delete
// empties and locks it until New.
void frmPOPurchase::clearDocument() {
    log(QStringLiteral("btnNew_Click"), [&] {
        // The resting form has an empty mode. Year 0, set below, is what confirmDelete reads as no
        // stored purchase, so after this reset Delete has nothing to work on.
        mstrMode = picking_ ? PurchaseNew : QString();
        mlngPurchaseno = 0;
        mintCompanycode = mintYearcode = 0;
        mlngVchNo = 0;
        dropOrder();
        keepDeleteAndPreviewOn();
        lock(!picking_);
        header_->clear();
        lines_->clearTotals();
        lines_->clearDetail();
        if (picking_)
            pickOrder();
    });
}

void frmPOPurchase::pickOrder() {
    const std::optional<QStringList> row = pickInWizard(
        QStringLiteral("SELECT PO.Orderno, PO.Orderdate, s.Suppliername, PO.Totalamount, PO.Companycode, PO.Yearcode, "
                       "PO.Suppliercode, s.Ledgercode FROM Phtr_PurchaseOrder PO JOIN Phma_Supplier s ON "
                       "s.Suppliercode = PO.Suppliercode WHERE PO.Activeflag = 1 AND PO.IsPending = 1"),
        {},
        QStringLiteral(" PO.Orderno, s.Suppliername, PO.Totalamount, PO.Companycode, PO.Yearcode, PO.Suppliercode, "
                       "PO.Yearcode, s.Ledgercode "),
        QStringLiteral("Search Wizard"));
    // The order is read again by its key: what the list showed may have changed since.
    std::optional<PurchaseOrderHead> order;
    // Positions follow the SELECT list counted from 1: 1 is the order number, 5 the company, 6 the
    // year. A row must therefore hold more than six values before at(6) may be read.
    if (row && row->size() > 6)
        order = Load_PurchaseOrderHead(row->at(1).toInt(), qint16(row->at(5).toInt()), qint16(row->at(6).toInt()));
    // One test covers a list closed without a pick, an order that is gone and an order no longer
    // open; in each case the form is left holding no order.
    if (!order || !order->open) {
        Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
        dropOrder();
        return;
    }
    holdOrder(*order);
    header_->cboPayment->setCurrentIndex(0);
    moveTo(header_->txtInvoiceNo);
}

void frmPOPurchase::invoiceEntered() {
    log(QStringLiteral("txtInvoiceNo_KeyDown"), [&] {
        const QString invoice = header_->txtInvoiceNo->text();
        // The purchase shown may keep its own invoice number.
        if (!invoice.trimmed().isEmpty() && poInvoiceTaken(invoice, purchaseOnForm())) {
            Messages::show(QStringLiteral("Invoice no Already in Exists"), QString());
            return;
        }
        moveTo(header_->txtInvoiceAmt);
    });
}

POPurchase frmPOPurchase::purchaseOnForm() const {
    POPurchase p;
    if (mstrMode != PurchaseNew) {
        p.purchaseNo = mlngPurchaseno;
        p.companyCode = mintCompanycode;
        p.yearCode = mintYearcode;
    }
    p.orderNo = orderNo_;
    p.orderCompanyCode = orderCompany_;
    p.orderYearCode = orderYear_;
    fillPurchase(p);
    return p;
}

masters::SaveResult frmPOPurchase::saveDocument() {
    POPurchase p = purchaseOnForm();
    return unlessRefused<db::SaveRefused>([&] { return SaveResult::saved(Save_NewPOPurchase(p)); });
}

// The number passed in is not used: the key comes from purchaseOnForm, which also carries company
// and year.
masters::SaveResult frmPOPurchase::updateDocument(qint32) {
    POPurchase p = purchaseOnForm();
    return unlessRefused<db::SaveRefused>([&] { return SaveResult::savedIf(Update_POPurchase(p)); });
}

void frmPOPurchase::btnDeleteClicked() {
    if (permitted(AdminDelete))
        deleteInMode();
}

bool frmPOPurchase::confirmDelete() {
    // Year 0 means no stored purchase is shown, so the database is not asked. With purchase 12
    // shown, a number box overtyped to 15 also ends in nothingToDelete, because the box and the
    // held key must name the same purchase.
    const std::optional<POPurchase> stored =
        mintYearcode == 0 ? std::nullopt : Load_POPurchase(mlngPurchaseno, mintCompanycode, mintYearcode);
    if (!stored || !stored->active || header_->txtPurchaseno->text().trimmed().toInt() != mlngPurchaseno)
        return nothingToDelete();
    return true;
}

masters::SaveResult frmPOPurchase::deleteDocument(qint32) {
    SaveResult removed = unlessRefused<db::SaveRefused>(
        [&] { return SaveResult::savedIf(Delete_POPurchase(mlngPurchaseno, mintCompanycode, mintYearcode)); });
    // confirmDelete saw the purchase, so not finding it now means it went in between. The throw
    // stands outside unlessRefused and so reaches the caller instead of becoming a result.
    if (removed.kind() == SaveResult::Kind::NotFound)
        throw db::SaveRefused("Nothing to delete");
    return removed;
}

void frmPOPurchase::btnPreviewClicked() {
    if (permitted(AdminView))
        btnPreview_Click();
}

bool frmPOPurchase::showPurchase(qint32 purchaseNo, qint16 companyCode, qint16 yearCode) {
    const std::optional<POPurchase> p = Load_POPurchase(purchaseNo, companyCode, yearCode);
    if (!p || !p->active)
        return false;
    // Nothing on the form has been touched up to here, so a purchase that cannot be shown leaves
    // the earlier one in place.
    mstrMode = PurchaseEdit;
    lock(false);
    header_->clear();
    lines_->clearTotals();
    lines_->clearDetail();
    mlngPurchaseno = purchaseNo;
    mintCompanycode = companyCode;
    mintYearcode = yearCode;
    mlngVchNo = p->vchNo;
    // The order it was saved against, with that order's date and the purchase's supplier.
    PurchaseOrderHead order;
    order.orderNo = p->orderNo;
    order.companyCode = p->orderCompanyCode;
    order.yearCode = p->orderYearCode;
    // If the order can no longer be read, its key is still held and the date stays at the default
    // of PurchaseOrderHead.
    if (const auto stored = Load_PurchaseOrderHead(p->orderNo, p->orderCompanyCode, p->orderYearCode))
        order.orderDate = stored->orderDate;
    holdOrder(order);
    // holdOrder has just shown the supplier of an order record that was given none, so the
    // purchase's own supplier must be put in after it.
    header_->showSupplier(p->supplierCode);
    showStored(*p);
    return true;
}

void frmPOPurchase::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        const std::optional<QStringList> row = pickInWizard(
            QStringLiteral("SELECT m.POPurchaseno, s.Suppliername, m.Invoiceno, m.Netamount, m.Duedate, "
                           "m.Companycode, m.Yearcode FROM Phtr_POPurchaseMaster m JOIN Phma_Supplier s ON "
                           "s.Suppliercode = m.Suppliercode WHERE m.Activeflag = 1"),
            {},
            QStringLiteral(" m.POPurchaseno, s.Suppliername, m.Invoiceno, m.Netamount, m.Duedate, m.Companycode, "
                           "m.Yearcode "),
            QStringLiteral("PO Purchase Search Wizard"));
        // Closed without a pick: the purchase shown stays; a pick gone meanwhile is told.
        if (row && !showPicked(row))
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
    });
}

// F3 in the supplier or the drug opens its master, without starting a new purchase; the
// drug field and list take their keys of the order's lines.
bool frmPOPurchase::ownKey(QWidget* focus, int key) {
    if (key == Qt::Key_F3 && (focus == header_->txtSupplier || focus == lines_->txtDrug)) {
        log(QStringLiteral("F3"), [&] {
            (focus == header_->txtSupplier ? header_->supplier : lines_->drug)->quickAdd();
        });
        return true;
    }
    return lines_->drugListKey(focus, key);
}

// Enter here does not start a purchase, because one needs an order and that is picked through New.
void frmPOPurchase::paymentEntered() { focusNextChild(); }

void registerPOPurchaseForm() {
    ui::FormRegistry::add(frmPOPurchase::FormName, [](QWidget* parent) { return new frmPOPurchase(parent); });
}

}  // namespace tervian::pharma
