/*
 * Loads the laboratory's options into two process-wide objects, the runtime's login context and
 * LabContext, and holds the helpers its forms share for insert lists, single-value reads, grids,
 * amounts and day counters. Open_Connection must come first, because the loaders and the readers
 * all go through the one connection it sets up. The loaders may run again later, so they replace
 * what they find rather than add to it. Statement text and compared values travel apart
 * throughout: SQL is written in code and user input is bound to placeholders.
 */
#include "shared/lab/LabRoutines.h"

#include "platform/db/Dialect.h"
#include "platform/db/Money.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/TextNumbers.h"
#include "runtime/Conversions.h"
#include "runtime/Dates.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/StartUp.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <cmath>

namespace tervian::lab {

using runtime::AppError;
using runtime::dbConn;
using runtime::loginContext;
using ui::Messages;

// The object is made on the first call and lives until the process ends, so every caller changes
// the same one.
LabContext& labContext() {
    static LabContext context;
    return context;
}

// Assigns fresh values into the same object, so a reference taken earlier stays valid but sees the
// initial state.
void resetLabContext() { labContext() = LabContext(); }

void Open_Connection() {
    runtime::LoginContext& ctx = loginContext();
    runtime::Open_Database();
    // The year's message, if any, still carries the title the program had before.
    runtime::Get_CurrentYear();
    ctx.MsgTitle = QStringLiteral("Laboratory");
    labContext().CreatedByText = QStringLiteral("3");
    Load_LabProperties();
    runtime::Set_ReportsFolderAndDates();
    Load_ReportProperties();
}

void Load_LabProperties() {
    runtime::LoginContext& ctx = loginContext();
    LabContext& lab = labContext();
    // Charges typed for the doctor in hand do not survive a reload; inUse() then falls back to the
    // defaults read below.
    lab.DoctorCharges.clearCurrent();
    // The names are matched in C++ and not in the WHERE clause, so case counts whatever the
    // database's collation. There is no ordering: if an option has two rows, the one read last
    // wins.
    QSqlQuery query =
        dbConn().read(QStringLiteral("SELECT Propertyname, Propertyvalue, typeofproperty FROM lab_property"));
    while (query.next()) {
        const QString name = query.value(0).toString();
        const QString value = query.value(1).toString();
        const QString type = query.value(2).toString();
        if (type == QLatin1String("General")) {
            if (name == QLatin1String("FocusIn"))
                ctx.FocusIn = value;
            // "No" turns the discount off (a reload after the settings form); any other
            // value, an empty one too, leaves the switch as it was (off at start).
            else if (name == QLatin1String("Discount") && value == QLatin1String("Yes"))
                ctx.DiscountAllowed = true;
            else if (name == QLatin1String("Discount") && value == QLatin1String("No"))
                ctx.DiscountAllowed = false;
        } else if (type == QLatin1String("Doctor")) {
            // Only an option that has a row is written, so on a reload a missing row leaves the
            // earlier default standing.
            ICCharges& defaults = lab.DoctorCharges.Defaults;
            if (name == QLatin1String("Normal_Test"))
                defaults.Normal = value;
            else if (name == QLatin1String("special_test"))
                defaults.Special = value;
            else if (name == QLatin1String("scan_test"))
                defaults.Scan = value;
            else if (name == QLatin1String("X_Ray_Test"))
                defaults.Xray = value;
        }
    }
}

void Load_ReportProperties() {
    LabContext& lab = labContext();
    QSqlQuery query = dbConn().read(
        QStringLiteral("SELECT Propertyname, Propertyvalue FROM lab_property WHERE typeofproperty = ? "
                       "AND Propertyname IN (?, ?, ?)"),
        {QStringLiteral("Report"), QStringLiteral("chkcmpreqd"), QStringLiteral("txtreportFooter"),
         QStringLiteral("txtCheckingList")});
    QStringList checking;
    while (query.next()) {
        const QString name = query.value(0).toString();
        if (name == QLatin1String("txtreportFooter"))
            lab.ReportFooterText = query.value(1).toString();
        else if (name == QLatin1String("txtCheckingList"))
            checking << query.value(1).toString();
    }
    // The result control expects one empty entry after the values.
    if (!checking.isEmpty())
        checking << QString();
    // Assigned even when no row was found, which empties the list of an earlier load; the footer
    // changes only when its row exists.
    lab.CheckingList = checking;
}

void Set_AdminRights(qint16) {
    const bool admin = loginContext().UserCode == 1;
    // The user code alone decides; the login name plays no part.
    labContext().AdminRightFlags.fill(admin);
}

// Keeps text and values in step: each "?" added to the text goes with exactly one bound value, in
// the same order, while "O" adds text alone. "N" with 12 as the first and "O" with 1 as the last
// give "(?,1)" and one value.
void Add_SqlValue(SqlValues& list, const QString& kind, QString& value, bool first, bool last) {
    QString piece;
    if (kind == QLatin1String("T")) {
        // Trimming only serves the blank test; a text that is not blank is bound with its spaces.
        if (value.trimmed().isEmpty())
            value = QStringLiteral(" ");
        piece = QStringLiteral("?");
        list.values << value;
    } else if (kind == QLatin1String("N")) {
        if (value.trimmed().isEmpty())
            value = QStringLiteral("0");
        piece = QStringLiteral("?");
        // Whole numbers bind as integers, others as their decimal text (exact, as money).
        const QString number = ui::leadingNumberText(value);
        // A number text of 12 binds as the integer 12. One of 12.50 fails the conversion and is
        // bound as text, so it never passes through a double.
        bool whole = false;
        const qint64 integer = number.toLongLong(&whole);
        if (number.isEmpty())
            list.values << 0;
        else if (whole)
            list.values << integer;
        else
            list.values << number;
    } else if (kind == QLatin1String("D")) {
        piece = QStringLiteral("?");
        const QDate date = runtime::parseDateText(value.trimmed());
        // The empty value carries the date type, so the driver binds a NULL of that type. The
        // caller's text stays as it was, unlike with "T" and "N".
        list.values << (date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>()));
    } else if (kind == QLatin1String("O")) {
        // Statement text: only expressions written in code, never a typed value.
        if (!db::Dialect::isSingleClause(value) || value.contains(QLatin1Char('\'')) || value.contains(QLatin1Char('?')))
            // A fault of the program.
            throw AppError(AppError::InvalidCall, QStringLiteral("An expression of an insert must come from code."));
        // A question mark in an expression would claim a bound value and shift all those after it,
        // one reason why it is refused above.
        piece = value;
    } else {
        // Leaves before the brackets are written, so the calls marked first and last must carry a
        // known kind.
        return;
    }
    if (first)
        list.text += QLatin1Char('(');
    else
        list.text += QLatin1Char(',');
    list.text += piece;
    if (last)
        list.text += QLatin1Char(')');
}

