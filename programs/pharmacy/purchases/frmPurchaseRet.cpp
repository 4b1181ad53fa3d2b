/*
 * Returns goods from a stored purchase to its supplier, either as a new return against a picked
 * purchase or as a change or delete of a saved one. The line grid is the working store: lines are
 * loaded into it, only the return quantity is typed, and lineOfRow reads each row back for pricing
 * and saving. fnReturnvalue prices the rows and keeps their sum in returnValue_, which saveChecks
 * tests before a save. mstrMode decides what Save does. Loading must follow fnClear, because that
 * zeroes the purchase key and the charges the totals are worked out from.
 */
#include "programs/pharmacy/purchases/frmPurchaseRet.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/EntryGrid.h"
#include "kit/forms/LookupField.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "programs/pharmacy/purchases/frmSearchPRet.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/masters/EntryFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;
using ui::Messages;

namespace {

// The words mstrMode takes. saveChecks branches on them: Delete sends Save to the delete path, New
// and Edit go on to the checks, and anything else starts a new return.
const QString New = QStringLiteral("New");
const QString Edit = QStringLiteral("Edit");
const QString Delete = QStringLiteral("Delete");
const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// The main Enter key and the keypad one have different Qt key codes, so both are tested.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Widths of the design in characters of the grid's font.
int charsWide(double chars) { return int(chars * 120); }

// Makes a box the user can read and copy from but not type in. The name and tip are read as
// Latin-1, so plain character literals are enough.
QLineEdit* shownBox(QWidget* parent, const char* name, const char* tip) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setToolTip(QString::fromLatin1(tip));
    return box;
}

// Starts on today, so a return date shows the current day unless something sets it. fnLoadMaster
// sets the invoice date over this.
QDateEdit* datePicker(QWidget* parent, const char* name, const char* tip) {
    auto* picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(DateFormat);
    picker->setToolTip(QString::fromLatin1(tip));
    picker->setReadOnly(true);  // shown only
    return picker;
}

}  // namespace

