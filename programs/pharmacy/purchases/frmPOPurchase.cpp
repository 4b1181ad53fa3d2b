#include "programs/pharmacy/purchases/frmPOPurchase.h"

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

frmPOPurchase::frmPOPurchase(QWidget* parent)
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

    header_ = new PurchaseHeader(this, true);
    lines_ = new PurchaseLines(this, true);
    lines_->setOrderSource([this] { return openOrderLines(orderNo_, orderCompany_, orderYear_); },
                           [this](qint32 orderLineNo, int exceptRow) {
                               return receivableQty(purchaseOnForm(), orderLineNo, exceptRow);
                           });

    QFrame* commands = buildCommandRow();
    btnPrint->hide();
    keepDeleteAndPreviewOn();
    btnNew->setToolTip(QStringLiteral("Click here To New"));
    btnDelete->setToolTip(QStringLiteral("Click here To the Deleted The selected   Area"));
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The Area  Details"));
    // New, Delete and Preview ask the login's flags first; Delete runs as the mode
    // "Delete", so that the entry checks of a save are not made.
    for (QPushButton* button : {btnNew, btnDelete, btnPreview})
        disconnect(button, &QPushButton::clicked, nullptr, nullptr);
    connect(btnNew, &QPushButton::clicked, this, &frmPOPurchase::btnNewClicked);
    connect(btnDelete, &QPushButton::clicked, this, &frmPOPurchase::btnDeleteClicked);
    connect(btnPreview, &QPushButton::clicked, this, &frmPOPurchase::btnPreviewClicked);
    connect(btnSearch, &QPushButton::clicked, this, &frmPOPurchase::btnSearch_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header_->frame());
    layout->addWidget(lines_->lineFrame());
    layout->addWidget(lines_->lblDetails);
    layout->addWidget(lines_->spDetails, 1);
    layout->addWidget(lines_->totalsFrame());
    layout->addWidget(commands);
    layout->addWidget(buildStatusBar());
    resize(ui::twipsSize(13500, 9000, this));
}

bool frmPOPurchase::log(const QString& procedure, const std::function<void()>& work) {
    return Handle(FormName, procedure, OnFailure::LogOnly, work);
}

void frmPOPurchase::showEvent(QShowEvent* event) {
    DocumentForm::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
}

void frmPOPurchase::closeEvent(QCloseEvent* event) {
    if (Messages::show(QStringLiteral("Do you want to exit"), loginContext().MsgTitle, Messages::Icon::None,
                       Messages::Buttons::YesNo)
        != Messages::Answer::Yes) {
        event->ignore();
        return;
    }
    DocumentForm::closeEvent(event);
}

