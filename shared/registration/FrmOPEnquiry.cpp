/*
 * Shows one patient for reading, reached by a typed ID or through the search window. A typed ID
 * goes from previewKey on Enter, or from eventFilter on leaving the box, to lookUpTypedId, and a
 * search starts in btnSearch_Click. Both paths end in show(), which reads the patient and fills
 * the fields by object name; the search path then adds the stay through RestoreAdmissionDetail.
 * The two share boxes_, the map from object name to line edit that the constructor fills while it
 * builds the form, so a box must be made there before show() can name it.
 */
#include "shared/registration/FrmOPEnquiry.h"

#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "shared/registration/EnquiryRecords.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::registration {

const QString FrmOPEnquiry::FormName = QStringLiteral("FrmOPEnquiry");

namespace {

const QString TitleSql = QStringLiteral(" Select Titlecode, Titledesc from Gen_Title ");

db::Database& database() { return *runtime::loginContext().DbConn; }

// The login context holds the day as text. Day-first text is tried before ISO, and text that fits
// neither gives an invalid QDate.
QDate workingDate() {
    const QString text = runtime::loginContext().ShiftDate;
    const QDate day = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
    return day.isValid() ? day : QDate::fromString(text, Qt::ISODate);
}

// Empty text and text that is not in the list both end at index -1, so the combo shows nothing
// rather than the previous patient's entry. The match ignores case: "Male" finds "MALE".
void select(QComboBox& combo, const QString& text) {
    combo.setCurrentIndex(text.isEmpty() ? -1 : combo.findText(text, Qt::MatchFixedString));
}

}  // namespace

FrmOPEnquiry::FrmOPEnquiry(QWidget* parent) : Form(parent) {
    setObjectName(FormName);
    setWindowTitle("Enquiry");
    auto* layout = new QVBoxLayout(this);
    // The patient and the father's details on the left, the contact and the stay on the
    // right: stacked in one column the window was taller than a 768-line screen.
    auto* areas = new QGridLayout;
    layout->addLayout(areas);
    // The returned grid belongs to the new group box. The field helpers below take
    // grid->parentWidget() as the parent, so grid must be set to the wanted area before a field is
    // made.
    const auto area = [&](const char* name, const char* caption, int areaRow, int areaColumn) {
        auto* group = new QGroupBox(caption, this);
        group->setObjectName(name);
        areas->addWidget(group, areaRow, areaColumn);
        return new QGridLayout(group);
    };
    int row = 0, column = 0;
    QGridLayout* grid = nullptr;
    // Two label and field pairs go on a row: the first takes grid columns 0 and 1, the second
    // columns 2 and 3, and then the row advances.
    const auto place = [&](const QString& label, QWidget* field) {
        grid->addWidget(new QLabel(label, field->parentWidget()), row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
        if (++column == 2) {
            column = 0;
            ++row;
        }
    };
    const auto text = [&](const char* name, const char* label, const char* tip) {
        auto* edit = new QLineEdit(grid->parentWidget());
        edit->setObjectName(name);
        edit->setToolTip(tip);
        edit->setReadOnly(true);
        boxes_.insert(name, edit);
        place(label, edit);
        return edit;
    };
    grid = area("fraPatient", "Patient Information", 0, 0);
    TxtPatientID = text("TxtPatientID", "Patient ID", "Enter Patient Id");
    TxtPatientID->setReadOnly(false);
    TxtPatientID->setMaxLength(7);
    TxtPatientID->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), TxtPatientID));
    TxtPatientID->installEventFilter(this);
    // The ID box leaves the map so that fnCleartext(false) can empty the other fields while the
    // user is still typing in it.
    boxes_.remove("TxtPatientID");
    text("txtIPNo", "IP No", "IP Number");
    const auto list = [&](const char* name, const char* label, const char* tip, const QStringList& items) {
        auto* combo = new QComboBox(grid->parentWidget());
        combo->setObjectName(name);
        combo->setToolTip(tip);
        combo->addItems(items);
        place(label, combo);
        return combo;
    };
    cboTitle = list("cboTitle", "Patient Name", "Select the Patient Salutation", {});
    text("TxtFirstName", "", "Enter the Patient Name");
    text("txtLastname", "Last Name", "Enter the Patient Last Name");
    CboSex = list("CboSex", "Sex", "Select the Patient Gender", {"MALE", "FEMALE"});
    text("txtBloodGrp", "Blood Group", "Enter Blood Group");
    DTPDOB = new QDateEdit(grid->parentWidget());
    DTPDOB->setObjectName("DTPDOB");
    DTPDOB->setDisplayFormat("dd/MM/yyyy");
    place("Date of Birth", DTPDOB);
    text("TxtAge", "Age", "Enter the Age");
    CboMarital = list("CboMarital", "Marital Status", "Select the Marital Status of the Patient", {"Single", "Married"});
    text("txtOccup", "Occupation", "Select the Patient Occupation");

    grid = area("fraContact", "Contact Information", 0, 1);
    // The counters are shared by all the areas. After the eleven patient fields they stand at row
    // 5, column 1, and without this reset the contact fields would start there.
    row = column = 0;
    text("txtDoorno", "Door No", "Enter Door Number");
    text("txtStreet", "Street Info", "Enter Street Information");
    text("txtArea", "Area Name", "Enter Area Name");
    text("txtCity", "City Name", "Enter City Name")->setEnabled(false);
    text("txtPincode", "PinCode", "Enter PinCode")->setEnabled(false);
    text("txtState", "State", "State Name")->setEnabled(false);
    text("txtPhoneno", "Phone No", "Enter Phone Number");
    text("txtMobileno", "Mobile No", "Enter Mobile Number");
    text("txtEmail", "Email", "Enter E-Mail Number");
    // Hidden, but still entered in boxes_, because show() writes the telephone code to it by name.
    text("txtTelephonecode", "", "Enter Phone Code")->hide();

    grid = area("fraOther", "Other Information", 1, 0);
    row = column = 0;
    text("txtFatherName", "Father Name ", "Enter the Father Name");
    text("txtFoccup", "Occupation", "Select the Father Occupation");
    text("TxtDrName", "Consultant Dr", "Enter the Consultant Dr Name");
    text("TxtDrDept", "Dr. Department", "Select the Doctor Department  Name");

    grid = area("fraAdmission", "Admission Details", 1, 1);
    row = column = 0;
    text("lblAdmissionDate", "Admission Date", "Admission Date");
    text("lblAdmissionTime", "Admission Time", "Admission Time");
    text("lblWardName", "Ward Name", "Ward Name");
    text("lblBedNumber", "Bed Number", "");

    grid = area("fraDischarge", "Discharge Details", 2, 1);
    row = column = 0;
    text("lblDischargeDate", "Discharge Date", "Discharge Date");
    text("lblDischargeTime", "Discharge Time", "Discharge Time");

    btnSearch = ui::commandButton(this, "btnSearch", "Sea&rch", "Click Here to Search The Patient Details");
    btnExit = ui::commandButton(this, "btnExit", "&Close", "Click Here To Close The Window");
    layout->addWidget(ui::commandRow(this, "fraButton", {btnSearch, btnExit}));
    layout->addWidget(ui::keyStatusBar(this, {Qt::Key_F4, Qt::Key_F7}));
    connect(btnSearch, &QPushButton::clicked, this, &FrmOPEnquiry::btnSearch_Click);
    connect(btnExit, &QPushButton::clicked, this, &FrmOPEnquiry::close);
    setTabOrder(btnSearch, TxtPatientID);
    btnSearch->setFocus();
    // Runs last because it fills cboTitle, which has to exist by then.
    Form_Load();
}

