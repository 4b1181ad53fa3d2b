/*
 * Enters, finds, changes and deletes patients and registers their visits, in one window that
 * serves new, follow-up, short and insurance registration. The entry travels as
 * PatientParticulars: particulars() collects it from the fields, PatientRecords stores or loads
 * it, and showParticulars() puts a stored one back. The look-ups share arrays indexed by Lookup,
 * which addLookup fills while the controls are built, so nothing may index them earlier. In a
 * save, confirmSave prepares visit_, saveDocument uses it and leaves its result in saved_, and
 * afterSave tells that result. Keys come in through previewKey and focus changes through
 * eventFilter, which stand in for separate handlers on the fields.
 */
#include "shared/registration/FrmRegistration.h"

#include "kit/forms/ColumnLimit.h"
#include "libraries/simplesearch/SimpleSearch.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextNumbers.h"
#include "runtime/Conversions.h"
#include "runtime/DayCounts.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/ReportLogon.h"
#include "runtime/Rights.h"
#include "shared/masters/OnecolSearch.h"
#include "shared/registration/Registration.h"
#include "shared/registration/RegistrationPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>
#include <iterator>

namespace tervian::registration {

using namespace tervian::runtime;
using db::Money;
using ui::leadingWholeNumber;
using ui::Messages;

const QString FrmRegistration::FormName = QStringLiteral("FrmRegistration");

namespace {

// The text shown beside code 0. reportRun compares the father's occupation with it to send no
// value, so the look-ups and the report must go on using this same constant.
const QString NotRequired = QStringLiteral("Not Required");

// The option row of Gen_RegConfig: its value and fee, or nothing when it is missing.
struct RegOption {
    // Tells a missing option from one stored as 0. The two mean different things: optionDefaults
    // leaves the field alone for the first and fills in "Not Required" for the second.
    bool found = false;
    int value = 0;
    QVariant fee;
};
// Reads the database on each call, so a changed option counts the next time the defaults are
// applied. A NULL Option_Value comes out as 0 with found set.
RegOption regOption(const char* name) {
    RegOption option;
    QSqlQuery row = dbConn().read(
        QStringLiteral("SELECT Option_Value, RegistrationFees FROM Gen_RegConfig WHERE Option_desc = ?"),
        {QString::fromLatin1(name)});
    if (row.next()) {
        option.found = true;
        option.value = row.value(0).toInt();
        option.fee = row.value(1);
    }
    return option;
}

// The seven look-ups: what each searches, reads back and adds to.
const ui::LookupSpec& lookupSpec(int which) {
    // A Lookup value is the index of its row, so the rows must stand in the order of that enum.
    // The columns of the area's SELECT are read by position in showArea, and a column put in
    // between would shift pin code, city, telephone code and state.
    static const ui::LookupSpec lookups[] = {
        {"txtArea", "cmdArea", "btnArea", "Gen_Area", "Areaname", "Areacode", "frmArea", "Select Area Name",
         "Click Here To Search Area", "Click Here To Add Area", 50,
         "SELECT a.Areacode, a.Areaname, a.Pincode, c.Cityname, c.Telephonecode, s.Statename FROM Gen_Area a "
         "INNER JOIN Gen_City c ON c.Citycode = a.Citycode INNER JOIN Gen_State s ON s.Statecode = c.Statecode "
         "WHERE a.Areacode = ?",
         masters::oneColumnLookup, {}},
        {"txtBloodGrp", "cmdBloodGrp", "btnBloodGroup", "Gen_BloodGroup", "BloodGroupDesc", "BloodGroupcode",
         "frmBloodGroup", "Select Blood Group", "Click Here To Search Blood Group", "Click Here To Add Blood Group", 0,
         "SELECT BloodGroupcode, BloodGroupDesc FROM Gen_BloodGroup WHERE BloodGroupcode = ?", masters::oneColumnLookup,
         {}},
        {"txtOccup", "cmdOccup", "btnOccupation", "Gen_Occupation", "Occupation", "Occupationcode", "frmOccupation",
         "Select Patient Occupation", "Click Here To Search Occupation", "Click Here To Add Occupation", 0,
         "SELECT Occupationcode, Occupation FROM Gen_Occupation WHERE Occupationcode = ?", masters::oneColumnLookup, {}},
        {"txtFoccup", "cmdFoccup", "btnFOccupation", "Gen_Occupation", "Occupation", "Occupationcode", "frmOccupation",
         "Select Patient's Father/Spouse Occupation", "Click Here To Search Occupation", "Click Here To Add Occupation",
         50, "SELECT Occupationcode, Occupation FROM Gen_Occupation WHERE Occupationcode = ?", masters::oneColumnLookup,
         {}},
        {"TxtDrName", "cmdDoctor", "btnDoctor", "Gen_Doctor", "Doctorname", "Doctorcode", "frmdoctor",
         "Select Doctor Name", "Click Here To Search Doctor", "Click Here To Add Doctor", 50,
         "SELECT Doctorcode, Doctorname FROM Gen_Doctor WHERE Doctorcode = ?", masters::oneColumnLookup, {}},
        {"TxtDrDept", "cmdDept", "btnDoctorDep", "Gen_DrDept", "DrDeptname", "DrDeptcode", "frmDoctorDept",
         "Select Doctor Department", "Click Here To Search Doctor Department", "Click Here To Add Doctor Department",
         50, "SELECT DrDeptcode, DrDeptname FROM Gen_DrDept WHERE DrDeptcode = ?", masters::oneColumnLookup, {}},
        {"txtInsCompany", "cmdInsCompany", "btnInsCompany", "Ins_Company", "InsCmpname", "InsCmpcode",
         "frmInsCompany", "Select Insurance Company", "Click Here to Search the Insurance Company",
         "Click Here To Add Insurance Company", 50,
         "SELECT InsCmpcode, InsCmpname FROM Ins_Company WHERE InsCmpcode = ?", masters::oneColumnLookup, {}},
    };
    return lookups[which];
}

// The handler names the error log knows these look-up fields' events by.
QString handlerName(const QString& field, const char* event) {
    // txtFoccup with "KeyDown" gives txtFOccup_KeyDown. TxtDrName with "GotFocus" gives
    // txtDrName_GotFocus, while its "Validate" keeps the capital T and falls through to the
    // general rule.
    if (field == QLatin1String("txtFoccup"))
        return QStringLiteral("txtFOccup_") + QLatin1String(event);
    if (field == QLatin1String("TxtDrName") && QLatin1String(event) != QLatin1String("Validate"))
        return QStringLiteral("txtDrName_") + QLatin1String(event);
    return field + QLatin1Char('_') + QLatin1String(event);
}

QFont entryFont() {
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    return font;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength, const QString& tip = {}) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // A length of 0 leaves the box at Qt's own default limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setFont(entryFont());
    if (!tip.isEmpty())
        edit->setToolTip(tip);
    return edit;
}

QComboBox* comboBox(QWidget* parent, const char* name, const QStringList& items = {}) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    return combo;
}

// The descending order on IsDefault brings the default title to index 0, the entry that fillTitles
// and btnTitle_Click choose when there is no other to keep.
const QString TitlesDefaultFirst =
    QStringLiteral("SELECT Titlecode, Titledesc FROM Gen_Title ORDER BY IsDefault DESC, Titlecode");

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

namespace {

// The registration as a document: the patient code is taken by the records code.
masters::DocumentConfig registrationConfig() {
    masters::DocumentConfig c;
    c.windowName = FrmRegistration::FormName;
    c.printCode = RegistrationPrintCode;
    c.msgSaved.clear();  // told with the visit's outcome
    // afterSave tells of an update itself, and stays silent about it in a follow-up registration.
    c.msgUpdated.clear();
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Registration");
    c.msgDeleted = QStringLiteral("Information Deleted Successfully");
    c.actionCarriesNumber = false;
    c.textPrintFormat = false;
    return c;
}

}  // namespace

FrmRegistration::FrmRegistration(QWidget* parent) : DocumentForm(registrationConfig(), parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildControls();
    for (const auto& [box, column] : {std::pair{TxtFirstName, "Patientname"}, std::pair{TxtAge, "Age"}, std::pair{txtFatherName, "Father_Spouse"}})
        ui::limitToColumn(*box, QStringLiteral("Gen_Patient"), QString::fromLatin1(column));
    ui::limitToColumnsByName(*this, QStringLiteral("Gen_Patient"));
    // The size is fixed before the move, because the centring below works from rect(), which must
    // already have its final measure.
    setFixedSize(ui::twipsSize(13650, 8760, this));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Comes after the controls exist and their lengths are limited, as it fills nearly all of them
    // with defaults.
    handle("Form_Load", [this] { Form_Load(); });
}

// Runs the work under this form's name, with the procedure's name for the log; tell decides
// whether a failure is also shown to the user. The result of Handle is dropped here, so code that
// must know whether the work succeeded calls Handle itself, as cmdRegister_Click does.
void FrmRegistration::handle(const char* procedure, const std::function<void()>& work, bool tell) {
    Handle(FormName, QString::fromLatin1(procedure), tell ? OnFailure::Tell : OnFailure::LogOnly, work);
}

