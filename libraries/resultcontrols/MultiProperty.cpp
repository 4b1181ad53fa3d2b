#include "libraries/resultcontrols/MultiProperty.h"

namespace tervian::resultcontrols::multiproperty {
QString libraryVersion() { return QStringLiteral("0.1"); }
}  // namespace tervian::resultcontrols::multiproperty
