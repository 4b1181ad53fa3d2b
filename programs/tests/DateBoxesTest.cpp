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

using DateBoxesTest = tt::ProgramWindowsTest;

TEST_F(DateBoxesTest, EveryDateBoxTakesADateTypedAfterAClickIntoAnyOfItsParts) {
    struct Part {
        const char* name;
        int position;  // a character of the part in "dd/MM/yyyy"
    };
    const Part parts[] = {{"day", 0}, {"month", 3}, {"year", 7}};
    QStringList faults;
    int boxes = 0;
    tt::forEachProgramWindow(
        [&](const char* program, const QString& name, QWidget& window) {
            window.show();
            QApplication::setActiveWindow(&window);
            QApplication::processEvents();
            for (QDateTimeEdit* box : window.findChildren<QDateTimeEdit*>()) {
                if (!typedInto(*box))
                    continue;
                tt::reach(window, *box);
                auto* text = box->findChild<QLineEdit*>();
                if (!text)
                    continue;
                ++boxes;
                const QDate wanted = dateToType(*box);
                for (const Part& part : parts)
                    for (const QString& typed : {wanted.toString("ddMMyyyy"), wanted.toString("dd/MM/yyyy")}) {
                        const QString where = QString("%1 %2 %3, clicked on the %4, \"%5\"")
                                                  .arg(program, name, box->objectName(), part.name, typed);
                        // Another date in the box, and the focus elsewhere, as the user finds it.
                        box->setDate(QDate(2026, 12, 30) <= box->maximumDate() && QDate(2026, 12, 30) >= box->minimumDate()
                                         ? QDate(2026, 12, 30)
                                         : box->maximumDate());
                        window.setFocus(Qt::OtherFocusReason);
                        messages.clear();
                        QTest::mouseClick(text, Qt::LeftButton, {}, tt::pointOverCharacter(*text, part.position));
                        if (!box->hasFocus()) {
                            faults << where + ": the click gave it no focus";
                            continue;
                        }
                        QTest::keyClicks(box, typed);
                        if (box->date() != wanted && messages.texts().isEmpty())
                            faults << where + ": holds " + box->date().toString("dd/MM/yyyy");
                        if (!box->hasFocus())
                            break;  // the window answered the date: the other parts are not reached
                    }
            }
        },
        true);
    std::cout << boxes << " date boxes typed into\n";
    EXPECT_GT(boxes, 40) << "the date boxes were reached";
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

}  // namespace
