/*
 * Runs the window where a stay is picked, its charges and receipts are gathered into a grid, typed
 * lines are added and the final bill is saved, changed, deleted or printed. Picking a patient sets
 * `ipNo_`, and `refreshLines` then shows the admission, gathers the lines and keeps how it did so
 * in `gathering_`. `billOnForm` turns the boxes and grid back into a FinalBill, which feeds the
 * totals, the checks and the save alike. A saved bill comes in through the search and
 * `fnDisplayDetails`, with no gathering attached. The checks here tell the user early, while the
 * save functions decide again under their own locks. The two free functions near the end fill a
 * bill's head and grid from what they are handed.
 */
#include "programs/ip/finalbill/frmIPFinalBill.h"

#include "kit/forms/ColumnLimit.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "shared/accounts/StayAccount.h"
#include "programs/ip/charges/StayForms.h"
#include "programs/ip/finalbill/FinalBillPrint.h"
#include "shared/billing/BillAmounts.h"
#include "shared/billing/BillingFormParts.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/ProgramShell.h"
#include "runtime/Rights.h"
#include "shared/masters/OnecolSearch.h"
#include "shared/masters/frmChargesSetup.h"
#include "shared/registration/RegistrationPrint.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tervian::ip {

using namespace tervian::runtime;
using accounts::StayAccount;
using billing::billingBox;
using db::Money;
using ui::Messages;
namespace StayAccounts = accounts::StayAccounts;

namespace {

// Names the window in the error log, in the recorded actions and in the form registry, so the
// three must keep sharing it.
const QString WindowName = QStringLiteral("frmIPFinalBill");
const QString Caption = QStringLiteral("IP Final Bill");
// Its length of 10 characters also decides in `billOnForm` whether a line's date carries a time.
const QString DateFormat = QStringLiteral("dd/MM/yyyy");
// Gives 16 characters, exactly what the grid's date column takes.
const QString DateTimeFormat = QStringLiteral("dd/MM/yyyy hh:mm");
// The least number of rows the grid has for a cleared form or a saved bill.
constexpr int ShownRows = 15;

// Asked anew at each use, so a change of the program's mode reaches the next search or pick
// without reopening the window.
bool insuranceBilling() { return programState().InsuranceMode; }

// The admission with its patient, doctor and the bed it occupies now.
const QString AdmissionSql = QStringLiteral(
    "SELECT a.IPNo, a.PatientCode, ")
        + registration::patientNameSql(QStringLiteral("p"))
        + QStringLiteral(" AS Patientname, p.Age, p.Gender, a.DOA, d.Doctorname, w.Wardname, b.Bednumber, "
    "b.Bedcode, a.InsCmpCode FROM IP_Admission a "
    "INNER JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
    "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode "
    "INNER JOIN IP_BedTransfer t ON t.IPno = a.IPNo AND t.OccupiedStatus = 1 AND t.AdmissionStatus = 1 "
    "INNER JOIN IP_BedSetup b ON b.Bedcode = t.Bedcode "
    "INNER JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
    "WHERE a.IPNo = ? AND a.AdmissionStatus = 1 ORDER BY t.Tr_FromDate DESC, t.Entryno DESC");

// Tries the date with a time first, then the date alone at midnight: "09/03/2026 09:30" keeps
// 09:30 and "09/03/2026" becomes 00:00 of that day. Text that fits neither gives a null QDateTime,
// not an error.
QDateTime dateOfText(const QString& text) {
    const QString trimmed = text.trimmed();
    QDateTime at = QDateTime::fromString(trimmed, DateTimeFormat);
    // An unreadable date passes through here as an invalid QDate, which the return below turns
    // into the null value.
    if (!at.isValid())
        at = QDateTime(QDate::fromString(trimmed, DateFormat), QTime(0, 0));
    return at.date().isValid() ? at : QDateTime();
}

}  // namespace