void FrmOPEnquiry::Form_Load() {
    runtime::Handle(FormName, "Form_Load", runtime::OnFailure::LogOnly, [this] {
        runtime::Fill_Combo(TitleSql, *cboTitle);
        runtime::Record_Action(FormName, 1);
    });
}

// With withId false the typed ID survives, which is what previewKey needs. The date of birth is
// not touched here; show() sets it for each patient found.
void FrmOPEnquiry::fnCleartext(bool withId) {
    if (withId)
        TxtPatientID->clear();
    for (QLineEdit* edit : std::as_const(boxes_))
        edit->clear();
    cboTitle->setCurrentIndex(-1);
    CboSex->setCurrentIndex(-1);
    CboMarital->setCurrentIndex(-1);
}

bool FrmOPEnquiry::previewKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_F7 && event->modifiers() == Qt::NoModifier) {
        btnSearch_Click();
        return true;
    }
    if (focusWidget() == TxtPatientID && event->modifiers() == Qt::NoModifier) {
        // Enter looks the ID up first and is then passed on to the base form. If the focus leaves
        // the box as a result, eventFilter calls lookUpTypedId again, and lookedUp_ stops the
        // second query.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            lookUpTypedId();
            return Form::previewKey(event);
        }
        fnCleartext(false);  // every key in the box empties the other fields
    }
    return Form::previewKey(event);
}

bool FrmOPEnquiry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TxtPatientID && event->type() == QEvent::FocusOut)
        lookUpTypedId();
    return Form::eventFilter(watched, event);
}

void FrmOPEnquiry::lookUpTypedId() {
    const QString typed = TxtPatientID->text().trimmed();
    if (typed.isEmpty() || typed == lookedUp_)
        return;
    // Noted before the query, and replaced by show() with the text it puts in the box: "007" is
    // looked up as 7, the box then reads "7", and so does lookedUp_, so leaving the box asks
    // nothing.
    lookedUp_ = typed;
    runtime::Handle(FormName, "TxtPatientID_Validate", runtime::OnFailure::LogOnly, [&] {
        fnCleartext();
        if (!show(typed.toInt(), true)) {
            // Forgotten so that the same ID can be tried again. fnCleartext has already emptied
            // the ID box, so a loss of focus caused by the message finds no text to look up.
            lookedUp_.clear();
            ui::Messages::show("Record not found", runtime::loginContext().MsgTitle, ui::Messages::Icon::Information);
        }
    });
}

