/*
 * Enters a supplier's invoice that has no order behind it. The form opens locked; New, or Enter on
 * the payment type, runs clearDocument, which opens it with the next number and the default
 * supplier, while a search loads a stored purchase through showPurchase. mstrMode decides how the
 * header is locked and where the purchase number comes from, so it is set before lock and read
 * again by purchaseOnForm. A mintYearcode of 0 stands for no stored purchase.
 */
#include "programs/pharmacy/purchases/frmPurchase.h"

#include "kit/forms/EntryGrid.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Messages.h"
#include "programs/pharmacy/purchases/PurchaseHeader.h"
#include "programs/pharmacy/purchases/PurchaseLines.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tervian::pharma {

using namespace tervian::runtime;
using ui::Messages;

frmPurchase::frmPurchase(QWidget* parent) : PurchaseDocument(FormName, Caption, false, parent) {
    auto* heading = new QLabel(QStringLiteral("PURCHASE ENTRY"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    heading->setAlignment(Qt::AlignCenter);

    QFrame* commands = buildCommandRow();
    btnDelete->setToolTip(QStringLiteral("Click here To Delete The Selected Purchase"));
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The Purchase Details"));
    // Delete runs as the mode "Delete", so that the entry checks of a save are not made.
    disconnect(btnDelete, &QPushButton::clicked, nullptr, nullptr);
    connect(btnDelete, &QPushButton::clicked, this, &frmPurchase::deleteInMode);
    connect(btnSearch, &QPushButton::clicked, this, &frmPurchase::btnSearch_Click);
    layOut(heading, commands);
}

void frmPurchase::firstShown() {
    log(QStringLiteral("Form_Load"), [&] {
        Set_AdminRights(414);
        header_->clear();
        lines_->clearTotals();
        lines_->clearDetail();
        lock(true);
        // Clearing comes first, as the number and the default supplier are written into the header
        // it empties.
        showNextNumber();
        header_->putDefaultSupplier();
        Record_Action(FormName, RightAccess, QString());
        header_->cboPayment->setFocus(Qt::OtherFocusReason);
    });
}

// The number is held as well as shown: purchaseOnForm takes the held one for a new purchase and
// documentNo() for a stored one.
void frmPurchase::showNextNumber() {
    mlngPurchaseno = nextPurchaseNo();
    header_->txtPurchaseno->setText(QString::number(mlngPurchaseno));
}

void frmPurchase::lock(bool locked) {
    header_->lock(locked, mstrMode == PurchaseEdit);
    lines_->lock(locked);
    showLocked(locked, QStringLiteral("press Enter on the payment type, or New (F3), to enter a purchase, or "
                                      "Search (F7) to open one."));
}

void frmPurchase::clearDocument() {
    log(QStringLiteral("btnNew_Click"), [&] {
        // lock reads the mode, so it is set first; otherwise a new purchase begun from a shown one
        // would be locked by the rules of a change.
        mstrMode = PurchaseNew;
        mintCompanycode = mintYearcode = 0;
        mlngVchNo = 0;
        lock(false);
        header_->clear();
        lines_->clearTotals();
        lines_->clearDetail();
        header_->putDefaultSupplier();
        showNextNumber();
        header_->cboPayment->setFocus(Qt::OtherFocusReason);
    });
}

// The drug field and list take their keys of the drug list.
bool frmPurchase::ownKey(QWidget* focus, int key) { return lines_->drugListKey(focus, key); }

// Enter on the payment type starts a purchase from the resting form; on a purchase being
// entered or shown it only moves on, so that a shown purchase is never saved as a copy.
void frmPurchase::paymentEntered() {
    if (mstrMode.isEmpty()) {
        // Starting the purchase clears the header, so the chosen payment type is kept aside and
        // put back. With the second entry chosen, payment is 1 and index 1 is set again after
        // btnNew_Click.
        const int payment = header_->cboPayment->currentIndex();
        btnNew_Click();
        header_->cboPayment->setCurrentIndex(payment);
    }
    focusNextChild();
}

void frmPurchase::invoiceEntered() {
    log(QStringLiteral("txtInvoiceNo_KeyDown"), [&] {
        const QString invoice = header_->txtInvoiceNo->text();
        if (!invoice.trimmed().isEmpty() && invoiceTaken(header_->supplierCode(), invoice, Purchase{})) {
            Messages::show(QStringLiteral("Invoice no Already in Exists"), QString());
            return;
        }
        header_->txtInvoiceAmt->setReadOnly(false);
        moveTo(header_->txtInvoiceAmt);
    });
}

Purchase frmPurchase::purchaseOnForm() const {
    Purchase p;
    p.purchaseNo = mstrMode == PurchaseNew ? mlngPurchaseno : documentNo();
    p.companyCode = mintCompanycode;
    p.yearCode = mintYearcode;
    fillPurchase(p);
    return p;
}

masters::SaveResult frmPurchase::saveDocument() {
    Purchase p = purchaseOnForm();
    return unlessRefused<db::SaveRefused>([&] { return SaveResult::saved(Save_NewPurchase(p)); });
}

// The key sent is the form's own, with company and year, not the number passed in.
masters::SaveResult frmPurchase::updateDocument(qint32) {
    Purchase p = purchaseOnForm();
    return unlessRefused<db::SaveRefused>([&] { return SaveResult::savedIf(Update_Purchase(p)); });
}

// Load_Purchase is asked again so that a purchase removed since it was shown is caught before the
// delete is run. Year 0 ends the test first, without a read.
bool frmPurchase::confirmDelete() {
    // A search left without a pick leaves no purchase to delete.
    if (mintYearcode == 0 || !Load_Purchase(documentNo(), mintCompanycode, mintYearcode))
        return nothingToDelete();
    return true;
}

masters::SaveResult frmPurchase::deleteDocument(qint32 number) {
    SaveResult removed = unlessRefused<db::SaveRefused>(
        [&] { return SaveResult::savedIf(Delete_Purchase(number, mintCompanycode, mintYearcode)); });
    // A purchase gone between the check and the delete becomes a refusal; thrown here, past
    // unlessRefused, it goes on to the caller.
    if (removed.kind() == SaveResult::Kind::NotFound)
        throw db::SaveRefused("Nothing to delete");
    return removed;
}

bool frmPurchase::showPurchase(qint32 purchaseNo, qint16 companyCode, qint16 yearCode) {
    const std::optional<Purchase> p = Load_Purchase(purchaseNo, companyCode, yearCode);
    if (!p)
        return false;
    // The mode, the held key and the voucher number change after the purchase is loaded, so a
    // failed load leaves the form as it was.
    mstrMode = PurchaseEdit;
    mlngPurchaseno = purchaseNo;
    mintCompanycode = companyCode;
    mintYearcode = yearCode;
    mlngVchNo = p->vchNo;
    lock(false);
    header_->clear();
    lines_->clearTotals();
    lines_->clearDetail();
    header_->showSupplier(p->supplierCode);
    showStored(*p);
    return true;
}

void frmPurchase::btnSearch_Click() {
    // Closed without a pick: the purchase shown stays, with its company and year.
    log(QStringLiteral("btnSearch_Click"), [&] {
        // The year is bound as a parameter and limits the list to the login's year; company and
        // year are still selected, since a purchase is loaded by all three.
        showPicked(pickInWizard(
            QStringLiteral("SELECT m.Purchaseno, s.Suppliername, m.Invoiceno, m.Netamount, m.Duedate, m.Companycode, "
                           "m.Yearcode FROM Phtr_PurchaseMaster m JOIN Phma_Supplier s ON s.Suppliercode = "
                           "m.Suppliercode WHERE m.Activeflag = 1 AND m.Yearcode = ?"),
            {loginContext().YearCode},
            QStringLiteral(" Purchaseno, Suppliername, Invoiceno, Netamount, duedate, companycode, yearcode, yearcode "),
            QStringLiteral("Patient Search Wizard")));
    });
}

void registerPurchaseForm() {
    ui::FormRegistry::add(frmPurchase::FormName, [](QWidget* parent) { return new frmPurchase(parent); });
}

}  // namespace tervian::pharma
