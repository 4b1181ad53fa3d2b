/*
 * Shows a patient's open stay and discharges it. A stay is reached through the search window or by
 * typing a patient code and pressing Enter; both ways lead to fnDisplay, which fills the boxes,
 * and only then is the discharge time opened for editing. cmdDischarge_Click takes the IP number
 * and patient code back out of those boxes, asks its questions and passes them to
 * DischargeRecords::discharge. After a success btnNew_Click empties the form for the next patient.
 * The handlers run their work inside runtime::Handle, which is given the form and handler name and
 * what to do on a failure.
 */
#include "programs/ip/discharge/FrmIPDicharge.h"

#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/ip/discharge/DischargeRecords.h"
#include "programs/ip/wards/StayRecords.h"
#include "programs/ip/wards/WardMasters.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/SaveResult.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QRegularExpressionValidator>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::ip {

using runtime::dbConn;
using runtime::Handle;
using runtime::loginContext;
using runtime::OnFailure;
using ui::Messages;

namespace {

// Also the name under which rights are looked up and actions recorded, so its spelling must stay
// in step with those.
const QString FormName = QStringLiteral("FrmIPDicharge");
// The date the birth date box stands at while it shows none.
const QDate NoBirthDate(1900, 1, 1);

// The discharge box shows no seconds, so they are dropped to make the stored time the one on
// screen: 10:42:37 becomes 10:42:00.
QDateTime toTheMinute(const QDateTime& t) { return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute())); }

}  // namespace

