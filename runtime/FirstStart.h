#pragma once

#include <QString>

namespace tervian::runtime {

// A fresh database has no users: the installing person chooses the administrator's
// password (there is none built in).
bool hasAdministrator();
// Creates user 1, login "ADMIN", with every module. Refuses an empty password.
void createAdministrator(const QString& password);
// The administrator's password that TERVIAN_ADMIN_PASSWORD gives, removed from the
// environment at once so that no program or tool started later inherits it.
QString takeAdministratorPasswordFromEnvironment();
// Makes year 1 of company 1 the active financial year when no year exists yet.
void ensureFirstYear();
// Gives SETTINGS its single row when it has none: the focus colour (light yellow) and
// every switch off, so that a fresh installation colours its fields.
void ensureSettingsRow();
// Gives a fresh database the usual titles (the registration takes the sex from the
// title: "Mr." and "Master" male, "Mrs.", "Miss" and "Ms." female, "Baby" and "Dr."
// either; "Mr." first), the eight blood groups and the usual occupations (none the
// default), so that a patient can be registered on the first day. A master that holds
// rows of its own already is left alone.
void seedPatientMasters();

}  // namespace tervian::runtime
