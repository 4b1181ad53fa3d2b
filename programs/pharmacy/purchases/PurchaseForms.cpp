#include "programs/pharmacy/purchases/PurchaseForms.h"

#include "programs/pharmacy/purchases/frmOpeningStock.h"
#include "programs/pharmacy/purchases/frmPOPurchase.h"
#include "programs/pharmacy/purchases/frmPurchase.h"
#include "programs/pharmacy/purchases/frmPurchaseOrder.h"
#include "programs/pharmacy/purchases/frmPurchaseRet.h"

namespace tervian::pharma {

void registerPurchaseForms() {
    registerOpeningStockForm();
    registerPurchaseForm();
    registerPurchaseOrderForm();
    registerPurchaseReturnForm();
    registerPOPurchaseForm();
}

}  // namespace tervian::pharma
