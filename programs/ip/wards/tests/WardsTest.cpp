/*
 * Drives the ward and bed windows and the stay records against a test database, then checks the
 * rows, flags and messages they leave. Window tests open a form by its registered name, work it
 * through a FormDriver and read the scripted messages. Stay tests call StayRecords directly and
 * compare the text of the db::SaveRefused it throws. The builders insert masters under fixed
 * codes, so later codes and IP numbers follow from the order of a test's own steps. Rivalry
 * between counters is played by a second connection whose work the test's own save has to take
 * into account.
 */
#include "programs/ip/wards/StayRecords.h"
#include "WardsFixture.h"

#include "platform/db/Transaction.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "testing/FormDriver.h"
#include "testing/OtherDesk.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;
using Answer = ui::Messages::Answer;

namespace {

// Holds the builders the tests share. They write master rows by plain SQL under codes the test
// picks, so a stay test does not depend on the ward and bed windows.
class WardsTest : public ip::testing::WardsDatabaseTest {
protected:
    void SetUp() override {
        // The base goes first: it sets up the database, the login and the registered windows that
        // the rest of this class uses.
        WardsDatabaseTest::SetUp();
        // The base returns early when the test is skipped, before its start-up rows are made, so
        // the doctor is added only when that did not happen.
        if (!IsSkipped())
            seedDoctor();
    }

    // Finds the window among the forms the base's SetUp registered. The caller owns the widget, so
    // it goes with the pointer, or when another window is assigned to it.
    std::unique_ptr<QWidget> open(const char* window) {
        return std::unique_ptr<QWidget>(ui::FormRegistry::create(QString::fromLatin1(window)));
    }
    // Compared with 0 at the end of window tests, so a refusal that also left a row in ERRENTRY
    // would fail them.
    int errors() { return count("SELECT COUNT(*) FROM ERRENTRY"); }

    // Goes past the name checks of the ward window; the caller must keep the codes distinct.
    void ward(int code, const QString& name) {
        db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (?, ?)", {code, name});
    }
    // OccupiedStatus is not given, so the bed starts with the table's default, which the
    // admissions below take as free.
    void bed(int code, const QString& number, int wardCode) {
        db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (?, ?, ?)", {code, number, wardCode});
    }
    // Picks the row from the search list, so btnSearch has to be clicked before this.
    static void display(tt::FormDriver& form, const QString& code) { form.pickListed("lvwSearch", code); }

    // The stay of the patient, registered here unless it is already: a transfer holds it.
    ip::AdmissionEntry entry(int patient, int bedCode, const QDateTime& at = QDateTime({2024, 6, 5}, {10, 30})) {
        // The guard lets a test ask for the same patient more than once, as with patient 11
        // admitted a second time. The code is bound twice, for the new row and for the lookup.
        db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Activeflag) SELECT ?, 'RAMAN', 1 "
                  "WHERE NOT EXISTS (SELECT 1 FROM Gen_Patient WHERE Patientcode = ?)",
                  {patient, patient});
        // The ward is left at its default here; tests about the place set wardCode themselves.
        ip::AdmissionEntry e;
        e.patientCode = patient;
        e.patientName = QStringLiteral("RAMAN");
        e.doctorCode = 4;
        e.bedCode = bedCode;
        e.remarks = QStringLiteral("");
        e.admittedAt = at;
        return e;
    }
    // Patient 11 admitted into bed 1 at the time, and the transfer of that stay to bed 3.
    ip::TransferEntry admittedAndMoving(const QDateTime& admitted) {
        ip::TransferEntry move;
        // The admission is really written at this point, so beds and wards must exist before the
        // call. The caller still has to set movedAt, which is left open here.
        move.ipNo = ip::StayRecords::admit(entry(11, 1, admitted)).ipNo;
        move.patientCode = 11;
        move.newBed = 3;
        return move;
    }
    // Beds 1 and 2 stand in ward 1, beds 3 and 4 in ward 2. Tests lean on these codes, and a bed
    // saved afterwards through the window is expected to get code 5.
    void twoWardsFourBeds() {
        ward(1, "GENERAL");
        ward(2, "ICU");
        bed(1, "G1", 1);
        bed(2, "G2", 1);
        bed(3, "I1", 2);
        bed(4, "I2", 2);
    }
    // Turns a refused save into its text, so one comparison checks both that it was refused and
    // why. Work that goes through gives a null string, and any other exception passes on and fails
    // the test.
    QString refusal(const std::function<void()>& work) {
        try {
            work();
        } catch (const db::SaveRefused& refused) {
            return refused.text();
        }
        return QString();
    }
};

