#pragma once

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tervian::db {

// A failure of the database layer. Engine errors carry a negative number, as the
// suite's error log expects of database errors; using a connection that is not open
// carries the positive number NotOpen.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        Other,
        NotOpen,             // the connection was never opened or is closed
        OpenFailed,          // the database could not be reached or created
        IntegrityViolation,  // a delete or update refused by a reference
        UniqueViolation,     // a key or unique column repeated
        Busy,                // a lock could not be taken in time
        Unstorable,          // a value with no stored form (a NUL, a broken character, a date
                             // outside 1 to 9999), refused before its statement ran
        NotNullViolation,    // a column that must hold a value given none
        CheckViolation,      // a value outside its column's check
        DiskFull,            // the disk (or the database's allowed size) holds no more
        ReadOnly,            // the database takes no writes (a read-only file or server)
        ConnectionLost,      // the server's connection broke, or the server shut down
        OutcomeUnknown,      // the answer to a COMMIT was lost with the connection and the
                             // server could not yet be asked whether it committed
        DiskFault,           // the disk could not be read or written (an I/O error, the file
                             // not to be opened)
        Damaged,             // the database's file or a table of it is damaged
        Replaced,            // the database was restored under the program: no save is taken
    };

    static constexpr long EngineErrorNumber = -2147217900;
    static constexpr long NotOpenNumber = 3704;

    DbError(Kind kind, const QString& description, const QString& nativeCode = {});

    // The engine's own failure. The text keeps the engine's words but none of the values
    // it quotes (a detail line such as "Key (x)=(5) already exists", or ': "value"'), and
    // no secret the suite holds.
    static DbError fromSql(const QSqlError& error, const QString& context = {});
    static DbError fromEngine(const QString& nativeCode, const QString& text, bool connectionLost = false);
    static DbError notOpen();

    // The engine's text of a failure without the values it quotes.
    static QString withoutQuotedValues(const QString& engineText);

    Kind kind() const { return kind_; }
    long number() const { return kind_ == Kind::NotOpen ? NotOpenNumber : EngineErrorNumber; }
    QString description() const { return description_; }
    QString nativeCode() const { return nativeCode_; }
    // "Table.Column" of the column a text was too long for, where the engine names it
    // (SQLite's length checks do; PostgreSQL does not for this refusal); else empty.
    QString column() const { return column_; }
    // True for the engine's refusal of a constraint: a reference, a unique key, a value a
    // column must hold, a check. The entry's, not a fault of the program.
    bool isConstraintRefusal() const;
    // True for a fault of what holds the database rather than of the entry or the
    // program: the disk full or failing, the database read-only, damaged or restored under
    // the program, the server out of reach or its connection lost, a lock not had in time.
    // The statement that met it was undone (or never ran).
    bool isSurroundingsFault() const;
    // The table whose row a refused reference points at (the master removed meanwhile),
    // where the engine or the statement tells it; else empty.
    QString referencedTable() const { return referencedTable_; }
    void setReferencedTable(const QString& table) { referencedTable_ = table; }
    // True when the refused statement removed or rekeyed a row others refer to, rather
    // than storing a reference of its own.
    bool refusedRemoval() const { return refusedRemoval_; }
    void setRefusedRemoval(bool removal) { refusedRemoval_ = removal; }
    static QString source() { return QStringLiteral("Tervian.Database"); }

private:
    Kind kind_;
    QString description_;
    QString nativeCode_;
    QString column_;
    QString referencedTable_;
    bool refusedRemoval_ = false;
};

// The secrets the suite holds (database, backup, SMS and mail passwords): whoever reads one
// remembers it here, and every text that is logged or shown passes through mask().
namespace secrets {
// Remembers a secret for masking; empty texts are ignored.
void remember(const QString& secret);
// The text with every remembered secret, and the given ones, replaced by "****". A
// secret shorter than four characters is masked where it stands as a word of its own
// (so "5" does not turn every digit of a message into stars).
QString mask(QString text, const QStringList& more = {});
// Forgets every remembered secret (tests).
void forgetAll();
}  // namespace secrets

}  // namespace tervian::db
