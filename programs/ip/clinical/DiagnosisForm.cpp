/*
 * Lets a user pick an admitted patient, fill a diagnosis grid and save, reload, delete or print
 * the result as an IP_Diagnosis entry. A typed code or the patient search leads to fnDisplay,
 * which fills the patient boxes; the entry search leads to fnDisplayDetails, which loads a saved
 * entry. On saving, entered() gathers boxes and grid, the kind's hook adds its fields, and
 * ClinicalRecords writes them. shownCode_ tells whether the code box still matches the patient
 * shown; yearCode_ goes with the document number to address a saved entry. Derived constructors
 * must call buildPatientRows and buildGrid before a document is cleared or shown.
 */
#include "programs/ip/clinical/DiagnosisForm.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/EntryGrid.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include <QHBoxLayout>
#include <QStatusBar>
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "programs/ip/clinical/ClinicalKeys.h"
#include "programs/ip/discharge/ClinicalPrint.h"
#include "programs/ip/wards/WardMasters.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/clinical/DiagnosisGrid.h"
#include "shared/registration/RegistrationPrint.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace tervian::ip {

using runtime::dbConn;
using runtime::loginContext;
using runtime::textOf;
using ui::Messages;

namespace {

// Shared by the reset in fnCleartext, the refill after a removal, the check in keepSevenRows and
// the cursor placement in fnDisplayDetails.
constexpr int GridRows = 7;
// Both writes and parses txtEntrydate: entered() reads the date back from the box with this
// pattern, so text in another form would give an invalid date. Seconds are lost on the way:
// 14:07:52 is shown, and read back, as 14:07.
const QString EntryDateFormat = QStringLiteral("dd/MM/yyyy HH:mm");

}  // namespace

// Creates no widgets. The derived constructor does that and then calls clearDocument itself,
// because a virtual call made from here would reach this class's empty clearExtras and not the
// derived one.
DiagnosisForm::DiagnosisForm(masters::DocumentConfig config, bool isCasesheet, QWidget* parent)
    : DocumentForm(std::move(config), parent), isCasesheet_(isCasesheet) {}

// Hands the work to runtime::Handle under this window's name. A return inside the work leaves just
// the lambda, so a method that must report a result sets a captured variable, as fnDisplayDetails
// does with its flag.
bool DiagnosisForm::log(const QString& procedure, const std::function<void()>& work) {
    return runtime::Handle(config().windowName, procedure, runtime::OnFailure::LogOnly, work);
}

// Creates the boxes that fnCleartext, fnDisplay and entered() use without a null check, so it has
// to run before any of them. The caller may go on adding rows of its own to the same FieldRows.
void DiagnosisForm::buildPatientRows(QWidget* frame, ui::FieldRows& rows) {
    txtcode = new QLineEdit(frame);
    txtcode->setObjectName(QStringLiteral("txtcode"));
    ui::markNotStored({txtcode});  // the patient's code finds the stay
    txtcode->setMaxLength(5);
    txtcode->setToolTip(QStringLiteral("Enter Patient Code"));
    cmdPatientcode = ui::commandButton(frame, QStringLiteral("cmdPatientcode"), QStringLiteral("..."),
                                       QStringLiteral("Select the Patient Code and Name"));
    txtname = shownBox(frame, "txtname");
    txtname->setToolTip(QStringLiteral("Patient Name"));
    rows.add(QStringLiteral("Patient"), ui::sideBySide({txtcode, cmdPatientcode, txtname}, 2), 2);
    txtAge = shownBox(frame, "txtAge");
    txtAge->setToolTip(QStringLiteral("Patient Age"));
    txtSex = shownBox(frame, "txtSex");
    txtSex->setToolTip(QStringLiteral("Patient Gender"));
    rows.add(QStringLiteral("Age / Sex"), ui::sideBySide({txtAge, txtSex}, 1));
    txtDoctor = shownBox(frame, "txtDoctor");
    txtDoctor->setToolTip(QStringLiteral("Doctor Name"));
    rows.add(QStringLiteral("Doctor"), txtDoctor);
    txtIPno = shownBox(frame, "txtIPno");
    txtIPno->setMaxLength(50);
    txtIPno->setToolTip(QStringLiteral("Patient IP Number"));
    rows.add(QStringLiteral("IP No"), txtIPno);
    txtEntryno = shownBox(frame, "txtEntryno");
    txtEntryno->setMaxLength(50);
    txtEntryno->setToolTip(QStringLiteral("Entry Number"));
    rows.add(QStringLiteral("Entry No"), txtEntryno);
    txtEntrydate = shownBox(frame, "txtEntrydate");
    txtEntrydate->setMaxLength(50);
    txtEntrydate->setToolTip(QStringLiteral("Entry Date"));
    rows.add(QStringLiteral("Entry Date"), txtEntrydate);

    connect(cmdPatientcode, &QPushButton::clicked, this, &DiagnosisForm::cmdPatientcode_Click);
    // Lets eventFilter see the code box's events, which is how leaving the box starts
    // txtcode_Validate.
    txtcode->installEventFilter(this);
}

