/*
 * Runs the sale at the pharmacy counter: a drug and quantity are typed, a batch is picked, and its
 * units are held under reservationNo_ while the line stands in the grid. The grid is the store of
 * the lines; fnCalcTotal sums it into a box and fnCalcNet reads that box, so the two run in that
 * order. Saving gathers the bill from boxes and grid in saleOnForm. held_ and storedUnits_ follow
 * the batches; clearing, closing or showing another bill cancels the holds, and a save ends them.
 * previewKey steers the entry from box to box.
 */
#include "programs/pharmacy/sales/frmSales.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "shared/accounts/StayAccount.h"
#include "programs/pharmacy/sales/HoldRecords.h"
#include "programs/pharmacy/documents/KeyHints.h"
#include "programs/pharmacy/documents/PharmaDocumentForm.h"
#include "programs/pharmacy/sales/SalesLookups.h"
#include "programs/pharmacy/sales/SalesPrint.h"
#include "programs/pharmacy/sales/SalesSearch.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Rights.h"
#include "shared/masters/AmountText.h"
#include "shared/masters/OnecolSearch.h"
#include "shared/registration/PatientLookup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;
using ui::Messages;

namespace {

const QString Caption = QStringLiteral("Sales");
// Dates go into the grid and the batch list as text in this form and are parsed back with it in
// pickBatch and saleOnForm, so writer and reader must share it.
const QString DateFormat = QStringLiteral("dd/MM/yyyy");
const QString NoStock = QStringLiteral("No Stock / Stock Expired ");

// The grid's columns; the last two hold the codes of the line.
enum Column { Sno, DrugName, Batch, Qty, Mrp, Amount, Vat, VatAmt, Expiry, Location, ItemCode, StockCode };

// The figures worked out from the boxes: a typed box whose text is no amount counts as
// none until it is mended, as the save refuses it with its words.
Money amountOf(const QLineEdit* field) { return ui::amountIn(*field); }

// The active line of the grid while the grid has the focus.
const QColor ActiveLine(255, 255, 128);

// A locked box also gives up the focus, so Tab and clicks pass it by and the keys in previewKey
// need no case for it.
QLineEdit* box(QWidget* parent, const char* name, bool locked = false) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setReadOnly(locked);
    if (locked)
        field->setFocusPolicy(Qt::NoFocus);
    return field;
}

QTreeWidget* list(QWidget* parent, const char* name, const QStringList& headers) {
    auto* view = new QTreeWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setHeaderLabels(headers);
    view->setRootIsDecorated(false);
    view->setMinimumHeight(ui::twipsToPixels(1200, view));
    return view;
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Each shown column of a list as wide as its widest text, so that no drug name or expiry
// date is cut.
void fitColumns(QTreeWidget& view) {
    for (int column = 0; column < view.columnCount(); ++column)
        if (!view.isColumnHidden(column))
            view.resizeColumnToContents(column);
}

// The VAT rate of the drug: its tax row's, 12.5 without one.
Money vatRateOf(qint32 itemCode) {
    const QVariant rate = dbConn().readValue(QStringLiteral("SELECT t.TaxPercentage FROM Phma_Item i JOIN Phma_Tax t ON "
                                                         "t.Taxcode = i.Taxcode WHERE i.Itemcode = ?"),
                                          {itemCode});
    return drugVatRate(rate);
}

// Gives rack, shelf and box with slashes between, such as A/3/12. An empty part keeps its slash,
// and an item without a row gives an empty text.
QString locationOf(qint32 itemCode) {
    QSqlQuery row = dbConn().read(QStringLiteral("SELECT Rack, Shelf, Box FROM Phma_Item WHERE Itemcode = ?"), {itemCode});
    if (!row.next())
        return {};
    return QStringList{textOf(row.value(0)), textOf(row.value(1)), textOf(row.value(2))}.join(QLatin1Char('/'));
}

}  // namespace

