/*
 * Runs the doctor form, which has two faces sharing one row of buttons: an entry face with a
 * search list, and a paged view of the stored doctors. mode_ and currentCode_ decide whether a
 * save inserts or updates; picking a row in the search list loads that doctor and switches to
 * Change, and btnNew_Click returns to Add. The charges are kept in the shared lab context, not in
 * the boxes, so loading, resetting and saving must handle them there. Database work goes through
 * LabDoctorRecords for single doctors, while the two lists are read here.
 */
#include "programs/lab/doctor/frmLabDoctor.h"

#include "kit/forms/ColumnLimit.h"
#include "shared/masters/EntryFields.h"

#include "platform/db/DbError.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/TextNumbers.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/ReportLogon.h"
#include "runtime/Rights.h"
#include "shared/masters/FrmDrICCharge.h"
#include "shared/masters/reports/ListReport.h"
#include "programs/lab/search/LabOnecolSearch.h"
#include "programs/lab/vocabulary/LabEntryForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace tervian::lab {

using runtime::Handle;
using runtime::loginContext;
using runtime::OnFailure;
using ui::Messages;

// One name serves as object name, rights key, log key and registry key, so changing it affects all
// four.
const QString frmLabDoctor::FormName = QStringLiteral("frmLabDoctor");

namespace {

const QString Caption = QStringLiteral("Doctor");

// The doctor list report of the preview: every doctor of lab_Doctor, its query standing
// in for the report view Rpt_DoctorList.
const masters::ListReportSpec& doctorList() {
    // Built at the first call and kept, so the reference stays valid. The preview and
    // registerLabDoctorForm both use this one spec. The second text of each column must be a name
    // the SELECT delivers, and %1 is filled with the company name column.
    static const masters::ListReportSpec spec{
        QStringLiteral("crpDoctorList"),
        QStringLiteral("Doctor List"),
        QStringLiteral("Rpt_DoctorList"),
        QStringLiteral("SELECT d.Doctorcode, d.Doctorname, d.Department, d.Mobileno, a.Areaname, %1 FROM lab_Doctor d "
                       "LEFT JOIN Gen_Area a ON a.Areacode = d.Areacode ORDER BY d.Doctorname, d.Doctorcode")
            .arg(masters::companyNameColumn()),
        {{QStringLiteral("Code"), QStringLiteral("Doctorcode"), 900},
         {QStringLiteral("Doctor Name"), QStringLiteral("Doctorname"), 3400},
         {QStringLiteral("Department"), QStringLiteral("Department"), 2000},
         {QStringLiteral("Mobile No"), QStringLiteral("Mobileno"), 1500},
         {QStringLiteral("Area Name"), QStringLiteral("Areaname"), 1966}},
        QStringLiteral("Doctorcode"),
        QStringLiteral("Number of doctors")};
    return spec;
}
constexpr int PageRows = 15;

QString messageTitle() { return loginContext().MsgTitle; }

// The object name matters beyond styling: checkLabDoctor names the faulty box by it, and
// fnValidation finds the widget with that name.
QLineEdit* box(QWidget* parent, const char* name, int length, bool enabled = true) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(length);
    edit->setEnabled(enabled);
    return edit;
}

QPushButton* small(QWidget* parent, const char* name, const char* caption) {
    return ui::commandButton(parent, QString::fromLatin1(name), QString::fromLatin1(caption));
}

// Digits and the given marks pass; other typed characters are dropped.
class KeyFilter : public QObject {
public:
    // The filter belongs to its parent, so one instance can serve several boxes and goes with the
    // form.
    KeyFilter(QObject* parent, QString allowed) : QObject(parent), allowed_(std::move(allowed)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Arrow keys carry no text, and Backspace or Ctrl+C carry a control character. They must
        // pass, or the box could not be edited.
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        // Returning true ends the event here, so the box never sees the character.
        return !(text.at(0).isDigit() || allowed_.contains(text.at(0)));
    }

private:
    QString allowed_;
};

}  // namespace

