/*
 * Runs the prescription form: the patient comes from a visit of the day, the doctor from a search,
 * and the drugs from the grid or a profile. prescriptionOnForm turns the widgets into a
 * Prescription for saving and updating, and fnDisplayDetails does the reverse for a loaded one.
 * Patient and doctor are each held as a name on view and a code out of sight, in txtPatId and
 * doctorCode_, which have to be kept in step. Work started by the user runs inside log or tell,
 * which hand failures to the common handler.
 */
#include "programs/op/consultation/frmPrescription.h"

#include "kit/forms/ColumnLimit.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/db/Transaction.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/op/TodaysVisit.h"
#include "programs/op/consultation/ConsultationParts.h"
#include "programs/op/consultation/ConsultationPrint.h"
#include "programs/op/consultation/frmPrescriptionProfile.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "shared/masters/OnecolSearch.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::op {

using namespace tervian::runtime;
using ui::Messages;

namespace {

const QString WindowName = QStringLiteral("frmPrescription");
const QString Caption = QStringLiteral("Prescription Details ");
const QString DateFormat = QStringLiteral("dd/MM/yyyy");

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// "Male" or "Female" as the list shows them; any other stored text shows blank.
QString listedSex(const QString& stored) {
    // Spaces and case do not matter, so " male " gives "Male", but the whole word must match: "M"
    // gives a blank.
    const QString upper = stored.trimmed().toUpper();
    if (upper == QLatin1String("MALE"))
        return QStringLiteral("Male");
    if (upper == QLatin1String("FEMALE"))
        return QStringLiteral("Female");
    return QString();
}

}  // namespace

