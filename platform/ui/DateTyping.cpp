#include "platform/ui/DateTyping.h"

#include "platform/ui/Messages.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <optional>

namespace tervian::ui {

namespace {

// What was typed into the box since it was entered, clicked or moved in by a key.
constexpr char TypedProperty[] = "tervianTypedDate";
// The date and time the box held before that typing began: a refused date leaves it, and
// a date taken whole keeps its time, whatever the digits typed on the way did to it.
constexpr char HeldProperty[] = "tervianDateBeforeTyping";
// Set once a whole date was taken in a box that also shows a time: what is typed on goes
// to the time, its parts in turn.
constexpr char TimeProperty[] = "tervianTypingTime";
const QString TextForm = QStringLiteral("dd/MM/yyyy");

QDateTimeEdit* dateBoxOf(QObject* object) {
    auto* box = qobject_cast<QDateTimeEdit*>(object);
    if (!box)
        if (auto* text = qobject_cast<QLineEdit*>(object))
            box = qobject_cast<QDateTimeEdit*>(text->parentWidget());
    if (!box || box->isReadOnly() || !box->displayFormat().startsWith(TextForm))
        return nullptr;
    return box;
}

void forget(QDateTimeEdit& box) {
    box.setProperty(TypedProperty, QString());
    box.setProperty(TimeProperty, false);
}

bool showsTime(const QDateTimeEdit& box) {
    return (box.displayedSections() & QDateTimeEdit::TimeSections_Mask) != 0;
}

// The first part of the time the box shows (its hours).
QDateTimeEdit::Section firstTimeSection(const QDateTimeEdit& box) {
    for (int i = 0; i < box.sectionCount(); ++i)
        if (box.sectionAt(i) & QDateTimeEdit::TimeSections_Mask)
            return box.sectionAt(i);
    return QDateTimeEdit::NoSection;
}

bool isTimeSeparator(const QString& text) {
    return text == QLatin1String(" ") || text == QLatin1String(":") || text == QLatin1String(".");
}

// A whole date in what was typed: eight digits, or day, month and a four-digit year
// between separators. Day and month as typed, so that one that is no date is told.
struct TypedDate {
    int day = 0, month = 0, year = 0;
};
std::optional<TypedDate> wholeDate(const QString& typed) {
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})$"));
    QRegularExpressionMatch m = digits.match(typed);
    if (!m.hasMatch())
        m = separated.match(typed);
    if (!m.hasMatch())
        return std::nullopt;
    return TypedDate{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
}

bool isDateCharacter(const QString& text) {
    return text.size() == 1
           && (text.at(0).isDigit() || text == QLatin1String("/") || text == QLatin1String("-")
               || text == QLatin1String("."));
}

// Puts the date typed in the box, with the time it held before the typing, or refuses it in
// words. Then the day is chosen, so that typing on starts a date again; in a box that also
// shows a time its hours are chosen instead, so that the digits typed on set the time and
// do not overwrite the day and the month just taken.
void takeWholeDate(QDateTimeEdit& box, const TypedDate& typed, const QDateTime& kept) {
    const QDate date(typed.year, typed.month, typed.day);
    const QString shown = QStringLiteral("%1/%2/%3")
                              .arg(typed.day, 2, 10, QLatin1Char('0'))
                              .arg(typed.month, 2, 10, QLatin1Char('0'))
                              .arg(typed.year);
    QString refusal;
    if (!date.isValid())
        refusal = QStringLiteral("%1 is not a date. Type the day, the month and the year, as 15/08/1980.").arg(shown);
    else if (date < box.minimumDate())
        refusal = QStringLiteral("The date cannot be before %1.").arg(box.minimumDate().toString(TextForm));
    else if (date > box.maximumDate())
        refusal = QStringLiteral("The date cannot be after %1.").arg(box.maximumDate().toString(TextForm));
    if (refusal.isEmpty()) {
        box.setDateTime(QDateTime(date, kept.time()));
        if (showsTime(box)) {
            box.setProperty(TimeProperty, true);
            box.setSelectedSection(firstTimeSection(box));
            return;
        }
    } else {
        box.setDateTime(kept);  // what the digits typed so far made of it is undone
        Messages::show(refusal, box.window()->windowTitle(), Messages::Icon::Information);
    }
    box.setSelectedSection(QDateTimeEdit::DaySection);
}

// A key typed into the time after a whole date. Digits go to the part chosen, which moves
// on by itself once it is full; a separator typed then, the space after the date or the
// colon after full hours, has nothing left to end and is passed over. A separator after
// hours typed short ("9:30" in a 12-hour box) moves on to the minutes as the box does.
bool takeTimeKey(QDateTimeEdit& box, const QString& text) {
    auto* line = box.findChild<QLineEdit*>();
    if (isTimeSeparator(text) && line && line->hasSelectedText())
        return true;
    return false;
}

}  // namespace

bool takeDateTyping(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        if (auto* box = qobject_cast<QDateTimeEdit*>(watched); box && dateBoxOf(box))
            forget(*box);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* text = qobject_cast<QLineEdit*>(watched);
        QDateTimeEdit* box = text ? dateBoxOf(text) : nullptr;
        if (!box)
            return false;
        forget(*box);
        // The click put the cursor between the digits without choosing a part, and a
        // full day, month or year takes no digit then: choose the part it landed on.
        if (event->type() == QEvent::MouseButtonRelease && !text->hasSelectedText())
            box->setSelectedSection(box->currentSection());
        return false;
    }
    case QEvent::KeyPress: {
        QDateTimeEdit* box = dateBoxOf(watched);
        // Once, at the box that has the focus (its own text box gets the key after it).
        if (!box || box != watched || box->window()->focusWidget() != box)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
        if (box->property(TimeProperty).toBool() && plain
            && (isTimeSeparator(key->text()) || (key->text().size() == 1 && key->text().at(0).isDigit())))
            return takeTimeKey(*box, key->text());
        if (!isDateCharacter(key->text()) || !plain) {
            forget(*box);
            return false;
        }
        QString typed = box->property(TypedProperty).toString() + key->text();
        if (typed.size() > 10)
            typed = key->text();
        if (typed.size() == 1)
            box->setProperty(HeldProperty, box->dateTime());
        if (const std::optional<TypedDate> whole = wholeDate(typed)) {
            forget(*box);
            takeWholeDate(*box, *whole, box->property(HeldProperty).toDateTime());
            return true;
        }
        box->setProperty(TypedProperty, typed);
        return false;
    }
    default:
        return false;
    }
}

}  // namespace tervian::ui
