/*
 * Shortens a paste that is too long before a text box of several lines lays it out. An event
 * filter on the box catches the paste key and compares the clipboard's text with the room left; it
 * either lets the box paste as usual or inserts the part that fits and shows a message. A property
 * on the box marks it as already filtered.
 */
#include "platform/ui/PasteBound.h"

#include "platform/ui/Messages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

namespace tervian::ui {

namespace {

constexpr char BoundProperty[] = "tervianPastesBound";

template <typename Box>
class PasteBound : public QObject {
public:
    // A child of the box, so the filter is deleted with it and box_ stays valid for the filter's
    // working life.
    explicit PasteBound(Box& box) : QObject(&box), box_(box) { box.installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)
            || box_.isReadOnly())
            return false;
        const QMimeData* pasted = QGuiApplication::clipboard()->mimeData();
        if (!pasted || !pasted->hasText())
            return false;
        const QString text = pasted->text();
        const int limit = box_.property(LineBoxLimitProperty).toInt();
        QTextCursor cursor = box_.textCursor();
        // The selection is replaced by the paste and so counts as room: with a limit of 100, 95
        // characters and 10 of them selected, 15 fit.
        const int room = limit > 0 ? limit - int(box_.toPlainText().size() - cursor.selectedText().size())
                                   : MaxPastedCharacters;
        if (text.size() <= room)
            return false;  // the box's own paste, its formatting and all
        // Text set by code may already exceed the limit: 120 characters under a limit of 100 give
        // a room of -20, and nothing is taken.
        int taken = std::max(room, 0);
        // Never half of a pair.
        if (taken > 0 && text.at(taken - 1).isHighSurrogate())
            --taken;
        cursor.insertText(text.left(taken));
        // textCursor() returns a copy, so the box is given the moved one back.
        box_.setTextCursor(cursor);
        const int most = limit > 0 ? limit : MaxPastedCharacters;
        Messages::show(QStringLiteral("The box takes at most %1 characters: of the %2 characters pasted, the first %3 "
                                      "were taken and the rest left out.")
                           .arg(most)
                           .arg(text.size())
                           .arg(taken),
                       {}, Messages::Icon::Information);
        // Ends the key event here; passed on, it would make the box paste the whole text as well.
        return true;
    }

private:
    Box& box_;
};

template <typename Box>
void bound(Box& box) {
    if (box.property(BoundProperty).toBool())
        return;
    box.setProperty(BoundProperty, true);
    // A word longer than the box is wide breaks where the line ends, as the box lays out
    // far faster a long word in lines than in one line.
    if (box.wordWrapMode() == QTextOption::WordWrap)
        box.setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    new PasteBound<Box>(box);
}

}  // namespace

void boundPastes(QPlainTextEdit& box) { bound(box); }
void boundPastes(QTextEdit& box) { bound(box); }

}  // namespace tervian::ui
