// A window under a real window system and window manager, whose frame (the title bar
// above all) is known only once the window is mapped: the whole frame lies within the
// screen's free area. (Every window of every program is checked so by
// program_window_frames, ScreenFitTest under the same window manager.)
#include "platform/ui/Form.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QWindow>

using namespace tervian;

namespace {

std::string text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// Lets the window manager map the window, frame it and place it.
void settle(QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 3000
           && (!window.windowHandle() || window.windowHandle()->frameMargins().isNull() || !window.isVisible()))
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const qint64 framed = waited.elapsed();
    while (waited.elapsed() < framed + 400)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server with a window manager";
    }
};

}  // namespace

// A window as tall as the screen was made as small as the free area less the frame it
// guessed before it was mapped; the window manager's title bar was taller, and lay above
// the screen.
TEST_F(FrameTest, AWindowTallerThanTheScreenIsPlacedByItsRealFrame) {
    ui::Form form;
    form.setObjectName("frmTall");
    form.setWindowTitle("Tall");
    form.setMinimumSize(300, 300);
    form.resize(1000, 1000);
    form.show();
    settle(form);
    const QRect area = form.screen()->availableGeometry();
    ASSERT_GT(form.windowHandle()->frameMargins().top(), 34) << "the window manager draws a tall title bar";
    EXPECT_TRUE(area.contains(form.frameGeometry())) << "framed at " << text(form.frameGeometry()) << " in " << text(area);
    form.closeWithoutAsking();
}
