/*
 * Builds the bill return window and carries its data between the grid and the return records. A
 * bill is loaded first, by the bill search or from a saved return; its identity stays in members
 * while its lines live as text in the grid. Typed quantities are priced by fnReturnvalue or filled
 * by the "RETURN ALL" box, and both leave the total in returnValue_, which the save checks test.
 * Saving and updating read the grid back into a SalesReturn and hand it to the record functions,
 * so a value that must survive the round trip needs a grid column or a member.
 */
#include "programs/pharmacy/returns/frmSalesReturn.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/EntryGrid.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "shared/billing/BillAmounts.h"
#include "programs/pharmacy/returns/frmSearchSR.h"
#include "programs/pharmacy/documents/SaleBill.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/masters/EntryFields.h"

#include <QCheckBox>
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

// Expiry dates are written to the grid and parsed back from it with this one format, so a change
// here keeps both directions in step. A second format on either side would turn the expiry of a
// saved line into an invalid date.
const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// Widths of the design in characters of the grid's font.
int charsWide(double chars) { return int(chars * 120); }

QLineEdit* lockedBox(QWidget* parent, const char* name, const QString& tip = {}) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setToolTip(tip);
    return box;
}

QDateEdit* datePicker(QWidget* parent, const char* name) {
    auto* picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setObjectName(QString::fromLatin1(name));
    picker->setDisplayFormat(DateFormat);
    picker->setEnabled(false);  // shown only
    return picker;
}

}  // namespace

// NaN and infinity give 0, since casting them to an integer has no defined result.
qint64 wholeUnitsOf(double quantity) {
    if (!std::isfinite(quantity))
        return 0;
    // nearbyint follows the current floating point rounding mode, so the halves-to-even result
    // holds as long as nothing in the process changes that mode.
    return static_cast<qint64>(std::nearbyint(quantity));  // the default rounding: halves to even
}

// Static because the constructor calls it to build the argument for the base class, before any
// member of this window exists. It must not depend on the window's state.
masters::DocumentConfig frmSalesReturn::documentConfig() {
    masters::DocumentConfig c;
    c.windowName = WindowName;
    c.caption = QStringLiteral("Sales Return");
    c.msgUpdateQuestion = QStringLiteral("Do you want to update");
    // No print question, in line with the hidden print button and hasPrintableDocument() answering
    // false.
    c.msgPrintQuestion.clear();
    c.msgDeleteQuestion = QStringLiteral("Do you want to delete This Sales Return");
    c.msgDeleted = QStringLiteral("Deleted successfully");
    c.deleteIgnored.text = QStringLiteral("Deletion Igonered");
    c.textPrintFormat = false;
    return c;
}