// The part after the dash is the next year's text from its third character on: 2024 gives 2025 and
// so 25, 2099 gives 2100 and so 00, 99 gives 100 and so 0, and 9 gives 10, which leaves nothing.
TEST(IpNumber, IsNumberYearAndTheNextYearsLastDigits) {
    const struct {
        int number, year;
        const char* text;
    } cases[] = {{15, 2024, "15/2024-25"}, {1, 2025, "1/2025-26"}, {7, 2099, "7/2099-00"}, {3, 9, "3/9-"},
                 {120, 99, "120/99-0"}};
    for (const auto& c : cases)
        EXPECT_EQ(ip::ipNumber(c.number, c.year), c.text) << c.number << " " << c.year;
}

// Amounts are compared in paise, so 12.5 must come out as exactly 1250. A refused text gives no
// value at all rather than zero, and a number with letters behind it is refused whole instead of
// being read up to the letters.
TEST(BedCharges, TakeAmountsAndRefuseCommasNegativesAndText) {
    EXPECT_EQ(ip::chargeOf(""), db::Money());
    EXPECT_EQ(ip::chargeOf(" 500 "), db::Money::fromPaise(50000));
    EXPECT_EQ(ip::chargeOf("12.5"), db::Money::fromPaise(1250));
    for (const char* refused : {"1,000", "-5", "abc", "12abc"})
        EXPECT_FALSE(ip::chargeOf(refused).has_value()) << refused;
}

TEST_F(WardsTest, WardMasterSavesChecksNamesAndLeavesAReferredWardInPlace) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open("frmWardsetup");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    driver.click("btnNew");
    // The outer spaces are dropped and the letter case is kept, so the row holds general.
    driver.type("txtName", "  general ");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    EXPECT_EQ(db().scalar("SELECT Wardname FROM IP_Wardsetup WHERE Wardcode = 1").toString(), "general");

    // Spaces alone count as blank, and GENERAL collides with the stored general because names are
    // compared without regard to case.
    const struct {
        const char* name;
        const char* message;
    } refusals[] = {{"   ", "Ward name should not be blank"},
                    {"GEN/1", "Ward name should not contain invalid characters: /"},
                    {"GENERAL", "Ward name already exists"}};
    for (const auto& r : refusals) {
        driver.click("btnNew");
        driver.type("txtName", r.name);
        driver.click("btnSave");
        EXPECT_EQ(messages.last().text, r.message) << r.name;
    }
    // Still the one row from the first save: none of the three refused names was written.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Wardsetup"), 1);

    // A bed in the ward: the database refuses the delete and the ward stays shown.
    bed(1, "G1", 1);
    driver.click("btnSearch");
    display(driver, "1");
    // The answer is scripted before the click, because the delete asks its question while the
    // click is still running.
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text,
              "Cannot Remove This Informations . Because It Contains One or More Of Your Enteries");
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Wardsetup"), 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(WardsTest, WardViewPagesFifteenAtATime) {
    TERVIAN_REQUIRE_ENGINE();
    // The number is padded to two digits so that names sort in the order of their codes: WARD 02
    // comes before WARD 10.
    for (int i = 1; i <= 16; ++i)
        ward(i, QStringLiteral("WARD %1").arg(i, 2, 10, QLatin1Char('0')));
    auto form = open("frmWardsetup");
    tt::FormDriver driver(*form);
    driver.click("btnView");
    // The first figure is the last record reached, not the number of rows on the page: 15 on page
    // one, then 16 on page two, which holds a single row.
    EXPECT_EQ(driver.find<QLabel>("lblRecords").text(), "15 of 16 Records / 1 of 2 Pages");
    driver.click("cmdNext");
    EXPECT_EQ(driver.find<QLabel>("lblRecords").text(), "16 of 16 Records / 2 of 2 Pages");
}

