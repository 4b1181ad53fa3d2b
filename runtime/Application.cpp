#include "runtime/Application.h"

#include "runtime/Errors.h"

namespace tervian::runtime {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    const EventDelivery delivery;
    if (!delivery.guards())
        return QApplication::notify(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        EventDelivery::answerEscaped(receiver, event);
        // The event counts as taken: nothing more of it runs.
        return true;
    }
}

}  // namespace tervian::runtime
