#pragma once

// The out-patient main window's day counters and the discount switch.

namespace tervian::runtime {

// Refreshes the three counters of the program's main window (lblRegCount,
// lblFollowupCount, lblAdmissioncount) for the working date. Failures reach the caller,
// the labels keeping what was written so far.
void Show_DayCounts();

// Reads the discount switch of SETTINGS into DiscountSwitch of the login; a failure is
// logged and the switch keeps its value.
void DiscountRequired();

}  // namespace tervian::runtime

// The main windows call them without qualification.
using tervian::runtime::DiscountRequired;
using tervian::runtime::Show_DayCounts;
