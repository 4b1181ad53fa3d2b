// Every window that saves or removes, of every program, asked to save and to remove what
// it holds as it opens: each action ends told in the window's own words or with something
// stored. A refusal used to reach the user as "UnHandled Error Occured" with the engine's
// text and an error-log row, as if the program had failed, and some actions ended with
// nothing told at all.
//
// What the walk still finds in windows not mended yet stands in save-walk-known.txt, one
// "window|button|finding" a line: the walk fails on a finding not listed there, and on a
// listed one it no longer finds, so the list only shrinks.
#include "programs/tests/ActionJudge.h"
#include "programs/tests/ProgramWindows.h"

#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QSet>
#include <iostream>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// The buttons that save or remove, by the names the windows give them.
const char* const ActionButtons[] = {"btnSave", "cmdSave", "btnUpdate", "cmdUpdate", "btnDelete", "cmdDelete"};

class SaveWalkTest : public tt::ProgramWindowsTest {};

}  // namespace

TEST_F(SaveWalkTest, EverySaveAndRemovalOfEveryWindowEndsToldInItsWordsOrStored) {
    QSet<QString> found;
    int acted = 0;
    tt::ActionJudge judge(db(), messages);
    tt::forEachProgramWindow(
        [&](const char*, const QString& name, QWidget& opened) {
            QPointer<QWidget> window(&opened);
            tt::FormDriver driver(opened);
            QApplication::processEvents();
            for (const char* buttonName : ActionButtons) {
                if (!window)
                    return;
                QAbstractButton* button = nullptr;
                for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
                    if (b->objectName().compare(QLatin1String(buttonName), Qt::CaseInsensitive) == 0 && b->isEnabled()
                        && b->isVisibleTo(window))
                        button = b;
                if (!button)
                    continue;
                const QString at = name + "|" + buttonName + "|";
                judge.begin(*window);
                button->click();
                QApplication::processEvents();
                ++acted;
                found.unite(judge.findings(at));
            }
        },
        true);
    std::cout << acted << " saves and removals of the windows were driven\n";
    EXPECT_GT(acted, 80) << "the windows that save or remove were reached";
    tt::expectOnlyKnown(found, QStringLiteral(TERVIAN_SAVE_WALK_KNOWN), judge.judgesStores(),
                        [](const QString& k) { return !tt::isRemovedMasterFinding(k); });
}
