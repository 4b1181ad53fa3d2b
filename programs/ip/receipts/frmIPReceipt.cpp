/*
 * Builds the entry window for a patient's advance receipt and drives it through the hooks of
 * DocumentForm. A patient code or a picked stay fills the admission boxes; a receipt found by
 * search fills the whole form and leaves its number, year and stay as the document to change. On
 * saving, fnValidation judges the entry, saveChecks asks about a closed stay, confirmSave picks
 * the ledger to debit, and saveDocument or updateDocument hands the record from receiptOnForm to
 * the receipt functions. The shown patient, stay and year are kept apart from the boxes, because
 * the boxes can be edited after loading.
 */
#include "programs/ip/receipts/frmIPReceipt.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/ui/AmountBox.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/ip/charges/ChargePrint.h"
#include "shared/accounts/StayAccount.h"
#include "programs/ip/charges/StayForms.h"
#include "shared/billing/BillAmounts.h"
#include "shared/billing/BillingFormParts.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/ProgramShell.h"
#include "runtime/Rights.h"
#include "runtime/Vouchers.h"
#include "shared/masters/AmountText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QStatusBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervian::ip {

using namespace tervian::runtime;
using accounts::StayAccount;
using billing::billingBox;
using billing::isEnterKey;
using db::Money;
using ui::Messages;
namespace StayAccounts = accounts::StayAccounts;

namespace {

const QString WindowName = QStringLiteral("frmIPReceipt");
const QString Caption = QStringLiteral("Advance Receipt Entry");
// Used both to write dates into the boxes and to parse the receipt date back in receiptOnForm, so
// the two directions have to stay on the same pattern.
const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// Ignores case and surrounding blanks, so " cash " counts as cash. It decides both whether the
// cheque boxes are open and which ledger is debited.
bool isCash(const QString& payType) { return payType.trimmed().toUpper() == QLatin1String("CASH"); }

}  // namespace

