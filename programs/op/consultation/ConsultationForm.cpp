#include "programs/op/consultation/ConsultationForm.h"

#include "kit/forms/EntryGrid.h"
#include "platform/ui/Messages.h"
#include "programs/op/consultation/ConsultationParts.h"
#include "programs/op/consultation/frmOPDiagnosis.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QLineEdit>
#include <QPushButton>

namespace tervian::op {

using namespace tervian::clinical;
using namespace tervian::runtime;
using ui::Messages;

ConsultationForm::ConsultationForm(masters::DocumentConfig config, QWidget* parent)
    : DocumentForm(std::move(config), parent) {}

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

void ConsultationForm::buildDiagnosisGrid(QWidget* parent) {
    sprDetails = diagnosisGrid(parent);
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
    if (count >= 2 && count < DiagnosisGridRows)
        sprDetails->moveTo(count, column);
    else
        sprDetails->setFocus(Qt::OtherFocusReason);
}

bool ConsultationForm::fnValidation() {
    bool passed = false;
    log(QStringLiteral("fnValidation"), [&] {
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

bool ConsultationForm::confirmSave() {
    txtname->setText(txtname->text().trimmed());
    return true;
}

masters::SaveResult ConsultationForm::saveDocument() {
    ConsultationEntry entry = entryOnForm();
    const qint32 number = Save_NewConsultation(entry);
    txtEntryno->setText(QString::number(number));
    return SaveResult::saved(number);
}

masters::SaveResult ConsultationForm::updateDocument(qint32 number) {
    ConsultationEntry entry = entryOnForm();
    entry.entryNo = number;
    return SaveResult::savedIf(Update_Consultation(entry));
}

masters::SaveResult ConsultationForm::deleteDocument(qint32 number) {
    Delete_Consultation(number);
    return SaveResult::saved();
}

}  // namespace tervian::op
