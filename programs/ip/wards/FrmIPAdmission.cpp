/*
 * Admits a patient to a ward and bed, shows a current admission again and prepares its print. A
 * typed code or the picker leads to fnDisplayPatient(), which reads the working day's
 * registration; the search leads to fnDisplay(), which reads a stored admission. Both clear the
 * form and fill it through showPatientColumns() and fillNames(). Saving collects the boxes and the
 * codes kept behind them into an entry for StayRecords::admit(), whose numbers replace those
 * shown. The insurance switch of the program state decides which registrations and admissions the
 * look-ups offer.
 */
#include "programs/ip/wards/FrmIPAdmission.h"

#include "kit/forms/ColumnLimit.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/Layout.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/Messages.h"
#include "programs/ip/wards/WardMasters.h"
#include "programs/ip/wards/WardReports.h"
#include "runtime/Conversions.h"
#include "runtime/DayCounts.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/ProgramShell.h"
#include "runtime/Rights.h"
#include "shared/registration/PatientLookup.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::ip {

using runtime::dbConn;
using runtime::loginContext;
using runtime::textOf;

namespace {

// Used both to write txtDOA and to read it back on saving, so the two must stay the same. It has
// no seconds, so an admission time is kept to the minute.
const QString DateTimeFormat = QStringLiteral("dd/MM/yyyy HH:mm");

// Turns the login's day-first text into a date for the queries. Text in another form gives an
// invalid date, not an error.
QDate workingDate() { return QDate::fromString(loginContext().ShiftDate, QStringLiteral("dd/MM/yyyy")); }

// The patient and contact columns both look-ups read, in this order.
const char* const PatientColumns =
    "p.Patientname, p.Lastname, p.Age, p.Gender, p.MaritalStatus, p.DOB, p.Doorno, p.Street, ar.Areaname, "
    "c.Cityname, ar.Pincode, c.Telephonecode, p.Phoneno, p.Mobileno, p.Email, p.BloodGroupCode, p.Occupationcode";
// Left joins, so a patient without an area or city is still found, with those boxes empty. The
// city is reached through the area. The closing space is needed, because the callers put this text
// directly before the next SQL word.
const char* const PatientAddress = "LEFT JOIN Gen_Area ar ON ar.Areacode = p.Areacode "
                                   "LEFT JOIN Gen_City c ON c.Citycode = ar.Citycode ";

}  // namespace

// Called while the base class is being constructed, before any widget of this form exists, so it
// may use constants only.
masters::DocumentConfig FrmIPAdmission::documentConfig() {
    masters::DocumentConfig c;
    c.windowName = QStringLiteral("FrmIPAdmission");
    c.caption = QStringLiteral("IP Admission");
    c.documentTable = QStringLiteral("IP_Admission");
    c.printCode = AdmissionPrintCode;
    c.textPrintFormat = false;
    c.actionCarriesNumber = false;
    return c;
}