FrmIPDicharge::FrmIPDicharge(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("IP Discharge"));
    auto* layout = new QVBoxLayout(this);

    QGroupBox* patient = ui::groupBox(this, QStringLiteral("fraPatient"), QStringLiteral("Patient Information"));
    ui::FieldRows patientRows(*patient, 2);
    TxtPatientID = shownBox(patient, "TxtPatientID");
    // The patient's code is typed, as F7's search picks it: Enter shows the stay in force.
    TxtPatientID->setReadOnly(false);
    TxtPatientID->setFocusPolicy(Qt::StrongFocus);
    // Digits only, and an empty box is valid too, because Enter on an empty box opens the search.
    TxtPatientID->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), TxtPatientID));
    TxtPatientID->setMaxLength(10);
    TxtPatientID->setToolTip(QStringLiteral("Enter Patient Code"));
    TxtFirstName = shownBox(patient, "TxtFirstName");
    patientRows.add(QStringLiteral("Patient"), ui::sideBySide({TxtPatientID, TxtFirstName}, 1));
    txtLastname = shownBox(patient, "txtLastname");
    patientRows.add(QStringLiteral("Last Name"), txtLastname);
    txtSex = shownBox(patient, "txtSex");
    patientRows.add(QStringLiteral("Sex"), txtSex);
    TxtAge = shownBox(patient, "TxtAge");
    patientRows.add(QStringLiteral("Age"), TxtAge);
    CboMarital = new QComboBox(patient);
    CboMarital->setObjectName(QStringLiteral("CboMarital"));
    // "Single" stands at index 0, which is also where fnCleartext puts the box.
    CboMarital->addItems({QStringLiteral("Single"), QStringLiteral("Married")});
    CboMarital->setEnabled(false);
    patientRows.add(QStringLiteral("Marital Status"), CboMarital);
    DTPDOB = new QDateEdit(patient);
    DTPDOB->setObjectName(QStringLiteral("DTPDOB"));
    DTPDOB->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // No patient, or one registered without a birth date, shows no date: its first day
    // stands for none.
    DTPDOB->setMinimumDate(NoBirthDate);
    // Qt shows this text in place of the date while the box stands at its minimum. It is one blank
    // and not an empty text, since an empty one switches the feature off.
    DTPDOB->setSpecialValueText(QStringLiteral(" "));
    DTPDOB->setEnabled(false);
    patientRows.add(QStringLiteral("Date of Birth"), DTPDOB);
    txtBloodGrp = shownBox(patient, "txtBloodGrp");
    patientRows.add(QStringLiteral("Blood Group"), txtBloodGrp);
    txtOccup = shownBox(patient, "txtOccup");
    patientRows.add(QStringLiteral("Occupation"), txtOccup);
    TxtDoctor = shownBox(patient, "TxtDoctor");
    patientRows.add(QStringLiteral("Consultant Dr"), TxtDoctor, 2);

    // Creates the contact boxes and hands them back through the members listed, so it must come
    // before fnCleartext and fnDisplay use them.
    QGroupBox* contact = patientContact(
        this, {txtDoorno, txtStreet, txtArea, txtCity, txtPincode, txtPhoneno, txtMobileno, txtEmail, txtTelephonecode},
        {.emailFirst = true});

    QGroupBox* stay = ui::groupBox(this, QStringLiteral("fraAdmission"), QStringLiteral("Admission Information"));
    ui::FieldRows stayRows(*stay, 2);
    txtAdmissionno = shownBox(stay, "txtAdmissionno");
    txtIPNo = shownBox(stay, "txtIPNo");
    txtDOA = shownBox(stay, "txtDOA");
    txtWard = shownBox(stay, "txtWard");
    txtBed = shownBox(stay, "txtBed");
    txtRemarks = shownBox(stay, "txtRemarks");
    // Lets Tab and a click reach the remarks, so that a text longer than the box can be scrolled.
    txtRemarks->setFocusPolicy(Qt::StrongFocus);
    stayRows.add(QStringLiteral("Admission No"), txtAdmissionno);
    stayRows.add(QStringLiteral("IP No"), txtIPNo);
    stayRows.add(QStringLiteral("Date of Admn"), txtDOA);
    stayRows.newRow();
    stayRows.add(QStringLiteral("Ward Name"), txtWard);
    stayRows.add(QStringLiteral("Bed Details"), txtBed);
    stayRows.add(QStringLiteral("Remarks"), txtRemarks, 2);

    QGroupBox* leave = ui::groupBox(this, QStringLiteral("fraDischarge"), QStringLiteral("Discharge"));
    ui::FieldRows leaveRows(*leave, 2);
    DTPDischarge = new QDateTimeEdit(leave);
    DTPDischarge->setObjectName(QStringLiteral("DTPDischarge"));
    DTPDischarge->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    DTPDischarge->setToolTip(QStringLiteral("Select the Discharge Date and Time"));
    DTPDischarge->setEnabled(false);  // until an admission is picked
    cmdDischarge = ui::commandButton(leave, QStringLiteral("cmdDischarge"), QStringLiteral("Click Me To Discharge"));
    leaveRows.addUnlabelled(DTPDischarge);
    leaveRows.addUnlabelled(cmdDischarge);

    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"));
    btnSearch = ui::commandButton(this, QStringLiteral("btnSearch"), QStringLiteral("Sea&rch"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"));
    connect(btnNew, &QPushButton::clicked, this, &FrmIPDicharge::btnNew_Click);
    connect(btnSearch, &QPushButton::clicked, this, &FrmIPDicharge::btnSearch_Click);
    connect(cmdDischarge, &QPushButton::clicked, this, &FrmIPDicharge::cmdDischarge_Click);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);

    layout->addWidget(patient);
    layout->addWidget(contact);
    layout->addWidget(stay);
    layout->addWidget(leave);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButton"), {btnNew, btnSearch, btnExit}));
    layout->addWidget(ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7}));
    setTabOrder(btnSearch, TxtPatientID);

    // Comes after the last box is built, because fnCleartext touches nearly all of them.
    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] {
        fnCleartext();
        DTPDischarge->setDateTime(toTheMinute(QDateTime::currentDateTime()));
        runtime::Record_Action(FormName, 1);
    });
    btnSearch->setFocus();
}

// Leaves the discharge time alone, so callers set it themselves. Emptying txtIPNo is what makes
// cmdDischarge_Click ask for a patient again.
void FrmIPDicharge::fnCleartext() {
    for (QLineEdit* box : {TxtPatientID, TxtFirstName, txtLastname, txtSex, txtBloodGrp, TxtAge, txtOccup, TxtDoctor,
                           txtWard, txtBed, txtDoorno, txtStreet, txtArea, txtPhoneno, txtMobileno, txtCity,
                           txtPincode, txtTelephonecode, txtEmail, txtIPNo, txtDOA, txtAdmissionno, txtRemarks})
        box->clear();
    // These boxes carry the code of their master row in the "tag" property beside the name shown;
    // 0 stands for none.
    for (QLineEdit* box : {txtWard, txtBed, txtArea, TxtDoctor, txtBloodGrp, txtOccup})
        box->setProperty("tag", 0);
    // Equals the minimum date of the box, so it appears blank.
    DTPDOB->setDate(NoBirthDate);
    CboMarital->setCurrentIndex(0);
}

// Serves the New button and also the end of a successful discharge. The time goes back to now and
// is locked until another stay is shown.
void FrmIPDicharge::btnNew_Click() {
    Handle(FormName, QStringLiteral("btnNew_Click"), OnFailure::LogOnly, [this] {
        fnCleartext();
        DTPDischarge->setDateTime(toTheMinute(QDateTime::currentDateTime()));
        DTPDischarge->setEnabled(false);
        btnSearch->setFocus();
    });
}