frmLabDoctor::frmLabDoctor(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);  // the form asks its own "Quit (Y/N)"

    fraEntry = new QFrame(this);
    fraEntry->setObjectName(QStringLiteral("fraEntry"));
    txtcode = box(fraEntry, "txtcode", 5);
    txtcode->setReadOnly(true);
    txtcode->setFocusPolicy(Qt::NoFocus);
    // A fixed prefix for display: entered() does not read it, so "Dr." is not part of the stored
    // name.
    txtTitle = box(fraEntry, "txtTitle", 5, false);
    txtTitle->setText(QStringLiteral("Dr."));
    txtName = box(fraEntry, "txtName", 50);
    txtDepartment = box(fraEntry, "txtDepartment", 50);
    txtDoorno = box(fraEntry, "txtDoorno", 50);
    txtStreet = box(fraEntry, "txtStreet", 50);
    // The column order of this query is used by the picked handler below, which reads city,
    // telephone code, pincode and state at positions 2 to 5. The inner joins give no row for an
    // area lacking its city or state.
    const ui::LookupSpec areaSpec{
        QStringLiteral("txtArea"), QStringLiteral("cmdArea"), QString(), QStringLiteral("Gen_Area"),
        QStringLiteral("Areaname"), QStringLiteral("Areacode"), QString(), QString(),
        QStringLiteral("Click Here To Search Area Name"), QString(), 50,
        QStringLiteral("SELECT a.Areacode, a.Areaname, c.Cityname, c.Telephonecode, a.Pincode, s.Statename "
                       "FROM Gen_Area a INNER JOIN Gen_City c ON c.Citycode = a.Citycode "
                       "INNER JOIN Gen_State s ON s.Statecode = c.Statecode WHERE a.Areacode = ?"),
        labOneColumnLookup,
    };
    area = new ui::LookupField(areaSpec, fraEntry);
    txtCity = box(fraEntry, "txtCity", 50, false);
    txtPincode = box(fraEntry, "txtPincode", 6, false);
    txtState = box(fraEntry, "txtState", 50, false);
    txtTelephonecode = box(fraEntry, "txtTelephonecode", 30, false);
    ui::markNotStored({txtCity, txtPincode, txtState, txtTelephonecode});  // shown from the area picked
    txtPhoneno = box(fraEntry, "txtPhoneno", 10);
    txtMobileno = box(fraEntry, "txtMobileno", 10);
    txtEmail = box(fraEntry, "txtEmail", 20);
    txtRemarks = box(fraEntry, "txtRemarks", 100);
    chkDefault = new QCheckBox(QStringLiteral("Default"), fraEntry);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    cmdchangeICcharge = small(fraEntry, "cmdchangeICcharge", "&IC Charge");
    txtSearch = box(fraEntry, "txtSearch", 15);
    flgSearch = new QTableWidget(fraEntry);
    flgSearch->setObjectName(QStringLiteral("flgSearch"));
    flgSearch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flgSearch->setSelectionBehavior(QAbstractItemView::SelectRows);
    flgSearch->verticalHeader()->hide();

    // Phone and mobile take digits, "-" and blanks; every other key is dropped.
    auto* phoneKeys = new KeyFilter(this, QStringLiteral("- "));
    txtPhoneno->installEventFilter(phoneKeys);
    txtMobileno->installEventFilter(phoneKeys);
    // The form itself watches this box, to turn the name into capitals when the focus leaves it.
    txtName->installEventFilter(this);

    ui::FieldRows rows(*fraEntry, 2);
    rows.add(QStringLiteral("Doctor Code"), txtcode);
    rows.add(QStringLiteral("Doctor Name"), ui::sideBySide({txtTitle, txtName}, 1));
    rows.add(QStringLiteral("Department"), txtDepartment);
    rows.add(QStringLiteral("Door No"), txtDoorno);
    rows.add(QStringLiteral("Street Info."), txtStreet);
    rows.add(QStringLiteral("Area Name"), area);
    rows.add(QStringLiteral("City Name"), txtCity);
    rows.add(QStringLiteral("Pincode"), txtPincode);
    rows.add(QStringLiteral("State"), txtState);
    rows.add(QStringLiteral("Phone No"), ui::sideBySide({txtTelephonecode, txtPhoneno}, 1));
    rows.add(QStringLiteral("Mobile No"), txtMobileno);
    rows.add(QStringLiteral("Email"), txtEmail);
    rows.add(QStringLiteral("Remarks"), txtRemarks, 2);
    rows.addUnlabelled(chkDefault);
    rows.addUnlabelled(cmdchangeICcharge);
    rows.add(QStringLiteral("Search by Doctor Name"), txtSearch, 2);
    rows.addUnlabelled(flgSearch, 2);

    fraView = new QFrame(this);
    fraView->setObjectName(QStringLiteral("fraView"));
    txtView = box(fraView, "txtView", 50);
    cmdShow = small(fraView, "cmdShow", "Show");
    flgView = new QTableWidget(fraView);
    flgView->setObjectName(QStringLiteral("flgView"));
    flgView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flgView->verticalHeader()->hide();
    cmdFirst = small(fraView, "cmdFirst", "First");
    cmdPrevious = small(fraView, "cmdPrevious", "Prev");
    cmdNext = small(fraView, "cmdNext", "Next");
    cmdLast = small(fraView, "cmdLast", "Last");
    txtPageno = box(fraView, "txtPageno", 5);
    cmdGo = small(fraView, "cmdGo", "Go");
    lblRecords = new QLabel(fraView);
    lblRecords->setObjectName(QStringLiteral("lblRecords"));
    auto* viewLayout = new QVBoxLayout(fraView);
    auto* filter = ui::sideBySide({ui::fieldLabel(fraView, QStringLiteral("Doctor Name Starts With ")), txtView, cmdShow}, 1);
    viewLayout->addLayout(filter);
    viewLayout->addWidget(flgView);
    viewLayout->addLayout(ui::sideBySide({cmdFirst, cmdPrevious, cmdNext, cmdLast,
                                          ui::fieldLabel(fraView, QStringLiteral("Page No")), txtPageno, cmdGo,
                                          lblRecords},
                                         7));

    btnSave = small(this, "btnSave", "&Save");
    btnNew = small(this, "btnNew", "&New");
    btnDelete = small(this, "btnDelete", "&Delete");
    btnSearch = small(this, "btnSearch", "Sea&rch");
    btnView = small(this, "btnView", "&View");
    btnPreview = small(this, "btnPreview", "&Preview");
    btnExit = small(this, "btnExit", "&Close");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraEntry);
    layout->addWidget(fraView);
    layout->addWidget(
        ui::commandRow(this, QStringLiteral("fraButton"), {btnSave, btnNew, btnDelete, btnSearch, btnView, btnPreview, btnExit}));
    layout->addWidget(ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10, Qt::Key_F11}));

    connect(btnNew, &QPushButton::clicked, this, &frmLabDoctor::btnNew_Click);
    connect(btnSave, &QPushButton::clicked, this, &frmLabDoctor::btnSave_Click);
    connect(btnDelete, &QPushButton::clicked, this, &frmLabDoctor::btnDelete_Click);
    connect(btnSearch, &QPushButton::clicked, this, &frmLabDoctor::btnSearch_Click);
    connect(btnView, &QPushButton::clicked, this, &frmLabDoctor::btnView_Click);
    connect(btnExit, &QPushButton::clicked, this, &frmLabDoctor::btnExit_Click);
    connect(btnPreview, &QPushButton::clicked, this, &frmLabDoctor::btnPreview_Click);
    connect(cmdchangeICcharge, &QPushButton::clicked, this, &frmLabDoctor::cmdchangeICcharge_Click);
    connect(cmdShow, &QPushButton::clicked, this, &frmLabDoctor::cmdShow_Click);
    connect(cmdFirst, &QPushButton::clicked, this, &frmLabDoctor::cmdFirst_Click);
    connect(cmdPrevious, &QPushButton::clicked, this, &frmLabDoctor::cmdPrevious_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmLabDoctor::cmdNext_Click);
    connect(cmdLast, &QPushButton::clicked, this, &frmLabDoctor::cmdLast_Click);
    connect(cmdGo, &QPushButton::clicked, this, &frmLabDoctor::cmdGo_Click);
    // The signal brings row and column, but the handler takes the grid's current row, so that
    // Enter in previewKey can use it as well.
    connect(flgSearch, &QTableWidget::cellClicked, this, [this] { flgSearch_Click(); });
    // textEdited comes from the user's typing and not from clear() or setText(). Code that empties
    // the search box therefore has to call fnLoad itself.
    connect(txtSearch, &QLineEdit::textEdited, this, [this] {
        handle(QStringLiteral("txtSearch_Change"), [&] { fnLoad(txtSearch->text().trimmed()); });
    });
    // Positions follow the SELECT in areaSpec. value() gives an empty QVariant for a position
    // outside the row, so a short row blanks the boxes instead of failing.
    connect(area, &ui::LookupField::picked, this, [this] {
        const QVariantList& row = area->row();
        txtCity->setText(row.value(2).toString());
        txtTelephonecode->setText(row.value(3).toString());
        txtPincode->setText(row.value(4).toString());
        txtState->setText(row.value(5).toString());
    });
    // F3 and F7 are tied to their buttons here; F4, F10 and F11 are handled in previewKey.
    bindKey(Qt::Key_F3, btnNew);
    bindKey(Qt::Key_F7, btnSearch);
    // The column is named by hand because this box, unlike txtStreet or txtEmail, is not called
    // after its column.
    ui::limitToColumn(*txtName, QStringLiteral("lab_Doctor"), QStringLiteral("Doctorname"));
    ui::markNotStored({txtTitle, txtSearch, txtView, txtPageno});
    ui::limitToColumnsByName(*this, QStringLiteral("lab_Doctor"));

    // Has to stay last: it works on the frames, grids, buttons and the area field made above.
    Form_Load();
}