// Creates the widgets, then the grid rules, the layout and the connections. The date and number
// are filled in last, because they write to boxes that must already exist.
frmPrescription::frmPrescription(QWidget* parent)
    : DocumentForm({.windowName = WindowName,
                    .caption = Caption,
                    .documentTable = QStringLiteral("Phma_Prescription"),
                    .printCode = 4,
                    .documentKind = QString(),
                    .msgPrintQuestion = QStringLiteral("Do You Want To Print"),
                    .msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Prescription"),
                    .textPrintFormat = false},
                   parent) {
    auto* heading = headingLabel(this, QStringLiteral("Prescription Details"));

    auto* fraEntry = ui::groupBox(this, QStringLiteral("fraEntry"), QString());
    ui::FieldRows rows(*fraEntry, 2);
    txtEntryno = consultationBox(fraEntry, "txtEntryno", "Entry Number");
    cmdLoadProfile = ui::commandButton(fraEntry, QStringLiteral("cmdLoadProfile"), QStringLiteral("&Load Profile"),
                                       QStringLiteral("Click Here to Load the Profile"));
    cmdProfile = ui::commandButton(fraEntry, QStringLiteral("cmdProfile"), QStringLiteral("..."),
                                   QStringLiteral("Click Here To Add Profile"));
    txtDate = consultationBox(fraEntry, "txtDate", "Entry Date");
    txtPatientname = consultationBox(fraEntry, "txtPatientname", "Enter The Patient Name", 100, false);
    cmdPatientcode = ui::commandButton(fraEntry, QStringLiteral("cmdPatientcode"), QStringLiteral("..."),
                                       QStringLiteral("Click Here To Search the Patient"));
    cboSex = new QComboBox(fraEntry);
    cboSex->setObjectName(QStringLiteral("cboSex"));
    cboSex->setToolTip(QStringLiteral("Select Gender"));
    // Editable, so the box can hold text outside its two items; prescriptionOnForm takes
    // currentText, not the index.
    cboSex->setEditable(true);
    ui::allowFreeText(*cboSex);  // stored as typed
    cboSex->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    txtAge = consultationBox(fraEntry, "txtAge", "Enter the Patient Age", 20, false);
    txtDoctorname = consultationBox(fraEntry, "txtDoctorname", "Select the Doctor Name", 100, false);
    ui::markNotStored({txtDoctorname});  // finds the doctor, stored by the code
    cmdDoctor = ui::commandButton(fraEntry, QStringLiteral("cmdDoctor"), QStringLiteral("..."),
                                  QStringLiteral("Click Here To Search the Doctor Name"));
    // A hidden box that carries the patient code next to the visible name. It is cleared, filled
    // and read along with the other boxes.
    txtPatId = consultationBox(fraEntry, "txtPatId", "");
    txtPatId->hide();
    rows.add(QStringLiteral("Entry No"), ui::sideBySide({txtEntryno, cmdLoadProfile, cmdProfile}, 0));
    rows.add(QStringLiteral("Date"), txtDate);
    rows.add(QStringLiteral("Patient Name"), ui::sideBySide({txtPatientname, cmdPatientcode}, 0));
    rows.add(QStringLiteral("Sex / Age"), ui::sideBySide({cboSex, txtAge}, 1));
    rows.add(QStringLiteral("Doctor Name"), ui::sideBySide({txtDoctorname, cmdDoctor}, 0));

    sprDetails = drugGrid(this, QStringLiteral("Precription Details"), 1, true);
    // The lookups and Enter rules below capture this form and run later, when the user works in
    // the grid. Each is given the row concerned, so none depends on a remembered position.
    sprDetails->setLookup(DrugColumn::Generic, [this](int row) {
        log(QStringLiteral("sprDetails_KeyDown"), [&] { pickGenericInto(*sprDetails, row); });
    });
    sprDetails->setLookup(DrugColumn::Item, [this](int row) {
        log(QStringLiteral("sprDetails_KeyDown"), [&] { pickItemInto(*sprDetails, row, Caption); });
    });
    sprDetails->setEnterRule(DrugColumn::Days, [this](int row) { return daysEnter(row); });
    sprDetails->setEnterRule(DrugColumn::Timings, [this](int row) { return timingEnter(row); });
    // The first row needs its starting values here, as clearDocument has not run yet.
    designRow(0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(fraEntry);
    layout->addWidget(sprDetails, 1);
    layout->addWidget(buildCommandRow(true));
    layout->addWidget(buildStatusBar());
    btnDelete->setToolTip(QStringLiteral("Click here To Delete The Selected  OP Prescription Billing"));
    btnSearch->setToolTip(QStringLiteral("Click Here to Search The OP Prescription Details"));
    btnPrint->setToolTip(QStringLiteral("Click Here To Print"));
    resize(ui::twipsSize(11000, 7500, this));

    connect(btnSearch, &QPushButton::clicked, this, &frmPrescription::btnSearch_Click);
    connect(cmdPatientcode, &QPushButton::clicked, this, &frmPrescription::cmdPatientcode_Click);
    connect(cmdDoctor, &QPushButton::clicked, this, &frmPrescription::cmdDoctor_Click);
    connect(cmdLoadProfile, &QPushButton::clicked, this, &frmPrescription::cmdLoadProfile_Click);
    connect(cmdProfile, &QPushButton::clicked, this, &frmPrescription::cmdProfile_Click);

    // Opening: today's date and the next number; no user action is recorded.
    log(QStringLiteral("Form_Load"), [&] {
        txtDate->setText(QDate::currentDate().toString(DateFormat));
        showNextNumber();
    });
}

// For work whose failure is recorded with LogOnly. The procedure name is what identifies the
// place, so it should match the method it stands for.
bool frmPrescription::log(const QString& procedure, const std::function<void()>& work) {
    return Handle(WindowName, procedure, OnFailure::LogOnly, work);
}

// Same as log but with the Tell setting, used for the picks and the profile load, where the user
// is waiting for a result.
bool frmPrescription::tell(const QString& procedure, const std::function<void()>& work) {
    return Handle(WindowName, procedure, OnFailure::Tell, work);
}

void frmPrescription::showNextNumber() {
    // Only a preview: the number is taken again inside the save.
    txtEntryno->setText(QString::number(nextPrescriptionNo()));
}

// The row as the grid was designed: the first dosage and "After Food".
void frmPrescription::designRow(int row) {
    // Only these two cells are written. Generic and item stay as they are, so a row that has
    // nothing but these starting values does not count as a drug line in fnValidation.
    sprDetails->setText(row, DrugColumn::Dosage, QStringLiteral("1 / 0 / 0"));
    sprDetails->setText(row, DrugColumn::Timings, QStringLiteral("After Food"));
}

// Leaves the form barer than a new one: no number and no grid rows. Callers have to finish the
// job, clearDocument with one starting row and the next number, fnDisplayDetails with the loaded
// prescription.
void frmPrescription::fnCleartext() {
    log(QStringLiteral("fnCleartext"), [&] {
        for (QLineEdit* field : {txtEntryno, txtDoctorname, txtPatId, txtPatientname, txtAge})
            field->clear();
        txtDate->setText(QDate::currentDate().toString(DateFormat));
        sprDetails->resetRows(0);
        // Index 0 is "Male", so a cleared form shows that and not a blank.
        cboSex->setCurrentIndex(0);
        // The held doctor goes with its name, so a typed name is never saved with the
        // last one's doctor.
        doctorCode_ = 0;
    });
}

void frmPrescription::clearDocument() {
    fnCleartext();
    // fnCleartext has just taken the grid down to 0 rows, and designRow(0) writes into row 0, so
    // the row must be made first.
    sprDetails->resetRows(1);
    designRow(0);
    sprDetails->setEnabled(true);
    sprDetails->setFocus(Qt::OtherFocusReason);
    // Has to follow fnCleartext, which empties the number box.
    showNextNumber();
}

// The patient and the doctor.

void frmPrescription::cmdPatientcode_Click() {
    tell(QStringLiteral("cmdPatientcode_Click"), [&] {
        // 0 means that no visit was picked; the form then stays as it is.
        const qint32 picked = pickTodaysVisit();
        if (picked == 0)
            return;
        // The pick gives only a code, so the visit is read afresh. Nothing is written to the form
        // until the visit and its doctor are both confirmed, so a refused pick leaves the previous
        // patient complete instead of half replaced.
        const std::optional<TodaysVisit> visit = readTodaysVisit(picked);
        // The visit's doctor must be there too.
        if (!visit || !Record_Exists(QStringLiteral("SELECT Doctorcode FROM Gen_Doctor WHERE Doctorcode = ?"),
                                     {visit->doctorCode})) {
            Messages::show(QStringLiteral("Invalid code"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        txtPatId->setText(QString::number(visit->patientCode));
        txtPatientname->setText(visit->patientName);
        txtAge->setText(visit->age);
        cboSex->setCurrentText(visit->gender.trimmed().toUpper() == QLatin1String("MALE") ? QStringLiteral("Male")
                                                                                          : QStringLiteral("Female"));
        // The visit brings its doctor along, replacing one chosen earlier. Code and name are set
        // together, since only the code is stored.
        doctorCode_ = visit->doctorCode;
        txtDoctorname->setText(visit->doctorName);
        cboSex->setFocus(Qt::TabFocusReason);
    });
}

void frmPrescription::cmdDoctor_Click() {
    tell(QStringLiteral("cmdDoctor_Click"), [&] {
        masters::clsOnecolSearch search;
        search.ConnectionString(dbConn());
        search.Returnfield(QStringLiteral("DoctorCode"));
        search.SearchField(QStringLiteral("Doctorname"));
        search.Tablename(QStringLiteral("Gen_Doctor"));
        search.IsMulticondition(false);
        // Whatever is in the doctor box starts the search, so a part of a name can be typed first.
        search.SearchValue(txtDoctorname->text());
        search.Execute();
        // A cancelled search and a returned "0" both leave the doctor shown untouched.
        if (!search.picked() || search.Returnvalue() == QLatin1String("0"))
            return;
        // Reads the doctor again by the code found, so that the name shown is the one stored in
        // the table and not the text typed for the search.
        QSqlQuery found = dbConn().read(
            QStringLiteral("SELECT Doctorcode, Doctorname FROM Gen_Doctor WHERE Doctorcode = ?"),
            {search.Returnvalue().toInt()});
        if (!found.next()) {
            Messages::show(QStringLiteral("Invalid code"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        // This is where a typed name gets its code. Typing alone does not change doctorCode_.
        doctorCode_ = found.value(0).toInt();
        txtDoctorname->setText(textOf(found.value(1)));
        sprDetails->setFocus(Qt::TabFocusReason);
    });
}

// The grid.

bool frmPrescription::daysEnter(int row) {
    // On to the next row's drug; the last row stays the last.
    if (row + 1 < sprDetails->rowCount())
        sprDetails->moveTo(row + 1, DrugColumn::Generic);
    // True on the last row too, where nothing moved: with 3 rows, row 2 stays put because 2 + 1 is
    // not below 3.
    return true;
}

// Enter in the timings adds a row at the end of the grid and goes to the row below the current
// one. With a single row, row 0, the new row is 1 and the cursor lands in it. With 3 rows and
// Enter on row 0, the new row is 3 while the cursor goes to row 1.
bool frmPrescription::timingEnter(int row) {
    const int added = sprDetails->rowCount();
    // Before moveTo, because from the last row the target row + 1 does not exist until this
    // insert.
    sprDetails->insertEmptyRow(added);
    designRow(added);
    sprDetails->moveTo(row + 1, DrugColumn::Generic);
    return true;
}

void frmPrescription::cmdLoadProfile_Click() {
    tell(QStringLiteral("cmdLoadProfile_Click"), [&] {
        // A cancelled pick keeps what was typed.
        const std::optional<qint32> picked = searchProfile();
        if (!picked)
            return;
        const std::optional<PrescriptionProfile> profile = Load_Profile(*picked);
        if (!profile) {
            sprDetails->resetRows(1);
            return;
        }
        // Only the drug lines come from the profile. The number, the patient and the doctor
        // already on the form stay.
        showDrugLines(*sprDetails, profile->lines, 0);
        txtPatientname->setFocus(Qt::OtherFocusReason);
    });
}

void frmPrescription::cmdProfile_Click() {
    // Opened by its registered name, with this form as parent.
    log(QStringLiteral("cmdProfile_Click"), [&] { showMasterForm(QStringLiteral("frmPrescriptionProfile"), this); });
}

// Checks and saving.

Prescription frmPrescription::prescriptionOnForm() const {
    Prescription prescription;
    prescription.entryNo = documentNo();
    // Empty text converts to 0, so a name without a picked visit goes out with patient code 0.
    prescription.patientCode = txtPatId->text().trimmed().toInt();
    prescription.patientName = txtPatientname->text();
    prescription.sex = cboSex->currentText();
    prescription.age = txtAge->text();
    // The doctor goes out as the held code; the name in the box is not part of the record.
    prescription.doctorCode = doctorCode_;
    prescription.lines = drugLines(*sprDetails);
    return prescription;
}

// Checks patient, doctor and drugs in that order and stops at the first that fails, with a message
// and the focus on the place to correct. passed turns true only at the very end, so a failure in
// the middle of the checks also counts as refused.
bool frmPrescription::fnValidation() {
    bool passed = false;
    log(QStringLiteral("fnValidation"), [&] {
        if (txtPatientname->text().trimmed().isEmpty()) {
            Messages::show(QStringLiteral("Patient name should not be blank"), loginContext().MsgTitle,
                           Messages::Icon::Information);
            // Enabled before it gets the focus, as Qt does not give the keyboard focus to a
            // disabled widget.
            txtPatientname->setEnabled(true);
            txtPatientname->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (txtDoctorname->text().trimmed().isEmpty()) {
            Messages::show(QStringLiteral("Doctor name should not be blank"), loginContext().MsgTitle,
                           Messages::Icon::Information);
            txtDoctorname->setEnabled(true);
            txtDoctorname->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Only rows with a generic and an item are stored: refuse a prescription of none.
        if (drugLines(*sprDetails).empty()) {
            Messages::show(QStringLiteral("Select Atleast One Generic"), Caption, Messages::Icon::Critical);
            sprDetails->setFocus(Qt::OtherFocusReason);
            return;
        }
        passed = true;
    });
    return passed;
}

masters::SaveResult frmPrescription::saveDocument() {
    Prescription prescription = prescriptionOnForm();
    const qint32 number = Save_NewPrescription(prescription);
    // The number the save returned replaces the preview. If the box showed 15 and another user
    // took 15 in the meantime, the save can return 16, and 16 is then what the box and the print
    // use.
    txtEntryno->setText(QString::number(number));
    return SaveResult::saved(number);
}

masters::SaveResult frmPrescription::updateDocument(qint32 number) {
    Prescription prescription = prescriptionOnForm();
    // The number handed in decides which prescription is changed, overriding the one
    // prescriptionOnForm took from the form.
    prescription.entryNo = number;
    // The outcome depends on what Update_Prescription returns, unlike a new save or a delete,
    // which report success whenever their call comes back without an exception.
    return SaveResult::savedIf(Update_Prescription(prescription));
}

masters::SaveResult frmPrescription::deleteDocument(qint32 number) {
    Delete_Prescription(number);
    return SaveResult::saved();
}

// Prints the number in the entry box, which saveDocument and fnDisplayDetails both keep at the
// prescription last saved or shown.
runtime::ReportRun frmPrescription::reportRun() const {
    return documentRun([] { return crpOPPrescription(); }, QStringLiteral("SP_RptOP_Prescription"),
                       qint32(leadingWhole(txtEntryno->text())));
}

// Finding and loading.

void frmPrescription::btnSearch_Click() {
    log(QStringLiteral("btnSearch_Click"), [&] {
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        // Lists the active prescriptions of the login's year code. The outer joins keep a
        // prescription whose doctor or patient has no matching row, such as one with patient code
        // 0; inner joins would hide it from the search.
        search.SearchQuery(QStringLiteral("SELECT h.Entryno, h.Entrydate, h.Patientcode, h.Patientname, h.Sex, h.Age, "
                                          "d.Doctorname, p.Mobileno FROM Phma_Prescription h "
                                          "LEFT JOIN Gen_Doctor d ON d.Doctorcode = h.Doctorcode "
                                          "LEFT JOIN Gen_Patient p ON p.Patientcode = h.Patientcode "
                                          "WHERE h.Activeflag = 1 AND h.Yearcode = ?"),
                           {loginContext().YearCode});
        // Names the same columns in the same order as the SELECT above; change the two together.
        search.LoadCriteria(QStringLiteral(" h.Entryno, h.Entrydate, h.Patientcode, h.Patientname, h.Sex, h.Age, "
                                           "d.Doctorname, p.Mobileno "));
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(4);
        search.DefaultSortColNo(3);
        search.SearchTitle(QStringLiteral("Prescription Search Wizard"));
        // Caps the list at 1000 rows.
        search.MaxRows(1000);
        search.Execute();
        if (!search.Returnstatus())
            return;
        // Taken as the entry number, the first column of the SELECT. Putting another column first
        // would load by the wrong value.
        fnDisplayDetails(search.Returnvalue(1).toInt());
    });
}

void frmPrescription::fnDisplayDetails(qint32 entryNo) {
    log(QStringLiteral("fnDisplayDetails"), [&] {
        // Loaded before anything is cleared, so an unknown number gives the message and leaves the
        // form as it was.
        const std::optional<Prescription> prescription = Load_Prescription(entryNo);
        if (!prescription) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        // Everything goes first: a prescription without lines never shows, nor saves
        // again, the rows of the one shown before.
        fnCleartext();
        txtEntryno->setText(QString::number(prescription->entryNo));
        txtDate->setText(prescription->entryDate.toString(DateFormat));
        txtPatId->setText(QString::number(prescription->patientCode));
        txtPatientname->setText(prescription->patientName);
        txtAge->setText(prescription->age);
        cboSex->setCurrentText(listedSex(prescription->sex));
        // fnCleartext set this to 0; without restoring it, saving the prescription again would
        // lose its doctor.
        doctorCode_ = prescription->doctorCode;
        txtDoctorname->setText(prescription->doctorName);
        showDrugLines(*sprDetails, prescription->lines, 0);
        // One empty row after the loaded ones, so another drug can be added at once: 3 lines fill
        // rows 0 to 2 and the empty one is row 3. It is not stored unless a generic and an item
        // are filled in.
        sprDetails->insertEmptyRow(sprDetails->rowCount());
        sprDetails->setEnabled(true);
        showDocument(prescription->entryNo);
        sprDetails->setFocus(Qt::OtherFocusReason);
    });
}

// Keys and focus.

bool frmPrescription::previewKey(QKeyEvent* event) {
    // May be null when no child has the focus; the comparisons below are then simply false.
    QWidget* focus = focusWidget();
    const int key = event->key();
    // Qt marks keys of the numeric pad with a modifier of their own. Dropping it lets Enter on the
    // pad work like the main one, while Ctrl, Shift or Alt still keep the keys below from acting.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        // Enter opens the visit search here just as F2 does, instead of moving on to the next
        // field. The doctor box below behaves the same way.
        if (focus == txtPatientname && (key == Qt::Key_F2 || isEnterKey(key))) {
            cmdPatientcode_Click();
            return true;
        }
        if (focus == txtDoctorname && (key == Qt::Key_F2 || isEnterKey(key))) {
            cmdDoctor_Click();
            return true;
        }
        if (focus == txtEntryno && isEnterKey(key)) {
            // Shows again the prescription whose number the box holds.
            log(QStringLiteral("txtEntryno_KeyDown"), [&] { fnDisplayDetails(qint32(leadingWhole(txtEntryno->text()))); });
            return true;
        }
        // F6 opens the profile form only from the number box.
        if (focus == txtEntryno && key == Qt::Key_F6) {
            cmdProfile_Click();
            return true;
        }
    }
    // Tried with modifiers held too, since it stands outside the test above.
    if (typeBackquote(*event, focus))
        return true;
    return DocumentForm::previewKey(event);
}

}  // namespace tervian::op
