#include "libraries/quillpost/Quillpost.h"

namespace tervian::quillpost {
QString libraryVersion() { return QStringLiteral("0.1"); }
}  // namespace tervian::quillpost
