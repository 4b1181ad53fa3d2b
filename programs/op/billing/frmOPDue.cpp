/*
 * Takes one collection from a picked bill to a saved entry. The bill search fills the fixed boxes
 * and keeps the bill's year and serial, the checks hold the typed amount against the due shown,
 * and the save builds its record from the boxes. A lookup of saved entries fills the same boxes
 * and turns Save off until the form is cleared for a new entry. Clearing must come before the next
 * number is shown and before the bill search button is enabled, since the clear undoes both.
 */
#include "programs/op/billing/frmOPDue.h"

#include "platform/db/Money.h"
#include "kit/forms/ColumnLimit.h"
#include "platform/ui/AmountBox.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/db/Transaction.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/op/billing/OPBillPrint.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Rights.h"
#include "runtime/Vouchers.h"
#include "shared/billing/BillingFormParts.h"
#include "shared/billing/DocumentReport.h"
#include "shared/masters/AmountText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::op {

using namespace tervian::runtime;
using billing::apostropheAsBackquote;
using billing::billingBox;
using billing::isEnterKey;
using billing::refusedAmountKey;
using db::Money;
using ui::Messages;

namespace {

// Goes to the base form, the form registry, the action record and the Handle calls, so a change
// here moves them all together.
const QString WindowName = QStringLiteral("frmOPDue");
const QString Caption = QStringLiteral("OP-Bill Due Entry Details");
// Used in both directions: saveDocument reads the bill date back out of its box with this pattern,
// so 18/12/2026 shown must parse to the same day.
const QString DateFormat = QStringLiteral("dd/MM/yyyy");

}  // namespace

