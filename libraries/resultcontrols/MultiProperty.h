#pragma once

#include <QString>

namespace tervian::resultcontrols::multiproperty {

// The version of the control library.
QString libraryVersion();

}  // namespace tervian::resultcontrols::multiproperty
