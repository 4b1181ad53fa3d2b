/*
 * Enters, changes, deletes and prints the bills of service charges of an in-patient's stay. An
 * admission comes in by typed patient code or from the search, and the lines are priced in the
 * grid as Enter is pressed on the count and the amount. The grid and boxes are the working copy:
 * the total, the validation and both saves read them back through one method that builds the bill
 * record. The base form calls the overridden steps for checking, saving, updating and deleting.
 * Values without a visible box, such as doctor and category codes, travel in "tag" properties and
 * zero-width columns, so they have to be reset together with the text.
 */
#include "programs/ip/charges/frmIPChargesEntry.h"

#include "kit/forms/ColumnLimit.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "programs/ip/charges/ChargePrint.h"
#include "shared/accounts/StayAccount.h"
#include "programs/ip/charges/StayForms.h"
#include "programs/ip/wards/StayRecords.h"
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

#include <QDialog>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QStatusBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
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

const QString WindowName = QStringLiteral("frmIPChargesEntry");
const QString Caption = QStringLiteral("IP Charges Entry");
// Used both to write the bill date and to parse it back, so the two directions have to keep the
// same pattern.
const QString DateFormat = QStringLiteral("dd/MM/yyyy");
// The fewest rows the grid shows; a longer saved bill gets as many rows as it has lines.
constexpr int NewBillRows = 12;

// Read from the program state at each call and not kept in the window. It decides which stays are
// accepted, which services are offered and whether the insurance boxes show.
bool insuranceMode() { return programState().InsuranceMode; }

}  // namespace