// Takes a control out of the Tab order or puts it back. Without the tab stop it can still be
// reached with the mouse, so a field filled by default can be corrected. A null widget is ignored.
void FrmRegistration::setTabStop(QWidget* widget, bool on) {
    if (widget)
        widget->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

// ---- the controls, one group box at a time ----

void FrmRegistration::buildControls() {
    fraEntry = new QFrame(this);
    fraEntry->setObjectName(QStringLiteral("fraEntry"));
    buildPatientBox();
    buildContactBox();
    buildOtherBox();
    buildInsuranceBox();
    // Needs txtInsCompany and the buttons of all the look-ups, so the four group boxes must be
    // built first.
    keepLookupButtonsLast();

    cmdRegister = ui::commandButton(fraEntry, QStringLiteral("cmdRegister"), QStringLiteral("&Register"));
    cmdRegister->setMinimumHeight(40);
    // Form_Load shows it again for a follow-up registration.
    cmdRegister->hide();

    auto* entry = new QGridLayout(fraEntry);
    entry->addWidget(fraPatient, 0, 0);
    auto* right = new QVBoxLayout;
    right->addWidget(Frame2);
    right->addWidget(cmdRegister);
    right->addWidget(fraInsurance);
    right->addStretch(1);
    // The right-hand column spans both rows, beside the patient box above and the contact box
    // below it.
    entry->addLayout(right, 0, 1, 2, 1);
    entry->addWidget(Frame1, 1, 0);

    QFrame* buttons = buildCommandRow();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(fraEntry, 1);
    layout->addWidget(buttons);
    layout->addWidget(buildStatusBar());
    connectControls();
}

ui::LookupField* FrmRegistration::addLookup(Lookup which, QWidget* owner) {
    auto* field = new ui::LookupField(lookupSpec(which), owner);
    field->nameBox()->setFont(entryFont());
    // The arrays are filled together at the same index. lookupOf finds the index from the name
    // box, and the others then give the buttons and the look-up that belong to it, so each Lookup
    // needs its one call here.
    lookups_[which] = field;
    lookupField_[which] = field->nameBox();
    searchButton_[which] = field->searchButton();
    addButton_[which] = field->addButton();
    field->setSearchAction([this, which] { runLookup(which, false); });
    // An entry added through the quick-add is shown as a pick of it is.
    connect(field, &ui::LookupField::picked, this, [this, which] {
        if (which == Area)
            showArea();
        else if (which == Doctor)
            fnDrDepartment();
    });
    // The name box is watched for lookupFocus. The search button is watched because fieldFocus
    // clears keyStarted_ when the area's or the occupation's button takes the focus.
    field->nameBox()->installEventFilter(this);
    field->searchButton()->installEventFilter(this);
    return field;
}

// The look-ups' buttons come after every field in the tab order, as the fields are
// entered first and the buttons reached with the mouse or by a key in the field.
void FrmRegistration::keepLookupButtonsLast() {
    // Chains search and add button of each look-up behind the insurance company: company, search
    // 0, add 0, search 1, add 1 and so on.
    QWidget* last = txtInsCompany;
    for (int i = 0; i < LookupCount; ++i) {
        setTabOrder(last, searchButton_[i]);
        setTabOrder(searchButton_[i], addButton_[i]);
        last = addButton_[i];
    }
}

void FrmRegistration::buildPatientBox() {
    fraPatient = ui::groupBox(fraEntry, QStringLiteral("fraPatient"), QStringLiteral("Patient Information"));
    TxtPatientID = lineEdit(fraPatient, "TxtPatientID", 7);
    TxtPatientID->setReadOnly(true);
    cboTitle = comboBox(fraPatient, "cboTitle");
    btnTitle = new QPushButton(QStringLiteral("+"), fraPatient);
    btnTitle->setObjectName(QStringLiteral("btnTitle"));
    btnTitle->setToolTip(QStringLiteral("Click Here To Add Title"));
    btnTitle->setAutoDefault(false);
    // Without a focus policy a click leaves the focus where it was. From the keyboard, F6 in the
    // title list does the same work.
    btnTitle->setFocusPolicy(Qt::NoFocus);
    btnTitle->setFixedWidth(26);
    // Asked once, while the form is built, so frmTitle has to be registered before this window is
    // opened.
    btnTitle->setEnabled(ui::FormRegistry::has(QStringLiteral("frmTitle")));
    TxtFirstName = lineEdit(fraPatient, "TxtFirstName", 50);
    txtLastname = lineEdit(fraPatient, "txtLastname", 30);
    CboSex = comboBox(fraPatient, "CboSex", {QStringLiteral("MALE"), QStringLiteral("FEMALE")});
    ui::LookupField* bloodGroup = addLookup(BloodGroup, fraPatient);
    txtBloodGrp = bloodGroup->nameBox();
    DTPDOB = new QDateEdit(QDate::currentDate(), fraPatient);
    DTPDOB->setObjectName(QStringLiteral("DTPDOB"));
    DTPDOB->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPDOB->setCalendarPopup(true);
    lblDate = ui::fieldLabel(fraPatient, QStringLiteral("Date of Birth"), QStringLiteral("lblDate"));
    TxtAge = lineEdit(fraPatient, "TxtAge", 10);
    cmbAge = comboBox(fraPatient, "cmbAge");
    cmbAge->setEditable(true);
    ui::markNotStored({cmbAge});  // the unit is stored by its number
    // The numbers 1, 2 and 3 are what particulars() stores as the age's type and what
    // TxtAge_Validate calculates with. The title rule picks the unit by index instead, 0 for Days
    // and 2 for Years, so the order of the items matters as well.
    cmbAge->addItem(QStringLiteral("Days"), 1);
    cmbAge->addItem(QStringLiteral("Months"), 2);
    cmbAge->addItem(QStringLiteral("Years"), 3);
    ui::keepToItems(*cmbAge);
    CboMarital = comboBox(fraPatient, "CboMarital", {QStringLiteral("Single"), QStringLiteral("Married")});
    ui::LookupField* occupation = addLookup(Occupation, fraPatient);
    txtOccup = occupation->nameBox();

    ui::FieldRows rows(*fraPatient, 2);
    rows.add(QStringLiteral("Patient ID"), TxtPatientID);
    rows.newRow();
    rows.add(QStringLiteral("Patient Name"), ui::sideBySide({cboTitle, btnTitle, TxtFirstName}, 2), 2);
    rows.add(QStringLiteral("Last Name"), txtLastname, 2);
    rows.add(QStringLiteral("Sex"), CboSex);
    rows.add(QStringLiteral("Blood Group"), bloodGroup);
    rows.add(lblDate, DTPDOB);
    rows.add(QStringLiteral("Age"), ui::sideBySide({TxtAge, cmbAge}, -1));
    rows.add(QStringLiteral("Marital Status"), CboMarital);
    rows.add(QStringLiteral("Occupation"), occupation);
}

void FrmRegistration::buildContactBox() {
    Frame1 = ui::groupBox(fraEntry, QStringLiteral("Frame1"), QStringLiteral("Contact Information"));
    txtDoorno = lineEdit(Frame1, "txtDoorno", 50);
    txtStreet = lineEdit(Frame1, "txtStreet", 50);
    ui::LookupField* area = addLookup(Area, Frame1);
    txtArea = area->nameBox();
    txtCity = lineEdit(Frame1, "txtCity", 50, QStringLiteral("Select City Name"));
    txtPincode = lineEdit(Frame1, "txtPincode", 6, QStringLiteral("Pin Code"));
    txtState = lineEdit(Frame1, "txtState", 50, QStringLiteral("State Name"));
    txtTelephonecode = lineEdit(Frame1, "txtTelephonecode", 30, QStringLiteral("Enter Phone Code Number"));
    ui::markNotStored({txtCity, txtPincode, txtState, txtTelephonecode});  // shown from the area picked
    txtPhoneno = lineEdit(Frame1, "txtPhoneno", 10);
    txtMobileno = lineEdit(Frame1, "txtMobileno", 10);
    txtEmail = lineEdit(Frame1, "txtEmail", 30);
    // Disabled because showArea writes them from the area's row; they change when another area is
    // picked.
    for (QLineEdit* filled : {txtCity, txtPincode, txtState, txtTelephonecode})
        filled->setEnabled(false);

    ui::FieldRows rows(*Frame1, 2);
    rows.add(QStringLiteral("Door No"), txtDoorno);
    rows.add(QStringLiteral("Street Info"), txtStreet);
    rows.add(QStringLiteral("Area Name"), area);
    rows.add(QStringLiteral("City Name"), txtCity);
    rows.add(QStringLiteral("Pincode"), txtPincode);
    rows.add(QStringLiteral("State"), txtState);
    rows.add(QStringLiteral("Phone No"), ui::sideBySide({txtTelephonecode, txtPhoneno}, 1));
    rows.add(QStringLiteral("Mobile No"), txtMobileno);
    rows.add(QStringLiteral("Email"), txtEmail, 2);
}

void FrmRegistration::buildOtherBox() {
    Frame2 = ui::groupBox(fraEntry, QStringLiteral("Frame2"), QStringLiteral("Other Information"));
    lblFatherName = ui::fieldLabel(Frame2, QStringLiteral("Father Name"), QStringLiteral("lblFatherName"));
    txtFatherName = lineEdit(Frame2, "txtFatherName", 50);
    ui::LookupField* fatherOccupation = addLookup(FatherOccupation, Frame2);
    txtFoccup = fatherOccupation->nameBox();
    ui::LookupField* doctor = addLookup(Doctor, Frame2);
    TxtDrName = doctor->nameBox();
    ui::LookupField* department = addLookup(Department, Frame2);
    TxtDrDept = department->nameBox();
    ChkFreePatient = new QCheckBox(QStringLiteral("Free Patient"), Frame2);
    ChkFreePatient->setObjectName(QStringLiteral("ChkFreePatient"));
    LblRegFees = ui::fieldLabel(Frame2, QStringLiteral("Registration Fees"), QStringLiteral("LblRegFees"));
    TxtRegFees = lineEdit(Frame2, "TxtRegFees", 10);
    ui::makeAmountBox(*TxtRegFees);
    TxtRegFees->setText(QStringLiteral("0.00"));
    // Hidden from the user, yet read by particulars(): a new entry carries the first item, "C".
    // The single space stands for a stored category that is empty, which showParticulars maps to
    // it.
    cboSpecial = comboBox(Frame2, "cboSpecial", {QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("Os"),
                                                 QStringLiteral(" ")});
    cboSpecial->hide();
    QLabel* lblCategory = ui::fieldLabel(Frame2, QStringLiteral("Patient Category"), QStringLiteral("lblCategory"));
    lblCategory->hide();

    ui::FieldRows rows(*Frame2, 1);
    rows.add(lblFatherName, txtFatherName);
    // Named for whose it is: a second box called "Occupation" beside the patient's own was
    // taken for the patient's.
    rows.add(QStringLiteral("Father/Spouse Occupation"), fatherOccupation);
    rows.add(QStringLiteral("Consultant Dr"), doctor);
    rows.add(QStringLiteral("Dr Department"), department);
    rows.addUnlabelled(ChkFreePatient);
    rows.add(LblRegFees, TxtRegFees);
    rows.add(lblCategory, cboSpecial);
}

void FrmRegistration::buildInsuranceBox() {
    fraInsurance = ui::groupBox(fraEntry, QStringLiteral("fraInsurance"), QStringLiteral("Select Insurance Company"));
    ui::LookupField* company = addLookup(InsCompany, fraInsurance);
    txtInsCompany = company->nameBox();
    auto* insurance = new QVBoxLayout(fraInsurance);
    insurance->addWidget(company);
}

void FrmRegistration::connectControls() {
    connect(btnSearch, &QPushButton::clicked, this, &FrmRegistration::btnSearch_Click);
    connect(cmdRegister, &QPushButton::clicked, this, &FrmRegistration::cmdRegister_Click);
    connect(ChkFreePatient, &QCheckBox::clicked, this, &FrmRegistration::ChkFreePatient_Click);
    // Wrapped in handle, since btnTitle_Click and cboTitle_Click do not catch anything themselves.
    connect(btnTitle, &QPushButton::clicked, this, [this] { handle("btnTitle_Click", [this] { btnTitle_Click(); }); });
    // This signal also comes when code changes the index. Code that refills the list blocks it and
    // then calls cboTitle_Click itself, so that the title rule runs once on the final choice.
    connect(cboTitle, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { handle("cboTitle_Click", [this] { cboTitle_Click(); }); });
    // The date edit types into an inner line edit. Both are watched, and fieldFocus accepts either
    // of them as the date of birth losing the focus.
    if (QLineEdit* dateText = DTPDOB->findChild<QLineEdit*>())
        dateText->installEventFilter(this);
    for (QWidget* watched : std::initializer_list<QWidget*>{TxtFirstName, txtLastname, TxtAge, DTPDOB, CboMarital,
                                                            TxtPatientID, TxtRegFees, cmdRegister, ChkFreePatient,
                                                            txtPhoneno, txtMobileno})
        watched->installEventFilter(this);
}

// ---- opening, New and the defaults ----

// The defaults that the mode and the registration options give a fresh entry.
void FrmRegistration::applyModeDefaults() {
    // A short registration puts "Not Required" in the fields it does not ask for and takes them
    // out of the Tab order. Otherwise the option table and the default rows of the masters decide.
    if (IsShortRegistration()) {
        fnShortRegisSetup();
        for (int i : {BloodGroup, Occupation, FatherOccupation}) {
            setTabStop(lookupField_[i], false);
            setTabStop(searchButton_[i], false);
        }
    } else {
        optionDefaults();
    }
    applyFreeAndFeeOptions();
    // Comes last, and through the title rule it also sets sex, marital status and the unit of the
    // age.
    fillTitles(true);
}

void FrmRegistration::Form_Load() {
    cmbAge->setCurrentIndex(0);
    // The number shown is a forecast. The code is taken when the patient is saved, and afterSave
    // then writes the real one here, which may differ if another counter saved in between.
    TxtPatientID->setText(QString::number(PatientRecords::nextPatientCode()));
    fraInsurance->setVisible(IsInsuranceRegistration());
    ChkFreePatient->setVisible(!IsInsuranceRegistration());
    if (IsFollowUpRegistration()) {
        setWindowTitle(QStringLiteral("Follow-up Registration"));
        setTabOrder(btnSearch, TxtPatientID);
        cmdRegister->setVisible(true);
    } else {
        setWindowTitle(QStringLiteral("New Registration"));
    }
    if (IsShortRegistration()) {
        fnShortRegistration();
        // fnShortRegistration has hidden the contact box, so the window needs only 4940 twips of
        // height in place of 8760.
        setFixedSize(ui::twipsSize(13650, 4940, this));
    }
    setMode(masters::DocumentMode::Add);
    Record_Action(FormName, RightAccess);
    applyModeDefaults();
    // Has to follow applyModeDefaults: both set the fee box from the RegFees option, and for the
    // values 0 and 1 the state set here is the one that stands.
    RegistrationFess();
    DTPDOB->setDate(QDate::currentDate());
    cboSpecial->setCurrentIndex(0);
    DefaultDoctor();
    if (IsFollowUpRegistration())
        btnSearch->setFocus();
    else
        cboTitle->setFocus();
}

void FrmRegistration::showEvent(QShowEvent* event) {
    DocumentForm::showEvent(event);
    handle("Form_Activate", [this] { Form_Activate(); });
}

// Runs each time the window is shown, and acts for a follow-up registration with barcodes enabled.
// The ID box, read-only since it was built, is then opened for a typed or scanned code; the focus
// still goes to the search button.
void FrmRegistration::Form_Activate() {
    if (!IsFollowUpRegistration() || !loginContext().BarcodeEnabled)
        return;
    TxtPatientID->setEnabled(true);
    TxtPatientID->setReadOnly(false);
    btnSearch->setFocus();
}

void FrmRegistration::fillTitles(bool defaultFirst) {
    // Blocks the index signal while the list is refilled; the title rule is called once below,
    // after the first title is chosen.
    const QSignalBlocker quiet(cboTitle);
    Fill_Combo(defaultFirst ? TitlesDefaultFirst
                            : QStringLiteral("SELECT Titlecode, Titledesc FROM Gen_Title ORDER BY Titlecode"),
               *cboTitle);
    CboSex->setCurrentIndex(0);
    CboMarital->setCurrentIndex(0);
    if (cboTitle->count() > 0) {
        cboTitle->setCurrentIndex(0);
        // Called by hand because the signal is blocked. With an empty title master it does not
        // run, and sex and marital status keep the first items set above.
        handle("cboTitle_Click", [this] { cboTitle_Click(); });
    }
}

void FrmRegistration::btnTitle_Click() {
    // A null answer means that no title was added. If the title form is not registered either,
    // nothing can have changed and the list is left as it is.
    const QVariant added = ui::addThroughMaster(QStringLiteral("frmTitle"));
    if (added.isNull() && !ui::FormRegistry::has(QStringLiteral("frmTitle")))
        return;
    // The title added is chosen; without one the title chosen before stays.
    const QVariant chosen = added.isNull() ? (cboTitle->currentIndex() >= 0 ? cboTitle->currentData() : QVariant())
                                           : added;
    {
        // The block covers only the refill and the reselection. With nothing added, the old title
        // is chosen again without running its rule, which would overwrite the sex and marital
        // status already entered.
        const QSignalBlocker quiet(cboTitle);
        Fill_Combo(TitlesDefaultFirst, *cboTitle);
        if (const int kept = chosen.isValid() ? cboTitle->findData(chosen) : -1; kept >= 0) {
            cboTitle->setCurrentIndex(kept);
            if (added.isNull())
                return;  // what was typed for that title stays
        }
    }
    // A newly added title is a new choice, so its rule has to run; the blocked signal did not do
    // it.
    if (!added.isNull()) {
        cboTitle_Click();
        return;
    }
    // Reached when nothing was added and the title chosen before is no longer in the list, or none
    // had been chosen. The default title takes its place, with its rule.
    if (cboTitle->count() > 0) {
        cboTitle->setCurrentIndex(0);
        cboTitle_Click();
    }
}

void FrmRegistration::optionDefaults() {
    // Fills one look-up by its option. Without an option row nothing changes; value 0 gives code 0
    // and "Not Required"; another value gives the master's default row. Where one of these fills
    // the field, it is also taken out of the Tab order, so that entry skips it.
    const auto byDefault = [this](Lookup which, const char* option, const QString& sql) {
        const RegOption row = regOption(option);
        if (!row.found)
            return;
        QLineEdit* field = lookupField_[which];
        if (row.value == 0) {
            lookups_[which]->setValue(0, NotRequired);
        } else {
            QSqlQuery found = dbConn().read(sql + dbConn().dialect().limit(1));
            if (!found.next()) {
                // Without a default row the master's "Not Required" row (code 0) stands in, so
                // that a registration need not pick one; the box stays in the tab order.
                lookups_[which]->showCode(0);
                return;
            }
            lookups_[which]->setValue(textOf(found.value(0)), textOf(found.value(1)));
        }
        setTabStop(field, false);
        setTabStop(searchButton_[which], false);
    };
    byDefault(BloodGroup, "BloodGroup",
              QStringLiteral("SELECT BloodGroupcode, BloodGroupDesc FROM Gen_BloodGroup WHERE IsDefault = 1 "
                             "ORDER BY BloodGroupcode"));

    QSqlQuery area = dbConn().read(
        QStringLiteral("SELECT Areacode FROM Gen_Area WHERE IsDefault = 1 ORDER BY Areacode") + dbConn().dialect().limit(1));
    // showCode reads the whole area row, which showArea then needs for pin code, city and state.
    // Code and name alone, as byDefault sets them, would not be enough. No option governs the
    // area: the default row is used whenever there is one.
    if (area.next() && lookups_[Area]->showCode(area.value(0))) {
        showArea();
        setTabStop(txtArea, false);
        setTabStop(addButton_[Area], false);
    }

    const QString occupation = QStringLiteral(
        "SELECT Occupationcode, Occupation FROM Gen_Occupation WHERE IsDefault = 1 ORDER BY Occupationcode");
    byDefault(Occupation, "Occupation", occupation);
    byDefault(FatherOccupation, "Occupation_Father", occupation);
}

// IsFree set to 1 lets the free-patient box be ticked. RegFees set to 1 enables the fee box, and
// another value sets the fee to 0 and disables it; a missing option changes nothing.
// RegistrationFess runs after this and settles the box for the values 0 and 1.
void FrmRegistration::applyFreeAndFeeOptions() {
    const RegOption isFree = regOption("IsFree");
    if (isFree.found)
        ChkFreePatient->setEnabled(isFree.value == 1);
    const RegOption fees = regOption("RegFees");
    if (fees.found) {
        if (fees.value == 1) {
            TxtRegFees->setEnabled(true);
        } else {
            TxtRegFees->setText(QStringLiteral("0"));
            TxtRegFees->setEnabled(false);
        }
    }
}

// With RegFees at 1 the configured fee is filled in, locked, and the free-patient box disappears.
// With 0 the fee can be typed and the box is offered. Another value, say 2, leaves what
// applyFreeAndFeeOptions set: a fee of 0 in a disabled box.
void FrmRegistration::RegistrationFess() {
    handle("RegistrationFess", [this] {
        const RegOption fees = regOption("RegFees");
        if (!fees.found)
            return;
        if (fees.value == 1) {
            TxtRegFees->setEnabled(false);
            TxtRegFees->setText(Money::fromVariant(fees.fee).toString());
            ChkFreePatient->setVisible(false);
        } else if (fees.value == 0) {
            TxtRegFees->setEnabled(true);
            ChkFreePatient->setVisible(true);
        }
    });
}

void FrmRegistration::DefaultDoctor() {
    handle("DefaultDoctor", [this] {
        QSqlQuery row = dbConn().read(
            QStringLiteral("SELECT Doctorcode, Doctorname FROM Gen_Doctor WHERE IsDefault = 1 ORDER BY Doctorcode")
            + dbConn().dialect().limit(1));
        if (!row.next()) {
            // The tab stop is put back in case an earlier default doctor had removed it; without a
            // default the user has to reach the field.
            setTabStop(TxtDrName, true);
            return;
        }
        lookups_[Doctor]->setValue(textOf(row.value(0)), textOf(row.value(1)));
        // Needs the doctor's code, so it follows setValue.
        fnDrDepartment();
        setTabStop(TxtDrName, false);
    });
}

void FrmRegistration::fnShortRegistration() {
    handle("fnShortRegistration", [this] {
        Frame1->setEnabled(false);
        Frame1->setVisible(false);
        // Hiding the frame takes the whole contact box out of the entry; the area still gets a
        // value from fnShortRegisSetup.
        searchButton_[Area]->setEnabled(false);
        fnShortRegisSetup();
    });
}

void FrmRegistration::fnShortRegisSetup() {
    handle("fnShortRegisSetup", [this] {
        // The fields are filled rather than left empty because checksPass refuses a blank blood
        // group or occupation, also in a short registration.
        for (Lookup which : {BloodGroup, Occupation, FatherOccupation, Area})
            lookups_[which]->setValue(0, NotRequired);
    });
}

void FrmRegistration::fnCleartext() {
    handle("fnCleartext", [this] {
        // Moving to another index runs cboTitle_Click through the signal, which sets sex, marital
        // status and unit; the two lists are then reset below in any case.
        if (cboTitle->count() > 0)
            cboTitle->setCurrentIndex(0);
        CboSex->setCurrentIndex(0);
        CboMarital->setCurrentIndex(0);
        for (QLineEdit* field : {TxtFirstName, txtLastname, txtBloodGrp, TxtAge, txtOccup, txtFoccup, txtFatherName,
                                 TxtDrName, TxtDrDept, TxtRegFees, txtDoorno, txtStreet, txtArea, txtPhoneno,
                                 txtMobileno, txtCity, txtPincode, txtState, txtTelephonecode, txtEmail, txtInsCompany})
            field->clear();
        txtArea->setProperty("tag", QStringLiteral("0"));
        DTPDOB->setDate(QDate::currentDate());
        ChkFreePatient->setChecked(false);
        // setChecked does not emit clicked, the signal this handler is connected to, so it is
        // called by hand to bring the fee box back.
        ChkFreePatient_Click();
        // Undoes DTPDOB_Validate, which takes the age out of the Tab order when the date of birth
        // has supplied it.
        setTabStop(TxtAge, true);
        cboSpecial->setCurrentIndex(0);
    });
}

// The fresh entry of New (the pattern has already gone back to mode "A").
void FrmRegistration::clearDocument() {
    // The fields are emptied first, and then the same defaults as in Form_Load are laid over them
    // in the same order: mode defaults, fee, doctor. Clearing later would wipe the defaults out
    // again.
    fnCleartext();
    cboSpecial->setCurrentIndex(0);
    TxtPatientID->setText(QString::number(PatientRecords::nextPatientCode()));
    applyModeDefaults();
    if (loginContext().BarcodeEnabled) {
        TxtPatientID->setEnabled(true);
        TxtPatientID->setFocus();
    } else {
        cboTitle->setEnabled(true);
        cboTitle->setFocus();
    }
    cmbAge->setCurrentIndex(titlePrefix() == QLatin1String("BAB") ? 0 : 2);
    RegistrationFess();
    DefaultDoctor();
    // This last call decides where the focus ends, whatever the barcode branch above has chosen.
    if (IsFollowUpRegistration())
        btnSearch->setFocus();
    else
        cboTitle->setFocus();
}

// ---- the title rule, age and date of birth ----

QString FrmRegistration::titlePrefix() const { return cboTitle->currentText().trimmed().left(3).toUpper(); }

// Works on the first three letters in capitals. "Mrs." gives MRS: Female and Married, both lists
// locked, and the label asks for the husband. "Miss" gives MIS: Female, with the marital status
// open. "Baby" gives BAB: the sex can be chosen, the marital status is locked and the age counts
// in days. "Dr." matches none of them, so the sex starts at Male but stays open.
void FrmRegistration::cboTitle_Click() {
    const QString prefix = titlePrefix();
    CboSex->setEnabled(false);
    CboMarital->setEnabled(true);
    lblFatherName->setText(QStringLiteral("Father name"));
    QString sex = QStringLiteral("Male");
    QString marital = QStringLiteral("Single");
    if (prefix == QLatin1String("MRS")) {
        sex = QStringLiteral("Female");
        marital = QStringLiteral("Married");
        CboMarital->setEnabled(false);
        lblFatherName->setText(QStringLiteral("Husband name"));
    } else if (prefix == QLatin1String("MIS") || prefix == QLatin1String("MS.") || prefix == QLatin1String("MS")) {
        sex = QStringLiteral("Female");
    } else if (prefix == QLatin1String("BAB")) {
        CboSex->setEnabled(true);
        CboMarital->setEnabled(false);
    } else if (prefix != QLatin1String("MR.") && prefix != QLatin1String("MR") && prefix != QLatin1String("MAS")) {
        CboSex->setEnabled(true);
    }
    // The match ignores case, so "Female" finds the item "FEMALE".
    CboSex->setCurrentIndex(CboSex->findText(sex, Qt::MatchFixedString));
    CboMarital->setCurrentIndex(CboMarital->findText(marital, Qt::MatchFixedString));
    cmbAge->setCurrentIndex(prefix == QLatin1String("BAB") ? 0 : 2);
}

void FrmRegistration::DTPDOB_Validate() {
    // Completed years: the age goes up on the birthday itself, not a day before or after.
    const QDate today = QDate::currentDate();
    const QDate born = DTPDOB->date();
    // On 10 June, somebody born on 11 June thirty years earlier gives a difference of 30. The day
    // has not come yet, so one is taken off and the age is 29; a day later it is 30.
    int years = today.year() - born.year();
    if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day()))
        --years;
    if (years > 0) {
        TxtAge->setText(QString::number(years));
        setTabStop(TxtAge, false);
    } else {
        // Less than one completed year leaves the age empty and in the Tab order, so that the user
        // types it in days or months. A date in the future ends here too.
        TxtAge->clear();
        setTabStop(TxtAge, true);
    }
}

