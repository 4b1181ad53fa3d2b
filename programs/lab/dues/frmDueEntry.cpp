/*
 * Takes a payment or concession against an invoice's due, and shows, prints or deletes one already
 * taken. An invoice or receipt is chosen in a search window, read back through labPick() and
 * loaded into the boxes; entered() turns the boxes into a DueReceipt for the checks and the save.
 * mode_ tells a new entry from a shown receipt, while receiptNo_, receiptYear_ and invoiceYear_
 * hold the keys that the boxes do not show in full. btnNew_Click brings the window back to an
 * empty new entry after a save or a delete.
 */
#include "programs/lab/dues/frmDueEntry.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/ui/AmountBox.h"
#include "programs/lab/invoice/InvoiceRecords.h"

#include "platform/db/DbError.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "programs/lab/dues/DuePrint.h"
#include "programs/lab/search/LabPickDialogs.h"
#include "programs/lab/search/LabPicks.h"
#include "runtime/Errors.h"
#include "shared/lab/LabNumbering.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Rights.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/MasterForm.h"
#include "shared/masters/AmountText.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tervian::lab {

using db::Money;
using runtime::Handle;
using runtime::loginContext;
using runtime::OnFailure;
using ui::Messages;

// One key for several uses: the object name, the registry entry, the rights lookups, the action
// records and the failure reports. The style sheet in the constructor repeats it as a literal, so
// the two must change together.
const QString frmDueEntry::FormName = QStringLiteral("frmDueEntry");

namespace {

const QString Caption = QStringLiteral("Invoice Due Entry");

// The object name matters beyond styling: fnValidation finds the box to focus by it, so a box's
// name must equal the field name that a DueCheck carries.
template <typename W>
W* named(QWidget* parent, const char* name, const char* tip = "") {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    // Looks at the first character, so a widget without a tip passes an empty text and never a
    // null pointer.
    if (*tip)
        w->setToolTip(QString::fromLatin1(tip));
    return w;
}

// Starts on today's date; fnCleartext and the fill methods set it again later.
QDateEdit* picker(QWidget* parent, const char* name, const char* tip) {
    auto* d = named<QDateEdit>(parent, name, tip);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setDate(QDate::currentDate());
    return d;
}

QLabel* caption(QWidget* parent, const char* name, const char* text) {
    auto* l = named<QLabel>(parent, name);
    l->setText(QString::fromLatin1(text));
    return l;
}

// The amount a box holds: its leading decimal number, 0 when there is none.
Money amountOf(const QLineEdit* box) { return masters::requireAmount(box->text()); }

// An amount as the form writes it: plain, no grouping, no trailing zeros ("400", "12.5").
QString plain(Money amount) { return masters::plainAmountText(amount); }

}  // namespace