// The wrapper for handlers whose failures are logged only. btnSave_Click calls Handle directly,
// because it reports failures to the user.
bool frmLabDoctor::handle(const QString& procedure, const std::function<void()>& work) {
    return Handle(FormName, procedure, OnFailure::LogOnly, work);
}

void frmLabDoctor::Form_Load() {
    handle(QStringLiteral("Form_Load"), [&] {
        Set_AdminRights();
        showFace(true);
        Set_GridHeader(QStringLiteral("Doctor code~Doctor name"), QStringLiteral("0~3000"), *flgSearch);
        mode_ = masters::DocumentMode::Add;
        area->clear();
        btnSave->setText(QStringLiteral("&Save"));
        btnDelete->setEnabled(false);
        btnPreview->setEnabled(false);
        fnLoad(QString());
        runtime::Record_Action(FormName, runtime::RightAccess, QString());
    });
}

// One frame is hidden whenever the other is shown; the button row belongs to the form and stays
// visible.
void frmLabDoctor::showFace(bool entry) {
    fraEntry->setVisible(entry);
    fraView->setVisible(!entry);
}

// Sees a key before the normal handling, and true means it is used up. What is not taken here goes
// on to the base form, including Enter outside the search list and Down outside the search box.
bool frmLabDoctor::previewKey(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_F10) {  // whichever face is shown
        btnSave_Click();
        return true;
    }
    if (key == Qt::Key_F11) {  // whether or not the button is enabled
        btnPreview_Click();
        return true;
    }
    if (event->modifiers() & Qt::ControlModifier && key == Qt::Key_K)
        return true;  // no keyboard help in this form
    if (key == Qt::Key_Escape || key == Qt::Key_F4) {
        close();
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && focusWidget() == flgSearch) {
        flgSearch_Click();
        return true;
    }
    if (key == Qt::Key_Down && focusWidget() == txtSearch && flgSearch->rowCount() > 0) {
        flgSearch->setFocus();
        // Column 1 holds the name. Column 0 has width 0 and merely carries the code, so it is no
        // place for the visible cursor.
        flgSearch->setCurrentCell(0, 1);
        return true;
    }
    return ui::Form::previewKey(event);
}

