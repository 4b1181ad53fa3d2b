#include "shared/registration/FrmRegistration.h"

#include "platform/ui/TextNumbers.h"

#include "platform/db/Money.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "libraries/simplesearch/SimpleSearch.h"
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
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>

namespace tervian::registration {

using namespace tervian::runtime;
using db::Money;
using ui::Messages;

const QString FrmRegistration::FormName = QStringLiteral("FrmRegistration");

namespace {

constexpr int Twips = 15;  // twips to a pixel
const QString NotRequired = QStringLiteral("Not Required");


qint32 leadingNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\d+"));
    const auto match = number.match(text);
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = match.captured(0).trimmed().toLongLong(&ok);
    return ok && value <= std::numeric_limits<qint32>::max() && value >= std::numeric_limits<qint32>::min()
               ? qint32(value)
               : 0;
}


QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// The option row of Gen_RegConfig: its value and fee, or nothing when it is missing.
struct RegOption {
    bool found = false;
    int value = 0;
    QVariant fee;
};
RegOption regOption(const char* name) {
    RegOption option;
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT Option_Value, RegistrationFees FROM Gen_RegConfig WHERE Option_desc = ?"),
        {QString::fromLatin1(name)});
    if (row.next()) {
        option.found = true;
        option.value = row.value(0).toInt();
        option.fee = row.value(1);
    }
    return option;
}

// What the seven look-ups search and read again.
struct LookupSpec {
    const char* field;
    const char* searchButton;
    const char* addButton;
    const char* table;
    const char* searchColumn;
    const char* codeColumn;
    const char* masterForm;
    const char* fieldTip;
    const char* searchTip;
    const char* addTip;
    int maxLength;  // 0: no limit
    const char* readSql;
};

const LookupSpec Lookups[] = {
    {"txtArea", "cmdArea", "btnArea", "Gen_Area", "Areaname", "Areacode", "frmArea", "Select Area Name",
     "Click Here To Search Area", "Click Here To Add Area", 50,
     "SELECT a.Areacode, a.Areaname, a.Pincode, c.Cityname, c.Telephonecode, s.Statename FROM Gen_Area a "
     "INNER JOIN Gen_City c ON c.Citycode = a.Citycode INNER JOIN Gen_State s ON s.Statecode = c.Statecode "
     "WHERE a.Areacode = ?"},
    {"txtBloodGrp", "cmdBloodGrp", "btnBloodGroup", "Gen_BloodGroup", "BloodGroupDesc", "BloodGroupcode",
     "frmBloodGroup", "Select Blood Group", "Click Here To Search Blood Group", "Click Here To Add Blood Group", 0,
     "SELECT BloodGroupcode, BloodGroupDesc FROM Gen_BloodGroup WHERE BloodGroupcode = ?"},
    {"txtOccup", "cmdOccup", "btnOccupation", "Gen_Occupation", "Occupation", "Occupationcode", "frmOccupation",
     "Select Patient Occupation", "Click Here To Search Occupation", "Click Here To Add Occupation", 0,
     "SELECT Occupationcode, Occupation FROM Gen_Occupation WHERE Occupationcode = ?"},
    {"txtFoccup", "cmdFoccup", "btnFOccupation", "Gen_Occupation", "Occupation", "Occupationcode", "frmOccupation",
     "Select Patient's Father/Spouse Occupation", "Click Here To Search Occupation", "Click Here To Add Occupation",
     50, "SELECT Occupationcode, Occupation FROM Gen_Occupation WHERE Occupationcode = ?"},
    {"TxtDrName", "cmdDoctor", "btnDoctor", "Gen_Doctor", "Doctorname", "Doctorcode", "frmdoctor",
     "Select Doctor Name", "Click Here To Search Doctor", "Click Here To Add Doctor", 50,
     "SELECT Doctorcode, Doctorname FROM Gen_Doctor WHERE Doctorcode = ?"},
    {"TxtDrDept", "cmdDept", "btnDoctorDep", "Gen_DrDept", "DrDeptname", "DrDeptcode", "frmDoctorDept",
     "Select Doctor Department", "Click Here To Search Doctor Department", "Click Here To Add Doctor Department", 50,
     "SELECT DrDeptcode, DrDeptname FROM Gen_DrDept WHERE DrDeptcode = ?"},
    {"txtInsCompany", "cmdInsCompany", "btnInsCompany", "Ins_Company", "InsCmpname", "InsCmpcode", "frmInsCompany",
     "Select Insurance Company", "Click Here to Search the Insurance Company", "Click Here To Add Insurance Company",
     50, "SELECT InsCmpcode, InsCmpname FROM Ins_Company WHERE InsCmpcode = ?"},
};

// The handler names the error log knows these look-up fields' events by.
QString handlerName(const QString& field, const char* event) {
    if (field == QLatin1String("txtFoccup"))
        return QStringLiteral("txtFOccup_") + QLatin1String(event);
    if (field == QLatin1String("TxtDrName") && QLatin1String(event) != QLatin1String("Validate"))
        return QStringLiteral("txtDrName_") + QLatin1String(event);
    return field + QLatin1Char('_') + QLatin1String(event);
}

QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    edit->setFont(font);
    return edit;
}

QLabel* label(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

}  // namespace

FrmRegistration::FrmRegistration(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildControls();
    setFixedSize(13650 / Twips, 8760 / Twips);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    handle("Form_Load", [this] { Form_Load(); });
}

void FrmRegistration::handle(const char* procedure, const std::function<void()>& work, bool tell) {
    Handle(FormName, QString::fromLatin1(procedure), tell ? OnFailure::Tell : OnFailure::LogOnly, work);
}

