/*
 * Runs the window that pays a supplier, in cash or by cheque, against open bills. Picking a
 * supplier fills the grid with bills, the user types an amount against each, and paymentOnForm
 * gathers the fields into one record for the save or the update. EntryMode decides whether the
 * fields are open and where the payment number comes from; BankLedger, VoucherNo and the "tag"
 * property of txtBankname carry codes that no box shows. fnCleartext resets those before a new
 * payment or one found by the search is put on the form, so the number, mode, bank and lines must
 * be filled in after it.
 */
#include "programs/pharmacy/accounts/frmPayment.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/EntryGrid.h"
#include "kit/forms/LookupField.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "programs/pharmacy/accounts/BankSearch.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/pharmacy/accounts/PaymentPrint.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Rights.h"
#include "runtime/Vouchers.h"
#include "shared/masters/OnecolSearch.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;
using ui::Messages;
namespace Col = PaymentColumn;

namespace {

// The values EntryMode takes in this form. New and Edit leave the fields open; Delete locks them
// and lets fnValidation pass at once.
const QString New = QStringLiteral("New");
const QString Edit = QStringLiteral("Edit");
const QString Delete = QStringLiteral("Delete");
const QString DateFormat = QStringLiteral("dd/MM/yyyy");
const QString Cash = QStringLiteral("Cash");
const QString Cheque = QStringLiteral("Cheque");

// The column order of the last query matters: supplierPicked reads the ledger code as column 2 of
// the row it returns, so a column put in before Ledgercode would be taken for the ledger.
const ui::LookupSpec SupplierLookup{
    QStringLiteral("txtSuppliername"), QStringLiteral("cmdSupplier"), QStringLiteral("btnAddSupplier"),
    QStringLiteral("Phma_Supplier"), QStringLiteral("Suppliername"), QStringLiteral("Suppliercode"),
    QStringLiteral("frmSupplier"),
    QStringLiteral("Select the Supplier Name"), QStringLiteral("Click Here To Search Supplier"),
    QStringLiteral("Click Here To Open Supplier Master"),
    0,
    QStringLiteral("SELECT Suppliercode, Suppliername, Ledgercode FROM Phma_Supplier WHERE Suppliercode = ?"),
    masters::oneColumnLookup,
};

// Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter; both must
// count.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Enables the field before focusing it, because Qt gives no focus to a disabled widget. A field
// inside a disabled frame stays disabled all the same, so callers enable fraBankDet first.
void moveTo(QWidget* field) {
    field->setEnabled(true);
    field->setFocus(Qt::OtherFocusReason);
}

QLineEdit* box(QWidget* parent, const char* name, const char* tip) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setToolTip(QString::fromLatin1(tip));
    return field;
}

QLineEdit* totalBox(QWidget* parent, const char* name, const char* tip) {
    QLineEdit* field = box(parent, name, tip);
    ui::makeAmountBox(*field);
    field->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128);"));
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

// The columns stand in the order of the PaymentColumn indices by which putBill and paymentOnForm
// address them; move one here and its index must move too. Pay amount is the one column the user
// can type in.
QList<ui::GridColumn> billColumns() {
    using ui::CellKind;
    // A money column. The amounts of the bill may go below zero, hence the negative minimum some
    // columns pass; Pay amount and Return Amt start at 0.
    const auto amount = [](const char* header, double minimum, bool locked) {
        return ui::GridColumn{.header = QString::fromLatin1(header), .kind = CellKind::Number, .widthTwips = 1300,
                              .minimum = minimum, .maximum = 99999999.99, .locked = locked};
    };
    // The first column has no width: it carries the bill's number, which paymentOnForm reads back
    // to tell which bill a line pays. The limits of RefYearCode, -32768 to 32767, are those of the
    // qint16 it is cast to there.
    return {
        {.header = QString(), .kind = CellKind::Number, .widthTwips = 0, .decimals = 0, .locked = true},
        {.header = QStringLiteral("Pr.Type"), .widthTwips = 800, .locked = true},
        {.header = QStringLiteral("Invoice no."), .widthTwips = 1500, .locked = true},
        {.header = QStringLiteral("Inv. date"), .widthTwips = 1200, .locked = true},
        amount("Invoice amt", -99999999.99, true),
        amount("Return Amt", 0, true),
        amount("Paid amount", -99999999.99, true),
        amount("Bal. amount", -99999999.99, true),
        amount("Pay amount", 0, false),
        {.header = QStringLiteral("RefYearCode"), .kind = CellKind::Number, .widthTwips = 1100, .decimals = 0,
         .minimum = -32768, .maximum = 32767, .locked = true},
    };
}

}  // namespace

