/*
 * Passes print calls to a module loaded at run time, and turns a failed load into an ordinary
 * refused answer, so callers need no separate error path.
 */
#include "platform/report/PrintSystem.h"

#include "platform/files/ModuleBeside.h"
#include "platform/report/CupsService.h"

namespace tervian::report {

namespace {

PrintService& serviceStore() {
    static PrintService service;
    return service;
}

// The print service module, loaded once, with the first call that needs it.
const files::LoadedModule<const CupsCalls*>& cups() {
    // The first result is kept for the life of the process, a failed load included: nothing tries
    // again, and later answers repeat the same reason.
    static const auto loaded = files::loadModuleBeside<const CupsCalls*>(
        reinterpret_cast<const void*>(&serviceStore), QString::fromLatin1(CupsModuleName), "tervianCupsCalls");
    return loaded;
}

QString& serverStore() {
    static QString server;
    return server;
}

PrintAnswer unreachable(const QString& queue) {
    PrintAnswer answer;
    answer.queue = queue;
    answer.reason = QStringLiteral("the print service cannot be used (%1)").arg(cups().why);
    return answer;
}

}  // namespace

PrintAnswer followJob(const QString& queue, int job) {
    return cups().offered ? cups().offered->follow(queue, job) : unreachable(queue);
}

PrintAnswer queueAnswer(const QString& queue) {
    return cups().offered ? cups().offered->probe(queue) : unreachable(queue);
}

void setPrintService(PrintService service) { serviceStore() = std::move(service); }

void setPrintServer(const QString& server) {
    serverStore() = server;
    // May itself be the call that loads the module; the name is stored first, so printServer()
    // gives it back even when the load fails.
    if (cups().offered)
        cups().offered->setServer(server);
}

QString printServer() { return serverStore(); }

PrintAnswer submitPrintJob(const PrintRequest& request) {
    // Only submissions go to a set service; followJob and queueAnswer use the module regardless.
    // Setting an empty function brings submissions back to the module.
    if (serviceStore())
        return serviceStore()(request);
    return cups().offered ? cups().offered->submit(request) : unreachable(request.queue);
}

}  // namespace tervian::report