// Builds the widgets, then the grid, the tab order and the connections, and calls Form_Load last,
// because that clears and fills boxes which must all exist by then.
frmDueEntry::frmDueEntry(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    // closeEvent puts the question; with the base's own confirmation left on, the user could be
    // asked twice.
    setConfirmClose(false);  // closing asks "Quit (Y/N)" itself
    setStyleSheet(QStringLiteral("QDialog#frmDueEntry { background: rgb(241, 241, 241); } "
                                 "QLabel { color: rgb(0, 0, 128); }"));
    auto* layout = new QVBoxLayout(this);
    auto* entry = named<QFrame>(this, "fraEntry");
    entry->setFrameShape(QFrame::Box);
    auto* grid = new QGridLayout(entry);
    layout->addWidget(entry);

    txtEntryNo = named<QLineEdit>(entry, "txtEntryNo", "Enter the Bill Number");
    dtpEntryDate = picker(entry, "dtpEntryDate", "Select the Bill Date");
    txtBillNo = named<QLineEdit>(entry, "txtBillNo", "Enter the Bill Number");
    btnSearchbillNo = named<QPushButton>(entry, "btnSearchbillNo", "Click Here To Search the Patient Name");
    btnSearchbillNo->setText(QStringLiteral("..."));
    // Without focus of its own the button leaves the cursor where it was when it is clicked.
    btnSearchbillNo->setFocusPolicy(Qt::NoFocus);
    // A twip is 1/1440 inch, so 375 twips come to 25 pixels at 96 dpi.
    btnSearchbillNo->setFixedWidth(ui::twipsToPixels(375, btnSearchbillNo));
    // An auto-default button in a dialog can be pressed by Enter from another field; here
    // previewKey decides what Enter does.
    btnSearchbillNo->setAutoDefault(false);
    dtpbilldate = picker(entry, "dtpbilldate", "Select the Bill Date");
    txtreferedby = named<QLineEdit>(entry, "txtreferedby", "Enter the Reffered Name");
    txtreferedby->setReadOnly(true);
    txtpatientID = named<QLineEdit>(entry, "txtpatientID", "Enter the Patient Id");
    txtpatientName = named<QLineEdit>(entry, "txtpatientName", "Enter the Patient Name");
    txtsex = named<QLineEdit>(entry, "txtsex", "Enter Patient Sex");
    txtage = named<QLineEdit>(entry, "txtage", "Enter the Age of the Patient");
    txtTeleNo = named<QLineEdit>(entry, "txtTeleNo", "Enter the Telephone Number");
    txtMobileNo = named<QLineEdit>(entry, "txtMobileNo", "Enter the Mobile Number");
    txtNetAmt = named<QLineEdit>(entry, "txtNetAmt", "Total Due Amount");
    txtconcession = named<QLineEdit>(entry, "txtconcession", "Enter the Concession Amount");
    txtRecdAmt = named<QLineEdit>(entry, "txtRecdAmt", "Enter the Received Amount");
    txtbalance = named<QLineEdit>(entry, "txtbalance", "Balance Amount");
    // The balance is worked out, so Tab passes it by; a click can still reach it, for instance to
    // copy the figure.
    txtbalance->setFocusPolicy(Qt::ClickFocus);
    cboBillType = named<QComboBox>(entry, "cboBillType", "Select the Bill Type");
    // The texts are data as well as labels: entered() stores the chosen one as payMode and
    // cboBillType_KeyDown compares against them literally. Cash must stay first, since fnCleartext
    // resets the box to index 0.
    cboBillType->addItems({QStringLiteral("Cash"), QStringLiteral("Cheque"), QStringLiteral("Credit Card")});
    lblCardNo = caption(entry, "lblCardNo", "Card No");
    txtcardNo = named<QLineEdit>(entry, "txtcardNo", "Enter the Card Number");
    lblChequeNo = caption(entry, "lblChequeNo", "Cheque No");
    txtChequeNo = named<QLineEdit>(entry, "txtChequeNo", "Enter the Cheque Number");
    LblChequeDt = caption(entry, "LblChequeDt", "Cheque Date ");
    dtpchequeDt = picker(entry, "dtpchequeDt", "Select the Cheque Date");
    ui::limitToColumns(QStringLiteral("LABDUEENTY"), {{txtcardNo, "CreditCardNo"}, {txtChequeNo, "ChequeNo"}});
    // The numbers find the entry and the invoice, whose patient is shown.
    ui::markNotStored({txtEntryNo, txtBillNo, txtpatientID, txtpatientName, txtsex, txtage, txtTeleNo, txtMobileNo});
    for (QLineEdit* box : {txtNetAmt, txtconcession, txtRecdAmt, txtbalance, txtcardNo, txtChequeNo})
        box->setAlignment(Qt::AlignRight);
    // Only digits and the decimal point reach the two amount boxes.
    // A figure worked out from the others falls below 0 while the entry exceeds the due:
    // the window's checks tell that in their own words.
    for (QLineEdit* amount : {txtNetAmt, txtconcession, txtRecdAmt, txtbalance})
        ui::makeAmountBox(*amount, {.negativeAllowed = true});

    // r is the current grid row, and the last widget placed in a row advances it with r++. A
    // widget added to a row has to come before that one, or it lands in the next row. Columns 0
    // and 1 hold the left pair, 3 and 4 the right pair.
    int r = 0;
    grid->addWidget(caption(entry, "Label2", "Entry No"), r, 0);
    grid->addWidget(txtEntryNo, r, 1);
    grid->addWidget(caption(entry, "Label1", "Entryl Date"), r, 3);
    grid->addWidget(dtpEntryDate, r++, 4);
    grid->addWidget(caption(entry, "LBLBILLNO", "Bill No"), r, 0);
    grid->addWidget(txtBillNo, r, 1);
    grid->addWidget(btnSearchbillNo, r, 2);
    grid->addWidget(caption(entry, "lblBillDt", "Bill Date"), r, 3);
    grid->addWidget(dtpbilldate, r++, 4);
    grid->addWidget(caption(entry, "lblreferedby", "Reffered By"), r, 0);
    grid->addWidget(txtreferedby, r++, 1, 1, 4);
    grid->addWidget(caption(entry, "lblpatientID", "Patient ID"), r, 0);
    grid->addWidget(txtpatientID, r, 1);
    grid->addWidget(txtpatientName, r++, 2, 1, 3);
    grid->addWidget(caption(entry, "lblsex", "Sex"), r, 0);
    grid->addWidget(txtsex, r, 1);
    grid->addWidget(caption(entry, "lblage", "Age"), r, 3);
    grid->addWidget(txtage, r++, 4);
    grid->addWidget(caption(entry, "lblTeleNo", "Tele. No"), r, 0);
    grid->addWidget(txtTeleNo, r, 1);
    grid->addWidget(caption(entry, "lblMobileNo", "Mobile No"), r, 3);
    grid->addWidget(txtMobileNo, r++, 4);
    auto* rule = named<QFrame>(entry, "Line1");
    rule->setFrameShape(QFrame::HLine);
    grid->addWidget(rule, r++, 0, 1, 5);
    grid->addWidget(caption(entry, "lblNetAmt", "Total Due"), r, 0);
    grid->addWidget(txtNetAmt, r, 1);
    grid->addWidget(caption(entry, "lblBillType", "Due Bill Type "), r, 3);
    grid->addWidget(cboBillType, r++, 4);
    grid->addWidget(caption(entry, "lblconcession", "Discount Amt"), r, 0);
    grid->addWidget(txtconcession, r, 1);
    grid->addWidget(lblCardNo, r, 3);
    grid->addWidget(txtcardNo, r++, 4);
    grid->addWidget(caption(entry, "lblRecdAmt", "Recd. Amt"), r, 0);
    grid->addWidget(txtRecdAmt, r, 1);
    grid->addWidget(lblChequeNo, r, 3);
    grid->addWidget(txtChequeNo, r++, 4);
    grid->addWidget(caption(entry, "lblbalance", "Balance "), r, 0);
    grid->addWidget(txtbalance, r, 1);
    grid->addWidget(LblChequeDt, r, 3);
    grid->addWidget(dtpchequeDt, r++, 4);

    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"),
                                QStringLiteral("Click Here to Save/Update Information"));
    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"), QStringLiteral("Click here To New"));
    btnDelete = ui::commandButton(this, QStringLiteral("btnDelete"), QStringLiteral("&Delete"),
                                  QStringLiteral("Click here To the Deleted The selected   Area"));
    btnSearch = ui::commandButton(this, QStringLiteral("btnSearch"), QStringLiteral("Sea&rch"),
                                  QStringLiteral("Click Here to Search The Due Bill Details"));
    btnPreview = ui::commandButton(this, QStringLiteral("btnPreview"), QStringLiteral("Pre&view"),
                                   QStringLiteral("Click Here To Preview"));
    btnPrint1 = ui::commandButton(this, QStringLiteral("btnPrint1"), QStringLiteral("&Print"),
                                  QStringLiteral("Click Here To Print"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButton"),
                                     {btnNew, btnDelete, btnSave, btnSearch, btnPreview, btnPrint1, btnExit}));
    StatusBar1 = ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12});
    layout->addWidget(StatusBar1);
    bindKey(Qt::Key_F12, btnPrint1);
    // Receipts are called up through the due receipt search; without it the button stays off.
    btnSearch->setEnabled(ui::FormRegistry::has(QStringLiteral("frmDueSearch")));

    // Each pair begins with the widget that ended the pair before. Qt builds the chain step by
    // step, so the pairs must be set in this sequence; a new box needs both its neighbours' pairs
    // changed.
    setTabOrder(txtBillNo, dtpbilldate);
    for (auto [a, b] : std::initializer_list<std::pair<QWidget*, QWidget*>>{
             {dtpbilldate, txtreferedby}, {txtreferedby, txtpatientID}, {txtpatientID, txtpatientName},
             {txtpatientName, txtsex}, {txtsex, txtage}, {txtage, txtTeleNo}, {txtTeleNo, txtMobileNo},
             {txtMobileNo, txtNetAmt}, {txtNetAmt, txtconcession}, {txtconcession, txtRecdAmt},
             {txtRecdAmt, cboBillType}, {cboBillType, txtcardNo}, {txtcardNo, txtChequeNo},
             {txtChequeNo, dtpchequeDt}, {dtpchequeDt, btnSave}})
        setTabOrder(a, b);

    connect(btnSearchbillNo, &QPushButton::clicked, this, &frmDueEntry::btnSearchbillNo_Click);
    connect(btnSave, &QPushButton::clicked, this, &frmDueEntry::btnSave_Click);
    connect(btnNew, &QPushButton::clicked, this, &frmDueEntry::btnNew_Click);
    connect(btnDelete, &QPushButton::clicked, this, &frmDueEntry::btnDelete_Click);
    connect(btnSearch, &QPushButton::clicked, this, &frmDueEntry::btnSearch_Click);
    connect(btnPreview, &QPushButton::clicked, this, &frmDueEntry::btnPreview_Click);
    connect(btnPrint1, &QPushButton::clicked, this, &frmDueEntry::btnPrint1_Click);
    // Goes through close() so that closeEvent asks its question here as well.
    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });
    // A changed concession proposes a new received amount in either mode, overwriting what the
    // received box held. Code that fills both boxes must therefore set the concession first.
    connect(txtconcession, &QLineEdit::textChanged, this, [this] {
        Handle(FormName, QStringLiteral("txtconcession_Change"), OnFailure::LogOnly, [this] { computeRecvdAmt(true); });
    });
    // Recalculates the balance only for a new entry. While a saved receipt is shown, the code that
    // fills the box has to call computeRecvdAmt itself.
    connect(txtRecdAmt, &QLineEdit::textChanged, this, [this] {
        Handle(FormName, QStringLiteral("txtRecdAmt_Change"), OnFailure::LogOnly, [this] {
            if (mode_ == masters::DocumentMode::Add)
                computeRecvdAmt(false);
        });
    });
    // The filters feed eventFilter: the received box selects its text on entry, and the bill type
    // box switches enterFlag_.
    txtRecdAmt->installEventFilter(this);
    cboBillType->installEventFilter(this);

    Form_Load();
}