TEST_F(WardsTest, BedMasterStoresWardAndChargesAndRefusesBadEntries) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open("frmBed");
    tt::FormDriver driver(*form);
    // No wards at all: a bed cannot be saved.
    driver.click("btnNew");
    driver.type("txtBedDesc", "G1");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Ward should not be blank");

    twoWardsFourBeds();
    // The window is opened again so that its ward list is filled from the rows just inserted. The
    // first driver belongs to the window replaced here, so everything below goes through the
    // second one.
    form = open("frmBed");
    tt::FormDriver second(*form);
    auto& wards = second.find<QComboBox>("cboWard");
    ASSERT_EQ(wards.count(), 2);
    // The refused charges come first and use the same bed number as the good one. Had either been
    // saved, 500 would meet a number already taken.
    const struct {
        const char* charge;
        bool saved;
    } cases[] = {{"1,000", false}, {"-5", false}, {"500", true}};
    for (const auto& c : cases) {
        second.click("btnNew");
        second.type("txtBedDesc", "G9");
        wards.setCurrentIndex(wards.findText("ICU"));
        second.find<QLineEdit>("txtBedcharge").setText(c.charge);
        second.find<QLineEdit>("txtDrcharge").setText("");
        second.click("btnSave");
        EXPECT_EQ(messages.last().text == "Data Saved Successfully", c.saved) << c.charge;
    }
    // One row proves that the two refused charges stored nothing, and that a new bed starts free,
    // without a patient and with the login's shift 1.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedSetup WHERE Bednumber = 'G9' AND Wardcode = 2 AND Shift = 1 "
                    "AND OccupiedStatus = 0 AND Patientcode IS NULL"),
              1);
    // Both sides are compared as Money, 500 being 50000 paise, so the type in which the engine
    // returns the amount does not matter.
    EXPECT_EQ(db::Money::fromVariant(db().scalar("SELECT Bed_Charge FROM IP_BedSetup WHERE Bednumber = 'G9'")),
              db::Money::fromPaise(50000));
    // The same number in another ward and letter case is taken already.
    second.click("btnNew");
    second.type("txtBedDesc", "g1");
    wards.setCurrentIndex(wards.findText("ICU"));
    second.click("btnSave");
    EXPECT_EQ(messages.last().text, "Bed number already exists");

    // Shown again: its ward and the amount as typed.
    second.click("btnSearch");
    // Four beds were seeded, so the one saved through the window has code 5.
    display(second, "5");
    EXPECT_EQ(wards.currentText(), "ICU");
    EXPECT_EQ(second.text("txtBedcharge"), "500");
    EXPECT_EQ(second.text("txtDrcharge"), "0");
    EXPECT_EQ(errors(), 0);
}

TEST_F(WardsTest, BedViewFiltersOnTheWardName) {
    TERVIAN_REQUIRE_ENGINE();
    twoWardsFourBeds();
    auto form = open("frmBed");
    tt::FormDriver driver(*form);
    driver.click("btnView");
    driver.type("txtView", "ic");
    driver.click("cmdShow");
    // The lower-case ic finds ICU with beds 3 and 4 and passes over GENERAL. The label's total
    // counts the filtered rows, 2, and not all four beds.
    EXPECT_EQ(driver.find<QLabel>("lblRecords").text(), "2 of 2 Records / 1 of 1 Pages");
}