frmPurchaseRet::frmPurchaseRet(QWidget* parent)
    : PharmaDocumentForm(pharmacyMessages({.windowName = FormName,
                    .caption = Caption,
                    .msgPrintQuestion = QString(),
                    .textPrintFormat = false}),
                   parent) {
    setCloseQuestion(QStringLiteral("Do you want to exit"));

    lblPType = new QLabel(QStringLiteral("PURCHASE RETUEN"), this);
    lblPType->setObjectName(QStringLiteral("lblPType"));
    lblPType->setAlignment(Qt::AlignCenter);

    QGroupBox* fraHeader = ui::groupBox(this, QStringLiteral("fraHeader"), QString());
    txtReturnno = new QLineEdit(fraHeader);
    txtReturnno->setObjectName(QStringLiteral("txtReturnno"));
    txtReturnno->setToolTip(QStringLiteral("Enter Return Number"));
    txtReturnno->setMaxLength(9);
    dtpReturndate = datePicker(fraHeader, "dtpReturndate", "Select the Return Date");
    txtPurchaseno = shownBox(fraHeader, "txtPurchaseno", "Enter Purchase Number");
    txtSupplier = shownBox(fraHeader, "txtSupplier", "Enter Supplier Name");
    txtInvoiceno = shownBox(fraHeader, "txtInvoiceno", "Enter Invoice Number");
    dtpInvoicedate = datePicker(fraHeader, "dtpInvoicedate", "Select the Invoice Date");
    lblTransmode = new QLabel(fraHeader);
    lblTransmode->setObjectName(QStringLiteral("lblTransmode"));
    txtNoofitems = shownBox(fraHeader, "txtNoofitems", "Enter Number of Items");
    txtRemarks = new QLineEdit(fraHeader);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setToolTip(QStringLiteral("Enter Remarks"));
    txtRemarks->setMaxLength(250);
    ui::limitToColumn(*txtRemarks, QStringLiteral("Phtr_PurchaseReturnMaster"), QStringLiteral("Remarks"));
    // The return number is a key shown as text, so it is kept apart from the boxes whose text goes
    // into a column, as Remarks does above.
    ui::markNotStored({txtReturnno});  // a number
    ui::FieldRows rows(*fraHeader, 3);
    rows.add(QStringLiteral("Return No"), txtReturnno);
    rows.add(QStringLiteral("Return Date"), dtpReturndate);
    rows.addUnlabelled(lblTransmode);
    rows.newRow();
    rows.add(QStringLiteral("Purchase No"), txtPurchaseno);
    rows.add(QStringLiteral("Supplier"), txtSupplier);
    rows.add(QStringLiteral("No. of Items"), txtNoofitems);
    rows.newRow();
    rows.add(QStringLiteral("Invoice No"), txtInvoiceno);
    rows.add(QStringLiteral("Invoice Date"), dtpInvoicedate);
    rows.add(QStringLiteral("Remarks"), txtRemarks);

    // Builds a locked column from a width in characters: 21 characters become 21 * 120 = 2520
    // twips. Cells are text unless another kind is passed.
    const auto shown = [](const char* header, double chars, ui::CellKind kind = ui::CellKind::Text) {
        ui::GridColumn c;
        c.header = QString::fromLatin1(header);
        c.widthTwips = charsWide(chars);
        c.kind = kind;
        c.locked = true;
        return c;
    };
    // The order here must match the column constants (Sno, DrugName, up to Mrp), since cells are
    // written and read back by those positions. The MRP column has width 0: it is not seen, but
    // lineOfRow still reads the price from it.
    QList<ui::GridColumn> columns{
        // The expiry holds a whole dd/MM/yyyy; the drug's name gives the room.
        shown("", 3),          shown("Drug Name", 21), shown("Drug code", 5), shown("Batch No.", 8),
        shown("Exp. Dt.", 11), shown("Packing", 5),    shown("Rec. Qty", 5),  shown("Free Qty", 5),
        shown("P.Rate", 7),    shown("I.VAT", 5),      shown("T.Amt", 8),     shown("Tot.Qty", 6),
        shown("Ret. Qty", 6, ui::CellKind::Number),    shown("Ret. Amt", 8),  shown("A.Ret.Qty", 6),
        shown("MRP", 0)};
    // The return quantity is the one column unlocked for typing. The maximum here bounds the
    // number itself; whether a line has that many units left to return is checked later against
    // its limit.
    columns[RetQty].locked = false;
    columns[RetQty].maximum = PurchaseReturnQuantities.mostAsDouble();
    spDetails = new ui::EntryGrid(this, QStringLiteral("spDetails"), columns, 0);
    // Enter in a quantity cell runs retQtyEntered, which checks the line and chooses the next
    // cell. The event filter below is what colours the grid's label on focus.
    spDetails->setEnterRule(RetQty, [this](int row) { return retQtyEntered(row); });
    spDetails->installEventFilter(this);
    lblDetails = new QLabel(this);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));

    QGroupBox* fraTotals = ui::groupBox(this, QStringLiteral("fraTotals"), QString());
    chkReturnall = new QCheckBox(QStringLiteral("&Return All"), fraTotals);
    chkReturnall->setObjectName(QStringLiteral("chkReturnall"));
    chkReturnall->setToolTip(QStringLiteral("Click Here to Return All"));
    txtTotalamount = shownBox(fraTotals, "txtTotalamount", "Total Amount");
    cboDiscount = new QComboBox(fraTotals);
    cboDiscount->setObjectName(QStringLiteral("cboDiscount"));
    cboDiscount->setToolTip(QStringLiteral("Discount Type"));
    cboDiscount->addItems({DiscountAmount, DiscountPercent});
    // No discount type is chosen until fnLoadMaster selects the one of the purchase.
    cboDiscount->setCurrentIndex(-1);
    cboDiscount->setEnabled(false);  // the purchase's, shown only
    txtDiscount = shownBox(fraTotals, "txtDiscount", "Discount Value");
    txtOthercharges = shownBox(fraTotals, "txtOthercharges", "Other Charges");
    txtRoundedoff = shownBox(fraTotals, "txtRoundedoff", "Rounded Off Amount");
    txtNetamount = shownBox(fraTotals, "txtNetamount", "Net Amount");
    txtReturnvalue = shownBox(fraTotals, "txtReturnvalue", "");
    ui::FieldRows totals(*fraTotals, 4);
    totals.addUnlabelled(chkReturnall);
    totals.add(QStringLiteral("Total Amount"), txtTotalamount);
    totals.add(QStringLiteral("Discount"), ui::sideBySide({cboDiscount, txtDiscount}, 1));
    totals.add(QStringLiteral("Other Charges"), txtOthercharges);
    totals.newRow();
    totals.add(QStringLiteral("Rounded Off"), txtRoundedoff);
    totals.add(QStringLiteral("Net Amount"), txtNetamount);
    totals.add(QStringLiteral("Return Value"), txtReturnvalue);

    // The row is built before the lines below change its buttons, and before btnDelete is
    // connected anew.
    QFrame* commands = buildCommandRow(true);
    btnPrint->hide();  // a return prints nothing
    btnPreview->setText(QStringLiteral("&Preview"));
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The Purchase Return Details"));
    btnDelete->setToolTip(QStringLiteral("Click here To Delete The Selected Purchase Return Number"));
    // Delete runs as the mode "Delete", which a following Save goes on with.
    disconnect(btnDelete, &QPushButton::clicked, nullptr, nullptr);
    // The disconnect above drops every receiver of this signal, so this connection has to come
    // after it. With the earlier receivers still in place, one click would also run them.
    connect(btnDelete, &QPushButton::clicked, this, &frmPurchaseRet::btnDeleteClicked);
    connect(btnSearch, &QPushButton::clicked, this, &frmPurchaseRet::btnSearch_Click);
    // toggled fires for setChecked in code as well as for a click by the user. mblnReturnAllEvent
    // tells the two apart, so that a tick set by the form does not rewrite the quantities.
    connect(chkReturnall, &QCheckBox::toggled, this, [this] { chkReturnall_Click(); });
    // A typed quantity is priced at once; the limits are told on Enter and before a save.
    connect(spDetails, &ui::EntryGrid::cellEdited, this, [this](int, int column) {
        // Runs silently on each edit, so a number still being corrected brings up no message.
        // Edits in other columns do not change the return value.
        if (column == RetQty)
            fnReturnvalue(false);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPType);
    layout->addWidget(fraHeader);
    layout->addWidget(lblDetails);
    layout->addWidget(spDetails, 1);
    layout->addWidget(fraTotals);
    layout->addWidget(commands);
    StatusBar1 = ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10});
    layout->addWidget(StatusBar1);
    resize(ui::twipsSize(13500, 8000, this));
    // Tab goes from New straight to the lines, where the typing is done.
    setTabOrder(btnNew, spDetails);
}