// Sets up the first empty entry much as btnNew_Click does, but without moving the focus, and
// records that the window was opened.
void frmDueEntry::Form_Load() {
    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] {
        fnCleartext();
        mode_ = masters::DocumentMode::Add;
        enterFlag_ = true;
        btnPrint1->setEnabled(false);  // enabled while a saved receipt is shown
        showNextNumber();
        dtpEntryDate->setDate(QDate::currentDate());
        runtime::Record_Action(FormName, runtime::RightAccess, QString());
    });
}

// The number finally stored may differ from this one, which is why btnSave_Click keeps
// receipt.EntryNo and does not read the box.
void frmDueEntry::showNextNumber() {
    // Only shown: the save takes its own number inside its transaction.
    txtEntryNo->setText(QString::number(Take_SerialKey(DueReceiptSeries)));
}

// Empties the boxes and turns Delete off, but leaves mode_, receiptNo_, receiptYear_ and
// invoiceYear_ alone; btnNew_Click resets those.
void frmDueEntry::fnCleartext() {
    // The order counts, because clearing a filled box fires its change handler. Clearing the
    // concession writes a proposed amount into the received box, and clearing that writes a
    // balance; each is wiped only because its box comes later in the list. The balance must stay
    // last.
    for (QLineEdit* box : {txtBillNo, txtreferedby, txtpatientID, txtpatientName, txtsex, txtage, txtTeleNo,
                           txtMobileNo, txtNetAmt, txtconcession, txtRecdAmt, txtcardNo, txtChequeNo, txtbalance})
        box->clear();
    dtpbilldate->setDate(QDate::currentDate());
    dtpchequeDt->setDate(QDate::currentDate());
    cboBillType->setCurrentIndex(0);
    btnDelete->setEnabled(false);
}