frmSalesReturn::frmSalesReturn(QWidget* parent) : DocumentForm(documentConfig(), parent) {
    setCloseQuestion(QStringLiteral("Do you want to exit"));
    QGroupBox* fraBill = ui::groupBox(this, QStringLiteral("fraBill"), QString());
    txtReturnno = lockedBox(fraBill, "txtReturnno", QStringLiteral("Return Number"));
    dtpReturndate = datePicker(fraBill, "dtpReturndate");
    txtBillNo = lockedBox(fraBill, "txtBillNo", QStringLiteral("Enter Bill Number"));
    dtpBilldate = datePicker(fraBill, "dtpBilldate");
    lblBillType = new QLabel(QStringLiteral("CASH BILL"), fraBill);
    lblBillType->setObjectName(QStringLiteral("lblBillType"));
    txtBillAmount = lockedBox(fraBill, "txtBillAmount");
    txtDueAmt = lockedBox(fraBill, "txtDueAmt");
    ui::FieldRows rows(*fraBill, 3);
    rows.add(QStringLiteral("Return No"), txtReturnno);
    rows.add(QStringLiteral("Return Date"), dtpReturndate);
    rows.addUnlabelled(lblBillType);
    rows.newRow();
    rows.add(QStringLiteral("Bill No"), txtBillNo);
    rows.add(QStringLiteral("Bill Date"), dtpBilldate);
    rows.newRow();
    rows.add(QStringLiteral("Total Bill Amount"), txtBillAmount);
    rows.add(QStringLiteral("Due Amount"), txtDueAmt);

    // Makes each column locked; the one column the user types in is unlocked after the list is
    // built.
    const auto shown = [](const char* header, double chars, ui::CellKind kind = ui::CellKind::Text) {
        ui::GridColumn c;
        c.header = QString::fromLatin1(header);
        c.widthTwips = charsWide(chars);
        c.kind = kind;
        c.locked = true;
        return c;
    };
    // The order must be that of the Column enum, because cells are addressed by its values. A
    // column added to one and not the other shifts every later cell. The stock code column has
    // width 0 but is still needed: returnOnForm reads the code back from it.
    QList<ui::GridColumn> columns{shown("Sno", 4.37),       shown("Detail code", 0),  shown("Stockcode", 0),
                                  shown("Drug Name", 38.5), shown("Drugcode", 4.25),  shown("Qty", 6.37),
                                  shown("M.R.P", 6.5),      shown("Amount", 8.37),    shown("Batch No.", 8.62),
                                  shown("Expiry Dt.", 9.75), shown("Ret. Qty", 8.12, ui::CellKind::Number),
                                  shown("Ret. Amt", 10.12), shown("A.R.Qty", 8.5)};
    columns[RetQty].locked = false;
    // Caps what can be typed at the largest quantity the return records allow; the balance of the
    // line itself is checked in retQtyEntered and fnReturnvalue.
    columns[RetQty].maximum = ReturnQuantities.mostAsDouble();
    spDetails = new ui::EntryGrid(this, QStringLiteral("spDetails"), columns, 1);
    spDetails->setEnterRule(RetQty, [this](int row) { return retQtyEntered(row); });
    lblDetails = new QLabel(this);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));

    chkReturnall = new QCheckBox(QStringLiteral("RETURN ALL"), this);
    chkReturnall->setObjectName(QStringLiteral("chkReturnall"));
    chkReturnall->setToolTip(QStringLiteral("Click Here to Return All"));
    txtReturnAmt = lockedBox(this, "txtReturnAmt");
    lblReturnValueRs = new QLabel(QStringLiteral("Rs."), this);
    lblReturnValueRs->setObjectName(QStringLiteral("lblReturnValueRs"));
    txtRemarks = new QLineEdit(this);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setToolTip(QStringLiteral("Enter Remarks"));
    txtRemarks->setMaxLength(250);
    ui::limitToColumn(*txtRemarks, QStringLiteral("Phtr_SalesReturnMaster"), QStringLiteral("Remarks"));
    QGroupBox* fraReturn = ui::groupBox(this, QStringLiteral("fraReturn"), QString());
    ui::FieldRows totals(*fraReturn, 2);
    totals.addUnlabelled(chkReturnall);
    totals.add(QStringLiteral("Return Amount"), txtReturnAmt);
    totals.add(QStringLiteral("Return Value"), lblReturnValueRs);
    totals.add(QStringLiteral("Remarks"), txtRemarks);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraBill);
    layout->addWidget(spDetails, 1);
    layout->addWidget(lblDetails);
    layout->addWidget(fraReturn);
    layout->addWidget(buildCommandRow(true));
    layout->addWidget(buildStatusBar());
    btnPrint->hide();  // a return prints nothing
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The Sales Return Details"));
    btnDelete->setToolTip(QStringLiteral("Click here To Delete The Selected Sales Return"));
    resize(ui::twipsSize(13500, 7500, this));
    setTabOrder(btnNew, spDetails);

    connect(btnSearch, &QPushButton::clicked, this, &frmSalesReturn::btnSearch_Click);
    // toggled also fires when code changes the box, not only on a user's click. That is why
    // fnReturnvalue sets returnAllEvent_ around its own setChecked call.
    connect(chkReturnall, &QCheckBox::toggled, this, [this] { chkReturnall_Click(); });
    returnYear_ = loginContext().YearCode;
}

// Runs through Handle with LogOnly, like the window's other event handlers. The number put in the
// box is the next free one, shown before any bill is picked.
void frmSalesReturn::firstShown() {
    Handle(WindowName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [&] {
        Set_AdminRights(412);
        txtReturnno->setText(QString::number(nextReturnNo()));
        Record_Action(WindowName, RightAccess, QString());
    });
}