// Builds the groups from top to bottom and clears the form at the end. The order matters in two
// places: the bed field is given the ward field, and clearDocument() touches boxes from all the
// groups, so none may be missing by then.
FrmIPAdmission::FrmIPAdmission(QWidget* parent) : DocumentForm(documentConfig(), parent) {
    auto* layout = new QVBoxLayout(this);
    QGroupBox* patient = ui::groupBox(this, QStringLiteral("fraPatient"), QStringLiteral("Patient Information"));
    ui::FieldRows patientRows(*patient, 3);
    TxtPatientID = new QLineEdit(patient);
    TxtPatientID->setObjectName(QStringLiteral("TxtPatientID"));
    TxtPatientID->setMaxLength(10);
    ui::markNotStored({TxtPatientID});  // finds the patient, stored by the code
    // Sends the box's events through eventFilter(), which keeps letters out and reads the patient
    // when the box is left.
    TxtPatientID->installEventFilter(this);
    auto* cmdPatient = ui::commandButton(patient, QStringLiteral("cmdPatient"), QStringLiteral("..."),
                                         QStringLiteral("Click Here To Search Patient"));
    TxtFirstName = shownBox(patient, "TxtFirstName");
    patientRows.add(QStringLiteral("Patient"), ui::sideBySide({TxtPatientID, cmdPatient, TxtFirstName}, 2), 2);
    connect(cmdPatient, &QPushButton::clicked, this, &FrmIPAdmission::cmdPatient_Click);
    txtLastname = shownBox(patient, "txtLastname");
    patientRows.add(QStringLiteral("Last Name"), txtLastname);
    TxtAge = shownBox(patient, "TxtAge");
    txtSex = shownBox(patient, "txtSex");
    CboMarital = new QComboBox(patient);
    CboMarital->setObjectName(QStringLiteral("CboMarital"));
    CboMarital->addItems({QStringLiteral("Single"), QStringLiteral("Married")});
    CboMarital->setEnabled(false);
    DTPDOB = new QDateEdit(patient);
    DTPDOB->setObjectName(QStringLiteral("DTPDOB"));
    DTPDOB->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPDOB->setReadOnly(true);
    // The date is only shown, so Tab passes it by.
    DTPDOB->setFocusPolicy(Qt::ClickFocus);
    txtBloodGrp = shownBox(patient, "txtBloodGrp");
    txtOccup = shownBox(patient, "txtOccup");
    TxtDoctor = shownBox(patient, "TxtDoctor");
    patientRows.add(QStringLiteral("Age"), TxtAge);
    patientRows.add(QStringLiteral("Sex"), txtSex);
    patientRows.add(QStringLiteral("Marital Status"), CboMarital);
    patientRows.add(QStringLiteral("Date of Birth"), DTPDOB);
    patientRows.add(QStringLiteral("Blood Group"), txtBloodGrp);
    patientRows.add(QStringLiteral("Occupation"), txtOccup);
    patientRows.add(QStringLiteral("Consultant Dr"), TxtDoctor, 2);

    QGroupBox* contact = patientContact(
        this, {txtDoorno, txtStreet, txtArea, txtCity, txtPincode, txtPhoneno, txtMobileno, txtEmail, txtTelephonecode},
        {.pincodeCaption = "PinCode"});

    QGroupBox* admission = ui::groupBox(this, QStringLiteral("fraAdmission"), QStringLiteral("Admission Information"));
    ui::FieldRows rows(*admission, 2);
    txtAdmissionno = shownBox(admission, "txtAdmissionno");
    txtIPNo = shownBox(admission, "txtIPNo");
    txtDOA = shownBox(admission, "txtDOA");
    rows.add(QStringLiteral("Admission No"), txtAdmissionno);
    rows.add(QStringLiteral("IP No"), txtIPNo);
    rows.add(QStringLiteral("Date of Admn"), txtDOA);
    rows.newRow();
    ward_ = new ui::LookupField(wardLookup(QStringLiteral("txtWard")), admission);
    // The bed look-up depends on the ward field, so ward_ has to be created first.
    bed_ = new ui::LookupField(vacantBedLookup(QStringLiteral("txtBed"), ward_), admission);
    rows.add(QStringLiteral("Ward Name"), ward_);
    rows.add(QStringLiteral("Bed Details"), bed_);
    txtRemarks = new QLineEdit(admission);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setMaxLength(50);
    rows.add(QStringLiteral("Remarks"), txtRemarks, 2);
    // A search started from the field itself leaves the focus where it is; only the keyboard path
    // in previewKey() passes true and moves on to the next field.
    ward_->setSearchAction([this] { cmdWard_Click(false); });

    fraInsurance = ui::groupBox(this, QStringLiteral("fraInsurance"), QStringLiteral("Select Insurance Company"));
    ui::FieldRows insuranceRows(*fraInsurance, 1);
    txtInsCompany = shownBox(fraInsurance, "txtInsCompany");
    insuranceRows.add(QStringLiteral("Insurance Company"), txtInsCompany);
    // Visibility is decided once, when the window is built, whereas the queries ask
    // insuranceMode() each time they run.
    fraInsurance->setVisible(insuranceMode());

    layout->addWidget(patient);
    layout->addWidget(contact);
    layout->addWidget(admission);
    layout->addWidget(fraInsurance);
    layout->addWidget(buildCommandRow());
    layout->addWidget(buildStatusBar());
    connect(btnSearch, &QPushButton::clicked, this, &FrmIPAdmission::btnSearch_Click);
    // An admission is not removed here: Delete only says so.
    disconnect(btnDelete, &QPushButton::clicked, this, &DocumentForm::btnDelete_Click);
    connect(btnDelete, &QPushButton::clicked, this, &FrmIPAdmission::btnDelete_Click);
    // Last, because it writes to boxes of every group and sets the first focus.
    clearDocument();
}

