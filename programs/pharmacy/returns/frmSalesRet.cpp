/*
 * Runs the entry form for drugs returned without a bill: picking batches, building lines, saving,
 * recalling and deleting. formMode_ (New, Search or Delete) decides what Save does, while
 * entryMode_ tells whether the quantity box adds a line or rewrites a recalled one. A line goes
 * from lstDrugs through chooseDrug into the entry boxes and through qtyEntered into the grid,
 * which returnOnForm reads back for the amounts and the save. Clearing has an order: ClearItem
 * empties the grid, then ClearItemText empties the boxes and works the amounts out again.
 */
#include "programs/pharmacy/returns/frmSalesRet.h"
#include "kit/forms/ColumnLimit.h"
#include "shared/masters/SaveResult.h"

#include "kit/forms/EntryGrid.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/pharmacy/documents/SalePatientType.h"
#include "shared/accounts/StayAccount.h"
#include "shared/billing/BillAmounts.h"
#include "programs/pharmacy/returns/ReturnRecords.h"
#include "programs/pharmacy/returns/ReturnWithoutBill.h"
#include "programs/pharmacy/documents/KeyHints.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/registration/PatientLookup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;
using ui::Messages;

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");
const QString Caption = QStringLiteral("Sales Return Without Bill");
// How many batches the drug list shows at most.
constexpr int DrugListLimit = 300;

// Qt gives the main Return key and the keypad's Enter separate codes, and both must act alike on
// this form.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A locked box is read-only, which still lets it take the focus and have its text set from code; a
// box that must stay out of the Tab path needs a focus policy or disabling as well.
QLineEdit* entryBox(QWidget* parent, const char* name, const char* tip, bool locked) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromLatin1(tip));
    box->setReadOnly(locked);
    return box;
}

// Widths are in twips, one for each header. A width of 0 hides the column but keeps its text,
// which is how lstDrugs carries the item code, price, expiry and stock code that chooseDrug reads.
QTreeWidget* listView(QWidget* parent, const char* name, const QStringList& headers, const QList<int>& widths) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    for (int i = 0; i < widths.size(); ++i) {
        list->setColumnWidth(i, ui::twipsToPixels(widths[i], parent));
        list->setColumnHidden(i, widths[i] == 0);
    }
    return list;
}

}  // namespace