// Builds the controls first, then connects them, and sets the starting values last. The strings
// given to DocumentForm name the table, the print code and the questions the shared form works
// with.
frmIPReceipt::frmIPReceipt(QWidget* parent)
    : DocumentForm({.windowName = WindowName,
                    .caption = Caption,
                    .documentTable = QStringLiteral("IP_Receipt"),
                    .printCode = IPReceiptPrintCode,
                    .documentKind = QStringLiteral("IP Advanced Receipt"),
                    .msgPrintQuestion = QStringLiteral("Do You Want Print"),
                    .msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This IPReceipt"),
                    .actionCarriesNumber = false},
                   parent) {
    auto* fraEntry = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    ui::FieldRows rows(*fraEntry, 2);
    // Fills the seven member pointers of the admission boxes in the order of assignTo, so this has
    // to run before the tooltips below use them.
    StayBoxes::build(*fraEntry, rows, "txtName", 7)
        .assignTo(txtcode, cmdPatientcode, txtName, txtAge, txtSex, txtIPno, txtDoctor);
    txtcode->setToolTip(QStringLiteral("Enter or Select Patient Id"));
    cmdPatientcode->setToolTip(QStringLiteral("Select the Patient Id and Name"));
    txtName->setToolTip(QStringLiteral("Enter or Select the Patient Name"));
    txtDOA = billingBox(fraEntry, "txtDOA", 0, true);
    txtReceiptno = billingBox(fraEntry, "txtReceiptno", 10);
    txtReceiptno->setToolTip(QStringLiteral("Select the Receipt Number"));
    btnReceiptSerch = ui::commandButton(fraEntry, QStringLiteral("btnReceiptSerch"), QStringLiteral("..."),
                                        QStringLiteral("Click Here to Search the Receipt Number"));
    txtReceiptdate = billingBox(fraEntry, "txtReceiptdate", 10);
    ui::markNotStored({txtReceiptno, txtReceiptdate});  // a number and a date
    cboPaytype = new QComboBox(fraEntry);
    cboPaytype->setObjectName(QStringLiteral("cboPaytype"));
    cboPaytype->addItems(ReceiptPayTypes);
    cboPaytype->setToolTip(QStringLiteral("Select the  Payment Type"));
    txtAmountRec = billingBox(fraEntry, "txtAmountRec", 12);
    ui::makeAmountBox(*txtAmountRec);
    txtAmountRec->setToolTip(QStringLiteral("Enter the Received Amount"));
    txtnumber = billingBox(fraEntry, "txtnumber", 50);
    txtdate = billingBox(fraEntry, "txtdate", 20);
    txtIssuedby = billingBox(fraEntry, "txtIssuedby", 50);
    txtRemarks = billingBox(fraEntry, "txtRemarks", 250);
    ui::setToolTips({{txtAge, QStringLiteral("Enter the Patient Age")},
                     {txtSex, QStringLiteral("Enter the Patient Gender")},
                     {txtDOA, QStringLiteral("Date Of Admission")},
                     {txtReceiptdate, QStringLiteral("Enter the Receipt Date")},
                     {txtnumber, QStringLiteral("Enter Cheque Number")},
                     {txtdate, QStringLiteral("Cheque Date")},
                     {txtIssuedby, QStringLiteral("Enter the Issue Bank Name")},
                     {txtRemarks, QStringLiteral("Enter the Remarks")}});
    rows.add(QStringLiteral("Dt  of Adm"), txtDOA);
    rows.add(QStringLiteral("&Receipt No"), ui::sideBySide({txtReceiptno, btnReceiptSerch}, 0));
    rows.add(QStringLiteral("Receipt Date"), txtReceiptdate);
    rows.add(QStringLiteral("Pay Type"), cboPaytype);
    rows.add(QStringLiteral("Amount Received"), txtAmountRec);
    rows.add(QStringLiteral("Card/Chq No"), txtnumber);
    rows.add(QStringLiteral("Date "), txtdate);
    rows.add(QStringLiteral("Issued by"), txtIssuedby);
    rows.add(QStringLiteral("Remarks"), txtRemarks, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraEntry);
    layout->addWidget(buildCommandRow(true));
    layout->addWidget(buildStatusBar());
    resize(ui::twipsSize(9500, 6000, this));

    connect(btnSearch, &QPushButton::clicked, this, &frmIPReceipt::btnSearch_Click);
    connect(btnReceiptSerch, &QPushButton::clicked, this, &frmIPReceipt::btnReceiptSerch_Click);
    connect(cmdPatientcode, &QPushButton::clicked, this, &frmIPReceipt::cmdPatientcode_Click);
    // Connected after the items were added, so the selection made by addItems does not reach the
    // handler. The direct call at the end of the constructor covers that first state.
    connect(cboPaytype, &QComboBox::currentIndexChanged, this, [this] { cboPaytype_Validate(); });
    // Lets eventFilter see the events of the patient code box, where a typed code is looked up.
    txtcode->installEventFilter(this);
    txtAmountRec->setText(QStringLiteral("0.00"));
    const QString today = QDate::currentDate().toString(DateFormat);
    txtReceiptdate->setText(today);
    txtdate->setText(today);
    // The first pay type is already selected and sends no change signal, so the cheque boxes are
    // set to match it here.
    cboPaytype_Validate();
}

// Runs a handler's body through Handle under the window's and the procedure's name with the
// LogOnly policy, so the handlers of this form share one way of dealing with failures.
bool frmIPReceipt::log(const QString& procedure, const std::function<void()>& work) {
    return Handle(WindowName, procedure, OnFailure::LogOnly, work);
}

void frmIPReceipt::firstShown() {
    log(QStringLiteral("Form_Load"), [&] {
        cboPaytype->setCurrentIndex(0);
        // Shows the number a new receipt would get now. The number that counts is the one
        // Save_NewIPReceipt returns, since another counter may save first.
        previewNextNumber(*txtReceiptno, QStringLiteral("IP_Receipt"), QStringLiteral("ReceiptNo"));
        Record_Action(WindowName, RightAccess, QString());
    });
}

