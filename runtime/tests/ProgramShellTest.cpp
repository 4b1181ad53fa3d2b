#include "runtime/ProgramShell.h"

#include "platform/ui/Messages.h"
#include "runtime/MainWindowParts.h"
#include "testing/TestMain.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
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

// A click on the splash shows the login at once; left alone the splash stays its time.
// The start used to wait the splash's time out whatever the user did.
TEST(ProgramShell, AClickOnTheSplashEndsItsTimeAtOnce) {
    runtime::SplashWindow splash(QStringLiteral("frmSplashOP"), QStringLiteral("Tervian OP"),
                                 QStringLiteral("Out-patient"), QStringLiteral("#1f4e79"), QSize(480, 260));
    splash.show();
    QElapsedTimer waited;
    waited.start();
    runtime::waitOutSplash(splash, 300);
    EXPECT_GE(waited.elapsed(), 250) << "left alone, the splash stays its time";
    // Clicked on its line (a label over it) a moment after it shows.
    auto* line = splash.findChildren<QLabel*>().value(1);
    ASSERT_NE(line, nullptr);
    QTimer::singleShot(50, &splash, [line] { QTest::mouseClick(line, Qt::LeftButton); });
    waited.restart();
    runtime::waitOutSplash(splash, 20000);
    EXPECT_LT(waited.elapsed(), 10000) << "the click ended the splash's time";
}