bool frmLabDoctor::eventFilter(QObject* watched, QEvent* event) {
    // The event is passed on afterwards, so the box still finishes its own focus handling.
    if (watched == txtName && event->type() == QEvent::FocusOut)
        txtName->setText(txtName->text().toUpper());
    return ui::Form::eventFilter(watched, event);
}

void frmLabDoctor::closeEvent(QCloseEvent* event) {
    // After one Yes the flag stays set, so a further close event does not ask again.
    if (!quitConfirmed_
        && Messages::show(QStringLiteral("Quit (Y/N)"), messageTitle(), Messages::Icon::None, Messages::Buttons::YesNo)
               != Messages::Answer::Yes) {
        event->ignore();
        return;
    }
    quitConfirmed_ = true;
    ui::Form::closeEvent(event);
}

void frmLabDoctor::btnExit_Click() {
    handle(QStringLiteral("btnExit_Click"), [&] { close(); });
}

// Empties the boxes, the area and the default mark. The search text, the mode and the charges in
// the lab context are left to the caller.
void frmLabDoctor::fnCleartext() {
    for (QLineEdit* edit : {txtcode, txtName, txtDepartment, txtDoorno, txtStreet, txtCity, txtPincode, txtState,
                            txtTelephonecode, txtPhoneno, txtMobileno, txtEmail, txtRemarks})
        edit->clear();
    area->clear();
    chkDefault->setChecked(false);
}

