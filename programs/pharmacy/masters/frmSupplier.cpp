/*
 * Fills in the supplier-specific half of a shared master form: the settings, boxes, checks, column
 * lists and SQL pieces that the base form takes through its configuration and virtual methods. A
 * stored row comes in through displayFrom and ownDisplayColumns and is put into the boxes by
 * showOwnFields; entries go back out through ownChecks, ownValues and saveOwnRows, which also
 * keeps the supplier's ledger account in step. The three reading methods depend on the same table
 * alias "s" and the same column aliases. One list specification serves the form settings, the
 * printed list and the query registration, so they cannot drift apart.
 */
#include "programs/pharmacy/masters/frmSupplier.h"

#include "kit/forms/LookupField.h"
#include "platform/db/Database.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "programs/pharmacy/masters/AccountMasterRecords.h"
#include "programs/pharmacy/masters/frmBank.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Vouchers.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/OnecolSearch.h"
#include "shared/masters/reports/ListReport.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace tervian::pharma {

using masters::storedText;
using runtime::textOf;

namespace {

// Built on the first call and kept for the life of the program, so callers may hold the reference.
// The %1 in the query is filled once with the company name column. The LEFT JOIN keeps a supplier
// whose Areacode matches no area, with an empty Area Name, and Suppliercode breaks ties between
// equal names so the order is repeatable.
const masters::ListReportSpec& supplierList() {
    static const masters::ListReportSpec spec{
        "crpPharmaSupplierList",
        "Supplier List",
        "SP_Rpt_SupplierList",
        QStringLiteral("SELECT s.Suppliercode, s.Suppliername, s.Contactperson, s.Phoneno1, s.Mobileno, a.Areaname, %1 "
                       "FROM Phma_Supplier s LEFT JOIN Gen_Area a ON a.Areacode = s.Areacode "
                       "ORDER BY s.Suppliername, s.Suppliercode")
            .arg(masters::companyNameColumn()),
        {{"Supplier Name", "Suppliername", 3000},
         {"Contact Person", "Contactperson", 2000},
         {"Phone No", "Phoneno1", 1300},
         {"Mobile No", "Mobileno", 1300},
         {"Area Name", "Areaname", 1666}},
        "Suppliercode",
        "Number of suppliers",
        900};
    return spec;
}

}  // namespace

