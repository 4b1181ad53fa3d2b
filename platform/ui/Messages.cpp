#include "platform/ui/Messages.h"

#include "platform/ui/Placement.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <cstdio>

namespace tervian::ui {

namespace {

QString& titleStore() {
    static QString title = QStringLiteral("Tervian");
    return title;
}

Messages::Handler& handlerStore() {
    static Messages::Handler handler;
    return handler;
}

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
    TitledMessageBox() : over_(QApplication::activeWindow()) {}

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);  // sizes the box to its text
        if (event->spontaneous())
            return;
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        // The title bar also holds the window's icon and its close, minimise and maximise buttons.
        int titleWidth = QFontMetrics(font).horizontalAdvance(windowTitle()) + 160;
        if (const QScreen* screen = screenFor(*this, over_.data()))
            titleWidth = qMin(titleWidth, screen->availableGeometry().width() - frameMarginsOf(*this).left() * 2);
        if (titleWidth > width())
            setFixedWidth(titleWidth);
        placeOnScreen(*this, over_.data());
    }

private:
    QPointer<QWidget> over_;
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
    if (m.defaultAnswer == Messages::Answer::No)
        box.setDefaultButton(QMessageBox::No);
    else if (m.defaultAnswer == Messages::Answer::Yes)
        box.setDefaultButton(QMessageBox::Yes);
    else if (m.defaultAnswer == Messages::Answer::Cancel)
        box.setDefaultButton(QMessageBox::Cancel);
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
    if (handlerStore())
        return handlerStore()(message);
    return showBox(message);
}

void Messages::information(const QString& text, const QString& title) { show(text, title, Icon::Information); }
void Messages::warning(const QString& text, const QString& title) { show(text, title, Icon::Warning); }
void Messages::critical(const QString& text, const QString& title) { show(text, title, Icon::Critical); }

bool Messages::ask(const QString& text, const QString& title) {
    return show(text, title, Icon::Question, Buttons::YesNo) == Answer::Yes;
}

void Messages::setProgramTitle(const QString& title) { titleStore() = title; }
QString Messages::programTitle() { return titleStore(); }

void Messages::setHandler(Handler handler) { handlerStore() = std::move(handler); }

Messages::Handler Messages::handler() { return handlerStore(); }

Messages::Unseen::Unseen() : before_(handlerStore()) {
    setHandler([](const Message& m) { return firstAnswer(m.buttons); });
}

Messages::Unseen::~Unseen() { setHandler(std::move(before_)); }

void Messages::useStandardError() {
    setHandler([](const Message& m) {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(m.title), qPrintable(QString(m.text).replace(QLatin1String("\r\n"), QLatin1String("\n"))));
        std::fflush(stderr);
        return firstAnswer(m.buttons);
    });
}

}  // namespace tervian::ui