// Builds the widgets and then makes the connections, since each connection needs its widget. The
// patient types, default doctor, drug list and first figures wait for firstShown.
frmSales::frmSales(QWidget* parent)
    : DocumentForm({.windowName = FormName,
                    .caption = Caption,
                    .printCode = 25,
                    .documentKind = QStringLiteral("PHARMA SALES"),
                    .msgPrintQuestion = QStringLiteral(" Do You Want to Print"),
                    .msgDeleteQuestion = QStringLiteral("Do you want to delete"),
                    .deleteIgnored = {QStringLiteral("Deletion Ignored"), masters::Notice::Title::Caption,
                                      Messages::Icon::Information},
                    .printQuestionAfterUpdate = true,
                    .ignoredDeleteRecorded = true,
                    .deleteActionRows = 2},
                   parent) {
    setWindowTitle(Caption);
    setConfirmClose(false);  // Esc asks its own question; Close and F4 do not ask

    auto* fraBill = ui::groupBox(this, QStringLiteral("fraBill"), QString());
    ui::FieldRows head(*fraBill, 3);
    txtBillNo = box(fraBill, "txtBillNo", true);
    DTP_Bill_Dt = new QDateEdit(QDate::currentDate(), fraBill);
    DTP_Bill_Dt->setObjectName(QStringLiteral("DTP_Bill_Dt"));
    DTP_Bill_Dt->setDisplayFormat(DateFormat);
    DTP_Bill_Dt->setEnabled(false);
    cboType = new QComboBox(fraBill);
    cboType->setObjectName(QStringLiteral("cboType"));
    cboType->addItems({QStringLiteral("Cash"), QStringLiteral("Credit")});
    cboPatienttype = new QComboBox(fraBill);
    cboPatienttype->setObjectName(QStringLiteral("cboPatienttype"));
    Txt_Pat_Name = box(fraBill, "Txt_Pat_Name");
    Txt_Pat_Name->setMaxLength(100);
    Txt_Pat_Add = box(fraBill, "Txt_Pat_Add");
    Txt_Pat_Add->setMaxLength(250);
    ui::limitToColumns(QStringLiteral("Phtr_Sales"), {{Txt_Pat_Name, "PatientName"}, {Txt_Pat_Add, "Address"}});
    txtDrName = box(fraBill, "txtDrName");
    // Read only, yet it keeps the focus it would lose as a locked box: Enter in it opens the
    // doctor search or moves on to Save.
    txtDrName->setReadOnly(true);
    cmdPatient = ui::commandButton(fraBill, QStringLiteral("cmdPatient"), QStringLiteral("..."), QString());
    cmdDoctor = ui::commandButton(fraBill, QStringLiteral("cmdDoctor"), QStringLiteral("..."), QString());
    Lbl_Pat_Add = new QLabel(QStringLiteral("Address "), fraBill);
    Lbl_Pat_Add->setObjectName(QStringLiteral("Lbl_Pat_Add"));
    head.add(QStringLiteral("Bill No"), txtBillNo);
    head.add(QStringLiteral("Date"), DTP_Bill_Dt);
    head.add(QStringLiteral("Bill Type"), cboType);
    head.add(QStringLiteral("Patient type"), cboPatienttype);
    head.add(QStringLiteral("Patient"), ui::sideBySide({Txt_Pat_Name, cmdPatient}, 0));
    head.add(Lbl_Pat_Add, Txt_Pat_Add);
    head.add(QStringLiteral("Doctor"), ui::sideBySide({txtDrName, cmdDoctor}, 0));

    auto* fraItem = ui::groupBox(this, QStringLiteral("fraItem"), QString());
    auto* itemGrid = new QGridLayout(fraItem);
    txtItemName = box(fraItem, "txtItemName");
    txtItemName->setMaxLength(60);
    txtQty = box(fraItem, "txtQty");
    // Whole units only, so that the line, its hold, the stock and the amount agree.
    txtQty->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), txtQty));
    ui::markNotStored({txtItemName, txtQty});  // the item is stored by its code; a quantity
    lstDrugs = list(fraItem, "lstDrugs", {QStringLiteral("Item Name"), QStringLiteral("ItemNo"), QStringLiteral("Qty")});
    lstBatch = list(fraItem, "lstBatch", {QStringLiteral("Batch "), QStringLiteral("Qty"), QStringLiteral("MRP"),
                                          QStringLiteral("Expiry Date"), QStringLiteral("StockCode")});
    // The stock row's number is the list's key, not for the clerk.
    lstBatch->setColumnHidden(4, true);
    itemGrid->addWidget(new QLabel(QStringLiteral("Drug Name"), fraItem), 0, 0);
    itemGrid->addWidget(txtItemName, 0, 1);
    itemGrid->addWidget(new QLabel(QStringLiteral("Qty"), fraItem), 0, 2);
    itemGrid->addWidget(txtQty, 0, 3);
    itemGrid->addWidget(lstDrugs, 1, 0, 1, 2);
    itemGrid->addWidget(lstBatch, 1, 2, 1, 2);
    lstBatch->hide();
    // The line being changed, as the grid holds it.
    auto* fraDetails = new QWidget(fraItem);
    fraDetails->setObjectName(QStringLiteral("fraDetails"));
    auto* details = new QHBoxLayout(fraDetails);
    details->setContentsMargins(0, 0, 0, 0);
    txtBatch = box(fraDetails, "txtBatch", true);
    txtMRP = box(fraDetails, "txtMRP", true);
    txtAmt = box(fraDetails, "txtAmt", true);
    txtVat = box(fraDetails, "txtVat", true);
    txtVAmt = box(fraDetails, "txtVAmt", true);
    txtExpiry = box(fraDetails, "txtExpiry", true);
    txtLocation = box(fraDetails, "txtLocation", true);
    for (QLineEdit* field : {txtBatch, txtMRP, txtAmt, txtVat, txtVAmt, txtExpiry, txtLocation})
        details->addWidget(field);
    itemGrid->addWidget(fraDetails, 2, 0, 1, 4);
    itemGrid->addLayout(keyHints(fraItem, {{"Label5", "INSERT -  New Drug"},
                                           {"Label4", "PAGEDown -- Grid --> DrugName"},
                                           {"Label3", "PAGEUP -- Grid --> DrugName"}}),
                        3, 0, 1, 4);

    // The cells are locked; a line changes through editLine and the entry boxes. The column order
    // here must match the Column enumeration, by which the code reads and writes cells. The last
    // two have no width and carry the item code and the stock code.
    Spr_SBill = new ui::EntryGrid(this, QStringLiteral("Spr_SBill"),
                                  {{.header = QStringLiteral("Sno"), .kind = ui::CellKind::Number, .widthTwips = 500,
                                    .decimals = 0, .locked = true},
                                   {.header = QStringLiteral("Drug Name"), .widthTwips = 2600, .locked = true},
                                   {.header = QStringLiteral("Batch"), .widthTwips = 1000, .locked = true},
                                   {.header = QStringLiteral("Qty"), .kind = ui::CellKind::Number, .widthTwips = 700,
                                    .decimals = 0, .maximum = SaleQuantities.mostAsDouble(), .locked = true},
                                   {.header = QStringLiteral("M.R.P"), .kind = ui::CellKind::Number, .widthTwips = 900,
                                    .locked = true},
                                   {.header = QStringLiteral("Amount"), .kind = ui::CellKind::Number,
                                    .widthTwips = 1000, .locked = true},
                                   {.header = QStringLiteral("VAT"), .kind = ui::CellKind::Number, .widthTwips = 600,
                                    .locked = true},
                                   {.header = QStringLiteral("VAT Amt"), .kind = ui::CellKind::Number,
                                    .widthTwips = 800, .locked = true},
                                   // A whole dd/MM/yyyy; the location gives the room.
                                   {.header = QStringLiteral("Expiry Dt."), .widthTwips = 1300, .locked = true},
                                   {.header = QStringLiteral("Location"), .widthTwips = 900, .locked = true},
                                   {.header = QString(), .kind = ui::CellKind::Number, .widthTwips = 0, .decimals = 0,
                                    .locked = true},
                                   {.header = QString(), .kind = ui::CellKind::Number, .widthTwips = 0, .decimals = 0,
                                    .locked = true}});
    Spr_SBill->setMinimumHeight(ui::twipsToPixels(1500, Spr_SBill));

    auto* fraAmount = ui::groupBox(this, QStringLiteral("fraAmount"), QString());
    ui::FieldRows amounts(*fraAmount, 4);
    Cbo_Dis = new QComboBox(fraAmount);
    Cbo_Dis->setObjectName(QStringLiteral("Cbo_Dis"));
    Cbo_Dis->addItems({QStringLiteral("Rs."), QStringLiteral("%")});
    Txt_Dis_Per = box(fraAmount, "Txt_Dis_Per");
    Txt_Dis = box(fraAmount, "Txt_Dis", true);
    Txt_Total = box(fraAmount, "Txt_Total", true);
    Txt_Tot_Amt = box(fraAmount, "Txt_Tot_Amt", true);
    Txt_Net = box(fraAmount, "Txt_Net", true);
    Txt_Ten_Amt = box(fraAmount, "Txt_Ten_Amt");
    Txt_Recd_Amt = box(fraAmount, "Txt_Recd_Amt", true);
    Txt_Due = box(fraAmount, "Txt_Due", true);
    Txt_Tot_Figure = box(fraAmount, "Txt_Tot_Figure", true);
    txtRndoff = box(fraAmount, "txtRndoff", true);
    txtRndoff->hide();
    // Digits and the point only; the tender is refused empty, beyond the range as a
    // total, and never read as 0 when it is no amount.
    ui::makeAmountBox(*Txt_Dis_Per);
    ui::makeAmountBox(*Txt_Ten_Amt, {.required = true, .tooLarge = Money::totalTooLargeMessage()});
    for (QLineEdit* figure : {Txt_Dis, Txt_Total, Txt_Tot_Amt, Txt_Net, Txt_Recd_Amt, Txt_Due, Txt_Tot_Figure, txtRndoff})
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont net = Txt_Net->font();
    net.setBold(true);
    net.setPointSizeF(net.pointSizeF() * 1.25);
    Txt_Net->setFont(net);
    for (QLineEdit* blue : {Txt_Net, Txt_Tot_Figure}) {
        QPalette palette = blue->palette();
        palette.setColor(QPalette::Text, Qt::blue);
        blue->setPalette(palette);
    }
    auto* Lbl_Minus = new QLabel(QStringLiteral("( - )"), fraAmount);
    Lbl_Minus->setObjectName(QStringLiteral("Lbl_Minus"));
    amounts.add(QStringLiteral("Total"), Txt_Total);
    QLabel* Lbl_Dis = amounts.add(QStringLiteral("Discount"), ui::sideBySide({Cbo_Dis, Txt_Dis_Per}, 1));
    Lbl_Dis->setObjectName(QStringLiteral("Lbl_Dis"));
    QLabel* Lbl_DisAmt = amounts.add(QStringLiteral("Dis. Amt"), ui::sideBySide({Txt_Dis, Lbl_Minus}, 0));
    Lbl_DisAmt->setObjectName(QStringLiteral("Lbl_DisAmt"));
    amounts.add(QStringLiteral("Total Amt"), Txt_Tot_Amt);
    amounts.add(QStringLiteral("Net Amt"), Txt_Net);
    amounts.add(QStringLiteral("Tendered Amt"), Txt_Ten_Amt);
    amounts.add(QStringLiteral("Received Amt"), Txt_Recd_Amt);
    amounts.add(QStringLiteral("Due Amt"), Txt_Due);
    amounts.add(QStringLiteral("Change"), Txt_Tot_Figure);
    ui::setToolTips({{Txt_Pat_Name, QStringLiteral("Enter the Patient Name")},
                     {Txt_Pat_Add, QStringLiteral("Enter the Address of the Patient")},
                     {txtDrName, QStringLiteral("Enter the Doctor Name")},
                     {Txt_Total, QStringLiteral("Total Amount")},
                     {Txt_Tot_Amt, QStringLiteral("Total Amount")},
                     {Txt_Ten_Amt, QStringLiteral("Tendered Amount")},
                     {Txt_Recd_Amt, QStringLiteral("Received Amount")},
                     {Txt_Due, QStringLiteral("Due Amount")},
                     {Txt_Tot_Figure, QStringLiteral("Change")},
                     {Txt_Dis_Per, QStringLiteral("Enter Discount Percentage")},
                     {Txt_Dis, QStringLiteral("Discount Value")},
                     {Txt_Net, QStringLiteral("Net Amount")},
                     {txtRndoff, QStringLiteral("Round Off Amount")}});
    // Hiding is half of it: fnCalcNet also ignores these boxes when discounts are not allowed.
    for (QWidget* discount : {static_cast<QWidget*>(Cbo_Dis), static_cast<QWidget*>(Txt_Dis_Per),
                              static_cast<QWidget*>(Txt_Dis), static_cast<QWidget*>(Lbl_Dis),
                              static_cast<QWidget*>(Lbl_DisAmt), static_cast<QWidget*>(Lbl_Minus)})
        discount->setVisible(loginContext().DiscountAllowed);

    QFrame* commands = buildCommandRow();
    CmdOpeningStock = ui::commandButton(commands, QStringLiteral("CmdOpeningStock"), QStringLiteral("Update Stock"), QString());
    cmdSalesscreen =
        ui::commandButton(commands, QStringLiteral("cmdSalesscreen"), QStringLiteral("Multi sales screen"), QString());
    commands->layout()->addWidget(CmdOpeningStock);
    commands->layout()->addWidget(cmdSalesscreen);
    // The function runs at each print, not now, so it names the bill shown at that moment. A
    // BillYearCode of 0 stands for a bill without a stored year and gives the login's year.
    textBill_ = addTextBillCommands(*this, *commands, FormName, [this] {
        return ShownBill{documentNo(), BillYearCode ? BillYearCode : loginContext().YearCode};
    });
    // The text bill prints a stored bill: its buttons wait for one to be shown.
    enableTextBill(false);

    lblBilldeleted = new QLabel(QStringLiteral("Bill already Cancelled / Deleted"), this);
    lblBilldeleted->setObjectName(QStringLiteral("lblBilldeleted"));
    lblBilldeleted->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblBilldeleted);
    layout->addWidget(fraBill);
    layout->addWidget(fraItem);
    layout->addWidget(Spr_SBill, 1);
    layout->addWidget(fraAmount);
    layout->addWidget(commands);
    layout->addWidget(buildStatusBar());
    resize(ui::twipsSize(12000, 9500, this));
    Spr_SBill->installEventFilter(this);
    // Without the focus test, a current row that moves while code fills the grid would be coloured
    // although the clerk is elsewhere. The line left is painted white before the new one is
    // marked.
    connect(Spr_SBill, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
        if (!Spr_SBill->hasFocus())
            return;
        markLine(previous, false);
        markLine(row, true);
    });

    // textEdited fires for typing, not for setText, so chooseDrug and editLine can put a name in
    // the box without the list being fetched again.
    connect(txtItemName, &QLineEdit::textEdited, this, [this](const QString& text) { FetchDrugList(text); });
    connect(lstDrugs, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        lstDrugs->setCurrentItem(item);
        chooseDrug();
    });
    // A batch is taken by a double-click on its row as by Enter.
    connect(lstBatch, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        lstBatch->setCurrentItem(item);
        pickBatch();
    });
    connect(CmdOpeningStock, &QPushButton::clicked, this, &frmSales::CmdOpeningStock_Click);
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The Sales Details"));
    connect(btnSearch, &QPushButton::clicked, this, &frmSales::btnSearch_Click);
    connect(cmdSalesscreen, &QPushButton::clicked, this, &frmSales::cmdSalesscreen_Click);
    connect(cmdPatient, &QPushButton::clicked, this, &frmSales::cmdPatient_Click);
    connect(cmdDoctor, &QPushButton::clicked, this, &frmSales::cmdDoctor_Click);
    // This runs on changes made by code too, as when showSale sets a stored type. It may switch
    // the bill type and with it the amounts, so showSale writes those afterwards.
    connect(cboPatienttype, &QComboBox::currentIndexChanged, this, [this] { cboPatienttype_Validate(); });
    connect(Spr_SBill, &ui::EntryGrid::rowRemoved, this, [this](int) { releaseRemovedLines(); });
    connect(Cbo_Dis, &QComboBox::currentIndexChanged, this, [this] { fnCalcNet(false); });
    connect(Txt_Dis_Per, &QLineEdit::textEdited, this, [this] { Txt_Dis_Per_Change(); });
    connect(Txt_Dis_Per, &QLineEdit::editingFinished, this, [this] {
        if (!ui::readAmountBox(*Txt_Dis_Per).amount)
            return;  // kept as typed: the save says what to mend
        // A changed discount changes the net, so the tender typed for the former net is dropped.
        tendered_.reset();
        // Leaving an empty discount moves on; a discount that is no valid one is told.
        fnCalcNet(amountOf(Txt_Dis_Per) + amountOf(Txt_Dis) != Money());
    });
    // The tender belongs to the type it was typed under; after a switch the amounts are worked out
    // without one.
    connect(cboType, &QComboBox::currentIndexChanged, this, [this] {
        tendered_.reset();
        fnCalcNet(false);
        tenderTabStop();
    });
    tenderTabStop();
    connect(Txt_Ten_Amt, &QLineEdit::editingFinished, this, [this] {
        const std::optional<Money> tender = ui::readAmountBox(*Txt_Ten_Amt).amount;
        if (!tender)
            return;  // kept as typed: the save says what to mend
        // tendered_ keeps what the clerk gave, apart from the box, which showAmounts rewrites on
        // each calculation. Empty, it tells workOutAmounts that no tender was typed.
        tendered_ = *tender;
        fnCalcNet(false);
    });
    renewal_ = new QTimer(this);
    renewal_->setInterval(RenewMilliseconds);
    // The number is read at each tick, so a reservation begun later is renewed without touching
    // the timer. A failure is logged and the next tick tries again.
    connect(renewal_, &QTimer::timeout, this,
            [this] { log(QStringLiteral("Timer1_Timer"), [&] { HoldRecords::renewHolds(reservationNo_); }); });
    renewal_->start();
}