bool frmSalesReturn::previewKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_F11 && event->modifiers() == Qt::NoModifier) {
        btnPreview_Click();  // also while the button is off
        return true;
    }
    // Asked before the base class, so a key it takes goes no further.
    if (masters::apostropheAsBackquote(*event, focusWidget()))
        return true;
    return DocumentForm::previewKey(event);
}

// Empties the fields, the grid and the kept bill. returnYear_ and started_ are left alone, so both
// callers set them: New to the login year, Search to the year of the return it opened.
void frmSalesReturn::fnClear() {
    for (QLineEdit* box : {txtBillAmount, txtBillNo, txtDueAmt, txtRemarks, txtReturnAmt, txtReturnno})
        box->clear();
    spDetails->resetRows(0);
    dtpBilldate->setDate(QDate::currentDate());
    dtpReturndate->setDate(QDate::currentDate());
    // 0 stands for "no bill picked"; saveChecks tests for it after running New.
    billNo_ = 0;
    billYear_ = 0;
    billAmount_ = Money();
    returnValue_ = Money();
    billDate_ = QDateTime();
    billSerial_ = 0;
    billPatient_.clear();
}

void frmSalesReturn::clearDocument() {
    // Set before the bill search opens, so it holds even when the search is left without a pick. A
    // save after that finds an empty grid and is stopped by the zero value check.
    started_ = true;
    fnClear();
    returnYear_ = loginContext().YearCode;
    txtReturnno->setText(QString::number(nextReturnNo()));
    frmSearchSR search(frmSearchSR::SalesReturnCaller);
    ui::Modal::exec(search);
    returnAllEvent_ = true;
    // The lines are read only once showBill has set billNo_ and billYear_, which returnableLines
    // is given here. They start with a return quantity of 0.
    if (search.picked() && search.billNo() > 0 && showBill(search.billNo(), search.yearCode()))
        fillLines(returnableLines(billNo_, billYear_), false);
}

// A bill that isn't found returns false before anything is changed. Otherwise the members are
// filled along with the boxes: the date box shows only the day, while billDate_ keeps the full
// date and time that returnOnForm passes on.
bool frmSalesReturn::showBill(qint32 salesCode, qint16 salesYear) {
    const std::optional<BillShown> bill = billShown(salesCode, salesYear);
    if (!bill)
        return false;
    billNo_ = salesCode;
    billYear_ = salesYear;
    billAmount_ = bill->totalAmt;
    billDate_ = bill->billDate;
    billSerial_ = bill->serial;
    billPatient_ = bill->patientName;
    txtBillNo->setText(QString::number(salesCode));
    txtBillAmount->setText(billing::twoDecimalText(bill->totalAmt));
    txtDueAmt->setText(billing::twoDecimalText(bill->dueAmt));
    dtpBilldate->setDate(bill->billDate.date());
    lblBillType->setText(bill->salesType + QStringLiteral(" Bill "));
    return true;
}

// Replaces all rows. withQuantities is true for a saved return, whose quantities are shown, and
// false for a fresh bill. The return amounts start at "0" either way, so a caller that passes
// quantities has to run fnReturnvalue afterwards.
void frmSalesReturn::fillLines(const std::vector<ReturnableLine>& lines, bool withQuantities) {
    spDetails->resetRows(0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = int(i);
        const ReturnLine& l = lines[i].line;
        spDetails->insertEmptyRow(row);
        spDetails->setText(row, Sno, QString::number(row + 1));
        spDetails->setText(row, StockCode, QString::number(l.stockCode));
        spDetails->setText(row, DrugName, l.itemName);
        spDetails->setText(row, DrugCode, QString::number(l.itemCode));
        spDetails->setText(row, Qty, QString::number(l.soldQty));
        spDetails->setText(row, Mrp, l.mrp.toString());
        // The amount of the whole sold quantity, not of what comes back. When returnAmountOf has
        // no result the cell shows zero.
        spDetails->setText(row, Amount, returnAmountOf(l.soldQty, l.mrp).value_or(Money()).toString());
        spDetails->setText(row, Batch, l.batch);
        spDetails->setText(row, Expiry, l.expiryDate.toString(DateFormat));
        spDetails->setText(row, RetQty, QString::number(withQuantities ? l.returnQty : 0));
        spDetails->setText(row, RetAmt, QStringLiteral("0"));
        spDetails->setText(row, ARQty, QString::number(lines[i].alreadyReturned));
    }
}