void FrmRegistration::TxtAge_Validate() {
    const double age = ui::leadingNumber(TxtAge->text());
    // Text of up to three characters, such as "45" or "10D", moves the date of birth. Longer text
    // leaves the date as it is.
    if (TxtAge->text().trimmed().size() <= 3) {
        const QDate today = QDate::currentDate();
        // The age counts in its unit: a letter typed after the number (10D, 6M) names it
        // and sets the unit box, else the box's unit holds (a baby's "Days").
        int unit = cmbAge->currentIndex() >= 0 ? cmbAge->currentData().toInt() : 3;
        const QString typed = TxtAge->text().trimmed().toUpper();
        if (!typed.isEmpty() && typed.back().isLetter()) {
            // D means days and M months; another letter, Y included, counts as years.
            const int letterUnit = typed.endsWith(QLatin1Char('D')) ? 1 : typed.endsWith(QLatin1Char('M')) ? 2 : 3;
            if (const int index = cmbAge->findData(letterUnit); index >= 0) {
                cmbAge->setCurrentIndex(index);
                unit = letterUnit;
            }
        }
        const int count = int(std::nearbyint(age));  // halves go to the even number
        if (unit == 1) {
            DTPDOB->setDate(today.addDays(-count));
        } else if (unit == 2) {
            // Qt keeps the result within the month: one month back from the 31st gives the last
            // day of a shorter month.
            DTPDOB->setDate(today.addMonths(-count));
        } else {
            // Years keep the day and month already shown and change the year alone. On 10 June
            // with 20 August shown and 30 typed, the year goes back 30 and then once more, as
            // August is still to come, and DTPDOB_Validate gets 30 again from that date.
            const QDate shown = DTPDOB->date();
            int year = today.year() - count;
            // A birthday later in the year than today has not come yet: one year further back,
            // so that the date of birth gives the age typed.
            if (shown.month() > today.month() || (shown.month() == today.month() && shown.day() > today.day()))
                --year;
            QDate born(year, shown.month(), shown.day());
            if (!born.isValid())
                born = QDate(year, shown.month(), 28);  // 29 February in a common year
            if (born.isValid())
                DTPDOB->setDate(born);
        }
    }
    if (age > 120) {
        TxtAge->clear();
        Messages::show(QStringLiteral("Not a valid age"), loginContext().MsgTitle, Messages::Icon::Critical);
        TxtAge->setFocus();
    }
}