// The four rows are the admission, the patient's ledger, the bed's new state and the first row of
// the stay's bed history. They stand or fall together.
TEST_F(WardsTest, AnAdmissionWritesItsFourRowsOrNone) {
    TERVIAN_REQUIRE_ENGINE();
    twoWardsFourBeds();
    const ip::AdmissionSaved saved = ip::StayRecords::admit(entry(11, 1));
    EXPECT_EQ(saved.admissionNo, 1);
    EXPECT_EQ(saved.ipNo, "1/2024-25");
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission WHERE IPNo = '1/2024-25' AND PatientCode = 11 AND BedCode = 1 "
                    "AND AdmissionStatus = 1 AND Ledgercode = ? AND IsCompany = 0 AND InsCmpCode = 0",
                    {saved.ledgerCode}),
              1);
    EXPECT_EQ(db().scalar("SELECT Ledgername FROM Acc_Ledger WHERE Ledgercode = ?", {saved.ledgerCode}).toString(),
              "RAMAN-1/2024-25");
    EXPECT_EQ(db().scalar("SELECT Remarks FROM Acc_Ledger WHERE Ledgercode = ?", {saved.ledgerCode}).toString(),
              "Patient code: 11IP No 1/2024-25");
    EXPECT_EQ(count("SELECT Groupcode FROM Acc_Ledger WHERE Ledgercode = ?", {saved.ledgerCode}), 27);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedSetup WHERE Bedcode = 1 AND OccupiedStatus = 1 AND Patientcode = 11"),
              1);
    // The admission itself opens the bed history as entry 1, with no end date. Transfers later
    // close this row, and an undo opens it again.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE IPno = '1/2024-25' AND Bedcode = 1 AND Entryno = 1 "
                    "AND OccupiedStatus = 1 AND Activeflag = 1 AND Tr_ToDate IS NULL AND Remarks = ''"),
              1);

    // A failure after the ledger leaves nothing behind and the bed free.
    const int ledgers = count("SELECT COUNT(*) FROM Acc_Ledger");
    // The second argument is run inside the save, and its exception must come out unchanged after
    // the rollback, not turned into a refusal.
    EXPECT_THROW(ip::StayRecords::admit(entry(12, 2), [] { throw std::runtime_error("disk full"); }),
                 std::runtime_error);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Ledger"), ledgers);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer"), 1);
    EXPECT_EQ(count("SELECT OccupiedStatus FROM IP_BedSetup WHERE Bedcode = 2"), 0);

    // The same patient again, or another into the taken bed: told, nothing written.
    EXPECT_EQ(refusal([&] { ip::StayRecords::admit(entry(11, 2)); }), ip::StayRecords::PatientAdmitted);
    EXPECT_EQ(refusal([&] { ip::StayRecords::admit(entry(12, 1)); }), ip::StayRecords::BedTaken);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Ledger"), ledgers);

    // Numbers start again in the next year.
    loginContext().YearCode = 2025;
    // The number falls back to 1 because it is counted within the login year. Patient 12 and bed 2
    // can be used since the failed admission above left both free.
    EXPECT_EQ(ip::StayRecords::admit(entry(12, 2)).ipNo, "1/2025-26");
}

// An admission and a transfer each make two round trips on PostgreSQL: every test, hold
// and number under the admissions' lock with the transaction's start, the rows with the
// commit. They took ten and six, a round trip a read.
TEST_F(WardsTest, AnAdmissionAndATransferTakeTwoRoundTrips) {
    TERVIAN_REQUIRE_ENGINE();
    if (db().engine() != db::Engine::Postgres)
        GTEST_SKIP() << "round trips are counted on PostgreSQL";
    twoWardsFourBeds();
    qint64 admitting = 0, moving = 0;
    // Round 0 moves patient 11 from bed 1 to bed 2 in ward 1, round 1 moves patient 12 from bed 3
    // to bed 4 in ward 2. Both counts are overwritten, so the checks below see the second round.
    for (int round = 0; round < 2; ++round) {  // the first prepares the statements
        ip::AdmissionEntry admitted = entry(11 + round, 1 + 2 * round);
        admitted.wardCode = 1 + round;  // the ward the bed was picked in
        // Read after entry(), whose own insert of the patient would otherwise be counted with the
        // admission.
        qint64 before = db().roundTrips();
        const ip::AdmissionSaved saved = ip::StayRecords::admit(admitted);
        admitting = db().roundTrips() - before;
        ip::TransferEntry move;
        move.ipNo = saved.ipNo;
        move.patientCode = 11 + round;
        move.newWard = 1 + round;
        move.newBed = 2 + 2 * round;
        move.movedAt = QDateTime({2024, 6, 6}, {9, 0});
        before = db().roundTrips();
        ip::StayRecords::transfer(move);
        moving = db().roundTrips() - before;
    }
    EXPECT_EQ(admitting, 2);
    EXPECT_EQ(moving, 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedSetup WHERE OccupiedStatus = 1 AND Bedcode IN (2, 4)"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedSetup WHERE OccupiedStatus = 0 AND Bedcode IN (1, 3)"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE OccupiedStatus = 1"), 2);
}

// Another counter admitting at the same moment: its own connection takes the lock,
// admits its patient into the bed and holds the lock a while.
class OtherCounter : public tt::OtherDesk {
public:
    // The values are captured by copy, so the work does not lean on constructor arguments that are
    // gone once it returns. It writes the admission and the bed but no bed history.
    OtherCounter(const tt::FreshDatabase& database, int number, int patient, int bed)
        : tt::OtherDesk(database, {QStringLiteral("IP_Admission")}, [=](db::Database& connection) {
              connection.exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, "
                              "BedCode, AdmissionStatus) VALUES (1, 2024, ?, ?, ?, ?, 1)",
                              {number, ip::ipNumber(number, 2024), patient, bed});
              connection.exec("UPDATE IP_BedSetup SET OccupiedStatus = 1, Patientcode = ? WHERE Bedcode = ?",
                              {patient, bed});
          }) {}
};

