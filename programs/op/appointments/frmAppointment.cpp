/*
 * Lists the generated slots of one doctor over a date range in a grid, and books, cancels or
 * announces them by SMS from what the grid holds. Leaving the To date or choosing an option fills
 * the grid through fnLoadDetails and refreshes the counts. Save then reads the ticks back: under
 * Free Slot the ticked rows are booked, under Booked Slot the unticked rows are cancelled. The
 * patient search, Save and SMS share the grid as their state and rely on fnLoadDetails having
 * filled each cell of a row. enterMovesOn_ decides whether Enter reaches the base form's key
 * handling.
 */
#include "programs/op/appointments/frmAppointment.h"

#include "platform/ui/Layout.h"
#include "kit/forms/LookupField.h"
#include "platform/ui/Messages.h"
#include "programs/op/appointments/frmGenerateApp.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/registration/PatientLookup.h"
#include "shared/masters/SaveResult.h"
#include "shared/printing/PatientCommunication.h"
#include "shared/printing/SmsSettings.h"

#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tervian::op {

const QString frmAppointment::FormName = QStringLiteral("frmAppointment");

namespace {

const QString Caption = QStringLiteral("Appointment");

db::Database& database() { return *runtime::loginContext().DbConn; }

// Items start out editable, so the flag is taken away unless the caller asks for it; in
// fnLoadDetails just Patient and Mobile keep it. The caller hands the item to the table with
// setItem, which then owns it.
QTableWidgetItem* cell(const QString& text, bool editable = false) {
    auto* item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QString codeList(const std::vector<qint32>& codes) {
    QStringList texts;
    for (qint32 c : codes)
        texts << QString::number(c);
    return texts.join(QStringLiteral(", "));
}

}  // namespace

frmAppointment::frmAppointment(QWidget* parent) : Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);  // F4 and Esc close at once

    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    const DoctorRangeFields range = doctorRangeFields(*this, *fields, "To ", QDate::currentDate().addDays(7));
    TxtDrName = range.doctor;
    dtpFrom = range.from;
    dtpTo = range.to;
    dtpTo->installEventFilter(this);
    layout->addLayout(fields);

    auto* frame = new QGroupBox(this);
    frame->setObjectName("Frame1");
    auto* options = new QHBoxLayout(frame);
    const auto option = [&](QRadioButton*& button, const char* name, const char* caption, const char* tip) {
        button = new QRadioButton(caption, frame);
        button->setObjectName(name);
        button->setToolTip(tip);
        options->addWidget(button);
    };
    option(optFree, "optFree", "Free Slot", "Click Here to View Free Slot");
    option(optBooked, "optBooked", "Booked Slot", "Click Here to View Booked Slot");
    option(optAll, "optAll", "All Slot", "Click Here to View Free and Booked Slot");
    optFree->setChecked(true);
    options->addWidget(new QLabel("No of Booked", frame));
    lblBooked = new QLabel("0", frame);
    lblBooked->setObjectName("lblBooked");
    options->addWidget(lblBooked);
    options->addWidget(new QLabel("No of Free", frame));
    lblFree = new QLabel("0", frame);
    lblFree->setObjectName("lblFree");
    options->addWidget(lblFree);
    layout->addWidget(frame);

    sprDetails = new QTableWidget(0, 8, this);
    sprDetails->setObjectName("sprDetails");
    sprDetails->setHorizontalHeaderLabels(
        {"B.Code", "Appointment Date", "From ", "To", "Book", "Patient name", "Mobile number", "Booking date"});
    sprDetails->verticalHeader()->hide();
    sprDetails->installEventFilter(this);
    layout->addWidget(sprDetails);

    cmdBooking = ui::commandButton(this, "cmdBooking", "&Save", "Click Here to Save/Update Information");
    cmdSendSMS = ui::commandButton(this, "cmdSendSMS", "S&MS", "Click here to Send SMS");
    layout->addWidget(ui::commandRow(this, "fraButton", {cmdBooking, cmdSendSMS}));
    layout->addWidget(ui::keyStatusBar(this, {Qt::Key_F4, Qt::Key_F10}));

    connect(cmdBooking, &QPushButton::clicked, this, &frmAppointment::cmdBooking_Click);
    connect(cmdSendSMS, &QPushButton::clicked, this, &frmAppointment::cmdSendSMS_Click);
    // clicked fires for the user's click and not for setChecked, and also when the option is
    // already checked, so a second click reloads the list. Save is disabled under All Slot, where
    // neither booking nor cancelling applies.
    connect(optFree, &QRadioButton::clicked, this, [this] { listAndCount(SlotKind::Free, true); });
    connect(optBooked, &QRadioButton::clicked, this, [this] { listAndCount(SlotKind::Booked, true); });
    connect(optAll, &QRadioButton::clicked, this, [this] { listAndCount(SlotKind::All, false); });
    connect(TxtDrName, &ui::LookupField::picked, this, [this] { enterMovesOn_ = true; });
    Form_Load();
}

