/*
 * Checks how the bed status board lays out a ward as coloured buttons or as a list, and how it
 * reacts when a bed is picked. Each test seeds its own wards, beds and stays first, then opens the
 * form and drives it through a form driver, reading the outcome from the widgets, the selection
 * getters and the recorded messages. The layout is a snapshot taken when a view button is pressed,
 * whereas a click on a bed looks at the stay as it is at that moment. The tests on ended stays
 * depend on that difference.
 */
#include "programs/ip/wards/frmIPBedStatus.h"
#include "programs/ip/wards/StayRecords.h"
#include "WardsFixture.h"

#include "platform/ui/FormRegistry.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// Seeds just the doctor for the admissions. Wards and beds are left to the tests, because one of
// them needs a form opened with no ward at all.
class BedStatusTest : public ip::testing::WardsDatabaseTest {
protected:
    void SetUp() override {
        WardsDatabaseTest::SetUp();
        if (!IsSkipped())
            seedDoctor();
    }
};

TEST_F(BedStatusTest, TwentyBedsMakeTwentyButtonsEightARowOccupiedFirst) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')");
    // The number is padded to two digits, so bed 1 becomes B01 and bed 20 stays B20. Text order
    // and numeric order therefore agree here; the last test covers numbers where they differ.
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
    // The patient gets the last bed by number, so B20 can reach the first button only through
    // being occupied.
    e.bedCode = 20;
    e.admittedAt = QDateTime({2024, 6, 5}, {10, 30});
    const QString ip = ip::StayRecords::admit(e).ipNo;

    ip::frmIPBedStatus board;
    tt::FormDriver driver(board);
    // The second round shows that a new layout replaces the old one. Counting the child radio
    // buttons as well catches old widgets that were dropped from the board's own count but still
    // belong to the form.
    for (int round = 0; round < 2; ++round) {
        driver.click("cmdBedstatus");
        ASSERT_EQ(board.bedButtonCount(), 20);
        EXPECT_EQ(board.findChildren<QRadioButton*>().size(), 20);
    }
    // The occupied bed comes first, maroon; the vacant ones dark green; white captions.
    const struct {
        int index;
        QString caption;
        QColor colour;
    } beds[] = {{0, "Bed - B20 IPno.-" + ip, QColor(128, 0, 0)}, {1, "Bed - B01 Vacant", QColor(43, 85, 43)}};
    for (const auto& b : beds) {
        QRadioButton* button = board.bedButton(b.index);
        EXPECT_EQ(button->text(), b.caption);
        EXPECT_EQ(button->palette().color(QPalette::Window), b.colour) << b.index;
        EXPECT_EQ(button->palette().color(QPalette::WindowText), QColor(Qt::white)) << b.index;
        EXPECT_FALSE(button->isChecked());
    }
    // Buttons 9 and 17 (indexes 8 and 16) start the second and third rows, under the first.
    for (int index : {8, 16}) {
        // With eight buttons a row, indexes 8 and 16 both fall in column 0, so they share the x
        // position of button 0.
        EXPECT_EQ(board.bedButton(index)->x(), board.bedButton(0)->x()) << index;
        // Twips rarely convert to whole pixels, so one pixel of rounding is allowed.
        EXPECT_NEAR(board.bedButton(index)->y() - board.bedButton(index - 8)->y(), ui::twipsToPixels(600, &board), 1)
            << "rows 600 twips apart";
    }
    EXPECT_NEAR(board.bedButton(1)->x() - board.bedButton(0)->x(), ui::twipsToPixels(1700, &board), 1);
    // The checks after the vacant bed compare the complete message list, so anything shown earlier
    // has to go.
    messages.clear();
    auto& frame = driver.find<QGroupBox>("fraPatient");
    EXPECT_EQ(frame.title(), "Patient Code");
    board.bedButton(0)->click();
    EXPECT_EQ(board.selectedIPNo(), ip);
    EXPECT_EQ(board.selectedPatientCode(), 11);
    EXPECT_FALSE(frame.isHidden());
    EXPECT_EQ(frame.title(), " Patient name : RAMAN / Patient code : 11");
    EXPECT_FALSE(board.bedButton(0)->isChecked()) << "no bed button stays chosen";
    // Measured while the patient frame is visible, so that the frame's size is part of the
    // minimum.
    EXPECT_LE(board.minimumSizeHint().width(), 1366) << "the board with its patient frame fits the screen";
    EXPECT_LE(board.minimumSizeHint().height(), 700);
    // A vacant bed says so and hides the frame, keeping the selection.
    board.bedButton(1)->click();
    // Button 1 is B01, the first vacant bed.
    ASSERT_EQ(messages.texts(), QStringList{"Bed is vacant"});
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::None);
    EXPECT_EQ(messages.last().buttons, ui::Messages::Buttons::Ok);
    EXPECT_TRUE(frame.isHidden());
    // A hidden frame therefore does not mean that nothing is selected: the stay picked before
    // remains available to whatever reads the selection.
    EXPECT_EQ(board.selectedIPNo(), ip);
    EXPECT_EQ(board.selectedPatientCode(), 11);

    // Switching to the list removes the bed buttons, as the count of 0 below shows, so no button
    // may be used after this point.
    driver.click("cmdShow");
    auto& list = driver.find<QTreeWidget>("lvwBedDetails");
    ASSERT_EQ(list.topLevelItemCount(), 20);
    EXPECT_EQ(list.topLevelItem(0)->text(2), ip);
    EXPECT_EQ(list.topLevelItem(0)->text(3), "11");
    EXPECT_EQ(list.topLevelItem(0)->text(4), "RAMAN");
    // The admission time is shown day first: 5 June 2024, 10:30 becomes 05/06/2024 10:30.
    EXPECT_EQ(list.topLevelItem(0)->text(5), "05/06/2024 10:30");
    // Row 0 is the occupied bed and row 1 a vacant one. Both are bold in the name column; only the
    // text colour tells them apart.
    for (int row : {0, 1}) {
        EXPECT_TRUE(list.topLevelItem(row)->font(4).bold()) << row;
        // An item with no foreground set returns a brush of style NoBrush and is drawn in the
        // list's own colour, so for the vacant row the style is checked instead of a colour.
        const QBrush text = list.topLevelItem(row)->foreground(1);
        if (row == 0)
            EXPECT_EQ(text.color(), QColor(255, 0, 0)) << "an occupied bed's row is red";
        else
            EXPECT_EQ(text.style(), Qt::NoBrush) << "a vacant bed's row keeps the list's colour";
    }
    EXPECT_EQ(board.bedButtonCount(), 0);
    EXPECT_TRUE(frame.isHidden());
}

