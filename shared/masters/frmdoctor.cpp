#include "shared/masters/frmdoctor.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Rights.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/Frm_Appoint.h"
#include "shared/masters/OnecolSearch.h"
#include "shared/masters/reports/ClinicalListReports.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimeEdit>
#include <memory>

namespace tervian::masters {

using namespace tervian::runtime;
using ui::Messages;

namespace {

DoctorFormSetup& setupOf() {
    static DoctorFormSetup setup;
    return setup;
}

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

const QString LabSplash = QStringLiteral("frmSplashLab");
const QString PharmaSplash = QStringLiteral("frmSplashPHARMA");
const QStringList Slots{QStringLiteral("10 Mins"), QStringLiteral("15 Mins"), QStringLiteral("20 Mins"),
                        QStringLiteral("30 Mins"), QStringLiteral("45 Mins"), QStringLiteral("60 Mins")};

QLineEdit* box(QWidget* parent, const char* name, int limit) {
    return entryBox(parent, QString::fromLatin1(name), limit);
}

// A grid no smaller than its shown columns and the rows given, with its headers.
void showWhole(QTableWidget& grid, int rows) {
    const int frame = 2 * grid.frameWidth();
    int width = frame + (grid.verticalHeader()->isHidden() ? 0 : grid.verticalHeader()->sizeHint().width());
    for (int column = 0; column < grid.columnCount(); ++column)
        if (!grid.isColumnHidden(column))
            width += grid.columnWidth(column);
    const int height = frame + (grid.horizontalHeader()->isHidden() ? 0 : grid.horizontalHeader()->sizeHint().height())
                       + rows * grid.verticalHeader()->defaultSectionSize();
    grid.setMinimumSize(width, height);
}

}  // namespace

void setDoctorFormSetup(DoctorFormSetup setup) { setupOf() = std::move(setup); }
const DoctorFormSetup& doctorFormSetup() { return setupOf(); }

MasterConfig frmdoctor::masterConfig() {
    MasterConfig c;
    c.windowName = QStringLiteral("frmDoctor");
    c.caption = QStringLiteral("Doctor");
    c.table = QStringLiteral("Gen_Doctor");
    c.codeColumn = QStringLiteral("Doctorcode");
    c.nameColumn = QStringLiteral("Doctorname");
    c.nameLimit = 70;
    c.defaultColumn = QStringLiteral("IsDefault");
    c.hasNotRequiredRow = false;
    c.allowedChars = QStringLiteral("-,.(,)");
    c.searchLabel = QStringLiteral("Search by Doctor Name");
    c.listTitle = QStringLiteral("Doctor List");
    c.entryHeading = QStringLiteral("Doctor Details");
    c.codeLabel = QStringLiteral("Doctor Code");
    c.nameLabel = QStringLiteral("Doctor Name");
    c.viewHeading = QStringLiteral("Doctor Details");
    c.viewLabel = QStringLiteral("Doctor Name Starts With ");
    c.searchTip = QStringLiteral("Enter doctor name");
    c.listTip = QStringLiteral("Select Doctor");
    c.tips.viewBox = QStringLiteral("Enter doctor name characters ");
    c.tips.cmdShow = QStringLiteral("Click to view the list based on type characters");
    c.tips.pageBox = QStringLiteral("Enter page no.");
    c.tips.cmdFirst.clear();
    c.tips.btnSearch = QStringLiteral("Click Here to Search The Doctor Details");
    c.msgInvalidCode = QStringLiteral("Invalid doctor code");
    c.msgBlankName = QStringLiteral("Doctor name should not be blank");
    c.msgInvalidChars = QStringLiteral("Doctor name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Doctor name already exists");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Doctor");
    // The laboratory and pharmacy programs word a refused right without the trailing blank.
    const QString splash = doctorFormSetup().splashFormName;
    if (splash == LabSplash || splash == PharmaSplash)
        c.msgAccessDenied = AccessDeniedMenu;
    c.referenceTable = QStringLiteral("Gen_Patient");
    c.patientColumn = QStringLiteral("Doctorcode");
    // Visits and admissions name their doctor too.
    c.references = {{QStringLiteral("Gtr_Registration"), QStringLiteral("Doctorcode")},
                    {QStringLiteral("IP_Admission"), QStringLiteral("Doctorcode")}};
    c.msgPatientRefusal = QStringLiteral("Cannot Remove This Doctor. Because it contains one or more of your Entries!");
    c.codeBoxEnterDisplays = true;
    c.searchEmptiesBox = true;
    c.changeNeedsCode = true;
    // The list view shows every doctor, also one whose area row is missing.
    c.viewColumns = {QStringLiteral("d.Doctorname"), QStringLiteral("d.Phoneno"), QStringLiteral("d.Mobileno"),
                     QStringLiteral("a.Areaname")};
    c.viewFrom = QStringLiteral("Gen_Doctor d LEFT JOIN Gen_Area a ON a.Areacode = d.Areacode");
    c.viewNameExpression = QStringLiteral("d.Doctorname");
    c.viewOrder = QStringLiteral("d.Doctorname, d.Doctorcode");
    c.viewCaptions = QStringLiteral("SL.~Doctor Name~Phone No~Mobile No~Area Name");
    c.viewWidths = QStringLiteral("600~3500~2000~1400~2035");
    c.emptyCaptions = QStringLiteral("Sno~Doctor name~Phone no.~Mobile no.~Area name");
    c.emptyWidths = QStringLiteral("600~3200~2000~1200~2035");
    c.reportTemplate = QStringLiteral("crpDoctorlistReport");
    c.reportQuery = QStringLiteral("SP_Rpt_DoctorList");
    return c;
}

frmdoctor::frmdoctor(QWidget* parent) : MasterForm(masterConfig(), parent) {
    build();
    // The visiting hours stand beside the doctor's fields.
    Frm_Appoint_ = new Frm_Appoint(fraEntry);
    if (auto* entry = qobject_cast<QHBoxLayout*>(fraEntry->layout()))
        entry->addWidget(Frm_Appoint_);

    // Laid out for the program it runs in.
    const QString splash = doctorFormSetup().splashFormName;
    const bool laboratory = splash == LabSplash;
    const bool withAppointments = !laboratory && splash != PharmaSplash;
    Frm_Appoint_->setVisible(withAppointments);
    lblSlot->setVisible(withAppointments);
    cboSlot->setVisible(withAppointments);
    cmdchangeICcharge->setVisible(laboratory);
    resize(ui::twipsSize(withAppointments ? 14925 : 12250, 7290, this));
}

QList<QPushButton*> frmdoctor::ownButtons() {
    cmdchangeICcharge = ui::commandButton(this, QStringLiteral("cmdchangeICcharge"), QStringLiteral("&IC Charge"));
    connect(cmdchangeICcharge, &QPushButton::clicked, this, &frmdoctor::cmdchangeICcharge_Click);
    return {cmdchangeICcharge};
}

void frmdoctor::buildOwnFields(ui::FieldRows& fields) {
    txtTitle = box(this, "txtTitle", 6);
    txtTitle->setText(QStringLiteral("Dr."));
    txtTitle->setEnabled(false);
    ui::markNotStored({txtTitle});
    // "Dr." stands beside the name (the code and the name are the grid's first two rows).
    fields.grid().addWidget(txtTitle, 1, 2);
    txtDoorno = box(this, "txtDoorno", 50);
    txtStreet = box(this, "txtStreet", 50);
    area_ = new ui::LookupField(areaLookup(QStringLiteral("btnArea")), this);
    area_->nameBox()->setProperty("tag", QStringLiteral("0"));
    txtPincode = box(this, "txtPincode", 6);
    txtCity = box(this, "txtCity", 50);
    txtState = box(this, "txtState", 50);
    txtTelephonecode = box(this, "txtTelephonecode", 30);
    for (QLineEdit* filled : {txtPincode, txtCity, txtState, txtTelephonecode})
        filled->setEnabled(false);
    txtTelephonecode->hide();
    ui::markNotStored({txtCity, txtPincode, txtState, txtTelephonecode});  // shown from the area picked
    txtPhoneno = box(this, "txtPhoneno", 10);
    txtMobileno = box(this, "txtMobileno", 10);
    txtEmail = box(this, "txtEmail", 30);
    cboBloodGrp = new QComboBox(this);
    cboBloodGrp->setObjectName(QStringLiteral("cboBloodGrp"));
    cboSlot = new QComboBox(this);
    cboSlot->setObjectName(QStringLiteral("cboSlot"));
    cboSlot->addItems(Slots);
    cboSlot->setCurrentIndex(0);
    lblSlot = new QLabel(QStringLiteral("Appointment Duration"), this);

    spDeptdetails = new ui::EntryGrid(
        this, QStringLiteral("spDeptdetails"),
        {
            {.header = QStringLiteral("Dept code"), .kind = ui::CellKind::Number, .widthTwips = 0, .decimals = 0,
             .maximum = 2147483647, .items = {}, .locked = false},
            {.header = QStringLiteral("Department name"), .widthTwips = 3000, .maxLength = 50, .items = {},
             .locked = false},
            {.header = QStringLiteral("First visit fees"), .kind = ui::CellKind::Number, .widthTwips = 1500, .items = {},
             .locked = false},
            {.header = QStringLiteral("Next visit fees"), .kind = ui::CellKind::Number, .widthTwips = 1500, .items = {},
             .locked = false},
            {.header = QStringLiteral("Report fees"), .kind = ui::CellKind::Number, .widthTwips = 1500, .items = {},
             .locked = false},
        },
        DeptRows);
    spDeptdetails->setLookup(DeptName, [this](int row) { pickDepartment(row); });
    for (int column = DeptCode; column <= ReportFees; ++column)
        spDeptdetails->setMaster(column, [this](int) { openDepartmentMaster(); });
    // Delete keeps at least the five rows the grid starts with.
    connect(spDeptdetails, &ui::EntryGrid::rowRemoved, this, [this] {
        while (spDeptdetails->rowCount() < DeptRows)
            spDeptdetails->insertEmptyRow(spDeptdetails->rowCount());
    });

    fields.add(QStringLiteral("Door No"), txtDoorno);
    fields.add(QStringLiteral("Street Info"), txtStreet);
    fields.add(QStringLiteral("Area Name"), area_);
    fields.add(QStringLiteral("Pincode"), txtPincode);
    fields.add(QStringLiteral("City Name"), txtCity);
    fields.add(QStringLiteral("State"), txtState);
    fields.addUnlabelled(txtTelephonecode);
    fields.add(QStringLiteral("Phone No"), txtPhoneno);
    fields.add(QStringLiteral("Mobile"), txtMobileno);
    fields.add(QStringLiteral("Email"), txtEmail);
    fields.add(QStringLiteral("Bld Grp"), cboBloodGrp);
    fields.add(lblSlot, cboSlot);
    fields.addUnlabelled(spDeptdetails);
    // The departments span the rows' width and show their five rows and four columns whole.
    QGridLayout& grid = fields.grid();
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid.getItemPosition(grid.indexOf(spDeptdetails), &row, &column, &rowSpan, &columnSpan);
    delete grid.takeAt(grid.indexOf(spDeptdetails));
    grid.addWidget(spDeptdetails, row, 0, 1, grid.columnCount());
    showWhole(*spDeptdetails, DeptRows);

    connect(area_, &ui::LookupField::picked, this, &frmdoctor::areaPicked);
    // A typed area that was not picked is no area: the code goes with the pick.
    connect(area_->nameBox(), &QLineEdit::textEdited, this, [this] {
        area_->nameBox()->setProperty("tag", QStringLiteral("0"));
        txtCity->clear();
        txtTelephonecode->clear();
        txtPincode->clear();
        txtState->clear();
    });
}

void frmdoctor::formLoaded() {
    fillBloodGroups();
    // The window opens as New leaves it after every save: the second duration, the blood
    // group on the master's "Not Required" entry.
    cboSlot->setCurrentIndex(1);
    startBloodGroup();
}

// A doctor's blood group is required but seldom known at the desk: the list starts on the
// master's "Not Required" entry (code 0), or on none when the master has no such entry.
void frmdoctor::startBloodGroup() { cboBloodGrp->setCurrentIndex(cboBloodGrp->findData(0)); }

void frmdoctor::fillBloodGroups() {
    Fill_Combo(QStringLiteral("SELECT BloodGroupcode, BloodGroupDesc FROM Gen_BloodGroup "
                              "ORDER BY BloodGroupDesc, BloodGroupcode"),
               *cboBloodGrp);
}

void frmdoctor::areaPicked() {
    showPickedArea(area_->row(), *txtCity, *txtTelephonecode, *txtPincode, *txtState);
}

QString frmdoctor::displayFrom() const {
    // Missing area, city, state or blood group rows leave their fields empty.
    return QStringLiteral("Gen_Doctor d LEFT JOIN Gen_Area a ON a.Areacode = d.Areacode "
                          "LEFT JOIN Gen_City c ON c.Citycode = a.Citycode "
                          "LEFT JOIN Gen_State s ON s.Statecode = c.Statecode "
                          "LEFT JOIN Gen_BloodGroup b ON b.BloodGroupcode = d.BloodGroupcode");
}

QString frmdoctor::qualified(const QString& column) const { return QStringLiteral("d.") + column; }

QStringList frmdoctor::ownDisplayColumns() const {
    return {QStringLiteral("d.Doorno AS Doorno"),
            QStringLiteral("d.Street AS Street"),
            QStringLiteral("d.BloodGroupcode AS BloodGroupcode"),
            QStringLiteral("b.BloodGroupDesc AS BloodGroupDesc"),
            QStringLiteral("d.Areacode AS Areacode"),
            QStringLiteral("a.Areaname AS Areaname"),
            QStringLiteral("c.Cityname AS Cityname"),
            QStringLiteral("c.Telephonecode AS Telephonecode"),
            QStringLiteral("s.Statename AS Statename"),
            QStringLiteral("d.Slottime AS Slottime"),
            QStringLiteral("a.Pincode AS Pincode"),
            QStringLiteral("d.Phoneno AS Phoneno"),
            QStringLiteral("d.Mobileno AS Mobileno"),
            QStringLiteral("d.Email AS Email"),
            QStringLiteral("d.Normalcharge AS Normalcharge"),
            QStringLiteral("d.scancharge AS scancharge"),
            QStringLiteral("d.specialcharge AS specialcharge"),
            QStringLiteral("d.xraycharge AS xraycharge")};
}

void frmdoctor::showOwnFields(const QSqlQuery& row) {
    const auto value = [&row](const char* column) { return textOf(row.value(QString::fromLatin1(column))); };
    charges_ = {value("Normalcharge"), value("scancharge"), value("specialcharge"), value("xraycharge")};
    chargesSet_ = true;
    showAddress({txtDoorno, txtStreet, area_, txtCity, txtTelephonecode, txtPincode, txtState, txtPhoneno,
                 txtMobileno, txtEmail},
                row);
    const QString slot = value("Slottime").trimmed();
    if (slot.size() > 5 && cboSlot->findText(slot) >= 0)
        cboSlot->setCurrentIndex(cboSlot->findText(slot));
    const qint32 bloodGroup = row.value(QStringLiteral("BloodGroupcode")).toInt();
    int entry = cboBloodGrp->findData(bloodGroup);
    if (entry < 0 && !row.value(QStringLiteral("BloodGroupDesc")).isNull()) {
        cboBloodGrp->addItem(value("BloodGroupDesc"), bloodGroup);
        entry = cboBloodGrp->count() - 1;
    }
    cboBloodGrp->setCurrentIndex(entry);
    fnLoadDeptdetails(row.value(QStringLiteral("Code")).toInt());
    Frm_Appoint_->fnLoadVisitdetails(row.value(QStringLiteral("Code")).toInt());
}

void frmdoctor::clearOwnFields() {
    // New: the second duration, the charges of the dialog no longer in force.
    cboSlot->setCurrentIndex(1);
    chargesSet_ = false;
    for (QLineEdit* edit : {txtDoorno, txtStreet, txtPhoneno, txtMobileno, txtCity, txtPincode, txtState,
                            txtTelephonecode, txtEmail})
        edit->clear();
    area_->clear();
    area_->nameBox()->setProperty("tag", QStringLiteral("0"));
    startBloodGroup();
    spDeptdetails->resetRows(DeptRows);
    Frm_Appoint_->fnClearTimeCtrls();
}

MasterForm::CheckResult frmdoctor::ownChecks() {
    if (const auto fault = contactFault(txtPhoneno->text(), txtMobileno->text(), txtEmail->text())) {
        QLineEdit* boxes[] = {txtPhoneno, txtMobileno, txtEmail};
        failCheck(fault->message, *boxes[fault->field]);
        return CheckResult::Fail;
    }
    // Every ticked period ends after it starts, whichever picker was changed last.
    if (QWidget* wrong = Frm_Appoint_->firstWrongPeriod()) {
        Messages::show(Frm_Appoint::WrongTimeMessage, config().caption, Messages::Icon::Critical);
        wrong->setFocus(Qt::OtherFocusReason);
        return CheckResult::Fail;
    }
    if (cboBloodGrp->currentIndex() < 0) {
        failCheck(QStringLiteral("Blood group should not be blank"), *cboBloodGrp);
        return CheckResult::Fail;
    }
    if (!bloodGroupThere()) {
        fillBloodGroups();
        failCheck(QStringLiteral("Blood Group name not found"), *cboBloodGrp);
        return CheckResult::FailAndGoOn;
    }
    return CheckResult::Pass;
}

DoctorCharges frmdoctor::chargesToSave() const {
    if (chargesSet_)
        return charges_;
    const auto& defaults = doctorFormSetup().defaultCharges;
    return defaults ? defaults() : DoctorCharges{};
}

QList<ColumnValue> frmdoctor::ownValues() const {
    const DoctorCharges charges = chargesToSave();
    return {{QStringLiteral("Doorno"), storedText(txtDoorno->text())},
            {QStringLiteral("Street"), storedText(txtStreet->text())},
            {QStringLiteral("Areacode"), area_->code()},
            {QStringLiteral("Slottime"), storedText(cboSlot->currentText())},
            {QStringLiteral("Phoneno"), storedText(txtPhoneno->text())},
            {QStringLiteral("Mobileno"), storedText(txtMobileno->text())},
            {QStringLiteral("Email"), storedText(txtEmail->text())},
            {QStringLiteral("BloodGroupcode"), cboBloodGrp->currentData().toInt()},
            {QStringLiteral("Normalcharge"), storedText(charges.Normal)},
            {QStringLiteral("scancharge"), storedText(charges.Scan)},
            {QStringLiteral("specialcharge"), storedText(charges.Special)},
            {QStringLiteral("xraycharge"), storedText(charges.Xray)}};
}

// The departments the grid shows by name, each held by the save. A stored row whose
// department was missing when it was shown (no name) is kept as stored, as a look-up's.
QList<MasterLink> frmdoctor::ownLinks() const {
    QList<MasterLink> links;
    for (int row = 0; row < spDeptdetails->rowCount(); ++row) {
        const double number = spDeptdetails->number(row, DeptCode);
        if (number >= 1 && !spDeptdetails->text(row, DeptName).trimmed().isEmpty())
            links.append({QStringLiteral("Gen_DrDept"), QStringLiteral("DrDeptcode"), qint32(number),
                          spDeptdetails->objectName()});
    }
    return links;
}

void frmdoctor::trimOwnFields() {
    for (QLineEdit* edit : {txtDoorno, txtStreet, txtPhoneno, txtMobileno, txtEmail})
        edit->setText(edit->text().trimmed());
    area_->searchButton()->hide();
}

bool frmdoctor::bloodGroupThere() const {
    return linkedRowExists(QStringLiteral("Gen_BloodGroup"), QStringLiteral("BloodGroupcode"),
                           cboBloodGrp->currentData().toInt());
}

SaveResult frmdoctor::saveOwnRows(qint32 code) {
    // The blood group picked must still be there when the doctor is stored.
    if (!bloodGroupThere())
        return SaveResult::refused({QStringLiteral("Blood Group name not found")}, cboBloodGrp);
    saveDoctorDepartments(code, departments());
    saveVisitingPeriods(code, Frm_Appoint_->periods());
    return SaveResult::saved(code);
}

SaveResult frmdoctor::deleteOwnRows(qint32 code) {
    deleteDoctorRows(code);
    return SaveResult::saved(code);
}

// A delete needs the doctor shown to be there still; its fields are not checked, so a
// doctor whose blood group or address rows are gone can still be removed.
bool frmdoctor::deleteChecksPass() {
    if (!masterCodeExists(masterTable(), numberOf(txtcode->text()))) {
        failCheck(config().msgInvalidCode, *txtcode);
        return false;
    }
    return true;
}

// The grid's departments: those of a row without a department are passed over.
QList<DoctorDepartment> frmdoctor::departments() const {
    QList<DoctorDepartment> rows;
    for (int row = 0; row < spDeptdetails->rowCount(); ++row) {
        const double number = spDeptdetails->number(row, DeptCode);
        const qint32 dept = number > 0 ? qint32(number) : 0;
        if (dept < 1)
            continue;
        rows << DoctorDepartment{dept, spDeptdetails->money(row, FirstVisitFees),
                                 spDeptdetails->money(row, NextVisitFees), spDeptdetails->money(row, ReportFees)};
    }
    return rows;
}

void frmdoctor::fnLoadDeptdetails(qint32 doctorCode) {
    Handle(config().windowName, QStringLiteral("fnLoadDeptdetails"), OnFailure::LogOnly, [&] {
        spDeptdetails->resetRows(DeptRows);
        QSqlQuery rows = dbConn().read(
            QStringLiteral("SELECT dd.DrDeptcode, d.DrDeptname, dd.Firstvisitfees, dd.Nextvisitfees, dd.Reportfees "
                           "FROM Gen_Doctor_Dept dd INNER JOIN Gen_DrDept d ON d.DrDeptcode = dd.DrDeptcode "
                           "WHERE dd.Doctorcode = ? AND dd.Activeflag = 1 ORDER BY d.DrDeptname, dd.DrDeptcode"),
            {doctorCode});
        int row = 0;
        while (rows.next()) {
            // Every department in force is shown, so a save keeps them all.
            if (row >= spDeptdetails->rowCount())
                spDeptdetails->insertEmptyRow(spDeptdetails->rowCount());
            spDeptdetails->setNumber(row, DeptCode, rows.value(0).toInt());
            spDeptdetails->setText(row, DeptName, textOf(rows.value(1)));
            spDeptdetails->setMoney(row, FirstVisitFees, db::Money::fromVariant(rows.value(2)));
            spDeptdetails->setMoney(row, NextVisitFees, db::Money::fromVariant(rows.value(3)));
            spDeptdetails->setMoney(row, ReportFees, db::Money::fromVariant(rows.value(4)));
            ++row;
        }
    });
}

void frmdoctor::pickDepartment(int row) {
    Handle(config().windowName, QStringLiteral("spDeptdetails_KeyDown"), OnFailure::LogOnly, [&] {
        ui::LookupSpec spec;
        spec.table = QStringLiteral("Gen_DrDept");
        spec.searchColumn = QStringLiteral("DrDeptname");
        spec.codeColumn = QStringLiteral("DrDeptcode");
        const std::optional<QString> picked = oneColumnLookup(spec, QString());
        if (!picked || *picked == QLatin1String("0"))
            return;
        QSqlQuery dept = dbConn().read(
            QStringLiteral("SELECT DrDeptcode, DrDeptname FROM Gen_DrDept WHERE DrDeptcode = ?"), {picked->toInt()});
        if (!dept.next()) {
            Messages::show(QStringLiteral("Invalid code"), messageTitle(), Messages::Icon::Information);
            return;
        }
        spDeptdetails->setNumber(row, DeptCode, dept.value(0).toInt());
        spDeptdetails->setText(row, DeptName, textOf(dept.value(1)));
    });
}

void frmdoctor::openDepartmentMaster() {
    Handle(config().windowName, QStringLiteral("spDeptdetails_KeyDown"), OnFailure::LogOnly, [&] {
        if (!ui::FormRegistry::has(QStringLiteral("frmDoctorDept")))
            return;
        std::unique_ptr<QWidget> form(ui::FormRegistry::create(QStringLiteral("frmDoctorDept"), nullptr));
        if (auto* dialog = qobject_cast<QDialog*>(form.get()))
            ui::Modal::exec(*dialog);
    });
}

void frmdoctor::cmdchangeICcharge_Click() {
    Handle(config().windowName, QStringLiteral("cmdchangeICcharge_Click"), OnFailure::LogOnly, [&] {
        if (!cmdchangeICcharge->isVisible())
            return;
        if (const auto& edit = doctorFormSetup().editCharges) {
            DoctorCharges charges = chargesSet_ ? charges_ : chargesToSave();
            if (edit(*this, charges)) {
                charges_ = charges;
                chargesSet_ = true;
            }
        }
        const QString question =
            adding() ? QStringLiteral("Do You Want To Save") : QStringLiteral("Do You Want To Update");
        if (Messages::show(question, messageTitle(), Messages::Icon::Question, Messages::Buttons::YesNo)
            == Messages::Answer::Yes)
            btnSave_Click();
    });
}

std::shared_ptr<report::Report> frmdoctor::listReport() const { return clinicalListReport(config().reportTemplate); }

bool frmdoctor::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    if ((focus == txtPhoneno || focus == txtMobileno) && !phoneKeyPasses(*event))
        return true;
    return MasterForm::previewKey(event);
}

void registerDoctorMaster() {
    registerClinicalListQueries();
    ui::FormRegistry::add(QStringLiteral("frmdoctor"), [](QWidget* parent) { return new frmdoctor(parent); });
}

}  // namespace tervian::masters