// The common way back to an empty Add entry: used by the button, after a save, after a refused
// save right and at the end of a deletion. Mode, code and button caption must change together,
// since entered() and btnSave_Click rely on the first two.
void frmLabDoctor::btnNew_Click() {
    handle(QStringLiteral("btnNew_Click"), [&] {
        showFace(true);
        mode_ = masters::DocumentMode::Add;
        currentCode_ = 0;
        btnSave->setText(QStringLiteral("&Save"));
        fnCleartext();
        txtSearch->clear();
        // The charges sit in the shared lab context, so clearing the boxes does not touch them.
        // Dropping the flag marks the last doctor's charges as no longer set.
        labContext().DoctorCharges.ChargesSet = false;
        txtName->setFocus();
        fnLoad(QString());
        btnDelete->setEnabled(false);
    });
}

void frmLabDoctor::fnGridNoRecords(QTableWidget& grid, int fontSize) { masters::showNoRecords(grid, fontSize); }

void frmLabDoctor::fnLoad(const QString& filter) {
    // The code column gets width 0: it is out of sight, but flgSearch_Click reads the doctor's
    // code from it.
    Set_GridHeader(QStringLiteral("Doctor code~Doctor name"), QStringLiteral("0~3000"), *flgSearch);
    db::Database& db = runtime::dbConn();
    // The dialect supplies both the condition and its values, so the typed text is bound as a
    // parameter and not written into the SQL.
    const db::Condition match = db.dialect().startsWith(QStringLiteral("Doctorname"), filter);
    QSqlQuery rows = db.read(QStringLiteral("SELECT Doctorcode, Doctorname FROM lab_Doctor WHERE %1 "
                                            "ORDER BY Doctorname, Doctorcode")
                                 .arg(match.sql),
                             match.values);
    int row = 0;
    while (rows.next()) {
        // The number of rows is not known before they are read, so the grid grows by one each
        // time.
        flgSearch->setRowCount(row + 1);
        flgSearch->setItem(row, 0, new QTableWidgetItem(rows.value(0).toString()));
        flgSearch->setItem(row, 1, new QTableWidgetItem(rows.value(1).isNull() ? QString() : rows.value(1).toString()));
        ++row;
    }
    if (row == 0)
        fnGridNoRecords(*flgSearch, 13);
}

void frmLabDoctor::flgSearch_Click() {
    handle(QStringLiteral("flgSearch_Click"), [&] {
        // Without a current row, the first one is taken. A missing cell gives code 0.
        const int row = flgSearch->currentRow() < 0 ? 0 : flgSearch->currentRow();
        const QTableWidgetItem* code = flgSearch->item(row, 0);
        currentCode_ = code ? int(ui::leadingNumber(code->text())) : 0;
        fnDisplayDetails();
    });
}

// Loads the doctor of currentCode_ into the boxes and then switches to Change. When the doctor is
// not found, the boxes and the mode stay as they were.
void frmLabDoctor::fnDisplayDetails() {
    const std::optional<LabDoctor> doctor = loadLabDoctor(currentCode_);
    if (!doctor) {
        Messages::show(QStringLiteral("Record not found"), messageTitle(), Messages::Icon::Information);
        return;
    }
    // Put into the shared context, where the charges dialog and entered() look for them. Without
    // this, an update would not work from the loaded doctor's own charges.
    DoctorICCharges& charges = labContext().DoctorCharges;
    charges.Current = doctor->Charges;
    charges.ChargesSet = true;
    txtcode->setText(QString::number(doctor->Doctorcode));
    txtName->setText(doctor->Doctorname);
    txtDepartment->setText(doctor->Department);
    txtDoorno->setText(doctor->Doorno);
    txtStreet->setText(doctor->Street);
    area->setValue(doctor->Areacode, doctor->Areaname);
    // Taken from the joined record, so a doctor whose area no longer exists shows these four boxes
    // empty.
    txtCity->setText(doctor->Cityname);
    txtTelephonecode->setText(doctor->Telephonecode);
    txtPincode->setText(doctor->Pincode);
    txtState->setText(doctor->Statename);
    txtPhoneno->setText(doctor->Phoneno);
    txtMobileno->setText(doctor->Mobileno);
    txtEmail->setText(doctor->Email);
    txtRemarks->setText(doctor->Remarks);
    chkDefault->setChecked(doctor->IsDefault);
    txtName->setFocus();
    txtName->selectAll();
    mode_ = masters::DocumentMode::Change;
    btnSave->setText(QStringLiteral("&Update"));
    btnDelete->setEnabled(true);
    btnPreview->setEnabled(true);
}

