/*
 * Puts a purchase's drug lines and totals on a form, checks a line before it enters the grid, and
 * reads the grid back as a Purchase. A line goes from the drug list to the entry fields, through
 * fnValidateDetails and putLine into a grid row; editRow copies it back to the fields. The grid is
 * the store of the lines, so totals are worked out from its rows. The line being typed also has
 * state in editRow_, orderLine_ and pendingQty_, which clearDetail resets together. Against an
 * order, setOrderSource has to run before the drug list can show order lines. purchaseFieldKey
 * joins header and lines into one keyboard path.
 */
#include "programs/pharmacy/purchases/PurchaseLines.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/EntryGrid.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextNumbers.h"
#include "programs/pharmacy/purchases/POPurchaseRecords.h"
#include "programs/pharmacy/purchases/PurchaseHeader.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "shared/masters/AmountText.h"
#include "shared/masters/OnecolSearch.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;
using ui::Messages;
namespace Col = PurchaseColumn;

namespace {

// Runs a reaction of the lines (a key, a click, a letter typed) as an event handler of
// the window that holds them: a database out of reach is told, never left silent.
bool handled(const QWidget* form, const QString& procedureName, runtime::OnFailure onFailure,
             const std::function<void()>& work) {
    // A null form gives an empty name here, so the work still runs under the handler.
    return runtime::Handle(form ? form->objectName() : QString(), procedureName, onFailure, work);
}

// The grid keeps the expiry as text in this format and lineOfRow parses it with the same one.
// Changing it in one place alone would turn stored expiries into invalid dates.
const QString DateFormat = QStringLiteral("dd/MM/yyyy");
// The caption follows editRow_: Add while it is -1, Update while a grid row is being edited. Code
// that changes one has to change the other.
const QString AddCaption = QStringLiteral("&Add");
const QString UpdateCaption = QStringLiteral("&Update");

// The drug with its tax rate; an item without a tax row keeps the input VAT typed.
const ui::LookupSpec DrugLookup{
    QStringLiteral("txtDrug"), QStringLiteral("cmdDrug"), QStringLiteral("cmdItemmaster"),
    QStringLiteral("Phma_Item"), QStringLiteral("Itemname"), QStringLiteral("Itemcode"),
    QStringLiteral("frmItem"),
    QStringLiteral("Enter or Select Drug Name"), QStringLiteral("Click Here To Search Drug Name"),
    QStringLiteral("Click Here To Open Item Master"),
    60,
    QStringLiteral("SELECT i.Itemcode, i.Itemname, x.TaxPercentage FROM Phma_Item i LEFT JOIN Phma_Tax x ON "
                   "x.Taxcode = i.Taxcode WHERE i.Itemcode = ?"),
    masters::oneColumnLookup,
};

// Amount fields take at most ten characters, so that no line figure can overflow.
QLineEdit* entryBox(QWidget* parent, const char* name, const char* pattern, int maxLength = 10) {
    // The parent owns the field and the field owns its validator, so neither is deleted by hand. A
    // null pattern leaves the field without a validator.
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaxLength(maxLength);
    if (pattern)
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), field));
    return field;
}

// An amount or rate field: digits and the point, read as typed.
QLineEdit* amountBox(QWidget* parent, const char* name, int maxLength = 10, bool negativeAllowed = false) {
    // No pattern is passed, because makeAmountBox sets up what the field accepts and a second
    // validator would replace or fight with it.
    QLineEdit* field = entryBox(parent, name, nullptr, maxLength);
    ui::makeAmountBox(*field, {.negativeAllowed = negativeAllowed});
    return field;
}

// A box for worked-out figures: read-only, and reached by a click so its text can be selected and
// copied, while Tab passes it by. The constructor overrides the focus policy for a few of them.
QLineEdit* shownBox(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    return field;
}

// The star lets the field be empty, which fnValidateDetails then words itself. A sign or a point
// cannot be typed, but text set by code is not held back by a validator.
constexpr const char* Digits = "[0-9]*";

qint32 wholeOf(const QLineEdit* field) { return ui::leadingWholeNumber(field->text()); }
// A figure worked out from an amount box, read by the one reader: a negative as typed,
// for the line's checks to word; 0 while the text is no amount, which the line's checks
// and the form's check before a save refuse in the reader's words.
Money amountOf(const QLineEdit* field) { return db::readTypedAmount(field->text(), true).amount.value_or(Money()); }
// Tells a typed zero from text that cannot be read, since amountOf gives 0 for both. The line's
// checks use it to avoid calling an unreadable rate "not greater than zero".
bool holdsAmount(const QLineEdit* field) { return db::readTypedAmount(field->text(), true).amount.has_value(); }

// Against an order the drug comes from the order's lines only: no search of all drugs.
ui::LookupSpec orderDrugLookup() {
    // Works on a copy, so the shared DrugLookup keeps its search for the other kind of purchase.
    ui::LookupSpec spec = DrugLookup;
    spec.fieldTip = QStringLiteral("Enter the Drug Name");
    spec.search = nullptr;
    return spec;
}

}  // namespace

// Unlike amountOf, this keeps a failed reading visible as an empty optional instead of turning it
// into 0.
std::optional<Money> fieldAmount(const QString& text) { return db::readTypedAmount(text).amount; }

