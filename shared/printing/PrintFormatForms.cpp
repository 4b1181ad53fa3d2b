/*
 * Ties the form names of the two print windows to factories in the form registry, each of which
 * makes a new window on the parent it gets.
 */
#include "shared/printing/PrintFormatForms.h"

#include "platform/ui/FormRegistry.h"
#include "shared/printing/frmPreFormat.h"
#include "shared/printing/frmPrintSettings.h"

namespace tervian::printing {

void registerPrintSettingsForm() {
    ui::FormRegistry::add(frmPrintSettings::FormName, [](QWidget* parent) { return new frmPrintSettings(parent); });
}

void registerPreFormatForm() {
    ui::FormRegistry::add(frmPreFormat::FormName, [](QWidget* parent) { return new frmPreFormat(parent); });
}

}  // namespace tervian::printing