void frmAppointment::Form_Load() {
    runtime::Handle(FormName, "Form_Load", runtime::OnFailure::LogOnly, [] { runtime::Record_Action(FormName, 1); });
}

// An open cell editor is a descendant of the table and holds the focus itself, so comparing with
// the table alone would miss Enter and F2 typed while a cell is edited.
bool frmAppointment::gridHasFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == sprDetails || sprDetails->isAncestorOf(focus));
}

// F10 is tested first, so the grid does not take it. Enter and F2 in the grid go to gridKey and
// are consumed. Enter elsewhere reaches the base form only while enterMovesOn_ is set; otherwise
// false is returned without asking the base.
bool frmAppointment::previewKey(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10) {
        cmdBooking_Click();  // also while Save is disabled
        return true;
    }
    if (gridHasFocus() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                           event->key() == Qt::Key_F2)) {
        gridKey(event->key());
        return true;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !enterMovesOn_)
        return false;
    return Form::previewKey(event);
}

// Walks the row with Enter: from Patient on row 2 it ticks Book and goes to Mobile, then Booking
// date, then Book of row 3, skipping the code, date and time columns. On the last row, Booking
// date is the end and the cell stays. F2 acts in the Patient column alone.
void frmAppointment::gridKey(int key) {
    runtime::Handle(FormName, "sprDetails_KeyDown", runtime::OnFailure::LogOnly, [&] {
        const int row = sprDetails->currentRow(), column = sprDetails->currentColumn();
        if (row < 0)
            return;
        if (key == Qt::Key_F2) {
            if (column == AppColumn::Patient)
                PatientSearch();
            return;
        }
        if (column == AppColumn::Patient)
            sprDetails->item(row, AppColumn::Book)->setCheckState(Qt::Checked);
        if (column == AppColumn::BookingDate) {
            if (row + 1 < sprDetails->rowCount())
                sprDetails->setCurrentCell(row + 1, AppColumn::Book);
        } else {
            sprDetails->setCurrentCell(row, column + 1);
        }
    });
}

// Watches focus changes and still passes each event on, so the widgets behave as usual. Focus
// entering the grid holds Enter back from the base form, and focus leaving it, even into a cell
// editor, lets it through again; previewKey catches the editor's Enter earlier through
// gridHasFocus.
bool frmAppointment::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dtpTo && event->type() == QEvent::FocusOut) {
        runtime::Handle(FormName, "dtpTo_LostFocus", runtime::OnFailure::LogOnly, [this] {
            fnLoadDetails(dtpFrom->date(), dtpTo->date(), SlotKind::Free);
            CountBookedDate();
        });
    } else if (watched == sprDetails && event->type() == QEvent::FocusIn) {
        enterMovesOn_ = false;
    } else if (watched == sprDetails && event->type() == QEvent::FocusOut) {
        enterMovesOn_ = true;
    }
    return Form::eventFilter(watched, event);
}

