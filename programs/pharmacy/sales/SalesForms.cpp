/*
 * Gives registerSalesForms an empty body, so calling it registers nothing.
 */
#include "programs/pharmacy/sales/SalesForms.h"

namespace tervian::pharma {

void registerSalesForms() {}

}  // namespace tervian::pharma
