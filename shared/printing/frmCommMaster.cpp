#include "shared/printing/frmCommMaster.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/printing/CommunicationRecords.h"
#include "shared/printing/PatientCommunication.h"
#include "shared/masters/SaveResult.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervian::printing {

using runtime::Handle;
using runtime::OnFailure;
using ui::Messages;

namespace {

const QString FormName = QStringLiteral("frmCommMaster");
const QString Caption = QStringLiteral("COM TEXT MASTER");

QComboBox* dropDown(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(false);
    return combo;
}

}  // namespace

frmCommMaster::frmCommMaster(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);
    QFont formFont(QStringLiteral("Verdana"));
    formFont.setPointSizeF(9.75);
    setFont(formFont);

    auto* fields = new QFrame(this);
    ui::FieldRows rows(*fields, 1);
    cmbMessageFor = dropDown(fields, "cmbMessageFor");
    for (const MessagePurpose& purpose : messagePurposes())
        cmbMessageFor->addItem(purpose.entry, purpose.comCode);
    rows.add(QStringLiteral("Message For"), cmbMessageFor);
    cmbMessageType = dropDown(fields, "cmbMessageType");
    cmbMessageType->addItem(QStringLiteral("SMS"), 1);
    cmbMessageType->addItem(QStringLiteral("EMAIL"), 2);
    rows.add(QStringLiteral("Message Type"), cmbMessageType);
    cmbFieldDetails = dropDown(fields, "cmbFieldDetails");
    rows.add(QStringLiteral("Detail Fields"), cmbFieldDetails);
    txtMessageText = new QPlainTextEdit(fields);
    txtMessageText->setObjectName(QStringLiteral("txtMessageText"));
    txtMessageText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMessageText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMessageText->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtMessageText->setTabChangesFocus(true);
    QFont courier(QStringLiteral("Courier New"));
    courier.setPointSizeF(9.75);
    txtMessageText->setFont(courier);
    rows.add(QStringLiteral("Message Text"), txtMessageText);

    auto* cmdUpdate = ui::commandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("Update"));
    auto* btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                      QStringLiteral("Click Here To Close The Window"));
    for (QPushButton* button : {cmdUpdate, btnExit}) {
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
    }
    ui::limitToColumn(*txtMessageText, QStringLiteral("COMMASTER"), QStringLiteral("ComText"));
    connect(cmdUpdate, &QPushButton::clicked, this, &frmCommMaster::cmdUpdate_Click);
    connect(btnExit, &QPushButton::clicked, this, &frmCommMaster::btnExit_Click);
    connect(cmbMessageFor, &QComboBox::activated, this, &frmCommMaster::cmbMessageFor_Click);
    connect(cmbMessageType, &QComboBox::activated, this, &frmCommMaster::cmbMessageType_Click);
    connect(cmbFieldDetails, &QComboBox::activated, this, &frmCommMaster::cmbFieldDetails_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields, 1);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {cmdUpdate, btnExit}));
    resize(ui::twipsSize(9000, 6500, this));

    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] {
        loading_ = true;
        cmbMessageFor->setCurrentIndex(0);
        cmbMessageType->setCurrentIndex(0);
        loading_ = false;
        Show_MessageText();
        Fill_FieldDetails();
    });
}

bool frmCommMaster::previewKey(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_F4) {
            closeWithoutAsking();
            return true;
        }
        if (event->key() == Qt::Key_Escape) {
            Handle(FormName, QStringLiteral("Form_KeyDown"), OnFailure::LogOnly,
                   [this] { runtime::Terminate(true, *this); });
            return true;
        }
    }
    return ui::Form::previewKey(event);
}

void frmCommMaster::Show_MessageText() {
    Handle(FormName, QStringLiteral("Show_MessageText"), OnFailure::LogOnly, [this] {
        txtMessageText->setPlainText(messageText(qint16(cmbMessageFor->currentData().toInt()),
                                                 qint16(cmbMessageType->currentData().toInt())));
    });
}

void frmCommMaster::Fill_FieldDetails() {
    Handle(FormName, QStringLiteral("Fill_FieldDetails"), OnFailure::LogOnly, [this] {
        filling_ = true;
        cmbFieldDetails->clear();
        const int purpose = cmbMessageFor->currentIndex();
        if (purpose >= 0)
            cmbFieldDetails->addItems(messagePurposes().at(purpose).captions);
        if (cmbFieldDetails->count() > 0)
            cmbFieldDetails->setCurrentIndex(0);
        filling_ = false;
    });
}

void frmCommMaster::cmbMessageFor_Click() {
    if (loading_)
        return;
    Show_MessageText();
    Fill_FieldDetails();
}

void frmCommMaster::cmbMessageType_Click() {
    if (!loading_)
        Show_MessageText();
}

void frmCommMaster::cmbFieldDetails_Click() {
    if (filling_ || cmbFieldDetails->count() == 0)
        return;
    Handle(FormName, QStringLiteral("cmbFieldDetails_Click"), OnFailure::LogOnly, [this] {
        // Replaces the selection, or goes in at the caret; not a step of the undo history.
        const bool undo = txtMessageText->isUndoRedoEnabled();
        txtMessageText->setUndoRedoEnabled(false);
        txtMessageText->textCursor().insertText(QLatin1Char('<') + cmbFieldDetails->currentText() + QLatin1Char('>'));
        txtMessageText->setUndoRedoEnabled(undo);
    });
}

bool frmCommMaster::Data_Check(const QString& text) { return placeholdersClosed(text); }

void frmCommMaster::cmdUpdate_Click() {
    const qint16 comCode = qint16(cmbMessageFor->currentData().toInt());
    const qint16 comType = qint16(cmbMessageType->currentData().toInt());
    const QString text = txtMessageText->toPlainText();
    const auto saved = masters::runSave(*this, FormName, QStringLiteral("cmdUpdate_Click"), [&] {
        const db::SaveOutcome outcome = saveMessageText(comCode, comType, text);
        const auto icon = outcome.text() == NoMessageToUpdate ? Messages::Icon::Critical : Messages::Icon::Information;
        return masters::SaveResult::from(outcome, *this, {.refusal = {{}, masters::Notice::Title::Caption, icon}});
    });
    if (saved && saved->isSaved())
        Messages::show(QStringLiteral("Updated Successfully"), Caption, Messages::Icon::Information);
}

void frmCommMaster::btnExit_Click() { closeWithoutAsking(); }

}  // namespace tervian::printing
