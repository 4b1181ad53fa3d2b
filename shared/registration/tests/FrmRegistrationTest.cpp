#include "RegistrationFixture.h"

#include "platform/report/Report.h"
#include "shared/registration/FrmRegistration.h"
#include "runtime/DocumentPrint.h"
#include "shared/printing/frmPrintSettings.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

using namespace tervian;
using namespace tervian::registration;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedMessages;
using tervian::testing::ScriptedModals;
using Answer = tervian::ui::Messages::Answer;

namespace {

class FrmRegistrationTest : public registration::testing::RegistrationTest {
protected:
    std::unique_ptr<FrmRegistration> open(bool insurance = false, bool followUp = false, bool shortMode = false) {
        setRegistrationMode(insurance, followUp, shortMode);
        return std::make_unique<FrmRegistration>();
    }
    // The particulars a new patient needs beyond the defaults.
    static void fillNew(FormDriver& d, const QString& name, const QString& age = QStringLiteral("30")) {
        d.type("TxtFirstName", name);
        d.type("TxtAge", age);
        d.focus("CboMarital");
    }
    QStringList errorRows() {
        QSqlQuery q = db().exec("SELECT FormName, ModuleName, ErrDescription FROM ERRENTRY");
        QStringList out;
        while (q.next())
            out << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
        return out;
    }
    ScriptedMessages messages;
};

TEST_F(FrmRegistrationTest, OpensWithTheDefaultsOfTheOptions) {
    TERVIAN_REQUIRE_ENGINE();
    setConfig("RegFees", 1, "25.50");
    auto form = open();
    FormDriver d(*form);
    EXPECT_EQ(form->windowTitle(), "New Registration");
    EXPECT_EQ(d.text("TxtPatientID"), "1");
    EXPECT_EQ(d.text("cboTitle"), "Mr.");  // the default title first
    EXPECT_EQ(d.text("CboSex"), "MALE");
    EXPECT_FALSE(d.find("CboSex").isEnabled());
    EXPECT_EQ(d.text("cmbAge"), "Years");
    EXPECT_EQ(d.text("txtBloodGrp"), "O+");
    EXPECT_EQ(d.text("txtOccup"), "FARMER");
    EXPECT_EQ(d.text("txtFoccup"), "FARMER");
    EXPECT_EQ(d.text("txtArea"), "OLAVAKKODE");
    EXPECT_EQ(d.text("txtCity"), "PALAKKAD");
    EXPECT_EQ(d.text("txtState"), "KERALA");
    EXPECT_EQ(d.text("txtPincode"), "678002");
    EXPECT_EQ(d.text("TxtDrName"), "DR. MENON");
    EXPECT_EQ(d.text("TxtDrDept"), "GENERAL MEDICINE");
    EXPECT_EQ(d.text("TxtRegFees"), "25.50");
    EXPECT_FALSE(d.find("TxtRegFees").isEnabled());
    EXPECT_TRUE(d.find("ChkFreePatient").isHidden());
    EXPECT_TRUE(d.find("fraInsurance").isHidden());
    EXPECT_TRUE(d.find("cmdRegister").isHidden());
    for (const char* off : {"btnDelete", "btnPreview", "btnPrint"})
        EXPECT_FALSE(d.find(off).isEnabled()) << off;
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'FrmRegistration' AND UserAction = 1"), 1);

    // Options off: "Not Required" with code 0, a typed fee and the free-patient box.
    setConfig("BloodGroup", 0);
    setConfig("Occupation", 0);
    setConfig("RegFees", 0);
    auto second = open(true);
    FormDriver d2(*second);
    EXPECT_EQ(d2.text("txtBloodGrp"), "Not Required");
    EXPECT_EQ(d2.find("txtBloodGrp").property("tag").toString(), "0");
    EXPECT_EQ(d2.text("txtOccup"), "Not Required");
    EXPECT_EQ(d2.text("TxtRegFees"), "0");
    EXPECT_TRUE(d2.find("TxtRegFees").isEnabled());
    EXPECT_FALSE(d2.find("ChkFreePatient").isHidden());
    EXPECT_FALSE(d2.find("fraInsurance").isHidden());
}

// What a save in each mode writes.
struct ModeCase {
    const char* name;
    bool insurance, followUp, shortMode;
    int isCompany, insCmp, isFollowup, bloodGroup, area;
    const char* caption;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ModeSaveTest : public FrmRegistrationTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeSaveTest, SavesThePatientWithItsVisit) {
    TERVIAN_REQUIRE_ENGINE();
    const ModeCase& c = GetParam();
    setConfig("RegFees", 0);
    auto form = open(c.insurance, c.followUp, c.shortMode);
    FormDriver d(*form);
    EXPECT_EQ(form->windowTitle(), c.caption);
    if (c.insurance)
        d.find<QLineEdit>("txtInsCompany").setText("SAFE LIFE"), d.find("txtInsCompany").setProperty("tag", "1");
    fillNew(d, "lakshmi");
    d.type("TxtRegFees", "12.5");  // the full stop does not pass the fee box
    EXPECT_EQ(d.text("TxtRegFees"), "125");
    d.find<QLineEdit>("TxtRegFees").setText("12.50");
    d.press(Qt::Key_F10);

    ASSERT_EQ(rows("Gen_Patient"), 1) << messages.texts().join(" / ").toStdString();
    const QVariantMap p = row("SELECT * FROM Gen_Patient");
    EXPECT_EQ(p.value("patientname").toString(), "LAKSHMI");
    EXPECT_EQ(p.value("titlecode").toInt(), 2);
    EXPECT_EQ(p.value("age").toString(), "30");
    EXPECT_EQ(p.value("agetype").toInt(), 3);
    EXPECT_EQ(p.value("iscompany").toInt(), c.isCompany);
    EXPECT_EQ(p.value("inscmpcode").toInt(), c.insCmp);
    EXPECT_EQ(p.value("bloodgroupcode").toInt(), c.bloodGroup);
    EXPECT_EQ(p.value("areacode").toInt(), c.area);
    EXPECT_EQ(p.value("doctorcode").toInt(), 1);
    EXPECT_EQ(db::Money::fromVariant(p.value("regnfees")).toString(), "12.50");
    ASSERT_EQ(rows("Gtr_Registration"), 1);
    const QVariantMap v = row("SELECT * FROM Gtr_Registration");
    EXPECT_EQ(v.value("patientcode").toInt(), 1);
    EXPECT_EQ(v.value("billno").toInt(), 1);
    EXPECT_EQ(v.value("regndaycount").toInt(), 1);
    EXPECT_EQ(v.value("iscompany").toInt(), c.isCompany);
    EXPECT_EQ(v.value("inscmpcode").toInt(), c.insCmp);
    EXPECT_EQ(v.value("isfollowup").toInt(), c.isFollowup);
    EXPECT_EQ(db::Money::fromVariant(v.value("regnfees")).toString(), "12.50");

    // No print settings yet: the print says so rather than doing nothing.
    EXPECT_EQ(messages.texts(), (QStringList{"Want to Register", " Patient registered, Day count = 1",
                                             "Information Saved Successfully ", "Do You Want Print",
                                             runtime::NoPrintSettings}));
    EXPECT_EQ(messages.shown()[2].title, "Tervian");
    EXPECT_EQ(form->FormMode(), "A");
    EXPECT_EQ(form->CurrentPatientCode(), 0);  // re-armed for the next patient: nobody loaded
    EXPECT_EQ(d.text("TxtPatientID"), "2");
    EXPECT_EQ(d.text("TxtFirstName"), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'FrmRegistration' AND UserAction = 2"), 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeSaveTest,
                         ::testing::Values(ModeCase{"New", false, false, false, 0, 0, 0, 1, 1, "New Registration"},
                                           ModeCase{"FollowUp", false, true, false, 0, 0, 1, 1, 1,
                                                    "Follow-up Registration"},
                                           ModeCase{"Short", false, false, true, 0, 0, 0, 0, 0, "New Registration"},
                                           ModeCase{"Insurance", true, false, false, 1, 1, 0, 1, 1,
                                                    "New Registration"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrmRegistrationTest, ShortRegistrationShowsOnlyTheUpperPart) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open(false, false, true);
    FormDriver d(*form);
    EXPECT_TRUE(d.find("Frame1").isHidden());
    EXPECT_EQ(form->height(), 4940 / 15);
    for (const char* field : {"txtBloodGrp", "txtOccup", "txtFoccup", "txtArea"}) {
        EXPECT_EQ(d.text(field), "Not Required") << field;
        EXPECT_EQ(d.find(field).property("tag").toString(), "0") << field;
    }
    d.click("btnNew");
    EXPECT_EQ(d.text("txtArea"), "Not Required");
}

// One refusal per row: what is wrong, the message, the field that gets the focus.
struct ValidationCase {
    const char* name;
    std::function<void(FormDriver&)> spoil;
    const char* message;
    const char* focus;
};

TEST_F(FrmRegistrationTest, ValidationRefusesWithTheFirstFailingCheck) {
    TERVIAN_REQUIRE_ENGINE();
    const auto setText = [](const char* field, const char* text) {
        return [=](FormDriver& d) { d.find<QLineEdit>(field).setText(text); };
    };
    const ValidationCase cases[] = {
        {"empty name", setText("TxtFirstName", "  "), "Patient name should not be blank", "TxtFirstName"},
        {"name with @", setText("TxtFirstName", "RAM@"), "Patient name should not contain invalid characters: @",
         "TxtFirstName"},
        {"no blood group", setText("txtBloodGrp", ""), "Select blood group", "txtBloodGrp"},
        {"no age", setText("TxtAge", " "), "Age should not be blank", "TxtAge"},
        {"no occupation", setText("txtOccup", ""), "Select patient occupation", "txtOccup"},
        {"phone with a full stop", setText("txtPhoneno", "0491.22"), "Invalid phone no: .", "txtPhoneno"},
        {"mobile with a letter", setText("txtMobileno", "98x"), "Invalid mobile no: x", "txtMobileno"},
        {"mail with #", setText("txtEmail", "a#b@c.in"), "Email should not contain invalid characters: #", "txtEmail"},
        {"no doctor", setText("TxtDrName", ""), "Select doctor", "TxtDrName"},
        {"no department", setText("TxtDrDept", ""), "Select doctor department", "TxtDrDept"},
        {"unknown blood group", [](FormDriver& d) { d.find("txtBloodGrp").setProperty("tag", "9"); },
         "Invalid Blood group ", "txtBloodGrp"},
        {"unknown doctor", [](FormDriver& d) { d.find("TxtDrName").setProperty("tag", "9"); }, "Invalid Doctor name ",
         "TxtDrName"},
        {"unknown department", [](FormDriver& d) { d.find("TxtDrDept").setProperty("tag", ""); },
         "Invalid doctor department ", "TxtDrDept"},
    };
    for (const ValidationCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = open();
        FormDriver d(*form);
        d.find<QLineEdit>("TxtFirstName").setText("RAM");
        d.find<QLineEdit>("TxtAge").setText("40");
        d.find<QLineEdit>("txtPhoneno").setText("0491 22-3/4");  // blanks, hyphen, slash and comma pass
        d.find<QLineEdit>("txtEmail").setText("ram_k@mail.in");
        c.spoil(d);
        messages.clear();
        d.click("btnSave");
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.shown()[0].text, c.message);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
        EXPECT_EQ(rows("Gen_Patient"), 0);
    }

    // The insurance company comes before everything else.
    auto form = open(true);
    FormDriver d(*form);
    messages.clear();
    d.click("btnSave");
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown()[0].text, "Select The Insurance Company");
    EXPECT_EQ(messages.shown()[0].icon, ui::Messages::Icon::Critical);
}

// Masters without a default row: the blood group and the occupations start on their
// "Not Required" rows, and a save tells every field left empty at once.
TEST_F(FrmRegistrationTest, WithoutDefaultsTheBoxesStartNotRequiredAndASaveTellsEveryEmptyField) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("UPDATE Gen_BloodGroup SET IsDefault = 0");
    db().exec("UPDATE Gen_Occupation SET IsDefault = 0");
    auto form = open();
    FormDriver d(*form);
    for (const char* field : {"txtBloodGrp", "txtOccup", "txtFoccup"}) {
        EXPECT_EQ(d.text(field), "Not Required") << field;
        EXPECT_EQ(d.find(field).property("tag").toString(), "0") << field;
    }
    d.find<QLineEdit>("TxtDrName").setText("");
    messages.clear();
    d.click("btnSave");
    EXPECT_EQ(messages.texts(),
              QStringList{"Patient name should not be blank\nAge should not be blank\nSelect doctor"});
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "TxtFirstName") << "on the first of them";
    EXPECT_EQ(rows("Gen_Patient"), 0);

    // Named and aged, with a doctor, it saves as "Not Required".
    form = open();
    FormDriver again(*form);
    fillNew(again, "RAJAN");
    again.click("btnSave");
    EXPECT_EQ(rows("Gen_Patient"), 1) << messages.texts().join('|').toStdString();
    EXPECT_EQ(count("SELECT BloodGroupCode + Occupationcode + Father_SpouseOccupation FROM Gen_Patient"), 0);
}