TEST_F(WardsTest, TwoCountersAtOnceOneWinsTheOtherIsTold) {
    TERVIAN_REQUIRE_ENGINE();
    twoWardsFourBeds();
    {
        // Patient 22 has no stay, so bed 3, taken by the other connection, is the sole ground for
        // the refusal.
        OtherCounter other(database(), 90, 21, 3);  // the same bed, another patient
        EXPECT_EQ(refusal([&] { ip::StayRecords::admit(entry(22, 3)); }), ip::StayRecords::BedTaken);
        EXPECT_EQ(other.finish(), "");
    }
    {
        // Bed 3 stays occupied from the block above, so this counter uses bed 4. The test asks for
        // the free bed 2, which leaves the patient as the ground.
        OtherCounter other(database(), 91, 23, 4);  // the same patient, another bed
        EXPECT_EQ(refusal([&] { ip::StayRecords::admit(entry(23, 2)); }), ip::StayRecords::PatientAdmitted);
        EXPECT_EQ(other.finish(), "");
    }
    // The other counter writes no history rows, so a row here could come only from an admission
    // that should have been refused.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer"), 0);
    EXPECT_EQ(count("SELECT OccupiedStatus FROM IP_BedSetup WHERE Bedcode = 2"), 0);
}

// The ward and bed a window picked are checked again inside the save: a ward gone from the
// master, or a bed of another ward, is refused with the window's text and names the field;
// nothing of the admission or the transfer is written.
TEST_F(WardsTest, APlaceThatNoLongerHoldsIsRefusedInsideTheSave) {
    TERVIAN_REQUIRE_ENGINE();
    twoWardsFourBeds();
    namespace Field = ip::StayFields;
    // Like refusal(), but it also keeps the field, which tells a window where the fault lies.
    const auto refused = [](const std::function<void()>& work) -> std::pair<QString, QString> {
        try {
            work();
        } catch (const db::SaveRefused& refusal) {
            return {refusal.text(), refusal.field()};
        }
        return {QString(), QString()};
    };
    // Ward 1 holds bed 2, so there is no fault. Ward 9 does not exist, and bed 1 belongs to ward 1
    // and not to ward 2.
    EXPECT_EQ(ip::StayRecords::placeFault(1, 2), QString());
    EXPECT_EQ(ip::StayRecords::placeFault(9, 2), Field::Ward);
    EXPECT_EQ(ip::StayRecords::placeFault(2, 1), Field::Bed);
    EXPECT_TRUE(ip::StayRecords::hasVacantBed(2));
    EXPECT_FALSE(ip::StayRecords::hasVacantBed(9));

    const int ledgers = count("SELECT COUNT(*) FROM Acc_Ledger");
    // In the first case bed 1 is not in ward 9 either, yet the ward is named: it is tested before
    // the bed.
    const struct {
        int ward, bed;
        QString field;
    } admissions[] = {{9, 1, Field::Ward}, {2, 1, Field::Bed}};
    for (const auto& c : admissions) {
        ip::AdmissionEntry e = entry(11, c.bed);
        e.wardCode = c.ward;
        EXPECT_EQ(refused([&] { ip::StayRecords::admit(e); }),
                  std::make_pair(ip::StayRecords::InvalidAdmissionPlace, c.field));
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Ledger"), ledgers);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedSetup WHERE OccupiedStatus = 1"), 0);
    EXPECT_FALSE(ip::StayRecords::hasCurrentStay(11));

    // The ward named and the bed in it: admitted; the same patient again names the patient.
    ip::AdmissionEntry admitted = entry(11, 1);
    admitted.wardCode = 1;
    const QString ipNo = ip::StayRecords::admit(admitted).ipNo;
    EXPECT_TRUE(ip::StayRecords::hasCurrentStay(11));
    // Bed 2 is free and stands in ward 1, so the place holds and the refusal must name the
    // patient.
    admitted.bedCode = 2;
    EXPECT_EQ(refused([&] { ip::StayRecords::admit(admitted); }),
              std::make_pair(ip::StayRecords::PatientAdmitted, Field::Patient));

    ip::TransferEntry move;
    move.ipNo = ipNo;
    move.patientCode = 11;
    move.movedAt = QDateTime({2024, 6, 6}, {9, 0});
    const struct {
        int ward, bed;
        QString text;
        QString field;
    } transfers[] = {{9, 3, ip::StayRecords::InvalidTransferWard, Field::Ward},
                     {1, 3, ip::StayRecords::InvalidTransferBed, Field::Bed}};
    for (const auto& c : transfers) {
        move.newWard = c.ward;
        move.newBed = c.bed;
        EXPECT_EQ(refused([&] { ip::StayRecords::transfer(move); }), std::make_pair(c.text, c.field));
    }
    // The one row is the admission's own; neither refused transfer added to it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedSetup WHERE Bedcode = 3 AND OccupiedStatus = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedSetup WHERE Bedcode = 1 AND OccupiedStatus = 1"), 1);

    // The bed is still 3 from the last refused case. Correcting the ward alone makes the same
    // transfer valid.
    move.newWard = 2;
    ip::StayRecords::transfer(move);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedSetup WHERE Bedcode = 3 AND OccupiedStatus = 1 AND Patientcode = 11"),
              1);
}

