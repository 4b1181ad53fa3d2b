/*
 * Takes a later payment against what is still owed on a saved final bill and stores it as an entry
 * of its own. An entry starts from a bill picked in a search, whose open due is worked out from
 * the bill's row. The form is then checked, a ledger is chosen from the pay mode, and the entry is
 * written. Saved entries can be found again, shown, printed and deleted, but not rewritten.
 * loadedEntry_ tells the two situations apart: the entry search sets it and clearing the form
 * resets it. The entry number box links saving and printing, because both kinds of print take
 * their document number from it.
 */
#include "programs/ip/finalbill/frmIPFinalBillDue.h"

#include "platform/db/Money.h"
#include "kit/forms/ColumnLimit.h"
#include "platform/ui/AmountBox.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/ip/charges/StayForms.h"
#include "programs/ip/finalbill/FinalBillPrint.h"
#include "shared/billing/BillAmounts.h"
#include "shared/billing/BillingFormParts.h"
#include "shared/billing/DocumentReport.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Rights.h"
#include "runtime/Vouchers.h"
#include "shared/registration/RegistrationPrint.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::ip {

using namespace tervian::runtime;
using db::Money;
using billing::billingBox;
using ui::Messages;

namespace {

const QString WindowName = QStringLiteral("frmIPFinalBillDue");
const QString Caption = QStringLiteral("IP Final Bill Due Entry details");
const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// An invalid date, such as one read from a null column, gives an empty text.
QString dateText(const QDate& date) { return date.isValid() ? date.toString(DateFormat) : QString(); }

}  // namespace

