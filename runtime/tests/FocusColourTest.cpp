/*
 * Checks how a field's background follows the number stored in SETTINGS on gaining focus and turns
 * white on losing it. Set_FocusColor is first called directly, with -1 for focus gained and 0 for
 * focus lost. The last test drives the same colouring through a form, where a missing SETTINGS row
 * ends as a logged error instead of an exception.
 */
#include "runtime/Errors.h"
#include "runtime/FocusColour.h"
#include "runtime/LoginContext.h"
#include "platform/ui/Form.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::runtime;

namespace {
class FocusColourTest : public tervian::testing::DatabaseTest {
protected:
    tervian::testing::ScriptedMessages messages;
};
}  // namespace

TEST_F(FocusColourTest, GotFocusTakesTheStoredColourAndLostFocusTurnsWhite) {
    QLineEdit edit;
    EXPECT_THROW(Set_FocusColor(edit, -1), AppError) << "no SETTINGS row";
    // The number holds red in its lowest byte, then green, then blue: 255 is pure red, and
    // 16711680 (255 * 65536) further down is pure blue.
    db().exec("INSERT INTO SETTINGS (FocusColor) VALUES ('255')");
    Set_FocusColor(edit, -1);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(255, 0, 0));
    db().exec("UPDATE SETTINGS SET FocusColor = '16711680'");
    Set_FocusColor(edit, -1);  // read anew each time
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(0, 0, 255));
    Set_FocusColor(edit, 0);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(Qt::white));
}

// A system colour used to be read as its low bytes and painted the field near black.
TEST_F(FocusColourTest, ASystemColourLeavesTheFieldInItsNormalColour) {
    db().exec("INSERT INTO SETTINGS (FocusColor) VALUES (?)", {QString::number(SystemWindowColour)});
    QLineEdit plain;
    Set_FocusColor(plain, -1);
    EXPECT_EQ(plain.palette().color(QPalette::Base), QColor(Qt::white));
    // A field with its own yellow proves that the palette is left alone; the white field above
    // could not tell that from being painted white.
    QLineEdit coloured;
    QPalette palette = coloured.palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 0));
    coloured.setPalette(palette);
    Set_FocusColor(coloured, -1);
    EXPECT_EQ(coloured.palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(colourFromNumber(colourNumber(QColor(12, 34, 56))), QColor(12, 34, 56));
}

TEST_F(FocusColourTest, FormsColourTheirFieldsAndLogAMissingColour) {
    installFocusColouring();
    ui::Form form;
    form.setObjectName("frmState");
    auto* layout = new QVBoxLayout(&form);
    auto* first = new QLineEdit;
    first->setObjectName("txtCode");
    auto* second = new QLineEdit;
    second->setObjectName("txtName");
    layout->addWidget(first);
    layout->addWidget(second);
    tervian::testing::FormDriver driver(form);

    // SETTINGS is still empty here. The AppError of a direct call must not escape the focus
    // change; it becomes one ERRENTRY row under the form's object name.
    driver.focus("txtName");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'frmState'").toInt(), 1);
    EXPECT_TRUE(db().scalar("SELECT ModuleName FROM ERRENTRY WHERE FormName = 'frmState'").toString().endsWith(
        "_GotFocus"));
    db().exec("INSERT INTO SETTINGS (FocusColor) VALUES ('65280')");
    // One move of focus runs both halves: txtCode takes 65280 (255 * 256, green) and txtName,
    // losing focus, turns white.
    driver.focus("txtCode");
    EXPECT_EQ(first->palette().color(QPalette::Base), QColor(0, 255, 0));
    EXPECT_EQ(second->palette().color(QPalette::Base), QColor(Qt::white));
    form.setConfirmClose(false);
    // The colouring is set on the Form class, not on this form, so it would stay active for later
    // tests unless emptied.
    ui::Form::setFocusColouring({});
}
