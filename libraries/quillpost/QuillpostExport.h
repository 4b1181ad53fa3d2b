#pragma once

#include <QtGlobal>

// Symbols of the SMS gateway client library that programs link against.
#if defined(TERVIAN_QUILLPOST_LIBRARY)
#define TERVIAN_QUILLPOST_EXPORT Q_DECL_EXPORT
#else
#define TERVIAN_QUILLPOST_EXPORT Q_DECL_IMPORT
#endif