// Checks, pricing and saving all read quantities through this, so they agree on the same whole
// number: 2.5 typed is compared, priced and saved as 2.
qint64 frmSalesReturn::wholeQty(int row, int column) const { return wholeUnitsOf(spDetails->number(row, column)); }

bool frmSalesReturn::fnReturnvalue() {
    std::vector<Money> amounts;
    bool passed = true;
    for (int row = 0; row < spDetails->rowCount(); ++row) {
        const qint64 qty = wholeQty(row, RetQty);
        // Zero, blank or negative quantities add nothing to the total and clear any amount left
        // from an earlier entry.
        if (qty < 1) {
            spDetails->setText(row, RetAmt, QStringLiteral("0"));
            continue;
        }
        // The balance is sold less already returned: with 10 sold and 4 returned before, 6 passes
        // and 7 is refused. The loop goes on after a refusal, so later lines are still priced;
        // each refused line brings its own message and the last one is left current.
        if (qty > wholeQty(row, Qty) - wholeQty(row, ARQty)) {
            Messages::show(ReturnTexts::OverBalance, loginContext().MsgTitle, Messages::Icon::Information);
            spDetails->moveTo(row, RetQty);
            passed = false;
            continue;
        }
        const Money amount = returnAmountOf(qty, spDetails->money(row, Mrp)).value_or(Money());
        spDetails->setText(row, RetAmt, amount.toString());
        amounts.push_back(amount);
    }
    // A sum without a result counts as zero, which saveChecks then refuses to save.
    returnValue_ = Money::sum(amounts).value_or(Money());
    txtReturnAmt->setText(returnValue_.toString());
    // The box follows the total: it is ticked when the return value equals the bill's total
    // amount. A bill amount of zero never ticks it, or an empty form would count as fully
    // returned.
    const bool all = !billAmount_.isZero() && billAmount_ == returnValue_;
    if (all != chkReturnall->isChecked()) {
        // The handler runs inside setChecked, so the flag only has to hold for that call. Take a
        // bill of 100 with lines of 60 and 40, fully returned, where the second quantity is
        // lowered to 0: the total is 60 and the box is unticked. With the flag still true, the
        // handler would write 0 into every line and lose the 60.
        returnAllEvent_ = all;  // ticking fills the balances; unticking here changes nothing
        chkReturnall->setChecked(all);
        returnAllEvent_ = true;
    }
    // Reads returnValue_ after the box has been set, since ticking it lets the handler work the
    // value out again.
    lblReturnValueRs->setText(QStringLiteral("Rs. ") + billing::twoDecimalText(returnValue_));
    return passed;
}

void frmSalesReturn::chkReturnall_Click() {
    Handle(WindowName, QStringLiteral("chkReturnall_Click"), OnFailure::LogOnly, [&] {
        if (!returnAllEvent_)
            return;
        std::vector<Money> amounts;
        for (int row = 0; row < spDetails->rowCount(); ++row) {
            // Ticking gives each line its balance, such as 6 for 10 sold and 4 already returned;
            // unticking sets every line to 0. Quantities typed before are overwritten in both
            // cases.
            const qint64 qty = chkReturnall->isChecked() ? wholeQty(row, Qty) - wholeQty(row, ARQty) : 0;
            const Money amount = returnAmountOf(qty, spDetails->money(row, Mrp)).value_or(Money());
            spDetails->setText(row, RetQty, QString::number(qty));
            spDetails->setText(row, RetAmt, amount.toString());
            amounts.push_back(amount);
        }
        returnValue_ = Money::sum(amounts).value_or(Money());
        txtReturnAmt->setText(returnValue_.toString());
        lblReturnValueRs->setText(QStringLiteral("Rs. ") + billing::twoDecimalText(returnValue_));
    });
}