// Empties the entry and forgets the shown patient, stay and year, so a later save cannot pick up
// values of the receipt shown before. Both dates return to today instead of going blank.
// receiptLedger_ is left alone because confirmSave sets it anew.
void frmIPReceipt::fnCleartext() {
    for (QLineEdit* field : {txtcode, txtName, txtAge, txtSex, txtIPno, txtDOA, txtDoctor, txtReceiptno, txtAmountRec,
                             txtnumber, txtIssuedby, txtRemarks})
        field->clear();
    // The doctor's code travels as a property beside the visible name, so clearing the text alone
    // would leave the old code behind.
    txtDoctor->setProperty("tag", QVariant());
    const QString today = QDate::currentDate().toString(DateFormat);
    txtReceiptdate->setText(today);
    txtdate->setText(today);
    cboPaytype->setCurrentIndex(0);
    shownPatient_ = 0;
    shownIPNo_.clear();
    shownYear_ = 0;
}

// The preview has to follow fnCleartext, which empties the receipt number box as well.
void frmIPReceipt::clearDocument() {
    fnCleartext();
    previewNextNumber(*txtReceiptno, QStringLiteral("IP_Receipt"), QStringLiteral("ReceiptNo"));
    // Enabled before the focus is set, because Qt gives no keyboard focus to a disabled widget.
    txtcode->setEnabled(true);
    txtcode->setFocus(Qt::OtherFocusReason);
}

// Locks the cheque number, date and issuer for cash and takes them out of the tab order; other pay
// types open them again. Text already in them stays, so changing from Cheque/DD to Cash and back
// loses nothing.
void frmIPReceipt::cboPaytype_Validate() {
    // Cash takes no cheque or card details.
    const bool cash = isCash(cboPaytype->currentText());
    for (QLineEdit* field : {txtnumber, txtdate, txtIssuedby}) {
        field->setReadOnly(cash);
        field->setFocusPolicy(cash ? Qt::NoFocus : Qt::StrongFocus);
    }
}

// The admission.

void frmIPReceipt::showStay(const StayAccount& stay, bool formattedDate) {
    // eventFilter passes this to watchStayCode together with the code box, so it has to follow the
    // patient on display.
    shownPatient_ = stay.patientCode;
    txtcode->setText(QString::number(stay.patientCode));
    txtName->setText(stay.patientName);
    txtAge->setText(stay.age);
    txtSex->setText(stay.gender);
    txtIPno->setText(stay.ipNo);
    txtDoctor->setText(stay.doctorName);
    txtDoctor->setProperty("tag", stay.doctorCode);
    txtDOA->setText(formattedDate ? stay.admittedAt.toString(DateFormat)
                                  : stay.admittedAt.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
}

// Looks up the open stay of the typed patient code. A blank code does nothing, so leaving the
// empty box brings no message.
void frmIPReceipt::txtcode_Validate() {
    log(QStringLiteral("txtcode_Validate"), [&] {
        const QString code = txtcode->text().trimmed();
        if (code.isEmpty())
            return;
        // While adding, the old entry goes before the lookup, so an unknown code does not leave
        // the previous patient's details beside it. The code was copied out first because
        // fnCleartext empties its box too, and is then put back.
        if (adding()) {
            fnCleartext();
            txtcode->setText(code);
        }
        // Text that is not a number becomes 0 here, so the lookup runs for patient 0.
        const std::optional<StayAccount> stay = StayAccounts::openStayOfPatient(code.toInt());
        if (!stay) {
            Messages::show(QStringLiteral("Patient not found"), loginContext().MsgTitle, Messages::Icon::Information);
            txtcode->setFocus(Qt::OtherFocusReason);
            return;
        }
        showStay(*stay, true);
        cboPaytype->setEnabled(true);
        cboPaytype->setFocus(Qt::OtherFocusReason);
    });
}

void frmIPReceipt::cmdPatientcode_Click() {
    log(QStringLiteral("cmdPatientcode_Click"), [&] {
        // An empty IP number means that no stay was picked, and the form then stays as it is.
        const QString ipNo = pickStay(StaySearch::Unbilled);
        if (!ipNo.isEmpty()) {
            const std::optional<StayAccount> stay = StayAccounts::currentStay(ipNo);
            if (!stay)
                Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            else
                showStay(*stay, false);
            cboPaytype->setEnabled(true);
            cboPaytype->setFocus(Qt::OtherFocusReason);
        }
    });
}

// The receipts.

void frmIPReceipt::searchReceipts(bool allYears) {
    simplesearch::clsSimpleSearch search;
    search.ConnectionString(dbConn());
    search.LoadCriteria(QStringLiteral(" ReceiptNo, IPno, Amount, Pat.Patientcode, Patientname, Lastname, "
                                       "Father_Spouse, MobileNo "));
    // The first three columns are read back by position below as number, date and year, so their
    // order in this list must not change alone.
    QString sql = QStringLiteral("SELECT Rec.ReceiptNo, Rec.Receiptdate, Rec.Yearcode, Rec.IPno, Rec.Amount, "
                                 "Pat.Patientcode, Pat.Patientname, Pat.Lastname, Pat.Age, Pat.Dob, Pat.MobileNo "
                                 "FROM IP_Receipt Rec INNER JOIN Gen_Patient Pat ON Pat.Patientcode = Rec.Patientcode "
                                 "INNER JOIN IP_Admission Adm ON Adm.PatientCode = Pat.Patientcode "
                                 "WHERE Rec.Activeflag = 1 AND Adm.AdmissionStatus = 1") +
                  companyCondition();
    QVariantList values;
    if (!allYears) {
        // The placeholder and its value are added together, so the query and the list of values
        // stay in step when the year is left out.
        sql += QStringLiteral(" AND Rec.Yearcode = ?");
        values << loginContext().YearCode;
    }
    search.SearchQuery(sql, values);
    search.MaxRows(1000);
    search.Order(simplesearch::Asc);
    search.InstantSearch(true);
    search.DefaultSearchColNo(allYears ? 1 : 5);
    search.DefaultSortColNo(5);
    search.SearchTitle(QStringLiteral("IP Receipt Entry Search Wizard"));
    search.Execute();
    // Without a choice in the wizard the form keeps what it shows.
    if (!search.Returnstatus())
        return;
    // The first ten characters of the date are enough, so "2024-06-06T00:00:00" is read as
    // 2024-06-06. The year goes along because a receipt is found by number and year together.
    fnDisplayDetails(search.Returnvalue(1).trimmed().toInt(),
                     QDate::fromString(search.Returnvalue(2).trimmed().left(10), Qt::ISODate),
                     qint16(search.Returnvalue(3).trimmed().toInt()));
}

void frmIPReceipt::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] { searchReceipts(false); });
}