// Runs straight after TxtAge_Validate on the same loss of focus. That one empties the box when the
// number is over 120, so the message here appears only if such a number is still in it.
void FrmRegistration::TxtAge_LostFocus() {
    if (ui::leadingNumber(TxtAge->text()) > 120) {
        TxtAge->clear();
        Messages::show(QStringLiteral("Invalid Age"), windowTitle(), Messages::Icon::Critical);
        TxtAge->setFocus();
    }
}

// ---- validation: each check answers true when the entry passes ----

bool FrmRegistration::refuse(QWidget* field, const QString& text, int icon, bool titled, bool enable) {
    // The message comes first and the focus after it. A disabled widget cannot take the focus,
    // hence the enabling. The answer is always false, so that a check can end with "return
    // refuse(...)".
    Messages::show(text, titled ? loginContext().MsgTitle : QString(), Messages::Icon(icon));
    if (enable)
        field->setEnabled(true);
    field->setFocus();
    return false;
}

bool FrmRegistration::fnValidation() {
    // Run by the save: a check that fails on the database is told as the save's failure.
    bool passed = false;
    // passed starts as false and changes only when both checks have run to their end, so a
    // database failure in either counts as not valid. The codes are looked up only once the entry
    // itself is complete.
    Handle(FormName, QStringLiteral("fnValidation"), OnFailure::LogOnly, [&] { passed = checksPass() && codesExist(); });
    return passed;
}

