#include "platform/report/PrintSystem.h"

#include "platform/report/CupsService.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <dlfcn.h>

namespace tervian::report {

namespace {

PrintService& serviceStore() {
    static PrintService service;
    return service;
}

// The folder this library was loaded from: the module lies beside it.
QString ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&serviceStore), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

struct LoadedCups {
    const CupsCalls* calls = nullptr;
    QString why;  // why it could not be loaded
};

// The print service module, loaded once, with the first call that needs it.
const LoadedCups& cups() {
    static const LoadedCups loaded = [] {
        LoadedCups out;
        QLibrary module(QDir(ownFolder()).filePath(QString::fromLatin1(CupsModuleName)));
        using Entry = const CupsCalls* (*)();
        if (auto entry = reinterpret_cast<Entry>(module.resolve("tervianCupsCalls")))
            out.calls = entry();
        else
            out.why = module.errorString();
        return out;  // the module stays loaded for the process
    }();
    return loaded;
}

PrintAnswer unreachable(const QString& queue) {
    PrintAnswer answer;
    answer.queue = queue;
    answer.reason = QStringLiteral("the print service cannot be used (%1)").arg(cups().why);
    return answer;
}

}  // namespace

PrintAnswer followJob(const QString& queue, int job) {
    return cups().calls ? cups().calls->follow(queue, job) : unreachable(queue);
}

void setPrintService(PrintService service) { serviceStore() = std::move(service); }

void setPrintServer(const QString& server) {
    if (cups().calls)
        cups().calls->setServer(server);
}

PrintAnswer submitPrintJob(const PrintRequest& request) {
    if (serviceStore())
        return serviceStore()(request);
    return cups().calls ? cups().calls->submit(request) : unreachable(request.queue);
}

}  // namespace tervian::report
