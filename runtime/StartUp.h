#pragma once

#include "platform/db/ConnectionSettings.h"

#include <QString>

namespace tervian::runtime {

// The start-up set-up of a program: dbconfig.ini, the connection (and the schema),
// company, active year, date pattern, option switches, registration options and the
// "Not Required" rows of the address and personal masters. Throws on failure.
void Open_Connection();

// The set-up every program's start begins with (the general one above, the laboratory's
// and the pharmacy's): dbconfig.ini read, the connection it names opened in the login
// context with its schema brought up to date, company 1.
void Open_Database();
// The set-up every program's start ends with: the reports folder beside the program and
// the date pattern "dd/MM/yyyy".
void Set_ReportsFolderAndDates();

// Sets YearCode from the company's active financial year; without one, says so under the
// message title the program has set by then, and leaves the year.
void Get_CurrentYear();
// Inserts the registration options that are missing (inside the caller's transaction).
void Get_RegConfig();
void Add_RegConfig(const QString& optionName, qint16 value);
// Inserts the code-0 "Not Required" rows that are missing.
void Create_DefaultMasters();

// The connection that dbconfig.ini (as read into the login context) names; PROVIDER
// sqlite (the default) or postgres. A dbconfig.ini that could not be read fails here
// with its cause.
db::ConnectionSettings connectionSettingsFromContext();


}  // namespace tervian::runtime
