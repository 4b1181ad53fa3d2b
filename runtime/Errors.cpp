#include "runtime/Errors.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/SaveOutcome.h"
#include "platform/db/UserAction.h"
#include "platform/files/PrivateFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"
#include "runtime/LoginContext.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <vector>

namespace tervian::runtime {

using ui::Messages;

namespace {

// Every entry form asks "Exit (Y/N)" under the program's message title, in every
// process that carries the general module.
const bool closeQuestionTitled = [] {
    ui::Form::setCloseQuestionTitle([] { return loginContext().MsgTitle; });
    return true;
}();

}  // namespace

AppError::AppError(long number, const QString& description, const QString& source)
    : std::runtime_error(description.toStdString()),
      number_(number),
      description_(description),
      source_(source.isEmpty() ? QCoreApplication::applicationName() : source) {}

ErrorInfo ErrorInfo::from(const std::exception& e) {
    if (const auto* db = dynamic_cast<const db::DbError*>(&e))
        return {db->number(), db->description(), db::DbError::source()};
    if (const auto* app = dynamic_cast<const AppError*>(&e))
        return {app->number(), app->description(), app->source()};
    return {AppError::InvalidCall, QString::fromLocal8Bit(e.what()), QCoreApplication::applicationName()};
}

ErrorInfo ErrorInfo::current() {
    try {
        throw;
    } catch (const std::exception& e) {
        return from(e);
    } catch (...) {
        return {AppError::InvalidCall, QStringLiteral("Unknown failure"), QCoreApplication::applicationName()};
    }
}

// No secret the suite holds (database, backup, SMS, mail password) may reach the log or
// the screen, whatever its length and whatever a driver put into its text.
QString withoutSecrets(QString text) {
    const LoginContext& ctx = loginContext();
    return db::secrets::mask(std::move(text), {ctx.DbPassword, ctx.SMSPassword});
}

namespace {

void recordInLog(const ErrorInfo& error, const QString& description, const QString& first, const QString& second) {
    db::Database& db = dbConn();
    const QDate today = QDate::currentDate();
    const QVariant found = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM ERRENTRY WHERE ErrDate = ? AND FormName = ? AND ErrDescription = ?"),
        {today, first, description});
    if (found.toInt() > 0)
        return;
    db.exec(QStringLiteral("INSERT INTO ERRENTRY (ErrNo, ErrDate, ErrTime, ErrDescription, FormName, ModuleName, "
                           "UserCode) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {qint64(error.number), today, QTime::currentTime().toString(QStringLiteral("HH:mm:ss")), description,
             first, second, loginContext().UserCode});
}

// A failure the database could not record is kept in the program folder's local log,
// for the administrator: one line for each, whole or not at all (a full disk leaves no
// half line behind for the next reader to misread).
void recordLocally(const ErrorInfo& error, const QString& description, const QString& first, const QString& second) {
    const QString line = QStringList{QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                     QString::number(error.number), first.simplified(), second.simplified(),
                                     QString::number(loginContext().UserCode), description.simplified()}
                             .join(QLatin1Char('\t'));
    files::appendWhole(localErrorLogPath(), line.toUtf8() + '\n');
}

// No connection yet, the server gone, or a database that takes no row (its disk full,
// read-only): nobody is shown the failed recording, as the caller tells the user the real
// reason.
bool databaseUnreachable(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const db::DbError& e) {
        return e.kind() == db::DbError::Kind::NotOpen || e.isSurroundingsFault();
    } catch (...) {
        return false;
    }
}

}  // namespace

QString localErrorLogPath() { return QDir(programFolder()).filePath(QStringLiteral("ErrorLog.txt")); }

void Log_Error(const QString& firstLabel, const QString& secondLabel, const ErrorInfo& error) {
    if (error.number == 0)
        return;
    QString description = withoutSecrets(error.description);
    description.replace(QLatin1Char('\''), QLatin1Char('`'));
    try {
        recordInLog(error, description, firstLabel, secondLabel);
    } catch (...) {
        recordLocally(error, description, firstLabel, secondLabel);
        if (databaseUnreachable(std::current_exception()))
            return;
        const ErrorInfo failure = ErrorInfo::current();
        if (failure.number <= 0)
            return;
        const QString text = withoutSecrets(failure.description);
        if (loginContext().UserCode == 100001)
            Messages::show(QString::number(failure.number) + QLatin1Char(' ') + text, failure.source);
        else
            Messages::show(unhandledErrorText(text), {}, Messages::Icon::Critical);
    }
}

QString unhandledErrorText(const QString& description) {
    return QStringLiteral("UnHandled Error Occured\r\n") + withoutSecrets(description);
}

