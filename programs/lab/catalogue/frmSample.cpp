/*
 * Sets up the entry form for rows of LAB_SAMPLE on top of LabMasterForm: masterConfig supplies the
 * table, captions and messages, and the overrides add one extra column, Remarks. The Remarks box
 * is made in buildOwnFields; the overrides that fill, trim, read and clear it use its pointer
 * unchecked, so they need that step done first. Codes 15 and 16 are treated apart: ownChecks
 * refuses them a new name and isReferenced reports them as in use.
 */
#include "programs/lab/catalogue/frmSample.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"

#include <QLineEdit>
#include <QSqlQuery>

namespace tervian::lab {

namespace {

bool isImagingSample(qint32 code) { return code == ScanSample || code == XraySample; }

}  // namespace

masters::MasterConfig frmSample::masterConfig() {
    // The shared lab settings have to be taken first: the lines below overwrite single entries,
    // and what they leave alone keeps its lab-wide value.
    masters::MasterConfig c = labMasterConfig();
    c.windowName = QStringLiteral("frmSample");
    c.caption = QStringLiteral("Lab Sample Details");
    c.table = QStringLiteral("LAB_SAMPLE");
    c.codeColumn = QStringLiteral("SampleCode");
    c.nameColumn = QStringLiteral("SampleName");
    c.nameLimit = 50;
    c.allowedChars = QStringLiteral("/");
    c.codeBox = QStringLiteral("txt_SampleCode");
    c.nameBox = QStringLiteral("Txt_SampleName");
    c.searchLabel = QStringLiteral("Search by Sample Name");
    c.searchTip = QStringLiteral("Click Here to Search Sample Name");
    c.entryHeading = QStringLiteral("Sample Details");
    c.codeLabel = QStringLiteral("&Sample Code");
    c.codeTip = QStringLiteral("Enter Sample Code");
    c.nameLabel = QStringLiteral("Sample Name");
    c.nameTip = QStringLiteral("Enter the Sample Name");
    c.viewHeading = QStringLiteral("Sample Details");
    c.viewLabel = QStringLiteral("Sample starts with ");
    c.tips.viewBox = QStringLiteral("Enter Sample Characters ");
    c.tips.cmdShow = QStringLiteral("Click to View the List Based on Sample characters");
    c.tips.pageBox = QStringLiteral("Enter Page Number ");
    c.tips.cmdGo = QStringLiteral("Click to view the Corresponding Page");
    c.tips.btnDelete = QStringLiteral("Click here To the Deleted The selected Sample");
    c.tips.btnSearch = QStringLiteral("Click Here to Search The Sample Details");
    c.searchHeaders = {QStringLiteral("Sample code"), QStringLiteral("Sample name")};
    c.msgInvalidCode = QStringLiteral("Invalid Sample code");
    c.msgBlankName = QStringLiteral("Sample name should not be blank");
    c.msgInvalidChars = QStringLiteral("Sample name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Sample name already exists");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Lab Sample");
    c.msgPatientRefusal = masters::ReferencedRowRefusal;
    c.viewColumns = {QStringLiteral("SampleCode"), QStringLiteral("SampleName"), QStringLiteral("Remarks")};
    c.viewCaptions = QStringLiteral("SL.~Sample Code~Sample Name~Remarks");
    // Widths pair with the captions by position: 600 for SL., 1500 for the code, 3200 for the
    // name, 3735 for the remarks. SL. has no entry in viewColumns.
    c.viewWidths = QStringLiteral("600~1500~3200~3735");
    c.emptyCaptions = QStringLiteral("Sno~Sample code~Sample name~Remarks");
    // Copied from viewWidths, so it must stay below that assignment.
    c.emptyWidths = c.viewWidths;
    c.pageRows = 10;
    c.reportTemplate = QStringLiteral("crpSamplesList");
    c.reportQuery = QStringLiteral("vw_lAB_samples");
    return c;
}

// build() runs here, once the object is a frmSample: virtual calls made from a base constructor
// would not reach the overrides of this class.
frmSample::frmSample(QWidget* parent) : LabMasterForm(masterConfig(), 6, parent) { build(); }

void frmSample::buildOwnFields(ui::FieldRows& fields) {
    txtRemarks = makeBox("txtRemarks", 50, "Enter Remarks");
    fields.add(QStringLiteral("Remarks"), txtRemarks);
}

QStringList frmSample::ownDisplayColumns() const { return {QStringLiteral("Remarks")}; }

void frmSample::showOwnFields(const QSqlQuery& row) {
    txtRemarks->setText(runtime::textOf(row.value(QStringLiteral("Remarks"))));
}

void frmSample::clearOwnFields() { txtRemarks->clear(); }

// The imaging samples keep their names: the test master forces them by code and result
// entry tells imaging tests by these names.
masters::MasterForm::CheckResult frmSample::ownChecks() {
    // A new sample has no stored name to compare with, so the rule applies to changes alone.
    if (documentMode() == masters::DocumentMode::Change && isImagingSample(currentCode())) {
        const QString stored =
            runtime::textOf(runtime::dbConn().readValue(QStringLiteral("SELECT SampleName FROM LAB_SAMPLE WHERE SampleCode = ?"),
                                                     {currentCode()}));
        // Blanks at the ends and letter case do not count as a new name: with "SCAN" stored, "
        // scan " passes and "SCAN 2" is refused at the name box.
        if (stored.trimmed().compare(txtname->text().trimmed(), Qt::CaseInsensitive) != 0) {
            failCheck(QStringLiteral("The SCAN and X-RAY samples keep their names"), *txtname);
            return CheckResult::Fail;
        }
    }
    return CheckResult::Pass;
}

QList<masters::ColumnValue> frmSample::ownValues() const { return {{QStringLiteral("Remarks"), txtRemarks->text()}}; }

void frmSample::trimOwnFields() { txtRemarks->setText(txtRemarks->text().trimmed()); }

// Answers from the code alone, without asking the database which rows use the sample.
bool frmSample::isReferenced(qint32 code) { return isImagingSample(code); }

}  // namespace tervian::lab