// The texts and switches go to DocumentForm, which drives new, save and delete through the methods
// overridden here. The body builds the boxes first, then the grid and its rules, then the
// connections, as the later parts use the earlier widgets.
frmIPFinalBill::frmIPFinalBill(QWidget* parent)
    : DocumentForm({.windowName = WindowName,
                    .caption = Caption,
                    .printCode = IPFinalBillPrintCode,
                    .msgDeleteQuestion = QStringLiteral("Are You Sure To delete This IP Final Bill"),
                    .actionCarriesNumber = false,
                    .textPrintFormat = false},
                   parent) {
    auto* heading = new QLabel(Caption, this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    auto* fraEntry = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    ui::FieldRows rows(*fraEntry, 2);
    // One builder makes the patient boxes and `assignTo` hands them to the members, so the order
    // of the members in the call must match the order the builder gives them out.
    StayBoxes::build(*fraEntry, rows, "txtname", 10)
        .assignTo(txtcode, cmdPatientcode, txtname, txtAge, txtSex, txtIPno, txtDoctor);
    txtBillno = billingBox(fraEntry, "txtBillno", 0, true);
    txtBilldate = billingBox(fraEntry, "txtBilldate", 0, true);
    txtDOA = billingBox(fraEntry, "txtDOA", 0, true);
    txtWard = billingBox(fraEntry, "txtWard", 0, true);
    txtBed = billingBox(fraEntry, "txtBed", 0, true);
    rows.add(QStringLiteral("Bill No"), txtBillno);
    rows.add(QStringLiteral("Bill Date"), txtBilldate);
    rows.add(QStringLiteral("Dt. of Adm"), txtDOA);
    rows.add(QStringLiteral("Ward"), txtWard);
    rows.add(QStringLiteral("Bed"), txtBed);
    const StayCompanyBoxes company = StayCompanyBoxes::build(*fraEntry, rows);
    lblInsCompany = company.lblInsCompany;
    txtInsCompany = company.txtInsCompany;
    txtCategory = company.txtCategory;
    optAuto = new QRadioButton(QStringLiteral("Auto"), fraEntry);
    optAuto->setObjectName(QStringLiteral("optAuto"));
    optManual = new QRadioButton(QStringLiteral("Manual"), fraEntry);
    optManual->setObjectName(QStringLiteral("optManual"));
    auto* options = new QWidget(fraEntry);
    options->setLayout(ui::sideBySide({optAuto, optManual}, 0));
    options->layout()->setContentsMargins(0, 0, 0, 0);
    rows.addUnlabelled(options);

    lblDetails = new QLabel(QStringLiteral("Details"), this);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    using ui::CellKind;
    // The description holds a gathered bed line whole ("GENERAL / G1 From : 09/03/2026
    // 09:30 To: 29/12/2026 01:46").
    sprDetails = new ui::EntryGrid(this, QStringLiteral("sprDetails"),
                                   {
                                       {.header = QStringLiteral("Date"), .widthTwips = 2200, .maxLength = 16},
                                       {.header = QStringLiteral("Description"), .widthTwips = 6000, .maxLength = 250},
                                       {.header = QStringLiteral("Bill Amount"), .kind = CellKind::Number,
                                        .widthTwips = 1600},
                                       {.header = QStringLiteral("Amount Recvd"), .kind = CellKind::Number,
                                        .widthTwips = 1600},
                                       {.header = QString(), .widthTwips = 0, .locked = true},
                                   },
                                   ShownRows);
    // The four visible columns share one rule. A gathered row is turned away first, so neither
    // picker nor typing is offered on it; the date and description then open the service picker,
    // and the two amount columns only bring the totals up to date. The fifth column has no width
    // and holds the line's kind, which the rule reads through `gatheredRow`.
    for (int column : {BillColumn::Date, BillColumn::Description, BillColumn::Due, BillColumn::Received})
        sprDetails->setEnterRule(column, [this, column](int row) {
            if (gatheredRow(row))
                return true;
            if (column == BillColumn::Date || column == BillColumn::Description) {
                pickService(row);
                return true;
            }
            fnCalcTotal();
            return false;
        });
    // Lets the charges master be opened from the description column, so a missing service can be
    // set up without leaving the bill.
    sprDetails->setMaster(BillColumn::Description,
                          [this](int) { log(QStringLiteral("sprDetails_KeyDown"), [&] { openChargesMaster(this); }); });

    txtTotalamt = billingBox(this, "txtTotalamt");
    txtTotalReceived = billingBox(this, "txtTotalReceived");
    txtBalance = billingBox(this, "txtBalance");
    for (QLineEdit* total : {txtTotalamt, txtTotalReceived, txtBalance})
        total->setAlignment(Qt::AlignRight);
    txtRemarks = billingBox(this, "txtRemarks", 50);
    auto* lower = new QHBoxLayout;
    lower->addWidget(new QLabel(QStringLiteral("Remarks"), this));
    lower->addWidget(txtRemarks, 1);
    lower->addWidget(new QLabel(QStringLiteral("Total Amount"), this));
    lower->addWidget(txtTotalamt);
    auto* lblTotalReceived = new QLabel(QStringLiteral("Received"), this);
    lblTotalReceived->setObjectName(QStringLiteral("lblTotalReceived"));
    lower->addWidget(lblTotalReceived);
    lower->addWidget(txtTotalReceived);
    lower->addWidget(new QLabel(QStringLiteral("Balance"), this));
    lower->addWidget(txtBalance);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(fraEntry);
    layout->addWidget(lblDetails);
    layout->addWidget(sprDetails, 1);
    layout->addLayout(lower);
    layout->addWidget(buildCommandRow(true));
    layout->addWidget(buildStatusBar());
    resize(ui::twipsSize(11500, 8500, this));

    connect(btnSearch, &QPushButton::clicked, this, &frmIPFinalBill::btnSearch_Click);
    connect(cmdPatientcode, &QPushButton::clicked, this, &frmIPFinalBill::cmdPatientcode_Click);
    connect(optAuto, &QRadioButton::clicked, this, &frmIPFinalBill::optAuto_Click);
    connect(optManual, &QRadioButton::clicked, this, &frmIPFinalBill::optManual_Click);
    // Removing a row, leaving the grid and editing a cell can each change the sums, so all three
    // work the totals out again. Code that fills cells itself, such as `pickService`, calls
    // `fnCalcTotal` on its own.
    connect(sprDetails, &ui::EntryGrid::rowRemoved, this, [this] { fnCalcTotal(); });
    connect(sprDetails, &ui::EntryGrid::left, this, [this] { fnCalcTotal(); });
    connect(sprDetails, &ui::EntryGrid::cellEdited, this, [this] { fnCalcTotal(); });
    // `eventFilter` sees the events of these two widgets only because of these calls: the code box
    // to check a typed patient, the grid to mark its heading.
    txtcode->installEventFilter(this);
    sprDetails->installEventFilter(this);
    // setChecked emits toggled but not clicked, so choosing Auto here and in `clearDocument`
    // gathers nothing.
    optAuto->setChecked(true);
    txtBilldate->setText(QDate::currentDate().toString(DateFormat));
    // The time of a gathering is asked through this function and not directly, so it can be
    // replaced by another source of time.
    clock_ = [] { return QDateTime::currentDateTime(); };
    ui::limitToColumn(*txtRemarks, QStringLiteral("IP_FinalBill"), QStringLiteral("Remarks"));
    ui::markNotStored({txtTotalamt, txtTotalReceived, txtBalance});  // figures
}

// Runs the work and only logs a failure, which then does not reach the caller. Methods that return
// an answer from inside such work therefore start from false and set it late, so a failure reads
// as "no".
bool frmIPFinalBill::log(const QString& procedure, const std::function<void()>& work) {
    return Handle(WindowName, procedure, OnFailure::LogOnly, work);
}

void frmIPFinalBill::firstShown() {
    log(QStringLiteral("Form_Load"), [&] {
        openStayDocument({lblInsCompany, txtInsCompany, txtCategory}, insuranceBilling(), *txtBilldate);
        // The number shown is a preview and reserves nothing; the bill's own number is taken
        // inside the save and may be a higher one when another counter saves first.
        previewNextNumber(*txtBillno, QStringLiteral("IP_FinalBill"), QStringLiteral("Billno"));
        Record_Action(WindowName, RightAccess, QString());
    });
}

// Forgets the stay altogether: the boxes, the rows, `ipNo_` and the gathering. Leaving
// `gathering_` behind would send one stay's gathering along with the next stay's bill. The Auto or
// Manual choice is kept.
void frmIPFinalBill::fnCleartext() {
    clearStayBoxes({txtcode, txtname, txtAge, txtSex, txtIPno, txtBillno, txtDOA, txtDoctor, txtTotalamt, txtRemarks,
                    txtTotalReceived, txtBalance, txtWard, txtBed, txtInsCompany, txtCategory},
                   *txtBilldate);
    sprDetails->resetRows(ShownRows);
    ipNo_.clear();
    shownPatient_ = 0;
    admittedAt_ = QDateTime();
    gatheringFailed_ = false;
    gathering_.reset();
}

// The number is previewed after the clearing, because its box is among those handed over to be
// cleared.
void frmIPFinalBill::clearDocument() {
    fnCleartext();
    optAuto->setChecked(true);
    previewNextNumber(*txtBillno, QStringLiteral("IP_FinalBill"), QStringLiteral("Billno"));
    txtcode->setEnabled(true);
    txtcode->setFocus(Qt::OtherFocusReason);
}

// The admission.

void frmIPFinalBill::showCompany(qint32 insuranceCompany) {
    showInsuranceCompany(*txtInsCompany, *txtCategory, insuranceCompany);
}

// Shows the current admission of `ipNo_` with its patient, doctor and occupied bed. The query puts
// the latest bed transfer first and only the first row is read, so a stay with several matching
// transfers shows its newest bed. Without a row the user is told and the boxes stay as they were.
bool frmIPFinalBill::fnDisplay() {
    bool shown = false;
    log(QStringLiteral("fnDisplay"), [&] {
        QSqlQuery row = dbConn().read(AdmissionSql, {ipNo_.trimmed()});
        if (!row.next()) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        txtIPno->setText(textOf(row.value(0)).trimmed());
        shownPatient_ = row.value(1).toInt();
        txtcode->setText(QString::number(shownPatient_));
        txtname->setText(textOf(row.value(2)));
        txtAge->setText(textOf(row.value(3)));
        txtSex->setText(textOf(row.value(4)));
        // The full value is kept beside the box, whose text stops at the minutes; the bill takes
        // this one.
        admittedAt_ = row.value(5).toDateTime();
        txtDOA->setText(admittedAt_.toString(DateTimeFormat));
        txtDoctor->setText(textOf(row.value(6)));
        txtWard->setText(textOf(row.value(7)));
        txtBed->setText(textOf(row.value(8)));
        // The box shows the bed's number while the bill needs its code, so the code travels in the
        // "tag" property, where `billOnForm` reads it.
        txtBed->setProperty("tag", row.value(9).toInt());
        showCompany(row.value(10).toInt());
        shown = true;
    });
    return shown;
}

// The line refresh: the admission shown again and its lines gathered whole. A failed
// gathering leaves an empty grid and refuses the save until the next refresh works.
void frmIPFinalBill::refreshLines() {
    fnDisplay();
    std::vector<FinalBillLine> lines;
    gatheringFailed_ = false;
    // Dropped before the attempt, so that a failure cannot leave the previous gathering to be
    // saved with.
    gathering_.reset();
    try {
        // One moment serves both the gathering and its record. Asking the clock twice could give
        // two times, and the save, which gathers again from the record, might then find other bed
        // days than the user saw.
        const QDateTime at = clock_();
        lines = gatherStay(ipNo_, optAuto->isChecked(), GatheringHost::FinalBill, at);
        gathering_ = StayGathering{optAuto->isChecked(), at, lines};
    } catch (...) {
        // Emptying the lines makes the grid below come out blank, so nothing of an earlier
        // gathering stays on show beside the error.
        lines.clear();
        gatheringFailed_ = true;
        // Database faults are taken care of by this call; other failures are logged and told here,
        // since the exception goes no further.
        if (!isCurrentDatabaseFault(FaultAt::Action, true)) {
            const ErrorInfo error = ErrorInfo::current();
            Log_Error(WindowName, QStringLiteral("fnLoadTransactions"), error);
            Messages::show(QStringLiteral("The charges of this admission could not be read: ") + error.description,
                           loginContext().MsgTitle, Messages::Icon::Critical);
        }
    }
    showBillLines(*sprDetails, lines, gridRowsFor(int(lines.size())));
    fnCalcTotal();
    sprDetails->setEnabled(true);
    sprDetails->setFocus(Qt::OtherFocusReason);
}

// A patient picked while a saved bill is shown starts a new bill for that patient.
void frmIPFinalBill::startNewBillIfShown() {
    if (!adding())
        btnNew_Click();
}

// Takes a typed patient code to its open stay. The code is copied first, because `fnCleartext`
// empties the box, and is put back afterwards. An empty box changes nothing. When no open stay is
// found the form stays cleared with the code still in place to be corrected, and `ipNo_` is empty.
void frmIPFinalBill::txtcode_Validate() {
    log(QStringLiteral("txtcode_Validate"), [&] {
        const QString code = txtcode->text().trimmed();
        if (code.isEmpty())
            return;
        startNewBillIfShown();
        fnCleartext();
        txtcode->setText(code);
        // toInt gives 0 for text that is not a number, so such a code is looked up as patient 0.
        const std::optional<StayAccount> stay = StayAccounts::openStayOfPatient(code.toInt());
        if (!stay) {
            Messages::show(QStringLiteral("Patient not found"), loginContext().MsgTitle, Messages::Icon::Information);
            txtcode->setFocus(Qt::OtherFocusReason);
            return;
        }
        ipNo_ = stay->ipNo;
        refreshLines();
    });
}

void frmIPFinalBill::cmdPatientcode_Click() {
    log(QStringLiteral("cmdPatientcode_Click"), [&] {
        const QString picked = pickStay(StaySearch::Unbilled, insuranceBilling(), 3);
        if (picked.isEmpty())
            return;
        // Comes before `ipNo_` is set: clearing the form for a new bill forgets the stay, and the
        // picked number would be lost.
        startNewBillIfShown();
        ipNo_ = picked.trimmed();
        refreshLines();
    });
}

// Any stay on show is gathered again, whatever the length of its name or number.
void frmIPFinalBill::optAuto_Click() {
    if (!ipNo_.trimmed().isEmpty() && !txtname->text().trimmed().isEmpty())
        refreshLines();
}

// Both choices share one handler because `refreshLines` reads the state of Auto itself, and a
// radio button has already changed when clicked is emitted.
void frmIPFinalBill::optManual_Click() { optAuto_Click(); }

// The grid.

bool frmIPFinalBill::gatheredRow(int row) {
    // The hidden kind tells the rows apart: below 0 is a line of the stay, above 0 a picked
    // service's code, 0 a plain typed line. An empty cell also converts to 0, so a blank row
    // counts as typed and is left open to the user.
    if (sprDetails->text(row, BillColumn::Kind).trimmed().toInt() >= 0)
        return false;
    Messages::show(QStringLiteral("These Entries should not be altered. Please use blank row"), QString(),
                   Messages::Icon::Information);
    // The message sends the user to a blank row, so one is added at the end when the gathered line
    // is the last row.
    if (row == sprDetails->rowCount() - 1)
        sprDetails->insertEmptyRow(sprDetails->rowCount());
    return true;
}

void frmIPFinalBill::pickService(int row) {
    log(QStringLiteral("sprDetails_KeyDown"), [&] {
        // The insurance mode and the category code kept in the category box's tag go along to the
        // picker; closing it without a choice leaves the row untouched.
        const std::optional<StayService> service =
            pickStayService(insuranceBilling(), txtCategory->property("tag").toInt());
        if (!service)
            return;
        // Storing the code as the kind turns the row into a service line, which the totals date
        // and the save treats as a service.
        sprDetails->setText(row, BillColumn::Kind, QString::number(service->code));
        sprDetails->setText(row, BillColumn::Description, service->description);
        // The service's rate prices the line; the user may type over it.
        if (sprDetails->text(row, BillColumn::Due).trimmed().isEmpty())
            sprDetails->setText(row, BillColumn::Due, billing::twoDecimalText(service->amount));
        sprDetails->moveTo(row, BillColumn::Description);
        // Runs after the kind is set, because a row with a kind above 0 and no date gets today's
        // date there.
        fnCalcTotal();
    });
}

// Reads the form without touching the database, so it serves the running totals as well as the
// checks and the save. The amounts of the bill itself are left at their defaults, as the save
// works them out from the lines.
FinalBill frmIPFinalBill::billOnForm() const {
    FinalBill bill;
    bill.billNo = documentNo();
    bill.billDate = QDate::fromString(txtBilldate->text().trimmed(), DateFormat);
    bill.patientCode = txtcode->text().trimmed().toInt();
    bill.bedCode = txtBed->property("tag").toInt();
    bill.patientName = txtname->text().trimmed();
    bill.bedNumber = txtBed->text().trimmed();
    // The number of the stay being worked on wins; the box is used only when `ipNo_` is blank.
    bill.ipNo = ipNo_.trimmed().isEmpty() ? txtIPno->text().trimmed() : ipNo_.trimmed();
    bill.admittedAt = admittedAt_;
    bill.remarks = txtRemarks->text();
    // Empty for a saved bill that was not gathered again, which tells the update to keep the
    // stay's lines it was saved with.
    bill.gathered = gathering_;
    for (int row = 0; row < sprDetails->rowCount(); ++row) {
        // Unused rows of the fixed grid are passed over, so 3 filled rows out of 15 give 3 lines.
        if (sprDetails->isRowEmpty(row))
            continue;
        FinalBillLine line;
        const QString date = sprDetails->text(row, BillColumn::Date).trimmed();
        line.transDate = dateOfText(date);
        // Midnight alone could mean a date without a time, so the length decides: "09/03/2026" has
        // 10 characters and gives false, "09/03/2026 00:00" has 16 and gives true.
        line.hasTime = date.size() > DateFormat.size();
        line.description = sprDetails->text(row, BillColumn::Description);
        line.amountDue = billing::amountOfText(sprDetails->text(row, BillColumn::Due));
        line.amountReceived = billing::amountOfText(sprDetails->text(row, BillColumn::Received));
        line.kind = sprDetails->text(row, BillColumn::Kind).trimmed().toInt();
        bill.lines.push_back(line);
    }
    return bill;
}

void frmIPFinalBill::fnCalcTotal() {
    log(QStringLiteral("fnCalcTotal"), [&] {
        // A typed service line without a date takes today's.
        for (int row = 0; row < sprDetails->rowCount(); ++row)
            if (sprDetails->text(row, BillColumn::Kind).trimmed().toInt() > 0 &&
                sprDetails->text(row, BillColumn::Date).trimmed().isEmpty())
                sprDetails->setText(row, BillColumn::Date, QDate::currentDate().toString(DateFormat));
        // Taken from the same lines a save would send, after the missing dates are filled in, so
        // the boxes show the figures of the bill as it stands.
        const BillTotals totals = billTotals(billOnForm().lines);
        txtTotalamt->setText(billing::twoDecimalText(totals.billed));
        txtTotalReceived->setText(billing::twoDecimalText(totals.received));
        txtBalance->setText(billing::twoDecimalText(totals.balance));
    });
}

// The checks and the saving.

bool frmIPFinalBill::fnValidation() {
    // Asks for a patient first and then for at least one filled row; what the rows contain is not
    // judged here.
    if (tellEmptyPatient(*txtcode, *txtname))
        return false;
    if (sprDetails->filledRowCount() == 0) {
        Messages::show(QStringLiteral("Select Atleast Any One Details"), loginContext().MsgTitle,
                       Messages::Icon::Critical);
        sprDetails->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// True when nothing is owed. `paid` starts as false, so when the dues cannot be read the failure
// is logged and the save is still held back.
bool frmIPFinalBill::OPBalanceAmt() {
    bool paid = false;
    log(QStringLiteral("OPBalanceAmt"), [&] {
        // The qualifier reaches the free function; without it the member of the same name would be
        // found instead.
        const Money owed = ip::OPBalanceAmt(txtcode->text().trimmed().toInt());
        paid = owed <= Money();
        if (!paid)
            Messages::show(opDuesText(owed), windowTitle(), Messages::Icon::Critical);
    });
    return paid;
}

// Checks what can be told before a save starts: the out-patient dues, a failed gathering, then a
// bill already made for a new entry or a collected bill for a changed one. Another counter can
// still alter any of these afterwards, so the save functions check again under their locks.
bool frmIPFinalBill::saveChecks() {
    if (!OPBalanceAmt())
        return false;
    fnCalcTotal();
    const QString title = loginContext().MsgTitle;
    // The empty grid after a failed gathering can be filled with typed lines, so the row count
    // alone would let a bill without the stay's charges through.
    if (gatheringFailed_) {
        Messages::show(QStringLiteral("The charges of this admission could not be read: the bill is not saved"), title,
                       Messages::Icon::Critical);
        return false;
    }
    if (adding()) {
        if (StayAccounts::hasLiveFinalBill(billOnForm().ipNo)) {
            Messages::show(FinalBillRefusals::AlreadyBilled, title, Messages::Icon::Critical);
            return false;
        }
        return true;
    }
    return !refusedCollected();
}

bool frmIPFinalBill::refusedCollected() {
    // Read again from the database, as the bill may have been collected since it was shown. A bill
    // that is no longer found is not refused here; an update then reports it by returning false.
    const std::optional<FinalBill> saved = Load_FinalBill(documentNo(), ipNo_);
    if (saved && saved->collected()) {
        Messages::show(FinalBillRefusals::Collected, loginContext().MsgTitle, Messages::Icon::Critical);
        return true;
    }
    return false;
}

// A discharged patient's stay is no longer offered for billing: its bill stays.
bool frmIPFinalBill::confirmDelete() {
    if (refusedCollected())
        return false;
    // Finds the stay's number as `billOnForm` does, so that the check and the bill speak of the
    // same stay.
    const QString ipNo = ipNo_.trimmed().isEmpty() ? txtIPno->text().trimmed() : ipNo_.trimmed();
    if (!StayAccounts::currentStay(ipNo)) {
        Messages::show(FinalBillRefusals::Discharged, loginContext().MsgTitle, Messages::Icon::Critical);
        return false;
    }
    return true;
}

masters::SaveResult frmIPFinalBill::saveDocument() {
    FinalBill bill = billOnForm();
    try {
        const qint32 number = Save_NewFinalBill(bill);
        // Replaces the previewed number with the one the save really took.
        txtBillno->setText(QString::number(number));
        return SaveResult::saved(number);
    } catch (const db::SaveRefused& refused) {
        // Checked under the save's locks (another counter billed the stay, changed what
        // was gathered or reopened an out-patient due): nothing is kept, the entry stays
        // for another try.
        return refusal(refused);
    }
}

// The out-patient dues are told under the window's caption, as the check before the save
// tells them; the rest under the message title. A refusal of a line takes the focus to
// the bill's grid.
masters::SaveResult frmIPFinalBill::refusal(const db::SaveRefused& refused) {
    // The pointer form of dynamic_cast gives null for other refusals, so this is a plain test of
    // the kind.
    const bool dues = dynamic_cast<const OPDuesRefused*>(&refused);
    // The refusal names a control by its object name: "sprDetails" finds the grid because the
    // constructor gave it that name. Renaming one without the other would leave no control to
    // focus.
    QWidget* field = refused.field().isEmpty() ? nullptr : findChild<QWidget*>(refused.field());
    return SaveResult::refused(
        {refused.text(), dues ? Notice::Title::Caption : Notice::Title::Message, Messages::Icon::Critical}, field);
}

// Saves under the number handed in, not the one read from the form. False from the update, when
// the bill is gone, passes through `savedIf` and is not reported as saved.
masters::SaveResult frmIPFinalBill::updateDocument(qint32 number) {
    FinalBill bill = billOnForm();
    bill.billNo = number;
    try {
        return SaveResult::savedIf(Update_FinalBill(bill));
    } catch (const db::SaveRefused& refused) {
        // As a new bill's save: refused under the locks, nothing kept, the entry stays.
        return refusal(refused);
    }
}

masters::SaveResult frmIPFinalBill::deleteDocument(qint32 number) {
    Delete_FinalBill(number, ipNo_);
    return SaveResult::saved();
}

// A saved bill.

void frmIPFinalBill::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        // Insurance mode lists company admissions, the other mode those whose company code is 0 or
        // null. The text is joined to the end of the WHERE clause, hence the leading AND.
        const QString company = insuranceBilling() ? QStringLiteral(" AND Adm.IsCompany = 1")
                                                   : QStringLiteral(" AND COALESCE(Adm.InsCmpCode, 0) = 0");
        simplesearch::clsSimpleSearch search;
        if (!runStayDocumentSearch(
                search,
                QStringLiteral("Billno, Final.IPno, Pat.Patientcode, Patientname, Lastname, Wardname, MobileNo"),
                QStringLiteral("SELECT Final.Billno, Final.Billdate, Final.IPno, Pat.Patientcode, "
                                          "Pat.Patientname, Pat.Lastname, Pat.Age, Ward.Wardname, Bed.Bednumber, "
                                          "Adm.InsCmpCode, Pat.MobileNo FROM IP_FinalBill Final "
                                          "INNER JOIN Gen_Patient Pat ON Final.Patientcode = Pat.Patientcode "
                                          "INNER JOIN IP_Admission Adm ON Adm.IPno = Final.IPno "
                                          "INNER JOIN IP_BedSetup Bed ON Bed.Bedcode = Final.Bedcode "
                                          "INNER JOIN IP_Wardsetup Ward ON Ward.Wardcode = Bed.Wardcode "
                                          "WHERE Final.Activeflag = 1 AND Final.AdmissionStatus = 1 AND "
                                          "Final.Yearcode = ?") +
                    company,
                {loginContext().YearCode}, QStringLiteral("IP Finalbill Entry Search Wizard")))
            return;
        // The positions count the columns of the SELECT from 1: Billno is 1, Billdate 2 and IPno
        // 3. Reordering the query means changing these numbers too.
        fnDisplayDetails(search.Returnvalue(1).trimmed().toInt(), search.Returnvalue(3).trimmed());
    });
}