// Static because the constructor needs the result as an argument for its base class, before any
// member of this form exists. It starts from the common pharmacy settings and overwrites what
// differs for suppliers, so a setting not named here keeps the common value.
masters::MasterConfig frmSupplier::masterConfig() {
    masters::MasterConfig c = pharmaMasterConfig();
    c.windowName = QStringLiteral("frmSupplier");
    c.caption = QStringLiteral("Supplier");
    c.table = QStringLiteral("Phma_Supplier");
    c.codeColumn = QStringLiteral("Suppliercode");
    c.nameColumn = QStringLiteral("Suppliername");
    c.defaultColumn = QStringLiteral("IsDefault");
    c.nameLimit = 50;
    // Punctuation accepted in a name besides the ordinary characters: "A-B, C." passes the name
    // check, while "A&B" is refused with "&" named in the message.
    c.allowedChars = QStringLiteral("-,.");
    c.searchLabel = QStringLiteral("Search by Supplier Name");
    c.searchTip = QStringLiteral("Enter the Supplier Name to Search");
    c.listTitle = QStringLiteral("Supplier List");
    c.entryHeading = QStringLiteral("Supplier Details");
    c.codeLabel = QStringLiteral("Supplier Code");
    c.codeTip = QStringLiteral("Enter Supplier Code");
    c.nameLabel = QStringLiteral("Supplier Name");
    c.nameTip = QStringLiteral("Enter the Supplier Name");
    c.viewHeading = QStringLiteral("Supplier Details");
    c.viewLabel = QStringLiteral("Supplier Name Starts With ");
    c.tips.viewBox = QStringLiteral("EnterSupplier Name Characters ");
    c.tips.btnDelete = QStringLiteral("Click here To Delete The Selected Supplier");
    c.tips.btnSearch = QStringLiteral("Click Here to Search The Supplier Details");
    c.msgInvalidCode = QStringLiteral("Invalid supplier code");
    c.msgBlankName = QStringLiteral("Supplier name should not be blank");
    c.msgInvalidChars = QStringLiteral("Supplier name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Supplier name already exists");
    c.msgSaved = QStringLiteral("Data Saved SuccessFully");
    c.msgUpdated = QStringLiteral("Data Updated Successfully");
    c.msgDeleteQuestion = QStringLiteral("Do you want to delete this Supplier");
    c.msgDeleted = QStringLiteral("Deleted Successfully");
    // Keeps the Preview button disabled until a supplier is displayed. The F11 key is not bound by
    // this and previews on an empty form too.
    c.previewNeedsRow = true;
    // The list shows every supplier, also one saved without an area.
    c.viewColumns = {QStringLiteral("s.Suppliername"), QStringLiteral("s.Contactperson"), QStringLiteral("s.Mobileno"),
                     QStringLiteral("a.Areaname")};
    // The aliases s and a set here are the ones that viewColumns, viewNameExpression and viewOrder
    // use, so the four settings have to change together.
    c.viewFrom = QStringLiteral("Phma_Supplier s LEFT JOIN Gen_Area a ON a.Areacode = s.Areacode");
    c.viewNameExpression = QStringLiteral("s.Suppliername");
    c.viewOrder = QStringLiteral("s.Suppliername, s.Suppliercode");
    // Five captions separated by "~": the serial number first, then one for each of the four
    // viewColumns in the same order. viewWidths and emptyWidths follow the same five positions, so
    // a new column needs an entry in each of them.
    c.viewCaptions = QStringLiteral("SL.~Supplier Name~ContactPerson~Mobile No~Area Name");
    c.viewWidths = QStringLiteral("600~3200~2000~1800~2035");
    // Copies the captions as they are at this moment, so it has to stay below the assignment of
    // viewCaptions.
    c.emptyCaptions = c.viewCaptions;
    c.emptyWidths = QStringLiteral("600~3200~2000~1200~2035");
    c.reportTemplate = supplierList().templateName;
    c.reportQuery = supplierList().query;
    return c;
}

// build() is called here and not left to a base constructor, because virtual calls made while a
// base is being constructed do not reach this class's overrides. The tooltip comes after it
// because chkDefault has to exist first.
frmSupplier::frmSupplier(QWidget* parent) : PharmaMasterForm(masterConfig(), SerialFormId, parent) {
    build();
    chkDefault->setToolTip(QStringLiteral("Click Here To Set Default"));
}

