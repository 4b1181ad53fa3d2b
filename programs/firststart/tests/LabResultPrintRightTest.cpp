// The laboratory result's print dialog has a right of its own: the first start lists the
// dialog, the rights window grants it, and a clerk given the laboratory's rights previews
// a result. Only the administrator could before: the dialog asks the preview right of
// frmLabReport, which the first start did not list, so no rights window offered it.
#include "programs/firststart/FirstDay.h"

#include "platform/ui/FormRegistry.h"
#include "programs/lab/results/ResultPopups.h"
#include "runtime/LoginContext.h"
#include "shared/admin/UserAdmin.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

class LabResultPrintRightTest : public tt::DatabaseTest {
protected:
    void TearDown() override {
        ui::FormRegistry::clear();
        tt::DatabaseTest::TearDown();
    }
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

TEST_F(LabResultPrintRightTest, AClerkGivenTheLaboratorysRightsPreviewsAResult) {
    TERVIAN_REQUIRE_ENGINE();
    firststart::prepareDatabase();
    loginContext().CompanyCode = 1;
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FORMMASTER WHERE FormName = 'frmLabReport' AND ModuleType = ?",
                          {runtime::Module::Laboratory})
                  .toInt(),
              1)
        << "the first start lists the result's print dialog";
    db().exec("INSERT INTO Adm_user (Usercode, Username, Loginname, password, Usertype, Activeflag) "
              "VALUES (2, 'ANITA', 'clerk', 'x', 2, 1)");
    db().exec("INSERT INTO Adm_UserModule (UserCode, ModuleCode) VALUES (2, ?)", {runtime::Module::Laboratory});

    int previews = 0;
    const auto preview = [&] {
        lab::frmLabReport dialog([&](int, bool) { ++previews; });
        messages.clear();
        dialog.cmdpre_Click();
        return messages.texts();
    };
    loginContext().UserCode = 2;
    EXPECT_EQ(preview(), QStringList{"Access Deneid"}) << "nothing granted yet";
    EXPECT_EQ(previews, 0);

    // The administrator ticks the laboratory's windows for the clerk in the rights window.
    loginContext().UserCode = 1;
    admin::registerUserAdminForms();
    modals.setHandler([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("txtId")->setText("clerk");
        tt::FormDriver(dialog).click("cmdOk");
        return dialog.result();
    });
    {
        std::unique_ptr<QWidget> window(ui::FormRegistry::create("frmFormRights"));
        ASSERT_TRUE(window);
        window->show();
        QApplication::processEvents();
        tt::FormDriver form(*window);
        auto& modules = form.find<QComboBox>("cmbModule");
        modules.setCurrentIndex(modules.findData(runtime::Module::Laboratory));
        form.click("cmdSearchUserID");
        auto& grid = form.find<QTableWidget>("FpFormRights");
        bool offered = false;
        for (int row = 0; row < grid.rowCount(); ++row)
            for (int column = 0; column < grid.columnCount(); ++column)
                offered = offered || (grid.item(row, column) && (grid.item(row, column)->text() == "frmLabReport" || grid.item(row, column)->text() == "Report Window"));
        EXPECT_TRUE(offered) << "the rights window offers the dialog";
        for (const char* column : {"ChkAccess", "chkPreview", "chkPrint"})
            form.find<QCheckBox>(column).click();
        messages.clear();
        form.click("cmdSave");
        EXPECT_TRUE(messages.saw("Save Successfully")) << messages.texts().join('|').toStdString();
    }
    modals.setHandler({});

    loginContext().UserCode = 2;
    EXPECT_EQ(preview(), QStringList{}) << "the clerk previews";
    EXPECT_EQ(previews, 1);
}
