/*
 * Looks up, saves and deletes the rows of a master table, with a MasterTable supplying the names
 * and rules so that the same statements serve different masters. saveMasterRow and deleteMasterRow
 * each open one transaction, check, write and commit last, so a refusal returned on the way stores
 * nothing. Within it they call the same lookups a window may call beforehand, because an earlier
 * answer can be out of date by the time of the write. Table and column names become part of the
 * SQL text while values are bound, so the names must come from the program's own configuration.
 */
#include "shared/masters/MasterRecords.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"

#include <QStringList>

namespace tervian::masters {

using runtime::dbConn;
using runtime::Record_Exists;

namespace {

// An empty field means that the refusal belongs to no particular box of the window.
db::SaveOutcome refused(MasterRefusal why, const QString& field = {}) { return db::SaveOutcome::refusedFor(why, field); }

// The statement's condition on the row of a code, with the master's further key.
db::Condition rowCondition(const MasterTable& table, qint32 code, const db::Condition& scope) {
    // The values stand in the order of their question marks. With code 7 and a scope "City = ?"
    // holding 3, the text ends "= ? AND City = ?" and the values are 7, 3. The scope is joined
    // without brackets, so one that holds an OR must bring its own.
    db::Condition condition{QStringLiteral("%1 = ?").arg(table.codeColumn), {code}};
    if (!scope.sql.isEmpty()) {
        condition.sql += QStringLiteral(" AND ") + scope.sql;
        condition.values << scope.values;
    }
    return condition;
}

}  // namespace

bool masterCodeExists(const MasterTable& table, qint32 code) {
    return Record_Exists(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(table.codeColumn, table.table), {code});
}

bool linkedRowExists(const QString& table, const QString& codeColumn, const QVariant& code) {
    return Record_Exists(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(codeColumn, table), {code});
}

bool masterNameTaken(const MasterTable& table, const QString& name, bool excludeCode, qint32 otherThan,
                     const db::Condition& scope) {
    db::Database& db = dbConn();
    // The comparison from the dialect holds the first question mark, so the name leads the values;
    // the excluded code and the scope's values follow in the order their clauses are added.
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(table.codeColumn, table.table, db.dialect().equalsIgnoringCase(table.nameColumn));
    QVariantList values{name};
    // A change leaves out its own row: saving row 7 under its unchanged name is no duplicate,
    // while row 9 with that name is.
    if (excludeCode) {
        sql += QStringLiteral(" AND %1 <> ?").arg(table.codeColumn);
        values << otherThan;
    }
    if (!scope.sql.isEmpty()) {
        sql += QStringLiteral(" AND ") + scope.sql;
        values << scope.values;
    }
    return Record_Exists(sql, values);
}

bool masterReferenced(const MasterTable& table, qint32 code) {
    db::Database& db = dbConn();
    for (const MasterReference& reference : table.references) {
        // The catalogue is asked only for a table marked as possibly missing. One not so marked
        // goes straight to the query, so its absence shows as a database error and is not taken
        // for "no references".
        if (reference.mayBeMissing && !db.hasTable(reference.table))
            continue;
        if (Record_Exists(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(reference.column, reference.table),
                          {code}))
            return true;
    }
    return false;
}

QString yesNoText(const QString& column) {
    // A flag that is NULL, or any number but 1, reads "No".
    return QStringLiteral("CASE WHEN %1 = 1 THEN 'Yes' ELSE 'No' END").arg(column);
}

// The default numbering, used by saveMasterRow when the master hands it no function of its own.
qint32 nextMasterCode(const MasterTable& table) {
    return runtime::Get_MaxNo(table.table, table.codeColumn, runtime::WholeTable);
}

db::SaveOutcome saveMasterRow(const MasterTable& table, const MasterEntry& entry, const MasterNextCode& nextCode,
                            const MasterOwnRows& ownRows) {
    db::Database& db = dbConn();
    QList<ColumnValue> values{{table.nameColumn, entry.name}};
    // At -1 the column is left out of the statement altogether, so a change keeps the stored flag
    // instead of overwriting it.
    if (entry.isDefault >= 0 && !table.defaultColumn.isEmpty())
        values.append({table.defaultColumn, entry.isDefault});
    if (entry.isActive >= 0 && !table.activeColumn.isEmpty())
        values.append({table.activeColumn, entry.isActive});
    values << entry.values;
    try {
        db::Transaction unit(db);
        // The table whole first: a name stored meanwhile is seen, and a change waits for
        // the saves that hold the master's rows (and they for it) before it reads, where a
        // master's trigger would take it only at the change (two changes at once would
        // then wait for each other); a new default changes the others.
        if ((table.uniqueNames && table.lockForName) || !entry.adding
            || (entry.isDefault == 1 && !table.defaultColumn.isEmpty()))
            unit.lockTable(table.table);
        // One lookup serves both modes. On a new row an empty code box gives codeShown 0, which
        // asks for the code-0 row; on a change it asks for the code on show.
        const bool codeNeeded = entry.adding ? table.hasNotRequiredRow : table.changeNeedsCode;
        if (codeNeeded && !masterCodeExists(table, entry.codeShown))
            return refused(MasterRefusal::CodeMissing, QStringLiteral("txtcode"));
        if (table.uniqueNames && masterNameTaken(table, entry.name, !entry.adding, entry.code, entry.duplicateScope))
            return refused(MasterRefusal::NameTaken, QStringLiteral("txtname"));
        // Each row the entry names is held until the commit, so it cannot go meanwhile.
        for (const MasterLink& link : entry.links)
            runtime::requireMasterRow(unit, link.table, link.codeColumn, link.code, link.field);
        qint32 code = entry.code;
        if (entry.adding) {
            // The number is taken after the checks and inside this transaction, so a refused entry
            // gives it back with the rollback.
            code = nextCode ? nextCode() : nextMasterCode(table);
            // Columns, marks and bound values are filled in one pass over this list, so they
            // cannot fall out of step. A plain master gives code, name, creator and creation date,
            // with four marks.
            values.prepend({table.codeColumn, code});
            values << ColumnValue{table.createdByColumn, entry.user} << ColumnValue{table.createdDateColumn, entry.today};
            QStringList columns, marks;
            QVariantList bound;
            for (const ColumnValue& value : values) {
                columns << value.first;
                marks << QStringLiteral("?");
                bound << value.second;
            }
            db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    bound);
        } else {
            values << ColumnValue{table.modifiedByColumn, entry.user}
                   << ColumnValue{table.modifiedDateColumn, entry.today};
            QStringList sets;
            QVariantList bound;
            for (const ColumnValue& value : values) {
                sets << QStringLiteral("%1 = ?").arg(value.first);
                bound << value.second;
            }
            // The condition's values are bound after those of the SET list, since its question
            // marks come later in the statement.
            const db::Condition row = rowCondition(table, code, entry.rowScope);
            bound << row.values;
            if (db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                               .arg(table.table, sets.join(QStringLiteral(", ")), row.sql),
                           bound)
                == 0)
                return db::SaveOutcome::notFound();  // removed meanwhile at another desk
        }
        // Runs after the row is written, so that rows of other tables can refer to a code that
        // exists, a new one included.
        if (ownRows && !ownRows(code))
            return refused(MasterRefusal::OwnRows);
        // Keeps a single default code: once code 5 is saved as default, the flag of rows with
        // other codes is set to 0 in the same commit.
        if (entry.isDefault == 1 && !table.defaultColumn.isEmpty())
            db.exec(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %3 <> ?")
                        .arg(table.table, table.defaultColumn, table.codeColumn),
                    {code});
        unit.commit();
        return db::SaveOutcome::saved(code);
    } catch (const db::DbError& error) {
        // The transaction object has gone out of scope by now, so its work is already undone. Only
        // a broken constraint on a master that asks for it becomes a refusal; other errors go on
        // to the caller.
        if (error.kind() != db::DbError::Kind::IntegrityViolation || !table.referencedSaveRefused)
            throw;
        return refused(MasterRefusal::SaveReferenced);
    }
}