// Records the opening of the window under the access right; there is no document yet, so the text
// passed is empty.
void FrmIPAdmission::firstShown() {
    runtime::Record_Action(objectName(), runtime::RightAccess, QString());
}

// Reads the shared program state at each call and keeps no copy, so the form follows whatever the
// menu has set.
bool FrmIPAdmission::insuranceMode() const { return runtime::programState().InsuranceMode; }

// Shows the numbers a new admission would get now. They are a preview: the entry built in
// saveDocument() does not carry them, and the numbers returned by the save overwrite them, so
// another desk may save first without harm to the display.
void FrmIPAdmission::showNextNumbers() {
    const qint32 next = runtime::Get_MaxNo(QStringLiteral("IP_Admission"), QStringLiteral("Admission_No"), 0);
    txtAdmissionno->setText(QString::number(next));
    txtIPNo->setText(ipNumber(next, loginContext().YearCode));
}

// Empties the patient, the place and the codes behind the boxes, but leaves the admission number,
// the IP number and currentIPNo_ alone. fnDisplayPatient() relies on this: choosing a patient must
// not wipe the numbers offered for the new admission.
void FrmIPAdmission::fnCleartext() {
    for (QLineEdit* box : {TxtPatientID, TxtFirstName, txtLastname, TxtAge, txtSex, txtBloodGrp, txtOccup, TxtDoctor,
                           txtDoorno, txtStreet, txtArea, txtCity, txtPincode, txtPhoneno, txtMobileno, txtEmail,
                           txtTelephonecode, txtInsCompany, txtRemarks})
        box->clear();
    ward_->clear();
    bed_->clear();
    // These codes must go together with the names shown for them, or the next save would store the
    // doctor or company of the previous patient.
    doctorCode_ = 0;
    insuranceCompany_ = 0;
    DTPDOB->setDate(QDate::currentDate());
    CboMarital->setCurrentIndex(0);
    // The admission time is taken here and not on saving. If the form is cleared at 10:05, a
    // patient is read at 10:07 and the entry is saved at 10:15, the time stored is 10:07, because
    // reading a patient clears the form again.
    txtDOA->setText(QDateTime::currentDateTime().toString(DateTimeFormat));
    // Goes with the emptied patient box; a text left here would make eventFilter() take the same
    // code, typed again, for a patient already shown.
    shownPatientText_.clear();
}

// Prepares the form for a new admission: nothing stored is shown, so Delete is off, and the next
// numbers are offered after the boxes are emptied.
void FrmIPAdmission::clearDocument() {
    fnCleartext();
    btnDelete->setEnabled(false);
    showNextNumbers();
    TxtPatientID->setFocus();
}

// Reads columns 0 to 14 by position, so both queries must begin with PatientColumns and keep its
// order. Columns 15 and 16 are the blood group and occupation codes, which the callers pass to
// fillNames(); what a query adds itself starts at 17. A new column in that list shifts all these
// numbers.
void FrmIPAdmission::showPatientColumns(const QSqlQuery& row) {
    TxtFirstName->setText(textOf(row.value(0)));
    txtLastname->setText(textOf(row.value(1)));
    TxtAge->setText(textOf(row.value(2)));
    txtSex->setText(textOf(row.value(3)));
    // findText() gives 1 for "Married" and -1 for a text not in the list; max() turns the -1 into
    // 0, the first entry, because -1 would leave the box without a selection.
    CboMarital->setCurrentIndex(std::max(0, CboMarital->findText(textOf(row.value(4)))));
    // Without a stored date of birth the box keeps today's date from fnCleartext(), so the form
    // has to be cleared before this runs.
    if (row.value(5).toDate().isValid())
        DTPDOB->setDate(row.value(5).toDate());
    txtDoorno->setText(textOf(row.value(6)));
    txtStreet->setText(textOf(row.value(7)));
    txtArea->setText(textOf(row.value(8)));
    txtCity->setText(textOf(row.value(9)));
    txtPincode->setText(textOf(row.value(10)));
    txtTelephonecode->setText(textOf(row.value(11)));
    txtPhoneno->setText(textOf(row.value(12)));
    txtMobileno->setText(textOf(row.value(13)));
    txtEmail->setText(textOf(row.value(14)));
}

