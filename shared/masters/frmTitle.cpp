#include "shared/masters/frmTitle.h"

#include "platform/ui/Layout.h"

#include <QLineEdit>
#include <QSqlQuery>

namespace tervian::masters {

MasterConfig frmTitle::masterConfig() {
    MasterConfig c;
    c.windowName = QStringLiteral("frmTitle");
    c.caption = QStringLiteral("Title");
    c.table = QStringLiteral("Gen_Title");
    c.codeColumn = QStringLiteral("Titlecode");
    c.nameColumn = QStringLiteral("Titledesc");
    c.nameLimit = 20;
    c.defaultColumn = QStringLiteral("IsDefault");
    c.hasNotRequiredRow = false;
    c.allowedChars = QStringLiteral("/");
    c.codeBox = QStringLiteral("txtTitlecode");
    c.nameBox = QStringLiteral("txtDescription");
    c.viewBox = QStringLiteral("txtDescView");
    c.pageBox = QStringLiteral("txtGo");
    c.searchLabel = QStringLiteral("Search Title Description");
    c.listTitle = QStringLiteral("Description");
    c.entryHeading = QStringLiteral("Title Details");
    c.codeLabel = QStringLiteral("&Title Code");
    c.nameLabel = QStringLiteral("Title Description");
    c.viewHeading = QStringLiteral("Title Details");
    c.viewLabel = QStringLiteral("Description Starts");
    c.msgBlankName = QStringLiteral("Title description should not be blank");
    c.msgInvalidChars = QStringLiteral("Title description should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Title description already exists");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Title");
    c.msgDeleteIgnored = QStringLiteral("Deleted Ignored");
    c.deleteQuestionUnderCaption = true;
    c.patientColumn = QStringLiteral("Titlecode");
    c.msgPatientRefusal = QStringLiteral("Cannot Remove This Tittle. Because it contains one or more of your Entries!");
    c.keepViewFilter = true;
    c.viewColumns = {QStringLiteral("Titlecode"), QStringLiteral("Titledesc"), QStringLiteral("Remarks")};
    c.viewCaptions = QStringLiteral("Sno~TitleId~Description~Remarks");
    c.viewWidths = QStringLiteral("600~1000~3200~4235");
    c.emptyCaptions = c.viewCaptions;
    c.emptyWidths = c.viewWidths;
    c.reportTemplate = QStringLiteral("crpTitlelistReport");
    c.reportQuery = QStringLiteral("SP_Rpt_TitleList");
    return c;
}

frmTitle::frmTitle(QWidget* parent) : MasterForm(masterConfig(), parent) { build(); }

void frmTitle::buildOwnFields(ui::FieldRows& fields) {
    txtRemarks = new QLineEdit(this);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setMaxLength(50);
    fields.add(QStringLiteral("Remarks"), txtRemarks);
}

QStringList frmTitle::ownDisplayColumns() const { return {QStringLiteral("Remarks")}; }

void frmTitle::showOwnFields(const QSqlQuery& row) {
    const QVariant remarks = row.value(QStringLiteral("Remarks"));
    txtRemarks->setText(remarks.isNull() ? QString() : remarks.toString());
}

void frmTitle::clearOwnFields() { txtRemarks->clear(); }

QList<ColumnValue> frmTitle::ownValues() const { return {{QStringLiteral("Remarks"), txtRemarks->text().trimmed()}}; }

}  // namespace tervian::masters
