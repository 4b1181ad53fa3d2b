#pragma once

#include "platform/db/ConnectionSettings.h"

#include <QString>

namespace tervian::runtime {

// The start-up set-up of a program: dbconfig.ini, the connection (and the schema),
// company, active year, date pattern, option switches, registration options and the
// "Not Required" rows of the address and personal masters. Throws on failure.
void Open_Connection();

// Sets YearCode from the company's active financial year; without one, says so.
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
