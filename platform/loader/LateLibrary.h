#pragma once

#include <QLibrary>
#include <QString>
#include <mutex>
#include <type_traits>

namespace tervian::loader {

// A C library loaded when its first call is made, not with the program: a program that
// never makes such a call, and every program up to its first window, does without the
// library and those it brings. `Table` holds one function pointer per call (declared
// with decltype of the library's own header, so only the header is needed at build
// time) and a `bool loaded`; `resolveAll(table, resolve)` calls `resolve(table.member,
// "name")` for each. The table is filled once per process; `loaded` tells whether the
// library and every call were found.
template <typename Table, typename ResolveAll>
const Table& lateTable(const QString& name, int version, ResolveAll resolveAll) {
    static Table table;
    static std::once_flag once;
    std::call_once(once, [&] {
        static QLibrary library(name, version);
        if (!library.load())
            return;
        bool all = true;
        const auto resolve = [&](auto& function, const char* symbol) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(symbol));
            all = all && function;
        };
        resolveAll(table, resolve);
        table.loaded = all;
    });
    return table;
}

}  // namespace tervian::loader