// Shows the next number and waits on the New button; no purchase is asked for until New is
// pressed.
void frmPurchaseRet::firstShown() {
    log(QStringLiteral("Form_Load"), [&] {
        Set_AdminRights();
        mblnReturnAllEvent = true;
        Get_MaxNumber();
        Record_Action(FormName, RightAccess, QString());
        btnNew->setFocus(Qt::OtherFocusReason);
    });
}

// Fetches the next number for showing. It is not reserved: returnOnForm sends 0 for a new return,
// and the number that counts comes back from the save.
void frmPurchaseRet::Get_MaxNumber() {
    mlngReturnno = nextPurchaseReturnNo();
    txtReturnno->setText(QString::number(mlngReturnno));
}

// Empties the boxes, the lines, the purchase key and the amounts behind the totals. It leaves
// mstrMode and mlngReturnno alone, so the callers set both afterwards.
void frmPurchaseRet::fnClear() {
    for (QLineEdit* box : {txtReturnno, txtPurchaseno, txtSupplier, txtInvoiceno, txtNoofitems, txtRemarks,
                           txtTotalamount, txtDiscount, txtOthercharges, txtRoundedoff, txtNetamount, txtReturnvalue})
        box->clear();
    spDetails->resetRows(0);
    // Goes through setReturnAll and not setChecked, so that chkReturnall_Click does not take the
    // unticking for the user's and price the lines again.
    setReturnAll(false);  // a new return starts with nothing ticked
    glngPurchaseno = 0;
    gintPurchaseYearcode = 0;
    returnValue_ = discount_ = otherCharges_ = roundedOff_ = Money();
}

