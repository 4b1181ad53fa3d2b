/*
 * Builds a purchase's header fields, fills, clears and locks them, and finds the first reason why
 * the header cannot be saved. The supplier's ledger code is held beside the look-up in
 * ledgerCode_, so whatever puts in a supplier, by default, by code, by given values or by a pick,
 * has to set it too. A header against an order adds the order's number and date, hides the
 * supplier's buttons and leaves the check for a repeated invoice number out of refusal. That
 * method just reads the fields and returns a text and a field; showing them is the caller's part.
 */
#include "programs/pharmacy/purchases/PurchaseHeader.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/FormRegistry.h"
#include "platform/db/Money.h"
#include "platform/ui/Layout.h"
#include "platform/ui/TextNumbers.h"
#include "programs/pharmacy/purchases/PurchaseLines.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "runtime/Conversions.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "shared/masters/OnecolSearch.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>

namespace tervian::pharma {

using namespace tervian::runtime;

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");
const QString InvalidInvoiceAmount = QStringLiteral("Invoice amount should not have invalid characters ");

// The column order of the query matters: the ledger code is read from the look-up's row as value
// 2, counted from 0, by showSupplier and supplierPicked.
const ui::LookupSpec SupplierLookup{
    QStringLiteral("txtSupplier"), QStringLiteral("cmdSupp"), QStringLiteral("cmdNewSupplierAdd"),
    QStringLiteral("Phma_Supplier"), QStringLiteral("Suppliername"), QStringLiteral("Suppliercode"),
    QStringLiteral("frmSupplier"),
    QStringLiteral("Enter the Supplier Name"), QStringLiteral("Click Here To Search Supplier Name"),
    QStringLiteral("Click Here To Add Supplier Name"),
    50,
    QStringLiteral("SELECT Suppliercode, Suppliername, Ledgercode FROM Phma_Supplier WHERE Suppliercode = ?"),
    masters::oneColumnLookup,
};

QLineEdit* box(QWidget* parent, const char* name, const char* tip, int maxLength) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setToolTip(QString::fromLatin1(tip));
    field->setMaxLength(maxLength);
    return field;
}

QDateEdit* datePicker(QWidget* parent, const char* name, const char* tip) {
    auto* picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(DateFormat);
    picker->setCalendarPopup(true);
    picker->setToolTip(QString::fromLatin1(tip));
    return picker;
}

}  // namespace

