#include "shared/masters/frmOccupation.h"

namespace tervian::masters {

MasterConfig frmOccupation::masterConfig() {
    MasterConfig c;
    c.windowName = QStringLiteral("frmOccupation");
    c.caption = QStringLiteral("Occupation Details");
    c.table = QStringLiteral("Gen_Occupation");
    c.codeColumn = QStringLiteral("Occupationcode");
    c.nameColumn = QStringLiteral("Occupation");
    c.nameLimit = 50;
    c.defaultColumn = QStringLiteral("IsDefault");
    c.searchLabel = QStringLiteral("Search by Occupation");
    c.listTitle = QStringLiteral("Occupation List");
    c.entryHeading = QStringLiteral("Occupation Details");
    c.codeLabel = QStringLiteral("Occupation code");
    c.nameLabel = QStringLiteral("Occupation Name");
    c.viewHeading = QStringLiteral("Occupation Details");
    c.viewLabel = QStringLiteral("Occupation Starts With ");
    c.msgInvalidCode = QStringLiteral("Invalid Occupation code");
    c.msgBlankName = QStringLiteral("occupation desc should not be blank");
    c.msgInvalidChars = QStringLiteral("occupation desc should not contain invalid characters");
    c.msgNameExists = QStringLiteral("occupation already exists");
    c.msgDeleteQuestion = QStringLiteral("Are You sure To Delete This Occupation");
    c.orderSearchByName = true;
    c.codeBoxEnterDisplays = true;
    c.viewColumns = {QStringLiteral("Occupationcode"), QStringLiteral("Occupation")};
    c.viewCaptions = QStringLiteral("Sno~Occupation Code~Occupation Name");
    c.viewWidths = QStringLiteral("600~2000~6635");
    c.emptyCaptions = c.viewCaptions;
    c.emptyWidths = c.viewWidths;
    c.reportTemplate = QStringLiteral("crpOccupationlistReport");
    c.reportQuery = QStringLiteral("SP_Rpt_OccupationList");
    return c;
}

frmOccupation::frmOccupation(QWidget* parent) : MasterForm(masterConfig(), parent) { build(); }

}  // namespace tervian::masters