// Builds the controls and their connections only. The number, mode and empty fields of a new
// payment are set in firstShown.
frmPayment::frmPayment(QWidget* parent)
    : PharmaDocumentForm(pharmacyMessages({.windowName = FormName,
                    .caption = Caption,
                    .printCode = PaymentPrintCode,
                    .documentKind = PaymentDocumentKind,
                    .msgPrintQuestion = QStringLiteral("Do You Want To Print")}),
                   parent) {
    setWindowTitle(Caption);
    setCloseQuestion(QStringLiteral("Do you want to exit"));
    setStyleSheet(QStringLiteral("frmPayment { background-color: rgb(241, 241, 241); }"));
    setFont(QFont(QStringLiteral("Verdana"), font().pointSize()));

    auto* fraHeader = ui::groupBox(this, QStringLiteral("fraHeader"), QString());
    ui::FieldRows head(*fraHeader, 3);
    txtPaymentno = box(fraHeader, "txtPaymentno", "Enter Payment Number");
    // Lets digits through and also an empty box, so code that reads the number has to cope with
    // empty text.
    txtPaymentno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtPaymentno));
    dtpPaymentdt = datePicker(fraHeader, "dtpPaymentdt", "Payment Date");
    cboPaymode = new QComboBox(fraHeader);
    cboPaymode->setObjectName(QStringLiteral("cboPaymode"));
    cboPaymode->setToolTip(QStringLiteral("Select the Mode of Pay"));
    // The texts and their order are both relied on: isCheque compares the text,
    // fnShowPaymentmaster selects by it, and a new payment starts at index 0, which is cash.
    cboPaymode->addItems({Cash, Cheque});
    supplier_ = new ui::LookupField(SupplierLookup, fraHeader);
    txtSuppliername = supplier_->nameBox();
    auto* fraTotalos = new QFrame(fraHeader);
    fraTotalos->setObjectName(QStringLiteral("fraTotalos"));
    auto* lblTotalos = ui::fieldLabel(fraTotalos, QStringLiteral("Total Outstanding"), QStringLiteral("lblTotalos"));
    lbltotalosamt = new QLabel(QStringLiteral("0.00"), fraTotalos);
    lbltotalosamt->setObjectName(QStringLiteral("lbltotalosamt"));
    lbltotalosamt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* outstanding = new QHBoxLayout(fraTotalos);
    outstanding->setContentsMargins(0, 0, 0, 0);
    outstanding->addWidget(lblTotalos);
    outstanding->addWidget(lbltotalosamt, 1);
    head.add(QStringLiteral("Payment No"), txtPaymentno);
    head.add(QStringLiteral("Payment Date"), dtpPaymentdt);
    head.add(QStringLiteral("Mode of Pay"), cboPaymode);
    head.add(QStringLiteral("Supplier Name"), supplier_, 2);
    head.addUnlabelled(fraTotalos);

    fraBankDet = ui::groupBox(this, QStringLiteral("fraBankDet"), QString());
    ui::FieldRows bank(*fraBankDet, 2);
    txtBankname = box(fraBankDet, "txtBankname", "Select the Bank Name");
    // The tag holds the code of the bank whose name is shown, as text; "0" stands for no bank. It
    // must change together with the name, since fnValidation checks the two against each other.
    txtBankname->setProperty("tag", QStringLiteral("0"));
    cmdBank = ui::commandButton(fraBankDet, QStringLiteral("cmdBank"), QStringLiteral("..."),
                                QStringLiteral("Click Here To Search Bank"));
    // A click on the button leaves the focus in the field where it was.
    cmdBank->setFocusPolicy(Qt::NoFocus);
    txtAccountno = box(fraBankDet, "txtAccountno", "Enter the Account Number");
    txtChequeno = box(fraBankDet, "txtChequeno", "Enter the Cheque Number");
    txtChequeno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtChequeno));
    dtpChequedt = datePicker(fraBankDet, "dtpChequedt", "Select the Cheque Date");
    bank.add(QStringLiteral("Bank Name"), ui::sideBySide({txtBankname, cmdBank}, 0));
    bank.add(QStringLiteral("Account No"), txtAccountno);
    bank.add(QStringLiteral("Cheque No"), txtChequeno);
    bank.add(QStringLiteral("Cheque Date"), dtpChequedt);

    lblDetails = new QLabel(this);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    spDetails = new ui::EntryGrid(this, QStringLiteral("spDetails"), billColumns());
    // Returning true means the move has been made here; false leaves it to the grid. With three
    // bills, Enter on row 0 or 1 gives false, and on row 2 goes on to the remarks. The amounts of
    // all rows are checked, but the cursor goes back to the row where Enter was pressed.
    spDetails->setEnterRule(Col::PayAmount, [this](int row) {
        if (fnNotValidamt()) {
            spDetails->moveTo(row, Col::PayAmount);
            return true;
        }
        if (row == spDetails->rowCount() - 1) {
            amountsEntered();
            return true;
        }
        return false;
    });
    // Keeps both totals in step with the grid after each edited cell; fnValidation reads the paid
    // total from its box.
    connect(spDetails, &ui::EntryGrid::cellEdited, this, [this] { fnCalculate(); });
    connect(spDetails, &ui::EntryGrid::left, this, &frmPayment::amountsEntered);

    auto* fraTotals = new QFrame(this);
    fraTotals->setObjectName(QStringLiteral("fraTotals"));
    ui::FieldRows totals(*fraTotals, 3);
    txtBalanceamt = totalBox(fraTotals, "txtBalanceamt", "Total Amount");
    txtPaidamt = totalBox(fraTotals, "txtPaidamt", "Total Amount");
    txtNoofbills = box(fraTotals, "txtNoofbills", "Number of Bills");
    txtRemarks = box(fraTotals, "txtRemarks", "Enter Remarks");
    ui::limitToColumns(QStringLiteral("Phtr_Paymentmaster"), {{txtChequeno, "Chequeno"}, {txtRemarks, "Remarks"}});
    // The bank is stored by its code; the numbers are numbers.
    ui::markNotStored({txtPaymentno, txtBankname, txtAccountno, txtNoofbills});
    totals.add(QStringLiteral("Total Amount "), ui::sideBySide({txtBalanceamt, txtPaidamt}, 0));
    totals.add(QStringLiteral("No. of Bills "), txtNoofbills);
    totals.add(QStringLiteral("Remarks "), txtRemarks);

    // Has to come before the lines below, which set up btnDelete, btnSearch and btnPrint; this
    // constructor does not create them itself.
    QFrame* commands = buildCommandRow();
    btnDelete->setToolTip(QStringLiteral("Click here To Delete The Selected Payment"));
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The Payment Details"));
    btnPrint->setToolTip(QStringLiteral("Click Here To Print"));
    // Delete runs as the mode "Delete", so that the entry checks of a save are not made.
    disconnect(btnDelete, &QPushButton::clicked, nullptr, nullptr);
    // Must follow the disconnect, which drops every receiver of the button's click, this one
    // included if it were connected earlier.
    connect(btnDelete, &QPushButton::clicked, this, &frmPayment::btnDeleteClicked);
    connect(btnSearch, &QPushButton::clicked, this, &frmPayment::btnSearch_Click);
    connect(cmdBank, &QPushButton::clicked, this, &frmPayment::cmdBank_Click);
    // The signal also fires when code changes the index, so the -1 set by fnCleartext and the mode
    // set by fnShowPaymentmaster run cboPaymode_Click as a user's choice does.
    connect(cboPaymode, &QComboBox::currentIndexChanged, this, &frmPayment::cboPaymode_Click);
    connect(supplier_, &ui::LookupField::picked, this, &frmPayment::supplierPicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraHeader);
    layout->addWidget(fraBankDet);
    layout->addWidget(lblDetails);
    layout->addWidget(spDetails, 1);
    layout->addWidget(fraTotals);
    layout->addWidget(commands);
    resize(ui::twipsSize(12600, 8400, this));
}

