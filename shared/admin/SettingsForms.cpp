/*
 * Ties the settings windows to their form names and gives them a common look. Each register
 * function adds a factory to FormRegistry, so a program offers only the windows whose function it
 * calls, and a window is constructed only when its factory runs.
 */
#include "shared/admin/SettingsForms.h"

#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/KeyScheme.h"
#include "platform/ui/Layout.h"
#include "shared/admin/TestReorder.h"
#include "shared/admin/frmCompInf.h"
#include "shared/admin/frmGeneralSetting.h"
#include "shared/admin/frmLabAdmin.h"
#include "shared/admin/frmReportSetting.h"

#include <QLabel>
#include <QStatusBar>

namespace tervian::admin {

void registerGeneralSettingForm() {
    ui::FormRegistry::add(frmGeneralSetting::FormName, [](QWidget* parent) { return new frmGeneralSetting(parent); });
}

void registerLabSettingForms() {
    ui::FormRegistry::add(frmLabAdmin::FormName, [](QWidget* parent) { return new frmLabAdmin(parent); });
    ui::FormRegistry::add(frmReportSetting::FormName, [](QWidget* parent) { return new frmReportSetting(parent); });
}

void registerTestReorderForm() {
    ui::FormRegistry::add(TestReorder::FormName, [](QWidget* parent) { return new TestReorder(parent); });
}

void registerCompanyInformationForm() {
    ui::FormRegistry::add(frmCompInf::FormName, [](QWidget* parent) { return new frmCompInf(parent); });
}

// Call it before the window is shown: setWindowFlags replaces all earlier flags and hides a window
// that is already visible.
void settingsDialog(ui::Form& form, const QString& name, const QString& caption) {
    form.setObjectName(name);
    form.setWindowTitle(caption);
    form.setConfirmClose(false);
    form.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                        | Qt::WindowCloseButtonHint);
}

QStatusBar* settingsStatusBar(QWidget* parent, const QString& saveFunction) {
    QStatusBar* bar = ui::keyStatusBar(parent, {Qt::Key_F4});
    // F10 is added apart from F4 because its caption differs from window to window. Stretch 1
    // gives this label the spare width.
    bar->addWidget(new QLabel(ui::KeyScheme::keyLabel(Qt::Key_F10, saveFunction), bar), 1);
    return bar;
}

}  // namespace tervian::admin
