#pragma once

#include <QDate>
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
// The financial year (April to March) a day falls in, by the calendar year it begins
// in: 2026 for 28/12/2026 and for 15/03/2027. The year code is that number, so the
// documents numbered within it read "1/2026-27".
int financialYearOf(const QDate& day);
// Makes the financial year of the day (today's by default) the active year of company 1
// when no year exists yet.
void ensureFirstYear(const QDate& today = QDate::currentDate());
// Gives the pharmacy its own firm (row 1 of Pharma_Company) from the company
// information, and fills each blank column of a firm already there: each column from the
// company information's row 1 (lab_Company, its phones as Company Information keeps
// them), else from the general company master's (Gen_Company), which alone holds the drug
// licence and the tax numbers the sale slip prints. A column that holds a value keeps it
// (the name too). True when the pharmacy's firm has a name after.
bool fillPharmacyCompany();
// Gives SETTINGS its single row when it has none: the focus colour (light yellow) and
// every switch off, so that a fresh installation colours its fields.
void ensureSettingsRow();
// Gives a fresh database the usual titles (the registration takes the sex from the
// title: "Mr." and "Master" male, "Mrs.", "Miss" and "Ms." female, "Baby" and "Dr."
// either; "Mr." first), the eight blood groups, the usual occupations (none the
// default) and the country's states and union territories, so that a patient can be
// registered, and a city and an area added, on the first day. A master that holds
// rows of its own already is left alone.
void seedPatientMasters();

}  // namespace tervian::runtime
