// Every look-up of every program's windows opened from a text box starts from what was
// typed in it, by its "..." button and by Enter: the boxes are found by walking the
// windows, not from a list. Result Entry's Invoice No with "1" typed used to open an
// empty look-up.
#include "programs/tests/ProgramWindows.h"

#include "platform/ui/TypedLookup.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <iostream>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// Types into the box as a user does: digits, or letters where the box takes no digit (two
// of them: a search may list everything for one).
QString typeInto(QLineEdit& box) {
    box.setFocus(Qt::OtherFocusReason);
    box.clear();
    QTest::keyClicks(&box, "12");
    if (box.text().isEmpty())
        QTest::keyClicks(&box, "AB");
    return box.text();
}

using LookupsTest = tt::ProgramWindowsTest;

TEST_F(LookupsTest, EveryLookUpOpenedFromATextBoxStartsFromWhatWasTyped) {
    QStringList faults;
    int judged = 0;
    tt::forEachProgramWindow([&](const char* program, const QString& name, QWidget& window) {
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            if (button->text() != QLatin1String("...") || !button->isEnabled())
                continue;
            QLineEdit* box = ui::boxBeside(*button);
            if (!box || box->isReadOnly())
                continue;  // a look-up reached by its button alone
            for (const bool byEnter : {false, true}) {
                tt::reach(window, *box);
                tt::reach(window, *button);
                const QString typed = typeInto(*box);
                if (typed.isEmpty())
                    break;
                const QString where = QString("%1 %2 %3 (%4)").arg(program, name, box->objectName(),
                                                                  byEnter ? "Enter" : button->objectName());
                QString opened;
                QString shown;  // what the look-up's own boxes held as it opened
                modals.setHandler([&](QDialog& dialog) {
                    if (!opened.isEmpty())
                        return 0;
                    opened = dialog.objectName();
                    dialog.show();  // a look-up may fill its list as it shows
                    QApplication::processEvents();
                    for (QLineEdit* own : dialog.findChildren<QLineEdit*>())
                        if (!own->isReadOnly() && !own->text().isEmpty())
                            shown += own->text() + "|";
                    dialog.hide();
                    return 0;
                });
                if (byEnter)
                    QTest::keyClick(box, Qt::Key_Return);
                else
                    button->click();
                QApplication::processEvents();
                modals.setHandler({});
                if (opened.isEmpty())
                    continue;  // no look-up here: a message, or the box moved on
                ++judged;
                if (qEnvironmentVariableIsSet("TERVIAN_LIST_LOOKUPS"))
                    std::cout << "judged " << where.toStdString() << "\n";
                if (!shown.split('|').contains(typed))
                    faults << where + ": " + opened + " opened on \"" + shown + "\"";
            }
        }
    });
    std::cout << judged << " look-ups judged\n";
    EXPECT_GT(judged, 20) << "the look-ups were reached";
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
}

}  // namespace