bool FrmRegistration::checksPass() {
    const int info = int(Messages::Icon::Information);
    const int none = int(Messages::Icon::None);
    // Tested alone and ahead of the rest, for new entries and updates alike.
    if (IsInsuranceRegistration() && txtInsCompany->text().trimmed().isEmpty())
        return refuse(txtInsCompany, QStringLiteral("Select The Insurance Company"), int(Messages::Icon::Critical),
                      true, false);
    // An update asks only whether the patient still exists; the field checks below apply to a new
    // entry.
    if (!adding())
        return PatientRecords::exists(leadingWholeNumber(TxtPatientID->text()))
               || refuse(TxtPatientID, QStringLiteral("Invalid patient code"), info, true);
    // Every check of the entry runs, in its order, and what fails is told at once, one line
    // each, the focus on the first field told: a newcomer learns every missing field from
    // one save.
    struct Failed {
        QWidget* field;
        QString text;
        int icon;
        bool titled;
    };
    QList<Failed> failed;
    // Gathers failures without showing them. Its arguments are worked out on each call, so the
    // texts that name the refused characters are built behind an if, once the failure is known.
    const auto check = [&](bool fails, QWidget* field, const QString& text, int icon, bool titled) {
        if (fails)
            failed.append({field, text, icon, titled});
    };
    const QString phoneChars = QStringLiteral(" ,-/");
    check(cboTitle->currentText().trimmed().isEmpty(), cboTitle, QStringLiteral("Title should not be blank"), info,
          true);
    check(TxtFirstName->text().trimmed().isEmpty(), TxtFirstName, QStringLiteral("Patient name should not be blank"),
          info, true);
    if (Check_SpecialChars(TxtFirstName->text(), QStringLiteral("-,.")))
        check(true, TxtFirstName,
              namingRefusedChars(QStringLiteral("Patient name should not contain invalid characters"),
                                 TxtFirstName->text(), QStringLiteral("-,.")),
              info, true);
    check(CboSex->currentIndex() < 0, CboSex, QStringLiteral("Select patient sex"), none, false);
    check(txtBloodGrp->text().trimmed().isEmpty(), txtBloodGrp, QStringLiteral("Select blood group"), none, false);
    check(TxtAge->text().trimmed().isEmpty(), TxtAge, QStringLiteral("Age should not be blank"), none, false);
    // The unit box can be typed in, so its text may match none of its items; that gives a negative
    // index and fails here.
    check(ui::typedItem(*cmbAge) < 0, cmbAge, QStringLiteral("Select the age's unit: Days, Months or Years"), none,
          false);
    check(CboMarital->currentText().isEmpty(), CboMarital, QStringLiteral("Select patient marital status"), none,
          false);
    check(txtOccup->text().trimmed().isEmpty(), txtOccup, QStringLiteral("Select patient occupation"), none, false);
    // Phone, mobile and email may be blank; their characters are checked only when something is
    // entered.
    if (!txtPhoneno->text().trimmed().isEmpty() && Check_Digits(txtPhoneno->text(), phoneChars))
        check(true, txtPhoneno, namingRefusedDigits(QStringLiteral("Invalid phone no"), txtPhoneno->text(), phoneChars),
              info, true);
    if (!txtMobileno->text().trimmed().isEmpty() && Check_Digits(txtMobileno->text(), phoneChars))
        check(true, txtMobileno,
              namingRefusedDigits(QStringLiteral("Invalid mobile no"), txtMobileno->text(), phoneChars), info, true);
    if (!txtEmail->text().trimmed().isEmpty() && Check_SpecialChars(txtEmail->text(), QStringLiteral(".@_,")))
        check(true, txtEmail,
              namingRefusedChars(QStringLiteral("Email should not contain invalid characters"), txtEmail->text(),
                                 QStringLiteral(".@_,")),
              info, true);
    check(TxtDrName->text().trimmed().isEmpty(), TxtDrName, QStringLiteral("Select doctor"), none, false);
    check(TxtDrDept->text().trimmed().isEmpty(), TxtDrDept, QStringLiteral("Select doctor department"), none, false);
    if (failed.isEmpty())
        return true;
    QStringList lines;
    for (const Failed& f : failed)
        lines << f.text;
    // The first failure lends its field, icon and title to the whole message. With title and age
    // blank, two lines appear under the program's title and the focus goes to the title list. With
    // the age alone blank, one line appears without icon or title.
    return refuse(failed.first().field, lines.join(QLatin1Char('\n')), failed.first().icon, failed.first().titled);
}

// The codes held by the look-ups name rows of their masters (asked again by the save).
bool FrmRegistration::codesExist() {
    const PickedMaster missing = PatientRecords::missingMaster(particulars());
    if (missing == PickedMaster::None)
        return true;
    const masters::SaveResult refusal = missingRefused(missing);
    // missingRefused always builds its result with a notice, so the notice can be read here
    // without a test.
    return refuse(refusal.field(), refusal.notice()->text, int(Messages::Icon::Information), true);
}

masters::SaveResult FrmRegistration::missingRefused(PickedMaster missing) {
    // The look-up each master is picked in, in the order of PickedMaster; the title is
    // picked in its list.
    constexpr int TitleList = -1;
    // Indexed by the PickedMaster value. The callers test for None before coming here, so the
    // first entry only fills its place. The assertion stops the build when the length no longer
    // fits InsuranceCompany, but it cannot notice a changed order, so keep the two lists in step.
    constexpr int pickedIn[] = {BloodGroup, BloodGroup, Occupation, Doctor, Department, TitleList,
                                Area,       FatherOccupation, InsCompany};
    static_assert(std::size(pickedIn) == size_t(PickedMaster::InsuranceCompany) + 1);
    const int lookup = pickedIn[size_t(missing)];
    QWidget* field = lookup == TitleList ? static_cast<QWidget*>(cboTitle) : lookupField_[lookup];
    return SaveResult::refused({missingMasterText(missing), masters::Notice::Title::Message, Messages::Icon::Information},
                               field);
}

// An amount that cannot be taken comes back without a value and with the text of the refusal. Both
// saveChecks and fnRegisterPatient ask this before they go on.
bool FrmRegistration::feeFits() {
    const db::TypedAmount fee = ui::readAmountBox(*TxtRegFees);
    if (fee.amount)
        return true;
    // Refused rather than stored wrapped round or as 0.
    return refuse(TxtRegFees, fee.refusal, int(Messages::Icon::Information), true);
}

