/*
 * Lets the user edit the stock batches of one drug in a grid and writes them back together.
 * Picking a drug fills the read-only boxes and lists its rows; what each row held when listed is
 * kept in listed_, by stock code. Update turns the grid back into OpeningRow records with those
 * listed values attached, has them checked, and passes them to updateOpeningStock for the drug in
 * listedItem_. A refusal leaves the grid for correction, changed stock lists it afresh, and a save
 * clears the form. Refusals count rows and columns from 1, the grid from 0.
 */
#include "programs/pharmacy/purchases/frmOpeningStock.h"
#include "shared/masters/SaveResult.h"

#include "kit/forms/EntryGrid.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/masters/OnecolSearch.h"

#include <QApplication>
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
namespace Col = OpeningColumn;

namespace {

// Expiry cells are both written and parsed with this one format, so a change here must still fit
// the ten characters the Exp. Dt. column takes.
const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// The drug with its details; the inner joins leave out an item whose type, generic,
// maker or tax row is missing ("Invalid code").
const ui::LookupSpec DrugLookup{
    QStringLiteral("txtDrugname"), QStringLiteral("cmdDrug"), QStringLiteral("btnAddItem"),
    QStringLiteral("Phma_Item"), QStringLiteral("Itemname"), QStringLiteral("Itemcode"),
    QStringLiteral("frmItem"),
    QStringLiteral("Enter or Select Drug Name"), QStringLiteral("Click Here To Search Drug Name"),
    QStringLiteral("Click Here To Open Item Master"),
    60,
    QStringLiteral("SELECT i.Itemcode, i.Itemname, i.Typecode, t.typename, i.Reorderlevel, i.Genericcode, "
                   "g.Genericname, i.Manufacturercode, m.Manufacturername, i.Taxcode, x.TaxPercentage, "
                   "i.ScheduledLevel, i.Rack, i.Shelf, i.Box FROM Phma_Item i "
                   "INNER JOIN Phma_Generic g ON g.Genericcode = i.Genericcode "
                   "INNER JOIN Phma_Manufacturer m ON m.Manufacturercode = i.Manufacturercode "
                   "INNER JOIN Phma_TypeofMedicine t ON t.typecode = i.Typecode "
                   "INNER JOIN Phma_Tax x ON x.Taxcode = i.Taxcode WHERE i.Itemcode = ?"),
    masters::oneColumnLookup,
};

// The supplier of a grid row, searched from the cell's text in column 3.
const ui::LookupSpec SupplierLookup{
    QString(), QString(), QString(),
    QStringLiteral("Phma_Supplier"), QStringLiteral("Suppliername"), QStringLiteral("Suppliercode"),
    QStringLiteral("frmSupplier"),
    QString(), QString(), QString(),
    0,
    QStringLiteral("SELECT Suppliercode, Suppliername FROM Phma_Supplier WHERE Suppliercode = ?"),
    masters::oneColumnLookup,
};

// The box is only for showing: its text is set by drugPicked and fnExistingstock and emptied by
// fnClear. The parent owns it.
QLineEdit* detailBox(QWidget* parent, const char* name, const char* tip) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setToolTip(QString::fromLatin1(tip));
    return box;
}

// A database null gives an empty box, so a missing amount is not mistaken for a stored 0.
QString amountText(const QVariant& value) {
    return value.isNull() ? QString() : Money::fromVariant(value).toString();
}

}  // namespace

