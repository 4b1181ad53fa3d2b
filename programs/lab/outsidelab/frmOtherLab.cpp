/*
 * Keeps the master records of outside laboratories: name, address, contact details and the way to
 * their test rates. The base form runs the common work of a master, while masterConfig gives it
 * the table, texts and list view, and the other overrides supply the extra fields, their columns,
 * checks and values. City, pincode, state and telephone code are only displayed, as they follow
 * from the area picked. Showing a record sets the shared OtherLabCode() and clearing the form sets
 * it to zero.
 */
#include "programs/lab/outsidelab/frmOtherLab.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/ui/Layout.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "programs/lab/outsidelab/OutsideLabRecords.h"
#include "programs/lab/outsidelab/frmOLTestLoad.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/Numbering.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/OnecolSearch.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace tervian::lab {

using runtime::textOf;
using ui::Messages;

// Starts from the settings common to the laboratory masters and replaces what differs. The alias
// "o" used in the view columns, expression and order must agree with the one given in viewFrom.
masters::MasterConfig frmOtherLab::masterConfig() {
    masters::MasterConfig c = labMasterConfig();
    c.windowName = QStringLiteral("frmOtherLab");
    c.caption = QStringLiteral("Other Lab");
    c.table = QStringLiteral("LAB_OtherLab");
    c.codeColumn = QStringLiteral("OLabcode");
    c.nameColumn = QStringLiteral("OLabname");
    c.nameLimit = 50;
    c.allowedChars = QStringLiteral("-,.,&");
    c.nameBox = QStringLiteral("txtName");
    c.searchLabel = QStringLiteral("Search by Lab Name");
    c.entryHeading = QStringLiteral("Lab Details");
    c.codeLabel = QStringLiteral("Lab Code");
    c.nameLabel = QStringLiteral("Lab Name");
    c.viewHeading = QStringLiteral("Lab Details");
    c.viewLabel = QStringLiteral("Lab Name Starts With ");
    c.searchHeaders = {QStringLiteral("Lab Code"), QStringLiteral("Lab Name")};
    c.msgInvalidCode = QStringLiteral("Invalid Lab code");
    c.msgBlankName = QStringLiteral("Lab name should not be blank");
    c.msgInvalidChars = QStringLiteral("Lab name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Lab name already exists");
    c.msgSaveQuestion = QStringLiteral("Save (Y/N)");
    c.msgUpdateQuestion = QStringLiteral("Update  (Y/N)");
    c.msgSaved = QStringLiteral("Data Saved Sucessfully");
    c.msgUpdated = QStringLiteral("Data Updated Sucessfully");
    c.msgDeleteQuestion = QStringLiteral("Delete (Y/N)");
    c.msgPatientRefusal = masters::ReferencedRowRefusal;
    // The view lists every laboratory, also one whose area row is missing.
    c.viewColumns = {QStringLiteral("o.OLabname"), QStringLiteral("o.Email"), QStringLiteral("o.Mobileno"),
                     QStringLiteral("a.Areaname")};
    c.viewFrom = QStringLiteral("LAB_OtherLab o LEFT JOIN Gen_Area a ON a.Areacode = o.Areacode");
    c.viewNameExpression = QStringLiteral("o.OLabname");
    c.viewOrder = QStringLiteral("o.OLabname, o.OLabcode");
    // The parts are separated by "~" and matched by position with viewWidths: a serial number
    // column first, then the four viewColumns in their order. A column added to the view needs a
    // caption here, one in emptyCaptions and a width.
    c.viewCaptions = QStringLiteral("SL.~Lab Name~EMail~Mobile No~Area Name");
    c.viewWidths = QStringLiteral("600~3200~2000~1200~2035");
    c.emptyCaptions = QStringLiteral("Sno~Lab name~Email Id~Mobile no.~Area name");
    c.emptyWidths = c.viewWidths;
    c.orderSearchByName = true;
    return c;
}

frmOtherLab::frmOtherLab(QWidget* parent) : LabMasterForm(masterConfig(), SerialFormId, parent) {
    // Called here and not left to the base constructor, because C++ does not reach this class's
    // overrides, such as buildOwnFields, while the base part is being constructed.
    build();
    btnPreview->hide();  // the outside laboratories have no list report
}

QList<QPushButton*> frmOtherLab::ownButtons() {
    cmdLoadTest = ui::commandButton(this, QStringLiteral("cmdLoadTest"), QStringLiteral("Load Test"));
    connect(cmdLoadTest, &QPushButton::clicked, this, &frmOtherLab::cmdLoadTest_Click);
    return {cmdLoadTest};
}

