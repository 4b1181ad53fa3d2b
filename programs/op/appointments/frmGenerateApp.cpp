/*
 * Generates a doctor's free slots for a date range and then shows them, and supplies the doctor
 * and date fields that the booking form uses as well. The button or F5 runs cmd_Click, which lifts
 * a past From date to today, lets generateSlots write the slots inside runSave and acts on the
 * outcome. Unless the range is refused, fnLoadDetails reads the slots back from the database and
 * fills the grid. registerAppointmentForms makes both forms available by name and has to run
 * before either is opened that way.
 */
#include "programs/op/appointments/frmGenerateApp.h"

#include "kit/forms/LookupField.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "programs/op/appointments/AppointmentRecords.h"
#include "programs/op/appointments/frmAppointment.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/masters/OnecolSearch.h"
#include "shared/masters/SaveResult.h"
#include "shared/registration/FrmOPEnquiry.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tervian::op {

const QString frmGenerateApp::FormName = QStringLiteral("frmGenerateApp");

namespace {

const QString Caption = QStringLiteral("Generate Appointment");
const QString NoSlotTime =
    QStringLiteral("Please first update the slot time in doctor master and then generate slot");

db::Database& database() { return *runtime::loginContext().DbConn; }

}  // namespace

// The values are positional, so a new one has to go in at its exact place; two swapped texts would
// still compile. The query turns a code into its row and takes the code as its one parameter.
ui::LookupField* appointmentDoctorField(QWidget* parent) {
    const ui::LookupSpec doctor{
        "TxtDrName", "cmdDoctor", "btnDoctor", "Gen_Doctor", "Doctorname", "Doctorcode", "frmdoctor",
        "Select the Consultant Doctor Name", "Click Here To Search Doctor Name", "Click Here To Add Doctor", 50,
        "SELECT Doctorcode, Doctorname FROM Gen_Doctor WHERE Doctorcode = ?", masters::oneColumnLookup, {},
    };
    return new ui::LookupField(doctor, parent);
}

// Creates the three fields as children of the form, which owns them; the returned struct just
// carries pointers. Rows 0 and 1 of the grid are used up to column 3, and frmGenerateApp puts its
// button in column 4 of row 1. The to argument holds until a doctor is picked.
DoctorRangeFields doctorRangeFields(QWidget& form, QGridLayout& grid, const QString& toLabel, const QDate& to) {
    DoctorRangeFields f{appointmentDoctorField(&form), new QDateEdit(QDate::currentDate(), &form),
                        new QDateEdit(to, &form)};
    f.from->setObjectName("dtpFrom");
    f.to->setObjectName("dtpTo");
    for (QDateEdit* picker : {f.from, f.to})
        picker->setDisplayFormat("dd/MM/yyy");
    f.from->setToolTip("Select the From Date");
    f.to->setToolTip("Select the To Date");
    grid.addWidget(new QLabel("Consultant Dr", &form), 0, 0);
    grid.addWidget(f.doctor, 0, 1, 1, 3);
    grid.addWidget(new QLabel("From", &form), 1, 0);
    grid.addWidget(f.from, 1, 1);
    grid.addWidget(new QLabel(toLabel, &form), 1, 2);
    grid.addWidget(f.to, 1, 3);
    // Captures f by value because the local struct is gone when the signal fires. A pick replaces
    // both dates, also ones the user had set: on the 10th, From becomes the 11th and To the 18th,
    // eight days with both ends included.
    QObject::connect(f.doctor, &ui::LookupField::picked, &form, [f] {
        f.from->setDate(QDate::currentDate().addDays(1));
        f.to->setDate(f.from->date().addDays(7));
    });
    return f;
}

frmGenerateApp::frmGenerateApp(QWidget* parent) : Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);  // F4 and Esc close at once

    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    const DoctorRangeFields range = doctorRangeFields(*this, *fields, "To :", QDate::currentDate());
    TxtDrName = range.doctor;
    dtpFrom = range.from;
    dtpTo = range.to;
    cmd = ui::commandButton(this, "cmd", "Generate Slot", "Click Here To Generate Slot");
    fields->addWidget(cmd, 1, 4);
    layout->addLayout(fields);

    sprDetails = new QTableWidget(0, 3, this);
    sprDetails->setObjectName("sprDetails");
    sprDetails->setHorizontalHeaderLabels({"B.Code", "Appointment Date", "Time  "});
    sprDetails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sprDetails->verticalHeader()->hide();
    layout->addWidget(sprDetails);
    PrgBar = new QProgressBar(this);
    PrgBar->setObjectName("PrgBar");
    PrgBar->hide();
    layout->addWidget(PrgBar);
    layout->addWidget(ui::keyStatusBar(this, {Qt::Key_F4, Qt::Key_F5}));

    connect(cmd, &QPushButton::clicked, this, &frmGenerateApp::cmd_Click);
    Form_Load();
}