// Runs when Enter is pressed in the return quantity column. Both paths place the cursor themselves
// and return true: a refused quantity keeps its cell, an accepted one moves to the next line or,
// from the last line, out of the grid.
bool frmSalesReturn::retQtyEntered(int row) {
    const qint64 qty = wholeQty(row, RetQty);
    if (qty > wholeQty(row, Qty) - wholeQty(row, ARQty)) {
        Messages::show(QStringLiteral("Returned qty should less than or equal to sold qty"), loginContext().MsgTitle,
                       Messages::Icon::Information);
        spDetails->moveTo(row, RetQty);
        return true;
    }
    if (row + 1 < spDetails->rowCount())
        spDetails->moveTo(row + 1, RetQty);
    else
        spDetails->leaveGrid();
    // Called after the cursor has moved, so if another line is over its balance, fnReturnvalue's
    // own move comes last and the cursor ends on that line.
    fnReturnvalue();
    return true;
}

void frmSalesReturn::btnSearch_Click() {
    Handle(WindowName, QStringLiteral("btnSearch_Click"), OnFailure::LogOnly, [&] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        // The bill is joined by SalesRefYearCode, not by the return's own year, so a return
        // entered this year against a bill of an earlier year still finds it. The two parameters
        // are bound in order: company, then year.
        search.SearchQuery(
            QStringLiteral("SELECT SReturn.Returnno, SReturn.Returndate, SReturn.Salescode AS Billno, "
                           "SReturn.Returnvalue, Sales.Totalamt, SReturn.Yearcode, SReturn.SalesRefYearCode FROM "
                           "Phtr_SalesReturnMaster SReturn INNER JOIN Phtr_Sales Sales ON Sales.SalesCode = "
                           "SReturn.Salescode AND Sales.Yearcode = SReturn.SalesRefYearCode AND Sales.Companycode = "
                           "SReturn.Companycode WHERE SReturn.Activeflag = 1 AND SReturn.Companycode = ? AND "
                           "SReturn.Yearcode = ?"),
            {loginContext().CompanyCode, loginContext().YearCode});
        search.MaxRows(1000);
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(1);
        search.DefaultSortColNo(6);
        search.LoadCriteria(QStringLiteral(" Returnno, Returndate, SReturn.Salescode, Returnvalue, Totalamt,"
                                           "SReturn.yearcode,SalesRefYearCode  "));
        search.SearchTitle(QStringLiteral("Sales return Search Wizard"));
        search.Execute();
        if (!search.Returnstatus())
            return;
        // Result columns count from 1 in the order of the SELECT list: 1 is Returnno and 6 is
        // Yearcode. Reordering that list means changing these numbers too.
        const qint32 returnNo = search.Returnvalue(1).trimmed().toInt();
        const qint16 year = static_cast<qint16>(search.Returnvalue(6).trimmed().toInt());
        const std::optional<SalesReturn> opened = Load_Return(returnNo, year);
        // Tested before the form is cleared, so a return that can't be loaded, or one made without
        // a bill, leaves the window as it was.
        if (!opened || !opened->againstBill())
            return;
        started_ = true;
        fnClear();
        returnYear_ = year;
        if (!showBill(opened->salesCode, opened->salesYearCode))
            return;
        // The return's own lines, each with what the bill's other returns took back.
        const std::vector<ReturnableLine> bill = returnableLines(billNo_, billYear_, returnNo, year);
        std::vector<ReturnableLine> lines;
        for (const ReturnLine& saved : opened->lines) {
            // Starts at 0 and is replaced when a bill line has the same stock code and item code.
            // The return's own quantity must stay out of this figure: with 10 sold, 3 in this
            // return and 2 in others, the balance is 8. Counting its own 3 would leave only 5.
            ReturnableLine shownLine{saved, 0};
            for (const ReturnableLine& b : bill)
                if (b.line.stockCode == saved.stockCode && b.line.itemCode == saved.itemCode)
                    shownLine.alreadyReturned = b.alreadyReturned;
            lines.push_back(shownLine);
        }
        fillLines(lines, true);
        txtReturnno->setText(QString::number(returnNo));
        txtRemarks->setText(opened->remarks);
        dtpReturndate->setDate(opened->returnDate);
        returnAllEvent_ = true;
        showDocument(returnNo);
        // Prices the saved quantities again from the grid and sets the total that saveChecks
        // tests. It may move the cursor to a refused line, so the move to the first line comes
        // after it.
        fnReturnvalue();
        spDetails->moveTo(0, RetQty);
    });
}

