// The general settings window on the one row of SETTINGS.
#include "shared/admin/frmGeneralSetting.h"

#include "runtime/FocusColour.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;
using ui::Messages;

namespace {

// Besides the messages, this fixture answers the colour dialog, which would otherwise wait for a
// user.
class GeneralSettingTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        loginContext().UserCode = 1;
    }
    // Counts the logged saves of this window. The first save, which inserts the row, is logged
    // under the same action number as later ones.
    int updates() {
        return db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmGeneralSetting' AND UserAction = 3")
            .toInt();
    }
    // The rows of SETTINGS as "colour discount mode sms preformat" texts, in PreFormatNo order.
    QStringList rows() {
        // The sixth text is the footer message. PreFormatNo and the footer print "null" when they
        // are NULL, so columns the window must leave alone can be told from empty ones.
        QStringList out;
        QSqlQuery q = db().exec("SELECT FocusColor, DiscountRequired, SMSSettings, SMSRequired, PreFormatNo, "
                                "LabInvioceFooterMsg FROM SETTINGS ORDER BY PreFormatNo");
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString(), q.value(4).isNull() ? "null" : q.value(4).toString(),
                            q.value(5).isNull() ? "null" : q.value(5).toString());
        return out;
    }
    // Reads the background of the colour box, which is where the window shows the chosen colour.
    QColor base(tt::FormDriver& drive) { return drive.find<QLineEdit>("txtFocusColor").palette().color(QPalette::Base); }

    tt::ScriptedMessages messages;
    // Plays the user in the colour dialog: picks one fixed colour and accepts. The cast to a
    // reference throws if any other kind of dialog opens, so a wrong window cannot pass unnoticed.
    tt::ScriptedModals modals{[](QDialog& dialog) {
        auto& colours = dynamic_cast<QColorDialog&>(dialog);
        colours.setCurrentColor(QColor(0, 128, 255));
        colours.accept();
        return int(QDialog::Accepted);
    }};
};

}  // namespace

// Starts from an empty SETTINGS table, saves twice, then opens a second form to see that the
// values come from the table.
TEST_F(GeneralSettingTest, TheFirstUpdateInsertsTheRowAndTheColourComesBackPaintedInEveryField) {
    {
        admin::frmGeneralSetting form;
        tt::FormDriver drive(form);
        EXPECT_FALSE(drive.find<QCheckBox>("chkDiscount").isChecked());
        EXPECT_FALSE(drive.find<QRadioButton>("optAutomatic").isChecked());
        EXPECT_FALSE(drive.find<QRadioButton>("optManual").isChecked());
        // With no row stored, the colour falls back to the system window colour and no box or
        // option is set.
        EXPECT_EQ(form.focusColourNumber(), runtime::SystemWindowColour);

        drive.click("cmdShowcolor");
        EXPECT_EQ(modals.shown(), QStringList{"cdgAdmin"});
        EXPECT_EQ(base(drive), QColor(0, 128, 255));
        drive.click("chkDiscount");
        drive.click("optManual");
        drive.click("cmdUpdate");
        ASSERT_EQ(messages.texts(), QStringList{"Saved Successfully"});
        EXPECT_EQ(messages.last().title, "General Setting");
        EXPECT_EQ(messages.last().icon, Messages::Icon::Information);
        // The colour is stored as one decimal number with red in the lowest byte: 0 + 128 * 256 +
        // 255 * 65536 = 16744448. Then come discount 1, manual mode 2 and SMS 0.
        EXPECT_EQ(rows(), QStringList{"16744448 1 2 0 null null"}) << "the other columns stay Null";

        // The row exists now, so the same save takes the update path and says so in its message.
        drive.press(Qt::Key_F10);
        EXPECT_EQ(messages.last().text, "Updated Successfully");
        EXPECT_EQ(updates(), 2);
        drive.press(Qt::Key_F4);
        EXPECT_FALSE(form.isVisible()) << "closed without a question";
        EXPECT_EQ(messages.shown().size(), 2u);
    }
    admin::frmGeneralSetting again;
    tt::FormDriver drive(again);
    EXPECT_EQ(base(drive), QColor(0, 128, 255));
    EXPECT_TRUE(drive.find<QCheckBox>("chkDiscount").isChecked());
    EXPECT_TRUE(drive.find<QRadioButton>("optManual").isChecked());
    QLineEdit field;
    // Painting a field that belongs to no form shows that the saved colour reaches fields outside
    // this window too.
    runtime::Set_FocusColor(field, -1);
    EXPECT_EQ(field.palette().color(QPalette::Base), QColor(0, 128, 255));
}

