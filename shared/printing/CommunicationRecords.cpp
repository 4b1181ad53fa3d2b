/*
 * Reads and stores message templates in COMMASTER by purpose and kind. Saving checks the trimmed
 * text before it opens a transaction, so a refused text neither takes the table lock nor writes
 * anything.
 */
#include "shared/printing/CommunicationRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"

#include <QSqlQuery>

namespace tervian::printing {

using db::SaveOutcome;
using runtime::dbConn;

QString messageText(qint16 comCode, qint16 comType) {
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT ComText FROM COMMASTER WHERE ComCode = ? AND ComType = ?"),
                                  {comCode, comType});
    return row.next() ? row.value(0).toString() : QString();
}

// Looks only for some ">" later in the text, without pairing them: "Dear <Name" fails, while
// "<<Name>" passes because both opening signs find the same closing one.
bool placeholdersClosed(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == QLatin1Char('<') && text.indexOf(QLatin1Char('>'), i + 1) < 0)
            return false;
    return true;
}

SaveOutcome saveMessageText(qint16 comCode, qint16 comType, const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return SaveOutcome::refused(NoMessageToUpdate);
    if (!placeholdersClosed(text))
        return SaveOutcome::refused(PlaceholderUnclosed);
    db::Database& db = dbConn();
    db::Transaction transaction(db);
    // Under the table's lock, so that two desks storing a new template add one row.
    transaction.lockTable(QStringLiteral("COMMASTER"));
    // The number of rows changed decides: 0 means that no template exists yet, and the row is
    // inserted.
    if (db.execute(QStringLiteral("UPDATE COMMASTER SET ComText = ? WHERE ComCode = ? AND ComType = ?"),
                   {text, comCode, comType})
        == 0)
        db.exec(QStringLiteral("INSERT INTO COMMASTER (ComCode, ComType, ComText) VALUES (?, ?, ?)"),
                {comCode, comType, text});
    transaction.commit();
    return SaveOutcome::saved();
}

}  // namespace tervian::printing
