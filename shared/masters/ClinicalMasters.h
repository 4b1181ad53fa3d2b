#pragma once

namespace tervian::masters {

// Adds the diagnosis, department and doctor department masters to the form registry
// under their window names.
void registerClinicalMasters();  // with the named queries of their list reports

}  // namespace tervian::masters