TEST_F(FrmRegistrationTest, TitleAgeAndDateOfBirthFollowEachOther) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open();
    FormDriver d(*form);
    auto& title = d.find<QComboBox>("cboTitle");
    title.setCurrentIndex(title.findText("Mrs."));
    EXPECT_EQ(d.text("CboSex"), "FEMALE");
    EXPECT_EQ(d.text("CboMarital"), "Married");
    EXPECT_FALSE(d.find("CboMarital").isEnabled());
    EXPECT_EQ(d.text("lblFatherName"), "Husband name");
    title.setCurrentIndex(title.findText("Baby"));
    EXPECT_EQ(d.text("cmbAge"), "Days");
    EXPECT_TRUE(d.find("CboSex").isEnabled());
    d.type("TxtAge", "10D'");  // unit letters after Baby; no apostrophe reaches the age
    EXPECT_EQ(d.text("TxtAge"), "10D");
    title.setCurrentIndex(title.findText("Mr."));
    d.type("TxtAge", "4x2");
    EXPECT_EQ(d.text("TxtAge"), "42");

    const QDate today = QDate::currentDate();
    auto& dob = d.find<QDateEdit>("DTPDOB");
    // On the birthday the age is complete; a day before it is one less.
    struct { QDate born; QString age; } births[] = {
        {today.addYears(-40), "40"}, {today.addYears(-40).addDays(1), "39"}, {today.addDays(-3), ""}};
    for (const auto& b : births) {
        d.focus("DTPDOB");
        dob.setDate(b.born);
        d.focus("CboMarital");
        EXPECT_EQ(d.text("TxtAge"), b.age) << b.born.toString(Qt::ISODate).toStdString();
    }
    // And back: the age typed gives a date of birth whose age is that age.
    dob.setDate(today);
    d.type("TxtAge", "35");
    d.focus("CboMarital");
    EXPECT_EQ(dob.date(), today.addYears(-35));
    d.focus("DTPDOB");
    d.focus("CboMarital");
    EXPECT_EQ(d.text("TxtAge"), "35");

    messages.clear();
    d.type("TxtAge", "121");
    d.focus("CboMarital");
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown()[0].text, "Not a valid age");
    EXPECT_EQ(d.text("TxtAge"), "");

    d.type("TxtFirstName", "o'neil");
    d.focus("txtLastname");
    EXPECT_EQ(d.text("TxtFirstName"), "O`NEIL");
}

