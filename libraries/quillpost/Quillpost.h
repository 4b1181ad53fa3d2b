#pragma once

#include <QString>

namespace tervian::quillpost {

// The version of the SMS gateway client library.
QString libraryVersion();

}  // namespace tervian::quillpost
