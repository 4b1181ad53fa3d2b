#include "libraries/simplesearch/SimpleSearch.h"

namespace tervian::simplesearch {
QString libraryVersion() { return QStringLiteral("0.1"); }
}  // namespace tervian::simplesearch