void FrmIPDicharge::btnSearch_Click() {
    Handle(FormName, QStringLiteral("btnSearch_Click"), OnFailure::LogOnly, [this] {
        DTPDischarge->setDateTime(toTheMinute(QDateTime::currentDateTime()));
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        // Offers only open admissions of active patients. IPNo must stay the first column, because
        // the pick is read back as Returnvalue(1).
        search.SearchQuery(QStringLiteral(
            "SELECT Adm.IPNo, Pat.Patientcode, Pat.Patientname, Pat.Lastname, Pat.Age, Pat.DOB AS Dob, "
            "Pat.Father_Spouse, Area.Areaname, Pat.MobileNo FROM Gen_Patient Pat "
            "INNER JOIN IP_Admission Adm ON Adm.PatientCode = Pat.Patientcode "
            "INNER JOIN Gen_Area Area ON Area.Areacode = Pat.Areacode "
            "WHERE Pat.Activeflag = 1 AND Adm.AdmissionStatus = 1"));
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(3);
        search.DefaultSortColNo(1);
        // The patient code needs its Pat prefix here, as the admission table has a column of that
        // name as well.
        search.LoadCriteria(QStringLiteral(" IPNo, Pat.Patientcode, Patientname, Lastname, Father_Spouse, Areaname, MobileNo "));
        search.SearchTitle(QStringLiteral("Patient Search Wizard"));
        search.MaxRows(500);
        search.Execute();
        // Nothing was picked: a stay already on screen remains, though the discharge time has
        // moved to now.
        if (!search.Returnstatus())
            return;
        if (fnDisplay(search.Returnvalue(1))) {
            DTPDischarge->setEnabled(true);
            DTPDischarge->setFocus();
        }
    });
}