// A baby's age in days was taken as years: ten days old gave a date of birth ten years back.
TEST_F(FrmRegistrationTest, AnAgeGivesADateOfBirthThatManyOfItsUnitsBack) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open();
    FormDriver d(*form);
    auto& title = d.find<QComboBox>("cboTitle");
    auto& unit = d.find<QComboBox>("cmbAge");
    auto& dob = d.find<QDateEdit>("DTPDOB");
    const QDate today = QDate::currentDate();
    struct Case {
        const char* title;
        const char* unit;  // the unit box before the age is typed; empty: the title's
        const char* age;
        QDate born;
        const char* unitAfter;
    } cases[] = {
        {"Baby", "", "10", today.addDays(-10), "Days"},
        {"Baby", "Months", "7", today.addMonths(-7), "Months"},
        {"Baby", "", "6M", today.addMonths(-6), "Months"},
        {"Baby", "Months", "20d", today.addDays(-20), "Days"},
        {"Baby", "", "2Y", today.addYears(-2), "Years"},
        {"Mr.", "", "35", today.addYears(-35), "Years"},
    };
    for (const Case& c : cases) {
        title.setCurrentIndex(title.findText(c.title));
        if (*c.unit)
            unit.setCurrentIndex(unit.findText(c.unit));
        dob.setDate(today);
        d.type("TxtAge", c.age);
        d.focus("txtFatherName");  // the marital box is closed to a baby
        EXPECT_EQ(dob.date(), c.born) << c.title << " " << c.age;
        EXPECT_EQ(d.text("cmbAge"), c.unitAfter) << c.title << " " << c.age;
    }
}

