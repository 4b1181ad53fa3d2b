/*
 * Registers the patient messaging forms and holds what they share: message purposes, text and
 * number preparation, SMS sending, and a search for a master record. A single SMS goes out on the
 * calling thread; a list goes out on a worker thread, which posts each result back so that counts
 * and progress window change only on the thread that called sendList. Searches pass through one
 * shared settings object, which searchMaster fills, hands to the dialog and reads back.
 * MasterFilter wraps that search around a code box and a name box and keeps the code found, 0
 * standing for none.
 */
#include "shared/printing/PatientCommunication.h"

#include "libraries/quillpost/clsQuillpost.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "platform/ui/TextNumbers.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/SetupRoutines.h"
#include "shared/masters/MultiColumnSearch.h"
#include "shared/printing/SmsSettings.h"
#include "shared/printing/frmCommMaster.h"
#include "shared/printing/frmCustomerReport.h"
#include "shared/printing/frmLabelPrintSimple.h"
#include "shared/printing/frmMailSettings.h"
#include "shared/printing/frmSMSSettings.h"
#include "shared/printing/frmSmsReminder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>

namespace tervian::printing {

// Must run before one of these forms is asked for by name. Only factories are stored, so no form
// is built here; each call of a factory makes a new form on the parent it is given.
void registerPatientCommunicationForms() {
    const auto add = [](const char* name, ui::FormRegistry::Factory factory) {
        ui::FormRegistry::add(QLatin1String(name), std::move(factory));
    };
    add("frmCommMaster", [](QWidget* parent) { return new frmCommMaster(parent); });
    add("frmSMSSettings", [](QWidget* parent) { return new frmSMSSettings(parent); });
    add("frmMailSettings", [](QWidget* parent) { return new frmMailSettings(parent); });
    add("frmLabelPrintSimple", [](QWidget* parent) { return new frmLabelPrintSimple(parent); });
    add("frmCustomerReport", [](QWidget* parent) { return new frmCustomerReport(parent); });
    add("frmAppointmentRemainder", [](QWidget* parent) { return new frmAppointmentRemainder(parent); });
    add("frmNextConsulatingReport", [](QWidget* parent) { return new frmNextConsulatingReport(parent); });
}

const QVector<MessagePurpose>& messagePurposes() {
    // Built on the first call and kept, so the returned reference stays valid. A caption passed on
    // to replacePlaceholders has to match the text between the angle brackets exactly, spaces and
    // case included.
    static const QVector<MessagePurpose> purposes = {
        {1, QStringLiteral("Discharge Summary"),
         {QStringLiteral("Entry No"), QStringLiteral("OP No"), QStringLiteral("IP No"), QStringLiteral("Patient Name"),
          QStringLiteral("Type"), QStringLiteral("Admission Date"), QStringLiteral("Doctor Name")}},
        {2, QStringLiteral("Lab Invoice"),
         {QStringLiteral("Invoice No"), QStringLiteral("Invoice Date"), QStringLiteral("OP No"), QStringLiteral("IP No"),
          QStringLiteral("Patient Name"), QStringLiteral("Net Amount"), QStringLiteral("Doctor Name"),
          QStringLiteral("Result Date")}},
        {3, QStringLiteral("Lab Result"),
         {QStringLiteral("Result No"), QStringLiteral("Result Date"), QStringLiteral("Invoice No"),
          QStringLiteral("Invoice Date"), QStringLiteral("Patient Name"), QStringLiteral("Doctor Name")}},
        {4, QStringLiteral("Appointment Entry"),
         {QStringLiteral("AppDate"), QStringLiteral("AppSlot"), QStringLiteral("Doctor Name")}},
        {5, QStringLiteral("Appointment Remainder"),
         {QStringLiteral("AppNo"), QStringLiteral("AppDate"), QStringLiteral("AppTime"), QStringLiteral("Patient Name"),
          QStringLiteral("Doctor Name")}},
        {6, QStringLiteral("Next Consulating "),
         {QStringLiteral("OP No"), QStringLiteral("IP No"), QStringLiteral("Patient Name"),
          QStringLiteral("Last Visit Date"), QStringLiteral("Last Visit Doctor"),
          QStringLiteral("Next Consulating Date")}},
    };
    return purposes;
}

// Works through the pairs in order on its own copy of the text. The pair "OP No" and "12" turns
// "<OP No>" into "12" but leaves "<op no>" alone; a placeholder without a pair stays in the text.
QString replacePlaceholders(QString text, const QVector<std::pair<QString, QString>>& values) {
    for (const auto& [caption, value] : values)
        text.replace(QLatin1Char('<') + caption + QLatin1Char('>'), value, Qt::CaseSensitive);
    return text;
}

// Reduces the leading number of the text to bare digits without leading zeros. If
// leadingNumberText yields "+0123.5", the sign goes, then the part from the point, then the zero,
// which leaves "123". A negative number gives an empty string, and so does one made of zeros only.
QString mobileDigits(const QString& text) {
    QString number = ui::leadingNumberText(text);
    if (number.startsWith(QLatin1Char('-')))
        return {};
    if (number.startsWith(QLatin1Char('+')))
        number.remove(0, 1);
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    if (point >= 0)
        number.truncate(point);
    while (number.startsWith(QLatin1Char('0')))
        number.remove(0, 1);
    return number;
}

// Blocks the calling thread until SendSMS returns, and takes the account from the login context at
// each call. The counts add up over the life of the object, so summary covers the calls made on it
// so far.
bool SmsSending::send(const QString& mobileNumber, const QString& text) {
    const runtime::LoginContext& ctx = runtime::loginContext();
    quillpost::clsQuillpost client;
    client.UserName(ctx.SMSUserName);
    client.Passwd(ctx.SMSPassword);
    client.setLongMessageQuestion(askBeforeLongSms);
    const bool ok = client.SendSMS(mobileNumber, text, ctx.SMSSenderID).ok;
    // The conditional picks the counter itself, not a copy, so exactly one of the two goes up.
    ++(ok ? sent_ : failed_);
    return ok;
}

namespace {

// The window over a form while its list is sent: the counts, a bar and Cancel. Closing it
// or Esc asks for the stop as Cancel does; it closes itself when the sending has ended.
class SmsProgressDialog : public QDialog {
public:
    SmsProgressDialog(QWidget& form, int total, std::function<void()> onCancel)
        : QDialog(&form), total_(total), onCancel_(std::move(onCancel)) {
        setObjectName(QStringLiteral("dlgSmsProgress"));
        setWindowTitle(form.windowTitle());
        setWindowModality(Qt::WindowModal);
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
        lblProgress_ = new QLabel(this);
        lblProgress_->setObjectName(QStringLiteral("lblProgress"));
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("pbrProgress"));
        // A range of 0 to 0 would turn the bar into a busy indicator, hence at least 1.
        bar_->setRange(0, std::max(total, 1));
        cancel_ = ui::commandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                                    QStringLiteral("Click here to stop after the message being sent"));
        connect(cancel_, &QPushButton::clicked, this, &SmsProgressDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(lblProgress_);
        layout->addWidget(bar_);
        layout->addWidget(cancel_, 0, Qt::AlignRight);
        // Comes last because display writes to the label and the bar made above.
        display(0, 0);
    }
    // With a total of 10, 6 sent and 1 failed, the bar stands at 7 and the label says 3 left. The
    // extra line about stopping appears once reject has set stopping_.
    void display(int sent, int failed) {
        bar_->setValue(sent + failed);
        lblProgress_->setText(QStringLiteral("Sent: %1  Failed: %2  Left: %3%4")
                                  .arg(sent)
                                  .arg(failed)
                                  .arg(total_ - sent - failed)
                                  .arg(stopping_ ? QStringLiteral("\nStopping after the message being sent")
                                                 : QString()));
    }
    void finish() {
        // Set before accept(), so a close event that follows from it goes to the base class and is
        // not taken as a cancel.
        finished_ = true;
        accept();
    }
    // Does not call QDialog::reject, so the window stays open. The first call passes the request
    // on through onCancel_ and redraws with the last counts; later ones do nothing.
    void reject() override {
        if (stopping_)
            return;
        stopping_ = true;
        cancel_->setEnabled(false);
        onCancel_();
        display(sent_, failed_);
    }
    // Keeps the counts as well as showing them, since reject needs them for its redraw.
    void counted(int sent, int failed) {
        sent_ = sent;
        failed_ = failed;
        display(sent, failed);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (finished_)
            return QDialog::closeEvent(event);
        // Ignoring the event keeps the window up while the worker may still post to it.
        event->ignore();
        reject();
    }

private:
    int total_;
    int sent_ = 0, failed_ = 0;
    bool stopping_ = false, finished_ = false;
    std::function<void()> onCancel_;
    QLabel* lblProgress_;
    QProgressBar* bar_;
    QPushButton* cancel_;
};

}  // namespace