void frmLabDoctor::btnPreview_Click() {
    handle(QStringLiteral("btnPreview_Click"), [&] {
        // Asked here and not at the button, because F11 calls this handler directly.
        if (!runtime::Get_UserRights(FormName, runtime::RightPreview)) {
            Messages::show(QStringLiteral("Access Deneid"), Caption, Messages::Icon::Critical);
            return;
        }
        // The list of every doctor, whichever is loaded.
        runtime::ReportRun run;
        run.formName = FormName;
        run.procedureName = QStringLiteral("btnPreview_Click");
        run.formCaption = Caption;
        run.parent = this;
        run.builtin = [] { return masters::listReportOf(doctorList()); };
        run.procedure = doctorList().query;
        run.parameters = {{QStringLiteral("{?@companycode}"), QStringLiteral("@companycode"),
                           runtime::reportValue(loginContext().CompanyCode)}};
        runtime::runReport(false, run);
        runtime::Record_Action(FormName, runtime::RightPreview, labContext().LastRefNumber);
    });
}

// Collects what the boxes hold, untrimmed, for both the check and the save. The code is 0 while
// adding. City, pincode, state and telephone code are left out, as they belong to the area and are
// not stored with the doctor; the area name goes along for the refusal message of holdArea.
LabDoctor frmLabDoctor::entered() const {
    LabDoctor d;
    d.Doctorcode = mode_ == masters::DocumentMode::Change ? currentCode_ : 0;
    d.Doctorname = txtName->text();
    d.Department = txtDepartment->text();
    d.Doorno = txtDoorno->text();
    d.Street = txtStreet->text();
    d.Areacode = area->code();
    d.Areaname = area->nameBox()->text();
    d.Phoneno = txtPhoneno->text();
    d.Mobileno = txtMobileno->text();
    d.Email = txtEmail->text();
    d.Remarks = txtRemarks->text();
    d.IsDefault = chkDefault->isChecked();
    d.Charges = labContext().DoctorCharges.inUse();
    return d;
}

// Returns true when there is a fault, so the caller stops on true.
bool frmLabDoctor::fnValidation() {
    const DoctorCheck check = checkLabDoctor(entered(), mode_ == masters::DocumentMode::Change);
    if (check.message.isEmpty())
        return false;
    Messages::show(check.message, messageTitle(), Messages::Icon::Information);
    if (auto* field = findChild<QWidget*>(check.field)) {
        // A disabled widget cannot take the focus, so it is enabled first.
        field->setEnabled(true);
        field->setFocus();
    }
    return true;
}

// Goes through check, right, save, message and log, in that order. A broken rule or a failed save
// leaves the entry on screen; a missing right or a finished save ends in btnNew_Click.
void frmLabDoctor::btnSave_Click() {
    // Fixed at the start, so that the right asked for, the statement run, the message and the log
    // entry all speak of the same action.
    const bool adding = mode_ == masters::DocumentMode::Add;
    const int right = adding ? runtime::RightSave : runtime::RightUpdate;
    // Two flags, because the handler can end early without failing: checked stays false after a
    // broken rule, allowed stays false when the right is missing, and each leads to a different
    // ending.
    bool checked = false, allowed = false;
    const bool done = Handle(FormName, QStringLiteral("btnSave_Click"), OnFailure::Tell, [&] {
        if (fnValidation())
            return;
        // Done after the check has passed, so a refused entry keeps its text as typed. entered()
        // below then reads the trimmed boxes.
        for (QLineEdit* edit : {txtName, txtDepartment, txtDoorno, txtStreet, txtPhoneno, txtMobileno, txtEmail, txtRemarks})
            edit->setText(edit->text().trimmed());
        checked = true;
        allowed = runtime::Get_UserRights(FormName, right);
    });
    if (!done || !checked)
        return;
    // A refused right starts anew.
    if (!allowed) {
        Messages::show(QStringLiteral("Access Deneid"), Caption, Messages::Icon::Critical);
        btnNew_Click();
        return;
    }
    // The records save checks the entries again under its lock; a failed or refused save
    // keeps what was typed, a save or an update starts anew.
    LabDoctor doctor = entered();
    if (!runLabSave(*this, FormName, QStringLiteral("btnSave_Click"),
                    [&] { adding ? saveNewLabDoctor(doctor) : updateLabDoctor(doctor); }))
        return;
    if (adding) {
        currentCode_ = doctor.Doctorcode;
        Messages::show(QStringLiteral("Data Saved Successfully"), messageTitle(), Messages::Icon::Information);
    } else {
        Messages::show(QStringLiteral("Data Updated Successfully "), messageTitle(), Messages::Icon::Information);
    }
    // The doctor is already committed here. In a Handle of its own, a failing log entry is
    // reported without being taken for a failed save.
    Handle(FormName, QStringLiteral("btnSave_Click"), OnFailure::Tell,
           [&] { runtime::Record_Action(FormName, right, labContext().LastRefNumber); });
    btnNew_Click();
}

