/*
 * Takes the payment that settles a saved final bill, or changes a payment already taken. A bill
 * comes in through pickBill or a typed patient code. fnDisplayDetails then loads it, keeps its
 * keys in members and fills the boxes and the locked grid. From there the figures flow one way:
 * fnCalcTotal sums the grid into the total boxes, and fnCalcNet reads those boxes back with the
 * typed discount and receipt to write net and due. Saving runs on what the form holds:
 * fnValidation recalculates and checks, saveChecks settles the ledger, and collectionOnForm packs
 * both for Save_Collection or Update_Collection. The boxes themselves are the working state, so
 * the order of clearing, showing and calculating matters.
 */
#include "programs/ip/finalbill/frmIPFinalBillCollection.h"

#include "platform/db/Money.h"
#include "kit/forms/ColumnLimit.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/ip/charges/StayForms.h"
#include "programs/ip/finalbill/FinalBillPrint.h"
#include "programs/ip/finalbill/frmIPFinalBill.h"
#include "shared/billing/BillAmounts.h"
#include "shared/billing/BillingFormParts.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "runtime/Vouchers.h"
#include "shared/masters/AmountText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::ip {

using namespace tervian::runtime;
using db::Money;
using billing::billingBox;
using ui::Messages;

namespace {

const QString WindowName = QStringLiteral("frmIPFinalBillCollection");
const QString Caption = QStringLiteral("IP Final Bill Collection");
const QString DateFormat = QStringLiteral("dd/MM/yyyy");
// The fewest rows the grid shows; a bill with more lines gets a row for each.
constexpr int ShownRows = 15;

// The figures are read back from the boxes' text, so what is calculated and saved is what the
// window shows at that moment.
Money valueOf(const QLineEdit* box) { return billing::amountOfText(box->text()); }

// Read afresh at each call: firstShown uses it to hide the discount fields and fnValidation to
// drop a discount on a new collection.
bool discountShown() { return loginContext().DiscountSwitch == 1; }

}  // namespace