namespace {

// Guards the readers that take whole statements: the text must begin with SELECT, in any case, and
// be a single clause, or the call throws before the database is reached.
void requireSelect(const QString& sql) {
    const QString statement = sql.trimmed();
    if (!statement.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) || !db::Dialect::isSingleClause(statement))
        // A fault of the program.
        throw AppError(AppError::InvalidCall, QStringLiteral("Only one select statement is read."));
}

}  // namespace

// A column that really holds -1 or 0 looks the same as no row or Null, so a caller who must tell
// them apart needs another query.
qint32 Get_ScalarValue(const QString& sql, const QVariantList& values) {
    requireSelect(sql);
    QSqlQuery query = dbConn().read(sql.trimmed(), values);
    if (!query.next())
        return -1;
    const QVariant value = query.value(0);
    if (value.isNull())
        return 0;
    return runtime::toWholeNumber<qint32>(value);
}

// The alignment comes second because the runtime's call sets up the columns and their header
// items; a column without an item is skipped.
void Set_GridHeader(const QString& captions, const QString& widths, QTableWidget& grid) {
    runtime::Set_GridHeader(captions, widths, grid);
    for (int column = 0; column < grid.columnCount(); ++column)
        if (QTableWidgetItem* header = grid.horizontalHeaderItem(column))
            header->setTextAlignment(Qt::AlignLeft | Qt::AlignBottom);
}

// Qt makes the first item added to an empty combo the current one, so the selection is taken away
// after the filling.
void Fill_Combo(const QString& sql, QComboBox& combo, const QVariantList& values) {
    runtime::Fill_Combo(sql, combo, values);
    combo.setCurrentIndex(-1);
}

void Center_Form(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The screen's own origin is added so that a window on a second monitor stays there. On a
    // screen 1920 wide starting at 0, a frame 1000 wide lands at 460.
    const QRect area = screen->geometry();
    const QSize size = window.frameGeometry().size();
    window.move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

// Works on the text and uses the double only to test the value, so the decimals come back exactly
// as given. 1234567.5 splits into 1234567 and .5; 567 is taken first, then 34 and 12 go in front,
// giving 12,34,567.5.
QString Format_Amount(const QVariant& amount) {
    const QString text = amount.toString();
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        Messages::show(QStringLiteral("Errno: 13  Desc:Type mismatch"), {}, Messages::Icon::Information);
        return {};
    }
    const double rounded = std::nearbyint(value);  // halves to even, the default rounding mode
    // The length is that of the rounded value, with a minus sign counted. 999999999.5 rounds to
    // ten figures and so comes back ungrouped.
    if (QString::number(qint64(rounded)).size() > 9)
        return text;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    const QString rest = point < 0 ? QString() : text.mid(point);
    const qsizetype n = whole.size();
    if (n <= 3)
        return text;
    // The last three figures, then groups of two in front of them.
    QString grouped = whole.right(3);
    qsizetype end = n - 3;
    while (end > 0) {
        const qsizetype start = std::max<qsizetype>(0, end - 2);
        grouped.prepend(whole.mid(start, end - start) + QLatin1Char(','));
        end = start;
    }
    return grouped + rest;
}