// Builds the widgets first and connects them last; no data is read here, as the first showing does
// the loading work.
frmOpeningStock::frmOpeningStock(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);  // closes without a question

    auto* fraDrug = ui::groupBox(this, QStringLiteral("fraDrug"), QString());
    ui::FieldRows rows(*fraDrug, 2);
    drug_ = new ui::LookupField(DrugLookup, fraDrug);
    txtDrugname = drug_->nameBox();
    rows.add(QStringLiteral("Drug Name"), drug_, 2);
    txtDrugtype = detailBox(fraDrug, "txtDrugtype", "Enter the Drug Type");
    txtGeneric = detailBox(fraDrug, "txtGeneric", "Enter the Generic Name");
    txtManufacturer = detailBox(fraDrug, "txtManufacturer", "Enter the Manufacturer");
    txtTax = detailBox(fraDrug, "txtTax", "Enter the Tax");
    txtReorder = detailBox(fraDrug, "txtReorder", "Enter Reorder Level");
    txtSchedule = detailBox(fraDrug, "txtSchedule", "Enter Schedule Level");
    txtRack = detailBox(fraDrug, "txtRack", "Enter the Rack Number");
    txtShelf = detailBox(fraDrug, "txtShelf", "Enter Shelf Number");
    txtBox = detailBox(fraDrug, "txtBox", "Enter Box Number");
    txtTotalQty = detailBox(fraDrug, "txtTotalQty", "Total Quantity");
    dtpTransdate = new QDateEdit(QDate::currentDate(), fraDrug);
    dtpTransdate->setObjectName(QStringLiteral("dtpTransdate"));
    dtpTransdate->setDisplayFormat(DateFormat);
    dtpTransdate->setCalendarPopup(true);
    dtpTransdate->setToolTip(QStringLiteral("Select the Transaction Date"));
    rows.add(QStringLiteral("Drug Type"), txtDrugtype);
    rows.add(QStringLiteral("Generic Name"), txtGeneric);
    rows.add(QStringLiteral("Manufacturer"), txtManufacturer);
    rows.add(QStringLiteral("Tax"), txtTax);
    rows.add(QStringLiteral("Reorder Level"), txtReorder);
    rows.add(QStringLiteral("Schedule Level"), txtSchedule);
    rows.add(QStringLiteral("Rack No"), txtRack);
    rows.add(QStringLiteral("Shelf No"), txtShelf);
    rows.add(QStringLiteral("Box No"), txtBox);
    rows.add(QStringLiteral("Existing Total Quantity"), txtTotalQty);
    rows.add(QStringLiteral("Transaction Date"), dtpTransdate);

    using ui::CellKind;
    // Lower bound shared by the M.R.P, O.VAT and S.Rate cells, which therefore take negative
    // amounts, as the Qty cell does.
    const double amountMinimum = -99999999.99;
    lblDetails = new QLabel(QStringLiteral("Batch Details"), this);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    // The order of these columns has to match the OpeningColumn constants, through which the rest
    // of the form reaches the cells. The two columns of width 0 carry the supplier code and the
    // stock code of the row unseen. Of the two headed Qty, the first is edited and the locked one
    // keeps the quantity as it was listed.
    spDetails = new ui::EntryGrid(
        this, QStringLiteral("spDetails"),
        {
            {.header = QString(), .kind = CellKind::Number, .widthTwips = 0, .decimals = 0, .maximum = 2147483647},
            {.header = QStringLiteral("Del"), .kind = CellKind::Check, .widthTwips = 500},
            {.header = QStringLiteral("Supplier Name"), .widthTwips = 2800, .maxLength = 50},
            {.header = QStringLiteral("Batch No."), .widthTwips = 1300, .maxLength = 50},
            {.header = QStringLiteral("Exp. Dt."), .widthTwips = 1200, .maxLength = 10},
            {.header = QStringLiteral("Qty"), .kind = CellKind::Number, .widthTwips = 900, .decimals = 0,
             .minimum = -99999999, .maximum = 99999999},
            {.header = QStringLiteral("M.R.P"), .kind = CellKind::Number, .widthTwips = 1000, .minimum = amountMinimum},
            {.header = QStringLiteral("O.VAT"), .kind = CellKind::Number, .widthTwips = 800, .minimum = amountMinimum},
            {.header = QStringLiteral("S.Rate"), .kind = CellKind::Number, .widthTwips = 1000, .minimum = amountMinimum},
            {.header = QStringLiteral("Qty"), .widthTwips = 900, .locked = true},
            {.header = QStringLiteral("Rowid"), .kind = CellKind::Number, .widthTwips = 0, .decimals = 0,
             .maximum = 2147483647, .locked = true},
        });
    // A supplier picked from the text cell leaves its code in the hidden column, and rowsOnForm
    // reads both cells.
    spDetails->setLookup(Col::Supplier, Col::SupplierCode, SupplierLookup);
    // An Enter rule answers true when it has dealt with the key itself. A refused date therefore
    // answers true, which keeps the cursor in the cell, and a passing one leaves the move to the
    // grid.
    spDetails->setEnterRule(Col::Expiry, [this](int row) { return !expiryPasses(row); });
    // The expiry date is tested again here because the user can reach M.R.P without pressing Enter
    // in the date cell.
    spDetails->setEnterRule(Col::Mrp, [this](int row) {
        if (!expiryPasses(row))
            return true;
        // Enter in M.R.P takes the price itself as the sales rate, replacing any rate already in
        // the row, and goes on to the next row without stopping at O.VAT. A rate worked out from
        // VAT needs Enter in the O.VAT cell afterwards.
        spDetails->setText(row, Col::SalesRate, spDetails->text(row, Col::Mrp));
        nextRow(row);
        return true;
    });
    // With O.VAT above 0 the sales rate is worked out from the M.R.P and the VAT; at 0 or below
    // the rate in the row stays as it is. Either way the row is finished and the cursor moves on.
    spDetails->setEnterRule(Col::Ovat, [this](int row) {
        const Money ovat = spDetails->money(row, Col::Ovat);
        if (ovat > Money())
            spDetails->setMoney(row, Col::SalesRate,
                                StockRecords::salesRateOf(spDetails->money(row, Col::Mrp), ovat));
        nextRow(row);
        return true;
    });
    // Enter does nothing in these two columns: the rule claims the key and moves nowhere.
    for (int column : {Col::Del, Col::SalesRate})
        spDetails->setEnterRule(column, [](int) { return true; });

    cmdUpdate = ui::commandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"),
                                  QStringLiteral("Click Here to Save/Update Information"));
    CmdCancel = ui::commandButton(this, QStringLiteral("CmdCancel"), QStringLiteral("&New"),
                                  QStringLiteral("Click here To New"));
    cmdExit = ui::commandButton(this, QStringLiteral("cmdExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));
    // The same three keys are listed for the status bar below, so a changed binding has to be
    // changed there too.
    bindKey(Qt::Key_F10, cmdUpdate);
    bindKey(Qt::Key_F3, CmdCancel);
    bindKey(Qt::Key_F4, cmdExit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraDrug);
    layout->addWidget(lblDetails);
    layout->addWidget(spDetails, 1);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButton"), {cmdUpdate, CmdCancel, cmdExit}));
    layout->addWidget(ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F10}));
    resize(ui::twipsSize(11500, 8500, this));

    // Lets eventFilter see the grid's own focus events, which drive the colour of its label.
    spDetails->installEventFilter(this);
    connect(drug_, &ui::LookupField::picked, this, &frmOpeningStock::drugPicked);
    // Leaving the grid leads straight to the Update button, so a whole entry can be made from the
    // keyboard.
    connect(spDetails, &ui::EntryGrid::left, this, [this] { cmdUpdate->setFocus(Qt::OtherFocusReason); });
    connect(cmdUpdate, &QPushButton::clicked, this, &frmOpeningStock::cmdUpdate_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &frmOpeningStock::CmdCancel_Click);
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });
}

