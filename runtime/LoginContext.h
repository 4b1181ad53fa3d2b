#pragma once

#include "platform/db/Database.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

namespace tervian::runtime {

// Module codes of the programs (Adm_UserModule.ModuleCode).
namespace Module {
constexpr int InPatient = 2;
constexpr int OutPatient = 3;
constexpr int Pharmacy = 4;
constexpr int Laboratory = 5;
constexpr int Insurance = 8;
constexpr int Administration = 9;
}  // namespace Module

// What every program keeps after start-up and sign-in; one per process.
struct LoginContext {
    qint16 CompanyCode = 0;
    qint16 YearCode = 0;
    qint32 UserCode = 0;
    QString UserName;
    QString LoginName;
    qint16 UserType = 0;
    qint16 ShiftCode = 0;
    QString ShiftName;
    QString ShiftDate;  // working date, "dd/MM/yyyy"
    QString LoginDate;  // the working date as signed in, "dd/MM/yyyy"

    QString DbProvider;
    QString DbServer;
    QString DbName;
    QString DbUser;
    QString DbPassword;  // never logged or shown
    std::unique_ptr<db::Database> DbConn;

    QString MsgTitle;
    QString ReportPath;
    QString FocusIn;
    bool DiscountAllowed = false;
    bool BarcodeEnabled = false;
    qint32 DiscountSwitch = 0;

    QString SMSUserName;
    QString SMSPassword;  // never logged or shown
    QString SMSSenderID;  // set only by the SMS settings window's save
    qint16 SMSMode = 0;
    bool SMSRequired = false;

    qint32 FinYearCode = 0;
    qint32 BranchCode = 0;
    QPointer<QWidget> MainWindow;

    int ModuleCode = 0;  // the module code of the running program

    // The fields a sign-in or hand-over sets, kept to put them back after a refused hand-over.
    struct UserFields {
        qint32 UserCode = 0;
        qint16 YearCode = 0;
        qint16 ShiftCode = 0;
        QString ShiftDate;
        QString LoginDate;
        QString UserName;
        QString LoginName;
        qint16 UserType = 0;
    };
    UserFields userFields() const {
        return {UserCode, YearCode, ShiftCode, ShiftDate, LoginDate, UserName, LoginName, UserType};
    }
    void setUserFields(const UserFields& f) {
        UserCode = f.UserCode;
        YearCode = f.YearCode;
        ShiftCode = f.ShiftCode;
        ShiftDate = f.ShiftDate;
        LoginDate = f.LoginDate;
        UserName = f.UserName;
        LoginName = f.LoginName;
        UserType = f.UserType;
    }
};

LoginContext& loginContext();

// The open connection of the program; without one throws what a statement would meet
// (NotOpen, or why the opening failed: OpenFailed).
db::Database& dbConn();

// The working date as a date (invalid when the text is not "dd/MM/yyyy").
QDate shiftDate();

// Clears everything (tests start each case from a fresh process state).
void resetLoginContext();

// The program folder: TERVIAN_HOME when set, else the folder of the executable.
QString programFolder();

}  // namespace tervian::runtime