frmIPFinalBillDue::frmIPFinalBillDue(QWidget* parent)
    : DocumentForm({.windowName = WindowName,
                    .caption = Caption,
                    .printCode = IPDueEntryPrintCode,
                    .documentKind = QStringLiteral("IP Receipt"),
                    .msgUpdated = QString(),
                    .msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This IP FinalBill Due Entry"),
                    .actionCarriesNumber = false},
                   parent) {
    auto* heading = new QLabel(QStringLiteral("IP- Final Bill Due Entry"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    auto* fraEntry = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    ui::FieldRows rows(*fraEntry, 2);
    txtBillno = billingBox(fraEntry, "txtBillno", 50, true);
    cmdPatientcode = new QPushButton(QStringLiteral("..."), fraEntry);
    cmdPatientcode->setObjectName(QStringLiteral("cmdPatientcode"));
    cmdPatientcode->setToolTip(QStringLiteral("Click here to Select the Bill Number"));
    txtBilldate = billingBox(fraEntry, "txtBilldate", 50, true);
    txtIPno = billingBox(fraEntry, "txtIPno", 50, true);
    txtPatientname = billingBox(fraEntry, "txtPatientname", 50, true);
    txtDueAmount = billingBox(fraEntry, "txtDueAmount", 50, true);
    txtDueAmount->setAlignment(Qt::AlignRight);
    cboPaymode = new QComboBox(fraEntry);
    cboPaymode->setObjectName(QStringLiteral("cboPaymode"));
    // The first item of DuePayModes has to be the cash mode: the form tests for index 0, not for
    // the wording, when it opens the cheque frame and when it chooses the ledger.
    cboPaymode->addItems(DuePayModes);
    txtAmtRec = billingBox(fraEntry, "txtAmtRec", 50);
    ui::makeAmountBox(*txtAmtRec);
    Frame1 = ui::groupBox(fraEntry, QStringLiteral("Frame1"), QString());
    ui::FieldRows cheque(*Frame1, 1);
    txtBank = billingBox(Frame1, "txtBank", 50);
    txtChqdate = billingBox(Frame1, "txtChqdate", 50);
    txtChqno = billingBox(Frame1, "txtChqno", 50);
    cheque.add(QStringLiteral("Bank"), txtBank);
    cheque.add(QStringLiteral("Cheque Date"), txtChqdate);
    cheque.add(QStringLiteral("Cheque No"), txtChqno);
    txtRemarks = billingBox(fraEntry, "txtRemarks", 250);
    txtEntryno = billingBox(fraEntry, "txtEntryno", 5, true);
    txtEntrydate = billingBox(fraEntry, "txtEntrydate", 50, true);
    auto* bill = new QWidget(fraEntry);
    bill->setLayout(ui::sideBySide({txtBillno, cmdPatientcode}, 0));
    bill->layout()->setContentsMargins(0, 0, 0, 0);
    rows.add(QStringLiteral("Bill No"), bill);
    rows.add(QStringLiteral("Bill Date"), txtBilldate);
    rows.add(QStringLiteral("IP No"), txtIPno);
    rows.add(QStringLiteral("Patient Name"), txtPatientname);
    rows.add(QStringLiteral("Due Amount"), txtDueAmount);
    rows.add(QStringLiteral("Mode of Pay"), cboPaymode);
    rows.add(QStringLiteral("Amount Recvd"), txtAmtRec);
    rows.addUnlabelled(Frame1, 2);
    rows.add(QStringLiteral("Remarks"), txtRemarks, 2);
    rows.add(QStringLiteral("Due Entry No"), txtEntryno);
    rows.add(QStringLiteral("Entry Date"), txtEntrydate);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(fraEntry);
    layout->addWidget(buildCommandRow(true));
    layout->addWidget(buildStatusBar());
    resize(ui::twipsSize(8500, 6500, this));

    // The signals are connected only after the boxes are built. Filling the empty combo box
    // already moves its index from -1 to 0, and cboPaymode_Click would then run before Frame1 and
    // the cheque boxes exist.
    connect(btnSearch, &QPushButton::clicked, this, &frmIPFinalBillDue::btnSearch_Click);
    connect(cmdPatientcode, &QPushButton::clicked, this, &frmIPFinalBillDue::cmdPatientcode_Click);
    connect(cboPaymode, &QComboBox::currentIndexChanged, this, &frmIPFinalBillDue::cboPaymode_Click);
    txtAmtRec->installEventFilter(this);
    // No pay mode signal has reached the form yet, so the frame is closed by hand to match the
    // cash mode that the combo box starts with.
    Frame1->setEnabled(false);
    // The column names are plain text that the compiler can't check, so a renamed column has to be
    // changed here too.
    ui::limitToColumns(QStringLiteral("IP_FinalBillDueColl"), {{txtBank, "Bankname"}, {txtChqdate, "Chequedt"},
                                                              {txtChqno, "Chequeno"}, {txtRemarks, "Remarks"}});
}

// Event handlers put their whole body in here, so a return inside the body ends just that work.
// The procedure name goes to Handle along with the window name. The handlers of this form ignore
// the result.
bool frmIPFinalBillDue::log(const QString& procedure, const std::function<void()>& work) {
    return Handle(WindowName, procedure, OnFailure::LogOnly, work);
}

void frmIPFinalBillDue::firstShown() {
    log(QStringLiteral("Form_Load"), [&] {
        // Clearing comes first because it also empties the entry date and entry number, which the
        // next lines fill.
        fnCleartext();
        txtEntrydate->setText(QDate::currentDate().toString(DateFormat));
        previewNextNumber(*txtEntryno, QStringLiteral("IP_FinalBillDueColl"), QStringLiteral("Entryno"), WholeTable);
        Record_Action(WindowName, RightAccess, QString());
    });
}

void frmIPFinalBillDue::fnCleartext() {
    cmdPatientcode->setEnabled(true);
    for (QLineEdit* field : {txtAmtRec, txtBank, txtBilldate, txtBillno, txtChqdate, txtChqno, txtEntryno, txtEntrydate,
                             txtDueAmount, txtIPno, txtPatientname, txtRemarks})
        field->clear();
    cboPaymode->setCurrentIndex(0);
    // Setting index 0 sends no signal if the combo box is already there, so the handler is called
    // directly to close the cheque frame in that case too. When the index does change the handler
    // runs twice, with the same outcome.
    cboPaymode_Click();
    billNo_ = 0;
    // From here on the form stands for a new entry, and deleteDocument has no loaded number to
    // prefer.
    loadedEntry_.reset();
}

void frmIPFinalBillDue::clearDocument() {
    fnCleartext();
    // btnSearch_Click turns Save off for a shown entry, and this turns it on again for the next
    // new one.
    btnSave->setEnabled(true);
    txtBillno->setFocus(Qt::OtherFocusReason);
    previewNextNumber(*txtEntryno, QStringLiteral("IP_FinalBillDueColl"), QStringLiteral("Entryno"), WholeTable);
}

void frmIPFinalBillDue::cboPaymode_Click() {
    const bool cash = cboPaymode->currentIndex() == 0;
    Frame1->setEnabled(!cash);
    // entryOnForm reads the cheque boxes whatever the mode is, so they are emptied here; otherwise
    // a cash entry would be saved with the bank and cheque typed before the mode was changed.
    if (cash)
        for (QLineEdit* field : {txtBank, txtChqdate, txtChqno})
            field->clear();
}

// The bill and the entries.

void frmIPFinalBillDue::cmdPatientcode_Click() {
    log(QStringLiteral("cmdPatientcode_Click"), [&] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        search.LoadCriteria(QStringLiteral("Billno, Pat.Patientcode, Patientname, Lastname, MobileNo"));
        // The open due is the bill's DueAmount less the DueReceived so far, with null counted as
        // 0. A due of 500 with 200 received is listed with 300; once 500 is received the
        // difference is 0 and the bill drops out of the list. Bills of company admissions are left
        // out, and a null IsCompany counts as not company.
        search.SearchQuery(QStringLiteral(
            "SELECT Final.Billno, Final.Billdate, Final.IPno, Pat.Patientcode, Pat.Patientname, Final.NetAmount, "
            "COALESCE(Final.AmountReceived, 0) + COALESCE(Final.DueReceived, 0) AS AmountReceived, "
            "COALESCE(Final.DueAmount, 0) - COALESCE(Final.DueReceived, 0) AS DueAmount, Pat.MobileNo "
            "FROM IP_FinalBill Final INNER JOIN Gen_Patient Pat ON Pat.Patientcode = Final.Patientcode "
            "INNER JOIN IP_Admission Adm ON Adm.IPNo = Final.IPno WHERE Final.Activeflag = 1 AND "
            "%1 > 0 AND COALESCE(Adm.IsCompany, 0) = 0")
            .arg(db::MoneySql::paise(QStringLiteral("COALESCE(Final.DueAmount, 0) - COALESCE(Final.DueReceived, 0)"))));
        search.MaxRows(1000);
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(3);
        search.DefaultSortColNo(3);
        search.SearchTitle(QStringLiteral("Patient Search Wizard"));
        search.Execute();
        if (!search.Returnstatus())
            return;
        // Only the bill number and IP number are taken from the chosen row, as columns 1 and 3
        // counted from 1. The rest is read again from the tables, so the due shown is the one at
        // the moment of picking. If the bill is no longer active, no row comes back and the form
        // stays as it was.
        QSqlQuery bill = dbConn().read(
            QStringLiteral("SELECT Final.Billno, Final.Billdate, Final.IPno, ")
                + registration::patientNameSql(QStringLiteral("Pat"))
                + QStringLiteral(" AS Patientname, "
                           "COALESCE(Final.DueAmount, 0) - COALESCE(Final.DueReceived, 0) FROM IP_FinalBill Final "
                           "INNER JOIN Gen_Patient Pat ON Pat.Patientcode = Final.Patientcode "
                           "INNER JOIN IP_Admission Adm ON Adm.IPNo = Final.IPno WHERE Final.Billno = ? AND "
                           "Final.IPno = ? AND Final.Activeflag = 1 AND COALESCE(Adm.IsCompany, 0) = 0"),
            {search.Returnvalue(1).trimmed().toInt(), search.Returnvalue(3).trimmed()});
        if (!bill.next())
            return;
        txtBillno->setText(textOf(bill.value(0)));
        txtBilldate->setText(dateText(bill.value(1).toDate()));
        txtIPno->setText(textOf(bill.value(2)).trimmed());
        txtPatientname->setText(textOf(bill.value(3)));
        txtDueAmount->setText(billing::twoDecimalText(Money::fromVariant(bill.value(4))));
        if (!loadedEntry_)
            billNo_ = bill.value(0).toInt();
        cboPaymode->setCurrentIndex(0);
        cboPaymode_Click();
        // A disabled widget can't take the focus, so the box is enabled first.
        txtAmtRec->setEnabled(true);
        txtAmtRec->setFocus(Qt::OtherFocusReason);
    });
}

void frmIPFinalBillDue::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        simplesearch::clsSimpleSearch search;
        // The list holds the active entries of the login's year code; entries of other years can't
        // be reached from here.
        if (!runStayDocumentSearch(
                search, QStringLiteral("Entryno, Billno, Due.IPno, Pat.Patientcode, Patientname, Lastname, MobileNo"),
                QStringLiteral("SELECT Due.Entryno, Due.Entrydate, Due.Billno, Due.Billdate, Due.IPno, "
                               "Pat.Patientcode, Pat.Patientname, Due.RecvAmount, Due.Paymode, Pat.MobileNo "
                               "FROM IP_FinalBillDueColl Due "
                               "INNER JOIN IP_Admission Adm ON Adm.IPNo = Due.IPno "
                               "INNER JOIN Gen_Patient Pat ON Pat.Patientcode = Adm.PatientCode "
                               "WHERE Due.ActiveFlag = 1 AND Due.Yearcode = ?"),
                {loginContext().YearCode}, QStringLiteral("Patient Search Wizard"), 5, 3))
            return;
        // The wizard supplies just the entry number, and the entry itself is loaded by it. If none
        // is found, the form keeps what it showed.
        const std::optional<DueEntry> entry = Load_DueEntry(search.Returnvalue(1).trimmed().toInt());
        if (!entry)
            return;
        loadedEntry_ = entry;
        txtEntryno->setText(QString::number(entry->entryNo));
        txtEntrydate->setText(dateText(entry->entryDate));
        txtBillno->setText(QString::number(entry->billNo));
        txtBilldate->setText(dateText(entry->billDate));
        txtIPno->setText(entry->ipNo);
        txtPatientname->setText(entry->patientName);
        // A stored mode that is not in DuePayModes gives -1 and is shown as index 0.
        const int mode = DuePayModes.indexOf(entry->payMode.trimmed());
        cboPaymode->setCurrentIndex(mode >= 0 ? mode : 0);
        // This has to come before the cheque boxes are filled, because in cash mode it empties
        // them. In this order the boxes show what the entry holds, whatever its mode.
        cboPaymode_Click();
        txtAmtRec->setText(billing::twoDecimalText(entry->amount));
        txtChqno->setText(entry->chequeNo);
        txtChqdate->setText(entry->chequeDate);
        txtBank->setText(entry->bankName);
        txtRemarks->setText(entry->remarks);
        showDocument(entry->entryNo);
        btnSave->setEnabled(false);
    });
}

