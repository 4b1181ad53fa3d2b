/*
 * Takes money against a sales bill: the bill is found by search, its outstanding balance is
 * offered as the pay amount, and the receipt is then saved, shown again, changed, deleted or
 * printed. EntryMode decides which fields are open and what the entry checks ask for. The grid
 * holds the bill lines; fnCalculate derives the total boxes from it, and receiptOnForm turns grid
 * and fields into the record that is written. The bank code, the receipt's year and the bill
 * serials have no field of their own and travel in members beside the widgets. Showing a stored
 * receipt depends on order, because the pay mode handler fills in the default bank and the stored
 * one must be put in after it.
 */
#include "programs/pharmacy/accounts/frmReceipt.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/EntryGrid.h"
#include "kit/forms/LookupField.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "programs/pharmacy/accounts/BankSearch.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/KeyScheme.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "programs/pharmacy/accounts/ReceiptPrint.h"
#include "programs/pharmacy/returns/frmSearchSR.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Rights.h"
#include "shared/masters/EntryFields.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;
using ui::Messages;

namespace {

// EntryMode is compared with these texts. It can also be empty, and then cboPaymode_Click keeps
// the bank details closed and fnValidation resets the form instead of checking it.
const QString New = QStringLiteral("New");
const QString Edit = QStringLiteral("Edit");
const QString Delete = QStringLiteral("Delete");
// Used for the date pickers and for the bill dates written as text in the grid, so both read
// alike.
const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A limit of 0 leaves Qt's own maximum length in place. A locked box also refuses the focus, so
// Tab passes over it.
QLineEdit* box(QWidget* parent, const char* name, int limit = 0, bool locked = false) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    if (limit > 0)
        field->setMaxLength(limit);
    if (locked) {
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
    }
    return field;
}

QDateEdit* datePicker(QWidget* parent, const char* name) {
    auto* picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(DateFormat);
    picker->setCalendarPopup(true);
    return picker;
}

// A total box read leniently: text that is no amount counts as 0.
Money amountOf(const QLineEdit* field) {
    bool ok = false;
    const Money amount = Money::fromString(field->text().trimmed(), &ok);
    return ok ? amount : Money();
}

