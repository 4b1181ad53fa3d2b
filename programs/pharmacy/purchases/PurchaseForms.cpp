#include "programs/pharmacy/purchases/PurchaseForms.h"

#include "programs/pharmacy/purchases/frmOpeningStock.h"

namespace tervian::pharma {

void registerPurchaseForms() {
    registerOpeningStockForm();
}

}  // namespace tervian::pharma
