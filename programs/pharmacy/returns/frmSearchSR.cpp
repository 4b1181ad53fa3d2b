/*
 * Looks up sales bills and hands the chosen one back through billNo() and yearCode(). A change in
 * a filter box runs fnLoad, which empties the list and fills it again from one query, using just
 * the box that changed. The caller text given to the constructor decides which bills qualify and
 * how their due is worked out. The event filter moves the focus between the boxes and the list;
 * Enter or a double click on the list leads to pick(), which stores the result and closes the
 * dialog.
 */
#include "programs/pharmacy/returns/frmSearchSR.h"

#include "platform/db/Money.h"
#include "platform/ui/TypedLookup.h"
#include "platform/ui/Layout.h"
#include "programs/pharmacy/documents/PickList.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervian::pharma {

using runtime::dbConn;
using runtime::loginContext;

namespace {

// The order is shared by three places: the select list and the row built in fnLoad fill the
// columns by position, and pick() reads 0 and 6 back. Yearcode has width 0: it is there to carry
// the year to pick(), so it must stay at index 6.
constexpr PickColumn Columns[] = {{"Bill No.", 1000, false},   {"Bill date", 1570, false},
                                  {"Patient name", 3000, false}, {"Bill type", 965, false},
                                  {"Bill Amount", 1700, true},  {"Due Amount", 1700, true},
                                  {"Yearcode", 0, false}};

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Null gives an empty cell. A value that is no date by itself is read as ISO text from its first
// 19 characters, the length of "2024-05-03T14:20:00", so that a fraction behind the seconds is cut
// off. Text that still gives no date is shown as it stands.
QString dateText(const QVariant& value) {
    if (value.isNull())
        return {};
    QDateTime at = value.toDateTime();
    if (!at.isValid())
        at = QDateTime::fromString(value.toString().left(19), Qt::ISODate);
    return at.isValid() ? at.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : value.toString();
}

// Keeps a missing net amount blank instead of showing it as zero. The due needs no such step,
// because the query turns its nulls into 0.
QString amountText(const QVariant& value) {
    return value.isNull() ? QString() : db::Money::fromVariant(value).toString();
}

}  // namespace

frmSearchSR::frmSearchSR(QString caller, QWidget* parent) : QDialog(parent), caller_(std::move(caller)) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Search Return"));

    QGroupBox* frame = ui::groupBox(this, QStringLiteral("Fra_SR_Search"), QString());
    txtBillNo = new QLineEdit(frame);
    txtBillNo->setObjectName(QStringLiteral("txtBillNo"));
    txtBillNo->setToolTip(QStringLiteral("Enter the Bill Number"));
    txtBillNo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), txtBillNo));
    // Nine digits give at most 999999999, which fits the 32 bits of billNo_.
    txtBillNo->setMaxLength(9);
    dtpBilldate = new QDateEdit(QDate::currentDate(), frame);
    dtpBilldate->setObjectName(QStringLiteral("dtpBilldate"));
    dtpBilldate->setToolTip(QStringLiteral("Select the Bill Date"));
    dtpBilldate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpBilldate->setCalendarPopup(true);
    txtPatientName = new QLineEdit(frame);
    txtPatientName->setObjectName(QStringLiteral("txtPatientName"));
    txtPatientName->setToolTip(QStringLiteral("Enter the Patient Name"));
    txtPatientName->setMaxLength(100);
    ui::FieldRows rows(*frame, 3);
    rows.add(QStringLiteral("Bill No"), txtBillNo);
    rows.add(QStringLiteral("Bill Date "), dtpBilldate);
    rows.add(QStringLiteral("Patient Name"), txtPatientName);

    lvwDetails = makePickList(this, Columns);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(lvwDetails, 1);
    resize(ui::twipsSize(11000, 6000, this));

    setTabOrder(txtBillNo, dtpBilldate);
    setTabOrder(dtpBilldate, txtPatientName);
    setTabOrder(txtPatientName, lvwDetails);
    for (QWidget* control : {static_cast<QWidget*>(txtBillNo), static_cast<QWidget*>(dtpBilldate),
                             static_cast<QWidget*>(txtPatientName), static_cast<QWidget*>(lvwDetails)})
        control->installEventFilter(this);

    // Each filter replaces the one before and lists again at once.
    connect(txtBillNo, &QLineEdit::textChanged, this, [this] { fnLoad(Filter::BillNo); });
    connect(txtPatientName, &QLineEdit::textChanged, this, [this] { fnLoad(Filter::PatientName); });
    connect(dtpBilldate, &QDateEdit::dateChanged, this, [this] { fnLoad(Filter::BillDate); });
    connect(lvwDetails, &QTreeWidget::itemDoubleClicked, this, [this] { pick(); });

    // Set before the list can have the focus, because PageUp there uses this pointer without a
    // null check.
    lastFilter_ = txtBillNo;
    // Going from empty to one blank fires textChanged, which loads the first list; this must
    // therefore stay below the connects. fnLoad trims the blank away and so applies no number
    // filter.
    txtBillNo->setText(QStringLiteral(" "));
    if (ui::startFromTyped(txtBillNo, txtPatientName) && !txtPatientName->text().isEmpty())
        lastFilter_ = txtPatientName;
    txtBillNo->setFocus();
}