// Works out the balance from the boxes, and with proposeReceived first fills in the received
// amount that would settle the due. With a due of 500, a concession of 100 proposes 400 and leaves
// 0; if the user then types 250 as received, the balance becomes 500 - (250 + 100) = 150.
void frmDueEntry::computeRecvdAmt(bool proposeReceived) {
    const Money due = amountOf(txtNetAmt);
    const Money concession = amountOf(txtconcession);
    // setText fires the received box's handler at once, which in a new entry calls this method
    // again with false. That inner call does not touch the received box, so the nesting ends
    // there.
    if (proposeReceived)
        txtRecdAmt->setText(plain(due - concession));
    // Read from the box only now, so that a proposed amount and a typed one go through the same
    // formula.
    const Money received = amountOf(txtRecdAmt);
    txtbalance->setText(plain(due - (received + concession)));
}

// Fills only what belongs to the invoice and its patient. The due is left to the callers: a new
// receipt starts from what the invoice owes now, a saved one shows the due stored in it.
void frmDueEntry::fillInvoice(const InvoiceDue& inv) {
    txtBillNo->setText(QString::number(inv.InvoiceNo));
    // QDateEdit ignores an invalid date and would keep showing the previous one, so a missing date
    // is replaced by today's.
    dtpbilldate->setDate(inv.InvoiceDate.isValid() ? inv.InvoiceDate : QDate::currentDate());
    txtpatientID->setText(QString::number(inv.PatientID));
    txtsex->setText(inv.PatientSex);
    txtpatientName->setText(inv.Salutation1 + inv.PatientName);
    txtage->setText(inv.PatientAGE);
    txtTeleNo->setText(inv.Phone);
    txtMobileNo->setText(inv.MobileNo);
    txtreferedby->setText(inv.DoctorName);
}

