#include "shared/masters/frmState.h"

#include <QLineEdit>
#include <QPushButton>

namespace tervian::masters {

MasterConfig frmState::masterConfig() {
    MasterConfig c;
    c.windowName = QStringLiteral("frmState");
    c.caption = QStringLiteral("State Details");
    c.table = QStringLiteral("Gen_State");
    c.codeColumn = QStringLiteral("Statecode");
    c.nameColumn = QStringLiteral("Statename");
    c.nameLimit = 50;
    c.searchLabel = QStringLiteral("Search by State Name");
    c.listTitle = QStringLiteral("State List");
    c.entryHeading = QStringLiteral("State Details");
    c.codeLabel = QStringLiteral("State Code");
    c.nameLabel = QStringLiteral("State Name");
    c.viewHeading = QStringLiteral("State details");
    c.viewLabel = QStringLiteral("Statename starts with ");
    c.pageLabel = QStringLiteral("Page no");
    c.searchTip = QStringLiteral("Enter The State Name");
    c.listTip = QStringLiteral("Select State Name");
    c.codeTip = QStringLiteral("State Code");
    c.nameTip = QStringLiteral("Enter The State Name");
    c.tips.viewBox = QStringLiteral("Enter state characters");
    c.tips.cmdShow = QStringLiteral("Click to view the list based on State name characters");
    c.tips.pageBox = QStringLiteral("Enter page no. ");
    c.tips.cmdGo = QStringLiteral("Click to view the corresponding page");
    c.tips.cmdLast = QStringLiteral("Click to view the Last page");
    c.tips.btnDelete = QStringLiteral("Click here To Deleted The Selected State");
    c.tips.btnSearch = QStringLiteral("Click Here to Search The State Details");
    c.msgInvalidCode = QStringLiteral("Invalid State code");
    c.msgBlankName = QStringLiteral("State name should not be blank");
    c.msgInvalidChars = QStringLiteral("State name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("State name already exists");
    c.msgSaved = QStringLiteral("Data Saved SuccessFully");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This State");
    c.viewColumns = {QStringLiteral("Statecode"), QStringLiteral("Statename")};
    c.viewCaptions = QStringLiteral("Sl.~State Code~State Name");
    c.viewWidths = QStringLiteral("600~1500~6935");
    c.emptyCaptions = QStringLiteral("SL.~State Code~State Name");
    c.emptyWidths = QStringLiteral("600~1500~6935");
    c.reportTemplate = QStringLiteral("crpStatelistReport");
    c.reportQuery = QStringLiteral("SP_Rpt_StateList");
    return c;
}

frmState::frmState(QWidget* parent) : MasterForm(masterConfig(), parent) { build(); }

}  // namespace tervian::masters