void FrmRegistration::setTabStop(QWidget* widget, bool on) {
    if (widget)
        widget->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void FrmRegistration::buildControls() {
    fraEntry = new QFrame(this);
    fraEntry->setObjectName(QStringLiteral("fraEntry"));

    // Patient information.
    fraPatient = new QGroupBox(QStringLiteral("Patient Information"), fraEntry);
    fraPatient->setObjectName(QStringLiteral("fraPatient"));
    TxtPatientID = lineEdit(fraPatient, "TxtPatientID", 7);
    TxtPatientID->setReadOnly(true);
    cboTitle = new QComboBox(fraPatient);
    cboTitle->setObjectName(QStringLiteral("cboTitle"));
    TxtFirstName = lineEdit(fraPatient, "TxtFirstName", 50);
    txtLastname = lineEdit(fraPatient, "txtLastname", 30);
    CboSex = new QComboBox(fraPatient);
    CboSex->setObjectName(QStringLiteral("CboSex"));
    CboSex->addItems({QStringLiteral("MALE"), QStringLiteral("FEMALE")});
    txtBloodGrp = lineEdit(fraPatient, "txtBloodGrp", 0);
    DTPDOB = new QDateEdit(QDate::currentDate(), fraPatient);
    DTPDOB->setObjectName(QStringLiteral("DTPDOB"));
    DTPDOB->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DTPDOB->setCalendarPopup(true);
    lblDate = label(fraPatient, QStringLiteral("Date of Birth"));
    lblDate->setObjectName(QStringLiteral("lblDate"));
    TxtAge = lineEdit(fraPatient, "TxtAge", 10);
    cmbAge = new QComboBox(fraPatient);
    cmbAge->setObjectName(QStringLiteral("cmbAge"));
    cmbAge->setEditable(true);
    cmbAge->addItem(QStringLiteral("Days"), 1);
    cmbAge->addItem(QStringLiteral("Months"), 2);
    cmbAge->addItem(QStringLiteral("Years"), 3);
    CboMarital = new QComboBox(fraPatient);
    CboMarital->setObjectName(QStringLiteral("CboMarital"));
    CboMarital->addItems({QStringLiteral("Single"), QStringLiteral("Married")});
    txtOccup = lineEdit(fraPatient, "txtOccup", 0);

    // Contact information.
    Frame1 = new QGroupBox(QStringLiteral("Contact Information"), fraEntry);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtDoorno = lineEdit(Frame1, "txtDoorno", 50);
    txtStreet = lineEdit(Frame1, "txtStreet", 50);
    txtArea = lineEdit(Frame1, "txtArea", 50);
    txtCity = lineEdit(Frame1, "txtCity", 50);
    txtPincode = lineEdit(Frame1, "txtPincode", 6);
    txtState = lineEdit(Frame1, "txtState", 50);
    txtTelephonecode = lineEdit(Frame1, "txtTelephonecode", 30);
    txtPhoneno = lineEdit(Frame1, "txtPhoneno", 10);
    txtMobileno = lineEdit(Frame1, "txtMobileno", 10);
    txtEmail = lineEdit(Frame1, "txtEmail", 30);
    txtPincode->setToolTip(QStringLiteral("Pin Code"));
    txtCity->setToolTip(QStringLiteral("Select City Name"));
    txtState->setToolTip(QStringLiteral("State Name"));
    txtTelephonecode->setToolTip(QStringLiteral("Enter Phone Code Number"));
    for (QLineEdit* filled : {txtCity, txtPincode, txtState, txtTelephonecode})
        filled->setEnabled(false);

    // Other information.
    Frame2 = new QGroupBox(QStringLiteral("Other Information"), fraEntry);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    lblFatherName = label(Frame2, QStringLiteral("Father Name"));
    lblFatherName->setObjectName(QStringLiteral("lblFatherName"));
    txtFatherName = lineEdit(Frame2, "txtFatherName", 50);
    txtFoccup = lineEdit(Frame2, "txtFoccup", 50);
    TxtDrName = lineEdit(Frame2, "TxtDrName", 50);
    TxtDrDept = lineEdit(Frame2, "TxtDrDept", 50);
    ChkFreePatient = new QCheckBox(QStringLiteral("Free Patient"), Frame2);
    ChkFreePatient->setObjectName(QStringLiteral("ChkFreePatient"));
    LblRegFees = label(Frame2, QStringLiteral("Registration Fees"));
    LblRegFees->setObjectName(QStringLiteral("LblRegFees"));
    TxtRegFees = lineEdit(Frame2, "TxtRegFees", 10);
    TxtRegFees->setAlignment(Qt::AlignRight);
    TxtRegFees->setText(QStringLiteral("0.00"));
    cboSpecial = new QComboBox(Frame2);
    cboSpecial->setObjectName(QStringLiteral("cboSpecial"));
    cboSpecial->addItems({QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("Os"), QStringLiteral(" ")});
    cboSpecial->hide();
    QLabel* lblCategory = label(Frame2, QStringLiteral("Patient Category"));
    lblCategory->setObjectName(QStringLiteral("lblCategory"));
    lblCategory->hide();

    fraInsurance = new QGroupBox(QStringLiteral("Select Insurance Company"), fraEntry);
    fraInsurance->setObjectName(QStringLiteral("fraInsurance"));
    txtInsCompany = lineEdit(fraInsurance, "txtInsCompany", 50);

    // The look-up fields with their search and quick-add buttons.
    QLineEdit* fields[LookupCount] = {txtArea, txtBloodGrp, txtOccup, txtFoccup, TxtDrName, TxtDrDept, txtInsCompany};
    QHBoxLayout* rows[LookupCount] = {};
    for (int i = 0; i < LookupCount; ++i) {
        const LookupSpec& spec = Lookups[i];
        QLineEdit* field = fields[i];
        QWidget* owner = field->parentWidget();
        lookupField_[i] = field;
        field->setToolTip(QString::fromLatin1(spec.fieldTip));
        field->setProperty("tag", QString());
        auto* search = new QPushButton(QStringLiteral("..."), owner);
        search->setObjectName(QString::fromLatin1(spec.searchButton));
        search->setToolTip(QString::fromLatin1(spec.searchTip));
        search->setAutoDefault(false);
        search->setFixedWidth(26);
        auto* add = new QPushButton(QStringLiteral("+"), owner);
        add->setObjectName(QString::fromLatin1(spec.addButton));
        add->setToolTip(QString::fromLatin1(spec.addTip));
        add->setAutoDefault(false);
        add->setFixedWidth(26);
        add->setEnabled(ui::FormRegistry::has(QString::fromLatin1(spec.masterForm)));
        searchButton_[i] = search;
        addButton_[i] = add;
        const QString fieldName = field->objectName();
        connect(search, &QPushButton::clicked, this, [this, i, search] {
            handle((search->objectName() + QStringLiteral("_Click")).toLatin1().constData(),
                   [this, i] { runLookup(Lookup(i), false); });
        });
        connect(add, &QPushButton::clicked, this, [this, i, add] {
            handle((add->objectName() + QStringLiteral("_Click")).toLatin1().constData(),
                   [this, i] { quickAdd(Lookup(i)); });
        });
        field->installEventFilter(this);
        search->installEventFilter(this);
        rows[i] = new QHBoxLayout;
        rows[i]->setSpacing(2);
        rows[i]->addWidget(field, 1);
        rows[i]->addWidget(search);
        rows[i]->addWidget(add);
    }

    auto* patient = new QGridLayout(fraPatient);
    patient->addWidget(label(fraPatient, QStringLiteral("Patient ID")), 0, 0);
    patient->addWidget(TxtPatientID, 0, 1);
    patient->addWidget(label(fraPatient, QStringLiteral("Patient Name")), 1, 0);
    auto* name = new QHBoxLayout;
    name->addWidget(cboTitle);
    name->addWidget(TxtFirstName, 1);
    patient->addLayout(name, 1, 1, 1, 3);
    patient->addWidget(label(fraPatient, QStringLiteral("Last Name")), 2, 0);
    patient->addWidget(txtLastname, 2, 1, 1, 3);
    patient->addWidget(label(fraPatient, QStringLiteral("Sex")), 3, 0);
    patient->addWidget(CboSex, 3, 1);
    patient->addWidget(label(fraPatient, QStringLiteral("Blood Group")), 3, 2);
    patient->addLayout(rows[BloodGroup], 3, 3);
    patient->addWidget(lblDate, 4, 0);
    patient->addWidget(DTPDOB, 4, 1);
    patient->addWidget(label(fraPatient, QStringLiteral("Age")), 4, 2);
    auto* age = new QHBoxLayout;
    age->addWidget(TxtAge);
    age->addWidget(cmbAge);
    patient->addLayout(age, 4, 3);
    patient->addWidget(label(fraPatient, QStringLiteral("Marital Status")), 5, 0);
    patient->addWidget(CboMarital, 5, 1);
    patient->addWidget(label(fraPatient, QStringLiteral("Occupation")), 5, 2);
    patient->addLayout(rows[Occupation], 5, 3);

    auto* contact = new QGridLayout(Frame1);
    contact->addWidget(label(Frame1, QStringLiteral("Door No")), 0, 0);
    contact->addWidget(txtDoorno, 0, 1);
    contact->addWidget(label(Frame1, QStringLiteral("Street Info")), 0, 2);
    contact->addWidget(txtStreet, 0, 3);
    contact->addWidget(label(Frame1, QStringLiteral("Area Name")), 1, 0);
    contact->addLayout(rows[Area], 1, 1);
    contact->addWidget(label(Frame1, QStringLiteral("City Name")), 1, 2);
    contact->addWidget(txtCity, 1, 3);
    contact->addWidget(label(Frame1, QStringLiteral("Pincode")), 2, 0);
    contact->addWidget(txtPincode, 2, 1);
    contact->addWidget(label(Frame1, QStringLiteral("State")), 2, 2);
    contact->addWidget(txtState, 2, 3);
    contact->addWidget(label(Frame1, QStringLiteral("Phone No")), 3, 0);
    auto* phone = new QHBoxLayout;
    phone->addWidget(txtTelephonecode);
    phone->addWidget(txtPhoneno, 1);
    contact->addLayout(phone, 3, 1);
    contact->addWidget(label(Frame1, QStringLiteral("Mobile No")), 3, 2);
    contact->addWidget(txtMobileno, 3, 3);
    contact->addWidget(label(Frame1, QStringLiteral("Email")), 4, 0);
    contact->addWidget(txtEmail, 4, 1, 1, 3);

    auto* other = new QGridLayout(Frame2);
    other->addWidget(lblFatherName, 0, 0);
    other->addWidget(txtFatherName, 0, 1);
    other->addWidget(label(Frame2, QStringLiteral("Occupation")), 1, 0);
    other->addLayout(rows[FatherOccupation], 1, 1);
    other->addWidget(label(Frame2, QStringLiteral("Consultant Dr")), 2, 0);
    other->addLayout(rows[Doctor], 2, 1);
    other->addWidget(label(Frame2, QStringLiteral("Dr Department")), 3, 0);
    other->addLayout(rows[Department], 3, 1);
    other->addWidget(ChkFreePatient, 4, 1);
    other->addWidget(LblRegFees, 5, 0);
    other->addWidget(TxtRegFees, 5, 1);
    other->addWidget(lblCategory, 6, 0);
    other->addWidget(cboSpecial, 6, 1);

    auto* insurance = new QVBoxLayout(fraInsurance);
    insurance->addLayout(rows[InsCompany]);

    cmdRegister = new QPushButton(QStringLiteral("&Register"), fraEntry);
    cmdRegister->setObjectName(QStringLiteral("cmdRegister"));
    cmdRegister->setAutoDefault(false);
    cmdRegister->setMinimumHeight(40);
    cmdRegister->hide();

    auto* entry = new QGridLayout(fraEntry);
    entry->addWidget(fraPatient, 0, 0);
    auto* right = new QVBoxLayout;
    right->addWidget(Frame2);
    right->addWidget(cmdRegister);
    right->addWidget(fraInsurance);
    right->addStretch(1);
    entry->addLayout(right, 0, 1, 2, 1);
    entry->addWidget(Frame1, 1, 0);

    fraButton = new QFrame(this);
    fraButton->setObjectName(QStringLiteral("fraButton"));
    auto* buttons = new QHBoxLayout(fraButton);
    const auto button = [this, buttons](const char* objectName, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), fraButton);
        b->setObjectName(QString::fromLatin1(objectName));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnNew = button("btnNew", "&New");
    btnDelete = button("btnDelete", "&Delete");
    btnSave = button("btnSave", "&Save");
    btnSearch = button("btnSearch", "Sea&rch");
    btnPreview = button("btnPreview", "Pre&view");
    btnPrint = button("btnPrint", "&Print");
    btnExit = button("btnExit", "&Close");
    btnDelete->setEnabled(false);
    btnPreview->setEnabled(false);
    btnPrint->setEnabled(false);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (const char* panel : {"F1 - Help", "F3 - New", "F4 - Close", "F7 - Search", "F10 - Save", "F11 - Preview",
                              "F12 - Print"})
        StatusBar1->addWidget(new QLabel(QString::fromLatin1(panel), StatusBar1), 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(fraEntry, 1);
    layout->addWidget(fraButton);
    layout->addWidget(StatusBar1);

    bindKey(Qt::Key_F3, btnNew);
    bindKey(Qt::Key_F7, btnSearch);
    bindKey(Qt::Key_F10, btnSave);
    bindKey(Qt::Key_F11, btnPreview);

    connect(btnNew, &QPushButton::clicked, this, &FrmRegistration::btnNew_Click);
    connect(btnSave, &QPushButton::clicked, this, &FrmRegistration::btnSave_Click);
    connect(btnSearch, &QPushButton::clicked, this, &FrmRegistration::btnSearch_Click);
    connect(btnDelete, &QPushButton::clicked, this, &FrmRegistration::btnDelete_Click);
    connect(btnPreview, &QPushButton::clicked, this, &FrmRegistration::btnPreview_Click);
    connect(btnPrint, &QPushButton::clicked, this, &FrmRegistration::btnPrint_Click);
    connect(cmdRegister, &QPushButton::clicked, this, &FrmRegistration::cmdRegister_Click);
    connect(btnExit, &QPushButton::clicked, this, [this] { handle("btnExit_Click", [this] { close(); }); });
    connect(ChkFreePatient, &QCheckBox::clicked, this, &FrmRegistration::ChkFreePatient_Click);
    connect(cboTitle, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { handle("cboTitle_Click", [this] { cboTitle_Click(); }); });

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
    fillTitles(true);
}

void FrmRegistration::Form_Load() {
    cmbAge->setCurrentIndex(0);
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
        setFixedSize(13650 / Twips, 4940 / Twips);
    }
    formMode_ = QStringLiteral("A");
    Record_Action(FormName, RightAccess);
    applyModeDefaults();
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
    ui::Form::showEvent(event);
    handle("Form_Activate", [this] { Form_Activate(); });
}

