/*
 * Builds the ward and bed master windows on top of MasterForm and supplies pieces for the stay
 * windows: charge parsing, read-only boxes, the contact group and two look-ups. Each master hands
 * a static config to MasterForm, and the list specs at the top feed both that config and the
 * registered report queries. frmBed adds a ward combo and five charge boxes: a stored bed comes in
 * through ownDisplayColumns and showOwnFields, and goes out through ownChecks and then ownValues,
 * in that order. The charge boxes and their columns are tied only by index. registerWardForms
 * makes the windows and queries available by name.
 */
#include "programs/ip/wards/WardMasters.h"

#include "programs/ip/wards/FrmIPAdmission.h"
#include "programs/ip/wards/frmIPBedStatus.h"
#include "programs/ip/wards/frmIPBedTransfer.h"
#include "programs/ip/wards/WardReports.h"
#include "shared/registration/RegistrationPrint.h"

#include "platform/ui/AmountBox.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "shared/masters/OnecolSearch.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/SearchSettings.h"
#include "shared/masters/reports/ListReport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>

namespace tervian::ip {

using runtime::dbConn;
using runtime::textOf;

namespace {

// Index i here belongs to charges_[i], which buildOwnFields fills in the same order: index 2 is
// Nursing_Charge and the box txtNursingcharge. Reordering one side alone would show and save
// amounts under the wrong charge.
const char* const ChargeColumns[] = {"Bed_Charge", "Dr_Charge", "Nursing_Charge", "Service_Charge",
                                     "Amenities_Charge"};

// Built on the first call and then shared by reference, so the window's config, its list report
// and the registered query cannot drift apart. The column widths add up to 9266 (1800 + 7466), the
// same total as in bedList.
const masters::ListReportSpec& wardList() {
    static const masters::ListReportSpec spec{
        QStringLiteral("crpWardlistReport"), QStringLiteral("Ward List"), QStringLiteral("SP_Rpt_WardList"),
        QStringLiteral("SELECT w.Wardcode, w.Wardname, %1 FROM IP_Wardsetup w ORDER BY w.Wardname, w.Wardcode")
            .arg(masters::companyNameColumn()),
        {{QStringLiteral("Ward Code"), QStringLiteral("Wardcode"), 1800},
         {QStringLiteral("Ward Name"), QStringLiteral("Wardname"), 7466}},
        QStringLiteral("Wardcode"), QStringLiteral("Number of wards")};
    return spec;
}

// The inner join leaves out a bed whose ward row does not exist. Bedcode closes the sort order, so
// beds with the same number in wards of the same name still come in a fixed order. A wider column
// has to be paid for by another if the total of 9266 is to stay.
const masters::ListReportSpec& bedList() {
    static const masters::ListReportSpec spec{
        QStringLiteral("crpBedlistReport"), QStringLiteral("Bed List"), QStringLiteral("SP_Rpt_BedList"),
        QStringLiteral("SELECT b.Bedcode, b.Bednumber, w.Wardname, b.Bed_Charge, b.Dr_Charge, b.Nursing_Charge, "
                       "b.Service_Charge, b.Amenities_Charge, %1 FROM IP_BedSetup b "
                       "INNER JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
                       "ORDER BY w.Wardname, b.Bednumber, b.Bedcode")
            .arg(masters::companyNameColumn()),
        {{QStringLiteral("Bed Number"), QStringLiteral("Bednumber"), 1800},
         {QStringLiteral("Ward Name"), QStringLiteral("Wardname"), 2400},
         {QStringLiteral("Bed"), QStringLiteral("Bed_Charge"), 1000},
         {QStringLiteral("Doctor"), QStringLiteral("Dr_Charge"), 1000},
         {QStringLiteral("Nursing"), QStringLiteral("Nursing_Charge"), 1000},
         {QStringLiteral("Service"), QStringLiteral("Service_Charge"), 1000},
         {QStringLiteral("Amenities"), QStringLiteral("Amenities_Charge"), 1066}},
        QStringLiteral("Bedcode"), QStringLiteral("Number of beds")};
    return spec;
}

}  // namespace

// An empty optional means refused, which is not the same as zero, so callers have to test for it.
// Outer spaces do not count: "  250 " is read as 250, and a box with only spaces gives zero like
// an empty one.
std::optional<db::Money> chargeOf(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return db::Money();
    // A thousands comma would be read as something else than the user means; refuse it.
    if (trimmed.contains(QLatin1Char(',')))
        return std::nullopt;
    bool ok = false;
    const db::Money amount = db::Money::fromString(trimmed, &ok);
    // A default Money is the zero to compare with, so "0" is accepted and "-1" is refused along
    // with text that does not parse.
    if (!ok || amount < db::Money())
        return std::nullopt;
    return amount;
}

// ---- wards

masters::MasterConfig frmWardsetup::masterConfig() {
    // Being static, this can run in the constructor's initializer list, before there is a window
    // object to call it on.
    masters::MasterConfig c;
    c.windowName = QStringLiteral("frmWardsetup");
    c.caption = QStringLiteral("Ward Master");
    c.table = QStringLiteral("IP_Wardsetup");
    c.codeColumn = QStringLiteral("Wardcode");
    c.nameColumn = QStringLiteral("Wardname");
    c.nameLimit = 50;
    // Ward codes are expected to be above 0: fillWards takes 0 as "nothing chosen", and
    // vacantBedLookup takes a code of 0 or less as "no ward".
    c.hasNotRequiredRow = false;
    c.nameBox = QStringLiteral("txtName");
    c.searchLabel = QStringLiteral("Search by Ward Name");
    c.listTitle = QStringLiteral("Ward List");
    c.entryHeading = QStringLiteral("Ward Details");
    c.codeLabel = QStringLiteral("Ward Code");
    c.nameLabel = QStringLiteral("Ward Name");
    c.viewHeading = QStringLiteral("Ward Details");
    c.viewLabel = QStringLiteral("Ward Name Starts With ");
    c.searchTip = QStringLiteral("Enter Ward name");
    c.listTip = QStringLiteral("Select Ward name");
    c.codeTip = QStringLiteral("Ward code");
    c.nameTip = QStringLiteral("Enter The Ward name");
    c.tips.viewBox = QStringLiteral("Enter Ward characters");
    c.tips.cmdShow = QStringLiteral("Click to view the list based on Ward name characters");
    c.tips.pageBox = QStringLiteral("Enter page no. ");
    c.tips.cmdGo = QStringLiteral("Click to view the corresponding page");
    c.tips.cmdFirst = QStringLiteral("Click to view the first page ");
    c.tips.btnDelete = QStringLiteral("Click here To Delete The selected  Ward");
    c.tips.btnSearch = QStringLiteral("Click Here to Search The Ward Details");
    c.msgInvalidCode = QStringLiteral("Invalid Ward code");
    c.msgBlankName = QStringLiteral("Ward name should not be blank");
    c.msgInvalidChars = QStringLiteral("Ward name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Ward name already exists");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Ward");
    c.msgDeleteIgnored = QStringLiteral("Deleted Ignored");
    c.deleteQuestionUnderCaption = true;
    c.referenceTable.clear();  // the beds and stays that refer to a ward are the database's guard
    c.changeNeedsCode = true;
    c.viewColumns = {QStringLiteral("Wardcode"), QStringLiteral("Wardname")};
    c.viewOrder = QStringLiteral("Wardname, Wardcode");
    // Captions and widths are lists split by "~" and have to keep the same number of parts. There
    // are three parts for two viewColumns, because the leading Sno has no column of its own.
    c.viewCaptions = QStringLiteral("Sno~Ward code~Ward name");
    c.viewWidths = QStringLiteral("600~1500~6935");
    // Copied from the two lines above, so they have to be set first; the empty list then keeps the
    // same headings and widths as a filled one.
    c.emptyCaptions = c.viewCaptions;
    c.emptyWidths = c.viewWidths;
    c.reportTemplate = wardList().templateName;
    c.reportQuery = wardList().query;
    return c;
}

// build() is called here and not left to the base constructor, because a virtual call made while
// MasterForm is still being constructed would not reach the overrides of this class.
frmWardsetup::frmWardsetup(QWidget* parent) : MasterForm(masterConfig(), parent) { build(); }

std::shared_ptr<report::Report> frmWardsetup::listReport() const { return masters::listReportOf(wardList()); }

// ---- beds

masters::MasterConfig frmBed::masterConfig() {
    masters::MasterConfig c;
    c.windowName = QStringLiteral("frmBed");
    c.caption = QStringLiteral("Bed Details");
    c.table = QStringLiteral("IP_BedSetup");
    c.codeColumn = QStringLiteral("Bedcode");
    c.nameColumn = QStringLiteral("Bednumber");
    c.nameLimit = 100;
    c.hasNotRequiredRow = false;
    c.nameBox = QStringLiteral("txtBedDesc");
    c.searchLabel = QStringLiteral("Search by Bed Number");
    c.listTitle = QStringLiteral("Bed List");
    c.entryHeading = QStringLiteral("Bed Details");
    c.codeLabel = QStringLiteral("Bed Code");
    c.nameLabel = QStringLiteral("Bed Desc / Number");
    c.viewHeading = QStringLiteral("Bed Details");
    c.viewLabel = QStringLiteral("Bed. Name Starts With ");
    c.searchTip = QStringLiteral("Enter The  Bed Number ");
    c.listTip = QStringLiteral("Bed List");
    c.codeTip = QStringLiteral("Bed Code");
    c.nameTip = QStringLiteral("Enter The Bed Number");
    c.tips.viewBox = QStringLiteral("Enter Bed characters ");
    c.tips.cmdShow = QStringLiteral("Click to view the list based on Bed. name characters");
    c.tips.pageBox = QStringLiteral("Enter page no.");
    c.tips.cmdGo = QStringLiteral("Click to view the corresponding page");
    c.tips.cmdPrevious = QStringLiteral("Click to view the previous page ");
    c.tips.cmdLast = QStringLiteral("Click to view the Last page");
    c.tips.btnDelete = QStringLiteral("Click here to Delete The Selected Bed");
    c.tips.btnSearch = QStringLiteral("Click Here to Search The Bed Details");
    c.msgInvalidCode = QStringLiteral("Invalid Bed code");
    c.msgBlankName = QStringLiteral("Bed number should not be blank");
    c.msgInvalidChars = QStringLiteral("Bed name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Bed number already exists");
    c.msgSaved = QStringLiteral("Data Saved Successfully");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Bed");
    c.msgDeleteIgnored = QStringLiteral("Deleted Ignorder");
    c.deleteQuestionUnderCaption = true;
    c.referenceTable.clear();
    c.changeNeedsCode = true;
    c.viewColumns = {QStringLiteral("b.Bednumber"), QStringLiteral("w.Wardname")};
    // The aliases b and w are declared here and used by viewColumns, viewNameExpression and
    // viewOrder, so a renamed alias has to change in all of them.
    c.viewFrom = QStringLiteral("IP_BedSetup b INNER JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode");
    c.viewNameExpression = QStringLiteral("w.Wardname");
    c.viewOrder = QStringLiteral("w.Wardname, b.Bednumber, b.Bedcode");
    c.viewCaptions = QStringLiteral("SL.~Bed Number~Ward Name");
    c.viewWidths = QStringLiteral("600~1500~6935");
    // Only the wording differs from viewCaptions; it still has three parts, to fit the three
    // widths taken over in the next line.
    c.emptyCaptions = QStringLiteral("Sno~Bed number~Ward name");
    c.emptyWidths = c.viewWidths;
    c.reportTemplate = bedList().templateName;
    c.reportQuery = bedList().query;
    return c;
}

// By the time build() runs, cboWard and charges_ are initialized, which buildOwnFields needs as it
// assigns the one and appends to the other.
frmBed::frmBed(QWidget* parent) : MasterForm(masterConfig(), parent) { build(); }

// Appends the new box to charges_, so the order of the calls decides which column a box stands
// for. The starting text "0.00" is accepted by chargeOf, so a box left untouched is saved as a
// zero charge.
QLineEdit* frmBed::chargeBox(const char* name, const char* tip) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromLatin1(tip));
    ui::makeAmountBox(*box);
    box->setText(QStringLiteral("0.00"));
    charges_ << box;
    return box;
}

