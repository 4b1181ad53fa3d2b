#include "programs/pharmacy/purchases/PurchaseForms.h"

#include "programs/pharmacy/purchases/frmOpeningStock.h"
#include "programs/pharmacy/purchases/frmPOPurchase.h"
#include "programs/pharmacy/purchases/frmPurchase.h"

namespace tervian::pharma {

void registerPurchaseForms() {
    registerOpeningStockForm();
    registerPurchaseForm();
    registerPOPurchaseForm();
}

}  // namespace tervian::pharma
