#include "programs/ip/wards/frmIPBedStatus.h"
#include "programs/ip/wards/StayRecords.h"
#include "WardsFixture.h"

#include "platform/ui/FormRegistry.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

class BedStatusTest : public ip::testing::WardsDatabaseTest {};

TEST_F(BedStatusTest, TwentyBedsMakeTwentyButtonsEightARowOccupiedFirst) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')");
    for (int bed = 1; bed <= 20; ++bed)
        db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (?, ?, 1)",
                  {bed, QStringLiteral("B%1").arg(bed, 2, 10, QLatin1Char('0'))});
    db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname) VALUES (11, 'RAMAN')");
    // An ended stay of the same patient in the same bed must not add a second button.
    db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, BedCode, "
              "AdmissionStatus) VALUES (1, 2023, 1, '1/2023-24', 11, 20, 0)");
    ip::AdmissionEntry e;
    e.patientCode = 11;
    e.patientName = QStringLiteral("RAMAN");
    e.bedCode = 20;
    e.admittedAt = QDateTime({2024, 6, 5}, {10, 30});
    const QString ip = ip::StayRecords::admit(e).ipNo;

    ip::frmIPBedStatus board;
    tt::FormDriver driver(board);
    for (int round = 0; round < 2; ++round) {
        driver.click("cmdBedstatus");
        ASSERT_EQ(board.bedButtonCount(), 20);
        EXPECT_EQ(board.findChildren<QRadioButton*>().size(), 20);
    }
    EXPECT_EQ(board.bedButton(0)->text(), "B20");  // the occupied bed comes first
    EXPECT_EQ(board.bedButton(1)->text(), "B01");
    // Buttons 9 and 17 (indexes 8 and 16) start the second and third rows.
    for (int index : {8, 16}) {
        EXPECT_EQ(board.bedButton(index)->x(), board.bedButton(0)->x()) << index;
        EXPECT_GT(board.bedButton(index)->y(), board.bedButton(index - 8)->y()) << index;
    }
    board.optBed_Click(0);
    EXPECT_EQ(board.selectedIPNo(), ip);
    EXPECT_EQ(board.selectedPatientCode(), 11);
    // A vacant bed clears the selection.
    board.optBed_Click(1);
    EXPECT_EQ(board.selectedIPNo(), "");
    EXPECT_EQ(board.selectedPatientCode(), 0);

    driver.click("cmdShow");
    auto& list = driver.find<QTreeWidget>("lvwBedDetails");
    ASSERT_EQ(list.topLevelItemCount(), 20);
    EXPECT_EQ(list.topLevelItem(0)->text(2), ip);
    EXPECT_EQ(list.topLevelItem(0)->text(4), "RAMAN");
    EXPECT_EQ(board.bedButtonCount(), 0);
}

TEST_F(BedStatusTest, BedNumbersSortAsTextWithinOccupiedAndVacantBeds) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')");
    db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (1, '9', 1), (2, '10', 1), (3, '2', 1), "
              "(4, '11', 1)");
    registeredToday(11, QStringLiteral("RAMAN"));
    registeredToday(12, QStringLiteral("SITA"));
    admitted(11, 1);
    admitted(12, 4);
    ip::frmIPBedStatus board;
    tt::FormDriver driver(board);
    driver.click("cmdBedstatus");
    QStringList order;
    for (int i = 0; i < board.bedButtonCount(); ++i)
        order << board.bedButton(i)->text();
    EXPECT_EQ(order, QStringList({"11", "9", "10", "2"}));
}

}  // namespace
