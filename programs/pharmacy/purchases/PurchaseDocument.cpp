/*
 * Carries a purchase window's work around its header and lines: layout, save checks, Delete,
 * search and keys. A save passes through fnValidation, which works out the totals and then asks
 * the header for its first refusal; a stored purchase comes in through pickInWizard, showPicked
 * and the derived window's showPurchase. mstrMode steers these paths, while deleting_ and
 * nothingToDelete_ tell a running Delete from the mode "Delete" left behind by an earlier one. The
 * constructor builds header and lines but places nothing, so layOut has to follow it.
 */
#include "programs/pharmacy/purchases/PurchaseDocument.h"

#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "kit/forms/LookupField.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/pharmacy/purchases/PurchaseHeader.h"
#include "programs/pharmacy/purchases/PurchaseLines.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::pharma {

using namespace tervian::runtime;
using ui::Messages;

namespace {

masters::DocumentConfig purchaseConfig(const QString& name, const QString& caption) {
    masters::DocumentConfig config = pharmacyMessages({.windowName = name,
                                                       .caption = caption,
                                                       .msgPrintQuestion = QString(),
                                                       // A refused save or delete right ends as a save
                                                       // does: the entry is cleared and a new purchase
                                                       // started.
                                                       .newAfterRefusedSave = true,
                                                       .newAfterRefusedDelete = true,
                                                       .textPrintFormat = false});
    // "Deletion Ignored" is titled with the window's caption, not the program's title.
    config.deleteIgnored.title = masters::Notice::Title::Caption;
    return config;
}

}  // namespace

PurchaseDocument::PurchaseDocument(const QString& name, const QString& caption, bool againstOrder, QWidget* parent)
    : PharmaDocumentForm(purchaseConfig(name, caption), parent) {
    setWindowTitle(caption);
    setCloseQuestion(QStringLiteral("Do you want to exit"));
    header_ = new PurchaseHeader(this, againstOrder);
    lines_ = new PurchaseLines(this, againstOrder);
}

void PurchaseDocument::layOut(QWidget* heading, QFrame* commands) {
    btnPrint->hide();
    btnPreview->setText(QStringLiteral("&Preview"));  // the kit's caption is "Pre&view"
    btnNew->setToolTip(QStringLiteral("Click here To New"));
    auto* layout = new QVBoxLayout(this);
    if (heading)
        layout->addWidget(heading);
    lblLocked_ = new QLabel(this);
    lblLocked_->setObjectName(QStringLiteral("lblLocked"));
    lblLocked_->setAlignment(Qt::AlignCenter);
    lblLocked_->setStyleSheet(QStringLiteral("color: #9c0006;"));
    lblLocked_->setVisible(locked_);
    layout->addWidget(lblLocked_);
    layout->addWidget(header_->frame());
    layout->addWidget(lines_->lineFrame());
    layout->addWidget(lines_->lblDetails);
    // The one row added with a stretch factor, so the grid takes the spare height when the window
    // grows.
    layout->addWidget(lines_->spDetails, 1);
    layout->addWidget(lines_->totalsFrame());
    layout->addWidget(commands);
    layout->addWidget(buildStatusBar());
    resize(ui::twipsSize(13500, 9000, this));
}

// Enabled first, because Qt gives no focus to a disabled widget. The field stays enabled
// afterwards.
void PurchaseDocument::moveTo(QWidget* field) {
    field->setEnabled(true);
    field->setFocus(Qt::OtherFocusReason);
}

// Leaves purchaseNo, companyCode and yearCode to the caller. The invoice number is trimmed, the
// remarks go in as typed, and a payment other than "Cash" is written as "Credit".
void PurchaseDocument::fillPurchase(Purchase& p) const {
    p.paymentType = header_->isCash() ? QStringLiteral("Cash") : QStringLiteral("Credit");
    p.supplierCode = header_->supplierCode();
    p.invoiceNo = header_->txtInvoiceNo->text().trimmed();
    p.invoiceDate = header_->dtpInvoicedt->date();
    p.dueDate = header_->DTPDueDt->date();
    p.remarks = header_->txtRemarks->text();
    p.vchNo = mlngVchNo;
    lines_->fill(p);
}