frmOPDue::frmOPDue(QWidget* parent)
    : DocumentForm({.windowName = WindowName,
                    .caption = Caption,
                    .documentTable = QStringLiteral("OP_BillDueColl"),
                    .printCode = OPDuePrintCode,
                    .documentKind = QStringLiteral("OP Receipt"),
                    .msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Op Due Entry")},
                   parent) {
    setObjectName(WindowName);
    setWindowTitle(Caption);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("OP- Bill Due Entry"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* fraEntry = ui::groupBox(this, QStringLiteral("fraEntry"), QStringLiteral("Due Entry"));
    ui::FieldRows rows(*fraEntry, 2);
    txtBillno = billingBox(fraEntry, "txtBillno", 0, true);
    cmdPatientcode = ui::commandButton(fraEntry, QStringLiteral("cmdPatientcode"), QStringLiteral("..."),
                                       QStringLiteral("Click Here To Search the Bill Number"));
    txtBilldate = billingBox(fraEntry, "txtBilldate", 0, true);
    txtEntryno = billingBox(fraEntry, "txtEntryno", 0, true);
    txtEntrydate = billingBox(fraEntry, "txtEntrydate", 0, true);
    txtPatientname = billingBox(fraEntry, "txtPatientname", 0, true);
    txtPatientcode = billingBox(fraEntry, "txtPatientcode", 0, true);
    // Hidden but needed: the bill search puts the patient's code here and saveDocument reads it
    // back into the entry.
    txtPatientcode->hide();
    txtDueAmount = billingBox(fraEntry, "txtDueAmount", 0, true);
    txtAmtRec = billingBox(fraEntry, "txtAmtRec", 15, false);
    ui::makeAmountBox(*txtAmtRec);
    cboPaymode = new QComboBox(fraEntry);
    cboPaymode->setObjectName(QStringLiteral("cboPaymode"));
    // The order counts: index 0 is tested as cash and index 1 as cheque. The text counts too, as
    // it is saved as the payment mode and used to select the item again when a saved entry is
    // shown.
    cboPaymode->addItems({QStringLiteral("Cash"), QStringLiteral("Cheque")});
    txtRemarks = billingBox(fraEntry, "txtRemarks", 50, false);
    rows.add(QStringLiteral("Bill No"), ui::sideBySide({txtBillno, cmdPatientcode}, 1));
    rows.add(QStringLiteral("Bill Date"), txtBilldate);
    rows.add(QStringLiteral("Due Entry No"), txtEntryno);
    rows.add(QStringLiteral("Entry Date"), txtEntrydate);
    rows.add(QStringLiteral("Patient Name"), txtPatientname, 2);
    rows.add(QStringLiteral("Due Amount"), txtDueAmount);
    rows.add(QStringLiteral("Amount Recvd"), txtAmtRec);
    rows.add(QStringLiteral("Mode of Pay"), cboPaymode);
    rows.newRow();
    rows.add(QStringLiteral("Remarks"), txtRemarks, 2);
    layout->addWidget(fraEntry);

    fraCheque = ui::groupBox(this, QStringLiteral("fraCheque"), QStringLiteral("Cheque Details"));
    ui::FieldRows cheque(*fraCheque, 2);
    txtBank = billingBox(fraCheque, "txtBank", 50, false);
    txtChqdate = billingBox(fraCheque, "txtChqdate", 50, false);
    txtChqno = billingBox(fraCheque, "txtChqno", 50, false);
    ui::limitToColumns(QStringLiteral("OP_BillDueColl"), {{txtBank, "Bankname"}, {txtChqdate, "Chequedt"}, {txtChqno, "Chequeno"}});
    cheque.add(QStringLiteral("Bank Name"), txtBank, 2);
    cheque.add(QStringLiteral("Cheque Date"), txtChqdate);
    cheque.add(QStringLiteral("Cheque No"), txtChqno);
    layout->addWidget(fraCheque);

    // Comes before the connections and the tab order below, which use btnSearch and btnSave.
    layout->addWidget(buildCommandRow(true));
    layout->addWidget(buildStatusBar());
    resize(ui::twipsSize(9000, 6500, this));

    connect(cmdPatientcode, &QPushButton::clicked, this, &frmOPDue::cmdPatientcode_Click);
    connect(btnSearch, &QPushButton::clicked, this, &frmOPDue::btnSearch_Click);
    connect(cboPaymode, &QComboBox::currentIndexChanged, this, &frmOPDue::cboPaymode_Click);
    // Lets eventFilter see the amount box lose the focus.
    txtAmtRec->installEventFilter(this);
    setTabOrder(txtBillno, cmdPatientcode);
    // Tab goes from the search button straight to the amount, past the read-only boxes between
    // them, and reaches the remarks only after the cheque details.
    setTabOrder(cmdPatientcode, txtAmtRec);
    setTabOrder(txtAmtRec, cboPaymode);
    setTabOrder(cboPaymode, txtBank);
    setTabOrder(txtBank, txtChqdate);
    setTabOrder(txtChqdate, txtChqno);
    setTabOrder(txtChqno, txtRemarks);
    setTabOrder(txtRemarks, btnSave);
}

void frmOPDue::firstShown() {
    Handle(WindowName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [&] {
        fnLocktext(false);
        fnCleartext();
        setMode(masters::DocumentMode::Add);
        // fnCleartext has just switched the button off, so it is enabled after the clear and not
        // before.
        cmdPatientcode->setEnabled(true);
        showNextNumber();
        Record_Action(WindowName, RightAccess, QString());
    });
}

// The number shown may be taken at another counter before this entry is saved, so saveDocument
// replaces it with the one Save_NewOPDue returns.
void frmOPDue::showNextNumber() {
    // Only a preview: the save takes its own number under the table lock.
    txtEntryno->setText(QString::number(Get_MaxNo(QStringLiteral("OP_BillDueColl"), QStringLiteral("Entryno"), WholeTable)));
}

void frmOPDue::clearDocument() {
    fnLocktext(false);
    fnCleartext();
    cmdPatientcode->setEnabled(true);
    // Undoes btnSearch_Click, which turns Save off while a saved entry is shown.
    btnSave->setEnabled(true);
    // Enter or F2 in this box opens the bill search, see previewKey, so a new entry can start from
    // the keyboard.
    txtBillno->setFocus(Qt::OtherFocusReason);
    showNextNumber();
}

void frmOPDue::fnCleartext() {
    Handle(WindowName, QStringLiteral("fnCleartext"), OnFailure::LogOnly, [&] {
        cmdPatientcode->setEnabled(false);
        for (QLineEdit* field : {txtAmtRec, txtBank, txtBilldate, txtBillno, txtChqdate, txtChqno, txtEntryno,
                                 txtDueAmount, txtPatientcode, txtPatientname, txtRemarks})
            field->clear();
        txtEntrydate->setText(QDate::currentDate().toString(DateFormat));
        // Forgets the picked bill along with its boxes; a serial left here would go into the next
        // entry that saveDocument builds.
        billYear_ = 0;
        billSerial_ = 0;
        cboPaymode->setCurrentIndex(0);
        // Called directly because the combo box signals only a change of index. When the form
        // first opens, Cash is already chosen, so setCurrentIndex(0) signals nothing and the
        // cheque frame would stay enabled.
        cboPaymode_Click();
    });
}

// The argument reaches only the five boxes a user types in. The other seven are filled by the form
// and stay read-only whatever is passed, so fnLocktext(false) does not open the bill number or the
// due amount for typing.
void frmOPDue::fnLocktext(bool locked) {
    for (QLineEdit* typed : {txtAmtRec, txtBank, txtChqdate, txtChqno, txtRemarks})
        typed->setReadOnly(locked);
    for (QLineEdit* fixed : {txtBilldate, txtBillno, txtEntryno, txtEntrydate, txtDueAmount, txtPatientcode,
                             txtPatientname})
        fixed->setReadOnly(true);
}

// Emptying the cheque boxes for Cash keeps details typed under Cheque out of a cash entry: a user
// who fills in a bank and then goes back to Cash saves it with the bank blank.
void frmOPDue::cboPaymode_Click() {
    const bool cash = cboPaymode->currentIndex() == 0;
    fraCheque->setEnabled(!cash);
    if (cash) {
        txtBank->clear();
        txtChqdate->clear();
        txtChqno->clear();
    }
}

// The search row only names the bill. Its figures are read again through OPBill_Due, and those are
// the ones shown and later compared with the amount typed.
void frmOPDue::cmdPatientcode_Click() {
    try {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        search.LoadCriteria(QStringLiteral(" Billno, Pat.Patientcode, Patientname, Lastname, MobileNo,,,,Yearcode "));
        // Lists active bills of every year that still owe. With 500 net, 300 paid at the bill and
        // 150 collected since, 50 is left and the bill is listed; once that 50 is collected it
        // drops out. COALESCE counts an empty amount as zero, as one null in the subtraction would
        // make the whole result null and hide the bill.
        search.SearchQuery(QStringLiteral(
            "SELECT OP.Billno, OP.Billdate, Pat.Patientcode, Pat.Patientname, OP.NetAmount, "
            "COALESCE(OP.AmountRecvd, 0) + COALESCE(OP.DueRecvd, 0) AS AmountRecvd, "
            "COALESCE(OP.NetAmount, 0) - COALESCE(OP.AmountRecvd, 0) - COALESCE(OP.DueRecvd, 0) AS DueAmount, "
            "Pat.MobileNo, OP.Yearcode, Pat.Lastname FROM Gen_Patient Pat "
            "INNER JOIN OP_Billing OP ON OP.Patientcode = Pat.Patientcode WHERE OP.Activeflag = 1 "
            "AND %1 > 0").arg(db::MoneySql::paise(QStringLiteral("COALESCE(OP.NetAmount, 0) - COALESCE(OP.AmountRecvd, 0) - "
                                                                  "COALESCE(OP.DueRecvd, 0)"))));
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(3);
        search.DefaultSortColNo(3);
        search.SearchTitle(QStringLiteral("Patient Search Wizard"));
        search.Execute();
        if (!search.Returnstatus())
            return;
        // Return values count the SELECT columns from 1: Billno is 1 and Yearcode is 9. A column
        // put in before them shifts these numbers. The year is needed beside the number because
        // the query covers more than the working year.
        const qint32 billNo = search.Returnvalue(1).trimmed().toInt();
        const qint16 year = qint16(search.Returnvalue(9).trimmed().toInt());
        const std::optional<OPBillOwing> bill = OPBill_Due(billNo, year);
        // Leaves before a box is written, so the form keeps what it showed when no owing bill
        // comes back.
        if (!bill)
            return;
        billYear_ = year;
        billSerial_ = bill->billSerial;  // the bill picked, whatever takes its number later
        txtBillno->setText(QString::number(bill->billNo));
        txtBilldate->setText(bill->billDate.toString(DateFormat));
        txtPatientcode->setText(QString::number(bill->patientCode));
        txtPatientname->setText(bill->patientName);
        txtDueAmount->setText(bill->due.toString());
        // If Cheque was chosen for an earlier pick, this change runs cboPaymode_Click and empties
        // the cheque boxes.
        cboPaymode->setCurrentIndex(0);
        txtAmtRec->setEnabled(true);
        txtAmtRec->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        // The failure is put before the user here, whereas the procedures run through Handle in
        // this form ask for logging only.
        Messages::show(ErrorInfo::current().description, loginContext().MsgTitle, Messages::Icon::Critical);
    }
}

void frmOPDue::btnSearch_Click() {
    Handle(WindowName, QStringLiteral("btnSearch_Click"), OnFailure::LogOnly, [&] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        search.LoadCriteria(QStringLiteral(" Entryno, Billno, Pat.Patientcode, Patientname, Lastname, MobileNo "));
        // Unlike the bill search, this one is held to the working year, which is bound as a
        // parameter.
        search.SearchQuery(QStringLiteral("SELECT OP.Entryno, OP.Entrydate, OP.Billno, OP.Billdate, Pat.Patientcode, "
                                          "Pat.Patientname, OP.RecvAmount, OP.Paymode, Pat.MobileNo, Pat.Lastname "
                                          "FROM Gen_Patient Pat INNER JOIN OP_BillDueColl OP ON OP.PatientCode = "
                                          "Pat.Patientcode WHERE OP.ActiveFlag = 1 AND OP.Yearcode = ?"),
                           {loginContext().YearCode});
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(4);
        search.DefaultSortColNo(3);
        search.SearchTitle(QStringLiteral("Patient Search Wizard"));
        search.Execute();
        if (!search.Returnstatus())
            return;
        const qint32 entryNo = search.Returnvalue(1).trimmed().toInt();
        // Column 3 is Billno. It is kept in the box so that the entry loaded next can be checked
        // against the row picked.
        txtBillno->setText(search.Returnvalue(3).trimmed());
        const std::optional<OPDueEntry> entry = Load_OPDue(entryNo);
        // Load_OPDue gets the entry number alone, so the bill number is the cross-check: a row
        // picked for bill 12 whose entry loads with bill 15 is not shown.
        if (!entry || entry->billNo != txtBillno->text().toInt())
            return;
        txtEntryno->setText(QString::number(entry->entryNo));
        txtEntrydate->setText(entry->entryDate.toString(DateFormat));
        txtBillno->setText(QString::number(entry->billNo));
        txtBilldate->setText(entry->billDate.toString(DateFormat));
        txtPatientcode->setText(QString::number(entry->patientCode));
        txtPatientname->setText(entry->patientName);
        // Set before the cheque boxes are filled, because a change to Cash empties them.
        cboPaymode->setCurrentText(entry->paymode);
        txtAmtRec->setText(masters::plainAmountText(entry->recvAmount));
        txtChqno->setText(entry->chequeNo);
        txtChqdate->setText(entry->chequeDate);
        txtBank->setText(entry->bankName);
        txtRemarks->setText(entry->remarks);
        fnLocktext(false);
        showDocument(entry->entryNo);
        btnSave->setEnabled(false);
        btnPreview->setFocus(Qt::OtherFocusReason);
    });
}

// Returns false in every case, so a check can refuse and answer in one step. The box is enabled
// first because Qt does not give the focus to a disabled widget.
bool frmOPDue::refuse(const QString& message, QWidget* focus) {
    Messages::show(message, loginContext().MsgTitle, Messages::Icon::Information);
    focus->setEnabled(true);
    focus->setFocus(Qt::OtherFocusReason);
    return false;
}

// The answer travels in passed, which turns true only after the last check, so a refusal or a
// failure on the way leaves it false.
bool frmOPDue::fnValidation() {
    bool passed = false;
    Handle(WindowName, QStringLiteral("fnValidation"), OnFailure::LogOnly, [&] {
        // The lambda returns nothing, so void() drops the false that refuse gives and the return
        // just ends the checks.
        if (txtBillno->text().trimmed().isEmpty())
            return void(refuse(QStringLiteral("Bill number should not be blank"), txtBillno));
        const Money amount = masters::requireAmount(txtAmtRec->text());
        if (amount <= Money()) {
            // refuse enables a box but does not unlock it, so the amount is made writable here for
            // the correction.
            txtAmtRec->setReadOnly(false);
            return void(refuse(QStringLiteral("Enter valid received amount "), txtAmtRec));
        }
        if (cboPaymode->currentText().trimmed().isEmpty())
            return void(refuse(QStringLiteral("Payment mode should not be blank"), cboPaymode));
        // Only a new entry is held to the due, because the due box is filled by the bill search
        // and not when a saved entry is shown. With 50.00 due, 50 passes and 60 is refused.
        if (adding() && masters::requireAmount(txtDueAmount->text()) < amount) {
            txtAmtRec->setReadOnly(false);
            return void(refuse(overCollectionMessage(), txtAmtRec));
        }
        // A cheque needs all three details. The date is kept as typed text, so it only has to be
        // filled in and is not read as a date.
        if (cboPaymode->currentIndex() == 1) {
            if (txtBank->text().trimmed().isEmpty())
                return void(refuse(QStringLiteral("BankName should not be blank"), txtBank));
            if (txtChqdate->text().isEmpty())
                return void(refuse(QStringLiteral("Cheque Date should not be blank"), txtChqdate));
            if (txtChqno->text().isEmpty())
                return void(refuse(QStringLiteral("Cheque No should not be blank"), txtChqno));
        }
        passed = true;
    });
    return passed;
}

bool frmOPDue::confirmSave() {
    // Told before the saving transaction takes its locks; the save works the ledger out.
    bankLedger_ = cboPaymode->currentIndex() == 1 ? Find_BankLedger().value_or(Ledger::Cash) : Ledger::Cash;
    // When Find_BankLedger gives no ledger, value_or leaves cash, so a cheque paired with the cash
    // ledger means that no bank ledger was found. The user is told and the save still goes on.
    if (cboPaymode->currentIndex() == 1 && bankLedger_ == Ledger::Cash)
        tellNoBankLedger();
    return true;
}

masters::SaveResult frmOPDue::saveDocument() {
    OPDueEntry entry;
    entry.billNo = txtBillno->text().trimmed().toInt();
    entry.billDate = QDate::fromString(txtBilldate->text().trimmed(), DateFormat);
    entry.patientCode = txtPatientcode->text().trimmed().toInt();
    // Kept from the moment the bill was picked; no box holds it.
    entry.billSerial = billSerial_;
    entry.patientName = txtPatientname->text().trimmed();
    entry.recvAmount = masters::requireAmount(txtAmtRec->text());
    entry.paymode = cboPaymode->currentText();
    entry.chequeNo = txtChqno->text();
    entry.chequeDate = txtChqdate->text();
    entry.bankName = txtBank->text();
    entry.remarks = txtRemarks->text();
    const qint32 number = Save_NewOPDue(entry);
    // The ledger is worked out twice, in confirmSave and again by the save, and the answers can
    // differ. Both are passed on, with receiptLedger read only after the save.
    tellPostedAsCash(bankLedger_, entry.receiptLedger);
    txtEntryno->setText(QString::number(number));
    return SaveResult::saved(number);
}

masters::SaveResult frmOPDue::deleteDocument(qint32 number) { return SaveResult::savedIf(Delete_OPDue(number)); }

runtime::ReportRun frmOPDue::reportRun() const {
    ReportRun run = billing::documentRun([] { return crpOPDueBillingdetail(); },
                                         QStringLiteral("SP_RptOP_DueBillingdetail"), txtEntryno->text().trimmed().toInt());
    // An empty box and text that is not a number both read as 0, and both get this refusal.
    if (txtEntryno->text().trimmed().toInt() == 0)
        run.refusal = QStringLiteral(" Please select valid record");
    return run;
}

runtime::TextPrintRequest frmOPDue::textPrint() const {
    runtime::TextPrintRequest request = DocumentForm::textPrint();
    request.documentNo = txtEntryno->text().trimmed();
    return request;
}

bool frmOPDue::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    const int key = event->key();
    // Keys of the number pad carry a modifier flag of their own; with it removed, Enter there
    // counts as a plain Enter.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        if (focus == txtBillno && (isEnterKey(key) || key == Qt::Key_F2)) {
            cmdPatientcode_Click();
            return true;
        }
        // Enter on the search button ends here and goes no further to the base form.
        if (focus == cmdPatientcode && isEnterKey(key))
            return true;
        // Only for a saved entry; while adding, F10 passes this test by and is left to the steps
        // below.
        if (key == Qt::Key_F10 && !adding()) {
            // A shown entry is never changed: F10 only starts a new one.
            if (fnValidation())
                btnNew_Click();
            return true;
        }
        if (focus == txtAmtRec && refusedAmountKey(event))
            return true;
    }
    // Stands outside the test for plain keys, so an apostrophe typed with Shift, as some keyboard
    // layouts need, is passed to it as well.
    if (apostropheAsBackquote(event, focus))
        return true;
    return DocumentForm::previewKey(event);
}

// Leaving the amount box sets the cheque frame to match the payment mode once more. The event is
// still handed on, as the box needs it to finish losing the focus.
bool frmOPDue::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtAmtRec && event->type() == QEvent::FocusOut)
        cboPaymode_Click();
    return DocumentForm::eventFilter(watched, event);
}

void registerOPDueForm() {
    // reportRun asks for the query SP_RptOP_DueBillingdetail by name, so the print queries are
    // registered together with the form.
    registerOPPrintQueries();
    ui::FormRegistry::add(WindowName, [](QWidget* parent) { return new frmOPDue(parent); });
}

}  // namespace tervian::op