// txtOrderno and dtpOrderdate are created for a purchase against an order alone, so code that runs
// for both kinds has to test them for null.
PurchaseHeader::PurchaseHeader(QWidget* form, bool againstOrder) : QObject(form), againstOrder_(againstOrder) {
    frame_ = ui::groupBox(form, QStringLiteral("fraHeader"), QString());
    ui::FieldRows rows(*frame_, 3);
    txtPurchaseno = box(frame_, "txtPurchaseno", "Enter purchase Number", 9);
    // Digits only, and at most nine of them: the largest entry, 999999999, still fits a qint32. An
    // empty box is accepted too.
    txtPurchaseno->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtPurchaseno));
    cboPayment = new QComboBox(frame_);
    cboPayment->setObjectName(QStringLiteral("cboPayment"));
    cboPayment->setToolTip(QStringLiteral("Select the Payment Type"));
    cboPayment->addItems({QStringLiteral("Credit"), QStringLiteral("Cash")});
    supplier = new ui::LookupField(SupplierLookup, frame_);
    txtSupplier = supplier->nameBox();
    // Keeps ledgerCode_ in step when the user picks another supplier.
    connect(supplier, &ui::LookupField::picked, this, &PurchaseHeader::supplierPicked);
    txtInvoiceNo = box(frame_, "txtInvoiceNo", "Enter Invoice Number", 50);
    txtInvoiceAmt = box(frame_, "txtInvoiceAmt", "Enter Invoice Amount", 12);
    // The box names a character it refuses, as the header's own check of the amount does.
    ui::makeAmountBox(*txtInvoiceAmt, {.notAnAmountOf = [](const QString& text) {
                          return namingRefusedChars(InvalidInvoiceAmount, text, QString());
                      }});
    dtpInvoicedt = datePicker(frame_, "dtpInvoicedt", "Select Invoice Date");
    lblInvdt = new QLabel(frame_);
    lblInvdt->setObjectName(QStringLiteral("lblInvdt"));
    DTPDueDt = datePicker(frame_, "DTPDueDt", "Select the Due Date for the Payment");
    txtRemarks = box(frame_, "txtRemarks", "Enter Remarks", 250);
    ui::limitToColumns(QStringLiteral("Phtr_PurchaseMaster"), {{txtInvoiceNo, "Invoiceno"}, {txtRemarks, "Remarks"}});
    ui::markNotStored({txtPurchaseno});  // a number
    if (againstOrder) {
        txtOrderno = box(frame_, "txtOrderno", "Enter Purchase Order Number", 9);
        txtOrderno->setReadOnly(true);
        // Tab passes over the order number, while a click still lets its text be selected and
        // copied.
        txtOrderno->setFocusPolicy(Qt::ClickFocus);
        dtpOrderdate = datePicker(frame_, "dtpOrderdate", "Select the Purchase Order Date");
        dtpOrderdate->setEnabled(false);  // shown only: the order's own date
        // Hidden rather than removed, because lock and putDefaultSupplier still work on these
        // buttons.
        supplier->searchButton()->hide();
        supplier->addButton()->hide();
        txtPurchaseno->setToolTip(QStringLiteral("Enter Purchase Number"));
        txtInvoiceNo->setToolTip(QStringLiteral("Enter the Invoice Number"));
        txtInvoiceAmt->setToolTip(QStringLiteral("Enter the Invoice Amount"));
        dtpInvoicedt->setToolTip(QStringLiteral("Select the Invoice Date"));
        cboPayment->setToolTip(QString());
        rows.add(QStringLiteral("PO No"), txtOrderno);
        rows.add(QStringLiteral("PO.Date"), dtpOrderdate);
    }
    rows.add(QStringLiteral("Purchase No"), txtPurchaseno);
    rows.add(againstOrder ? QString() : QStringLiteral("Payment Type"), cboPayment);
    rows.add(againstOrder ? QStringLiteral("Supplier") : QStringLiteral("Supplier Name"), supplier);
    rows.add(QStringLiteral("Invoice No"), txtInvoiceNo);
    rows.add(QStringLiteral("Invoice Amount"), txtInvoiceAmt);
    rows.add(QStringLiteral("Invoice Date"), ui::sideBySide({dtpInvoicedt, lblInvdt}, 0));
    rows.add(againstOrder ? QStringLiteral("Due Date for Payment :") : QStringLiteral("Due Date for Payment"), DTPDueDt);
    rows.add(QStringLiteral("Remarks"), txtRemarks, 2);
}

void PurchaseHeader::clear() {
    // Index 0 is "Credit", the first item added in the constructor.
    cboPayment->setCurrentIndex(0);
    // The supplier goes with its code and ledger, so that none is left from an earlier purchase.
    supplier->clear();
    ledgerCode_ = 0;
    // The list holds txtOrderno, which is null without an order; the test in the loop passes over
    // it.
    for (QLineEdit* field : {txtInvoiceAmt, txtInvoiceNo, txtPurchaseno, txtRemarks, txtOrderno})
        if (field)
            field->clear();
    if (dtpOrderdate)
        dtpOrderdate->setDate(QDate::currentDate());
    dtpInvoicedt->setDate(QDate::currentDate());
    DTPDueDt->setDate(QDate::currentDate());
}

// Where several suppliers are marked as default, the lowest code wins: of 7 and 12 it puts in 7.
// Without one, the supplier and ledgerCode_ stay as they are, so a form that should start empty
// calls clear first.
void PurchaseHeader::putDefaultSupplier() {
    QSqlQuery row = dbConn().read(QStringLiteral("SELECT Suppliercode, Suppliername, Ledgercode FROM Phma_Supplier "
                                                 "WHERE Isdefault = 1 ORDER BY Suppliercode"));
    const bool found = row.next();
    if (found) {
        supplier->setValue(row.value(0), textOf(row.value(1)));
        ledgerCode_ = row.value(2).toInt();
    }
    // With a default supplier in place Tab skips the box and a click still reaches it; without one
    // the box is back in the Tab order, as a name must be entered.
    txtSupplier->setFocusPolicy(found ? Qt::ClickFocus : Qt::StrongFocus);
    supplier->searchButton()->setFocusPolicy(Qt::ClickFocus);
}

