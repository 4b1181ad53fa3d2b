#include "libraries/resultcontrols/TableObject.h"

namespace tervian::resultcontrols::tableobject {
QString libraryVersion() { return QStringLiteral("0.1"); }
}  // namespace tervian::resultcontrols::tableobject
