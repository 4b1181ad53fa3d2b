#pragma once
// The sign-in of a program, tested once for every program: its login window driven by
// the controls' names, the launcher's hand-over and the program's first window. A
// program's test file describes the program and instantiates the cases:
//
//   INSTANTIATE_TEST_SUITE_P(Op, ProgramLoginTest, ::testing::Values(opLogin()), tt::programName);

#include "runtime/LoginWindow.h"
#include "testing/ProgramName.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QString>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace tervian::testing {

// What the login cases need to know of a program.
struct LoginProgram {
    std::string name;  // names the instantiated cases
    std::function<std::unique_ptr<runtime::LoginWindow>()> makeLogin;
    std::function<runtime::SignInConfig()> handOverRules;  // the rules the launcher's hand-over follows
    int module = 0;          // the module its users hold
    int otherModule = 0;     // a module of another program
    QString executable;      // "TervianOP"
    QString loginWindow;     // its first window without a valid hand-over
    QString mainWindow;      // its first window with one
    bool readsDiscount = false;       // DiscountSwitch follows SETTINGS.DiscountRequired
    bool escapeEndsAnywhere = false;  // else Esc ends the program in the name box only
    QString shiftDateFormat = QStringLiteral("dd/MM/yyyy");  // how ShiftDate holds the working date
};

inline void PrintTo(const LoginProgram& program, std::ostream* os) { *os << program.name; }


class ProgramLoginTest : public DatabaseTest, public ::testing::WithParamInterface<LoginProgram> {
protected:
    const LoginProgram& program() const { return GetParam(); }
    // A new login window of the program, on a login context as the program starts it.
    std::unique_ptr<runtime::LoginWindow> freshLogin();
    // The launcher's hand-over of the user (shift 2 of 09/03/2026, year 1) on a login
    // context as the program starts it, with a ticket of the program's module or none.
    bool handOver(qint32 user, const QString& name, bool withTicket = true);
    // ShiftDate of a working date, as the program keeps it.
    QString shiftDateText(const QDate& date) const;

    ScriptedMessages messages;
};

// Links the cases into every test program that includes this header.
bool programLoginCases();
inline const bool programLoginCasesLinked = programLoginCases();

}  // namespace tervian::testing
