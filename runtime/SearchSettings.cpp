/*
 * Holds the one settings object, built on the first call and shared by reference.
 */
#include "runtime/SearchSettings.h"

namespace tervian::runtime {

SearchSettings& searchSettings() {
    static SearchSettings settings;
    return settings;
}

}  // namespace tervian::runtime
