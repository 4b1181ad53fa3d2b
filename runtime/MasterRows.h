#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>

namespace tervian::db {
class Transaction;
}

namespace tervian::runtime {

// What a save refused because a master row its entry names was removed meanwhile tells:
// the master in the windows' words (runtime::masterWords of its table), the name the
// window showed when there is one, and what to do.
QString removedMasterText(const QString& table, const QString& shownName = {});

// Holds the row of the master `table` whose `codeColumn` is `code` until the save's commit
// (a share lock: the row cannot go meanwhile, while other saves naming it go on), and
// throws db::SaveRefused with removedMasterText at `field` when there is none. The table
// and column come from code; the code is bound.
void requireMasterRow(db::Transaction& unit, const QString& table, const QString& codeColumn, const QVariant& code,
                      const QString& field = {}, const QString& shownName = {});

// Holds the rows of the master `table` whose `codeColumn` is one of `codes` until the
// save's commit, as requireMasterRow does, in one statement, and answers the codes found
// (for a save that tells a code gone in words of its own).
QSet<qint32> heldMasterCodes(db::Transaction& unit, const QString& table, const QString& codeColumn,
                             const QVariantList& codes);
// The same for several rows of one master at once (a grid's picks), taken by one
// statement: `shown` gives each code with the name the window shows it by; the first of
// them gone is refused.
void requireMasterRows(db::Transaction& unit, const QString& table, const QString& codeColumn,
                       const QList<QPair<qint32, QString>>& shown, const QString& field = {});

}  // namespace tervian::runtime
