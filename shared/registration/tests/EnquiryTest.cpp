#include "shared/registration/EnquiryRecords.h"
#include "shared/registration/FrmOPEnquiry.h"

#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::registration;
using tervian::testing::FormDriver;

namespace {

// Patients: 21 registered today (and an earlier day with another doctor), 22 only
// yesterday, 23 registered today but admitted now after an earlier stay, 24 today
// without an area row.
class EnquiryTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        TERVIAN_REQUIRE_ENGINE();
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.UserCode = 1;
        ctx.MsgTitle = "Tervian";
        const QDate today = QDate::currentDate();
        ctx.ShiftDate = today.toString("dd/MM/yyyy");
        db().exec("INSERT INTO Gen_Title (Titlecode, Titledesc) VALUES (1, 'Mr.'), (2, 'Mrs.')");
        db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'KERALA')");
        db().exec("INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES (1, 'KOCHI', 1)");
        db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode) VALUES (1, 'EDAPPALLY', '682024', 1)");
        db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (3, 'DR. MEENA'), (4, 'DR. ÅSE')");
        db().exec("INSERT INTO Gen_Patient (Patientcode, Titlecode, Patientname, Gender, MaritalStatus, Activeflag, "
                  "Areacode, Mobileno, Occupationcode, Father_SpouseOccupation, BloodGroupCode) VALUES "
                  "(21, 2, 'ASHA', 'Female', 'Married', 1, 1, '98400', NULL, NULL, NULL), "
                  "(22, 1, 'RAVI', 'Male', 'Single', 1, 1, '', NULL, NULL, NULL), "
                  "(23, 1, 'JOSÉ', 'Male', 'Single', 1, 1, '', NULL, NULL, NULL), "
                  "(24, 1, 'नेहा', 'FEMALE', 'Single', 1, NULL, '', NULL, NULL, NULL)");
        int bill = 0;
        for (const auto& [patient, day, doctor] :
             {std::tuple{21, today.addDays(-9), 4}, {21, today, 3}, {22, today.addDays(-1), 3}, {23, today, 3},
              {24, today, 3}})
            db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode) "
                      "VALUES (1, 1, ?, ?, ?, ?)",
                      {++bill, patient, day, doctor});
        db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, PatientCode, IPNo, AdmissionStatus, "
                  "IsDischarge, DOA, DOD) VALUES (1, 1, 1, 23, 'IP/1', 0, 1, ?, ?), (1, 1, 2, 23, 'IP/2', 1, 0, ?, NULL)",
                  {QDateTime(today.addDays(-30), QTime(9, 0)), QDateTime(today.addDays(-25), QTime(16, 45)),
                   QDateTime(today, QTime(8, 5))});
    }
    tervian::testing::ScriptedMessages messages;
};

}  // namespace

TEST_F(EnquiryTest, ATypedIdFindsOnlyTheDaysOutPatientsOnce) {
    FrmOPEnquiry window;
    window.setConfirmClose(false);
    FormDriver form(window);
    const struct {
        const char* id;
        bool found;
    } cases[] = {{"21", true}, {"22", false}, {"23", false}, {"24", true}, {"99", false}};
    for (const auto& c : cases) {
        messages.clear();
        form.type("TxtPatientID", c.id);
        form.press(Qt::Key_Return);  // looks up and moves on: leaving the box does not look up again
        EXPECT_EQ(messages.texts(), c.found ? QStringList() : QStringList{"Record not found"}) << c.id;
        EXPECT_EQ(form.text("TxtPatientID"), c.found ? QString(c.id) : QString()) << c.id;
        if (!c.found) {
            EXPECT_EQ(form.text("TxtFirstName"), "") << c.id;
        }
    }
    form.type("TxtPatientID", "21");
    form.press(Qt::Key_Return);
    EXPECT_EQ(form.text("TxtFirstName"), "ASHA");
    EXPECT_EQ(form.text("TxtDrName"), "DR. MEENA") << "the latest registration's doctor";
    EXPECT_EQ(form.text("txtCity"), "KOCHI");
    EXPECT_EQ(form.find<QComboBox>("cboTitle").currentText(), "Mrs.");
    EXPECT_EQ(form.find<QComboBox>("CboSex").currentText(), "FEMALE");

    form.type("TxtPatientID", "24");  // no area row: found, the area texts empty
    form.press(Qt::Key_Return);
    EXPECT_EQ(form.text("TxtFirstName"), "नेहा");
    EXPECT_EQ(form.text("txtArea"), "");
    EXPECT_EQ(form.text("TxtDrName"), "DR. MEENA");

    form.type("TxtPatientID", "12a3!45678");
    EXPECT_EQ(form.text("TxtPatientID"), "1234567") << "digits only, seven at most";
    EXPECT_EQ(form.text("TxtFirstName"), "") << "typing empties the other fields";
}

TEST_F(EnquiryTest, TheSearchedPatientShowsTheAdmissionAndTheLatestDischarge) {
    ASSERT_TRUE(findEnquiryPatient(db(), 22, std::nullopt).has_value()) << "an earlier day's patient is searched";
    EXPECT_FALSE(findEnquiryPatient(db(), 22, QDate::currentDate()).has_value());
    const EnquiryAdmission admitted = findEnquiryAdmission(db(), 23);
    EXPECT_EQ(admitted.ipNo, "IP/2");
    EXPECT_EQ(admitted.admitted, QDateTime(QDate::currentDate(), QTime(8, 5)));
    EXPECT_EQ(admitted.discharged, QDateTime(QDate::currentDate().addDays(-25), QTime(16, 45)));
    const EnquiryAdmission never = findEnquiryAdmission(db(), 21);
    EXPECT_EQ(never.ipNo, "");
    EXPECT_FALSE(never.admitted.isValid());
    EXPECT_FALSE(never.discharged.isValid());
}
