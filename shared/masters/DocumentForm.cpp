/*
 * Drives one document through entry, save, print and delete, with the differences between
 * documents coming from the config and the virtual hooks. The mode and the document number are the
 * shared state: showDocument sets them for a stored document, btnNew_Click resets them, and the
 * save, delete and print paths read them. Save and delete both end in btnNew_Click once they
 * succeed, so whatever needs the number has to run before it. Button slots other than Close run
 * their work through a guard that takes the slot's name as its label.
 */
#include "shared/masters/DocumentForm.h"

#include "kit/forms/ColumnLimit.h"

#include "platform/db/DbError.h"
#include "platform/ui/KeyScheme.h"
#include "platform/ui/Layout.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/masters/MasterForm.h"

#include <QFrame>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>

namespace tervian::masters {

using namespace tervian::runtime;
using ui::Messages;

// The parameter is moved into config_, so the body reads config_ and not the emptied config.
DocumentForm::DocumentForm(DocumentConfig config, QWidget* parent) : ui::Form(parent), config_(std::move(config)) {
    setObjectName(config_.windowName);
    setWindowTitle(config_.caption);
}

bool DocumentForm::handle(const QString& label, const std::function<void()>& work) {
    // What the user must know of: a save, a delete, and a Preview or Print that failed
    // (told besides logged, whatever the document).
    static const QStringList telling{QStringLiteral("btnSave_Click"), QStringLiteral("btnDelete_Click"),
                                     QStringLiteral("btnPreview_Click"), QStringLiteral("btnPrint_Click")};
    // The label picks the failure policy, so it must match the list letter for letter; a label
    // outside it, such as btnNew_Click, has its failure logged without a message.
    const bool tell = telling.contains(label);
    return Handle(config_.windowName, label, tell ? OnFailure::Tell : OnFailure::LogOnly, work);
}

QFrame* DocumentForm::buildCommandRow(bool withSearch) {
    btnNew = ui::commandButton(this, QStringLiteral("btnNew"), QStringLiteral("&New"), QStringLiteral("Click here To New"));
    btnSave = ui::commandButton(this, QStringLiteral("btnSave"), QStringLiteral("&Save"),
                                QStringLiteral("Click Here to Save/Update Information"));
    btnDelete = ui::commandButton(this, QStringLiteral("btnDelete"), QStringLiteral("&Delete"));
    // Without Search the pointer stays null, and buildStatusBar reads that to decide whether F7 is
    // named. Its click is not connected here, so a form that asks for the button has to connect
    // it.
    if (withSearch)
        btnSearch = ui::commandButton(this, QStringLiteral("btnSearch"), QStringLiteral("Sea&rch"));
    btnPreview = ui::commandButton(this, QStringLiteral("btnPreview"), QStringLiteral("Pre&view"),
                                   QStringLiteral("Click Here To Preview"));
    btnPrint = ui::commandButton(this, QStringLiteral("btnPrint"), QStringLiteral("&Print"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));
    QFrame* row = withSearch ? ui::commandRow(this, QStringLiteral("fraButton"),
                                              {btnNew, btnDelete, btnSave, btnSearch, btnPreview, btnPrint, btnExit})
                             : ui::commandRow(this, QStringLiteral("fraButton"),
                                              {btnNew, btnDelete, btnSave, btnPreview, btnPrint, btnExit});
    connect(btnNew, &QPushButton::clicked, this, &DocumentForm::btnNew_Click);
    connect(btnSave, &QPushButton::clicked, this, &DocumentForm::btnSave_Click);
    connect(btnDelete, &QPushButton::clicked, this, &DocumentForm::btnDelete_Click);
    connect(btnPreview, &QPushButton::clicked, this, &DocumentForm::btnPreview_Click);
    connect(btnPrint, &QPushButton::clicked, this, &DocumentForm::btnPrint_Click);
    connect(btnExit, &QPushButton::clicked, this, &DocumentForm::btnExit_Click);
    // The form starts in mode Add with nothing stored to delete or print; showDocument enables
    // these three and btnNew_Click disables them again.
    for (QPushButton* shown : {btnDelete, btnPreview, btnPrint})
        shown->setEnabled(false);
    return row;
}

QStatusBar* DocumentForm::buildStatusBar() {
    // Depends on btnSearch, so the command row has to be built first; otherwise F7 is left out
    // even for a form with Search.
    StatusBar1 = btnSearch ? ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F7, Qt::Key_F10, Qt::Key_F11,
                                                     Qt::Key_F12})
                           : ui::keyStatusBar(this, {Qt::Key_F3, Qt::Key_F4, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12});
    return StatusBar1;
}

bool DocumentForm::askRight(int right) {
    if (Get_UserRights(config_.windowName, right))
        return true;
    Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
    return false;
}

