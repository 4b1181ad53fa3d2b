// The recipes of the in-patients' clinical notes, discharge and imaging, and the out-patients' windows walked later.
#include "programs/tests/WalkRecipes.h"

namespace tt = tervian::testing;

namespace tervian::testing::walk {

std::vector<Recipe> clinicalRecipes() {
    return {};
}

}  // namespace tervian::testing::walk