frmIPFinalBillCollection::frmIPFinalBillCollection(QWidget* parent)
    : DocumentForm({.windowName = WindowName,
                    .caption = Caption,
                    .printCode = IPFinalBillCollectionPrintCode,
                    .documentKind = QStringLiteral("IP FinalBill Collection"),
                    .actionCarriesNumber = false},
                   parent) {
    auto* fraEntry = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    ui::FieldRows rows(*fraEntry, 2);
    StayBoxes::build(*fraEntry, rows, "txtname", 5)
        .assignTo(txtcode, cmdPatientcode, txtname, txtAge, txtSex, txtIPno, txtDoctor);
    txtBillno = billingBox(fraEntry, "txtBillno", 0, true);
    txtBilldate = billingBox(fraEntry, "txtBilldate", 0, true);
    txtDOA = billingBox(fraEntry, "txtDOA", 0, true);
    txtWard = billingBox(fraEntry, "txtWard", 0, true);
    txtBed = billingBox(fraEntry, "txtBed", 0, true);
    rows.add(QStringLiteral("Bill No"), txtBillno);
    rows.add(QStringLiteral("Bill Date"), txtBilldate);
    rows.add(QStringLiteral("Dt. of Adm."), txtDOA);
    rows.add(QStringLiteral("Ward"), txtWard);
    rows.add(QStringLiteral("Bed"), txtBed);

    // The columns keep the order showBillLines writes: date, description, due, received, kind. The
    // last is the kind, given no header and no width. fnCalcTotal sums columns 2 and 3 by
    // position, so moving a column here means changing it there too.
    sprDetails = new ui::EntryGrid(this, QStringLiteral("sprDetails"),
                                   {
                                       {.header = QStringLiteral("Date"), .widthTwips = 2200, .locked = true},
                                       {.header = QStringLiteral("Description"), .widthTwips = 5200, .locked = true},
                                       {.header = QStringLiteral("Bill Amount"), .widthTwips = 1600, .locked = true},
                                       {.header = QStringLiteral("Amount Received"), .widthTwips = 1700, .locked = true},
                                       {.header = QString(), .widthTwips = 0, .locked = true},
                                   },
                                   ShownRows);

    auto* fraAmounts = ui::groupBox(this, QStringLiteral("fraAmounts"), QString());
    ui::FieldRows amounts(*fraAmounts, 2);
    txtTotalamt = billingBox(fraAmounts, "txtTotalamt", 0, true);
    txtTotalReceived = billingBox(fraAmounts, "txtTotalReceived", 0, true);
    txtBalance = billingBox(fraAmounts, "txtBalance", 0, true);
    txtDiscountPercentage = billingBox(fraAmounts, "txtDiscountPercentage", 6);
    txtDiscountAmt = billingBox(fraAmounts, "txtDiscountAmt", 12);
    txtNetAmount = billingBox(fraAmounts, "txtNetAmount", 0, true);
    txtAmountRec = billingBox(fraAmounts, "txtAmountRec", 12);
    // Only the three figures a user can type are made amount boxes; the others are filled by
    // calculation.
    for (QLineEdit* amount : {txtDiscountPercentage, txtDiscountAmt, txtAmountRec})
        ui::makeAmountBox(*amount);
    txtDueAmount = billingBox(fraAmounts, "txtDueAmount", 0, true);
    for (QLineEdit* amount : {txtTotalamt, txtTotalReceived, txtBalance, txtDiscountPercentage, txtDiscountAmt,
                              txtNetAmount, txtAmountRec, txtDueAmount})
        amount->setAlignment(Qt::AlignRight);
    cboPaytype = new QComboBox(fraAmounts);
    cboPaytype->setObjectName(QStringLiteral("cboPaytype"));
    cboPaytype->addItems(CollectionPayTypes);
    fraCardCheqdet = ui::groupBox(fraAmounts, QStringLiteral("fraCardCheqdet"),
                                  QStringLiteral("Card / Cheque Information"));
    ui::FieldRows card(*fraCardCheqdet, 1);
    txtCard_Chqno = billingBox(fraCardCheqdet, "txtCard_Chqno", 20);
    txtOtherinfo = billingBox(fraCardCheqdet, "txtOtherinfo", 50);
    card.add(QStringLiteral("Card / Cheque No"), txtCard_Chqno);
    card.add(QStringLiteral("Other Information"), txtOtherinfo);
    txtRemarks = billingBox(fraAmounts, "txtRemarks", 50);
    amounts.add(QStringLiteral("Total Amount"), txtTotalamt);
    amounts.add(QStringLiteral("Received"), txtTotalReceived);
    amounts.add(QStringLiteral("Amt Payable ( Before discount)"), txtBalance);
    auto* discount = new QWidget(fraAmounts);
    discount->setLayout(ui::sideBySide({txtDiscountPercentage, txtDiscountAmt}, 1));
    discount->layout()->setContentsMargins(0, 0, 0, 0);
    lblDiscount = new QLabel(QStringLiteral("Discount"), fraAmounts);
    lblDiscount->setObjectName(QStringLiteral("lblDiscount"));
    amounts.add(lblDiscount, discount);
    amounts.add(QStringLiteral("Net Amount"), txtNetAmount);
    amounts.add(QStringLiteral("Amount Recvd"), txtAmountRec);
    amounts.add(QStringLiteral("Due Amount"), txtDueAmount);
    amounts.add(QStringLiteral("Pay Type"), cboPaytype);
    amounts.addUnlabelled(fraCardCheqdet, 2);
    amounts.add(QStringLiteral("Remarks"), txtRemarks, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraEntry);
    layout->addWidget(sprDetails, 1);
    layout->addWidget(fraAmounts);
    layout->addWidget(buildCommandRow(true));
    layout->addWidget(buildStatusBar());
    // A collection can be entered and changed from this window, but it offers no button to delete
    // one.
    btnDelete->hide();
    resize(ui::twipsSize(11500, 9500, this));

    connect(btnSearch, &QPushButton::clicked, this, &frmIPFinalBillCollection::btnSearch_Click);
    connect(cmdPatientcode, &QPushButton::clicked, this, &frmIPFinalBillCollection::cmdPatientcode_Click);
    // textEdited fires for typing and not for setText, so fnCalcNet can write the discount amount
    // without calling itself again, and showing a bill does not recalculate halfway through
    // filling the boxes.
    for (QLineEdit* figure : {txtDiscountPercentage, txtDiscountAmt, txtAmountRec})
        connect(figure, &QLineEdit::textEdited, this, [this] { fnCalcNet(); });
    // Unlike textEdited, this signal also fires when code changes the index, so clearing the form
    // or showing a stored pay type sets the card frame too. It stays silent when the index is
    // already the one being set.
    connect(cboPaytype, &QComboBox::currentIndexChanged, this, [this] { payTypeLeft(); });
    for (QObject* watched : {static_cast<QObject*>(txtcode), static_cast<QObject*>(txtDiscountPercentage),
                             static_cast<QObject*>(cboPaytype)})
        watched->installEventFilter(this);
    txtBilldate->setText(QDate::currentDate().toString(DateFormat));
    txtDiscountPercentage->setText(QStringLiteral("0"));
    // The first pay type was selected when the items were added, before the signal was connected,
    // so payTypeLeft has not run and the frame's first state is set by hand.
    fraCardCheqdet->setEnabled(false);
    // These three texts end in columns of IP_FinalBill, so their boxes take their limits from
    // those columns.
    ui::limitToColumns(QStringLiteral("IP_FinalBill"),
                       {{txtCard_Chqno, "CC_Chq_DD"}, {txtOtherinfo, "OtherInfo"}, {txtRemarks, "Remarks"}});
}