// Builds the widgets, lays them out and connects them. The drug list and the patient types are
// loaded later, at the first showEvent.
frmSalesRet::frmSalesRet(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);  // closes at once; nothing is reserved
    // No function keys and no Esc of its own: a stray Esc would lose the lines typed.
    setCommonKeys(CommonKeys::NoEscOrFunctionKeys);

    auto* fraTop = ui::groupBox(this, QStringLiteral("fraTop"), QString());
    txtBillNo = entryBox(fraTop, "txtBillNo", "Enter Entry Number", true);
    // Tab passes this box by; a click puts the focus in it, and from there Down or Enter opens
    // lstBill through previewKey.
    txtBillNo->setFocusPolicy(Qt::ClickFocus);
    DTP_Bill_Dt = new QDateEdit(QDate::currentDate(), fraTop);
    DTP_Bill_Dt->setObjectName(QStringLiteral("DTP_Bill_Dt"));
    DTP_Bill_Dt->setDisplayFormat(DateFormat);
    Fra_Patient = ui::groupBox(fraTop, QStringLiteral("Fra_Patient"), QString());
    cboPatienttype = new QComboBox(Fra_Patient);
    cboPatienttype->setObjectName(QStringLiteral("cboPatienttype"));
    Txt_Pat_Name = entryBox(Fra_Patient, "Txt_Pat_Name", "Patient Name", false);
    Txt_Pat_Name->setMaxLength(250);
    PicPatient = new QPushButton(QStringLiteral("..."), Fra_Patient);
    PicPatient->setObjectName(QStringLiteral("PicPatient"));
    PicPatient->setToolTip(QStringLiteral("Click Here to Search the Patient"));
    // With no focus policy the button leaves the focus where it is, so clicking it while the name
    // is still empty does not set off the check in Txt_Pat_Name_Validate.
    PicPatient->setFocusPolicy(Qt::NoFocus);
    ui::FieldRows patient(*static_cast<QGroupBox*>(Fra_Patient), 2);
    patient.add(QStringLiteral("Patient Type"), cboPatienttype);
    patient.add(QStringLiteral("Patient"), ui::sideBySide({Txt_Pat_Name, PicPatient}))
        ->setObjectName(QStringLiteral("Lbl_Pat_Name"));
    ui::FieldRows top(*fraTop, 2);
    top.add(QStringLiteral("Entry No"), txtBillNo);
    top.add(QStringLiteral("Entry Date"), DTP_Bill_Dt);
    top.newRow();
    top.addUnlabelled(Fra_Patient);

    auto* fraEntry = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    txtItemName = entryBox(fraEntry, "txtItemName", "Item Name", false);
    txtItemName->setMaxLength(100);
    txtBatch = entryBox(fraEntry, "txtBatch", "Batch Number", true);
    // The batch comes from the chosen stock row or a recalled line, so the cursor never needs to
    // stop here.
    txtBatch->setFocusPolicy(Qt::NoFocus);
    txtQty = entryBox(fraEntry, "txtQty", "Item Quantity", false);
    // Whole units only, as the batch stock counts them.
    txtQty->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), txtQty));
    ui::markNotStored({txtItemName, txtQty});  // the item is stored by its code; a quantity
    // The patient's name is kept as the return's remarks.
    ui::limitToColumn(*Txt_Pat_Name, QStringLiteral("Phtr_SalesReturnMaster"), QStringLiteral("Remarks"));
    txtMRP = entryBox(fraEntry, "txtMRP", "M.R.P. Rate", true);
    txtAmt = entryBox(fraEntry, "txtAmt", "Amount", true);
    txtExpiry = entryBox(fraEntry, "txtExpiry", "Expiry", true);
    txtLocation = entryBox(fraEntry, "txtLocation", "Location", true);
    // Tab goes past a disabled box, so the entry runs from the drug name to the quantity while
    // these four just show what belongs to the line.
    for (QLineEdit* shownOnly : {txtMRP, txtAmt, txtExpiry, txtLocation})
        shownOnly->setEnabled(false);
    auto* entryRow = new QHBoxLayout(fraEntry);
    for (QLineEdit* box : {txtItemName, txtBatch, txtQty, txtMRP, txtAmt, txtExpiry, txtLocation})
        entryRow->addWidget(box, box == txtItemName ? 3 : 1);

    // Only the name and the batch are visible. FetchDrugList fills these columns and chooseDrug
    // reads them by number, so a change of order has to be made in all three places.
    lstDrugs = listView(this, "lstDrugs", {"Item Name", "ItemNo", "Batch number", "MRP", "Expirydate", "Stockcode"},
                        {2500, 0, 2000, 0, 0, 0});
    lstDrugs->setToolTip(QStringLiteral("Item Selection"));
    lstDrugs->hide();
    lstBill = listView(this, "lstBill", {"", "Bill No", "PatientName", "Amount"}, {200, 1000, 2500, 1200});
    lstBill->setToolTip(QStringLiteral("Item Selection"));
    lstBill->hide();

    const auto column = [](const char* header, double chars) {
        ui::GridColumn c;
        c.header = QString::fromLatin1(header);
        // Widths are given in characters at 120 twips each, so 9.5 becomes 1140.
        c.widthTwips = chars * 120;
        // No cell can be typed into: a changed quantity goes through the entry boxes, where its
        // amount is worked out with it.
        c.locked = true;
        return c;
    };
    // The order here must match the column names used as indexes, Sno to StockCode, since the
    // cells are read and written by them.
    Spr_SBill = new ui::EntryGrid(this, QStringLiteral("Spr_SBill"),
                                  // The expiry holds a whole dd/MM/yyyy; the drug's name gives the room.
                                  {column("Sno", 4.37), column("Drug Name", 28.12), column("Batch", 13.12),
                                   column("Qty", 5.12), column("M.R.P", 7.37), column("Amount", 9.5), column("VAT", 0),
                                   column("VAT Amt", 0), column("Expiry Dt.", 10.75), column("Location", 8.12),
                                   column("", 0), column("", 0)},
                                  0);
    // Enter brings the line back to the entry boxes from whichever column the cursor is in.
    for (int c = Sno; c <= StockCode; ++c)
        Spr_SBill->setEnterRule(c, [this](int row) {
            recallLine(row);
            return true;
        });

    auto* fraAmounts = ui::groupBox(this, QStringLiteral("fraAmounts"), QString());
    Txt_Total = entryBox(fraAmounts, "Txt_Total", "", true);
    txtRndoff = entryBox(fraAmounts, "txtRndoff", "", true);
    Txt_Net = entryBox(fraAmounts, "Txt_Net", "", true);
    ui::FieldRows amounts(*fraAmounts, 3);
    amounts.add(QStringLiteral("Total "), Txt_Total);
    amounts.add(QStringLiteral("Roundoff"), txtRndoff);
    amounts.add(QStringLiteral("Net Amt"), Txt_Net);

    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"), QStringLiteral("Click here To New"));
    btnDelete = ui::commandButton(this, QStringLiteral("btnDelete"), QStringLiteral("&Delete"),
                                  QStringLiteral("Click here To the Deleted The selected   Area"));
    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"),
                                QStringLiteral("Click Here to Save/Update Information"));
    btnSearch = ui::commandButton(this, QStringLiteral("btnSearch"), QStringLiteral("Sea&rch"),
                                  QStringLiteral("Click Here to Search The Area  Details"));
    btnPreview = ui::commandButton(this, QStringLiteral("btnPreview"), QStringLiteral("&Preview"),
                                   QStringLiteral("Click Here To Preview"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));
    QFrame* buttons = ui::commandRow(this, QStringLiteral("fraButton"),
                                     {btnNew, btnDelete, btnSave, btnSearch, btnPreview, btnExit});

    auto* middle = new QHBoxLayout;
    // A hidden list takes no room in a Qt layout, so the grid fills the whole row until one of the
    // lists is shown.
    middle->addWidget(lstDrugs, 2);
    middle->addWidget(lstBill, 2);
    middle->addWidget(Spr_SBill, 5);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraTop);
    layout->addWidget(fraEntry);
    layout->addLayout(middle, 1);
    layout->addWidget(fraAmounts);
    layout->addLayout(keyHints(this, {{"Label5", "INSERT -  New Drug"},
                                      {"Label4", "PAGEDOWN -- Grid --> DrugName"},
                                      {"Label3", "PAGEUP -- Grid --> DrugName"}}));
    layout->addWidget(buttons);
    resize(ui::twipsSize(13500, 7800, this));
    // Tab after Save goes to New, ready for the next return.
    setTabOrder(btnSave, btnNew);

    connect(btnNew, &QPushButton::clicked, this, &frmSalesRet::btnNew_Click);
    connect(btnSave, &QPushButton::clicked, this, &frmSalesRet::btnSave_Click);
    connect(btnDelete, &QPushButton::clicked, this, &frmSalesRet::btnDelete_Click);
    connect(btnSearch, &QPushButton::clicked, this, &frmSalesRet::btnSearch_Click);
    connect(btnPreview, &QPushButton::clicked, this, [this] {
        log(QStringLiteral("btnPreview_Click"), [&] {
            if (!Get_UserRights(FormName, RightPreview)) {
                Messages::show(AccessDeniedMenu, Caption, Messages::Icon::Critical);
                return;
            }
            Record_Action(FormName, RightPreview, 0);  // a return without a bill has no report
        });
    });
    connect(btnExit, &QPushButton::clicked, this, [this] { close(); });
    connect(PicPatient, &QPushButton::clicked, this, &frmSalesRet::PicPatient_Click);
    // textChanged also fires on setText and clear, so code that fills this box refills lstDrugs as
    // well; chooseDrug has to allow for that.
    connect(txtItemName, &QLineEdit::textChanged, this, [this](const QString& text) { FetchDrugList(text); });
    // Outside Search the number is set by New, Save and the deletion, where the recall list has no
    // part and need not be queried.
    connect(txtBillNo, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (formMode_ == QLatin1String("Search"))
            FetchBill(text.trimmed());
    });
    // The amounts depend on the rows left, so they are worked out again after a removal. Once the
    // last line is gone the focus returns to the drug name, where the next line starts.
    connect(Spr_SBill, &ui::EntryGrid::rowRemoved, this, [this] {
        if (Spr_SBill->rowCount() == 0)
            txtItemName->setFocus();
        fnCalcNet();
    });
    txtItemName->installEventFilter(this);
    Txt_Pat_Name->installEventFilter(this);
    fnCalcNet();
}

