#include "programs/pharmacy/accounts/AccountForms.h"

#include "programs/pharmacy/accounts/frmPayment.h"
#include "programs/pharmacy/accounts/frmReceipt.h"

namespace tervian::pharma {

void registerAccountForms() {
    registerPaymentForm();
    registerReceiptForm();
    // Each window of the area adds its registration here.
}

}  // namespace tervian::pharma