// Loads the invoice picked in the search, with the pick's year read as the invoice's year. When no
// such invoice is found the boxes stay as they are.
void frmDueEntry::displayRecords() {
    Handle(FormName, QStringLiteral("displayRecords"), OnFailure::LogOnly, [this] {
        const LabPick& pick = labPick();
        const std::optional<InvoiceDue> inv = loadInvoiceDue(qint32(leadingNumber(pick.InvoiceNo)), pick.YearCode);
        if (!inv)
            return;
        // No box shows the year, yet an invoice is identified by number and year together;
        // entered() passes it on as RefLabInvoiceYearCode.
        invoiceYear_ = inv->YearCode;
        fillInvoice(*inv);
        // Setting the due triggers no calculation; the received amount and the balance follow once
        // the concession or the received amount is entered.
        txtNetAmt->setText(plain(inv->billdue));
    });
}

// Runs from the button and from Enter or F2 in the bill number box.
void frmDueEntry::btnSearchbillNo_Click() {
    Handle(FormName, QStringLiteral("btnSearchbillNo_Click"), OnFailure::LogOnly, [this] {
        // This also holds for the number of an invoice already on the form: picking another one
        // needs New first, or an emptied box.
        if (leadingNumber(txtBillNo->text()) != 0)
            return;  // a typed number is not looked up
        fnCleartext();
        {
            // The inner block destroys the search window before its result is shown; the choice
            // itself is read from labPick().
            const std::unique_ptr<LabPickDialog> search = frmInvoicedueSearch(this);
            ui::Modal::exec(*search);
        }
        if (leadingNumber(labPick().InvoiceNo) > 0) {
            displayRecords();
            mode_ = masters::DocumentMode::Add;
            txtconcession->setFocus();
        }
    });
}

// Builds a receipt from the boxes as they stand. EntryNo and Yearcode stay 0 because the save
// assigns them, and the due and invoice date serve the check made here, as the save reads its own
// from the invoice.
DueReceipt frmDueEntry::entered() const {
    DueReceipt r;
    r.RefLabInvoiceYearCode = invoiceYear_;
    r.EntryDate = dtpEntryDate->date();
    r.InvoiceNo = qint32(leadingNumber(txtBillNo->text()));
    r.InvoiceDate = dtpbilldate->date();
    r.DueAmount = amountOf(txtNetAmt);
    r.totalConcession = amountOf(txtconcession);
    r.Rcvdamount = amountOf(txtRecdAmt);
    // Worked out from the three amounts just set, not read from the balance box, so those
    // assignments must come first.
    r.BillDue = balanceAfter(r);
    r.payMode = cboBillType->currentText();
    r.ChequeNo = txtChequeNo->text();
    r.ChequeDate = dtpchequeDt->date();
    r.CreditCardNo = txtcardNo->text();
    return r;
}

// Returns true when the receipt must not be saved, after telling the reason and moving the focus
// to the box concerned; false means that the check found nothing.
bool frmDueEntry::fnValidation() {
    const DueCheck check = checkDueReceipt(entered());
    if (check.message.isEmpty())
        return false;
    auto* box = findChild<QLineEdit*>(check.field);
    if (check.message == DueMessages::NoChequeNo) {
        Messages::show(check.message, windowTitle(), Messages::Icon::Critical);
    } else {
        Messages::show(check.message, loginContext().MsgTitle, Messages::Icon::Information);
        // Qt gives no focus to a disabled widget, so the box is enabled before setFocus.
        box->setEnabled(true);
    }
    box->setFocus();
    return true;
}