TEST_F(WardsTest, TransfersMoveTheStayAndTheLatestIsUndone) {
    TERVIAN_REQUIRE_ENGINE();
    twoWardsFourBeds();
    const QDateTime admitted({2024, 6, 5}, {10, 30});
    ip::TransferEntry move = admittedAndMoving(admitted);
    // The local ip does not hide the namespace: a name in front of :: is looked up among
    // namespaces and types, not variables.
    const QString ip = move.ipNo;
    move.remarks = QStringLiteral("to icu");

    // Not after the admission, or into a taken bed: refused.
    move.movedAt = admitted;
    EXPECT_EQ(refusal([&] { ip::StayRecords::transfer(move); }), ip::StayRecords::TransferTooEarly);
    // Patient 12 takes bed 4 so that the next attempt, now with a valid time, fails on the bed
    // alone.
    ip::StayRecords::admit(entry(12, 4));
    move.movedAt = admitted.addSecs(3600);
    move.newBed = 4;
    EXPECT_EQ(refusal([&] { ip::StayRecords::transfer(move); }), ip::StayRecords::BedTaken);

    move.newBed = 3;
    ip::StayRecords::transfer(move);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE IPno = ? AND Bedcode = 1 AND OccupiedStatus = 0 "
                    "AND Tr_ToDate IS NOT NULL",
                    {ip}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE IPno = ? AND Bedcode = 3 AND OccupiedStatus = 1 "
                    "AND Tr_ToDate IS NULL AND Remarks = 'to icu'",
                    {ip}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedSetup WHERE Bedcode = 1 AND OccupiedStatus = 0 AND Patientcode IS NULL"),
              1);
    EXPECT_EQ(count("SELECT Patientcode FROM IP_BedSetup WHERE Bedcode = 3"), 11);
    // A later transfer may not start before the open row.
    move.newBed = 2;
    // This is 11:00, after the admission at 10:30 but before the open row, which began at 11:30.
    // The limit moves along with each transfer.
    move.movedAt = admitted.addSecs(1800);
    EXPECT_EQ(refusal([&] { ip::StayRecords::transfer(move); }), ip::StayRecords::TransferTooEarly);

    // Undo: back to bed 1, the first row open again; the first row itself stays.
    ip::StayRecords::undoLatestTransfer(ip);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE IPno = ? AND Activeflag = 1", {ip}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE IPno = ? AND Bedcode = 1 AND OccupiedStatus = 1 "
                    "AND Tr_ToDate IS NULL",
                    {ip}),
              1);
    EXPECT_EQ(count("SELECT Patientcode FROM IP_BedSetup WHERE Bedcode = 1"), 11);
    EXPECT_EQ(count("SELECT OccupiedStatus FROM IP_BedSetup WHERE Bedcode = 3"), 0);
    // The row left is the admission's own, and with no transfer after it there is nothing to take
    // back.
    EXPECT_EQ(refusal([&] { ip::StayRecords::undoLatestTransfer(ip); }), ip::StayRecords::NothingToUndo);

    // The old bed taken meanwhile: the undo is refused and nothing changes.
    move.newBed = 3;
    // Bed 1 is freed by this transfer at 12:30, which lets patient 13 in and blocks the way back.
    move.movedAt = admitted.addSecs(7200);
    ip::StayRecords::transfer(move);
    ip::StayRecords::admit(entry(13, 1));
    EXPECT_EQ(refusal([&] { ip::StayRecords::undoLatestTransfer(ip); }), ip::StayRecords::OldBedTaken);
    EXPECT_EQ(count("SELECT Patientcode FROM IP_BedSetup WHERE Bedcode = 3"), 11);
    // Both rows are still active, the admission's and the transfer's, so the refused undo did not
    // stop halfway.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE IPno = ? AND Activeflag = 1", {ip}), 2);
}