TEST_F(BedStatusTest, AStayEndedMeanwhileIsNotFoundAndTheEarlierSelectionStays) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')");
    db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (1, 'G1', 1), (2, 'G2', 1)");
    registeredToday(11, QStringLiteral("RAMAN"));
    registeredToday(12, QStringLiteral("SITA"));
    // Both beds are occupied, so the bed number decides their order: G1 is button 0 and G2 is
    // button 1.
    const QString first = admitted(11, 1);
    const QString second = admitted(12, 2);
    ip::frmIPBedStatus board;
    tt::FormDriver driver(board);
    driver.click("cmdBedstatus");
    ASSERT_EQ(board.bedButtonCount(), 2);
    board.bedButton(0)->click();
    ASSERT_EQ(board.selectedIPNo(), first);
    // The second stay ends at another desk after the board was laid out.
    db().exec("UPDATE IP_Admission SET AdmissionStatus = 0 WHERE IPNo = ?", {second});
    // The button still dates from the time when the second stay was current, but the click finds
    // no current stay for it any more.
    board.bedButton(1)->click();
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"});
    EXPECT_EQ(board.selectedIPNo(), first);
    EXPECT_EQ(board.selectedPatientCode(), 11);
    auto& frame = driver.find<QGroupBox>("fraPatient");
    // Unlike a click on a vacant bed, which hides the frame, a stay that is not found leaves the
    // earlier patient on display.
    EXPECT_FALSE(frame.isHidden());
    EXPECT_EQ(frame.title(), " Patient name : RAMAN / Patient code : 11");
    // The next layout leaves out the occupied bed without a current stay.
    driver.click("cmdBedstatus");
    // Only the admission row was ended, and the bed's own row was not released. G2 is then neither
    // vacant nor backed by a stay, so it gets no button and G1 alone remains.
    EXPECT_EQ(board.bedButtonCount(), 1);
}

