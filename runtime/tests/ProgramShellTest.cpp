#include "runtime/ProgramShell.h"

#include "platform/ui/Messages.h"
#include "testing/TestMain.h"

#include <QGuiApplication>
#include <QWindow>
#include <gtest/gtest.h>

using namespace tervian;

// Used to add " — Tervian OP" to every window caption and message title: the program
// named itself to Qt as the windows' display name.
TEST(ProgramShell, WindowsCarryExactlyTheirOwnCaptions) {
    runtime::setUpApplication({QStringLiteral("TervianOP"), QStringLiteral("Tervian OP")});
    // The window systems add a display name the program set to every caption; one it did
    // not set reads as the application name.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
    QWidget window;
    window.setWindowTitle(QStringLiteral("New Registration"));
    window.show();
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(window.windowHandle()->title(), "New Registration");
    EXPECT_EQ(ui::Messages::programTitle(), "Tervian OP");  // boxes without a title of their own
}