frmIPChargesEntry::frmIPChargesEntry(QWidget* parent)
    : DocumentForm({.windowName = WindowName,
                    .caption = Caption,
                    .documentTable = QStringLiteral("IP_Charges"),
                    .printCode = IPChargesPrintCode,
                    .documentKind = QStringLiteral("IP Charges Entry"),
                    .msgUpdateQuestion = QStringLiteral("Update   (Y/N)"),
                    .msgDeleteQuestion = QStringLiteral("Are you Sure To Delete this IP Charges Entry"),
                    .actionCarriesNumber = false,
                    .textPrintFormat = false},
                   parent) {
    auto* heading = new QLabel(Caption, this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    auto* fraEntry = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    ui::FieldRows rows(*fraEntry, 2);
    // The boxes are handed over by position, and all but the search button are of the same type.
    // Two arguments in the wrong order would still compile and would put, say, the gender in the
    // age box.
    StayBoxes::build(*fraEntry, rows, "txtname", 7)
        .assignTo(txtcode, cmdPatientcode, txtname, txtAge, txtSex, txtIPno, txtDoctor);
    txtcode->setToolTip(QStringLiteral("Enter or Select Patient Code"));
    txtname->setToolTip(QStringLiteral("Enter Or Select Patient Name"));
    txtBillno = billingBox(fraEntry, "txtBillno", 0, true);
    txtBilldate = billingBox(fraEntry, "txtBilldate", 10);
    ui::markNotStored({txtBilldate});  // a date
    rows.add(QStringLiteral("Bill No"), txtBillno);
    rows.add(QStringLiteral("Bill Date"), txtBilldate);
    const StayCompanyBoxes company = StayCompanyBoxes::build(*fraEntry, rows);
    lblInsCompany = company.lblInsCompany;
    txtInsCompany = company.txtInsCompany;
    txtCategory = company.txtCategory;
    ui::setToolTips({{txtAge, QStringLiteral("Enter the Patient Age")},
                     {txtSex, QStringLiteral("Enter Patient Gender")},
                     {txtBillno, QStringLiteral("Bill Number")},
                     {txtBilldate, QStringLiteral("Bill Date")},
                     {txtInsCompany, QStringLiteral("Enter Insurance Company Name")}});

    using ui::CellKind;
    // The columns have to stand in the order of the ChargeColumn indexes, as all later access goes
    // by those. The columns of width 0 carry the charge code, type, minimum and rate of the row,
    // which pricing and saving read back. The code's maximum is the largest qint32, the type it is
    // converted to when the bill is built.
    sprDetails = new ui::EntryGrid(
        this, QStringLiteral("sprDetails"),
        {
            {.header = QStringLiteral("Ch.Code"), .kind = CellKind::Number, .widthTwips = 0, .decimals = 0,
             .maximum = 2147483647},
            {.header = QStringLiteral("Service charges desc"), .widthTwips = 5000, .maxLength = 50},
            {.header = QString(), .widthTwips = 0, .locked = true},
            {.header = QString(), .kind = CellKind::Number, .widthTwips = 0, .locked = true},
            {.header = QString(), .kind = CellKind::Number, .widthTwips = 0, .locked = true},
            {.header = QStringLiteral("Nos./Hourly"), .kind = CellKind::Number, .widthTwips = 2300},
            {.header = QStringLiteral("Amount"), .kind = CellKind::Number, .widthTwips = 2000},
        },
        NewBillRows);
    // The lookup and the Enter rules get the row they work on; the master window opens the same
    // way from whichever row, so its row argument is dropped.
    sprDetails->setLookup(ChargeColumn::Service, [this](int row) { pickService(row); });
    for (int column : {ChargeColumn::Service, ChargeColumn::Nos, ChargeColumn::Amount})
        sprDetails->setMaster(column, [this](int) { openChargesMaster(); });
    sprDetails->setEnterRule(ChargeColumn::Nos, [this](int row) { return nosEntered(row); });
    sprDetails->setEnterRule(ChargeColumn::Amount, [this](int row) { return amountEntered(row); });

    txtTotalamt = billingBox(this, "txtTotalamt", 0, true);
    txtTotalamt->setToolTip(QStringLiteral("Total Amount"));
    txtRemarks = billingBox(this, "txtRemarks", 250);
    txtRemarks->setToolTip(QStringLiteral("Enter the Remarks"));
    auto* lower = new QHBoxLayout;
    lower->addWidget(new QLabel(QStringLiteral("Remarks"), this));
    lower->addWidget(txtRemarks, 1);
    lower->addWidget(new QLabel(QStringLiteral("Total Amount"), this));
    lower->addWidget(txtTotalamt);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(fraEntry);
    layout->addWidget(sprDetails, 1);
    layout->addLayout(lower);
    layout->addWidget(buildCommandRow(true));
    layout->addWidget(buildStatusBar());
    resize(ui::twipsSize(11000, 8000, this));

    connect(btnSearch, &QPushButton::clicked, this, &frmIPChargesEntry::btnSearch_Click);
    connect(cmdPatientcode, &QPushButton::clicked, this, &frmIPChargesEntry::cmdPatientcode_Click);
    // Removing a row or leaving the grid changes or ends the entry without passing through the
    // Enter rules, so the total is worked out again here as well.
    connect(sprDetails, &ui::EntryGrid::rowRemoved, this, [this] { fnCalcTotal(); });
    connect(sprDetails, &ui::EntryGrid::left, this, [this] { fnCalcTotal(); });
    // Installed once the boxes exist, because eventFilter dereferences txtcode and cmdPatientcode
    // on its first event.
    txtcode->installEventFilter(this);
    sprDetails->installEventFilter(this);
    txtTotalamt->setText(QStringLiteral("0.00"));
    txtBilldate->setText(QDate::currentDate().toString(DateFormat));
}

// Runs the work under the shared error handler with the LogOnly choice, naming this window and the
// given procedure. No caller in this class reads the result, so what follows a log call runs
// whatever came of the work. A return inside the work leaves just the lambda, not the method
// around it.
bool frmIPChargesEntry::log(const QString& procedure, const std::function<void()>& work) {
    return Handle(WindowName, procedure, OnFailure::LogOnly, work);
}

// The number put in the box is a preview, replaced by the real one in saveDocument.
void frmIPChargesEntry::firstShown() {
    log(QStringLiteral("Form_Load"), [&] {
        openStayDocument({lblInsCompany, txtInsCompany, txtCategory}, insuranceMode(), *txtBilldate);
        previewNextNumber(*txtBillno, QStringLiteral("IP_Charges"), QStringLiteral("Billno"));
        Record_Action(WindowName, RightAccess, QString());
    });
}

void frmIPChargesEntry::fnCleartext() {
    log(QStringLiteral("fnCleartext"), [&] {
        clearStayBoxes({txtcode, txtname, txtAge, txtSex, txtIPno, txtBillno, txtInsCompany, txtCategory, txtDoctor,
                        txtTotalamt, txtRemarks},
                       *txtBilldate);
        // Emptying a box leaves its "tag" in place. A leftover doctor code would be saved with the
        // next patient's bill, and a leftover category would steer the next service search. An
        // invalid QVariant removes the property, and reading it then gives 0.
        txtDoctor->setProperty("tag", QVariant());
        txtInsCompany->setProperty("tag", QVariant());
        txtCategory->setProperty("tag", QVariant());
        sprDetails->resetRows(NewBillRows);
        shownYear_ = 0;
        // With 0 here, a code entered next counts as another patient and is read when the box is
        // left.
        shownPatient_ = 0;
        shownIPNo_.clear();
    });
}

// The preview has to follow the clearing, which empties the bill number box too.
void frmIPChargesEntry::clearDocument() {
    fnCleartext();
    previewNextNumber(*txtBillno, QStringLiteral("IP_Charges"), QStringLiteral("Billno"));
    txtcode->setFocus(Qt::OtherFocusReason);
}

// The admission.

void frmIPChargesEntry::showCompany(qint32 insuranceCompany) {
    showInsuranceCompany(*txtInsCompany, *txtCategory, insuranceCompany);
}

// Fills the patient, doctor and company boxes only; the bill number and the service lines are left
// as they are.
void frmIPChargesEntry::showStay(const StayAccount& stay) {
    // Kept equal to the code box's text, since the focus check compares the two. After Enter on
    // code 1205, both hold 1205, so the move of the focus to the grid does not read the code a
    // second time and empty the bill again.
    shownPatient_ = stay.patientCode;
    txtcode->setText(QString::number(stay.patientCode));
    txtname->setText(stay.patientName);
    txtAge->setText(stay.age);
    txtSex->setText(stay.gender);
    txtIPno->setText(stay.ipNo);
    txtDoctor->setText(stay.doctorName);
    // billOnForm takes the doctor's code from this property; the box itself shows the name.
    txtDoctor->setProperty("tag", stay.doctorCode);
    showCompany(stay.insuranceCompany);
}

void frmIPChargesEntry::txtcode_Validate() {
    log(QStringLiteral("txtcode_Validate"), [&] {
        // Copied before the clearing below, which empties the code box as well. An empty code
        // returns here with the bill untouched.
        const QString code = txtcode->text().trimmed();
        if (code.isEmpty())
            return;
        // Another patient empties the bill but keeps its number (it used to go blank).
        const QString number = txtBillno->text();
        // Clearing comes before the lookup, so a code that is not found or is turned away leaves
        // an empty form. The code box is then empty too, and leaving it again does not repeat the
        // message.
        fnCleartext();
        txtBillno->setText(number);
        const std::optional<StayAccount> stay = StayAccounts::openStayOfPatient(code.toInt());
        if (!stay) {
            Messages::show(QStringLiteral("Patient not found"), loginContext().MsgTitle, Messages::Icon::Information);
            txtcode->setFocus(Qt::OtherFocusReason);
            return;
        }
        // A stay is billed by the program its kind belongs to, whose master prices it (the
        // lists here show no other): a code typed for the other kind is turned away.
        if (stay->company != insuranceMode()) {
            Messages::show(stay->company ? QStringLiteral("This patient's stay is a company stay: its charges are "
                                                          "entered in the insurance program.")
                                         : QStringLiteral("This patient's stay is not a company stay: its charges "
                                                          "are entered in the in-patient program."),
                           loginContext().MsgTitle, Messages::Icon::Information);
            txtcode->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Puts the code back in its box and records it as the patient shown.
        showStay(*stay);
        sprDetails->setFocus(Qt::OtherFocusReason);
        sprDetails->moveTo(0, ChargeColumn::Service);
    });
}

void frmIPChargesEntry::cmdPatientcode_Click() {
    log(QStringLiteral("cmdPatientcode_Click"), [&] {
        // An empty text means nothing was picked, and the form stays as it was. The company's name
        // is asked for as a search column in the insurance program only.
        const QString ipNo = pickStay(StaySearch::Unbilled, insuranceMode());
        if (ipNo.isEmpty())
            return;
        // The search gives back just the IP number, so the admission is read here for the values
        // the boxes need.
        const std::optional<StayAccount> stay = StayAccounts::currentStay(ipNo);
        if (!stay)
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
        else
            showStay(*stay);
        sprDetails->setEnabled(true);
        sprDetails->setFocus(Qt::OtherFocusReason);
    });
}

// The bills.

void frmIPChargesEntry::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        // The text of companyCondition() is joined to the end of the query, so the query has to
        // end inside its WHERE clause and keep the alias Adm for the admission. The one
        // placeholder takes the login's year.
        simplesearch::clsSimpleSearch search;
        if (!runStayDocumentSearch(
                search,
                QStringLiteral(" Billno, IPno, Pat.Patientcode, Patientname, Lastname, Father_Spouse, "
                               "MobileNo,,,Chrg.YearCode "),
                QStringLiteral("SELECT Chrg.Billno, Chrg.Billdate, Chrg.IPno, Pat.Patientcode, "
                                          "Pat.Patientname, Pat.Lastname, Pat.Age, Pat.Dob, Pat.MobileNo, "
                                          "Chrg.Yearcode FROM IP_Charges Chrg "
                                          "INNER JOIN Gen_Patient Pat ON Pat.Patientcode = Chrg.Patientcode "
                                          "INNER JOIN IP_Admission Adm ON Adm.PatientCode = Pat.Patientcode "
                                          "WHERE Chrg.Activeflag = 1 AND Chrg.Yearcode = ? AND Adm.AdmissionStatus = 1") +
                    companyCondition(),
                {loginContext().YearCode}, QStringLiteral("IP Charges Entry Search Wizard")))
            return;
        // The positions count from 1 in the SELECT list: Billno is 1 and Yearcode is 10. Adding or
        // moving a selected column shifts them. Both values are needed to load the bill.
        fnDisplayDetails(search.Returnvalue(1).trimmed().toInt(), qint16(search.Returnvalue(10).trimmed().toInt()));
    });
}

