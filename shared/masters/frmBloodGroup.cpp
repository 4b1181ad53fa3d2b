/*
 * Supplies the blood group master purely as settings: masterConfig fills a MasterConfig, the
 * constructor passes it to MasterForm, and build() then sets up the form. No hooks are overridden
 * here, so behaviour particular to this master is chosen through the config fields.
 */
#include "shared/masters/frmBloodGroup.h"

namespace tervian::masters {

MasterConfig frmBloodGroup::masterConfig() {
    MasterConfig c;
    c.windowName = QStringLiteral("frmBloodGroup");
    c.caption = QStringLiteral("Blood Group Details");
    c.table = QStringLiteral("Gen_BloodGroup");
    c.codeColumn = QStringLiteral("BloodGroupcode");
    c.nameColumn = QStringLiteral("BloodGroupDesc");
    c.nameLimit = 50;
    c.defaultColumn = QStringLiteral("IsDefault");
    // Blood groups are written with their sign.
    c.allowedChars = QStringLiteral("+-");
    c.searchLabel = QStringLiteral("Search by Blood Group");
    c.listTitle = QStringLiteral("Blood Group List");
    c.entryHeading = QStringLiteral("Blood Group Details");
    c.codeLabel = QStringLiteral("Blood Group Code");
    c.nameLabel = QStringLiteral("Blood Group Desc");
    c.viewHeading = QStringLiteral("Blood Group Details");
    c.viewLabel = QStringLiteral("Blood group starts with ");
    c.pageLabel = QStringLiteral("Page no");
    c.msgInvalidCode = QStringLiteral("Invalid BloodGroup code");
    c.msgBlankName = QStringLiteral("BloodGroup name should not be blank");
    c.msgInvalidChars = QStringLiteral("BloodGroup name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("BloodGroup name already exists");
    c.msgDeleteQuestion = QStringLiteral("Are Sure You Sure To Delete This Blood Group");
    c.msgDeleteIgnored = QStringLiteral("Deletion Ingorned");
    c.patientColumn = QStringLiteral("BloodGroupcode");
    c.msgPatientRefusal = QStringLiteral("Cannot Remove This BloodGorup. Because it contains one or more of your Entries!");
    // frmArea sets none of these four switches, so the two masters can differ here although they
    // share MasterForm. The config is built afresh and returned by value, so a change affects this
    // form alone.
    c.emptyNameOnInvalidChars = true;
    c.checkNameOnLeave = true;
    c.codeBoxEnterDisplays = true;
    c.searchEmptiesBox = true;
    // Two columns go with three captions and three widths, the first being the SL. column at 600.
    // The names need no table prefix, as no join is configured.
    c.viewColumns = {QStringLiteral("BloodGroupcode"), QStringLiteral("BloodGroupDesc")};
    c.viewCaptions = QStringLiteral("SL.~BloodGroup Code~BloodGroup Name");
    c.viewWidths = QStringLiteral("600~2300~6000");
    c.emptyCaptions = QStringLiteral("Sno~BloodGroup code~BloodGroup desc.");
    // Set separately from viewWidths: the empty list gives the code column 1500 instead of 2300
    // and the description 6935 instead of 6000.
    c.emptyWidths = QStringLiteral("600~1500~6935");
    c.reportTemplate = QStringLiteral("crpBloodGrouplist");
    c.reportQuery = QStringLiteral("SP_Rpt_BloodGroupList");
    return c;
}

frmBloodGroup::frmBloodGroup(QWidget* parent) : MasterForm(masterConfig(), parent) { build(); }

}  // namespace tervian::masters