// Runs the work under the procedure's name with the log-only handling of a failure. Callers pass
// lambdas that capture their locals by reference, so the work must finish before this returns and
// cannot be queued. A return inside such a lambda ends the work alone: the caller's code after the
// call still runs.
bool frmSalesRet::log(const QString& procedure, const std::function<void()>& work) {
    return Handle(FormName, procedure, OnFailure::LogOnly, work);
}

void frmSalesRet::showEvent(QShowEvent* event) {
    ui::Form::showEvent(event);
    if (loaded_)
        return;
    // Set before the loading, so a load that fails part way is not run again when the form is next
    // shown; Qt sends a show event each time the form reappears.
    loaded_ = true;
    log(QStringLiteral("Form_Load"), [&] {
        Set_AdminRights(413);
        // The first page of drugs is read now but stays hidden until the name box takes the focus.
        FetchDrugList(QString());
        lstDrugs->hide();
        const PatientTypes types = patientTypes();
        cboPatienttype->addItems(types.offered);
        // indexOf gives -1 when the preselected type is not among those offered, and Qt then
        // leaves the combo box without a choice.
        cboPatienttype->setCurrentIndex(int(types.offered.indexOf(types.preselected)));
        Record_Action(FormName, RightAccess, QString());
    });
}

// Opens the entry boxes and the patient group in New and closes them in Search and Delete; in
// another mode nothing changes. formMode_ has to be set before the call.
void frmSalesRet::fnEnableCtls() {
    const bool entering = formMode_ == QLatin1String("New");
    if (!entering && formMode_ != QLatin1String("Search") && formMode_ != QLatin1String("Delete"))
        return;
    for (QWidget* box : {txtItemName, txtBatch, txtQty})
        box->setEnabled(entering);
    Fra_Patient->setEnabled(entering);
    // The grid is only closed here, never opened: btnNew_Click opens it itself, and so does
    // PageDown.
    if (!entering)
        Spr_SBill->setEnabled(false);
}

