#pragma once

#include <QtGlobal>

// Symbols of the search wizard library that programs link against.
#if defined(TERVIAN_SIMPLESEARCH_LIBRARY)
#define TERVIAN_SIMPLESEARCH_EXPORT Q_DECL_EXPORT
#else
#define TERVIAN_SIMPLESEARCH_EXPORT Q_DECL_IMPORT
#endif