// Works in three steps: check the entry, save it, then offer the print. A refusal at the check or
// at the save returns early and keeps the entry on the form for correction.
void frmDueEntry::btnSave_Click() {
    const bool adding = mode_ == masters::DocumentMode::Add;
    // Set inside the handler's lambda, whose own return cannot leave this method. checked stays
    // false when a check refuses, and the test after the call then ends the save.
    bool checked = false, allowed = false;
    if (!Handle(FormName, QStringLiteral("btnSave_Click"), OnFailure::Tell, [&] {
            // Brings the balance box up to date before the checks, since a change to the due box
            // alone does not recalculate it.
            computeRecvdAmt(false);
            if (refuseControlCharacters() || fnValidation())
                return;
            checked = true;
            // The save right is asked only for a new entry; with a saved receipt on the form
            // nothing is written.
            allowed = adding && runtime::Get_UserRights(FormName, runtime::RightSave);
        })
        || !checked)
        return;
    if (adding && !allowed) {
        Messages::show(runtime::AccessDenied, windowTitle(), Messages::Icon::Critical);
    } else if (adding) {
        DueReceipt receipt = entered();
        // DueRefused derives from db::SaveRefused, so its handler must stand first; the other way
        // round the general one would take both and the notice at the received amount would be
        // lost.
        const std::optional<masters::SaveResult> result =
            masters::runSave(*this, FormName, QStringLiteral("btnSave_Click"), [&] {
                try {
                    saveDueReceipt(receipt);
                    return masters::SaveResult::saved();
                } catch (const DueRefused& refused) {
                    // Another counter took the due meanwhile: the entry stays for a look.
                    return masters::SaveResult::from(refused.outcome(), *this);
                } catch (const db::SaveRefused& refused) {
                    // The stay's final bill was made meanwhile: it collects the due now.
                    return masters::SaveResult::from(
                        refused.outcome(), *this,
                        {.refusal = {{}, masters::Notice::Title::Message, Messages::Icon::Critical}});
                }
            });
        if (!result || !result->isSaved())
            return;
        // Taken from the receipt, where the save has put its number and year. They must be set
        // before the print question, because print() reads these members.
        receiptNo_ = receipt.EntryNo;
        receiptYear_ = receipt.Yearcode;
        // The receipt is already stored at this point, so a failure in here, such as one while
        // printing, is handled apart from the save and does not undo it.
        if (!Handle(FormName, QStringLiteral("btnSave_Click"), OnFailure::Tell, [&] {
                Messages::show(QStringLiteral("Data Saved Successfully"), loginContext().MsgTitle,
                               Messages::Icon::Information);
                if (Messages::show(QStringLiteral("Do You Want to Print"), loginContext().MsgTitle,
                                   Messages::Icon::Question, Messages::Buttons::YesNo)
                    == Messages::Answer::Yes)
                    print(true);
                runtime::Record_Action(FormName, runtime::RightSave, receipt.EntryNo);
            }))
            return;
    }
    // Reached after a save, after a denied right and when a saved receipt was on the form; in the
    // last two cases nothing was written.
    btnNew_Click();
}

// Calls up a saved receipt through the due search window, which is created by its registered name
// so that this form needs no header for it.
void frmDueEntry::btnSearch_Click() {
    Handle(FormName, QStringLiteral("btnSearch_Click"), OnFailure::LogOnly, [this] {
        fnCleartext();
        if (!ui::FormRegistry::has(QStringLiteral("frmDueSearch")))
            // A fault of the program: every laboratory program registers the due search.
            throw runtime::AppError(runtime::AppError::InvalidCall, QStringLiteral("The due receipt search is missing"));
        {
            // The pointer owns the window although it also has a Qt parent. Deleting a child takes
            // it off its parent's list, so it is not deleted twice.
            std::unique_ptr<QWidget> search(ui::FormRegistry::create(QStringLiteral("frmDueSearch"), this));
            if (auto* dialog = qobject_cast<QDialog*>(search.get()))
                ui::Modal::exec(*dialog);
        }
        if (leadingNumber(labPick().InvoiceNo) > 0) {
            DuedisplayRecords();
            txtconcession->setFocus();
            // A saved receipt is never changed, so Save stays off until btnNew_Click turns it on
            // again.
            btnSave->setEnabled(false);
        }
    });
}