// Fills lstDrugs with the batches whose item name starts with the filter, one row for each stock
// record. The query sets no condition on the quantity in stock, so a batch is not left out for
// being sold out.
void frmSalesRet::FetchDrugList(const QString& filter) {
    log(QStringLiteral("FetchDrugList"), [&] {
        lstDrugs->clear();
        const db::Condition name = dbConn().dialect().startsWith(QStringLiteral("i.Itemname"), filter.trimmed());
        QString sql = QStringLiteral("SELECT i.Itemname, i.Itemcode, s.Batch, s.MRP, s.Expirydate, s.StockCode FROM "
                                     "Phtr_Stock s INNER JOIN Phma_Item i ON i.Itemcode = s.Itemcode");
        // When the dialect gives no condition, the WHERE is left out and the list is the first
        // page of the whole stock.
        if (!name.sql.isEmpty())
            sql += QStringLiteral(" WHERE ") + name.sql;
        // In the name index's order, so that each key walks it and stops at the page's end.
        sql += QStringLiteral(" ORDER BY %1, i.Itemcode, s.Batch, s.StockCode")
                   .arg(db::Dialect::caseKey(QStringLiteral("i.Itemname")))
            + dbConn().dialect().limit(DrugListLimit);
        QSqlQuery rows = dbConn().read(sql, name.values);
        while (rows.next()) {
            auto* item = new QTreeWidgetItem(lstDrugs);
            item->setText(0, textOf(rows.value(0)));
            item->setText(1, rows.value(1).toString());
            item->setText(2, textOf(rows.value(2)));
            // A batch without a price shows an empty text, which keeps it apart from a price of
            // zero.
            item->setText(3, rows.value(3).isNull()
                                 ? QString()
                                 : Money::fromStored(rows.value(3), QStringLiteral("Phtr_Stock.MRP")).toString());
            item->setText(4, rows.value(4).toDate().toString(DateFormat));
            item->setText(5, rows.value(5).toString());
        }
        // previewKey takes the enabled state as the sign that there is something to pick: with no
        // match, Down and Enter in the name box do not move to the list.
        lstDrugs->setEnabled(lstDrugs->topLevelItemCount() > 0);
        // With the first row current, Enter in the list picks it without an arrow key.
        if (lstDrugs->topLevelItemCount() > 0)
            lstDrugs->setCurrentItem(lstDrugs->topLevelItem(0));
    });
}

// Refills lstBill from returnsNumbered. The old rows are deleted and new ones built, so a pointer
// to a row held from before is dead after this call.
void frmSalesRet::FetchBill(const QString& digits) {
    log(QStringLiteral("FetchBill"), [&] {
        lstBill->clear();
        for (const RecalledReturn& r : returnsNumbered(digits)) {
            auto* item = new QTreeWidgetItem(lstBill);
            item->setText(1, QString::number(r.returnNo));
            item->setText(2, r.patientName);
            item->setText(3, r.value.toString());
        }
        // An empty list is disabled, and previewKey then leaves the focus in the number box.
        lstBill->setEnabled(lstBill->topLevelItemCount() > 0);
        if (lstBill->topLevelItemCount() > 0)
            lstBill->setCurrentItem(lstBill->topLevelItem(0));
    });
}

// Empties the grid and hides the drug list but does not work the amounts out. Callers follow it
// with ClearItemText, whose fnCalcNet then finds no rows and shows zeros; in the other order the
// old amounts could stay on show.
void frmSalesRet::ClearItem() {
    Spr_SBill->resetRows(0);
    lstDrugs->clear();
    lstDrugs->hide();
}

// Empties the entry boxes and the patient's name and forgets the chosen batch and the recalled
// row. The stock code of 0 and the row of -1 are what keep a stray Enter in the quantity box from
// writing a line in qtyEntered. entryMode_ is left as it was.
void frmSalesRet::ClearItemText() {
    for (QLineEdit* box : {txtItemName, txtBatch, txtQty, txtMRP, txtAmt, txtExpiry, txtLocation, Txt_Pat_Name})
        box->clear();
    Txt_Pat_Name->setProperty("tag", QStringLiteral("0"));
    chosenItemCode_ = 0;
    chosenStockCode_ = 0;
    editRow_ = -1;
    fnCalcNet();
}

// Reads the lines back from the grid for both the amounts on screen and the save, so the two work
// from the same figures. A drug still in the entry boxes does not count until qtyEntered has
// written it to a row.
SalesReturn frmSalesRet::returnOnForm() const {
    SalesReturn r;
    r.remarks = Txt_Pat_Name->text();
    for (int row = 0; row < Spr_SBill->rowCount(); ++row) {
        ReturnLine l;
        // Numbered by position and not from the Sno cell, so after the middle one of three rows is
        // removed the lines are still 1 and 2.
        l.sno = static_cast<qint16>(row + 1);
        l.itemCode = Spr_SBill->text(row, ItemCode).toInt();
        l.stockCode = Spr_SBill->text(row, StockCode).toInt();
        l.batch = Spr_SBill->text(row, Batch);
        l.returnQty = Spr_SBill->text(row, Qty).toLongLong();
        l.mrp = Spr_SBill->money(row, Mrp);
        l.expiryDate = QDate::fromString(Spr_SBill->text(row, Expiry), DateFormat);
        // A row without a stock code names no batch, so it is left out of both the total and the
        // save.
        if (l.stockCode > 0)
            r.lines.push_back(l);
    }
    return r;
}

// Works the amounts out from the whole grid each time. When the total does not fit, zeros are
// shown here without a message; btnSave_Click is where the user is told and the save is stopped.
void frmSalesRet::fnCalcNet() {
    const std::optional<WithoutBillAmounts> a = withoutBillAmounts(returnOnForm().lines);
    const WithoutBillAmounts shown = a.value_or(WithoutBillAmounts{});
    Txt_Total->setText(billing::twoDecimalText(shown.total));
    txtRndoff->setText(shown.roundOff.isZero() ? QStringLiteral("0") : billing::twoDecimalText(shown.roundOff));
    Txt_Net->setText(billing::twoDecimalText(shown.net));
}

