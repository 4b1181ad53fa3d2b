#pragma once

namespace tervian::pharma {

// Registers the sales return windows with the form registry.
void registerReturnForms();

}  // namespace tervian::pharma