// The bill is loaded before any box is touched, so a bill that is not found leaves the form as it
// was.
void frmIPChargesEntry::fnDisplayDetails(qint32 billNo, qint16 yearCode) {
    log(QStringLiteral("fnDisplayDetails"), [&] {
        std::optional<IPCharge> bill = Load_IPCharge(billNo, yearCode);
        // A bill whose patient has no current stay is dropped here and so gets the same message as
        // a missing one.
        if (bill && !StayRecords::hasCurrentStay(bill->patientCode))
            bill.reset();
        if (!bill) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        shownPatient_ = bill->patientCode;
        txtcode->setText(QString::number(bill->patientCode));
        txtname->setText(bill->patientName);
        txtAge->setText(bill->age);
        txtSex->setText(bill->gender);
        txtIPno->setText(bill->ipNo);
        txtDoctor->setText(bill->doctorName);
        txtDoctor->setProperty("tag", bill->doctorCode);
        txtBillno->setText(QString::number(bill->billNo));
        txtBilldate->setText(bill->billDate.toString(DateFormat));
        txtRemarks->setText(bill->remarks);
        showCompany(bill->insuranceCompany);
        // Makes room before the lines are written by row index: 5 lines give 12 rows, 30 lines
        // give 30. It also removes the rows of the bill shown before.
        sprDetails->resetRows(std::max<int>(NewBillRows, int(bill->lines.size())));
        int row = 0;
        for (const IPChargeLine& line : bill->lines) {
            sprDetails->setText(row, ChargeColumn::Code, QString::number(line.chargesCode));
            sprDetails->setText(row, ChargeColumn::Service, line.chargesDesc);
            sprDetails->setText(row, ChargeColumn::Type, line.chargesType);
            sprDetails->setMoney(row, ChargeColumn::Minimum, line.minAmount);
            sprDetails->setMoney(row, ChargeColumn::Rate, line.chargesAmt);
            sprDetails->setMoney(row, ChargeColumn::Nos, line.noOfTimes);
            // The saved amount is shown as it is; no line is priced again when a bill is opened.
            sprDetails->setMoney(row, ChargeColumn::Amount, line.lineAmount);
            ++row;
        }
        // Has to follow the loop, because the total is read back from the grid's rows.
        fnCalcTotal();
        shownYear_ = bill->yearCode;
        // The stay that saveChecks, for a bill already saved, and confirmDelete test; they do not
        // read the box for it.
        shownIPNo_ = bill->ipNo;
        showDocument(bill->billNo);
        sprDetails->setEnabled(true);
        sprDetails->setFocus(Qt::OtherFocusReason);
    });
}