// Enabling comes first because Qt gives no focus to a disabled widget. A field inside a disabled
// group stays disabled all the same, so the bank fields can be reached only while fraBankDet is
// open.
void moveTo(QWidget* field) {
    field->setEnabled(true);
    field->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// Builds the groups, the grid and the command row, and connects the signals. It loads no receipt;
// firstShown brings the form into its first usable state.
frmReceipt::frmReceipt(QWidget* parent)
    : PharmaDocumentForm(pharmacyMessages({.windowName = FormName,
                    .caption = Caption,
                    .printCode = ReceiptPrintCode,
                    .documentKind = QStringLiteral("PHARMA RECEIPT"),
                    .msgPrintQuestion = QStringLiteral("Do You Want To Print"),
                    .actionCarriesNumber = false}),
                   parent) {
    setWindowTitle(Caption);
    setCloseQuestion(QStringLiteral("Do you want to exit"));

    auto* fraReceipt = ui::groupBox(this, QStringLiteral("fraReceipt"), QString());
    txtReceiptno = box(fraReceipt, "txtReceiptno", 9, true);
    dtpReceiptdt = datePicker(fraReceipt, "dtpReceiptdt");
    cboPaymode = new QComboBox(fraReceipt);
    cboPaymode->setObjectName(QStringLiteral("cboPaymode"));
    cboPaymode->addItems({CashMode, ChequeMode});
    // Holds the bill number, not a name. Nine digits at most keep it within a qint32. The text is
    // only shown: the bill that counts is the one the search puts in glngBillno and BillYearCode.
    txtCustomername = box(fraReceipt, "txtCustomername", 9);
    txtCustomername->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtCustomername));
    cmdCustomer = ui::commandButton(fraReceipt, QStringLiteral("cmdCustomer"), QStringLiteral("..."),
                                    QStringLiteral("Click Here To Search Bill Number"));
    txtPatientName = box(fraReceipt, "txtPatientName", 100, true);
    ui::FieldRows head(*fraReceipt, 2);
    head.add(QStringLiteral("Receipt No"), txtReceiptno);
    head.add(QStringLiteral("Receipt Date"), dtpReceiptdt);
    head.add(QStringLiteral("Mode of Pay"), cboPaymode);
    head.add(QStringLiteral("Bill No"), ui::sideBySide({txtCustomername, cmdCustomer}));
    head.add(QStringLiteral("PatientName"), txtPatientName, 2);

    lblDetails = new QLabel(this);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    // 60 twips are 1/24 inch (1440 to the inch), so the label is no more than a thin strip above
    // the grid.
    lblDetails->setFixedHeight(ui::twipsToPixels(60, this));
    // The order of these entries must match the column constants used with text, money and moveTo.
    // Only Pay Amount can be typed in. The amounts taken from the bill allow negative values, and
    // the two whole-number maxima are the largest qint32 and qint16, the types receiptOnForm reads
    // those columns into.
    spDetails = new ui::EntryGrid(
        this, QStringLiteral("spDetails"),
        {
            {.header = QString(), .widthTwips = 0, .locked = true},
            {.header = QStringLiteral("Bill No"), .kind = ui::CellKind::Number, .widthTwips = 1100, .decimals = 0,
             .maximum = 2147483647, .locked = true},
            {.header = QStringLiteral("Bill Date"), .widthTwips = 1300, .locked = true},
            {.header = QStringLiteral("Bill Amount"), .kind = ui::CellKind::Number, .widthTwips = 1500,
             .minimum = -99999999.99, .locked = true},
            {.header = QStringLiteral("Recived Amt "), .kind = ui::CellKind::Number, .widthTwips = 1500,
             .minimum = -99999999.99, .locked = true},
            {.header = QStringLiteral("Balance Amt"), .kind = ui::CellKind::Number, .widthTwips = 1500,
             .minimum = -99999999.99, .locked = true},
            {.header = QStringLiteral("Pay Amount"), .kind = ui::CellKind::Number, .widthTwips = 1500},
            {.header = QStringLiteral("RefyearCode"), .kind = ui::CellKind::Number, .widthTwips = 1100, .decimals = 0,
             .maximum = 32767, .locked = true},
        },
        1);
    // The rule runs when Enter is pressed in a pay amount; its result says whether the focus has
    // already been placed.
    spDetails->setEnterRule(PayAmount, [this](int row) { return payAmountEntered(row); });
    connect(spDetails, &ui::EntryGrid::cellEdited, this, [this] { fnCalculate(); });
    connect(spDetails, &ui::EntryGrid::left, this, [this] { focusRemarks(); });

    auto* fraTotals = ui::groupBox(this, QStringLiteral("fraTotals"), QString());
    txtBalanceamt = box(fraTotals, "txtBalanceamt", 0, true);
    txtPaidamt = box(fraTotals, "txtPaidamt", 0, true);
    for (QLineEdit* total : {txtBalanceamt, txtPaidamt})
        total->setAlignment(Qt::AlignRight);
    txtNoofbills = box(fraTotals, "txtNoofbills", 0, true);
    txtRemarks = box(fraTotals, "txtRemarks", 250);
    ui::FieldRows totals(*fraTotals, 2);
    totals.add(QStringLiteral("Total Amount "), ui::sideBySide({txtBalanceamt, txtPaidamt}, -1));
    totals.add(QStringLiteral("No. of Bills  "), txtNoofbills);
    totals.add(QStringLiteral("Remarks "), txtRemarks, 2);

    fraBankDet = ui::groupBox(this, QStringLiteral("fraBankDet"), QStringLiteral("Bank Details"));
    txtBankname = box(fraBankDet, "txtBankname", 50);
    cmdBank = ui::commandButton(fraBankDet, QStringLiteral("cmdBank"), QStringLiteral("..."),
                                QStringLiteral("Click Here To Search Bank Name"));
    txtAccountno = box(fraBankDet, "txtAccountno", 100, true);
    txtChequeno = box(fraBankDet, "txtChequeno", 20);
    ui::limitToColumns(QStringLiteral("Phtr_ReceiptMaster"), {{txtChequeno, "Chequeno"}, {txtRemarks, "Remarks"}});
    // The bank is stored by its code, the customer by the bill's.
    ui::markNotStored({txtBankname, txtCustomername});
    // Digits only, but the number is kept as text, so a cheque number such as 000123 keeps its
    // leading zeros.
    txtChequeno->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtChequeno));
    lblChqdt = new QLabel(fraBankDet);
    lblChqdt->setObjectName(QStringLiteral("lblChqdt"));
    dtpChequedt = datePicker(fraBankDet, "dtpChequedt");
    ui::FieldRows bank(*fraBankDet, 2);
    bank.add(QStringLiteral("Bank Name"), ui::sideBySide({txtBankname, cmdBank}));
    bank.add(QStringLiteral("Account No"), txtAccountno);
    bank.add(QStringLiteral("Cheque No"), txtChequeno);
    bank.add(QStringLiteral("Cheque Date"), ui::sideBySide({lblChqdt, dtpChequedt}, 1));

    QFrame* commands = buildCommandRow();
    btnDelete->setToolTip(QStringLiteral("Click here To Delete The Selected Receipt"));
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The Receipt Details"));
    // Delete runs in the mode "Delete", so that the entry checks of a save are not made.
    disconnect(btnDelete, &QPushButton::clicked, nullptr, nullptr);
    // Connected after the disconnect above, so that btnDeleteClicked is the one slot a click
    // reaches; it calls btnDelete_Click itself once the mode is set.
    connect(btnDelete, &QPushButton::clicked, this, &frmReceipt::btnDeleteClicked);
    connect(btnSearch, &QPushButton::clicked, this, &frmReceipt::btnSearch_Click);
    connect(cmdCustomer, &QPushButton::clicked, this, &frmReceipt::cmdCustomer_Click);
    connect(cmdBank, &QPushButton::clicked, this, &frmReceipt::cmdBank_Click);
    // This signal also fires when code changes the index. Code that sets the mode therefore blocks
    // it and calls cboPaymode_Click itself.
    connect(cboPaymode, &QComboBox::currentIndexChanged, this, [this] { cboPaymode_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraReceipt);
    layout->addWidget(lblDetails);
    layout->addWidget(spDetails, 1);
    layout->addWidget(fraTotals);
    layout->addWidget(fraBankDet);
    layout->addWidget(commands);
    StatusBar1 = ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10});
    layout->addWidget(StatusBar1);
    resize(ui::twipsSize(11500, 8200, this));
}

