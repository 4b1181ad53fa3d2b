/*
 * Enters, changes and deletes purchase orders. A line is typed into the detail fields, checked by
 * fnValidateDetails and written to the grid by cmdAdd_Click; editRow copies a grid row back to the
 * fields, with mintEditRow naming the row to overwrite. orderOnForm rebuilds the order from the
 * header and the grid, for the totals and for saving. mstrMode is New, Edit, Delete or, on the
 * resting form, empty, and has to be set before lock, which reads it. restAfterSave_ is raised by
 * a save, a missing right or a delete, and the next clearDocument then leaves the form empty and
 * locked.
 */
#include "programs/pharmacy/purchases/frmPurchaseOrder.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/EntryGrid.h"
#include "kit/forms/LookupField.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/db/DbError.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextNumbers.h"
#include "programs/pharmacy/purchases/PurchaseLines.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/masters/OnecolSearch.h"

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;
using ui::Messages;
namespace Col = OrderColumn;

namespace {

const QString New = QStringLiteral("New");
const QString Edit = QStringLiteral("Edit");
const QString Delete = QStringLiteral("Delete");
const QString AddCaption = QStringLiteral("&Add");
const QString UpdateCaption = QStringLiteral("&Update");

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

void moveTo(QWidget* field) {
    // Enabled first, because Qt gives no focus to a disabled widget.
    field->setEnabled(true);
    field->setFocus(Qt::OtherFocusReason);
}

// The drugs whose names begin with what was typed (every drug for less than two
// characters); "Drug not found" when none does, else the one-column search over them.
std::optional<QString> drugSearch(const ui::LookupSpec& spec, const QString& typed) {
    // One typed character counts as none: "p" gives an empty prefix and so the full list, while "
    // par " is trimmed to "par" and narrows it.
    const QString prefix = typed.trimmed().size() < 2 ? QString() : typed.trimmed();
    db::Database& db = dbConn();
    const db::Condition begins = db.dialect().startsWith(QStringLiteral("Itemname"), prefix);
    // One matching row is enough to know that the search will have something to show, so the read
    // stops at the first.
    QSqlQuery any = db.read(QStringLiteral("SELECT Itemcode FROM Phma_Item WHERE %1 %2")
                                .arg(begins.sql, db.dialect().limit(1)),
                            begins.values);
    if (!any.next()) {
        Messages::show(QStringLiteral("Drug not found"), loginContext().MsgTitle, Messages::Icon::Information);
        return std::nullopt;
    }
    // The scope object has to live until the look-up returns, so it is a named local and not a
    // temporary.
    const ui::TypedLookupScope listed(prefix);  // fewer than two characters list every drug
    return masters::oneColumnLookup(spec, prefix);
}

// The values are given by position, so a new member of LookupSpec must be followed here and in
// DrugLookup. The empty third name is where the drug names its cmdItemmaster button.
const ui::LookupSpec SupplierLookup{
    QStringLiteral("txtSupplier"), QStringLiteral("cmdSupp"), QString(),
    QStringLiteral("Phma_Supplier"), QStringLiteral("Suppliername"), QStringLiteral("Suppliercode"),
    QStringLiteral("frmSupplier"),
    QStringLiteral("Enter the Supplier Name"), QStringLiteral("Click Here To Search Supplier Name"), QString(),
    50,
    QStringLiteral("SELECT Suppliercode, Suppliername FROM Phma_Supplier WHERE Suppliercode = ?"),
    masters::oneColumnLookup,
};

const ui::LookupSpec DrugLookup{
    QStringLiteral("txtDrug"), QStringLiteral("cmdDrug"), QStringLiteral("cmdItemmaster"),
    QStringLiteral("Phma_Item"), QStringLiteral("Itemname"), QStringLiteral("Itemcode"),
    QStringLiteral("frmItem"),
    QStringLiteral("Enter the Drug Name"), QStringLiteral("Click Here To Search Drug Name"),
    QStringLiteral("Click Here To Add Item"),
    60,
    QStringLiteral("SELECT Itemcode, Itemname FROM Phma_Item WHERE Itemcode = ?"),
    drugSearch,
};

QLineEdit* box(QWidget* parent, const char* name, const char* tip, int maxLength, const char* pattern = nullptr) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setToolTip(QString::fromLatin1(tip));
    field->setMaxLength(maxLength);
    // The pattern must match the whole text, and "[0-9]*" also allows an emptied box. The
    // validator is a child of the field and is deleted with it.
    if (pattern)
        field->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), field));
    return field;
}