// Used to undo a transfer of a stay whose final bill was made, or was being made at
// another counter: the undo never looked for the bill, and the bill kept the beds it had
// gathered. Now it is refused, and a bill saved meanwhile is waited for and seen.
TEST_F(WardsTest, AnUndoIsRefusedOnceTheStaysFinalBillIsMadeThoughAtAnotherCounter) {
    TERVIAN_REQUIRE_ENGINE();
    twoWardsFourBeds();
    const QDateTime admitted({2024, 6, 5}, {10, 30});
    ip::TransferEntry move = admittedAndMoving(admitted);
    const QString ip = move.ipNo;
    move.movedAt = admitted.addSecs(3600);
    ip::StayRecords::transfer(move);
    // Takes the connection as an argument, so the same bill can be written by the other counter or
    // by the test itself.
    const auto makeBill = [ip](db::Database& c) {
        c.exec("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, IPno, Activeflag) VALUES (1, 2024, 1, ?, 1)",
               {ip});
    };
    // On PostgreSQL the bill comes from a second connection while the undo is asked for. On
    // another engine it is written first on the test's own connection, which checks the refusal
    // without the wait.
    if (tt::testEngine() == db::Engine::Postgres) {
        // The final bill's save as it takes the stay: its admission row for update.
        tt::OtherDesk billing(database(), {}, [&](db::Database& c) {
            db::Transaction unit(c);
            unit.lockRows(QStringLiteral("IP_Admission"), QStringLiteral("IPNo = ?"), {ip},
                          db::Transaction::RowLock::Update);
            unit.commit();
            makeBill(c);
        });
        EXPECT_EQ(refusal([&] { ip::StayRecords::undoLatestTransfer(ip); }), ip::StayRecords::FinallyBilled);
        EXPECT_EQ(billing.finish(), "");
    } else {
        makeBill(db());
        EXPECT_EQ(refusal([&] { ip::StayRecords::undoLatestTransfer(ip); }), ip::StayRecords::FinallyBilled);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE IPno = ? AND Activeflag = 1", {ip}), 2);
    EXPECT_EQ(count("SELECT Patientcode FROM IP_BedSetup WHERE Bedcode = 3"), 11);
    // An inactive bill no longer holds the stay, so the undo refused a moment ago now goes through
    // and puts patient 11 back in bed 1.
    db().exec("UPDATE IP_FinalBill SET Activeflag = 0");
    ip::StayRecords::undoLatestTransfer(ip);
    EXPECT_EQ(count("SELECT Patientcode FROM IP_BedSetup WHERE Bedcode = 1"), 11) << "a cancelled bill lets it go";
}

TEST(BedPeriod, AnOpenEndCountsToNowOnlyWhileTheStayIsCurrent) {
    const QDateTime now({2024, 6, 9}, {8, 0});
    const QDateTime closed({2024, 6, 7}, {9, 0});
    const QDateTime discharged({2024, 6, 8}, {12, 0});
    // The stored end wins even though the stay is current. Without one, a current stay runs to now
    // and an ended stay to its discharge.
    EXPECT_EQ(ip::StayRecords::periodEnd(closed, true, QVariant(), now), closed);
    EXPECT_EQ(ip::StayRecords::periodEnd(QVariant(), true, QVariant(), now), now);
    EXPECT_EQ(ip::StayRecords::periodEnd(QVariant(), false, discharged, now), discharged);
    // An ended stay with neither date has no end that could be known, so no value comes back
    // instead of a guess.
    EXPECT_FALSE(ip::StayRecords::periodEnd(QVariant(), false, QVariant(), now).has_value());
}

}  // namespace