bool FrmRegistration::saveChecks() {
    // lookupFocus shows the button again when the area field next takes the focus, and
    // btnSearch_Click does so too.
    searchButton_[Area]->hide();
    if (!feeFits())
        return false;
    // Applies to updates as well, which skip the blank-name check in checksPass. A name made of
    // spaces counts as empty.
    if (TxtFirstName->text().trimmed().isEmpty()) {
        Messages::show(QStringLiteral("Patient First Name Is Empty"), windowTitle(), Messages::Icon::Information);
        TxtFirstName->setFocus();
        return false;
    }
    // Trimmed in the boxes themselves, so that particulars(), which copies their text as it
    // stands, hands over the trimmed values and the user sees what is stored.
    for (QLineEdit* field : {TxtFirstName, txtDoorno, txtStreet, txtPhoneno, txtMobileno, txtEmail})
        field->setText(field->text().trimmed());
    return true;
}

// ---- saving and the visit ----

PatientParticulars FrmRegistration::particulars() const {
    // A copy of the form at this moment, read without the database. A title or unit that is not
    // chosen becomes 0. The unit is the item's number and not its position: "Months" gives 2
    // although it stands at index 1.
    PatientParticulars p;
    p.titleCode = cboTitle->currentIndex() >= 0 ? cboTitle->currentData().toInt() : 0;
    p.firstName = TxtFirstName->text();
    p.lastName = txtLastname->text();
    p.age = TxtAge->text();
    p.ageType = qint16(cmbAge->currentIndex() >= 0 ? cmbAge->currentData().toInt() : 0);
    p.dob = DTPDOB->date();
    p.gender = CboSex->currentText();
    p.maritalStatus = CboMarital->currentText();
    p.occupationCode = codeOf(Occupation);
    p.fatherSpouse = txtFatherName->text();
    p.fatherOccupationCode = codeOf(FatherOccupation);
    p.doorNo = txtDoorno->text();
    p.street = txtStreet->text();
    p.areaCode = codeOf(Area);
    p.phone = txtPhoneno->text();
    p.mobile = txtMobileno->text();
    p.email = txtEmail->text();
    p.doctorCode = codeOf(Doctor);
    p.drDeptCode = codeOf(Department);
    p.bloodGroupCode = codeOf(BloodGroup);
    p.isFree = ChkFreePatient->isChecked();
    p.fee = ui::amountIn(*TxtRegFees);
    p.insCmpCode = codeOf(InsCompany);
    p.category = cboSpecial->currentText();
    return p;
}

// Asked before the save: no counter waits on a question while the tables are locked.
bool FrmRegistration::confirmSave() {
    if (!adding())
        return Messages::show(QStringLiteral("Update   (Y/N)"), loginContext().MsgTitle, Messages::Icon::None,
                              Messages::Buttons::YesNo)
               == Messages::Answer::Yes;
    // Cleared first, so that the visit agreed to for an earlier patient cannot be saved with this
    // one.
    visit_.reset();
    // The answer decides about the visit and not about the save. After No, visit_ stays empty, the
    // function still answers true and the patient is saved without a visit.
    if (Messages::show(QStringLiteral("Want to Register"), {}, Messages::Icon::None, Messages::Buttons::YesNo)
        == Messages::Answer::Yes)
        visit_ = VisitDetails::of(particulars(), IsInsuranceRegistration(), IsFollowUpRegistration());
    return true;
}

// A failure rolls back both the patient and its visit and is told; the typed
// particulars stay for another try.
masters::SaveResult FrmRegistration::saveDocument() {
    saved_ = PatientRecords::saveNewPatient(particulars(), IsInsuranceRegistration(), visit_);
    // A master row that has gone in the meantime is reported on the field it was picked in, and no
    // document number is handed back.
    if (saved_.missing != PickedMaster::None)
        return missingRefused(saved_.missing);
    return SaveResult::saved(saved_.patientCode);
}

masters::SaveResult FrmRegistration::updateDocument(qint32 number) {
    // False when removed at another counter since it was shown: nothing was written.
    PickedMaster missing = PickedMaster::None;
    const bool found = PatientRecords::updatePatient(number, particulars(), &missing);
    // Looked at before found, because a missing master has a message and a field of its own, while
    // found only tells whether the patient was still there.
    if (missing != PickedMaster::None)
        return missingRefused(missing);
    return SaveResult::savedIf(found);
}

void FrmRegistration::afterSave(bool added) {
    TxtPatientID->setText(QString::number(documentNo()));
    if (!added) {
        if (!IsFollowUpRegistration())
            Messages::show(QStringLiteral("Information Updated Successfully "), loginContext().MsgTitle,
                           Messages::Icon::Information);
        return;
    }
    // The patient is saved in each of these cases; the outcome concerns the visit alone. Without a
    // visit neither message appears, just the one about the save at the end.
    if (saved_.visit == VisitOutcome::AlreadyRegistered) {
        Messages::show(QStringLiteral("Patient already registered / admitted "), {}, Messages::Icon::Information);
    } else if (saved_.visit == VisitOutcome::Registered) {
        Messages::show(QStringLiteral(" Patient registered, Day count = ") + QString::number(saved_.dayCount), {},
                       Messages::Icon::Information);
        // Has its own handle, so that a failure to refresh the counts is logged and the message
        // about the save still follows.
        handle("fnRegisterPatient", [] { Show_DayCounts(); });
    }
    Messages::show(QStringLiteral("Information Saved Successfully "), loginContext().MsgTitle,
                   Messages::Icon::Information);
}

void FrmRegistration::fnRegisterPatient() {
    if (!feeFits())
        return;
    // Asked early, to spare the user a question that has no use. The question may then stay open
    // for a while, so registerVisit reports the same case again and its answer is the one that
    // counts.
    if (PatientRecords::hasVisitOrAdmission(documentNo())) {
        Messages::show(QStringLiteral("Patient already registered / admitted "), {}, Messages::Icon::Information);
        return;
    }
    if (Messages::show(QStringLiteral("Want to Register"), {}, Messages::Icon::None, Messages::Buttons::YesNo)
        != Messages::Answer::Yes)
        return;
    // The visit is built from the fields as they stand now, after the question, and goes to the
    // patient loaded on the form.
    const SaveOutcome saved = PatientRecords::registerVisit(
        documentNo(), VisitDetails::of(particulars(), IsInsuranceRegistration(), IsFollowUpRegistration()));
    if (saved.visit == VisitOutcome::AlreadyRegistered) {
        // Another counter registered the patient between the test and the save.
        Messages::show(QStringLiteral("Patient already registered / admitted "), {}, Messages::Icon::Information);
        return;
    }
    if (saved.visit == VisitOutcome::NoSuchPatient) {
        // Removed at another counter since it was shown: nothing was written.
        Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
        return;
    }
    if (saved.missing != PickedMaster::None) {
        // A master the visit names went at another counter: nothing was written.
        const masters::SaveResult refusal = missingRefused(saved.missing);
        refuse(refusal.field(), refusal.notice()->text, int(Messages::Icon::Information), true);
        return;
    }
    Messages::show(QStringLiteral(" Patient registered, Day count = ") + QString::number(saved.dayCount), {},
                   Messages::Icon::Information);
    Show_DayCounts();
}

void FrmRegistration::cmdRegister_Click() {
    handle("cmdRegister_Click", [this] {
        if (TxtFirstName->text().trimmed().isEmpty()) {
            Messages::show(QStringLiteral("Please select patient to register"), {}, Messages::Icon::Information);
            btnSearch->setFocus();
            return;
        }
        // Only the patient loaded on the form, whose code the box still shows, is registered.
        const bool loaded = !adding() && documentNo() > 0
            && documentNo() == leadingWholeNumber(TxtPatientID->text());
        // Handle answers false when the work failed, and the return then keeps the patient on the
        // form for another try. An ordinary return from fnRegisterPatient, such as after the
        // answer No, counts as success and goes on to New.
        if (loaded) {
            // A failed registration is told and logged; the patient stays on the form.
            if (!Handle(FormName, QStringLiteral("fnRegisterPatient"), OnFailure::Tell, [this] { fnRegisterPatient(); }))
                return;
        } else {
            Messages::show(QStringLiteral("Please select patient to register"), {}, Messages::Icon::Information);
        }
        // Opens the ID box for the next patient before New resets the entry; fnDisplayDetails had
        // disabled it.
        if (IsFollowUpRegistration()) {
            TxtPatientID->setEnabled(true);
            TxtPatientID->setReadOnly(false);
            btnSearch->setFocus();
        }
        btnNew_Click();
    }, true);
}

// Changes only what is visible. The amount stays in the hidden box, and particulars() still reads
// it, together with the free mark.
void FrmRegistration::ChkFreePatient_Click() {
    handle("ChkFreePatient_Click", [this] {
        const bool free = ChkFreePatient->isChecked();
        LblRegFees->setVisible(!free);
        TxtRegFees->setVisible(!free);
    });
}

// ---- deleting and the registration print ----

masters::SaveResult FrmRegistration::deleteDocument(qint32 number) {
    // A refusal becomes the kind of error that a broken database constraint has, so that it leaves
    // here as a failure and not as a result.
    if (PatientRecords::deletePatient(number) == DeleteOutcome::Refused)
        throw db::DbError(db::DbError::Kind::IntegrityViolation, QStringLiteral("the patient has other records"));
    return SaveResult::saved();
}

