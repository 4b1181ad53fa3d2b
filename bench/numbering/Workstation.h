#pragma once

#include <QString>

namespace tervian::bench {

// How a workstation takes its numbers.
enum class Numbering {
    Suite,  // the suite's way: Get_MaxNo inside the saving transaction, under the table lock
    Bare,   // the bare engine: one counter row, locked, read and moved on, in the same transaction
};

// One workstation process: connects through dbconfig.ini of TERVIAN_HOME, says "ready",
// waits for "go" on its input, saves the documents and exits (0 when all were saved).
int runWorkstation(Numbering numbering, int documents);

// The bare engine's tables: the counter row and a document table of the same shape.
void createBareTables();

}  // namespace tervian::bench
