#pragma once

namespace tervian::firststart {

// Everything a database needs before the first working day, on the open connection of
// the login context, after the schema upgrade: the first financial year, the settings
// row, the titles and blood groups, the print settings of the documents and the
// catalogue of the programs' windows and menu items. Every step keeps what is there;
// run again after an upgrade, it adds what the programs brought new.
void prepareDatabase();

}  // namespace tervian::firststart