frmSales::~frmSales() {
    // A form dropped without closing still gives its holds back.
    try {
        // After a normal close reservationNo_ is 0 already, set by closeEvent. The exception is
        // swallowed because one that leaves a destructor ends the program.
        HoldRecords::tmpStockCancel(reservationNo_);
    } catch (...) {
    }
}

// Handlers here run their work through this, under a procedure name for the log. An early return
// in such a lambda leaves the lambda and not the enclosing method, so code after the call must not
// count on the work being done.
bool frmSales::log(const QString& procedure, const std::function<void()>& work) {
    return Handle(FormName, procedure, OnFailure::LogOnly, work);
}

void frmSales::tell(const QString& text, const QString& title) { Messages::show(text, title, Messages::Icon::Information); }

QString frmSales::salesMode() const {
    return adding() ? QStringLiteral("New") : QStringLiteral("Edit");
}

void frmSales::closeEvent(QCloseEvent* event) {
    // The holds go before the base class handles the close, and reservationNo_ is cleared so that
    // the destructor has none left to cancel.
    log(QStringLiteral("Form_Unload"), [&] { tmpStockCancel(); });
    DocumentForm::closeEvent(event);
}

void frmSales::firstShown() {
    // The amounts end at Save, before the window's other buttons (set once the layouts
    // have placed every box).
    QWidget::setTabOrder(Cbo_Dis, Txt_Dis_Per);
    QWidget::setTabOrder(Txt_Dis_Per, Txt_Ten_Amt);
    QWidget::setTabOrder(Txt_Ten_Amt, btnSave);
    // The order matters: the types must be listed before one is validated, and the empty grid must
    // stand before its total and net are worked out. A failure is logged and skips the steps after
    // it.
    log(QStringLiteral("Form_Load"), [&] {
        defaultDoctor();
        Set_AdminRights();
        FetchDrugList(QString());
        Spr_SBill->resetRows(0);
        fnPatienttype();
        cboPatienttype_Validate();
        // The figures of an empty bill, the tender 0.00 among them.
        fnCalcTotal();
        fnCalcNet(false);
        showNextNumber();
        Record_Action(FormName, RightAccess, QString());
        focusItemName();
    });
}

void frmSales::showNextNumber() {
    // A forecast for the clerk. The binding number comes from Save_NewSale, which may differ when
    // another counter saves first, and saveDocument then writes it here.
    txtBillNo->setText(QString::number(Get_MaxNo(QStringLiteral("Phtr_Sales"), QStringLiteral("SalesCode"), 0)));
}

void frmSales::defaultDoctor() {
    QSqlQuery row = dbConn().read(
        QStringLiteral("SELECT Doctorcode, Doctorname FROM Gen_Doctor WHERE isdefault = 1 ORDER BY Doctorcode"));
    if (row.next()) {
        txtDrName->setText(textOf(row.value(1)));
        txtDrName->setProperty("tag", QString::number(row.value(0).toInt()));
    } else {
        txtDrName->clear();
        txtDrName->setProperty("tag", QStringLiteral("0"));
    }
}

