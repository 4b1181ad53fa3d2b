/*
 * Lets the user find one active purchase of the login's company and hands back its number and
 * year. Typing a number, changing the date or picking a supplier runs fnLoad with that one
 * criterion, which refills the list from the database. A key filter moves the focus between the
 * criteria and the list, so the dialog can be worked without a mouse. Enter or a double click in
 * the list ends in pick, which stores the two keys and accepts the dialog.
 */
#include "programs/pharmacy/purchases/frmSearchPRet.h"

#include "kit/forms/LookupField.h"
#include "platform/db/Money.h"
#include "platform/ui/Layout.h"
#include "programs/pharmacy/documents/PickList.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "shared/masters/OnecolSearch.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervian::pharma {

using runtime::dbConn;
using runtime::loginContext;

namespace {

const QString DateFormat = QStringLiteral("dd/MM/yyyy");

// The order here is also the order of the SELECT list and of the texts given to addPickRow in
// fnLoad, so a column added or moved must change in all three. The year has width 0: it is carried
// in the row for pick, not meant to be read by the user.
constexpr PickColumn Columns[] = {{"Purchase no", 1100, false},  {"Invoice no.", 1500, false},
                                  {"Invoice date", 1300, false}, {"Supplier name", 3000, false},
                                  {"Trans type", 1000, false},   {"No of items", 1000, true},
                                  {"Net amount", 1500, true},    {"Yearcode", 0, false}};
// Index of "Yearcode" in Columns, counted from 0. pick reads the year back through it, so it must
// follow when a column is put in before it.
constexpr int YearColumn = 7;

const ui::LookupSpec SupplierLookup{
    QStringLiteral("txtSupplier"), QStringLiteral("cmdSupplier"), QString(),
    QStringLiteral("Phma_Supplier"), QStringLiteral("Suppliername"), QStringLiteral("Suppliercode"),
    QString(),
    QStringLiteral("Select the Supplier Name"), QStringLiteral("Click Here To Search Supplier Name"), QString(),
    50,
    QStringLiteral("SELECT Suppliercode, Suppliername FROM Phma_Supplier WHERE Suppliercode = ?"),
    masters::oneColumnLookup,
};

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// A NULL or unknown code gives an empty text, since toInt makes 0 of NULL and 0 falls to the
// default.
QString transTypeText(const QVariant& value) {
    switch (value.toInt()) {
    case 1:
        return QStringLiteral("Credit");
    case 2:
        return QStringLiteral("Cash");
    default:
        return {};
    }
}

QString basedOn(const char* criterion) {
    return QStringLiteral("Search result data is based on ") + QString::fromLatin1(criterion);
}

}  // namespace

