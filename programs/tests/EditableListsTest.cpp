// The editable lists of every window of every program: a list whose typed text picks one
// of its items takes no keystroke that leads to none and adds nothing typed to itself,
// so what it shows is always something the window can run; a list whose typed text is
// stored as text says so (ui::allowFreeText). The next-consulting report's "Type" list
// took "X", and Process told nothing and logged "Invalid procedure call or argument"; the
// age's unit of the registration took "X" and the save stored the unit chosen before.
#include "programs/tests/ProgramWindows.h"

#include "platform/ui/Layout.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

class EditableListsTest : public tt::ProgramWindowsTest {};

}  // namespace

TEST_F(EditableListsTest, EveryEditableListKeepsToItsItemsUnlessItStoresTheTypedText) {
    QStringList faults, freeText;
    int choiceLists = 0;
    tt::forEachProgramWindow(
        [&](const char*, const QString& name, QWidget& window) {
            tt::FormDriver driver(window);
            QApplication::processEvents();
            for (QComboBox* list : window.findChildren<QComboBox*>()) {
                if (!list->isEditable() || !list->lineEdit())
                    continue;
                const QString where = name + "." + list->objectName();
                if (ui::takesFreeText(*list)) {
                    freeText << where;
                    continue;
                }
                ++choiceLists;
                const int items = list->count();
                list->lineEdit()->clear();
                list->lineEdit()->setFocus();
                // Text no item starts with, typed as a user types it.
                QTest::keyClicks(list->lineEdit(), QString::fromUtf8("\xc2\xa7q"));
                if (list->currentText().contains(QString::fromUtf8("\xc2\xa7")))
                    faults << where + " took \"" + list->currentText() + "\"";
                if (list->insertPolicy() != QComboBox::NoInsert)
                    faults << where + " adds what is typed to its items";
                if (list->count() != items)
                    faults << where + " holds " + QString::number(list->count()) + " items after typing";
            }
        },
        true);
    EXPECT_EQ(faults, QStringList());
    EXPECT_GE(choiceLists, 3) << "the next-consulting report's, the bed status's and the registration's lists";
    // The lists whose typed text is kept as typed: a title, a sex, a font, a shift, a report's text.
    freeText.removeDuplicates();
    freeText.sort();
    for (const QString& where : freeText)
        EXPECT_TRUE(where.endsWith(".cbosalutation1") || where.endsWith(".cboSex") || where.endsWith(".cmbFontName")
                    || where.endsWith(".cboShift") || where.endsWith(".cboType"))
            << where.toStdString() << " takes free text: say why there, or keep it to its items";
}