TEST_F(FrmRegistrationTest, AFailedSaveIsToldAndWritesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open();
    FormDriver d(*form);
    fillNew(d, "RAJAN");
    tervian::testing::refuseWrites(db(), "INSERT", "Gtr_Registration");  // the visit fails after the patient
    d.click("btnSave");
    EXPECT_EQ(rows("Gen_Patient"), 0);
    EXPECT_EQ(rows("Gtr_Registration"), 0);
    EXPECT_FALSE(messages.saw("Information Saved Successfully "));
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_TRUE(messages.last().text.startsWith("UnHandled Error Occured")) << messages.last().text.toStdString();
    EXPECT_EQ(d.text("TxtFirstName"), "RAJAN");  // kept for another try
    ASSERT_FALSE(errorRows().isEmpty());
    EXPECT_TRUE(errorRows()[0].startsWith("FrmRegistration|btnSave_Click|")) << errorRows()[0].toStdString();
}

TEST_F(FrmRegistrationTest, DeclinedVisitAndRefusedRight) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open();
    FormDriver d(*form);
    fillNew(d, "NO VISIT");
    messages.answer(Answer::No);  // "Want to Register"
    d.click("btnSave");
    EXPECT_EQ(rows("Gen_Patient"), 1);
    EXPECT_EQ(rows("Gtr_Registration"), 0);
    EXPECT_EQ(messages.texts(), (QStringList{"Want to Register", "Information Saved Successfully ", "Do You Want Print",
                                             runtime::NoPrintSettings}));

    runtime::loginContext().UserCode = 7;  // no rights
    messages.clear();
    fillNew(d, "NOT SAVED");
    d.click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid "});
    EXPECT_EQ(rows("Gen_Patient"), 1);
    EXPECT_EQ(d.text("TxtFirstName"), "");  // re-armed
}

