/*
 * Maintains Gen_Diagnosis through MasterForm, adding an ICD code and remarks as two plain text
 * fields. Most of the behaviour is chosen by settings in masterConfig(), including the refusal to
 * delete a diagnosis that is in use. The overrides carry the two texts from the row to the boxes
 * and from the boxes to the stored columns, and add no checks of their own.
 */
#include "shared/masters/frmDiagnosis.h"

#include "platform/ui/Layout.h"

#include "shared/masters/reports/ClinicalListReports.h"

#include <QLineEdit>
#include <QSqlQuery>

namespace tervian::masters {

MasterConfig frmDiagnosis::masterConfig() {
    MasterConfig c;
    c.windowName = QStringLiteral("frmDiagnosis");
    c.caption = QStringLiteral("Diagnosis details");
    c.table = QStringLiteral("Gen_Diagnosis");
    c.codeColumn = QStringLiteral("Diagnosiscode");
    c.nameColumn = QStringLiteral("Diagnosisname");
    c.nameLimit = 50;
    c.hasNotRequiredRow = false;
    c.searchLabel = QStringLiteral("Search by Diagnosis");
    c.listTitle = QStringLiteral("Diagnosis List");
    c.entryHeading = QStringLiteral("Diagnosis Details");
    c.codeLabel = QStringLiteral("Diagnosis Code");
    c.nameLabel = QStringLiteral("Diagnosis Name");
    c.viewHeading = QStringLiteral("Diagnosis details");
    c.viewLabel = QStringLiteral("Diagnosis Starts With ");
    c.msgInvalidCode = QStringLiteral("Invalid Diagnosis code");
    c.msgBlankName = QStringLiteral("Diagnosis name should not be blank");
    c.msgInvalidChars = QStringLiteral("Diagnosis name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Diagnosis name already exists");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Diagnosis");
    // These three settings belong together: the table and column in which a diagnosis may be used,
    // and the message given when a delete is refused for that reason. The column is the one in
    // OP_Diagnosisdtl, which bears the same name as the code column of this master.
    c.referenceTable = QStringLiteral("OP_Diagnosisdtl");
    c.patientColumn = QStringLiteral("Diagnosiscode");
    c.msgPatientRefusal = QStringLiteral("Cannot Remove This Diagnosis. Because it contains")
                          + QStringLiteral(" one or more of your Entries!");
    c.codeBoxEnterDisplays = true;
    c.searchEmptiesBox = true;
    c.changeNeedsCode = true;
    c.pageButtonsFollowPage = true;
    c.viewColumns = {QStringLiteral("Diagnosiscode"), QStringLiteral("Diagnosisname")};
    // The running number adds a first caption, so two columns go with three captions and three
    // widths.
    c.viewCaptions = QStringLiteral("SL.~Diagnosis Code~Diagnosis Name");
    c.viewWidths = QStringLiteral("600~2000~5935");
    c.emptyCaptions = QStringLiteral("Sno~Diagnosis code~Diagnosis name");
    c.emptyWidths = QStringLiteral("600~1500~6935");
    c.reportTemplate = QStringLiteral("crpDiagnosislistReport");
    c.reportQuery = QStringLiteral("SP_Rpt_DiagnosisList");
    return c;
}

// Runs build() once the base part is complete, so that it can reach buildOwnFields() of this
// class.
frmDiagnosis::frmDiagnosis(QWidget* parent) : MasterForm(masterConfig(), parent) { build(); }

void frmDiagnosis::buildOwnFields(ui::FieldRows& fields) {
    txtICDcode = new QLineEdit(this);
    txtICDcode->setObjectName(QStringLiteral("txtICDcode"));
    // The limit applies to typed and pasted text alike, so ownValues() cannot return more than 50
    // characters for either field.
    txtICDcode->setMaxLength(50);
    txtRemarks = new QLineEdit(this);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setMaxLength(50);
    fields.add(QStringLiteral("ICD Code"), txtICDcode);
    fields.add(QStringLiteral("Remarks"), txtRemarks);
}

QStringList frmDiagnosis::ownDisplayColumns() const { return {QStringLiteral("ICDcode"), QStringLiteral("Remarks")}; }

// A database null is shown as an empty box, the same as a stored empty text, so the two look alike
// on the form.
void frmDiagnosis::showOwnFields(const QSqlQuery& row) {
    const QVariant icd = row.value(QStringLiteral("ICDcode"));
    const QVariant remarks = row.value(QStringLiteral("Remarks"));
    txtICDcode->setText(icd.isNull() ? QString() : icd.toString());
    txtRemarks->setText(remarks.isNull() ? QString() : remarks.toString());
}

void frmDiagnosis::clearOwnFields() {
    txtICDcode->clear();
    txtRemarks->clear();
}

// ownValues() reads the boxes as they are, so this has to run before it for " A09 " to be stored
// as "A09". The trimmed text is written back, and the user sees what is stored.
void frmDiagnosis::trimOwnFields() {
    txtICDcode->setText(txtICDcode->text().trimmed());
    txtRemarks->setText(txtRemarks->text().trimmed());
}

QList<ColumnValue> frmDiagnosis::ownValues() const {
    return {{QStringLiteral("ICDcode"), txtICDcode->text()}, {QStringLiteral("Remarks"), txtRemarks->text()}};
}

// Finds the report by the template name in the configuration, so a change of reportTemplate also
// changes which report is fetched here.
std::shared_ptr<report::Report> frmDiagnosis::listReport() const { return clinicalListReport(config().reportTemplate); }

}  // namespace tervian::masters