void FrmRegistration::Form_Activate() {
    if (!IsFollowUpRegistration() || !loginContext().BarcodeEnabled)
        return;
    TxtPatientID->setEnabled(true);
    TxtPatientID->setReadOnly(false);
    btnSearch->setFocus();
}

void FrmRegistration::fillTitles(bool defaultFirst) {
    const QSignalBlocker quiet(cboTitle);
    Fill_Combo(defaultFirst ? QStringLiteral("SELECT Titlecode, Titledesc FROM Gen_Title ORDER BY IsDefault DESC, Titlecode")
                            : QStringLiteral("SELECT Titlecode, Titledesc FROM Gen_Title ORDER BY Titlecode"),
               *cboTitle);
    CboSex->setCurrentIndex(0);
    CboMarital->setCurrentIndex(0);
    if (cboTitle->count() > 0) {
        cboTitle->setCurrentIndex(0);
        handle("cboTitle_Click", [this] { cboTitle_Click(); });
    }
}

void FrmRegistration::optionDefaults() {
    const auto byDefault = [](QLineEdit* field, QPushButton* button, const char* option, const QString& sql) {
        const RegOption row = regOption(option);
        if (!row.found)
            return;
        if (row.value == 0) {
            field->setText(NotRequired);
            field->setProperty("tag", QStringLiteral("0"));
            setTabStop(field, false);
            setTabStop(button, false);
            return;
        }
        QSqlQuery found = dbConn().exec(sql + dbConn().dialect().limit(1));
        if (found.next()) {
            field->setText(textOf(found.value(1)));
            field->setProperty("tag", textOf(found.value(0)));
            setTabStop(field, false);
            setTabStop(button, false);
        }
    };
    byDefault(txtBloodGrp, searchButton_[BloodGroup], "BloodGroup",
              QStringLiteral("SELECT BloodGroupcode, BloodGroupDesc FROM Gen_BloodGroup WHERE IsDefault = 1 "
                             "ORDER BY BloodGroupcode"));

    QSqlQuery area = dbConn().exec(
        QStringLiteral("SELECT a.Areacode, a.Areaname, a.Pincode, c.Cityname, c.Telephonecode, s.Statename "
                       "FROM Gen_Area a INNER JOIN Gen_City c ON c.Citycode = a.Citycode "
                       "INNER JOIN Gen_State s ON s.Statecode = c.Statecode WHERE a.IsDefault = 1 ORDER BY a.Areacode")
        + dbConn().dialect().limit(1));
    if (area.next()) {
        setLookup(txtArea, area.value(0), textOf(area.value(1)));
        txtPincode->setText(textOf(area.value(2)));
        txtCity->setText(textOf(area.value(3)));
        txtTelephonecode->setText(textOf(area.value(4)));
        txtState->setText(textOf(area.value(5)));
        setTabStop(txtArea, false);
        setTabStop(addButton_[Area], false);
    }

    const QString occupation = QStringLiteral(
        "SELECT Occupationcode, Occupation FROM Gen_Occupation WHERE IsDefault = 1 ORDER BY Occupationcode");
    byDefault(txtOccup, searchButton_[Occupation], "Occupation", occupation);
    byDefault(txtFoccup, searchButton_[FatherOccupation], "Occupation_Father", occupation);
}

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
        QSqlQuery row = dbConn().exec(
            QStringLiteral("SELECT Doctorcode, Doctorname FROM Gen_Doctor WHERE IsDefault = 1 ORDER BY Doctorcode")
            + dbConn().dialect().limit(1));
        if (!row.next()) {
            setTabStop(TxtDrName, true);
            return;
        }
        setLookup(TxtDrName, row.value(0), textOf(row.value(1)));
        fnDrDepartment();
        setTabStop(TxtDrName, false);
    });
}

