#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QFrame;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tervian::ui {
class Form;
}

namespace tervian::printing {

// What the windows of one-row settings tables (the SMS account, the mail server) share.

// Names and titles the window as a dialog without the exit question and gives it the
// frame its fields go in.
QFrame* settingsFields(ui::Form& form, const QString& name, const QString& caption);

// A one-line box of the settings' fields.
QLineEdit* settingsBox(QWidget* parent, const char* name, const char* tip, int maxLength);

// The window's buttons below its fields: its own command, "&Update" (cmdSave) and
// "&Close" (cmdClose), in a frame "fraButtons".
struct SettingsButtons {
    QPushButton* own;
    QPushButton* save;
    QPushButton* close;
};
SettingsButtons layOutSettings(ui::Form& form, QWidget& fields, const QString& ownName, const QString& ownCaption,
                               const QString& ownTip, QSize twips);

// F10 saves; F4 and Esc close. True when the key was one of them.
bool settingsKey(QKeyEvent* event, QPushButton& save, QPushButton& close);

}  // namespace tervian::printing