// The checks and the saving.

DueEntry frmIPFinalBillDue::entryOnForm() const {
    // Blank or non-numeric bill text becomes bill number 0. The ledger is the one last set by
    // saveChecks, so an entry built before that step still carries the earlier value. Entry
    // number, entry date, bill date and patient name are not filled in.
    DueEntry e;
    e.billNo = txtBillno->text().trimmed().toInt();
    e.ipNo = txtIPno->text().trimmed();
    e.amount = billing::amountOfText(txtAmtRec->text());
    e.payMode = cboPaymode->currentText();
    e.chequeNo = txtChqno->text();
    e.chequeDate = txtChqdate->text();
    e.bankName = txtBank->text();
    e.remarks = txtRemarks->text();
    e.bankLedger = bankLedger_;
    return e;
}

// A shown entry is never written again, and Delete acts on the entry as it was loaded:
// the checks are for a new entry.
bool frmIPFinalBillDue::fnValidation() {
    if (!adding())
        return true;
    const DueCheck check = dueEntryCheck(entryOnForm(), txtBillno->text(), billing::amountOfText(txtDueAmount->text()));
    if (check.message.isEmpty())
        return true;
    Messages::show(check.message, check.underFormCaption ? windowTitle() : loginContext().MsgTitle,
                   Messages::Icon::Information);
    // The control is found by its object name, so renaming a box in the constructor loses the
    // focus without any error. The message is still shown and the save still refused.
    if (auto* focus = findChild<QWidget*>(check.control)) {
        focus->setEnabled(true);
        focus->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

bool frmIPFinalBillDue::saveChecks() {
    // The bank is asked before the transaction takes its locks.
    bankLedger_ = cboPaymode->currentIndex() == 0 ? Ledger::Cash : Get_BankLedger();
    return true;
}

masters::SaveResult frmIPFinalBillDue::saveDocument() {
    // The entry is not const, and its ledger is read only after Save_DueEntry, to be set against
    // the one chosen in saveChecks. Keep bankLedger_ unchanged between the two, or there is
    // nothing left to compare with.
    DueEntry e = entryOnForm();
    const qint32 number = Save_DueEntry(e);
    tellPostedAsCash(bankLedger_, e.bankLedger);
    // Until now the box held only a preview of the next number. The number returned by the save
    // replaces it, so that printing asks for the entry just written.
    txtEntryno->setText(QString::number(number));
    return SaveResult::saved(number);
}

// A saved entry is never changed: the update writes nothing.
masters::SaveResult frmIPFinalBillDue::updateDocument(qint32) { return SaveResult::saved(); }

// Deliberately empty and without a call to the base class, so this form adds no step of its own
// after a save.
void frmIPFinalBillDue::afterSave(bool) {}

masters::SaveResult frmIPFinalBillDue::deleteDocument(qint32 number) {
    // The number of the loaded entry wins over the one passed in, which is used only when nothing
    // was loaded through the search, as after saving a new entry.
    Delete_DueEntry(loadedEntry_ ? loadedEntry_->entryNo : number);
    return SaveResult::saved();
}

// Keys and focus.

bool frmIPFinalBillDue::previewKey(QKeyEvent* event) {
    // Qt marks keys of the numeric keypad with KeypadModifier. Removing it lets the keypad's Enter
    // open the bill search like the main one, while Shift+F2 and the like still go to the base
    // class.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (focusWidget() == txtBillno && mods == Qt::NoModifier &&
        (event->key() == Qt::Key_F2 || billing::isEnterKey(event->key()))) {
        cmdPatientcode_Click();
        return true;
    }
    return DocumentForm::previewKey(event);
}

bool frmIPFinalBillDue::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the amount box applies the same rule as cboPaymode_Click, but without emptying the
    // cheque boxes. The event is passed on, so the box still handles its own loss of focus.
    if (watched == txtAmtRec && event->type() == QEvent::FocusOut)
        Frame1->setEnabled(cboPaymode->currentIndex() != 0);
    return DocumentForm::eventFilter(watched, event);
}

// Printing.

bool frmIPFinalBillDue::hasPrintableDocument() const { return txtEntryno->text().trimmed().toInt() > 0; }

runtime::ReportRun frmIPFinalBillDue::reportRun() const {
    // The report is passed as a function, so it is created when that function is called and not
    // while the run is being described.
    return billing::documentRun([] { return crpIPDueBillingdetail(); }, QStringLiteral("SP_RptIP_DueBillingdetail"),
                                txtEntryno->text().trimmed().toInt());
}

runtime::TextPrintRequest frmIPFinalBillDue::textPrint() const {
    runtime::TextPrintRequest request = DocumentForm::textPrint();
    // The base request is kept apart from its number, which comes from the same box as in
    // reportRun, so both prints concern the same entry.
    request.documentNo = txtEntryno->text().trimmed();
    return request;
}

void registerIPFinalBillDueForms() {
    registerFinalBillPrintQueries();
    // Each call of the stored function makes a new form, which belongs to the parent passed in.
    // The key is the same window name that the rights check and the error log use.
    ui::FormRegistry::add(WindowName, [](QWidget* parent) { return new frmIPFinalBillDue(parent); });
}

}  // namespace tervian::ip