// Keeps the doctor and company codes for saveDocument(), since the boxes are for display only, and
// looks up the texts by code. The blood group and occupation are shown but are not part of the
// admission entry, so their codes are not kept.
void FrmIPAdmission::fillNames(qint32 doctor, qint32 bloodGroup, qint32 occupation, qint32 insuranceCompany) {
    doctorCode_ = doctor;
    insuranceCompany_ = insuranceCompany;
    runtime::Fill_TextBox(QStringLiteral("SELECT Doctorcode, Doctorname FROM Gen_Doctor WHERE Doctorcode = ?"),
                          *TxtDoctor, {doctor});
    runtime::Fill_TextBox(
        QStringLiteral("SELECT BloodGroupcode, BloodGroupDesc FROM Gen_BloodGroup WHERE BloodGroupcode = ?"),
        *txtBloodGrp, {bloodGroup});
    runtime::Fill_TextBox(QStringLiteral("SELECT Occupationcode, Occupation FROM Gen_Occupation WHERE Occupationcode = ?"),
                          *txtOccup, {occupation});
    runtime::Fill_TextBox(QStringLiteral("SELECT InsCmpcode, InsCmpname FROM Ins_Company WHERE InsCmpcode = ?"),
                          *txtInsCompany, {insuranceCompany});
}

// Shows a patient registered on the working date and returns whether one was found. Of several
// registrations that day the first row counts, the latest by year and then bill number: with bills
// 40 and 52 in one year, the doctor and company come from 52.
bool FrmIPAdmission::fnDisplayPatient(qint32 patientCode) {
    // In insurance mode only a registration for a company is admitted, so a typed code
    // of the hospital's own patient is not taken as a company admission.
    const QString company = insuranceMode() ? QStringLiteral(" AND r.IsCompany = 1") : QString();
    QSqlQuery row = dbConn().read(
        QStringLiteral("SELECT %1, r.Doctorcode, r.InsCmpCode FROM Gen_Patient p "
                       "INNER JOIN Gtr_Registration r ON r.Patientcode = p.Patientcode %2"
                       "WHERE p.Patientcode = ? AND r.Regndate = ?%3 ORDER BY r.Yearcode DESC, r.Billno DESC")
            .arg(QLatin1String(PatientColumns), QLatin1String(PatientAddress), company),
        {patientCode, workingDate()});
    // Stands between the read and the test of its result for a reason. A read that fails leaves
    // this function before the boxes are emptied, so the typed code survives; a read without a row
    // leaves an empty form and not the previous patient's details.
    fnCleartext();
    if (!row.next()) {
        ui::Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle,
                           ui::Messages::Icon::Information);
        return false;
    }
    TxtPatientID->setText(QString::number(patientCode));
    // Taken from the box after the code is written back as a number. A typed "007" becomes "7" in
    // both places, so leaving the box does not read the patient a second time.
    shownPatientText_ = TxtPatientID->text();
    showPatientColumns(row);
    // Column 17 is the doctor and 18 the company of the registration. Outside insurance mode the
    // company is passed as 0, so none is shown or kept.
    fillNames(row.value(17).toInt(), row.value(15).toInt(), row.value(16).toInt(),
              insuranceMode() ? row.value(18).toInt() : 0);
    return true;
}