void FrmRegistration::fnShortRegistration() {
    handle("fnShortRegistration", [this] {
        Frame1->setEnabled(false);
        Frame1->setVisible(false);
        searchButton_[Area]->setEnabled(false);
        fnShortRegisSetup();
    });
}

void FrmRegistration::fnShortRegisSetup() {
    handle("fnShortRegisSetup", [this] {
        for (QLineEdit* field : {txtBloodGrp, txtOccup, txtFoccup, txtArea})
            setLookup(field, 0, NotRequired);
    });
}

void FrmRegistration::fnCleartext() {
    handle("fnCleartext", [this] {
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
        ChkFreePatient_Click();
        setTabStop(TxtAge, true);
        cboSpecial->setCurrentIndex(0);
    });
}

void FrmRegistration::btnNew_Click() {
    handle("btnNew_Click", [this] {
        btnPreview->setEnabled(false);
        btnPrint->setEnabled(false);
        formMode_ = QStringLiteral("A");
        btnSave->setText(QStringLiteral("&Save"));
        btnDelete->setEnabled(false);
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
        if (IsFollowUpRegistration())
            btnSearch->setFocus();
        else
            cboTitle->setFocus();
    });
}

// ---- the title rule, age and date of birth ----

QString FrmRegistration::titlePrefix() const { return cboTitle->currentText().trimmed().left(3).toUpper(); }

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
    CboSex->setCurrentIndex(CboSex->findText(sex, Qt::MatchFixedString));
    CboMarital->setCurrentIndex(CboMarital->findText(marital, Qt::MatchFixedString));
    cmbAge->setCurrentIndex(prefix == QLatin1String("BAB") ? 0 : 2);
}

void FrmRegistration::DTPDOB_Validate() {
    // Completed years: the age goes up on the birthday itself, not a day before or after.
    const QDate today = QDate::currentDate();
    const QDate born = DTPDOB->date();
    int years = today.year() - born.year();
    if (today.month() < born.month() || (today.month() == born.month() && today.day() < born.day()))
        --years;
    if (years > 0) {
        TxtAge->setText(QString::number(years));
        setTabStop(TxtAge, false);
    } else {
        TxtAge->clear();
        setTabStop(TxtAge, true);
    }
}

