/*
 * Turns every message request into one Message and gets an Answer for it, either from a
 * replaceable handler or, when none is set, from a Qt message box that blocks until it is closed.
 * The short calls end in show(), which fills in the title and chooses between the two. The title
 * and the handler are shared by the whole process, so a change affects all later messages until
 * the next change. The box widens itself to its title and places itself as it is shown.
 */
#include "platform/ui/Messages.h"

#include "platform/ui/Placement.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <cstdio>

namespace tervian::ui {

namespace {

// Built at its first use, so code that runs before main() also finds it ready.
QString& titleStore() {
    static QString title = QStringLiteral("Tervian");
    return title;
}

// An empty std::function tests false, which is how show() knows that real boxes are wanted.
Messages::Handler& handlerStore() {
    static Messages::Handler handler;
    return handler;
}

// Looks at the button set alone and not at defaultAnswer: a YesNo question whose default is No is
// still answered Yes here.
Messages::Answer firstAnswer(Messages::Buttons buttons) {
    switch (buttons) {
    case Messages::Buttons::Ok:
    case Messages::Buttons::OkCancel:
        return Messages::Answer::Ok;
    default:
        return Messages::Answer::Yes;
    }
}

// A message box wide enough for its whole title beside the window system's buttons, on the
// screen of the window that was active when it was asked for.
class TitledMessageBox : public QMessageBox {
public:
    // The active window is taken now, as the box itself becomes the active one once it is shown.
    TitledMessageBox() : over_(QApplication::activeWindow()) {}

protected:
    void showEvent(QShowEvent* event) override {
        // A spontaneous show comes from the window system, as after a minimise, and must not move
        // a box the user has already placed.
        if (!event->spontaneous())
            keepRoomForTitle();
        QMessageBox::showEvent(event);  // sizes the box to its text and the room kept
        if (event->spontaneous())
            return;
        // Has to follow the base class, since placement works from the size the box was just
        // given.
        placeOnScreen(*this, over_.data());
    }

private:
    // The box sizes itself to its layout again whenever that is asked to lay out anew (as
    // when the window system maps it): the room for the title is kept in the layout, so
    // that every sizing keeps it.
    void keepRoomForTitle() {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (!grid)
            return;
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        // The title bar also holds the window's icon and its close, minimise and maximise buttons.
        int titleWidth = QFontMetrics(font).horizontalAdvance(windowTitle()) + 160;
        // The left margin counts for both sides: a free width of 1366 with a border of 4 leaves at
        // most 1358.
        if (const QScreen* screen = screenFor(*this, over_.data()))
            titleWidth = qMin(titleWidth, screen->availableGeometry().width() - frameMarginsOf(*this).left() * 2);
        const QMargins margins = grid->contentsMargins();
        // The spacer lies inside the layout's margins, so they are taken off: a title width of 400
        // with margins of 11 on each side needs 378.
        const int room = qMax(0, titleWidth - margins.left() - margins.right());
        // A spacer that is not in the present grid belongs to an earlier layout and is not touched
        // again; one still there is resized, so showing the box again adds no further row.
        if (!titleRoom_ || grid->indexOf(titleRoom_) < 0) {
            titleRoom_ = new QSpacerItem(room, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
            // A new last row across all columns, of zero height, widens the box as a whole rather
            // than one column.
            grid->addItem(titleRoom_, grid->rowCount(), 0, 1, grid->columnCount());
        } else {
            titleRoom_->changeSize(room, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        }
        // changeSize() does not tell the layout, which would otherwise go on using its cached
        // size.
        grid->invalidate();
    }

    // Becomes null by itself if that window is destroyed while the box is open.
    QPointer<QWidget> over_;
    QSpacerItem* titleRoom_ = nullptr;  // owned by the layout
};

Messages::Answer showBox(const Messages::Message& m) {
    TitledMessageBox box;
    box.setWindowTitle(m.title);
    box.setText(m.text);
    switch (m.icon) {
    case Messages::Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Messages::Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Messages::Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Messages::Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Messages::Icon::None: break;
    }
    switch (m.buttons) {
    case Messages::Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Messages::Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Messages::Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Messages::Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Has to come after setStandardButtons(), as a default button the box does not hold is
    // ignored. Ok sets none and leaves the choice to QMessageBox.
    if (m.defaultAnswer == Messages::Answer::No)
        box.setDefaultButton(QMessageBox::No);
    else if (m.defaultAnswer == Messages::Answer::Yes)
        box.setDefaultButton(QMessageBox::Yes);
    else if (m.defaultAnswer == Messages::Answer::Cancel)
        box.setDefaultButton(QMessageBox::Cancel);
    // Closing the box without a button counts as its escape button: Cancel where there is one, No
    // for YesNo, Ok for a lone Ok.
    switch (box.exec()) {
    case QMessageBox::Yes: return Messages::Answer::Yes;
    case QMessageBox::No: return Messages::Answer::No;
    case QMessageBox::Cancel: return Messages::Answer::Cancel;
    default: return Messages::Answer::Ok;
    }
}

}  // namespace

Messages::Answer Messages::show(const QString& text, const QString& title, Icon icon, Buttons buttons,
                                Answer defaultAnswer) {
    const Message message{text, title.isEmpty() ? titleStore() : title, icon, buttons, defaultAnswer};
    // The handler's answer is returned as it is, without a check that the message offered that
    // button.
    if (handlerStore())
        return handlerStore()(message);
    return showBox(message);
}

void Messages::information(const QString& text, const QString& title) { show(text, title, Icon::Information); }
void Messages::warning(const QString& text, const QString& title) { show(text, title, Icon::Warning); }
void Messages::critical(const QString& text, const QString& title) { show(text, title, Icon::Critical); }

// Any answer other than Yes is false, also an Ok or Cancel from a handler.
bool Messages::ask(const QString& text, const QString& title) {
    return show(text, title, Icon::Question, Buttons::YesNo) == Answer::Yes;
}

void Messages::setProgramTitle(const QString& title) { titleStore() = title; }
QString Messages::programTitle() { return titleStore(); }

void Messages::setHandler(Handler handler) { handlerStore() = std::move(handler); }

Messages::Handler Messages::handler() { return handlerStore(); }

// before_ is copied before the body replaces the handler. Nested scopes must end in reverse order,
// or an outer handler comes back too early.
Messages::Unseen::Unseen() : before_(handlerStore()) {
    setHandler([](const Message& m) { return firstAnswer(m.buttons); });
}

// Also undoes any setHandler() made within the scope.
Messages::Unseen::~Unseen() { setHandler(std::move(before_)); }

// Stays until the next setHandler(); unlike Unseen, it keeps no earlier handler to go back to.
void Messages::useStandardError() {
    setHandler([](const Message& m) {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(m.title), qPrintable(QString(m.text).replace(QLatin1String("\r\n"), QLatin1String("\n"))));
        std::fflush(stderr);
        return firstAnswer(m.buttons);
    });
}

}  // namespace tervian::ui