// Offers the patients who can be admitted today and shows the one picked. The condition starts
// with "and" because it is appended to an existing WHERE, and its single placeholder takes the
// working date.
void FrmIPAdmission::cmdPatient_Click() {
    runtime::Handle(objectName(), QStringLiteral("cmdPatient_Click"), runtime::OnFailure::LogOnly, [this] {
        // Registrations of the working day of patients without a current stay; the
        // hospital's own leave out a patient discharged and not registered again.
        const QString condition =
            insuranceMode()
                ? QStringLiteral(" and p.Activeflag = 1 and r.Regndate = ? and r.IsCompany = 1 and not exists "
                                 "(select a.PatientCode from IP_Admission a where a.PatientCode = r.Patientcode "
                                 "and a.AdmissionStatus = 1)")
                : QStringLiteral(" and p.Activeflag = 1 and r.Regndate = ? and (r.IsCompany = 0 or r.IsCompany is "
                                 "null) and not exists (select a.PatientCode from IP_Admission a where "
                                 "a.PatientCode = r.Patientcode and (a.AdmissionStatus = 1 or a.IsDischarge = 1))");
        const QString from = QStringLiteral("Gtr_Registration r INNER JOIN Gen_Patient p ON p.Patientcode = r.Patientcode");
        // Counts with the same source, condition and value as the picker below, so an empty list
        // is told as a message and the picker is not opened for nothing. A change to one query
        // must reach the other.
        if (dbConn()
                .readValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 1 = 1%2").arg(from, condition), {workingDate()})
                .toInt()
            == 0) {
            ui::Messages::show(QStringLiteral("No Records Found"), windowTitle(), ui::Messages::Icon::Information);
            return;
        }
        registration::PatientLookup lookup;
        lookup.from = from;
        lookup.returnColumn = QStringLiteral("r.Patientcode");
        lookup.condition = condition;
        lookup.values = {workingDate()};
        const std::optional<QString> picked = registration::pickPatient(lookup, QString());
        if (!picked)
            return;
        // Goes on to the ward only when the patient was shown; a registration may be gone between
        // the list and this read.
        if (fnDisplayPatient(picked->toInt()))
            ward_->nameBox()->setFocus();
    });
}

// Searches the current admissions of the login's year, either the company ones or the hospital's
// own, and shows the one chosen. A missing company flag counts as the hospital's own.
void FrmIPAdmission::btnSearch_Click() {
    runtime::Handle(objectName(), QStringLiteral("btnSearch_Click"), runtime::OnFailure::LogOnly, [this] {
        const bool insurance = insuranceMode();
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        // The IP number must stay the first column, since the value returned for column 1 is
        // handed to fnDisplay(). The company name is inserted after the last name, so the column
        // numbers 1 and 3 set below mean the same columns in both modes.
        search.SearchQuery(
            QStringLiteral("SELECT a.IPNo, p.Patientcode, p.Patientname, p.Lastname, %1p.Age, p.DOB, p.Father_Spouse, "
                           "ar.Areaname, p.Mobileno FROM Gen_Patient p "
                           "INNER JOIN IP_Admission a ON a.PatientCode = p.Patientcode "
                           "LEFT JOIN Gen_Area ar ON ar.Areacode = p.Areacode %2"
                           "WHERE p.Activeflag = 1 AND a.AdmissionStatus = 1 AND a.Yearcode = ? AND %3")
                .arg(insurance ? QStringLiteral("ins.InsCmpname, ") : QString(),
                     insurance ? QStringLiteral("INNER JOIN Ins_Company ins ON ins.InsCmpcode = a.InsCmpCode ")
                               : QString(),
                     insurance ? QStringLiteral("a.IsCompany = 1") : QStringLiteral("(a.IsCompany = 0 OR a.IsCompany IS NULL)")),
            {loginContext().YearCode});
        search.LoadCriteria(insurance
                                ? QStringLiteral(" a.IPNo, p.Patientcode, p.Patientname, p.Lastname, ins.InsCmpname, "
                                                 "p.Father_Spouse, ar.Areaname, p.Mobileno ")
                                : QStringLiteral(" a.IPNo, p.Patientcode, p.Patientname, p.Lastname, p.Father_Spouse, "
                                                 "ar.Areaname, p.Mobileno "));
        search.DefaultSearchColNo(3);
        search.DefaultSortColNo(1);
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.MaxRows(500);
        search.SearchTitle(QStringLiteral("Patient Search Wizard"));
        search.Execute();
        if (!search.Returnstatus())
            return;
        fnDisplay(search.Returnvalue(1).trimmed());
    });
}

