/*
 * Runs the bank master: the bank's account number, contact details and area, and with each save
 * the bank's own ledger account. It takes the shared pharmacy settings and PharmaMasterForm but
 * replaces the base's field hooks, keeping its remarks in txtRemarks_ while the base's txtRemarks
 * stays null. The display query reads Phma_Bank as b joined to the area tables, so displayFrom(),
 * qualified() and ownDisplayColumns() have to agree on that alias. For a save, ownChecks() and
 * duplicateScope() test the entry, ownValues() gives the columns, and saveOwnRows() deals with the
 * shift and the ledger account.
 */
#include "programs/pharmacy/masters/frmBank.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/LookupField.h"
#include "programs/pharmacy/masters/AccountMasterRecords.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/ui/Layout.h"
#include "runtime/Conversions.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/OnecolSearch.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace tervian::pharma {

using masters::storedText;
using runtime::textOf;

masters::MasterConfig frmBank::masterConfig() {
    // Starts from the item masters' settings; the lines below replace what differs for banks,
    // among them the exit question, the F11 behaviour and the paging tips.
    masters::MasterConfig c = pharmaMasterConfig();
    c.windowName = QStringLiteral("frmBank");
    c.caption = QStringLiteral("Bank");
    c.table = QStringLiteral("Phma_Bank");
    c.codeColumn = QStringLiteral("Bankcode");
    c.nameColumn = QStringLiteral("Bankname");
    // Belongs with chkDefault, which the constructor sets up for choosing the default bank.
    c.defaultColumn = QStringLiteral("IsDefault");
    c.nameLimit = 50;
    c.allowedChars = QStringLiteral("-,.");
    c.nameBox = QStringLiteral("txtName");
    c.searchLabel = QStringLiteral("Search by Bank Name");
    c.searchTip = QStringLiteral("Enter the Bank Name to Search");
    c.entryHeading = QStringLiteral("Bank Details");
    c.codeLabel = QStringLiteral("Bank Code");
    c.codeTip = QStringLiteral("Enter the Bank Code");
    c.nameLabel = QStringLiteral("Bank Name");
    c.nameTip = QStringLiteral("Enter the Bank Name");
    c.viewHeading = QStringLiteral("Bank Details");
    c.viewLabel = QStringLiteral("Bank Name Starts With");
    c.pageLabel = QStringLiteral("Page No");
    c.tips.viewBox = QStringLiteral("Enter the Bank Name Start Character");
    c.tips.cmdShow = QStringLiteral("Click Here to View the List Based Bank Details");
    c.tips.pageBox = QStringLiteral("Enter the Page Number");
    c.tips.cmdGo = QStringLiteral("Click Here to View the Coressponding Page");
    c.tips.cmdFirst = QStringLiteral("Click Here to View the First Page");
    c.tips.cmdPrevious = QStringLiteral("Click Here to View the Previous Page");
    c.tips.cmdNext = QStringLiteral("Cliick Here to View the Next Page");
    c.tips.cmdLast = QStringLiteral("Click Here to View the Last Page");
    c.tips.btnNew = QStringLiteral("Click Here To New");
    c.tips.btnDelete = QStringLiteral("Click here To Delete The Selected Bank Details");
    c.tips.btnSearch = QStringLiteral("Click Here to Search The Bank Details");
    c.msgInvalidCode = QStringLiteral("Invalid Bank code");
    c.msgBlankName = QStringLiteral("Bank name should not be blank");
    c.msgInvalidChars = QStringLiteral("Bank name should not contain invalid characters");
    // A bank is one name with one account number: the name is sought among the banks
    // of the same account number.
    c.msgNameExists = QStringLiteral("Bank name with account number already exists");
    c.msgSaveQuestion = QStringLiteral("Save   (Y/N)");
    c.msgUpdateQuestion = QStringLiteral("Update   (Y/N)");
    c.msgSaved = QStringLiteral("Saved Successfully");
    c.msgUpdated = QStringLiteral("Updated Successfully");
    c.msgDeleteQuestion = QStringLiteral("Delete  (Y/N)");
    c.msgDeleted = QStringLiteral("Deleted Successfully");
    c.closeQuestion.clear();  // "Exit (Y/N)"
    c.previewKeyAlwaysPreviews = false;  // no preview: F11 does nothing
    c.searchListName = QStringLiteral("flgSearch");
    c.searchHeaders = {QStringLiteral("Bank code"), QStringLiteral("Bank name")};
    // Repeats the value of the shared settings, so a change made only there would not reach this
    // form.
    c.searchCodeWidth = 0;
    c.searchNoRecordsRow = true;
    c.orderSearchByName = true;
    // The list shows every bank, also one saved without an area.
    c.viewColumns = {QStringLiteral("b.Bankname"), QStringLiteral("b.Contactperson"), QStringLiteral("b.Phoneno"),
                     QStringLiteral("a.Areaname")};
    // Joins the area alone, since no column of this list comes from the city or state. A bank with
    // area code 0 matches no area and shows an empty area name.
    c.viewFrom = QStringLiteral("Phma_Bank b LEFT JOIN Gen_Area a ON a.Areacode = b.Areacode");
    c.viewNameExpression = QStringLiteral("b.Bankname");
    // Several banks may share a name under different account numbers; the code as second key keeps
    // them in a fixed order.
    c.viewOrder = QStringLiteral("b.Bankname, b.Bankcode");
    c.viewCaptions = QStringLiteral("Sno~Bank name~Contactperson~Phone no.~Area name");
    // Five widths for four columns, as the running number leads: 600 + 3200 + 2000 + 1200 + 2035 =
    // 9035.
    c.viewWidths = QStringLiteral("600~3200~2000~1200~2035");
    c.emptyCaptions = c.viewCaptions;
    c.emptyWidths = c.viewWidths;
    return c;
}