db::SaveOutcome deleteMasterRow(const MasterTable& table, qint32 code, const db::Condition& rowScope,
                                const std::function<bool(qint32 code)>& referenced, const MasterOwnRows& ownRows) {
    db::Database& db = dbConn();
    try {
        db::Transaction unit(db);
        // Taken whole first, so that a save that holds the row, and names it, ends before
        // the question of its references is asked; later ones wait for the removal.
        unit.lockTable(table.table);
        // A reference added while the question was open refuses the delete too.
        if (referenced ? referenced(code) : masterReferenced(table, code))
            return refused(MasterRefusal::Referenced);
        // The master's own rows go first, as they may refer to the row that is deleted next.
        if (ownRows && !ownRows(code))
            return refused(MasterRefusal::OwnRows);
        const db::Condition row = rowCondition(table, code, rowScope);
        // A row that is already gone counts as deleted unless the master sets deleteNeedsRow; in
        // that case the uncommitted removal of its own rows is undone too.
        const bool missing =
            db.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table.table, row.sql), row.values) == 0;
        if (missing && table.deleteNeedsRow)
            return db::SaveOutcome::notFound();
        unit.commit();
        return db::SaveOutcome::saved(code);
    } catch (const db::DbError& error) {
        // Catches references that the look above does not know of but a database constraint does.
        // The separate reason lets the window give this case its own text.
        if (error.kind() != db::DbError::Kind::IntegrityViolation)
            throw;
        return refused(MasterRefusal::ReferencedRow);
    }
}

}  // namespace tervian::masters
