// The catalogue's records: the property rows of a test and the tests of a profile, as any
// caller writes and reads them.
#include "programs/lab/tests/CatalogueFixture.h"

#include "platform/db/Transaction.h"
#include "programs/lab/catalogue/CatalogueRecords.h"
#include "platform/db/SaveOutcome.h"
#include "testing/TestMain.h"

using namespace tervian;
using namespace tervian::lab::testing;

namespace {

using CatalogueRecordsTest = CatalogueTest;

// Three rows go in with the middle one blank: two rows are stored, yet three come back, because
// reading fills the gap with an entry whose `stored` is false. That keeps LDL at index 2 instead
// of sliding up to 1.
TEST_F(CatalogueRecordsTest, APropertyKeepsItsPlaceAsItsCodeAndABlankRowStoresNothing) {
    addDept(1, "BIOCHEMISTRY");
    addSample(1, "BLOOD");
    addTest(1, "LIPID PROFILE");
    lab::CatalogueProperty hdl;
    hdl.name = "HDL";
    hdl.inputType = "Only Numbers";
    hdl.fieldLength = 5;
    hdl.decimals = 1;
    hdl.minValue = 40;
    hdl.maxValue = 60;
    hdl.pickList = true;
    // LDL starts as a copy of HDL, so it carries the same 40 to 60 range; the 60 checked below
    // comes from here.
    lab::CatalogueProperty ldl = hdl;
    ldl.name = "LDL";
    ldl.pickList = false;
    ldl.culture = true;
    lab::saveTestProperties(1, {hdl, lab::CatalogueProperty{}, ldl}, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_SubTest WHERE testcode = 1"), 2);
    const QList<lab::CatalogueProperty> stored = lab::storedTestProperties(1);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_TRUE(stored[0].stored);
    EXPECT_FALSE(stored[1].stored) << "the blank row's place stays empty";
    EXPECT_EQ(stored[2].name, "LDL");
    EXPECT_TRUE(stored[0].pickList);
    EXPECT_TRUE(stored[2].culture);
    EXPECT_EQ(stored[2].maxValue.toDouble(), 60);

    // Written again as a whole; none for a test without properties.
    lab::saveTestProperties(1, {ldl}, 1);
    // One row, not three: saving replaces the earlier set, so the old third place does not linger.
    EXPECT_EQ(lab::storedTestProperties(1).size(), 1);
    lab::saveTestProperties(1, {}, 1);
    EXPECT_TRUE(lab::storedTestProperties(1).isEmpty());
}

TEST_F(CatalogueRecordsTest, AProfileNeedsTwoDifferentTestsAndARefusalStoresNothing) {
    addDept(1, "BIOCHEMISTRY");
    addSample(1, "BLOOD");
    addTest(1, "UREA");
    addTest(2, "CREATININE");
    db().exec("INSERT INTO LAB_PROFILE (ProfileNo, ProfileName) VALUES (7, 'RENAL')");
    // Code 0 stands for a blank row. The refusal is thrown before `commit()`, and its text and
    // field name come back joined by " @".
    const auto refusal = [this](const QList<qint32>& tests) -> QString {
        try {
            db::Transaction unit(db());
            lab::saveProfileTests(7, tests, 1);
            unit.commit();
        } catch (const db::SaveRefused& refused) {
            return refused.text() + " @" + refused.field();
        }
        return "saved";
    };
    EXPECT_EQ(refusal({1, 0}), "Atleast two Test required @fpsprofile");
    // The blank is skipped when tests are compared, so the two 1s clash although they are not
    // neighbours.
    EXPECT_EQ(refusal({1, 0, 1}), "Delete duplicate Test Name (F2 to delete) @fpsprofile");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_PROFILEDETAIL"), 0);
    EXPECT_EQ(refusal({2, 0, 1}), "saved");
    // `count` just reads one number, here the stored place: test 1 is third in {2, 0, 1}, so 3.
    EXPECT_EQ(count("SELECT Sort_seq_no FROM LAB_PROFILEDETAIL WHERE TestCode = 1"), 3) << "the place is the row";
    EXPECT_EQ(refusal({1}), "Atleast two Test required @fpsprofile");
    const QList<lab::ProfileTest> tests = lab::storedProfileTests(7);
    // Unlike properties, the blank place is not returned: two entries, in saved order rather than
    // by code.
    ASSERT_EQ(tests.size(), 2) << "a refused change keeps the stored tests";
    EXPECT_EQ(tests[0].code, 2);
    EXPECT_EQ(tests[1].name, "UREA");
    lab::deleteProfileTests(7);
    EXPECT_TRUE(lab::storedProfileTests(7).isEmpty());
}

}  // namespace
