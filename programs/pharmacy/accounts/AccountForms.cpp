#include "programs/pharmacy/accounts/AccountForms.h"

#include "programs/pharmacy/accounts/frmReceipt.h"

namespace tervian::pharma {

void registerAccountForms() {
    // Each window of the area adds its registration here.
    registerReceiptForm();
}

}  // namespace tervian::pharma