void frmAppointment::listAndCount(SlotKind kind, bool saveEnabled) {
    fnLoadDetails(dtpFrom->date(), dtpTo->date(), kind);
    CountBookedDate();
    cmdBooking->setEnabled(saveEnabled);
}

void frmAppointment::fnLoadDetails(const QDate& from, const QDate& to, SlotKind kind) {
    runtime::Handle(FormName, "fnLoadDetails", runtime::OnFailure::LogOnly, [&] {
        // Cleared before the query so that an empty result leaves no rows of the earlier range, on
        // which Save would otherwise still act.
        sprDetails->setRowCount(0);
        const std::vector<Slot> found = listSlots(database(), TxtDrName->code(), from, to, kind);
        if (found.empty()) {
            ui::Messages::show("Booked Slot Is Empty", Caption, ui::Messages::Icon::Information);
            return;
        }
        // One length serves the whole list, because the rows belong to one doctor and carry that
        // doctor's Slottime. "15 Mins" gives 15, so a slot from 10:00 ends at 10:15.
        const int minutes = slotMinutes(found.front().slotTime);
        sprDetails->setRowCount(int(found.size()));
        for (int row = 0; row < int(found.size()); ++row) {
            const Slot& s = found[row];
            sprDetails->setItem(row, AppColumn::Code, cell(QString::number(s.entryCode)));
            sprDetails->setItem(row, AppColumn::Date, cell(s.appDate.toString("dd/MM/yyyy")));
            sprDetails->setItem(row, AppColumn::From, cell(s.appSlot));
            sprDetails->setItem(row, AppColumn::To, cell(slotEnd(s.appSlot, minutes)));
            // The tick starts as the booked state. A free row therefore has to be ticked to be
            // booked, and a booked row unticked to be cancelled.
            QTableWidgetItem* book = cell(QString());
            book->setFlags(book->flags() | Qt::ItemIsUserCheckable);
            book->setCheckState(s.isBooked() ? Qt::Checked : Qt::Unchecked);
            sprDetails->setItem(row, AppColumn::Book, book);
            sprDetails->setItem(row, AppColumn::Patient, cell(s.patientName, true));
            sprDetails->setItem(row, AppColumn::Mobile, cell(s.mobileNo, true));
            sprDetails->setItem(row, AppColumn::BookingDate,
                                cell(s.isBooked() ? s.bookingDate.toString("dd/MM/yyyy") : QString()));
        }
        // Taking the focus runs eventFilter, which clears enterMovesOn_; Enter then walks the grid
        // from the Book cell of the first row.
        sprDetails->setFocus();
        sprDetails->setCurrentCell(0, AppColumn::Book);
    });
}

// Both labels go to 0 before the query, so a failed count does not leave the figures of another
// doctor or range on show.
void frmAppointment::CountBookedDate() {
    lblBooked->setText("0");
    lblFree->setText("0");
    runtime::Handle(FormName, "CountBookedDate", runtime::OnFailure::LogOnly, [this] {
        const SlotCounts counts = countSlots(database(), TxtDrName->code(), dtpFrom->date(), dtpTo->date());
        if (counts.booked != 0)
            lblBooked->setText(QString::number(counts.booked));
        if (counts.free != 0)
            lblFree->setText(QString::number(counts.free));
    });
}