QString masterWords(const QString& table) {
    // The masters a stored row refers to, as the windows name what they pick.
    static const QHash<QString, QString> words = [] {
        const std::pair<const char*, const char*> named[] = {
            {"Phma_Item", "the drug"},
            {"Phma_Supplier", "the supplier"},
            {"Phma_Generic", "the generic"},
            {"Phma_TypeofMedicine", "the type of medicine"},
            {"Phma_Tax", "the tax"},
            {"Phma_Manufacturer", "the manufacturer"},
            {"Phma_Bank", "the bank"},
            {"Phtr_Stock", "the batch"},
            {"Phtr_Sales", "the sales bill"},
            {"Phtr_PurchaseMaster", "the purchase"},
            {"Phtr_PurchaseReturnMaster", "the purchase return"},
            {"Phtr_PurchaseOrder", "the purchase order"},
            {"Phtr_POPurchaseMaster", "the purchase"},
            {"Phtr_ReceiptMaster", "the receipt"},
            {"Phtr_Paymentmaster", "the payment"},
            {"LAB_TestMaster", "the test"},
            {"LAB_PROFILE", "the profile"},
            {"LAB_depart", "the test department"},
            {"LAB_SAMPLE", "the sample"},
            {"LAB_TestMethod", "the test method"},
            {"LAB_SubTest", "the sub test"},
            {"LAB_OtherLab", "the outside laboratory"},
            {"LABInvoice", "the invoice"},
            {"lab_ResultEntry", "the result"},
            {"LBTR_RESULTENTRY", "the result"},
            {"lab_xrayscansetup", "the report template"},
            {"Lab_PaymentMaster", "the payment"},
            {"lab_Doctor", "the doctor"},
            {"Gen_Doctor", "the doctor"},
            {"Gen_Department", "the department"},
            {"Gen_DrDept", "the doctor's department"},
            {"Gen_Patient", "the patient"},
            {"Gen_Occupation", "the occupation"},
            {"Gen_BloodGroup", "the blood group"},
            {"Gen_State", "the state"},
            {"Gen_City", "the city"},
            {"Gen_Area", "the area"},
            {"Gen_Title", "the title"},
            {"Gen_Charges", "the service"},
            {"OP_Billing", "the bill"},
            {"IP_Wardsetup", "the ward"},
            {"IP_BedSetup", "the bed"},
            {"IP_DischrgSmryhdr", "the discharge summary template"},
            {"Gen_Diagnosis", "the diagnosis"},
            {"PRINTINGPREFORMAT", "the print design"},
            {"Ins_CmpCategory", "the company category"},
            {"Ins_Company", "the insurance company"},
            {"Acc_Ledger", "the ledger"},
            {"Adm_user", "the user"},
        };
        QHash<QString, QString> table;
        for (const auto& [name, noun] : named)
            table.insert(QString::fromLatin1(name).toLower(), QString::fromLatin1(noun));
        return table;
    }();
    return words.value(table.toLower());
}

std::optional<QString> constraintRefusalText(const db::DbError& error) {
    switch (error.kind()) {
    case db::DbError::Kind::IntegrityViolation: {
        if (error.refusedRemoval())
            return QStringLiteral("Cannot Remove This Informations . Because It Contains One or More Of Your Enteries");
        const QString what = masterWords(error.referencedTable());
        if (what.isEmpty())
            return QStringLiteral("Nothing was saved: a record this entry refers to is no longer there (it was "
                                  "removed at another counter meanwhile).\r\nOpen the entry again, choose what it "
                                  "refers to afresh and save.");
        QString sentence = what;
        sentence[0] = sentence[0].toUpper();
        return QStringLiteral("%1 this entry refers to is no longer there: it was removed at another counter "
                              "meanwhile, and nothing was saved.\r\nChoose %2 again, or take it off the entry, and "
                              "save.")
            .arg(sentence, what);
    }
    case db::DbError::Kind::UniqueViolation:
        return QStringLiteral("Nothing was saved: this entry is stored already (another counter saved the same "
                              "meanwhile).\r\nOpen what is stored, or change the entry, and save.");
    case db::DbError::Kind::NotNullViolation:
        return QStringLiteral("Nothing was saved: the entry lacks a value it must have.\r\nFill in every field "
                              "the entry needs and save again.");
    case db::DbError::Kind::CheckViolation:
        return QStringLiteral("Nothing was saved: a value of the entry is outside what may be stored.\r\nCheck "
                              "the entry's figures and save again.");
    default:
        return std::nullopt;
    }
}