// The service lines.

void frmIPChargesEntry::pickService(int row) {
    // The lookup, both Enter rules and the opening of the charges master log under this one
    // procedure name, so a log entry alone does not tell which of them failed.
    log(QStringLiteral("sprDetails_KeyDown"), [&] {
        const std::optional<StayService> service =
            pickStayService(insuranceMode(), txtCategory->property("tag").toInt());
        if (!service)
            return;
        // Upper case, because the comparisons below are exact and the type is kept in the row for
        // pricing.
        const QString type = service->type.trimmed().toUpper();
        const bool range = type == QLatin1String("RANGE");
        sprDetails->setText(row, ChargeColumn::Code, QString::number(service->code));
        sprDetails->setText(row, ChargeColumn::Service, service->description);
        sprDetails->setText(row, ChargeColumn::Type, type);
        sprDetails->setMoney(row, ChargeColumn::Minimum, range ? service->minimum : Money());
        // Rate has two meanings. For a RANGE service it holds the highest amount: limits of 100
        // and 500 give Minimum 100 and Rate 500. For other types it is the service's own amount,
        // with Minimum at zero: 250 gives 0 and 250.
        sprDetails->setMoney(row, ChargeColumn::Rate, range ? service->maximum : service->amount);
        // RANGE and INPUT services have their amount typed, so the cursor skips the count and goes
        // straight to Amount.
        const bool typed = range || type == QLatin1String("INPUT");
        sprDetails->moveTo(row, typed ? ChargeColumn::Amount : ChargeColumn::Nos);
    });
}