// Reads the supplier by its code. When the look-up cannot show it, ledgerCode_ keeps its earlier
// value.
void PurchaseHeader::showSupplier(qint32 supplierCode) {
    if (supplier->showCode(supplierCode))
        ledgerCode_ = supplier->row().value(2).toInt();
}

// Takes name and ledger from the caller without reading the supplier's row, so the three values
// must belong to the same supplier.
void PurchaseHeader::showSupplier(qint32 supplierCode, const QString& name, qint32 ledgerCode) {
    supplier->setValue(supplierCode, name);
    ledgerCode_ = ledgerCode;
}

void PurchaseHeader::supplierPicked() { ledgerCode_ = supplier->row().value(2).toInt(); }

// `locked` outweighs `numberOpen`: the number can be typed only with locked false and numberOpen
// true. With both false, the other fields open and the number stays read-only.
void PurchaseHeader::lock(bool locked, bool numberOpen) {
    txtPurchaseno->setReadOnly(locked || !numberOpen);
    // Read-only text boxes can still hold the focus, which is why PurchaseDocument::previewKey
    // deals with the look-up keys of a locked form.
    for (QLineEdit* field : {txtSupplier, txtInvoiceNo, txtInvoiceAmt, txtRemarks})
        field->setReadOnly(locked);
    supplier->searchButton()->setEnabled(!locked);
    // Locked alike: a supplier added on the spot would be emptied again by New.
    supplier->addButton()->setEnabled(!locked && ui::FormRegistry::has(supplier->spec().masterForm));
    // Without an order this method leaves the payment type's state alone.
    if (againstOrder_)
        cboPayment->setEnabled(!locked);
    dtpInvoicedt->setEnabled(!locked);
    DTPDueDt->setEnabled(!locked);
}

qint32 PurchaseHeader::supplierCode() const { return supplier->code(); }

// Compares with the exact item text; if the item added in the constructor were renamed,
// fillPurchase would store "Credit" for it.
bool PurchaseHeader::isCash() const { return cboPayment->currentText() == QLatin1String("Cash"); }

// The checks run in order and the first failure is returned, so the user is told one thing at a
// time. The supplier comes first because the invoice check searches under its code.
PurchaseHeader::Refusal PurchaseHeader::refusal(const Purchase& shown, const QString& netAmountText, int lineCount) const {
    const qint32 code = supplierCode();
    const QVariant name = dbConn().readValue(
        QStringLiteral("SELECT Suppliername FROM Phma_Supplier WHERE Suppliercode = ?"), {code});
    // Compared in the program, so that accented names match whatever the engine folds.
    if (name.isNull() || textOf(name).trimmed().toUpper() != txtSupplier->text().trimmed().toUpper())
        return {QStringLiteral("Invalid supplier"), txtSupplier};
    // A blank invoice number is let through.
    if (!againstOrder_ && !txtInvoiceNo->text().trimmed().isEmpty() && invoiceTaken(code, txtInvoiceNo->text(), shown))
        return {QStringLiteral("Invoice number already exists for this supplier, Please check"), txtInvoiceNo};
    const QString amount = txtInvoiceAmt->text().trimmed();
    if (amount.isEmpty())
        return {QStringLiteral("Invoice amount should not be blank"), txtInvoiceAmt};
    // Tested before the amount is parsed, so that a refused character is named in the message; an
    // amount that fails for another reason gets the text from readTypedAmount.
    if (Check_SpecialChars(amount, QString()))
        return {namingRefusedChars(InvalidInvoiceAmount, amount, QString()), txtInvoiceAmt};
    if (!fieldAmount(amount))
        return {db::readTypedAmount(amount).refusal, txtInvoiceAmt};
    // Both texts are parsed first, so amounts are compared and not spellings. An invoice amount of
    // 1250 against a net amount of 1250.50 is refused.
    if (fieldAmount(amount) != fieldAmount(netAmountText))
        return {QStringLiteral("Invoice amount and net amount mismatch "), txtInvoiceAmt};
    // No header field is at fault here, so the field is null and fnValidateHeader moves the focus
    // to the drug entry.
    if (lineCount == 0)
        return {QStringLiteral("Drug detail not found"), nullptr};
    // An empty text is what the caller reads as passed.
    return {};
}

}  // namespace tervian::pharma