void frmOtherLab::buildOwnFields(ui::FieldRows& fields) {
    txtDoorno = makeBox("txtDoorno", 50);
    txtStreet = makeBox("txtStreet", 50);
    area_ = new ui::LookupField(masters::areaLookup(QStringLiteral("btnCity")), this);
    // "0" stands for no area picked; clearOwnFields puts the same value back.
    area_->nameBox()->setProperty("tag", QStringLiteral("0"));
    txtCity = makeBox("txtCity", 50);
    txtPincode = makeBox("txtPincode", 6);
    txtState = makeBox("txtState", 50);
    txtTelephonecode = makeBox("txtTelephonecode", 30);
    // These boxes start disabled because they have nothing to show until an area is chosen;
    // areaPicked turns them on.
    for (QLineEdit* shown : {txtCity, txtPincode, txtState, txtTelephonecode})
        shown->setEnabled(false);
    txtTelephonecode->hide();
    ui::markNotStored({txtCity, txtPincode, txtState, txtTelephonecode});  // shown from the area picked
    txtPhoneno = makeBox("txtPhoneno", 25);
    txtMobileno = makeBox("txtMobileno", 10);
    txtEmail = makeBox("txtEmail", 50);
    txtRemarks = makeBox("txtRemarks", 100);

    fields.add(QStringLiteral("Door No"), txtDoorno);
    fields.add(QStringLiteral("Street Info"), txtStreet);
    fields.add(QStringLiteral("Area Name"), area_);
    fields.add(QStringLiteral("City Name"), txtCity);
    fields.add(QStringLiteral("Pincode"), txtPincode);
    fields.add(QStringLiteral("State"), txtState);
    fields.addUnlabelled(txtTelephonecode);
    fields.add(QStringLiteral("Phone No"), txtPhoneno);
    fields.add(QStringLiteral("Mobile No"), txtMobileno);
    fields.add(QStringLiteral("Email"), txtEmail);
    fields.add(QStringLiteral("Remarks"), txtRemarks);

    connect(area_, &ui::LookupField::picked, this, &frmOtherLab::areaPicked);
}

void frmOtherLab::areaPicked() {
    masters::showPickedArea(area_->row(), *txtCity, *txtTelephonecode, *txtPincode, *txtState);
    // Enabled but read-only, so the text can be read and copied but not typed over. An edit would
    // be lost in any case, as ownValues does not store these boxes.
    for (QLineEdit* shown : {txtCity, txtPincode, txtState, txtTelephonecode}) {
        shown->setEnabled(true);
        shown->setReadOnly(true);
    }
    // Passes over the boxes just filled and goes to the next field that takes typing.
    txtPhoneno->setFocus(Qt::OtherFocusReason);
}

// The state is reached through the city and the city through the area. Left joins keep a
// laboratory in the result when a link is missing: without an area row, the area, city and state
// columns are null but the laboratory's own data still shows.
QString frmOtherLab::displayFrom() const {
    return QStringLiteral("LAB_OtherLab o LEFT JOIN Gen_Area a ON a.Areacode = o.Areacode "
                          "LEFT JOIN Gen_City c ON c.Citycode = a.Citycode "
                          "LEFT JOIN Gen_State s ON s.Statecode = c.Statecode");
}

// Areacode exists in both LAB_OtherLab and Gen_Area, so a bare name would be ambiguous in the
// joined query. For example, "OLabname" becomes "o.OLabname".
QString frmOtherLab::qualified(const QString& column) const { return QStringLiteral("o.") + column; }

// The names after AS are those the row is read by later, as showOwnFields does with "Remarks".
// Renaming one here means changing its reader too.
QStringList frmOtherLab::ownDisplayColumns() const {
    return {QStringLiteral("o.Doorno AS Doorno"),           QStringLiteral("o.Street AS Street"),
            QStringLiteral("o.Areacode AS Areacode"),       QStringLiteral("a.Areaname AS Areaname"),
            QStringLiteral("c.Cityname AS Cityname"),       QStringLiteral("c.Telephonecode AS Telephonecode"),
            QStringLiteral("s.Statename AS Statename"),     QStringLiteral("a.Pincode AS Pincode"),
            QStringLiteral("o.Phoneno AS Phoneno"),         QStringLiteral("o.Mobileno AS Mobileno"),
            QStringLiteral("o.Email AS Email"),             QStringLiteral("o.Remarks AS Remarks")};
}

