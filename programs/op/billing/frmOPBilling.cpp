/*
 * Runs the out-patient billing window: it takes a patient with a visit today, collects priced
 * service lines in a grid, and saves, changes, removes and prints the bill. A change in the grid
 * flows through fnCalcTotal into the total box and on through fnCalcNet into the discount, net and
 * due boxes. Those boxes serve the display: billOnForm gathers the entry, and the functions of
 * OPBillRecords work the stored figures out again from the lines. Opening a bill sets
 * openedBillDate_ and openedDueRecvd_, on which the bill's date, the look for dues and the due
 * figure rest until fnCleartext resets them.
 */
#include "programs/op/billing/frmOPBilling.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/ui/AmountBox.h"
#include "programs/op/billing/OPBillPrint.h"
#include "kit/textprint/TextOutput.h"
#include "platform/files/PrivateFile.h"

#include "platform/db/Transaction.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/TextNumbers.h"
#include "programs/op/TodaysVisit.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Rights.h"
#include "runtime/Vouchers.h"
#include "shared/billing/BillAmounts.h"
#include "shared/billing/BillingFormParts.h"
#include "shared/billing/DocumentReport.h"
#include "shared/masters/AmountText.h"
#include "shared/masters/OnecolSearch.h"
#include "shared/masters/frmChargesSetup.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervian::op {

using namespace tervian::runtime;
using billing::amountOfText;
using billing::apostropheAsBackquote;
using billing::billingBox;
using billing::isEnterKey;
using billing::plainNumberText;
using billing::refusedAmountKey;
using billing::twoDecimalText;
using db::Money;
using ui::Messages;

namespace {

// The one name for the form registry, the log entries and the access record;
// registerOPBillingForms registers the window under it.
const QString WindowName = QStringLiteral("frmOPBilling");
const QString Caption = QStringLiteral("OP Billing");
// The empty rows a cleared grid starts with. An opened bill's grid is cut to its own lines, and
// lvwSearch_Click fills it up to this count again.
constexpr int NewBillRows = 7;

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }


}  // namespace

// Only builds the controls; the list of bills, the discount switch and the next number wait for
// firstShown.
frmOPBilling::frmOPBilling(QWidget* parent)
    : DocumentForm({.windowName = WindowName,
                    .caption = Caption,
                    .documentTable = QStringLiteral("OP_Billing"),
                    .printCode = 5,
                    .documentKind = QStringLiteral("OP Billing"),
                    .msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Bill"),
                    .deleteIgnored = {QStringLiteral("Deletion Ignored"), masters::Notice::Title::Message,
                                      Messages::Icon::Critical},
                    .actionCarriesNumber = false},
                   parent) {
    buildFields();
}

// Runs the work under Handle with a procedure name for the log. A return inside the work leaves
// only that work, not the method around it, so statements placed after the call still run when the
// work stops early; nosEntered and amountEntered rely on this for their total.
bool frmOPBilling::log(const QString& procedure, const std::function<void()>& work) {
    return Handle(WindowName, procedure, OnFailure::LogOnly, work);
}

