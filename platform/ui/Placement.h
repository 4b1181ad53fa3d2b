#pragma once

#include <QMargins>
#include <QRect>

class QScreen;
class QWidget;

namespace tervian::ui {

// The screen a window belongs on: the one that shows its parent's window, else the one
// that shows the active window, else the one under the mouse, else the primary screen.
QScreen* screenFor(const QWidget& window, const QWidget* parent = nullptr);

// Whether margins the window system reports are a window manager's frame: its title at
// the top, no side as thick as a window. While the window manager reparents a window the
// window system may answer the frame's size less the window's stale one (0,0,652,464 for
// a window still taken as 100x30, or negative sides); placed by such a frame the window
// would shrink and take its contents into a scroll area for good, so it is waited out.
bool isWindowFrame(const QMargins& frame);

// The frame the window system draws around the window (the title bar above all); an
// estimate while the window system has not told it yet.
QMargins frameMarginsOf(const QWidget& window);

// Keeps a window whole on its screen: a window larger than the screen's free area is made
// smaller; one whose layout cannot be that small takes its contents into a scroll area
// ("scrollWindow"; not below a minimum size its own code set); a window lying partly outside the area (or on another screen) is
// centred on its parent, or on the screen, and then moved inside. A window that already
// lies inside keeps its place. Maximised and full-screen windows are left alone. While the
// window system has not framed the window yet its frame is a guess: the window is placed
// again by its real frame once it is shown and framed, and while it settles after that.
// `parent` stands in for the window's own parent (a message box has none).
void placeOnScreen(QWidget& window, const QWidget* parent = nullptr);

}  // namespace tervian::ui
