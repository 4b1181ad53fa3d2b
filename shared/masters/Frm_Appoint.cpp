/*
 * Shows a week of visiting hours as seven lines of two tick boxes and four time pickers, and turns
 * them into stored periods and back. The days_ list is built Sunday first and drives everything:
 * loading ticks the boxes, the toggles enable the pickers, and periods() reads the ticked days out
 * again. A period must end after it starts; this is checked when a to-picker loses the focus and
 * again by firstWrongPeriod(), while periods() itself checks nothing.
 */
#include "shared/masters/Frm_Appoint.h"

#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimeEdit>

namespace tervian::masters {

using namespace tervian::runtime;
using ui::Messages;

const QString Frm_Appoint::WrongTimeMessage = QStringLiteral(" Enter The Correct Time");

namespace {

// Control names of one weekday line, Sunday first.
struct DayNames {
    int number;
    const char* tick;
    const char* caption;
    const char* multi;
    const char* from1;
    const char* to1;
    const char* from2;
    const char* to2;
};

// The position must stay number - 1: the tick handlers look their names up as Names[day.number -
// 1], and dayOf relies on the same order in days_.
constexpr DayNames Names[] = {
    {1, "Chk_Sun", "Sunday", "Chk_visit_Sun", "DTP_Fr_Sun", "DTP_To_Sun", "DTP_Fr_Sun1", "DTP_To_Sun1"},
    {2, "Chk_Monday", "Monday", "Chk_Visit_Mon", "DTP_Fr_Mon", "DTP_To_Mon", "DTP_Fr_Mon1", "DTP_To_Mon1"},
    {3, "Chk_Tue", "Tuesday", "Chk_Visit_Tue", "DTP_Fr_Tue", "DTP_To_Tue", "DTP_Fr_Tue1", "DTP_To_Tue1"},
    {4, "Chk_Wed", "Wednesday", "Chk_Visit_Wed", "DTP_Fr_Wed", "DTP_To_Wed", "DTP_Fr_Wed1", "DTP_To_Wed1"},
    {5, "Chk_Thur", "Thursday", "Chk_Visit_Thur", "DTP_Fr_Thur", "DTP_To_Thur", "DTP_Fr_Thur1", "DTP_To_thur1"},
    {6, "Chk_Fri", "Friday", "Chk_Visit_Fri", "DTP_Fr_Fri", "DTP_To_Fri", "DTP_Fr_Fri1", "DTP_To_Fri1"},
    {7, "Chk_Sat", "Saturday", "Chk_visit_Sat", "DTP_Fr_Sat", "DTP_To_Sat", "DTP_Fr_Sat1", "DTP_To_Sat1"},
};

// Failures are logged under this name and not under the frame's own object name.
const QString FormName = QStringLiteral("frmDoctor");
const QString StoredTime = QStringLiteral("HH:mm:ss");

QTimeEdit* picker(QWidget* parent, const char* name) {
    auto* edit = new QTimeEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setTime(QTime(0, 0));
    return edit;
}

// A stored time of day back as a time; seconds are dropped, as the pickers show none.
QTime storedTime(const QVariant& value) {
    // The first format that reads the text wins, so "9:05:30" is taken by the one-digit hour
    // format and gives 09:05. Empty or unreadable text gives 00:00. Hidden seconds left in a
    // picker would still count when two times are compared.
    const QString text = value.toString().trimmed();
    for (const char* format : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime time = QTime::fromString(text, QString::fromLatin1(format));
        if (time.isValid())
            return QTime(time.hour(), time.minute());
    }
    return QTime(0, 0);
}

}  // namespace

Frm_Appoint::Frm_Appoint(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Frm_Appoint"));
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(1);
    for (const DayNames& names : Names) {
        Day day;
        day.number = names.number;
        day.tick = new QCheckBox(QString::fromLatin1(names.caption), this);
        day.tick->setObjectName(QString::fromLatin1(names.tick));
        day.multi = new QCheckBox(QStringLiteral("Multi Visit"), this);
        day.multi->setObjectName(QString::fromLatin1(names.multi));
        day.multi->setEnabled(false);
        day.from1 = picker(this, names.from1);
        day.to1 = picker(this, names.to1);
        day.from2 = picker(this, names.from2);
        day.to2 = picker(this, names.to2);
        for (QTimeEdit* edit : {day.from1, day.to1, day.from2, day.to2})
            edit->setEnabled(false);
        // The to-pickers alone are watched, because a period is judged when its end has been
        // entered.
        day.to1->installEventFilter(this);
        day.to2->installEventFilter(this);
        days_ << day;
    }
    // Monday at the top, Sunday at the bottom; tab order as the lines run.
    int row = 0;
    QWidget* previous = nullptr;
    // These are positions in days_, where 0 is Sunday. A day takes three grid rows, so Monday
    // fills rows 0 to 2 and Sunday rows 18 to 20.
    for (int index : {1, 2, 3, 4, 5, 6, 0}) {
        Day& day = days_[index];
        grid->addWidget(day.tick, row, 0);
        grid->addWidget(day.multi, row, 1);
        grid->addWidget(day.from1, row + 1, 0);
        grid->addWidget(day.to1, row + 1, 1);
        grid->addWidget(day.from2, row + 2, 0);
        grid->addWidget(day.to2, row + 2, 1);
        row += 3;
        for (QWidget* widget : std::initializer_list<QWidget*>{day.tick, day.multi, day.from1, day.to1, day.from2,
                                                               day.to2}) {
            if (previous)
                setTabOrder(previous, widget);
            previous = widget;
        }
    }
    for (int index = 0; index < days_.size(); ++index) {
        // The handlers keep the index and look the day up when they run, so they hold no reference
        // into the list's storage.
        connect(days_[index].tick, &QCheckBox::toggled, this, [this, index] { dayTicked(days_[index]); });
        connect(days_[index].multi, &QCheckBox::toggled, this, [this, index] { multiTicked(days_[index]); });
    }
}

void Frm_Appoint::dayTicked(Day& day) {
    Handle(FormName, QString::fromLatin1(Names[day.number - 1].tick) + QStringLiteral("_Click"), OnFailure::LogOnly,
           [&] {
               const bool ticked = day.tick->isChecked();
               // Clearing this box fires multiTicked, which disables the second pair. The pickers
               // keep their times, and periods() leaves them out because the boxes are unticked.
               if (!ticked)
                   day.multi->setChecked(false);  // unticking forgets the second period
               day.multi->setEnabled(ticked);
               day.from1->setEnabled(ticked);
               day.to1->setEnabled(ticked);
               const bool second = ticked && day.multi->isChecked();
               day.from2->setEnabled(second);
               day.to2->setEnabled(second);
           });
}

void Frm_Appoint::multiTicked(Day& day) {
    Handle(FormName, QString::fromLatin1(Names[day.number - 1].multi) + QStringLiteral("_Click"), OnFailure::LogOnly,
           [&] {
               const bool second = day.multi->isChecked() && day.tick->isChecked();
               day.from2->setEnabled(second);
               day.to2->setEnabled(second);
           });
}

bool Frm_Appoint::eventFilter(QObject* watched, QEvent* event) {
    // A picker that loses the focus because it was disabled or the frame was hidden gets no
    // message. The event goes on to the base class in either case.
    if (event->type() == QEvent::FocusOut)
        if (auto* to = qobject_cast<QTimeEdit*>(watched); to && to->isEnabled() && isVisible())
            toPickerLeft(*to);
    return QFrame::eventFilter(watched, event);
}

void Frm_Appoint::toPickerLeft(QTimeEdit& to) {
    Handle(FormName, to.objectName() + QStringLiteral("_LostFocus"), OnFailure::LogOnly, [&] {
        for (const Day& day : days_) {
            // The picker is matched by address to find the from-picker of the same period.
            QTimeEdit* from = &to == day.to1 ? day.from1 : &to == day.to2 ? day.from2 : nullptr;
            if (!from)
                continue;
            // Equal times are refused too, so a day just ticked, with 00:00 in both pickers, fails
            // until an end is entered.
            if (to.time() <= from->time()) {
                QWidget* form = window();
                Messages::show(WrongTimeMessage, form ? form->windowTitle() : QString(), Messages::Icon::Critical);
                to.setFocus(Qt::OtherFocusReason);
            }
            return;
        }
    });
}

QList<Frm_Appoint::Period> Frm_Appoint::periods() const {
    QList<Period> out;
    for (const Day& day : days_) {
        if (!day.tick->isChecked())
            continue;
        // A Tuesday from 09:00 to 13:00 and again from 17:00 to 20:00 gives {3, "09:00:00",
        // "13:00:00"} followed by {3, "17:00:00", "20:00:00"}.
        out << Period{day.number, day.from1->time().toString(StoredTime), day.to1->time().toString(StoredTime)};
        if (day.multi->isChecked())
            out << Period{day.number, day.from2->time().toString(StoredTime), day.to2->time().toString(StoredTime)};
    }
    return out;
}

QTimeEdit* Frm_Appoint::firstWrongPeriod() const {
    // The search runs Sunday first although Sunday is the bottom line, so with Sunday and Monday
    // both wrong Sunday's picker is returned.
    for (const Day& day : days_) {
        if (!day.tick->isChecked())
            continue;
        if (day.to1->time() <= day.from1->time())
            return day.to1;
        if (day.multi->isChecked() && day.to2->time() <= day.from2->time())
            return day.to2;
    }
    return nullptr;
}

void Frm_Appoint::fnLoadVisitdetails(qint32 doctorCode) {
    Handle(FormName, QStringLiteral("fnLoadVisitdetails"), OnFailure::LogOnly, [&] {
        // The reset must come first: below, a ticked box means that the day has already had a row
        // from this load.
        fnClearTimeCtrls();
        for (const StoredVisitingPeriod& period : visitingPeriods(doctorCode)) {
            Day* day = dayOf(period.weekday);
            if (!day)
                continue;  // not a weekday: the next save drops it
            const QTime from = storedTime(period.from);
            const QTime to = storedTime(period.to);
            if (day->tick->isChecked()) {
                // A further row of the day is its second period (a third replaces it).
                day->multi->setChecked(true);
                day->from2->setTime(from);
                day->to2->setTime(to);
            } else {
                // Ticking fires dayTicked, which enables the first pair of pickers. The first row
                // read for a day becomes its first period, so the order of the rows matters.
                day->tick->setChecked(true);
                day->from1->setTime(from);
                day->to1->setTime(to);
            }
        }
    });
}

void Frm_Appoint::fnClearTimeCtrls() {
    Handle(FormName, QStringLiteral("fnClearTimeCtrls"), OnFailure::LogOnly, [&] {
        // Unticking comes before the times are reset, and its toggles disable the pickers.
        for (Day& day : days_) {
            day.tick->setChecked(false);
            day.multi->setChecked(false);
        }
        for (Day& day : days_)
            for (QTimeEdit* edit : {day.from1, day.to1, day.from2, day.to2})
                edit->setTime(QTime(0, 0));
    });
}

const Frm_Appoint::Day* Frm_Appoint::dayOf(int weekday) const {
    // Weekday 1 is position 0; a number outside 1 to 7 gives null, which the caller must test.
    return weekday >= 1 && weekday <= days_.size() ? &days_[weekday - 1] : nullptr;
}

Frm_Appoint::Day* Frm_Appoint::dayOf(int weekday) {
    return weekday >= 1 && weekday <= days_.size() ? &days_[weekday - 1] : nullptr;
}

}  // namespace tervian::masters