void frmSales::focusItemName() {
    txtItemName->setEnabled(true);
    txtItemName->setFocus(Qt::OtherFocusReason);
}

// The patient type.

void frmSales::fnPatienttype() {
    log(QStringLiteral("fnPatienttype"), [&] {
        // Filling changes the current index, so cboPatienttype_Validate runs while the list is
        // still being filled; firstShown calls it once more at the end.
        cboPatienttype->clear();
        const QString byName =
            QStringLiteral("SELECT Propertyvalue FROM Phma_property WHERE UPPER(Propertyname) = ? ORDER BY Propertyname");
        const QVariant types = dbConn().readValue(byName, {QStringLiteral("PATIENT TYPE")});
        if (!types.isValid()) {
            cboPatienttype->addItem(QStringLiteral("General"), 0);
        } else {
            // Pieces whose code from salePatientTypeOf is not above 0 are left out. The code kept
            // beside each text is what saleOnForm puts in patientTypeCode.
            for (const QString& piece : textOf(types).trimmed().split(QLatin1Char(','))) {
                const int code = int(salePatientTypeOf(piece));
                if (code > 0)
                    cboPatienttype->addItem(piece, code);
            }
        }
        const QVariant chosen = dbConn().readValue(byName, {QStringLiteral("DEFAULT PATIENT TYPE")});
        QString wanted;
        if (!chosen.isValid()) {
            wanted = QStringLiteral("General");
        } else {
            const QString value = textOf(chosen).trimmed();
            if (registeredPatient(salePatientTypeOf(value)))
                wanted = value;
            else if (value.compare(QLatin1String("GENERAL"), Qt::CaseInsensitive) == 0)  // as the options store it
                wanted = QStringLiteral("General");
        }
        // findText compares case as well, which is why a stored GENERAL was turned into General
        // above. A default that is not in the list, or was not recognised, gives -1 and leaves the
        // list's current entry.
        const int index = cboPatienttype->findText(wanted);
        if (index >= 0)
            cboPatienttype->setCurrentIndex(index);
    });
}

// Fits the form to the patient type. An in-patient's bill starts as Credit and the others as Cash;
// a change of cboType then recalculates through its own connection. Txt_Pat_Add serves for a
// number or an address, so its label follows the type.
void frmSales::cboPatienttype_Validate() {
    const SalePatientType type = salePatientTypeOf(cboPatienttype->currentText());
    const bool picked = registeredPatient(type);
    cboType->setCurrentText(type == SalePatientType::InPatient ? QStringLiteral("Credit") : QStringLiteral("Cash"));
    Lbl_Pat_Add->setText(type == SalePatientType::InPatient    ? QStringLiteral("IP Number ")
                         : type == SalePatientType::OutPatient ? QStringLiteral("OP Number ")
                                                               : QStringLiteral("Address "));
    // For a registered patient Tab skips these two, while a click still reaches them; for others
    // Tab stops at both.
    for (QWidget* field : {static_cast<QWidget*>(Txt_Pat_Add), static_cast<QWidget*>(txtDrName)})
        field->setFocusPolicy(picked ? Qt::ClickFocus : Qt::StrongFocus);
}

void frmSales::cmdPatient_Click() {
    log(QStringLiteral("PicPatient_Click"), [&] {
        const SalePatientType type = salePatientTypeOf(cboPatienttype->currentText());
        const QString title = loginContext().MsgTitle;
        if (type == SalePatientType::InPatient) {
            const std::optional<QString> ipNo = registration::pickPatient(registration::admittedPatients(),
                                                                          Txt_Pat_Name->text());
            if (!ipNo)
                return;
            // The picked number is looked up again, since the name, ledger and doctor come from
            // the stay itself. Without a current stay the patient code becomes 0 and the message
            // is shown; the other boxes keep their texts.
            const std::optional<accounts::StayAccount> stay = accounts::StayAccounts::currentStay(*ipNo);
            if (!stay) {
                Txt_Pat_Name->setProperty("tag", QStringLiteral("0"));
                tell(QStringLiteral("Invalid code"), title);
                return;
            }
            Txt_Pat_Name->setProperty("tag", QString::number(stay->patientCode));
            Txt_Pat_Name->setText(stay->patientName);
            Txt_Pat_Add->setText(stay->ipNo);
            txtDrName->setText(stay->doctorName);
            // The stay's ledger goes with the bill: saleOnForm passes it on as debitLedgerCode.
            DebitLedgerCode = stay->ledgerCode;
            btnSave->setFocus(Qt::OtherFocusReason);
        } else if (type == SalePatientType::OutPatient) {
            const std::optional<QString> code =
                registration::pickPatient(registration::todaysOutPatients(shiftDate()), Txt_Pat_Name->text());
            if (!code) {
                tell(QStringLiteral("Record not found"), title);
                return;
            }
            // Here the tag is the code as picked and the name is read anew by it; saleOnForm turns
            // the tag into the patient code.
            Txt_Pat_Name->setProperty("tag", code->trimmed());
            Txt_Pat_Name->setText(registration::wholePatientName(code->toInt()));
            btnSave->setFocus(Qt::OtherFocusReason);
        } else {
            // Other types have no search; the button just makes address and doctor reachable by
            // Tab again.
            Txt_Pat_Add->setFocusPolicy(Qt::StrongFocus);
            txtDrName->setFocusPolicy(Qt::StrongFocus);
        }
    });
}

void frmSales::cmdDoctor_Click() {
    log(QStringLiteral("PicDoctor_Click"), [&] {
        masters::clsOnecolSearch search;
        search.ConnectionString(dbConn());
        search.Tablename(QStringLiteral("Gen_Doctor"));
        search.SearchField(QStringLiteral("Doctorname"));
        search.Returnfield(QStringLiteral("Doctorcode"));
        search.SearchValue(txtDrName->text());
        search.Execute();
        // Leaving the search without a choice, or with the code 0, keeps the doctor that was
        // there; a code without a row clears the box.
        if (!search.picked() || search.Returnvalue() == QLatin1String("0"))
            return;
        QSqlQuery row = dbConn().read(QStringLiteral("SELECT Doctorcode, Doctorname FROM Gen_Doctor WHERE Doctorcode = ?"),
                                      {search.Returnvalue().toInt()});
        if (!row.next()) {
            tell(QStringLiteral("Invalid code"), loginContext().MsgTitle);
            txtDrName->setProperty("tag", QStringLiteral("0"));
            txtDrName->clear();
            return;
        }
        txtDrName->setProperty("tag", QString::number(row.value(0).toInt()));
        txtDrName->setText(textOf(row.value(1)));
        btnSave->setFocus(Qt::OtherFocusReason);
    });
}

// The drug entry and the picking.

void frmSales::FetchDrugList(const QString& typed) {
    log(QStringLiteral("FetchDrugList"), [&] {
        // Each row carries its item code as user data, which chooseDrug reads. The first row is
        // made current so that Enter after moving to the list takes it, and an empty list is
        // disabled, which previewKey tests before giving it the focus.
        lstDrugs->clear();
        for (const DrugEntry& drug : HoldRecords::FetchDrugList(typed)) {
            auto* item = new QTreeWidgetItem(
                lstDrugs, {drug.itemName, QString::number(drug.itemCode), QString::number(drug.totalUnits)});
            item->setData(0, Qt::UserRole, drug.itemCode);
        }
        fitColumns(*lstDrugs);
        lstDrugs->setEnabled(lstDrugs->topLevelItemCount() > 0);
        if (lstDrugs->topLevelItemCount() > 0)
            lstDrugs->setCurrentItem(lstDrugs->topLevelItem(0));
    });
}

void frmSales::FetchBatchList(qint32 itemCode) {
    log(QStringLiteral("FetchBatchList"), [&] {
        lstBatch->clear();
        for (const BatchEntry& b : HoldRecords::FetchBatchList(itemCode, reservationNo_)) {
            // pickBatch reads the batch back from these columns, 0 to 3 for batch, free units,
            // price and expiry, and the stock code from the user data. A change in the order or
            // form of a column must be made there too.
            auto* item = new QTreeWidgetItem(lstBatch, {b.batch, QString::number(b.freeUnits), b.mrp.toString(),
                                                        b.expiryDate.toString(DateFormat), QString::number(b.stockCode)});
            item->setData(0, Qt::UserRole, b.stockCode);
        }
        fitColumns(*lstBatch);
        // No free batch means a hidden list, and quantityEntered then reports that there is no
        // stock.
        const bool any = lstBatch->topLevelItemCount() > 0;
        lstBatch->setEnabled(any);
        lstBatch->setVisible(any);
        if (any)
            lstBatch->setCurrentItem(lstBatch->topLevelItem(0));
    });
}