// The ICD and the name column get the same lookup and the same master window, so a diagnosis can
// be picked from either. Like the patient rows, the grid must exist before the first fnCleartext.
void DiagnosisForm::buildGrid(QWidget* parent) {
    sprDetails = clinical::diagnosisGrid(parent);
    for (const int column : {clinical::DiagColumn::ICD, clinical::DiagColumn::Name}) {
        sprDetails->setLookup(column, [this](int row) {
            log(QStringLiteral("SprDetails_KeyDown"), [&] { clinical::pickDiagnosisInto(*sprDetails, row); });
        });
        sprDetails->setMaster(column, [this](int) { openDiagnosisMaster(); });
    }
    // The grid keeps its seven rows: a removed row gives an empty one at the end, and a
    // row inserted into a full grid is taken out again rather than push a line out unseen.
    connect(sprDetails, &ui::EntryGrid::rowRemoved, this, [this] {
        // After a removal the count is six, so one empty row is appended at index 6. Should that
        // insertion be signalled too, keepSevenRows sees seven rows and returns at once.
        if (sprDetails->rowCount() < GridRows)
            sprDetails->insertEmptyRow(sprDetails->rowCount());
    });
    connect(sprDetails, &ui::EntryGrid::rowInserted, this, &DiagnosisForm::keepSevenRows);
}

// Brings a grid of eight rows back to seven. With a row inserted at 2, the former last row now
// stands at index 7: if it is empty it goes and the new row stays; if it holds a line, the new row
// 2 goes instead and the line is kept.
void DiagnosisForm::keepSevenRows(int insertedAt) {
    if (sprDetails->rowCount() <= GridRows)
        return;
    const int last = sprDetails->rowCount() - 1;
    // Keeps this corrective removal from being signalled as a row taken out by the user. Signals
    // come back when the blocker goes out of scope.
    const QSignalBlocker quiet(sprDetails);
    sprDetails->removeRow(sprDetails->isRowEmpty(last) ? last : insertedAt);
}

void DiagnosisForm::openDiagnosisMaster() {
    log(QStringLiteral("SprDetails_KeyDown"), [&] {
        // The unique_ptr destroys the window when the lambda ends, even though it also has this
        // form as parent; deleting a child takes it off its parent's list. If create gives null or
        // something other than a dialog, the cast gives null and nothing is opened.
        std::unique_ptr<QWidget> master(ui::FormRegistry::create(QStringLiteral("frmDiagnosis"), this));
        if (auto* dialog = qobject_cast<QDialog*>(master.get()))
            ui::Modal::exec(*dialog);
    });
}

void DiagnosisForm::firstShown() {
    log(QStringLiteral("Form_Load"), [&] {
        runtime::Record_Action(config().windowName, runtime::RightAccess, QString());
        txtcode->setFocus(Qt::OtherFocusReason);
    });
}

// Empties what the form shows, for a new entry as well as just before a saved one is displayed.
// yearCode_ is not touched here; fnDisplayDetails and afterSave set it.
void DiagnosisForm::fnCleartext() {
    log(QStringLiteral("fnCleartext"), [&] {
        for (QLineEdit* box : {txtcode, txtname, txtAge, txtSex, txtDoctor, txtIPno, txtEntryno})
            box->clear();
        txtEntrydate->setText(QDateTime::currentDateTime().toString(EntryDateFormat));
        sprDetails->resetRows(GridRows);
        // The held doctor goes with the name, so a new patient never keeps the last one's.
        doctorCode_ = 0;
        // If the old code were kept, typing that same code again would count as unchanged in
        // txtcode_Validate, and the emptied boxes would stay empty.
        shownCode_.clear();
        clearExtras();
    });
}

void DiagnosisForm::clearDocument() {
    fnCleartext();
    // Only a preview: the save takes the number again under the lock.
    txtEntryno->setText(QString::number(ClinicalRecords::nextEntryNo()));
    // The code box takes the focus here, which is why txtcode_Validate notes the focused widget
    // before it calls this method.
    txtcode->setEnabled(true);
    txtcode->setFocus(Qt::OtherFocusReason);
}

