#include "programs/pharmacy/purchases/frmPurchase.h"

#include "kit/forms/EntryGrid.h"
#include "kit/forms/LookupField.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/pharmacy/purchases/PurchaseHeader.h"
#include "programs/pharmacy/purchases/PurchaseLines.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QCloseEvent>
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

const QString New = QStringLiteral("New");
const QString Edit = QStringLiteral("Edit");
const QString Delete = QStringLiteral("Delete");

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

void moveTo(QWidget* field) {
    field->setEnabled(true);
    field->setFocus(Qt::OtherFocusReason);
}

}  // namespace

frmPurchase::frmPurchase(QWidget* parent)
    : DocumentForm({.windowName = FormName,
                    .caption = Caption,
                    .postsVoucher = true,
                    .msgSaved = QStringLiteral("Data Saved"),
                    .msgUpdated = QStringLiteral("Data Saved"),
                    .msgUpdateQuestion = QStringLiteral("Do you want to update"),
                    .msgPrintQuestion = QString(),
                    .msgDeleteQuestion = QStringLiteral("Do you want to delete"),
                    .msgDeleted = QStringLiteral("Deleted successfully"),
                    .msgDeleteIgnored = QStringLiteral("Deletion Ignored"),
                    .deleteIgnoredUnderMessageTitle = true,
                    .newAfterRefusedSave = false,
                    .textPrintFormat = false},
                   parent) {
    setWindowTitle(Caption);
    setConfirmClose(false);  // asks its own question on closing

    auto* heading = new QLabel(QStringLiteral("PURCHASE ENTRY"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    heading->setAlignment(Qt::AlignCenter);
    header_ = new PurchaseHeader(this);
    lines_ = new PurchaseLines(this);

    QFrame* commands = buildCommandRow();
    btnPrint->hide();
    btnNew->setToolTip(QStringLiteral("Click here To New"));
    btnDelete->setToolTip(QStringLiteral("Click here To Delete The Selected Purchase"));
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The Purchase Details"));
    // Delete runs as the mode "Delete", so that the entry checks of a save are not made.
    disconnect(btnDelete, &QPushButton::clicked, nullptr, nullptr);
    connect(btnDelete, &QPushButton::clicked, this, &frmPurchase::btnDeleteClicked);
    connect(btnSearch, &QPushButton::clicked, this, &frmPurchase::btnSearch_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(header_->frame());
    layout->addWidget(lines_->lineFrame());
    layout->addWidget(lines_->lblDetails);
    layout->addWidget(lines_->spDetails, 1);
    layout->addWidget(lines_->totalsFrame());
    layout->addWidget(commands);
    layout->addWidget(buildStatusBar());
    resize(ui::twipsSize(13500, 9000, this));
}

bool frmPurchase::log(const QString& procedure, const std::function<void()>& work) {
    return Handle(FormName, procedure, OnFailure::LogOnly, work);
}

void frmPurchase::showEvent(QShowEvent* event) {
    DocumentForm::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
}

void frmPurchase::closeEvent(QCloseEvent* event) {
    if (Messages::show(QStringLiteral("Do you want to exit"), loginContext().MsgTitle, Messages::Icon::None,
                       Messages::Buttons::YesNo)
        != Messages::Answer::Yes) {
        event->ignore();
        return;
    }
    DocumentForm::closeEvent(event);
}

void frmPurchase::Form_Load() {
    log(QStringLiteral("Form_Load"), [&] {
        Set_AdminRights(414);
        header_->clear();
        lines_->clearTotals();
        lines_->clearDetail();
        lock(true);
        showNextNumber();
        header_->putDefaultSupplier();
        Record_Action(FormName, RightAccess, QString());
        header_->cboPayment->setFocus(Qt::OtherFocusReason);
    });
}

void frmPurchase::showNextNumber() {
    mlngPurchaseno = nextPurchaseNo();
    header_->txtPurchaseno->setText(QString::number(mlngPurchaseno));
}

void frmPurchase::lock(bool locked) {
    header_->lock(locked, mstrMode == Edit);
    lines_->lock(locked);
}

void frmPurchase::clearDocument() {
    log(QStringLiteral("btnNew_Click"), [&] {
        mstrMode = New;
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

// Enter on the payment type starts a purchase from the resting form; on a purchase being
// entered or shown it only moves on, so that a shown purchase is never saved as a copy.
void frmPurchase::startFromPayment() {
    if (mstrMode.isEmpty()) {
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
    p.purchaseNo = mstrMode == New ? mlngPurchaseno : documentNo();
    p.companyCode = mintCompanycode;
    p.yearCode = mintYearcode;
    p.paymentType = header_->isCash() ? QStringLiteral("Cash") : QStringLiteral("Credit");
    p.supplierCode = header_->supplierCode();
    p.invoiceNo = header_->txtInvoiceNo->text().trimmed();
    p.invoiceDate = header_->dtpInvoicedt->date();
    p.dueDate = header_->DTPDueDt->date();
    p.remarks = header_->txtRemarks->text();
    p.vchNo = mlngVchNo;
    lines_->fill(p);
    return p;
}

bool frmPurchase::fnValidateHeader() {
    bool refused = true;
    log(QStringLiteral("fnValidateHeader"), [&] {
        const PurchaseHeader::Refusal why =
            header_->refusal(purchaseOnForm(), lines_->txtNetAmount->text(), lines_->lineCount());
        refused = !why.text.isEmpty();
        if (!refused)
            return;
        Messages::show(why.text, loginContext().MsgTitle, Messages::Icon::Information);
        if (why.field)
            moveTo(why.field);
        else
            lines_->focusDrug();
    });
    return refused;
}

bool frmPurchase::fnValidation() {
    if (mstrMode == Delete)
        return true;
    if (mstrMode != New && mstrMode != Edit) {
        btnNew_Click();
        return false;
    }
    lines_->fnCalcTotalamt();
    return !fnValidateHeader();
}

bool frmPurchase::confirmSave() {
    return mode() != QLatin1String("A")
           || Messages::show(QStringLiteral("Do you want to add"), loginContext().MsgTitle, Messages::Icon::Question,
                             Messages::Buttons::YesNo)
                  == Messages::Answer::Yes;
}

bool frmPurchase::refusedBy(const std::function<void()>& work) {
    refusal_.clear();
    try {
        work();
    } catch (const PurchaseRefused& refused) {
        refusal_ = refused.text();
    } catch (const StockRefused& refused) {
        refusal_ = refused.text();
    }
    return !refusal_.isEmpty();
}

qint32 frmPurchase::saveDocument(db::Transaction&, qint32) {
    Purchase p = purchaseOnForm();
    qint32 number = SaveRefused;
    return refusedBy([&] { number = Save_NewPurchase(p); }) ? SaveRefused : number;
}

void frmPurchase::saveRefused() {
    Messages::show(refusal_, loginContext().MsgTitle, Messages::Icon::Information);
}

bool frmPurchase::updateDocument(db::Transaction&, qint32) {
    Purchase p = purchaseOnForm();
    bool found = false;
    return !refusedBy([&] { found = Update_Purchase(p); }) && found;
}

bool frmPurchase::updateRefused() {
    if (refusal_.isEmpty())
        return false;
    saveRefused();
    return true;
}

void frmPurchase::btnDeleteClicked() {
    const QString before = mstrMode;
    mstrMode = Delete;
    nothingToDelete_ = false;
    btnDelete_Click();
    // Only "Nothing to delete" leaves the mode "Delete"; a refused right or a question
    // answered No leaves the purchase shown as it was.
    if (mstrMode == Delete && !nothingToDelete_)
        mstrMode = before;
}

bool frmPurchase::confirmDelete() {
    // A search left without a pick leaves no purchase to delete.
    if (mintYearcode == 0 || !Load_Purchase(documentNo(), mintCompanycode, mintYearcode)) {
        Messages::show(QStringLiteral("Nothing to delete"), loginContext().MsgTitle, Messages::Icon::Information);
        nothingToDelete_ = true;
        return false;
    }
    return true;
}

void frmPurchase::deleteDocument(db::Transaction&, qint32 number) {
    if (!Delete_Purchase(number, mintCompanycode, mintYearcode))
        throw PurchaseRefused("Nothing to delete");
}

bool frmPurchase::showPurchase(qint32 purchaseNo, qint16 companyCode, qint16 yearCode) {
    const std::optional<Purchase> p = Load_Purchase(purchaseNo, companyCode, yearCode);
    if (!p)
        return false;
    mstrMode = Edit;
    mlngPurchaseno = purchaseNo;
    mintCompanycode = companyCode;
    mintYearcode = yearCode;
    mlngVchNo = p->vchNo;
    lock(false);
    header_->clear();
    lines_->clearTotals();
    lines_->clearDetail();
    header_->txtPurchaseno->setText(QString::number(purchaseNo));
    header_->showSupplier(p->supplierCode);
    header_->txtInvoiceNo->setText(p->invoiceNo);
    header_->dtpInvoicedt->setDate(p->invoiceDate);
    header_->DTPDueDt->setDate(p->dueDate);
    header_->cboPayment->setCurrentText(p->paymentType);
    header_->txtInvoiceAmt->setText(p->netAmount.toString());
    header_->txtRemarks->setText(p->remarks);
    lines_->show(*p);
    lines_->txtVatpayable->setText(p->vatAmount.toString());
    showDocument(purchaseNo);
    lines_->fnCalcTotalamt();
    return true;
}

void frmPurchase::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        search.SearchQuery(
            QStringLiteral("SELECT m.Purchaseno, s.Suppliername, m.Invoiceno, m.Netamount, m.Duedate, m.Companycode, "
                           "m.Yearcode FROM Phtr_PurchaseMaster m JOIN Phma_Supplier s ON s.Suppliercode = "
                           "m.Suppliercode WHERE m.Activeflag = 1 AND m.Yearcode = ?"),
            {loginContext().YearCode});
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(1);
        search.DefaultSortColNo(1);
        search.LoadCriteria(
            QStringLiteral(" Purchaseno, Suppliername, Invoiceno, Netamount, duedate, companycode, yearcode, yearcode "));
        search.SearchTitle(QStringLiteral("Patient Search Wizard"));
        search.Execute();
        // Closed without a pick: the purchase shown stays, with its company and year.
        if (!search.Returnstatus())
            return;
        if (showPurchase(search.Returnvalue(1).trimmed().toInt(), qint16(search.Returnvalue(6).trimmed().toInt()),
                         qint16(search.Returnvalue(7).trimmed().toInt())))
            moveTo(lines_->spDetails);
    });
}

bool frmPurchase::previewKey(QKeyEvent* event) {
    const int key = event->key();
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return DocumentForm::previewKey(event);
    QWidget* focus = focusWidget();
    if (key == Qt::Key_F7) {
        btnSearch_Click();
        return true;
    }
    if (purchaseFieldKey(*header_, *lines_, btnSave, focus, key))
        return true;
    if (isEnter(key) && focus == header_->cboPayment) {
        startFromPayment();
        return true;
    }
    if (isEnter(key) && focus == header_->txtInvoiceNo) {
        invoiceEntered();
        return true;
    }
    return DocumentForm::previewKey(event);
}

void registerPurchaseForm() {
    ui::FormRegistry::add(frmPurchase::FormName, [](QWidget* parent) { return new frmPurchase(parent); });
}

}  // namespace tervian::pharma