// Shows a stored admission that is still current. Doctor and company come from the admission
// itself and not from a registration. Unlike fnDisplayPatient(), it clears the form only after a
// row was found, so an unknown number leaves the present entry standing.
bool FrmIPAdmission::fnDisplay(const QString& ipNo) {
    QSqlQuery row = dbConn().read(
        QStringLiteral("SELECT %1, a.Doctorcode, a.InsCmpCode, a.PatientCode, a.Admission_No, a.IPNo, a.DOA, "
                       "a.Remarks, w.Wardcode, w.Wardname, b.Bedcode, b.Bednumber FROM IP_Admission a "
                       "INNER JOIN Gen_Patient p ON p.Patientcode = a.PatientCode %2"
                       "LEFT JOIN IP_BedSetup b ON b.Bedcode = a.BedCode "
                       "LEFT JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
                       "WHERE a.IPNo = ? AND a.AdmissionStatus = 1")
            .arg(QLatin1String(PatientColumns), QLatin1String(PatientAddress)),
        {ipNo});
    if (!row.next()) {
        ui::Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle,
                           ui::Messages::Icon::Information);
        return false;
    }
    fnCleartext();
    showPatientColumns(row);
    fillNames(row.value(17).toInt(), row.value(15).toInt(), row.value(16).toInt(), row.value(18).toInt());
    TxtPatientID->setText(textOf(row.value(19)));
    shownPatientText_ = TxtPatientID->text();
    txtAdmissionno->setText(textOf(row.value(20)));
    // Remembered apart from the box, because reportRun() prints by this number.
    currentIPNo_ = textOf(row.value(21));
    txtIPNo->setText(currentIPNo_);
    txtDOA->setText(row.value(22).toDateTime().toString(DateTimeFormat));
    txtRemarks->setText(textOf(row.value(23)));
    // The ward is found through the bed. If the bed is no longer in the masters, the left joins
    // give null for both, and the two fields stay empty while the rest of the admission is shown.
    if (!row.value(24).isNull())
        ward_->setValue(row.value(24).toInt(), textOf(row.value(25)));
    if (!row.value(26).isNull())
        bed_->setValue(row.value(26).toInt(), textOf(row.value(27)));
    // Gives the base form the admission number, the same number saveDocument() reports for a new
    // admission.
    showDocument(row.value(20).toInt());
    return true;
}

// Runs the ward search and then makes the bed field agree with the result. Only a picked ward
// reaches the checks below the switch; a cancelled or empty search puts the focus back on the
// ward, and a name not found ends here.
void FrmIPAdmission::cmdWard_Click(bool byKeyboard) {
    runtime::Handle(objectName(), QStringLiteral("cmdWard_Click"), runtime::OnFailure::LogOnly, [&] {
        // Read before the search, so the check below concerns the bed that stood there when the
        // user began. With bed 12 of ward 3 chosen and ward 5 picked, placeFault() reports a fault
        // and the bed is cleared.
        const qint32 bedBefore = bed_->code();
        switch (ward_->runSearch()) {
        case ui::LookupField::Outcome::Cancelled:
        case ui::LookupField::Outcome::Nothing:
            ward_->nameBox()->setEnabled(true);
            ward_->nameBox()->setFocus();
            return;
        case ui::LookupField::Outcome::NotFound:
            return;
        case ui::LookupField::Outcome::Picked:
            break;
        }
        // A bed chosen before stays while it stands in the ward picked; the form never
        // shows a ward beside a bed of another.
        if (bedBefore > 0 && !StayRecords::placeFault(ward_->code(), bedBefore).isEmpty())
            bed_->clear();
        // The ward list is older than the pick: its last vacant bed may be taken by now.
        if (!StayRecords::hasVacantBed(ward_->code())) {
            // With no vacant bed in the ward even a bed that passed the check above is dropped.
            // The ward stays shown, and the focus does not move on to the bed.
            bed_->clear();
            ui::Messages::show(QStringLiteral("Bed is not vacant for the selected ward."), loginContext().MsgTitle,
                               ui::Messages::Icon::Information);
            return;
        }
        if (byKeyboard)
            ward_->moveToNextField();
    });
}

// Takes the place of the base form's delete. The right is asked first, so a user without it gets
// no further; otherwise the message is shown and the attempt recorded, and no admission is
// changed.
void FrmIPAdmission::btnDelete_Click() {
    runtime::Handle(objectName(), QStringLiteral("btnDelete_Click"), runtime::OnFailure::LogOnly, [this] {
        if (!askRight(runtime::RightDelete))
            return;
        ui::Messages::show(QStringLiteral("Delete Temporairly Disabled, Check with developer"),
                           loginContext().MsgTitle, ui::Messages::Icon::Information);
        runtime::Record_Action(objectName(), runtime::RightDelete, 0);
    });
}