// Creates the controls first, then connects them, then sets the tab order and the starting texts.
// The connections and the tab chain use the buttons of buildCommandRow, so they have to stay below
// that call.
void frmOPBilling::buildFields() {
    // The list of today's bills at the left.
    auto* searchSide = new QVBoxLayout;
    auto* lblSearch = new QLabel(QStringLiteral("Search by Bill No."), this);
    QFont bold = lblSearch->font();
    bold.setBold(true);
    lblSearch->setFont(bold);
    txtSearch = billingBox(this, "txtSearch", 15);
    txtSearch->setToolTip(QStringLiteral("Enter OP Number/Bill Number"));
    ui::markNotStored({txtSearch});
    lvwSearch = new QTreeWidget(this);
    lvwSearch->setObjectName(QStringLiteral("lvwSearch"));
    lvwSearch->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description")});
    lvwSearch->setRootIsDecorated(false);
    searchSide->addWidget(lblSearch);
    searchSide->addWidget(new QLabel(QStringLiteral("OP No./Billno"), this));
    searchSide->addWidget(txtSearch);
    searchSide->addWidget(lvwSearch);

    // The visit and the bill.
    auto* fraBill = ui::groupBox(this, QStringLiteral("fraBill"), QStringLiteral("OP Billing Details"));
    ui::FieldRows rows(*fraBill, 2);
    txtcode = billingBox(fraBill, "txtcode", 7);
    ui::markNotStored({txtcode});  // the patient's code finds the patient
    cmdPatientcode = ui::commandButton(fraBill, QStringLiteral("cmdPatientcode"), QStringLiteral("..."),
                                       QStringLiteral("Click Here To Search Patient"));
    txtname = billingBox(fraBill, "txtname", 30, true);
    txtAge = billingBox(fraBill, "txtAge", 0, true);
    txtSex = billingBox(fraBill, "txtSex", 0, true);
    doctor = new ui::LookupField({.field = QStringLiteral("txtDoctor"),
                                  .table = QStringLiteral("Gen_Doctor"),
                                  .searchColumn = QStringLiteral("Doctorname"),
                                  .codeColumn = QStringLiteral("Doctorcode"),
                                  .maxLength = 70,
                                  .readSql = QStringLiteral("SELECT d.Doctorcode, d.Doctorname FROM Gen_Doctor d "
                                                            "WHERE d.Doctorcode = ?")},
                                 fraBill);
    txtDoctor = doctor->nameBox();
    txtDoctor->setReadOnly(true);  // the visit's doctor: the bill offers no choice
    txtBillno = billingBox(fraBill, "txtBillno", 0, true);
    txtBilldate = billingBox(fraBill, "txtBilldate", 0, true);
    cboBilltype = new QComboBox(fraBill);
    cboBilltype->setObjectName(QStringLiteral("cboBilltype"));
    // The position in this list is the PayType stored with the bill: Cash is 0, Credit 1, Card 2
    // and Cheque/DD 3. Reordering or inserting an entry would change what saved bills mean, so a
    // new type belongs at the end, together with its PayType value.
    cboBilltype->addItems({QStringLiteral("Cash"), QStringLiteral("Credit"), QStringLiteral("Card"),
                           QStringLiteral("Cheque/DD")});
    rows.add(QStringLiteral("Patient"), ui::sideBySide({txtcode, cmdPatientcode, txtname}, 2));
    rows.add(QStringLiteral("Age / Sex"), ui::sideBySide({txtAge, txtSex}, 1));
    rows.add(QStringLiteral("Doctor"), doctor);
    rows.add(QStringLiteral("Bill No"), txtBillno);
    rows.add(QStringLiteral("Bill Date"), txtBilldate);
    rows.add(QStringLiteral("Bill Type"), cboBilltype);

    using ui::CellKind;
    // BillColumn addresses these columns by position, so a column added or moved here needs the
    // same change there. The four columns of width 0 carry the code, type, minimum and rate of the
    // picked service; billOnForm reads them back, and the save holds them against the charges
    // master.
    sprDetails = new ui::EntryGrid(this, QStringLiteral("sprDetails"),
                                   {
                                       {.header = QStringLiteral("Ch.Code"), .kind = CellKind::Number, .widthTwips = 0,
                                        .decimals = 0, .maximum = 2147483647},
                                       {.header = QStringLiteral("Service charges desc"), .widthTwips = 5000,
                                        .maxLength = 50},
                                       {.header = QString(), .widthTwips = 0, .locked = true},
                                       {.header = QString(), .kind = CellKind::Number, .widthTwips = 0, .locked = true},
                                       {.header = QString(), .kind = CellKind::Number, .widthTwips = 0, .locked = true},
                                       {.header = QStringLiteral("Nos./Hourly"), .kind = CellKind::Number,
                                        .widthTwips = 2000},
                                       {.header = QStringLiteral("Amount"), .kind = CellKind::Number,
                                        .widthTwips = 2700},
                                   },
                                   NewBillRows);
    sprDetails->setToolTip(QStringLiteral("Service List"));
    sprDetails->setLookup(BillColumn::Service, [this](int row) { pickService(row); });
    for (int column : {BillColumn::Service, BillColumn::Nos, BillColumn::Amount})
        sprDetails->setMaster(column, [this](int) { openChargesMaster(); });
    // Both rules place the cursor themselves and work the total out again, whether they accept the
    // entry or empty it.
    sprDetails->setEnterRule(BillColumn::Nos, [this](int row) { return nosEntered(row); });
    sprDetails->setEnterRule(BillColumn::Amount, [this](int row) { return amountEntered(row); });

    // Payment details and the figures.
    fraCardCheqdet = ui::groupBox(this, QStringLiteral("fraCardCheqdet"), QStringLiteral("Card / Cheque Information"));
    ui::FieldRows card(*fraCardCheqdet, 1);
    txtCard_Chqno = billingBox(fraCardCheqdet, "txtCard_Chqno", 50);
    txtOtherinfo = billingBox(fraCardCheqdet, "txtOtherinfo", 50);
    ui::limitToColumns(QStringLiteral("OP_Billing"), {{txtCard_Chqno, "Cheque_Cardno"}, {txtOtherinfo, "OtherDetails"}});
    card.add(QStringLiteral("Card / Cheque No"), txtCard_Chqno);
    card.add(QStringLiteral("Other Information"), txtOtherinfo);
    txtRemarks = billingBox(this, "txtRemarks", 50);

    auto* fraAmounts = ui::groupBox(this, QStringLiteral("fraAmounts"), QString());
    ui::FieldRows amounts(*fraAmounts, 1);
    txtTotalamt = billingBox(fraAmounts, "txtTotalamt", 0, true);
    QPalette grey = txtTotalamt->palette();
    grey.setColor(QPalette::Text, Qt::darkGray);
    txtTotalamt->setPalette(grey);
    txtDiscount = billingBox(fraAmounts, "txtDiscount", 6);
    txtDiscountAmt = billingBox(fraAmounts, "txtDiscountAmt", 12);
    txtNetAmount = billingBox(fraAmounts, "txtNetAmount", 0, true);
    txtAmountRec = billingBox(fraAmounts, "txtAmountRec", 12);
    for (QLineEdit* amount : {txtDiscount, txtDiscountAmt, txtAmountRec})
        ui::makeAmountBox(*amount);
    txtDueAmount = billingBox(fraAmounts, "txtDueAmount", 0, true);
    lblDiscount = new QLabel(QStringLiteral("Discount"), fraAmounts);
    lblDiscount->setObjectName(QStringLiteral("lblDiscount"));
    amounts.add(QStringLiteral("Total Amount"), txtTotalamt);
    auto* discountPair = new QWidget(fraAmounts);
    auto* discountLine = new QHBoxLayout(discountPair);
    discountLine->setContentsMargins(0, 0, 0, 0);
    discountLine->addWidget(txtDiscount);
    discountLine->addWidget(txtDiscountAmt);
    amounts.add(lblDiscount, discountPair);
    amounts.add(QStringLiteral("Net Amount"), txtNetAmount);
    amounts.add(QStringLiteral("Amount Recvd"), txtAmountRec);
    amounts.add(QStringLiteral("Due Amount"), txtDueAmount);

    auto* lower = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(fraCardCheqdet);
    auto* remarks = new QHBoxLayout;
    remarks->addWidget(new QLabel(QStringLiteral("Remarks"), this));
    remarks->addWidget(txtRemarks);
    left->addLayout(remarks);
    lower->addLayout(left, 1);
    lower->addWidget(fraAmounts);

    auto* entry = new QVBoxLayout;
    entry->addWidget(fraBill);
    entry->addWidget(sprDetails, 1);
    entry->addLayout(lower);
    QFrame* buttons = buildCommandRow(true);
    cmdPrint = ui::commandButton(buttons, QStringLiteral("cmdPrint"), QStringLiteral("&Dos Print"),
                                 QStringLiteral("Click Here To Print The Bill On The Text Printer"));
    buttons->layout()->addWidget(cmdPrint);
    connect(cmdPrint, &QPushButton::clicked, this, &frmOPBilling::cmdPrint_Click);
    bindKey(Qt::Key_F12, cmdPrint);
    entry->addWidget(buttons);

    auto* body = new QHBoxLayout;
    body->addLayout(searchSide);
    body->addLayout(entry, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buildStatusBar());
    resize(ui::twipsSize(14000, 8500, this));

    connect(btnSearch, &QPushButton::clicked, this, &frmOPBilling::btnSearch_Click);
    connect(cmdPatientcode, &QPushButton::clicked, this, &frmOPBilling::cmdPatientcode_Click);
    // This signal comes only when the index really changes. clearDocument and fnDisplayDetails
    // therefore call cboBilltype_Click themselves, so that the card and cheque group is settled
    // even when the type stays the same.
    connect(cboBilltype, &QComboBox::currentIndexChanged, this, &frmOPBilling::cboBilltype_Click);
    // textChanged also answers a clear made by the program, which would read the list once more.
    // clearDocument and btnSearch_Click block the box's signals while they empty it and then load
    // the list once themselves.
    connect(txtSearch, &QLineEdit::textChanged, this, [this](const QString& text) {
        fnLoad(text.trimmed());
        lvwSearch->setEnabled(true);
    });
    connect(lvwSearch, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { lvwSearch_Click(item); });
    // textEdited comes from typing only, not from setText. fnCalcNet can therefore write the
    // worked-out discount into txtDiscountAmt without being called again, and fnDisplayDetails can
    // fill both discount boxes before the rest of the bill is in place.
    connect(txtDiscount, &QLineEdit::textEdited, this, [this] { txtDiscount_Validate(); });
    connect(txtDiscountAmt, &QLineEdit::textEdited, this, [this] { fnCalcNet(); });
    // Here textChanged is used, so the due also follows an amount set by the program. With a net
    // of 450.00, 200.00 received and 100.00 of dues collected later, the box shows 150.00.
    connect(txtAmountRec, &QLineEdit::textChanged, this, [this] {
        log(QStringLiteral("txtAmountRec_Change"), [&] {
            txtDueAmount->setText(twoDecimalText(amountOfText(txtNetAmount->text()) - amountOfText(txtAmountRec->text())
                                                 - openedDueRecvd_));
        });
    });
    // The total is worked out again when a row is removed, when a cell is edited and when the grid
    // is left, since each of these can change the amounts it adds up.
    connect(sprDetails, &ui::EntryGrid::rowRemoved, this, [this] { fnCalcTotal(); });
    connect(sprDetails, &ui::EntryGrid::cellEdited, this, [this] { fnCalcTotal(); });
    connect(sprDetails, &ui::EntryGrid::left, this, [this] { fnCalcTotal(); });
    // eventFilter sees only the controls listed here; a new focus or key release rule for another
    // control needs its entry in this list.
    for (QObject* watched : {static_cast<QObject*>(txtcode), static_cast<QObject*>(txtDiscount),
                             static_cast<QObject*>(txtAmountRec), static_cast<QObject*>(lvwSearch)})
        watched->installEventFilter(this);
    setTabChain();

    // The handler of txtAmountRec is already connected, so setting that box writes the due as
    // well. Net and received both stand at 0.00 by then, which gives the same 0.00 that the loop
    // sets last.
    for (QLineEdit* amount : {txtTotalamt, txtNetAmount, txtAmountRec, txtDueAmount})
        amount->setText(QStringLiteral("0.00"));
    txtDiscount->setText(QStringLiteral("0"));
    txtBilldate->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // The list starts at Cash, for which the card and cheque details are closed. No index change
    // has come yet to close them.
    fraCardCheqdet->setEnabled(false);
}