// Sets the state and the buttons but fills no field; the derived form puts the document's values
// in its boxes itself. The null checks let it run on a form that built no command row.
void DocumentForm::showDocument(qint32 number) {
    mode_ = DocumentMode::Change;
    documentNo_ = number;
    if (btnSave)
        btnSave->setText(QStringLiteral("&Update"));
    for (QPushButton* shown : {btnDelete, btnPreview, btnPrint})
        if (shown)
            shown->setEnabled(true);
}

void DocumentForm::showEvent(QShowEvent* event) {
    ui::Form::showEvent(event);
    if (!shown_) {
        // Set before firstShown runs, so a further show event raised from inside that hook, or a
        // later hide and show, does not load the form a second time.
        shown_ = true;
        // The boxes named after the columns of the document's table take no more than
        // those columns hold.
        ui::limitToColumnsByName(*this, config_.documentTable);
        firstShown();
    }
}

void DocumentForm::btnNew_Click() {
    handle(QStringLiteral("btnNew_Click"), [this] {
        // Mode and number are reset before clearDocument, so code run while the fields are emptied
        // already sees adding() true and documentNo() 0.
        mode_ = DocumentMode::Add;
        documentNo_ = 0;
        if (btnSave)
            btnSave->setText(QStringLiteral("&Save"));
        for (QPushButton* shown : {btnDelete, btnPreview, btnPrint})
            if (shown)
                shown->setEnabled(false);
        clearDocument();
    });
}

void DocumentForm::btnSave_Click() {
    const QString procedure = QStringLiteral("btnSave_Click");
    bool adding = false;
    // The one save path: the fields checked first, then the document's own checks, the
    // right and the questions; a refusal (answered or thrown from the records, which rolls
    // the whole document back) is told at its field and the entry stays for another try.
    const std::optional<SaveResult> result = runStoppableSave(
        *this, config_.windowName, procedure,
        [&]() -> std::optional<SaveResult> {
            if (!fnValidation() || !saveChecks())
                return std::nullopt;
            // Taken once and kept for the steps after the save, so the messages, the print
            // question and the recorded right all go by the same answer.
            adding = this->adding();
            // The right is asked after the checks, so a user without it still hears about faulty
            // fields first. With newAfterRefusedSave on, the refusal also empties the entry.
            if (!askRight(adding ? RightSave : RightUpdate)) {
                if (config_.newAfterRefusedSave)
                    btnNew_Click();
                return std::nullopt;
            }
            if (!adding && !config_.msgUpdateQuestion.isEmpty()
                && Messages::show(config_.msgUpdateQuestion, loginContext().MsgTitle, Messages::Icon::Question,
                                  Messages::Buttons::YesNo)
                       != Messages::Answer::Yes)
                return std::nullopt;
            // Last stop before the records are written: every question has been answered by now,
            // so no dialog is open while the transaction runs.
            if (!confirmSave())
                return std::nullopt;
            return adding ? saveDocument() : updateDocument(documentNo_);
        },
        {.notFound = {config_.msgNotFound}});
    // An empty result means a check, right or question stopped the save; in both cases the mode,
    // number and fields are left as they are.
    if (!result || !result->isSaved())
        return;
    // The document is already stored here, so this part runs under its own guard: a failure in a
    // message or in printing does not undo the save.
    handle(procedure, [&] {
        // A new document takes the number its save returned, an update keeps the one shown. If 0
        // was shown and the save answers 57, documentNo_ becomes 57 before the print question, so
        // textPrint names 57.
        const qint32 saved = adding ? result->number() : documentNo_;
        documentNo_ = saved;
        if (result->notice())
            notify(*result->notice());
        else if (const QString& text = adding ? config_.msgSaved : config_.msgUpdated; !text.isEmpty())
            Messages::show(text, loginContext().MsgTitle, Messages::Icon::Information);
        afterSave(adding);
        // The question needs three things: a new document or printQuestionAfterUpdate, a print
        // code other than 0, and a question text. If one is lacking, afterPrintQuestion is not
        // called either.
        const bool asksToPrint = adding || config_.printQuestionAfterUpdate;
        if (asksToPrint && config_.printCode != 0 && !config_.msgPrintQuestion.isEmpty()) {
            const bool print = Messages::show(config_.msgPrintQuestion, windowTitle(), Messages::Icon::Question,
                                              Messages::Buttons::YesNo)
                               == Messages::Answer::Yes;
            if (print)
                btnPrint_Click();
            afterPrintQuestion(print);
        }
        // Recorded after printing and before btnNew_Click, which sets documentNo_ back to 0.
        Record_Action(config_.windowName, adding ? RightSave : RightUpdate, actionReference(saved));
        btnNew_Click();
    });
}

