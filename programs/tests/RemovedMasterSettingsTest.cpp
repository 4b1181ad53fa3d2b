// The administration program's print settings with the pre-printed design a row picks in
// its combo box removed at another counter before the update: told in the window's
// words, or stored only while the design is there. The window saves with its own button
// and removes nothing, which the walk's recipes (WalkRecipes.h) do not take.
#include "programs/tests/ActionJudge.h"
#include "programs/tests/ProgramWindows.h"

#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "programs/setup/SetupShell.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QTableWidget>
#include <memory>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

class RemovedMasterSettingsTest : public tt::ProgramWindowsTest {};

}  // namespace

TEST_F(RemovedMasterSettingsTest, APrintSettingWhoseDesignWentIsToldOrNotStored) {
    TERVIAN_REQUIRE_ENGINE();
    // Design 7 of the out-patient bill's formats, the one code 5 offers.
    db().exec("INSERT INTO PRINTINGPREFORMAT (FormatNo, FormatID, FormatName, PHeaderText, PBodyText, PFooterText, "
              "PBodyLines, FontName, FontSize, FormatCode) VALUES (7, 'B', 'Bill', '{BILL,4,L}<BR>', '', '', 1, "
              "'Courier New', 10, 1)");
    ui::FormRegistry::clear();
    setup::registerSetupForms();
    QMainWindow main;
    main.setObjectName("frmMain");
    main.show();
    std::unique_ptr<QWidget> window(ui::FormRegistry::create(QStringLiteral("frmPrintSettings"), &main));
    ASSERT_TRUE(window);
    window->setWindowFlag(Qt::Window, true);
    window->show();
    QApplication::processEvents();
    tt::FormDriver driver(*window);
    emit driver.find<QTableWidget>("grdPrint").cellDoubleClicked(4, 0);
    auto& type = driver.find<QComboBox>("cmbPrintType");
    type.setCurrentIndex(type.findText("PrePrint Format"));
    emit type.activated(type.currentIndex());
    auto& design = driver.find<QComboBox>("cmbPrefromatName");
    ASSERT_EQ(design.currentText(), "Bill");
    driver.click("cmdEdit");

    db().exec("DELETE FROM PRINTINGPREFORMAT WHERE FormatNo = 7");
    tt::ActionJudge judge(db(), messages);
    judge.begin(*window);
    driver.click("btnUpdate");
    QApplication::processEvents();
    const QString at = QStringLiteral("frmPrintSettings|btnUpdate|PRINTINGPREFORMAT removed: ");
    QSet<QString> found = judge.findings(at);
    if (db().scalar("SELECT COUNT(*) FROM PRINTSETTINGS WHERE PrintDesignCode = 7").toInt() > 0)
        found << at + "stored what refers to a master gone";
    std::cout << at.toStdString() << " told: " << messages.texts().join(" / ").toStdString() << "\n";
    // A refusal is the whole answer: the window does not go on to tell the update done.
    if (db().scalar("SELECT COUNT(*) FROM PRINTSETTINGS WHERE PrintDesignCode = 7").toInt() == 0) {
        EXPECT_FALSE(messages.saw("Setting Informations Updated Successfully")) << messages.texts().join(" / ").toStdString();
    }

    tt::expectOnlyKnown(found, QStringLiteral(TERVIAN_SAVE_WALK_KNOWN), judge.judgesStores(),
                        [&](const QString& k) { return k.startsWith(at); });
    if (auto* form = qobject_cast<ui::Form*>(window.get()))
        form->closeWithoutAsking();
}
