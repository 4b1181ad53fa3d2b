/*
 * Lists the patients due on one day and sends an SMS to the rows the user ticks. A shared base
 * window builds its filter, list and buttons from a Design, and two derived windows supply that
 * Design and the SQL statement. Process reads the statement's rows into the list; sending then
 * works from the list's cell texts without asking the database again. The column numbers in a
 * Design must therefore agree with its headers and with the order of the statement's selected
 * columns.
 */
#include "shared/printing/frmSmsReminder.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Dates.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/printing/PatientCommunication.h"
#include "shared/printing/SmsSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tervian::printing {

using runtime::Handle;
using runtime::OnFailure;
using ui::Messages;

namespace {

// A date as the database gives it (a date, a date and time, or their ISO text) in the
// forms' text form.
QString dateCell(const QVariant& value) {
    if (value.isNull())
        return {};
    QDate date;
    // A value that is no date type is read as text, of which the first ten characters are the ISO
    // date: "2024-03-05 10:30:00" is cut to "2024-03-05" before it is parsed.
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        date = value.toDate();
    else
        date = QDate::fromString(value.toString().left(10), Qt::ISODate);
    // Text that does not parse as an ISO date is shown as it came, so the cell does not hide an
    // odd value behind a blank.
    return date.isValid() ? runtime::dateText(date) : value.toString();
}

// The stretch of 1 gives each panel an equal share of the bar's width. The bar is the label's
// parent and deletes it.
QLabel* statusPanel(QStatusBar* bar, const char* text) {
    auto* panel = new QLabel(QLatin1String(text), bar);
    bar->addWidget(panel, 1);
    return panel;
}

}  // namespace

// design_ is declared before doctor_ in the class and so is initialised first; doctor_ reads
// design_.formName. The parameter has been moved from by then, so the body too reads design_ and
// not design.
SmsReminderForm::SmsReminderForm(Design design, QWidget* parent)
    : ui::Form(parent),
      design_(std::move(design)),
      doctor_(design_.formName, QStringLiteral("Gen_Doctor"), QStringLiteral("Doctorcode"),
              QStringLiteral("Doctorname")) {
    setObjectName(design_.formName);
    setWindowTitle(design_.caption);
    setConfirmClose(false);
    QFont formFont(QStringLiteral("Verdana"));
    formFont.setPointSizeF(8.25);
    setFont(formFont);

    auto* filter = new QFrame(this);
    ui::FieldRows rows(*filter, 2);
    rows.add(QStringLiteral("Doctor Name"), doctor_.build(filter, {{}, {}, {}, QStringLiteral("Clear ID & Name")}), 2);
    // The day starts as today, so F5 straight after opening lists today's patients.
    dtpAppdate = new QDateEdit(QDate::currentDate(), filter);
    dtpAppdate->setObjectName(QStringLiteral("dtpAppdate"));
    dtpAppdate->setDisplayFormat(runtime::datePattern());
    dtpAppdate->setCalendarPopup(true);
    rows.add(design_.dateLabel, dtpAppdate);
    rows.newRow();
    // The two controls that later handlers read or write are kept as members; the buttons are
    // needed just here, for their connections and the layout.
    const SmsListControls controls = smsListControls(*this, *filter, rows);
    chkCheckAll = controls.chkCheckAll;
    lblSMSCount = controls.lblSMSCount;

    lvwFormMaster = new QTreeWidget(this);
    lvwFormMaster->setObjectName(QStringLiteral("lvwFormMaster"));
    lvwFormMaster->setRootIsDecorated(false);
    // "Sl." takes column 0, so the header at index i of the design stands in list column i + 1.
    // The column numbers in a Design count this way.
    lvwFormMaster->setHeaderLabels(QStringList{QStringLiteral("Sl.")} + design_.headers);

    connect(controls.btnProcess, &QPushButton::clicked, this, &SmsReminderForm::btnProcess_Click);
    connect(controls.cmdSendSMS, &QPushButton::clicked, this, &SmsReminderForm::cmdSendSMS_Click);
    connect(controls.btnExit, &QPushButton::clicked, this, &SmsReminderForm::btnExit_Click);
    // The clicked signal comes from the user's click and not from setChecked, so code that sets
    // the box does not tick or clear the rows.
    connect(chkCheckAll, &QCheckBox::clicked, this, &SmsReminderForm::chkCheckAll_Click);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    for (const char* panel : {"F1 - Help", "F2 - Search", "F4 - Exit", "F5 - Process", "F8 - Send SMS"})
        statusPanel(status, panel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter);
    layout->addWidget(lvwFormMaster, 1);
    layout->addWidget(controls.buttons);
    layout->addWidget(status);
    resize(ui::twipsSize(14000, 8000, this));
}

