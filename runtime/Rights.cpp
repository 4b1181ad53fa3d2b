#include "runtime/Rights.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/UserAction.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QDateTime>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

namespace tervian::runtime {

namespace {

const char* rightColumn(int rightNumber) {
    static const char* columns[] = {"DataAccess",  "DataSave",   "DataUpdate", "DataDelete",
                                    "DataProcess", "DataPrint",  "DataExport", "DataPreview",
                                    "DataSMS",     "DataEmail",  "DataCancel", "DataAuthorise"};
    if (rightNumber < 1 || rightNumber > 12)
        throw AppError(AppError::InvalidCall, QStringLiteral("There is no right number %1.").arg(rightNumber));
    return columns[rightNumber - 1];
}

// Reads the right; a failure comes out of it.
bool readRight(const QString& formName, int rightNumber) {
    rightColumn(rightNumber);  // refuses a number without a column
    const LoginContext& ctx = loginContext();
    db::Database& db = dbConn();
    // Asked at every menu item and button: the whole statement of each right is made once
    // for each engine (its row limit is the dialect's), so a question builds no text.
    using Texts = std::array<QString, 12>;
    static const std::array<Texts, 2> statements = [] {
        std::array<Texts, 2> texts;
        for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres})
            for (int right = 1; right <= 12; ++right)
                // A form kept under several modules has a row per module: the running
                // program's row decides, else the row of the lowest form code.
                texts[engine == db::Engine::Postgres ? 1 : 0][size_t(right - 1)] =
                    QStringLiteral("SELECT %1 FROM FORMRIGHTS WHERE UserCode = ? AND UPPER(DataFormName) = UPPER(?) "
                                   "ORDER BY CASE WHEN ModuleCode = ? THEN 0 ELSE 1 END, "
                                   "COALESCE(FormCode, 2147483647)")
                        .arg(QString::fromLatin1(rightColumn(right)))
                    + db::Dialect(engine).limit(1);
        return texts;
    }();
    const QString& sql = statements[db.engine() == db::Engine::Postgres ? 1 : 0][size_t(rightNumber - 1)];
    const QVariant value = db.scalar(sql, {ctx.UserCode, formName, ctx.ModuleCode});
    return ctx.UserCode == 1 || (value.isValid() && !value.isNull() && value.toInt() == 1);
}

// The refusal of a right a window shows after a read that failed on a fault of the
// database, which was told already: the user heard why the action stopped, and the refusal
// would tell a right the user may well hold. Passed over once, within the same action.
bool isRefusalOfARight(const QString& text) {
    const QString plain = text.trimmed();
    return plain == AccessDeniedMenu || plain == QLatin1String("Access Denied");
}

// Until the user's action ends (the program turns to its timers again), the next message
// that refuses a right is not shown; every other message goes on as before, and ends the
// passing over. The messages' handler set before is put back then, unless another was set
// meanwhile (a test's own, which is kept).
struct PassOverRefusal {
    struct State {
        ui::Messages::Handler before;
    };
    std::shared_ptr<State> state;

    // Puts the handler before back while this one is still the one set.
    static void end(const std::shared_ptr<State>& state) {
        const ui::Messages::Handler now = ui::Messages::handler();
        const PassOverRefusal* current = now.target<PassOverRefusal>();
        if (current && current->state == state)
            ui::Messages::setHandler(state->before);
    }
    ui::Messages::Answer operator()(const ui::Messages::Message& message) const {
        // Ending puts another handler in this one's place, which destroys this object: only
        // what is copied here is used after it.
        const std::shared_ptr<State> held = state;
        end(held);
        if (isRefusalOfARight(message.text))
            return ui::Messages::Answer::Ok;
        return ui::Messages::show(message.text, message.title, message.icon, message.buttons, message.defaultAnswer);
    }
};

// The passing over still waiting for its refusal: a right read after it (another
// window's, later in the same action) ends it, so that read's own refusal is told.
std::weak_ptr<PassOverRefusal::State> waitingPassOver;

void passOverTheRefusalThatFollows() {
    auto state = std::make_shared<PassOverRefusal::State>();
    state->before = ui::Messages::handler();
    ui::Messages::setHandler(PassOverRefusal{state});
    waitingPassOver = state;
    QTimer::singleShot(0, [state] { PassOverRefusal::end(state); });
}

