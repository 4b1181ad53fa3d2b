/*
 * Exercises the look-ups that fill the shared searchResult(), the key filter for number fields and
 * the switch of a form between new and edit mode. A look-up answers true or false and leaves its
 * values in searchResult(), so the tests set that result to known values first and then check
 * which fields changed. Failures are not thrown to the caller but written to ERRENTRY, where the
 * tests count them by procedure name. That count is what tells "no such row" from "the look-up
 * failed", as both return false.
 */
#include "runtime/LoginContext.h"
#include "runtime/SetupRoutines.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::runtime;

namespace {

class SetupRoutinesTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure or a skip in the base set-up only returns from that function, so without
        // this check the inserts below would run without a usable database.
        if (HasFatalFailure() || IsSkipped())
            return;
        // The result is shared by the whole process; the test of refused names relies on Code
        // starting at 0.
        searchResult().clear();
        // FORMMASTER keeps the display name before the form name: the look-ups must not
        // rely on the order of the columns.
        db().exec("INSERT INTO FORMMASTER (FormCode, FormDescription, FormName, ModuleType) VALUES "
                  "(7, 'State Master', 'frmState', 3), (9, 'City Master', 'frmCity', 3), "
                  "(11, 'State Master', 'frmStateCopy', 2)");
    }
    int logged(const QString& procedure) {
        // The procedure name is kept in ModuleName, under the common form name 'Public_Dec'.
        return db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'Public_Dec' AND ModuleName = ?",
                           {procedure})
            .toInt();
    }
    // The order counts here: the column for Code, then the one for NameText, then the one GetData
    // puts into IdText.
    static LookupColumns formColumns() {
        return {QStringLiteral("FormCode"), QStringLiteral("FormDescription"), QStringLiteral("FormName")};
    }
    tervian::testing::ScriptedMessages messages;
};

}  // namespace

TEST_F(SetupRoutinesTest, LookUpsReadTheirColumnsByName) {
    struct Case {
        const char* what;
        bool idFromCode;
        const char* key;
        // A case searches either by number, with an empty text, or by text, with the number 0.
        qint32 number;
        const char* text;
        qint32 code;
        const char* name;
        const char* id;
    };
    // 'State Master' stands on codes 7 and 11, so the second case gets 7 only if the lowest code
    // wins. GetData1 differs from GetData in the ID alone: for code 9 it gives "9" where GetData
    // gives "frmCity".
    const Case cases[] = {
        {"GetData by number", false, "FormCode", 9, "", 9, "City Master", "frmCity"},
        {"GetData by text, lowest code first", false, "FormDescription", 0, "State Master", 7, "State Master",
         "frmState"},
        {"GetData1 gives the code as ID", true, "FormCode", 9, "", 9, "City Master", "9"},
        {"GetData1 by text", true, "FormName", 0, "frmStateCopy", 11, "State Master", "11"},
    };
    for (const Case& c : cases) {
        searchResult().clear();
        // A marker that neither look-up would write by itself, so that a change to this field
        // shows.
        searchResult().CodeText = QStringLiteral("kept");
        const bool found = c.idFromCode ? GetData1("FORMMASTER", c.key, c.number, c.text, formColumns())
                                        : GetData("FORMMASTER", c.key, c.number, c.text, formColumns());
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(searchResult().Code, c.code) << c.what;
        EXPECT_EQ(searchResult().NameText, c.name) << c.what;
        EXPECT_EQ(searchResult().IdText, c.id) << c.what;
        EXPECT_EQ(searchResult().CodeText, "kept") << c.what << ": the look-ups never touch CodeText";
    }
}

TEST_F(SetupRoutinesTest, NoRowLeavesThePreviousResult) {
    // The values go in the order Code, IdText, NameText, as the checks below read them back.
    searchResult() = {5, "five", "Fifth", "5"};
    EXPECT_FALSE(GetData1("FORMMASTER", "FormCode", 404, "", formColumns()));
    EXPECT_FALSE(GetData("FORMMASTER", "FormDescription", 0, "No Such Form", formColumns()));
    EXPECT_EQ(searchResult().Code, 5);
    EXPECT_EQ(searchResult().IdText, "five");
    EXPECT_EQ(searchResult().NameText, "Fifth");
    // Finding no row is an ordinary answer and leaves no entry in the log.
    EXPECT_EQ(logged("GetData1") + logged("GetData"), 0);
}

