/*
 * Strips control characters from single-line fields while the user edits them, and searches a
 * widget tree for text that still holds a character that cannot be kept. Two tests of the text
 * carry all of it, one by character range and one through db::Dialect. The searches leave out
 * disabled and read-only fields and stop at the first match.
 */
#include "platform/ui/ControlCharacters.h"

#include "platform/db/Dialect.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <QVariant>

namespace tervian::ui {

namespace {
constexpr char Filtered[] = "tervianDropsControlCharacters";
}

// The space (0x20) and the no-break space (0xa0) lie just outside the two ranges and are kept; a
// tab (0x09) is not.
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
    // The mark on the field keeps a second call from connecting the handler again.
    if (field.property(Filtered).toBool())
        return;
    field.setProperty(Filtered, true);
    QLineEdit* edit = &field;
    // textEdited comes for the user's changes only (keys, paste, drop, undo), never for
    // text set by code, so a value loaded for display is left as it is.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        // Clean text is left alone, since setText would clear the undo history.
        if (!holdsControlCharacter(text))
            return;
        const int cursor = edit->cursorPosition();
        // The cursor goes back by the number of characters removed before it: in "a", tab, "b"
        // with the cursor at 3, one is removed and it lands at 2. It is read before setText, which
        // moves it.
        const int before = int(std::count_if(text.cbegin(), text.cbegin() + std::min<qsizetype>(cursor, text.size()),
                                             isControlCharacter));
        // setText does not emit textEdited, so this handler is not entered again.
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

bool holdsBrokenCharacter(const QString& text) { return db::Dialect::brokenCharacterAt(text) >= 0; }

QWidget* fieldWithBrokenCharacter(const QWidget& root) {
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isEnabled())
            continue;
        if (auto* field = qobject_cast<QLineEdit*>(widget)) {
            if (!field->isReadOnly() && holdsBrokenCharacter(field->text()))
                return field;
        } else if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) {
            if (!box->isReadOnly() && holdsBrokenCharacter(box->toPlainText()))
                return box;
        } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
            if (!rich->isReadOnly() && holdsBrokenCharacter(rich->toPlainText()))
                return rich;
        } else if (auto* grid = qobject_cast<QTableWidget*>(widget)) {
            // No trigger opens an editor in such a grid, so it counts as read-only.
            if (grid->editTriggers() == QAbstractItemView::NoEditTriggers)
                continue;
            for (int row = 0; row < grid->rowCount(); ++row)
                for (int column = 0; column < grid->columnCount(); ++column)
                    if (const QTableWidgetItem* cell = grid->item(row, column);
                        cell && (cell->flags() & Qt::ItemIsEditable) && holdsBrokenCharacter(cell->text())) {
                        // The caller gets the grid alone, so the current cell tells which one
                        // holds the half.
                        grid->setCurrentCell(row, column);
                        return grid;
                    }
        }
    }
    return nullptr;
}

}  // namespace tervian::ui