// SerialFormId serves both as the series that records new bank codes and as the id for the
// administrator rights.
frmBank::frmBank(QWidget* parent) : PharmaMasterForm(masterConfig(), SerialFormId, parent) {
    build();
    // The config names no report, so the button goes, in line with F11 being switched off above.
    btnPreview->hide();
    chkDefault->setToolTip(QStringLiteral("Click Here to Set the Default Bank"));
    // The check box takes the focus from a mouse click only, so the Tab key passes over it.
    chkDefault->setFocusPolicy(Qt::ClickFocus);
}

// All the boxes are made first and laid out afterwards, so the order of the rows can be read and
// changed in the lower block alone.
void frmBank::buildOwnFields(ui::FieldRows& fields) {
    const auto box = [this](const char* name, int limit, const char* tip) {
        return masters::entryBox(this, QString::fromLatin1(name), limit, QString::fromLatin1(tip));
    };
    txtAccountno = box("txtAccountno", 100, "Enter the Account Number");
    ui::limitToColumn(*txtAccountno, QStringLiteral("Phma_Bank"), QStringLiteral("Accountnumber"));
    txtContactPerson = box("txtContactPerson", 50, "Enter the Contact Person Name");
    txtDoorno = box("txtDoorno", 50, "Enter the Door Number");
    txtStreet = box("txtStreet", 50, "Enter the Street Name");
    // The tips are changed on the spec before AreaAddress builds its look-up from it.
    ui::LookupSpec areaSpec = masters::areaLookup(QStringLiteral("cmdtypemaster"));
    areaSpec.fieldTip = QStringLiteral("Select the Area Name");
    areaSpec.searchTip = QStringLiteral("Click Here to Select the Customer");
    areaSpec.addTip = QStringLiteral("Click Here to Open Item Type Master");
    // The widgets get this form as their parent and are deleted with it; address_ owns only the
    // object that points to them.
    address_ = std::make_unique<AreaAddress>(*this, areaSpec);
    address_->txtCity->setToolTip(QStringLiteral("Enter the City Name"));
    address_->txtPincode->setToolTip(QStringLiteral("Enter the Pincode"));
    address_->txtState->setToolTip(QStringLiteral("Select the State Name"));
    address_->txtTelephonecode->setToolTip(QStringLiteral("Enter the Phone Code Number"));
    txtPhoneno = box("txtPhoneno", 10, "Enter the Phone Number");
    txtMobileno = box("txtMobileno", 10, "Enter the Mobile Number");
    txtEmail = box("txtEmail", 50, "Enter the Email");
    // A separate box is used instead of addRemarksBox(), which would limit the remarks to 50
    // characters where banks have 100. Because of it the remarks must be handled in every hook
    // below.
    txtRemarks_ = box("txtRemarks", 100, "Enter Remarks");

    fields.add(QStringLiteral("Account No"), txtAccountno);
    fields.add(QStringLiteral("Contact Person"), txtContactPerson);
    fields.add(QStringLiteral("Door No"), txtDoorno);
    fields.add(QStringLiteral("Street Info"), txtStreet);
    // Nothing is passed to go after the area, so the city, pincode and state follow it directly.
    address_->addTo(fields);
    fields.add(QStringLiteral("Phone No"), txtPhoneno);
    fields.add(QStringLiteral("Mobile No"), txtMobileno);
    fields.add(QStringLiteral("Email"), txtEmail);
    fields.add(QStringLiteral("Remarks"), txtRemarks_);

    // A second handler on the same signal. The one AreaAddress connected runs first and fills the
    // city, pincode and state; this one then moves past those disabled boxes to the phone number.
    connect(address_->area, &ui::LookupField::picked, this, [this] { txtPhoneno->setFocus(Qt::OtherFocusReason); });
}