// Starts a new return: clears the form, takes the next number, lets the user pick a purchase and
// loads its lines with quantities of 0. Totals are worked out last because they are summed from
// the grid.
void frmPurchaseRet::clearDocument() {
    log(QStringLiteral("btnNew_Click"), [&] {
        fnClear();
        mstrMode = New;
        deleteFromSave_ = false;
        Get_MaxNumber();
        spDetails->setEnabled(true);
        frmSearchPRet search;
        ui::Modal::exec(search);
        // Closing the search without a pick leaves the return empty. Its return value is then
        // 0.00, which saveChecks refuses, so an empty return cannot be saved.
        if (search.glngPurchaseno() > 0) {
            // For a new return this holds the year of the purchase; once a saved return is opened
            // it holds the year of the return. returnOnForm therefore sends it only when the mode
            // is not New.
            mintRecYearcode = search.yearCode();
            if (std::optional<ReturnedPurchase> p = fnLoadMaster(search.glngPurchaseno(), mintRecYearcode)) {
                txtRemarks->setText(p->remarks);
                // Must come after fnLoadMaster, which sets the purchase key used here, and before
                // fnLoadDetails, which writes the already returned units into the grid.
                countReturned(p->lines, glngPurchaseno, gintPurchaseYearcode);
                fnLoadDetails(p->lines, false);
            }
        }
        fnCalcTotalamt();
        fnCalcNetamount();
        mblnReturnAllEvent = true;
        if (spDetails->rowCount() > 0)
            spDetails->moveTo(0, RetQty);
    });
}

// Loads the purchase and fills the header and the charges from it. When the purchase is not found
// it returns empty before touching the form, so the key stays 0 after a fnClear. The caller gets
// the whole record and decides which lines and remarks to show.
std::optional<ReturnedPurchase> frmPurchaseRet::fnLoadMaster(qint32 purchaseNo, qint16 yearCode) {
    std::optional<ReturnedPurchase> p = Load_ReturnedPurchase(purchaseNo, yearCode);
    if (!p)
        return p;
    glngPurchaseno = purchaseNo;
    gintPurchaseYearcode = yearCode;
    txtPurchaseno->setText(QString::number(purchaseNo));
    txtSupplier->setText(p->supplierName);
    // The supplier's code travels with the box as a property, since the box itself shows just the
    // name.
    txtSupplier->setProperty("tag", p->supplierCode);
    txtInvoiceno->setText(p->invoiceNo);
    // A purchase without a valid invoice date shows today, because a QDateEdit cannot show an
    // empty date.
    dtpInvoicedate->setDate(p->invoiceDate.isValid() ? p->invoiceDate : QDate::currentDate());
    // Type 1 is shown as credit and every other value as cash.
    lblTransmode->setText(p->transType == 1 ? QStringLiteral("CREDIT") : QStringLiteral("CASH"));
    txtNoofitems->setText(QString::number(p->noOfItems));
    // The amounts are kept as Money beside their boxes, so fnCalcNetamount works from exact values
    // and does not have to parse the shown text.
    discount_ = p->discount;
    otherCharges_ = p->otherCharges;
    roundedOff_ = p->roundedOff;
    txtDiscount->setText(p->discount.toString());
    txtOthercharges->setText(p->otherCharges.toString());
    txtRoundedoff->setText(p->roundedOff.toString());
    cboDiscount->setCurrentIndex(cboDiscount->findText(shownDiscountOption(p->discountOption, p->discount)));
    return p;
}

// Replaces the grid's rows with the given lines. A new return passes false and starts each
// quantity at 0; an opened one passes true and shows the saved quantities. An empty list leaves
// the grid untouched.
void frmPurchaseRet::fnLoadDetails(const std::vector<PurchaseReturnLine>& lines, bool withQuantities) {
    if (lines.empty())
        return;
    spDetails->resetRows(0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = int(i);
        const PurchaseReturnLine& l = lines[i];
        spDetails->insertEmptyRow(row);
        spDetails->setText(row, Sno, QString::number(l.sno));
        spDetails->setText(row, DrugName, l.itemName);
        spDetails->setText(row, DrugCode, QString::number(l.itemCode));
        spDetails->setText(row, Batch, l.batch);
        // Written with the same format lineOfRow parses; a different one here would give an
        // invalid date when the row is read back.
        spDetails->setText(row, Expiry, l.expiryDate.toString(DateFormat));
        spDetails->setText(row, Packing, QString::number(l.packing));
        spDetails->setText(row, RecQty, QString::number(l.receivedQty));
        spDetails->setText(row, FreeQty, QString::number(l.freeQty));
        spDetails->setText(row, PRate, l.purchaseRate.toString());
        spDetails->setText(row, IVat, l.inputVat.toString());
        spDetails->setText(row, TAmt, purchaseAmountOf(l).toString());
        spDetails->setText(row, TotQty, QString::number(l.purchasedUnits()));
        spDetails->setText(row, RetQty, QString::number(withQuantities ? l.returnQty : 0));
        // Only a start value. For an opened return, fnReturnvalue has to run afterwards to price
        // the loaded quantities.
        spDetails->setText(row, RetAmt, QStringLiteral("0"));
        spDetails->setText(row, ARetQty, QString::number(l.alreadyReturned));
        spDetails->setText(row, Mrp, l.mrp.toString());
    }
}

