#include "programs/pharmacy/accounts/AccountForms.h"

#include "programs/pharmacy/accounts/frmPayment.h"

namespace tervian::pharma {

void registerAccountForms() {
    registerPaymentForm();
    // Each window of the area adds its registration here.
}

}  // namespace tervian::pharma