// Creates the boxes first and then adds them as rows; the order of the add calls is the order on
// screen. The name given to each box is also its lookup name, by which the tests find it, so
// renaming one is more than a cosmetic change.
void frmSupplier::buildOwnFields(ui::FieldRows& fields) {
    const auto box = [this](const char* name, int limit, const char* tip) {
        return masters::entryBox(this, QString::fromLatin1(name), limit, QString::fromLatin1(tip));
    };
    txtLedgercode = box("txtLedgercode", 5, "Enter Ledger Code");
    // The account number is never typed: it comes from the stored row or from saveOwnRows. Click
    // focus keeps the box out of the Tab order while its text can still be selected and copied.
    txtLedgercode->setReadOnly(true);
    txtLedgercode->setFocusPolicy(Qt::ClickFocus);
    txtContactperson = box("txtContactperson", 50, "Enter Contact Person Name");
    txtTngst = box("txtTngst", 50, "Enter the TIN Number");
    TxtCst = box("TxtCst", 50, "Enter Supplier CST Number");
    txtDoorno = box("txtDoorno", 50, "Enter The Door Number");
    txtStreet = box("txtStreet", 50, "Enter the Street Name");
    ui::LookupSpec areaSpec = masters::areaLookup(QString());
    // Has to be set before AreaAddress is constructed, since the specification is handed over
    // there.
    areaSpec.fieldTip = QStringLiteral("Enter or Select the Area Name");
    address_ = std::make_unique<AreaAddress>(*this, areaSpec);
    address_->txtCity->setToolTip(QStringLiteral("Enter City Name"));
    address_->txtPincode->setToolTip(QStringLiteral("Enter the Pincode"));
    address_->txtState->setToolTip(QStringLiteral("Enter State Name"));
    address_->txtTelephonecode->setToolTip(QStringLiteral("Enter Supplier Phone Number"));
    txtPhoneno1 = box("txtPhoneno1", 10, "Enter Supplier Phone Number");
    txtPhoneno2 = box("txtPhoneno2", 10, "Enter Supplier Phone Number");
    txtMobileno = box("txtMobileno", 10, "Enter Supplier Mobile Number");
    txtEmail = box("txtEmail", 30, "Enter Supplier Email Address");

    fields.add(QStringLiteral("Ledger Code"), txtLedgercode);
    fields.add(QStringLiteral("Contact Person"), txtContactperson);
    fields.add(QStringLiteral("TIN No"), txtTngst);
    fields.add(QStringLiteral("CST"), TxtCst);
    fields.add(QStringLiteral("Door No"), txtDoorno);
    fields.add(QStringLiteral("Street Info"), txtStreet);
    // The phone row is added from a callback so that it lands among the address rows, at the point
    // addTo chooses, and not after them. The callback captures by reference and is therefore valid
    // just for the duration of this call.
    address_->addTo(fields, [&] { fields.add(QStringLiteral("Phone No"), ui::sideBySide({txtPhoneno1, txtPhoneno2})); });
    fields.add(QStringLiteral("Mobile No"), txtMobileno);
    fields.add(QStringLiteral("Email"), txtEmail);
    addRemarksBox(fields, QStringLiteral("Remarks"));
    // txtRemarks belongs to the base form and is ready for use after addRemarksBox, so its limit
    // and tooltip are set here and not with the other boxes.
    txtRemarks->setMaxLength(100);
    txtRemarks->setToolTip(QStringLiteral("Enter the Remarks"));

    // Picking an area fills in the city, state and pincode, so typing can go straight on at the
    // first phone number.
    connect(address_->area, &ui::LookupField::picked, this, [this] { txtPhoneno1->setFocus(Qt::OtherFocusReason); });
}

// The base form finishes loading before the account repair starts, so the repair works with a form
// that is already set up.
void frmSupplier::formLoaded() {
    PharmaMasterForm::formLoaded();
    ChktocreateLedger();
}

// Runs under LogOnly, so a failure while opening missing accounts goes to the log instead of
// keeping the user from the supplier form.
void frmSupplier::ChktocreateLedger() {
    runtime::Handle(config().windowName, QStringLiteral("ChktocreateLedger"), runtime::OnFailure::LogOnly,
                    [] { openMissingSupplierLedgers(); });
}

// Gives the supplier table the alias s and appends the address joins for that same alias. The
// blank after the alias separates it from the first join.
QString frmSupplier::displayFrom() const { return QStringLiteral("Phma_Supplier s ") + AreaAddress::joins("s"); }

// Needed because the display query joins other tables: Areacode, for one, is a column of both
// Phma_Supplier and Gen_Area and would be ambiguous without the prefix.
QString frmSupplier::qualified(const QString& column) const { return QStringLiteral("s.") + column; }