void frmPurchaseRet::fnCalcTotalamt() { txtTotalamount->setText(spDetails->total(TAmt).toString()); }

// Net is gross plus other charges, less the discount, plus the rounding. With a gross of 1000.00,
// charges of 50.00, a discount that comes to 100.00 and a rounding of 0.40, it shows 950.40. These
// are figures of the purchase, so typed return quantities do not change them.
void frmPurchaseRet::fnCalcNetamount() {
    Purchase p;
    p.grossAmount = spDetails->total(TAmt);
    p.discountOption = cboDiscount->currentText();
    p.discount = discount_;
    txtNetamount->setText((p.grossAmount + otherCharges_ - discountOf(p) + roundedOff_).toString());
}

qint64 frmPurchaseRet::wholeQty(int row, int column) const {
    // A value that is infinite or not a number counts as 0, since converting it to an integer
    // would be undefined.
    const double value = spDetails->number(row, column);
    // Whole units, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
    return std::isfinite(value) ? static_cast<qint64>(std::nearbyint(value)) : 0;
}

// Reads one row back into a line, the reverse of fnLoadDetails. Pricing, limit checks and saving
// all take their lines from here, so a field added to the grid must be handled in both places.
PurchaseReturnLine frmPurchaseRet::lineOfRow(int row) const {
    PurchaseReturnLine l;
    l.sno = spDetails->text(row, Sno).toInt();
    l.itemCode = spDetails->text(row, DrugCode).toInt();
    l.itemName = spDetails->text(row, DrugName);
    l.batch = spDetails->text(row, Batch).trimmed();
    l.expiryDate = QDate::fromString(spDetails->text(row, Expiry), DateFormat);
    l.packing = static_cast<qint32>(wholeQty(row, Packing));
    l.receivedQty = static_cast<qint32>(wholeQty(row, RecQty));
    l.freeQty = static_cast<qint32>(wholeQty(row, FreeQty));
    l.purchaseRate = spDetails->money(row, PRate);
    l.inputVat = spDetails->money(row, IVat);
    l.mrp = spDetails->money(row, Mrp);
    l.returnQty = wholeQty(row, RetQty);
    l.alreadyReturned = wholeQty(row, ARetQty);
    return l;
}

// Sets the tick to match the quantities without running Return All. setChecked calls
// chkReturnall_Click at once, which sees the flag down and leaves the lines alone. When the tick
// already stands as asked, nothing is done.
void frmPurchaseRet::setReturnAll(bool ticked) {
    if (chkReturnall->isChecked() == ticked)
        return;
    mblnReturnAllEvent = false;  // the lines stay as they are
    chkReturnall->setChecked(ticked);
    mblnReturnAllEvent = true;
}