// Shows a saved receipt. Unlike in displayRecords, the pick's year is here the year of the
// receipt, which can be later than that of its invoice: for a receipt of year 24 on an invoice of
// year 23, receiptYear_ becomes 24 and invoiceYear_ 23.
void frmDueEntry::DuedisplayRecords() {
    Handle(FormName, QStringLiteral("DuedisplayRecords"), OnFailure::LogOnly, [this] {
        const LabPick& pick = labPick();
        const std::optional<ShownReceipt> shown =
            loadDueReceipt(qint32(leadingNumber(pick.InvoiceNo)), qint32(leadingNumber(pick.EntryNo)), pick.YearCode);
        if (!shown)
            return;
        receiptNo_ = shown->receipt.EntryNo;
        receiptYear_ = shown->receipt.Yearcode;
        invoiceYear_ = shown->receipt.RefLabInvoiceYearCode;
        txtEntryNo->setText(QString::number(receiptNo_));
        dtpEntryDate->setDate(shown->receipt.EntryDate.isValid() ? shown->receipt.EntryDate : QDate::currentDate());
        fillInvoice(shown->invoice);
        // Set before the amounts, so that filling the received box does not start a calculation of
        // its own.
        mode_ = masters::DocumentMode::Change;
        txtNetAmt->setText(plain(shown->receipt.DueAmount));
        // This fires the concession handler, which proposes a received amount; the stored one must
        // be written after it. With a due of 500, a concession of 50 and 200 received, the box
        // briefly holds 450, then 200.
        txtconcession->setText(plain(shown->receipt.totalConcession));
        txtRecdAmt->setText(plain(shown->receipt.Rcvdamount));
        // Needed because the received box's handler does nothing in this mode; without it the
        // balance would still be the one of the proposed amount, in that example 0 and not 250.
        computeRecvdAmt(false);
        btnDelete->setEnabled(true);
        btnPrint1->setEnabled(true);
    });
}

// Asks for the right first and then for confirmation. A denied right, a declined question and a
// finished deletion all end in btnNew_Click; a refusal by the database or by the stay's final bill
// returns early and leaves the receipt on the form.
void frmDueEntry::btnDelete_Click() {
    Handle(FormName, QStringLiteral("btnDelete_Click"), OnFailure::Tell, [this] {
        if (!runtime::Get_UserRights(FormName, runtime::RightDelete)) {
            Messages::show(runtime::AccessDenied, windowTitle(), Messages::Icon::Critical);
        } else if (Messages::show(QStringLiteral(" Are You Sure To Delete "), windowTitle(), Messages::Icon::Question,
                                  Messages::Buttons::YesNo, Messages::Answer::No)
                   != Messages::Answer::Yes) {
            Messages::show(QStringLiteral("Deletion Ignored"), windowTitle(), Messages::Icon::Critical);
        } else {
            // The receipt's own stored amounts go back to its own invoice, whatever the
            // boxes were changed to meanwhile.
            try {
                if (!deleteDueReceipt(receiptNo_, receiptYear_)) {
                    // Removed at another counter first: its money went back once, there.
                    Messages::show(DueMessages::ReceiptRemoved, loginContext().MsgTitle, Messages::Icon::Information);
                    btnNew_Click();
                    return;
                }
            } catch (const db::DbError& error) {
                // Only a row still referenced elsewhere gets its own message; other database
                // errors go on to the surrounding Handle.
                if (error.kind() != db::DbError::Kind::IntegrityViolation)
                    throw;
                Messages::show(masters::ReferencedRowRefusal, loginContext().MsgTitle, Messages::Icon::Critical);
                return;
            } catch (const db::SaveRefused& refused) {
                Messages::show(refused.text(), loginContext().MsgTitle, Messages::Icon::Critical);
                return;
            }
            Messages::show(QStringLiteral("Deleted Succcessfully"), windowTitle(), Messages::Icon::Information);
            // Must come before btnNew_Click, which sets receiptNo_ to 0.
            runtime::Record_Action(FormName, runtime::RightDelete, receiptNo_);
        }
        btnNew_Click();
    });
}

// Starts an empty entry and drops the keys of whatever was shown. Save, which a shown receipt had
// turned off, comes back on, and Delete goes off through fnCleartext.
void frmDueEntry::btnNew_Click() {
    Handle(FormName, QStringLiteral("btnNew_Click"), OnFailure::LogOnly, [this] {
        // Set before fnCleartext, so the change handlers that clearing fires already run as for a
        // new entry.
        mode_ = masters::DocumentMode::Add;
        btnSave->setEnabled(true);
        btnSave->setText(QStringLiteral("&Save"));
        fnCleartext();
        enterFlag_ = true;
        txtBillNo->setFocus();
        receiptNo_ = 0;
        receiptYear_ = 0;
        invoiceYear_ = 0;
        btnPrint1->setEnabled(false);
        showNextNumber();
        dtpEntryDate->setDate(QDate::currentDate());
    });
}