// With no mode selected the current text is empty, so a cleared form counts as not being a cheque.
bool frmPayment::isCheque() const { return cboPaymode->currentText().toUpper() == QLatin1String("CHEQUE"); }

// The order counts: fnEnableCtls reads EntryMode, and fnCleartext empties the number box and the
// mode, so the next number and the choice of cash come after it.
void frmPayment::firstShown() {
    log(QStringLiteral("Form_Load"), [&] {
        Set_AdminRights();
        EntryMode = New;
        btnDelete->setEnabled(false);
        fnEnableCtls();
        fnCleartext();
        showNextNumber();
        cboPaymode->setEnabled(true);
        cboPaymode->setCurrentIndex(0);
        cboPaymode_Click();
        spDetails->resetRows(1);
        Record_Action(FormName, RightAccess, QString());
    });
}

// The number shown is a forecast. PaymentNo keeps it for paymentOnForm, and saveDocument puts the
// number the save returned into both the member and the box.
void frmPayment::showNextNumber() {
    PaymentNo = nextPaymentNo();
    txtPaymentno->setText(QString::number(PaymentNo));
}

// Starts a new payment over whatever is shown. Save is enabled again here because btnSearch_Click
// disables it for a payment it found, and the mode is set before fnEnableCtls so that the fields
// open.
void frmPayment::clearDocument() {
    log(QStringLiteral("btnNew_Click"), [&] {
        EntryMode = New;
        btnSave->setEnabled(true);
        fnEnableCtls();
        fnCleartext();
        showNextNumber();
        cboPaymode->setEnabled(true);
        cboPaymode->setCurrentIndex(0);
        cboPaymode_Click();
        cboPaymode->setFocus(Qt::OtherFocusReason);
    });
}