// A return inside the work leaves only the work and not the method that called log. Callers that
// must know whether the work got to its end keep a flag of their own, as fnDisplayDetails does.
bool frmIPFinalBillCollection::log(const QString& procedure, const std::function<void()>& work) {
    return Handle(WindowName, procedure, OnFailure::LogOnly, work);
}

void frmIPFinalBillCollection::firstShown() {
    log(QStringLiteral("Form_Load"), [&] {
        const bool shown = discountShown();
        for (QWidget* field : {static_cast<QWidget*>(lblDiscount), static_cast<QWidget*>(txtDiscountPercentage),
                               static_cast<QWidget*>(txtDiscountAmt)}) {
            // The focus policy goes with the visibility, so the keyboard does not stop at a
            // discount field that is switched off.
            field->setVisible(shown);
            field->setFocusPolicy(shown ? Qt::StrongFocus : Qt::NoFocus);
        }
        cboPaytype->setCurrentIndex(0);
        Record_Action(WindowName, RightAccess, QString());
    });
}

// Empties what is on show but leaves billNo_, billSerial_, ipNo_ and shownPatient_ alone. Callers
// use it just before showing another bill, which sets those again; clearDocument resets the
// patient and the stay itself.
void frmIPFinalBillCollection::fnCleartext() {
    clearStayBoxes({txtcode, txtname, txtAge, txtSex, txtIPno, txtDoctor, txtBillno, txtDOA, txtWard, txtBed, txtTotalamt,
                    txtTotalReceived, txtBalance, txtDiscountAmt, txtNetAmount, txtAmountRec, txtDueAmount,
                    txtCard_Chqno, txtOtherinfo, txtRemarks},
                   *txtBilldate);
    cboPaytype->setCurrentIndex(0);
    txtDiscountPercentage->setText(QStringLiteral("0"));
    // With the percentage back at 0 the discount may be typed as an amount again; the box may
    // still be locked from a bill that had a percentage.
    txtDiscountAmt->setReadOnly(false);
    sprDetails->resetRows(ShownRows);
}

void frmIPFinalBillCollection::clearDocument() {
    fnCleartext();
    // With no patient on show, the next code typed counts as a new one when focus leaves the code
    // box.
    shownPatient_ = 0;
    ipNo_.clear();
    txtcode->setEnabled(true);
    txtcode->setFocus(Qt::OtherFocusReason);
}

// The bill.

