#pragma once

namespace tervian::printing {

// Registers "frmPrintSettings" (the print settings of the 31 documents).
void registerPrintSettingsForm();
// Registers "frmPreFormat" (the print format designer).
void registerPreFormatForm();

}  // namespace tervian::printing