// True means the key is used up here. With a modifier held, as in Shift+F5, the switch is passed
// over and the key goes to the doctor code box and then to the base form.
bool SmsReminderForm::previewKey(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_F4:
            closeWithoutAsking();
            return true;
        case Qt::Key_F5:
            btnProcess_Click();
            return true;
        case Qt::Key_F8:
            cmdSendSMS_Click();
            return true;
        case Qt::Key_F2:
            doctor_.codeBoxKey(*event);  // F2 elsewhere does nothing
            return true;
        // F1 and Esc are swallowed: neither the doctor code box nor the base form's own key
        // handling gets to see them.
        case Qt::Key_F1:
        case Qt::Key_Escape:
            return true;
        default:
            break;
        }
    }
    // The doctor code box has first refusal of the remaining keys; what it does not use goes on to
    // the base form.
    if (doctor_.codeBoxKey(*event))
        return true;
    return ui::Form::previewKey(event);
}

// Checks the right, empties the list, checks the window's own choices, then runs the derived
// window's statement and fills the list. F5 and the button both come here.
void SmsReminderForm::btnProcess_Click() {
    Handle(design_.formName, QStringLiteral("btnProcess_Click"), OnFailure::LogOnly, [this] {
        if (!runtime::Get_UserRights(design_.formName, runtime::RightProcess)) {
            Messages::show(runtime::AccessDenied, design_.caption, Messages::Icon::Critical);
            return;
        }
        // Emptied before the choices are checked, so a refused choice leaves no rows of an earlier
        // filter that F8 could still send to.
        lvwFormMaster->clear();
        if (!choicesHold())
            return;
        const auto [sql, values] = statement(dtpAppdate->date(), doctor_.code());
        QSqlQuery rows = runtime::dbConn().read(sql, values);
        // Finds the name column by its header: index 3 gives column 4 for appointments, index 2
        // gives column 3 for next consultations. A design must spell the header exactly so; with
        // no match, -1 + 1 gives column 0, the serial number, and rows without a name would no
        // longer be left out.
        const int nameColumn = int(design_.headers.indexOf(QStringLiteral("Patient Name"))) + 1;
        while (rows.next()) {
            // The serial number counts the rows already in the list, so a skipped row leaves no
            // gap: if the third row read is skipped, the fourth is numbered 3.
            QStringList cells{QString::number(lvwFormMaster->topLevelItemCount() + 1)};
            // The loop counts list columns, as dateColumns does; the result's columns start at 0,
            // hence column - 1.
            for (int column = 1; column <= design_.headers.size(); ++column) {
                const QVariant value = rows.value(column - 1);
                cells << (design_.dateColumns.contains(column) ? dateCell(value) : value.toString());
            }
            // A row with no name or no mobile number cannot be reminded and is not listed at all.
            if (cells.at(nameColumn).isEmpty() || cells.at(design_.mobileColumn).isEmpty())
                continue;
            auto* item = new QTreeWidgetItem(cells);
            // The check box is drawn because a check state is set, even an unticked one. Rows
            // start unticked, so nobody is sent an SMS without being chosen.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
            lvwFormMaster->addTopLevelItem(item);
        }
    });
}

// Gives the rows in the list at this moment the state of the box. Rows listed later by
// btnProcess_Click start unticked whatever the box shows.
void SmsReminderForm::chkCheckAll_Click() {
    Handle(design_.formName, QStringLiteral("chkCheckAll_Click"), OnFailure::LogOnly, [this] {
        const Qt::CheckState state = chkCheckAll->isChecked() ? Qt::Checked : Qt::Unchecked;
        for (int row = 0; row < lvwFormMaster->topLevelItemCount(); ++row)
            lvwFormMaster->topLevelItem(row)->setCheckState(0, state);
    });
}