// No order is held until New picks one: the drug look-up finds nothing before.
void frmPOPurchase::Form_Load() {
    log(QStringLiteral("Form_Load"), [&] {
        Set_AdminRights(416);
        header_->clear();
        lines_->clearTotals();
        lines_->clearDetail();
        mstrMode = New;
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
    picking_ = true;
    btnNew_Click();
    picking_ = false;
}

void frmPOPurchase::lock(bool locked) {
    header_->lock(locked, false);
    lines_->lock(locked);
}

// Delete and Preview answer by the login's flags and by what is shown, so they stay on.
void frmPOPurchase::keepDeleteAndPreviewOn() {
    btnDelete->setEnabled(true);
    btnPreview->setEnabled(true);
}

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
        mstrMode = picking_ ? New : QString();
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
    simplesearch::clsSimpleSearch search;
    search.ConnectionString(dbConn());
    search.SearchQuery(
        QStringLiteral("SELECT PO.Orderno, PO.Orderdate, s.Suppliername, PO.Totalamount, PO.Companycode, PO.Yearcode, "
                       "PO.Suppliercode, s.Ledgercode FROM Phtr_PurchaseOrder PO JOIN Phma_Supplier s ON "
                       "s.Suppliercode = PO.Suppliercode WHERE PO.Activeflag = 1 AND PO.IsPending = 1"));
    search.Order(simplesearch::Asc);
    search.InstantSearch(true);
    search.DefaultSearchColNo(1);
    search.DefaultSortColNo(1);
    search.LoadCriteria(QStringLiteral(" PO.Orderno, s.Suppliername, PO.Totalamount, PO.Companycode, PO.Yearcode, "
                                       "PO.Suppliercode, PO.Yearcode, s.Ledgercode "));
    search.SearchTitle(QStringLiteral("Search Wizard"));
    search.Execute();
    // The order is read again by its key: what the list showed may have changed since.
    std::optional<PurchaseOrderHead> order;
    if (search.Returnstatus())
        order = Load_PurchaseOrderHead(search.Returnvalue(1).trimmed().toInt(),
                                       qint16(search.Returnvalue(5).trimmed().toInt()),
                                       qint16(search.Returnvalue(6).trimmed().toInt()));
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
    if (mstrMode != New) {
        p.purchaseNo = mlngPurchaseno;
        p.companyCode = mintCompanycode;
        p.yearCode = mintYearcode;
    }
    p.orderNo = orderNo_;
    p.orderCompanyCode = orderCompany_;
    p.orderYearCode = orderYear_;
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

bool frmPOPurchase::fnValidateHeader() {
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

bool frmPOPurchase::fnValidation() {
    if (mstrMode == Delete)
        return true;
    if (mstrMode != New && mstrMode != Edit) {
        btnNew_Click();
        return false;
    }
    lines_->fnCalcTotalamt();
    return !fnValidateHeader();
}

bool frmPOPurchase::confirmSave() {
    return mode() != QLatin1String("A")
           || Messages::show(QStringLiteral("Do you want to add"), loginContext().MsgTitle, Messages::Icon::Question,
                             Messages::Buttons::YesNo)
                  == Messages::Answer::Yes;
}

bool frmPOPurchase::refusedBy(const std::function<void()>& work) {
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

qint32 frmPOPurchase::saveDocument(db::Transaction&, qint32) {
    POPurchase p = purchaseOnForm();
    qint32 number = SaveRefused;
    return refusedBy([&] { number = Save_NewPOPurchase(p); }) ? SaveRefused : number;
}

void frmPOPurchase::saveRefused() {
    Messages::show(refusal_, loginContext().MsgTitle, Messages::Icon::Information);
}

bool frmPOPurchase::updateDocument(db::Transaction&, qint32) {
    POPurchase p = purchaseOnForm();
    bool found = false;
    return !refusedBy([&] { found = Update_POPurchase(p); }) && found;
}

bool frmPOPurchase::updateRefused() {
    if (refusal_.isEmpty())
        return false;
    saveRefused();
    return true;
}

void frmPOPurchase::btnDeleteClicked() {
    if (!permitted(AdminDelete))
        return;
    const QString before = mstrMode;
    mstrMode = Delete;
    nothingToDelete_ = false;
    btnDelete_Click();
    // Only "Nothing to delete" leaves the mode "Delete"; a refused right or a question
    // answered No leaves the purchase shown as it was.
    if (mstrMode == Delete && !nothingToDelete_)
        mstrMode = before;
}

bool frmPOPurchase::confirmDelete() {
    const std::optional<POPurchase> stored =
        mintYearcode == 0 ? std::nullopt : Load_POPurchase(mlngPurchaseno, mintCompanycode, mintYearcode);
    if (!stored || !stored->active || header_->txtPurchaseno->text().trimmed().toInt() != mlngPurchaseno) {
        Messages::show(QStringLiteral("Nothing to delete"), loginContext().MsgTitle, Messages::Icon::Information);
        nothingToDelete_ = true;
        return false;
    }
    return true;
}

void frmPOPurchase::deleteDocument(db::Transaction&, qint32) {
    if (!Delete_POPurchase(mlngPurchaseno, mintCompanycode, mintYearcode))
        throw PurchaseRefused("Nothing to delete");
}

void frmPOPurchase::btnPreviewClicked() {
    if (permitted(AdminView))
        btnPreview_Click();
}

bool frmPOPurchase::showPurchase(qint32 purchaseNo, qint16 companyCode, qint16 yearCode) {
    const std::optional<POPurchase> p = Load_POPurchase(purchaseNo, companyCode, yearCode);
    if (!p || !p->active)
        return false;
    mstrMode = Edit;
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
    if (const auto stored = Load_PurchaseOrderHead(p->orderNo, p->orderCompanyCode, p->orderYearCode))
        order.orderDate = stored->orderDate;
    holdOrder(order);
    header_->showSupplier(p->supplierCode);
    header_->txtPurchaseno->setText(QString::number(purchaseNo));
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

void frmPOPurchase::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        search.SearchQuery(QStringLiteral(
            "SELECT m.POPurchaseno, s.Suppliername, m.Invoiceno, m.Netamount, m.Duedate, m.Companycode, m.Yearcode "
            "FROM Phtr_POPurchaseMaster m JOIN Phma_Supplier s ON s.Suppliercode = m.Suppliercode WHERE "
            "m.Activeflag = 1"));
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(1);
        search.DefaultSortColNo(1);
        search.LoadCriteria(QStringLiteral(
            " m.POPurchaseno, s.Suppliername, m.Invoiceno, m.Netamount, m.Duedate, m.Companycode, m.Yearcode "));
        search.SearchTitle(QStringLiteral("PO Purchase Search Wizard"));
        search.Execute();
        // Closed without a pick: the purchase shown stays, with its company and year.
        if (!search.Returnstatus())
            return;
        if (showPurchase(search.Returnvalue(1).trimmed().toInt(), qint16(search.Returnvalue(6).trimmed().toInt()),
                         qint16(search.Returnvalue(7).trimmed().toInt())))
            moveTo(lines_->spDetails);
        else
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
    });
}

bool frmPOPurchase::previewKey(QKeyEvent* event) {
    const int key = event->key();
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return DocumentForm::previewKey(event);
    QWidget* focus = focusWidget();
    // F3 in the supplier or the drug opens its master, without starting a new purchase.
    if (key == Qt::Key_F3 && (focus == header_->txtSupplier || focus == lines_->txtDrug)) {
        log(QStringLiteral("F3"), [&] {
            (focus == header_->txtSupplier ? header_->supplier : lines_->drug)->openMaster();
        });
        return true;
    }
    if (key == Qt::Key_F7) {
        btnSearch_Click();
        return true;
    }
    if (lines_->orderLineKey(focus, key))
        return true;
    if (purchaseFieldKey(*header_, *lines_, btnSave, focus, key))
        return true;
    if (isEnter(key) && focus == header_->cboPayment) {
        focusNextChild();
        return true;
    }
    if (isEnter(key) && focus == header_->txtInvoiceNo) {
        invoiceEntered();
        return true;
    }
    return DocumentForm::previewKey(event);
}

void registerPOPurchaseForm() {
    ui::FormRegistry::add(frmPOPurchase::FormName, [](QWidget* parent) { return new frmPOPurchase(parent); });
}

}  // namespace tervian::pharma
