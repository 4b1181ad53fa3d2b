#include "programs/insurance/frmMainINS.h"

#include "programs/insurance/InsMenu.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/MainWindowParts.h"

#include <QStatusBar>

namespace tervian::ins {

using namespace tervian::runtime;

const QString frmMainINS::FormName = QStringLiteral("frmMainINS");

frmMainINS::frmMainINS(QWidget* parent)
    : ProgramMainWindow(insMenu(), QStringLiteral("Tervian INS"), QStringLiteral("UserName"), parent) {
    addDayCounters(QStringLiteral("Picture1"), QStringLiteral("#1D5787"));
    statusBar()->setStyleSheet(QStringLiteral("font-family: \"Verdana\";"));
    MDIForm_Load();
}

void frmMainINS::MDIForm_Load() {
    Handle(FormName, QStringLiteral("MDIForm_Load"), OnFailure::LogOnly, [&] {
        applyMenuRights();
        statusPanels().fill();
        // Both copies of the working date agree on either road.
        LoginContext& ctx = loginContext();
        ctx.LoginDate = ctx.ShiftDate;
    });
    shell().enableRegisteredForms();
}

void frmMainINS::applyMenuRights() {
    try {
        shell().applyMenuRights();
    } catch (...) {
        // Rights that could not be read grant nothing: only Exit stays on the bar.
        shell().hideBarMenus();
        throw;
    }
}

}  // namespace tervian::ins
