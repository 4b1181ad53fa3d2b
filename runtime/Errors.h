#pragma once

#include "platform/db/FaultWords.h"

#include <QString>

class QEvent;
class QObject;
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>

namespace tervian::db {
class DbError;
}

namespace tervian::runtime {

// A failure of the programs' own code, numbered as the error log expects.
class AppError : public std::runtime_error {
public:
    // Numbers used by the suite's own checks.
    static constexpr long TypeMismatch = 13;
    static constexpr long Overflow = 6;
    static constexpr long InvalidUseOfNull = 94;
    static constexpr long InvalidCall = 5;

    AppError(long number, const QString& description, const QString& source = {});
    long number() const { return number_; }
    QString description() const { return description_; }
    QString source() const { return source_; }

private:
    long number_;
    QString description_;
    QString source_;
};

// The error a handler caught: number, description and where it came from.
struct ErrorInfo {
    long number = 0;
    QString description;
    QString source;

    static ErrorInfo from(const std::exception& e);
    static ErrorInfo current();  // of the exception being handled (inside a catch)
};

// Records a failure in ERRENTRY, once per day, window and description. A failure that
// cannot be recorded there goes to the local error log; it is shown only when recording
// failed for another reason than a database out of reach (no connection, the server gone).
void Log_Error(const QString& firstLabel, const QString& secondLabel, const ErrorInfo& error);

// The local error log in the program folder: one line per failure that the database
// could not record (time, number, the two labels, user code, description), tab-separated.
QString localErrorLogPath();

// What a failed handler tells the user beyond the log.
enum class OnFailure {
    LogOnly,  // handlers that fill lists or move the focus
    Tell,     // handlers that save, delete, post, print or send: the user must know
};

// The window's words for the database's refusal of a constraint (a master the entry
// refers to removed meanwhile, named where the refusal says which; a row others refer
// to; a key stored already; a value a column must hold, or outside its check); none for
// any other failure.
std::optional<QString> constraintRefusalText(const db::DbError& error);

// The window's words for a fault of what holds the database (platform/db/FaultWords.h).
using db::databaseFaultText;
using db::FaultAt;
// Tells such a fault in those words, under the message title; false (nothing told) for
// any other failure. Logs only the closed connection, the one that is the program's fault.
bool tellDatabaseFault(const db::DbError& error, FaultAt at);
// Inside a catch of a handler of its own: whether the failure being handled is such a
// fault; told as above when `tell` is set, and logged as above. The caller logs it then
// as nothing.
bool isCurrentDatabaseFault(FaultAt at, bool tell);

// What a master's row is called in the windows' words ("the test" for LAB_TestMaster),
// by its table, whatever its case; empty for a table that is no master.
QString masterWords(const QString& table);

// Runs the work of an event handler. A refusal that comes out of it is the entry's, not a
// fault, whatever `onFailure` says: a db::SaveRefused is told in its own words (the entry
// goes back to its field on the form acting), the database's refusal of a constraint in
// the words above, a value the database cannot store at its field, and a save whose
// outcome the server could not yet be asked (db::DbError::Kind::OutcomeUnknown) in its own
// words; none of them is logged. A fault of the database's surroundings (databaseFaultText)
// is never logged as the program's; with OnFailure::Tell it is told in those words, as is a
// connection the program does not hold open, which is logged as its fault. Any
// other failure is logged under the two labels and, with OnFailure::Tell, shown as
// "UnHandled Error Occured" and its description. A log-only handler tells a fault of the
// database as a telling one does while it runs for the user's action (a key, a click:
// db::handlingUserAction), once in that action, and says nothing of it on a timer (a
// background refresh). A log-only handler run inside a telling
// one (the checks a save makes) tells as that one does: the user's action never ends with
// nothing told.
// Returns true when the work finished.
bool Handle(const QString& formName, const QString& procedureName, OnFailure onFailure,
            const std::function<void()>& work);

// One event's delivery by the application (runtime::Application::notify): the guard at
// the event loop. The first delivery of each event loop (the program's, a modal box's)
// catches what escapes the slots, lambdas, event filters, key previews and timers it
// runs, unless a handler's work (Handle) runs in that loop, whose own catch then tells.
class EventDelivery {
public:
    EventDelivery();
    ~EventDelivery();
    EventDelivery(const EventDelivery&) = delete;
    EventDelivery& operator=(const EventDelivery&) = delete;
    // Whether this delivery is the one that catches.
    bool guards() const { return guards_; }
    // Inside its catch: tells the failure as a telling handler does (a refusal in its
    // words, a fault of the database in the window's words, any other failure logged and
    // shown), under the name of the window the event went to. The program goes on, and
    // the window keeps what was typed.
    static void answerEscaped(QObject* receiver, QEvent* event);
    // How many failures the guard caught on this thread: each a path whose own handler
    // is missing (tests).
    static quint64 escapedFailures();

private:
    bool guards_;
};

// Whether the work of a handler (Handle) runs on this thread now, in the event loop it was
// called from (not the timers' work a modal box inside it runs), and whether that handler
// tells its failures: what a failure thrown there comes to.
bool insideHandler();
bool insideTellingHandler();

// The text with every secret masked (the database and SMS passwords of the login, and
// what db::secrets remembers, such as the backup and mail passwords): for anything
// logged or shown.
QString withoutSecrets(QString text);

// The user-facing text of a failure that the user must see.
QString unhandledErrorText(const QString& description);

}  // namespace tervian::runtime
