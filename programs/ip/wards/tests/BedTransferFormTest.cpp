#include "programs/ip/wards/StayRecords.h"
#include "WardsFixture.h"

#include "platform/ui/FormRegistry.h"
#include "platform/ui/LookupField.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>
#include <gtest/gtest.h>

using namespace tervian;
namespace tt = tervian::testing;
using Answer = ui::Messages::Answer;

namespace {

class BedTransferFormTest : public ip::testing::WardsDatabaseTest {
protected:
    void SetUp() override {
        WardsDatabaseTest::SetUp();
        if (IsSkipped())
            return;
        db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL'), (2, 'ICU')");
        db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (1, 'G1', 1), (2, 'I1', 2)");
        db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname) VALUES (11, 'RAMAN')");
        ip::AdmissionEntry e;
        e.patientCode = 11;
        e.patientName = QStringLiteral("RAMAN");
        e.bedCode = 1;
        e.admittedAt = QDateTime({2024, 6, 5}, {10, 30});
        ip = ip::StayRecords::admit(e).ipNo;
    }
    static ui::LookupField& lookup(QWidget& form, const char* field) {
        for (ui::LookupField* l : form.findChildren<ui::LookupField*>())
            if (l->spec().field == QLatin1String(field))
                return *l;
        throw std::runtime_error(field);
    }
    void show(tt::FormDriver& driver) {
        driver.type("txtcode", "11");
        driver.focus("txtcode");
        driver.press(Qt::Key_Return);
    }
    QString ip;
};

TEST_F(BedTransferFormTest, MovesTheStayRefusesEarlyTimesAndUndoesTheLatest) {
    TERVIAN_REQUIRE_ENGINE();
    std::unique_ptr<QWidget> form(ui::FormRegistry::create("frmIPBedTransfer"));
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    show(driver);
    EXPECT_EQ(driver.text("txtIPno"), ip);
    EXPECT_EQ(driver.text("txtBed"), "G1");
    lookup(*form, "txtWardnew").setValue(2, QStringLiteral("ICU"));
    lookup(*form, "txtBednew").setValue(2, QStringLiteral("I1"));
    // Before the admission: told, nothing moves, the entry stays.
    driver.find<QDateEdit>("dtpTrDate").setDate(QDate(2024, 6, 5));
    driver.find<QTimeEdit>("dtpTrTime").setTime(QTime(9, 0));
    driver.click("btnSave");
    EXPECT_FALSE(messages.saw("Data Saved Successfully"));
    EXPECT_EQ(driver.text("txtIPno"), ip);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer"), 1);

    driver.find<QTimeEdit>("dtpTrTime").setTime(QTime(12, 15));
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join("|").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE Bedcode = 2 AND OccupiedStatus = 1 AND Activeflag = 1"),
              1);
    EXPECT_EQ(count("SELECT Patientcode FROM IP_BedSetup WHERE Bedcode = 2"), 11);
    EXPECT_EQ(count("SELECT OccupiedStatus FROM IP_BedSetup WHERE Bedcode = 1"), 0);

    // Delete undoes it: back in bed 1.
    show(driver);
    EXPECT_EQ(driver.text("txtBed"), "I1");
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_TRUE(messages.saw("Data Deleted Successfully")) << messages.texts().join("|").toStdString();
    EXPECT_EQ(count("SELECT Patientcode FROM IP_BedSetup WHERE Bedcode = 1"), 11);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE Activeflag = 1"), 1);
}

}  // namespace