void FrmRegistration::TxtAge_Validate() {
    const double age = ui::leadingNumber(TxtAge->text());
    if (TxtAge->text().trimmed().size() <= 3) {
        const QDate today = QDate::currentDate();
        const QDate shown = DTPDOB->date();
        int year = today.year() - int(std::nearbyint(age));  // halves go to the even number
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
    if (age > 120) {
        TxtAge->clear();
        Messages::show(QStringLiteral("Not a valid age"), loginContext().MsgTitle, Messages::Icon::Critical);
        TxtAge->setFocus();
    }
}

void FrmRegistration::TxtAge_LostFocus() {
    if (ui::leadingNumber(TxtAge->text()) > 120) {
        TxtAge->clear();
        Messages::show(QStringLiteral("Invalid Age"), windowTitle(), Messages::Icon::Critical);
        TxtAge->setFocus();
    }
}

// ---- validation ----

bool FrmRegistration::refuse(QWidget* field, const QString& text, int icon, bool titled, bool enable) {
    Messages::show(text, titled ? loginContext().MsgTitle : QString(), Messages::Icon(icon));
    if (enable)
        field->setEnabled(true);
    field->setFocus();
    return true;
}

bool FrmRegistration::fnValidation() {
    try {
        const int info = int(Messages::Icon::Information);
        const int none = int(Messages::Icon::None);
        if (IsInsuranceRegistration() && txtInsCompany->text().trimmed().isEmpty())
            return refuse(txtInsCompany, QStringLiteral("Select The Insurance Company"), int(Messages::Icon::Critical),
                          true, false);
        if (formMode_ == QLatin1String("C")) {
            if (!Record_Exists(QStringLiteral("SELECT Patientcode FROM Gen_Patient WHERE Patientcode = ?"),
                               {leadingNumber(TxtPatientID->text())}))
                return refuse(TxtPatientID, QStringLiteral("Invalid patient code"), info, true);
        } else if (formMode_ == QLatin1String("A")) {
            const QString phoneChars = QStringLiteral(" ,-/");
            if (cboTitle->currentText().trimmed().isEmpty())
                return refuse(cboTitle, QStringLiteral("Title should not be blank"), info, true);
            if (TxtFirstName->text().trimmed().isEmpty())
                return refuse(TxtFirstName, QStringLiteral("Patient name should not be blank"), info, true);
            if (Check_SpecialChars(TxtFirstName->text(), QStringLiteral("-,.")))
                return refuse(TxtFirstName, QStringLiteral("Patient name should not contain invalid characters"), info,
                              true);
            if (CboSex->currentIndex() < 0)
                return refuse(CboSex, QStringLiteral("Select patient sex"), none, false);
            if (txtBloodGrp->text().trimmed().isEmpty())
                return refuse(txtBloodGrp, QStringLiteral("Select blood group"), none, false);
            if (TxtAge->text().trimmed().isEmpty())
                return refuse(TxtAge, QStringLiteral("Age should not be blank"), none, false);
            if (CboMarital->currentText().isEmpty())
                return refuse(CboMarital, QStringLiteral("Select patient marital status"), none, false);
            if (txtOccup->text().trimmed().isEmpty())
                return refuse(txtOccup, QStringLiteral("Select patient occupation"), none, false);
            if (!txtPhoneno->text().trimmed().isEmpty() && Check_Digits(txtPhoneno->text(), phoneChars))
                return refuse(txtPhoneno, QStringLiteral("Invalid phone no"), info, true);
            if (!txtMobileno->text().trimmed().isEmpty() && Check_Digits(txtMobileno->text(), phoneChars))
                return refuse(txtMobileno, QStringLiteral("Invalid mobile no"), info, true);
            if (!txtEmail->text().trimmed().isEmpty() && Check_SpecialChars(txtEmail->text(), QStringLiteral(".@_,")))
                return refuse(txtEmail, QStringLiteral("Email should not contain invalid characters"), info, true);
            if (TxtDrName->text().trimmed().isEmpty())
                return refuse(TxtDrName, QStringLiteral("Select doctor"), none, false);
            if (TxtDrDept->text().trimmed().isEmpty())
                return refuse(TxtDrDept, QStringLiteral("Select doctor department"), none, false);
        }
        const struct {
            QLineEdit* field;
            const char* sql;
            const char* message;
        } codes[] = {
            {txtBloodGrp, "SELECT BloodGroupcode FROM Gen_BloodGroup WHERE BloodGroupcode = ?", "Invalid Blood group "},
            {txtOccup, "SELECT Occupationcode FROM Gen_Occupation WHERE Occupationcode = ?",
             "Invalid patient Occupation "},
            {TxtDrName, "SELECT Doctorcode FROM Gen_Doctor WHERE Doctorcode = ?", "Invalid Doctor name "},
            {TxtDrDept, "SELECT DrDeptcode FROM Gen_DrDept WHERE DrDeptcode = ?", "Invalid doctor department "},
        };
        for (const auto& check : codes)
            if (!Record_Exists(QString::fromLatin1(check.sql), {codeOf(check.field)}))
                return refuse(check.field, QString::fromLatin1(check.message), info, true);
        return false;
    } catch (...) {
        Log_Error(FormName, QStringLiteral("fnValidation"), ErrorInfo::current());
        return true;
    }
}

// ---- saving and the visit ----

PatientParticulars FrmRegistration::particulars() const {
    PatientParticulars p;
    p.titleCode = cboTitle->currentIndex() >= 0 ? cboTitle->currentData().toInt() : 0;
    p.firstName = TxtFirstName->text();
    p.lastName = txtLastname->text();
    p.age = TxtAge->text();
    p.ageType = qint16(cmbAge->currentIndex() >= 0 ? cmbAge->currentData().toInt() : 0);
    p.dob = DTPDOB->date();
    p.gender = CboSex->currentText();
    p.maritalStatus = CboMarital->currentText();
    p.occupationCode = codeOf(txtOccup);
    p.fatherSpouse = txtFatherName->text();
    p.fatherOccupationCode = codeOf(txtFoccup);
    p.doorNo = txtDoorno->text();
    p.street = txtStreet->text();
    p.areaCode = codeOf(txtArea);
    p.phone = txtPhoneno->text();
    p.mobile = txtMobileno->text();
    p.email = txtEmail->text();
    p.doctorCode = codeOf(TxtDrName);
    p.drDeptCode = codeOf(TxtDrDept);
    p.bloodGroupCode = codeOf(txtBloodGrp);
    p.isFree = ChkFreePatient->isChecked();
    p.fee = Money::fromString(ui::leadingNumberText(TxtRegFees->text()));
    p.insCmpCode = codeOf(txtInsCompany);
    p.category = cboSpecial->currentText();
    return p;
}

void FrmRegistration::btnSave_Click() {
    handle("btnSave_Click", [this] {
        searchButton_[Area]->hide();
        if (refuseControlCharacters() || fnValidation())
            return;
        if (TxtFirstName->text().trimmed().isEmpty()) {
            Messages::show(QStringLiteral("Patient First Name Is Empty"), windowTitle(), Messages::Icon::Information);
            TxtFirstName->setFocus();
            return;
        }
        for (QLineEdit* field : {TxtFirstName, txtDoorno, txtStreet, txtPhoneno, txtMobileno, txtEmail})
            field->setText(field->text().trimmed());
        if (formMode_ == QLatin1String("A"))
            saveNewPatient();
        else if (formMode_ == QLatin1String("C"))
            saveChange();
        else
            btnNew_Click();
    }, true);
}

void FrmRegistration::saveNewPatient() {
    if (!Get_UserRights(FormName, RightSave)) {
        Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
        btnNew_Click();
        return;
    }
    // Asked before the save: no counter waits on a question while the tables are locked.
    const bool withVisit = Messages::show(QStringLiteral("Want to Register"), {}, Messages::Icon::None,
                                          Messages::Buttons::YesNo) == Messages::Answer::Yes;
    const bool insurance = IsInsuranceRegistration();
    const PatientParticulars patient = particulars();
    std::optional<VisitDetails> visit;
    if (withVisit)
        visit = VisitDetails::of(patient, insurance, IsFollowUpRegistration());
    // One transaction: a failure leaves neither the patient nor its visit, and reaches
    // the handler, which tells the user; the typed particulars stay for another try.
    const SaveOutcome saved = PatientRecords::saveNewPatient(patient, insurance, visit);
    currentPatientCode_ = saved.patientCode;
    TxtPatientID->setText(QString::number(saved.patientCode));
    if (saved.visit == VisitOutcome::AlreadyRegistered) {
        Messages::show(QStringLiteral("Patient already registered / admitted "), {}, Messages::Icon::Information);
    } else if (saved.visit == VisitOutcome::Registered) {
        Messages::show(QStringLiteral(" Patient registered, Day count = ") + QString::number(saved.dayCount), {},
                       Messages::Icon::Information);
        handle("fnRegisterPatient", [] { Show_DayCounts(); });
    }
    Messages::show(QStringLiteral("Information Saved Successfully "), loginContext().MsgTitle,
                   Messages::Icon::Information);
    if (Messages::show(QStringLiteral("Do You Want Print"), windowTitle(), Messages::Icon::Question,
                       Messages::Buttons::YesNo)
        == Messages::Answer::Yes)
        btnPrint_Click();
    Record_Action(FormName, RightSave, 0);
    btnNew_Click();
}

void FrmRegistration::saveChange() {
    if (!Get_UserRights(FormName, RightUpdate)) {
        Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
        btnNew_Click();
        return;
    }
    if (Messages::show(QStringLiteral("Update   (Y/N)"), loginContext().MsgTitle, Messages::Icon::None,
                       Messages::Buttons::YesNo)
        != Messages::Answer::Yes)
        return;
    if (!PatientRecords::updatePatient(currentPatientCode_, particulars())) {
        // Removed at another counter since it was shown: nothing was written.
        Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
        return;
    }
    TxtPatientID->setText(QString::number(currentPatientCode_));
    if (!IsFollowUpRegistration())
        Messages::show(QStringLiteral("Information Updated Successfully "), loginContext().MsgTitle,
                       Messages::Icon::Information);
    Record_Action(FormName, RightUpdate, 0);
    btnNew_Click();
}

void FrmRegistration::fnRegisterPatient() {
    if (PatientRecords::hasVisitOrAdmission(currentPatientCode_)) {
        Messages::show(QStringLiteral("Patient already registered / admitted "), {}, Messages::Icon::Information);
        return;
    }
    if (Messages::show(QStringLiteral("Want to Register"), {}, Messages::Icon::None, Messages::Buttons::YesNo)
        != Messages::Answer::Yes)
        return;
    const SaveOutcome saved = PatientRecords::registerVisit(
        currentPatientCode_, VisitDetails::of(particulars(), IsInsuranceRegistration(), IsFollowUpRegistration()));
    if (saved.visit == VisitOutcome::AlreadyRegistered) {
        // Another counter registered the patient between the test and the save.
        Messages::show(QStringLiteral("Patient already registered / admitted "), {}, Messages::Icon::Information);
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
        if (leadingNumber(TxtPatientID->text()) > 0) {
            if (IsFollowUpRegistration())
                formMode_ = QStringLiteral("C");
            // A failed registration is told and logged; the patient stays on the form.
            if (!Handle(FormName, QStringLiteral("fnRegisterPatient"), OnFailure::Tell, [this] { fnRegisterPatient(); }))
                return;
        } else {
            Messages::show(QStringLiteral("Please select patient to register"), {}, Messages::Icon::Information);
        }
        if (IsFollowUpRegistration()) {
            TxtPatientID->setEnabled(true);
            TxtPatientID->setReadOnly(false);
            btnSearch->setFocus();
        }
        btnNew_Click();
    }, true);
}