// Ends one entry and makes the form ready for the next drug. The discount and tender go too, and
// the figures are worked out afresh from the grid without them, so a discount typed before a
// further line has to be typed again. CurrentItemCode stays, which is why quantityEntered also
// looks at the name.
void frmSales::ClearItemText() {
    for (QLineEdit* field : {txtItemName, txtQty, Txt_Dis, Txt_Dis_Per, Txt_Due, Txt_Net, Txt_Recd_Amt, Txt_Ten_Amt,
                             Txt_Tot_Amt, txtBatch, txtMRP, txtAmt, txtVat, txtVAmt, txtExpiry, txtLocation})
        field->clear();
    tendered_.reset();
    editedRow_ = -1;
    lstBatch->clear();
    lstBatch->hide();
    fnCalcTotal();
    fnCalcNet(false);
    FetchDrugList(QString());
    focusItemName();
}

void frmSales::chooseDrug() {
    QTreeWidgetItem* item = lstDrugs->currentItem();
    if (!item)
        return;
    CurrentItemCode = item->data(0, Qt::UserRole).toInt();
    txtItemName->setText(item->text(0));
    txtQty->setEnabled(true);
    txtQty->setFocus(Qt::OtherFocusReason);
}

void frmSales::quantityEntered() {
    log(QStringLiteral("txtQty_KeyDown"), [&] {
        // An empty box reads as 0, so Enter on it does nothing.
        const qint64 wanted = txtQty->text().toLongLong();
        if (wanted <= 0)
            return;
        // A quantity typed before a drug is chosen is read against none: the drug first.
        if (CurrentItemCode <= 0 || txtItemName->text().trimmed().isEmpty()) {
            focusItemName();
            return;
        }
        // A first test over the drug's free units as a whole, since one batch may hold less than
        // is wanted. pickBatch then deals with the batches one at a time.
        if (wanted > HoldRecords::drugFreeUnits(CurrentItemCode, QDate::currentDate())) {
            tell(NoStock, Caption);
            ClearItemText();
            return;
        }
        FetchBatchList(CurrentItemCode);
        if (lstBatch->topLevelItemCount() == 0) {
            tell(NoStock, Caption);
            ClearItemText();
            return;
        }
        lstBatch->setFocus(Qt::OtherFocusReason);
    });
}

// Takes units from the chosen batch into the bill. The hold comes before the line, so a line is
// added for units that are already held. When the batch has too few, the rest stays in txtQty and
// the list is offered again.
void frmSales::pickBatch() {
    log(QStringLiteral("lstBatch_KeyDown"), [&] {
        QTreeWidgetItem* item = lstBatch->currentItem();
        if (!item)
            return;
        lstBatch->hide();
        const BatchEntry batch{item->data(0, Qt::UserRole).toInt(), item->text(0), item->text(1).toLongLong(),
                               Money::fromString(item->text(2)), QDate::fromString(item->text(3), DateFormat)};
        // A batch that expires today may still be sold; one without a valid date passes this test.
        if (batch.expiryDate.isValid() && batch.expiryDate < QDate::currentDate()) {
            Messages::show(QStringLiteral("ItemExpired"), QStringLiteral("sales"), Messages::Icon::Critical);
            ClearItemText();
            return;
        }
        const qint64 wanted = txtQty->text().toLongLong();
        // The hold re-reads the free units under the lock: another counter may have
        // taken some since the list was filled.
        const qint64 held = HoldRecords::tmpStockUpdation(reservationNo_, batch.stockCode, CurrentItemCode,
                                                          std::min(wanted, batch.freeUnits));
        // held can be less than was asked for, so the line below is made with held and not with
        // the wanted quantity.
        if (held <= 0) {
            tell(NoStock, Caption);
            ClearItemText();
            return;
        }
        // Added up, as the same batch may be picked for more than one line.
        held_[batch.stockCode] += held;
        addLine(batch, held);
        // With 10 wanted and 6 held, the line gets 6, the box shows 4 and quantityEntered lists
        // the batches once more for the same drug. It returns after filling the list, so the calls
        // do not pile up. If 4 are no longer free, the message comes and the line of 6 stays.
        if (held < wanted) {
            txtQty->setText(QString::number(wanted - held));
            quantityEntered();
            return;
        }
        ClearItemText();
    });
}

void frmSales::addLine(const BatchEntry& batch, qint64 units) {
    SaleLine line;
    line.itemCode = CurrentItemCode;
    line.itemName = txtItemName->text();
    line.batch = batch.batch;
    line.qty = units;
    line.mrp = batch.mrp;
    const std::optional<Money> amount = lineAmountOf(batch.mrp, units);
    if (!amount) {
        tell(Money::totalTooLargeMessage(), Caption);
        return;
    }
    line.amount = *amount;
    // Rate and location are read for each line from the item, while price, batch and expiry come
    // from the picked stock row.
    line.vat = vatRateOf(CurrentItemCode);
    line.vatAmount = vatOf(line.amount, line.vat);
    line.expiryDate = batch.expiryDate;
    line.stockCode = batch.stockCode;
    line.location = locationOf(CurrentItemCode);
    putLine(line);
    fnCalcTotal();
    fnCalcNet(false);
}

void frmSales::putLine(const SaleLine& l) {
    // Appends after the last filled row, so the serial number is the row plus 1. addLine and
    // showSale both come through here, which keeps new and loaded bills in one form.
    const int row = Spr_SBill->filledRowCount();
    Spr_SBill->insertEmptyRow(row);
    Spr_SBill->setNumber(row, Sno, row + 1);
    Spr_SBill->setText(row, DrugName, l.itemName);
    Spr_SBill->setText(row, Batch, l.batch);
    Spr_SBill->setNumber(row, Qty, double(l.qty));
    Spr_SBill->setMoney(row, Mrp, l.mrp);
    Spr_SBill->setMoney(row, Amount, l.amount);
    Spr_SBill->setMoney(row, Vat, l.vat);
    Spr_SBill->setMoney(row, VatAmt, l.vatAmount);
    Spr_SBill->setText(row, Expiry, l.expiryDate.toString(DateFormat));
    Spr_SBill->setText(row, Location, l.location);
    Spr_SBill->setNumber(row, ItemCode, l.itemCode);
    Spr_SBill->setNumber(row, StockCode, l.stockCode);
}

// Copies the line into the entry boxes. Setting editedRow_ makes the next Enter in the quantity go
// to finishLineEdit, and CurrentItemCode must follow the line because the hold is changed under
// it. An index outside the filled rows, such as -1 without a current cell, is ignored.
void frmSales::editLine(int row) {
    if (row < 0 || row >= Spr_SBill->filledRowCount())
        return;
    editedRow_ = row;
    CurrentItemCode = qint32(Spr_SBill->number(row, ItemCode));
    txtItemName->setText(Spr_SBill->text(row, DrugName));
    txtQty->setText(QString::number(qint64(Spr_SBill->number(row, Qty))));
    txtBatch->setText(Spr_SBill->text(row, Batch));
    txtMRP->setText(Spr_SBill->money(row, Mrp).toString());
    txtAmt->setText(Spr_SBill->money(row, Amount).toString());
    txtVat->setText(Spr_SBill->money(row, Vat).toString());
    txtVAmt->setText(Spr_SBill->money(row, VatAmt).toString());
    txtExpiry->setText(Spr_SBill->text(row, Expiry));
    txtLocation->setText(Spr_SBill->text(row, Location));
    txtQty->setEnabled(true);
    txtQty->setFocus(Qt::OtherFocusReason);
    txtQty->selectAll();
}