frmSearchPRet::frmSearchPRet(QWidget* parent) : QDialog(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Search Return"));

    QGroupBox* frame = ui::groupBox(this, QStringLiteral("fraSearch"), QString());
    txtPurchaseno = new QLineEdit(frame);
    txtPurchaseno->setObjectName(QStringLiteral("txtPurchaseno"));
    txtPurchaseno->setToolTip(QStringLiteral("Enter the Purchase Number"));
    // Blanks are let through here and dropped again in fnLoad. An empty box passes too, so the
    // number can be cleared.
    txtPurchaseno->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), txtPurchaseno));
    txtPurchaseno->setMaxLength(12);
    supplier_ = new ui::LookupField(SupplierLookup, frame);
    txtSupplier = supplier_->nameBox();
    supplier_->setSearchAction([this] { searchSupplier(); });
    txtBillNo = new QLineEdit(frame);
    txtBillNo->setObjectName(QStringLiteral("txtBillNo"));
    txtBillNo->setToolTip(QStringLiteral("Enter the invoice Number"));
    txtBillNo->setMaxLength(50);
    dtpBilldate = new QDateEdit(QDate::currentDate(), frame);
    dtpBilldate->setObjectName(QStringLiteral("dtpBilldate"));
    dtpBilldate->setToolTip(QStringLiteral("Select the Invoive Date"));
    dtpBilldate->setDisplayFormat(DateFormat);
    dtpBilldate->setCalendarPopup(true);
    ui::FieldRows rows(*frame, 2);
    rows.add(QStringLiteral("Purchase No"), txtPurchaseno);
    rows.add(QStringLiteral("Supplier Name "), supplier_);
    rows.add(QStringLiteral("Invoice No"), txtBillNo);
    rows.add(QStringLiteral("Invoice Date"), dtpBilldate);

    lblPtype = new QLabel(QStringLiteral("Direct Purchase Details "), this);
    lblPtype->setObjectName(QStringLiteral("lblPtype"));
    lblIndex = new QLabel(QStringLiteral("-"), this);
    lblIndex->setObjectName(QStringLiteral("lblIndex"));
    lvwDetails = makePickList(this, Columns);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(lblPtype);
    layout->addWidget(lvwDetails, 1);
    layout->addWidget(lblIndex);
    resize(ui::twipsSize(11500, 6500, this));

    setTabOrder(txtPurchaseno, txtSupplier);
    setTabOrder(txtSupplier, txtBillNo);
    setTabOrder(txtBillNo, dtpBilldate);
    setTabOrder(dtpBilldate, lvwDetails);
    // eventFilter relies on this list: it casts what it watches to QWidget and treats whatever is
    // not lvwDetails as a criterion. A control added here takes part in the Page Down and Enter
    // handling.
    for (QWidget* control : {static_cast<QWidget*>(txtPurchaseno), static_cast<QWidget*>(txtSupplier),
                             static_cast<QWidget*>(txtBillNo), static_cast<QWidget*>(dtpBilldate),
                             static_cast<QWidget*>(lvwDetails)})
        control->installEventFilter(this);

    // Each criterion replaces the one before and lists again at once.
    connect(txtPurchaseno, &QLineEdit::textChanged, this, [this](const QString& text) {
        lblIndex->setText(basedOn("Purchase number"));
        fnLoad(text.trimmed().isEmpty() ? Criterion::None : Criterion::PurchaseNo);
    });
    connect(txtBillNo, &QLineEdit::textChanged, this, [this](const QString& text) {
        lblIndex->setText(basedOn("Invoice number"));
        fnLoad(text.trimmed().isEmpty() ? Criterion::None : Criterion::InvoiceNo);
    });
    connect(dtpBilldate, &QDateEdit::dateChanged, this, [this] { dateChosen(); });
    connect(lvwDetails, &QTreeWidget::itemDoubleClicked, this, [this] { pick(); });

    txtPurchaseno->setFocus();
}

// Refills the list for one criterion, reading its value from the control itself. With None no
// condition is added, so clearing a number box lists the latest purchases of the company instead
// of nothing.
void frmSearchPRet::fnLoad(Criterion criterion) {
    runtime::Handle(FormName, QStringLiteral("fnLoad"), runtime::OnFailure::LogOnly, [&] {
        lvwDetails->clear();
        const db::Database& db = dbConn();
        db::Condition condition;
        switch (criterion) {
        case Criterion::PurchaseNo: {
            // Its digits, blanks inside skipped: "1 2" is purchase 12.
            const QString digits = txtPurchaseno->text().remove(QLatin1Char(' '));
            // toLongLong because the box takes 12 characters: 999999999999 would not fit 32 bits,
            // where toInt gives 0.
            condition = {QStringLiteral("p.Purchaseno = ?"), {digits.toLongLong()}};
            break;
        }
        case Criterion::InvoiceNo:
            condition = db.dialect().startsWith(QStringLiteral("p.Invoiceno"), txtBillNo->text());
            break;
        case Criterion::InvoiceDate:
            condition = {QStringLiteral("p.Invoicedt = ?"), {dtpBilldate->date()}};
            break;
        case Criterion::Supplier:
            condition = {QStringLiteral("p.Suppliercode = ?"), {supplier_->code()}};
            break;
        case Criterion::None:
            break;
        }
        // The login's company's purchases: a return is made within it, of any year.
        QString sql = QStringLiteral("SELECT p.Purchaseno, p.Invoiceno, p.Invoicedt, s.Suppliername, p.Transtype, "
                                     "p.Noofitems, p.Netamount, p.Yearcode FROM Phtr_PurchaseMaster p INNER JOIN "
                                     "Phma_Supplier s ON s.Suppliercode = p.Suppliercode WHERE p.Activeflag = 1 AND "
                                     "p.Companycode = ?");
        if (!condition.sql.isEmpty())
            sql += QStringLiteral(" AND ") + condition.sql;
        // Latest year first, then highest number, so when ListLimit cuts the result it is the
        // oldest purchases that drop out.
        sql += QStringLiteral(" ORDER BY p.Yearcode DESC, p.Purchaseno DESC") + db.dialect().limit(ListLimit);
        // The values bind by position: the company's placeholder comes first in the text, the
        // criterion's after it.
        QSqlQuery rows = dbConn().read(sql, QVariantList{loginContext().CompanyCode} + condition.values);
        while (rows.next()) {
            const QDate invoiceDate = rows.value(2).toDate();
            addPickRow(*lvwDetails, Columns,
                       {rows.value(0).toString(), runtime::textOf(rows.value(1)),
                        invoiceDate.isValid() ? invoiceDate.toString(DateFormat) : QString(),
                        runtime::textOf(rows.value(3)), transTypeText(rows.value(4)),
                        rows.value(5).isNull() ? QString() : rows.value(5).toString(),
                        rows.value(6).isNull() ? QString() : db::Money::fromVariant(rows.value(6)).toString(),
                        rows.value(7).toString()});
        }
        selectFirstRow(*lvwDetails);
    });
}