// Three conditions come before any sending: SMS in use at all, the user's right, and a gateway
// that is set. The first ends the method without a message. After that the ticked rows become
// jobs, the whole list is sent, and the summary is shown.
void SmsReminderForm::cmdSendSMS_Click() {
    Handle(design_.formName, QStringLiteral("cmdSendSMS_Click"), OnFailure::LogOnly, [this] {
        if (!runtime::loginContext().SMSRequired)
            return;
        if (!runtime::Get_UserRights(design_.formName, runtime::RightSMS)) {
            Messages::show(runtime::AccessDenied, design_.caption, Messages::Icon::Critical);
            return;
        }
        if (!gatewayIsSet(design_.caption))
            return;
        lblSMSCount->setText(QStringLiteral("0"));
        // Declared outside the inner Handle, because the summary below reads its counts and its
        // cancelled state after the sending has ended.
        SmsSending sending;
        // The inner Handle tells whether the collecting and sending ran through; the summary is
        // shown just in that case.
        const bool finished = Handle(design_.formName, QStringLiteral("cmdSendSMS_Click"), OnFailure::LogOnly, [&] {
            QVector<SmsJob> jobs;
            for (int row = 0; row < lvwFormMaster->topLevelItemCount(); ++row) {
                const QTreeWidgetItem* item = lvwFormMaster->topLevelItem(row);
                // The cell's text is reduced to a number that can be sent to. A ticked row whose
                // cell yields none is passed over and is no job.
                const QString mobile = mobileDigits(item->text(design_.mobileColumn));
                if (mobile.isEmpty() || item->checkState(0) != Qt::Checked)
                    continue;
                // The template is fetched again for each ticked row, so each row fills its own
                // unfilled text.
                QString text = Restore_SMSAndEmailText(design_.comCode, 1);
                if (!text.trimmed().isEmpty()) {
                    QVector<std::pair<QString, QString>> values;
                    // Values are taken from the list's cells, not from the database, so a date
                    // goes into the SMS in the form dateCell gave it. For an appointment,
                    // "AppTime" takes the text of column 3.
                    for (const auto& [caption, column] : design_.placeholders)
                        values.append({caption, item->text(column)});
                    text = replacePlaceholders(text, values);
                }
                jobs.append({mobile, text});
            }
            // The callback rewrites the count on the window from sending.sent() each time it is
            // called, so the user can follow the progress.
            sending.sendList(*this, jobs, [&] { lblSMSCount->setText(QString::number(sending.sent())); });
        });
        // A cancelled sending still gets its summary, since some messages may have gone by then;
        // the icon is what differs.
        if (finished)
            Messages::show(sending.summary(QStringLiteral("Message send sucessfully")), design_.caption,
                           sending.cancelled() ? Messages::Icon::Warning : Messages::Icon::Information);
    });
}

void SmsReminderForm::btnExit_Click() { runtime::Terminate(true, *this); }

// Columns 1 to 6 follow the six headers and the six selected columns of statement: 2 is the date,
// 4 the patient's name, 5 the mobile number. A column put in between means changing the headers,
// the SELECT, mobileColumn, the placeholders and dateColumns together.
frmAppointmentRemainder::frmAppointmentRemainder(QWidget* parent)
    : SmsReminderForm({.formName = QStringLiteral("frmAppointmentRemainder"),
                       .caption = QStringLiteral("Appointment Remainder"),
                       .dateLabel = QStringLiteral("Appointment Date"),
                       .headers = {QStringLiteral("Appointment No"), QStringLiteral("Appointment Date"),
                                   QStringLiteral("Appointment Time"), QStringLiteral("Patient Name"),
                                   QStringLiteral("Mobile No"), QStringLiteral("Doctor Name")},
                       .mobileColumn = 5,
                       .comCode = 5,
                       .placeholders = {{QStringLiteral("AppNo"), 1},
                                        {QStringLiteral("AppDate"), 2},
                                        {QStringLiteral("AppTime"), 3},
                                        {QStringLiteral("Patient Name"), 4},
                                        {QStringLiteral("Doctor Name"), 6}},
                       .dateColumns = {2}},
                      parent) {}