// Changes the quantity of the line in editedRow_. The amount and then the hold are tested before a
// cell is written, so a refusal leaves the line as it was and the clerk back in the quantity box.
void frmSales::finishLineEdit() {
    log(QStringLiteral("Spr_SBill_KeyDown"), [&] {
        const int row = editedRow_;
        const qint64 units = txtQty->text().toLongLong();
        if (units <= 0)
            return;
        const qint32 stockCode = qint32(Spr_SBill->number(row, StockCode));
        const std::optional<Money> amount = lineAmountOf(Spr_SBill->money(row, Mrp), units);
        if (!amount) {
            tell(Money::totalTooLargeMessage(), Caption);
            txtQty->setFocus(Qt::OtherFocusReason);
            return;
        }
        // storedUnits_ has the units the stored bill already took from this batch; a new bill has
        // none and passes 0. most comes back with the limit that the message names.
        const auto sold = storedUnits_.find(stockCode);
        qint64 most = 0;
        if (!HoldRecords::tmpStockEditUpdate(reservationNo_, stockCode, CurrentItemCode, units,
                                             sold == storedUnits_.end() ? 0 : sold->second, &most)) {
            tell(QStringLiteral("Maximum Qty of the Batch is ") + QString::number(most), Caption);
            txtQty->setFocus(Qt::OtherFocusReason);
            return;
        }
        held_[stockCode] = units;
        // The cells come before ClearItemText, which sums the grid: 3 units at 20.00 changed to 5
        // must count as 100.00 there.
        Spr_SBill->setNumber(row, Qty, double(units));
        Spr_SBill->setMoney(row, Amount, *amount);
        Spr_SBill->setMoney(row, VatAmt, vatOf(*amount, Spr_SBill->money(row, Vat)));
        ClearItemText();
        // The discount entry was cleared with the line: a "%" bill is worked out without
        // it and the clerk asked for it again.
        if (fnCalcNet(true))
            Spr_SBill->setFocus(Qt::OtherFocusReason);
    });
}

// A line deleted from the grid gives its batch's hold back.
void frmSales::releaseRemovedLines() {
    log(QStringLiteral("Spr_SBill_KeyDown"), [&] {
        std::map<qint32, bool> shown;
        // Compares the held batches with the stock codes left in the grid. A batch that stands on
        // two lines keeps its hold until both are gone, and rows removed together are handled in
        // one pass.
        for (int row = 0; row < Spr_SBill->filledRowCount(); ++row)
            shown[qint32(Spr_SBill->number(row, StockCode))] = true;
        for (auto it = held_.begin(); it != held_.end();) {
            if (shown.count(it->first)) {
                ++it;
                continue;
            }
            HoldRecords::releaseLine(reservationNo_, it->first);
            it = held_.erase(it);
        }
        if (Spr_SBill->filledRowCount() == 0)
            focusItemName();
        fnCalcTotal();
        fnCalcNet(false);
    });
}

// The amounts.

void frmSales::fnCalcTotal() {
    // Adds up the amounts in the grid and writes the result to Txt_Total, from which fnCalcNet and
    // saleOnForm take it.
    std::vector<Money> amounts;
    for (int row = 0; row < Spr_SBill->filledRowCount(); ++row)
        amounts.push_back(Spr_SBill->money(row, Amount));
    const std::optional<Money> total = Money::sum(amounts);
    // A total beyond the range shows as no amount, which the save refuses.
    Txt_Total->setText(total ? total->toString() : QString());
    if (!total)
        tell(Money::totalTooLargeMessage(), Caption);
}

