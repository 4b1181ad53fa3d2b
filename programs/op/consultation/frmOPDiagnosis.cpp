/*
 * Builds the diagnosis form on top of ConsultationForm and moves one entry between the widgets and
 * a ConsultationEntry. A visit arrives through readVisit and visitShown; a stored entry arrives
 * through btnSearch_Click and fnDisplayDetails; entryOnForm collects the result from both paths.
 * The department is held twice, as text in txtDept and as deptCode_, and the two must change
 * together because the code is what identifies it in the entry. Leaving the days box recalculates
 * the next consulting date. The last function registers this form and the case sheet by name.
 */
#include "programs/op/consultation/frmOPDiagnosis.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/op/consultation/ConsultationParts.h"
#include "programs/op/consultation/ConsultationPrint.h"
#include "programs/op/consultation/frmOPCasesheet.h"
#include "programs/op/TodaysVisit.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::op {

using namespace tervian::clinical;
using namespace tervian::runtime;
using ui::Messages;

namespace {

const QString WindowName = QStringLiteral("frmOPDiagnosis");
const QString Caption = QStringLiteral("OP Diagnosis");

}  // namespace

// The widgets are created first, then laid out, then wired. The grid must be built before the
// layout takes sprDetails.
frmOPDiagnosis::frmOPDiagnosis(QWidget* parent)
    : ConsultationForm({.windowName = WindowName,
                        .caption = Caption,
                        .documentTable = QStringLiteral("OP_Diagnosis"),
                        .printCode = 2,
                        .documentKind = QString(),
                        .msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This OP Diagnosis"),
                        .textPrintFormat = false},
                       parent) {
    auto* heading = headingLabel(this, QStringLiteral("OP Diagnosis Details"));

    auto* fraEntry = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    ui::FieldRows rows(*fraEntry, 2);
    buildPatientBoxes(fraEntry, 7,
                      {.age = "Patient age",
                       .sex = "Patient Gender",
                       .doctor = "enter the Doctor Name",
                       .entryNo = "Entry Number",
                       .entryDate = "Entry Date"});
    txtDept = consultationBox(fraEntry, "txtDept", "Department Name");
    rows.add(QStringLiteral("Patient"), ui::sideBySide({txtcode, cmdPatientcode, txtname}, 2));
    rows.add(QStringLiteral("Age / Sex"), ui::sideBySide({txtAge, txtSex}, 1));
    rows.add(QStringLiteral("Doctor"), txtDoctor);
    rows.add(QStringLiteral("Entry No"), txtEntryno);
    rows.add(QStringLiteral("Entry Date"), txtEntrydate);
    rows.add(QStringLiteral("Department"), txtDept);

    buildDiagnosisGrid(this);

    auto* fraNext = ui::groupBox(this, QStringLiteral("fraNext"), QString());
    ui::FieldRows next(*fraNext, 2);
    txtAfterDays = consultationBox(fraNext, "txtAfterDays", "Enter The After Days", NextDaysDigits, false);
    txtAfterDays->setAlignment(Qt::AlignRight);
    dtpConsulatigdate = new QDateEdit(fraNext);
    dtpConsulatigdate->setObjectName(QStringLiteral("dtpConsulatigdate"));
    dtpConsulatigdate->setToolTip(QStringLiteral("Select the Next Consulating Date"));
    dtpConsulatigdate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpConsulatigdate->setCalendarPopup(true);
    next.add(QStringLiteral("After Days"), txtAfterDays);
    next.add(QStringLiteral("Next Consulting Date"), dtpConsulatigdate);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(fraEntry);
    layout->addWidget(sprDetails, 1);
    layout->addWidget(fraNext);
    layout->addWidget(buildCommandRow(true));
    layout->addWidget(buildStatusBar());
    btnDelete->setToolTip(QStringLiteral("Click Here To Delete The Selected  OP Diagnosis Details"));
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The OP Diagnosis  Details"));
    btnPrint->setToolTip(QStringLiteral("Click Here To Print"));
    resize(ui::twipsSize(10500, 7500, this));

    connect(btnSearch, &QPushButton::clicked, this, &frmOPDiagnosis::btnSearch_Click);
    txtAfterDays->installEventFilter(this);
    // Comes after all the boxes exist, since it writes to the department, the days and the date
    // without testing the pointers.
    fnCleartext();
    ui::markNotStored({txtAfterDays});  // a number of days
}

// Resets the patient, the department and the next visit, but not the grid. The days go back to 0
// and the date to the current one, which agree with each other by the rule in
// txtAfterDays_LostFocus.
void frmOPDiagnosis::fnCleartext() {
    log(QStringLiteral("fnCleartext"), [&] {
        clearPatientBoxes();
        txtDept->clear();
        txtAfterDays->setText(QStringLiteral("0"));
        dtpConsulatigdate->setDate(QDate::currentDate());
        deptCode_ = 0;  // goes with its name, as the doctor does
    });
}

void frmOPDiagnosis::clearDocument() {
    fnCleartext();
    // After the clearing, so that the new number is what remains in the box.
    showNextNumber();
    txtcode->setFocus(Qt::OtherFocusReason);
}

// The visit.

