// The frames a window system reports, as seen from a window manager under load: only a
// frame is taken for one.
#include "platform/ui/Placement.h"

#include <gtest/gtest.h>

using namespace tervian;

TEST(PlacementTest, OnlyAWindowManagersFrameIsTakenForOne) {
    struct Case {
        QMargins reported;
        bool frame;
    };
    const Case cases[] = {
        {{1, 44, 1, 5}, true},        // a title bar and thin borders
        {{1, 44, 1, 1}, true},
        {{4, 30, 4, 4}, true},
        {{0, 24, 0, 0}, true},        // a title bar alone
        {{0, 0, 0, 0}, false},        // not told yet
        {{0, 0, 2, 254}, false},      // the frame less a stale window size, as reparenting answers
        {{0, 0, 652, 464}, false},
        {{0, 0, 2, 49}, false},
        {{0, 0, -206, -110}, false},
        {{0, 0, -999, -600}, false},
        {{1, 300, 1, 5}, false},      // thicker than any title bar
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::isWindowFrame(c.reported), c.frame)
            << c.reported.left() << "," << c.reported.top() << "," << c.reported.right() << "," << c.reported.bottom();
}
