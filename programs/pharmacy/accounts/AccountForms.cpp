#include "programs/pharmacy/accounts/AccountForms.h"

namespace tervian::pharma {

void registerAccountForms() {
    // Each window of the area adds its registration here.
}

}  // namespace tervian::pharma
