// A doctor added on the spot from the registration, through F6 in its doctor box.
#include "programs/op/OpShell.h"

#include "platform/ui/FormRegistry.h"
#include "runtime/Dates.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

// Gives each test a signed-in session, one company, one default blood group and the program's
// registered forms.
class DoctorQuickAddTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // A skip raised in the base set-up does not end this override by itself, so it leaves
        // before anything touches the database.
        if (IsSkipped())
            return;
        runtime::LoginContext& ctx = loginContext();
        ctx.UserCode = 1;
        ctx.CompanyCode = 1;
        ctx.YearCode = 1;
        ctx.ShiftCode = 1;
        ctx.ShiftDate = runtime::dateText(QDate::currentDate());
        ctx.MsgTitle = QStringLiteral("Tervian");
        runtime::Get_RegConfig();
        runtime::Create_DefaultMasters();
        db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'CITY HOSPITAL')");
        db().exec("INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc, IsDefault) VALUES (1, 'O+', 1)");
        op::registerOpForms();
    }
};

TEST_F(DoctorQuickAddTest, ADoctorAddedThroughF6IsFoundByTheDoctorLookup) {
    TERVIAN_REQUIRE_ENGINE();
    tt::ScriptedMessages messages;
    QStringList offered;
    // One handler answers both windows of the run, told apart by object name: frmDoctor is filled
    // in and saved, and whatever else opens is taken for the look-up list.
    tt::ScriptedModals modals([&](QDialog& window) {
        tt::FormDriver dialog(window);
        if (window.objectName() == "frmDoctor") {
            dialog.type("txtname", "Dr Sreedevi");
            auto& groups = dialog.find<QComboBox>("cboBloodGrp");
            // Picks the group by its stored code, 1, which SetUp inserted, rather than by its
            // place in the list.
            groups.setCurrentIndex(groups.findData(1));
            dialog.press(Qt::Key_F10);
            return 0;
        }
        // The doctor look-up of the registration.
        auto& list = dialog.find<QTreeWidget>("lstSearch");
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            offered << list.topLevelItem(i)->text(1);
        dialog.focus("lstSearch");
        dialog.press(Qt::Key_Return);
        // Passes on the result the key press left in the window, so the window and not the script
        // decides whether a doctor was picked.
        return window.result();
    });
    std::unique_ptr<QWidget> registration(ui::FormRegistry::create("FrmRegistration", nullptr));
    ASSERT_TRUE(registration);
    tt::FormDriver form(*registration);
    EXPECT_TRUE(form.find<QPushButton>("btnDoctor").isEnabled());
    form.focus("TxtDrName");
    form.press(Qt::Key_F6);
    // value(0) gives an empty string when no window opened, so the check fails instead of reading
    // past the end of the list.
    ASSERT_EQ(modals.shown().value(0), "frmDoctor");
    EXPECT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join('|').toStdString();

    // Typed in small letters against a name stored in capitals, so the look-up has to match
    // whatever the case.
    form.type("TxtDrName", "dr s");
    form.press(Qt::Key_Return);
    // F10 leaves the name box first: the name is stored in the capitals the box shows.
    EXPECT_EQ(offered, QStringList{"DR SREEDEVI"});
    EXPECT_EQ(form.text("TxtDrName"), "DR SREEDEVI");
    // An error that was logged without a message would show up here.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
}

}  // namespace
