#pragma once

#include "platform/report/PrintSystem.h"

namespace tervian::report {

// What the print service module offers the report library, as one table its single
// exported function hands out (tervianCupsCalls).
struct CupsCalls {
    PrintAnswer (*submit)(const PrintRequest& request);
    PrintAnswer (*follow)(const QString& queue, int job);
    PrintAnswer (*probe)(const QString& queue);
    void (*setServer)(const QString& server);
};

// The module's file name, beside the report library.
inline constexpr char CupsModuleName[] = "libtervian_cups.so";

}  // namespace tervian::report

// The module's one exported function.
extern "C" const tervian::report::CupsCalls* tervianCupsCalls();