// Worked out by the form, never typed: what the save stores.
QLineEdit* shownBox(QWidget* parent, const char* name, const char* tip) {
    QLineEdit* field = box(parent, name, tip, 20);
    // Read-only stops typing but not setText, and click focus takes the box out of the Tab order
    // while its text can still be selected.
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::ClickFocus);
    return field;
}

}  // namespace

namespace {

masters::DocumentConfig orderConfig() {
    masters::DocumentConfig config = pharmacyMessages({.windowName = frmPurchaseOrder::FormName,
                                                       .caption = frmPurchaseOrder::Caption,
                                                       .msgPrintQuestion = QString(),
                                                       // A refused save right clears the order and
                                                       // locks the form (saveChecks).
                                                       .newAfterRefusedSave = true,
                                                       .textPrintFormat = false});
    // A declined delete tells nothing and keeps the order shown in the mode "Delete": the
    // next save asks the delete question again.
    config.deleteIgnored = {};
    return config;
}

}  // namespace

frmPurchaseOrder::frmPurchaseOrder(QWidget* parent) : PharmaDocumentForm(orderConfig(), parent) {
    setWindowTitle(Caption);
    setCloseQuestion(QStringLiteral("Do you want to exit"));

    QWidget* header = buildHeader();
    QWidget* lines = buildLines();
    auto* totals = ui::groupBox(this, QStringLiteral("fraTotal"), QString());
    ui::FieldRows totalRows(*totals, 2);
    txtTotalamount = shownBox(totals, "txtTotalamount", "Total Amount");
    txtRemarks = box(totals, "txtRemarks", "Enter Remarks", 250);
    ui::limitToColumn(*txtRemarks, QStringLiteral("Phtr_PurchaseOrder"), QStringLiteral("Remarks"));
    totalRows.add(QStringLiteral("Total Amount"), txtTotalamount);
    totalRows.add(QStringLiteral("Remarks"), txtRemarks);

    QFrame* commands = buildCommandRow();
    btnPrint->hide();
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The Purchase Order Details"));
    btnDelete->setToolTip(QStringLiteral("Click here To Delete The Selected Purchase Order"));
    // Delete runs as the mode "Delete", so that the entry checks of a save are not made.
    disconnect(btnDelete, &QPushButton::clicked, nullptr, nullptr);
    connect(btnDelete, &QPushButton::clicked, this, &frmPurchaseOrder::btnDeleteClicked);
    // A delete refused or found with nothing stays asked for: the next save runs it again.
    disconnect(btnSave, &QPushButton::clicked, nullptr, nullptr);
    // The mode is read at the moment of the click: confirmDelete returning false leaves it at
    // Delete, and Save then has to go back to the delete instead of storing the order.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        if (mstrMode == Delete)
            btnDeleteClicked();
        else
            btnSave_Click();
    });
    connect(btnSearch, &QPushButton::clicked, this, &frmPurchaseOrder::btnSearch_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(lines, 1);
    layout->addWidget(totals);
    layout->addWidget(commands);
    layout->addWidget(buildStatusBar());
    resize(ui::twipsSize(10500, 8000, this));
    spDetails->installEventFilter(this);
    dtpPOdate->installEventFilter(this);
}

// The grid and the date show their focus colour on their labels; a cell's editor or the
// date's own box keeps it there.
bool frmPurchaseOrder::eventFilter(QObject* watched, QEvent* event) {
    // When a cell's editor opens, the grid loses the focus to its own descendant, so the colour
    // stays; when the focus goes to another field or leaves the program, isAncestorOf is false and
    // the colour goes.
    for (auto [control, label] : {std::pair<QWidget*, QLabel*>{spDetails, lblDetails}, {dtpPOdate, lblPOdt}})
        if (watched == control && event->type() == QEvent::FocusIn)
            focusChanged(*label, true);
        else if (watched == control && event->type() == QEvent::FocusOut
                 && !control->isAncestorOf(QApplication::focusWidget()))
            focusChanged(*label, false);
    // The events are watched and not consumed; whether they go on is left to the base class.
    return DocumentForm::eventFilter(watched, event);
}