bool frmGenerateApp::previewKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        cmd_Click();
        return true;
    }
    return Form::previewKey(event);
}

void frmGenerateApp::Form_Load() {
    runtime::Handle(FormName, "Form_Load", runtime::OnFailure::LogOnly,
                    [] { runtime::Record_Action(FormName, 1); });
}

void frmGenerateApp::cmdDoctor_Click() {
    runtime::Handle(FormName, "cmdDoctor_Click", runtime::OnFailure::LogOnly, [this] {
        if (TxtDrName->runSearch() == ui::LookupField::Outcome::Picked)
            TxtDrName->moveToNextField();
    });
}

// Only From is adjusted. On the 10th, a range from the 3rd to the 5th becomes 10th to 5th and goes
// to generateSlots in that order.
void frmGenerateApp::fndateset() {
    if (dtpFrom->date() < QDate::currentDate())
        dtpFrom->setDate(QDate::currentDate());
}

void frmGenerateApp::cmd_Click() {
    if (!runtime::Get_UserRights(FormName, 5)) {
        ui::Messages::show(runtime::AccessDenied, Caption, ui::Messages::Icon::Critical);
        return;
    }
    fndateset();
    if (TxtDrName->nameBox()->text().trimmed().isEmpty()) {
        ui::Messages::show("Select Doctor");
        TxtDrName->searchButton()->setFocus();
        return;
    }
    // Read after fndateset so that generating and listing work on the same adjusted range.
    const QDate from = dtpFrom->date(), to = dtpTo->date();
    runtime::Handle(FormName, "cmd_Click", runtime::OnFailure::Tell, [&] {
        GenerationResult r;
        // The lambda reports saved whatever the outcome, as a refused range is an answer and not
        // an error; a false return from runSave stops here, and the outcome is judged below.
        if (!masters::runSave(*this, FormName, "cmd_Click", [&] {
                r = generateSlots(database(), TxtDrName->code(), from, to);
                return masters::SaveResult::saved();
            }))
            return;
        // AlreadyGenerated and BadRange return without touching the grid or recording the action.
        // The other outcomes go on to the listing.
        switch (r.outcome) {
        case GenerationResult::AlreadyGenerated:
            ui::Messages::show("Appointment already generated between : " + r.firstExisting.toString("dd/MM/yyyy") +
                               " To : " + r.lastExisting.toString("dd/MM/yyyy") + " Please change the date");
            dtpFrom->setFocus();
            return;
        case GenerationResult::BadRange:
            ui::Messages::show("Please check the Date value ");
            return;
        case GenerationResult::NoSlotTime:
            ui::Messages::show(NoSlotTime, Caption, ui::Messages::Icon::Critical);
            break;
        case GenerationResult::NoVisitingRows:
        case GenerationResult::Generated:
            break;
        }
        fnLoadDetails(from, to);
        runtime::Record_Action(FormName, 5);
    });
}

// Returns true just when rows were listed; loaded starts false, so an empty result or an error
// inside the handler gives false. The empty test comes before the grid is cleared, so rows of an
// earlier run stay in that case.
bool frmGenerateApp::fnLoadDetails(const QDate& from, const QDate& to) {
    bool loaded = false;
    runtime::Handle(FormName, "fnLoadDetails", runtime::OnFailure::LogOnly, [&] {
        const std::vector<Slot> found = listSlots(database(), TxtDrName->code(), from, to, SlotKind::All);
        if (found.empty()) {
            ui::Messages::show(NoSlotTime, Caption, ui::Messages::Icon::Critical);
            return;
        }
        sprDetails->setRowCount(0);
        const int minutes = slotMinutes(found.front().slotTime);
        PrgBar->setMaximum(int(found.size()));
        PrgBar->setValue(0);
        PrgBar->show();
        sprDetails->setRowCount(int(found.size()));
        for (int row = 0; row < int(found.size()); ++row) {
            const Slot& s = found[row];
            sprDetails->setItem(row, 0, new QTableWidgetItem(QString::number(s.entryCode)));
            sprDetails->setItem(row, 1, new QTableWidgetItem(s.appDate.toString("dd/MM/yyyy")));
            sprDetails->setItem(row, 2, new QTableWidgetItem(slotEnd(s.appSlot, minutes)));
            PrgBar->setValue(row + 1);
        }
        PrgBar->setValue(0);
        PrgBar->hide();
        loaded = true;
        ui::Messages::show("Saved Successfully", Caption, ui::Messages::Icon::Information);
    });
    return loaded;
}

// The registry gets functions and not forms, so a form is built when its function is called, with
// the parent passed then.
void registerAppointmentForms() {
    ui::FormRegistry::add(frmGenerateApp::FormName, [](QWidget* parent) { return new frmGenerateApp(parent); });
    ui::FormRegistry::add(frmAppointment::FormName, [](QWidget* parent) { return new frmAppointment(parent); });
    registration::registerEnquiryForm();
}

}  // namespace tervian::op