void PurchaseDocument::showStored(const Purchase& p) {
    header_->txtPurchaseno->setText(QString::number(p.purchaseNo));
    header_->txtInvoiceNo->setText(p.invoiceNo);
    header_->dtpInvoicedt->setDate(p.invoiceDate);
    header_->DTPDueDt->setDate(p.dueDate);
    header_->cboPayment->setCurrentText(p.paymentType);
    // The invoice amount is shown from the stored net amount, which the header check later
    // compares with the net total of the lines.
    header_->txtInvoiceAmt->setText(p.netAmount.toString());
    header_->txtRemarks->setText(p.remarks);
    lines_->show(p);
    lines_->txtVatpayable->setText(p.vatAmount.toString());
    showDocument(p.purchaseNo);
    lines_->fnCalcTotalamt();
}

std::optional<QStringList> PurchaseDocument::pickInWizard(const QString& query, const QVariantList& values,
                                                          const QString& criteria, const QString& title) {
    simplesearch::clsSimpleSearch search;
    search.ConnectionString(dbConn());
    search.SearchQuery(query, values);
    search.Order(simplesearch::Asc);
    search.InstantSearch(true);
    search.DefaultSearchColNo(1);
    search.DefaultSortColNo(1);
    search.LoadCriteria(criteria);
    search.SearchTitle(title);
    search.Execute();
    // A wizard closed without a pick gives nullopt, which showPicked turns into false without
    // touching the form.
    if (!search.Returnstatus())
        return std::nullopt;
    QStringList row = search.Returnvalue();
    for (QString& cell : row)
        cell = cell.trimmed();
    return row;
}

bool PurchaseDocument::showPicked(const std::optional<QStringList>& row) {
    // Cells up to index 7 are read below, so a shorter row is turned away. Cell 0 is not used: a
    // row with 42 in cell 1, 3 in cell 6 and 5 in cell 7 calls showPurchase(42, 3, 5).
    if (!row || row->size() < 8)
        return false;
    if (!showPurchase(row->at(1).toInt(), qint16(row->at(6).toInt()), qint16(row->at(7).toInt())))
        return false;
    moveTo(lines_->spDetails);
    return true;
}

bool PurchaseDocument::fnValidateHeader() {
    // Starts as refused, so a check that ends before its verdict does not let the save through.
    bool refused = true;
    log(QStringLiteral("fnValidateHeader"), [&] {
        Purchase shown;
        // The number goes along for an edited purchase alone; a new one passes 0, whatever
        // mlngPurchaseno still holds.
        shown.purchaseNo = mstrMode == PurchaseEdit ? mlngPurchaseno : 0;
        shown.companyCode = mintCompanycode;
        shown.yearCode = mintYearcode;
        const PurchaseHeader::Refusal why =
            header_->refusal(shown, lines_->txtNetAmount->text(), lines_->lineCount());
        refused = !why.text.isEmpty();
        if (!refused)
            return;
        Messages::show(why.text, loginContext().MsgTitle, Messages::Icon::Information);
        // A refusal without a field is about the lines, so the focus goes to the drug entry
        // instead.
        if (why.field)
            moveTo(why.field);
        else
            lines_->focusDrug();
    });
    return refused;
}

