#pragma once

#include <QApplication>

namespace tervian::runtime {

// The application object of every program, test and benchmark that shows windows. No
// exception leaves an event into Qt: whatever escapes a user's action (a slot, a lambda,
// an event filter, a key preview, a timer, a modal box's own loop) is told in the window's
// words (runtime::EventDelivery), logged where it is the program's fault, and the program
// goes on with what was typed kept. The windows' own handlers (Handle) tell better where
// they are; this is the floor beneath them.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace tervian::runtime
