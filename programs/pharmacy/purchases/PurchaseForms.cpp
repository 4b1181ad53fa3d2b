#include "programs/pharmacy/purchases/PurchaseForms.h"

namespace tervian::pharma {

void registerPurchaseForms() {
    // The purchase windows register here as they are built.
}

}  // namespace tervian::pharma