// Shows a saved bill with the lines stored with it. A bill that is not found leaves the form as it
// was, since nothing is set before that check.
void frmIPFinalBill::fnDisplayDetails(qint32 billNo, const QString& ipNo) {
    log(QStringLiteral("fnDisplayDetails"), [&] {
        const std::optional<FinalBill> bill = Load_FinalBill(billNo, ipNo);
        if (!bill) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        ipNo_ = bill->ipNo;
        shownPatient_ = bill->patientCode;
        admittedAt_ = bill->admittedAt;
        showFinalBillHead({txtcode, txtname, txtAge, txtSex, txtIPno, txtDoctor, txtBillno, txtBilldate, txtDOA, txtBed,
                           txtWard, txtRemarks},
                          *bill);
        showCompany(bill->insuranceCompany);
        // Never fewer rows than lines: 3 lines give 15 rows, 20 lines give 20.
        showBillLines(*sprDetails, bill->lines, std::max<int>(ShownRows, int(bill->lines.size())));
        gatheringFailed_ = false;
        // The stored lines are no gathering, so a record left from an earlier stay must go;
        // choosing Auto or Manual afterwards makes a new one.
        gathering_.reset();
        showDocument(bill->billNo);
        fnCalcTotal();
        sprDetails->setFocus(Qt::OtherFocusReason);
    });
}

