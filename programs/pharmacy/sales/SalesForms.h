#pragma once

namespace tervian::pharma {

// Registers the sales bill window with the program's form registry.
void registerSalesForms();

}  // namespace tervian::pharma