// Starts an empty return. The mode is set first, because fnEnableCtls reads it and because the
// number set below would fire a recall query if the form were still in Search.
void frmSalesRet::btnNew_Click() {
    log(QStringLiteral("btnNew_Click"), [&] {
        formMode_ = QStringLiteral("New");
        fnEnableCtls();
        Spr_SBill->setEnabled(true);
        ClearItem();
        ClearItemText();
        // Zero means that no stored return is on the form, so deleteShownReturn will not act on
        // the number shown next.
        currentReturnNo_ = 0;
        // This number is a forecast: btnSave_Click replaces it with the one actually stored.
        txtBillNo->setText(QString::number(nextReturnNo()));
        txtItemName->setEnabled(true);
        // Taking the focus opens the drug list again through eventFilter, after ClearItem has
        // hidden it.
        txtItemName->setFocus();
    });
}

// Save serves two modes: in Delete it deletes the return shown, in New it stores a new one, and a
// return recalled by Search is not rewritten. For a new return the checks run in the order right,
// lines, patient name, size of the total; the first that fails gives the message and leaves what
// was typed in place.
void frmSalesRet::btnSave_Click() {
    log(QStringLiteral("btnSave_Click"), [&] {
        if (formMode_ == QLatin1String("Delete")) {
            deleteShownReturn();
            return;
        }
        if (formMode_ != QLatin1String("New")) {
            Messages::show(NothingToSave, loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        if (!Get_UserRights(FormName, RightSave)) {
            Messages::show(AccessDeniedMenu, Caption, Messages::Icon::Critical);
            return;
        }
        SalesReturn r = returnOnForm();
        if (r.lines.empty()) {
            Messages::show(QStringLiteral(" Enter drugs"), loginContext().MsgTitle, Messages::Icon::Information);
            txtItemName->setEnabled(true);
            txtItemName->setFocus();
            return;
        }
        // The patient's name is what the return is found by: blanks are no name.
        if (r.remarks.trimmed().isEmpty()) {
            Messages::show(QStringLiteral("Enter patient name"), loginContext().MsgTitle, Messages::Icon::Information);
            Txt_Pat_Name->setEnabled(true);
            Txt_Pat_Name->setFocus();
            return;
        }
        const std::optional<WithoutBillAmounts> a = withoutBillAmounts(r.lines);
        if (!a) {
            Messages::show(Money::totalTooLargeMessage(), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        // The net is stored as the value, not the plain total: lines worth 120.30 are stored as
        // 120.50, and DisplaySales later shows that figure.
        r.returnValue = a->net;
        const std::optional<masters::SaveResult> saved =
            masters::runSave(*this, FormName, QStringLiteral("btnSave_Click"),
                             [&] { return masters::SaveResult::saved(Save_NewReturn(r)); });
        // When nothing was stored the form keeps its lines and the name, so the user can press
        // Save again without typing them anew.
        if (!saved || !saved->isSaved())
            return;
        // The number outlives the clearing below, so Delete followed by Save can still remove the
        // return just stored.
        currentReturnNo_ = saved->number();
        // The number stored, which another counter may have moved on from the one shown.
        txtBillNo->setText(QString::number(currentReturnNo_));
        Messages::show(QStringLiteral("Record Saved "), QStringLiteral("Sales"), Messages::Icon::Information);
        Record_Action(FormName, RightSave, 0);
        // The mode is still New, so the next return can be typed at once; the saved number stays
        // on show until New or the next save replaces it.
        fnEnableCtls();
        ClearItem();
        ClearItemText();
        txtItemName->setFocus();
    });
}

// Delete switches the form to deleting; the next Save deletes the return shown.
void frmSalesRet::btnDelete_Click() {
    log(QStringLiteral("btnDelete_Click"), [&] {
        if (!Get_UserRights(FormName, RightDelete)) {
            Messages::show(AccessDeniedMenu, Caption, Messages::Icon::Critical);
            return;
        }
        // Only the mode changes here. The number and the lines stay on the form, so the user can
        // see which return the next Save will take away.
        formMode_ = QStringLiteral("Delete");
        Record_Action(FormName, RightDelete, 0);
    });
}

// Runs inside the log wrapper of btnSave_Click, so an exception other than SaveRefused passes up
// to that. The right is checked again because this is the step that changes the records.
void frmSalesRet::deleteShownReturn() {
    if (!Get_UserRights(FormName, RightDelete)) {
        Messages::show(AccessDeniedMenu, Caption, Messages::Icon::Critical);
        return;
    }
    // Both parts must agree: after New the box may show 413 as the next number while
    // currentReturnNo_ is 0, and nothing is deleted.
    const bool shown = currentReturnNo_ > 0 && txtBillNo->text().trimmed() == QString::number(currentReturnNo_);
    if (!shown) {
        Messages::show(QStringLiteral("Nothing to delete"), loginContext().MsgTitle, Messages::Icon::Information);
        return;
    }
    try {
        // False means there was no such return to delete, while a refusal arrives as SaveRefused
        // with its own text. In both cases the form keeps what it shows.
        if (!Delete_Return(currentReturnNo_, loginContext().YearCode)) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
    } catch (const db::SaveRefused& e) {
        Messages::show(e.text(), loginContext().MsgTitle, Messages::Icon::Information);
        return;
    }
    Record_Action(FormName, RightDelete, 0);
    // Told, where a deletion used to end with nothing said; the form stays deleting.
    Messages::show(QStringLiteral("Deleted successfully"), loginContext().MsgTitle, Messages::Icon::Information);
    // With the number gone, a second Save in this mode ends at "Nothing to delete".
    currentReturnNo_ = 0;
    ClearItem();
    ClearItemText();
    txtBillNo->clear();
}

// Clears the form, lets the user pick a stored return in the search window and shows it. Because
// the mode is Search by then, the number that DisplaySales sets also refills lstBill with the
// returns whose numbers begin alike.
void frmSalesRet::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        formMode_ = QStringLiteral("Search");
        ClearItem();
        ClearItemText();
        fnEnableCtls();
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        // These are the conditions of returnsNumbered too: active returns of this company and year
        // with a Salescode of 0. A change to one query belongs in the other.
        search.SearchQuery(QStringLiteral("SELECT Returnno, Returndate, Salescode AS Billno, Returnvalue FROM "
                                          "Phtr_SalesReturnMaster WHERE Activeflag = 1 AND Salescode = 0 AND "
                                          "Companycode = ? AND Yearcode = ?"),
                           {loginContext().CompanyCode, loginContext().YearCode});
        search.MaxRows(1000);
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(1);
        search.DefaultSortColNo(1);
        search.LoadCriteria(QStringLiteral(" Returnno, Returndate, Salescode, Returnvalue "));
        search.SearchTitle(QStringLiteral("Search Wizard"));
        search.Execute();
        if (!search.Returnstatus()) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        // Column 1 is the first of the query, Returnno.
        DisplaySales(search.Returnvalue(1).trimmed().toInt());
        lstBill->hide();
    });
}

// Shows a stored return without a bill. One that is not found, or that belongs to a bill, leaves
// the form as it is apart from disabling lstBill. Callers clear the form first, so the round-off
// box still holds the 0 that ClearItemText put there.
void frmSalesRet::DisplaySales(qint32 returnNo) {
    log(QStringLiteral("DisplaySales"), [&] {
        const std::optional<SalesReturn> r = Load_Return(returnNo, loginContext().YearCode);
        if (!r || r->againstBill()) {
            lstBill->setEnabled(false);
            return;
        }
        // From here on the return counts as shown, which is what deleteShownReturn tests.
        currentReturnNo_ = returnNo;
        txtBillNo->setText(QString::number(returnNo));
        DTP_Bill_Dt->setDate(r->returnDate);
        Txt_Pat_Name->setText(r->remarks);
        Spr_SBill->resetRows(0);
        for (const ReturnLine& l : r->lines) {
            if (l.itemName.isEmpty())
                continue;  // a drug no longer in the item master
            // Counted from the rows written so far, so a skipped drug leaves no gap: if the second
            // of three lines is skipped, the third goes to row 1 with Sno 2.
            const int row = Spr_SBill->rowCount();
            Spr_SBill->insertEmptyRow(row);
            Spr_SBill->setText(row, Sno, QString::number(row + 1));
            Spr_SBill->setText(row, DrugName, l.itemName);
            Spr_SBill->setText(row, Batch, l.batch);
            Spr_SBill->setText(row, Qty, QString::number(l.returnQty));
            Spr_SBill->setText(row, Mrp, l.mrp.toString());
            // An amount that does not fit shows as zero and does not stop the rest of the return
            // from being shown.
            Spr_SBill->setText(row, Amount, returnAmountOf(l.returnQty, l.mrp).value_or(Money()).toString());
            Spr_SBill->setText(row, Expiry, l.expiryDate.toString(DateFormat));
            Spr_SBill->setText(row, ItemCode, QString::number(l.itemCode));
            Spr_SBill->setText(row, StockCode, QString::number(l.stockCode));
        }
        // The stored value stands until the lines are worked out again.
        Txt_Total->setText(billing::twoDecimalText(r->returnValue));
        Txt_Net->setText(billing::twoDecimalText(r->returnValue));
    });
}

// Looks the patient up by the type chosen, starting from the name already typed. The tag property
// takes the patient's code, "0" standing for none; the text takes the name, which is what the save
// stores.
void frmSalesRet::PicPatient_Click() {
    log(QStringLiteral("PicPatient_Click"), [&] {
        const SalePatientType type = salePatientTypeOf(cboPatienttype->currentText());
        if (type == SalePatientType::InPatient) {
            // A patient admitted now, by name.
            const std::optional<QString> ipNo = registration::pickPatient(registration::admittedPatients(),
                                                                          Txt_Pat_Name->text());
            // Leaving the list without a choice keeps the name as it was.
            if (!ipNo)
                return;
            const std::optional<accounts::StayAccount> stay = accounts::StayAccounts::currentStay(*ipNo);
            if (!stay) {
                Txt_Pat_Name->setProperty("tag", QStringLiteral("0"));
                Messages::show(QStringLiteral("Invalid code"), loginContext().MsgTitle, Messages::Icon::Information);
                return;
            }
            Txt_Pat_Name->setProperty("tag", QString::number(stay->patientCode));
            Txt_Pat_Name->setText(stay->patientName);
        } else if (type == SalePatientType::OutPatient) {
            // An out-patient registered on the working date who is not admitted.
            QDate day = QDate::fromString(loginContext().ShiftDate.left(10), DateFormat);
            if (!day.isValid())
                day = QDate::fromString(loginContext().ShiftDate.left(10), QStringLiteral("dd-MM-yyyy"));
            const std::optional<QString> code = registration::pickPatient(
                registration::todaysOutPatients(day.isValid() ? day : QDate::currentDate()), Txt_Pat_Name->text());
            if (!code) {
                Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
                return;
            }
            Txt_Pat_Name->setProperty("tag", code->trimmed());
            Txt_Pat_Name->setText(registration::wholePatientName(code->toInt()));
        }
        // "General": the name is typed.
    });
}

// Moves the current row of lstDrugs into the entry boxes and puts the cursor in the quantity; the
// grid is not touched until qtyEntered. Choosing a drug while a line is recalled starts a new
// line, since the mode becomes Entry and the recalled row stays as it was.
void frmSalesRet::chooseDrug() {
    const QTreeWidgetItem* row = lstDrugs->currentItem();
    if (!row)
        return;
    chosenItemCode_ = row->text(1).toInt();
    chosenStockCode_ = row->text(5).toInt();
    // Copied out before the name is set: setText on txtItemName runs FetchDrugList, which clears
    // the list and deletes this row.
    const QString name = row->text(0), batch = row->text(2), mrp = row->text(3), expiry = row->text(4);
    lstDrugs->hide();
    txtItemName->setText(name);
    txtBatch->setText(batch);
    txtMRP->setText(mrp);
    txtExpiry->setText(expiry);
    entryMode_ = QStringLiteral("Entry");
    txtQty->setEnabled(true);
    txtQty->setFocus();
}

// Ends an entry on Enter in the quantity box. Adding needs a batch chosen from the list, rewriting
// needs a recalled row that still exists. If neither holds, as when a name was typed but not
// picked, no line is written and the boxes are cleared all the same.
void frmSalesRet::qtyEntered() {
    const qint64 qty = txtQty->text().toLongLong();
    // An empty or zero quantity changes nothing, so the chosen drug stays in the boxes and the
    // user can type again.
    if (qty <= 0)
        return;
    const Money mrp = Money::fromString(txtMRP->text());
    // A quantity of 3 at 12.50 gives 37.50; a product that does not fit shows as zero.
    txtAmt->setText(returnAmountOf(qty, mrp).value_or(Money()).toString());
    const bool adding = entryMode_ == QLatin1String("Entry") && chosenStockCode_ > 0;
    const bool rewriting = entryMode_ == QLatin1String("EntryUpdate") && editRow_ >= 0 && editRow_ < Spr_SBill->rowCount();
    if (adding || rewriting) {
        // With two lines in the grid a new one goes to row 2 and gets Sno 3. The rows are not
        // compared, so a batch picked twice makes two lines.
        const int row = adding ? Spr_SBill->rowCount() : editRow_;
        // Only a new row is given its codes. A recalled row keeps the ones it has, as recallLine
        // does not set chosenItemCode_.
        if (adding) {
            Spr_SBill->insertEmptyRow(row);
            Spr_SBill->setText(row, ItemCode, QString::number(chosenItemCode_));
            Spr_SBill->setText(row, StockCode, QString::number(chosenStockCode_));
        }
        Spr_SBill->setText(row, Sno, QString::number(row + 1));
        Spr_SBill->setText(row, DrugName, txtItemName->text());
        Spr_SBill->setText(row, Batch, txtBatch->text());
        Spr_SBill->setText(row, Qty, QString::number(qty));
        Spr_SBill->setText(row, Mrp, txtMRP->text());
        Spr_SBill->setText(row, Amount, txtAmt->text());
        Spr_SBill->setText(row, Expiry, txtExpiry->text());
    }
    const bool entering = entryMode_ == QLatin1String("Entry");
    // Each line empties the patient too: it is looked up or typed after the last line.
    ClearItemText();
    // After a new line the cursor goes back to the name for the next drug, after a rewritten one
    // to the grid it was recalled from.
    if (entering) {
        txtItemName->setFocus();
    } else {
        lstDrugs->hide();
        Spr_SBill->setFocus();
    }
}

// Brings a grid row back into the entry boxes so that its quantity can be changed. The row stays
// in the grid until Enter in the quantity box rewrites it, so breaking off loses nothing. It works
// in New only, since a return recalled by Search is not rewritten.
void frmSalesRet::recallLine(int row) {
    if (formMode_ != QLatin1String("New") || row < 0 || row >= Spr_SBill->rowCount())
        return;
    editRow_ = row;
    txtItemName->setText(Spr_SBill->text(row, DrugName));
    lstDrugs->hide();
    txtBatch->setText(Spr_SBill->text(row, Batch));
    txtQty->setText(Spr_SBill->text(row, Qty));
    txtMRP->setText(Spr_SBill->text(row, Mrp));
    txtAmt->setText(Spr_SBill->text(row, Amount));
    txtExpiry->setText(Spr_SBill->text(row, Expiry));
    txtLocation->setText(Spr_SBill->text(row, Location));
    chosenStockCode_ = Spr_SBill->text(row, StockCode).toInt();
    entryMode_ = QStringLiteral("EntryUpdate");
    txtQty->setEnabled(true);
    txtQty->setFocus();
    // Selected, so that the first digit typed replaces the old quantity.
    txtQty->selectAll();
}

// Steers the keyboard path from the drug name to the list, the quantity and back to the name.
// Insert, PageUp and PageDown act wherever the focus is, the other keys only in the widget they
// are tested with. True means the key is used up; what is not handled here goes to the base form.
bool frmSalesRet::previewKey(QKeyEvent* event) {
    const int key = event->key();
    // Insert never reaches the grid: a line comes only from the entry boxes.
    if (key == Qt::Key_Insert || key == Qt::Key_PageUp) {
        // Enabled first, because Qt gives no focus to a disabled widget.
        txtItemName->setEnabled(true);
        txtItemName->setFocus();
        txtItemName->clear();
        txtQty->clear();
        return true;
    }
    if (key == Qt::Key_PageDown) {
        lstDrugs->hide();
        Spr_SBill->setEnabled(true);
        Spr_SBill->setFocus();
        return true;
    }
    const QWidget* focus = focusWidget();
    if (focus == txtItemName && (key == Qt::Key_Down || isEnter(key)) && lstDrugs->isEnabled()) {
        // Enter on an empty name, once there are lines, moves on to the grid; with a name typed,
        // or with no lines yet, it goes to the list. Down goes to the list in either case.
        if (isEnter(key) && txtItemName->text().trimmed().isEmpty() && Spr_SBill->rowCount() > 0) {
            lstDrugs->hide();
            Spr_SBill->setEnabled(true);
            Spr_SBill->setFocus();
        } else {
            lstDrugs->show();
            lstDrugs->setFocus();
        }
        return true;
    }
    if (focus == lstDrugs && isEnter(key)) {
        chooseDrug();
        return true;
    }
    if (focus == txtQty && isEnter(key)) {
        log(QStringLiteral("txtQty_KeyDown"), [&] { qtyEntered(); });
        return true;
    }
    if (focus == txtBillNo && (key == Qt::Key_Down || isEnter(key))) {
        lstBill->show();
        // The list is shown even when it is empty, but only one with rows takes the focus.
        if (lstBill->isEnabled())
            lstBill->setFocus();
        return true;
    }
    if (focus == lstBill && isEnter(key)) {
        log(QStringLiteral("lstBill_KeyDown"), [&] {
            if (const QTreeWidgetItem* row = lstBill->currentItem()) {
                // The number is read out first: DisplaySales sets txtBillNo, which in Search mode
                // refills lstBill and deletes this row.
                const qint32 number = row->text(1).toInt();
                ClearItem();
                ClearItemText();
                DisplaySales(number);
                lstBill->hide();
            }
        });
        return true;
    }
    return ui::Form::previewKey(event);
}

bool frmSalesRet::eventFilter(QObject* watched, QEvent* event) {
    // The item name box shows the whole list of its text when it takes the focus.
    if (event->type() == QEvent::FocusIn && watched == txtItemName) {
        // After a recall this replaces the stored amounts on show with those worked out from the
        // lines.
        fnCalcNet();
        lstDrugs->show();
        FetchDrugList(txtItemName->text());
    }
    if (event->type() == QEvent::FocusOut && watched == Txt_Pat_Name)
        Txt_Pat_Name_Validate(static_cast<QFocusEvent*>(event)->reason());
    return ui::Form::eventFilter(watched, event);
}

// Asks for the name when the user leaves the box empty. Qt has already moved the focus when the
// focus-out event arrives, so focusWidget is the widget that was clicked, and a button there, such
// as Save or Close, is let through; btnSave_Click makes its own check of the name.
void frmSalesRet::Txt_Pat_Name_Validate(Qt::FocusReason reason) {
    // Only the user's own move out of the box is checked (a key, or a click into another
    // box), not the form's moves, a window taking the focus or a command button.
    const bool clickedBox =
        reason == Qt::MouseFocusReason && !qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    const bool leaving = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || clickedBox;
    // A disabled box is passed over: fnEnableCtls closes the patient group outside New, and no
    // name could be typed then.
    if (!leaving || !Txt_Pat_Name->isEnabled() || !Txt_Pat_Name->text().trimmed().isEmpty())
        return;
    log(QStringLiteral("Txt_Pat_Name_Validate"), [&] {
        Messages::show(QStringLiteral("Enter patient name"), loginContext().MsgTitle, Messages::Icon::Information);
        Txt_Pat_Name->setFocus(Qt::OtherFocusReason);
    });
}

}  // namespace tervian::pharma