void frmBed::buildOwnFields(ui::FieldRows& fields) {
    cboWard = new QComboBox(this);
    cboWard->setObjectName(QStringLiteral("cboWard"));
    cboWard->setToolTip(QStringLiteral("Select Ward Name"));
    // With no free typing, the current text is either the name of a listed ward or empty;
    // ownChecks relies on that to tell whether a ward was chosen.
    cboWard->setEditable(false);
    fields.add(QStringLiteral("Ward Name"), cboWard);
    // From here on the calls to chargeBox have to follow the order of ChargeColumns. A sixth
    // charge needs a box here and a column at the same place there.
    fields.add(QStringLiteral("Bed Charge (Per day)"), chargeBox("txtBedcharge", "Enter The Bed Charge Amount"));
    fields.add(QStringLiteral("Doctor Charge (Per day)"), chargeBox("txtDrcharge", "Enter The Doctor Charge Amount"));
    fields.add(QStringLiteral("Nursing Charge (Per day)"),
               chargeBox("txtNursingcharge", "Enter The Nursing Charge Amount"));
    fields.add(QStringLiteral("Service Charge (Per day)"),
               chargeBox("txtServicecharge", "Enter The Service Charge Amount"));
    fields.add(QStringLiteral("Amenities Charge (Per day)"),
               chargeBox("txtAmenitiescharge", "Enter The Amenities Charge Amount"));
}

