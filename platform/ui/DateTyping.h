#pragma once

class QEvent;
class QObject;

namespace tervian::ui {

// How every date box of the suite (a QDateEdit or QDateTimeEdit whose date reads
// "dd/MM/yyyy") takes what is typed, wherever the click or key left its cursor:
//  - a click chooses the part (day, month or year) it lands on, so that digits typed
//    then replace that part, as after Tab;
//  - a whole date typed since the box was entered or clicked ("15081980", "15/08/1980",
//    "5-8-1980") is taken whole, whatever part was chosen; one that is no date, or that
//    lies outside the box's range, is refused in words and the box keeps its date;
//  - in a box that also shows a time ("dd/MM/yyyy HH:mm"), the date taken whole keeps the
//    time the box held and what is typed on goes to the time, hours first, with or
//    without separators ("010120270930", "01/01/2027 09:30").
// The key scheme's application-wide filter hands it every event first; true when the
// event was used.
bool takeDateTyping(QObject* watched, QEvent* event);

}  // namespace tervian::ui
