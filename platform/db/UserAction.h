#pragma once

namespace tervian::db {

// True, on the program's main thread, while it handles what the user just did: from a
// key, a shortcut, a mouse click, the wheel, a context menu or a touch until the program
// turns to its timers again (the events of that input, and what they called or posted,
// are done). Whatever runs then (the rights read, the checks, the save) is the user's own
// try, and a lost connection is opened again at once for it (Database::open()); a timer's
// work, a background refresh, is not. Watched from the application object's start on.
bool handlingUserAction();

}  // namespace tervian::db