QWidget* frmPurchaseOrder::buildHeader() {
    auto* frame = ui::groupBox(this, QStringLiteral("fraHeader"), QString());
    ui::FieldRows rows(*frame, 2);
    // Nine digits at most, so the largest number typed, 999999999, still fits a qint32.
    txtPOnumber = box(frame, "txtPOnumber", "Enter Purchasse Order Number", 9, "[0-9]*");
    dtpPOdate = new QDateEdit(QDate::currentDate(), frame);
    dtpPOdate->setObjectName(QStringLiteral("dtpPOdate"));
    dtpPOdate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpPOdate->setCalendarPopup(true);
    dtpPOdate->setToolTip(QStringLiteral("Select the Purchase Order Date"));
    supplier = new ui::LookupField(SupplierLookup, frame);
    txtSupplier = supplier->nameBox();
    txtNoofItems = shownBox(frame, "txtNoofItems", "Enter Number of Items");
    rows.add(QStringLiteral("Purchase Order No."), txtPOnumber);
    lblPOdt = rows.add(QStringLiteral("Purchase Order Date"), dtpPOdate);
    lblPOdt->setObjectName(QStringLiteral("lblPOdt"));
    rows.add(QStringLiteral("Supplier Name "), supplier);
    rows.add(QStringLiteral("No. of Items"), txtNoofItems);
    return frame;
}

QWidget* frmPurchaseOrder::buildLines() {
    auto* frame = ui::groupBox(this, QStringLiteral("fraDrug"), QString());
    auto* column = new QVBoxLayout(frame);
    auto* fields = new QGridLayout;
    drug = new ui::LookupField(DrugLookup, frame);
    txtDrug = drug->nameBox();
    txtOrderQty = box(frame, "txtOrderQty", "Enter Order Quantity", OrderQuantityDigits, "[0-9]*");
    ui::markNotStored({txtOrderQty});  // a quantity
    txtOrderRate = box(frame, "txtOrderRate", "Enter the Order Rate", OrderRateCharacters);
    ui::makeAmountBox(*txtOrderRate);
    txtItemTotal = shownBox(frame, "txtItemTotal", "Totel of the Item");
    cmdAdd = ui::commandButton(frame, QStringLiteral("cmdAdd"), AddCaption, QStringLiteral("Click Here to Add"));
    const std::pair<const char*, QWidget*> entries[] = {{"Drug Name", drug},
                                                        {"Order Qty", txtOrderQty},
                                                        {"Order Rate", txtOrderRate},
                                                        {"Item Total", txtItemTotal},
                                                        {nullptr, cmdAdd}};
    // The labels go in row 0 and the fields below them in row 1. The button has no label, but the
    // column still advances with the field, so each pair stays in its own column.
    int at = 0;
    for (const auto& [label, field] : entries) {
        if (label)
            fields->addWidget(new QLabel(QString::fromLatin1(label), frame), 0, at);
        fields->addWidget(field, 1, at++);
    }
    fields->setColumnStretch(0, 3);
    column->addLayout(fields);

    using ui::CellKind;
    auto whole = [](const char* header, double width) {
        return ui::GridColumn{.header = QString::fromLatin1(header), .kind = CellKind::Number, .widthTwips = width,
                              .decimals = 0, .minimum = 0, .maximum = 99999999, .locked = true};
    };
    lblDetails = new QLabel(QStringLiteral("Order Details"), frame);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    // The columns must stand in the order of OrderColumn, since cells are reached by those
    // numbers. Drugcode, Lineno and Received have width 0: they are not for the user, but carry
    // each line's keys and received quantity from showOrder back to orderOnForm.
    spDetails = new ui::EntryGrid(
        frame, QStringLiteral("spDetails"),
        {whole("Sno", 500),
         {.header = QStringLiteral("Drug Name"), .widthTwips = 3600, .locked = true},
         whole("Drugcode", 0),
         whole("Order Qty", 1100),
         {.header = QStringLiteral("Order Rate"), .kind = CellKind::Number, .widthTwips = 1200, .locked = true},
         {.header = QStringLiteral("Amount"), .kind = CellKind::Number, .widthTwips = 1500,
          .maximum = 9999999999999.99, .locked = true},
         whole("Lineno", 0),
         whole("Received", 0)});
    spDetails->setMinimumHeight(ui::twipsToPixels(1800, spDetails));
    column->addWidget(lblDetails);
    column->addWidget(spDetails, 1);

    // textChanged is also sent for text set by the program, so the item total follows when editRow
    // fills the boxes.
    for (QLineEdit* figure : {txtOrderQty, txtOrderRate})
        connect(figure, &QLineEdit::textChanged, this, &frmPurchaseOrder::showItemTotal);
    connect(cmdAdd, &QPushButton::clicked, this, &frmPurchaseOrder::cmdAdd_Click);
    connect(spDetails, &ui::EntryGrid::rowRemoved, this, &frmPurchaseOrder::rowRemoved);
    return frame;
}