TEST_F(SetupRoutinesTest, NamesThatAreNotIdentifiersAreRefusedAndLogged) {
    // Table and column names cannot be bound as values, they become part of the statement itself,
    // so each has to be a plain identifier before it is used.
    const LookupColumns injected{QStringLiteral("FormCode"), QStringLiteral("FormName"),
                                 QStringLiteral("FormName FROM Adm_user --")};
    EXPECT_FALSE(GetData("FORMMASTER", "FormCode", 7, "", injected));
    EXPECT_FALSE(GetData1("FORMMASTER; DELETE FROM FORMMASTER", "FormCode", 7, "", formColumns()));
    EXPECT_FALSE(GetData1("NoSuchTable", "FormCode", 7, "", formColumns()));
    EXPECT_EQ(logged("GetData"), 1);
    // One entry for the name that is no identifier and one for the well-formed name of a table
    // that does not exist.
    EXPECT_EQ(logged("GetData1"), 2);
    // The three rows from SetUp are still there, so the DELETE in the table name never ran.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FORMMASTER").toInt(), 3);
    EXPECT_EQ(searchResult().Code, 0);
}

TEST_F(SetupRoutinesTest, NullsStopTheLookUpWhereTheyStand) {
    db().exec("INSERT INTO FORMMASTER (FormCode, FormDescription, FormName) VALUES (20, NULL, 'frmNoName')");
    // A false answer can leave a mixed result: Code goes from 5 to 20 while NameText keeps
    // "Fifth". Callers must go by the return value before they use the fields.
    searchResult() = {5, "five", "Fifth", ""};
    EXPECT_FALSE(GetData1("FORMMASTER", "FormCode", 20, "", formColumns()));
    EXPECT_EQ(searchResult().Code, 20) << "the code is taken before the name is read";
    EXPECT_EQ(searchResult().NameText, "Fifth");
    EXPECT_EQ(logged("GetData1"), 1);

    // With the name filled and only the ID Null, the same row is accepted.
    db().exec("UPDATE FORMMASTER SET FormDescription = 'Named', FormName = NULL WHERE FormCode = 20");
    ASSERT_TRUE(GetData("FORMMASTER", "FormCode", 20, "", formColumns()));
    EXPECT_EQ(searchResult().IdText, "") << "a Null ID reads as empty";
}

TEST(CheckNumericTest, LetsThroughDigitsPointAndBackspaceOnly) {
    // An accepted key comes back unchanged and a refused one as 0: '7' is 55 and returns 55, 'a'
    // returns 0.
    for (int key = 0; key < 256; ++key) {
        const bool passes = (key >= '0' && key <= '9') || key == '.' || key == 8;
        EXPECT_EQ(Check_Numeric(qint16(key)), passes ? key : 0) << key;
    }
    // U+0966 is the Devanagari digit zero, which a Unicode digit test would accept.
    EXPECT_EQ(Check_Numeric(qint16(0x0966)), 0) << "digits of other scripts are not taken";
}

TEST_F(SetupRoutinesTest, ModeSettingsSwitchTheButtonsAndCaption) {
    // Form_ModeSettings gets only the window, so the buttons have to be its children and carry the
    // expected object names.
    QWidget form;
    auto* save = new QPushButton(&form);
    save->setObjectName("cmdSave");
    auto* remove = new QPushButton(&form);
    remove->setObjectName("cmdDelete");
    auto* fresh = new QPushButton(&form);
    fresh->setObjectName("cmdNew");
    // New and save start disabled, so that finding them enabled after mode 2 proves the call did
    // it.
    fresh->setEnabled(false);
    save->setEnabled(false);

    Form_ModeSettings(2, form, "Rights");
    EXPECT_EQ(form.property("Tag").toString(), "2");
    EXPECT_EQ(save->text(), "&Update");
    EXPECT_TRUE(save->isEnabled() && remove->isEnabled() && fresh->isEnabled());
    EXPECT_EQ(form.windowTitle(), "Rights-Edit Mode");

    Form_ModeSettings(1, form, "Rights");
    EXPECT_EQ(form.property("Tag").toString(), "1");
    EXPECT_EQ(save->text(), "&Save");
    EXPECT_TRUE(save->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(form.windowTitle(), "Rights-New Mode");

    // A different caption is passed, so that any effect of mode 3 would show in the title.
    Form_ModeSettings(3, form, "Other");
    EXPECT_EQ(form.windowTitle(), "Rights-New Mode") << "other modes change nothing";

    // Deleting a child takes it out of its parent, so the window does not delete it again. The
    // form is still in mode 1, where a completed switch to mode 2 would turn "&Save" into
    // "&Update".
    delete fresh;
    Form_ModeSettings(2, form, "Rights");
    EXPECT_EQ(save->text(), "&Save") << "a window without cmdNew is left as it was";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'modCommon' AND ModuleName = "
                          "'Form_ModeSettings'")
                  .toInt(),
              1);
}
