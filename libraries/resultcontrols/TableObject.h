#pragma once

#include <QString>

namespace tervian::resultcontrols::tableobject {

// The version of the control library.
QString libraryVersion();

}  // namespace tervian::resultcontrols::tableobject