// Runs the work so that a failure is logged under the procedure's name and not passed on. The
// caller carries on afterwards, so one that needs a result must set a cautious default before
// calling, as fnValidateGrid does.
bool frmOpeningStock::log(const QString& procedure, const std::function<void()>& work) {
    return Handle(FormName, procedure, OnFailure::LogOnly, work);
}

// Qt sends a show event each time the window is shown again, so loaded_ limits the set-up to the
// first one; otherwise a hidden and reshown form would lose its rows.
void frmOpeningStock::showEvent(QShowEvent* event) {
    ui::Form::showEvent(event);
    if (loaded_)
        return;
    // Set before the work, so that a failed load is not tried again at the next showing.
    loaded_ = true;
    log(QStringLiteral("Form_Load"), [&] {
        Set_AdminRights(0);
        dtpTransdate->setDate(QDate::currentDate());
        spDetails->resetRows(0);
        Record_Action(FormName, RightAccess, QString());
    });
}

// The grid shows its focus colour on its frame label; a cell's editor keeps it there.
bool frmOpeningStock::eventFilter(QObject* watched, QEvent* event) {
    // When focus goes out, Qt already reports the widget that receives it. If that is a cell
    // editor inside the grid, the label keeps its colour; focus going to no widget at all counts
    // as leaving.
    if (watched == spDetails && event->type() == QEvent::FocusIn)
        focusChanged(*lblDetails, true);
    else if (watched == spDetails && event->type() == QEvent::FocusOut &&
             !spDetails->isAncestorOf(QApplication::focusWidget()))
        focusChanged(*lblDetails, false);
    // The event is only watched, never swallowed here, so the grid still handles its own focus.
    return ui::Form::eventFilter(watched, event);
}