TEST_F(FrmRegistrationTest, FollowUpOfAKnownPatient) {
    TERVIAN_REQUIRE_ENGINE();
    PatientParticulars p = patient("SUMA");
    p.doctorCode = 2;
    p.drDeptCode = 2;
    p.fee = db::Money::fromString("75.00");
    const qint32 code = PatientRecords::saveNewPatient(p, false, std::nullopt).patientCode;

    auto form = open(false, true);
    FormDriver d(*form);
    EXPECT_FALSE(d.find("cmdRegister").isHidden());
    d.click("cmdRegister");  // nobody on the form yet
    EXPECT_EQ(messages.texts(), QStringList{"Please select patient to register"});

    messages.clear();
    d.focus("TxtPatientID");
    EXPECT_FALSE(d.find<QLineEdit>("TxtPatientID").isReadOnly());
    d.type("TxtPatientID", "x" + QString::number(code));
    EXPECT_EQ(d.text("TxtPatientID"), QString::number(code));
    d.press(Qt::Key_Return);
    EXPECT_EQ(form->FormMode(), "C");
    EXPECT_EQ(d.text("TxtFirstName"), "SUMA");
    EXPECT_EQ(d.text("TxtDrName"), "DR. IYER");  // the doctor, department and fee of the master row
    EXPECT_EQ(d.text("TxtDrDept"), "PAEDIATRICS");
    EXPECT_EQ(d.text("TxtRegFees"), "75.00");
    EXPECT_EQ(d.text("btnSave"), "&Update");
    EXPECT_TRUE(d.find("btnDelete").isEnabled());
    d.click("cmdRegister");
    EXPECT_EQ(messages.texts(), (QStringList{"Want to Register", " Patient registered, Day count = 1"}));
    const QVariantMap v = row("SELECT * FROM Gtr_Registration WHERE Patientcode = ?", {code});
    EXPECT_EQ(v.value("isfollowup").toInt(), 1);
    EXPECT_EQ(v.value("doctorcode").toInt(), 2);
    EXPECT_EQ(db::Money::fromVariant(v.value("regnfees")).toString(), "75.00");
    EXPECT_EQ(form->FormMode(), "A");

    // The same day again: refused, nothing written.
    messages.clear();
    d.type("TxtPatientID", QString::number(code));
    d.press(Qt::Key_Return);
    d.click("cmdRegister");
    EXPECT_EQ(messages.texts(), QStringList{"Patient already registered / admitted "});
    EXPECT_EQ(rows("Gtr_Registration"), 1);

    // A typed code that is no patient.
    messages.clear();
    d.type("TxtPatientID", "99");
    d.press(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"});
}

// Used to register patient 0 for a hand-typed name, the patient shown before New, a
// typed code that names nobody, and a patient removed meanwhile at another counter.
TEST_F(FrmRegistrationTest, RegisterTakesOnlyThePatientLoadedOnTheForm) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 code = PatientRecords::saveNewPatient(patient("SUMA"), false, std::nullopt).patientCode;
    auto form = open(false, true);
    FormDriver d(*form);
    const auto load = [&](const QString& typed) {
        d.focus("TxtPatientID");
        d.type("TxtPatientID", typed);
        d.press(Qt::Key_Return);
    };
    const QStringList refused{"Please select patient to register"};

    d.type("TxtFirstName", "TYPED BY HAND");
    messages.clear();
    d.click("cmdRegister");
    EXPECT_EQ(messages.texts(), refused);

    load(QString::number(code));
    ASSERT_EQ(d.text("TxtFirstName"), "SUMA");
    d.click("btnNew");
    d.type("TxtFirstName", "SOMEONE ELSE");
    messages.clear();
    d.click("cmdRegister");
    EXPECT_EQ(messages.texts(), refused);

    load(QString::number(code));
    load("999");
    messages.clear();
    d.click("cmdRegister");
    EXPECT_EQ(messages.texts(), refused);
    EXPECT_EQ(rows("Gtr_Registration"), 0);

    load(QString::number(code));
    ASSERT_EQ(PatientRecords::deletePatient(code), DeleteOutcome::Deleted);  // at another counter
    messages.clear();
    d.click("cmdRegister");
    EXPECT_EQ(messages.texts(), (QStringList{"Want to Register", "Record not found"}));
    EXPECT_EQ(rows("Gtr_Registration"), 0);
}