// The combo is still empty at the first filling, so no code is kept and the window opens without a
// chosen ward.
void frmBed::formLoaded() { fillWards(); }

// The wards, each once, by name; the item data is the ward code.
void frmBed::fillWards() {
    // Has to be read before clear(), which drops the selection. With nothing selected the data is
    // invalid and toInt() gives 0.
    const qint32 kept = cboWard->currentData().toInt();
    cboWard->clear();
    QSqlQuery rows = dbConn().read(
        QStringLiteral("SELECT Wardcode, Wardname FROM IP_Wardsetup ORDER BY Wardname, Wardcode"));
    while (rows.next())
        cboWard->addItem(textOf(rows.value(1)), rows.value(0).toInt());
    // Qt selects the first item by itself when an empty combo is filled, so -1 has to be set
    // explicitly or the first ward would look chosen. If ward 7 was selected, it is found again at
    // its new place; if it has been deleted meanwhile, findData gives -1 and nothing is selected.
    cboWard->setCurrentIndex(kept ? cboWard->findData(kept) : -1);
}

// The left join keeps a bed readable even if its ward row is gone, whereas the view and the
// printed list use an inner join and leave such a bed out.
QString frmBed::displayFrom() const {
    return QStringLiteral("IP_BedSetup b LEFT JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode");
}