// The drug and its rows.

void frmOpeningStock::drugPicked() {
    // The numbers index the columns of DrugLookup's SELECT from 0: 2 is Typecode and 3 is
    // typename, for example. Adding or moving a column in that query means renumbering here.
    log(QStringLiteral("txtDrugname_KeyDown"), [&] {
        const QVariantList& row = drug_->row();
        // The box shows the name while its "tag" property keeps the matching code.
        const auto show = [&](QLineEdit* box, const QVariant& text, const QVariant& tag) {
            box->setText(textOf(text));
            box->setProperty("tag", tag);
        };
        show(txtDrugtype, row.value(3), row.value(2));
        txtReorder->setText(amountText(row.value(4)));
        show(txtGeneric, row.value(6), row.value(5));
        show(txtManufacturer, row.value(8), row.value(7));
        txtTax->setText(amountText(row.value(10)));
        txtTax->setProperty("tag", row.value(9));
        txtSchedule->setText(textOf(row.value(11)));
        txtRack->setText(textOf(row.value(12)));
        txtShelf->setText(textOf(row.value(13)));
        txtBox->setText(textOf(row.value(14)));
        // Must be set before fnExistingstock, which lists the rows of this item. The update writes
        // to it as well, whatever is typed in the name box later.
        listedItem_ = drug_->code();
        spDetails->setEnabled(true);
        fnExistingstock();
        // The last row is the empty one for a new entry. There may be no row at all when the
        // listing failed, since that failure is only logged.
        if (spDetails->rowCount() > 0)
            spDetails->moveTo(spDetails->rowCount() - 1, Col::Supplier);
    });
}

// Rebuilds the grid from the stored rows of listedItem_, dropping anything typed but not saved.
void frmOpeningStock::fnExistingstock() {
    log(QStringLiteral("fnExistingstock"), [&] {
        spDetails->resetRows(0);
        // Emptied together with the grid, so that it never holds rows of a drug listed earlier.
        listed_.clear();
        qint64 total = 0;
        for (const OpeningRow& r : listOpeningRows(listedItem_)) {
            const int row = spDetails->rowCount();
            spDetails->insertEmptyRow(row);
            spDetails->setNumber(row, Col::SupplierCode, r.supplierCode);
            spDetails->setChecked(row, Col::Del, false);
            spDetails->setText(row, Col::Supplier, r.supplierName);
            spDetails->setText(row, Col::Batch, r.batch);
            spDetails->setText(row, Col::Expiry, r.expiryDate.toString(DateFormat));
            // A missing quantity or M.R.P is shown as 0, so it is read back from the grid as a
            // real 0 and not as a blank.
            spDetails->setText(row, Col::Qty, QString::number(r.qty.value_or(0)));
            spDetails->setMoney(row, Col::Mrp, r.mrp.value_or(Money()));
            spDetails->setMoney(row, Col::Ovat, r.ovat);
            spDetails->setMoney(row, Col::SalesRate, r.salesRate);
            spDetails->setText(row, Col::ListedQty, QString::number(r.qty.value_or(0)));
            spDetails->setNumber(row, Col::StockCode, r.stockCode);
            // Each row read must come with its listed values filled in, as they are dereferenced
            // here.
            listed_.insert(r.stockCode, *r.listed);
            // Sums the stored quantities, a missing one as 0: rows of 10, none and 5 show 15. The
            // total does not follow later edits in the grid.
            total += r.qty.value_or(0);
        }
        spDetails->insertEmptyRow(spDetails->rowCount());  // for new entry
        txtTotalQty->setText(QString::number(total));
    });
}

// The grid's keys.

void frmOpeningStock::nextRow(int row) {
    // A row is added only from the last one: with 3 rows, Enter in row 2 appends row 3 and moves
    // there, while Enter in row 1 just moves to row 2.
    if (row + 1 >= spDetails->rowCount())
        spDetails->insertEmptyRow(spDetails->rowCount());
    spDetails->moveTo(row + 1, Col::Supplier);
}

