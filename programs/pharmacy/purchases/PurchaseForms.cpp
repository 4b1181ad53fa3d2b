/*
 * Calls the registration functions of the opening stock, purchase and purchase order windows; a
 * further window needs its call here.
 */
#include "programs/pharmacy/purchases/PurchaseForms.h"

#include "programs/pharmacy/purchases/frmOpeningStock.h"
#include "programs/pharmacy/purchases/frmPurchase.h"
#include "programs/pharmacy/purchases/frmPurchaseOrder.h"

namespace tervian::pharma {

void registerPurchaseForms() {
    registerOpeningStockForm();
    registerPurchaseForm();
    registerPurchaseOrderForm();
}

}  // namespace tervian::pharma