// Reads the form back into a record. Every grid row becomes a line, numbered from 1, including
// those with a return quantity of 0. The number comes from documentNo(), not from the text box.
SalesReturn frmSalesReturn::returnOnForm() const {
    SalesReturn r;
    r.returnNo = documentNo();
    r.yearCode = returnYear_;
    r.salesCode = billNo_;
    r.salesYearCode = billYear_;
    // These three come from the members set by showBill, so they describe the bill as it was when
    // shown.
    r.shownBillDate = billDate_;
    r.shownBillSerial = billSerial_;
    r.shownPatient = billPatient_;
    r.remarks = txtRemarks->text();
    for (int row = 0; row < spDetails->rowCount(); ++row) {
        ReturnLine l;
        l.sno = static_cast<qint16>(row + 1);
        l.stockCode = spDetails->text(row, StockCode).toInt();
        l.itemCode = spDetails->text(row, DrugCode).toInt();
        l.batch = spDetails->text(row, Batch);
        l.expiryDate = QDate::fromString(spDetails->text(row, Expiry), DateFormat);
        l.soldQty = wholeQty(row, Qty);
        l.mrp = spDetails->money(row, Mrp);
        // A row without a valid stock code gives 0 from toInt and is sent with nothing to return,
        // as there is no stock row to put units back into.
        l.returnQty = l.stockCode > 0 ? wholeQty(row, RetQty) : 0;
        r.lines.push_back(l);
    }
    return r;
}

bool frmSalesReturn::saveChecks() {
    // Save before New or Search acts as New and opens the bill search. It returns false even when
    // a bill was picked, because the quantities still have to be typed; the message appears only
    // if no bill was chosen.
    if (!started_) {
        btnNew_Click();
        if (billNo_ == 0)
            Messages::show(NoBillPicked, loginContext().MsgTitle, Messages::Icon::Information);
        return false;
    }
    // Prices the lines once more, since a quantity typed without Enter has not yet reached
    // returnValue_.
    if (adding() && !fnReturnvalue())
        return false;
    if (returnValue_ <= Money()) {
        Messages::show(ReturnTexts::ZeroValue, loginContext().MsgTitle, Messages::Icon::Information);
        return false;
    }
    return true;
}

// The form is read first and only the record call runs inside unlessRefused, which deals with a
// db::SaveRefused.
masters::SaveResult frmSalesReturn::saveDocument() {
    SalesReturn r = returnOnForm();
    return unlessRefused<db::SaveRefused>([&] { return SaveResult::saved(Save_NewReturn(r)); });
}

// The number passed in is not used: returnOnForm already takes it from documentNo(), together with
// the year of the return.
masters::SaveResult frmSalesReturn::updateDocument(qint32) {
    SalesReturn r = returnOnForm();
    return unlessRefused<db::SaveRefused>([&] { return SaveResult::savedIf(Update_Return(r)); });
}

// Allows a delete only for a saved return whose number is still the one in the box, with a login
// year and company set. It does not ask the user; the question's text is in documentConfig.
bool frmSalesReturn::confirmDelete() {
    if (adding() || txtReturnno->text().trimmed() != QString::number(documentNo()) ||
        loginContext().YearCode == 0 || loginContext().CompanyCode == 0) {
        Messages::show(QStringLiteral("Nothing to delete"), loginContext().MsgTitle, Messages::Icon::Information);
        return false;
    }
    return true;
}

// A return is identified by number and year together, so the year it was opened with goes along.
masters::SaveResult frmSalesReturn::deleteDocument(qint32 number) {
    return unlessRefused<db::SaveRefused>(
        [&] { return SaveResult::savedIf(Delete_Return(number, returnYear_)); });
}

}  // namespace tervian::pharma
