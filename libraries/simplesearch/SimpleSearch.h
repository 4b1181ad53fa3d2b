#pragma once

#include <QString>

namespace tervian::simplesearch {

// The version of the search wizard library.
QString libraryVersion();

}  // namespace tervian::simplesearch