// Works out discount, net, received, due and change from Txt_Total, the discount boxes and
// tendered_. False means that no amounts came out with the discount given: they are then shown
// without it, and tellInvalid decides whether the clerk is told. Where discounts are not allowed,
// the discount counts as Rs. 0 whatever the boxes hold.
bool frmSales::fnCalcNet(bool tellInvalid) {
    const bool discounts = loginContext().DiscountAllowed;
    const std::optional<SaleAmounts> a =
        workOutAmounts(amountOf(Txt_Total), discounts ? Cbo_Dis->currentText() : QStringLiteral("Rs."),
                       discounts ? amountOf(Txt_Dis_Per) : Money(), cboType->currentText() == QLatin1String("Cash"),
                       tendered_);
    if (!a) {
        // The amounts stand without the discount until a valid one is given.
        const std::optional<SaleAmounts> plain =
            workOutAmounts(amountOf(Txt_Total), QStringLiteral("Rs."), Money(),
                           cboType->currentText() == QLatin1String("Cash"), tendered_);
        if (plain)
            showAmounts(*plain);
        if (tellInvalid && Spr_SBill->filledRowCount() > 0) {
            tell(QStringLiteral("Give valid Discount"), Caption);
            Txt_Dis_Per->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    Txt_Dis->setText(masters::plainAmountText(a->discount));
    showAmounts(*a);
    return true;
}

// Checks the discount at each key. Of a total of 200.00, Rs. 199.99 passes and 200 is wiped; as %,
// 99.99 passes and 100 is wiped. A 0 is wiped in both modes. With no mode chosen, as after
// clearDocument, nothing is wiped.
void frmSales::Txt_Dis_Per_Change() {
    log(QStringLiteral("Txt_Dis_Per_Change"), [&] {
        const std::optional<Money> entry = ui::readAmountBox(*Txt_Dis_Per).amount;
        // A lone point, or a text that is no amount yet, waits for the next key.
        if (!entry)
            return;
        tendered_.reset();
        const Money total = amountOf(Txt_Total);
        const QString mode = Cbo_Dis->currentText().trimmed();
        const bool valid = mode == QLatin1String("%") ? *entry > Money() && *entry < Money::fromPaise(10000)
                                                      : *entry > Money() && *entry < total;
        // A discount that takes the whole total is wiped at the key that makes it so.
        if ((mode == QLatin1String("Rs.") || mode == QLatin1String("%")) && !valid) {
            Txt_Dis->clear();
            Txt_Dis_Per->clear();
        }
        fnCalcTotal();
        fnCalcNet(false);
    });
}

void frmSales::amountsFromEnd() {
    // The amounts start from no discount: mode Rs. and entry 0, set before the total and net are
    // worked out.
    Cbo_Dis->setCurrentText(QStringLiteral("Rs."));
    Txt_Dis_Per->setText(QStringLiteral("0"));
    Txt_Dis->setText(QStringLiteral("0"));
    fnCalcTotal();
    fnCalcNet(false);
}

void frmSales::markLine(int row, bool active) {
    // The bound is tested because the previous row may be -1 or may have been removed.
    if (row >= 0 && row < Spr_SBill->rowCount())
        Spr_SBill->setRowColour(row, active ? ActiveLine : QColor(Qt::white));
}

bool frmSales::eventFilter(QObject* watched, QEvent* event) {
    // The sums are refreshed when the grid gets the focus, and its current line is coloured for as
    // long as the focus stays. The event goes on to the base class in either case, as the grid
    // still needs it.
    if (watched == Spr_SBill && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool in = event->type() == QEvent::FocusIn;
        log(in ? QStringLiteral("Spr_SBill_GotFocus") : QStringLiteral("Spr_SBill_LostFocus"), [&] {
            if (in) {
                fnCalcTotal();
                fnCalcNet(false);
            }
            markLine(Spr_SBill->currentRow(), in);
        });
    }
    return DocumentForm::eventFilter(watched, event);
}

void frmSales::showAmounts(const SaleAmounts& a) {
    // Writes the figures with setText, which does not count as editing, so none of the boxes' edit
    // handlers answers and no calculation starts another.
    Txt_Tot_Amt->setText(a.totalAfterDiscount.toString());
    Txt_Net->setText(a.net.toString());
    Txt_Ten_Amt->setText(a.tendered.toString());
    // A short tender is received as the plain number handed over.
    const bool shortTender = cboType->currentText() == QLatin1String("Cash") && a.due > Money();
    Txt_Recd_Amt->setText(shortTender ? masters::plainAmountText(a.received) : a.received.toString());
    Txt_Due->setText(a.due.toString());
    Txt_Tot_Figure->setText(a.change.toString());
}

// The bill on the form, its checks and its saving.

PharmaSale frmSales::saleOnForm() const {
    // Gathers the bill from what the boxes and the grid show and works out no amounts itself, so
    // the figures must be up to date before it is called.
    PharmaSale s;
    s.salesCode = documentNo();
    // 0 until the bill has been saved or loaded.
    s.yearCode = BillYearCode;
    s.patientType = cboPatienttype->currentText().trimmed();
    s.patientTypeCode = qint16(cboPatienttype->currentData().toInt());
    const bool picked = registeredPatient(salePatientTypeOf(s.patientType));
    // The tag may still hold the code of an earlier pick when the type has been changed, so it
    // counts for a registered patient alone.
    s.patientCode = picked ? Txt_Pat_Name->property("tag").toString().toInt() : 0;
    s.patientName = Txt_Pat_Name->text();
    // The one box serves both fields: for a registered patient its text goes in as IP number and
    // as address, otherwise as address alone.
    s.ipNo = picked ? Txt_Pat_Add->text() : QString();
    s.address = Txt_Pat_Add->text();
    s.doctorName = txtDrName->text();
    s.totalAmt = amountOf(Txt_Total);
    s.netAmt = amountOf(Txt_Net);
    s.dueAmt = amountOf(Txt_Due);
    s.disPrcnt = amountOf(Txt_Dis_Per);
    s.disType = Cbo_Dis->currentText().trimmed();
    s.discountAmount = amountOf(Txt_Dis);
    s.salesType = cboType->currentText();
    s.amountReceived = amountOf(Txt_Recd_Amt);
    s.debitLedgerCode = DebitLedgerCode;
    for (int row = 0; row < Spr_SBill->filledRowCount(); ++row) {
        SaleLine l;
        l.itemCode = qint32(Spr_SBill->number(row, ItemCode));
        l.itemName = Spr_SBill->text(row, DrugName);
        l.batch = Spr_SBill->text(row, Batch);
        l.qty = qint64(Spr_SBill->number(row, Qty));
        l.mrp = Spr_SBill->money(row, Mrp);
        l.amount = Spr_SBill->money(row, Amount);
        l.vat = Spr_SBill->money(row, Vat);
        l.vatAmount = Spr_SBill->money(row, VatAmt);
        l.expiryDate = QDate::fromString(Spr_SBill->text(row, Expiry), DateFormat);
        l.stockCode = qint32(Spr_SBill->number(row, StockCode));
        l.location = Spr_SBill->text(row, Location);
        s.lines.push_back(l);
    }
    return s;
}

bool frmSales::fnValidation() {
    // A new bill is worked out once more and stops here at an invalid discount. A stored bill goes
    // in with the figures on the form, which showSale took from the record, until a recalculation
    // replaces them.
    if (adding() && !fnCalcNet())
        return false;
    const std::optional<SaleRefusal> why = saleCheck(saleOnForm());
    if (!why)
        return true;
    told(SaveResult::refused({why->text}, entryField(why->entry)));
    return false;
}

QWidget* frmSales::entryField(SaleEntry entry) const {
    switch (entry) {
    case SaleEntry::Tender:
        return Txt_Ten_Amt;
    case SaleEntry::PatientName:
        return Txt_Pat_Name;
    case SaleEntry::Discount:
        return Txt_Dis_Per;
    case SaleEntry::Lines:
        break;
    }
    // A refusal about the lines sends the clerk to the drug name, where a line begins; a value
    // outside the cases ends here too.
    return txtItemName;
}

// The bill numbers itself: Save_NewSale takes its number with the clock under the lock,
// the one entry point of a new bill for the window, the tests and the benchmarks.
masters::SaveResult frmSales::saveDocument() {
    PharmaSale sale = saleOnForm();
    return unlessRefusedSale([&] {
        // The net and the year are read back from sale after the call. When the save is refused,
        // the exception skips the lines below, so reservationNo_ still names the holds and the
        // clerk can mend the bill and save again.
        const qint32 number = Save_NewSale(sale, reservationNo_);
        holdsDroppedBySave();
        txtBillNo->setText(QString::number(number));
        Txt_Net->setText(sale.netAmt.toString());
        BillYearCode = sale.yearCode;
        return SaveResult::saved(number).toldAs(savedNotice());
    });
}

masters::SaveResult frmSales::updateDocument(qint32 number) {
    PharmaSale sale = saleOnForm();
    sale.salesCode = number;
    return unlessRefusedSale([&] {
        if (!Update_Sale(sale, reservationNo_))
            return SaveResult::notFound();
        holdsDroppedBySave();
        return SaveResult::saved(number).toldAs(savedNotice());
    });
}

masters::SaveResult frmSales::deleteDocument(qint32 number) {
    return unlessRefusedSale([&] {
        if (!Delete_Sale(number, BillYearCode ? BillYearCode : loginContext().YearCode))
            return SaveResult::notFound();
        return SaveResult::saved(number).toldAs({QStringLiteral("Record Deleted "), Notice::Title::Caption});
    });
}

// The refusals of the records code (its own checks, the stock, a closed stay), told under
// the caption after the rollback.
masters::SaveResult frmSales::unlessRefusedSale(const std::function<SaveResult()>& save) {
    return unlessRefused<db::SaveRefused>(save, {.title = Notice::Title::Caption});
}

// A saved or changed bill is told under the caption.
masters::Notice frmSales::savedNotice() {
    return {QStringLiteral("Record Saved "), Notice::Title::Caption};
}

runtime::ReportRun frmSales::reportRun() const {
    return salesBillReportRun(QString::number(documentNo()), BillYearCode ? BillYearCode : loginContext().YearCode);
}

void frmSales::tmpStockCancel() {
    // Cancels in the database first: if that throws, the number and held_ are kept and the
    // destructor tries again.
    HoldRecords::tmpStockCancel(reservationNo_);
    reservationNo_ = 0;
    held_.clear();
}

// A saved bill's holds ended with its save: the clear that follows has none to drop.
void frmSales::holdsDroppedBySave() {
    reservationNo_ = 0;
    held_.clear();
}

void frmSales::tenderTabStop() {
    // A credit bill takes no tender: Tab passes it by, a click still reaches it.
    Txt_Ten_Amt->setFocusPolicy(cboType->currentText() == QLatin1String("Cash") ? Qt::StrongFocus : Qt::ClickFocus);
}

void frmSales::enableTextBill(bool shown) {
    textBill_.cmdTextBill->setEnabled(shown);
    textBill_.cmdPrint->setEnabled(shown);
}

void frmSales::clearDocument() {
    log(QStringLiteral("btnNew_Click"), [&] {
        // The holds are cancelled while reservationNo_ still names them. Then the grid and
        // storedUnits_ are emptied before ClearItemText, which works out its totals from the grid
        // and would otherwise show those of the old bill.
        enableTextBill(false);
        tmpStockCancel();
        Spr_SBill->resetRows(0);
        storedUnits_.clear();
        Cbo_Dis->setCurrentIndex(-1);
        CurrentItemCode = 0;
        Txt_Pat_Add->clear();
        Txt_Pat_Name->setProperty("tag", QStringLiteral("0"));
        Txt_Pat_Name->clear();
        BillYearCode = 0;
        ClearItemText();
        showNextNumber();
        defaultDoctor();
        focusItemName();
    });
}

void frmSales::showSale(qint32 salesCode, qint16 yearCode) {
    log(QStringLiteral("fnDisplayDetails"), [&] {
        // The record is loaded before the form is touched, so a missing bill leaves the form as it
        // was, with its holds.
        const std::optional<PharmaSale> sale = Load_Sale(salesCode, yearCode);
        if (!sale) {
            tell(QStringLiteral("Record not found"), loginContext().MsgTitle);
            return;
        }
        tmpStockCancel();
        Spr_SBill->resetRows(0);
        storedUnits_.clear();
        for (const SaleLine& l : sale->lines) {
            putLine(l);
            // A batch on two lines of 4 and 6 counts as 10 stored units. The entry of 0 in held_
            // says that nothing extra is held yet, but lets releaseRemovedLines find the batch
            // when its line is deleted.
            storedUnits_[l.stockCode] += l.qty;
            held_[l.stockCode] = 0;
        }
        // A bill keeps its own type, also one the hospital's list no longer offers, so
        // that its change keeps its patient and ledger.
        const SalePatientType type = salePatientTypeOf(sale->patientType);
        if (cboPatienttype->findText(sale->patientType) < 0 && type != SalePatientType::None)
            cboPatienttype->addItem(sale->patientType, int(type));
        // Setting the type runs cboPatienttype_Validate, which puts in that type's usual Cash or
        // Credit. The bill's own sales type is therefore set later.
        cboPatienttype->setCurrentText(sale->patientType);
        Txt_Pat_Name->setText(sale->patientName);
        Txt_Pat_Name->setProperty("tag", QString::number(sale->patientCode));
        Txt_Pat_Add->setText(registeredPatient(type) ? sale->ipNo : sale->address);
        txtDrName->setText(sale->doctorName);
        cboType->setCurrentText(sale->salesType);
        Cbo_Dis->setCurrentText(sale->disType);
        Txt_Dis_Per->setText(sale->disPrcnt.toString());
        DebitLedgerCode = sale->debitLedgerCode;
        BillYearCode = sale->yearCode;
        txtBillNo->setText(QString::number(sale->salesCode));
        // The total comes from the lines, but the figures below are the stored ones, written after
        // the last step that recalculates. fnCalcNet is left out because it would replace what was
        // charged then. The tender box takes the amount received.
        fnCalcTotal();
        Txt_Dis->setText(sale->discountAmount.toString());
        Txt_Net->setText(sale->netAmt.toString());
        Txt_Recd_Amt->setText(sale->amountReceived.toString());
        Txt_Ten_Amt->setText(sale->amountReceived.toString());
        Txt_Due->setText(sale->dueAmt.toString());
        Txt_Tot_Amt->setText((sale->totalAmt - sale->discountAmount).toString());
        showDocument(sale->salesCode);
        enableTextBill(true);
    });
}

void frmSales::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        // Search first, clear after: leaving the search without a pick keeps the bill in progress.
        const std::optional<ShownBill> bill = searchSalesBill();
        if (!bill)
            return;
        // The picked bill replaces whatever the form held; one deleted meanwhile leaves a new bill.
        btnNew_Click();
        showSale(bill->salesCode, bill->yearCode);
    });
}