// The blank after the alias b is needed to keep it apart from the LEFT JOIN that follows.
QString frmBank::displayFrom() const { return QStringLiteral("Phma_Bank b ") + AreaAddress::joins("b"); }

// Areacode exists in both Phma_Bank and Gen_Area, so a bare name could be ambiguous in the joined
// query.
QString frmBank::qualified(const QString& column) const { return QStringLiteral("b.") + column; }

// Each AS name is the one showOwnFields() or AreaAddress::show() reads; renaming one here means
// renaming it there.
QStringList frmBank::ownDisplayColumns() const {
    return QStringList{QStringLiteral("b.Accountnumber AS Accountnumber"), QStringLiteral("b.Contactperson AS Contactperson"),
                       QStringLiteral("b.Doorno AS Doorno"),               QStringLiteral("b.Street AS Street"),
                       QStringLiteral("b.Phoneno AS Phoneno"),             QStringLiteral("b.Mobileno AS Mobileno"),
                       QStringLiteral("b.Email AS Email"),                 QStringLiteral("b.Remarks AS Remarks")}
         + AreaAddress::displayColumns(QStringLiteral("b"));
}

// Reads the current record of the query by column name, so the query must already stand on a row.
void frmBank::showOwnFields(const QSqlQuery& row) {
    const auto value = [&row](const char* column) { return textOf(row.value(QString::fromLatin1(column))); };
    txtAccountno->setText(value("Accountnumber"));
    txtContactPerson->setText(value("Contactperson"));
    txtDoorno->setText(value("Doorno"));
    txtStreet->setText(value("Street"));
    // Takes the area code from the bank and the names from the joined tables. If the area is no
    // longer found, the code is kept and the names are empty.
    address_->show(row);
    txtPhoneno->setText(value("Phoneno"));
    txtMobileno->setText(value("Mobileno"));
    txtEmail->setText(value("Email"));
    txtRemarks_->setText(value("Remarks"));
}

// The base version is not called: it handles only its own txtRemarks, which this form never
// creates. A new text box has to be added to this list and to the one in trimOwnFields().
void frmBank::clearOwnFields() {
    for (QLineEdit* edit :
         {txtAccountno, txtContactPerson, txtDoorno, txtStreet, txtPhoneno, txtMobileno, txtEmail, txtRemarks_})
        edit->clear();
    address_->clear();
}

void frmBank::trimOwnFields() {
    for (QLineEdit* edit :
         {txtAccountno, txtContactPerson, txtDoorno, txtStreet, txtPhoneno, txtMobileno, txtEmail, txtRemarks_})
        edit->setText(edit->text().trimmed());
    // The area's search button is hidden in the same step, so this hook does more than its name
    // says.
    address_->hideSearchButton();
}

