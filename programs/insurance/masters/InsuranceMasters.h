#pragma once

namespace tervian::ins {

// Adds the insurance program's masters (categories, companies, service charges, test
// rates) and the laboratory test download to the form registry under their window
// names, and the category and company lists' named queries.
void registerInsuranceMasters();

}  // namespace tervian::ins