void endWaitingPassOver() {
    if (const std::shared_ptr<PassOverRefusal::State> state = waitingPassOver.lock())
        PassOverRefusal::end(state);
    waitingPassOver.reset();
}

}  // namespace

std::optional<bool> readUserRight(const QString& formName, int rightNumber) {
    // The refusal that follows now is this read's, never the one a failed read before it
    // passed over.
    endWaitingPassOver();
    try {
        return readRight(formName, rightNumber);
    } catch (const db::DbError& error) {
        if (!databaseFaultText(error, FaultAt::Action)) {
            Log_Error(QStringLiteral("Public_Dec"), QStringLiteral("Get_UserRights"), ErrorInfo::from(error));
            return false;
        }
        // The database could not be asked: that is what the user is told, never a refusal
        // of a right the user may well hold, and the action stops there.
        if (insideHandler()) {
            // A telling handler tells the fault in its words; a log-only one says nothing of
            // it, and is told here while it runs for the user's action. Either way the
            // caller's refusal never runs.
            if (!insideTellingHandler() && db::handlingUserAction())
                tellDatabaseFault(error, FaultAt::Action);
            throw;
        }
        // Outside any handler no exception may leave: the user's action is told the fault;
        // a read nobody asked for at this moment (a menu enabled at start or on a timer)
        // says nothing.
        if (db::handlingUserAction())
            tellDatabaseFault(error, FaultAt::Action);
        return std::nullopt;
    } catch (...) {
        Log_Error(QStringLiteral("Public_Dec"), QStringLiteral("Get_UserRights"), ErrorInfo::current());
        return false;
    }
}

bool Get_UserRights(const QString& formName, int rightNumber) {
    if (const std::optional<bool> granted = readUserRight(formName, rightNumber))
        return *granted;
    // Not read, and told so where the user acted: the caller's refusal that follows would
    // tell a right the user may well hold, and is passed over.
    if (db::handlingUserAction())
        passOverTheRefusalThatFollows();
    return false;
}

void User_Action(qint32 userCode, const QString& formName, const QVariant& reference, qint32 branchCode,
                 qint32 finYearCode, int actionNumber) {
    Handle(QStringLiteral(""), QStringLiteral("User_Action"), OnFailure::LogOnly, [&] {
        const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // An empty reference is stored as empty text, not as a missing value.
        QString referenceText = reference.isNull() ? QString() : reference.toString();
        if (referenceText.isNull())
            referenceText = QStringLiteral("");
        try {
            dbConn().exec(QStringLiteral("INSERT INTO USERACTIONS (UserCode, UserAction, ActionDateTime, RefNumber, "
                                         "FormName, FinYearCode, BranchCode) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {userCode, actionNumber, when, referenceText, formName, finYearCode, branchCode});
        } catch (const db::DbError& e) {
            // Its answer lost with the connection: the row may be stored, and is never sent
            // again (it would be stored twice). Logged as the record's own gap, not told to
            // the user, whose action went through.
            if (e.kind() != db::DbError::Kind::OutcomeUnknown)
                throw;
            ErrorInfo gap = ErrorInfo::from(e);
            gap.description = QStringLiteral("The record of action %1 in %2 may not have been stored: the connection "
                                             "to the database server was lost as it was sent.")
                                  .arg(actionNumber)
                                  .arg(formName);
            Log_Error(QStringLiteral(""), QStringLiteral("User_Action"), gap);
        }
    });
}

void Record_Action(const QString& formName, int actionNumber, const QVariant& reference) {
    const LoginContext& ctx = loginContext();
    User_Action(ctx.UserCode, formName, reference, ctx.BranchCode, ctx.FinYearCode, actionNumber);
}

void Terminate(bool ask, QWidget& window) {
    Handle(QStringLiteral("modGenRoutines"), QStringLiteral("Terminate"), OnFailure::LogOnly, [&] {
        if (ask
            && ui::Messages::show(QStringLiteral("Are you sure to Exit"), window.windowTitle(),
                                  ui::Messages::Icon::Question, ui::Messages::Buttons::YesNo)
                   != ui::Messages::Answer::Yes)
            return;
        if (auto* form = qobject_cast<ui::Form*>(&window))
            form->closeWithoutAsking();
        else
            window.close();
    });
}

}  // namespace tervian::runtime