// The label changes only when the date found something; otherwise it keeps its earlier text beside
// the empty list.
void frmSearchPRet::dateChosen() {
    fnLoad(Criterion::InvoiceDate);
    if (lvwDetails->topLevelItemCount() > 0)
        lblIndex->setText(basedOn("Invoice date"));
}

// A search that picks nothing leaves the rows and the label as they were.
void frmSearchPRet::searchSupplier() {
    if (supplier_->runSearch() == ui::LookupField::Outcome::Picked) {
        lblIndex->setText(basedOn("Supplier"));
        fnLoad(Criterion::Supplier);
        // Holds the focus only if the supplier has no purchases; with rows, the call below moves
        // it on to the list. Passing through here also makes the invoice number the box that Page
        // Up returns to.
        txtBillNo->setFocus();
    }
    focusListIfFilled();
}

bool frmSearchPRet::focusListIfFilled() {
    if (lvwDetails->topLevelItemCount() == 0)
        return false;
    // A disabled widget cannot take the focus, so it is enabled first.
    lvwDetails->setEnabled(true);
    lvwDetails->setFocus();
    return true;
}

// Without a row both keys become 0 and the dialog is still accepted, so a caller has to look at
// the number and not only at the dialog's result.
void frmSearchPRet::pick() {
    const QTreeWidgetItem* row = pickedRow(*lvwDetails);
    purchaseNo_ = row ? row->text(0).toInt() : 0;
    yearCode_ = row ? static_cast<qint16>(row->text(YearColumn).toInt()) : 0;
    accept();
}

bool frmSearchPRet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The list itself is left out, so that Page Up there leads back to the criterion last
        // used.
        if (watched != lvwDetails)
            lastCriterion_ = static_cast<QWidget*>(watched);
        return false;
    }
    // dateChanged fires only on a change, so a press on the date box lists for the date it already
    // shows. On opening that is today, which could not be searched by choosing it again.
    if (event->type() == QEvent::MouseButtonPress && watched == dtpBilldate) {
        dateChosen();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == lvwDetails) {
        if (isEnter(key)) {
            pick();
            return true;
        }
        // Until a criterion has had the focus there is nowhere to return to, and the key goes to
        // the list as usual.
        if (key == Qt::Key_PageUp && lastCriterion_) {
            lastCriterion_->setEnabled(true);
            lastCriterion_->setFocus();
            return true;
        }
        return false;
    }
    // Down leaves only the purchase number; in the date box it must keep stepping the date. Unlike
    // Enter, these keys enter the list even when it is empty.
    if (key == Qt::Key_PageDown || (watched == txtPurchaseno && key == Qt::Key_Down)) {
        lvwDetails->setEnabled(true);
        lvwDetails->setFocus();
        return true;
    }
    if (watched == txtSupplier && (isEnter(key) || key == Qt::Key_F2)) {
        runtime::Handle(FormName, QStringLiteral("txtSupplier_KeyDown"), runtime::OnFailure::LogOnly,
                        [&] { searchSupplier(); });
        // Consumed whatever the search gave, so Enter does not also reach the box or the dialog.
        return true;
    }
    if (!isEnter(key))
        return false;
    if (watched == dtpBilldate) {
        lblIndex->setText(basedOn("Invoice date"));
        dateChosen();
        if (focusListIfFilled())
            lblIndex->setText(basedOn("Invoice date"));
        return true;
    }
    // Enter in the purchase or invoice number goes to the rows found, or to the next control when
    // there are none.
    if (!focusListIfFilled())
        focusNextChild();
    return true;
}

}  // namespace tervian::pharma