// Runs once at the end of buildFields, when the controls it links exist. The chain goes from the
// patient through the lines and figures to the buttons, and ends at the search list.
void frmOPBilling::setTabChain() {
    QList<QWidget*> chain{txtcode,       cmdPatientcode, txtname,      txtAge,         txtSex,     txtDoctor,
                          txtBillno,     txtBilldate,    cboBilltype,  sprDetails,     txtCard_Chqno,
                          txtOtherinfo,  txtRemarks,     txtTotalamt,  txtDiscount,    txtDiscountAmt,
                          txtNetAmount,  txtAmountRec,   txtDueAmount, btnSave,        btnNew,
                          btnDelete,     btnSearch,      btnPreview,   btnPrint,       btnExit,
                          txtSearch,     lvwSearch};
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // A place in the tab order is not enough to reach a button by Tab; its focus policy must
    // accept Tab as well, which StrongFocus does along with clicks.
    cmdPatientcode->setFocusPolicy(Qt::StrongFocus);
}

void frmOPBilling::firstShown() {
    log(QStringLiteral("Form_Load"), [&] {
        fnLoad(QString());
        cboBilltype->setCurrentIndex(PayCash);
        txtBilldate->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        Record_Action(WindowName, RightAccess, QString());
        const qint32 discountSwitch = loginContext().DiscountSwitch;
        // Hiding the discount does not empty it. fnDisplayDetails still fills the hidden boxes and
        // billOnForm still reads them, so an opened bill keeps the discount it was saved with even
        // while the switch is off.
        const bool hide = discountSwitch == 0;
        for (QWidget* field : {static_cast<QWidget*>(lblDiscount), static_cast<QWidget*>(txtDiscount),
                               static_cast<QWidget*>(txtDiscountAmt)})
            field->setHidden(hide);
        showNextNumber();
    });
}

// Two counters can show the same number here, as nothing is reserved. saveDocument puts the number
// really taken into the box once the bill is stored.
void frmOPBilling::showNextNumber() {
    // Only a preview: the number is taken again inside the save.
    txtBillno->setText(QString::number(Get_MaxNo(QStringLiteral("OP_Billing"), QStringLiteral("Billno"), 0)));
}

// Empties the entry and forgets the opened bill. In the list of boxes txtAmountRec must come
// before txtDueAmount: clearing it runs its change handler, which writes a figure into the due
// box, and the later clear of that box leaves it blank.
void frmOPBilling::fnCleartext() {
    log(QStringLiteral("fnCleartext"), [&] {
        for (QLineEdit* field : {txtcode, txtname, txtAge, txtSex, txtBillno, txtAmountRec, txtDiscount,
                                 txtDiscountAmt, txtTotalamt, txtNetAmount, txtDueAmount, txtCard_Chqno, txtOtherinfo,
                                 txtRemarks})
            field->clear();
        doctor->clear();
        // The percentage has just been emptied, so a discount amount may be typed again; an opened
        // bill with a percentage had locked this box.
        txtDiscountAmt->setReadOnly(false);
        txtBilldate->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        cboBilltype->setCurrentIndex(PayCash);
        sprDetails->resetRows(NewBillRows);
        // With no valid opened date, billOnForm goes back to the date in the box, and with the
        // collected dues at zero the due is again just net less received. Keeping either would
        // carry facts of the last bill into the next one.
        openedBillDate_ = QDate();
        openedDueRecvd_ = Money();
    });
}

// Another patient empties the bill but keeps its number: the next number shown, or the
// shown bill's (it used to go blank once the patient was picked).
void frmOPBilling::clearForPatient() {
    const QString number = txtBillno->text();
    fnCleartext();
    txtBillno->setText(number);
}

// Prepares the window for a new bill. The number is shown after fnCleartext because that empties
// the number box too, and the search box stays closed until btnSearch_Click opens it.
void frmOPBilling::clearDocument() {
    fnCleartext();
    cboBilltype_Click();
    txtSearch->blockSignals(true);
    txtSearch->clear();
    txtSearch->blockSignals(false);
    txtSearch->setEnabled(false);
    // fnDisplayDetails switches saving off for a bill with collected dues; without this line the
    // next new bill could not be saved either.
    btnSave->setEnabled(true);
    showNextNumber();
    fnLoad(QString());
    txtcode->setFocus(Qt::OtherFocusReason);
}

void frmOPBilling::cboBilltype_Click() {
    // Open for Card (2) and Cheque/DD (3), closed for Cash (0) and Credit (1). The comparison
    // relies on the order of PayType.
    fraCardCheqdet->setEnabled(cboBilltype->currentIndex() > PayCredit);
}

// The figures.

