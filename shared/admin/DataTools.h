#pragma once

namespace tervian::admin {

// Adds the clearing of data and the query tool to the form registry, and the restore
// unless told otherwise (the networked laboratory program carries none). The
// administration, laboratory and pharmacy programs call it.
void registerDataToolForms(bool withRestore = true);

}  // namespace tervian::admin