// Selects its columns in the order of the headers. The join is an inner one, so an appointment
// whose doctor code has no row in Gen_Doctor is not listed.
std::pair<QString, QVariantList> frmAppointmentRemainder::statement(const QDate& day, qint32 doctorCode) const {
    QString sql = QStringLiteral(
        "SELECT a.Entrycode, a.AppDate, a.AppSlot, a.Patientname, a.Mobileno, d.Doctorname "
        "FROM Gen_Appointment a JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode WHERE a.AppDate = ?");
    QVariantList values{day};
    // A code of 0 or less means all doctors. The condition and its value are added together, which
    // keeps the values in the order of the question marks: the day, then the doctor.
    if (doctorCode > 0) {
        sql += QStringLiteral(" AND a.Doctorcode = ?");
        values << doctorCode;
    }
    // Added last, because the doctor's condition has to stand before ORDER BY.
    sql += QStringLiteral(" ORDER BY a.Entrycode");
    return {sql, values};
}

// Columns 1 to 7 follow the headers and the outer SELECT of statement: 4 and 7 are dates, 6 is the
// mobile number. cmbType is made in the body, after the base constructor has run, so the base
// constructor must not call choicesHold or statement.
frmNextConsulatingReport::frmNextConsulatingReport(QWidget* parent)
    : SmsReminderForm({.formName = QStringLiteral("frmNextConsulatingReport"),
                       .caption = QStringLiteral("Next Consulating Report"),
                       .dateLabel = QStringLiteral("Next Consulating Date"),
                       .headers = {QStringLiteral("OP No"), QStringLiteral("IP No"), QStringLiteral("Patient Name"),
                                   QStringLiteral("Last Visit Date"), QStringLiteral("Last Visit Doctor"),
                                   QStringLiteral("Mobile No"), QStringLiteral("Next Consulating Date")},
                       .mobileColumn = 6,
                       .comCode = 6,
                       .placeholders = {{QStringLiteral("OP No"), 1},
                                        {QStringLiteral("IP No"), 2},
                                        {QStringLiteral("Patient Name"), 3},
                                        {QStringLiteral("Last Visit Date"), 4},
                                        {QStringLiteral("Last Visit Doctor"), 5},
                                        {QStringLiteral("Next Consulating Date"), 7}},
                       .dateColumns = {4, 7}},
                      parent) {
    // The type list goes under the base's filters.
    auto* filter = dtpAppdate->parentWidget();
    auto* label = ui::fieldLabel(filter, QStringLiteral("Type"));
    cmbType = new QComboBox(filter);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->setToolTip(QStringLiteral("Select Your Option"));
    // The box can be typed in, so its text may differ from its current item until choicesHold has
    // matched the two.
    cmbType->setEditable(true);
    // statement chooses its query by the item's position, 0 to 2, and not by the numbers 1 to 3
    // given here. Changing the order of the items would change which patients are listed.
    cmbType->addItem(QStringLiteral("All"), 1);
    cmbType->addItem(QStringLiteral("OP"), 2);
    cmbType->addItem(QStringLiteral("IP"), 3);
    cmbType->setCurrentIndex(0);
    ui::keepToItems(*cmbType);
    // rowCount is one past the last row's index, so the label and the box go into a new row and do
    // not cover the filters already there.
    if (auto* grid = qobject_cast<QGridLayout*>(filter->layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(cmbType, row, 1);
    }
}

// Matches the typed text to an item and makes it the current one, because statement reads the
// current index and not the text: "OP" makes index 1 current. Without a match the base's Process
// stops before any statement is run.
bool frmNextConsulatingReport::choicesHold() {
    if (const int type = ui::typedItem(*cmbType); type >= 0) {
        cmbType->setCurrentIndex(type);
        return true;
    }
    Messages::show(QStringLiteral("Select the type from the list: All, OP or IP."), windowTitle(),
                   Messages::Icon::Information);
    cmbType->setFocus();
    // With the text selected, the next typing replaces the refused entry.
    cmbType->lineEdit()->selectAll();
    return false;
}

// Writes an out-patient and an in-patient query of the same shape, takes one or both by the type,
// and wraps them in an outer SELECT that gives the list its columns and order.
std::pair<QString, QVariantList> frmNextConsulatingReport::statement(const QDate& day, qint32 doctorCode) const {
    const int type = cmbType->currentIndex();
    // No current item means there is no query to choose. btnProcess_Click calls choicesHold first,
    // which sets an index, so this guards a call made without it.
    if (type < 0)
        throw runtime::AppError(runtime::AppError::InvalidCall, QStringLiteral("Invalid procedure call or argument"));
    const runtime::LoginContext& ctx = runtime::loginContext();
    // The same condition is added to both queries, so both must keep Gen_Patient under the alias
    // p.
    const QString doctor = doctorCode > 0 ? QStringLiteral(" AND p.Doctorcode = ?") : QString();
    // The values of one query in the order of its question marks: day, company, year and, when one
    // is chosen, the doctor.
    QVariantList half{day, ctx.CompanyCode, ctx.YearCode};
    if (doctorCode > 0)
        half << doctorCode;
    // Both queries give the same twelve columns in the same order, as UNION needs. Out-patients
    // have no IP number, so an empty text of the same VARCHAR(30) type holds its place.
    const QString outPatients = QStringLiteral(
        "SELECT d.Entryno, d.Entrydate, p.Patientcode, p.Patientname, d.NextConsulatingDate AS Ndate, p.Mobileno, "
        "dr.Doctorcode, dr.Doctorname, dd.DrDeptcode, dd.DrDeptname, COALESCE(t.Titledesc, '') AS Titledesc, "
        "CAST('' AS VARCHAR(30)) AS IPNo "
        "FROM OP_Diagnosis d JOIN Gen_Patient p ON p.Patientcode = d.Patientcode "
        "JOIN Gen_Doctor dr ON dr.Doctorcode = d.Doctorcode JOIN Gen_DrDept dd ON dd.DrDeptcode = d.DrDeptcode "
        "JOIN Gen_Title t ON t.Titlecode = p.Titlecode "
        "WHERE d.NextConsulatingDate = ? AND d.CompanyCode = ? AND d.Yearcode = ? AND d.Activeflag = 1") + doctor;
    // Doctor and department come from the patient's own row here, while the out-patient query
    // takes them from the diagnosis. The review date is renamed Ndate, the name the outer SELECT
    // uses for both.
    const QString inPatients = QStringLiteral(
        "SELECT s.Entryno, s.Entrydate, p.Patientcode, p.Patientname, "
        "s.NextReviewDate AS Ndate, p.Mobileno, dr.Doctorcode, dr.Doctorname, dd.DrDeptcode, dd.DrDeptname, "
        "COALESCE(t.Titledesc, '') AS Titledesc, CAST(a.IPNo AS VARCHAR(30)) AS IPNo "
        "FROM IP_DShdr s JOIN Gen_Patient p ON p.Patientcode = s.Patientcode "
        "JOIN Gen_Doctor dr ON dr.Doctorcode = p.Doctorcode JOIN Gen_DrDept dd ON dd.DrDeptcode = p.DrDeptcode "
        "JOIN Gen_Title t ON t.Titlecode = p.Titlecode JOIN IP_Admission a ON a.PatientCode = p.Patientcode "
        "WHERE s.NextReviewDate = ? AND s.CompanyCode = ? AND s.Yearcode = ? AND s.Activeflag = 1") + doctor;
    QString rows;
    QVariantList values;
    switch (type) {
    case 0:
        // UNION drops rows equal in all twelve columns. The text now has two sets of question
        // marks, so the values are given twice: six in all, or eight with a doctor.
        rows = outPatients + QStringLiteral(" UNION ") + inPatients;
        values = half + half;
        break;
    case 1:
        rows = outPatients;
        values = half;
        break;
    default:
        rows = inPatients;
        values = half;
        break;
    }
    // Takes seven of the twelve columns in the order of the headers, so Entrydate lands in column
    // 4 and Ndate in column 7. Entryno is not shown but settles the order of rows otherwise equal.
    // Just the fixed query text goes in through arg; the user's choices stay bound values.
    return {QStringLiteral("SELECT u.Patientcode, u.IPNo, u.Patientname, u.Entrydate, u.Doctorname, u.Mobileno, u.Ndate "
                           "FROM (%1) u ORDER BY u.Ndate, u.Patientcode, u.IPNo, u.Entryno")
                .arg(rows),
            values};
}

}  // namespace tervian::printing