void DocumentForm::btnDelete_Click() {
    handle(QStringLiteral("btnDelete_Click"), [this] {
        // Unlike a save, a delete asks the right before the entry checks, so a refused user sees
        // no field messages.
        if (!askRight(RightDelete)) {
            if (config_.newAfterRefusedDelete)
                btnNew_Click();
            return;
        }
        if (!fnValidation() || !confirmDelete())
            return;
        // No is passed as the preselected answer, and anything but Yes counts as declined.
        if (Messages::show(config_.msgDeleteQuestion, loginContext().MsgTitle, Messages::Icon::Question,
                           Messages::Buttons::YesNo, Messages::Answer::No)
            != Messages::Answer::Yes) {
            // A document whose declined delete tells nothing keeps its entry and its mode:
            // the next save asks the delete question again.
            if (config_.deleteIgnored.text.isEmpty())
                return;
            notify(config_.deleteIgnored);
            // Has to come before btnNew_Click, or the action would carry number 0.
            if (config_.ignoredDeleteRecorded)
                recordDeleteActions(documentNo_);
            btnNew_Click();
            return;
        }
        const qint32 number = documentNo_;
        std::optional<SaveResult> result;
        try {
            result = deleteDocument(number);
        } catch (const db::DbError& error) {
            // Other database errors go on to the guard, which tells them under this slot's label.
            // A row still referenced elsewhere becomes an ordinary refusal and the document stays
            // shown.
            if (error.kind() != db::DbError::Kind::IntegrityViolation)
                throw;
            told(SaveResult::refused({ReferencedRowRefusal, Notice::Title::Message, Messages::Icon::Critical}));
            return;
        }
        // Handled apart from other refusals because the form must be emptied; the refusals told
        // below keep the document on screen.
        if (result->kind() == SaveResult::Kind::NotFound) {
            // Removed at another counter first: nothing of the shown document is left to act on.
            told(*result);
            btnNew_Click();
            return;
        }
        // True means the result was not Saved and has been told, so no deleted message appears and
        // no action is recorded.
        if (told(*result))
            return;
        if (result->notice())
            notify(*result->notice());
        else
            Messages::show(config_.msgDeleted, loginContext().MsgTitle, Messages::Icon::Information);
        recordDeleteActions(number);
        btnNew_Click();
    });
}

bool DocumentForm::told(const SaveResult& result) { return tellUnsaved(*this, result, config_.msgNotFound); }

void DocumentForm::notify(const Notice& notice) const { tellNotice(*this, notice); }

QString DocumentForm::mode() const {
    return mode_ == DocumentMode::Add ? QStringLiteral("A") : QStringLiteral("C");
}

// Writes the same action deleteActionRows times: 2 leaves two equal rows, 0 leaves none.
void DocumentForm::recordDeleteActions(qint32 number) {
    for (int i = 0; i < config_.deleteActionRows; ++i)
        Record_Action(config_.windowName, RightDelete, actionReference(number));
}

QVariant DocumentForm::actionReference(qint32 number) const {
    return config_.actionCarriesNumber ? number : 0;
}

runtime::ReportRun DocumentForm::reportRun() const { return {}; }

runtime::TextPrintRequest DocumentForm::textPrint() const {
    // Takes the number shown, so the form must hold the document's number before printing. The
    // kind is raised to capitals, "Op Billing" becoming "OP BILLING".
    runtime::TextPrintRequest request;
    request.documentNo = QString::number(documentNo_);
    request.documentKind = config_.documentKind.toUpper();
    return request;
}

void DocumentForm::printOrPreview(bool toPrinter) {
    // The hook's run is completed here: window name, caption and parent are overwritten whatever
    // the hook set, while its procedure name is replaced only when empty.
    ReportRun run = reportRun();
    run.formName = config_.windowName;
    if (run.procedureName.isEmpty())
        run.procedureName = QStringLiteral("Crystal_Report_Print");
    run.formCaption = windowTitle();
    run.parent = this;
    // With nothing to print the code is cleared, even one set by reportRun. Otherwise a config
    // code other than 0 wins, and with 0 the code from reportRun stands.
    if (!hasPrintableDocument())
        run.printCode.reset();
    else if (config_.printCode != 0)
        run.printCode = config_.printCode;
    // Stays empty when the document has no text print format, and textPrint is then not called.
    std::optional<TextPrintRequest> text;
    if (config_.textPrintFormat)
        text = textPrint();
    Print_Document(toPrinter, run, text);
}

void DocumentForm::btnPreview_Click() {
    handle(QStringLiteral("btnPreview_Click"), [this] { printOrPreview(false); });
}

void DocumentForm::btnPrint_Click() {
    handle(QStringLiteral("btnPrint_Click"), [this] { printOrPreview(true); });
}

void DocumentForm::btnExit_Click() { close(); }

}  // namespace tervian::masters
