#include "platform/ui/ControlCharacters.h"

#include <QLineEdit>
#include <QVariant>

namespace tervian::ui {

namespace {
constexpr char Filtered[] = "tervianDropsControlCharacters";
}

bool isControlCharacter(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7f && u <= 0x9f);
}

bool holdsControlCharacter(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), isControlCharacter);
}

QString withoutControlCharacters(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!isControlCharacter(c))
            out += c;
    return out;
}

void dropControlCharacters(QLineEdit& field) {
    if (field.property(Filtered).toBool())
        return;
    field.setProperty(Filtered, true);
    QLineEdit* edit = &field;
    // textEdited comes for the user's changes only (keys, paste, drop, undo), never for
    // text set by code, so a value loaded for display is left as it is.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        if (!holdsControlCharacter(text))
            return;
        const int cursor = edit->cursorPosition();
        const int before = int(std::count_if(text.cbegin(), text.cbegin() + std::min<qsizetype>(cursor, text.size()),
                                             isControlCharacter));
        edit->setText(withoutControlCharacters(text));
        edit->setCursorPosition(cursor - before);
    });
}

QLineEdit* fieldWithControlCharacter(const QWidget& root) {
    for (QLineEdit* field : root.findChildren<QLineEdit*>())
        if (field->isEnabled() && !field->isReadOnly() && holdsControlCharacter(field->text()))
            return field;
    return nullptr;
}

bool holdsBrokenCharacter(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

QLineEdit* fieldWithBrokenCharacter(const QWidget& root) {
    for (QLineEdit* field : root.findChildren<QLineEdit*>())
        if (field->isEnabled() && !field->isReadOnly() && holdsBrokenCharacter(field->text()))
            return field;
    return nullptr;
}

}  // namespace tervian::ui
