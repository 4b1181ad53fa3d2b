#pragma once

#include "shared/masters/DoctorRecords.h"

#include <QFrame>
#include <QList>
#include <QString>

class QCheckBox;
class QTimeEdit;

namespace tervian::masters {

// The doctor's weekly visiting hours: for each weekday whether the doctor visits, and
// one or two periods that day. The doctor master saves and loads it with the doctor.
// Weekdays are numbered as stored: 1 Sunday … 7 Saturday.
class Frm_Appoint : public QFrame {
    Q_OBJECT
public:
    explicit Frm_Appoint(QWidget* parent = nullptr);

    // One stored period.
    using Period = VisitingPeriod;

    // The periods the frame shows, in the order they are stored: Sunday first, a day's
    // second period right after its first.
    QList<Period> periods() const;
    // The first ticked period that does not end after it starts (its to-picker), or null.
    QTimeEdit* firstWrongPeriod() const;

    // Resets the frame and shows the doctor's rows.
    void fnLoadVisitdetails(qint32 doctorCode);
    // Every box unticked, every picker at 00:00.
    void fnClearTimeCtrls();

    // The message of a period that does not end after its start.
    static const QString WrongTimeMessage;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Day {
        int number = 0;
        QCheckBox* tick = nullptr;
        QCheckBox* multi = nullptr;
        QTimeEdit* from1 = nullptr;
        QTimeEdit* to1 = nullptr;
        QTimeEdit* from2 = nullptr;
        QTimeEdit* to2 = nullptr;
    };
    void dayTicked(Day& day);
    void multiTicked(Day& day);
    // The to-picker left: it must end after its from-picker.
    void toPickerLeft(QTimeEdit& to);
    const Day* dayOf(int weekday) const;
    Day* dayOf(int weekday);

    QList<Day> days_;  // Sunday first
};

}  // namespace tervian::masters