// Builds the widgets first, then connects them, then clears them. The widgets are children of the
// form or its frames and go with it; this object is a child of the form too.
PurchaseLines::PurchaseLines(QWidget* form, bool againstOrder)
    : QObject(form), form_(form), againstOrder_(againstOrder) {
    lineFrame_ = ui::groupBox(form, QStringLiteral("fraLine"), QString());
    auto* lineGrid = new QGridLayout(lineFrame_);
    drug = new ui::LookupField(againstOrder ? orderDrugLookup() : DrugLookup, lineFrame_);
    if (againstOrder) {
        drug->searchButton()->hide();
        drug->addButton()->hide();
    }
    // The name box belongs to the lookup field; txtDrug is a second pointer to it, used for
    // typing, focus and key handling.
    txtDrug = drug->nameBox();
    txtBatch = entryBox(lineFrame_, "txtBatch", nullptr, 50);
    dtpExpiry = new QDateEdit(QDate::currentDate(), lineFrame_);
    dtpExpiry->setObjectName(QStringLiteral("dtpExpiry"));
    dtpExpiry->setDisplayFormat(DateFormat);
    dtpExpiry->setCalendarPopup(true);
    using namespace PurchaseBoxes;
    txtPack = entryBox(lineFrame_, "txtPack", Digits, QuantityDigits);
    txtPRate = amountBox(lineFrame_, "txtPRate", AmountCharacters);
    txtMRP = amountBox(lineFrame_, "txtMRP", AmountCharacters);
    txtRQty = entryBox(lineFrame_, "txtRQty", Digits, QuantityDigits);
    txtIVAT = amountBox(lineFrame_, "txtIVAT", VatCharacters);
    txtOVAT = amountBox(lineFrame_, "txtOVAT", VatCharacters);
    txtFreeQty = entryBox(lineFrame_, "txtFreeQty", Digits, QuantityDigits);
    ui::limitToColumn(*txtBatch, QStringLiteral("Phtr_PurchaseDetail"), QStringLiteral("Batchno"));
    ui::markNotStored({txtPack, txtRQty, txtFreeQty});  // quantities
    txtIVATValue = shownBox(lineFrame_, "txtIVATValue");
    txtVatpayable = shownBox(lineFrame_, "txtVatpayable");
    txtOVATValue = shownBox(lineFrame_, "txtOVATValue");
    txtSRate = shownBox(lineFrame_, "txtSRate");
    txtSRate->setFocusPolicy(Qt::NoFocus);
    txtItemTotal = shownBox(lineFrame_, "txtItemTotal");
    txtItemTotal->setFocusPolicy(Qt::StrongFocus);
    cmdAdd = ui::commandButton(lineFrame_, QStringLiteral("cmdAdd"), AddCaption);
    const QList<std::pair<QString, QWidget*>> fields{
        {QStringLiteral("Drug Name"), drug},     {QStringLiteral("Batch No"), txtBatch},
        {QStringLiteral("Exp. Dt."), dtpExpiry}, {QStringLiteral("Packing"), txtPack},
        {QStringLiteral("Pur. Rate"), txtPRate}, {QStringLiteral("M.R.P "), txtMRP},
        {QStringLiteral("Recd. Qty "), txtRQty}, {QStringLiteral("Input VAT "), txtIVAT},
        // The computed figures say what they are: the input VAT on the purchase value, the
        // VAT payable on the sale at M.R.P. less the input VAT, the output VAT at M.R.P.
        {QStringLiteral("Input VAT Amt"), txtIVATValue}, {QStringLiteral("VAT Payable"), txtVatpayable},
        {QStringLiteral("Output VAT"), txtOVAT}, {QStringLiteral("Output VAT Amt"), txtOVATValue},
        {QStringLiteral("Free Qty"), txtFreeQty}, {QStringLiteral("Sales Rate"), txtSRate},
        {QStringLiteral("Item Total"), txtItemTotal}, {QString(), cmdAdd}};
    // Eight fields to a row, each under its label.
    for (int i = 0; i < fields.size(); ++i) {
        // Each block of eight takes two grid rows, labels above fields. Field 10, Output VAT,
        // gives 10 / 8 = 1, so its label is in row 2 and its box in row 3, both in column 2. The
        // sixteen entries fill rows 0 to 3, which is why the drug list is placed in row 4.
        lineGrid->addWidget(new QLabel(fields[i].first, lineFrame_), (i / 8) * 2, i % 8);
        lineGrid->addWidget(fields[i].second, (i / 8) * 2 + 1, i % 8);
    }
    lineGrid->setColumnStretch(0, 3);
    // The drug's box holds a usual drug name whole (a picked name was cut to "PAR.").
    txtDrug->setMinimumWidth(txtDrug->fontMetrics().horizontalAdvance(QStringLiteral("PARACETAMOL 500 MG TABLET")) + 12);
    // Both kinds of purchase use the same list widget, but with different columns and a different
    // pick method. The hidden columns carry the codes that the pick reads by column number, so
    // columns cannot be reordered here alone.
    if (againstOrder) {
        // The order's open lines: drug, code, tax code, (nothing), balance, and the order
        // line itself hidden.
        lvwDrug = new QTreeWidget(lineFrame_);
        lvwDrug->setObjectName(QStringLiteral("lvwDrug"));
        lvwDrug->setHeaderLabels({QStringLiteral("Drug Name"), QStringLiteral("Code"), QStringLiteral("Tax"),
                                  QString(), QStringLiteral("Balance"), QString()});
        lvwDrug->setRootIsDecorated(false);
        for (int hidden : {1, 2, 3, 5})
            lvwDrug->hideColumn(hidden);
        lvwDrug->setMaximumHeight(ui::twipsToPixels(1500, lvwDrug));
        lvwDrug->hide();
        lineGrid->addWidget(lvwDrug, 4, 0, 1, 3);
        // textEdited fires for the user's typing and not for setText, so a picked name does not
        // reopen the list. The typed text does not filter: any text that is not blank lists all
        // the order's open lines.
        connect(txtDrug, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (text.trimmed().isEmpty())
                lvwDrug->hide();
            else
                listOrderLines(false);
        });
        connect(lvwDrug, &QTreeWidget::itemDoubleClicked, this, &PurchaseLines::pickOrderLine);
    } else {
        // The drugs: name, code, tax code (the tax row's percentage kept with it).
        lvwDrug = new QTreeWidget(lineFrame_);
        lvwDrug->setObjectName(QStringLiteral("lvwDrug"));
        lvwDrug->setHeaderLabels({QStringLiteral("Drug Name"), QStringLiteral("Code"), QStringLiteral("Tax")});
        lvwDrug->setRootIsDecorated(false);
        for (int hidden : {1, 2})
            lvwDrug->hideColumn(hidden);
        lvwDrug->setMaximumHeight(ui::twipsToPixels(1500, lvwDrug));
        lvwDrug->hide();
        lineGrid->addWidget(lvwDrug, 4, 0, 1, 3);
        // Typing lists; a name the form writes itself lists nothing.
        connect(txtDrug, &QLineEdit::textEdited, this, [this] { listDrugs(false); });
        connect(lvwDrug, &QTreeWidget::itemDoubleClicked, this, &PurchaseLines::pickListedDrug);
        // Hides the list once the focus moves from it to another widget. Passing this object as
        // context ends the connection when it is destroyed, although the application object lives
        // on.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (old == lvwDrug && now != lvwDrug)
                lvwDrug->hide();
        });
    }

    using ui::CellKind;
    // Limits for the grid's number cells, used in both directions: eight whole digits, and for
    // money two decimals more.
    const double whole = 99999999;
    const double amount = 99999999.99;
    auto integer = [&](const char* header, double width) {
        return ui::GridColumn{.header = QString::fromLatin1(header), .kind = CellKind::Number, .widthTwips = width,
                              .decimals = 0, .minimum = -whole, .maximum = whole, .locked = true};
    };
    auto decimal = [&](const char* header, double width) {
        return ui::GridColumn{.header = QString::fromLatin1(header), .kind = CellKind::Number, .widthTwips = width,
                              .decimals = 2, .minimum = -amount, .maximum = amount, .locked = true};
    };
    lblDetails = new QLabel(QStringLiteral("Purchase Details"), form);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    // The expiry holds a whole dd/MM/yyyy; the drug's name gives the room.
    QList<ui::GridColumn> columns{integer("Sno", 500),
                                  {.header = QStringLiteral("Drug Name"), .widthTwips = 2600, .locked = true},
                                  integer("Drugcode", 0),
                                  {.header = QStringLiteral("Batch No."), .widthTwips = 1100, .locked = true},
                                  {.header = QStringLiteral("Exp. Dt."), .widthTwips = 1300, .locked = true},
                                  integer("Pack", 600), integer(againstOrder ? "R.Qty" : "Qty", 800),
                                  integer("F.Qty", 700), decimal("P.Rate", 900),
                                  decimal(againstOrder ? "I.VAT" : "Tax %", 800), decimal("M.R.P", 900),
                                  decimal("O.VAT", 800), decimal(againstOrder ? "T.Amt" : "Amount", 1200),
                                  decimal("Tax pay", 0), decimal("S/Rate", 0)};
    // The order's two columns go at the end, so the column numbers before them are the same for
    // both kinds of purchase.
    if (againstOrder)
        columns << integer("OrderBal", 900) << integer("OpenOrderLine", 0);
    // The order of the columns has to match the PurchaseColumn numbers, because putLine and
    // lineOfRow reach the cells through them. Columns of width 0, such as the drug code, carry
    // values that are needed to rebuild a line but not to read it on screen.
    spDetails = new ui::EntryGrid(form, QStringLiteral("spDetails"), columns);
    spDetails->setMinimumHeight(ui::twipsToPixels(1400, spDetails));

    totalsFrame_ = ui::groupBox(form, QStringLiteral("fraTotals"), QString());
    ui::FieldRows totals(*totalsFrame_, 4);
    txtTotalamount = shownBox(totalsFrame_, "txtTotalamount");
    cboDiscount = new QComboBox(totalsFrame_);
    cboDiscount->setObjectName(QStringLiteral("cboDiscount"));
    // The chosen text itself goes into the purchase as its discount option, so these two constants
    // are data as well as captions.
    cboDiscount->addItems({DiscountAmount, DiscountPercent});
    txtDiscount = amountBox(totalsFrame_, "txtDiscount", PurchaseBoxes::AmountCharacters);
    txtOthercharges = amountBox(totalsFrame_, "txtOthercharges", PurchaseBoxes::AmountCharacters);
    // Rounding can go down as well as up, so this is the one amount box here that accepts a minus.
    txtRoundedoff = amountBox(totalsFrame_, "txtRoundedoff", PurchaseBoxes::RoundingCharacters, true);
    txtNetAmount = shownBox(totalsFrame_, "txtNetAmount");
    txtNetAmount->setFocusPolicy(Qt::NoFocus);
    txtNoofItems = shownBox(totalsFrame_, "txtNoofItems");
    txtVattax = shownBox(totalsFrame_, "txtVattax");
    // The purchase against an order words its totals and tips its own way.
    totals.add(QStringLiteral("Total Amount"), txtTotalamount);
    totals.add(againstOrder ? QStringLiteral("Discount   :") : QStringLiteral("Discount"),
               ui::sideBySide({cboDiscount, txtDiscount}, 1));
    totals.add(againstOrder ? QStringLiteral("Other Charges :") : QStringLiteral("Other Charges"), txtOthercharges);
    totals.add(againstOrder ? QStringLiteral("Rounded Off :") : QStringLiteral("Rounded Off"), txtRoundedoff);
    totals.add(QStringLiteral("Net Amount"), txtNetAmount);
    totals.add(againstOrder ? QStringLiteral("Number of Items ") : QStringLiteral("No. of Items"), txtNoofItems);
    // The VAT payable on the sale of the goods at M.R.P., less the input VAT: not a tax on
    // the invoice's amount, which its tip says.
    QLabel* vatLabel = totals.add(QStringLiteral("VAT TAX"), txtVattax);
    if (!againstOrder) {
        const QString what = QStringLiteral("VAT payable on the sale at M.R.P., less the input VAT");
        vatLabel->setToolTip(what);
        txtVattax->setToolTip(what);
    }
    if (againstOrder)
        ui::setToolTips({{txtNoofItems, QStringLiteral("Enter Number of Items")},
                         {txtVattax, QStringLiteral("Enter the VAT Tax")},
                         {txtTotalamount, QStringLiteral("Total Amount")},
                         {cboDiscount, QStringLiteral("Discount Percentage")},
                         {txtDiscount, QStringLiteral("Discount Value")},
                         {txtOthercharges, QStringLiteral("Other Charges")},
                         {txtRoundedoff, QStringLiteral("Enter Rounded Off Value")},
                         {txtNetAmount, QStringLiteral("Net Amount")},
                         {txtBatch, QStringLiteral("Enter Batch Number")},
                         {dtpExpiry, QStringLiteral("Select the Expiry Date")},
                         {txtPack, QStringLiteral("Enter the Packing ")},
                         {txtRQty, QStringLiteral("Enter Received Quantity")},
                         {txtFreeQty, QStringLiteral("Enter Free Quantity")},
                         {txtPRate, QStringLiteral("Enter Purchase Rate")},
                         {txtMRP, QStringLiteral("Enter MRP Rate")},
                         {txtIVAT, QStringLiteral("Enter Input VAT")},
                         {txtIVATValue, QStringLiteral("Enter Input VAT")},
                         {txtOVAT, QStringLiteral("Enter Output VAT")},
                         {txtOVATValue, QStringLiteral("Enter Output VAT")},
                         {txtVatpayable, QStringLiteral("Enter Input VAT")},
                         {txtItemTotal, QStringLiteral("ItemTotal")},
                         {txtSRate, QStringLiteral("Enter Sales Rate")},
                         {cmdAdd, QStringLiteral("Click Here to Add")}});

    // textChanged also fires when code sets the text, so a tax rate put in by a pick or a row
    // loaded by editRow refreshes the figures. The free quantity is not watched, so typing it
    // leaves them as they are.
    for (QLineEdit* figure : {txtPack, txtPRate, txtMRP, txtRQty, txtIVAT, txtOVAT})
        connect(figure, &QLineEdit::textChanged, this, [this] { fnVatCalc(); });
    // textEdited limits this to the user's typing. fnCalcNetamount can open a message and move the
    // focus, which must not happen while show() fills these same boxes.
    for (QLineEdit* figure : {txtDiscount, txtOthercharges, txtRoundedoff})
        connect(figure, &QLineEdit::textEdited, this, [this] { fnCalcNetamount(); });
    connect(drug, &ui::LookupField::picked, this, &PurchaseLines::drugPicked);
    connect(cmdAdd, &QPushButton::clicked, this, &PurchaseLines::cmdAdd_Click);
    connect(spDetails, &ui::EntryGrid::rowRemoved, this, &PurchaseLines::rowRemoved);
    // Runs last because it touches the fields and the list built above. It also gives editRow_,
    // orderLine_ and pendingQty_ their starting values.
    clearDetail();
    clearTotals();
}