// Fills the current row from a registered patient: name, mobile and tick are set in the grid
// alone, and nothing is booked until Save. The cursor then goes to Book in the next row, so
// several slots can be filled one after another.
void frmAppointment::PatientSearch() {
    runtime::Handle(FormName, "PatientSearch", runtime::OnFailure::LogOnly, [this] {
        const int row = sprDetails->currentRow();
        if (row < 0)
            return;
        // Every registered patient, once (a patient registered on many days is one row).
        registration::PatientLookup lookup;
        lookup.from = "Gen_Patient Pat";
        lookup.patient = "Pat";
        lookup.returnColumn = "Pat.Patientcode";
        lookup.condition = " AND EXISTS (SELECT 1 FROM Gtr_Registration Reg WHERE Reg.Patientcode = Pat.Patientcode)";
        const std::optional<QString> code = registration::pickPatient(lookup, QString());
        if (!code || code->trimmed().isEmpty())
            return;
        const QString picked = *code;
        // The joins give one line per registration of the patient; reading the first is enough, as
        // name and mobile come from Gen_Patient and are the same in each. A patient none of whose
        // registrations matches a doctor and a department gives no line and ends in the message
        // below. A code that is not a number is looked up as 0.
        QSqlQuery q = database().read(
            "SELECT Pat.Patientcode, Pat.Patientname, Pat.Mobileno, Pat.Age, Pat.Gender, Reg.Doctorcode, "
            "Dr.Doctorname, Reg.DrDeptcode, Dept.DrDeptname FROM Gen_Patient Pat INNER JOIN Gtr_Registration Reg ON "
            "Reg.Patientcode = Pat.Patientcode INNER JOIN Gen_Doctor Dr ON Dr.Doctorcode = Reg.Doctorcode INNER JOIN "
            "Gen_DrDept Dept ON Dept.DrDeptcode = Reg.DrDeptcode WHERE Pat.Patientcode = ?",
            {picked.toInt()});
        if (!q.next()) {
            ui::Messages::show("Invalid code", runtime::loginContext().MsgTitle, ui::Messages::Icon::Information);
            return;
        }
        sprDetails->item(row, AppColumn::Patient)->setText(q.value(1).toString());
        sprDetails->item(row, AppColumn::Mobile)->setText(q.value(2).toString());
        sprDetails->item(row, AppColumn::Book)->setCheckState(Qt::Checked);
        if (row + 1 < sprDetails->rowCount())
            sprDetails->setCurrentCell(row + 1, AppColumn::Book);
        enterMovesOn_ = true;
    });
}

// Doctor, rows and rights are checked before anything is asked or written. With All Slot checked,
// which F10 can still reach, neither branch runs and just the action is recorded.
void frmAppointment::cmdBooking_Click() {
    if (TxtDrName->nameBox()->text().trimmed().isEmpty()) {
        ui::Messages::show("Doctor Is Empty", Caption, ui::Messages::Icon::Critical);
        TxtDrName->nameBox()->setFocus();
        return;
    }
    if (sprDetails->rowCount() == 0) {
        ui::Messages::show("Appointment Details Is Empty", Caption, ui::Messages::Icon::Critical);
        optFree->setFocus();
        return;
    }
    if (!runtime::Get_UserRights(FormName, 2)) {
        ui::Messages::show(runtime::AccessDenied, Caption, ui::Messages::Icon::Critical);
        return;
    }
    runtime::Handle(FormName, "cmdBooking_Click", runtime::OnFailure::Tell, [this] {
        const auto ticked = [this](int row) { return sprDetails->item(row, AppColumn::Book)->checkState() == Qt::Checked; };
        const auto code = [this](int row) { return sprDetails->item(row, AppColumn::Code)->text().toInt(); };
        if (optFree->isChecked()) {
            if (ui::Messages::show("All selected slots will be booked", {}, ui::Messages::Icon::None,
                                   ui::Messages::Buttons::YesNo) == ui::Messages::Answer::Yes) {
                std::vector<Booking> bookings;
                for (int row = 0; row < sprDetails->rowCount(); ++row)
                    if (ticked(row))
                        bookings.push_back({code(row), sprDetails->item(row, AppColumn::Patient)->text(),
                                            sprDetails->item(row, AppColumn::Mobile)->text()});
                // Declared outside the lambda so the result is still there for the message once
                // runSave returns. A false return ends the handler, with no success message and no
                // action recorded.
                ChangeResult r;
                if (!masters::runSave(*this, FormName, "cmdBooking_Click", [&] {
                        r = bookSlots(database(), bookings, QDate::currentDate());
                        return masters::SaveResult::saved();
                    }))
                    return;
                // A slot taken in the meantime is no failure: of three ticked with one lost, the
                // message reports 2 booked and names the third's B.Code.
                QString text = QStringLiteral("Saved Successfully\nSlots booked: %1").arg(r.changed);
                if (!r.notChanged.empty())
                    text += QStringLiteral("\nAlready booked at another counter, left as they are: B.Code ") +
                            codeList(r.notChanged);
                ui::Messages::show(text, Caption, ui::Messages::Icon::Information);
                const runtime::LoginContext& ctx = runtime::loginContext();
                // Mode 1 sends at once and mode 2 asks first; with another value nothing is sent
                // from here and the SMS button remains.
                if (ctx.SMSRequired) {
                    if (ctx.SMSMode == 1)
                        cmdSendSMS_Click();
                    else if (ctx.SMSMode == 2 &&
                             ui::Messages::show(" Do You Want to Send SMS", {}, ui::Messages::Icon::Question,
                                                ui::Messages::Buttons::YesNo) == ui::Messages::Answer::Yes)
                        cmdSendSMS_Click();
                }
            }
        } else if (optBooked->isChecked()) {
            if (ui::Messages::show("Do you want to cancel the Booked slot", {}, ui::Messages::Icon::None,
                                   ui::Messages::Buttons::YesNo) == ui::Messages::Answer::Yes) {
                // The ticks are read the opposite way here: rows were listed ticked, so of
                // bookings 12, 13 and 14 with 13 unticked, cleared holds 13 alone.
                std::vector<qint32> cleared;
                for (int row = 0; row < sprDetails->rowCount(); ++row)
                    if (!ticked(row))
                        cleared.push_back(code(row));
                ChangeResult r;
                if (!masters::runSave(*this, FormName, "cmdBooking_Click", [&] {
                        r = cancelSlots(database(), cleared);
                        return masters::SaveResult::saved();
                    }))
                    return;
                QString text = QStringLiteral("Cancel Successfully\nBookings cancelled: %1").arg(r.changed);
                if (!r.notChanged.empty())
                    text += QStringLiteral("\nNot booked any more, left as they are: B.Code ") + codeList(r.notChanged);
                ui::Messages::show(text, Caption, ui::Messages::Icon::Information);
            }
        }
        runtime::Record_Action(FormName, 2);
    });
}