void frmReceipt::firstShown() {
    log(QStringLiteral("Form_Load"), [&] {
        Set_AdminRights();
        btnNew_Click();
        Record_Action(FormName, RightAccess, QString());
    });
}

// Any text other than the cheque mode counts as cash, including an empty one when nothing is
// selected.
bool frmReceipt::isCheque() const {
    return cboPaymode->currentText().trimmed().compare(ChequeMode, Qt::CaseInsensitive) == 0;
}

// Clears what the user sees, plus the bank code. The pay mode, the picked bill and the receipt's
// year are left for clearDocument to reset.
void frmReceipt::fnCleartext() {
    txtReceiptno->clear();
    dtpReceiptdt->setDate(QDate::currentDate());
    txtCustomername->clear();
    txtPatientName->clear();
    // One empty row stays, so the grid still has a line for the cursor.
    spDetails->resetRows(1);
    txtBalanceamt->clear();
    txtPaidamt->clear();
    txtNoofbills->clear();
    txtRemarks->clear();
    txtBankname->clear();
    txtAccountno->clear();
    txtChequeno->clear();
    dtpChequedt->setDate(QDate::currentDate());
    bankCode_ = 0;
}

// Opens the fields for the mode: locked while a receipt is being deleted.
void frmReceipt::fnEnableCtls() {
    const bool open = EntryMode != Delete;
    for (QLineEdit* field : {txtCustomername, txtRemarks, txtBankname, txtChequeno})
        field->setReadOnly(!open);
    // cmdBank and dtpChequedt sit inside fraBankDet, so enabling them here has an effect only
    // while that group is enabled too.
    for (QWidget* control : std::initializer_list<QWidget*>{dtpReceiptdt, dtpChequedt, spDetails, cmdCustomer, cmdBank,
                                                           cboPaymode})
        control->setEnabled(open);
    // The bank details need both an open form and the cheque mode; for a cash receipt the group
    // stays grey.
    fraBankDet->setEnabled(open && isCheque());
}

void frmReceipt::fnDisableCtls() {
    for (QLineEdit* field : {txtCustomername, txtRemarks, txtBankname, txtChequeno})
        field->setReadOnly(true);
    for (QWidget* control : std::initializer_list<QWidget*>{dtpReceiptdt, dtpChequedt, spDetails, cmdCustomer, cmdBank,
                                                           cboPaymode, fraBankDet})
        control->setEnabled(false);
}

// Brings the form to an empty new receipt. The mode becomes New before the fields are opened and
// before cboPaymode_Click runs, as both read it.
void frmReceipt::clearDocument() {
    log(QStringLiteral("btnNew_Click"), [&] {
        EntryMode.clear();
        fnCleartext();
        fnDisableCtls();
        EntryMode = New;
        fnEnableCtls();
        // Forgets the bill picked for the previous receipt; 0 is what fnLoadReceiptDetails takes
        // as no bill.
        glngBillno = 0;
        BillYearCode = 0;
        receiptYear_ = loginContext().YearCode;
        // A number for display: saveDocument replaces it with the one the save returns.
        txtReceiptno->setText(QString::number(nextReceiptNo()));
        btnSave->setEnabled(true);
        cboPaymode->setEnabled(true);
        // With the signal blocked, the handler runs exactly once, through the call below. That
        // call is needed because setting index 0 when it is already 0 sends no signal at all.
        const QSignalBlocker quiet(cboPaymode);
        cboPaymode->setCurrentIndex(0);
        cboPaymode_Click();
        txtCustomername->setFocus(Qt::OtherFocusReason);
    });
}