void frmIPChargesEntry::moveToRowStart(int row) {
    // A new row is added when the wanted one lies just past the end: Enter on the amount of row 11
    // in a grid of 12 asks for row 12, which is appended first.
    if (row >= sprDetails->rowCount())
        sprDetails->insertEmptyRow(sprDetails->rowCount());
    sprDetails->moveTo(row, ChargeColumn::Service);
}

// The row's type decides, in priceByCount, whether the count is accepted and what amount it gives.
// A refused count is emptied and the row's amount is not overwritten; the cursor goes to Amount in
// both cases.
bool frmIPChargesEntry::nosEntered(int row) {
    log(QStringLiteral("sprDetails_KeyDown"), [&] {
        const LinePricing priced = priceByCount(sprDetails->text(row, ChargeColumn::Type),
                                                billing::amountOfText(sprDetails->text(row, ChargeColumn::Nos)),
                                                billing::amountOfText(sprDetails->text(row, ChargeColumn::Rate)));
        if (!priced.accepted) {
            Messages::show(priced.message, QString(), Messages::Icon::Information);
            sprDetails->setText(row, ChargeColumn::Nos, QString());
            sprDetails->moveTo(row, ChargeColumn::Amount);
            return;
        }
        sprDetails->setMoney(row, ChargeColumn::Amount, priced.amount);
        sprDetails->moveTo(row, ChargeColumn::Amount);
    });
    // Stands outside the logged work, so the total is also refreshed after a refused count, where
    // the lambda returns early.
    fnCalcTotal();
    return true;
}

