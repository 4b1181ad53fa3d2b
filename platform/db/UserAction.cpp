#include "platform/db/UserAction.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <QTimer>

namespace tervian::db {

namespace {

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// Watches every event of the main thread's objects. An input starts the user's action; the
// action ends when timers are delivered again: a zero timer fires only once the events
// waiting (the input's own, and the calls it posted) are handled, and no timer is ever
// delivered inside a handler but by an event loop it runs (a modal box, whose own answer
// is the user's input again).
class UserActionWatcher : public QObject {
public:
    explicit UserActionWatcher(QCoreApplication& app) : QObject(&app) {
        end_.setSingleShot(true);
        end_.setInterval(0);
        connect(&end_, &QTimer::timeout, this, [this] { acting_ = false; });
        app.installEventFilter(this);
    }
    bool acting() const { return acting_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (isUserInput(event->type())) {
            acting_ = true;
            end_.start();
        } else if (event->type() == QEvent::Timer && watched != &end_) {
            acting_ = false;
        }
        return false;
    }

private:
    QTimer end_;
    bool acting_ = false;
};

UserActionWatcher* watcher = nullptr;

void watchUserActions() {
    QCoreApplication* app = QCoreApplication::instance();
    watcher = new UserActionWatcher(*app);
    QObject::connect(app, &QObject::destroyed, [] { watcher = nullptr; });
}

}  // namespace

bool handlingUserAction() {
    const QCoreApplication* app = QCoreApplication::instance();
    return watcher && app && QThread::currentThread() == app->thread() && watcher->acting();
}

Q_COREAPP_STARTUP_FUNCTION(watchUserActions)

}  // namespace tervian::db