// Each alias after AS is the name showOwnFields uses to read the value, so the two lists must
// match. A new supplier column needs an entry here, in showOwnFields and in ownValues, and its box
// belongs in the clearing and trimming lists.
QStringList frmSupplier::ownDisplayColumns() const {
    return QStringList{QStringLiteral("s.Ledgercode AS Ledgercode"), QStringLiteral("s.Contactperson AS Contactperson"),
                       QStringLiteral("s.Tngst AS Tngst"),           QStringLiteral("s.Cst AS Cst"),
                       QStringLiteral("s.Doorno AS Doorno"),         QStringLiteral("s.Street AS Street"),
                       QStringLiteral("s.Phoneno1 AS Phoneno1"),     QStringLiteral("s.Phoneno2 AS Phoneno2"),
                       QStringLiteral("s.Mobileno AS Mobileno"),     QStringLiteral("s.Email AS Email")}
         + AreaAddress::displayColumns(QStringLiteral("s")) + PharmaMasterForm::ownDisplayColumns();
}

void frmSupplier::showOwnFields(const QSqlQuery& row) {
    const auto value = [&row](const char* column) { return textOf(row.value(QString::fromLatin1(column))); };
    const QVariant ledger = row.value(QStringLiteral("Ledgercode"));
    // A null account leaves the box empty, while a stored 0 shows as "0". Account 101 shows as
    // "101".
    txtLedgercode->setText(ledger.isNull() ? QString() : QString::number(ledger.toInt()));
    txtContactperson->setText(value("Contactperson"));
    txtTngst->setText(value("Tngst"));
    TxtCst->setText(value("Cst"));
    txtDoorno->setText(value("Doorno"));
    txtStreet->setText(value("Street"));
    address_->show(row);
    txtPhoneno1->setText(value("Phoneno1"));
    txtPhoneno2->setText(value("Phoneno2"));
    txtMobileno->setText(value("Mobileno"));
    txtEmail->setText(value("Email"));
    PharmaMasterForm::showOwnFields(row);
}

// Empties the account number along with the entries, so a new supplier does not start out showing
// the previous one's account.
void frmSupplier::clearOwnFields() {
    for (QLineEdit* edit :
         {txtLedgercode, txtContactperson, txtTngst, TxtCst, txtDoorno, txtStreet, txtPhoneno1, txtPhoneno2, txtMobileno,
          txtEmail})
        edit->clear();
    address_->clear();
    PharmaMasterForm::clearOwnFields();
}

void frmSupplier::trimOwnFields() {
    // txtLedgercode is left out because nobody types into it. The address boxes are handled by
    // address_ and the remarks by the base class.
    for (QLineEdit* edit : {txtContactperson, txtTngst, TxtCst, txtDoorno, txtStreet, txtPhoneno1, txtPhoneno2,
                            txtMobileno, txtEmail})
        edit->setText(edit->text().trimmed());
    address_->hideSearchButton();
    PharmaMasterForm::trimOwnFields();
}

// Stops at the first failure, reports it and names the box to return to, so the order of the
// blocks decides which message a user sees when several entries are wrong. Each text is trimmed
// here again, so blanks alone count as empty.
masters::MasterForm::CheckResult frmSupplier::ownChecks() {
    const QString contact = txtContactperson->text().trimmed();
    if (contact.isEmpty()) {
        failCheck(QStringLiteral("Contactperson should not be blank"), *txtContactperson);
        return CheckResult::Fail;
    }
    // Check_SpecialChars returns true when it finds a character it refuses, so true is the failing
    // case. "R. K" passes; "DR (RAVI)" fails and the message names both brackets.
    if (runtime::Check_SpecialChars(contact, QStringLiteral("."))) {
        failCheck(runtime::namingRefusedChars(QStringLiteral("Contactperson should not contain invalid characters"),
                                              contact, QStringLiteral(".")),
                  *txtContactperson);
        return CheckResult::Fail;
    }
    // Besides digits, blanks, commas, "-" and "/" are accepted: "1-2,3/4" passes, whereas "12a" is
    // refused with "a" named.
    const QString numberChars = QStringLiteral(" ,-,/");
    const struct {
        QLineEdit* box;
        const char* message;
    } numbers[] = {{txtPhoneno1, "Invalid phone no"}, {txtPhoneno2, "Invalid phone no"}, {txtMobileno, "Invalid mobile no"}};
    for (const auto& number : numbers) {
        const QString text = number.box->text().trimmed();
        // The three numbers are optional, so an empty one is skipped. As above, true from the
        // check means a refused character was found.
        if (!text.isEmpty() && runtime::Check_Digits(text, numberChars)) {
            failCheck(runtime::namingRefusedDigits(QString::fromLatin1(number.message), text, numberChars), *number.box);
            return CheckResult::Fail;
        }
    }
    const QString email = txtEmail->text().trimmed();
    if (!email.isEmpty() && runtime::Check_SpecialChars(email, QStringLiteral(".,@,_"))) {
        failCheck(runtime::namingRefusedChars(QStringLiteral("Email should not contain invalid characters"), email,
                                              QStringLiteral(".,@,_")),
                  *txtEmail);
        return CheckResult::Fail;
    }
    return CheckResult::Pass;
}

