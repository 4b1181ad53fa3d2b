// The company information window on lab_Company row 1.
#include "shared/admin/frmCompInf.h"

#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QDate>
#include <QLineEdit>
#include <QSqlQuery>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

// Fixture for a window that edits the row with Companycode 1. The tests read the table back
// through row() and the action log through updates(), so a success message alone never passes for
// a save.
class CompanyInformationTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be asked for
        // again here before the login is filled in.
        if (IsSkipped())
            return;
        // The login has to stand before a form is used: the name comes back in Modifiedby and the
        // title on the message box.
        loginContext().UserCode = 1;
        loginContext().UserName = "Meera";
        loginContext().MsgTitle = "Tervian Setup";
    }
    void companyOne() {
        // Street is not named and mobile1 is an explicit NULL, so a test can see how the boxes
        // treat missing values.
        db().exec("INSERT INTO lab_Company (Companycode, Companyname, Doorno, City, Pincode, phone, mobile, mobile1) "
                  "VALUES (1, 'City Lab', '12', 'Pune', '411001', '020-1234', '98450', NULL)");
    }
    // Gives the row as nine texts joined by bars, or "none" when row 1 does not exist. A NULL
    // reads as an empty text, so it leaves two bars side by side and cannot be told from a stored
    // empty string.
    QString row() {
        QSqlQuery q = db().exec("SELECT Companyname, Doorno, Street, City, Pincode, phone, mobile, mobile1, Modifiedby "
                                "FROM lab_Company WHERE Companycode = 1");
        if (!q.next())
            return "none";
        QStringList values;
        for (int column = 0; column < 9; ++column)
            values << q.value(column).toString();
        return values.join('|');
    }
    // Counts the logged updates of this window; a refused or failed save has to leave the count at
    // 0.
    int updates() {
        return db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmCompInf' AND UserAction = 3").toInt();
    }

    tt::ScriptedMessages messages;
};

}  // namespace

// Until it is saved here, the company information opens on the firm the general company
// master holds; once saved, on its own.
TEST_F(CompanyInformationTest, UntilSavedItOpensOnTheFirmTheOtherMastersHold) {
    // Row 1 exists but has an empty name; this is the state in which the window falls back to
    // Gen_Company.
    db().exec("INSERT INTO lab_Company (Companycode, Companyname) VALUES (1, '')");
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname, Doorno, Street, City, Pincode, Phoneno, Mobileno) "
              "VALUES (1, 'SUNRISE HOSPITAL', '12', 'MAIN ROAD', 'COIMBATORE', '641002', '0422 2551234', '98765')");
    {
        // The inner block destroys the first form before the second one opens, so the later check
        // sees values read afresh and not boxes left over.
        admin::frmCompInf form;
        tt::FormDriver drive(form);
        EXPECT_EQ(messages.texts(), QStringList{});
        const std::pair<const char*, const char*> shown[] = {
            {"TxtCompName", "SUNRISE HOSPITAL"}, {"Txtdoorno", "12"},       {"txtstreet", "MAIN ROAD"},
            {"txtcity", "COIMBATORE"},           {"txtpincode", "641002"}, {"txtphone", "0422 2551234"},
            {"txtmobile", "98765"}};
        for (const auto& [box, text] : shown)
            EXPECT_EQ(drive.text(box), text) << box;
        drive.click("cmdUpdate");
        EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"});
    }
    EXPECT_EQ(db().scalar("SELECT Companyname FROM lab_Company WHERE Companycode = 1").toString(), "SUNRISE HOSPITAL");
    // Renaming the firm in the other table after the save tells the two sources apart: the window
    // must still show the name stored in lab_Company.
    db().exec("UPDATE Gen_Company SET Companyname = 'SUNRISE CLINIC'");
    admin::frmCompInf form;
    tt::FormDriver drive(form);
    EXPECT_EQ(drive.text("TxtCompName"), "SUNRISE HOSPITAL") << "saved here, it keeps its own";
}

// Without row 1 the update used to confirm a save that changed nothing.
TEST_F(CompanyInformationTest, WithoutCompanyOneTheUpdateSaysSoAndRecordsNothing) {
    // No row is inserted first, so the update has nothing to change and must neither create row 1
    // nor log an action.
    admin::frmCompInf form;
    tt::FormDriver drive(form);
    EXPECT_EQ(drive.text("TxtCompName"), "");
    drive.type("TxtCompName", "New Lab");
    drive.click("cmdUpdate");
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"});
    EXPECT_EQ(row(), "none");
    EXPECT_EQ(updates(), 0);
}

// Follows one form through a refused save, a good save and closing, so the message list grows from
// step to step and its final size counts for the whole test.
TEST_F(CompanyInformationTest, TheNameIsRequiredAndStoredAsTypedWithTheUsersName) {
    companyOne();
    admin::frmCompInf form;
    tt::FormDriver drive(form);
    EXPECT_EQ(drive.text("TxtCompName"), "City Lab");
    EXPECT_EQ(drive.text("txtmobile1"), "") << "a Null shows empty";

    // A name of blanks only counts as missing. The save stops before the table is touched and the
    // focus goes back to the name box.
    drive.type("TxtCompName", "   ");
    drive.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Company Name is Mandatory"});
    EXPECT_EQ(messages.last().title, "Tervian Setup");
    EXPECT_EQ(drive.focused()->objectName(), "TxtCompName");
    EXPECT_TRUE(row().startsWith("City Lab|"));

    drive.type("TxtCompName", "  Central Lab ");
    drive.type("txtstreet", "MG Road");
    // The box keeps seven characters: of the ten typed, "4110012345", only "4110012" stays and is
    // stored.
    drive.type("txtpincode", "4110012345");
    EXPECT_EQ(drive.text("txtpincode"), "4110012");
    drive.click("cmdUpdate");
    EXPECT_EQ(messages.last().text, "Data Updated Successfully");
    // The blanks around the name are stored as typed, though they are ignored when testing whether
    // a name was given. The empty place between 98450 and Meera is mobile1.
    EXPECT_EQ(row(), "  Central Lab |12|MG Road|Pune|4110012|020-1234|98450||Meera");
    EXPECT_EQ(db().scalar("SELECT Modifieddt FROM lab_Company").toDate(), QDate::currentDate());
    EXPECT_EQ(updates(), 1);
    EXPECT_EQ(drive.text("TxtCompName"), "  Central Lab ");

    drive.press(Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // The two messages are the mandatory one and the success one; Escape added none.
    EXPECT_EQ(messages.shown().size(), 2u) << "closed without a question";
}

// Two failures one after the other on the same form: first the database refuses the write, then
// the user lacks the right.
TEST_F(CompanyInformationTest, ARefusedRightOrARefusedUpdateLeavesTheRow) {
    companyOne();
    const QString before = row();
    admin::frmCompInf form;
    tt::FormDriver drive(form);
    drive.type("TxtCompName", "Other");
    tt::refuseWrites(db(), "UPDATE", "lab_Company");
    drive.click("cmdUpdate");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.last().text.startsWith("UnHandled Error Occured")) << messages.last().text.toStdString();
    EXPECT_EQ(drive.text("TxtCompName"), "Other") << "the boxes keep what was typed";

    addUser(5, "clerk", "pass5", {9});
    // The write refusal is still in force here, so getting the access message and not the error
    // text shows that the right is checked before the update is tried.
    loginContext().UserCode = 5;
    drive.click("cmdUpdate");
    EXPECT_EQ(messages.last().text, "Access Deneid ");
    EXPECT_EQ(row(), before);
    EXPECT_EQ(updates(), 0);
}