// The other buttons.

void frmSales::CmdOpeningStock_Click() {
    Messages::show(QStringLiteral("NOT ALLOWED FOR THE USER"), QString(), Messages::Icon::None,
                   Messages::Buttons::OkCancel);
}

void frmSales::cmdSalesscreen_Click() {
    log(QStringLiteral("cmdSalesscreen_Click"), [&] {
        // The second window is a whole form with its own reservation number, lines and timer, so
        // its holds and those of this window stay apart. It lives for this call, and its
        // destructor gives back what it may still hold.
        frmSales another;
        ui::Modal::exec(another);
    });
}

// Keys.

bool frmSales::previewKey(QKeyEvent* event) {
    // Keys for the whole form are tested first, then those of the focused box. True means the key
    // is used up. The End of the drug name and of the grid must be tested before the general End
    // further down, or that one would take them.
    const int key = event->key();
    // The keypad flag is masked out, so the keypad's Enter and End count as plain keys. Shift,
    // Ctrl and Alt combinations go to the base class.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    QWidget* focus = focusWidget();
    if (mods != Qt::NoModifier)
        return DocumentForm::previewKey(event);
    if (key == Qt::Key_Escape) {
        // Escape is used up even at No, so the base class does not act on it as well.
        if (Messages::show(QStringLiteral("Do you want to exit the sales"), Caption, Messages::Icon::Question,
                           Messages::Buttons::YesNo) == Messages::Answer::Yes)
            closeWithoutAsking();
        return true;
    }
    if (key == Qt::Key_F4) {
        closeWithoutAsking();
        return true;
    }
    if (key == Qt::Key_PageDown) {
        lstBatch->clear();
        lstBatch->hide();
        Spr_SBill->setEnabled(true);
        Spr_SBill->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (key == Qt::Key_F12) {
        // The text bill prints whether or not its button is enabled.
        textBill_.printText();
        return true;
    }
    // A child of the grid, such as a cell editor, may have the focus in its place, hence the
    // second test.
    const bool inGrid = focus == Spr_SBill || Spr_SBill->isAncestorOf(focus);
    // Insert in the grid too goes to the next drug: the bill has no blank lines.
    if (key == Qt::Key_PageUp || key == Qt::Key_Insert) {
        lstBatch->clear();
        lstBatch->hide();
        txtItemName->clear();
        txtQty->clear();
        focusItemName();
        return true;
    }
    if (focus == txtItemName) {
        if (key == Qt::Key_F6) {
            log(QStringLiteral("txtItemName_KeyDown"), [&] {
                // F6 opens the item master from the counter when the user has the right to it. The
                // list is fetched again afterwards, as drugs may have been added or changed there.
                if (!Get_UserRights(QStringLiteral("frmItem"), RightAccess)) {
                    Messages::show(QStringLiteral("Access Deneid"), Caption, Messages::Icon::Critical);
                    return;
                }
                // Owned here, so the dialog is deleted at the end of this step and not when the
                // sales form closes.
                std::unique_ptr<QWidget> master(ui::FormRegistry::create(QStringLiteral("frmItem"), this));
                if (auto* dialog = qobject_cast<QDialog*>(master.get()))
                    ui::Modal::exec(*dialog);
                FetchDrugList(txtItemName->text());
            });
            return true;
        }
        if (isEnter(key) || key == Qt::Key_Down) {
            // Enter on an empty name with lines in the bill means that the drugs are done and goes
            // on to the patient; otherwise it leads to the list.
            if (isEnter(key) && txtItemName->text().trimmed().isEmpty() && Spr_SBill->filledRowCount() > 0) {
                lstBatch->hide();
                Txt_Pat_Name->setFocus(Qt::OtherFocusReason);
            } else if (lstDrugs->isEnabled() && lstDrugs->topLevelItemCount() > 0) {
                lstDrugs->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
        if (key == Qt::Key_End) {
            amountsFromEnd();
            Txt_Pat_Name->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    if (focus == lstDrugs && isEnter(key)) {
        chooseDrug();
        return true;
    }
    if (focus == txtQty && isEnter(key)) {
        if (editedRow_ >= 0)
            finishLineEdit();
        else
            quantityEntered();
        return true;
    }
    if (focus == lstBatch && isEnter(key)) {
        pickBatch();
        return true;
    }
    if (inGrid && (isEnter(key) || key == Qt::Key_F5)) {
        editLine(Spr_SBill->currentRow());
        return true;
    }
    if (inGrid && key == Qt::Key_End) {
        log(QStringLiteral("Spr_SBill_KeyDown"), [&] {
            amountsFromEnd();
            // The next stop is the first box that applies: the discount if allowed, else the
            // tender of a cash bill, else the patient of a credit bill.
            if (loginContext().DiscountAllowed) {
                Txt_Dis_Per->setFocus(Qt::OtherFocusReason);
            } else if (cboType->currentText() == QLatin1String("Cash")) {
                Txt_Ten_Amt->setEnabled(true);
                Txt_Ten_Amt->setFocus(Qt::OtherFocusReason);
            } else {
                Txt_Pat_Name->setFocus(Qt::OtherFocusReason);
            }
        });
        return true;
    }
    if (focus == Cbo_Dis && isEnter(key)) {
        // The entry is cleared because 10 as Rs. and 10 as % are different discounts.
        Txt_Dis_Per->clear();
        Txt_Dis_Per->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (focus == Txt_Dis_Per && isEnter(key)) {
        // On to the tender of a cash bill; a credit bill takes none.
        const bool cash = cboType->currentText() == QLatin1String("Cash");
        (cash ? static_cast<QWidget*>(Txt_Ten_Amt) : static_cast<QWidget*>(btnSave))->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (focus == Txt_Ten_Amt && isEnter(key)) {
        btnSave->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (key == Qt::Key_End) {
        // A bill without a patient name is led to that box before Save.
        if (Txt_Pat_Name->text().trimmed().isEmpty())
            Txt_Pat_Name->setFocus(Qt::OtherFocusReason);
        else
            btnSave->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (focus == Txt_Pat_Name && (isEnter(key) || key == Qt::Key_F2)) {
        const bool picked = registeredPatient(salePatientTypeOf(cboPatienttype->currentText()));
        // A registered type opens its search on Enter or F2. With another type, Enter on an empty
        // name while an amount is due goes to cmdPatient_Click, which moves no focus then, so the
        // clerk stays at the name; otherwise Enter goes on to Save, and F2 does nothing.
        if ((isEnter(key) && Txt_Pat_Name->text().trimmed().isEmpty() && amountOf(Txt_Due) > Money()) || picked)
            cmdPatient_Click();
        else if (isEnter(key))
            btnSave->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (focus == txtDrName && isEnter(key)) {
        if (txtDrName->text().trimmed().isEmpty())
            cmdDoctor_Click();
        else
            btnSave->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (focus == cboPatienttype && isEnter(key)) {
        // Called directly because Enter on an unchanged type sends no index change.
        cboPatienttype_Validate();
        return DocumentForm::previewKey(event);
    }
    return DocumentForm::previewKey(event);
}

// Registers the bill query and the lookups together with the form. The registry gets a function,
// not a form, so each call of it makes a new frmSales under the given parent.
void registerSalesForms() {
    registerSalesBillQuery();
    registerSalesLookups();
    ui::FormRegistry::add(frmSales::FormName, [](QWidget* parent) { return new frmSales(parent); });
}

}  // namespace tervian::pharma