// Runs from the button and from a finished booking, so it tests the SMS setting and the right
// itself instead of leaving that to the caller.
void frmAppointment::cmdSendSMS_Click() {
    const runtime::LoginContext& ctx = runtime::loginContext();
    if (!ctx.SMSRequired)
        return;
    if (!runtime::Get_UserRights(FormName, 9)) {
        ui::Messages::show(runtime::AccessDenied, Caption, ui::Messages::Icon::Critical);
        return;
    }
    runtime::Handle(FormName, "cmdSendSMS_Click", runtime::OnFailure::Tell, [this] {
        printing::SmsSending sending;
        const QString doctor = TxtDrName->nameBox()->text().trimmed();
        // The jobs are gathered as plain texts first, because widgets may be read on the
        // interface's thread alone and the sending runs off it.
        QVector<printing::SmsJob> jobs;
        for (int row = 0; row < sprDetails->rowCount(); ++row) {
            const QString mobile = sprDetails->item(row, AppColumn::Mobile)->text();
            if (mobile.trimmed().isEmpty() || sprDetails->item(row, AppColumn::Book)->checkState() != Qt::Checked)
                continue;
            QString text = printing::Restore_SMSAndEmailText(4, 1);
            if (!text.trimmed().isEmpty())
                text = printing::replacePlaceholders(text, {{"AppDate", sprDetails->item(row, AppColumn::Date)->text()},
                                                            {"AppSlot", sprDetails->item(row, AppColumn::From)->text()},
                                                            {"Doctor Name", doctor}});
            jobs.append({mobile, text});
        }
        // Off the interface's thread, with the progress window and its Cancel.
        sending.sendList(*this, jobs);
        ui::Messages::show(sending.summary("Message send sucessfully"), Caption, ui::Messages::Icon::Information);
    });
}

}  // namespace tervian::op
