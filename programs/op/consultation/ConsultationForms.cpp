/*
 * Small helpers for entry forms: they build a named text box, recognise Enter, swap an apostrophe
 * for a backquote, open a registered form modally and read the number at the start of a text. None
 * of them keeps state between calls.
 */
#include "programs/op/consultation/ConsultationForms.h"

#include "platform/ui/FormRegistry.h"
#include "platform/ui/Modal.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

namespace tervian::op {

QLineEdit* consultationBox(QWidget* parent, const char* name, const char* tip, int maxLength, bool locked) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setToolTip(QString::fromUtf8(tip));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setReadOnly(locked);
    return edit;
}

bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

bool typeBackquote(const QKeyEvent& event, QWidget* focus) {
    if (event.text() != QLatin1String("'"))
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && !edit->isReadOnly())
        edit->insert(QStringLiteral("`"));
    else if (auto* text = qobject_cast<QPlainTextEdit*>(focus); text && !text->isReadOnly())
        text->insertPlainText(QStringLiteral("`"));
    return true;
}

void showMasterForm(const QString& name, QWidget* parent) {
    // The form is destroyed on return even when it has a parent; one that is not a QDialog is
    // never shown.
    std::unique_ptr<QWidget> master(ui::FormRegistry::create(name, parent));
    if (auto* dialog = qobject_cast<QDialog*>(master.get()))
        ui::Modal::exec(*dialog);
}

qint64 leadingWhole(const QString& text) {
    const QString trimmed = text.trimmed();
    int digits = 0;
    while (digits < trimmed.size() && trimmed.at(digits).isDigit())
        ++digits;
    // " 12 days" gives 12; "-5" gives 0 because the sign is no digit, and a run too long for 64
    // bits also gives 0.
    return trimmed.left(digits).toLongLong();
}

}  // namespace tervian::op
