// The recipes of the laboratory's, the insurance program's and the pharmacy's windows walked later.
#include "programs/tests/WalkRecipes.h"

namespace tt = tervian::testing;

namespace tervian::testing::walk {

std::vector<Recipe> laboratoryRecipes() {
    return {};
}

}  // namespace tervian::testing::walk
