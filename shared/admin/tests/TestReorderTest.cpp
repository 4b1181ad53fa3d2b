// The display order of the laboratory tests.
#include "shared/admin/TestReorder.h"

#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QListWidget>
#include <QSqlQuery>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;
using ui::Messages;

namespace {

// Opens the ordering window on five tests whose stored numbers are NULL, 2, 1, 0 and -1, which
// covers a test never numbered, the usual range and one that is kept out of the list.
class TestReorderTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        loginContext().UserCode = 1;
        loginContext().MsgTitle = "Tervian Setup";
        db().exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'Haematology', 1), "
                  "(2, 'Biochemistry', 1)");
        db().exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName, Remarks) VALUES (1, 'Blood', '')");
        // Codes 12 and 13 share name and department on purpose: their entries read the same, so
        // only the test code can tell them apart when the order is saved.
        test(10, "Hb", 1, QVariant());
        test(11, "ESR", 1, 2);
        test(12, "Glucose", 2, 1);
        test(13, "Glucose", 2, 0);
        test(14, "Retired", 1, -1);
    }
    // The order is a QVariant so that a null one can be stored as NULL, for a test that was never
    // ordered.
    void test(int code, const QString& name, int dept, const QVariant& order) {
        db().exec("INSERT INTO LAB_TestMaster (TestCode, TestName, DeptNo, SampleNo, temp_testcode) "
                  "VALUES (?, ?, ?, 1, ?)",
                  {code, name, dept, order});
    }
    // "code:number" per test, by code.
    QStringList numbers() {
        // A NULL number reads as empty text, so a test never ordered appears as "10:".
        QStringList out;
        QSqlQuery q = db().exec("SELECT TestCode, temp_testcode FROM LAB_TestMaster ORDER BY TestCode");
        while (q.next())
            out << QStringLiteral("%1:%2").arg(q.value(0).toString(), q.value(1).toString());
        return out;
    }
    // Marks selected entries with "*", so one comparison covers both the order and the selection.
    QStringList entries(QListWidget& list) {
        QStringList out;
        for (int row = 0; row < list.count(); ++row)
            out << list.item(row)->text() + (list.item(row)->isSelected() ? "*" : "");
        return out;
    }

    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(TestReorderTest, TestsNeverOrderedComeFirstAndOnlyTheCurrentEntryMoves) {
    admin::TestReorder form;
    tt::FormDriver drive(form);
    auto& list = drive.find<QListWidget>("targetList");
    EXPECT_EQ(entries(list), (QStringList{"Hb(Haematology)", "Glucose(Biochemistry)", "Glucose(Biochemistry)",
                                          "ESR(Haematology)"}))
        << "unnumbered, then 0, 1, 2; the negative one is left out";
    // Both Glucose entries look alike; the code kept with the entry proves that 13, numbered 0,
    // stands before 12, numbered 1.
    EXPECT_EQ(list.item(1)->data(admin::TestReorder::TestCodeRole).toInt(), 13);

    // Row -1 means no current entry. Neither button may then move anything, nor may Up on the
    // first row or Down on the last.
    list.setCurrentRow(-1);
    drive.click("cmdUp");
    drive.click("cmdDown");
    list.setCurrentRow(0);
    drive.click("cmdUp");
    list.setCurrentRow(3);
    drive.click("cmdDown");
    EXPECT_EQ(entries(list), (QStringList{"Hb(Haematology)", "Glucose(Biochemistry)", "Glucose(Biochemistry)",
                                          "ESR(Haematology)*"}))
        << "nothing moves at the edges or without a current entry";

    // Hb is selected but not current, and ESR is made current with Select so that Hb keeps its
    // selection. Two clicks on Up take ESR from row 3 to row 1, while Hb stays at row 0: the
    // buttons follow the current entry, not the selection.
    list.clearSelection();
    list.item(0)->setSelected(true);
    list.setCurrentRow(3, QItemSelectionModel::Select);
    drive.click("cmdUp");
    drive.click("cmdUp");
    EXPECT_EQ(entries(list), (QStringList{"Hb(Haematology)*", "ESR(Haematology)*", "Glucose(Biochemistry)",
                                          "Glucose(Biochemistry)"}));
    // The current row has to follow the moved entry, or the second click would have moved a
    // different one.
    EXPECT_EQ(list.currentRow(), 1);

    drive.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Test Order saved Sucessfully"});
    EXPECT_EQ(messages.last().title, "Tervian Setup");
    EXPECT_EQ(messages.last().icon, Messages::Icon::None);
    // Numbers are given from 1 in list order: 10, 11, 13, 12 get 1, 2, 3, 4. Test 14 was not
    // listed and keeps -1.
    EXPECT_EQ(numbers(), (QStringList{"10:1", "11:2", "12:4", "13:3", "14:-1"}))
        << "two tests of one name and department are numbered apart";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'TestReorder' AND UserAction = 3")
                  .toInt(),
              1);
}

TEST_F(TestReorderTest, ARefusedTestOrARefusedRightLeavesEveryNumber) {
    const QStringList before = numbers();
    admin::TestReorder form;
    tt::FormDriver drive(form);
    // The list starts as 10, 13, 12, 11, so the number 2 falls to the second entry. The first test
    // is then due a number before the failure, and finding it still without one shows that the
    // save is all or nothing.
    tt::refuseWrites(db(), "UPDATE", "LAB_TestMaster", "NEW.temp_testcode = 2");
    drive.click("cmdupdate");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("UnHandled Error Occured")) << messages.last().text.toStdString();
    EXPECT_EQ(numbers(), before);

    addUser(5, "clerk", "pass5", {9});
    // The window was opened by user 1, so this refusal shows that the right is checked at each
    // save, not just on opening. The write trap is still set: being told of the right and not of a
    // failed write shows which comes first.
    loginContext().UserCode = 5;
    drive.click("cmdupdate");
    EXPECT_EQ(messages.last().text, "Access Deneid ");
    EXPECT_EQ(numbers(), before);
}

// The order used to be a 16-bit column: past 32,767 tests PostgreSQL refused the save.
TEST_F(TestReorderTest, AnOrderPastSixteenBitsIsStoredAndListedInItsPlace) {
    // 32768 is the first number past a signed 16-bit range. Narrowed to 16 bits it would turn into
    // -32768, and negative numbers are left out of the list, so both tests would vanish instead of
    // coming last.
    db().exec("UPDATE LAB_TestMaster SET temp_testcode = ? WHERE TestCode = 10", {40000});
    db().exec("UPDATE LAB_TestMaster SET temp_testcode = ? WHERE TestCode = 11", {32768});
    EXPECT_EQ(numbers(), (QStringList{"10:40000", "11:32768", "12:1", "13:0", "14:-1"}));
    admin::TestReorder form;
    tt::FormDriver drive(form);
    EXPECT_EQ(entries(drive.find<QListWidget>("targetList")),
              (QStringList{"Glucose(Biochemistry)", "Glucose(Biochemistry)", "ESR(Haematology)", "Hb(Haematology)"}));
}