void frmPurchaseOrder::firstShown() {
    log(QStringLiteral("Form_Load"), [&] {
        Set_AdminRights(415);
        startOrder();
        Record_Action(FormName, RightAccess, QString());
    });
}

// A new order: the next number, the default supplier, the fields open and empty.
void frmPurchaseOrder::startOrder() {
    // lock opens the number box in the mode Edit alone, so the mode must be right before it is
    // called.
    mstrMode = New;
    mintOrderCompanycode = mintOrderYearcode = 0;
    lock(false);
    fnClearHeader();
    fnClearDetail();
    mlngOrderno = nextOrderNo();
    txtPOnumber->setText(QString::number(mlngOrderno));
    putDefaultSupplier();
    // putDefaultSupplier gives the supplier box strong focus when no default was found; entry then
    // starts there, otherwise at the date.
    moveTo(txtSupplier->focusPolicy() == Qt::StrongFocus ? txtSupplier : static_cast<QWidget*>(dtpPOdate));
}

void frmPurchaseOrder::putDefaultSupplier() {
    // Should several suppliers be marked as default, the one with the lowest code is taken.
    QSqlQuery row = dbConn().read(QStringLiteral("SELECT Suppliercode, Suppliername FROM Phma_Supplier WHERE "
                                                 "IsDefault = 1 ORDER BY Suppliercode"));
    const bool found = row.next();
    if (found)
        supplier->setValue(row.value(0), textOf(row.value(1)));
    // With a default in place Tab passes over the supplier, which can still be reached by clicking
    // on it; without one the box is back in the Tab order.
    txtSupplier->setFocusPolicy(found ? Qt::ClickFocus : Qt::StrongFocus);
    supplier->searchButton()->setFocusPolicy(found ? Qt::ClickFocus : Qt::StrongFocus);
}

void frmPurchaseOrder::clearDocument() {
    log(QStringLiteral("btnNew_Click"), [&] {
        startOrder();
        // After a save the form rests empty and locked until New or Search.
        if (restAfterSave_) {
            // Lowered at once, so that the clearing asked for by the next New starts an order
            // instead of resting the form again.
            restAfterSave_ = false;
            mstrMode.clear();
            // startOrder has just put in a number and perhaps a default supplier, so the fields
            // are emptied a second time.
            fnClearDetail();
            fnClearHeader();
            lock(true);
        }
    });
}

void frmPurchaseOrder::afterSave(bool) { restAfterSave_ = true; }

void frmPurchaseOrder::lock(bool locked) {
    // A new order's number comes from nextOrderNo and cannot be typed over; in Edit the box is
    // open, which is why confirmDelete compares it with the number held.
    txtPOnumber->setReadOnly(locked || mstrMode != Edit);
    for (QLineEdit* field : {txtSupplier, txtDrug, txtOrderQty, txtOrderRate, txtRemarks})
        field->setReadOnly(locked);
    for (QWidget* control : {static_cast<QWidget*>(supplier->searchButton()), static_cast<QWidget*>(dtpPOdate),
                             static_cast<QWidget*>(drug->searchButton()), static_cast<QWidget*>(cmdAdd),
                             static_cast<QWidget*>(spDetails)})
        control->setEnabled(!locked);
}

void frmPurchaseOrder::fnClearHeader() {
    // The supplier goes with its code, so that none is left from an earlier order.
    supplier->clear();
    for (QLineEdit* field : {txtPOnumber, txtNoofItems, txtTotalamount, txtRemarks})
        field->clear();
    dtpPOdate->setDate(QDate::currentDate());
    // The lines go with the header, so showOrder adds its rows after this call.
    spDetails->resetRows(0);
}