// Keys and focus.

bool frmIPFinalBill::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    // Only the patient code box has keys of its own, which may open the search or check the code;
    // the others go on to the base form.
    if (focus == txtcode &&
        patientCodeKey(event, *txtcode, [this] { cmdPatientcode_Click(); }, [this] { txtcode_Validate(); }))
        return true;
    return DocumentForm::previewKey(event);
}

bool frmIPFinalBill::eventFilter(QObject* watched, QEvent* event) {
    // The patient on show goes along so that leaving the box can be compared with it, and
    // `txtcode_Validate` is passed as the work for a new code.
    watchStayCode(watched, event, *txtcode, *cmdPatientcode, shownPatient_, [this] { txtcode_Validate(); });
    // The heading's background is filled while the grid has the focus, and the event is still
    // passed on.
    if (watched == sprDetails && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        lblDetails->setAutoFillBackground(event->type() == QEvent::FocusIn);
    return DocumentForm::eventFilter(watched, event);
}

// Printing.

runtime::ReportRun frmIPFinalBill::reportRun() const {
    // Takes the numbers from the boxes, so the report is for the bill on show.
    return stayReportRun([] { return crpIPFinalBill(); }, QStringLiteral("SP_RptIP_FinalBill"), txtIPno->text(),
                         "@Billno", txtBillno->text().trimmed().toInt());
}

// Fills boxes the caller owns and hands over, so it depends on no particular window. The bed's
// code goes into the tag as in `fnDisplay`, because a changed bill is read back from there. The
// company boxes and the lines are filled separately.
void showFinalBillHead(const FinalBillHeadBoxes& boxes, const FinalBill& bill) {
    boxes.code->setText(QString::number(bill.patientCode));
    boxes.name->setText(bill.patientName);
    boxes.age->setText(bill.age);
    boxes.sex->setText(bill.gender);
    boxes.ipNo->setText(bill.ipNo);
    boxes.doctor->setText(bill.doctorName);
    boxes.billNo->setText(QString::number(bill.billNo));
    boxes.billDate->setText(bill.billDate.toString(DateFormat));
    boxes.admittedAt->setText(bill.admittedAt.toString(DateTimeFormat));
    boxes.bed->setText(bill.bedNumber);
    boxes.bed->setProperty("tag", bill.bedCode);
    boxes.ward->setText(bill.wardName);
    boxes.remarks->setText(bill.remarks);
}

// Writes the lines from the top in the grid's column order: date, description, due, received,
// kind. The loop adds no rows, so `rows` must cover the lines. With `savedKinds` a kind below 0 is
// written as 0 and others are kept, so -1 becomes 0 and 57 stays 57; without it the negative kinds
// remain, which `gatheredRow` needs to protect the stay's lines.
void showBillLines(ui::EntryGrid& grid, const std::vector<FinalBillLine>& lines, int rows, bool savedKinds) {
    grid.resetRows(rows);
    int row = 0;
    for (const FinalBillLine& line : lines) {
        grid.setText(row, 0, line.dateText());
        grid.setText(row, 1, line.description);
        grid.setText(row, 2, billing::twoDecimalText(line.amountDue));
        grid.setText(row, 3, billing::twoDecimalText(line.amountReceived));
        grid.setText(row, 4, QString::number(savedKinds ? std::max(line.kind, 0) : line.kind));
        ++row;
    }
}

// Must run before the window is opened by name. The charges master is registered along with it
// because the description column opens it, and the print queries because the bill's report uses
// them.
void registerIPFinalBillForms() {
    masters::registerChargesMaster();
    registerFinalBillPrintQueries();
    ui::FormRegistry::add(WindowName, [](QWidget* parent) { return new frmIPFinalBill(parent); });
}

}  // namespace tervian::ip