// Both joined tables have a Wardcode, so a bare column name could be ambiguous. "Bednumber"
// becomes "b.Bednumber", with the alias set in displayFrom.
QString frmBed::qualified(const QString& column) const { return QStringLiteral("b.") + column; }

QStringList frmBed::ownDisplayColumns() const {
    QStringList columns{QStringLiteral("b.Wardcode AS Wardcode")};
    // arg() replaces both markers, giving "b.Bed_Charge AS Bed_Charge". The plain alias is what
    // showOwnFields later asks the row for.
    for (const char* column : ChargeColumns)
        columns << QStringLiteral("b.%1 AS %1").arg(QLatin1String(column));
    return columns;
}

// The wards are read anew first, so that a ward added since the window was opened can be found and
// selected. A bed whose ward no longer exists shows no ward, and ownChecks then asks for one
// before saving.
void frmBed::showOwnFields(const QSqlQuery& row) {
    fillWards();
    cboWard->setCurrentIndex(cboWard->findData(row.value(QStringLiteral("Wardcode")).toInt()));
    for (int i = 0; i < charges_.size(); ++i) {
        const db::Money amount = db::Money::fromVariant(row.value(QLatin1String(ChargeColumns[i])));
        // A whole amount shows without its paise, as it was typed.
        QString text = amount.toString();
        // "750.00" is shown as "750", while "750.50" stays as it is. chargeOf reads the short form
        // back as the same amount.
        if (text.endsWith(QStringLiteral(".00")))
            text.chop(3);
        charges_[i]->setText(text);
    }
}

void frmBed::clearOwnFields() {
    fillWards();
    // fillWards puts the former selection back, so it has to be cleared after the refill and not
    // before.
    cboWard->setCurrentIndex(-1);
    for (QLineEdit* box : charges_)
        box->setText(QStringLiteral("0.00"));
}

// Stops at the first failure and passes the field concerned to failCheck, the ward before the
// charges. A Pass also promises that each charge box parses, and ownValues builds on that.
masters::MasterForm::CheckResult frmBed::ownChecks() {
    if (cboWard->currentText().trimmed().isEmpty()) {
        failCheck(QStringLiteral("Ward should not be blank"), *cboWard);
        return CheckResult::Fail;
    }
    for (QLineEdit* box : charges_) {
        if (!chargeOf(box->text())) {
            failCheck(QStringLiteral("Enter a valid amount"), *box);
            return CheckResult::Fail;
        }
    }
    return CheckResult::Pass;
}