// Ledgercode is deliberately absent: the account is written by keepSupplierLedger, not from the
// box. Of the address just the area code is stored; city, state and pincode are read back through
// the joins.
QList<masters::ColumnValue> frmSupplier::ownValues() const {
    return QList<masters::ColumnValue>{{QStringLiteral("Contactperson"), storedText(txtContactperson->text())},
                                       {QStringLiteral("Tngst"), storedText(txtTngst->text())},
                                       {QStringLiteral("Cst"), storedText(TxtCst->text())},
                                       {QStringLiteral("Doorno"), storedText(txtDoorno->text())},
                                       {QStringLiteral("Street"), storedText(txtStreet->text())},
                                       {QStringLiteral("Areacode"), address_->code()},
                                       {QStringLiteral("Phoneno1"), storedText(txtPhoneno1->text())},
                                       {QStringLiteral("Phoneno2"), storedText(txtPhoneno2->text())},
                                       {QStringLiteral("Mobileno"), storedText(txtMobileno->text())},
                                       {QStringLiteral("Email"), storedText(txtEmail->text())}}
         + PharmaMasterForm::ownValues();
}

// Inside the save's transaction: a new supplier, or one still without an account, gets
// its account; a changed one has its account renamed. The account is the one the row
// names, not the one the box showed.
masters::SaveResult frmSupplier::saveOwnRows(qint32 code) {
    const qint32 opened = keepSupplierLedger(
        code, txtname->text(),
        supplierLedgerRemarks(txtContactperson->text(), txtPhoneno1->text(), txtMobileno->text(), txtEmail->text()));
    // A positive result is the number of a newly opened account, which the box then shows.
    // Otherwise the supplier kept the account it had and the box stays as it is.
    if (opened > 0)
        txtLedgercode->setText(QString::number(opened));
    return SaveResult::saved(code);
}

// Prints from the same specification that masterConfig takes its template and query from.
std::shared_ptr<report::Report> frmSupplier::listReport() const { return masters::listReportOf(supplierList()); }

// Returning true swallows the key, so a refused character never reaches the phone box. Pasted text
// does not pass through here, which is why ownChecks examines the numbers again. Keys that pass
// still go to the base class, so its shortcuts keep working.
bool frmSupplier::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    if ((focus == txtPhoneno1 || focus == txtPhoneno2 || focus == txtMobileno) && !masters::phoneKeyPasses(*event))
        return true;
    return PharmaMasterForm::previewKey(event);
}

// Registers factories, not forms: a form is created when its lambda is called, with the parent
// given then. The key "frmSupplier" equals windowName in masterConfig, and the tests open the form
// by it.
void registerAccountMasters() {
    masters::registerListQuery(supplierList());
    ui::FormRegistry::add(QStringLiteral("frmSupplier"), [](QWidget* parent) { return new frmSupplier(parent); });
    ui::FormRegistry::add(QStringLiteral("frmBank"), [](QWidget* parent) { return new frmBank(parent); });
}

}  // namespace tervian::pharma