// Returns only when the worker has ended, while a local event loop keeps the interface alive. The
// worker's lambdas refer to locals of this call, so it must not return earlier. left_ starts
// afresh but sent_ and failed_ do not, so the number left in the window is right only on an object
// that has sent nothing before.
void SmsSending::sendList(QWidget& form, const QVector<SmsJob>& jobs, const std::function<void()>& afterEach) {
    left_ = int(jobs.size());
    if (jobs.isEmpty())
        return;
    // The account as the interface's thread holds it now; the worker reads nothing else.
    const runtime::LoginContext& ctx = runtime::loginContext();
    const QString user = ctx.SMSUserName, password = ctx.SMSPassword, sender = ctx.SMSSenderID;
    // The form's window gets the activation and the focus back when the progress window goes.
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focused = QApplication::focusWidget();
    std::atomic<bool> stop{false};
    SmsProgressDialog progress(form, int(jobs.size()), [&stop] { stop = true; });
    QEventLoop waiting;
    QThread* worker = QThread::create([&] {
        for (const SmsJob& job : jobs) {
            // Looked at between messages only: a message already handed to SendSMS is finished and
            // counted before the loop ends.
            if (stop)
                break;
            quillpost::clsQuillpost client;
            client.UserName(user);
            client.Passwd(password);
            client.setLongMessageQuestion([&progress](const QString& text, const QString& title) {
                bool yes = false;
                // The question needs a window, so it runs on the progress window's thread while
                // the worker waits for the answer. The blocking call is what lets the lambda write
                // to the local yes by reference.
                QMetaObject::invokeMethod(
                    &progress, [&] { yes = askBeforeLongSms(text, title); }, Qt::BlockingQueuedConnection);
                return yes;
            });
            const bool ok = client.SendSMS(job.mobileNumber, job.text, sender).ok;
            // Queued, so the worker goes on to the next message without waiting. ok is captured by
            // value because the loop variable may be gone when the lambda runs, and the counters
            // need no lock because they are touched on the interface thread alone.
            QMetaObject::invokeMethod(
                &progress,
                [&, ok] {
                    ++(ok ? sent_ : failed_);
                    --left_;
                    progress.counted(sent_, failed_);
                    if (afterEach)
                        afterEach();
                },
                Qt::QueuedConnection);
        }
    });
    // Connected before the worker starts, so that even a very short run ends the loop below.
    QObject::connect(worker, &QThread::finished, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
    // open() shows the window without blocking, which lets the next lines start the worker and
    // enter the loop.
    progress.open();
    worker->start();
    waiting.exec();
    // finished is emitted from the thread just before it ends, and a QThread must not be deleted
    // while it still runs.
    worker->wait();
    delete worker;
    // Results posted just before the end are counted before the window goes.
    QCoreApplication::sendPostedEvents(&progress, QEvent::MetaCall);
    // A stop during the last message does not count as cancelled, since nothing is left. With 5
    // jobs and Cancel pressed during the third, left_ is 2 and the run is cancelled.
    cancelled_ = stop && left_ > 0;
    progress.finish();
    if (active)
        QApplication::setActiveWindow(active);
    if (focused)
        focused->setFocus();
}

// The confirmation text is used only for a run that was not cut short; a stopped run gets its own
// heading and the number left.
QString SmsSending::summary(const QString& confirmation) const {
    if (cancelled_)
        return QStringLiteral("The sending was stopped\nSent: %1\nFailed: %2\nLeft: %3").arg(sent_).arg(failed_).arg(left_);
    return QStringLiteral("%1\nSent: %2\nFailed: %3").arg(confirmation).arg(sent_).arg(failed_);
}

// An address of blanks counts as not set. The message is shown here, so a caller has only to stop
// on false.
bool gatewayIsSet(const QString& caption) {
    if (!quillpost::gatewayAddress().trimmed().isEmpty())
        return true;
    ui::Messages::show(QStringLiteral("The SMS gateway address is not set"), caption, ui::Messages::Icon::Critical);
    return false;
}

// Returns the chosen code, or 0 in two cases: nothing was chosen, which leaves both boxes as they
// were, or the chosen record could not be found, which empties them.
qint32 searchMaster(const QString& table, const QString& codeColumn, const QString& nameColumn,
                    const QString& startText, QLineEdit& codeBox, QLineEdit& nameBox, const QString& condition,
                    const QVariantList& conditionValues) {
    // The settings object is shared by the searches, so each field used is set or cleared here;
    // one left out would carry over from the search before.
    masters::MultiSearchSettings& s = masters::multiSearchSettings();
    s.MultiSearchTable = table;
    s.MultiSearchCodeField = codeColumn;
    s.MultiSearchIdField = codeColumn;
    s.MultiSearchNameField = nameColumn;
    s.MultiSearchCondition = condition;
    s.MultiSearchConditionValues = conditionValues;
    s.MultiSearchDescField.clear();
    s.MultiSearchCodeAsText = false;
    s.clearResults();
    {
        // The inner block destroys the dialog before its result is used.
        masters::frmSearch1 search(codeBox.window());
        search.txtId()->setText(startText.trimmed());
        ui::Modal::exec(search);
    }
    const qint32 code = s.MultiSearchCode;
    if (code == 0)
        return 0;
    if (!runtime::GetData1(table, codeColumn, code, {}, {codeColumn, nameColumn, {}})) {
        codeBox.clear();
        nameBox.clear();
        return 0;
    }
    // GetData1 has just filled searchResult(), so the boxes show the record as read from the
    // table, not what was typed.
    codeBox.setText(runtime::searchResult().IdText);
    nameBox.setText(runtime::searchResult().NameText.trimmed());
    return code;
}

// The check box and the count belong to the filter panel and the buttons to the form. These Qt
// parents own the controls, so the returned pointers last only as long as they do.
SmsListControls smsListControls(QWidget& form, QWidget& filter, ui::FieldRows& rows) {
    SmsListControls c{};
    c.chkCheckAll = new QCheckBox(QStringLiteral("&Check All"), &filter);
    c.chkCheckAll->setObjectName(QStringLiteral("chkCheckAll"));
    c.chkCheckAll->setToolTip(QStringLiteral(" Select All Data"));
    c.chkCheckAll->setChecked(true);
    rows.addUnlabelled(c.chkCheckAll);
    c.lblSMSCount = new QLabel(QStringLiteral("0"), &filter);
    c.lblSMSCount->setObjectName(QStringLiteral("lblSMSCount"));
    c.lblSMSCount->setToolTip(QStringLiteral("SMS send Counting"));
    rows.add(QStringLiteral("SMS Send Count"), c.lblSMSCount);
    c.btnProcess = ui::commandButton(&form, QStringLiteral("btnProcess"), QStringLiteral("&Process"),
                                     QStringLiteral("Click here to Process"));
    c.cmdSendSMS = ui::commandButton(&form, QStringLiteral("cmdSendSMS"), QStringLiteral("&SMS"),
                                     QStringLiteral("Click here to Send SMS"));
    c.btnExit = ui::commandButton(&form, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                  QStringLiteral("Click here to Close"));
    c.buttons = ui::commandRow(&form, QStringLiteral("fraButtons"), {c.btnProcess, c.cmdSendSMS, c.btnExit});
    return c;
}

MasterFilter::MasterFilter(QString formName, QString table, QString codeColumn, QString nameColumn)
    : formName_(std::move(formName)), table_(std::move(table)), codeColumn_(std::move(codeColumn)),
      nameColumn_(std::move(nameColumn)) {}

// Must be called before search, clear or codeBoxKey, which use the boxes made here. The boxes
// belong to the parent, and the click handlers hold this object, so it has to live as long as the
// parent can be clicked.
QLayout* MasterFilter::build(QWidget* parent, const Tips& tips) {
    codeBox_ = new QLineEdit(parent);
    codeBox_->setObjectName(QStringLiteral("txtAreaID"));
    codeBox_->setToolTip(tips.code);
    nameBox_ = new QLineEdit(parent);
    nameBox_->setObjectName(QStringLiteral("txtAreaName"));
    nameBox_->setToolTip(tips.name);
    auto* searchButton = ui::commandButton(parent, QStringLiteral("btnSearchArea"), QStringLiteral("..."), tips.search);
    auto* clearButton = ui::commandButton(parent, QStringLiteral("btnClearArea"), QStringLiteral("X"), tips.clear);
    QObject::connect(searchButton, &QPushButton::clicked, parent, [this] {
        search(codeBox_->text());
        codeBox_->setFocus();
    });
    QObject::connect(clearButton, &QPushButton::clicked, parent, [this] { clear(); });
    return ui::sideBySide({codeBox_, nameBox_, searchButton, clearButton}, 1);
}

void MasterFilter::search(const QString& startText) {
    runtime::Handle(formName_, QStringLiteral("txtAreaID_KeyPress"), runtime::OnFailure::LogOnly, [&] {
        // The filter follows the search at once: nothing chosen clears it.
        code_ = 0;
        // Assigned only when searchMaster returns; if it throws, the 0 set above stands and no
        // earlier code goes on filtering.
        code_ = searchMaster(table_, codeColumn_, nameColumn_, startText, *codeBox_, *nameBox_);
    });
}

void MasterFilter::clear() {
    codeBox_->clear();
    nameBox_->clear();
    code_ = 0;
    codeBox_->setFocus();
}

// True means the key has been dealt with and the box must not get it; false lets the box handle it
// as usual. Keys are looked at only while the code box has the focus.
bool MasterFilter::codeBoxKey(QKeyEvent& event) {
    if (!codeBox_->hasFocus())
        return false;
    if (event.key() == Qt::Key_F2 && event.modifiers() == Qt::NoModifier) {
        search(codeBox_->text());
        return true;
    }
    const QString typed = event.text();
    if (typed.isEmpty())
        return false;
    // Enter, space and backspace go to the box and start no search.
    const QChar c = typed.at(0);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char(' ') || c == QLatin1Char('\b'))
        return false;
    // A typed "k" replaces the box's text with "k" and opens the search from it. Quotes and the
    // control characters 1 to 27 not let through above are swallowed without a search.
    if (c != QLatin1Char('\'') && c != QLatin1Char('"') && !(c.unicode() >= 1 && c.unicode() <= 27)) {
        codeBox_->setText(typed);
        search(typed);
    }
    return true;
}

}  // namespace tervian::printing