void frmPurchaseOrder::fnClearDetail() {
    drug->clear();
    txtDrug->setProperty("tag", QStringLiteral("0"));
    // The item total is cleared last: clearing the other two runs showItemTotal, which would write
    // a figure into it again.
    for (QLineEdit* field : {txtOrderQty, txtOrderRate, txtItemTotal})
        field->clear();
    mintEditRow = -1;
    cmdAdd->setText(AddCaption);
}

void frmPurchaseOrder::showItemTotal() {
    // The amount comes from OrderLine::amount, as it does for the grid in cmdAdd_Click and
    // showOrder, so the box shows the figure the line will get.
    OrderLine l;
    l.orderQty = ui::leadingWholeNumber(txtOrderQty->text());
    l.orderRate = ui::amountIn(*txtOrderRate);
    txtItemTotal->setText(l.amount().toString());
}

// The totals are worked out from the grid alone; a line still standing in the detail fields does
// not count until it is added.
void frmPurchaseOrder::fnCalcTotalamt() {
    txtTotalamount->setText(orderOnForm().totalAmount().toString());
    txtNoofItems->setText(QString::number(spDetails->rowCount()));
}

void frmPurchaseOrder::refuse(const QString& text, QWidget* field) {
    Messages::show(text, loginContext().MsgTitle, Messages::Icon::Information);
    moveTo(field);
}

bool frmPurchaseOrder::fnValidateDetails() {
    // True means refused, and it is the starting value, so that leaving the work early holds the
    // line back; the flag falls once the checks below have passed.
    bool refused = true;
    log(QStringLiteral("fnValidateDetails"), [&] {
        // The name stored under the held code must be the name in the box, so text that belongs to
        // no picked drug is refused. Case and outer spaces do not matter.
        const QVariant name =
            dbConn().readValue(QStringLiteral("SELECT Itemname FROM Phma_Item WHERE Itemcode = ?"), {drug->code()});
        OrderLine changed;
        changed.itemCode = drug->code();
        changed.orderQty = ui::leadingWholeNumber(txtOrderQty->text());
        // A rate that is no amount is none: refused as not above zero.
        const Money rate = ui::amountIn(*txtOrderRate);
        // A line taken back keeps what was received against it.
        OrderLine stored;
        // For an added line stored stays empty; for a changed one it is taken from the grid row,
        // which still holds the values from before the change.
        if (mintEditRow >= 0 && mintEditRow < spDetails->rowCount()) {
            stored.itemCode = qint32(spDetails->number(mintEditRow, Col::DrugCode));
            stored.itemName = spDetails->text(mintEditRow, Col::DrugName);
            stored.receivedQty = qint32(spDetails->number(mintEditRow, Col::Received));
        }
        struct Check {
            bool refused;
            QString text;
            QWidget* field;
        };
        // The list is tried from the top and the first refusal is told, so a blank rate is
        // reported as blank and not as zero. The last entry is marked as refused in every case and
        // counts only when receiptRefusal gives a text; the focus then goes to the quantity if the
        // drug is the same, else to the drug.
        const Check checks[] = {
            {name.isNull() || textOf(name).trimmed().toUpper() != txtDrug->text().trimmed().toUpper(),
             QStringLiteral("Invalid drug name"), txtDrug},
            {txtOrderRate->text().trimmed().isEmpty(), QStringLiteral("Purchase rate should not be blank"),
             txtOrderRate},
            {rate <= Money(), QStringLiteral("Purchase rate should be greaterthan zero"), txtOrderRate},
            {txtOrderQty->text().trimmed().isEmpty(), QStringLiteral("Received quantity should not be blank"),
             txtOrderQty},
            {changed.orderQty <= 0, QStringLiteral("Received quantity should be greaterthan zero"), txtOrderQty},
            {true, receiptRefusal(stored, changed), changed.itemCode == stored.itemCode ? txtOrderQty : txtDrug},
        };
        for (const Check& check : checks)
            if (check.refused && !check.text.isEmpty()) {
                refuse(check.text, check.field);
                return;
            }
        refused = false;
    });
    return refused;
}

