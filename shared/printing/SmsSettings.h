#pragma once

namespace tervian::printing {

// Loads the SMS gateway account (first row of SMSSETTINGS) into the login context.
// Without a row the account stays as it was; a failure is logged, never raised.
void SMSSetting();

// Loads the SMS switches (SMSSettings, SMSRequired of the first SETTINGS row) into the
// login context. Without a row they stay as they were; a failure is logged, never raised.
void SMSAutoManual();

}  // namespace tervian::printing