// Returns true only after the last box is filled. The stay is read before the form is cleared, so
// an IP number without an open stay leaves the earlier display in place.
bool FrmIPDicharge::fnDisplay(const QString& ipNo) {
    bool shown = false;
    Handle(FormName, QStringLiteral("fnDisplay"), OnFailure::LogOnly, [&] {
        const std::optional<StayToDischarge> stay = DischargeRecords::stayToDischarge(ipNo);
        if (!stay) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        fnCleartext();
        txtIPNo->setText(ipNo);
        txtAdmissionno->setText(stay->admissionNo);
        txtDOA->setText(stay->admitted.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        TxtPatientID->setText(QString::number(stay->patientCode));
        TxtFirstName->setText(stay->patientName);
        txtLastname->setText(stay->lastName);
        txtDoorno->setText(stay->doorNo);
        txtStreet->setText(stay->street);
        txtArea->setProperty("tag", stay->areaCode);
        txtArea->setText(stay->areaName);
        txtCity->setText(stay->cityName);
        txtTelephonecode->setText(stay->telephoneCode);
        txtPincode->setText(stay->pincode);
        txtPhoneno->setText(stay->phone);
        txtMobileno->setText(stay->mobile);
        txtEmail->setText(stay->email);
        TxtAge->setText(stay->age);
        // A missing birth date is an invalid QDate, which QDateEdit would ignore, leaving whatever
        // date it held; NoBirthDate shows as blank instead.
        DTPDOB->setDate(stay->dateOfBirth.isValid() ? stay->dateOfBirth : NoBirthDate);
        txtSex->setText(stay->gender);
        // MatchFixedString ignores case, so "MARRIED" finds index 1. A text that is not in the
        // list gives -1 and is shown as index 0.
        const int marital = CboMarital->findText(stay->maritalStatus, Qt::MatchFixedString);
        CboMarital->setCurrentIndex(marital < 0 ? 0 : marital);
        txtWard->setProperty("tag", stay->wardCode);
        txtWard->setText(stay->wardName);
        txtBed->setProperty("tag", stay->bedCode);
        txtBed->setText(stay->bedNumber);
        txtRemarks->setText(stay->remarks);
        TxtDoctor->setProperty("tag", stay->doctorCode);
        TxtDoctor->setText(stay->doctorName);
        txtBloodGrp->setProperty("tag", stay->bloodGroupCode);
        txtBloodGrp->setText(stay->bloodGroupName);
        txtOccup->setProperty("tag", stay->occupationCode);
        txtOccup->setText(stay->occupationName);
        // Set last, so that a failure part way through still reports false and the discharge time
        // is not opened.
        shown = true;
    });
    return shown;
}

// The checks run from cheap to final: rights, a stay on screen, the confirmation, the bill
// question, then the save. Leaving at any of them keeps the form as it is.
void FrmIPDicharge::cmdDischarge_Click() {
    Handle(FormName, QStringLiteral("cmdDischarge_Click"), OnFailure::Tell, [this] {
        if (!runtime::Get_UserRights(FormName, runtime::RightSave)) {
            Messages::show(runtime::AccessDenied, windowTitle(), Messages::Icon::Critical);
            return;
        }
        // The patient box can be edited after a stay is shown. The code in it is sent along with
        // the IP number, and discharge() refuses a pair that matches no open stay.
        if (txtIPNo->text().trimmed().isEmpty() || TxtPatientID->text().trimmed().isEmpty()) {
            Messages::show(QStringLiteral(" Select Patient to discharge"), loginContext().MsgTitle,
                           Messages::Icon::Information);
            return;
        }
        if (Messages::show(QStringLiteral("Do you want to discharge"), QStringLiteral("Discharge"),
                           Messages::Icon::Question, Messages::Buttons::YesNo)
            != Messages::Answer::Yes)
            return;
        // A bill left with a due or a refund went through without a word: the patient
        // left owing, or owed, money nobody was told of.
        const QString unsettled =
            DischargeRecords::unsettledBillQuestion(DischargeRecords::finalBillBalance(txtIPNo->text()));
        // No is the preset answer here, so a quick Enter does not discharge over an open balance.
        // A stay without a live bill has balance 0 and raises no question; discharge() then
        // refuses it.
        if (!unsettled.isEmpty()
            && Messages::show(unsettled, QStringLiteral("Discharge"), Messages::Icon::Warning,
                              Messages::Buttons::YesNo, Messages::Answer::No)
                   != Messages::Answer::Yes)
            return;
        const std::optional<masters::SaveResult> result =
            masters::runSave(*this, FormName, QStringLiteral("cmdDischarge_Click"), [this] {
                // No final bill, a stay closed at another desk, a time before the stay are
                // refused: told, nothing written, the entry kept.
                DischargeRecords::discharge(txtIPNo->text(), TxtPatientID->text().trimmed().toInt(),
                                            toTheMinute(DTPDischarge->dateTime()));
                return masters::SaveResult::saved();
            });
        // Both an empty result and one that is not saved stop here, before the success message and
        // the recorded action.
        if (!result || !result->isSaved())
            return;
        Messages::show(QStringLiteral("Patient Discharged Successfully"), loginContext().MsgTitle,
                       Messages::Icon::Information);
        runtime::Record_Action(FormName, runtime::RightSave, 0);
        // Clears the IP number too, so pressing the button again finds no patient instead of
        // repeating the discharge.
        btnNew_Click();
    });
}

// Enter in the patient box shows the stay in force of the code typed; with nothing typed
// it searches, as F7 does.
void FrmIPDicharge::TxtPatientID_KeyDown() {
    Handle(FormName, QStringLiteral("TxtPatientID_KeyDown"), OnFailure::Tell, [this] {
        const QString typed = TxtPatientID->text().trimmed();
        if (typed.isEmpty()) {
            btnSearch_Click();
            return;
        }
        // Ten digits can exceed a qint32; toInt then returns 0, and the lookup runs for patient
        // code 0.
        const std::optional<QString> ipNo = DischargeRecords::stayInForceOf(typed.toInt());
        if (!ipNo) {
            Messages::show(QStringLiteral("This patient is not admitted"), loginContext().MsgTitle,
                           Messages::Icon::Information);
            // Selects the code, so the next digits typed replace it.
            TxtPatientID->selectAll();
            return;
        }
        // The time is set to now before the stay is shown, so the user starts from the present
        // moment and can then change it.
        DTPDischarge->setDateTime(toTheMinute(QDateTime::currentDateTime()));
        if (fnDisplay(*ipNo)) {
            DTPDischarge->setEnabled(true);
            DTPDischarge->setFocus();
        }
    });
}

// Returning true marks the key as used up. The apostrophe test comes first, so it applies
// whichever box has the focus.
bool FrmIPDicharge::previewKey(QKeyEvent* event) {
    if (masters::apostropheAsBackquote(*event, focusWidget()))
        return true;
    // The Enter key of the number pad arrives with KeypadModifier set, so that flag is masked out
    // before the test; Shift+Enter or Ctrl+Enter still falls through.
    if (focusWidget() == TxtPatientID && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        TxtPatientID_KeyDown();
        return true;
    }
    // Calls the button's handler directly, so F5 passes the same rights check and questions as a
    // click.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        cmdDischarge_Click();
        return true;
    }
    return ui::Form::previewKey(event);
}

}  // namespace tervian::ip