namespace {

// A failure told in this user's action already (by a telling handler, the rights read,
// or a log-only handler): the log-only handlers that follow in the same action (a list
// refilled after another) say nothing more of it. Forgotten when the action ends, as the
// program turns to its timers again.
bool failureToldInAction = false;

void markFailureTold() {
    if (failureToldInAction || !db::handlingUserAction())
        return;
    failureToldInAction = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { failureToldInAction = false; });
}

// A statement on a connection the program never opened or has closed is the program's
// fault, logged as one (in the local log, as the database cannot take the row); the
// surroundings' faults are not: nothing of the program failed, and a full disk or a lost
// server would not take the row anyway.
void logIfTheProgramsFault(const db::DbError& error, const QString& formName, const QString& procedureName) {
    if (error.kind() != db::DbError::Kind::NotOpen)
        return;
    QString form = formName;
    if (form.isEmpty())
        if (const ui::Form* acting = ui::Form::acting())
            form = acting->objectName();
    Log_Error(form.isEmpty() ? QCoreApplication::applicationName() : form,
              procedureName.isEmpty() ? QStringLiteral("Database") : procedureName, ErrorInfo::from(error));
}

bool answerDatabaseFault(const db::DbError& error, FaultAt at, bool tell, const QString& formName = {},
                         const QString& procedureName = {}) {
    const std::optional<QString> text = databaseFaultText(error, at);
    if (!text)
        return false;
    logIfTheProgramsFault(error, formName, procedureName);
    if (tell) {
        Messages::show(*text, loginContext().MsgTitle, Messages::Icon::Critical);
        markFailureTold();
    }
    return true;
}

}  // namespace

bool tellDatabaseFault(const db::DbError& error, FaultAt at) { return answerDatabaseFault(error, at, true); }

bool isCurrentDatabaseFault(FaultAt at, bool tell) {
    try {
        throw;
    } catch (const db::DbError& error) {
        return answerDatabaseFault(error, at, tell);
    } catch (...) {
        return false;
    }
}

namespace {

// The handlers running on this thread that tell their failures: a log-only handler
// among them tells as they do.
thread_local int tellingHandlers = 0;
// Every handler running on this thread, telling or not, with the event loop it runs in: a
// modal box inside one runs the timers' work, which is not the handler's.
struct RunningHandler {
    int loopLevel;
    bool telling;
};
// A stack of plain values per thread. It has no destructor to run at the thread's end, so
// an event delivered while the program ends (a static's destructor that runs a process)
// still finds it whole; a vector there would be written after it was freed.
template <typename T>
struct PlainStack {
    static constexpr int Room = 256;
    T items[Room];
    int depth = 0;
    bool empty() const { return depth == 0; }
    // Deeper than its room, the deepest value it holds stands for the ones it could not.
    const T& back() const { return items[std::min(depth, Room) - 1]; }
    void push_back(const T& value) {
        if (depth < Room)
            items[depth] = value;
        ++depth;
    }
    void pop_back() { --depth; }
};
thread_local PlainStack<RunningHandler> runningHandlers;

int eventLoopLevel() { return QThread::currentThread()->loopLevel(); }

// Tells a refusal that came out of a handler: under the message title, and the entry goes
// back to the field it names on the form acting.
void tellRefusal(const QString& text, const QString& field) {
    Messages::show(withoutSecrets(text), loginContext().MsgTitle, Messages::Icon::Information);
    if (field.isEmpty())
        return;
    if (ui::Form* form = ui::Form::acting())
        if (QWidget* control = form->findChild<QWidget*>(field)) {
            control->setEnabled(true);
            control->setFocus(Qt::OtherFocusReason);
        }
}

// A value the database refused before or as its statement ran, told at its field where
// a form holds it.
void tellUnstorable(const db::DbError& refused) {
    ui::Form* form = ui::Form::acting();
    static const QRegularExpression length(QStringLiteral("value too long for type character[^(]*\\((\\d+)\\)"));
    const QRegularExpressionMatch tooLong = length.match(refused.description());
    // At the field of the column refused (SQLite's check names it), else at one tied to a
    // column of that length.
    const bool told = form
        && (tooLong.hasMatch() ? form->refuseLongerThan(tooLong.captured(1).toInt(), refused.column())
                               : form->refuseControlCharacters());
    if (!told)
        Messages::show(withoutSecrets(refused.description()), form ? form->windowTitle() : loginContext().MsgTitle,
                       Messages::Icon::Warning);
}

// A fault of the program: logged, and told where the user must know.
void logFault(const QString& formName, const QString& procedureName, bool tell, const ErrorInfo& error) {
    Log_Error(formName, procedureName, error);
    if (tell) {
        Messages::show(unhandledErrorText(error.description), {}, Messages::Icon::Critical);
        markFailureTold();
    }
}

}  // namespace