runtime::ReportRun FrmRegistration::reportRun() const {
    ReportRun run;
    run.procedureName = QStringLiteral("Report_Print");
    run.builtin = [] { return crpOPPatientDetail(); };
    registerPatientDetailQuery();  // a template file names the same query
    run.procedure = QStringLiteral("SP_RptOP_PatientDetail");
    const QString occupation = txtFoccup->text().trimmed();
    // An empty father's occupation and "Not Required" are both sent as a null value; another text
    // goes as it is shown.
    run.parameters = {
        {QStringLiteral("{?@companycode}"), QStringLiteral("@companycode"), reportValue(loginContext().CompanyCode)},
        {QStringLiteral("{?@Patientcode}"), QStringLiteral("@Patientcode"), reportValue(documentNo())},
        {QStringLiteral("{?@FatherOccupation}"), QStringLiteral("@FatherOccupation"),
         occupation.isEmpty() || occupation == NotRequired ? QVariant() : QVariant(occupation)},
    };
    return run;
}

// ---- finding and showing ----

void FrmRegistration::btnSearch_Click() {
    handle("btnSearch_Click", [this] {
        fraEntry->setVisible(true);
        searchButton_[Area]->setVisible(true);
        // Refilled before a patient is shown, because showParticulars looks the stored title up in
        // this list by its code.
        fillTitles(false);

        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
        // Each kind of registration searches its own patients: IsCompany = 1 for insurance, 0 or
        // NULL for the rest. NULL needs its own test, as it does not equal 0 in SQL. The first
        // three columns are the same in both queries, so the column numbers set below and
        // Returnvalue(1) serve for either.
        if (IsInsuranceRegistration()) {
            search.LoadCriteria(QStringLiteral(
                " Patientcode, Patientname, Lastname, InsCmpname, Father_Spouse, Areaname, Pat.MobileNo "));
            search.SearchQuery(QStringLiteral(
                "SELECT Pat.Patientcode, Pat.Patientname, Pat.Lastname, Ins.InsCmpname, Pat.Age, Pat.Dob, Pat.Gender, "
                "Pat.Maritalstatus, Pat.Father_Spouse, Area.Areaname, Pat.MobileNo FROM Gen_Patient Pat "
                "INNER JOIN Gen_Area Area ON Area.Areacode = Pat.Areacode "
                "INNER JOIN Ins_Company Ins ON Ins.InsCmpcode = Pat.InsCmpCode "
                "WHERE Pat.Activeflag = 1 AND Pat.IsCompany = 1"));
        } else {
            search.LoadCriteria(QStringLiteral(" Patientcode, Patientname, Lastname, Father_Spouse, Areaname, Pat.MobileNo "));
            search.SearchQuery(QStringLiteral(
                "SELECT Pat.Patientcode, Pat.Patientname, Pat.Lastname, Pat.Age, Pat.Dob, Pat.Gender, "
                "Pat.Maritalstatus, Pat.Father_Spouse, Area.Areaname, Pat.MobileNo FROM Gen_Patient Pat "
                "INNER JOIN Gen_Area Area ON Area.Areacode = Pat.Areacode "
                "WHERE Pat.Activeflag = 1 AND (Pat.IsCompany = 0 OR Pat.IsCompany IS NULL)"));
        }
        search.Order(simplesearch::Asc);
        search.InstantSearch(true);
        search.DefaultSearchColNo(2);
        search.DefaultSortColNo(1);
        search.SearchTitle(QStringLiteral("Patient Search Wizard"));
        search.MaxRows(500);
        search.Execute();
        if (!search.Returnstatus())
            return;
        // The number has to be set first, since fnDisplayDetails takes no argument and loads
        // whatever documentNo() names.
        setDocumentNo(leadingWholeNumber(search.Returnvalue(1)));
        fnDisplayDetails();
        // Follows the display, which puts the focus on the father's name. A follow-up goes on to
        // the Register button, other registrations to the name, selected for typing over.
        if (IsFollowUpRegistration()) {
            cmdRegister->setEnabled(true);
            cmdRegister->setFocus();
        } else {
            TxtFirstName->setEnabled(true);
            TxtFirstName->setFocus();
            TxtFirstName->selectAll();
        }
    });
}

// The Register button is enabled even when nobody was found. The document number is then 0, and
// cmdRegister_Click refuses to register without a loaded patient.
void FrmRegistration::loadTypedPatient() {
    setDocumentNo(leadingWholeNumber(TxtPatientID->text()));
    fnDisplayDetails();
    cmdRegister->setEnabled(true);
    cmdRegister->setFocus();
}