void frmIPReceipt::btnReceiptSerch_Click() {
    log(QStringLiteral("btnReceiptSerch_Click"), [&] { searchReceipts(true); });
}

// Loads one receipt and turns the form to changing it. Nothing on the form is altered until the
// receipt has been found, so a failed lookup leaves the current entry standing.
void frmIPReceipt::fnDisplayDetails(qint32 receiptNo, const QDate& receiptDate, qint16 yearCode) {
    log(QStringLiteral("fnDisplayDetails"), [&] {
        std::optional<IPReceipt> receipt = Load_IPReceipt(receiptNo, yearCode);
        // A receipt with the right number and year but another date is treated as not found. An
        // invalid date, as from text that does not parse, skips this comparison.
        if (receipt && receiptDate.isValid() && receipt->receiptDate != receiptDate)
            receipt.reset();
        if (!receipt) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        shownPatient_ = receipt->patientCode;
        txtcode->setText(QString::number(receipt->patientCode));
        txtName->setText(receipt->patientName);
        txtAge->setText(receipt->age);
        txtSex->setText(receipt->gender);
        txtIPno->setText(receipt->ipNo);
        txtDOA->setText(receipt->admittedAt.toString(DateFormat));
        txtDoctor->setText(receipt->doctorName);
        txtReceiptno->setText(QString::number(receipt->receiptNo));
        txtReceiptdate->setText(receipt->receiptDate.toString(DateFormat));
        // An exact match of the stored pay type wins. Otherwise the loop compares without case and
        // outer blanks, so "CASH " still selects "Cash"; a type that is not in the list falls to
        // the first entry.
        const int index = ReceiptPayTypes.indexOf(receipt->payType, 0);
        int found = 0;
        for (int i = 0; i < ReceiptPayTypes.size(); ++i)
            if (ReceiptPayTypes.at(i).toUpper() == receipt->payType.trimmed().toUpper())
                found = i;
        cboPaytype->setCurrentIndex(index >= 0 ? index : found);
        txtAmountRec->setText(masters::plainAmountText(receipt->amount));
        txtnumber->setText(receipt->cardChequeNo);
        txtdate->setText(receipt->chequeDate);
        txtIssuedby->setText(receipt->issuedBy);
        txtRemarks->setText(receipt->remarks);
        // The year and stay the receipt was loaded with are what a later change or delete works
        // on, even when the login year has moved on.
        shownYear_ = receipt->yearCode;
        shownIPNo_ = receipt->ipNo;
        showDocument(receipt->receiptNo);
        // Called directly because the combo box sends no signal when the new index equals the old
        // one, as when two cash receipts are shown in a row.
        cboPaytype_Validate();
        txtAmountRec->setFocus(Qt::OtherFocusReason);
        txtAmountRec->selectAll();
    });
}