// Prices each row and sums the return value; false when some line is over its limit or cannot be
// priced. With tell set, the user gets a message and the cursor goes to that line. The loop goes
// on after a bad line, so the other rows are still priced.
bool frmPurchaseRet::fnReturnvalue(bool tell) {
    bool passed = true;
    log(QStringLiteral("fnReturnvalue"), [&] {
        std::vector<Money> values;
        for (int row = 0; row < spDetails->rowCount(); ++row) {
            const PurchaseReturnLine l = lineOfRow(row);
            // A quantity below 1 means the line is not returned: it adds nothing to the sum and is
            // no error.
            if (l.returnQty < 1) {
                spDetails->setText(row, RetAmt, QStringLiteral("0"));
                continue;
            }
            const std::optional<Money> value = returnValueOf(l, l.returnQty);
            if (l.returnQty > l.limit() || !value) {
                // With a limit of 20 and 25 typed, the line is left out of the sum and the result
                // turns false, which stops a save.
                passed = false;
                if (tell) {
                    Messages::show(PurchaseReturnTexts::OverLimit, loginContext().MsgTitle,
                                   Messages::Icon::Information);
                    spDetails->moveTo(row, RetQty);
                }
                continue;
            }
            // The units as they are saved: whole ones.
            spDetails->setText(row, RetQty, QString::number(l.returnQty));
            spDetails->setText(row, RetAmt, value->toString());
            values.push_back(*value);
        }
        // A sum that cannot be formed counts as 0.00, and saveChecks then refuses the save.
        returnValue_ = Money::sum(values).value_or(Money());
        txtReturnvalue->setText(returnValue_.toString());
        const Money total = spDetails->total(TAmt);
        // Ticks Return All when the typed quantities give back the full purchase amount. With
        // lines of 300.00 and 200.00, a return value of 500.00 ticks it and 300.00 unticks it. The
        // test for a total above zero keeps an empty grid from being ticked, where 0 would equal
        // 0.
        setReturnAll(total > Money() && total == returnValue_);
    });
    return passed;
}

void frmPurchaseRet::chkReturnall_Click() {
    log(QStringLiteral("chkReturnall_Click"), [&] {
        // The change came from setReturnAll: the flag is raised again and the quantities stay as
        // typed.
        if (!mblnReturnAllEvent) {
            mblnReturnAllEvent = true;
            return;
        }
        std::vector<Money> values;
        for (int row = 0; row < spDetails->rowCount(); ++row) {
            const PurchaseReturnLine l = lineOfRow(row);
            // Ticking gives each line all it may still return, unticking sets each to 0. A
            // negative limit is raised to 0, so no negative quantity reaches the grid.
            const qint64 qty = chkReturnall->isChecked() ? std::max<qint64>(l.limit(), 0) : 0;
            const Money value = returnValueOf(l, qty).value_or(Money());
            spDetails->setText(row, RetQty, QString::number(qty));
            spDetails->setText(row, RetAmt, value.toString());
            values.push_back(value);
        }
        returnValue_ = Money::sum(values).value_or(Money());
        txtReturnvalue->setText(returnValue_.toString());
    });
}

// Handles Enter on a quantity. Over the limit, the user is told and the cursor stays on the row;
// otherwise it goes one row down, or out of the grid after the last. The returns inside the body
// leave just the lambda, so the result is true either way.
bool frmPurchaseRet::retQtyEntered(int row) {
    log(QStringLiteral("spDetails_KeyDown"), [&] {
        const PurchaseReturnLine l = lineOfRow(row);
        if (l.returnQty > l.limit()) {
            Messages::show(PurchaseReturnTexts::OverLine, loginContext().MsgTitle, Messages::Icon::Information);
            spDetails->moveTo(row, RetQty);
            return;
        }
        if (row + 1 < spDetails->rowCount())
            spDetails->moveTo(row + 1, RetQty);
        else
            spDetails->leaveGrid();
        // Prices after the cursor has moved, so that if another line is over its limit, the move
        // to that line is the last one made and the cursor ends there.
        fnReturnvalue();
    });
    return true;
}

