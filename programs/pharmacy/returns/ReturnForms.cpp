#include "programs/pharmacy/returns/ReturnForms.h"

namespace tervian::pharma {

void registerReturnForms() {}

}  // namespace tervian::pharma