bool frmIPFinalBillCollection::fnDisplayDetails(qint32 billNo, const QString& ipNo, bool uncollectedOnly) {
    // Set as the last step of the work, so it stays false both when no fitting bill is found and
    // when showing one fails partway. Callers must not calculate or move on after a false.
    bool shown = false;
    log(QStringLiteral("fnDisplayDetails"), [&] {
        // The bill is kept only when its state is the one asked for. With uncollectedOnly true, a
        // collected bill gives true == true and is dropped; with it false, an uncollected bill
        // gives false == false and is dropped as well. This also catches a bill whose state
        // changed after it was listed.
        std::optional<FinalBill> bill = Load_FinalBill(billNo, ipNo);
        if (bill && (bill->collected() == uncollectedOnly))
            bill.reset();
        if (!bill) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        // These members, and not the boxes, are what collectionOnForm later sends to name the
        // bill.
        billNo_ = bill->billNo;
        billSerial_ = bill->billSerial;
        ipNo_ = bill->ipNo;
        shownPatient_ = bill->patientCode;
        showFinalBillHead({txtcode, txtname, txtAge, txtSex, txtIPno, txtDoctor, txtBillno, txtBilldate, txtDOA, txtBed,
                           txtWard, txtRemarks},
                          *bill);
        // An uncollected bill fills none of these boxes, so the caller must have run fnCleartext
        // first or the previous bill's discount and card details would stay on show.
        if (bill->collected()) {
            // A change starts from what the collection stored.
            txtDiscountPercentage->setText(masters::plainAmountText(bill->discountPercent));
            txtDiscountAmt->setText(billing::twoDecimalText(bill->discount));
            txtAmountRec->setText(billing::twoDecimalText(bill->amountReceived));
            // indexOf gives -1 for a stored type that is not in the list, and the first pay type
            // is then selected.
            const int payType = CollectionPayTypes.indexOf(bill->billType.trimmed());
            cboPaytype->setCurrentIndex(payType >= 0 ? payType : 0);
            txtCard_Chqno->setText(bill->cardChequeNo);
            txtOtherinfo->setText(bill->otherInfo);
        }
        // A percentage above 0 decides the discount, so the amount may be typed only when it is 0.
        // This must come after the stored percentage has been put in its box.
        txtDiscountAmt->setReadOnly(valueOf(txtDiscountPercentage) > Money());
        // A bill of 4 lines still gets 15 rows, and one of 20 lines gets 20. The final true makes
        // gathered lines show kind 0, as for any saved bill.
        showBillLines(*sprDetails, bill->lines, std::max<int>(ShownRows, int(bill->lines.size())), true);
        shown = true;
    });
    return shown;
}

// One picker serves both ways in: collected bills to change, or uncollected ones to collect. The
// same flag, turned round, tells fnDisplayDetails which state to insist on.
void frmIPFinalBillCollection::pickBill(bool collected) {
    simplesearch::clsSimpleSearch search;
    search.ConnectionString(dbConn());
    search.LoadCriteria(QStringLiteral("Billno, IPno, Pat.Patientcode, Patientname, Lastname, Wardname, MobileNo"));
    QString sql = QStringLiteral("SELECT Final.Billno, Final.Billdate, Final.IPno, Pat.Patientcode, Pat.Patientname, "
                                 "Pat.Lastname, Pat.Age, Ward.Wardname, Bed.Bednumber, Pat.MobileNo "
                                 "FROM IP_FinalBill Final "
                                 "INNER JOIN Gen_Patient Pat ON Pat.Patientcode = Final.Patientcode "
                                 "INNER JOIN IP_BedSetup Bed ON Bed.Bedcode = Final.Bedcode "
                                 "INNER JOIN IP_Wardsetup Ward ON Ward.Wardcode = Bed.Wardcode "
                                 "WHERE Final.Activeflag = 1 AND Final.AdmissionStatus = 1 AND ");
    QVariantList values;
    // Vchno2 tells the two lists apart: above 0 the bill is collected, while 0 or null means it is
    // still open. Only collected bills are held to the login's year, so a bill left open in an
    // earlier year can still be picked and collected.
    if (collected) {
        // A bill closed with its net below 0 (advances above it) is not offered for change.
        sql += QStringLiteral("COALESCE(Final.Vchno2, 0) > 0 AND %1 >= 0 AND Final.Yearcode = ?")
                   .arg(db::MoneySql::paise(QStringLiteral("COALESCE(Final.NetAmount, 0)")));
        values << loginContext().YearCode;
    } else {
        sql += QStringLiteral("COALESCE(Final.Vchno2, 0) = 0");
    }
    search.SearchQuery(sql, values);
    search.MaxRows(1000);
    search.Order(simplesearch::Asc);
    search.InstantSearch(true);
    search.DefaultSearchColNo(4);
    search.DefaultSortColNo(4);
    search.SearchTitle(QStringLiteral("IP Finalbill Entry Search Wizard"));
    search.Execute();
    if (!search.Returnstatus())
        return;
    // Returnvalue counts the selected columns from 1: Billno is the first and IPno the third.
    // Reordering the SELECT list means changing these numbers.
    const qint32 billNo = search.Returnvalue(1).trimmed().toInt();
    const QString ipNo = search.Returnvalue(3).trimmed();
    // An uncollected bill picked while a collection is shown starts a new collection.
    if (!collected && !adding())
        btnNew_Click();
    // Cleared only once a bill has been chosen, so cancelling the search leaves the form as it
    // was.
    fnCleartext();
    if (!fnDisplayDetails(billNo, ipNo, !collected))
        return;
    // The totals come from the grid, so they can be worked out only after the bill's lines are in
    // it.
    fnCalcTotal();
    if (collected) {
        // Only a collected bill is shown as an existing document. An uncollected one leaves the
        // form adding, so that its save goes through saveDocument and not updateDocument.
        showDocument(billNo);
        sprDetails->setFocus(Qt::OtherFocusReason);
    } else {
        cboPaytype->setEnabled(true);
        cboPaytype->setFocus(Qt::OtherFocusReason);
    }
}