// Prints or previews the receipt held in receiptNo_, not the number in the entry box. A
// receiptYear_ of 0 means that no receipt was saved or loaded since the last reset, and the
// login's year stands in.
void frmDueEntry::print(bool toPrinter) {
    const qint16 year = receiptYear_ != 0 ? receiptYear_ : loginContext().YearCode;
    printDueReceipt(toPrinter, year, receiptNo_, FormName, this);
}

void frmDueEntry::btnPrint1_Click() {
    Handle(FormName, QStringLiteral("btnPrint1_Click"), OnFailure::Tell, [this] { print(true); });
}

void frmDueEntry::btnPreview_Click() {
    Handle(FormName, QStringLiteral("btnPreview_Click"), OnFailure::Tell, [this] { print(false); });
}

// Runs on Enter in the bill type box, not on a change of selection: enables the fields the chosen
// type needs, disables the others and moves the focus on.
void frmDueEntry::cboBillType_KeyDown() {
    const QString item = cboBillType->currentText();
    const bool card = item == QLatin1String("Credit Card");
    const bool cheque = item == QLatin1String("Cheque");
    lblCardNo->setEnabled(card);
    txtcardNo->setEnabled(card);
    // Done before the focus moves, as a field that is still disabled could not take it.
    for (QWidget* w : std::initializer_list<QWidget*>{lblChequeNo, LblChequeDt, txtChequeNo, dtpchequeDt})
        w->setEnabled(cheque);
    if (card)
        txtcardNo->setFocus();
    else if (cheque)
        txtChequeNo->setFocus();
    else
        btnSave->setFocus();
    enterFlag_ = true;
}

// Sees keys before the focused widget handles them; true means that the key is used up. What is
// not decided here goes to the base form.
bool frmDueEntry::previewKey(QKeyEvent* event) {
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    QWidget* focus = focusWidget();
    if (event->type() == QEvent::KeyPress && masters::apostropheAsBackquote(*event, focus))
        return true;
    // The Enter key of the number pad arrives with KeypadModifier, so both forms are accepted;
    // combinations with Ctrl, Alt or Shift go straight to the base.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (focus == txtBillNo && (enter || key == Qt::Key_F2)) {
            btnSearchbillNo_Click();
            return true;
        }
        // Must stand before the enterFlag_ test: the flag is false while this box has the focus,
        // and Enter would otherwise leave here without reaching cboBillType_KeyDown.
        if (enter && focus == cboBillType) {
            cboBillType_KeyDown();
            return true;
        }
        if (enter && !enterFlag_)
            return false;
        // F12 is bound to the print button; while that is off the key is used up here and goes no
        // further.
        if (key == Qt::Key_F12 && !btnPrint1->isEnabled())
            return true;
    }
    return ui::Form::previewKey(event);
}

// Only watches: the event is passed on in every case, so the boxes still handle their own focus
// changes.
bool frmDueEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboBillType && event->type() == QEvent::FocusIn)
        enterFlag_ = false;
    else if (watched == cboBillType && event->type() == QEvent::FocusOut)
        enterFlag_ = true;
    else if (watched == txtRecdAmt && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtRecdAmt, [box = txtRecdAmt] { box->selectAll(); });
    return ui::Form::eventFilter(watched, event);
}

// Any answer but Yes keeps the window open; ignoring the event is what tells Qt not to close it.
void frmDueEntry::closeEvent(QCloseEvent* event) {
    if (Messages::show(QStringLiteral("Quit (Y/N)"), loginContext().MsgTitle, Messages::Icon::None,
                       Messages::Buttons::YesNo)
        != Messages::Answer::Yes) {
        event->ignore();
        return;
    }
    ui::Form::closeEvent(event);
}

// Has to run before the window is opened by name through the registry. Each call of the factory
// makes a new form, owned by the parent passed in.
void registerDueEntryForm() {
    ui::FormRegistry::add(frmDueEntry::FormName, [](QWidget* parent) { return new frmDueEntry(parent); });
}

}  // namespace tervian::lab
