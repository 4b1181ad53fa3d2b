/*
 * Carries a consultation window from the choice of a patient to the stored entry. A code, searched
 * or typed, goes through the window's own readVisit to showVisit, which fills the boxes and holds
 * the patient and doctor codes. Saving takes the entry from the window's entryOnForm and hands it
 * to the record functions, after fnValidation has looked at the name and the picked diagnoses. The
 * boxes and the grid are null until buildPatientBoxes and buildDiagnosisGrid have run, so a window
 * calls both before anything else here.
 */
#include "programs/op/consultation/ConsultationForm.h"

#include "kit/forms/ColumnLimit.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Layout.h"
#include "programs/op/TodaysVisit.h"
#include "programs/op/consultation/ConsultationParts.h"
#include "programs/op/consultation/frmOPDiagnosis.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace tervian::op {

using namespace tervian::clinical;
using namespace tervian::runtime;
using ui::Messages;

ConsultationForm::ConsultationForm(masters::DocumentConfig config, QWidget* parent)
    : DocumentForm(std::move(config), parent) {}

// Runs the work under the window's name with failures set to be logged only. The callers in this
// source ignore the returned flag, so a method that needs an outcome sets a captured variable, as
// fnValidation does.
bool ConsultationForm::log(const QString& procedure, const std::function<void()>& work) {
    return Handle(config().windowName, procedure, OnFailure::LogOnly, work);
}

void ConsultationForm::firstShown() {
    log(QStringLiteral("Form_Load"), [&] {
        txtEntrydate->setText(QDateTime::currentDateTime().toString(ConsultationDateFormat));
        showNextNumber();
        Record_Action(config().windowName, RightAccess, QString());
    });
}

// The patient.

void ConsultationForm::buildPatientBoxes(QWidget* frame, int codeLength, const PatientBoxTips& tips) {
    txtcode = consultationBox(frame, "txtcode", "Enter Patient Code", codeLength, false);
    ui::markNotStored({txtcode});  // the patient's code finds the patient
    cmdPatientcode = ui::commandButton(frame, QStringLiteral("cmdPatientcode"), QStringLiteral("..."),
                                       QStringLiteral("Click Here To Search the Patient Code and Name"));
    txtname = consultationBox(frame, "txtname", "Enter Patient Name");
    txtAge = consultationBox(frame, "txtAge", tips.age);
    txtSex = consultationBox(frame, "txtSex", tips.sex);
    txtDoctor = consultationBox(frame, "txtDoctor", tips.doctor);
    txtEntryno = consultationBox(frame, "txtEntryno", tips.entryNo);
    txtEntrydate = consultationBox(frame, "txtEntrydate", tips.entryDate);
    connect(cmdPatientcode, &QPushButton::clicked, this, &ConsultationForm::cmdPatientcode_Click);
    // Lets eventFilter see the focus leave the code box, which is what reads a typed code without
    // Enter.
    txtcode->installEventFilter(this);
}

void ConsultationForm::clearPatientBoxes() {
    for (QLineEdit* field : {txtcode, txtname, txtAge, txtSex, txtDoctor, txtEntryno})
        field->clear();
    txtEntrydate->setText(QDateTime::currentDateTime().toString(ConsultationDateFormat));
    sprDetails->resetRows(DiagnosisGridRows);
    // The held doctor goes with its name, so a new patient is never saved with the last
    // one's doctor.
    doctorCode_ = 0;
    // With 0 held, txtcode_Validate reads the next code again even when it is the same patient's.
    patientCode_ = 0;
}

// Both the typed and the picked path end here. The codes are held before visitShown runs, so the
// window's part can already rely on them.
void ConsultationForm::showVisit(const TodaysVisit& visit, bool picked) {
    txtcode->setText(QString::number(visit.patientCode));
    txtname->setText(visit.patientName);
    txtAge->setText(visit.age);
    txtSex->setText(visit.gender);
    doctorCode_ = visit.doctorCode;
    txtDoctor->setText(visit.doctorName);
    patientCode_ = visit.patientCode;
    visitShown(visit, picked);
}

