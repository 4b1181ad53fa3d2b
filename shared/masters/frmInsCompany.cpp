/*
 * Extends MasterForm with the boxes, checks and SQL of an insurance company. masterConfig() gives
 * the base its tables, columns and texts, while the overrides supply what the company has beyond a
 * code and a name. Data is read by the aliases that ownDisplayColumns() sets on the joins of
 * displayFrom() and shown by showOwnFields(); ownValues() gives the columns to store. The city,
 * pin code, state and telephone code are only displayed from the area, whose code is what the
 * company row keeps. registerInsCompanyMaster() makes the form and its list query known by name.
 */
#include "shared/masters/frmInsCompany.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "runtime/Conversions.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/InsuranceMasters.h"
#include "shared/masters/OnecolSearch.h"
#include "shared/masters/reports/ListReport.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>

namespace tervian::masters {

using namespace tervian::runtime;

namespace {

// The key of the number series that nextCode() brings into line with the company codes.
constexpr qint32 CompanySeries = 802;

// The rows that name a company: its patients, their visits and admissions (the
// laboratory invoices reach a company through the admission).
const char* const CompanyReferences[] = {"Gen_Patient", "Gtr_Registration", "IP_Admission"};

// Built at the first call and then kept, so registerInsCompanyMaster() and listReport() work from
// one and the same specification. The text that companyNameColumn() returns at that first call
// replaces %1 in the query and stays there for the rest of the run.
const ListReportSpec& companyList() {
    static const ListReportSpec spec{
        QStringLiteral("crpINCompanylist"),
        QStringLiteral("Insurance Company List"),
        QStringLiteral("SP_Rpt_Ins_CompanyList"),
        QStringLiteral("SELECT i.InsCmpcode, i.InsCmpname, g.CategoryDesc, i.Contactperson, i.Mobileno, a.Areaname, %1 "
                       "FROM Ins_Company i LEFT JOIN Ins_CmpCategory g ON g.Categorycode = i.Categorycode "
                       "LEFT JOIN Gen_Area a ON a.Areacode = i.Areacode ORDER BY i.InsCmpname, i.InsCmpcode")
            .arg(companyNameColumn()),
        {{QStringLiteral("Insurance Company"), QStringLiteral("InsCmpname"), 3200},
         {QStringLiteral("Category"), QStringLiteral("CategoryDesc"), 1800},
         {QStringLiteral("Contact Person"), QStringLiteral("Contactperson"), 1800},
         {QStringLiteral("Mobile No"), QStringLiteral("Mobileno"), 1300},
         {QStringLiteral("Area Name"), QStringLiteral("Areaname"), 1266}},
        QStringLiteral("InsCmpcode"),
        QStringLiteral("Number of companies"),
        600};
    return spec;
}

ui::LookupSpec areaLookup() {
    ui::LookupSpec spec;
    spec.field = QStringLiteral("txtArea");
    spec.searchButton = QStringLiteral("cmdArea");
    spec.addButton = QStringLiteral("btnArea");
    spec.table = QStringLiteral("Gen_Area");
    spec.searchColumn = QStringLiteral("Areaname");
    spec.codeColumn = QStringLiteral("AreaCode");
    spec.masterForm = QStringLiteral("frmArea");
    spec.fieldTip = QStringLiteral("Enter or Select Area Name");
    spec.searchTip = QStringLiteral("Click Here to Search Area Name");
    spec.addTip = QStringLiteral("Click Here To Add Area");
    spec.maxLength = 50;
    // The order of the selected columns matters, because showArea() reads the picked row by
    // position: pin code at 2, city at 3, telephone code at 4, state at 5. A column put in between
    // would shift the address boxes. The inner joins give no row for an area whose city or state
    // is missing.
    spec.readSql = QStringLiteral(
        "SELECT a.Areacode, a.Areaname, a.Pincode, c.Cityname, c.Telephonecode, s.Statename FROM Gen_Area a "
        "INNER JOIN Gen_City c ON c.Citycode = a.Citycode INNER JOIN Gen_State s ON s.Statecode = c.Statecode "
        "WHERE a.Areacode = ?");
    spec.search = oneColumnLookup;
    return spec;
}

}  // namespace

// Starts from the settings the insurance masters share and then overwrites or adds the company's
// own, so the call to insuranceMasterConfig() has to stay first.
MasterConfig frmInsCompany::masterConfig() {
    MasterConfig c = insuranceMasterConfig();
    c.windowName = QStringLiteral("frmInsCompany");
    c.caption = QStringLiteral("Insurance Company");
    c.table = QStringLiteral("Ins_Company");
    // Appends one reference for each table named in CompanyReferences, on top of whatever the
    // shared settings already hold. A further table that names a company by InsCmpCode is added to
    // that array, not here.
    for (const char* table : CompanyReferences)
        c.references << MasterReference{QLatin1String(table), QStringLiteral("InsCmpCode"), false};
    c.codeColumn = QStringLiteral("InsCmpcode");
    c.nameColumn = QStringLiteral("InsCmpname");
    c.nameLimit = 50;
    c.defaultColumn = QStringLiteral("IsDefault");
    c.allowedChars = QStringLiteral("-,.");
    c.searchLabel = QStringLiteral("Search by Company Name");
    c.searchTip = QStringLiteral("Enter the Company Name to Search");
    c.searchListName = QStringLiteral("flgSearch");
    c.searchHeaders = {QStringLiteral("Company code"), QStringLiteral("Insurance company")};
    c.searchCodeWidth = 0;
    c.searchNoRecordsRow = true;
    c.entryHeading = QStringLiteral("Insurance Company Details");
    c.codeLabel = QStringLiteral("Company Code");
    c.codeTip = QStringLiteral("Enter Compant Code");
    c.nameLabel = QStringLiteral("Company Name");
    c.nameTip = QStringLiteral("Enter Comapny Name");
    c.viewHeading = QStringLiteral("Insurance Company  Details");
    c.viewLabel = QStringLiteral("Company Name Starts With ");
    c.tips.viewBox = QStringLiteral("Enter the Company Name Start Character");
    c.tips.cmdShow = QStringLiteral("Click Here to View the List Based on the Company Start Character");
    c.tips.btnDelete = QStringLiteral("Click Here to Delete the Selected Company Name");
    c.tips.btnSearch = QStringLiteral("Click Here to Search The Company Details");
    c.msgBlankName = QStringLiteral("Insurance company should not be blank");
    c.msgInvalidChars = QStringLiteral("Insurance company should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Insurance company already exists");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Insurance Company");
    c.msgPatientRefusal = ReferencedRowRefusal;
    // Shown with left joins: a company whose area or category row is missing can still
    // be corrected.
    c.viewColumns = {QStringLiteral("i.InsCmpname"), QStringLiteral("i.Contactperson"), QStringLiteral("i.Mobileno"),
                     QStringLiteral("a.Areaname")};
    // The alias i is also used by the view columns, the name expression and the order; renaming it
    // here means changing it there too.
    c.viewFrom = QStringLiteral("Ins_Company i LEFT JOIN Gen_Area a ON a.Areacode = i.Areacode");
    c.viewNameExpression = QStringLiteral("i.InsCmpname");
    // The code breaks ties, so companies of the same name keep a fixed order in the view.
    c.viewOrder = QStringLiteral("i.InsCmpname, i.InsCmpcode");
    // Five captions stand against four view columns, as the serial number comes first; the five
    // widths pair with them in the same order.
    c.viewCaptions = QStringLiteral("SL.~Insurance Company~Contact Person~Mobile No~Area Name");
    c.viewWidths = QStringLiteral("600~3800~2000~1200~2135");
    c.emptyCaptions = QStringLiteral("Sno~Insurance company~Contactperson~Mobile no.~Area name");
    c.emptyWidths = QStringLiteral("600~3200~2000~1200~2035");
    c.reportTemplate = QStringLiteral("crpINCompanylist");
    c.reportQuery = QStringLiteral("SP_Rpt_Ins_CompanyList");
    return c;
}

// build() runs in this constructor's body, when the object already is a frmInsCompany, so the
// virtual calls that lead to buildOwnFields() and the other overrides arrive here. The pointers to
// the boxes are null until then.
frmInsCompany::frmInsCompany(QWidget* parent) : MasterForm(masterConfig(), parent) { build(); }

// Works in four steps that depend on one another: create the boxes, place them in rows, chain the
// tab order, and wire up the area look-up. The later steps use the pointers set by the first.
void frmInsCompany::buildOwnFields(ui::FieldRows& fields) {
    cboCategory = new QComboBox(this);
    cboCategory->setObjectName(QStringLiteral("cboCategory"));
    cboCategory->setToolTip(QStringLiteral("Select the Company Category"));
    txtContactperson = entryBox(this, QStringLiteral("txtContactperson"), 50, QStringLiteral("Enter Contact Person Name"));
    txtTngst = entryBox(this, QStringLiteral("txtTngst"), 50, QStringLiteral("Enter Comapny TIN Number"));
    TxtCst = entryBox(this, QStringLiteral("TxtCst"), 50, QStringLiteral("Enter Company CST Number"));
    txtDoorno = entryBox(this, QStringLiteral("txtDoorno"), 50, QStringLiteral("Enter Door Number"));
    txtStreet = entryBox(this, QStringLiteral("txtStreet"), 50, QStringLiteral("Enter Street Name"));
    area = new ui::LookupField(areaLookup(), this);
    txtCity = entryBox(this, QStringLiteral("txtCity"), 50, QStringLiteral("Enter City Name"));
    txtPincode = entryBox(this, QStringLiteral("txtPincode"), 6, QStringLiteral("Enter Pin Code"));
    txtState = entryBox(this, QStringLiteral("txtState"), 50, QStringLiteral("Enter the State Name"));
    txtTelephonecode = entryBox(this, QStringLiteral("txtTelephonecode"), 10, QStringLiteral("Enter Phone Code"));
    ui::markNotStored({txtCity, txtPincode, txtState, txtTelephonecode});  // shown from the area picked
    // The address under the area comes from the area picked.
    for (QLineEdit* filled : {txtCity, txtPincode, txtState, txtTelephonecode})
        filled->setEnabled(false);
    txtPhoneno1 = entryBox(this, QStringLiteral("txtPhoneno1"), 10, QStringLiteral("Enter Phone Number"));
    txtPhoneno2 = entryBox(this, QStringLiteral("txtPhoneno2"), 10, QStringLiteral("Enter Phone Number"));
    txtMobileno = entryBox(this, QStringLiteral("txtMobileno"), 50, QStringLiteral("Enter Mobile Number"));
    txtEmail = entryBox(this, QStringLiteral("txtEmail"), 30, QStringLiteral("Enter EMail ID"));
    txtRemarks = entryBox(this, QStringLiteral("txtRemarks"), 100, QStringLiteral("Enter the Remarks"));

    const auto label = [this](const QString& text) -> QWidget* { return ui::fieldLabel(this, text); };
    fields.add(QStringLiteral("Category"), cboCategory);
    fields.add(QStringLiteral("Contact Person"), txtContactperson);
    fields.add(QStringLiteral("TIN No"), ui::sideBySide({txtTngst, label(QStringLiteral("CST")), TxtCst}));
    fields.add(QStringLiteral("Door/Street"), ui::sideBySide({txtDoorno, txtStreet}, 1));
    fields.add(QStringLiteral("Area Name"), area);
    fields.add(QStringLiteral("City Name"),
               ui::sideBySide({txtCity, label(QStringLiteral("Pincode")), txtPincode}));
    fields.add(QStringLiteral("State"), txtState);
    fields.add(QStringLiteral("Phone No"), ui::sideBySide({txtTelephonecode, txtPhoneno1, txtPhoneno2}, 1));
    fields.add(QStringLiteral("Mobile No"), txtMobileno);
    fields.add(QStringLiteral("Email"), txtEmail);
    fields.add(QStringLiteral("Remarks"), txtRemarks);

    // Thirteen stops in the order of entry. The city, pin code, state and telephone code are left
    // out because they are disabled and cannot take the focus. For the area the inner name box is
    // listed, since that is where the user types.
    QWidget* order[] = {txtname,   cboCategory,    txtContactperson, txtTngst,    TxtCst,    txtDoorno,
                        txtStreet, area->nameBox(), txtPhoneno1,     txtPhoneno2, txtMobileno, txtEmail,
                        txtRemarks};
    // Qt puts the second widget straight after the first, so the pairs must run from front to
    // back: thirteen stops make twelve calls, each starting where the one before ended.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // A pick fills the address under the area; Enter then moves on to the first phone,
    // the next field, and the search button goes there too.
    connect(area, &ui::LookupField::picked, this, [this] { showArea(area->row()); });
    // The search button shows while the area box has the focus.
    area->searchButton()->hide();
    // This form becomes the filter of the area's name box; eventFilter() then shows and hides the
    // search button as the focus comes and goes.
    area->nameBox()->installEventFilter(this);
    // Replaces what the search button does, so that the focus moves to the first phone only when
    // an area was really picked. With another outcome the focus is not moved here.
    area->setSearchAction([this] {
        if (area->runSearch() == ui::LookupField::Outcome::Picked)
            txtPhoneno1->setFocus(Qt::OtherFocusReason);
    });
}

// The categories are read when the form loads, not while it is being built. Area code 0 with an
// empty name stands for "no area", the same state clearOwnFields() sets.
void frmInsCompany::formLoaded() {
    fillCategories(*cboCategory);
    area->setValue(0, QString());
}

// Left joins all the way, so a company whose area, city, state or category row is missing still
// comes back, with nulls in those columns, and can be opened. The aliases i, a, c, s and g are
// relied on by ownDisplayColumns() and qualified().
QString frmInsCompany::displayFrom() const {
    return QStringLiteral(
        "Ins_Company i LEFT JOIN Gen_Area a ON a.Areacode = i.Areacode LEFT JOIN Gen_City c ON c.Citycode = a.Citycode "
        "LEFT JOIN Gen_State s ON s.Statecode = c.Statecode "
        "LEFT JOIN Ins_CmpCategory g ON g.Categorycode = i.Categorycode");
}

// Puts the company table's alias before a column, so "InsCmpname" becomes "i.InsCmpname". With the
// joins of displayFrom() a bare name such as Areacode or Categorycode would be ambiguous, as two
// of the tables have it.
QString frmInsCompany::qualified(const QString& column) const { return QStringLiteral("i.") + column; }

// The AS names are the link to showOwnFields(), which asks for the values by these names without
// the table alias. A name changed on one side only does not stop the program: QSqlQuery gives an
// invalid value for a name it does not know, and the box shows no stored data.
QStringList frmInsCompany::ownDisplayColumns() const {
    return {QStringLiteral("i.Categorycode AS Categorycode"), QStringLiteral("g.CategoryDesc AS CategoryDesc"),
            QStringLiteral("i.Contactperson AS Contactperson"), QStringLiteral("i.Tngst AS Tngst"),
            QStringLiteral("i.Cst AS Cst"), QStringLiteral("i.Doorno AS Doorno"), QStringLiteral("i.Street AS Street"),
            QStringLiteral("i.Areacode AS Areacode"), QStringLiteral("a.Areaname AS Areaname"),
            QStringLiteral("a.Pincode AS Pincode"), QStringLiteral("c.Cityname AS Cityname"),
            QStringLiteral("c.Telephonecode AS Telephonecode"), QStringLiteral("s.Statename AS Statename"),
            QStringLiteral("i.Phoneno1 AS Phoneno1"), QStringLiteral("i.Phoneno2 AS Phoneno2"),
            QStringLiteral("i.Mobileno AS Mobileno"), QStringLiteral("i.Email AS Email"),
            QStringLiteral("i.Remarks AS Remarks")};
}

// Takes a row in the column order of areaLookup()'s readSql, both from a fresh pick and from
// showOwnFields(). Positions 0 and 1, the code and the name, are not read, because the look-up
// field holds them itself. QList::value() gives an invalid QVariant past the end, so a short row
// does no harm here.
void frmInsCompany::showArea(const QVariantList& row) {
    // Code, name, pincode, city, telephone code, state.
    txtPincode->setText(textOf(row.value(2)));
    txtCity->setText(textOf(row.value(3)));
    txtTelephonecode->setText(textOf(row.value(4)));
    txtState->setText(textOf(row.value(5)));
}

void frmInsCompany::showOwnFields(const QSqlQuery& row) {
    const auto text = [&](const char* column) { return textOf(row.value(QLatin1String(column))); };
    showCategory(*cboCategory, row.value(QStringLiteral("Categorycode")), text("CategoryDesc"));
    txtContactperson->setText(text("Contactperson"));
    txtTngst->setText(text("Tngst"));
    TxtCst->setText(text("Cst"));
    txtDoorno->setText(text("Doorno"));
    txtStreet->setText(text("Street"));
    // A null area code turns into 0 through toInt(), which is the "no area" state of the field.
    area->setValue(row.value(QStringLiteral("Areacode")).toInt(), text("Areaname"));
    // Lays the joined values out in the order of the look-up's row, so that one function fills the
    // address whether the area comes from a pick or from a stored company.
    showArea({row.value(QStringLiteral("Areacode")), text("Areaname"), text("Pincode"), text("Cityname"),
              text("Telephonecode"), text("Statename")});
    txtPhoneno1->setText(text("Phoneno1"));
    txtPhoneno2->setText(text("Phoneno2"));
    txtMobileno->setText(text("Mobileno"));
    txtEmail->setText(text("Email"));
    txtRemarks->setText(text("Remarks"));
}

// The text boxes that clearing and trimming go through. The four address boxes are among them
// although they are not stored, because they must be emptied with the rest. The category and the
// area are not, as they hold a code besides the text and need their own reset.
QList<QLineEdit*> frmInsCompany::ownBoxes() const {
    return {txtContactperson, txtTngst, TxtCst,      txtDoorno,   txtStreet,   txtCity,  txtPincode,
            txtState,         txtTelephonecode, txtPhoneno1, txtPhoneno2, txtMobileno, txtEmail, txtRemarks};
}

void frmInsCompany::clearOwnFields() {
    for (QLineEdit* box : ownBoxes())
        box->clear();
    // Resets the code together with the name; emptying the visible text alone would not be a reset
    // of the code that ownValues() stores.
    area->setValue(0, QString());
    // The first category becomes the choice for a new company. If no category was loaded, the
    // index stays at -1 and ownChecks() refuses the save.
    if (cboCategory->count() > 0)
        cboCategory->setCurrentIndex(0);
}

// Checks from the top of the form downwards and stops at the first fault, so the user is told of
// one at a time, with the box at fault passed along. The order is category, contact person, then
// telephones, mobile and e-mail.
MasterForm::CheckResult frmInsCompany::ownChecks() {
    if (cboCategory->currentIndex() < 0) {
        failCheck(QStringLiteral("Category should not be blank"), *cboCategory);
        return CheckResult::Fail;
    }
    const QString contact = txtContactperson->text().trimmed();
    if (contact.isEmpty()) {
        failCheck(QStringLiteral("Contactperson should not be blank"), *txtContactperson);
        return CheckResult::Fail;
    }
    // The same permitted character, the full stop, goes to the check and to the message, so that
    // the message names just the characters that were refused. A change to one call needs the same
    // change in the other.
    if (Check_SpecialChars(contact, QStringLiteral("."))) {
        failCheck(namingRefusedChars(QStringLiteral("Contactperson should not contain invalid characters"), contact,
                                     QStringLiteral(".")),
                  *txtContactperson);
        return CheckResult::Fail;
    }
    // The first phone, then the second phone, the mobile and the e-mail.
    QLineEdit* const faulty[][3] = {{txtPhoneno1, txtMobileno, txtEmail}, {txtPhoneno2, txtMobileno, txtEmail}};
    // contactFault() takes one phone at a time, so two calls are made. The first gets empty texts
    // for the mobile and the e-mail, which keeps a fault in those from being told before one in
    // the second phone.
    const std::optional<ContactFault> first = contactFault(txtPhoneno1->text(), QString(), QString());
    // Once the first phone has a fault the second call is not made, and that fault is carried on
    // in rest.
    const std::optional<ContactFault> rest =
        first ? first : contactFault(txtPhoneno2->text(), txtMobileno->text(), txtEmail->text());
    if (rest) {
        // The row of the table says which phone was checked, the column which of the three values
        // failed. With both phones in order and a faulty e-mail, first is empty and the field is
        // 2, so faulty[1][2] gives txtEmail; a fault in the first phone gives faulty[0][0].
        failCheck(rest->message, *faulty[first ? 0 : 1][rest->field]);
        return CheckResult::Fail;
    }
    return CheckResult::Pass;
}

// Writes the trimmed text back into the boxes, since ownChecks() trims only a copy of the contact
// person. The user then sees the values as they are stored.
void frmInsCompany::trimOwnFields() {
    for (QLineEdit* box : ownBoxes())
        box->setText(box->text().trimmed());
}

// The keys are plain column names of Ins_Company, without the alias used for reading. City, pin
// code, state and telephone code are missing on purpose: they follow from Areacode, and a stored
// copy could drift from the area master.
QList<ColumnValue> frmInsCompany::ownValues() const {
    return {{QStringLiteral("Categorycode"), selectedCategory(*cboCategory)},
            {QStringLiteral("Contactperson"), storedText(txtContactperson->text())},
            {QStringLiteral("Tngst"), storedText(txtTngst->text())},
            {QStringLiteral("Cst"), storedText(TxtCst->text())},
            {QStringLiteral("Doorno"), storedText(txtDoorno->text())},
            {QStringLiteral("Street"), storedText(txtStreet->text())},
            {QStringLiteral("Areacode"), area->code()},
            {QStringLiteral("Phoneno1"), storedText(txtPhoneno1->text())},
            {QStringLiteral("Phoneno2"), storedText(txtPhoneno2->text())},
            {QStringLiteral("Mobileno"), storedText(txtMobileno->text())},
            {QStringLiteral("Email"), storedText(txtEmail->text())},
            {QStringLiteral("Remarks"), storedText(txtRemarks->text())}};
}

// Inside the insert's transaction: the company series follows the codes given.
qint32 frmInsCompany::nextCode() {
    // The base picks the code and the series is then set from it, not the other way round. If the
    // base gives 57, the series is updated with 57 and the new company gets 57.
    const qint32 code = MasterForm::nextCode();
    Update_SerialKey(CompanySeries, code);
    return code;
}

std::shared_ptr<report::Report> frmInsCompany::listReport() const { return listReportOf(companyList()); }

bool frmInsCompany::eventFilter(QObject* watched, QEvent* event) {
    // The test of area comes first because the pointer is null until buildOwnFields() has created
    // the field, and events may be filtered before that.
    if (area && watched == area->nameBox()) {
        if (event->type() == QEvent::FocusIn) {
            area->searchButton()->show();
        } else if (event->type() == QEvent::FocusOut) {
            // Moving to the button itself or to the search list keeps it.
            QWidget* next = QApplication::focusWidget();
            // Qt has already changed the focus widget when it sends FocusOut, so this is the
            // widget gaining the focus. If the button were hidden as the user moved to it, the
            // click could not reach it. When the focus leaves the program the pointer is null, and
            // the button is hidden.
            if (next != area->searchButton() && next != lvwSearch)
                area->searchButton()->hide();
        }
    }
    // The event goes on to the base in every case; the code above only reacts to the focus and
    // swallows nothing.
    return MasterForm::eventFilter(watched, event);
}

bool frmInsCompany::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    // Returning true uses up the key. Keys that carry no text, such as the arrows, skip the
    // telephone filter and go on to the base with its own shortcuts. The telephone code is not
    // listed, as its box is disabled.
    if ((focus == txtPhoneno1 || focus == txtPhoneno2 || focus == txtMobileno) && !event->text().isEmpty()
        && !phoneKeyPasses(*event))
        return true;
    return MasterForm::previewKey(event);
}

// Has to run before the form is opened by name. The list query is registered from the same
// specification that listReport() prints from, so the two cannot differ.
void registerInsCompanyMaster() {
    registerListQuery(companyList());
    ui::FormRegistry::add(QStringLiteral("frmInsCompany"), [](QWidget* parent) { return new frmInsCompany(parent); });
}

}  // namespace tervian::masters