TEST_F(BedStatusTest, WithoutAWardOfTheListBothViewsAskForOne) {
    TERVIAN_REQUIRE_ENGINE();
    {
        // Opened before any ward exists, so there is nothing to preselect. The block ends this
        // form's life before the second one is opened.
        ip::frmIPBedStatus empty;  // no ward at all
        tt::FormDriver driver(empty);
        for (const char* view : {"cmdBedstatus", "cmdShow"}) {
            messages.clear();
            driver.click(view);
            EXPECT_EQ(messages.texts(), QStringList{"Select ward name"}) << view;
        }
    }
    db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL'), (2, 'EMPTY')");
    db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (1, 'G1', 1)");
    ip::frmIPBedStatus board;
    tt::FormDriver driver(board);
    // EMPTY has the higher ward code but sorts before GENERAL, so the name decides the
    // preselection.
    EXPECT_EQ(driver.text("cboWard"), "EMPTY") << "the first ward by name";
    // Blank or unknown text is refused with a message. "general" is accepted in spite of its case
    // and gives one button. EMPTY is a real ward, so it gives no message, and its 0 buttons also
    // show that the button of the case before was cleared.
    const struct {
        const char* typed;
        int buttons;
        bool refused;
    } cases[] = {{"  ", 0, true}, {"NO SUCH WARD", 0, true}, {"general", 1, false}, {"EMPTY", 0, false}};
    for (const auto& c : cases) {
        messages.clear();
        driver.type("cboWard", c.typed);
        driver.click("cmdBedstatus");
        EXPECT_EQ(messages.saw("Select ward name"), c.refused) << c.typed;
        EXPECT_EQ(board.bedButtonCount(), c.buttons) << c.typed;
    }
    // The ward is still EMPTY from the last case.
    driver.click("cmdShow");
    EXPECT_EQ(driver.find<QTreeWidget>("lvwBedDetails").topLevelItemCount(), 0) << "a ward without beds";

    // Closing asks first; the opening was recorded once.
    messages.clear();
    // The answer has to be set before close(), which asks its question straight away.
    messages.answer(ui::Messages::Answer::No);
    board.close();
    EXPECT_EQ(messages.texts(), QStringList{"Exit (Y/N)"});
    EXPECT_TRUE(board.isVisible());
    // Two forms were opened in this test, the one without wards and this one, and each opening
    // adds one row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmIPBedStatus' AND UserAction = 1"), 2);
}

TEST_F(BedStatusTest, BedNumbersSortAsTextWithinOccupiedAndVacantBeds) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')");
    // Chosen so that the two orders differ: as text they sort 10, 11, 2, 9, as numbers 2, 9, 10,
    // 11.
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
    // Occupied beds come first, 11 before 9, then the vacant ones, 10 before 2. Bed 9 was admitted
    // first and has stay number 1, so the order of admission plays no part.
    EXPECT_EQ(order, QStringList({"Bed - 11 IPno.-2/2024-25", "Bed - 9 IPno.-1/2024-25", "Bed - 10 Vacant",
                                  "Bed - 2 Vacant"}));
}

}  // namespace