// Used to cut the name silently: thirty "ß" became "SS" x 15 in the 30-character box.
TEST_F(FrmRegistrationTest, ANameThatOutgrowsItsBoxInCapitalsIsKeptAsTyped) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open();
    FormDriver d(*form);
    const QString sharpS(30, QChar(0x00DF));
    d.find<QLineEdit>("txtLastname").setText(sharpS);
    d.focus("txtLastname");
    messages.clear();
    d.focus("txtDoorno");
    EXPECT_EQ(d.text("txtLastname"), sharpS);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("30")) << messages.last().text.toStdString();
    d.find<QLineEdit>("TxtFirstName").setText(QString::fromUtf8("émile straße"));
    d.focus("TxtFirstName");
    d.focus("txtDoorno");
    EXPECT_EQ(d.text("TxtFirstName"), QString::fromUtf8("ÉMILE STRASSE"));
}

// Used to store 100000000000000000 as -84467440737095520 and report success.
TEST_F(FrmRegistrationTest, AFeeTooLargeToStoreIsRefused) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open();
    FormDriver d(*form);
    fillNew(d, "RAJAN");
    // The box's own length keeps typed fees short; the check must hold without it.
    d.find<QLineEdit>("TxtRegFees").setEnabled(true);
    d.find<QLineEdit>("TxtRegFees").setMaxLength(32767);
    for (const char* fee : {"100000000000000000", "99999999999999999999"}) {
        SCOPED_TRACE(fee);
        d.type("TxtRegFees", fee);
        messages.clear();
        d.click("btnSave");
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.last().text, db::Money::tooLargeMessage());
        EXPECT_EQ(rows("Gen_Patient"), 0);
    }
}