void frmPurchaseOrder::cmdAdd_Click() {
    if (fnValidateDetails())
        return;
    // A row taken back for change is overwritten in place; -1, or a row beyond the grid, means a
    // new line at the end. In an empty grid that is row 0 with Sno 1.
    int row = mintEditRow;
    if (row < 0 || row >= spDetails->rowCount()) {
        row = spDetails->rowCount();
        spDetails->insertEmptyRow(row);
        spDetails->setNumber(row, Col::Sno, row + 1);
    }
    OrderLine l;
    l.orderQty = ui::leadingWholeNumber(txtOrderQty->text());
    l.orderRate = ui::amountIn(*txtOrderRate);
    // Lineno and Received are not written here, so an overwritten row keeps those it was loaded
    // with.
    spDetails->setText(row, Col::DrugName, txtDrug->text().trimmed());
    spDetails->setNumber(row, Col::DrugCode, drug->code());
    spDetails->setNumber(row, Col::Qty, l.orderQty);
    spDetails->setMoney(row, Col::Rate, l.orderRate);
    spDetails->setMoney(row, Col::Amount, l.amount());
    // The totals read the grid, so they follow the writing of the row; fnClearDetail then ends the
    // change by setting mintEditRow to -1.
    fnCalcTotalamt();
    fnClearDetail();
    focusDrug();
}

void frmPurchaseOrder::editRow(int row) {
    if (row < 0 || row >= spDetails->rowCount())
        return;
    // The row stays in the grid and in the totals while it is changed; clearing the fields gives
    // up the change and leaves the line as it was.
    mintEditRow = row;
    cmdAdd->setText(UpdateCaption);
    drug->setValue(qint32(spDetails->number(row, Col::DrugCode)), spDetails->text(row, Col::DrugName));
    txtOrderQty->setText(QString::number(qint64(spDetails->number(row, Col::Qty))));
    txtOrderRate->setText(spDetails->money(row, Col::Rate).toString());
    focusDrug();
}

void frmPurchaseOrder::rowRemoved(int row) {
    // An update writes only over the line it took out: that line gone, the fields add anew.
    if (row == mintEditRow) {
        mintEditRow = -1;
        cmdAdd->setText(AddCaption);
    } else if (row < mintEditRow) {
        // The rows below a removed one move up. While row 3 is being changed, removing row 1 makes
        // it row 2, and removing row 5 alters nothing.
        --mintEditRow;
    }
    fnCalcTotalamt();
}

void frmPurchaseOrder::askClearLine() {
    if (Messages::show(QStringLiteral("Want to clear the text"), loginContext().MsgTitle, Messages::Icon::None,
                       Messages::Buttons::YesNo)
        == Messages::Answer::Yes)
        fnClearDetail();
    focusDrug();
}

void frmPurchaseOrder::focusDrug() { moveTo(txtDrug); }

PurchaseOrder frmPurchaseOrder::orderOnForm() const {
    PurchaseOrder o;
    o.orderNo = mlngOrderno;
    o.companyCode = mintOrderCompanycode;
    o.yearCode = mintOrderYearcode;
    o.orderDate = dtpPOdate->date();
    o.supplierCode = supplier->code();
    o.remarks = txtRemarks->text();
    for (int row = 0; row < spDetails->rowCount(); ++row) {
        OrderLine l;
        l.lineNo = qint32(spDetails->number(row, Col::LineNo));
        l.itemCode = qint32(spDetails->number(row, Col::DrugCode));
        l.itemName = spDetails->text(row, Col::DrugName);
        l.orderQty = qint32(spDetails->number(row, Col::Qty));
        l.orderRate = spDetails->money(row, Col::Rate);
        l.receivedQty = qint32(spDetails->number(row, Col::Received));
        o.lines.push_back(l);
    }
    return o;
}

bool frmPurchaseOrder::fnValidateHeader() {
    bool refused = true;
    log(QStringLiteral("fnValidateHeader"), [&] {
        const QVariant name = dbConn().readValue(
            QStringLiteral("SELECT Suppliername FROM Phma_Supplier WHERE Suppliercode = ?"), {supplier->code()});
        // Compared in the program, so that accented names match whatever the engine folds.
        if (name.isNull() || textOf(name).trimmed().toUpper() != txtSupplier->text().trimmed().toUpper())
            refuse(QStringLiteral("Invalid supplier"), txtSupplier);
        else if (spDetails->rowCount() == 0)
            refuse(QStringLiteral("Drug detail not found"), txtDrug);
        else
            refused = false;
    });
    return refused;
}

