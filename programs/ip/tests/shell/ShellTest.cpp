// The program as it starts: what it registers against what its menu table names. A test
// program of its own, so no stand-in window of the other tests is registered here.
#include "programs/ip/IpMenu.h"
#include "programs/ip/IpShell.h"
#include "programs/ip/frmMainIP.h"

#include "platform/ui/FormRegistry.h"
#include "runtime/LoginContext.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAction>
#include <memory>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

class IpShellTest : public tt::DatabaseTest {
protected:
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

TEST_F(IpShellTest, WhatIsBuiltOpensAndTheRestStaysOff) {
    const runtime::ProgramInfo info = ip::ipProgramInfo();
    EXPECT_EQ(info.moduleCode, 2);
    EXPECT_EQ(info.splashMilliseconds, 1500);
    EXPECT_TRUE(info.login.readsDiscount);
    std::unique_ptr<QWidget> first(info.mainWindow());  // registers the program's windows
    runtime::loginContext().UserCode = 1;
    ip::frmMainIP main;
    const runtime::ProgramMenu& table = ip::ipMenu();
    for (const runtime::MenuEntry& e : table.menu)
        if (e.kind == runtime::MenuEntry::Kind::Item) {
            EXPECT_EQ(main.item(e.name)->isEnabled(), ui::FormRegistry::has(e.opening.formName)) << e.name.toStdString();
        }
    for (const runtime::ToolEntry& t : table.toolbar)
        EXPECT_EQ(main.button(t.key)->isEnabled(),
                  t.kind != runtime::ToolEntry::Kind::Opens || ui::FormRegistry::has(t.opening.formName))
            << t.key.toStdString();
    EXPECT_TRUE(main.item("mnuDiagnosisMaster")->isEnabled());
    EXPECT_TRUE(main.button("DiagnosisMaster")->isEnabled());
    EXPECT_TRUE(main.item("mnuIPChargesMaster")->isEnabled());
    EXPECT_TRUE(main.button("ChargesMaster")->isEnabled());
    EXPECT_TRUE(main.item("mnuWardMaster")->isEnabled());
    EXPECT_TRUE(main.item("mnuBedMaster")->isEnabled());
    EXPECT_TRUE(ui::FormRegistry::has("frmBackup"));

    // Each registered window is made under the name the table opens it by.
    for (const QString& name : table.formNames()) {
        if (!ui::FormRegistry::has(name))
            continue;
        std::unique_ptr<QWidget> form(ui::FormRegistry::create(name, nullptr));
        ASSERT_TRUE(form) << name.toStdString();
        EXPECT_EQ(form->objectName().toLower(), name.toLower());
    }
}