// Fits the bank details to the pay mode. Turning to cheque puts in the default bank, replacing any
// bank shown, so a caller with a bank of its own must set it after this call.
void frmReceipt::cboPaymode_Click() {
    log(QStringLiteral("cboPaymode_Click"), [&] {
        if (!isCheque()) {
            // The bank code stays until the checks before saving clear it.
            txtBankname->clear();
            txtChequeno->clear();
            fraBankDet->setEnabled(false);
            return;
        }
        // Only the modes New and Edit open the bank details; during a delete or with no mode they
        // stay closed.
        fraBankDet->setEnabled(EntryMode != Delete && !EntryMode.isEmpty());
        // If several banks are marked as default, the one with the lowest code is taken.
        QSqlQuery row = dbConn().read(QStringLiteral("SELECT Bankname, Bankcode, Accountnumber FROM Phma_Bank WHERE "
                                                     "IsDefault = 1 ORDER BY Bankcode"));
        // Without a default bank the code becomes 0 along with the fields, so no earlier bank's
        // code stays behind an empty name.
        if (!row.next()) {
            txtBankname->clear();
            bankCode_ = 0;
            txtAccountno->clear();
            return;
        }
        txtBankname->setText(textOf(row.value(0)));
        bankCode_ = row.value(1).toInt();
        txtAccountno->setText(textOf(row.value(2)));
    });
}

void frmReceipt::cmdCustomer_Click() {
    log(QStringLiteral("cmdCustomer_Click"), [&] {
        if (EntryMode != New && EntryMode != Edit)
            return;
        frmSearchSR search(frmSearchSR::ReceiptCaller);
        ui::Modal::exec(search);
        // A search closed without a choice leaves the form and the current bill untouched.
        if (!search.picked())
            return;
        // Number and year go together, as a bill is loaded by the pair; both must be set before
        // fnLoadReceiptDetails reads them.
        glngBillno = search.billNo();
        BillYearCode = search.yearCode();
        txtCustomername->setText(QString::number(glngBillno));
        fnLoadReceiptDetails();
    });
}

// Writes one bill into an existing row, so the caller makes the row first. The pay amount is
// passed separately because a new receipt offers the balance while a stored one shows what it
// took.
void frmReceipt::putBill(int row, const ReceiptBill& bill, Money payAmount) {
    spDetails->setText(row, BillNo, QString::number(bill.salesCode));
    spDetails->setText(row, BillDate, bill.billDate.date().toString(DateFormat));
    spDetails->setMoney(row, BillAmount, bill.netAmt);
    spDetails->setMoney(row, Received, bill.received);
    spDetails->setMoney(row, Balance, bill.balance);
    spDetails->setMoney(row, PayAmount, payAmount);
    spDetails->setText(row, RefYearCode, QString::number(bill.yearCode));
    spDetails->setRowColour(row, Qt::white);
    // The serial has no column. It is kept under bill and year, showing the bill again overwrites
    // it, and receiptOnForm looks it up for the line that is saved.
    shownSerials_[{bill.salesCode, bill.yearCode}] = bill.billSerial;
}

void frmReceipt::fnLoadReceiptDetails() {
    log(QStringLiteral("fnLoadReceiptDetails"), [&] {
        // A search closed on an empty list leaves no bill: the grid holds none either, so
        // what is saved is always the bill shown.
        if (glngBillno <= 0) {
            spDetails->resetRows(1);
            txtPatientName->clear();
            txtCustomername->clear();
            fnCalculate();
            return;
        }
        // When the bill can't be loaded, the grid keeps what it showed.
        const std::optional<ReceiptBill> bill = Load_ReceiptBill(glngBillno, BillYearCode);
        if (!bill)
            return;
        // The picked bill replaces all lines in the grid, also while a stored receipt is being
        // edited.
        spDetails->resetRows(1);
        // The whole balance is offered, but never less than zero: a balance of 250.00 offers
        // 250.00, one of -30.00 offers 0.
        putBill(0, *bill, bill->balance > Money() ? bill->balance : Money());
        txtPatientName->setText(bill->patientName);
        txtCustomername->setText(QString::number(bill->salesCode));
        fnCalculate();
        // A cheque still needs its bank, so the cursor goes there first; for cash the amount is
        // the next thing to settle.
        if (isCheque())
            moveTo(txtBankname);
        else
            spDetails->moveTo(0, PayAmount);
    });
}