bool PurchaseDocument::fnValidation() {
    // deleting_ is set just while deleteInMode runs btnDelete_Click, so a running Delete passes
    // here without the header checks.
    if (mstrMode == PurchaseDelete && deleting_)
        return true;
    // A Save after "Nothing to delete" has no purchase to change: the number shown may
    // since belong to another one, so it starts a new purchase as the resting form does.
    if (mstrMode == PurchaseDelete) {
        btnNew_Click();
        return false;
    }
    // In a resting form Save acts as New: it starts an entry and returns false, so that press
    // stores nothing.
    if (mstrMode != PurchaseNew && mstrMode != PurchaseEdit) {
        btnNew_Click();
        return false;
    }
    // The totals come first, because the header check compares the invoice amount with the text of
    // txtNetAmount.
    lines_->fnCalcTotalamt();
    return !fnValidateHeader();
}

// The question is put for a new purchase; a change is saved without asking.
bool PurchaseDocument::confirmSave() {
    return !adding() || askToAdd();
}

void PurchaseDocument::deleteInMode() {
    const QString before = mstrMode;
    mstrMode = PurchaseDelete;
    // Reset before the click, or an earlier "Nothing to delete" would keep the form in the mode
    // "Delete" after this one.
    nothingToDelete_ = false;
    deleting_ = true;
    btnDelete_Click();
    deleting_ = false;
    // Only "Nothing to delete" leaves the mode "Delete"; a refused right and a question
    // answered No have started a new purchase, and a failure keeps the purchase shown.
    if (mstrMode == PurchaseDelete && !nothingToDelete_)
        mstrMode = before;
}

bool PurchaseDocument::nothingToDelete() {
    Messages::show(QStringLiteral("Nothing to delete"), loginContext().MsgTitle, Messages::Icon::Information);
    // Read by deleteInMode once the click returns; the false result alone could not tell this case
    // from a question answered No.
    nothingToDelete_ = true;
    return false;
}

void PurchaseDocument::showLocked(bool locked, const QString& howToStart) {
    // Kept apart from the label, since previewKey reads it and layOut uses it when it creates the
    // label.
    locked_ = locked;
    if (lblLocked_) {
        lblLocked_->setText(QStringLiteral("The fields are locked: ") + howToStart);
        lblLocked_->setVisible(locked);
    }
    // The drug's "+" needs both an unlocked form and a registered master form. The supplier's is
    // switched in PurchaseHeader::lock.
    if (QPushButton* add = lines_->drug->addButton())
        add->setEnabled(!locked && ui::FormRegistry::has(lines_->drug->spec().masterForm));
}

bool PurchaseDocument::previewKey(QKeyEvent* event) {
    const int key = event->key();
    // Qt marks keys of the number pad with a modifier of their own; without removing it, the pad's
    // Enter would go to the base class as a modified key.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return DocumentForm::previewKey(event);
    QWidget* focus = focusWidget();
    // The look-ups of a locked form neither search nor add: Enter moves on as in any
    // locked field, and the form says why (lblLocked).
    if (locked_ && focus
        && (focus == header_->txtSupplier || focus == lines_->txtDrug || header_->supplier->isAncestorOf(focus)
            || lines_->drug->isAncestorOf(focus))) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // Swallowed here so that they reach neither the look-ups nor the handlers below; other
        // keys go on as usual.
        if (key == Qt::Key_F2 || key == Qt::Key_F6 || key == Qt::Key_Down || key == Qt::Key_Insert)
            return true;
    }
    // The window's own keys come before F7 and the shared field keys, so a derived form can take
    // over either.
    if (ownKey(focus, key))
        return true;
    if (key == Qt::Key_F7) {
        btnSearch_Click();
        return true;
    }
    // Goes before the two Enter cases below: paymentEntered and invoiceEntered run when neither
    // ownKey nor this call has taken the key.
    if (purchaseFieldKey(*header_, *lines_, btnSave, focus, key))
        return true;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && focus == header_->cboPayment) {
        paymentEntered();
        return true;
    }
    if (enter && focus == header_->txtInvoiceNo) {
        invoiceEntered();
        return true;
    }
    return DocumentForm::previewKey(event);
}

}  // namespace tervian::pharma
