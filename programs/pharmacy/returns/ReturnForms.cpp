/*
 * Adds the two sales return windows to the form registry, each under its own name with a factory
 * that creates a new window for the given parent.
 */
#include "programs/pharmacy/returns/ReturnForms.h"

#include "platform/ui/FormRegistry.h"
#include "programs/pharmacy/returns/frmSalesRet.h"
#include "programs/pharmacy/returns/frmSalesReturn.h"

namespace tervian::pharma {

void registerReturnForms() {
    ui::FormRegistry::add(frmSalesReturn::WindowName, [](QWidget* parent) { return new frmSalesReturn(parent); });
    ui::FormRegistry::add(frmSalesRet::FormName, [](QWidget* parent) { return new frmSalesRet(parent); });
}

}  // namespace tervian::pharma