void frmOPBilling::fnCalcTotal() {
    // Adds the amount of each grid row, whether or not the row has a service, and hands on to
    // fnCalcNet, which reads the total back from its box. linesFault refuses a bill in which an
    // amount without a service has gone into this sum.
    log(QStringLiteral("fnCalcTotal"), [&] {
        std::vector<Money> amounts;
        for (int row = 0; row < sprDetails->rowCount(); ++row)
            amounts.push_back(amountOfText(sprDetails->text(row, BillColumn::Amount)));
        // The op:: is needed: inside the class the plain name finds the member without parameters,
        // which hides the function of the same name in OPBillRecords.
        const std::optional<Money> total = op::fnCalcTotal(amounts);
        if (!total) {
            // No figure rather than a wrapped one; the save refuses such a bill.
            for (QLineEdit* figure : {txtTotalamt, txtNetAmount, txtDueAmount})
                figure->clear();
            return;
        }
        txtTotalamt->setText(twoDecimalText(*total));
        fnCalcNet();
    });
}

void frmOPBilling::fnCalcNet() {
    // Works from the texts of the boxes, so the total has to be in its box first. A total of
    // 445.00 at 10 percent gives 44.50, which goes to the even neighbour 44; the net is then
    // 401.00, and with 200.00 received the due is 201.00. A total of 455.00 gives 45.50 and a
    // discount of 46.
    log(QStringLiteral("fnCalcNet"), [&] {
        const Money percent = amountOfText(txtDiscount->text());
        const NetFigures figures = op::fnCalcNet(amountOfText(txtTotalamt->text()), percent,
                                                 amountOfText(txtDiscountAmt->text()),
                                                 amountOfText(txtAmountRec->text()));
        // Without a percentage the typed discount is left as it stands, so the box is not
        // rewritten under the user's cursor. Emptying a percentage keeps the last worked-out
        // amount, which from then on counts as typed.
        if (percent > Money())
            txtDiscountAmt->setText(plainNumberText(figures.discountAmount));
        txtNetAmount->setText(twoDecimalText(figures.net));
        // An opened bill owes what its dues have not yet covered.
        txtDueAmount->setText(twoDecimalText(figures.due - openedDueRecvd_));
    });
}

// While a percentage above 0 is given, the amount box is locked, because fnCalcNet would overwrite
// whatever was typed there. At 0 or blank it opens again.
void frmOPBilling::txtDiscount_Validate() {
    fnCalcNet();
    txtDiscountAmt->setReadOnly(amountOfText(txtDiscount->text()) > Money());
}

// The visit.

bool frmOPBilling::readVisit(qint32 patientCode) {
    // Fills the patient and doctor boxes from today's visit. Without a visit it returns false
    // before touching a box, and the caller chooses the message.
    const std::optional<TodaysVisit> visit = readTodaysVisit(patientCode);
    if (!visit)
        return false;
    txtcode->setText(QString::number(visit->patientCode));
    txtname->setText(visit->patientName);
    txtAge->setText(visit->age);
    txtSex->setText(visit->gender);
    // A doctor whose code cannot be shown leaves the field empty rather than keeping a former
    // name; the visit still counts as found.
    if (!doctor->showCode(visit->doctorCode))
        doctor->clear();
    return true;
}

// Reached by Enter in the code box through previewKey and by leaving the box through eventFilter.
// A blank code returns before anything is cleared, so passing through an empty box costs no entry.
void frmOPBilling::txtcode_Validate() {
    log(QStringLiteral("txtcode_Validate"), [&] {
        // Taken before clearForPatient, which empties this box; both the read and the message
        // below need the code afterwards.
        const QString code = txtcode->text().trimmed();
        if (code.isEmpty())
            return;
        clearForPatient();
        if (readVisit(code.toInt())) {
            // Goes straight to the first service cell, as the patient's other boxes are read from
            // the visit and not typed.
            sprDetails->moveTo(0, BillColumn::Service);
            return;
        }
        Messages::show(noVisitMessage(code.toInt()), loginContext().MsgTitle, Messages::Icon::Information);
        txtcode->setFocus(Qt::OtherFocusReason);
    });
}