// The table is meant to hold one row. With two, the window shows the one with PreFormatNo 5, and a
// save writes the shown values to both.
TEST_F(GeneralSettingTest, TwoRowsShowTheFirstAndAreBothOverwrittenASystemColourKept) {
    db().exec("INSERT INTO SETTINGS (FocusColor, DiscountRequired, SMSSettings, SMSRequired, PreFormatNo) "
              "VALUES ('-2147483643', 1, 1, NULL, 5), ('255', 0, 2, 1, 6)");
    admin::frmGeneralSetting form;
    tt::FormDriver drive(form);
    EXPECT_EQ(base(drive), QApplication::palette(&drive.find<QLineEdit>("txtFocusColor")).color(QPalette::Base))
        << "a system colour shows as the box's own";
    EXPECT_TRUE(drive.find<QCheckBox>("chkDiscount").isChecked());
    EXPECT_TRUE(drive.find<QRadioButton>("optAutomatic").isChecked());
    EXPECT_FALSE(drive.find<QCheckBox>("chkSMSRequired").isChecked()) << "Null is not 1";

    drive.click("chkSMSRequired");
    drive.click("cmdUpdate");
    EXPECT_EQ(messages.texts(), QStringList{"Updated Successfully"});
    // The second row loses its own 255, 0 and 2 to the values of the first, while each row keeps
    // its PreFormatNo. The negative colour number goes back as it was read, although the box
    // cannot show it as a plain colour.
    EXPECT_EQ(rows(), (QStringList{"-2147483643 1 1 1 5 null", "-2147483643 1 1 1 6 null"}));
    QLineEdit field;
    runtime::Set_FocusColor(field, -1);
    EXPECT_EQ(field.palette().color(QPalette::Base), QColor(Qt::white)) << "painted as a field's normal colour";
}

// The right is refused first and the database write second, with one form and one changed checkbox
// throughout.
TEST_F(GeneralSettingTest, ARefusedRightOrARefusedRowLeavesTheTableAsItWas) {
    db().exec("INSERT INTO SETTINGS (FocusColor, DiscountRequired, SMSSettings, SMSRequired, PreFormatNo) "
              "VALUES ('255', 0, 0, 0, 5), ('255', 0, 0, 0, 6)");
    const QStringList before = rows();
    admin::frmGeneralSetting form;
    tt::FormDriver drive(form);
    drive.click("chkDiscount");

    addUser(5, "clerk", "pass5", {9});
    loginContext().UserCode = 5;
    drive.click("cmdUpdate");
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid "});
    EXPECT_EQ(messages.last().icon, Messages::Icon::Critical);

    // Back to the user who has the right, so that the next save gets as far as the database.
    loginContext().UserCode = 1;
    // Only the row with PreFormatNo 6 is refused. The comparison with before then shows that row 5
    // was not left changed on its own.
    tt::refuseWrites(db(), "UPDATE", "SETTINGS", "NEW.PreFormatNo = 6");
    drive.click("cmdUpdate");
    EXPECT_TRUE(messages.last().text.startsWith("UnHandled Error Occured")) << messages.last().text.toStdString();
    EXPECT_EQ(rows(), before);
    // Neither attempt may be logged as an update.
    EXPECT_EQ(updates(), 0);
}