// The condition is SQL text put into the statement, so callers pass a fixed fragment with one
// placeholder and hand the user's input over as the bound value. Of several matching stays the
// latest admission is used, with year and admission number deciding ties. When nothing matches, no
// box has been changed. The column order is a contract with showPatientExtras, which reads this
// row by position.
bool DiagnosisForm::fnDisplay(const QString& condition, const QVariant& value) {
    QSqlQuery q = dbConn().read(
        QStringLiteral("SELECT a.IPNo, p.Patientcode, ")
            + registration::patientNameSql(QStringLiteral("p"))
            + QStringLiteral(" AS Patientname, p.Age, p.MaritalStatus, p.Gender, "
                       "b.BloodGroupDesc, a.Doctorcode, d.Doctorname FROM Gen_Patient p "
                       "INNER JOIN IP_Admission a ON a.PatientCode = p.Patientcode "
                       "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode "
                       "LEFT JOIN Gen_BloodGroup b ON b.BloodGroupcode = p.BloodGroupcode "
                       "WHERE %1 AND a.AdmissionStatus = 1 ORDER BY a.DOA DESC, a.Yearcode DESC, a.Admission_No DESC")
            .arg(condition),
        {value});
    if (!q.next())
        return false;
    txtIPno->setText(textOf(q.value(0)));
    txtcode->setText(textOf(q.value(1)));
    shownCode_ = txtcode->text();
    txtname->setText(textOf(q.value(2)));
    txtAge->setText(textOf(q.value(3)));
    txtSex->setText(textOf(q.value(5)));
    // A stay without a doctor still gives a row through the LEFT JOIN; its null code becomes 0,
    // the same value fnCleartext sets.
    doctorCode_ = q.value(7).toInt();
    txtDoctor->setText(textOf(q.value(8)));
    txtDoctor->setProperty("tag", doctorCode_);
    showPatientExtras(q);
    return true;
}

// Runs when the code box is left and also as a callback of clinicalKey. An empty or unchanged code
// ends it at once, so walking through the box neither clears the form nor repeats the lookup. With
// 120 shown and 135 typed, the form is cleared first, grid and extra fields included, and then
// filled for 135. If 135 has no open stay, the form stays cleared.
void DiagnosisForm::txtcode_Validate() {
    log(QStringLiteral("txtCode_Validate"), [&] {
        const QString code = txtcode->text().trimmed();
        if (code.isEmpty() || code == shownCode_)
            return;
        // Read before the clearing moves the focus. The QPointer turns null if the widget is
        // destroyed meanwhile, so the test further down cannot meet a dangling pointer.
        const QPointer<QWidget> leavingFor = QApplication::focusWidget();
        // Another patient while an entry is shown starts a new entry for him: the shown
        // entry's update would otherwise go out under this patient's name.
        if (!adding())
            btnNew_Click();
        else
            clearDocument();
        if (fnDisplay(QStringLiteral("p.Patientcode = ?"), code.toInt())) {
            // Clearing put the focus back into the code box; it goes where it was going.
            if (leavingFor && leavingFor != txtcode && leavingFor->window() == window())
                leavingFor->setFocus(Qt::OtherFocusReason);
            return;
        }
        Messages::show(QStringLiteral("Patient not found"), loginContext().MsgTitle, Messages::Icon::Information);
        txtcode->setFocus(Qt::OtherFocusReason);
    });
}

// Picks a stay, not just a patient: the chosen row's IP number goes to fnDisplay, whereas a typed
// code takes the latest open stay. Cancelling the search returns before anything on the form has
// changed. After a successful pick the kind's afterPatientPicked follows, which txtcode_Validate
// does not call.
void DiagnosisForm::cmdPatientcode_Click() {
    log(QStringLiteral("cmdPatientcode_Click"), [&] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        search.SearchQuery(QStringLiteral(
            "SELECT Adm.IPNo, Pat.Patientcode, Pat.Patientname, Pat.Lastname, Pat.Age, Pat.Dob, Pat.Father_Spouse, "
            "Area.Areaname, Pat.MobileNo FROM Gen_Patient Pat "
            "INNER JOIN IP_Admission Adm ON Adm.PatientCode = Pat.Patientcode "
            "LEFT JOIN Gen_Area Area ON Area.Areacode = Pat.Areacode "
            "WHERE Pat.Activeflag = 1 AND Adm.AdmissionStatus = 1"));
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(3);
        search.DefaultSortColNo(1);
        search.LoadCriteria(
            QStringLiteral("Adm.IPNo, Pat.Patientcode, Patientname, Lastname, Father_Spouse, Areaname, MobileNo"));
        search.SearchTitle(QStringLiteral("Patient Search Wizard"));
        search.MaxRows(500);
        search.Execute();
        if (!search.Returnstatus())
            return;
        // Returnvalue counts the selected columns from 1: here 1 is the IP number and 2 the
        // patient code. Reordering the SELECT means changing these numbers.
        const QString ipNo = search.Returnvalue(1).trimmed();
        // As with a typed code: another patient while an entry is shown is a new entry.
        if (!adding() && search.Returnvalue(2).trimmed() != shownCode_)
            btnNew_Click();
        if (!fnDisplay(QStringLiteral("a.IPNo = ?"), ipNo)) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        afterPatientPicked();
    });
}