void frmOPBilling::cmdPatientcode_Click() {
    try {
        const qint32 picked = pickTodaysVisit();
        // Zero means that nothing was picked. The entry is cleared only after this test, so giving
        // up the search keeps the bill as it was.
        if (picked == 0)
            return;
        clearForPatient();
        if (!readVisit(picked)) {
            Messages::show(QStringLiteral("Invalid code"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        sprDetails->moveTo(0, BillColumn::Service);
    } catch (const std::exception& error) {
        // The picker tells its failure instead of logging it.
        Messages::show(QString::fromUtf8(error.what()), loginContext().MsgTitle, Messages::Icon::Critical);
    }
}

// The service lines.

void frmOPBilling::pickService(int row) {
    // Lets the user pick a service for the row, then reads its pricing from the charges master and
    // puts it into the hidden columns. Leaving the search without a pick leaves the row unchanged.
    log(QStringLiteral("SprDetails_KeyDown"), [&] {
        masters::clsOnecolSearch search;
        search.ConnectionString(dbConn());
        search.Returnfield(QStringLiteral("ChargesCode"));
        search.SearchField(QStringLiteral("ChargesDesc"));
        search.Tablename(QStringLiteral("Gen_Charges"));
        search.IsMulticondition(true);
        // Services whose nature is IP are kept out of the list, as they belong to in-patients
        // only.
        search.MulticonditionValue(QStringLiteral(" and Chargesnature <> ?"), {QStringLiteral("IP")});
        search.SearchValue(QString());
        search.Execute();
        if (!search.picked() || search.Returnvalue() == QLatin1String("0"))
            return;
        // The search gives back only the code, so the type, the rate and the range are read here
        // by that code. The service may have gone since the list was shown, hence the message when
        // no row comes back.
        QSqlQuery service = dbConn().read(QStringLiteral("SELECT ChargesCode, ChargesDesc, Chargestype, Chargesamount, "
                                                         "MinRange, MaxRange FROM Gen_Charges WHERE ChargesCode = ?"),
                                          {search.Returnvalue().toInt()});
        if (!service.next()) {
            Messages::show(QStringLiteral("Invalid code"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        // Brought to trimmed capitals once, because nosEntered, amountEntered and the test below
        // compare the type letter for letter.
        const QString type = textOf(service.value(2)).trimmed().toUpper();
        const bool range = type == QLatin1String("RANGE");
        // The Rate column has two uses. A RANGE service from 100.00 to 500.00 gives a minimum of
        // 100.00 and a rate of 500.00, its upper limit; a FIXED service at 250.00 gives a minimum
        // of 0 and a rate of 250.00.
        const Money low = range ? Money::fromVariant(service.value(4)) : Money();
        const Money rate = Money::fromVariant(range ? service.value(5) : service.value(3));
        // The amounts go in first because the grid can refuse them. A service whose figures do not
        // fit is told and never gets its code into the row, so billOnForm cannot take it up from
        // this pick.
        if (!sprDetails->setMoney(row, BillColumn::Minimum, low) || !sprDetails->setMoney(row, BillColumn::Rate, rate)) {
            Messages::show(Money::tooLargeMessage(Money::fromDouble(sprDetails->column(BillColumn::Amount).maximum)),
                           QString(), Messages::Icon::Information);
            return;
        }
        sprDetails->setText(row, BillColumn::Code, textOf(service.value(0)));
        sprDetails->setText(row, BillColumn::Service, textOf(service.value(1)));
        sprDetails->setText(row, BillColumn::Type, type);
        const bool typed = range || type == QLatin1String("INPUT");
        // An INPUT or RANGE service continues at the amount, which the user types; the other types
        // continue at the count, from which the amount is worked out.
        sprDetails->moveTo(row, typed ? BillColumn::Amount : BillColumn::Nos);
    });
}

void frmOPBilling::moveToRowStart(int row) {
    // Both callers go at most one row past the current one, so a single new row is enough. In a
    // grid of 7 rows, Enter in the last (index 6) asks for row 7, which is added at the end before
    // the cursor moves.
    if (row >= sprDetails->rowCount())
        sprDetails->insertEmptyRow(sprDetails->rowCount());
    sprDetails->moveTo(row, BillColumn::Service);
}

bool frmOPBilling::nosEntered(int row) {
    // Turns a count into the line's amount. A rate of 250.00 taken 2 times gives 500.00, and an
    // hourly rate of 120.00 for 1.50 hours gives 180.00. INPUT and RANGE lines have no count: it
    // is emptied and the user is sent to the amount column by the message.
    log(QStringLiteral("SprDetails_KeyDown"), [&] {
        const QString type = sprDetails->text(row, BillColumn::Type);
        if (type == QLatin1String("INPUT") || type == QLatin1String("RANGE")) {
            Messages::show(QStringLiteral("Selected type is ") + type + QStringLiteral(", So Please use Amount column"),
                           QString(), Messages::Icon::Information);
            sprDetails->setText(row, BillColumn::Nos, QString());
            sprDetails->moveTo(row, BillColumn::Nos);
        } else {
            const Money nos = amountOfText(sprDetails->text(row, BillColumn::Nos));
            const Money rate = amountOfText(sprDetails->text(row, BillColumn::Rate));
            const std::optional<Money> amount = rate.timesQuantity(nos);
            // Two limits apply: the product may leave the range of Money, which gives no value, or
            // it may fit there and still be more than the Amount column accepts. Both end in the
            // same message and an emptied count and amount.
            if (!amount || !sprDetails->setMoney(row, BillColumn::Amount, *amount)) {
                // Refused where it is made: the line keeps no amount the bill cannot hold.
                Messages::show(Money::tooLargeMessage(Money::fromDouble(sprDetails->column(BillColumn::Amount).maximum)),
                               QString(), Messages::Icon::Information);
                sprDetails->setText(row, BillColumn::Nos, QString());
                sprDetails->setText(row, BillColumn::Amount, QString());
                sprDetails->moveTo(row, BillColumn::Nos);
                return;
            }
            sprDetails->moveTo(row, BillColumn::Amount);
        }
    });
    // Outside the logged work on purpose of order: the early return above ends only the lambda, so
    // the total also drops an amount that was just emptied.
    fnCalcTotal();
    return true;
}

bool frmOPBilling::amountEntered(int row) {
    log(QStringLiteral("SprDetails_KeyDown"), [&] {
        const QString type = sprDetails->text(row, BillColumn::Type);
        if (type == QLatin1String("HOURLY") || type == QLatin1String("FIXED")) {
            Messages::show(QStringLiteral("Selected type is ") + type +
                               QStringLiteral(", So Please use Nos./Hourly column"),
                           QString(), Messages::Icon::Information);
            sprDetails->setText(row, BillColumn::Amount, QString());
            moveToRowStart(row + 1);
            return;
        }
        if (type == QLatin1String("RANGE")) {
            const Money amount = amountOfText(sprDetails->text(row, BillColumn::Amount));
            const Money low = amountOfText(sprDetails->text(row, BillColumn::Minimum));
            const Money high = amountOfText(sprDetails->text(row, BillColumn::Rate));
            // Both ends of the range are allowed. With limits of 100.00 and 500.00, an amount of
            // 100.00 or 500.00 passes, while 99.99 and 500.01 are emptied and asked for again in
            // the same cell. An INPUT line has no such limits here.
            if (amount > high || amount < low) {
                Messages::show(outOfRangeMessage(low, high), QString(), Messages::Icon::Information);
                sprDetails->setText(row, BillColumn::Amount, QString());
                sprDetails->moveTo(row, BillColumn::Amount);
                return;
            }
        }
        moveToRowStart(row + 1);
    });
    // The total always follows the lines as they stand, a refused amount emptied.
    fnCalcTotal();
    return true;
}

void frmOPBilling::openChargesMaster() {
    // Rows already in the grid keep the pricing they were picked with. After a price is changed in
    // the charges master, a new line has to be picked again, since the save refuses a line whose
    // type, rate or minimum differs from the master.
    log(QStringLiteral("SprDetails_KeyDown"), [&] {
        // The window is given as parent, yet the unique_ptr owns the form, so it is destroyed when
        // the dialog closes and does not pile up under the window. A form that is not a QDialog,
        // or none at all, is simply not shown.
        std::unique_ptr<QWidget> master(ui::FormRegistry::create(QStringLiteral("frmChargesSetup"), this));
        if (auto* dialog = qobject_cast<QDialog*>(master.get()))
            ui::Modal::exec(*dialog);
    });
}

// The checks and the saving.

OPBill frmOPBilling::billOnForm() const {
    // Gathers the entry as typed. Total and net are left at zero here: confirmSave has
    // settleFigures work them out for its check, and the save works them out for itself.
    OPBill bill;
    bill.billNo = documentNo();
    // An opened bill keeps its stored date. Only a new bill takes the date shown in the box, so
    // the pattern here must match the one the box is filled with.
    bill.billDate = openedBillDate_.isValid()
                        ? openedBillDate_
                        : QDate::fromString(txtBilldate->text(), QStringLiteral("dd/MM/yyyy"));
    bill.patientCode = txtcode->text().trimmed().toInt();
    bill.doctorCode = doctor->code();
    bill.doctorName = txtDoctor->text().trimmed();
    bill.discountPercent = amountOfText(txtDiscount->text());
    bill.discountAmount = amountOfText(txtDiscountAmt->text());
    bill.amountRecvd = amountOfText(txtAmountRec->text());
    // A list without a selection has the index -1, which is taken as Cash rather than stored.
    bill.payType = qint16(std::max(0, cboBilltype->currentIndex()));
    bill.chequeCardNo = txtCard_Chqno->text();
    bill.otherDetails = txtOtherinfo->text();
    bill.remarks = txtRemarks->text();
    for (int row = 0; row < sprDetails->rowCount(); ++row) {
        // Rows without a picked service are passed over, which covers the empty rows at the grid's
        // end. confirmSave calls linesFault beforehand so that an amount in such a row is not
        // dropped silently.
        const qint32 code = qint32(sprDetails->number(row, BillColumn::Code));
        if (code <= 0)
            continue;
        OPBillLine line;
        line.chargesCode = code;
        line.chargesDesc = sprDetails->text(row, BillColumn::Service);
        line.chargesType = sprDetails->text(row, BillColumn::Type);
        line.minAmount = amountOfText(sprDetails->text(row, BillColumn::Minimum));
        line.chargesAmt = amountOfText(sprDetails->text(row, BillColumn::Rate));
        line.noOfTimes = amountOfText(sprDetails->text(row, BillColumn::Nos));
        line.lineAmount = amountOfText(sprDetails->text(row, BillColumn::Amount));
        bill.lines.push_back(line);
    }
    return bill;
}

bool frmOPBilling::fnValidation() {
    // Stays false until the work reaches its end, so each early return refuses the save and has
    // already put the focus where the entry is missing.
    bool passed = false;
    log(QStringLiteral("fnValidation"), [&] {
        // The name box is read-only and is filled from a visit or an opened bill. Testing it
        // rather than the code proves that a patient was really found, not just that a number was
        // typed.
        if (txtname->text().trimmed().isEmpty()) {
            Messages::show(QStringLiteral("Patient should not be blank"), loginContext().MsgTitle,
                           Messages::Icon::Information);
            txtcode->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (sprDetails->filledRowCount() == 0) {
            Messages::show(QStringLiteral("Select Atleast One Service Charges"), Caption, Messages::Icon::Critical);
            sprDetails->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Only Cheque/DD demands the number; a card payment may be saved without one, although the
        // message names both.
        if (cboBilltype->currentIndex() == PayChequeDD && txtCard_Chqno->text().trimmed().isEmpty()) {
            Messages::show(QStringLiteral("Card/Cheque No Is Empty"), loginContext().MsgTitle,
                           Messages::Icon::Information);
            txtCard_Chqno->setFocus(Qt::OtherFocusReason);
            return;
        }
        passed = true;
    });
    return passed;
}

// Before the transaction: the figures as they will be saved must hold, and a card or
// cheque payment without a bank ledger is told that it goes to cash (the save works the
// ledger out itself).
bool frmOPBilling::confirmSave() {
    txtname->setText(txtname->text().trimmed());
    // Checked on the grid itself and before billOnForm, because that leaves out the very rows this
    // looks for.
    if (const QString fault = linesFault(); !fault.isEmpty()) {
        Messages::show(fault, loginContext().MsgTitle, Messages::Icon::Information);
        sprDetails->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A copy used for the checks alone. saveDocument and updateDocument read the form again, so
    // nothing settled here reaches the database.
    OPBill bill = billOnForm();
    settleFigures(bill);
    const BillCheck check = checkBill(bill);
    if (!check.message.isEmpty()) {
        Messages::show(check.message, loginContext().MsgTitle, Messages::Icon::Information);
        // The field named by checkBill is looked up by object name. The constants of OPBillFields
        // must therefore equal the names given in buildFields, such as txtDiscountAmt; a name that
        // is not found still refuses the save, only without moving the focus.
        if (QWidget* field = findChild<QWidget*>(check.field))
            field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Remembered for after the save, when tellPostedAsCash is given it together with the ledger
    // the save really used. The bank ledger can change between this look and the save. Cash and
    // credit bills are set to the cash ledger without asking.
    bankLedger_ = bill.payType == PayCard || bill.payType == PayChequeDD ? Find_BankLedger().value_or(Ledger::Cash)
                                                                        : Ledger::Cash;
    if ((bill.payType == PayCard || bill.payType == PayChequeDD) && bankLedger_ == Ledger::Cash)
        tellNoBankLedger();
    return true;
}

// The total on screen adds every row's amount; a row whose amount has no service would
// not be saved as a line, so such a bill is refused rather than stored short.
QString frmOPBilling::linesFault() const {
    for (int row = 0; row < sprDetails->rowCount(); ++row) {
        const QString amount = sprDetails->text(row, BillColumn::Amount);
        // An amount that cannot be read as one is told as too large before amountOfText is used on
        // it. Rows are counted from 1 in the messages, so index 2 is told as Row 3.
        if (!masters::leadingAmount(amount))
            return QStringLiteral("Row %1: ").arg(row + 1) + Money::tooLargeMessage();
        // A row with 150.00 and no service is a fault; an empty row, or one with a zero amount,
        // passes because it adds nothing to the total.
        if (qint32(sprDetails->number(row, BillColumn::Code)) <= 0 && !amountOfText(amount).isZero())
            return QStringLiteral("Row %1 has an amount but no service: pick its service or clear the amount")
                .arg(row + 1);
    }
    return {};
}

masters::SaveResult frmOPBilling::saveDocument() {
    // Not const, because Save_NewOPBill fills in what it worked out, among it the receiptLedger
    // passed on below. A refusal thrown by the save leaves this method before the number box is
    // touched, so the entry stays as typed.
    OPBill bill = billOnForm();
    const qint32 number = Save_NewOPBill(bill);
    tellPostedAsCash(bankLedger_, bill.receiptLedger);
    txtBillno->setText(QString::number(number));
    return SaveResult::saved(number);
}

masters::SaveResult frmOPBilling::updateDocument(qint32 number) {
    OPBill bill = billOnForm();
    // The number handed in names the bill to change and replaces the one billOnForm set.
    bill.billNo = number;
    const SaveResult result = unlessDues([&] { return Update_OPBill(bill); });
    // The ledger in the bill is only meaningful once the update has gone through, so a refused or
    // vanished bill gets no word about cash.
    if (result.isSaved())
        tellPostedAsCash(bankLedger_, bill.receiptLedger);
    return result;
}

// Dues collected at another counter after the bill was opened, found under the bill's
// lock, refuse the change or removal: told plainly, the entry kept.
masters::SaveResult frmOPBilling::unlessDues(const std::function<bool()>& write) {
    // Only BillHasDues becomes a result here; other refusals and failures go on to the caller. A
    // write that returns false, because the bill is no longer there, is passed to savedIf.
    try {
        return SaveResult::savedIf(write());
    } catch (const BillHasDues& refused) {
        return SaveResult::refused({refused.text(), Notice::Title::Caption, Messages::Icon::Critical});
    }
}

bool frmOPBilling::confirmDelete() {
    // Looks at active dues only, while fnDisplayDetails counts inactive ones too: a bill whose
    // only due entry is inactive cannot be changed, yet it may be removed. This is an early answer
    // for the user; Delete_OPBill decides again inside its transaction.
    if (!OPBill_HasDues(documentNo(), openedBillDate_, true))
        return true;
    Messages::show(billWithDuesRefusal(), Caption, Messages::Icon::Critical);
    return false;
}

masters::SaveResult frmOPBilling::deleteDocument(qint32 number) {
    return unlessDues([number] { return Delete_OPBill(number); });
}

// The list of today's bills.

void frmOPBilling::fnLoad(const QString& filter) {
    log(QStringLiteral("fnLoad"), [&] {
        // Emptied before the query, so that a read that fails leaves no bills of an earlier filter
        // and no first bill that previewKey could match.
        lvwSearch->clear();
        firstListedBill_ = 0;
        db::Database& db = dbConn();
        // The typed text is matched against the start of the patient code, not the bill number: 12
        // finds the bills of patients 12, 120 and 1204.
        const db::Condition match = db.dialect().startsWith(QStringLiteral("CAST(Patientcode AS VARCHAR(20))"), filter);
        // These values follow the order of the question marks: company, year and date, then
        // whatever the match condition brings. A condition added to the statement needs its value
        // in the same place.
        QVariantList values{loginContext().CompanyCode, loginContext().YearCode, QDate::currentDate()};
        values << match.values;
        QSqlQuery rows = db.read(QStringLiteral("SELECT Billno, Patientcode FROM OP_Billing WHERE CompanyCode = ? AND "
                                                "Yearcode = ? AND Activeflag = 1 AND Billdate = ? AND ") +
                                     match.sql + QStringLiteral(" ORDER BY Billno"),
                                 values);
        bool first = true;
        while (rows.next()) {
            const QString billNo = textOf(rows.value(0));
            // Column 0 holds the bare bill number, which is read back to open the bill. Column 1
            // is for reading only: bill 57 of patient 1204 shows as 1204 / 57.
            auto* item = new QTreeWidgetItem(lvwSearch, {billNo, textOf(rows.value(1)) + QStringLiteral(" / ") + billNo});
            // The first bill is selected but not opened, since opening hangs on a click or a key.
            // Its number is kept so that previewKey knows when the Up key should leave the list
            // for the search box.
            if (first) {
                firstListedBill_ = billNo.toInt();
                lvwSearch->setCurrentItem(item);
                first = false;
            }
        }
    });
}

void frmOPBilling::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        txtSearch->blockSignals(true);
        txtSearch->clear();
        txtSearch->blockSignals(false);
        fnLoad(QString());
        txtSearch->setEnabled(true);
        txtSearch->setFocus(Qt::OtherFocusReason);
    });
}

// Opens the bill under the list's cursor. It has no logging of its own, so both callers wrap it.
void frmOPBilling::openSelectedBill() {
    if (lvwSearch->topLevelItemCount() == 0 || !lvwSearch->currentItem())
        return;
    fnDisplayDetails(lvwSearch->currentItem()->text(0).toInt());
}

void frmOPBilling::lvwSearch_Click(QTreeWidgetItem* item) {
    log(QStringLiteral("lvwSearch_Click"), [&] {
        if (lvwSearch->topLevelItemCount() == 0 || !item)
            return;
        lvwSearch->setCurrentItem(item);
        fnDisplayDetails(item->text(0).toInt());
        sprDetails->setEnabled(true);
        // fnLoadBillLines leaves exactly as many rows as the bill has lines. A bill with 3 lines
        // gets 4 empty rows here, so services can be added at once; a bill with 7 or more gets
        // none.
        while (sprDetails->rowCount() < NewBillRows)
            sprDetails->insertEmptyRow(sprDetails->rowCount());
        sprDetails->setFocus(Qt::OtherFocusReason);
    });
}

void frmOPBilling::fnDisplayDetails(qint32 billNo) {
    log(QStringLiteral("fnDisplayDetails"), [&] {
        // Reads the stored bill before any box is changed; when it is gone, the window keeps
        // showing what it had.
        const std::optional<OPBill> bill = Load_OPBill(billNo);
        if (!bill) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        txtcode->setText(QString::number(bill->patientCode));
        txtname->setText(bill->patientName);
        txtAge->setText(bill->age);
        txtSex->setText(bill->gender);
        doctor->setValue(bill->doctorCode, bill->doctorName);
        txtBillno->setText(QString::number(bill->billNo));
        txtBilldate->setText(bill->billDate.toString(QStringLiteral("dd/MM/yyyy")));
        // Kept as a date beside the text, for billOnForm and for the look for dues in
        // confirmDelete.
        openedBillDate_ = bill->billDate;
        // A stored type outside the list is shown as Cash, the entry at index 0.
        cboBilltype->setCurrentIndex(bill->payType >= 0 && bill->payType < cboBilltype->count() ? bill->payType : 0);
        cboBilltype_Click();
        txtTotalamt->setText(plainNumberText(bill->totalAmt));
        txtDiscountAmt->setText(plainNumberText(bill->discountAmount));
        txtDiscount->setText(plainNumberText(bill->discountPercent));
        txtDiscountAmt->setReadOnly(bill->discountPercent > Money());
        txtAmountRec->setText(plainNumberText(bill->amountRecvd));
        txtCard_Chqno->setText(bill->chequeCardNo);
        txtOtherinfo->setText(bill->otherDetails);
        txtRemarks->setText(bill->remarks);
        // Setting txtAmountRec above already wrote a due from the previous net and dues. The
        // fnCalcNet call below puts it right, so it has to come after this line and after the
        // total and discount boxes are filled.
        openedDueRecvd_ = bill->dueRecvd;
        fnLoadBillLines(*bill);
        fnCalcNet();
        showDocument(bill->billNo);
        // A bill on which dues were collected is not changed any more.
        btnSave->setEnabled(!OPBill_HasDues(bill->billNo, bill->billDate, false));
    });
}

void frmOPBilling::fnLoadBillLines(const OPBill& bill) {
    log(QStringLiteral("fnLoadBillLines"), [&] {
        // Shows the type, minimum and rate stored with the bill and does not ask the charges
        // master. Update_OPBill lets an untouched line stay although its service was repriced, and
        // that works only while the line comes back exactly as it was stored.
        sprDetails->resetRows(int(bill.lines.size()));
        int row = 0;
        for (const OPBillLine& line : bill.lines) {
            sprDetails->setText(row, BillColumn::Code, QString::number(line.chargesCode));
            sprDetails->setText(row, BillColumn::Service, line.chargesDesc);
            sprDetails->setText(row, BillColumn::Type, line.chargesType);
            sprDetails->setMoney(row, BillColumn::Minimum, line.minAmount);
            sprDetails->setMoney(row, BillColumn::Rate, line.chargesAmt);
            sprDetails->setMoney(row, BillColumn::Nos, line.noOfTimes);
            sprDetails->setMoney(row, BillColumn::Amount, line.lineAmount);
            ++row;
        }
    });
}

// Keys and focus.

bool frmOPBilling::previewKey(QKeyEvent* event) {
    // Returning true uses the key up; what is not handled here goes on to DocumentForm.
    QWidget* focus = focusWidget();
    const int key = event->key();
    // Keys of the number pad carry a modifier of their own. It is taken off so that their Enter
    // and arrows work like the main ones, while combinations with Ctrl or Alt skip the rules
    // below.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        if (focus == txtcode) {
            // Enter opens the patient search when the box holds no usable code, and F2 opens it in
            // any case. Text that is not a number reads as 0 and so counts as no code.
            const bool noCode = txtcode->text().trimmed().toInt() <= 0;
            if ((isEnterKey(key) && noCode) || key == Qt::Key_F2) {
                cmdPatientcode_Click();
                return true;
            }
            if (isEnterKey(key)) {
                // Moving on reads the visit; found, the focus is in the grid.
                txtcode_Validate();
                return true;
            }
            // The patient code takes digits only.
            if (!event->text().isEmpty() && event->text().at(0).isPrint() && !event->text().at(0).isDigit())
                return true;
        }
        if (focus == txtAmountRec && refusedAmountKey(event))
            return true;
        if (focus == lvwSearch && isEnterKey(key)) {
            log(QStringLiteral("lvwSearch_KeyDown"), [&] { openSelectedBill(); });
            return true;
        }
        // Up leaves the list only from its first bill or when it is empty. On other rows the key
        // falls through and the list moves its own cursor.
        if (focus == lvwSearch && key == Qt::Key_Up) {
            if (lvwSearch->topLevelItemCount() == 0) {
                // clearDocument closes the search box, and a disabled box cannot take the focus,
                // so it is opened first.
                txtSearch->setEnabled(true);
                txtSearch->setFocus(Qt::OtherFocusReason);
                return true;
            }
            if (lvwSearch->currentItem() && lvwSearch->currentItem()->text(0).toInt() == firstListedBill_) {
                txtSearch->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        if (focus == txtSearch && key == Qt::Key_Down) {
            lvwSearch->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    if (apostropheAsBackquote(event, focus))
        return true;
    return DocumentForm::previewKey(event);
}

bool frmOPBilling::eventFilter(QObject* watched, QEvent* event) {
    // Reacts to events without using them up: each branch goes on to the base class, so the
    // controls still get their focus and keys.
    const QEvent::Type type = event->type();
    if (watched == txtcode && type == QEvent::FocusIn) {
        cmdPatientcode->show();
    } else if (watched == txtcode && type == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A context menu or another window taking the focus is not the user leaving the box.
        // Without this test, opening a menu or switching windows would empty the bill and read the
        // visit again.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            txtcode_Validate();
    } else if (watched == txtDiscount && type == QEvent::FocusOut) {
        log(QStringLiteral("txtDiscount_Validate"), [&] { txtDiscount_Validate(); });
    } else if (watched == txtAmountRec && type == QEvent::FocusIn) {
        // Brings net and due up to date just before the cashier types what was received.
        fnCalcNet();
    } else if (watched == lvwSearch && type == QEvent::KeyRelease) {
        // Acts on the release because the list moves its cursor on the press; by now currentItem
        // is the bill the arrow arrived at, and browsing with the arrows opens each bill in turn.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            log(QStringLiteral("lvwSearch_KeyUp"), [&] { openSelectedBill(); });
    }
    return DocumentForm::eventFilter(watched, event);
}

// Printing.

runtime::ReportRun frmOPBilling::reportRun() const {
    // The report is asked for by document number, so it prints the stored bill and not unsaved
    // changes on the form.
    return billing::documentRun([] { return crpOPBillingdetail(); }, QStringLiteral("SP_RptOP_Billingdetail"),
                                documentNo(), QStringLiteral("@Billno"));
}

void frmOPBilling::cmdPrint_Click() {
    log(QStringLiteral("cmdPrint_Click"), [&] {
        // The box also shows the number previewed for a new bill, so passing here does not prove
        // that the bill is stored; PRINT_REPORT goes by documentNo and reads the bill itself.
        if (txtBillno->text().trimmed().toLongLong() <= 0) {
            Messages::show(QStringLiteral("Select Valid Bill no"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        if (!askRight(RightPrint))
            return;
        PRINT_REPORT();
    });
}

void frmOPBilling::PRINT_REPORT() {
    try {
        TextBill text;
        QSqlQuery company = dbConn().read(QStringLiteral(
            "SELECT Companyname, Doorno, Street, Area, City, Pincode, Phoneno FROM Gen_Company WHERE Activeflag = 1 "
            "ORDER BY Companycode"));
        // The parts are appended by position in the order of the SELECT. A NULL becomes an empty
        // text rather than being left out, so the later parts do not move up.
        if (company.next())
            for (int i = 0; i < 7; ++i)
                text.company.append(textOf(company.value(i)).trimmed());
        // The bill and its lines as saved, never the entry on the form.
        const std::optional<OPBill> bill = documentNo() > 0 ? Load_OPBill(documentNo()) : std::nullopt;
        if (!bill) {
            Messages::show(QStringLiteral("Invalid bill no"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        if (bill->lines.empty()) {
            Messages::show(QStringLiteral("No item to print"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        // How the stored bill was paid, not what the window's list shows now.
        text.cash = bill->payType == PayCash;
        // Named only for card and cheque payments. A credit bill has neither the cash mark nor a
        // payment name.
        if (bill->payType == PayCard || bill->payType == PayChequeDD)
            text.paidBy = cboBilltype->itemText(bill->payType);
        text.billNo = QString::number(bill->billNo);
        text.billDate = bill->billDate;
        text.patientName = bill->patientName.trimmed();
        text.doctorName = bill->doctorName.trimmed();
        text.discountPercent = bill->discountPercent;
        text.netAmount = bill->netAmount;
        text.amountRecvd = bill->amountRecvd;
        for (const OPBillLine& line : bill->lines)
            text.lines.push_back({line.chargesDesc, line.lineAmount});
        const QByteArray bytes = layoutTextBill(text);
        QString why;
        // The text is written to its file before it goes to the printer; if that fails, the error
        // ends the work here and nothing is printed.
        if (!files::writePrivately(textBillPath(), bytes, &why))
            throw AppError(75, QStringLiteral("Path/File access error: %1").arg(why));
        textprint::TextPrinter::configured().send(bytes);
    } catch (const textprint::TextPrinterRefused& refused) {
        // The printer's own account: which printer, why and what to do.
        QApplication::restoreOverrideCursor();
        Messages::warning(refused.text());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        // This and ErrorInfo::current look at the exception being handled, so both must stay
        // inside the catch block. A fault recognised as the database's ends here without the
        // message and log entry below.
        if (isCurrentDatabaseFault(FaultAt::Action, true))
            return;
        const ErrorInfo error = ErrorInfo::current();
        Messages::show(QStringLiteral("Errno: %1  Desc:%2").arg(error.number).arg(error.description), windowTitle(),
                       Messages::Icon::Information);
        Log_Error(WindowName, QStringLiteral("PRINT_REPORT"), error);
    }
}

// Registers the charges master along with this window, because openChargesMaster creates it by
// name through the same registry. It has to run before the window is asked for by name.
void registerOPBillingForms() {
    masters::registerChargesMaster();
    registerOPPrintQueries();
    ui::FormRegistry::add(WindowName, [](QWidget* parent) { return new frmOPBilling(parent); });
}

}  // namespace tervian::op
