#include "shared/printing/SettingsWindow.h"

#include "platform/ui/Form.h"
#include "platform/ui/Layout.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervian::printing {

QFrame* settingsFields(ui::Form& form, const QString& name, const QString& caption) {
    form.setObjectName(name);
    form.setWindowTitle(caption);
    form.setConfirmClose(false);
    form.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    return new QFrame(&form);
}

QLineEdit* settingsBox(QWidget* parent, const char* name, const char* tip, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setToolTip(QLatin1String(tip));
    edit->setMaxLength(maxLength);
    return edit;
}

SettingsButtons layOutSettings(ui::Form& form, QWidget& fields, const QString& ownName, const QString& ownCaption,
                               const QString& ownTip, QSize twips) {
    SettingsButtons buttons{
        ui::commandButton(&form, ownName, ownCaption, ownTip),
        ui::commandButton(&form, QStringLiteral("cmdSave"), QStringLiteral("&Update"),
                          QStringLiteral("Click Here To Update the Informations")),
        ui::commandButton(&form, QStringLiteral("cmdClose"), QStringLiteral("&Close"),
                          QStringLiteral("Click here To Close This Window")),
    };
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(&fields, 1);
    layout->addWidget(
        ui::commandRow(&form, QStringLiteral("fraButtons"), {buttons.own, buttons.save, buttons.close}));
    form.resize(ui::twipsSize(twips.width(), twips.height(), &form));
    return buttons;
}

bool settingsKey(QKeyEvent* event, QPushButton& save, QPushButton& close) {
    if (event->modifiers() != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_F10:
        save.click();
        return true;
    case Qt::Key_F4:
    case Qt::Key_Escape:
        close.click();
        return true;
    default:
        return false;
    }
}

}  // namespace tervian::printing