// Fills the boxes from the stored entry and not from a visit of the day, so visitShown is not
// called and the number and date come from the entry too.
void ConsultationForm::showEntryPatient(const ConsultationEntry& entry) {
    txtcode->setText(QString::number(entry.patientCode));
    txtname->setText(entry.patientName);
    txtAge->setText(entry.age);
    txtSex->setText(entry.gender);
    txtDoctor->setText(entry.doctorName);
    doctorCode_ = entry.doctorCode;
    patientCode_ = entry.patientCode;
    txtEntryno->setText(QString::number(entry.entryNo));
    txtEntrydate->setText(entry.entryDate.toString(ConsultationDateFormat));
}

void ConsultationForm::txtcode_Validate() {
    log(QStringLiteral("txtCode_Validate"), [&] {
        const QString code = txtcode->text().trimmed();
        // A shown entry keeps its patient.
        if (code.isEmpty() || !adding())
            return;
        // Leaving the box with the shown patient's code must not empty the window. The test above
        // 0 matters because unreadable text converts to 0: with no patient held, 0 would otherwise
        // match 0 and pass unread.
        if (code.toInt() == patientCode_ && patientCode_ > 0)
            return;
        // Emptied before the read, so a code without a visit does not leave the previous patient's
        // data beside it. The typed code is put back below for correction.
        clearForPatient();
        if (const std::optional<TodaysVisit> visit = readVisit(code.toInt(), true)) {
            showVisit(*visit, false);
            return;
        }
        txtcode->setText(code);
        Messages::show(noVisitMessage(code.toInt()), loginContext().MsgTitle, Messages::Icon::Information);
        txtcode->setFocus(Qt::OtherFocusReason);
    });
}

void ConsultationForm::cmdPatientcode_Click() {
    log(QStringLiteral("cmdPatientcode_Click"), [&] {
        if (!adding())
            return;  // a shown entry keeps its patient
        const qint32 picked = pickTodaysVisit();
        // 0 means the search was closed without a pick; the window stays as it was.
        if (picked == 0)
            return;
        // Read afresh, since the visit can disappear between the listing and the pick. This path
        // does not call clearForPatient; visitShown is told picked = true instead.
        const std::optional<TodaysVisit> visit = readVisit(picked, false);
        if (!visit) {
            Messages::show(QStringLiteral("Invalid code"), loginContext().MsgTitle, Messages::Icon::Information);
            return;
        }
        showVisit(*visit, true);
    });
}