// Answers false before any field is changed when the patient is not found. workingDayOnly hands
// the working date to findEnquiryPatient; without it the patient is found whatever the day and
// even while admitted.
bool FrmOPEnquiry::show(qint32 patientCode, bool workingDayOnly) {
    const std::optional<EnquiryPatient> found =
        findEnquiryPatient(database(), patientCode, workingDayOnly ? std::optional<QDate>(workingDate()) : std::nullopt);
    if (!found)
        return false;
    const EnquiryPatient& p = *found;
    // A patient without a date of birth shows today's date, which also replaces the date left by
    // the patient shown before.
    DTPDOB->setDate(p.dob.isValid() ? p.dob : QDate::currentDate());
    select(*cboTitle, p.title);
    TxtPatientID->setText(QString::number(p.patientCode));
    lookedUp_ = TxtPatientID->text();
    const std::pair<const char*, QString> values[] = {
        {"TxtFirstName", p.name},       {"txtLastname", p.lastName},   {"txtDoorno", p.doorNo},
        {"txtStreet", p.street},        {"txtArea", p.area},           {"txtCity", p.city},
        {"txtTelephonecode", p.telephoneCode}, {"txtPincode", p.pincode}, {"txtState", p.state},
        {"txtPhoneno", p.phone},        {"txtMobileno", p.mobile},     {"txtEmail", p.email},
        {"TxtAge", p.age},              {"txtFatherName", p.fatherName}, {"TxtDrName", p.doctor},
        {"TxtDrDept", p.department},    {"txtBloodGrp", p.bloodGroup}, {"txtOccup", p.occupation},
        {"txtFoccup", p.fatherOccupation},
    };
    // Each name must be a key of boxes_: box() gives a null pointer for an unknown name, and the
    // call on it would crash. Renaming a box in the constructor means renaming it here too.
    for (const auto& [name, value] : values)
        box(name)->setText(value);
    select(*CboSex, p.gender);
    select(*CboMarital, p.maritalStatus);
    return true;
}

void FrmOPEnquiry::RestoreAdmissionDetail(qint32 patientCode) {
    runtime::Handle(FormName, "RestoreAdmissionDetail", runtime::OnFailure::LogOnly, [&] {
        // Emptied before the query, so that a failing query or a patient without a stay does not
        // leave the previous patient's admission on the form.
        for (const char* name : {"txtIPNo", "lblAdmissionDate", "lblAdmissionTime", "lblWardName", "lblBedNumber",
                                 "lblDischargeDate", "lblDischargeTime"})
            box(name)->clear();
        const EnquiryAdmission a = findEnquiryAdmission(database(), patientCode);
        box("txtIPNo")->setText(a.ipNo);
        if (a.admitted.isValid()) {
            box("lblAdmissionDate")->setText(a.admitted.toString("dd/MM/yyyy"));
            box("lblAdmissionTime")->setText(a.admitted.toString("HH:mm"));
        }
        box("lblWardName")->setText(a.ward);
        box("lblBedNumber")->setText(a.bed);
        if (a.discharged.isValid()) {
            box("lblDischargeDate")->setText(a.discharged.toString("dd/MM/yyyy"));
            box("lblDischargeTime")->setText(a.discharged.toString("HH:mm"));
        }
    });
}

void FrmOPEnquiry::btnSearch_Click() {
    runtime::Handle(FormName, "btnSearch_Click", runtime::OnFailure::LogOnly, [this] {
        cboTitle->clear();
        runtime::Fill_Combo(TitleSql, *cboTitle);
        simplesearch::clsSimpleSearch search;
        search.ConnectionString(database());
        // The join to Gtr_Registration agrees with findEnquiryPatient, which needs a registration
        // as well. Patientcode has to stay the first column, because its value is taken below as
        // the code to show.
        search.SearchQuery("SELECT Pat.Patientcode, Patientname, Lastname, Age, Dob, Father_Spouse, Areaname, MobileNo "
                           "FROM Gen_Patient Pat INNER JOIN Gtr_Registration Reg ON Reg.Patientcode = Pat.Patientcode "
                           "INNER JOIN Gen_Area Area ON Area.Areacode = Pat.Areacode WHERE Pat.Activeflag = 1");
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(2);
        search.DefaultSortColNo(1);
        search.LoadCriteria(" Pat.Patientcode, Patientname, Lastname, Father_Spouse, Areaname, MobileNo ");
        search.SearchTitle("Patient Search Wizard");
        search.Execute();
        if (!search.Returnstatus())
            return;
        const qint32 code = search.Returnvalue(1).toInt();
        fnCleartext();
        if (show(code, false))
            RestoreAdmissionDetail(code);
        else
            ui::Messages::show("Record not found", runtime::loginContext().MsgTitle, ui::Messages::Icon::Information);
    });
}

void registerEnquiryForm() {
    ui::FormRegistry::add(FrmOPEnquiry::FormName, [](QWidget* parent) { return new FrmOPEnquiry(parent); });
}

}  // namespace tervian::registration