// Handles the keys that start a look-up and returns true for them, so they go no further; the rest
// goes to the base form. In the ward box Enter or F2 searches, in the patient box Enter reads the
// code or opens the picker.
bool FrmIPAdmission::previewKey(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The Enter key of the number pad carries KeypadModifier, so that flag is masked out before
    // the test. Combinations with Ctrl, Shift or Alt are left to the base form.
    if (focusWidget() == ward_->nameBox() && (enter || event->key() == Qt::Key_F2)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        cmdWard_Click(true);
        return true;
    }
    if (focusWidget() == TxtPatientID && enter) {
        // toInt() gives 0 for an empty box and for a number too large for it: 9999999999 fits the
        // ten characters allowed but not 32 bits. Both therefore open the picker.
        const qint32 code = TxtPatientID->text().trimmed().toInt();
        if (code < 1) {
            cmdPatient_Click();
            return true;
        }
        // The patient is read as the box's leaving reads it, under a handler: a database out
        // of reach is told and the code typed stays.
        bool shown = false;
        runtime::Handle(objectName(), QStringLiteral("TxtPatientID_KeyDown"), runtime::OnFailure::LogOnly,
                        [&] { shown = fnDisplayPatient(code); });
        // The focus moves only after success. Leaving the box then causes no second read, since
        // its text already equals shownPatientText_.
        if (shown)
            ward_->nameBox()->setFocus();
        return true;
    }
    return DocumentForm::previewKey(event);
}

// Watches the patient box. On leaving it a changed code is read, and the event still goes on to
// the base, so the box can finish its own handling; a key that is not allowed is swallowed by
// returning true.
bool FrmIPAdmission::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TxtPatientID && event->type() == QEvent::FocusOut) {
        // Leaving the box with another code than the patient shown shows that code's
        // patient, so the form never holds one patient's code beside another's details.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const QString typed = TxtPatientID->text().trimmed();
        // Switching to another window or opening a popup is not leaving the field, so neither
        // starts a read. An empty box is left alone too, so the user can pass through it without a
        // message.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !typed.isEmpty()
            && typed != shownPatientText_)
            runtime::Handle(objectName(), QStringLiteral("TxtPatientID_Validate"), runtime::OnFailure::LogOnly,
                            [&] { fnDisplayPatient(typed.toInt()); });
    }
    // Backspace, Enter and Ctrl combinations carry a control character and the arrow keys no text,
    // so they get past the test for printable characters; a letter or a space is stopped.
    if (watched == TxtPatientID && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Digits and the editing keys only.
        if (!key->text().isEmpty() && key->text().at(0).isPrint() && !key->text().at(0).isDigit())
            return true;
    }
    return DocumentForm::eventFilter(watched, event);
}

// A saved admission is shown for its print only: past the checks and right 3, Update
// says so, writes nothing and a new admission follows.
bool FrmIPAdmission::confirmSave() {
    // Only a new admission goes on to be saved.
    if (adding())
        return true;
    ui::Messages::show(QStringLiteral("Edit Temporairly Disabled "), loginContext().MsgTitle,
                       ui::Messages::Icon::Information);
    runtime::Record_Action(objectName(), runtime::RightUpdate, 0);
    // Puts a fresh entry in place of the stored admission; the false returned afterwards stops the
    // save, so nothing of the shown record is written.
    btnNew_Click();
    return false;
}

