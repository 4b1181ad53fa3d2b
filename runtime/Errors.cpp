#include "runtime/Errors.h"

#include "platform/db/DbError.h"
#include "platform/files/PrivateFile.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"
#include "runtime/LoginContext.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QTime>
#include <optional>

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
// for the administrator.
void recordLocally(const ErrorInfo& error, const QString& description, const QString& first, const QString& second) {
    files::PrivateFile file(localErrorLogPath());
    if (!file.openPrivately(files::PrivateFile::Content::Append))
        return;
    const QString line = QStringList{QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                     QString::number(error.number), first, second,
                                     QString::number(loginContext().UserCode), description.simplified()}
                             .join(QLatin1Char('\t'));
    file.write(line.toUtf8() + '\n');
}

// No connection yet, or the server gone: nobody is shown the failed recording, as the
// caller tells the user the real reason.
bool databaseUnreachable(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const db::DbError& e) {
        return e.kind() == db::DbError::Kind::NotOpen || e.kind() == db::DbError::Kind::OpenFailed;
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

namespace {

// The database's refusal of a value before or as its statement ran, or nothing.
std::optional<db::DbError> unstorable(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const db::DbError& e) {
        if (e.kind() == db::DbError::Kind::Unstorable)
            return e;
        return std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

bool Handle(const QString& formName, const QString& procedureName, OnFailure onFailure,
            const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (...) {
        const ErrorInfo error = ErrorInfo::current();
        // A value the database refused before its statement ran is the entry's, not a
        // fault: told at its field where a form holds it, and not logged.
        if (const std::optional<db::DbError> refused = unstorable(std::current_exception())) {
            if (onFailure != OnFailure::Tell)
                return false;
            ui::Form* form = ui::Form::acting();
            static const QRegularExpression length(QStringLiteral("value too long for type character[^(]*\\((\\d+)\\)"));
            const QRegularExpressionMatch tooLong = length.match(error.description);
            // At the field of the column refused (SQLite's check names it), else at one
            // tied to a column of that length.
            const bool told = form
                && (tooLong.hasMatch() ? form->refuseLongerThan(tooLong.captured(1).toInt(), refused->column())
                                       : form->refuseControlCharacters());
            if (!told)
                Messages::show(error.description, form ? form->windowTitle() : loginContext().MsgTitle,
                               Messages::Icon::Warning);
            return false;
        }
        Log_Error(formName, procedureName, error);
        if (onFailure == OnFailure::Tell)
            Messages::show(unhandledErrorText(error.description), {}, Messages::Icon::Critical);
        return false;
    }
}

}  // namespace tervian::runtime