void Open_MasterByType(const QString& kind) {
    QString form;
    if (kind == QLatin1String("DEPATMENT"))
        form = QStringLiteral("frmTestDept");
    else if (kind == QLatin1String("SAMPLE"))
        form = QStringLiteral("frmSample");
    else
        return;
    // The pointer owns the form until a parent takes it over, so a dialog is destroyed when this
    // routine returns.
    std::unique_ptr<QWidget> master(ui::FormRegistry::create(form));
    if (!master)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(master.get())) {
        ui::Modal::exec(*dialog);
        return;
    }
    // A master built as a plain window is shown modally inside a dialog of its own.
    QDialog frame;
    frame.setObjectName(form + QStringLiteral("Dialog"));
    frame.setWindowTitle(master->windowTitle());
    // The frame becomes the parent and deletes the form with itself, so the pointer must let go or
    // the form would be deleted twice. Changing the parent hides a widget, hence the show().
    master->setParent(&frame);
    master.release()->show();
    ui::Modal::exec(frame);
}

// The launcher's text may carry a time, so only its first ten characters are parsed: "05/03/2026
// 00:00:00" gives 5 March 2026. The result is invalid when neither text holds a date.
QDate countingDate() {
    const QDate signedIn = runtime::parseDateText(loginContext().LoginDate.trimmed());
    if (signedIn.isValid())
        return signedIn;
    // The command-line path has no sign-in: the launcher's working date counts.
    return runtime::parseDateText(loginContext().ShiftDate.trimmed().left(10));
}

namespace {

// Without a main window, or without a label of that object name, the count is dropped quietly.
void setCounter(const char* name, const QString& caption, const QVariant& count) {
    QWidget* window = loginContext().MainWindow;
    if (!window)
        return;
    if (auto* label = window->findChild<QLabel*>(QString::fromLatin1(name)))
        label->setText(caption + QString::number(count.toLongLong()));
}

}  // namespace

void Show_DayCounts() {
    const QString registered = QStringLiteral("Test Registered : ");
    const QString pending = QStringLiteral("Result Pending : ");
    const QString completed = QStringLiteral("Result Completed : ");
    // Zeros go in first, so a missing date or a failing query cannot leave an earlier day's
    // figures on show.
    setCounter("lblRegCount", registered, 0);
    setCounter("lblFollowupCount", pending, 0);
    setCounter("lblAdmissioncount", completed, 0);
    const QDate day = countingDate();
    if (!day.isValid())
        return;  // no working date matches no day
    db::Database& db = dbConn();
    setCounter("lblRegCount", registered,
               db.readValue(QStringLiteral("SELECT COUNT(*) FROM LABInvoice WHERE InvoiceDate = ?"), {day}));
    // Counts invoice lines by their own creation date, not by the invoice's date, so these two
    // figures need not add up to the first one.
    const QString tests = QStringLiteral("SELECT COUNT(*) FROM labInvoiceDtl WHERE createdate = ? AND IsResultEntered = ?");
    setCounter("lblFollowupCount", pending, db.readValue(tests, {day, 0}));
    setCounter("lblAdmissioncount", completed, db.readValue(tests, {day, 1}));
}

// The codes 38 and 40 are taken the same way as Qt's arrow keys.
void Grid_KeyHelper(int keyCode, QTableWidget& grid) {
    if (keyCode != Qt::Key_Up && keyCode != Qt::Key_Down && keyCode != 38 && keyCode != 40)
        return;
    // The current column is -1 while no cell is current, so it is raised to 0. An empty grid still
    // receives the focus.
    if (grid.rowCount() > 0)
        grid.setCurrentCell(0, std::max(0, grid.currentColumn()));
    grid.setFocus(Qt::TabFocusReason);
}

// The subquery names its own table f, so the alias passed in must not be f, or the comparison of
// the stay would look at the bill itself. The COALESCE on the patient type keeps a NULL from
// making the whole condition unknown, which would drop the invoice from the lists.
QString owedInvoiceSql(const QString& alias) {
    return QStringLiteral("%1 > 0 AND NOT (COALESCE(%2.Patienttype, '') = 'IP' AND EXISTS (SELECT 1 FROM IP_FinalBill "
                          "f WHERE f.IPno = %2.Ipno AND f.Activeflag = 1))")
        .arg(db::MoneySql::paise(QStringLiteral("COALESCE(%1.BillDue, 0)").arg(alias)), alias);
}

}  // namespace tervian::lab