void frmLabDoctor::btnDelete_Click() {
    handle(QStringLiteral("btnDelete_Click"), [&] {
        if (!runtime::Get_UserRights(FormName, runtime::RightDelete)) {
            Messages::show(QStringLiteral("Access Deneid"), Caption, Messages::Icon::Critical);
            return;
        }
        // No is the preset answer, so a hasty Enter does not delete.
        if (Messages::show(QStringLiteral("Are You Sure To Delete This Doctor"), messageTitle(),
                           Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No)
            == Messages::Answer::Yes) {
            try {
                deleteLabDoctor(currentCode_);
            } catch (const db::DbError& e) {
                // Just an integrity violation means that other rows refer to the doctor. Other
                // database errors go on to the surrounding handle.
                if (e.kind() != db::DbError::Kind::IntegrityViolation)
                    throw;
                Messages::show(QStringLiteral("This record is referred in some other place"), messageTitle(),
                               Messages::Icon::Information);
                // Leaves the refused doctor on screen, whereas a deletion or a No goes on to
                // btnNew_Click and empties the entry.
                return;
            }
            Messages::show(QStringLiteral("Data Deleted Successfully"), messageTitle(), Messages::Icon::Information);
            runtime::Record_Action(FormName, runtime::RightDelete, labContext().LastRefNumber);
        } else {
            Messages::show(QStringLiteral("Deletion Ignored"), Caption, Messages::Icon::Critical);
        }
        btnNew_Click();
    });
}

void frmLabDoctor::btnSearch_Click() {
    handle(QStringLiteral("btnSearch_Click"), [&] {
        showFace(true);
        // Called by hand because clearing the search box in code does not emit textEdited.
        fnLoad(QString());
        txtSearch->clear();
        txtSearch->setFocus();
    });
}

void frmLabDoctor::cmdchangeICcharge_Click() {
    handle(QStringLiteral("cmdchangeICcharge_Click"), [&] {
        // The dialog is given the same charges that entered() reads, so nothing is copied back
        // here. They reach the doctor's row with the next save.
        masters::FrmDrICCharge dialog(labContext().DoctorCharges, this);
        ui::Modal::exec(dialog);
    });
}

void frmLabDoctor::btnView_Click() {
    handle(QStringLiteral("btnView_Click"), [&] {
        showFace(false);
        txtView->clear();
        txtPageno->clear();
        // The header is set before the rows are filled: Doctor Name, Department, Mobile No and
        // Area Name are the four columns read by cmdShow_Click, in that order, after the serial
        // number.
        Set_GridHeader(QStringLiteral("SL.~Doctor Name~Department~Mobile No~Area Name"),
                       QStringLiteral("600~3200~2000~1300~2035"), *flgView);
        cmdShow_Click();
    });
}

void frmLabDoctor::setPageButtons(bool forward, bool back) {
    cmdNext->setEnabled(forward);
    cmdLast->setEnabled(forward);
    cmdPrevious->setEnabled(back);
    cmdFirst->setEnabled(back);
}

// Reads every matching doctor into viewRows_ at once. The page buttons then move within this list
// without asking the database, so changes made elsewhere appear at the next Show.
void frmLabDoctor::cmdShow_Click() {
    handle(QStringLiteral("cmdShow_Click"), [&] {
        txtView->setText(txtView->text().trimmed());
        db::Database& db = runtime::dbConn();
        const db::Condition match = db.dialect().startsWith(QStringLiteral("d.Doctorname"), txtView->text());
        // Doctors whose area is gone are listed too, with an empty area.
        QSqlQuery rows = db.read(QStringLiteral("SELECT d.Doctorname, d.Department, d.Mobileno, a.Areaname "
                                                "FROM lab_Doctor d LEFT JOIN Gen_Area a ON a.Areacode = d.Areacode "
                                                "WHERE %1 ORDER BY d.Doctorname, d.Doctorcode")
                                     .arg(match.sql),
                                 match.values);
        viewRows_.clear();
        while (rows.next()) {
            QStringList row;
            for (int c = 0; c < 4; ++c)
                row << (rows.value(c).isNull() ? QString() : rows.value(c).toString());
            viewRows_ << row;
        }
        flgView->setRowCount(0);
        if (viewRows_.isEmpty()) {
            Set_GridHeader(QStringLiteral("Sno~Doctor name~Department~Mobile no.~Area name"),
                           QStringLiteral("600~3200~2000~1200~2035"), *flgView);
            fnGridNoRecords(*flgView, 20);
            lblRecords->setText(QStringLiteral(" "));
            return;
        }
        // Rounds up to whole pages: 32 doctors give (32 + 14) / 15 = 3 pages, and 30 give 44 / 15
        // = 2.
        pageCount_ = int((viewRows_.size() + PageRows - 1) / PageRows);
        currentPage_ = 1;
        fnDisplayPagewise();
        setPageButtons(pageCount_ > 1, false);
    });
}

