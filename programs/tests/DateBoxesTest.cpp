// Every date box of every program's windows takes a date typed after a click into any
// part of it: the boxes are found by walking the windows, not from a list. A click left
// the cursor between the digits without a part chosen, and "15081980" typed then left
// 30/12/2026, "15/08/1980" left 30/08/1980, a wrong date that looks right.
#include "programs/tests/ProgramWindows.h"

#include "testing/TestMain.h"
#include "testing/TextClicks.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <iostream>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// A date box the user types into, showing its date as the suite writes dates.
bool typedInto(const QDateTimeEdit& box) {
    return !box.isReadOnly() && box.displayFormat().startsWith(QLatin1String("dd/MM/yyyy"));
}

// The date typed: one the box may hold, in a month and a day other than those it shows.
QDate dateToType(const QDateTimeEdit& box) {
    for (const QDate candidate : {QDate(1980, 8, 15), QDate::currentDate().addDays(45), QDate::currentDate(),
                                  box.minimumDate().addDays(40)})
        if (candidate >= box.minimumDate() && candidate <= box.maximumDate())
            return candidate;
    return box.minimumDate();
}

// Hands every date box of every window that `chosen` takes, made reachable, to `visit`
// with its text box, its window shown and active; how many were visited.
using DateBoxVisit =
    std::function<void(const char* program, const QString& name, QWidget& window, QDateTimeEdit& box, QLineEdit& text)>;
int forEachDateBox(const std::function<bool(const QDateTimeEdit&)>& chosen, const DateBoxVisit& visit) {
    int boxes = 0;
    tt::forEachProgramWindow(
        [&](const char* program, const QString& name, QWidget& window) {
            window.show();
            QApplication::setActiveWindow(&window);
            QApplication::processEvents();
            for (QDateTimeEdit* box : window.findChildren<QDateTimeEdit*>()) {
                if (!typedInto(*box) || !chosen(*box))
                    continue;
                tt::reach(window, *box);
                if (auto* text = box->findChild<QLineEdit*>()) {
                    ++boxes;
                    visit(program, name, window, *box, *text);
                }
            }
        },
        true);
    return boxes;
}

bool showsTime(const QDateTimeEdit& box) { return (box.displayedSections() & QDateTimeEdit::TimeSections_Mask) != 0; }

using DateBoxesTest = tt::ProgramWindowsTest;

TEST_F(DateBoxesTest, EveryDateBoxTakesADateTypedAfterAClickIntoAnyOfItsParts) {
    struct Part {
        const char* name;
        int position;  // a character of the part in "dd/MM/yyyy"
    };
    const Part parts[] = {{"day", 0}, {"month", 3}, {"year", 7}};
    QStringList faults;
    const int boxes = forEachDateBox(
        [](const QDateTimeEdit&) { return true; },
        [&](const char* program, const QString& name, QWidget& window, QDateTimeEdit& box, QLineEdit& text) {
            const QDate wanted = dateToType(box);
            for (const Part& part : parts)
                for (const QString& typed : {wanted.toString("ddMMyyyy"), wanted.toString("dd/MM/yyyy")}) {
                    const QString where = QString("%1 %2 %3, clicked on the %4, \"%5\"")
                                              .arg(program, name, box.objectName(), part.name, typed);
                    // Another date in the box, and the focus elsewhere, as the user finds it.
                    box.setDate(QDate(2026, 12, 30) <= box.maximumDate() && QDate(2026, 12, 30) >= box.minimumDate()
                                    ? QDate(2026, 12, 30)
                                    : box.maximumDate());
                    window.setFocus(Qt::OtherFocusReason);
                    messages.clear();
                    QTest::mouseClick(&text, Qt::LeftButton, {}, tt::pointOverCharacter(text, part.position));
                    if (!box.hasFocus()) {
                        faults << where + ": the click gave it no focus";
                        continue;
                    }
                    QTest::keyClicks(&box, typed);
                    if (box.date() != wanted && messages.texts().isEmpty())
                        faults << where + ": holds " + box.date().toString("dd/MM/yyyy");
                    if (!box.hasFocus())
                        break;  // the window answered the date: the other parts are not reached
                }
        });
    std::cout << boxes << " date boxes typed into\n";
    EXPECT_GT(boxes, 40) << "the date boxes were reached";
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

// Every box that shows a date and a time takes both typed in one go after a click into any
// of its parts, the day's to the time's, digits only or with their separators. A date taken
// whole chose the day again, and the time's digits typed on overwrote the day and the month
// ("010120270930" in "dd/MM/yyyy HH:mm" showed 09/03/0000 and stored 09/03/2027).
TEST_F(DateBoxesTest, EveryDateAndTimeBoxTakesADateAndATimeTypedAfterAClickIntoAnyOfItsParts) {
    QStringList faults;
    const int boxes = forEachDateBox(showsTime, [&](const char* program, const QString& name, QWidget& window,
                                                    QDateTimeEdit& box, QLineEdit& text) {
        const QDate day = dateToType(box);
        const QDateTime held(QDate(2026, 12, 30) <= box.maximumDate() ? QDate(2026, 12, 30) : box.minimumDate(),
                             QTime(8, 15, 0));
        // Where each part of the box begins in its text.
        QList<int> starts;
        box.setDateTime(held);
        for (int i = 0; i < box.sectionCount(); ++i) {
            box.setSelectedSection(box.sectionAt(i));
            starts << text.selectionStart();
        }
        const struct {
            QString typed;
            QTime time;
        } typings[] = {
            {day.toString("ddMMyyyy") + "0930", QTime(9, 30)},
            {day.toString("dd/MM/yyyy") + " 09:30", QTime(9, 30)},
            {day.toString("dd/MM/yyyy") + " 9:30", QTime(9, 30)},
            {day.toString("dd-MM-yyyy") + " 11:45", QTime(11, 45)},
        };
        for (int part = 0; part < starts.size(); ++part)
            for (const auto& typing : typings) {
                const QString where = QString("%1 %2 %3, clicked on part %4 (character %5), \"%6\"")
                                          .arg(program, name, box.objectName())
                                          .arg(part + 1)
                                          .arg(starts[part])
                                          .arg(typing.typed);
                box.setDateTime(held);
                window.setFocus(Qt::OtherFocusReason);
                messages.clear();
                QTest::mouseClick(&text, Qt::LeftButton, {}, tt::pointOverCharacter(text, starts[part]));
                if (!box.hasFocus()) {
                    faults << where + ": the click gave it no focus";
                    continue;
                }
                QTest::keyClicks(&box, typing.typed);
                const QDateTime holds = box.dateTime();
                if ((holds.date() != day || holds.time().hour() != typing.time.hour()
                     || holds.time().minute() != typing.time.minute())
                    && messages.texts().isEmpty())
                    faults << where + ": holds " + holds.toString("dd/MM/yyyy HH:mm:ss") + ", shows " + text.text();
            }
    });
    std::cout << boxes << " date and time boxes typed into\n";
    EXPECT_GE(boxes, 3) << "the discharge's box and the result entry's two were reached";
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

}  // namespace