bool insideHandler() { return !runningHandlers.empty() && runningHandlers.back().loopLevel == eventLoopLevel(); }
// A handler run inside a telling one tells as it does (Handle), so the innermost one says.
bool insideTellingHandler() { return insideHandler() && runningHandlers.back().telling; }

namespace {

// What a failure being handled (inside a catch) comes to: a refusal told as the entry's,
// a fault of the database in its words, any other failure logged as the program's and,
// where told, as "UnHandled Error Occured".
void answerCurrentFailure(const QString& formName, const QString& procedureName, OnFailure onFailure) {
    const bool tell = onFailure == OnFailure::Tell;
    try {
        throw;
    } catch (const db::SaveRefused& refused) {
        // A refusal is the entry's, whatever the handler is: told, never logged, never
        // left unsaid.
        tellRefusal(refused.text(), refused.field());
    } catch (const db::DbError& error) {
        if (error.kind() == db::DbError::Kind::OutcomeUnknown) {
            // What became of a save whose commit's answer was lost: no fault of the program,
            // told in words with how to find out.
            Messages::show(withoutSecrets(error.description()), loginContext().MsgTitle, Messages::Icon::Warning);
            return;
        }
        if (error.kind() == db::DbError::Kind::Unstorable) {
            tellUnstorable(error);
            return;
        }
        if (const std::optional<QString> refusal = constraintRefusalText(error)) {
            tellRefusal(*refusal, {});
            return;
        }
        // A handler that fills a list or a counter says nothing of a fault of the database
        // while it runs on a timer (a background refresh): the user's next action is told.
        // Run for the user's own action (a click, a key), it tells, once in that action: a
        // list that could not be read is never left looking empty.
        const bool tellFault = tell || (db::handlingUserAction() && !failureToldInAction);
        if (answerDatabaseFault(error, FaultAt::Action, tellFault, formName, procedureName))
            return;
        logFault(formName, procedureName, tell, ErrorInfo::from(error));
    } catch (...) {
        logFault(formName, procedureName, tell, ErrorInfo::current());
    }
}

}  // namespace

bool Handle(const QString& formName, const QString& procedureName, OnFailure onFailure,
            const std::function<void()>& work) {
    if (tellingHandlers > 0)
        onFailure = OnFailure::Tell;
    struct Telling {
        bool counted;
        explicit Telling(bool tell) : counted(tell) {
            tellingHandlers += counted ? 1 : 0;
            runningHandlers.push_back({eventLoopLevel(), tell});
        }
        ~Telling() {
            tellingHandlers -= counted ? 1 : 0;
            runningHandlers.pop_back();
        }
    } telling(onFailure == OnFailure::Tell);
    try {
        // A handler the user must hear of is the user's own try: it reconnects at once.
        std::optional<db::Database::OwnTry> own;
        if (onFailure == OnFailure::Tell && loginContext().DbConn)
            own.emplace(*loginContext().DbConn);
        work();
        return true;
    } catch (...) {
        answerCurrentFailure(formName, procedureName, onFailure);
        return false;
    }
}

namespace {

// The deliveries of events running on this thread, by the event loop that delivers them.
thread_local PlainStack<int> deliveries;
thread_local quint64 escapedCount = 0;

// The window an event went to, for the log: the form that holds the object, else its
// window, else the program.
QString windowNameOf(QObject* receiver) {
    if (const ui::Form* form = ui::Form::formOf(receiver))
        if (!form->objectName().isEmpty())
            return form->objectName();
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        if (const QWidget* window = widget->window(); window && !window->objectName().isEmpty())
            return window->objectName();
    return QCoreApplication::applicationName();
}

QString eventName(QEvent::Type type) {
    const char* key = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
    return key ? QString::fromLatin1(key) : QStringLiteral("Event %1").arg(int(type));
}

}  // namespace

EventDelivery::EventDelivery() : guards_(false) {
    const int level = eventLoopLevel();
    // The first delivery of an event loop guards it, unless a handler's work runs in that
    // loop: a failure inside an event sent within an action ends that action, as its
    // handler or the delivery that began it tells, rather than letting it go on.
    guards_ = (deliveries.empty() || deliveries.back() != level) && !insideHandler();
    deliveries.push_back(level);
}

EventDelivery::~EventDelivery() { deliveries.pop_back(); }

void EventDelivery::answerEscaped(QObject* receiver, QEvent* event) {
    ++escapedCount;
    const QString procedure = eventName(event ? event->type() : QEvent::None);
    const QString window = receiver ? windowNameOf(receiver) : QCoreApplication::applicationName();
    answerCurrentFailure(window, procedure, OnFailure::Tell);
}

quint64 EventDelivery::escapedFailures() { return escapedCount; }

}  // namespace tervian::runtime
