#pragma once

#include <QString>

class QStatusBar;
class QWidget;

namespace tervian::ui {
class Form;
}

namespace tervian::admin {

// frmGeneralSetting, the one row of general settings: the administration program, both
// laboratory programs and the pharmacy program carry it.
void registerGeneralSettingForm();
// frmLabAdmin and frmReportSetting, the laboratory's options and report settings.
void registerLabSettingForms();
// TestReorder, the display order of the laboratory tests.
void registerTestReorderForm();
// frmCompInf, the name and address of company 1.
void registerCompanyInformationForm();

// What the settings windows share.

// Names and titles the window as a fixed dialog without the minimise and maximise
// buttons, closed at once by Esc, F4 and its Close button.
void settingsDialog(ui::Form& form, const QString& name, const QString& caption);
// "F1 - Help", "F4 - Close" and F10 under the name of the window's save ("F10 - Update").
QStatusBar* settingsStatusBar(QWidget* parent, const QString& saveFunction);

}  // namespace tervian::admin
