/*
 * Keeps the job record and the port flag as function-local statics, created on first call and
 * handed out by reference for callers to change.
 */
#include "kit/textprint/PrintJobState.h"

namespace tervian::textprint {

PrintJobState& printJobState() {
    static PrintJobState state;
    return state;
}

bool& PortMode() {
    static bool portMode = false;
    return portMode;
}

void setPortModeFromPrinterType(int printerType) {
    if (printerType == 1)
        PortMode() = true;
    else if (printerType == 2)
        PortMode() = false;
}

}  // namespace tervian::textprint
