#pragma once

#include <QString>

namespace tervian::runtime {

// A fresh database has no users: the installing person chooses the administrator's
// password (there is none built in).
bool hasAdministrator();
// Creates user 1, login "ADMIN", with every module. Refuses an empty password.
void createAdministrator(const QString& password);
// Makes year 1 of company 1 the active financial year when no year exists yet.
void ensureFirstYear();
// Gives SETTINGS its single row when it has none: the focus colour (light yellow) and
// every switch off, so that a fresh installation colours its fields.
void ensureSettingsRow();

}  // namespace tervian::runtime
