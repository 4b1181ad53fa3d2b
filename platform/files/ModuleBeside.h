#pragma once

// A module a library loads with its first use rather than at the program's start: the
// module's libraries (and what they need) stay out of every start. The module lies beside
// the library that loads it and hands out what it offers through one exported function.
// Header-only, so a library of any layer above the platform's own can use it.

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QString>

#include <dlfcn.h>

namespace tervian::files {

template <typename Offered>
struct LoadedModule {
    Offered offered{};  // what the module's function answered; empty when not loaded
    QString why;        // why it could not be loaded
};

// Loads `fileName` from the folder of the library holding `anchor` (any function of the
// calling library) and calls its exported `function`, which takes nothing and answers an
// Offered. The module stays loaded for the process.
template <typename Offered>
LoadedModule<Offered> loadModuleBeside(const void* anchor, const QString& fileName, const char* function) {
    LoadedModule<Offered> out;
    Dl_info info{};
    const QString folder = dladdr(anchor, &info) != 0 && info.dli_fname
                               ? QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath()
                               : QString();
    QLibrary module(QDir(folder).filePath(fileName));
    using Entry = Offered (*)();
    if (auto entry = reinterpret_cast<Entry>(module.resolve(function)))
        out.offered = entry();
    else
        out.why = module.errorString();
    return out;
}

}  // namespace tervian::files
