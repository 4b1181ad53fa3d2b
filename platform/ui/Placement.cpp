#include "platform/ui/Placement.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QLayout>
#include <QPointer>
#include <QTimer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <optional>

namespace tervian::ui {

namespace {

const QWidget* shownWindowOf(const QWidget* widget) {
    if (!widget)
        return nullptr;
    const QWidget* window = widget->window();
    return window && window->isVisible() ? window : nullptr;
}

// A window whose layout cannot be made as small as the room takes its contents into a
// scroll area, so that all of it can be reached on a small screen.
void scrollWhenLarger(QWidget& window, const QSize& room) {
    QLayout* layout = window.layout();
    if (!layout || window.findChild<QScrollArea*>(QStringLiteral("scrollWindow"), Qt::FindDirectChildrenOnly))
        return;
    const QSize fromLayout = layout->totalMinimumSize();
    const QSize own = window.minimumSize();
    const QSize needed = fromLayout.expandedTo(own);
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return;
    // A minimum larger than the layout's was set by the window's own code: it cannot be
    // scrolled away.
    if ((own.width() > fromLayout.width() && own.width() > room.width())
        || (own.height() > fromLayout.height() && own.height() > room.height()))
        return;
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollContents"));
    contents->setLayout(layout);  // takes the layout and the widgets in it
    auto* scroll = new QScrollArea(&window);
    scroll->setObjectName(QStringLiteral("scrollWindow"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(contents);
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    scroll->show();
    outer->activate();
}

// The frame the window system reports, once it is a frame (isWindowFrame).
std::optional<QMargins> reportedFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (!handle || !isWindowFrame(handle->frameMargins()))
        return std::nullopt;
    return handle->frameMargins();
}

bool frameIsKnown(const QWidget& window) { return reportedFrame(window).has_value(); }

// Before the window system has mapped and framed a window, its frame is a guess. Once
// the window is shown and framed (the frame may be taller than guessed), it is placed
// again by its real frame, and again whenever it moves or changes its size while it
// settles (its own loading, the window manager's placing); then it is left to the user.
// While it settles it keeps the size it was shown at: a window manager may answer an
// earlier, smaller size after the window's own (a configure that crossed it), which
// would leave the window a sliver with its Save out of sight.
class PlaceByRealFrame : public QObject {
public:
    QSize shownSize;  // the size the window was last placed at while it settles

    PlaceByRealFrame(QWidget& window, const QWidget* parent) : QObject(&window), parent_(parent) {
        setObjectName(QStringLiteral("placeByRealFrame"));
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::WindowActivate:
            break;
        case QEvent::Hide:
            framed_.invalidate();
            return false;
        default:
            return false;
        }
        auto* window = qobject_cast<QWidget*>(parent());
        if (watched != window || !window->isVisible() || !frameIsKnown(*window))
            return false;
        if (!framed_.isValid())
            framed_.start();
        if (framed_.elapsed() > SettlingMs) {
            window->removeEventFilter(this);
            deleteLater();
            return false;
        }
        if (!pending_) {
            pending_ = true;
            // Not within the window's own event: the window system may still be telling it.
            QTimer::singleShot(0, this, [this, window] {
                pending_ = false;
                if (window->isVisible())
                    placeOnScreen(*window, parent_.data());
            });
        }
        return false;
    }

private:
    static constexpr qint64 SettlingMs = 1500;
    QPointer<const QWidget> parent_;
    QElapsedTimer framed_;
    bool pending_ = false;
};

}  // namespace

bool isWindowFrame(const QMargins& frame) {
    constexpr int thickest = 100;
    return !frame.isNull() && frame.left() >= 0 && frame.right() >= 0 && frame.bottom() >= 0
           && frame.top() >= frame.bottom() && frame.left() <= thickest && frame.right() <= thickest
           && frame.top() <= thickest;
}

QScreen* screenFor(const QWidget& window, const QWidget* parent) {
    if (!parent)
        parent = window.parentWidget();
    if (const QWidget* shown = shownWindowOf(parent))
        return shown->screen();
    if (const QWidget* active = shownWindowOf(QApplication::activeWindow()); active && active != &window)
        return active->screen();
    if (QScreen* underMouse = QGuiApplication::screenAt(QCursor::pos()))
        return underMouse;
    return QGuiApplication::primaryScreen();
}

QMargins frameMarginsOf(const QWidget& window) {
    if (const std::optional<QMargins> frame = reportedFrame(window))
        return *frame;
    // Before the window is first mapped the window system has not said: allow a title bar.
    const int border = 4;
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + border;
    return {border, qMax(title, 30), border, border};
}

void placeOnScreen(QWidget& window, const QWidget* parent) {
    if (!window.isWindow() || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        || (window.windowFlags() & Qt::Popup) == Qt::Popup)
        return;
    QScreen* screen = screenFor(window, parent);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameMarginsOf(window);
    auto* settling = dynamic_cast<PlaceByRealFrame*>(
        window.findChild<QObject*>(QStringLiteral("placeByRealFrame"), Qt::FindDirectChildrenOnly));
    if (!frameIsKnown(window) && !settling)
        settling = new PlaceByRealFrame(window, parent);

    // As large as the window wants, as small as the area needs, never below its minimum.
    const QSize room = area.size().shrunkBy(frame);
    scrollWhenLarger(window, room);
    QSize wanted = window.size();
    if (settling && settling->shownSize.isValid())
        wanted = wanted.expandedTo(settling->shownSize);
    const QSize size = wanted.boundedTo(room).expandedTo(window.minimumSize());
    if (size != window.size())
        window.resize(size);
    if (settling)
        settling->shownSize = size;
    const QSize outer = size.grownBy(frame);

    QPoint topLeft = window.pos();  // the frame's corner, as move() takes it
    if (!area.contains(QRect(topLeft, outer))) {
        if (!area.contains(topLeft)) {
            // Not on this screen at all: centre on the parent when it is there, else on the area.
            const QWidget* over = shownWindowOf(parent ? parent : window.parentWidget());
            const QRect around = over && over->screen() == screen ? over->frameGeometry() : area;
            topLeft = around.center() - QPoint(outer.width() / 2, outer.height() / 2);
        }
        topLeft.setX(qMax(area.left(), qMin(topLeft.x(), area.right() + 1 - outer.width())));
        topLeft.setY(qMax(area.top(), qMin(topLeft.y(), area.bottom() + 1 - outer.height())));
        window.move(topLeft);
    }
}

}  // namespace tervian::ui
