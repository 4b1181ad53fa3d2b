#pragma once

namespace tervian::firststart {

// Gives lab_Company and Gen_Company their row 1, the hospital's own firm, empty, when
// they have none: the company information and the company masters open on it for the
// administrator to fill.
void ensureCompanyRow();

// Gives the pharmacy its patient types when it has none: the sales counters offer IP, OP
// and General, General preselected (Administration, Pharmacy, Pharmacy Configurations
// changes them). A type list or default already stored, even an empty one, is kept.
void ensurePharmacyPatientTypes();

// Everything a database needs before the first working day, on the open connection of
// the login context, after the schema upgrade: the first financial year, the settings
// row, the titles, blood groups and occupations, the company row, the pharmacy's patient types, the print settings of
// the documents and the catalogue of the programs' windows and menu items. Every step
// keeps what is there; run again after an upgrade, it adds what the programs brought new.
void prepareDatabase();

}  // namespace tervian::firststart