TEST_F(FrmRegistrationTest, TheSearchListsThePatientsOfTheProgramAndShowsThePick) {
    TERVIAN_REQUIRE_ENGINE();
    PatientParticulars p = patient("ARUN");
    p.lastName = "K";
    PatientRecords::saveNewPatient(p, false, std::nullopt);
    p = patient("BEENA");
    p.insCmpCode = 1;
    PatientRecords::saveNewPatient(p, true, std::nullopt);
    PatientRecords::saveNewPatient(patient("AAA RETIRED"), false, std::nullopt);
    db().exec("UPDATE Gen_Patient SET Activeflag = 0 WHERE Patientname = 'AAA RETIRED'");

    // Accepts the first row the wizard lists, after noting how many it lists.
    int listed = -1;
    ScriptedModals modals([&](QDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        auto* list = dialog.findChild<QTableView*>("FpsList");
        listed = list ? list->model()->rowCount() : -1;
        dialog.findChild<QPushButton*>("CmbSelect")->click();
        return dialog.result();
    });
    for (const bool insurance : {false, true}) {
        SCOPED_TRACE(insurance ? "insurance" : "out-patient");
        auto form = open(insurance);
        FormDriver d(*form);
        d.press(Qt::Key_F7);
        EXPECT_EQ(listed, 1);
        EXPECT_EQ(form->FormMode(), "C");
        EXPECT_EQ(d.text("TxtFirstName"), insurance ? "BEENA" : "ARUN");
        EXPECT_EQ(d.text("txtArea"), "OLAVAKKODE");
        EXPECT_EQ(d.text("txtInsCompany"), insurance ? "SAFE LIFE" : "");
        EXPECT_EQ(d.text("btnSave"), "&Update");
        EXPECT_TRUE(d.find("btnPrint").isEnabled());
    }
}

TEST_F(FrmRegistrationTest, ChangeAndDeleteOfAShownPatient) {
    TERVIAN_REQUIRE_ENGINE();
    const PatientParticulars p = patient("BINU");
    const qint32 held = PatientRecords::saveNewPatient(p, false, visitOf(p)).patientCode;
    const qint32 free = PatientRecords::saveNewPatient(p, false, visitOf(p)).patientCode;
    db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, PatientCode, AdmissionStatus) "
              "VALUES (1, 1, 1, ?, 0)", {held});

    auto form = open(false, true);
    FormDriver d(*form);
    const auto show = [&](qint32 code) {
        d.find("TxtPatientID").setEnabled(true);
        d.type("TxtPatientID", QString::number(code));
        d.press(Qt::Key_Return);
        ASSERT_EQ(form->FormMode(), "C");
    };
    show(held);
    d.find<QLineEdit>("txtLastname").setText("KURIAN");
    messages.clear();
    d.click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Update   (Y/N)"});  // follow-up mode: no confirmation
    EXPECT_EQ(row("SELECT Lastname FROM Gen_Patient WHERE Patientcode = ?", {held}).value("lastname"), "KURIAN");
    EXPECT_EQ(rows("Gtr_Registration"), 2);  // a change adds no visit

    show(held);
    messages.clear();
    d.click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Are You Sure To Delete This Registration",
                                             "Cannot Remove This Informations . Because It Contains One or More Of "
                                             "Your Enteries"}));
    EXPECT_EQ(form->FormMode(), "C");  // not reset
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Patient WHERE Patientcode = ?", {held}), 1);

    show(free);
    messages.clear();
    messages.answer(Answer::No);
    d.click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Are You Sure To Delete This Registration", "Deletion Ignored"}));
    EXPECT_EQ(form->FormMode(), "A");

    show(free);
    messages.clear();
    d.click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Are You Sure To Delete This Registration",
                                             "Information Deleted Successfully"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Patient WHERE Patientcode = ?", {free}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gtr_Registration WHERE Patientcode = ?", {free}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'FrmRegistration' AND UserAction = 4"), 1);
}

TEST_F(FrmRegistrationTest, LookUpsFillTheFieldAndItsCode) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open();
    FormDriver d(*form);
    // Picks the row of the search list whose text is given.
    QString pick;
    ScriptedModals modals([&](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>("lstSearch");
        if (!list)
            return int(QDialog::Rejected);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(1) == pick) {
                emit list->itemDoubleClicked(list->topLevelItem(i), 1);
                return dialog.result();
            }
        return int(QDialog::Rejected);
    });
    pick = "DR. IYER";
    d.find<QLineEdit>("TxtDrName").clear();
    d.focus("TxtDrName");
    d.press(Qt::Key_F2);
    EXPECT_EQ(d.text("TxtDrName"), "DR. IYER");
    EXPECT_EQ(d.find("TxtDrName").property("tag").toString(), "2");
    EXPECT_EQ(d.text("TxtDrDept"), "GENERAL MEDICINE");  // no active link: the department stays

    pick = "TEACHER";
    d.find<QLineEdit>("txtOccup").setText("TE");
    d.focus("txtOccup");
    d.press(Qt::Key_F2);
    EXPECT_EQ(d.text("txtOccup"), "TEACHER");
    EXPECT_EQ(d.find("txtOccup").property("tag").toString(), "2");

    // Closed without a pick: the area and its fields stay.
    pick = "NOWHERE";
    d.focus("txtArea");
    d.press(Qt::Key_F2);
    EXPECT_EQ(d.text("txtArea"), "OLAVAKKODE");
    EXPECT_EQ(d.find("txtArea").property("tag").toString(), "1");
    EXPECT_TRUE(modals.shown().size() >= 3);
}