void PurchaseLines::drugPicked() {
    // Value 2 is TaxPercentage, the third column of DrugLookup's query; the LEFT JOIN makes it
    // null for an item without a tax row. Setting the text below also recalculates the line
    // through textChanged.
    const QVariant rate = drug->row().value(2);
    if (rate.isValid() && !rate.isNull())
        txtIVAT->setText(masters::plainAmountText(Money::fromVariant(rate)));
    txtBatch->setFocus(Qt::OtherFocusReason);
}

// The one reader of the entry fields: the checks, the shown figures and the row written to the
// grid all start from it and so agree. An unreadable amount comes out as 0 here, so a line may be
// stored only after fnValidateDetails has let it pass.
PurchaseLine PurchaseLines::lineOnFields() const {
    PurchaseLine l;
    l.itemCode = drug->code();
    l.itemName = txtDrug->text().trimmed();
    l.batch = txtBatch->text().trimmed();
    l.expiryDate = dtpExpiry->date();
    l.packing = wholeOf(txtPack);
    l.receivedQty = wholeOf(txtRQty);
    l.freeQty = wholeOf(txtFreeQty);
    l.purchaseRate = amountOf(txtPRate);
    l.inputVat = amountOf(txtIVAT);
    l.mrp = amountOf(txtMRP);
    l.outputVat = amountOf(txtOVAT);
    l.orderLineNo = orderLine_;
    return l;
}

