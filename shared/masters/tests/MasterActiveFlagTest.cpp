// A master's Active box, set up by its configuration alone.
#include "MasterFixture.h"

#include "shared/masters/MasterRecords.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::masters::testing;

namespace tervian::masters::testing {

namespace {

// A master of shifts: code, name and whether the shift is still worked.
class frmShift : public MasterForm {
public:
    // The base class receives the configuration first; build() runs in the body, once the base is
    // constructed.
    frmShift() : MasterForm(config()) { build(); }

    static MasterConfig config() {
        MasterConfig c;
        c.windowName = QStringLiteral("frmShift");
        c.caption = QStringLiteral("Shift Master");
        c.table = QStringLiteral("Test_Shift");
        c.codeColumn = QStringLiteral("Shiftcode");
        c.nameColumn = QStringLiteral("Shiftname");
        // Naming this column is the only thing here that asks for an Active box; the class adds no
        // widget or code of its own for it.
        c.activeColumn = QStringLiteral("Activeflag");
        c.hasNotRequiredRow = false;
        c.codeLabel = QStringLiteral("Shift Code");
        c.nameLabel = QStringLiteral("Shift Name");
        c.msgBlankName = QStringLiteral("Shift name should not be blank");
        c.msgNameExists = QStringLiteral("Shift name already exists");
        // The flag is listed as text, 1 as "Yes" and 0 as "No". Three columns go with four
        // captions and widths because "Sl." comes first, so in the list the name is in column 2
        // and the flag in column 3.
        c.viewColumns = {QStringLiteral("Shiftcode"), QStringLiteral("Shiftname"), yesNoText(QStringLiteral("Activeflag"))};
        c.viewCaptions = QStringLiteral("Sl.~Shift Code~Shift Name~Active");
        c.viewWidths = QStringLiteral("600~1500~4000~1000");
        c.emptyCaptions = c.viewCaptions;
        c.emptyWidths = c.viewWidths;
        c.previewRecordsOnly = true;
        return c;
    }
};

// Adds a table of its own for the test master, which starts empty, so the first shift saved gets
// code 1 and the second code 2.
class MasterActiveFlagTest : public MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        if (IsSkipped())
            return;
        // The flag defaults to 0, so a stored 1 proves that the form wrote the box's state and did
        // not leave the column to the database.
        db().exec("CREATE TABLE Test_Shift (Shiftcode INTEGER NOT NULL PRIMARY KEY, Shiftname VARCHAR(50), "
                  "Activeflag SMALLINT NOT NULL DEFAULT 0, Createdby INTEGER, Createddt DATE, Modifiedby INTEGER, "
                  "Modifieddt DATE)");
    }
    // Returns the flag itself: count() gives the single number that the query selects, which here
    // is not a row count.
    int active(int code) { return count("SELECT Activeflag FROM Test_Shift WHERE Shiftcode = ?", {code}); }
};

}  // namespace

// A new row starts active; the box's state is stored, shown again with its row and listed
// as Yes or No.
TEST_F(MasterActiveFlagTest, TheActiveBoxStartsTickedIsStoredShownAndListed) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    frmShift window;
    FormDriver form(window);
    // One reference serves the whole test, as New and display() change the state of the same box.
    auto& box = form.find<QCheckBox>("chkActive");

    form.click("btnNew");
    EXPECT_TRUE(box.isChecked());
    form.type("txtname", "MORNING");
    form.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    EXPECT_EQ(active(1), 1);

    form.click("btnNew");
    form.type("txtname", "NIGHT");
    // Unticked after New, which has just ticked it, so the 0 stored below comes from this change.
    box.setChecked(false);
    form.click("btnSave");
    EXPECT_EQ(active(2), 0);

    // The last row was saved unticked; New has to set the box again and not keep its earlier
    // state.
    form.click("btnNew");
    EXPECT_TRUE(box.isChecked()) << "New starts active again";
    display(form, "2");
    EXPECT_FALSE(box.isChecked());
    // From here the two flags are swapped by updates: NIGHT goes from 0 to 1, then MORNING from 1
    // to 0. This shows that a change is stored in both directions.
    box.setChecked(true);
    form.click("btnSave");
    EXPECT_EQ(active(2), 1);
    display(form, "1");
    EXPECT_TRUE(box.isChecked());
    box.setChecked(false);
    form.click("btnSave");
    EXPECT_EQ(active(1), 0);

    form.click("btnView");
    // The rows are expected in code order, with MORNING now "No" and NIGHT "Yes", the reverse of
    // how they were first saved.
    EXPECT_EQ(cell(form, 0, 2), "MORNING");
    EXPECT_EQ(cell(form, 0, 3), "No");
    EXPECT_EQ(cell(form, 1, 2), "NIGHT");
    EXPECT_EQ(cell(form, 1, 3), "Yes");
}

}  // namespace tervian::masters::testing

