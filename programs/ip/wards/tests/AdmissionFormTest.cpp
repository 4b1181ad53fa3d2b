/*
 * Drives the admission form through its widgets against a test database and checks both the
 * messages and the rows left behind. SetUp seeds one ward with two beds and two patients
 * registered for the day, and enter() fills the form as a clerk would. The single test runs three
 * saves in a row on the same form, so each step depends on the rows and the cleared boxes the step
 * before it left.
 */
#include "programs/ip/wards/FrmIPAdmission.h"
#include "WardsFixture.h"

#include "platform/ui/FormRegistry.h"
#include "kit/forms/LookupField.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

class AdmissionFormTest : public ip::testing::WardsDatabaseTest {
protected:
    void SetUp() override {
        WardsDatabaseTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so without this check the
        // seeding would go on without a usable database.
        if (IsSkipped())
            return;
        seedDoctor();
        db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')");
        db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (1, 'G1', 1), (2, 'G2', 1)");
        for (int patient : {11, 12}) {
            db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname) VALUES (?, ?)",
                      {patient, QStringLiteral("PATIENT %1").arg(patient)});
            // The registration carries doctor 4. enter() sets no doctor, so the Doctorcode = 4
            // expected in the saved stay has to come from this row.
            db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode) "
                      "VALUES (1, 2024, ?, ?, ?, 4)",
                      {patient, patient, QDate(2024, 6, 5)});
        }
    }

    // Finds a lookup by the field name in its spec. An unknown name throws with that name, which
    // fails the test readably instead of handing back a null reference.
    static ui::LookupField& lookup(QWidget& form, const char* field) {
        for (ui::LookupField* l : form.findChildren<ui::LookupField*>())
            if (l->spec().field == QLatin1String(field))
                return *l;
        throw std::runtime_error(field);
    }
    // The patient goes first, because showing another patient empties the bed.
    void enter(tt::FormDriver& driver, QWidget& form, int patient, int bed) {
        driver.type("TxtPatientID", QString::number(patient));
        driver.focus("TxtPatientID");
        driver.press(Qt::Key_Return);
        lookup(form, "txtWard").setValue(1, QStringLiteral("GENERAL"));
        lookup(form, "txtBed").setValue(bed, QStringLiteral("G%1").arg(bed));
    }
};

TEST_F(AdmissionFormTest, SavesTheStayAndTellsATakenBedKeepingTheEntry) {
    TERVIAN_REQUIRE_ENGINE();
    std::unique_ptr<QWidget> form(ui::FormRegistry::create("FrmIPAdmission"));
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    EXPECT_EQ(driver.text("txtIPNo"), "1/2024-25");
    enter(driver, *form, 11, 1);
    EXPECT_EQ(driver.text("TxtFirstName"), "PATIENT 11");
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join("|").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission WHERE IPNo = '1/2024-25' AND PatientCode = 11 "
                    "AND Doctorcode = 4 AND BedCode = 1 AND AdmissionStatus = 1"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE Bedcode = 1 AND OccupiedStatus = 1"), 1);
    EXPECT_EQ(driver.text("TxtPatientID"), "");  // a new admission follows
    EXPECT_EQ(driver.text("txtIPNo"), "2/2024-25");

    // The same patient again is refused before anything is written.
    messages.clear();
    // Bed 2 is vacant, so the refusal can come only from the current stay of patient 11.
    enter(driver, *form, 11, 2);
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("This patient is already registered"));

    // Bed 1 taken meanwhile (another counter): the save is told and the entry stays.
    messages.clear();
    driver.type("TxtPatientID", "");
    // Setting the lookup directly bypasses the bed picker, so an occupied bed reaches the save as
    // a stale choice would.
    enter(driver, *form, 12, 1);
    driver.click("btnSave");
    EXPECT_FALSE(messages.saw("Data Saved Successfully"));
    EXPECT_FALSE(messages.shown().empty());
    EXPECT_EQ(driver.text("TxtPatientID"), "12");
    // One save succeeded and two were refused, so a refused save must leave no row in either
    // table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Ledger WHERE Groupcode = 27"), 1);
}

}  // namespace