// The totals of the bills' lines only: an amount typed on a row without a bill is not
// saved, so it is not counted either.
void frmReceipt::fnCalculate() {
    // Balances of 500 and 200 with pay amounts of 300 and 200 give totals of 700 and 500 and a
    // count of 2. With no bill in the grid the amounts read as zero and the count is left blank.
    Money balance, paid;
    int bills = 0;
    for (int row = 0; row < spDetails->rowCount(); ++row) {
        if (spDetails->text(row, BillNo).trimmed().isEmpty())
            continue;
        balance += spDetails->money(row, Balance);
        paid += spDetails->money(row, PayAmount);
        ++bills;
    }
    txtBalanceamt->setText(balance.toString());
    txtPaidamt->setText(paid.toString());
    txtNoofbills->setText(bills > 0 ? QString::number(bills) : QString());
}

// True means the amounts fail. The user is told once, at the first bill whose pay amount is too
// high, and the remaining rows are not looked at. Paying the exact balance passes: 300.00 against
// 300.00 is accepted, 300.01 is not.
bool frmReceipt::fnNotValidamt() {
    for (int row = 0; row < spDetails->rowCount(); ++row) {
        if (spDetails->text(row, BillNo).trimmed().isEmpty())
            continue;
        if (spDetails->money(row, PayAmount) > spDetails->money(row, Balance)) {
            Messages::show(OverBalance, loginContext().MsgTitle, Messages::Icon::Information);
            return true;
        }
    }
    return false;
}

void frmReceipt::focusRemarks() {
    fnCalculate();
    moveTo(txtRemarks);
}

// Returns true when the focus has been placed here: in the remarks after the last row, or back in
// the pay amount of an earlier row when the check failed. Otherwise it returns false and leaves
// the next step to the grid. The check covers all rows, not just the one entered.
bool frmReceipt::payAmountEntered(int row) {
    const bool failed = fnNotValidamt();
    if (failed)
        spDetails->moveTo(row, PayAmount);
    // focusRemarks recalculates the totals itself, so this branch needs no call of fnCalculate.
    if (row == spDetails->rowCount() - 1) {
        focusRemarks();
        return true;
    }
    fnCalculate();
    return failed;
}

bool frmReceipt::fnValidation() {
    // A delete changes no entries, so nothing in the fields may hold it up.
    if (EntryMode == Delete)
        return true;
    // With no mode set there is no entry to judge; the form is reset and the save refused.
    if (EntryMode != New && EntryMode != Edit) {
        btnNew_Click();
        return false;
    }
    // Starts as false, so each early return below refuses the save.
    bool passes = false;
    log(QStringLiteral("fnValidation"), [&] {
        // The check on the paid total reads its text box, which must first agree with the grid.
        fnCalculate();
        const QString& title = loginContext().MsgTitle;
        if (cboPaymode->currentIndex() < 0) {
            Messages::show(QStringLiteral("Select payment mode"), title, Messages::Icon::Information);
            moveTo(cboPaymode);
            return;
        }
        // The total must be above zero; a receipt of 0.00 is refused.
        if (amountOf(txtPaidamt) <= Money()) {
            Messages::show(NothingReceived, title, Messages::Icon::Information);
            moveTo(spDetails);
            return;
        }
        if (!isCheque()) {
            // cboPaymode_Click leaves the code in place for cash. It is dropped here so that
            // confirmSave asks for the cash ledger without a bank.
            bankCode_ = 0;
        } else {
            // The save asks for the bank again, holding its row.
            if (!bankNamed(bankCode_, txtBankname->text())) {
                Messages::show(InvalidBank, title, Messages::Icon::Information);
                moveTo(txtBankname);
                return;
            }
        }
        // The result is held until the end, so a wrong amount doesn't keep the cheque fields from
        // being checked. If one of those is empty, its message and focus come last.
        const bool amountsPass = !fnNotValidamt();
        if (!amountsPass)
            spDetails->setFocus(Qt::OtherFocusReason);
        if (isCheque()) {
            if (txtBankname->text().trimmed().isEmpty()) {
                Messages::show(QStringLiteral("Bank Name is Empty"), Caption, Messages::Icon::Critical);
                moveTo(txtBankname);
                return;
            }
            if (txtChequeno->text().trimmed().isEmpty()) {
                Messages::show(QStringLiteral("Cheque No is Empty"), Caption, Messages::Icon::Critical);
                moveTo(txtChequeno);
                return;
            }
        }
        passes = amountsPass;
    });
    return passes;
}

// The question about adding is put for new receipts only; a change passes straight on to the bank
// check.
bool frmReceipt::confirmSave() {
    if (adding() && !askToAdd())
        return false;
    // Asked here, before the save's locks: a bank without its account may tell the user.
    bool noBankLedger = false;
    // Only the flag matters here; the ledger returned is not used. A missing bank ledger is told
    // to the user but doesn't stop the save.
    receiptDebitLedger(cboPaymode->currentText(), bankCode_, &noBankLedger);
    if (noBankLedger)
        runtime::tellNoBankLedger();
    return true;
}

