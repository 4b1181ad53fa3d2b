/*
 * Opens one registered form through a menu shell for several pairs of registration number and
 * insurance choice, and compares the registration switches in the program state after each. That
 * state is global, so it is reset before each opening. The scripted modals record each dialog, and
 * their running count proves that the form was really opened.
 */
#include "runtime/ProgramMenu.h"

#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QMainWindow>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::MenuOpening;
using runtime::ProgramMenu;

namespace {

class ProgramMenuTest : public tt::DatabaseTest {
protected:
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

// A registration opening used to clear the insurance switch whatever it asked for, so no
// main window could open an insurance registration.
TEST_F(ProgramMenuTest, ARegistrationOpeningSetsTheInsuranceRegistrationAsItSays) {
    ui::FormRegistry::add("FrmRegistration", [](QWidget* parent) {
        auto* form = new ui::Form(parent);
        form->setObjectName("FrmRegistration");
        return form;
    });
    runtime::loginContext().UserCode = 1;
    QMainWindow window;
    runtime::MenuShell shell(window, ProgramMenu{});
    const std::optional<bool> unset;
    const struct {
        int registration;
        std::optional<bool> insurance;
        // The expected insurance switch follows the opening's insurance choice for registrations 1
        // and 2, with unset counted as false. Registration 2 is also the follow-up one.
        bool insuranceRegistration, followUp;
    } cases[] = {
        {1, unset, false, false}, {2, false, false, true}, {1, true, true, false}, {2, true, true, true},
        {0, true, true, false},  // not a registration: the registration switches stay as they were
    };
    int opened = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.registration << "/" << (c.insurance ? int(*c.insurance) : -1));
        runtime::programState() = {};
        // Without this preset the last case could not tell a switch left alone from one that was
        // cleared: registration 0 must still read true here.
        runtime::programState().IsInsuranceRegistration = true;  // left by an earlier opening
        MenuOpening opening = ProgramMenu::modal("FrmRegistration", "FrmRegistration");
        opening.registration = c.registration;
        opening.insuranceMode = c.insurance;
        shell.open(opening, "mnuRegistration_Click");
        // The list of shown modals runs on across the cases, so the third case expects 3 entries,
        // not 1.
        EXPECT_EQ(modals.shown().size(), size_t(++opened));
        EXPECT_EQ(runtime::programState().IsInsuranceRegistration, c.insuranceRegistration);
        EXPECT_EQ(runtime::programState().IsFollowUpRegistration, c.followUp);
        EXPECT_EQ(runtime::programState().InsuranceMode, c.insurance.value_or(false));
    }
    EXPECT_TRUE(messages.shown().empty());
}