void frmIPFinalBillCollection::cmdPatientcode_Click() {
    log(QStringLiteral("cmdPatientcode_Click"), [&] { pickBill(false); });
}

void frmIPFinalBillCollection::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] { pickBill(true); });
}

// A typed patient code finds the patient's uncollected bill, the latest first.
void frmIPFinalBillCollection::txtcode_Validate() {
    // The code is copied before anything is cleared, because the steps below empty the box it was
    // typed in; it is put back before the search so that it stays on show when nothing is found.
    log(QStringLiteral("txtcode_Validate"), [&] {
        const QString code = txtcode->text().trimmed();
        if (code.isEmpty())
            return;
        if (!adding())
            btnNew_Click();
        fnCleartext();
        txtcode->setText(code);
        // The same conditions as the picker's uncollected list, again without a limit to the
        // current year. The order puts the newest year first and the highest bill number within
        // it, and only the first row is read.
        QSqlQuery bill = dbConn().read(QStringLiteral("SELECT Billno, IPno FROM IP_FinalBill WHERE Patientcode = ? AND "
                                                      "Activeflag = 1 AND AdmissionStatus = 1 AND "
                                                      "COALESCE(Vchno2, 0) = 0 ORDER BY Yearcode DESC, Billno DESC"),
                                       {code.toInt()});
        if (!bill.next()) {
            // The code is remembered even though it has no bill, so that leaving the box again
            // need not repeat the search and its message.
            shownPatient_ = code.toInt();
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        if (!fnDisplayDetails(bill.value(0).toInt(), textOf(bill.value(1)), true))
            return;
        fnCalcTotal();
        cboPaytype->setEnabled(true);
        cboPaytype->setFocus(Qt::OtherFocusReason);
    });
}

// The figures.

void frmIPFinalBillCollection::fnCalcTotal() {
    log(QStringLiteral("fnCalcTotal"), [&] {
        // Column 2 holds the bill amounts and column 3 the receipts already on the bill. Lines of
        // 5000 with receipts of 2000 leave 3000 payable before discount; receipts above the total
        // make the balance negative.
        const Money total = sprDetails->total(2);
        const Money received = sprDetails->total(3);
        txtTotalamt->setText(billing::twoDecimalText(total));
        txtTotalReceived->setText(billing::twoDecimalText(received));
        txtBalance->setText(billing::twoDecimalText(total - received));
    });
    // Net and due rest on the totals just written, which fnCalcNet reads back from their boxes.
    fnCalcNet();
}

void frmIPFinalBillCollection::fnCalcNet() {
    log(QStringLiteral("fnCalcNet"), [&] {
        const Money percent = valueOf(txtDiscountPercentage);
        const CollectionFigures f = collectionFigures(valueOf(txtTotalamt), valueOf(txtTotalReceived), percent,
                                                      valueOf(txtDiscountAmt), valueOf(txtAmountRec));
        // A percentage overrides the amount box and writes the resulting discount there in whole
        // units, so 12300 paise appears as 123. At 0 per cent the typed amount is left untouched,
        // since it is then the input.
        if (percent > Money())
            txtDiscountAmt->setText(QString::number(f.discount.paise() / 100));
        txtNetAmount->setText(billing::twoDecimalText(f.net));
        txtDueAmount->setText(billing::twoDecimalText(f.due));
    });
}

// Runs when the selection changes and when focus leaves the pay type. Cash closes the card frame
// and every other type opens it; the texts in it are kept either way.
void frmIPFinalBillCollection::payTypeLeft() {
    const bool cash = cboPaytype->currentText().toUpper() == QLatin1String("CASH");
    fraCardCheqdet->setEnabled(!cash);
}

// The checks and the saving.

FinalBillCollection frmIPFinalBillCollection::collectionOnForm() const {
    // billNo_, billSerial_ and ipNo_ are those of the bill last shown by fnDisplayDetails; the
    // rest is read from the boxes as they stand.
    FinalBillCollection c;
    c.billNo = billNo_;
    c.billSerial = billSerial_;
    c.ipNo = ipNo_;
    c.payType = cboPaytype->currentText();
    c.cardChequeNo = txtCard_Chqno->text();
    c.otherInfo = txtOtherinfo->text();
    c.remarks = txtRemarks->text();
    c.discountPercent = valueOf(txtDiscountPercentage);
    c.discount = valueOf(txtDiscountAmt);
    c.amountReceived = valueOf(txtAmountRec);
    // Set by saveChecks, which must therefore have run for this save; otherwise the ledger of an
    // earlier one would be sent.
    c.bankLedger = bankLedger_;
    return c;
}

bool frmIPFinalBillCollection::fnValidation() {
    const QString title = loginContext().MsgTitle;
    // Shows the reason, moves to the field at fault and selects its text for retyping. It returns
    // false so that each check can refuse in one statement, and the first failure ends the
    // validation.
    auto refuse = [&](const QString& text, QWidget* focus) {
        Messages::show(text, title, Messages::Icon::Critical);
        focus->setFocus(Qt::OtherFocusReason);
        if (auto* box = qobject_cast<QLineEdit*>(focus))
            box->selectAll();
        return false;
    };
    if (txtcode->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Patient Code Is Empty"), txtcode);
    if (txtname->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Patient Name Is Empty"), txtname);
    // The number alone would not do: neither fnCleartext nor clearDocument resets billNo_, so it
    // can still name the last bill shown while the grid is empty.
    if (sprDetails->filledRowCount() == 0 || billNo_ <= 0)
        return refuse(QStringLiteral("Select Atleast Any One Details"), sprDetails);
    // The test goes by position, so the order of CollectionPayTypes matters: only its second entry
    // must have a number and other information. Further types pass without them.
    if (cboPaytype->currentIndex() == 1 && txtCard_Chqno->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Cheque No Is Empty"), txtCard_Chqno);
    if (cboPaytype->currentIndex() == 1 && txtOtherinfo->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Other Info Is Empty"), txtOtherinfo);
    // With discounts switched off, a new collection is saved without one. A change keeps the
    // discount stored earlier, even though its fields are hidden.
    if (!discountShown() && adding()) {
        txtDiscountPercentage->setText(QStringLiteral("0"));
        txtDiscountAmt->clear();
    }
    // Recalculated here because the discount may just have been cleared, and because the figures
    // below read the discount box that this call may rewrite.
    fnCalcNet();
    const CollectionFigures f =
        collectionFigures(valueOf(txtTotalamt), valueOf(txtTotalReceived), valueOf(txtDiscountPercentage),
                          valueOf(txtDiscountAmt), valueOf(txtAmountRec));
    // An empty reason means the figures are accepted; any other text is shown as the refusal, with
    // focus on the amount received.
    if (const QString why = collectionRefusal(f, valueOf(txtAmountRec)); !why.isEmpty())
        return refuse(why, txtAmountRec);
    txtname->setText(txtname->text().trimmed());
    return true;
}

// Cash goes to the cash ledger without a question; every other pay type asks for a bank ledger.
// The answer is kept in bankLedger_ for collectionOnForm.
bool frmIPFinalBillCollection::saveChecks() {
    // The bank is asked before the transaction takes its locks.
    bankLedger_ = cboPaytype->currentText().toUpper() == QLatin1String("CASH") ? Ledger::Cash : Get_BankLedger();
    return true;
}

// The ledger chosen on the form and the one held in c after the save are kept apart, since
// tellPostedAsCash needs both. Passing c's ledger twice would lose the difference it is there to
// tell.
masters::SaveResult frmIPFinalBillCollection::saveDocument() {
    FinalBillCollection c = collectionOnForm();
    Save_Collection(c);
    tellPostedAsCash(bankLedger_, c.bankLedger);
    return SaveResult::saved(c.billNo);
}

// The number passed in is not used: the bill to change is named by billNo_, set when it was shown.
masters::SaveResult frmIPFinalBillCollection::updateDocument(qint32) {
    FinalBillCollection c = collectionOnForm();
    Update_Collection(c);
    tellPostedAsCash(bankLedger_, c.bankLedger);
    return SaveResult::saved();
}

// Keys and focus.

bool frmIPFinalBillCollection::previewKey(QKeyEvent* event) {
    // The code box gets first claim on a key, with the bill search and the typed-code lookup as
    // its two actions. Keys it does not take, and keys pressed elsewhere, go on to the base form.
    if (focusWidget() == txtcode &&
        patientCodeKey(event, *txtcode, [this] { cmdPatientcode_Click(); }, [this] { txtcode_Validate(); }))
        return true;
    return DocumentForm::previewKey(event);
}

bool frmIPFinalBillCollection::eventFilter(QObject* watched, QEvent* event) {
    // Entering the pay type opens the card frame whatever the type, and leaving it lets
    // payTypeLeft close the frame again for cash. The discount amount is locked or freed when
    // focus leaves the percentage, not while it is being typed.
    if (watched == txtcode && leavesNewCode(event, *txtcode, shownPatient_))
        txtcode_Validate();
    else if (watched == txtDiscountPercentage && event->type() == QEvent::FocusOut)
        txtDiscountAmt->setReadOnly(valueOf(txtDiscountPercentage) > Money());
    else if (watched == cboPaytype && event->type() == QEvent::FocusIn)
        fraCardCheqdet->setEnabled(true);
    else if (watched == cboPaytype && event->type() == QEvent::FocusOut)
        payTypeLeft();
    // Each event is still passed on, so the reactions above add to the normal handling and do not
    // replace it.
    return DocumentForm::eventFilter(watched, event);
}

// Printing.

bool frmIPFinalBillCollection::hasPrintableDocument() const { return !txtIPno->text().trimmed().isEmpty(); }

// Prints the bill named in the boxes through the final bill's report. Clearing the form empties
// the IP number and with it hasPrintableDocument.
runtime::ReportRun frmIPFinalBillCollection::reportRun() const {
    return stayReportRun([] { return crpIPFinalBillDetails(); }, QStringLiteral("SP_RptIP_FinalBillDetails"),
                         txtIPno->text(), "@Billno", txtBillno->text().trimmed().toInt());
}

// Keeps what the base form puts in the request and adds the bill and admission numbers as shown.
runtime::TextPrintRequest frmIPFinalBillCollection::textPrint() const {
    runtime::TextPrintRequest request = DocumentForm::textPrint();
    request.documentNo = txtBillno->text().trimmed();
    request.admissionNo = txtIPno->text().trimmed();
    return request;
}

// The final bill's print queries are registered here as well, because reportRun uses them and a
// program may call this function to carry the collection window.
void registerIPFinalBillCollectionForms() {
    registerFinalBillPrintQueries();
    ui::FormRegistry::add(WindowName, [](QWidget* parent) { return new frmIPFinalBillCollection(parent); });
}

}  // namespace tervian::ip
