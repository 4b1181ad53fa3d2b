#pragma once

#include "platform/db/SchemaUpgrade.h"

namespace tervian::schema {

// The suite's schema steps, in order: one per file NNN_area.sql of this folder.
std::vector<db::SchemaStep> steps();

// Creates or upgrades the suite's tables on an open connection.
void upgrade(db::Database& db);

}  // namespace tervian::schema
