/*
 * Runs the stored-profile functions against a test database: save, update, load, delete, the name
 * check and the numbering. The fixture seeds two generics and three items, and save() turns into
 * an insert or an update by the number it gets. The one test is a single sequence in which the
 * steps build on the profile left by the earlier ones, so they cannot be reordered.
 */
#include "programs/op/consultation/PrescriptionRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::op;

namespace {

class PrescriptionRecordsTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.UserCode = 1;
        ctx.CompanyCode = 1;
        ctx.YearCode = 1;
        db().exec("INSERT INTO Phma_Generic (Genericcode, Genericname) VALUES (1, 'PARACETAMOL'), (2, 'AMOXICILLIN')");
        db().exec("INSERT INTO Phma_Item (Itemcode, Itemname, Genericcode) VALUES (1, 'PCM 500', 1), "
                  "(2, 'AMOX 250', 2), (3, 'GONE LATER', 2)");
    }
    // Number 0 inserts, any other number updates that entry. The result is read from the profile
    // after the call, because Save_NewProfile puts the number it gave there.
    qint32 save(const QString& name, std::vector<DrugLine> lines, qint32 number = 0) {
        PrescriptionProfile p{number, name, std::move(lines)};
        if (number)
            Update_Profile(p);
        else
            Save_NewProfile(p);
        return p.entryNo;
    }
};

TEST_F(PrescriptionRecordsTest, ProfilesAreNumberedOverTheTableAndNamesAreUniqueInAnyCase) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 fever = save("Fever", {{1, {}, 1, {}, "1-0-1", 6, 3, "After food"}, {0, {}, 2, {}, "", 0, 0, ""},
                                        {2, {}, 3, {}, "0-0-1", 5, 5, "Before food"}});
    EXPECT_EQ(fever, 1);
    runtime::loginContext().YearCode = 2;  // profiles are shared across years
    EXPECT_EQ(nextProfileNo(), 2);
    EXPECT_TRUE(profileNameTaken("FEVER"));
    EXPECT_TRUE(profileNameTaken(" fever "));
    EXPECT_FALSE(profileNameTaken("fever", fever)) << "its own name";
    EXPECT_FALSE(profileNameTaken("COLD"));

    auto loaded = Load_Profile(fever);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->lines.size(), 2u) << "a line without a generic is not stored";
    // The lines were saved with empty names, so this one comes from the item master by its code,
    // 3.
    EXPECT_EQ(loaded->lines[1].itemName, "GONE LATER");
    EXPECT_EQ(loaded->lines[1].days, 5);

    // An update rewrites the lines; an item a stored line names cannot leave the master.
    save("Fever", {{1, {}, 1, {}, "1-1-1", 9, 3, ""}, {2, {}, 3, {}, "", 1, 1, ""}}, fever);
    EXPECT_THROW(db().exec("DELETE FROM Phma_Item WHERE Itemcode = 3"), db::DbError);
    loaded = Load_Profile(fever);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->lines.size(), 2u);
    EXPECT_EQ(loaded->lines[0].qty, 9);
    EXPECT_EQ(loaded->lines[1].itemName, "GONE LATER");
    // The rewritten lines count from 1 again; numbered on after the old two, they would end at 4.
    EXPECT_EQ(db().scalar("SELECT MAX(Sno) FROM Phma_PrescriptionProfile WHERE Entryno = ?", {fever}).toInt(), 2);

    {
        db::Transaction unit(db());
        Delete_Profile(fever);
        unit.commit();
    }
    EXPECT_FALSE(Load_Profile(fever));
    // With its only profile deleted the table is empty, and the numbering starts over.
    EXPECT_EQ(nextProfileNo(), 1);
}

}  // namespace