void frmPurchaseRet::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        // The list is narrowed to returns of one purchase kind, taken as Direct when none is set,
        // and to the company and year of the login.
        const QString type = pharmaContext().PurchaseKind.isEmpty() ? QStringLiteral("Direct")
                                                                     : pharmaContext().PurchaseKind;
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        // The purchase is joined by RefPurchaseYearCode and not by the return's own year, because
        // goods bought in one year can be returned in the next.
        search.SearchQuery(
            QStringLiteral("SELECT PReturn.Returnno, PReturn.Returndate, s.Suppliername, p.Invoiceno, "
                           "PReturn.Purchaseno, PReturn.Returnvalue, PReturn.Yearcode, p.Netamount, PReturn.Ptype, "
                           "PReturn.RefPurchaseYearCode FROM Phtr_PurchaseReturnMaster PReturn INNER JOIN "
                           "Phtr_PurchaseMaster p ON p.Purchaseno = PReturn.Purchaseno AND p.Yearcode = "
                           "PReturn.RefPurchaseYearCode AND p.Companycode = PReturn.Companycode INNER JOIN "
                           "Phma_Supplier s ON s.Suppliercode = p.Suppliercode WHERE PReturn.Activeflag = 1 AND "
                           "PReturn.Ptype = ? AND PReturn.Companycode = ? AND PReturn.Yearcode = ?"),
            {type, loginContext().CompanyCode, loginContext().YearCode});
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(1);
        search.DefaultSortColNo(1);
        search.LoadCriteria(QStringLiteral(" Returnno, Suppliername, Invoiceno, Returnvalue, PReturn.Purchaseno, "
                                           "Netamount,Ptype,PReturn.Yearcode,,,RefPurchaseYearCode "));
        search.SearchTitle(QStringLiteral("Patient Search Wizard"));
        search.Execute();
        // Closed without a pick: the form keeps what it shows, but the lines are locked until a
        // return is started or opened.
        if (!search.Returnstatus()) {
            spDetails->setEnabled(false);
            return;
        }
        // Results are counted from 1 in the order of the SELECT: 1 is Returnno and 7 is the
        // return's Yearcode. Reordering the selected columns means changing these numbers too.
        const qint32 returnNo = search.Returnvalue(1).trimmed().toInt();
        const qint16 year = static_cast<qint16>(search.Returnvalue(7).trimmed().toInt());
        const std::optional<PurchaseReturn> opened = Load_PurchaseReturn(returnNo, year);
        // The return is loaded before anything is cleared, so one that is gone or names no
        // purchase leaves the form as it was.
        if (!opened || opened->purchaseNo <= 0)
            return;
        fnClear();
        mstrMode = Edit;
        deleteFromSave_ = false;
        mlngReturnno = returnNo;
        mintRecYearcode = year;
        spDetails->setEnabled(true);
        mblnReturnAllEvent = true;
        txtReturnno->setText(QString::number(returnNo));
        showDocument(returnNo);
        fnLoadMaster(opened->purchaseNo, opened->purchaseYearCode);
        // The header comes from the purchase, but the lines come from the return, with their saved
        // quantities.
        fnLoadDetails(opened->lines, true);
        txtRemarks->setText(opened->remarks);  // the return's own remarks
        fnCalcTotalamt();
        fnCalcNetamount();
        fnReturnvalue();
        if (spDetails->rowCount() > 0)
            spDetails->moveTo(0, RetQty);
    });
}

// Gathers the return for saving. A new one carries number and year 0; otherwise the key of the
// opened return is sent. Every row is included, also those with a return quantity of 0.
PurchaseReturn frmPurchaseRet::returnOnForm() const {
    PurchaseReturn r;
    r.returnNo = mstrMode == New ? 0 : mlngReturnno;
    r.yearCode = mstrMode == New ? 0 : mintRecYearcode;
    r.purchaseNo = glngPurchaseno;
    r.purchaseYearCode = gintPurchaseYearcode;
    r.remarks = txtRemarks->text();
    for (int row = 0; row < spDetails->rowCount(); ++row)
        r.lines.push_back(lineOfRow(row));
    return r;
}

// Decides what Save means in the present mode. True lets the save go on; false ends it, either
// because a check failed or because a delete or a new return was run in its place.
bool frmPurchaseRet::saveChecks() {
    if (mstrMode == Delete) {
        // Marks that the delete came through Save, so confirmDelete skips comparing the typed
        // number. Returning false below keeps the save itself from running after the delete.
        deleteFromSave_ = true;
        btnDeleteClicked();
        return false;
    }
    if (mstrMode != New && mstrMode != Edit) {
        btnNew_Click();
        return false;
    }
    // Worked out afresh, so the checks do not rely on the last edit having been priced.
    fnCalcTotalamt();
    fnCalcNetamount();
    // A line over its limit stops the save: the user has been told which one.
    if (!fnReturnvalue())
        return false;
    if (returnValue_ <= Money()) {
        Messages::show(PurchaseReturnTexts::ZeroValue, loginContext().MsgTitle, Messages::Icon::Information);
        return false;
    }
    return true;
}

// A question is asked only when adding; a change to an existing return is saved without one.
bool frmPurchaseRet::confirmSave() {
    return !adding() || askToAdd();
}

masters::SaveResult frmPurchaseRet::saveDocument() {
    PurchaseReturn r = returnOnForm();
    return unlessRefused<db::SaveRefused>([&] { return SaveResult::saved(Save_NewPurchaseReturn(r)); });
}