// The records check the patient and the place again inside the save; these tell them first.
bool FrmIPAdmission::fnValidation() {
    // Comes before the tests for blanks, so a patient already staying is told at once, even while
    // ward and bed are still empty. A blank patient box is asked about as code 0.
    if (StayRecords::hasCurrentStay(TxtPatientID->text().trimmed().toInt()))
        return refuseEntry(StayRecords::PatientAdmitted, TxtPatientID);
    // The name is tested as well as the code, because a typed code alone does not mean that its
    // patient was read and shown.
    if (TxtPatientID->text().trimmed().isEmpty() || TxtFirstName->text().isEmpty())
        return refuseEntry(QStringLiteral("Patient id should not be blank"), TxtPatientID);
    if (ward_->nameBox()->text().trimmed().isEmpty())
        return refuseEntry(QStringLiteral("Ward name should not be blank"), ward_->nameBox());
    if (bed_->nameBox()->text().trimmed().isEmpty())
        return refuseEntry(QStringLiteral("Bed name should not be blank"), bed_->nameBox());
    // Checks ward and bed together, by code, after both names are known to be filled. The
    // refusal's outcome is turned into the box of this form it concerns, so the user is led to the
    // field to change.
    if (const auto refused = StayRecords::placeRefusal(ward_->code(), bed_->code(), StayRecords::InvalidAdmissionPlace,
                                                       StayRecords::InvalidAdmissionPlace))
        return refuseEntry(refused->text(), SaveResult::from(refused->outcome(), *this).field());
    return true;
}

// Builds the entry from the boxes and the codes behind them, then lets the records store it. The
// form's own numbers are set only after admit() returns, so a refusal leaves the display as it
// was.
masters::SaveResult FrmIPAdmission::saveDocument() {
    AdmissionEntry entry;
    entry.patientCode = TxtPatientID->text().trimmed().toInt();
    entry.patientName = TxtFirstName->text();
    entry.doctorCode = doctorCode_;
    entry.wardCode = ward_->code();
    entry.bedCode = bed_->code();
    entry.remarks = txtRemarks->text();
    // Reads the shown text back with the format that wrote it, so what is stored is the time the
    // user saw.
    entry.admittedAt = QDateTime::fromString(txtDOA->text(), DateTimeFormat);
    entry.company = insuranceMode();
    // Forced to 0 outside insurance mode, so an admission of the hospital's own never carries a
    // company code.
    entry.insuranceCompany = entry.company ? insuranceCompany_ : 0;
    // Another desk admitted the patient or took the bed, or the place left the masters:
    // refused (db::SaveRefused at the entry it names), nothing is kept, the entry stays
    // for another try.
    const AdmissionSaved saved = StayRecords::admit(entry);
    // The numbers given by the save replace the preview from showNextNumbers(). For example, 41
    // was offered, another desk took it, and the save returns 42: the form then shows 42.
    txtAdmissionno->setText(QString::number(saved.admissionNo));
    txtIPNo->setText(saved.ipNo);
    currentIPNo_ = saved.ipNo;
    return SaveResult::saved(saved.admissionNo);
}

// Brings the day counts up to date after a new admission. They run under their own handler, so a
// failure there is logged and is not taken for a failure of the save.
void FrmIPAdmission::afterSave(bool added) {
    if (added)
        runtime::Handle(objectName(), QStringLiteral("btnSave_Click"), runtime::OnFailure::LogOnly,
                        [] { runtime::Show_DayCounts(); });
}

// Describes the admission print for currentIPNo_, which is set on saving and on showing a stored
// admission.
runtime::ReportRun FrmIPAdmission::reportRun() const {
    runtime::ReportRun run;
    run.builtin = [] { return crpIPAddmission(); };
    run.procedure = QStringLiteral("SP_RptIP_Admission");
    // The patient is looked up by IP number and not read from the patient box, because
    // fnCleartext() may have emptied the box while currentIPNo_ still names the admission to
    // print.
    const qint32 patient = dbConn()
                               .readValue(QStringLiteral("SELECT PatientCode FROM IP_Admission WHERE IPNo = ?"),
                                       {currentIPNo_.trimmed()})
                               .toInt();
    // Each value is listed under two names, the report's field in braces and the procedure's
    // parameter, and the two must be kept in step. The father's occupation is worked out here from
    // the patient code found above.
    run.parameters = {
        {QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"),
         runtime::reportValue(loginContext().CompanyCode)},
        {QStringLiteral("{?@IPNo}"), QStringLiteral("@IPNo"), runtime::reportValue(currentIPNo_.trimmed())},
        {QStringLiteral("{?@FatherOccupation}"), QStringLiteral("@FatherOccupation"),
         runtime::reportValue(fatherOccupationOf(patient))},
    };
    return run;
}

}  // namespace tervian::ip
