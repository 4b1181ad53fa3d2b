#pragma once

#include "runtime/SignIn.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace tervian::runtime {

// What a program's start-up needs to know of it.
struct ProgramInfo {
    QString name;        // executable name, e.g. "TervianOP"
    QString title;       // default title of its message boxes, e.g. "Tervian OP"
    int moduleCode = 0;  // its Adm_UserModule code (0: no module check)
    // The sign-in rules of both roads; its module code is taken from moduleCode.
    SignInConfig login;
    // Signs a user in when no command line was handed over; false ends the program.
    // Empty while a program has no login window of its own yet.
    std::function<bool()> signIn;
    // Builds the main window once the user is known.
    std::function<QWidget*()> mainWindow;
    // The program's own set-up in place of the general Open_Connection (the laboratory
    // programs read their own options); it throws on failure.
    std::function<void()> setUp;
    // Runs right after the set-up, before the command line or the login (e.g. the SMS
    // readers); it handles its own failures.
    std::function<void()> afterConnection;
    // The splash shown while the program starts; it closes when the login or the main
    // window opens. The login opens no sooner than splashMilliseconds after the start.
    std::function<QWidget*()> splash;
    int splashMilliseconds = 0;
};

// Program-wide values a window sets just before it shows another that reads them.
struct ProgramState {
    qint16 ReportType = 0;  // the report the report form runs; 0 when none
    bool IsInsuranceRegistration = false;
    bool IsFollowUpRegistration = false;
    bool IsShortRegistration = false;
    // The admission, receipt, charges and final bill windows (and the insurance billing
    // that shares them) work on insurance-company admissions while it is true; only the
    // insurance program sets it, the in-patient menu sets it false before those windows.
    bool InsuranceMode = false;
};
ProgramState& programState();

// Names the application and the default title of its message boxes; window captions
// stay exactly as the windows set them.
void setUpApplication(const ProgramInfo& info);

// The common start of every program: the application, the message title, the set-up
// (Open_Connection), the launcher's command line or the login, the main window.
// A set-up failure is logged, shown with its cause and ends the program with exit
// code 1. With TERVIAN_MESSAGES=stderr messages go to standard error; with
// TERVIAN_QUIT_AFTER_START=1 the program leaves as soon as its first window (the login
// or the main window) would show, after writing "shown: <window name>" to standard error;
// its messages go to standard error too, since no one is there to answer them.
int runProgram(int argc, char** argv, const ProgramInfo& info);

// A main window for programs whose own window is not built yet: title and status bar.
QWidget* makeBasicMainWindow(const QString& title);

}  // namespace tervian::runtime