void FrmRegistration::ChkFreePatient_Click() {
    handle("ChkFreePatient_Click", [this] {
        const bool free = ChkFreePatient->isChecked();
        LblRegFees->setVisible(!free);
        TxtRegFees->setVisible(!free);
    });
}

// ---- finding and showing ----

void FrmRegistration::btnSearch_Click() {
    handle("btnSearch_Click", [this] {
        fraEntry->setVisible(true);
        searchButton_[Area]->setVisible(true);
        fillTitles(false);

        simplesearch::clsSimpleSearch search;
        search.ConnectionString(dbConn());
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
        currentPatientCode_ = leadingNumber(search.Returnvalue(1));
        fnDisplayDetails();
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

void FrmRegistration::loadTypedPatient() {
    currentPatientCode_ = leadingNumber(TxtPatientID->text());
    fnDisplayDetails();
    cmdRegister->setEnabled(true);
    cmdRegister->setFocus();
}

void FrmRegistration::fnDisplayDetails() {
    handle("fnDisplayDetails", [this] {
        QSqlQuery row = dbConn().exec(
            QStringLiteral(
                "SELECT Pat.Patientcode, Pat.Patientname, Pat.Titlecode, Title.Titledesc, Pat.Lastname, Pat.Age, "
                "Pat.Gender, Pat.MaritalStatus, Pat.DOB, Pat.Occupationcode, Pat.Father_Spouse, Pat.Doorno, "
                "Pat.Street, Pat.Areacode, Area.Areaname, City.Cityname, City.Telephonecode, State.Statename, "
                "Pat.BloodGroupCode, Area.Pincode, Pat.Phoneno, Pat.Mobileno, Pat.Email, Pat.Doctorcode, "
                "Pat.DrDeptcode, Pat.IsFree, Pat.RegnFees, Pat.Father_SpouseOccupation, Pat.InsCmpCode, "
                "Pat.Pat_Category, Pat.AgeType FROM Gen_Patient Pat "
                "INNER JOIN Gen_Area Area ON Area.Areacode = Pat.Areacode "
                "INNER JOIN Gen_City City ON City.Citycode = Area.Citycode "
                "INNER JOIN Gen_State State ON State.Statecode = City.Statecode "
                "INNER JOIN Gen_Title Title ON Pat.Titlecode = Title.Titlecode WHERE Pat.Patientcode = ?"),
            {currentPatientCode_});
        if (!row.next()) {
            Messages::show(QStringLiteral("Record not found"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        formMode_ = QStringLiteral("C");
        btnDelete->setEnabled(true);
        TxtPatientID->setEnabled(false);
        txtFatherName->setEnabled(true);
        txtFatherName->setFocus();
        btnPreview->setEnabled(true);
        btnSave->setText(QStringLiteral("&Update"));
        btnPrint->setEnabled(true);

        const int title = cboTitle->findData(row.value(2).toInt());
        if (title >= 0)
            cboTitle->setCurrentIndex(title);  // the title's defaults; the stored values follow
        ChkFreePatient->setChecked(row.value(25).toInt() == 1);
        ChkFreePatient_Click();
        if (row.value(8).toDate().isValid())
            DTPDOB->setDate(row.value(8).toDate());
        TxtPatientID->setText(textOf(row.value(0)));
        TxtFirstName->setText(textOf(row.value(1)));
        txtLastname->setText(textOf(row.value(4)));
        txtDoorno->setText(textOf(row.value(11)));
        txtStreet->setText(textOf(row.value(12)));
        setLookup(txtArea, row.value(13), textOf(row.value(14)));
        txtCity->setText(textOf(row.value(15)));
        txtTelephonecode->setText(textOf(row.value(16)));
        txtPincode->setText(textOf(row.value(19)));
        txtState->setText(textOf(row.value(17)));
        txtPhoneno->setText(textOf(row.value(20)));
        txtMobileno->setText(textOf(row.value(21)));
        txtEmail->setText(textOf(row.value(22)));
        TxtAge->setText(textOf(row.value(5)));
        if (const int sex = CboSex->findText(textOf(row.value(6)), Qt::MatchFixedString); sex >= 0)
            CboSex->setCurrentIndex(sex);
        if (const int marital = CboMarital->findText(textOf(row.value(7)), Qt::MatchFixedString); marital >= 0)
            CboMarital->setCurrentIndex(marital);
        TxtRegFees->setText(row.value(26).isNull() ? QString() : Money::fromVariant(row.value(26)).toString());
        txtFatherName->setText(textOf(row.value(10)));
        const QVariant category = row.value(29);
        if (category.isNull())
            cboSpecial->setCurrentIndex(-1);
        else
            cboSpecial->setCurrentIndex(cboSpecial->findText(category.toString().isEmpty() ? QStringLiteral(" ")
                                                                                            : category.toString()));
        const auto master = [](QLineEdit* field, const QVariant& code, const char* sql) {
            field->setProperty("tag", textOf(code));
            Fill_TextBox(QString::fromLatin1(sql), *field, {leadingNumber(textOf(code))});
        };
        master(TxtDrName, row.value(23), "SELECT Doctorcode, Doctorname FROM Gen_Doctor WHERE Doctorcode = ?");
        master(TxtDrDept, row.value(24), "SELECT DrDeptcode, DrDeptname FROM Gen_DrDept WHERE DrDeptcode = ?");
        master(txtBloodGrp, row.value(18),
               "SELECT BloodGroupcode, BloodGroupDesc FROM Gen_BloodGroup WHERE BloodGroupcode = ?");
        master(txtOccup, row.value(9), "SELECT Occupationcode, Occupation FROM Gen_Occupation WHERE Occupationcode = ?");
        master(txtFoccup, row.value(27),
               "SELECT Occupationcode, Occupation FROM Gen_Occupation WHERE Occupationcode = ?");
        master(txtInsCompany, row.value(28), "SELECT InsCmpcode, InsCmpname FROM Ins_Company WHERE InsCmpcode = ?");
        if (const int unit = cmbAge->findData(row.value(30).toInt()); unit >= 0 && !row.value(30).isNull())
            cmbAge->setCurrentIndex(unit);
    });
}

// ---- deleting ----

void FrmRegistration::btnDelete_Click() {
    handle("btnDelete_Click", [this] {
        if (!Get_UserRights(FormName, RightDelete)) {
            Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
            return;
        }
        if (fnValidation())
            return;
        if (Messages::show(QStringLiteral("Are You Sure To Delete This Registration"), loginContext().MsgTitle,
                           Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No)
            == Messages::Answer::Yes) {
            if (PatientRecords::deletePatient(currentPatientCode_) == DeleteOutcome::Refused) {
                Messages::show(QStringLiteral("Cannot Remove This Informations . Because It Contains One or More Of "
                                              "Your Enteries"),
                               loginContext().MsgTitle, Messages::Icon::Critical);
                return;
            }
            Messages::show(QStringLiteral("Information Deleted Successfully"), loginContext().MsgTitle,
                           Messages::Icon::Information);
            Record_Action(FormName, RightDelete, 0);
        } else {
            Messages::show(QStringLiteral("Deletion Ignored"), windowTitle(), Messages::Icon::Critical);
        }
        btnNew_Click();
    }, true);
}

// ---- the registration print ----

void FrmRegistration::btnPreview_Click() {
    handle("btnPreview_Click", [this] { printOrPreview(false); }, true);
}

void FrmRegistration::btnPrint_Click() {
    handle("btnPrint_Click", [this] { printOrPreview(true); }, true);
}

void FrmRegistration::printOrPreview(bool toPrinter) {
    if (!Get_UserRights(FormName, toPrinter ? RightPrint : RightPreview)) {
        Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
        return;
    }
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT PrintType, PrintDesignCode, PrintFormatFileName "
                                                 "FROM PRINTSETTINGS WHERE PrintFormCode = ?"),
                                  {RegistrationPrintCode});
    if (row.next()) {
        const int type = row.value(0).toInt();
        if (type == 2)
            Report_Print(toPrinter, false, QString());
        else if (type == 3)
            Report_Print(toPrinter, true, textOf(row.value(2)).trimmed());
    }
    Record_Action(FormName, toPrinter ? RightPrint : RightPreview, 0);
}

void FrmRegistration::Report_Print(bool toPrinter, bool fromFile, const QString& fileName) {
    ReportRun run;
    run.formName = FormName;
    run.procedureName = QStringLiteral("Report_Print");
    run.formCaption = windowTitle();
    run.parent = this;
    run.reportFromFile = fromFile;
    run.reportFileName = fileName;
    run.builtin = [] { return crpOPPatientDetail(); };
    registerPatientDetailQuery();  // a template file names the same query
    run.procedure = QStringLiteral("SP_RptOP_PatientDetail");
    const QString occupation = txtFoccup->text().trimmed();
    run.parameters = {
        {QStringLiteral("{?@companycode}"), QStringLiteral("@companycode"), reportValue(loginContext().CompanyCode)},
        {QStringLiteral("{?@Patientcode}"), QStringLiteral("@Patientcode"), reportValue(currentPatientCode_)},
        {QStringLiteral("{?@FatherOccupation}"), QStringLiteral("@FatherOccupation"),
         occupation.isEmpty() ? QVariant() : QVariant(occupation)},
    };
    run.printCode = RegistrationPrintCode;
    runReport(toPrinter, run);
}

// ---- look-ups ----

qint32 FrmRegistration::codeOf(const QLineEdit* field) const { return leadingNumber(field->property("tag").toString()); }

void FrmRegistration::setLookup(QLineEdit* field, const QVariant& code, const QString& text) {
    field->setProperty("tag", textOf(code));
    field->setText(text);
    field->setCursorPosition(0);
}

int FrmRegistration::lookupOf(const QObject* object) const {
    for (int i = 0; i < LookupCount; ++i)
        if (object == lookupField_[i])
            return i;
    return -1;
}

void FrmRegistration::runLookup(Lookup which, bool fromKey) {
    const LookupSpec& spec = Lookups[which];
    QLineEdit* field = lookupField_[which];
    if (fromKey && (which == Area || which == Occupation))
        keyStarted_ = true;
    masters::clsOnecolSearch search;
    search.ConnectionString(dbConn());
    search.Returnfield(QString::fromLatin1(spec.codeColumn));
    search.SearchField(QString::fromLatin1(spec.searchColumn));
    search.Tablename(QString::fromLatin1(spec.table));
    search.SearchValue(field->text());
    search.IsMulticondition(false);
    search.Execute();
    if (search.ReturnStatus() != QLatin1String("True")) {
        if (which == Area || which == BloodGroup || which == Occupation) {
            field->setEnabled(true);
            field->setFocus();
        }
        return;
    }
    const QString picked = search.Returnvalue();
    if (picked == QLatin1String("0")) {
        if (which == BloodGroup) {
            field->setFocus();
            return;
        }
        if (which == Doctor || which == Department || which == InsCompany)
            return;
    }
    QSqlQuery row = dbConn().exec(QString::fromLatin1(spec.readSql), {leadingNumber(picked)});
    if (!row.next()) {
        Messages::show(QStringLiteral("Invalid code"), loginContext().MsgTitle, Messages::Icon::Information);
        return;
    }
    setLookup(field, row.value(0), textOf(row.value(1)));
    if (which == Area) {
        txtPincode->setText(textOf(row.value(2)));
        txtCity->setText(textOf(row.value(3)));
        txtTelephonecode->setText(textOf(row.value(4)));
        txtState->setText(textOf(row.value(5)));
        field->setFocus();
        if (keyStarted_)
            focusNextChild();
        return;
    }
    if (which == Occupation) {
        if (keyStarted_)
            focusNextChild();
        return;
    }
    if (which == Doctor)
        fnDrDepartment();
    focusNextChild();
}

void FrmRegistration::quickAdd(Lookup which) {
    QWidget* form = ui::FormRegistry::create(QString::fromLatin1(Lookups[which].masterForm), nullptr);
    if (!form)
        return;
    std::unique_ptr<QWidget> owned(form);
    if (auto* dialog = qobject_cast<QDialog*>(form))
        ui::Modal::exec(*dialog);
}

void FrmRegistration::fnDrDepartment() {
    handle("fnDrDepartment", [this] {
        setTabStop(TxtDrDept, true);
        setTabStop(searchButton_[Department], true);
        QSqlQuery row = dbConn().exec(
            QStringLiteral("SELECT d.DrDeptcode, d.DrDeptname FROM Gen_DrDept d INNER JOIN Gen_Doctor_Dept l "
                           "ON l.DrDeptcode = d.DrDeptcode WHERE l.Doctorcode = ? AND l.Activeflag = 1"),
            {codeOf(TxtDrName)});
        if (!row.next())
            return;
        setLookup(TxtDrDept, row.value(0), textOf(row.value(1)));
        setTabStop(TxtDrDept, false);
        setTabStop(searchButton_[Department], false);
    });
}

// ---- keys and focus ----

bool FrmRegistration::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    const int key = event->key();
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    const QString text = event->text();

    // Every typed apostrophe arrives as a backquote, which the fields' filters then see.
    const bool apostrophe = text == QLatin1String("'");
    // Key filters of the fields that take only some characters; backspace always passes.
    if (!text.isEmpty() && key != Qt::Key_Backspace && key != Qt::Key_Return && key != Qt::Key_Enter
        && key != Qt::Key_Escape && key != Qt::Key_Tab) {
        const QChar c = apostrophe ? QLatin1Char('`') : text.at(0);
        if (focus == TxtAge) {
            const QString prefix = titlePrefix();
            const bool unitLetters = prefix == QLatin1String("MAS") || prefix == QLatin1String("BAB");
            if (!(c.isDigit() || c == QLatin1Char('.') || (unitLetters && QStringLiteral("YyMmDd").contains(c))))
                return true;
        } else if (focus == txtPhoneno || focus == txtMobileno) {
            if (!(c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char(' ')))
                return true;
        } else if (focus == TxtRegFees || focus == TxtPatientID) {
            if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                return true;
        }
    }
    if (apostrophe) {
        if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && !edit->isReadOnly())
            edit->insert(QStringLiteral("`"));
        return true;
    }

    if (mods == Qt::NoModifier) {
        const int lookup = lookupOf(focus);
        if (lookup >= 0 && (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            const QString field = focus->objectName();
            handle(handlerName(field, "KeyDown").toLatin1().constData(), [this, lookup, key] {
                runLookup(Lookup(lookup), true);
                if (lookup == BloodGroup && key != Qt::Key_F2)
                    focusNextChild();
            });
            return true;
        }
        if (lookup >= 0 && key == Qt::Key_F6) {
            handle(handlerName(focus->objectName(), "KeyDown").toLatin1().constData(),
                   [this, lookup] { quickAdd(Lookup(lookup)); });
            return true;
        }
        if (focus == TxtAge && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (TxtAge->text().isEmpty() || TxtAge->text() == QLatin1String(" ")) {
                Messages::show(QStringLiteral("Age cannot be Blank ..... "), windowTitle(), Messages::Icon::Information);
                return true;
            }
        }
        if (focus == TxtPatientID && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            if (IsFollowUpRegistration())
                handle("TxtPatientID_KeyDown", [this] { loadTypedPatient(); });
            return true;
        }
        if (key == Qt::Key_F12) {
            btnPrint_Click();  // also while the Print button is disabled
            return true;
        }
    }
    return ui::Form::previewKey(event);
}

bool FrmRegistration::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return ui::Form::eventFilter(watched, event);
    // A message box or a pop-up taking the focus for a moment does not leave the field.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return ui::Form::eventFilter(watched, event);
    const bool in = type == QEvent::FocusIn;
    const int lookup = lookupOf(watched);
    if (lookup >= 0) {
        const QString field = watched->objectName();
        handle(handlerName(field, in ? "GotFocus" : "LostFocus").toLatin1().constData(), [&] {
            if (in) {
                searchButton_[lookup]->setVisible(true);
                if (lookup == Area || lookup == Occupation)
                    keyStarted_ = true;
                if (lookup == Department) {
                    setTabStop(TxtDrDept, true);
                    setTabStop(searchButton_[Department], true);
                }
            } else if (lookup == InsCompany) {
                searchButton_[InsCompany]->setVisible(false);
            }
        });
    } else if (in && (watched == searchButton_[Area] || watched == searchButton_[Occupation])) {
        keyStarted_ = false;
    } else if (watched == TxtFirstName && !in) {
        handle("TxtFirstName_LostFocus", [this] { TxtFirstName->setText(TxtFirstName->text().toUpper()); });
    } else if (watched == txtLastname && !in) {
        handle("txtLastname_LostFocus", [this] { txtLastname->setText(txtLastname->text().toUpper()); });
    } else if (watched == TxtAge && !in) {
        handle("TxtAge_Validate", [this] { TxtAge_Validate(); });
        handle("txtage_LostFocus", [this] { TxtAge_LostFocus(); });
    } else if ((watched == DTPDOB || watched == DTPDOB->findChild<QLineEdit*>()) && !in) {
        handle("DTPDOB_Validate", [this] { DTPDOB_Validate(); });
    } else if (watched == CboMarital && in) {
        handle("CboMarital_GotFocus", [this] { setTabStop(TxtAge, true); });
    } else if (watched == TxtPatientID && in) {
        handle("txtpatientID_GotFocus", [this] {
            if (IsFollowUpRegistration()) {
                TxtPatientID->setEnabled(true);
                TxtPatientID->setReadOnly(false);
            }
        });
    } else if (watched == TxtRegFees && in) {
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
    }
    return ui::Form::eventFilter(watched, event);
}

}  // namespace tervian::registration