// Text boxes become read-only, so their contents can still be selected and copied, while the
// pickers, the grid and the search buttons are disabled. Unlocking does not open the bank fields
// of a cash payment: they lie in fraBankDet, which cboPaymode_Click keeps disabled, and a child of
// a disabled widget stays disabled.
void frmPayment::lockFields(bool locked) {
    for (QLineEdit* field : {txtPaymentno, txtSuppliername, txtBankname, txtAccountno, txtChequeno, txtBalanceamt,
                             txtPaidamt, txtNoofbills, txtRemarks})
        field->setReadOnly(locked);
    cboPaymode->setEnabled(!locked);
    for (QWidget* field : {static_cast<QWidget*>(dtpPaymentdt), static_cast<QWidget*>(dtpChequedt),
                           static_cast<QWidget*>(spDetails), static_cast<QWidget*>(supplier_->searchButton()),
                           static_cast<QWidget*>(cmdBank)})
        field->setEnabled(!locked);
}

// Call it after each change of EntryMode; the fields do not follow the mode by themselves.
void frmPayment::fnEnableCtls() { lockFields(EntryMode != New && EntryMode != Edit); }

// Leaves EntryMode and PaymentNo alone, which is why fnShowPaymentmaster can set PaymentNo before
// calling it.
void frmPayment::fnCleartext() {
    // Every value of an earlier payment goes, so that no button acts on it.
    supplier_->clear();
    for (QLineEdit* field : {txtPaymentno, txtBankname, txtAccountno, txtChequeno, txtBalanceamt, txtPaidamt,
                             txtNoofbills, txtRemarks})
        field->clear();
    txtBankname->setProperty("tag", QStringLiteral("0"));
    SupplierLedger = BankLedger = VoucherNo = 0;
    dtpPaymentdt->setDate(QDate::currentDate());
    dtpChequedt->setDate(QDate::currentDate());
    // Leaves no mode chosen. If one was, the change runs cboPaymode_Click, which clears the bank
    // and disables its frame. The caller has to choose a mode afterwards, or fnValidation stops
    // with "Select payment mode".
    cboPaymode->setCurrentIndex(-1);
    spDetails->resetRows(0);
    lbltotalosamt->setText(QStringLiteral("0"));
}

// Clears name, account, code and ledger as one, so that no code outlives the name it belongs to.
// The cheque number is not touched; cboPaymode_Click clears it for cash.
void frmPayment::clearBank() {
    txtBankname->clear();
    txtAccountno->clear();
    txtBankname->setProperty("tag", QStringLiteral("0"));
    BankLedger = 0;
}

// If several banks are marked as default, the one with the lowest code is taken; if none is, the
// bank fields are emptied. A bank row without a ledger gives BankLedger 0, which confirmSave
// replaces.
void frmPayment::putDefaultBank() {
    QSqlQuery row = dbConn().read(QStringLiteral("SELECT Bankname, Bankcode, Accountnumber, Ledgercode FROM Phma_Bank "
                                                 "WHERE IsDefault = 1 ORDER BY Bankcode"));
    if (!row.next()) {
        clearBank();
        return;
    }
    txtBankname->setText(textOf(row.value(0)));
    txtBankname->setProperty("tag", QString::number(row.value(1).toInt()));
    txtAccountno->setText(textOf(row.value(2)));
    BankLedger = row.value(3).toInt();
}

// Choosing cheque puts in the default bank over whatever bank is shown, so code that shows a
// stored bank must do it after this has run. Choosing cash drops the bank and the cheque number.
void frmPayment::cboPaymode_Click() {
    log(QStringLiteral("cboPaymode_Click"), [&] {
        if (!isCheque()) {
            clearBank();
            txtChequeno->clear();
            fraBankDet->setEnabled(false);
            return;
        }
        fraBankDet->setEnabled(true);
        putDefaultBank();
    });
}

void frmPayment::cmdSupplier_Click() { supplier_->runSearch(); }

