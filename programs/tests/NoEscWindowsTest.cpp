// The windows that have no Esc of their own stay open on Esc, whatever holds the focus,
// with what was typed in them: the sales return without a bill (its lines), the query
// tool (its statement), the outside laboratory's rates (its grid) and the restore. Esc
// used to close the first three at once, through the dialog's own Esc when the form did
// not take the key.
#include "programs/tests/ProgramWindows.h"

#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "programs/lab/outsidelab/frmOLTestLoad.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

using NoEscWindowsTest = tt::ProgramWindowsTest;

// Types into the window's first box that takes typing, then presses Esc on the control
// with the focus and on the window itself (F4 too where the window has no function keys):
// what stays open, and whether the text typed is still there.
QString afterEsc(QWidget& window, bool functionKeysToo) {
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    QWidget* typedInto = nullptr;
    QString typed;
    if (auto* box = window.findChild<QPlainTextEdit*>(); box && !box->isReadOnly()) {
        box->setFocus();
        QTest::keyClicks(box, "SELECT 1");
        typedInto = box;
    } else {
        for (QLineEdit* box : window.findChildren<QLineEdit*>())
            if (box->isVisible() && box->isEnabled() && !box->isReadOnly()) {
                box->setFocus();
                QTest::keyClicks(box, "KEPT");
                if (box->text().isEmpty())
                    QTest::keyClicks(box, "12");
                typedInto = box;
                typed = box->text();
                break;
            }
    }
    QList<int> keys = {Qt::Key_Escape};
    if (functionKeysToo)
        keys << Qt::Key_F4;
    for (int key : keys) {
        for (QWidget* target : {QApplication::focusWidget(), &window})
            if (target && window.isVisible())
                QTest::keyClick(target, Qt::Key(key));
        QApplication::processEvents();
    }
    if (!window.isVisible())
        return QStringLiteral("closed");
    if (auto* box = qobject_cast<QPlainTextEdit*>(typedInto); box && box->toPlainText() != "SELECT 1")
        return QStringLiteral("lost the statement");
    if (auto* box = qobject_cast<QLineEdit*>(typedInto); box && box->text() != typed)
        return QStringLiteral("lost the text typed");
    return QStringLiteral("open");
}

TEST_F(NoEscWindowsTest, AWindowWithNoEscOfItsOwnStaysOpenWithWhatWasTyped) {
    const struct {
        const char* window;
        bool functionKeysToo;  // no function key of its own either
    } noEsc[] = {{"frmSalesRet", true}, {"frmQuery", true}, {"frmRestore", false}};
    QStringList reached;
    QStringList faults;
    tt::forEachProgramWindow(
        [&](const char* program, const QString& name, QWidget& window) {
            for (const auto& which : noEsc)
                if (name.compare(QLatin1String(which.window), Qt::CaseInsensitive) == 0) {
                    reached << which.window;
                    if (const QString outcome = afterEsc(window, which.functionKeysToo); outcome != "open")
                        faults << QString("%1 %2: %3").arg(program, name, outcome);
                }
        },
        true);
    {
        auto rates = std::make_unique<lab::frmOLTestLoad>();
        reached << "frmOLTestLoad";
        if (const QString outcome = afterEsc(*rates, true); outcome != "open")
            faults << "frmOLTestLoad: " + outcome;
        rates->closeWithoutAsking();
    }
    EXPECT_EQ(reached.size(), 4) << reached.join(", ").toStdString();
    EXPECT_EQ(faults, QStringList()) << faults.join('\n').toStdString();
    // The window the scheme applies to still closes on Esc: the walk tells the two apart.
    ui::Form ordinary;
    ordinary.setConfirmClose(false);
    auto* box = new QLineEdit(&ordinary);
    box->setObjectName("txtName");
    EXPECT_EQ(afterEsc(ordinary, false), "closed");
}

}  // namespace