// The sense is the opposite of fnValidateHeader: true lets the save go on.
bool frmPurchaseOrder::fnValidation() {
    if (mstrMode == Delete)
        return true;
    // Save on the resting form starts an order.
    if (mstrMode != New && mstrMode != Edit) {
        // The false returned next ends this save, since the order just started is still empty.
        btnNew_Click();
        return false;
    }
    fnCalcTotalamt();
    return !fnValidateHeader();
}

// A save or change refused for want of its right empties the order and locks every entry
// control, with no new order started: the form rests as after a save.
bool frmPurchaseOrder::saveChecks() {
    // The right asked for depends on whether the order is new or stored. A missing right does not
    // stop the save here: true is returned in both cases, and the flag makes the clearing that
    // follows the refusal rest the form.
    if (!Get_UserRights(FormName, adding() ? RightSave : RightUpdate))
        restAfterSave_ = true;
    return true;
}

bool frmPurchaseOrder::confirmSave() {
    return !adding() || askToAdd(Messages::Icon::None);
}

masters::SaveResult frmPurchaseOrder::saveDocument() {
    PurchaseOrder o = orderOnForm();
    return unlessRefused<db::SaveRefused>([&] { return SaveResult::saved(Save_NewOrder(o)); });
}

// The number passed in is not used, since the order's key is number, company and year together and
// orderOnForm holds all three.
masters::SaveResult frmPurchaseOrder::updateDocument(qint32) {
    PurchaseOrder o = orderOnForm();
    return unlessRefused<db::SaveRefused>([&] { return SaveResult::savedIf(Update_Order(o)); });
}

void frmPurchaseOrder::btnDeleteClicked() {
    const QString before = mstrMode;
    mstrMode = Delete;
    // confirmDelete raises this flag, so after btnDelete_Click it tells whether the delete got as
    // far as that check or was stopped before it.
    deleteChecked_ = false;
    btnDelete_Click();
    // deleteDocument may have raised the flag; lowered here, it cannot make a later New rest the
    // form.
    restAfterSave_ = false;
    // A refused right leaves the order shown as it was; a delete refused stays asked for.
    if (mstrMode == Delete && !deleteChecked_)
        mstrMode = before;
}

bool frmPurchaseOrder::confirmDelete() {
    // Company and year are 0 until a stored order is shown. With order 25 held, a number box
    // overtyped to 26 is answered with "Nothing to delete", so the order deleted is the one the
    // user sees named.
    deleteChecked_ = true;
    // The order loaded, and still the one the number box names.
    if (mintOrderYearcode == 0 || mintOrderCompanycode == 0
        || ui::leadingWholeNumber(txtPOnumber->text()) != mlngOrderno
        || !Load_Order(mlngOrderno, mintOrderCompanycode, mintOrderYearcode)) {
        Messages::show(QStringLiteral("Nothing to delete"), loginContext().MsgTitle, Messages::Icon::Information);
        return false;
    }
    if (const QString why = orderDeleteRefusal(mlngOrderno, mintOrderCompanycode, mintOrderYearcode);
        !why.isEmpty()) {
        Messages::show(why, loginContext().MsgTitle, Messages::Icon::Information);
        return false;
    }
    return true;
}

masters::SaveResult frmPurchaseOrder::deleteDocument(qint32) {
    try {
        // Both failures, an order no longer there and a refusal, leave as a DbError of the kind
        // IntegrityViolation, so the caller has one kind of failure to deal with.
        if (!Delete_Order(mlngOrderno, mintOrderCompanycode, mintOrderYearcode))
            throw db::DbError(db::DbError::Kind::IntegrityViolation, QStringLiteral("Nothing to delete"));
        restAfterSave_ = true;  // the form rests after the delete as after a save
        return SaveResult::saved();
    } catch (const db::SaveRefused& refused) {
        // Goods received since the question: the order is kept, as a referenced row is.
        throw db::DbError(db::DbError::Kind::IntegrityViolation, refused.text());
    }
}