// The system printer of the prints is a PDF file.
void printToPdf(const QString& path) {
    report::Report::setPrinterProvider([path] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return printer;
    });
}

TEST_F(FrmRegistrationTest, ThePrintCarriesThePatientsDetails) {
    TERVIAN_REQUIRE_ENGINE();
    QTemporaryDir dir;
    const QString path = dir.filePath("registration.pdf");
    printToPdf(path);
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PageHeaderSize, PageFooterSize) "
              "VALUES (1, 'NEW REGISTRATION', 2, 1, 2)");
    auto form = open();
    FormDriver d(*form);
    fillNew(d, "GEETHA");
    d.find<QLineEdit>("txtLastname").setText("NAIR");
    d.find<QLineEdit>("txtFatherName").setText("GOPAL");
    messages.answer(Answer::Yes);  // Want to Register
    messages.answer(Answer::Ok);   // day count
    messages.answer(Answer::Ok);   // saved
    messages.answer(Answer::Yes);  // Do You Want Print
    d.click("btnSave");
    ASSERT_TRUE(QFile::exists(path)) << errorRows().join('\n').toStdString();
    QProcess text;
    text.start("pdftotext", {"-layout", path, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* expected : {"CITY HOSPITAL", "Patient Registration", "GEETHA", "NAIR", "GOPAL", "FARMER",
                                 "OLAVAKKODE", "PALAKKAD", "DR. MENON", "GENERAL MEDICINE"})
        EXPECT_TRUE(printed.contains(expected)) << expected << "\n" << printed.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'FrmRegistration' AND UserAction = 6"), 1);
    EXPECT_TRUE(errorRows().isEmpty()) << errorRows().join('\n').toStdString();

    // A template file that is not there.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 3, PrintFormatFileName = ? WHERE PrintFormCode = 1",
              {dir.filePath("missing.rpt")});
    messages.clear();
    d.focus("TxtFirstName");
    d.press(Qt::Key_F12);  // reaches the print while the button is disabled
    EXPECT_EQ(messages.texts(), QStringList{"File  Not found"});
    report::Report::setPrinterProvider({});
}

// The slip follows what the print settings form saved for code 1.
TEST_F(FrmRegistrationTest, TheSlipFollowsThePrintSettingsForm) {
    TERVIAN_REQUIRE_ENGINE();
    QTemporaryDir dir;
    const QString path = dir.filePath("slip.pdf");
    printToPdf(path);
    auto settings = [&](const QString& type, const QString& file) {
        printing::frmPrintSettings form;
        FormDriver s(form);
        emit s.find<QTableWidget>("grdPrint").cellDoubleClicked(0, 0);
        auto& types = s.find<QComboBox>("cmbPrintType");
        types.setCurrentIndex(types.findText(type));
        emit types.activated(types.currentIndex());
        s.find<QLineEdit>("txtPath").setText(file);
        s.click("cmdEdit");
        messages.answer(Answer::Ok);
        s.click("btnUpdate");
    };
    auto form = open();
    FormDriver d(*form);
    fillNew(d, "GEETHA");
    messages.answer(Answer::Yes);  // Want to Register
    messages.answer(Answer::Ok);   // day count
    messages.answer(Answer::Ok);   // saved
    messages.answer(Answer::No);   // Do You Want Print
    d.click("btnSave");

    settings("Standard Format", "");
    messages.clear();
    d.focus("TxtFirstName");
    d.press(Qt::Key_F12);
    EXPECT_TRUE(QFile::exists(path)) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();

    settings("Specially Designed", dir.filePath("missing.rpt"));
    messages.clear();
    d.press(Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList{"File  Not found"});

    // The slip has no text print format: type 1 says so.
    settings("PrePrint Format", "");
    messages.clear();
    d.press(Qt::Key_F12);
    EXPECT_EQ(messages.texts(), QStringList{runtime::NoTextPrintFormat});
    report::Report::setPrinterProvider({});
}

}  // namespace