void FrmRegistration::fnDisplayDetails() {
    handle("fnDisplayDetails", [this] {
        const std::optional<PatientParticulars> patient = PatientRecords::load(documentNo());
        if (!patient) {
            setDocumentNo(0);  // a code that names nobody loads nobody
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        showDocument(documentNo());
        // Locked so that the code in the box stays that of the loaded patient, which
        // cmdRegister_Click compares with the document number.
        TxtPatientID->setEnabled(false);
        txtFatherName->setEnabled(true);
        txtFatherName->setFocus();
        showParticulars(*patient);
    });
}

// Fills the fields from a stored patient, by name.
void FrmRegistration::showParticulars(const PatientParticulars& p) {
    if (const int title = cboTitle->findData(p.titleCode); title >= 0)
        cboTitle->setCurrentIndex(title);  // the title's defaults; the stored values follow
    ChkFreePatient->setChecked(p.isFree);
    ChkFreePatient_Click();
    // Without a stored date the one already shown stays in place.
    if (p.dob.isValid())
        DTPDOB->setDate(p.dob);
    TxtPatientID->setText(QString::number(documentNo()));
    TxtFirstName->setText(p.firstName);
    txtLastname->setText(p.lastName);
    txtDoorno->setText(p.doorNo);
    txtStreet->setText(p.street);
    showMaster(Area, p.areaCode);
    // Has to follow showMaster, as it reads the row that the look-up has just fetched.
    showArea();
    txtPhoneno->setText(p.phone);
    txtMobileno->setText(p.mobile);
    txtEmail->setText(p.email);
    TxtAge->setText(p.age);
    if (const int sex = CboSex->findText(p.gender, Qt::MatchFixedString); sex >= 0)
        CboSex->setCurrentIndex(sex);
    if (const int marital = CboMarital->findText(p.maritalStatus, Qt::MatchFixedString); marital >= 0)
        CboMarital->setCurrentIndex(marital);
    TxtRegFees->setText(p.hasFee ? p.fee.toString() : QString());
    txtFatherName->setText(p.fatherSpouse);
    // Three cases: a null category selects nothing, an empty one selects the single-space item,
    // and another is found by its text, with nothing selected if the list lacks it.
    if (p.category.isNull())
        cboSpecial->setCurrentIndex(-1);
    else
        cboSpecial->setCurrentIndex(cboSpecial->findText(p.category.isEmpty() ? QStringLiteral(" ") : p.category));
    showMaster(Doctor, p.doctorCode);
    showMaster(Department, p.drDeptCode);
    showMaster(BloodGroup, p.bloodGroupCode);
    showMaster(Occupation, p.occupationCode);
    showMaster(FatherOccupation, p.fatherOccupationCode);
    showMaster(InsCompany, p.insCmpCode);
    // Set at the end, over the unit that the title rule chose: a baby's title gives Days, and a
    // stored type 2 then shows Months. An unknown type leaves the title's unit.
    if (const int unit = cmbAge->findData(p.ageType); unit >= 0)
        cmbAge->setCurrentIndex(unit);
}

// A look-up shows the code's row; a code without one keeps the code and no name.
void FrmRegistration::showMaster(Lookup which, qint32 code) {
    if (!lookups_[which]->showCode(code))
        lookups_[which]->setValue(code, QString());
}

// ---- look-ups ----

qint32 FrmRegistration::codeOf(Lookup which) const { return lookups_[which]->code(); }

int FrmRegistration::lookupOf(const QObject* object) const {
    for (int i = 0; i < LookupCount; ++i)
        if (object == lookupField_[i])
            return i;
    return -1;
}

// The area's city, pin code, telephone code and state, from the row the look-up read.
void FrmRegistration::showArea() {
    // The positions follow the area's SELECT in lookupSpec: 0 code, 1 name, 2 pin code, 3 city, 4
    // telephone code, 5 state. value() gives an empty variant past the end of a row, so a missing
    // row does not fail here.
    const QVariantList& row = lookups_[Area]->row();
    txtPincode->setText(textOf(row.value(2)));
    txtCity->setText(textOf(row.value(3)));
    txtTelephonecode->setText(textOf(row.value(4)));
    txtState->setText(textOf(row.value(5)));
}

// Searches with the typed text, shows the picked row and moves on. fromKey marks a search begun in
// the field. For the area and the occupation keyStarted_ remembers this, and only then does the
// focus go to the next field; the other look-ups move on after each successful pick.
void FrmRegistration::runLookup(Lookup which, bool fromKey) {
    ui::LookupField& lookup = *lookups_[which];
    QLineEdit* field = lookup.nameBox();
    if (fromKey && (which == Area || which == Occupation))
        keyStarted_ = true;
    const std::optional<QString> picked = lookup.spec().search(lookup.spec(), lookup.typedText());
    // No value means that nothing was picked, and what the field held stays.
    if (!picked) {
        if (which == Area || which == BloodGroup || which == Occupation) {
            field->setEnabled(true);
            field->setFocus();
        }
        return;
    }
    // Code 0 is ignored for the blood group, doctor, department and insurance company. For the
    // area and the two occupations it goes on to showCode like another code.
    if (*picked == QLatin1String("0")) {
        if (which == BloodGroup) {
            field->setFocus();
            return;
        }
        if (which == Doctor || which == Department || which == InsCompany)
            return;
    }
    if (!lookup.showCode(leadingWholeNumber(*picked))) {
        Messages::show(QStringLiteral("Invalid code"), loginContext().MsgTitle, Messages::Icon::Information);
        return;
    }
    if (which == Area) {
        showArea();
        field->setFocus();
        if (keyStarted_)
            lookup.moveToNextField();
        return;
    }
    if (which == Occupation) {
        if (keyStarted_)
            lookup.moveToNextField();
        return;
    }
    // Runs before the focus moves, because it decides whether the department is still a tab stop.
    if (which == Doctor)
        fnDrDepartment();
    lookup.moveToNextField();
}

void FrmRegistration::fnDrDepartment() {
    handle("fnDrDepartment", [this] {
        // The department starts as a field the user must visit. If an active link names one for
        // this doctor, it is filled in and skipped; without a link the tab stops stay on and the
        // department shown before is kept.
        setTabStop(TxtDrDept, true);
        setTabStop(searchButton_[Department], true);
        QSqlQuery row = dbConn().read(
            QStringLiteral("SELECT d.DrDeptcode, d.DrDeptname FROM Gen_DrDept d INNER JOIN Gen_Doctor_Dept l "
                           "ON l.DrDeptcode = d.DrDeptcode WHERE l.Doctorcode = ? AND l.Activeflag = 1"),
            {codeOf(Doctor)});
        if (!row.next())
            return;
        lookups_[Department]->setValue(textOf(row.value(0)), textOf(row.value(1)));
        setTabStop(TxtDrDept, false);
        setTabStop(searchButton_[Department], false);
    });
}

// ---- keys and focus ----

// The key filters of the fields that take only some characters; true for a refused key.
bool FrmRegistration::refusedKey(const QWidget* focus, const QKeyEvent& event) const {
    const QString text = event.text();
    const int key = event.key();
    // Keys without text, such as arrows and function keys, pass, and so do the editing and moving
    // keys listed here; the filters below judge typed characters.
    if (text.isEmpty() || key == Qt::Key_Backspace || isEnter(key) || key == Qt::Key_Escape || key == Qt::Key_Tab)
        return false;
    // Every typed apostrophe arrives as a backquote, which the filters then see.
    const QChar c = text == QLatin1String("'") ? QLatin1Char('`') : text.at(0);
    if (focus == TxtAge) {
        // The letters name the unit for TxtAge_Validate and are accepted for MAS and BAB titles
        // alone. With "Baby" the age 10D can be typed; with "Mr." the D is refused.
        const QString prefix = titlePrefix();
        const bool unitLetters = prefix == QLatin1String("MAS") || prefix == QLatin1String("BAB");
        return !(c.isDigit() || c == QLatin1Char('.') || (unitLetters && QStringLiteral("YyMmDd").contains(c)));
    }
    if (focus == txtPhoneno || focus == txtMobileno)
        return !(c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char(' '));
    if (focus == TxtRegFees || focus == TxtPatientID)
        return !(c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    return false;
}

// F2 or Enter searches a look-up, F6 opens its master; true when the key was used.
bool FrmRegistration::lookupKey(int lookup, int key) {
    const QString handler = handlerName(lookupField_[lookup]->objectName(), "KeyDown");
    if (key == Qt::Key_F2 || isEnter(key)) {
        // The temporary byte array lives until the end of this whole statement, so the pointer
        // given to handle is valid throughout the call.
        handle(handler.toLatin1().constData(), [this, lookup, key] {
            runLookup(Lookup(lookup), true);
            if (lookup == BloodGroup && key != Qt::Key_F2)
                focusNextChild();
        });
        return true;
    }
    if (key == Qt::Key_F6) {
        handle(handler.toLatin1().constData(), [this, lookup] { lookups_[lookup]->quickAdd(); });
        return true;
    }
    return false;
}

bool FrmRegistration::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    const int key = event->key();
    // The keypad flag is dropped so that Enter on the number pad counts as a plain key.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    // Comes first, so a character the field does not take reaches neither the look-ups nor the
    // base form.
    if (refusedKey(focus, *event))
        return true;
    // The backquote is inserted by hand and the apostrophe itself is swallowed, also where the
    // focus is on something that cannot be edited.
    if (event->text() == QLatin1String("'")) {
        if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && !edit->isReadOnly())
            edit->insert(QStringLiteral("`"));
        return true;
    }
    if (mods != Qt::NoModifier)
        return DocumentForm::previewKey(event);
    if (focus == cboTitle && key == Qt::Key_F6) {
        handle("cboTitle_KeyDown", [this] { btnTitle_Click(); });
        return true;
    }
    if (const int lookup = lookupOf(focus); lookup >= 0 && lookupKey(lookup, key))
        return true;
    // Enter is used up here, so the focus cannot leave an empty age by that key. The look-ups were
    // tried before, but the age is not one of them.
    if (focus == TxtAge && isEnter(key) && (TxtAge->text().isEmpty() || TxtAge->text() == QLatin1String(" "))) {
        Messages::show(QStringLiteral("Age cannot be Blank ..... "), windowTitle(), Messages::Icon::Information);
        return true;
    }
    // Enter loads the typed code in a follow-up registration. In the others the box shows the
    // forecast number, and the key is swallowed without effect.
    if (focus == TxtPatientID && isEnter(key)) {
        if (IsFollowUpRegistration())
            handle("TxtPatientID_KeyDown", [this] { loadTypedPatient(); });
        return true;
    }
    if (key == Qt::Key_F12) {
        btnPrint_Click();  // also while the Print button is disabled
        return true;
    }
    return DocumentForm::previewKey(event);
}

bool FrmRegistration::lookupFocus(int lookup, bool in) {
    const QString field = lookupField_[lookup]->objectName();
    handle(handlerName(field, in ? "GotFocus" : "LostFocus").toLatin1().constData(), [&] {
        if (in) {
            searchButton_[lookup]->setVisible(true);
            // Being in the field counts as starting from the keyboard, until the focus goes to the
            // search button and fieldFocus clears the mark.
            if (lookup == Area || lookup == Occupation)
                keyStarted_ = true;
            if (lookup == Department) {
                // Once the user has come to the department, for instance with the mouse, it takes
                // part in the Tab order again although fnDrDepartment had taken it out.
                setTabStop(TxtDrDept, true);
                setTabStop(searchButton_[Department], true);
            }
        } else if (lookup == InsCompany) {
            searchButton_[InsCompany]->setVisible(false);
        }
    });
    return true;
}

// The focus events of the other fields; false for a control without one.
bool FrmRegistration::fieldFocus(QObject* watched, bool in) {
    if (in && (watched == searchButton_[Area] || watched == searchButton_[Occupation])) {
        // The search now starts from the button, so runLookup leaves the focus in the area or on
        // the occupation after the pick instead of moving on.
        keyStarted_ = false;
    } else if (watched == TxtFirstName && !in) {
        handle("TxtFirstName_LostFocus", [this] { upperCaseBox(*TxtFirstName); });
    } else if (watched == txtLastname && !in) {
        handle("txtLastname_LostFocus", [this] { upperCaseBox(*txtLastname); });
    } else if (watched == TxtAge && !in) {
        // The order matters: the first call works out the date of birth and empties an age over
        // 120, and the second then finds nothing left to refuse.
        handle("TxtAge_Validate", [this] { TxtAge_Validate(); });
        handle("txtage_LostFocus", [this] { TxtAge_LostFocus(); });
    } else if ((watched == DTPDOB || watched == DTPDOB->findChild<QLineEdit*>()) && !in) {
        handle("DTPDOB_Validate", [this] { DTPDOB_Validate(); });
    } else if (watched == CboMarital && in) {
        // Restores the stop that DTPDOB_Validate may have removed, so that the age can be reached
        // again on the way back.
        handle("CboMarital_GotFocus", [this] { setTabStop(TxtAge, true); });
    } else if (watched == TxtPatientID && in) {
        handle("txtpatientID_GotFocus", [this] {
            if (IsFollowUpRegistration()) {
                TxtPatientID->setEnabled(true);
                TxtPatientID->setReadOnly(false);
            }
        });
    } else if (watched == TxtRegFees && in) {
        // In a follow-up the Register button joins the Tab order when the fee box is reached, so
        // Tab can lead to it. It drops out again once it has the focus.
        handle("TxtRegFees_GotFocus", [this] {
            if (IsFollowUpRegistration())
                setTabStop(cmdRegister, true);
        });
    } else if (watched == cmdRegister && in) {
        handle("cmdRegister_GotFocus", [this] { setTabStop(cmdRegister, false); });
    } else if (watched == ChkFreePatient && in) {
        handle("ChkFreePatient_GotFocus", [this] {
            setTabStop(TxtDrDept, false);
            setTabStop(searchButton_[Department], false);
        });
    } else {
        return false;
    }
    return true;
}

bool FrmRegistration::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return DocumentForm::eventFilter(watched, event);
    // A message box or a pop-up taking the focus for a moment does not leave the field.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return DocumentForm::eventFilter(watched, event);
    const bool in = type == QEvent::FocusIn;
    // The name boxes of the look-ups go one way and the other watched controls, search buttons
    // included, the other. Neither result is used: the event always goes on to the base form, so
    // the controls still get their normal focus handling.
    if (const int lookup = lookupOf(watched); lookup >= 0)
        lookupFocus(lookup, in);
    else
        fieldFocus(watched, in);
    return DocumentForm::eventFilter(watched, event);
}

}  // namespace tervian::registration