// Empties the grid and the totals before looking at the ledger, so that a supplier refused for
// want of one does not leave the bills of the supplier before on the form.
void frmPayment::supplierPicked() {
    log(QStringLiteral("cmdSupplier_Click"), [&] {
        SupplierLedger = supplier_->row().value(2).toInt();
        spDetails->resetRows(0);
        fnCalculate();
        txtNoofbills->setText(QStringLiteral("0"));
        lbltotalosamt->setText(txtBalanceamt->text());
        // A payment to a supplier without an account could not be posted: say so now.
        if (SupplierLedger <= 0) {
            tell(QStringLiteral("The supplier has no ledger account, Please check"));
            return;
        }
        // Painting is held back while the rows are filled and summed, and must be switched on
        // again below or the grid would stay frozen.
        spDetails->setUpdatesEnabled(false);
        fnLoadPaymentDetails(supplier_->code());
        fnCalculate();
        spDetails->setUpdatesEnabled(true);
        // The outstanding amount is the sum of the Balance column, so it is copied only after
        // fnCalculate. Two bills with 1200.00 and 300.00 open show 1500.00 here and 2 as the
        // number of bills.
        lbltotalosamt->setText(txtBalanceamt->text());
        txtNoofbills->setText(QString::number(spDetails->rowCount()));
        if (!isCheque()) {
            fraBankDet->setEnabled(false);
            focusGrid();
        } else {
            fraBankDet->setEnabled(true);
            // Goes straight to the cheque number only when the bank has both a code and a name;
            // with either one lacking the user is sent to the bank name first.
            const bool banked = txtBankname->property("tag").toString().toInt() > 0 && !txtBankname->text().trimmed().isEmpty();
            moveTo(banked ? static_cast<QWidget*>(txtChequeno) : static_cast<QWidget*>(txtBankname));
        }
    });
}

// Fills one row from a bill. Without `withAmount` the Pay amount cell is left as resetRows made
// it, for bills just loaded; with it the amount stored in the payment is shown.
void frmPayment::putBill(int row, const PaymentBill& b, bool withAmount) {
    spDetails->setNumber(row, Col::BillNo, b.billNo);
    spDetails->setText(row, Col::Kind, b.kind);
    spDetails->setText(row, Col::InvoiceNo, b.invoiceNo);
    spDetails->setText(row, Col::InvoiceDate, b.invoiceDate.toString(DateFormat));
    spDetails->setMoney(row, Col::InvoiceAmount, b.netAmount);
    spDetails->setMoney(row, Col::Returned, b.returned);
    spDetails->setMoney(row, Col::Paid, b.paid);
    spDetails->setMoney(row, Col::Balance, b.balance());
    if (withAmount)
        spDetails->setMoney(row, Col::PayAmount, b.amount);
    spDetails->setNumber(row, Col::YearCode, b.yearCode);
}

// Leaves the grid with no rows when nothing is due, so the sums made afterwards come to zero. As
// an example of the change rule below, a bill of 1000.00 on which this payment paid 400.00 is
// offered with 1000.00 open, not 600.00, and the amount can be raised up to that.
void frmPayment::fnLoadPaymentDetails(qint32 supplierCode) {
    log(QStringLiteral("fnLoadPaymentDetails"), [&] {
        // A payment being changed leaves its own amounts out of what its bills were paid.
        const std::vector<PaymentBill> bills = openBills(supplierCode, EntryMode == Edit ? PaymentNo : 0);
        spDetails->resetRows(0);
        if (bills.empty()) {
            tell(QStringLiteral("No payment due for this supplier"));
            return;
        }
        spDetails->resetRows(static_cast<int>(bills.size()));
        for (int row = 0; row < static_cast<int>(bills.size()); ++row)
            putBill(row, bills[row], false);
    });
}

void frmPayment::fnCalculate() {
    txtBalanceamt->setText(spDetails->total(Col::Balance).toString());
    txtPaidamt->setText(spDetails->total(Col::PayAmount).toString());
}

// True means an amount is wrong, the reverse of fnValidation. It stops at the first row that pays
// more than its balance, so one message is shown however many rows are over: with 1500.00 open,
// 1500.00 passes and 1500.01 does not. Moving the focus is left to the caller.
bool frmPayment::fnNotValidamt() {
    for (int row = 0; row < spDetails->rowCount(); ++row)
        if (spDetails->money(row, Col::PayAmount) > spDetails->money(row, Col::Balance)) {
            tell(QStringLiteral("Amount paid should not be greater than the balance amount"));
            return true;
        }
    return false;
}

void frmPayment::focusGrid() {
    moveTo(spDetails);
    // An empty grid has no cell to go to, so only the grid itself gets the focus then.
    if (spDetails->rowCount() > 0)
        spDetails->moveTo(0, Col::PayAmount);
}

void frmPayment::amountsEntered() {
    fnCalculate();
    moveTo(txtRemarks);
}

// A search that returns no bank leaves the bank already shown in place. A bank picked replaces
// name, account, code and ledger together.
void frmPayment::cmdBank_Click() {
    log(QStringLiteral("cmdBank_Click"), [&] {
        const std::optional<PickedBank> bank = searchBank(txtBankname->text());
        if (!bank) {
            tell(QStringLiteral("Record not found"));
            return;
        }
        txtBankname->setText(bank->name);
        txtAccountno->setText(bank->accountNo);
        txtBankname->setProperty("tag", QString::number(bank->code));
        // A bank without a ledger of its own is credited to the one asked for at the save.
        BankLedger = bank->ledgerCode;
        moveTo(txtChequeno);
    });
}