bool frmIPChargesEntry::amountEntered(int row) {
    log(QStringLiteral("sprDetails_KeyDown"), [&] {
        // Minimum and Rate are passed as the limits that pickService stored; for a RANGE row Rate
        // is the upper one.
        const LinePricing checked = checkAmount(sprDetails->text(row, ChargeColumn::Type),
                                                billing::amountOfText(sprDetails->text(row, ChargeColumn::Amount)),
                                                billing::amountOfText(sprDetails->text(row, ChargeColumn::Minimum)),
                                                billing::amountOfText(sprDetails->text(row, ChargeColumn::Rate)));
        if (!checked.accepted) {
            Messages::show(checked.message, QString(), Messages::Icon::Information);
            sprDetails->setText(row, ChargeColumn::Amount, QString());
        }
        // Reached for an accepted and for an emptied amount alike.
        moveToRowStart(row + 1);
    });
    fnCalcTotal();
    return true;
}

void frmIPChargesEntry::openChargesMaster() {
    // The namespace has to be written out: inside the class the plain name finds this member,
    // which takes no argument.
    log(QStringLiteral("sprDetails_KeyDown"), [&] { ip::openChargesMaster(this); });
}

// Only rows with a service count: a row without one is never saved, so its amount
// would make the total differ from the saved lines.
void frmIPChargesEntry::fnCalcTotal() {
    // Adds up the lines of billOnForm, the same ones the save gets, so both leave out the same
    // rows.
    log(QStringLiteral("fnCalcTotal"), [&] { txtTotalamt->setText(billing::twoDecimalText(chargeTotal(billOnForm().lines))); });
}

// The checks and the saving.

IPCharge frmIPChargesEntry::billOnForm() const {
    // Builds a fresh record from the boxes, tags and grid at each call and changes nothing on the
    // form, so the total, the checks and the saves can all use it.
    IPCharge bill;
    bill.billNo = documentNo();
    // Text that does not fit the pattern gives an invalid QDate.
    bill.billDate = QDate::fromString(txtBilldate->text().trimmed(), DateFormat);
    bill.patientCode = txtcode->text().trimmed().toInt();
    bill.doctorCode = txtDoctor->property("tag").toInt();
    bill.doctorName = txtDoctor->text().trimmed();
    bill.ipNo = txtIPno->text().trimmed();
    bill.remarks = txtRemarks->text();
    for (int row = 0; row < sprDetails->rowCount(); ++row) {
        // Adding 0.5 before the cut to an integer rounds to the nearest code: 104.9999 becomes
        // 105. A cell of 0 gives 0.5, which is cut to 0, and the row is skipped. Since such rows
        // may lie between others, a line's place in the bill can differ from its grid row.
        const qint32 code = qint32(sprDetails->number(row, ChargeColumn::Code) + 0.5);
        if (code <= 0)
            continue;
        IPChargeLine line;
        line.chargesCode = code;
        line.chargesDesc = sprDetails->text(row, ChargeColumn::Service);
        line.chargesType = sprDetails->text(row, ChargeColumn::Type);
        line.minAmount = billing::amountOfText(sprDetails->text(row, ChargeColumn::Minimum));
        line.chargesAmt = billing::amountOfText(sprDetails->text(row, ChargeColumn::Rate));
        line.noOfTimes = billing::amountOfText(sprDetails->text(row, ChargeColumn::Nos));
        line.lineAmount = billing::amountOfText(sprDetails->text(row, ChargeColumn::Amount));
        bill.lines.push_back(line);
    }
    return bill;
}