// Reads the form without changing it. For a stored receipt, number and year come from what was
// loaded, not from the boxes; in the other modes the number is the one shown and the year is 0.
PharmaReceipt frmReceipt::receiptOnForm() const {
    PharmaReceipt r;
    r.receiptNo = EntryMode == Edit ? documentNo() : txtReceiptno->text().trimmed().toInt();
    r.yearCode = EntryMode == Edit ? receiptYear_ : 0;
    r.receiptDate = dtpReceiptdt->date();
    r.payMode = isCheque() ? ChequeMode : CashMode;
    // Bank and cheque number are emptied for cash, whatever the fields still hold. The cheque date
    // is passed on in both modes.
    r.bankCode = isCheque() ? bankCode_ : 0;
    r.chequeNo = isCheque() ? txtChequeno->text().trimmed() : QString();
    r.chequeDate = dtpChequedt->date();
    r.remarks = txtRemarks->text();
    for (int row = 0; row < spDetails->rowCount(); ++row) {
        // toInt gives 0 for a blank cell, so rows without a bill are left out below.
        const qint32 bill = spDetails->text(row, BillNo).trimmed().toInt();
        const auto year = static_cast<qint16>(spDetails->text(row, RefYearCode).trimmed().toInt());
        if (bill > 0) {
            // A bill with no serial on record is sent with 0. find is used because operator[]
            // would add an entry, which a const method can't do.
            const auto shown = shownSerials_.find({bill, year});
            r.lines.push_back(
                {bill, year, spDetails->money(row, PayAmount), shown == shownSerials_.end() ? 0 : shown->second});
        }
    }
    return r;
}

masters::SaveResult frmReceipt::saveDocument() {
    PharmaReceipt r = receiptOnForm();
    return unlessRefused<db::SaveRefused>([&] {
        const qint32 number = Save_NewReceipt(r);
        // Shows the number the receipt was really saved under, which need not be the one proposed
        // by clearDocument.
        txtReceiptno->setText(QString::number(number));
        return SaveResult::saved(number);
    });
}

// The number passed in is not needed: receiptOnForm takes it from documentNo() in the mode Edit.
masters::SaveResult frmReceipt::updateDocument(qint32) {
    PharmaReceipt r = receiptOnForm();
    return unlessRefused<db::SaveRefused>([&] { return SaveResult::savedIf(Update_Receipt(r)); });
}

void frmReceipt::btnDeleteClicked() {
    // Set before btnDelete_Click, since fnValidation lets everything pass in this mode and
    // fnEnableCtls locks the fields while the user is asked.
    EntryMode = Delete;
    fnEnableCtls();
    btnDelete_Click();
    // A refused right leaves the receipt shown as it was; every answer resets the form.
    if (EntryMode == Delete) {
        EntryMode = Edit;
        fnEnableCtls();
    }
}

// The receipt is identified by number and by receiptYear_, the year it was loaded with.
masters::SaveResult frmReceipt::deleteDocument(qint32 number) {
    // A refusal the records find under their locks (the stay's final bill, what a return
    // paid back on a bill) is told as a save's, and the receipt stays shown.
    bool found = true;
    const SaveResult result = unlessRefused<db::SaveRefused>([&] {
        found = Delete_Receipt(number, receiptYear_);
        return SaveResult::saved();
    });
    // found starts as true and changes only if Delete_Receipt returns, so a refusal is not also
    // reported as a missing record. This throw lies outside unlessRefused and so leaves the method
    // as an exception.
    if (!found)
        throw db::SaveRefused(QStringLiteral("Record not found"));
    return result;
}

void frmReceipt::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        // Lists active receipts of the login's year and company. fnShowReceiptmaster loads by that
        // same year, so the number alone is enough to pass on.
        search.SearchQuery(QStringLiteral("SELECT Receiptno, Receiptdt, Paymode, TotalAmount, Chequeno, Chequedt FROM "
                                          "Phtr_ReceiptMaster WHERE Activeflag = 1 AND Yearcode = ? AND Companycode = ?"),
                           {loginContext().YearCode, loginContext().CompanyCode});
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(1);
        search.DefaultSortColNo(1);
        search.LoadCriteria(QStringLiteral(" Receiptno, paymode, TotalAmount, Chequeno"));
        search.SearchTitle(QStringLiteral("Receipt Search Wizard"));
        search.Execute();
        if (!search.Returnstatus())
            return;
        // Return values count from 1 in the order of the SELECT, so 1 is Receiptno; moving the
        // columns means changing this index.
        fnShowReceiptmaster(search.Returnvalue(1).trimmed().toInt());
    });
}

