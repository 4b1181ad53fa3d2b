#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace tervian::runtime {

// What differs between the programs' sign-ins; both roads (the login window and the
// launcher's hand-over) follow it.
struct SignInConfig {
    QString formName;            // the login window's name: first label of its logged failures
    int moduleCode = 0;          // the Adm_UserModule module a user other than 1 must hold; 0: none (the launcher)
    bool readsDiscount = false;  // DiscountRequired after a sign-in and after the hand-over
    int maxAttempts = 3;         // the refused attempt that ends the program
    QString shiftDateFormat = QStringLiteral("dd/MM/yyyy");  // how ShiftDate holds the working date
};

// The user a sign-in found, as Adm_user holds it.
struct SignedInUser {
    qint32 userCode = 0;
    QString userName;
    QString loginName;
    qint16 userType = 1;  // 1 when the column is empty
};

// The active user whose login name equals the typed one in capitals (the typed name is
// not trimmed) and whose stored password verifies against the typed one (blanks around
// it ignored), and who may open the module (user 1 every module); the first such row.
// Nothing for none. Database failures are thrown.
std::optional<SignedInUser> findSignInUser(const QString& loginName, const QString& password, int moduleCode);

// The active user of that code, or nothing.
std::optional<SignedInUser> activeUser(qint32 userCode);

// Completes the login context after a successful sign-in: the user's fields, the shift
// (code and name), the working date (ShiftDate in the configured form, LoginDate as
// "dd/MM/yyyy") and, when the program reads it, the discount switch.
void completeSignIn(const SignedInUser& user, qint16 shiftCode, const QDate& workingDate, const SignInConfig& config);

// The working date as ShiftDate holds it under the configuration.
QString workingDateText(const QDate& workingDate, const SignInConfig& config);

// One login window's attempts: counts them, checks the user, tells a refusal.
class SignIn {
public:
    enum class Result {
        SignedIn,  // the login context is complete
        Refused,   // "Invalid login and password " was shown; another attempt may follow
        Ended,     // refused for the last allowed time: the program is to end
        Failed,    // a failure was logged and told; the attempt counts
    };

    explicit SignIn(SignInConfig config) : config_(std::move(config)) {}

    Result attempt(const QString& loginName, const QString& password, qint16 shiftCode, const QDate& workingDate);
    int attempts() const { return attempts_; }
    const SignInConfig& config() const { return config_; }

private:
    SignInConfig config_;
    qint16 attempts_ = 0;
};

// The launcher's hand-over for a program: Accept_CommandLine for the configured module
// with the ticket, then the discount switch when the program reads it. True when the
// user was taken over.
bool acceptHandOver(const QString& commandLine, const QString& ticket, const SignInConfig& config);

// The shift code of a shift list text ("First Shift" 1 ... "General Shift" 0), compared
// exactly; -1 for a text that names no shift.
int shiftCodeOf(const QString& text);

}  // namespace tervian::runtime
