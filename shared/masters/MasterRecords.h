#pragma once

#include "platform/db/Dialect.h"
#include "platform/db/SaveOutcome.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

namespace tervian::masters {

// One column value that a master writes besides code, name and default.
using ColumnValue = QPair<QString, QVariant>;

// A table whose rows name a master's code: a row there keeps the code from being deleted.
// A table that does not exist in the database holds no references when it may be missing.
struct MasterReference {
    QString table;
    QString column;
    bool mayBeMissing = true;
};

// The listing's text of a 0/1 flag column: "Yes" or "No", as a select list's expression,
// so that a master's view and its list report say it in the same words.
QString yesNoText(const QString& column);

// How a master's rows are kept: its table, its columns and the rules its save and its
// delete check inside their transaction.
struct MasterTable {
    QString table;
    QString codeColumn;
    QString nameColumn;
    QString defaultColumn;          // empty: no Default column
    QString activeColumn;           // empty: no Active column
    bool hasNotRequiredRow = true;  // the code-0 row, which every new row needs
    bool changeNeedsCode = false;   // a change needs its code still in the table
    bool uniqueNames = true;        // two rows may not share a name
    bool lockForName = false;       // the name is checked under the table's lock
    bool deleteNeedsRow = false;    // a delete that finds no row is not found
    bool referencedSaveRefused = false;  // a reference the database refuses is a refusal
    QString createdByColumn = QStringLiteral("Createdby");
    QString createdDateColumn = QStringLiteral("Createddt");
    QString modifiedByColumn = QStringLiteral("Modifiedby");
    QString modifiedDateColumn = QStringLiteral("Modifieddt");
    QList<MasterReference> references;
};

// A row of another master that an entry names (its area, its city, its test method),
// looked at under a share lock inside the save: one removed meanwhile refuses the save at
// the box that shows it, rather than storing a code that names nothing.
struct MasterLink {
    QString table;
    QString codeColumn;
    qint32 code = 0;
    QString field;  // the name box of the pick
};

// One row as its window holds it, to be saved.
struct MasterEntry {
    bool adding = true;
    qint32 code = 0;         // the row changed (mode Change)
    qint32 codeShown = 0;    // the number the code box holds (0 when empty)
    QString name;            // trimmed
    int isDefault = -1;      // -1: the master has no Default box; else 0 or 1
    int isActive = -1;       // -1: the master has no Active box; else 0 or 1
    QList<ColumnValue> values;
    QVariant user;           // who the creation or change columns name
    QDate today;
    db::Condition rowScope;        // what names the row beside its code
    db::Condition duplicateScope;  // where another row of the name is sought
    QList<MasterLink> links;       // the other masters' rows it names
};

// Why the records refused a save or a delete: the reason of the refusal's outcome, by which
// the window chooses the master's own text.
enum class MasterRefusal {
    None,
    CodeMissing,    // the code-0 row of a new row, or the code changed, is not there
    NameTaken,      // another row holds the name
    Referenced,     // other rows name the code (the master's own look)
    ReferencedRow,  // the database refused the delete because of a reference
    SaveReferenced, // the database refused the save because of a reference
    OwnRows,        // the master's own rows refused
};

// The code of a new row, taken inside the save's transaction.
using MasterNextCode = std::function<qint32()>;
// The master's rows of other tables, written (or removed) inside the same transaction:
// false refuses and rolls the whole back.
using MasterOwnRows = std::function<bool(qint32 code)>;

// True when the row of the code is there.
bool masterCodeExists(const MasterTable& table, qint32 code);
// True when a row of another master that a row names is there (its state, blood group).
bool linkedRowExists(const QString& table, const QString& codeColumn, const QVariant& code);
// True when a row within the scope holds the name, ignoring case: any row, or with
// `excludeCode` any row but the one of `otherThan`.
bool masterNameTaken(const MasterTable& table, const QString& name, bool excludeCode, qint32 otherThan,
                     const db::Condition& scope);
// True when a row of a referring table names the code.
bool masterReferenced(const MasterTable& table, qint32 code);
// The largest code of the table plus one, under the table's numbering lock.
qint32 nextMasterCode(const MasterTable& table);

// Saves a new row under the next code, or the change of a row, with its own rows and the
// Default rule, in one transaction that checks the code, the name (again, whatever the
// window checked) and rolls back whole on a refusal. Saved with the row's code; refused
// for a MasterRefusal (the code's and the name's at "txtcode" and "txtname").
db::SaveOutcome saveMasterRow(const MasterTable& table, const MasterEntry& entry, const MasterNextCode& nextCode,
                            const MasterOwnRows& ownRows);

// Deletes the row of the code with its own rows, in one transaction that refuses while
// other rows name the code.
// `referenced` is the master's own look at the rows that name the code (none: the
// table's references).
db::SaveOutcome deleteMasterRow(const MasterTable& table, qint32 code, const db::Condition& rowScope,
                                const std::function<bool(qint32 code)>& referenced, const MasterOwnRows& ownRows);

}  // namespace tervian::masters