// The rows are tested from top to bottom and only the first failure is reported: with a letter in
// the phone number and a bad email, the user hears of the phone number first.
masters::MasterForm::CheckResult frmBank::ownChecks() {
    const QString account = txtAccountno->text().trimmed();
    const QString contact = txtContactPerson->text().trimmed();
    const QString phone = txtPhoneno->text().trimmed();
    const QString mobile = txtMobileno->text().trimmed();
    const QString email = txtEmail->text().trimmed();
    using runtime::namingRefusedChars;
    using runtime::namingRefusedDigits;
    // The whole table is built before the loop starts, so each message is composed even when its
    // test passes. The account number needs no guard in its second row, because the first row
    // already stops an empty one; the contact, phone, mobile and email are optional and are tested
    // only when filled. Each test and its message must be given the same permitted characters.
    const struct {
        bool failed;
        QString message;
        QLineEdit* box;
    } checks[] = {
        {account.isEmpty(), QStringLiteral("Account number should not be blank"), txtAccountno},
        {runtime::Check_SpecialChars(account, QStringLiteral("-,_")),
         namingRefusedChars(QStringLiteral("Account number should not contain invalid characters"), account,
                            QStringLiteral("-,_")),
         txtAccountno},
        {!contact.isEmpty() && runtime::Check_SpecialChars(contact, QStringLiteral(".")),
         namingRefusedChars(QStringLiteral("Contactperson should not contain invalid characters"), contact,
                            QStringLiteral(".")),
         txtContactPerson},
        {!phone.isEmpty() && runtime::Check_Digits(phone, QStringLiteral(" ,-")),
         namingRefusedDigits(QStringLiteral("Invalid phone no"), phone, QStringLiteral(" ,-")), txtPhoneno},
        {!mobile.isEmpty() && runtime::Check_Digits(mobile, QStringLiteral(" ,-")),
         namingRefusedDigits(QStringLiteral("Invalid mobile no"), mobile, QStringLiteral(" ,-")), txtMobileno},
        {!email.isEmpty() && runtime::Check_SpecialChars(email, QStringLiteral(".,@,_")),
         namingRefusedChars(QStringLiteral("Email should not contain invalid characters"), email,
                            QStringLiteral(".,@,_")),
         txtEmail},
    };
    for (const auto& check : checks) {
        if (check.failed) {
            failCheck(check.message, *check.box);
            return CheckResult::Fail;
        }
    }
    return CheckResult::Pass;
}

// Narrows the search for the same name to banks with this account number. One name with accounts
// 100 and 200 makes two valid banks, while a second entry with 100 is refused. Letter case is
// ignored and blanks at the ends are trimmed, so neither makes a number count as different.
db::Condition frmBank::duplicateScope() const {
    return {runtime::dbConn().dialect().equalsIgnoringCase(QStringLiteral("Accountnumber")),
            {txtAccountno->text().trimmed()}};
}

// The area goes in as its code, 0 when none is held; the city, pincode and state are not stored.
// Code and name are missing here because the config names their columns.
QList<masters::ColumnValue> frmBank::ownValues() const {
    return {{QStringLiteral("Accountnumber"), storedText(txtAccountno->text())},
            {QStringLiteral("Contactperson"), storedText(txtContactPerson->text())},
            {QStringLiteral("Doorno"), storedText(txtDoorno->text())},
            {QStringLiteral("Street"), storedText(txtStreet->text())},
            {QStringLiteral("Areacode"), address_->code()},
            {QStringLiteral("Phoneno"), storedText(txtPhoneno->text())},
            {QStringLiteral("Mobileno"), storedText(txtMobileno->text())},
            {QStringLiteral("Email"), storedText(txtEmail->text())},
            {QStringLiteral("Remarks"), storedText(txtRemarks_->text())}};
}

// The bank's creator and changer columns hold the user's code.
QVariant frmBank::creator() const { return runtime::loginContext().UserCode; }

// The shift is the one the bank was created in. The bank keeps its own account, which no
// other window opens: the card and cheque payments of the bills and receipts go to the
// first bank account, a supplier payment by cheque to its bank's.
masters::SaveResult frmBank::saveOwnRows(qint32 code) {
    // Only a new bank gets a shift; doing this on an update would replace the shift it was created
    // in.
    if (adding())
        keepBankShift(code);
    // Runs for updates as well, so that a renamed bank has its account renamed and an older bank
    // without an account gets one. The returned account code is not needed here.
    keepBankLedger(code);
    // Reports the bank's code, not the account's.
    return SaveResult::saved(code);
}

// Returning true swallows the key. That happens only for keys that phoneKeyPasses() refuses while
// the phone or mobile box has the focus; all others go on to the base, so its shortcuts keep
// working in these boxes.
bool frmBank::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    if ((focus == txtPhoneno || focus == txtMobileno) && !masters::phoneKeyPasses(*event))
        return true;
    return PharmaMasterForm::previewKey(event);
}

}  // namespace tervian::pharma
