/*
 * Drives one window through two steps: a menu item chooses a report, and Execute (button or F5)
 * runs it. The choice is kept in ReportSelection(), which is shared by the whole process, so a
 * window opened later takes up the same report; the list entries and dates belong to the window
 * and are filled anew. Choosing fills the list first, then stores the record, then shows the
 * matching frame. Execute checks the preview right and the dates, copies the visible frame into a
 * ReportFilter and hands the row's view, template and parameters to runtime::runReport.
 */
#include "programs/lab/reports/frmLabReports.h"

#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTime>
#include <QVBoxLayout>

namespace tervian::lab {

using runtime::Handle;
using runtime::loginContext;
using runtime::OnFailure;
using ui::Messages;

// Serves as object name, registry key, rights key and log name at once. The style sheet in the
// constructor spells the same name out as its selector, so a change here has to be made there too.
const QString frmLabReports::FormName = QStringLiteral("frmLabReports");

namespace {

const QString Caption = QStringLiteral("Transaction Reports");

// Makes a child widget that its parent owns. The object name is what findChild and style selectors
// go by.
template <typename W>
W* named(QWidget* parent, const QString& name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

QDateEdit* picker(QWidget* parent, const char* name, const char* tip) {
    auto* d = named<QDateEdit>(parent, QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    d->setToolTip(QString::fromLatin1(tip));
    d->setDate(QDate::currentDate());
    return d;
}

QLabel* label(QWidget* parent, const char* name, const char* text) {
    auto* l = named<QLabel>(parent, QString::fromLatin1(name));
    l->setText(QString::fromLatin1(text));
    return l;
}

// Uses the same pattern as the pickers, so the sub-heading shows a date just as it was entered: 1
// December 2026 gives 01/12/2026.
QString dateText(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

// Builds the menu from labReportTable() and all three filter frames up front; later steps only
// show, hide and refill them. Form_Load comes last because it uses the menu items, the heading and
// the frames.
frmLabReports::frmLabReports(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);
    setStyleSheet(QStringLiteral("QDialog#frmLabReports { background: rgb(241, 241, 241); }"));
    auto* layout = new QVBoxLayout(this);

    menuBar_ = named<QMenuBar>(this, QStringLiteral("menuBar"));
    layout->setMenuBar(menuBar_);
    QMenu* reports = menuBar_->addMenu(QStringLiteral("Reports"));
    reports->setObjectName(QStringLiteral("mnureport"));
    for (const LabReportRow& row : labReportTable()) {
        QAction* item = reports->addAction(row.caption);
        item->setObjectName(row.menuItem);
        // The handler keeps a reference to the table's own row, not a copy, so the rows of
        // labReportTable() must stay in place for as long as the window exists.
        connect(item, &QAction::triggered, this, [this, &row] {
            Handle(FormName, row.menuItem + QStringLiteral("_Click"), OnFailure::LogOnly, [&] { chooseReport(row); });
        });
    }

    lblHeading = named<QLabel>(this, QStringLiteral("lblHeading"));
    lblHeading->setAlignment(Qt::AlignCenter);
    lblHeading->setStyleSheet(QStringLiteral("background: rgb(23, 100, 136); color: white; font-weight: bold;"));
    layout->addWidget(lblHeading);

    fraDate = ui::groupBox(this, QStringLiteral("fraDate"), QStringLiteral("Date Range"));
    dtpFromdate = picker(fraDate, "dtpFromdate", "Select From Date");
    dtpTodate = picker(fraDate, "dtpTodate", "Select the To Date");
    auto* dateRows = new QFormLayout(fraDate);
    dateRows->addRow(label(fraDate, "lblFromdate", "From Date"), dtpFromdate);
    dateRows->addRow(label(fraDate, "lblTodate", "To Date "), dtpTodate);
    layout->addWidget(fraDate);

    // One frame serves both the doctor and the department reports. Its label is empty until
    // fillListOf sets the row's listCaption.
    fraFilter = ui::groupBox(this, QStringLiteral("fraFilter"), QStringLiteral("Filter"));
    lblfilterCaption = label(fraFilter, "lblfilterCaption", "");
    cmbFilter = named<QComboBox>(fraFilter, QStringLiteral("cmbFilter"));
    dtpfromdatefilter = picker(fraFilter, "dtpfromdatefilter", "Select From Date");
    dtptodatefilter = picker(fraFilter, "dtptodatefilter", "Select the To Date");
    auto* filterRows = new QFormLayout(fraFilter);
    filterRows->addRow(lblfilterCaption, cmbFilter);
    filterRows->addRow(label(fraFilter, "lblfrafromdate", "From Date"), dtpfromdatefilter);
    filterRows->addRow(label(fraFilter, "lblfratodate", "To  Date "), dtptodatefilter);
    layout->addWidget(fraFilter);

    fraPatientFrame = ui::groupBox(this, QStringLiteral("fraPatientFrame"), QStringLiteral("Filter"));
    lblpatientID = label(fraPatientFrame, "lblpatientID", "");
    cmbpatientID = named<QComboBox>(fraPatientFrame, QStringLiteral("cmbpatientID"));
    cmbpatientID->setToolTip(QStringLiteral("Select the Patient Name"));
    patientfromdate = picker(fraPatientFrame, "patientfromdate", "Select From Date");
    patienttodate = picker(fraPatientFrame, "patienttodate", "Select the To Date");
    auto* patientRows = new QFormLayout(fraPatientFrame);
    patientRows->addRow(lblpatientID, cmbpatientID);
    patientRows->addRow(label(fraPatientFrame, "lblpatientfromdt", "From Date "), patientfromdate);
    patientRows->addRow(label(fraPatientFrame, "lblpatienttodate", "To Date "), patienttodate);
    layout->addWidget(fraPatientFrame);

    cmdExecute = ui::commandButton(this, QStringLiteral("cmdExecute"), QStringLiteral("Execute"),
                                   QStringLiteral("Click Here to Execute"));
    cmdexit = ui::commandButton(this, QStringLiteral("cmdexit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExecute);
    buttons->addWidget(cmdexit);
    layout->addLayout(buttons);
    connect(cmdExecute, &QPushButton::clicked, this, &frmLabReports::cmdExecute_Click);
    connect(cmdexit, &QPushButton::clicked, this, [this] { close(); });

    StatusBar1 = named<QStatusBar>(this, QStringLiteral("StatusBar1"));
    for (const QString& panel : {QStringLiteral("F4 - Close"), QStringLiteral("F5 - Execute"),
                                 QTime::currentTime().toString(QStringLiteral("hh:mm"))})
        StatusBar1->addWidget(new QLabel(panel, StatusBar1));
    layout->addWidget(StatusBar1);

    Form_Load();
}

// Starts from a window with no frame showing, then restores the report still held in
// ReportSelection(). An empty or unknown template has no row, and the window stays blank until a
// menu item is chosen.
void frmLabReports::Form_Load() {
    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] {
        Center_Form(*this);
        lblHeading->clear();
        Set_AdminRights(110);
        fnHide();
        const bool standAlone = labContext().StandAloneLab;
        // The lookup goes by object name and its result is used without a null check, so each
        // stand-alone row needs the action the constructor made for it. findChild searches
        // recursively, which is how it reaches actions that belong to the menu inside the bar.
        for (const LabReportRow& row : labReportTable())
            if (row.standAlone)
                menuBar_->findChild<QAction*>(row.menuItem)->setVisible(standAlone);
        // The report still chosen gets its list again, so it runs as it did before the
        // window was closed.
        if (const LabReportRow* row = labReportRow(ReportSelection().Template)) {
            // fillListOf throws when a doctor or department list is empty. It has a Handle of its
            // own, apart from the steps that show the frame and record the opening.
            Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [&] { fillListOf(*row); });
            setcontrolVisible();
        }
        runtime::Record_Action(FormName, 1, QString());
    });
}

void frmLabReports::fnHide() {
    for (QDateEdit* d : {dtpFromdate, dtpTodate, dtpfromdatefilter, dtptodatefilter, patientfromdate, patienttodate})
        d->setDate(QDate::currentDate());
    fraDate->hide();
    fraFilter->hide();
    fraPatientFrame->hide();
}

// The statement must select the text first and the code second, as in Doctorname, Doctorcode. A
// NULL code becomes 0 through toInt(). The read comes before clear(), so the old entries go only
// once the query has returned.
void frmLabReports::populateComboValue(QComboBox& list, const QString& statement) {
    Handle(FormName, QStringLiteral("populateComboValue"), OnFailure::LogOnly, [&] {
        QSqlQuery rows = runtime::dbConn().read(statement);
        list.clear();
        while (rows.next())
            list.addItem(rows.value(0).toString(), rows.value(1).toInt());
    });
}

// COALESCE turns a NULL number into an empty text, so the one condition drops both NULL and blank
// numbers. Trimming before DISTINCT makes numbers that differ only in outer spaces a single entry.
void frmLabReports::Mobileno() {
    Handle(FormName, QStringLiteral("Mobileno"), OnFailure::LogOnly, [&] {
        // Each number once: a patient's invoices share it.
        QSqlQuery rows = runtime::dbConn().read(
            QStringLiteral("SELECT DISTINCT TRIM(MobileNo) FROM LABInvoice WHERE CompanyCode = ? "
                           "AND TRIM(COALESCE(MobileNo, '')) <> '' ORDER BY 1"),
            {loginContext().CompanyCode});
        cmbpatientID->clear();
        while (rows.next())
            cmbpatientID->addItem(rows.value(0).toString());
        // Adding the first item to an empty combo box selects it. Index -1 undoes that, so the
        // report starts with no number chosen and currentText() is empty.
        cmbpatientID->setCurrentIndex(-1);
    });
}

// Prepares the list a row needs before its frame is shown; kinds "NONE" and "DATE" have no list
// and pass through untouched. Only the caption "Doctor" selects the doctors; with any other
// caption a "FILTER" row gets the departments.
void frmLabReports::fillListOf(const LabReportRow& row) {
    if (row.filterKind == QLatin1String("FILTER")) {
        const bool doctors = row.listCaption == QLatin1String("Doctor");
        populateComboValue(*cmbFilter, doctors ? QStringLiteral("SELECT Doctorname, Doctorcode FROM Gen_Doctor "
                                                                "ORDER BY Doctorcode")
                                               : QStringLiteral("SELECT DeptName, DeptCode FROM LAB_depart "
                                                                "ORDER BY DeptCode"));
        // A doctor or department report needs an entry to run with, so an empty list stops the
        // choice here. A mobile-number list may be empty, since that report also runs without a
        // number.
        if (cmbFilter->count() == 0)
            throw runtime::AppError(runtime::AppError::InvalidCall,
                                    QStringLiteral("The %1 list is empty").arg(row.listCaption));
        cmbFilter->setCurrentIndex(0);
        lblfilterCaption->setText(row.listCaption);
    } else if (row.filterKind == QLatin1String("PATIENT")) {
        Mobileno();
        lblpatientID->setText(row.listCaption);
    }
}

// The list is filled before the record is written: if fillListOf throws, ReportSelection() and the
// visible frame stay with the report chosen before. setcontrolVisible reads the record, so it has
// to come after the assignment.
void frmLabReports::chooseReport(const LabReportRow& row) {
    fillListOf(row);
    ReportSelection() = {reportHeading(row, QDate::currentDate()), row.filterKind, row.templateName};
    setcontrolVisible();
}

// Works from the stored record and not from a row, so a fresh choice and a reopened window take
// the same path. Each frame is compared with the kind separately; "NONE" matches none of them and
// hides all three. Dates entered for the previous report are lost.
void frmLabReports::setcontrolVisible() {
    Handle(FormName, QStringLiteral("setcontrolVisible"), OnFailure::LogOnly, [this] {
        for (QDateEdit* d :
             {dtpFromdate, dtpTodate, dtpfromdatefilter, dtptodatefilter, patientfromdate, patienttodate})
            d->setDate(QDate::currentDate());
        const ReportSelectionRecord& chosen = ReportSelection();
        lblHeading->setText(chosen.Heading);
        fraDate->setVisible(chosen.FilterKind == QLatin1String("DATE"));
        fraFilter->setVisible(chosen.FilterKind == QLatin1String("FILTER"));
        fraPatientFrame->setVisible(chosen.FilterKind == QLatin1String("PATIENT"));
    });
}

// Returns true when the range is refused, which is the sense fnValidate passes on. Equal dates are
// accepted as a range of one day. With withRange the text is appended to SubHeading, so the caller
// must have cleared it.
bool frmLabReports::checkDates(QDateEdit* from, QDateEdit* to, bool withRange) {
    if (from->date() > to->date()) {
        Messages::show(QStringLiteral("From date must be Lesser than Todate"), loginContext().MsgTitle,
                       Messages::Icon::Information);
        to->setFocus();
        return true;
    }
    if (withRange)
        SubHeading += QStringLiteral(" From Date  %1 To %2").arg(dateText(from->date()), dateText(to->date()));
    return false;
}

// Returns true to stop the run, after telling the user why, and otherwise leaves SubHeading ready
// for the report. It reads only the frame of the chosen kind; a "NONE" report has nothing to check
// and gets an empty sub-heading.
bool frmLabReports::fnValidate() {
    const ReportSelectionRecord& chosen = ReportSelection();
    if (!labReportRow(chosen.Template)) {
        Messages::show(QStringLiteral("Select Report(From menu) to View"), loginContext().MsgTitle);
        return true;
    }
    // checkDates appends, so without this a second run would carry the first run's range in front
    // of its own.
    SubHeading.clear();
    if (chosen.FilterKind == QLatin1String("DATE"))
        return checkDates(dtpFromdate, dtpTodate, true);
    if (chosen.FilterKind == QLatin1String("FILTER"))
        return checkDates(dtpfromdatefilter, dtptodatefilter, true);
    if (chosen.FilterKind == QLatin1String("PATIENT")) {
        // The range is left out here because the number has to stand before it: 98470 on one day
        // gives " Patient # 98470 From Date  01/12/2026 To 01/12/2026". With no number chosen the
        // text starts at the range.
        if (checkDates(patientfromdate, patienttodate, false))
            return true;
        if (const QString number = cmbpatientID->currentText().trimmed(); !number.isEmpty())
            SubHeading = QStringLiteral(" Patient # ") + number;
        SubHeading += QStringLiteral(" From Date  %1 To %2")
                          .arg(dateText(patientfromdate->date()), dateText(patienttodate->date()));
    }
    return false;
}

// The right is checked before the filter, so a user without it sees the refusal and no message
// about dates. Nothing is recorded unless the report was run.
void frmLabReports::cmdExecute_Click() {
    Handle(FormName, QStringLiteral("cmdExecute_Click"), OnFailure::LogOnly, [this] {
        if (!runtime::Get_UserRights(FormName, runtime::RightPreview)) {
            Messages::show(runtime::AccessDenied, Caption, Messages::Icon::Critical);
            return;
        }
        if (fnValidate())
            return;
        const ReportSelectionRecord& chosen = ReportSelection();
        // fnValidate has already turned away a template that has no row, so the pointer is not
        // null here.
        const LabReportRow& row = *labReportRow(chosen.Template);
        ReportFilter filter;
        filter.today = QDate::currentDate();
        filter.subHeading = SubHeading;
        // Only the frame of the row's kind is read. For a "NONE" report both dates stay invalid
        // QDates, and `today` is the only date in the filter.
        if (row.filterKind == QLatin1String("DATE")) {
            filter.from = dtpFromdate->date();
            filter.to = dtpTodate->date();
        } else if (row.filterKind == QLatin1String("FILTER")) {
            // With no current entry, currentData() is invalid and toInt() would give 0, so the run
            // would ask for code 0 instead of stopping.
            if (cmbFilter->currentIndex() < 0)
                throw runtime::AppError(runtime::AppError::InvalidCall,
                                        QStringLiteral("No %1 is chosen").arg(row.listCaption));
            filter.from = dtpfromdatefilter->date();
            filter.to = dtptodatefilter->date();
            filter.code = cmbFilter->currentData().toInt();
        } else if (row.filterKind == QLatin1String("PATIENT")) {
            filter.from = patientfromdate->date();
            filter.to = patienttodate->date();
            // May be empty, which is passed on as it is; the patient report then covers the
            // invoices without a number.
            filter.mobileNo = cmbpatientID->currentText();
        }
        runtime::ReportRun run;
        run.formName = FormName;
        run.procedureName = QStringLiteral("cmdExecute_Click");
        run.formCaption = Caption;
        run.parent = this;
        // The name is copied into the callback, so it does not depend on `row` or on this function
        // when it is called.
        run.builtin = [name = row.templateName] { return labReportTemplate(name); };
        run.procedure = row.view;
        run.parameters = reportParameters(row, filter);
        if (runtime::runReport(false, run))
            runtime::Record_Action(FormName, runtime::RightPreview, QString());
    });
}

// Takes F5 only on the key press and without modifiers, so Ctrl+F5 and every other key go on to
// ui::Form. Returning true marks the key as handled.
bool frmLabReports::previewKey(QKeyEvent* event) {
    if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        cmdExecute_Click();
        return true;
    }
    return ui::Form::previewKey(event);
}

// Stores a factory under FormName, so a window is built only when the registry calls it, with the
// parent it passes.
void registerLabReportsForm() {
    ui::FormRegistry::add(frmLabReports::FormName, [](QWidget* parent) { return new frmLabReports(parent); });
}

}  // namespace tervian::lab