QList<masters::ColumnValue> frmBed::ownValues() const {
    QList<masters::ColumnValue> values{{QStringLiteral("Wardcode"), cboWard->currentData().toInt()}};
    // Takes the value out of chargeOf without testing it, so ownChecks must have passed on the
    // same texts; a refused text would leave nothing to take.
    for (int i = 0; i < charges_.size(); ++i)
        values << masters::ColumnValue{QLatin1String(ChargeColumns[i]), chargeOf(charges_[i]->text())->toVariant()};
    // Shift is among the values only for a new bed. A later change leaves it out, so the values
    // handed over for the change do not replace the shift stored at creation.
    if (adding())
        values << masters::ColumnValue{QStringLiteral("Shift"), runtime::loginContext().ShiftCode};
    return values;
}

std::shared_ptr<report::Report> frmBed::listReport() const { return masters::listReportOf(bedList()); }

QLineEdit* shownBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    // A click still gives the focus, so the user can select and copy the text although it cannot
    // be edited.
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

// The members of boxes are references to the window's own pointers, so the assignments below set
// those pointers even though the struct itself is const. The boxes are children of the group,
// which deletes them with itself.
QGroupBox* patientContact(QWidget* window, const PatientContactBoxes& boxes, const PatientContactRows& rows) {
    QGroupBox* contact = ui::groupBox(window, QStringLiteral("fraContact"), QStringLiteral("Contact Information"));
    ui::FieldRows contactRows(*contact, 2);
    boxes.doorNo = shownBox(contact, "txtDoorno");
    boxes.street = shownBox(contact, "txtStreet");
    boxes.area = shownBox(contact, "txtArea");
    boxes.city = shownBox(contact, "txtCity");
    boxes.pincode = shownBox(contact, "txtPincode");
    boxes.phone = shownBox(contact, "txtPhoneno");
    boxes.mobile = shownBox(contact, "txtMobileno");
    boxes.email = shownBox(contact, "txtEmail");
    boxes.telephoneCode = shownBox(contact, "txtTelephonecode");
    // This box gets no row in the layout; left visible, it would lie over the other boxes in the
    // corner of the group.
    boxes.telephoneCode->hide();
    contactRows.add(QStringLiteral("Door No"), boxes.doorNo);
    contactRows.add(QStringLiteral("Street Info"), boxes.street);
    contactRows.add(QStringLiteral("Area Name"), boxes.area);
    contactRows.add(QStringLiteral("City Name"), boxes.city);
    contactRows.add(QString::fromLatin1(rows.pincodeCaption), boxes.pincode);
    // Exactly one of the two tests on emailFirst adds the row. With two rows a line, true gives
    // pincode and e-mail, then phone and mobile; false gives pincode and phone, then mobile and
    // e-mail.
    if (rows.emailFirst)
        contactRows.add(QStringLiteral("Email"), boxes.email);
    contactRows.add(QStringLiteral("Phone No"), boxes.phone);
    contactRows.add(QStringLiteral("Mobile No"), boxes.mobile);
    if (!rows.emailFirst)
        contactRows.add(QStringLiteral("Email"), boxes.email);
    return contact;
}

// The result is the same on each call, so that a check can end with "return refuseEntry(...)". The
// field is enabled before setFocus because a disabled widget does not take the focus.
bool refuseEntry(const QString& text, QWidget* field) {
    ui::Messages::show(text, runtime::loginContext().MsgTitle, ui::Messages::Icon::Information);
    field->setEnabled(true);
    field->setFocus();
    return false;
}