bool frmIPChargesEntry::fnValidation() {
    fnCalcTotal();
    if (tellEmptyPatient(*txtcode, *txtname))
        return false;
    // Counts rows with a charge code, so a description or amount alone does not make a bill.
    if (billOnForm().lines.empty()) {
        Messages::show(QStringLiteral("Select Atleast Any One Charges"), loginContext().MsgTitle,
                       Messages::Icon::Critical);
        sprDetails->setFocus(Qt::OtherFocusReason);
        return false;
    }
    txtname->setText(txtname->text().trimmed());
    return true;
}

bool frmIPChargesEntry::saveChecks() {
    // tellClosedStay returns true when it has refused, hence the negation. A new bill has no saved
    // stay yet, so its IP number comes from the box.
    return !tellClosedStay(adding() ? txtIPno->text().trimmed() : shownIPNo_, true);
}

bool frmIPChargesEntry::confirmDelete() { return !tellClosedStay(shownIPNo_, false); }

masters::SaveResult frmIPChargesEntry::saveDocument() {
    IPCharge bill = billOnForm();
    const qint32 number = Save_NewIPCharge(bill);
    // Replaces the preview, which can differ when another bill has been saved since it was shown.
    txtBillno->setText(QString::number(number));
    return SaveResult::saved(number);
}

masters::SaveResult frmIPChargesEntry::updateDocument(qint32 number) {
    IPCharge bill = billOnForm();
    // The number passed in decides which bill is updated, over the one billOnForm filled in.
    bill.billNo = number;
    return SaveResult::savedIf(Update_IPCharge(bill));
}

masters::SaveResult frmIPChargesEntry::deleteDocument(qint32 number) {
    return SaveResult::savedIf(Delete_IPCharge(number));
}

// Keys and focus.

bool frmIPChargesEntry::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    // The code box comes first because Enter and F2 have their own meaning there; its key rules
    // are not tried for other fields. Keys that neither check uses go on to the base form.
    if (focus == txtcode &&
        patientCodeKey(event, *txtcode, [this] { cmdPatientcode_Click(); }, [this] { txtcode_Validate(); }))
        return true;
    if (billing::apostropheAsBackquote(event, focus))
        return true;
    return DocumentForm::previewKey(event);
}

bool frmIPChargesEntry::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the box reads the admission of a code not read yet; the lines of the
    // admission already shown stay.
    watchStayCode(watched, event, *txtcode, *cmdPatientcode, shownPatient_, [this] { txtcode_Validate(); });
    // The watch above gives no result, so whether the event is consumed is left to the base class,
    // which gets the events of both the code box and the grid.
    return DocumentForm::eventFilter(watched, event);
}

// Printing.

runtime::ReportRun frmIPChargesEntry::reportRun() const {
    // The bill number comes from documentNo() and not from the box, which may show just a preview.
    return stayReportRun([] { return crpChargedetail(); }, QStringLiteral("SP_RptIP_ChargesDetails"), txtIPno->text(),
                         "@Billno", documentNo());
}

// Has to run before the window is opened by name. The charges master is registered along with it
// because the grid opens that window, and the print queries because reportRun names one.
void registerIPChargesForms() {
    masters::registerChargesMaster();
    registerIPPrintQueries();
    ui::FormRegistry::add(WindowName, [](QWidget* parent) { return new frmIPChargesEntry(parent); });
}

}  // namespace tervian::ip
