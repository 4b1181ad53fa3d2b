#pragma once

#include <QString>
#include <optional>

namespace tervian::db {

class DbError;

// Whether a failure of the database's surroundings is told after a save (whose one
// transaction was undone, so nothing of it was stored) or after any other action.
enum class FaultAt { Save, Action };

// The window's words for a fault of what holds the database (DbError::
// isSurroundingsFault: the disk full or failing, the database read-only, damaged or
// restored under the program, the server out of reach or its connection lost, a lock not
// had in time) and for a connection the program does not hold open (NotOpen): what
// happened, whether anything was saved, and what to do. None for any other failure, and
// none where the database layer's own text already says what became of the save (an
// outcome it could not learn). Kept here, below the runtime, so that the libraries that
// read for a window (the search list) tell a fault in the same words.
std::optional<QString> databaseFaultText(const DbError& error, FaultAt at);

}  // namespace tervian::db