void DiagnosisForm::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        // Offers entries of the login's company and year that are of this form's kind. A null
        // IsCasesheet counts as a final diagnosis and needs its own test, because in SQL null <> 1
        // is not true and such rows would drop out.
        search.SearchQuery(QStringLiteral("SELECT h.Entryno, h.Entrydate, h.Yearcode, Pat.Patientcode, Pat.Patientname, "
                                          "Pat.Lastname, Pat.Age, Pat.Dob, Pat.MobileNo FROM IP_Diagnosis h "
                                          "INNER JOIN Gen_Patient Pat ON Pat.Patientcode = h.Patientcode "
                                          "WHERE h.Activeflag = 1 AND h.CompanyCode = ? AND h.Yearcode = ? AND %1")
                               .arg(isCasesheet_ ? QStringLiteral("h.IsCasesheet = 1")
                                                 : QStringLiteral("(h.IsCasesheet IS NULL OR h.IsCasesheet <> 1)")),
                           {loginContext().CompanyCode, loginContext().YearCode});
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(3);
        search.DefaultSortColNo(3);
        search.LoadCriteria(QStringLiteral("h.Entryno, Pat.Patientcode, Patientname, Lastname, Father_Spouse, Pat.MobileNo"));
        search.SearchTitle(QStringLiteral("IP Diagnosis Search Wizard"));
        search.MaxRows(1000);
        search.Execute();
        if (!search.Returnstatus())
            return;
        // Columns 1 and 3 of the SELECT are the entry number and its year; both are needed, as the
        // number alone is not unique across years.
        fnDisplayDetails(search.Returnvalue(1).toInt(), qint16(search.Returnvalue(3).toInt()));
    });
}

// Loads before it clears, so when the entry is missing the form keeps what it showed. The flag
// becomes true as the last step; a missing entry therefore returns false.
bool DiagnosisForm::fnDisplayDetails(qint32 entryNo, qint16 yearCode) {
    bool shown = false;
    log(QStringLiteral("fnDisplayDetails"), [&] {
        const std::optional<DiagnosisShown> found = ClinicalRecords::loadEntry(entryNo, yearCode, isCasesheet_);
        if (!found) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        // Uses fnCleartext and not clearDocument, which would also fetch a preview number and move
        // the focus to the code box.
        fnCleartext();
        const DiagnosisEntry& e = found->entry;
        txtcode->setText(QString::number(e.patientCode));
        shownCode_ = txtcode->text();
        txtname->setText(found->patientName);
        txtAge->setText(found->age);
        txtSex->setText(found->gender);
        doctorCode_ = e.doctorCode;
        txtDoctor->setText(found->doctorName);
        txtDoctor->setProperty("tag", doctorCode_);
        txtIPno->setText(e.ipNo);
        txtEntryno->setText(QString::number(e.entryNo));
        txtEntrydate->setText(e.entryDate.toString(EntryDateFormat));
        showExtras(*found);
        clinical::showDiagnosisLines(*sprDetails, found->lines);
        yearCode_ = yearCode;
        showDocument(entryNo);
        const int lines = int(found->lines.size());
        // Row indexes start at 0, so with three lines moveTo(3) lands on the fourth row, the first
        // free one. With a full grid there is no such row, and the grid just takes the focus.
        if (lines >= 2 && lines < GridRows)
            sprDetails->moveTo(lines, clinical::DiagColumn::ICD);
        else
            sprDetails->setFocus(Qt::OtherFocusReason);
        shown = true;
    });
    return shown;
}

bool DiagnosisForm::gridHasData() const { return !clinical::diagnosisLines(*sprDetails).empty(); }