// Runs on each keystroke in the text boxes. The list is cleared before anything can fail, so a
// failed query leaves it empty and not filled with rows of the previous filter.
void frmSearchSR::fnLoad(Filter filter) {
    runtime::Handle(FormName, QStringLiteral("fnLoad"), runtime::OnFailure::LogOnly, [&] {
        lvwDetails->clear();
        // A caller text that is neither of the two known ones leaves the list empty and the title
        // as it was.
        const bool receipt = caller_ == ReceiptCaller;
        if (!receipt && caller_ != SalesReturnCaller)
            return;
        setWindowTitle(receipt ? QStringLiteral("Receipt") : QStringLiteral("Sales Return"));
        const db::Database& db = dbConn();
        db::Condition condition;
        // The number is a starting point, not an exact match: 120 lists 120, 121 and so on, in
        // each year. As rows come by year and then rising number up to the limit, typing a number
        // is how later bills are reached. The date filter runs from midnight to before the next
        // midnight, so a bill of 23:59 on that day still counts. An empty text box adds no
        // condition.
        if (filter == Filter::BillNo && !txtBillNo->text().trimmed().isEmpty())
            condition = {QStringLiteral("s.SalesCode >= ?"), {txtBillNo->text().trimmed().toLongLong()}};
        else if (filter == Filter::PatientName && !txtPatientName->text().trimmed().isEmpty())
            condition = db.dialect().startsWith(QStringLiteral("s.Patientname"), txtPatientName->text());
        else if (filter == Filter::BillDate)
            condition = {QStringLiteral("s.Billdate >= ? AND s.Billdate < ?"),
                         {QDateTime(dtpBilldate->date(), QTime(0, 0)),
                          QDateTime(dtpBilldate->date().addDays(1), QTime(0, 0))}};
        // Matched on number, year and company, because bill numbers repeat between years. Without
        // the COALESCE a bill with no returns would get a null due and drop out of the receipt
        // list.
        const QString returned = QStringLiteral(
            "COALESCE((SELECT SUM(r.Returnvalue) FROM Phtr_SalesReturnMaster r WHERE r.Salescode = s.SalesCode AND "
            "r.SalesRefYearCode = s.Yearcode AND r.Companycode = s.Companycode), 0)");
        // For a receipt, a due of 100.00 with 30.00 received and 50.00 returned shows 20.00. For a
        // sales return the stored due is shown without these deductions.
        QString sql = QStringLiteral("SELECT s.SalesCode, s.Billdate, s.Patientname, s.SalesType, s.NetAmt, %1, "
                                     "s.Yearcode FROM Phtr_Sales s WHERE s.Active = 1 AND s.Companycode = ?")
                          .arg(receipt ? QStringLiteral("COALESCE(s.DueAmt, 0) - COALESCE(s.DueReceived, 0) - ") + returned
                                       : QStringLiteral("COALESCE(s.DueAmt, 0)"));
        if (receipt)
            sql += QStringLiteral(" AND ") +
                   db::MoneySql::paise(QStringLiteral("COALESCE(s.DueAmt, 0) - COALESCE(s.DueReceived, 0) - ") + returned) +
                   QStringLiteral(" > 0 AND NOT (s.Patienttype = 'IP' AND EXISTS (SELECT 1 FROM IP_FinalBill f WHERE "
                                  "f.IPno = s.IPno AND f.Activeflag = 1))");
        if (!condition.sql.isEmpty())
            sql += QStringLiteral(" AND ") + condition.sql;
        // The login's company's bills: the year and number name a bill within it.
        sql += QStringLiteral(" ORDER BY s.Yearcode DESC, s.SalesCode") + db.dialect().limit(ListLimit);
        // Values bind by position: the company's placeholder stands in the base query and the
        // filter's come after it, so the lists must be joined in this order.
        QSqlQuery rows = dbConn().read(sql, QVariantList{loginContext().CompanyCode} + condition.values);
        while (rows.next())
            addPickRow(*lvwDetails, Columns,
                       {rows.value(0).toString(), dateText(rows.value(1)), runtime::textOf(rows.value(2)),
                        runtime::textOf(rows.value(3)), amountText(rows.value(4)),
                        db::Money::fromVariant(rows.value(5)).toString(), QString::number(rows.value(6).toInt())});
        selectFirstRow(*lvwDetails);
    });
}

// Accepts even without a row, so picked() alone does not tell that there is a bill; a bill number
// of 0 does. The fields are set before accept(), as the caller may read them as soon as the dialog
// ends.
void frmSearchSR::pick() {
    const QTreeWidgetItem* row = pickedRow(*lvwDetails);
    billNo_ = row ? row->text(0).toInt() : 0;
    yearCode_ = row ? static_cast<qint16>(row->text(6).toInt()) : 0;
    picked_ = true;
    accept();
}

bool frmSearchSR::eventFilter(QObject* watched, QEvent* event) {
    // Remembers the box to which PageUp returns from the list. The list itself is not recorded,
    // and returning false lets the widget handle its focus as usual.
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtBillNo || watched == dtpBilldate || watched == txtPatientName)
            lastFilter_ = static_cast<QWidget*>(watched);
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
        if (key == Qt::Key_PageUp) {
            lastFilter_->setFocus();
            return true;
        }
        return false;
    }
    // Down leads to the list just from the bill number box; in the date box it keeps its own use
    // of stepping the date.
    if (key == Qt::Key_PageDown || (watched == txtBillNo && key == Qt::Key_Down)) {
        lvwDetails->setEnabled(true);
        lvwDetails->setFocus();
        return true;
    }
    if (isEnter(key)) {
        // dateChanged does not fire when the date stays the same, so Enter is what filters by the
        // date already shown, such as today's on opening.
        if (watched == dtpBilldate)
            fnLoad(Filter::BillDate);
        focusNextChild();
        return true;
    }
    return false;
}

}  // namespace tervian::pharma