// The number passed in is not used: returnOnForm already carries the opened return's number and
// year.
masters::SaveResult frmPurchaseRet::updateDocument(qint32) {
    PurchaseReturn r = returnOnForm();
    return unlessRefused<db::SaveRefused>([&] { return SaveResult::savedIf(Update_PurchaseReturn(r)); });
}

// The right is asked before the mode changes, so a user without it stays in the mode they were in.
// deleteFromSave_ is lowered on both ways out; left raised, it would make the next direct Delete
// skip the number check.
void frmPurchaseRet::btnDeleteClicked() {
    if (!askRight(RightDelete)) {
        deleteFromSave_ = false;
        return;
    }
    mstrMode = Delete;
    btnDelete_Click();  // asks the right again: granted, it passes unseen
    deleteFromSave_ = false;
}

bool frmPurchaseRet::confirmDelete() {
    // With return 152 opened and 125 typed over it, a direct Delete is turned down, so the return
    // deleted is the one whose number is shown.
    const bool typedOther = !deleteFromSave_ && txtReturnno->text().trimmed().toInt() != mlngReturnno;
    if (adding() || typedOther || loginContext().YearCode == 0 ||
        loginContext().CompanyCode == 0) {
        // The mode stays "Delete": a following Save deletes the return opened.
        Messages::show(QStringLiteral("Nothing to delete"), loginContext().MsgTitle, Messages::Icon::Information);
        return false;
    }
    return true;
}

masters::SaveResult frmPurchaseRet::deleteDocument(qint32 number) {
    // Removed at another counter meanwhile: nothing is left to delete.
    return unlessRefused<db::SaveRefused>([&] {
        // The year is that of the opened return, set by btnSearch_Click; a number alone does not
        // name a return.
        return Delete_PurchaseReturn(number, mintRecYearcode) ? SaveResult::saved()
                                                              : SaveResult::refused({QStringLiteral("Nothing to delete")});
    });
}

// The grid shows its focus colour on its label; a cell's editor keeps it there. Tabbed
// into, it starts at the first line's quantity.
bool frmPurchaseRet::eventFilter(QObject* watched, QEvent* event) {
    // Tab and Shift+Tab go to the first quantity. A mouse click has another focus reason, so the
    // clicked cell is kept.
    if (watched == spDetails && event->type() == QEvent::FocusIn) {
        focusChanged(*lblDetails, true);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && spDetails->rowCount() > 0)
            spDetails->setCurrentCell(0, RetQty);
    } else if (watched == spDetails && event->type() == QEvent::FocusOut &&
               !spDetails->isAncestorOf(QApplication::focusWidget())) {
        focusChanged(*lblDetails, false);
    }
    return DocumentForm::eventFilter(watched, event);
}

bool frmPurchaseRet::previewKey(QKeyEvent* event) {
    const int key = event->key();
    // Keys of the number pad carry their own modifier. Taking it out lets the keypad Enter count
    // as a plain key below.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (masters::apostropheAsBackquote(*event, focusWidget()))
        return true;
    // Combinations with Shift, Ctrl or Alt go straight to the base form, so the keys below act
    // only when pressed alone.
    if (mods != Qt::NoModifier)
        return DocumentForm::previewKey(event);
    QWidget* focus = focusWidget();
    switch (key) {
    case Qt::Key_F1:
    case Qt::Key_F11:
    case Qt::Key_F12:
        // Returning true uses the key up, so the base form does not get to act on it.
        return true;  // nothing here
    case Qt::Key_F7:
        btnSearch_Click();
        return true;
    case Qt::Key_F6:
        // Opens the supplier window only from the supplier box; elsewhere F6 goes on to the base
        // form.
        if (focus == txtSupplier) {
            ui::openMasterForm(QStringLiteral("frmSupplier"));
            return true;
        }
        break;
    default:
        break;
    }
    // Enter in the remarks moves to the next field, as Tab would.
    if (isEnter(key) && focus == txtRemarks) {
        focusNextChild();
        return true;
    }
    return DocumentForm::previewKey(event);
}

// Registers a maker under the form's name, so the window is built when it is asked for. The parent
// passed in owns it in the usual Qt way.
void registerPurchaseReturnForm() {
    ui::FormRegistry::add(frmPurchaseRet::FormName, [](QWidget* parent) { return new frmPurchaseRet(parent); });
}

}  // namespace tervian::pharma