void frmOtherLab::showOwnFields(const QSqlQuery& row) {
    const auto value = [&row](const char* column) { return textOf(row.value(QString::fromLatin1(column))); };
    masters::showAddress({txtDoorno, txtStreet, area_, txtCity, txtTelephonecode, txtPincode, txtState, txtPhoneno,
                          txtMobileno, txtEmail},
                         row);
    txtRemarks->setText(value("Remarks"));
    // "Code" is not among ownDisplayColumns, so the query has to supply it besides them. If it
    // were absent, Qt would give an invalid value and the shared code would become 0.
    OtherLabCode() = row.value(QStringLiteral("Code")).toInt();
}

// Empties the area-derived boxes together with the typed ones, so no city or state of the former
// record stays beside an empty area.
void frmOtherLab::clearOwnFields() {
    for (QLineEdit* edit :
         {txtDoorno, txtStreet, txtCity, txtPincode, txtState, txtTelephonecode, txtPhoneno, txtMobileno, txtEmail,
          txtRemarks})
        edit->clear();
    area_->clear();
    area_->nameBox()->setProperty("tag", QStringLiteral("0"));
    // Zero means no laboratory is shown; otherwise the shared code would still name the record
    // just cleared.
    OtherLabCode() = 0;
}

masters::MasterForm::CheckResult frmOtherLab::ownChecks() {
    if (const auto fault = masters::contactFault(txtPhoneno->text(), txtMobileno->text(), txtEmail->text())) {
        // fault->field is used as an index, so the boxes must stand in the order of the arguments
        // to contactFault: phone, mobile, email. A different order would mark the wrong box.
        QLineEdit* boxes[] = {txtPhoneno, txtMobileno, txtEmail};
        failCheck(fault->message, *boxes[fault->field]);
        return CheckResult::Fail;
    }
    return CheckResult::Pass;
}

// Of the address shown, only the area's code is stored for the area-derived part; city, pincode,
// state and telephone code are read through the joins in displayFrom. A new stored field has to be
// added here and in ownDisplayColumns, and handled in showOwnFields and clearOwnFields.
QList<masters::ColumnValue> frmOtherLab::ownValues() const {
    using masters::storedText;
    return {{QStringLiteral("Doorno"), storedText(txtDoorno->text())},
            {QStringLiteral("Street"), storedText(txtStreet->text())},
            {QStringLiteral("Areacode"), area_->code()},
            {QStringLiteral("Phoneno"), storedText(txtPhoneno->text())},
            {QStringLiteral("Mobileno"), storedText(txtMobileno->text())},
            {QStringLiteral("Email"), storedText(txtEmail->text())},
            {QStringLiteral("Remarks"), storedText(txtRemarks->text())}};
}

// Only the boxes typed into are trimmed; the area-derived ones are not stored.
void frmOtherLab::trimOwnFields() {
    for (QLineEdit* edit : {txtDoorno, txtStreet, txtPhoneno, txtMobileno, txtEmail, txtRemarks})
        edit->setText(edit->text().trimmed());
    area_->searchButton()->hide();
}

// Rates, invoices and payments go by the laboratory's code: while any names it, the
// laboratory stays.
bool frmOtherLab::isReferenced(qint32 code) { return otherLabReferenced(code); }

bool frmOtherLab::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    // A key that phoneKeyPasses turns down is swallowed here, so it reaches neither the box nor
    // the base form. The test applies only while the phone or mobile box has the focus.
    if ((focus == txtPhoneno || focus == txtMobileno) && !masters::phoneKeyPasses(*event))
        return true;
    return LabMasterForm::previewKey(event);
}

void frmOtherLab::cmdLoadTest_Click() {
    runtime::Handle(config().windowName, QStringLiteral("cmdLoadTest_Click"), runtime::OnFailure::LogOnly, [this] {
        // Needs a positive code and a name of at least two characters after trimming: code "12"
        // with "A" is refused, with "AB" it goes on. A new entry without a code therefore cannot
        // open the rates.
        if (masters::numberOf(txtcode->text()) <= 0 || txtname->text().trimmed().size() <= 1) {
            Messages::show(QStringLiteral("Select lab name"));
            return;
        }
        frmOLTestLoad rates(this);
        // Has to be set before the window is shown, since its first show event reads the code from
        // this tag. The heading text is only for display.
        rates.lblHeading->setProperty("tag", txtcode->text());
        rates.lblHeading->setText(txtname->text());
        ui::Modal::exec(rates);
    });
}

}  // namespace tervian::lab
