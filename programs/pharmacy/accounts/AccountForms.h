#pragma once

namespace tervian::pharma {

// Registers the accounts area's windows (supplier payment, customer receipt) with the
// form registry.
void registerAccountForms();

}  // namespace tervian::pharma