// Collects what the save and the update write. Each grid row becomes a line, those with amount 0
// too, and a line carries only its bill's number, kind, invoice number, year and the amount; the
// invoice, paid and returned sums are not read back, so the balance of such a line says nothing.
SupplierPayment frmPayment::paymentOnForm() const {
    SupplierPayment p;
    // A new payment uses the number reserved by showNextNumber, whatever has been typed into the
    // box since; a payment being changed uses the number of the document shown.
    p.paymentNo = EntryMode == New ? PaymentNo : documentNo();
    p.paymentDate = dtpPaymentdt->date();
    p.supplierCode = supplier_->code();
    p.payMode = isCheque() ? PayMode::Cheque : PayMode::Cash;
    // For cash the bank code goes out as 0 and the cheque number empty, even if the hidden tag or
    // the box still held something.
    p.bankCode = p.isCheque() ? txtBankname->property("tag").toString().toInt() : 0;
    p.bankLedger = BankLedger;
    p.chequeNo = p.isCheque() ? txtChequeno->text().trimmed() : QString();
    p.chequeDate = dtpChequedt->date();
    // Text that is not a number counts as 0.
    p.billsListed = txtNoofbills->text().trimmed().toInt();
    p.remarks = txtRemarks->text();
    p.vchNo = VoucherNo;
    for (int row = 0; row < spDetails->rowCount(); ++row) {
        PaymentBill b;
        b.billNo = static_cast<qint32>(spDetails->number(row, Col::BillNo));
        b.kind = billKindOf(spDetails->text(row, Col::Kind));
        b.invoiceNo = spDetails->text(row, Col::InvoiceNo);
        b.yearCode = static_cast<qint16>(spDetails->number(row, Col::YearCode));
        b.amount = spDetails->money(row, Col::PayAmount);
        p.lines.push_back(b);
    }
    return p;
}

// Each failed check tells its message, puts the focus on the field concerned and returns with
// `passes` still false; only reaching the last line of the block lets the save go on.
bool frmPayment::fnValidation() {
    if (EntryMode == Delete)
        return true;
    bool passes = false;
    log(QStringLiteral("fnValidation"), [&] {
        // The check of the paid amount reads the text of txtPaidamt, so the totals are brought up
        // to date with the grid first.
        fnCalculate();
        if (cboPaymode->currentIndex() < 0) {
            tell(QStringLiteral("Select payment mode"));
            moveTo(cboPaymode);
            return;
        }
        if (!(Money::fromString(txtPaidamt->text()) > Money())) {
            tell(QStringLiteral("Paid amount should be greater than zero"));
            moveTo(spDetails);
            return;
        }
        // The save asks for the supplier and the bank again, holding their rows. The
        // supplier picked stands by its code, renamed at another counter since or not; a
        // name typed over it must be that supplier's.
        if (!supplier_->typedText().isEmpty() && !supplierNamed(supplier_->code(), txtSuppliername->text())) {
            tell(QStringLiteral("Invalid supplier"));
            moveTo(txtSuppliername);
            return;
        }
        // The bank is checked as a pair, the code in the tag against the name in the box, so a
        // name typed over a picked bank without a new search is caught when the two no longer
        // belong together.
        if (!isCheque()) {
            txtBankname->setProperty("tag", QStringLiteral("0"));
        } else if (!bankNamed(txtBankname->property("tag").toString().toInt(), txtBankname->text())) {
            tell(QStringLiteral("Invalid bank details"));
            moveTo(txtBankname);
            return;
        }
        if (fnNotValidamt()) {
            moveTo(spDetails);
            return;
        }
        if (isCheque()) {
            const std::pair<QLineEdit*, const char*> required[] = {{txtBankname, "Bank Name is Empty"},
                                                                   {txtChequeno, "Cheque No is Empty"},
                                                                   {txtAccountno, "Account No is Empty"}};
            // Checked in the order listed, and the first empty field ends the validation. A field
            // holding only blanks counts as empty.
            for (const auto& [field, message] : required)
                if (field->text().trimmed().isEmpty()) {
                    Messages::show(QString::fromLatin1(message), windowTitle(), Messages::Icon::Critical);
                    moveTo(field);
                    return;
                }
        }
        passes = true;
    });
    return passes;
}