std::optional<TodaysVisit> frmOPDiagnosis::readVisit(qint32 patientCode, bool) const {
    // A typed and a picked code are read alike; the flag that tells them apart is ignored.
    return readTodaysVisit(patientCode, true);
}

void frmOPDiagnosis::clearForPatient() {
    // The number shown stays: another patient is no other entry.
    const qint32 number = txtEntryno->text().toInt();
    // The number is read before this call and written back after it, so it survives whatever the
    // clearing does to the box. A box without a plain number comes back as 0.
    fnCleartext();
    txtEntryno->setText(QString::number(number));
}

void frmOPDiagnosis::visitShown(const TodaysVisit& visit, bool) {
    // Code and name are set as a pair: entryOnForm sends both, and a name with the previous
    // visit's code would put the entry under another department.
    deptCode_ = visit.deptCode;
    txtDept->setText(visit.deptName);
    sprDetails->moveTo(0, DiagColumn::Name);
}

// The grid.

void frmOPDiagnosis::txtAfterDays_LostFocus() {
    log(QStringLiteral("txtAfterDays_LostFocus"), [&] {
        // Counts from the current date: 10 in the box on 1 March gives 11 March, and 0 gives the
        // current date. It works one way only, so a date picked by hand leaves the days as they
        // are.
        dtpConsulatigdate->setDate(QDate::currentDate().addDays(leadingWhole(txtAfterDays->text())));
    });
}

// Checks and saving.

ConsultationEntry frmOPDiagnosis::entryOnForm() const {
    ConsultationEntry entry;
    entry.entryNo = documentNo();
    // The text must match ConsultationDateFormat exactly; otherwise Qt returns an invalid date and
    // time.
    entry.entryDate = QDateTime::fromString(txtEntrydate->text(), ConsultationDateFormat);
    // The held code wins. Only when it is 0 or less does the typed text count: " 42 " gives 42,
    // and an empty or non-numeric box gives 0.
    entry.patientCode = patientCode_ > 0 ? patientCode_ : txtcode->text().trimmed().toInt();
    entry.doctorCode = doctorCode_;
    entry.drDeptCode = deptCode_;
    entry.nextDays = double(leadingWhole(txtAfterDays->text()));
    entry.nextDate = dtpConsulatigdate->date();
    entry.lines = diagnosisLines(*sprDetails);
    // The names shown, for a refusal of one removed meanwhile.
    entry.patientName = txtname->text().trimmed();
    entry.doctorName = txtDoctor->text().trimmed();
    entry.deptName = txtDept->text().trimmed();
    return entry;
}

runtime::ReportRun frmOPDiagnosis::reportRun() const {
    return documentRun([] { return crpOPDiagnosisdetail(); }, QStringLiteral("SP_RptOP_Diagnosisdetail"),
                       documentNo());
}

// Finding and loading.

void frmOPDiagnosis::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        // Only entries with a department: diagnosis entries, never case sheets.
        if (const auto picked = searchConsultation(QStringLiteral(
                "INNER JOIN Gen_Doctor Doc ON Doc.Doctorcode = h.Doctorcode "
                "INNER JOIN Gen_DrDept Dept ON Dept.DrDeptcode = h.DrDeptcode WHERE 1 = 1")))
            fnDisplayDetails(picked->first, picked->second);
    });
}

void frmOPDiagnosis::fnDisplayDetails(qint32 entryNo, qint16 yearCode) {
    log(QStringLiteral("fnDisplayDetails"), [&] {
        const std::optional<ConsultationEntry> entry = Load_Consultation(entryNo, yearCode, false);
        if (!entry) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        // Only after the entry was found, so a failed load leaves the form as it was.
        fnCleartext();
        showEntryPatient(*entry);
        txtDept->setText(entry->deptName);
        deptCode_ = entry->drDeptCode;
        // The stored double loses its fraction here, 7.5 showing as 7. Setting the text moves no
        // focus, so txtAfterDays_LostFocus does not run and the stored date below is not
        // recalculated.
        txtAfterDays->setText(QString::number(qint64(entry->nextDays)));
        // An entry without a valid date keeps the current date that fnCleartext has just set.
        if (entry->nextDate.isValid())
            dtpConsulatigdate->setDate(entry->nextDate);
        showDocument(entry->entryNo);
        showLoadedLines(entry->lines, DiagColumn::Name);
    });
}

// Focus.

bool frmOPDiagnosis::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a popup such as the context menu, or switching to another window, also sends
        // FocusOut although the user has not left the box. Without these two exclusions, merely
        // switching windows would replace a next date chosen by hand.
        if (watched == txtAfterDays && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            txtAfterDays_LostFocus();
    }
    // The event is passed on in either case, so the base class still sees it.
    return ConsultationForm::eventFilter(watched, event);
}

// Must run before either form is opened by name. The registry holds functions, not forms: each
// call creates a new form owned by the parent it is given.
void registerConsultationForms() {
    registerConsultationQueries();
    ui::FormRegistry::add(WindowName, [](QWidget* parent) { return new frmOPDiagnosis(parent); });
    ui::FormRegistry::add(QStringLiteral("frmOPCasesheet"), [](QWidget* parent) { return new frmOPCasesheet(parent); });
}

}  // namespace tervian::op