// True when the cursor may go on: the date is blank, today or later. A past date or text that is
// no date, such as 31/02 of any year, is told to the user and wiped from the cell.
bool frmOpeningStock::expiryPasses(int row) {
    const QString text = spDetails->text(row, Col::Expiry).trimmed();
    if (text.isEmpty())
        return true;
    const QDate expiry = QDate::fromString(text, DateFormat);
    if (expiry.isValid() && expiry >= QDate::currentDate())
        return true;
    Messages::show(QStringLiteral("Expiry Date Should Greater Than Current Date"), Caption, Messages::Icon::Critical);
    spDetails->setText(row, Col::Expiry, QString());
    return false;
}

bool frmOpeningStock::previewKey(QKeyEvent* event) {
    // Enter on the numeric keypad carries the keypad modifier, which is masked out so that it
    // counts as a plain key.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    QWidget* focus = focusWidget();
    // A picked drug hands the focus to its grid rather than to the next field.
    const bool searchKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_F2;
    // Returning true uses the key up, so the form's usual handling of Enter does not move the
    // focus away from where drugPicked put it.
    if (plain && searchKey && focus == txtDrugname) {
        drug_->runSearch();
        return true;
    }
    // Focus on the grid itself means a cell is selected; focus on a child of it means a cell is
    // being typed in, where Delete and End must keep their editing use.
    const bool inGrid = focus == spDetails;
    const bool editing = focus && focus != spDetails && spDetails->isAncestorOf(focus);  // a cell's editor
    // Delete marks the row for deletion (or takes the mark off) instead of removing it.
    if (plain && event->key() == Qt::Key_Delete && inGrid && !editing) {
        const int row = spDetails->currentRow();
        if (row >= 0)
            spDetails->setChecked(row, Col::Del, !spDetails->isChecked(row, Col::Del));
        // Claimed even when no row is current, so the key never gets as far as the grid's own
        // handling.
        return true;
    }
    // Works from any field of the form, not only the grid, except while a cell is being edited.
    if (plain && event->key() == Qt::Key_End && !editing) {
        cmdUpdate->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return ui::Form::previewKey(event);
}

// The checks and the update.

std::vector<OpeningRow> frmOpeningStock::rowsOnForm() const {
    // Takes every grid row, the blank last one and those marked for deletion included. None may be
    // skipped here, because a refusal names its row by position in this list.
    std::vector<OpeningRow> rows;
    for (int row = 0; row < spDetails->rowCount(); ++row) {
        OpeningRow r;
        // Number cells are read as floating point, so codes and quantities are rounded to the
        // nearest whole number, not cut off.
        r.supplierCode = qint32(std::llround(spDetails->number(row, Col::SupplierCode)));
        r.supplierName = spDetails->text(row, Col::Supplier);
        r.marked = spDetails->isChecked(row, Col::Del);
        r.batch = spDetails->text(row, Col::Batch);
        r.expiryDate = QDate::fromString(spDetails->text(row, Col::Expiry).trimmed(), DateFormat);
        // A blank quantity stays unset, which keeps it apart from a typed 0. M.R.P is treated
        // likewise, and is also left unset when its text cannot be read as money.
        if (!spDetails->text(row, Col::Qty).trimmed().isEmpty())
            r.qty = std::llround(spDetails->number(row, Col::Qty));
        if (!spDetails->text(row, Col::Mrp).trimmed().isEmpty()) {
            bool ok = false;
            const Money mrp = spDetails->money(row, Col::Mrp, &ok);
            if (ok)
                r.mrp = mrp;
        }
        r.ovat = spDetails->money(row, Col::Ovat);
        r.salesRate = spDetails->money(row, Col::SalesRate);
        r.stockCode = qint32(std::llround(spDetails->number(row, Col::StockCode)));
        // Only rows that came from the listing get their listed values; a newly typed row has
        // none, which tells the two apart.
        if (r.stockCode > 0 && listed_.contains(r.stockCode))
            r.listed = listed_.value(r.stockCode);
        rows.push_back(r);
    }
    return rows;
}

bool frmOpeningStock::fnValidateGrid() {
    // Starts as refused, so that if the checks themselves fail and are merely logged, the update
    // does not go ahead.
    bool refused = true;
    log(QStringLiteral("fnValidateGrid"), [&] {
        const std::optional<OpeningRefusal> refusal = checkOpeningRows(rowsOnForm());
        refused = refusal.has_value();
        if (refused)
            tellRefusal(*refusal);
    });
    return refused;
}

void frmOpeningStock::tellRefusal(const OpeningRefusal& refusal) {
    Messages::show(refusal.text, loginContext().MsgTitle, Messages::Icon::Information);
    // Row 0 stands for a refusal not tied to a row, and the cursor then stays put. Row 3, column 5
    // goes to grid row 2, column 4, the expiry date of the third row.
    if (refusal.row > 0)
        spDetails->moveTo(refusal.row - 1, refusal.column - 1);
}

// The right is tested first, then the grid, and only then is anything written. The form is cleared
// only once the save has gone through.
void frmOpeningStock::cmdUpdate_Click() {
    if (!Get_UserRights(FormName, RightUpdate)) {
        Messages::show(QStringLiteral("Access Deneid"), Caption, Messages::Icon::Critical);
        return;
    }
    if (fnValidateGrid())
        return;
    // Both are set inside the save and acted on after runSave returns, since by then the kind of
    // refusal can no longer be told from its result.
    bool changed = false;
    std::optional<OpeningRefusal> refusedRow;
    // One transaction in the records code: a failure writes nothing, is told, and the grid
    // stays for another try.
    const std::optional<masters::SaveResult> saved =
        masters::runSave(*this, FormName, QStringLiteral("fnUpdatestock"), [&] {
            try {
                // The grid is read anew here, giving the same rows that fnValidateGrid has just
                // checked.
                return masters::SaveResult::saved(updateOpeningStock(listedItem_, rowsOnForm()));
            } catch (const OpeningStockChanged& refusal) {
                changed = true;
                return masters::SaveResult::refused({refusal.text()});
            } catch (const OpeningStockRefused& refused) {
                refusedRow = refused.refusal();  // as the grid's checks: the grid stays for another try
                return masters::SaveResult::refused({refusedRow->text});
            }
        });
    if (refusedRow && refusedRow->row > 0)
        spDetails->moveTo(refusedRow->row - 1, refusedRow->column - 1);
    if (changed) {
        // The values in listed_ are out of date by now, so another try with them would not do;
        // listing again renews them, and the user's edits have to be typed again.
        fnExistingstock();
        return;
    }
    if (!saved || !saved->isSaved())
        return;
    // The number saved is the count the update returned. At 0 the message differs, but the form is
    // still cleared and the action recorded.
    const int written = saved->number();
    Messages::show(written > 0 ? QStringLiteral("Data Updated Successfully") : QStringLiteral("Nothing to update"),
                   loginContext().MsgTitle, Messages::Icon::Information);
    fnClear();
    txtDrugname->setEnabled(true);
    txtDrugname->setFocus(Qt::OtherFocusReason);
    Record_Action(FormName, RightUpdate, 0);
}

// Empties the grid, the drug and the boxes with the codes in their tags. The grid is left without
// even an entry row until a drug is picked.
void frmOpeningStock::fnClear() {
    log(QStringLiteral("fnClear"), [&] {
        spDetails->resetRows(0);
        drug_->clear();
        for (QLineEdit* box : {txtDrugtype, txtGeneric, txtManufacturer, txtTax, txtReorder, txtSchedule, txtRack,
                               txtShelf, txtBox, txtTotalQty}) {
            box->clear();
            box->setProperty("tag", QVariant());
        }
        // Nothing is left to write for the drug shown before.
        listedItem_ = 0;
        listed_.clear();
    });
}

// Drops unsaved edits without asking and puts the cursor back where the next drug is entered.
void frmOpeningStock::CmdCancel_Click() {
    fnClear();
    txtDrugname->setEnabled(true);
    txtDrugname->setFocus(Qt::OtherFocusReason);
}

// Has to run before the form is opened by its name. The registry gets a function, so a new window
// is built each time that is called, owned by the parent it is given.
void registerOpeningStockForm() {
    ui::FormRegistry::add(frmOpeningStock::FormName, [](QWidget* parent) { return new frmOpeningStock(parent); });
}

}  // namespace tervian::pharma
