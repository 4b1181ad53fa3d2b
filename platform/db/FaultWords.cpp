/*
 * Turns the kind of a database error into two lines of text for a window: what happened, then what
 * the user can do. A first test turns away errors that have no such words, a switch picks a
 * sentence and a remedy by kind, and the end of the function joins them to suit a save or another
 * action. Nothing is kept between calls.
 */
#include "platform/db/FaultWords.h"

#include "platform/db/DbError.h"

namespace tervian::db {

std::optional<QString> databaseFaultText(const DbError& error, FaultAt at) {
    // NotOpen is admitted by name beside the surroundings faults; any other failure leaves here
    // with no text.
    if (!error.isSurroundingsFault() && error.kind() != DbError::Kind::NotOpen)
        return std::nullopt;
    // What happened, and what the user does about it.
    QString happened, remedy;
    // Each remedy carries one %1 for the verb put in at the end, so a new case needs that
    // placeholder too.
    switch (error.kind()) {
    case DbError::Kind::NotOpen:
        happened = QStringLiteral("This program's connection to the database is closed");
        remedy = QStringLiteral("Close the program, start it again and %1 again.");
        break;
    case DbError::Kind::DiskFault:
        happened = QStringLiteral("The disk holding the database could not be read or written");
        remedy = QStringLiteral("Ask the administrator to check the disk, then %1 again.");
        break;
    case DbError::Kind::Damaged:
        happened = QStringLiteral("The database is damaged");
        remedy = QStringLiteral("Ask the administrator to restore it from the last backup, then %1 again.");
        break;
    case DbError::Kind::Replaced:
        happened = QStringLiteral("The database was restored from a backup while this program was open");
        remedy = QStringLiteral("Close the program, start it again and %1 again.");
        break;
    case DbError::Kind::DiskFull:
        happened = QStringLiteral("The disk holding the database is full");
        remedy = QStringLiteral("Free space on it and %1 again.");
        break;
    case DbError::Kind::ReadOnly:
        happened = QStringLiteral("The database takes no changes at present (it is read-only)");
        remedy = QStringLiteral("Ask the administrator to make it writable again, then %1 again.");
        break;
    case DbError::Kind::Busy:
        happened = QStringLiteral("The database is held by a save at another counter");
        remedy = QStringLiteral("Wait a moment and %1 again.");
        break;
    case DbError::Kind::OpenFailed:
    case DbError::Kind::ConnectionLost:
        happened = QStringLiteral("The connection to the database was lost");
        remedy = QStringLiteral("Check that the database server is running and that this computer reaches it, "
                                "then %1 again.");
        break;
    // A kind that passed the first test but has no case above also gives no text, so a new kind
    // stays unworded until it gets one.
    default:
        return std::nullopt;
    }
    // DiskFull after a save reads "The disk holding the database is full: nothing was saved.",
    // then "Free space on it and save again."
    if (at == FaultAt::Save)
        return happened + QStringLiteral(": nothing was saved.\r\n") + remedy.arg(QStringLiteral("save"));
    return happened + QStringLiteral(", so this could not be finished.\r\n") + remedy.arg(QStringLiteral("try"));
}

}  // namespace tervian::db