// The checks and the saving.

IPReceipt frmIPReceipt::receiptOnForm() const {
    IPReceipt r;
    r.receiptNo = documentNo();
    r.yearCode = shownYear_;
    r.receiptDate = QDate::fromString(txtReceiptdate->text().trimmed(), DateFormat);
    r.patientCode = txtcode->text().trimmed().toInt();
    r.patientName = txtName->text().trimmed();
    r.payType = cboPaytype->currentText();
    r.amount = billing::amountOfText(txtAmountRec->text());
    // A new receipt takes the stay in the box. A changed one keeps the stay it was loaded with,
    // whatever the box says by now.
    r.ipNo = adding() ? txtIPno->text().trimmed() : shownIPNo_;
    r.cardChequeNo = txtnumber->text().trimmed();
    r.chequeDate = txtdate->text().trimmed();
    r.issuedBy = txtIssuedby->text().trimmed();
    r.remarks = txtRemarks->text();
    // Holds the choice made by confirmSave, so it fits the current pay type only once that has
    // run.
    r.receiptLedger = receiptLedger_;
    return r;
}

// Checks in a fixed order: the receipt still exists (when changing), a stay is present, then the
// rules of receiptRefusal. The first failure is told, the focus goes to the box concerned, and
// false stops the save.
bool frmIPReceipt::fnValidation() {
    for (QLineEdit* field : {txtnumber, txtdate, txtIssuedby})
        field->setText(field->text().trimmed());
    const QString title = loginContext().MsgTitle;
    // The change goes to the receipt shown, of its own year; the save refuses one removed since.
    if (!adding() && !Load_IPReceipt(txtReceiptno->text().trimmed().toInt(), shownYear_)) {
        Messages::show(QStringLiteral("Invalid receipt number"), title, Messages::Icon::Information);
        txtReceiptno->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (txtIPno->text().trimmed().isEmpty()) {
        Messages::show(QStringLiteral("Patient not found"), title, Messages::Icon::Information);
        txtcode->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // An empty text means that the receipt is accepted.
    const QString why = receiptRefusal(receiptOnForm());
    if (!why.isEmpty()) {
        Messages::show(why, title, Messages::Icon::Information);
        // The box to focus is found from the wording of the refusal, so a reworded message in
        // receiptRefusal has to be changed here too. A text matched by none of the branches leads
        // to the amount.
        QWidget* field = txtAmountRec;
        if (why == QLatin1String(" Enter payment type "))
            field = cboPaytype;
        else if (why.startsWith(QLatin1String("Enter Cheque Number")))
            field = txtnumber;
        else if (why.startsWith(QLatin1String("Enter Cheque Date")))
            field = txtdate;
        else if (why.startsWith(QLatin1String("Enter Issued By")))
            field = txtIssuedby;
        field->setEnabled(true);
        field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// Refuses when tellClosedStay reports the stay as closed. As in receiptOnForm, a change is judged
// by the stay of the loaded receipt.
bool frmIPReceipt::saveChecks() {
    return !tellClosedStay(adding() ? txtIPno->text().trimmed() : shownIPNo_, true);
}

// The bank ledger may tell the user something: asked before the transaction.
bool frmIPReceipt::confirmSave() {
    // Other pay types debit what Get_BankLedger returns. Having no bank ledger does not stop the
    // save: the method returns true in either case, and the amount may then be posted to cash.
    receiptLedger_ = isCash(cboPaytype->currentText()) ? Ledger::Cash : Get_BankLedger();
    return true;
}

bool frmIPReceipt::confirmDelete() { return !tellClosedStay(shownIPNo_, false); }

masters::SaveResult frmIPReceipt::saveDocument() {
    IPReceipt receipt = receiptOnForm();
    const qint32 number = Save_NewIPReceipt(receipt);
    // Compares the ledger chosen before the save with the one in the record after it, so it has to
    // come after Save_NewIPReceipt.
    tellPostedAsCash(receiptLedger_, receipt.receiptLedger);
    // Replaces the previewed number with the one really given, which may differ.
    txtReceiptno->setText(QString::number(number));
    shownIPNo_ = receipt.ipNo;
    return SaveResult::saved(number);
}

masters::SaveResult frmIPReceipt::updateDocument(qint32 number) {
    IPReceipt receipt = receiptOnForm();
    receipt.receiptNo = number;
    const bool changed = Update_IPReceipt(receipt);
    // receiptOnForm does not set vchNo, so it is read after the update. A receipt without a
    // voucher posts nothing, and there is then no ledger to tell about.
    if (changed && receipt.vchNo > 0)
        tellPostedAsCash(receiptLedger_, receipt.receiptLedger);
    return SaveResult::savedIf(changed);
}

masters::SaveResult frmIPReceipt::deleteDocument(qint32 number) {
    // Deletes in the receipt's own year: with 2024 shown and a login year of 2025, the receipt of
    // 2024 goes. The login year serves only when no year is held.
    return SaveResult::savedIf(Delete_IPReceipt(number, shownYear_ ? shownYear_ : loginContext().YearCode));
}

// Keys and focus.

bool frmIPReceipt::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    const int key = event->key();
    // The keypad flag is dropped so that Enter and digits on the numeric keypad count as keys
    // without modifiers.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && key == Qt::Key_R) {
        txtReceiptno->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    if (focus == txtcode &&
        patientCodeKey(event, *txtcode, [this] { cmdPatientcode_Click(); }, [this] { txtcode_Validate(); }))
        return true;
    if (mods == Qt::NoModifier) {
        if (focus == txtReceiptno && isEnterKey(key)) {
            btnReceiptSerch_Click();
            return true;
        }
        if (focus == txtAmountRec && billing::refusedAmountKey(event))
            return true;
    }
    // Comes after the code and amount boxes have had their turn, so their own key rules win over
    // the replacement of the apostrophe.
    if (billing::apostropheAsBackquote(event, focus))
        return true;
    return DocumentForm::previewKey(event);
}

// Only watches the code box: the event still goes on to the shared form, whose answer is returned.
bool frmIPReceipt::eventFilter(QObject* watched, QEvent* event) {
    watchStayCode(watched, event, *txtcode, *cmdPatientcode, shownPatient_, [this] { txtcode_Validate(); });
    return DocumentForm::eventFilter(watched, event);
}

// Printing.

runtime::ReportRun frmIPReceipt::reportRun() const {
    return stayReportRun([] { return crpIPReceiptDetails(); }, QStringLiteral("SP_RptIP_ReceiptDetails"),
                         txtIPno->text(), "@Recno", documentNo());
}

// Takes the shared form's request and adds the admission number, which the base does not read from
// this window's box.
runtime::TextPrintRequest frmIPReceipt::textPrint() const {
    TextPrintRequest request = DocumentForm::textPrint();
    request.admissionNo = txtIPno->text().trimmed();
    return request;
}

// Registers the print queries and a factory under the same window name the constructor gives to
// DocumentForm. The form itself is created when the factory is called, with the caller's parent.
void registerIPReceiptForms() {
    registerIPPrintQueries();
    ui::FormRegistry::add(WindowName, [](QWidget* parent) { return new frmIPReceipt(parent); });
}

}  // namespace tervian::ip