bool frmPurchaseOrder::showOrder(qint32 orderNo, qint16 companyCode, qint16 yearCode) {
    const std::optional<PurchaseOrder> o = Load_Order(orderNo, companyCode, yearCode);
    if (!o)
        return false;
    mstrMode = Edit;
    mlngOrderno = orderNo;
    mintOrderCompanycode = companyCode;
    mintOrderYearcode = yearCode;
    lock(false);
    fnClearHeader();
    fnClearDetail();
    txtPOnumber->setText(QString::number(orderNo));
    dtpPOdate->setDate(o->orderDate);
    supplier->showCode(o->supplierCode);
    txtRemarks->setText(o->remarks);
    for (const OrderLine& l : o->lines) {
        const int row = spDetails->rowCount();
        spDetails->insertEmptyRow(row);
        spDetails->setNumber(row, Col::Sno, row + 1);
        spDetails->setText(row, Col::DrugName, l.itemName);
        spDetails->setNumber(row, Col::DrugCode, l.itemCode);
        spDetails->setNumber(row, Col::Qty, l.orderQty);
        spDetails->setMoney(row, Col::Rate, l.orderRate);
        spDetails->setMoney(row, Col::Amount, l.amount());
        spDetails->setNumber(row, Col::LineNo, l.lineNo);
        spDetails->setNumber(row, Col::Received, l.receivedQty);
    }
    showDocument(orderNo);
    fnCalcTotalamt();
    return true;
}

void frmPurchaseOrder::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        // The orders of the login's company, of every year, pending or not.
        search.SearchQuery(
            QStringLiteral("SELECT o.Orderno, s.Suppliername, o.Noofitems, o.Totalamount, o.Remarks, o.Companycode, "
                           "o.Yearcode FROM Phtr_PurchaseOrder o JOIN Phma_Supplier s ON s.Suppliercode = "
                           "o.Suppliercode WHERE o.Activeflag = 1 AND o.Companycode = ?"),
            {loginContext().CompanyCode});
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(1);
        search.DefaultSortColNo(1);
        search.LoadCriteria(QStringLiteral(
            " Orderno, Suppliername, Noofitems, Totalamount, Remarks, companycode, yearcode, yearcode "));
        search.SearchTitle(QStringLiteral("Patient Search Wizard"));
        search.Execute();
        if (!search.Returnstatus()) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            mintOrderCompanycode = mintOrderYearcode = 0;
            return;
        }
        // Return values are counted from 1 along the SELECT list: 1 is the order number, 6 the
        // company, 7 the year, the three parts of the key.
        if (showOrder(search.Returnvalue(1).trimmed().toInt(), qint16(search.Returnvalue(6).trimmed().toInt()),
                      qint16(search.Returnvalue(7).trimmed().toInt())))
            moveTo(spDetails);
    });
}

bool frmPurchaseOrder::previewKey(QKeyEvent* event) {
    const int key = event->key();
    // The keypad's own modifier is masked out, so Enter on the keypad works like the main one;
    // with Ctrl, Shift or Alt held the keys below go to the base class.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return DocumentForm::previewKey(event);
    QWidget* focus = focusWidget();
    // The focus may sit in a child, such as a cell's editor in the grid or the box inside the date
    // field, so an ancestor counts as well.
    const auto in = [focus](QWidget* field) { return focus == field || (field && field->isAncestorOf(focus)); };
    switch (key) {
    case Qt::Key_PageUp:
        askClearLine();
        return true;
    case Qt::Key_PageDown:
        moveTo(spDetails);
        return true;
    case Qt::Key_F7:
        btnSearch_Click();
        return true;
    case Qt::Key_Insert:
        // The supplier's master from its box; the grid takes no empty line.
        if (focus == txtSupplier)
            supplier->quickAdd();
        // Insert in the grid is answered as handled though nothing is done, which keeps a line
        // from being inserted; outside the grid and the supplier box the answer is false.
        return focus == txtSupplier || in(spDetails);
    default:
        break;
    }
    if (!isEnter(key))
        return DocumentForm::previewKey(event);
    if (in(spDetails)) {
        editRow(spDetails->currentRow());
        return true;
    }
    // Enter opens the next field and moves to it.
    const std::pair<QWidget*, QWidget*> next[] = {
        {dtpPOdate, txtDrug}, {txtOrderQty, txtOrderRate}, {txtOrderRate, cmdAdd}, {txtRemarks, btnSave}};
    for (const auto& [from, to] : next)
        if (in(from)) {
            moveTo(to);
            return true;
        }
    return DocumentForm::previewKey(event);
}

void registerPurchaseOrderForm() {
    ui::FormRegistry::add(frmPurchaseOrder::FormName, [](QWidget* parent) { return new frmPurchaseOrder(parent); });
}

}  // namespace tervian::pharma