// Puts a stored receipt on the form for editing. Nothing is touched until the record has been
// loaded, so a number that isn't found leaves the current entry as it is.
void frmReceipt::fnShowReceiptmaster(qint32 receiptNo) {
    log(QStringLiteral("fnShowReceiptmaster"), [&] {
        const std::optional<PharmaReceipt> r = Load_Receipt(receiptNo, loginContext().YearCode);
        if (!r)
            return;
        // Must come before cboPaymode_Click, which opens the bank details only in the mode New or
        // Edit.
        EntryMode = Edit;
        receiptYear_ = r->yearCode;
        showDocument(receiptNo);
        btnSave->setEnabled(false);  // F10 still updates
        txtReceiptno->setText(QString::number(receiptNo));
        dtpReceiptdt->setDate(r->receiptDate);
        {
            // Keeps the index change from running the handler, so the call below is its one run
            // whether or not the index really changes. Index 1 is the cheque mode, by the order of
            // addItems.
            const QSignalBlocker quiet(cboPaymode);
            cboPaymode->setCurrentIndex(r->isCheque() ? 1 : 0);
        }
        // Has to precede the stored values: for a cheque it fills in the default bank, for cash it
        // empties the cheque number.
        cboPaymode_Click();
        fnEnableCtls();
        // The stored bank, with its own account number.
        bankCode_ = r->bankCode;
        if (r->isCheque()) {
            txtBankname->setText(r->bankName);
            // The account number is read from the bank's own row, so it shows the number as it
            // stands there now.
            txtAccountno->setText(textOf(
                dbConn().readValue(QStringLiteral("SELECT Accountnumber FROM Phma_Bank WHERE Bankcode = ?"), {r->bankCode})));
        }
        txtChequeno->setText(r->chequeNo);
        dtpChequedt->setDate(r->chequeDate);
        txtRemarks->setText(r->remarks);
        fnShowReceiptDetail(*r);
        fnCalculate();
    });
}

// Rebuilds the grid from the receipt's lines. Say a bill of 1000 has 700 received, 200 of it
// through this receipt, and a balance of 300. The row then shows 500 received, a balance of 500
// and a pay amount of 200, which can be raised up to 500.
void frmReceipt::fnShowReceiptDetail(const PharmaReceipt& r) {
    if (r.lines.empty())
        return;
    // What this receipt took of each bill: shown back on the bill, so that the line reads
    // as the bill stood before it and an unchanged receipt passes the amount check.
    std::map<std::pair<qint32, qint16>, Money> own;
    // Summed by bill and year, so if two lines name the same bill, each of their rows gets back
    // the amount of both.
    for (const ReceiptLine& line : r.lines)
        own[{line.salesCode, line.salesYearCode}] += line.amountReceived;
    // Starts with no rows at all, because the loop inserts one for each line.
    spDetails->resetRows(0);
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        const ReceiptLine& line = r.lines[i];
        const int row = int(i);
        spDetails->insertEmptyRow(row);
        std::optional<ReceiptBill> bill = Load_ReceiptBill(line.salesCode, line.salesYearCode);
        // A bill that can't be loaded still gets a row with its number and year, so receiptOnForm
        // keeps the line.
        if (!bill) {
            bill = ReceiptBill{};
            bill->salesCode = line.salesCode;
            bill->yearCode = line.salesYearCode;
        } else {
            const Money taken = own[{line.salesCode, line.salesYearCode}];
            bill->received -= taken;
            bill->balance += taken;
        }
        putBill(row, *bill, line.amountReceived);
        if (!bill->billDate.isValid())
            spDetails->setText(row, BillDate, QString());
        // The head fields hold one bill only, so with several lines they end up showing the last
        // one.
        txtPatientName->setText(bill->patientName);
        txtCustomername->setText(QString::number(line.salesCode));
        glngBillno = line.salesCode;
        BillYearCode = line.salesYearCode;
    }
    spDetails->moveTo(0, PayAmount);
}