// Shows page currentPage_ of viewRows_. With 32 rows, page 3 starts at index 30 and shows min(15,
// 2) = 2 rows, and the label reads "32 of 32 Records / 3 of 3 Pages".
void frmLabDoctor::fnDisplayPagewise() {
    if (viewRows_.isEmpty() || currentPage_ < 1 || currentPage_ > pageCount_)
        return;
    const int first = (currentPage_ - 1) * PageRows;
    const int shown = std::min<int>(PageRows, int(viewRows_.size()) - first);
    // Spans stay in a QTableWidget when its contents change, so any left over would merge cells of
    // this page.
    flgView->clearSpans();
    flgView->setRowCount(shown);
    for (int r = 0; r < shown; ++r) {
        // The number counts within the page: the 16th doctor stands first on page 2 and shows 1.
        flgView->setItem(r, 0, new QTableWidgetItem(QString::number(r + 1)));
        for (int c = 0; c < 4; ++c)
            flgView->setItem(r, c + 1, new QTableWidgetItem(viewRows_[first + r][c]));
    }
    lblRecords->setText(QStringLiteral("%1 of %2 Records / %3 of %4 Pages")
                            .arg(first + shown)
                            .arg(viewRows_.size())
                            .arg(currentPage_)
                            .arg(pageCount_));
}

void frmLabDoctor::cmdFirst_Click() {
    handle(QStringLiteral("cmdFirst_Click"), [&] {
        currentPage_ = 1;
        setPageButtons(true, false);
        fnDisplayPagewise();
    });
}

void frmLabDoctor::cmdLast_Click() {
    handle(QStringLiteral("cmdLast_Click"), [&] {
        currentPage_ = pageCount_;
        setPageButtons(false, true);
        fnDisplayPagewise();
    });
}

void frmLabDoctor::cmdNext_Click() {
    handle(QStringLiteral("cmdNext_Click"), [&] {
        if (currentPage_ >= pageCount_)
            return;  // past the last page there is nothing to show
        ++currentPage_;
        // Arriving at the last page turns forward off and back on: with 3 pages, this happens on
        // the step from 2 to 3.
        if (currentPage_ == pageCount_)
            setPageButtons(false, true);
        fnDisplayPagewise();
    });
}

void frmLabDoctor::cmdPrevious_Click() {
    handle(QStringLiteral("cmdPrevious_Click"), [&] {
        if (currentPage_ <= 1)
            return;
        --currentPage_;
        // The mirror of cmdNext_Click: the step from page 2 to 1 turns back off and forward on.
        if (currentPage_ == 1)
            setPageButtons(true, false);
        fnDisplayPagewise();
    });
}

void frmLabDoctor::cmdGo_Click() {
    handle(QStringLiteral("cmdGo_Click"), [&] {
        const double wanted = ui::leadingNumber(txtPageno->text());
        if (wanted == 0)
            return;
        // Compared before rounding, so the rounded page cannot pass the last one: with 3 pages,
        // 3.2 is refused while 2.6 becomes 3.
        if (wanted > pageCount_) {
            Messages::show(QStringLiteral("Maximum page is %1").arg(pageCount_), messageTitle(),
                           Messages::Icon::Information);
            return;
        }
        // Halves go to the even number in the default rounding mode, so 2.5 gives page 2. A value
        // of 0.4 becomes 0 and ends at the next test.
        const int page = int(std::nearbyint(wanted));
        if (page < 1)
            return;  // a page before the first shows nothing
        currentPage_ = page;
        fnDisplayPagewise();
    });
}

// Makes the list query and the form known under their names, so it has to run before either is
// asked for by name. A form made here is owned by the parent it is given.
void registerLabDoctorForm() {
    masters::registerListQuery(doctorList());
    ui::FormRegistry::add(frmLabDoctor::FormName, [](QWidget* parent) { return new frmLabDoctor(parent); });
}

}  // namespace tervian::lab