// Vacancy is tested only in the search by name. The query that reads a ward back by its code does
// not look at beds, so a ward that is now full can still be shown.
ui::LookupSpec wardLookup(const QString& nameBox) {
    return {nameBox, QStringLiteral("cmdWard"), QStringLiteral("btnWard"), QStringLiteral("IP_Wardsetup"),
            QStringLiteral("Wardname"), QStringLiteral("Wardcode"), QStringLiteral("frmWardsetup"), QString(),
            QStringLiteral("Click Here To Search Ward"), QStringLiteral("Click Here To Add Ward"), 50,
            QStringLiteral("SELECT w.Wardcode, w.Wardname FROM IP_Wardsetup w WHERE w.Wardcode = ?"),
            // Each ward with a vacant bed, once.
            [](const ui::LookupSpec&, const QString& typed) -> std::optional<QString> {
                masters::clsOnecolSearch search;
                search.ConnectionString(dbConn());
                search.Tablename(QStringLiteral("IP_Wardsetup w INNER JOIN IP_BedSetup b ON b.Wardcode = w.Wardcode"));
                search.SearchField(QStringLiteral("w.Wardname"));
                search.Returnfield(QStringLiteral("w.Wardcode"));
                search.IsMulticondition(true);
                search.MulticonditionValue(QStringLiteral(" AND b.OccupiedStatus = 0"));
                search.SearchValue(typed);
                // The join gives one row for each vacant bed, so a ward with three of them would
                // come three times without the grouping; a ward with none does not come at all.
                runtime::searchSettings().groupBy = QStringLiteral("w.Wardcode, w.Wardname");
                // searchSettings() is shared state outside this search. The guard clears the
                // grouping on each way out, also on an exception; otherwise the next search would
                // be grouped by ward columns its tables may not have.
                const auto clearGrouping = qScopeGuard([] { runtime::searchSettings().groupBy.clear(); });
                search.Execute();
                return search.Returnvalue();
            },
            QString()};
}

// Keeps the pointer and not the ward code, so each search uses the ward chosen at that moment. The
// ward look-up must not be null and has to live as long as the returned spec is in use.
ui::LookupSpec vacantBedLookup(const QString& nameBox, const ui::LookupField* ward) {
    return {nameBox, QStringLiteral("cmdBed"), QStringLiteral("btnBed"), QStringLiteral("IP_BedSetup"),
            QStringLiteral("Bednumber"), QStringLiteral("Bedcode"), QStringLiteral("frmBed"), QString(),
            QStringLiteral("Click Here To Search Bed"), QStringLiteral("Click Here To Add Bed"), 50,
            // Read back only while still vacant: a bed taken meanwhile shows "Invalid code".
            QStringLiteral("SELECT b.Bedcode, b.Bednumber, b.Wardcode FROM IP_BedSetup b "
                           "WHERE b.Bedcode = ? AND b.OccupiedStatus = 0"),
            [ward](const ui::LookupSpec&, const QString& typed) -> std::optional<QString> {
                // Both the code and the text are tested: if the name box has been emptied while
                // code 4 is still held, that counts as no ward. The search is then not run and the
                // focus goes to the ward box.
                if (ward->code() <= 0 || ward->nameBox()->text().trimmed().isEmpty()) {
                    ui::Messages::show(QStringLiteral("First Choose Ward"), ward->window()->windowTitle(),
                                       ui::Messages::Icon::Critical);
                    ward->nameBox()->setFocus();
                    return std::nullopt;
                }
                masters::clsOnecolSearch search;
                search.ConnectionString(dbConn());
                search.Tablename(QStringLiteral("IP_BedSetup"));
                search.SearchField(QStringLiteral("Bednumber"));
                search.Returnfield(QStringLiteral("Bedcode"));
                search.IsMulticondition(true);
                search.MulticonditionValue(QStringLiteral(" AND Wardcode = ? AND OccupiedStatus = 0"), {ward->code()});
                search.SearchValue(typed);
                search.Execute();
                return search.Returnvalue();
            },
            QString()};
}

// Has to run before a window or list query is asked for by name. The names "frmWardsetup" and
// "frmBed" are also written in the two look-ups above and in the configs, so they have to stay
// equal to the keys used here.
void registerWardForms() {
    masters::registerListQuery(wardList());
    masters::registerListQuery(bedList());
    registerWardReportQueries();
    registration::registerPatientDetailQuery();  // the board's patient details
    ui::FormRegistry::add(QStringLiteral("frmWardsetup"), [](QWidget* parent) { return new frmWardsetup(parent); });
    ui::FormRegistry::add(QStringLiteral("frmBed"), [](QWidget* parent) { return new frmBed(parent); });
    ui::FormRegistry::add(QStringLiteral("FrmIPAdmission"),
                          [](QWidget* parent) { return new FrmIPAdmission(parent); });
    ui::FormRegistry::add(QStringLiteral("frmIPBedTransfer"),
                          [](QWidget* parent) { return new frmIPBedTransfer(parent); });
    ui::FormRegistry::add(QStringLiteral("frmIPBedStatus"), [](QWidget* parent) { return new frmIPBedStatus(parent); });
}

}  // namespace tervian::ip
