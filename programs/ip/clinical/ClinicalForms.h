#pragma once

namespace tervian::ip {

// The case sheet, final diagnosis and medical certificate windows.
void registerClinicalForms();

}  // namespace tervian::ip