// The question comes first, so a user who declines is not troubled with the bank ledger as well.
// BankLedger set here is what paymentOnForm puts into the record, so it has to be settled before
// that runs.
bool frmPayment::confirmSave() {
    if (EntryMode == New && !askToAdd())
        return false;
    // A cheque on a bank without a ledger of its own goes to the bank ledger of the
    // accounts, asked here (it may tell the user) and not while the save holds its locks.
    if (isCheque()) {
        const qint32 own = bankOwnLedger(txtBankname->property("tag").toString().toInt());
        BankLedger = own > 0 ? own : Get_BankLedger();
    }
    return true;
}

// Save_NewPayment writes the number and the voucher number into `p`, and they are copied to the
// form only after it returns. A refusal thrown from it skips these lines, so the form keeps its
// values and can be saved again.
masters::SaveResult frmPayment::saveDocument() {
    SupplierPayment p = paymentOnForm();
    return unlessRefused<db::SaveRefused>([&] {
        Save_NewPayment(p);
        PaymentNo = p.paymentNo;
        VoucherNo = p.vchNo;
        txtPaymentno->setText(QString::number(p.paymentNo));
        return SaveResult::saved(p.paymentNo);
    });
}

// The number handed in is not used: paymentOnForm takes it from the document shown. The answer of
// Update_Payment decides whether the result counts as saved.
masters::SaveResult frmPayment::updateDocument(qint32) {
    SupplierPayment p = paymentOnForm();
    return unlessRefused<db::SaveRefused>([&] { return SaveResult::savedIf(Update_Payment(p)); });
}

// Switches to Delete for the length of the call and locks the fields meanwhile. If the mode is
// still Delete afterwards, the earlier one comes back and the fields follow it; if clearDocument
// has run in between, the mode is New by then and stays so.
void frmPayment::btnDeleteClicked() {
    const QString before = EntryMode;
    EntryMode = Delete;
    fnEnableCtls();
    btnDelete_Click();
    // A refused right leaves the payment shown as it was.
    if (EntryMode == Delete) {
        EntryMode = before;
        fnEnableCtls();
    }
}

masters::SaveResult frmPayment::deleteDocument(qint32 number) {
    // A payment removed at another counter meanwhile is told as the receipt's is.
    if (!Delete_Payment(number))
        throw db::SaveRefused(QStringLiteral("Record not found"));
    return SaveResult::saved();
}

// Reads the payment and its supplier before touching the form. On false nothing on it has changed,
// so btnSearch_Click only needs to restore the mode.
bool frmPayment::fnShowPaymentmaster(qint32 paymentNo) {
    const std::optional<SupplierPayment> p = Load_Payment(paymentNo);
    if (!p)
        return false;
    QSqlQuery supplier = dbConn().read(
        QStringLiteral("SELECT Suppliername, Ledgercode FROM Phma_Supplier WHERE Suppliercode = ?"), {p->supplierCode});
    if (!supplier.next())
        return false;
    PaymentNo = paymentNo;
    fnCleartext();
    txtPaymentno->setText(QString::number(paymentNo));
    dtpPaymentdt->setDate(p->paymentDate);
    supplier_->setValue(p->supplierCode, textOf(supplier.value(0)));
    SupplierLedger = supplier.value(1).toInt();
    cboPaymode->setCurrentText(p->isCheque() ? Cheque : Cash);
    // Must run before the bank is filled in below: for a cheque it puts in the default bank, which
    // would otherwise replace the payment's own.
    cboPaymode_Click();
    if (p->bankCode > 0) {
        QSqlQuery bank = dbConn().read(
            QStringLiteral("SELECT Bankname, Accountnumber, Ledgercode FROM Phma_Bank WHERE Bankcode = ?"), {p->bankCode});
        fraBankDet->setEnabled(true);
        txtBankname->setProperty("tag", QString::number(p->bankCode));
        if (bank.next()) {
            txtBankname->setText(textOf(bank.value(0)));
            txtAccountno->setText(textOf(bank.value(1)));
            BankLedger = bank.value(2).toInt();
        }
        txtChequeno->setText(p->chequeNo);
        dtpChequedt->setDate(p->chequeDate);
    } else {
        fraBankDet->setEnabled(false);
    }
    txtNoofbills->setText(QString::number(p->billsListed));
    txtRemarks->setText(p->remarks);
    VoucherNo = p->vchNo;
    // The lines keep their kind, and their balance is what the bill had before this payment.
    spDetails->resetRows(static_cast<int>(p->lines.size()));
    for (int row = 0; row < static_cast<int>(p->lines.size()); ++row)
        putBill(row, p->lines[row], true);
    return true;
}