// Either source may be left empty. Without a line source the list finds nothing; without a bound
// source pickOrderLine falls back on the listed balance, and editRow on 0.
void PurchaseLines::setOrderSource(OrderLinesSource lines, BoundSource bound) {
    orderLines_ = std::move(lines);
    bound_ = std::move(bound);
}

// tellNone is true for the Enter key and false while typing, so a user in the middle of a word is
// not stopped by a message box.
void PurchaseLines::listOrderLines(bool tellNone) {
    handled(form_, QStringLiteral("listOrderLines"), runtime::OnFailure::LogOnly, [&] {
        // Read first: a list that could not be read keeps what it showed.
        const std::vector<OpenOrderLine> open = orderLines_ ? orderLines_() : std::vector<OpenOrderLine>{};
        lvwDrug->clear();
        if (open.empty()) {
            lvwDrug->hide();
            if (tellNone)
                Messages::show(QStringLiteral("Drug not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        for (const OpenOrderLine& l : open) {
            // Giving the list as parent both adds the entry and hands over its ownership. The
            // column positions are read back by pickOrderLine: 0 name, 1 code, 4 balance, 5 order
            // line.
            auto* entry =
                new QTreeWidgetItem(lvwDrug, {l.itemName, QString::number(l.itemCode), QString::number(l.taxCode),
                                              QString(), QString::number(l.balance()), QString::number(l.lineNo)});
            // The rate is kept as a variant beside the tax code's text, so the pick can still tell
            // a missing rate from a rate of 0.
            entry->setData(2, Qt::UserRole, l.taxRate);
        }
        lvwDrug->setCurrentItem(lvwDrug->topLevelItem(0));
        // lock() may have disabled the list, and a disabled list would show but take no pick.
        lvwDrug->setEnabled(true);
        lvwDrug->show();
    });
}

void PurchaseLines::pickOrderLine(QTreeWidgetItem* entry) {
    handled(form_, QStringLiteral("pickOrderLine"), runtime::OnFailure::LogOnly, [&] {
        // The list has no current entry when it is empty, and Enter then passes null.
        if (!entry)
            return;
        drug->setValue(entry->text(1).toInt(), entry->text(0));
        // Has to be set before the bound is asked for, since the bound is looked up by this order
        // line.
        orderLine_ = entry->text(5).toInt();
        // The bound as it stands now: the grid's other lines of this order line count against it.
        pendingQty_ = bound_ ? bound_(orderLine_, editRow_) : entry->text(4).toLongLong();
        // The box never starts below 0, but pendingQty_ keeps the real figure. With 12 open it
        // shows 12; with -2 it shows 0, and aboveOrderBound then refuses even that 0, because 0 is
        // above -2.
        txtRQty->setText(QString::number(std::max<qint64>(pendingQty_, 0)));
        const QVariant rate = entry->data(2, Qt::UserRole);
        if (rate.isValid() && !rate.isNull())
            txtIVAT->setText(masters::plainAmountText(Money::fromVariant(rate)));
        lvwDrug->hide();
        txtBatch->setEnabled(true);
        txtBatch->setFocus(Qt::OtherFocusReason);
    });
}

// fromKey marks a request by Enter or Down. Such a request lists every drug when the box is blank,
// says so when nothing matches and moves into the list; typing does none of these.
void PurchaseLines::listDrugs(bool fromKey) {
    handled(form_, QStringLiteral("listDrugs"), runtime::OnFailure::LogOnly, [&] {
        // The text is compared with the start of the name, cut to the same length. Typing "par"
        // binds 0, 3 and "par", so a name whose first three letters are PAR in capitals matches.
        // Blank text binds 1 first, which makes the condition true for every item. As no LIKE is
        // used, a typed % or _ stands for itself.
        const QString typed = txtDrug->text();
        if (!fromKey && typed.trimmed().isEmpty()) {
            lvwDrug->clear();
            lvwDrug->hide();
            return;
        }
        // The name as typed, blanks and all, begins the item's name in capitals.
        QSqlQuery rows = dbConn().read(
            QStringLiteral("SELECT i.Itemcode, i.Itemname, i.Taxcode, x.TaxPercentage FROM Phma_Item i LEFT JOIN Phma_Tax "
                           "x ON x.Taxcode = i.Taxcode WHERE ? = 1 OR unicode_upper(SUBSTR(i.Itemname, 1, ?)) = "
                           "unicode_upper(?) ORDER BY i.Itemcode"),
            {typed.trimmed().isEmpty() ? 1 : 0, qint32(typed.size()), typed});
        // Read first: a list that could not be read keeps what it showed.
        lvwDrug->clear();
        while (rows.next()) {
            // A null tax code becomes empty text, so it is not mistaken for code 0.
            auto* entry = new QTreeWidgetItem(lvwDrug, {textOf(rows.value(1)), rows.value(0).toString(),
                                                        rows.value(2).isNull() ? QString() : rows.value(2).toString()});
            entry->setData(2, Qt::UserRole, rows.value(3));
        }
        if (lvwDrug->topLevelItemCount() == 0) {
            lvwDrug->hide();
            // Letters that match nothing just close the list; a message at each one would make a
            // new name impossible to type.
            if (fromKey)
                Messages::show(QStringLiteral("Drug not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        lvwDrug->setCurrentItem(lvwDrug->topLevelItem(0));
        lvwDrug->setEnabled(true);
        lvwDrug->show();
        // While typing, the focus has to stay in the name box, or the next letter would go to the
        // list.
        if (fromKey)
            lvwDrug->setFocus(Qt::OtherFocusReason);
    });
}

void PurchaseLines::pickListedDrug(QTreeWidgetItem* entry) {
    if (!entry)
        return;
    drug->setValue(entry->text(1).toInt(), entry->text(0));
    const QVariant rate = entry->data(2, Qt::UserRole);
    if (rate.isValid() && !rate.isNull())
        txtIVAT->setText(masters::plainAmountText(Money::fromVariant(rate)));
    txtBatch->setEnabled(true);
    txtBatch->setFocus(Qt::OtherFocusReason);
    // Moving the focus to the batch hides the list by itself only if the list had the focus, so it
    // is hidden here for the other case as well.
    lvwDrug->hide();
}

// Returns true when the key has been dealt with. In a plain purchase both Enter and Down read the
// drugs afresh; against an order Enter reads the open lines, while Down only steps into those
// already listed.
bool PurchaseLines::drugListKey(QWidget* focus, int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!againstOrder_) {
        if (focus == txtDrug && (enter || key == Qt::Key_Down)) {
            listDrugs(true);
            return true;
        }
        if (focus == lvwDrug && enter) {
            pickListedDrug(lvwDrug->currentItem());
            return true;
        }
        if (focus == lvwDrug && key == Qt::Key_Backspace) {
            focusDrug();
            return true;
        }
        return false;
    }
    if (focus == txtDrug && enter) {
        listOrderLines(true);
        return true;
    }
    if (focus == txtDrug && key == Qt::Key_Down) {
        // With nothing listed, Down does nothing but still counts as handled.
        if (lvwDrug->topLevelItemCount() > 0) {
            lvwDrug->show();
            lvwDrug->setEnabled(true);
            lvwDrug->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    if (focus == lvwDrug && enter) {
        pickOrderLine(lvwDrug->currentItem());
        return true;
    }
    // Backspace leads from the list back to the name box, so the name can be corrected without the
    // mouse.
    if (focus == lvwDrug && key == Qt::Key_Backspace) {
        focusDrug();
        return true;
    }
    return false;
}

// Compares with the bound taken when the order line was picked or loaded for editing. With 12
// pending, 12 passes and 13 is refused. It is asked twice: on Enter in the quantity box, and as
// the last check before a line is added.
bool PurchaseLines::aboveOrderBound() {
    if (!againstOrder_ || wholeOf(txtRQty) <= pendingQty_)
        return false;
    Messages::show(overOrderText(pendingQty_), QString());
    txtRQty->setEnabled(true);
    txtRQty->setFocus(Qt::OtherFocusReason);
    return true;
}

// Runs on every change of an input, so it has to cope with half-filled lines. The boxes it fills
// are for display; the figures that reach the grid are worked out again from the inputs.
void PurchaseLines::fnVatCalc() {
    const PurchaseLine l = lineOnFields();
    const LineFigures f = l.figures();
    txtIVATValue->setText(f.inputVatValue.toString());
    txtItemTotal->setText(f.itemTotal.toString());
    txtVatpayable->setText(f.vatPayable.toString());
    // Without quantity or packing there is no unit to price: the last figures stay.
    if (l.receivedQty != 0 && l.packing != 0) {
        // An output VAT of zero leaves its amount blank instead of showing a zero.
        txtOVATValue->setText(l.outputVat.isZero() ? QString() : f.outputVatValue.toString());
        txtSRate->setText(f.salesRate.toString());
    }
}

// The field is enabled first because a disabled widget cannot take the focus. The field must not
// be null.
void PurchaseLines::refuse(const QString& text, QWidget* field) {
    Messages::show(text, loginContext().MsgTitle, Messages::Icon::Information);
    field->setEnabled(true);
    field->setFocus(Qt::OtherFocusReason);
}

// Returns true when the line is refused, not when it is valid. The user has then been told and the
// focus is on the field to correct.
bool PurchaseLines::fnValidateDetails() {
    // The item is read by its code and its name compared with the text in the box, ignoring case
    // and outer blanks. A name altered after the pick, or a code no longer in the table, is
    // refused as an invalid drug.
    const QVariant name =
        dbConn().readValue(QStringLiteral("SELECT Itemname FROM Phma_Item WHERE Itemcode = ?"), {drug->code()});
    const PurchaseLine l = lineOnFields();
    struct Check {
        bool refused;
        const char* text;
        QWidget* field;
        QString refusedCharsOf = {};  // the text whose refused characters the message names
    };
    // All conditions are worked out before the first is looked at, so each has to hold up with
    // blank fields. Their order decides which message wins: blank comes before not above zero. A
    // purchase rate of 50 with an M.R.P. of 50 is refused, as is an expiry of today. The
    // holdsAmount guards keep text that reads as 0 out of the value checks.
    const Check checks[] = {
        {name.isNull() || textOf(name).trimmed().toUpper() != l.itemName.toUpper(), "Invalid drug name", txtDrug},
        {l.batch.isEmpty(), "Batch number should not be blank", txtBatch},
        {Check_SpecialChars(l.batch, QString()), "Batch number should not have invalid characters ", txtBatch, l.batch},
        {l.expiryDate <= QDate::currentDate(), "Not a valid expiry date ", dtpExpiry},
        {txtPack->text().trimmed().isEmpty(), "Packing no. should not be blank", txtPack},
        {l.packing <= 0, "Packing no. should be greaterthan zero", txtPack},
        {txtPRate->text().trimmed().isEmpty(), "Purchase rate should not be blank", txtPRate},
        {holdsAmount(txtPRate) && l.purchaseRate <= Money(), "Purchase rate should be greaterthan zero", txtPRate},
        {txtMRP->text().trimmed().isEmpty(), "MRP should not be blank", txtMRP},
        {holdsAmount(txtMRP) && l.mrp <= Money(), "MRP should be greaterthan zero", txtMRP},
        {holdsAmount(txtPRate) && holdsAmount(txtMRP) && l.purchaseRate >= l.mrp, "MRP should be greaterthan purchase rate",
         txtMRP},
        {txtRQty->text().trimmed().isEmpty(), "Received quantity should not be blank", txtRQty},
        {l.receivedQty <= 0, "Received quantity should be greaterthan zero", txtRQty},
        {l.inputVat < Money(), "Input vat tax should be greaterthan zero", txtIVAT},
        {l.outputVat < Money(), "Output vat tax should be greaterthan zero", txtOVAT},
        {l.freeQty < 0, "Free quantity should not be lesserthan zero", txtFreeQty},
    };
    for (const Check& check : checks)
        if (check.refused) {
            refuse(namingRefusedChars(QString::fromLatin1(check.text), check.refusedCharsOf, QString()), check.field);
            return true;
        }
    // A rate that is no amount ("1.2.3"), which the checks of its value passed over, is
    // told in the reader's words, never added.
    QString why;
    if (QLineEdit* unread = ui::refusedAmountBox(*lineFrame_, &why)) {
        refuse(why, unread);
        return true;
    }
    // A valid item name is not enough against an order: orderLine_ stays 0 until a line of the
    // order has been picked.
    if (againstOrder_ && orderLine_ <= 0) {
        refuse(QStringLiteral("Invalid drug name"), txtDrug);
        return true;
    }
    // Comes last because the bound belongs to the picked order line, which the check above has
    // just made certain.
    return aboveOrderBound();
}

// The counterpart of lineOfRow: a field added to one has to be added to the other, or it is lost
// when the row is edited or saved. The three figures are written for display and are not read back
// from here.
void PurchaseLines::putLine(int row, const PurchaseLine& l, const LineFigures& f) {
    // Rows count from 0 and serial numbers from 1.
    spDetails->setNumber(row, Col::Sno, row + 1);
    spDetails->setText(row, Col::DrugName, l.itemName);
    spDetails->setNumber(row, Col::DrugCode, l.itemCode);
    spDetails->setText(row, Col::Batch, l.batch);
    spDetails->setText(row, Col::Expiry, l.expiryDate.toString(DateFormat));
    spDetails->setNumber(row, Col::Pack, l.packing);
    spDetails->setNumber(row, Col::Qty, l.receivedQty);
    spDetails->setNumber(row, Col::FreeQty, l.freeQty);
    spDetails->setMoney(row, Col::PRate, l.purchaseRate);
    spDetails->setMoney(row, Col::InputVat, l.inputVat);
    spDetails->setMoney(row, Col::Mrp, l.mrp);
    spDetails->setMoney(row, Col::OutputVat, l.outputVat);
    spDetails->setMoney(row, Col::Amount, f.itemTotal);
    spDetails->setMoney(row, Col::TaxPay, f.vatPayable);
    spDetails->setMoney(row, Col::SalesRate, f.salesRate);
    // This column exists only in the order's grid. The order balance next to it is not part of a
    // PurchaseLine, so cmdAdd_Click writes that one.
    if (againstOrder_)
        spDetails->setNumber(row, Col::OrderLine, l.orderLineNo);
    spDetails->setRowColour(row, Qt::white);
}

void PurchaseLines::cmdAdd_Click() {
    handled(form_, QStringLiteral("cmdAdd_Click"), runtime::OnFailure::Tell, [&] {
        // The refusal has already been shown, and the fields keep their text for correction.
        if (fnValidateDetails())
            return;
        fnVatCalc();
        const PurchaseLine l = lineOnFields();
        // -1 means a new line. With three rows in the grid, -1 appends row 3, while 1 overwrites
        // the second row. A number outside the grid is treated as a new line too.
        int row = editRow_;
        if (row < 0 || row >= spDetails->rowCount()) {
            row = spDetails->rowCount();
            spDetails->insertEmptyRow(row);
        }
        putLine(row, l, l.figures());
        // Has to come before clearDetail, which sets pendingQty_ back to 0.
        if (againstOrder_)
            spDetails->setNumber(row, Col::OrderBal, double(pendingQty_));
        fnCalcTotalamt();
        // Also ends an update by setting editRow_ to -1, so the next Add appends instead of
        // overwriting the same row.
        clearDetail();
        txtNoofItems->setText(QString::number(lineCount()));
        focusDrug();
    });
}

// The row stays in the grid while it is edited and is replaced only when the line passes the
// checks again. Clearing the fields instead leaves it as it was.
void PurchaseLines::editRow(int row) {
    handled(form_, QStringLiteral("editRow"), runtime::OnFailure::LogOnly, [&] {
        if (row < 0 || row >= spDetails->rowCount())
            return;
        editRow_ = row;
        cmdAdd->setText(UpdateCaption);
        const PurchaseLine l = lineOfRow(row);
        drug->setValue(l.itemCode, l.itemName);
        txtBatch->setText(l.batch);
        dtpExpiry->setDate(l.expiryDate);
        txtPack->setText(QString::number(l.packing));
        txtRQty->setText(QString::number(l.receivedQty));
        txtFreeQty->setText(QString::number(l.freeQty));
        // Each changed figure recalculates the line through textChanged, so passing results mix
        // old and new values. They are right once the last input, the output VAT, is set.
        txtPRate->setText(l.purchaseRate.toString());
        txtIVAT->setText(l.inputVat.toString());
        txtMRP->setText(l.mrp.toString());
        txtOVAT->setText(l.outputVat.toString());
        if (againstOrder_) {
            orderLine_ = l.orderLineNo;
            // The row goes along so that the bound can set this line apart from the grid's other
            // lines of the same order line. Without a bound source the bound is 0, and any
            // quantity above 0 is refused.
            pendingQty_ = bound_ ? bound_(orderLine_, row) : 0;
        }
        focusDrug();
    });
}

void PurchaseLines::rowRemoved(int row) {
    // An update writes only over the line it took out: that line gone, the fields add anew.
    if (row == editRow_) {
        // The fields keep what was loaded from the removed row, so it can still be added as a new
        // line.
        editRow_ = -1;
        cmdAdd->setText(AddCaption);
    } else if (row < editRow_) {
        // Rows below the removed one move up. If row 3 is being edited and row 1 goes, the line is
        // now row 2. With editRow_ at -1 this branch is never reached.
        --editRow_;
    }
    txtNoofItems->setText(QString::number(lineCount()));
}

// Rebuilds a line from its cells and expects a row that exists. The amounts worked out from it are
// left out, since callers get them from figures() or workOutTotals.
PurchaseLine PurchaseLines::lineOfRow(int row) const {
    PurchaseLine l;
    // The grid hands numbers over as floating point; within the columns' limit of 99999999 they
    // fit a 32-bit integer exactly.
    l.itemCode = qint32(spDetails->number(row, Col::DrugCode));
    l.itemName = spDetails->text(row, Col::DrugName);
    l.batch = spDetails->text(row, Col::Batch);
    l.expiryDate = QDate::fromString(spDetails->text(row, Col::Expiry), DateFormat);
    l.packing = qint32(spDetails->number(row, Col::Pack));
    l.receivedQty = qint32(spDetails->number(row, Col::Qty));
    l.freeQty = qint32(spDetails->number(row, Col::FreeQty));
    l.purchaseRate = spDetails->money(row, Col::PRate);
    l.inputVat = spDetails->money(row, Col::InputVat);
    l.mrp = spDetails->money(row, Col::Mrp);
    l.outputVat = spDetails->money(row, Col::OutputVat);
    if (againstOrder_)
        l.orderLineNo = qint32(spDetails->number(row, Col::OrderLine));
    return l;
}

int PurchaseLines::lineCount() const { return spDetails->rowCount(); }

// Sets the lines, discount, charges, rounding and totals, and leaves the header's values in p
// alone.
void PurchaseLines::fill(Purchase& p) const {
    // Without this, filling the same purchase twice would double its lines.
    p.lines.clear();
    for (int row = 0; row < lineCount(); ++row)
        p.lines.push_back(lineOfRow(row));
    // An empty option means that none is chosen, which fnCalcNetamount looks for.
    p.discountOption = cboDiscount->currentIndex() < 0 ? QString() : cboDiscount->currentText();
    p.discount = amountOf(txtDiscount);
    p.otherCharges = amountOf(txtOthercharges);
    p.roundedOff = amountOf(txtRoundedoff);
    // Comes last because it needs the lines and the three amounts above.
    workOutTotals(p);
}

// Works on a purchase of its own, so nothing is kept between calls. It reads the grid and not the
// entry fields: a line still being typed does not count until it is added.
void PurchaseLines::fnCalcTotalamt() {
    Purchase p;
    fill(p);
    txtTotalamount->setText(p.grossAmount.toString());
    txtVattax->setText(p.vatAmount.toString());
    fnCalcNetamount();
}

void PurchaseLines::fnCalcNetamount() {
    // The net as the save stores it: the lines' gross, worked out again, not the shown total.
    Purchase p;
    fill(p);
    // A discount without its kind cannot be applied, so the user is asked for it. A blank or zero
    // discount needs no kind and passes quietly. The net is shown in either case.
    if (p.discountOption.isEmpty() && !txtDiscount->text().trimmed().isEmpty() && p.discount > Money()) {
        Messages::show(QStringLiteral("Please select the discount option "), loginContext().MsgTitle);
        cboDiscount->setEnabled(true);
        cboDiscount->setFocus(Qt::OtherFocusReason);
    }
    txtNetAmount->setText(p.netAmount.toString());
}

void PurchaseLines::clearDetail() {
    drug->clear();
    txtDrug->setProperty("tag", QStringLiteral("0"));
    // The inputs come before the worked-out boxes on purpose. Clearing an input fires fnVatCalc,
    // which writes figures again, so clearing those boxes last is what leaves them blank.
    for (QLineEdit* field : {txtBatch, txtPack, txtPRate, txtMRP, txtRQty, txtIVAT, txtOVAT, txtFreeQty, txtItemTotal,
                             txtSRate, txtIVATValue, txtOVATValue, txtVatpayable})
        field->clear();
    dtpExpiry->setDate(QDate::currentDate());
    // Ends an edit: the row that was being changed stays in the grid, and the next Add makes a new
    // one.
    editRow_ = -1;
    cmdAdd->setText(AddCaption);
    // A leftover order line or bound would let the next drug pass as if it had been picked from
    // the order.
    orderLine_ = 0;
    pendingQty_ = 0;
    if (lvwDrug) {
        lvwDrug->clear();
        lvwDrug->hide();
    }
}

void PurchaseLines::clearTotals() {
    // No kind of discount is chosen until the user picks one.
    cboDiscount->setCurrentIndex(-1);
    for (QLineEdit* field : {txtDiscount, txtNetAmount, txtNoofItems, txtOthercharges, txtRoundedoff, txtTotalamount,
                             txtVattax})
        field->clear();
    // Takes out the lines themselves as well, so this empties the purchase and not just its
    // totals.
    spDetails->resetRows(0);
}

void PurchaseLines::lock(bool locked) {
    // Text fields are made read-only and not disabled, so their text can still be selected. The
    // focus helpers that enable a text field therefore do not open it for typing.
    for (QLineEdit* field : {txtDrug, txtBatch, txtPack, txtPRate, txtMRP, txtRQty, txtIVAT, txtOVAT, txtFreeQty,
                             txtDiscount, txtOthercharges, txtRoundedoff})
        field->setReadOnly(locked);
    cboDiscount->setEnabled(!locked);
    drug->searchButton()->setEnabled(!locked);
    cmdAdd->setEnabled(!locked);
    dtpExpiry->setEnabled(!locked);
    spDetails->setEnabled(!locked);
    if (lvwDrug)
        lvwDrug->setEnabled(!locked);
}

void PurchaseLines::askClearLine() {
    // A Yes also drops an edit in progress. Whatever the answer, the focus returns to the drug.
    if (Messages::show(QStringLiteral("Want to clear the text"), loginContext().MsgTitle, Messages::Icon::None,
                       Messages::Buttons::YesNo)
        == Messages::Answer::Yes)
        clearDetail();
    focusDrug();
}

void PurchaseLines::focusDrug() {
    txtDrug->setEnabled(true);
    txtDrug->setFocus(Qt::OtherFocusReason);
}

void PurchaseLines::focusDiscount() {
    // The net is worked out with the discount kind as it stood, before the next lines set it.
    fnCalcNetamount();
    cboDiscount->setEnabled(true);
    // Jumping here starts the discount as an amount, whatever was chosen before.
    cboDiscount->setCurrentText(DiscountAmount);
    cboDiscount->setFocus(Qt::OtherFocusReason);
}

// Replaces the grid with a stored purchase. When it has no usable discount option, the size
// decides: 45.00 is above the limit of 3000 paise and shows as an amount, 30.00 and 12.50 show as
// a percentage, and 0 selects nothing.
void PurchaseLines::show(const Purchase& p) {
    spDetails->resetRows(0);
    for (const PurchaseLine& l : p.lines) {
        const int row = spDetails->rowCount();
        spDetails->insertEmptyRow(row);
        // The figures are worked out again from the stored inputs, so a shown row and a newly
        // added one follow the same rule.
        putLine(row, l, l.figures());
    }
    txtNoofItems->setText(QString::number(lineCount()));
    // Setting these texts from code does not fire textEdited, so the net amount is not
    // recalculated here.
    txtDiscount->setText(p.discount.toString());
    txtOthercharges->setText(p.otherCharges.toString());
    txtRoundedoff->setText(p.roundedOff.toString());
    // A stored option shows as it is; one without is judged by its figure.
    if (p.discountOption == DiscountAmount || p.discountOption == DiscountPercent)
        cboDiscount->setCurrentText(p.discountOption);
    else if (p.discount > Money::fromPaise(3000))
        cboDiscount->setCurrentText(DiscountAmount);
    else if (p.discount > Money())
        cboDiscount->setCurrentText(DiscountPercent);
    else
        cboDiscount->setCurrentIndex(-1);
}

// Returns true when the key has been used up. Page Up, Page Down and End work from any field;
// Enter depends on where the focus is.
bool purchaseFieldKey(PurchaseHeader& header, PurchaseLines& lines, QWidget* save, QWidget* focus, int key) {
    // Enables the target first, since setFocus has no effect on a disabled widget.
    const auto moveTo = [](QWidget* field) {
        field->setEnabled(true);
        field->setFocus(Qt::OtherFocusReason);
    };
    ui::EntryGrid* grid = lines.spDetails;
    switch (key) {
    case Qt::Key_PageUp:
        lines.askClearLine();
        return true;
    case Qt::Key_PageDown:
        moveTo(grid);
        return true;
    case Qt::Key_End:
        lines.focusDiscount();
        return true;
    default:
        break;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The focus may sit in a cell editor inside the grid, so children count as the grid. Enter
    // there loads the current row into the entry fields.
    if (focus == grid || grid->isAncestorOf(focus)) {
        lines.editRow(grid->currentRow());
        return true;
    }
    // An expiry before today is refused as the picker is left; today passes here and is
    // refused by the line's checks.
    if ((focus == lines.dtpExpiry || lines.dtpExpiry->isAncestorOf(focus))
        && lines.dtpExpiry->date() < QDate::currentDate()) {
        Messages::show(QStringLiteral("Not a valid expiry date "), loginContext().MsgTitle, Messages::Icon::Information);
        return true;
    }
    // The path of Enter, from field to next field. A line runs from the batch to the Add button,
    // the totals run on to the due date, the remarks and the save. The drug box has no entry of
    // its own as a start, because Enter there belongs to drugListKey.
    const std::pair<QWidget*, QWidget*> next[] = {
        {lines.txtBatch, lines.dtpExpiry},           {lines.dtpExpiry, lines.txtPack},
        {lines.txtPack, lines.txtPRate},             {lines.txtPRate, lines.txtMRP},
        {lines.txtMRP, lines.txtRQty},               {lines.txtRQty, lines.txtIVAT},
        {lines.txtIVAT, lines.txtOVAT},              {lines.txtOVAT, lines.txtFreeQty},
        {lines.txtFreeQty, lines.cmdAdd},            {lines.cboDiscount, lines.txtDiscount},
        {lines.txtDiscount, lines.txtOthercharges},  {lines.txtOthercharges, lines.txtRoundedoff},
        {lines.txtRoundedoff, header.DTPDueDt},      {header.txtInvoiceAmt, header.dtpInvoicedt},
        {header.dtpInvoicedt, lines.txtDrug},        {header.DTPDueDt, header.txtRemarks},
        {header.txtRemarks, save},
    };
    // A date field can hold the focus in its inner editor, so a child of the field counts as the
    // field itself.
    for (const auto& [from, to] : next)
        if (focus == from || (from && from->isAncestorOf(focus))) {
            // Against an order a quantity above its bound keeps the focus.
            if (from == lines.txtRQty && lines.aboveOrderBound())
                return true;
            moveTo(to);
            return true;
        }
    // Enter on a widget outside the path, such as the Add button, is left for others to handle.
    return false;
}

}  // namespace tervian::pharma