// Checks in screen order and stops at the first failure, with the focus on the field concerned.
// What counts as grid data is left to the virtual gridHasData: by default at least one diagnosis
// line, for a case sheet any filled row.
bool DiagnosisForm::fnValidation() {
    const auto refuse = [](const QString& text, QWidget* field) {
        Messages::show(text, loginContext().MsgTitle, Messages::Icon::Critical);
        field->setFocus(Qt::OtherFocusReason);
        if (auto* box = qobject_cast<QLineEdit*>(field))
            box->selectAll();
        return false;
    };
    if (txtcode->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Patient Code Is Empty"), txtcode);
    if (txtname->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Patient Name Is Empty"), txtname);
    if (!gridHasData())
        return refuse(QStringLiteral("Select Atleast Any One Details"), sprDetails);
    txtname->setText(txtname->text().trimmed());
    return true;
}

// The check includes the kind, which deleteEntry is not given.
bool DiagnosisForm::confirmDelete() {
    // Another desk may have removed the entry since it was loaded.
    if (ClinicalRecords::loadEntry(documentNo(), yearCode_, isCasesheet_))
        return true;
    Messages::show(config().msgNotFound, loginContext().MsgTitle, Messages::Icon::Information);
    return false;
}

// Leaves entryNo and yearCode at 0: saveNewEntry assigns them for a new entry, and updateDocument
// fills them in for an existing one. The doctor comes from doctorCode_, since the box holds just
// the name.
DiagnosisEntry DiagnosisForm::entered() const {
    DiagnosisEntry entry;
    entry.isCasesheet = isCasesheet_;
    entry.entryDate = QDateTime::fromString(txtEntrydate->text(), EntryDateFormat);
    entry.patientCode = txtcode->text().trimmed().toInt();
    entry.doctorCode = doctorCode_;
    entry.ipNo = txtIPno->text().trimmed();
    for (const clinical::ConsultationLine& line : clinical::diagnosisLines(*sprDetails))
        entry.diagnoses.append(line.diagnosisCode);
    enterExtras(entry);
    return entry;
}

masters::SaveResult DiagnosisForm::saveDocument() {
    DiagnosisEntry entry = entered();
    const qint32 number = ClinicalRecords::saveNewEntry(entry);
    // Replaces the preview with the number really taken. If 41 was previewed and another desk
    // saved 41 first, this entry gets 42 and the box must say so.
    txtEntryno->setText(QString::number(number));
    return SaveResult::saved(number);
}

masters::SaveResult DiagnosisForm::updateDocument(qint32 number) {
    DiagnosisEntry entry = entered();
    entry.entryNo = number;
    // The year the entry was loaded or saved with, not the login's: numbers restart by year, so
    // number 41 under another year is a different entry.
    entry.yearCode = yearCode_;
    return SaveResult::savedIf(ClinicalRecords::updateEntry(entry));
}

masters::SaveResult DiagnosisForm::deleteDocument(qint32 number) {
    return SaveResult::savedIf(ClinicalRecords::deleteEntry(number, yearCode_));
}

// A new entry is numbered in the login's year, so that year has to be held for an update, delete
// or print that follows straight away. After an update the held year is still right.
void DiagnosisForm::afterSave(bool added) {
    if (added)
        yearCode_ = loginContext().YearCode;
}

bool DiagnosisForm::hasPrintableDocument() const {
    if (!txtIPno->text().trimmed().isEmpty())
        return true;
    Messages::show(clinicalDocument(config().printCode).blankMessage, loginContext().MsgTitle);
    return false;
}

runtime::ReportRun DiagnosisForm::reportRun() const {
    // Prints by the entry's own year and number, so the report reads the saved entry and not the
    // text in the boxes.
    return clinicalReportRun(config().printCode, entryReportParameters(yearCode_, documentNo()));
}

// clinicalKey gets the key first, with the patient search and the code check as callbacks; a key
// it does not take goes on to DocumentForm.
bool DiagnosisForm::previewKey(QKeyEvent* event) {
    if (clinicalKey(*event, focusWidget(), *txtcode, [this] { cmdPatientcode_Click(); },
                    [this] { txtcode_Validate(); }))
        return true;
    return DocumentForm::previewKey(event);
}

// The event is still passed on after the check, so the code box gets its own focus handling. If a
// key has already run the check, shownCode_ equals the box and the second call does nothing.
bool DiagnosisForm::eventFilter(QObject* watched, QEvent* event) {
    if (codeBoxLeft(watched, event, *txtcode))
        txtcode_Validate();
    return DocumentForm::eventFilter(watched, event);
}

}  // namespace tervian::ip