// Keys and focus: F2, and Enter without a code, run the pick; Enter with a code reads it;
// only digits are typed in the code box. A typed apostrophe goes in as a backquote.
bool ConsultationForm::previewKey(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    const int key = event->key();
    // The keypad flag is masked out so that Enter on the number pad works like the main one.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && focus == txtcode) {
        QWidget* after = fieldAfterPatient();
        if (key == Qt::Key_F2) {
            cmdPatientcode_Click();
            return true;
        }
        // An empty box, 0 and text that does not fit a number all convert to 0 and open the
        // search, while 0012 converts to 12 and is read.
        if (isEnterKey(key) && txtcode->text().trimmed().toInt() <= 0) {
            cmdPatientcode_Click();
            if (after)
                after->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (isEnterKey(key)) {
            txtcode_Validate();
            // The name tells whether a patient is shown. Moving the focus fires txtcode_Validate
            // once more through eventFilter, which returns at once because the code is now the
            // held one.
            if (after && !txtname->text().isEmpty())
                after->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Swallows printable characters other than digits. Backspace and the arrow keys pass, as
        // their text is empty or not printable.
        if (!event->text().isEmpty() && event->text().at(0).isPrint() && !event->text().at(0).isDigit())
            return true;
    }
    if (typeBackquote(*event, focus))
        return true;
    return DocumentForm::previewKey(event);
}

bool ConsultationForm::eventFilter(QObject* watched, QEvent* event) {
    // Leaving the code box for another field of the window reads the code typed.
    if (watched == txtcode && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A popup menu or another window taking the focus, such as a message box, does not count
        // as leaving the box; otherwise the read would start while the user is still at it.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            txtcode_Validate();
    }
    return DocumentForm::eventFilter(watched, event);
}

// The diagnoses.

void ConsultationForm::buildDiagnosisGrid(QWidget* parent) {
    sprDetails = diagnosisGrid(parent);
    // The code and name columns get the same handlers, so a diagnosis can be picked from either.
    for (int column : {DiagColumn::ICD, DiagColumn::Name}) {
        sprDetails->setLookup(column, [this](int row) {
            log(QStringLiteral("SprDetails_KeyDown"), [&] { pickDiagnosisInto(*sprDetails, row); });
        });
        sprDetails->setMaster(column, [this](int) {
            log(QStringLiteral("SprDetails_KeyDown"), [&] { showMasterForm(QStringLiteral("frmDiagnosis"), this); });
        });
    }
    connect(sprDetails, &ui::EntryGrid::left, this, [this] {
        if (btnSave)
            btnSave->setFocus(Qt::TabFocusReason);
    });
}

void ConsultationForm::showNextNumber() { txtEntryno->setText(QString::number(nextConsultationNo())); }

void ConsultationForm::showLoadedLines(const std::vector<ConsultationLine>& lines, int column) {
    showDiagnosisLines(*sprDetails, lines);
    const int count = int(lines.size());
    // Rows count from 0, so three lines fill rows 0 to 2 and the cursor goes to row 3. A full grid
    // has no such row.
    if (count >= 2 && count < DiagnosisGridRows)
        sprDetails->moveTo(count, column);
    else
        sprDetails->setFocus(Qt::OtherFocusReason);
}

bool ConsultationForm::fnValidation() {
    // Starts as refused, so a failure inside the checks, which is only logged, also blocks the
    // save.
    bool passed = false;
    log(QStringLiteral("fnValidation"), [&] {
        // The name is tested, not the code: a code can be typed without a visit being found, but
        // the locked name is filled from a visit or an entry.
        if (txtname->text().trimmed().isEmpty()) {
            Messages::show(QStringLiteral("Patient should not be blank"), loginContext().MsgTitle,
                           Messages::Icon::Information);
            txtcode->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Only picked diagnoses become lines: a grid without one would store an entry
        // without a line.
        if (diagnosisLines(*sprDetails).empty()) {
            Messages::show(QStringLiteral("Select Atleast One Diagnosis"), config().caption, Messages::Icon::Critical);
            sprDetails->setFocus(Qt::OtherFocusReason);
            return;
        }
        passed = true;
    });
    return passed;
}

// Asks nothing and never holds the save back.
bool ConsultationForm::confirmSave() {
    txtname->setText(txtname->text().trimmed());
    return true;
}

masters::SaveResult ConsultationForm::saveDocument() {
    ConsultationEntry entry = entryOnForm();
    const qint32 number = Save_NewConsultation(entry);
    // The stored number can differ from the preview: if 5 was shown and another desk took it, the
    // box changes to the number really given.
    txtEntryno->setText(QString::number(number));
    return SaveResult::saved(number);
}

masters::SaveResult ConsultationForm::updateDocument(qint32 number) {
    ConsultationEntry entry = entryOnForm();
    // The number passed in decides which entry is updated, whatever entryOnForm put there.
    entry.entryNo = number;
    // A false result from the update is passed on as not saved.
    return SaveResult::savedIf(Update_Consultation(entry));
}

// Success is reported unless Delete_Consultation throws, as no result of it is looked at.
masters::SaveResult ConsultationForm::deleteDocument(qint32 number) {
    Delete_Consultation(number);
    return SaveResult::saved();
}

}  // namespace tervian::op
