#pragma once

namespace tervian::pharma {

// Registers the purchase area's windows with the form registry.
void registerPurchaseForms();

}  // namespace tervian::pharma