// The text already in the box narrows the search to names beginning with it; it is passed as a
// bound value, not written into the SQL.
void frmReceipt::cmdBank_Click() {
    log(QStringLiteral("cmdBank_Click"), [&] {
        const db::Condition typed = dbConn().dialect().startsWith(QStringLiteral("Bankname"), txtBankname->text().trimmed());
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        search.SearchQuery(QStringLiteral("SELECT Bankname, Accountnumber, Bankcode FROM Phma_Bank WHERE ") + typed.sql,
                           typed.values);
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(1);
        search.DefaultSortColNo(1);
        search.LoadCriteria(QStringLiteral(" Bankname, Accountnumber, Bankcode "));
        search.SearchTitle(QStringLiteral("Bank Search Wizard"));
        search.Execute();
        // Closing the list without a choice ends here too, with the same message; the bank shown
        // before stays.
        if (!search.Returnstatus()) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        // The positions follow the SELECT: 1 the name, 2 the account number, 3 the code. All three
        // are set together so that name and code keep matching when fnValidation compares them.
        txtBankname->setText(search.Returnvalue(1).trimmed());
        txtAccountno->setText(search.Returnvalue(2).trimmed());
        bankCode_ = search.Returnvalue(3).trimmed().toInt();
        txtChequeno->setReadOnly(false);
        moveTo(txtChequeno);
    });
}

void frmReceipt::openBankMaster() {
    log(QStringLiteral("txtBankname_KeyDown"), [&] {
        // A bank saved in its master is put in the receipt as a pick of it is.
        const QVariant added = ui::addThroughMaster(QStringLiteral("frmBank"));
        // Null means no bank came back from the master; the receipt keeps the one it had.
        if (added.isNull())
            return;
        QSqlQuery bank = dbConn().read(
            QStringLiteral("SELECT Bankname, Accountnumber FROM Phma_Bank WHERE Bankcode = ?"), {added});
        if (!bank.next())
            return;
        txtBankname->setText(textOf(bank.value(0)).trimmed());
        txtAccountno->setText(textOf(bank.value(1)).trimmed());
        bankCode_ = added.toInt();
        txtChequeno->setReadOnly(false);
        moveTo(txtChequeno);
    });
}

// F10 saves or updates whether or not the Save button is enabled (it is not while a
// found receipt is shown); the field is left first, as a click would leave it.
void frmReceipt::saveByKey() {
    const bool enabled = btnSave->isEnabled();
    btnSave->setEnabled(true);
    pressButtonFor(Qt::Key_F10);
    // If the receipt is still being edited, the button goes back to disabled. After a reset to a
    // new receipt it must stay enabled, as clearDocument left it.
    if (!enabled && EntryMode == Edit)
        btnSave->setEnabled(false);
}

// Returns true for a key that is used up here. What isn't handled goes on to DocumentForm,
// including every key pressed with Ctrl, Alt or Shift.
bool frmReceipt::previewKey(QKeyEvent* event) {
    const int key = event->key();
    QWidget* focus = focusWidget();
    if (masters::apostropheAsBackquote(*event, focus))
        return true;
    // Keys on the number pad carry KeypadModifier; without masking it out, the Enter key there
    // would count as a modified key and skip the rules below.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return DocumentForm::previewKey(event);
    switch (key) {
    case Qt::Key_F11:
    case Qt::Key_F12:
        return true;  // no preview or print keys on this form
    case Qt::Key_F10:
        saveByKey();
        return true;
    default:
        break;
    }
    // Enter opens the search even when a number stands in the box, as the bill can only be chosen
    // there.
    if (focus == txtCustomername && (key == Qt::Key_F2 || isEnter(key))) {
        cmdCustomer_Click();
        return true;
    }
    if (focus == cboPaymode && isEnter(key)) {
        txtCustomername->setEnabled(true);
        focusNextChild();
        return true;
    }
    if (focus == txtBankname) {
        if (key == Qt::Key_F6) {
            openBankMaster();
            return true;
        }
        // Enter opens the bank search only while the box is empty; with a name in it the key falls
        // through to the general handling.
        if (key == Qt::Key_F2 || (isEnter(key) && txtBankname->text().trimmed().isEmpty())) {
            cmdBank_Click();
            return true;
        }
    }
    if (isEnter(key) && focus == txtChequeno) {
        moveTo(dtpChequedt);
        return true;
    }
    // The focus may lie on the editor inside the date picker and not on the picker itself, so its
    // children count as well.
    if (isEnter(key) && (focus == dtpChequedt || dtpChequedt->isAncestorOf(focus))) {
        spDetails->setEnabled(true);
        spDetails->moveTo(0, PayAmount);
        return true;
    }
    return DocumentForm::previewKey(event);
}

// Prints the loaded document by number and year, not what is typed in the fields, so unsaved
// changes don't appear.
runtime::ReportRun frmReceipt::reportRun() const { return receiptReportRun(documentNo(), receiptYear_); }

// The registry gets a function that builds the window, so none is created at registration. Each
// window belongs to the parent passed in, as with any Qt widget.
void registerReceiptForm() {
    registerReceiptQueries();
    ui::FormRegistry::add(frmReceipt::FormName, [](QWidget* parent) { return new frmReceipt(parent); });
}

}  // namespace tervian::pharma