void frmPayment::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        const LoginContext& ctx = loginContext();
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        // Offers the active payments of the login's company and year. Paymentno has to stay the
        // first column, since Returnvalue(1) below is taken as the payment number.
        search.SearchQuery(
            QStringLiteral("SELECT m.Paymentno, m.Paymentdt, s.Suppliername, CASE WHEN m.Paymode = 2 THEN 'Cash' "
                           "ELSE 'Cheque' END AS Payment, m.TotalAmount, m.Chequeno, m.Chequedt, m.Noofbillset FROM "
                           "Phtr_Paymentmaster m JOIN Phma_Supplier s ON s.Suppliercode = m.Suppliercode WHERE "
                           "m.Activeflag = 1 AND m.Companycode = ? AND m.Yearcode = ?"),
            {ctx.CompanyCode, ctx.YearCode});
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(1);
        search.DefaultSortColNo(1);
        search.LoadCriteria(QStringLiteral(" Paymentno, Suppliername,TotalAmount, Chequeno "));
        search.SearchTitle(QStringLiteral("Payment Search Wizard"));
        search.Execute();
        if (!search.Returnstatus())
            return;
        const qint32 paymentNo = search.Returnvalue(1).trimmed().toInt();
        const QString before = EntryMode;
        // Set before the payment is shown and put back if it cannot be, so a failed search does
        // not turn a new payment into a change.
        EntryMode = Edit;
        if (!fnShowPaymentmaster(paymentNo)) {
            EntryMode = before;
            tell(QStringLiteral("Record not found"));
            return;
        }
        showDocument(paymentNo);
        btnSave->setEnabled(false);  // F10 still saves
        // Opens the fields for the mode Edit. The totals are worked out next because
        // fnShowPaymentmaster cleared them and filled only the rows.
        fnEnableCtls();
        fnCalculate();
        moveTo(cboPaymode);
    });
}

runtime::ReportRun frmPayment::reportRun() const { return paymentReportRun(txtPaymentno->text()); }

// Takes the base form's request and replaces only the number, with the one in the box.
runtime::TextPrintRequest frmPayment::textPrint() const {
    runtime::TextPrintRequest request = DocumentForm::textPrint();
    request.documentNo = txtPaymentno->text().trimmed();
    return request;
}

// Returns true for a key dealt with here, which then goes no further; the rest is passed to
// DocumentForm. The order of the tests matters, as each later one relies on the keys already
// sorted out above it.
bool frmPayment::previewKey(QKeyEvent* event) {
    const int key = event->key();
    // Qt marks keypad keys with a modifier of their own. It is masked out, or Enter on the keypad
    // would count as a key with a modifier and miss the moves below.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    QWidget* focus = focusWidget();
    // An apostrophe typed anywhere is a backquote.
    if (event->text() == QLatin1String("'")) {
        if (auto* field = qobject_cast<QLineEdit*>(focus); field && !field->isReadOnly())
            field->insert(QStringLiteral("`"));
        return true;
    }
    if (mods != Qt::NoModifier)
        return DocumentForm::previewKey(event);
    switch (key) {
    case Qt::Key_F11:
    case Qt::Key_F12:
        return true;  // no preview or print key here
    case Qt::Key_F7:
        btnSearch_Click();
        return true;
    case Qt::Key_F10:
        if (btnSave->isEnabled())
            return DocumentForm::previewKey(event);
        // Saves also while the button is disabled (a payment picked in the search), the
        // field left first so that its value counts.
        if (focus)
            focus->clearFocus();
        btnSave_Click();
        return true;
    default:
        break;
    }
    // From here on only Enter and F2 are left.
    if (!isEnter(key) && key != Qt::Key_F2)
        return DocumentForm::previewKey(event);
    // F2 always opens the bank search; Enter does so only while the name is empty and otherwise
    // moves on, so a bank already filled in can be passed with Enter.
    if (focus == txtBankname) {
        if (key == Qt::Key_F2 || txtBankname->text().trimmed().isEmpty())
            cmdBank_Click();
        else
            moveToNextField();
        return true;
    }
    if (key == Qt::Key_F2)
        return DocumentForm::previewKey(event);
    if (focus == cboPaymode) {
        txtSuppliername->setEnabled(true);
        moveToNextField();
        return true;
    }
    if (focus == txtChequeno) {
        moveTo(dtpChequedt);
        return true;
    }
    // The focus may lie on a part inside the date field, so its children count as well. Enter here
    // ends the bank details and goes to the first bill's amount.
    if (focus == dtpChequedt || dtpChequedt->isAncestorOf(focus)) {
        focusGrid();
        return true;
    }
    return DocumentForm::previewKey(event);
}

// Registers the query before the form, so that it is in place by the time the window can be opened
// by its name.
void registerPaymentForm() {
    registerPaymentQuery();
    ui::FormRegistry::add(frmPayment::FormName, [](QWidget* parent) { return new frmPayment(parent); });
}

}  // namespace tervian::pharma
