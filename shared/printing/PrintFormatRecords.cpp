/*
 * Stores, reads and marks the text print formats of PRINTINGPREFORMAT over the login's connection,
 * and draws their numbers from the counter in SETTINGS. A new format takes its number through
 * PreformatNo_Add within insertFormat's own transaction, so the raised counter and the new row
 * belong to one unit. The other writers open a transaction of their own and commit as their last
 * step.
 */
#include "shared/printing/PrintFormatRecords.h"

#include "platform/db/Transaction.h"
#include "kit/textprint/DataSources.h"
#include "runtime/LoginContext.h"

#include <QSqlQuery>

namespace tervian::printing {

qint32 PreformatNo_Add(bool reserve) { return PreformatNo_Add(runtime::dbConn(), reserve); }

qint32 PreformatNo_Add(db::Database& db, bool reserve) {
    // Filled only when reserving. The lock has to come before the counter is read: otherwise two
    // stations could both read 7 and both take 8.
    std::optional<db::Transaction> own;
    if (reserve) {
        own.emplace(db);
        own->lockTable(QStringLiteral("SETTINGS"));
    }
    qint32 next = 0;
    QSqlQuery q = db.exec(QStringLiteral("SELECT PreFormatNo FROM SETTINGS"));
    if (q.next()) {
        // An empty counter reads as 0, so the first number is 1.
        next = q.value(0).toInt() + 1;
        // A counter set back by hand must not give a number a stored format holds.
        const qint32 highest = db.scalar(QStringLiteral("SELECT MAX(FormatNo) FROM PRINTINGPREFORMAT")).toInt();
        // With a counter of 4 and a highest stored number of 9, next moves from 5 to 10. An empty
        // table gives a NULL maximum, which reads as 0 and leaves a positive next alone.
        if (next <= highest)
            next = highest + 1;
        if (reserve)
            db.exec(QStringLiteral("UPDATE SETTINGS SET PreFormatNo = ?"), {next});
    }
    // Without a settings row nothing was written: the unit still ends cleanly, so the
    // caller's own transaction goes on and commits.
    if (own)
        own->commit();
    return next;
}

qint32 insertFormat(PrintFormat format) { return insertFormat(runtime::dbConn(), format); }

qint32 insertFormat(db::Database& db, const PrintFormat& format) {
    db::Transaction tx(db);
    const qint32 number = PreformatNo_Add(db, true);
    // The number just taken is stored, not format.formatNo. DefaultNumber starts at 0, so a new
    // format is no default until setDefaultFormat marks it.
    if (number > 0)
        db.exec(QStringLiteral("INSERT INTO PRINTINGPREFORMAT (FormatNo, FormatID, FormatName, PHeaderText, PBodyText, "
                               "PFooterText, PBodyLines, FontName, FontSize, FormatCode, DefaultNumber, BranchCode) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                {number, format.formatId, format.formatName, format.header, format.body, format.footer,
                 format.bodyLines, format.fontName, format.fontSize, format.formatCode});
    tx.commit();
    return number;
}

void updateFormat(const PrintFormat& format) {
    db::Database& db = runtime::dbConn();
    db::Transaction tx(db);
    db.exec(QStringLiteral("UPDATE PRINTINGPREFORMAT SET FormatID = ?, FormatName = ?, PHeaderText = ?, PBodyText = ?, "
                           "PFooterText = ?, PBodyLines = ?, FontName = ?, FontSize = ?, FormatCode = ? "
                           "WHERE FormatNo = ?"),
            {format.formatId, format.formatName, format.header, format.body, format.footer, format.bodyLines,
             format.fontName, format.fontSize, format.formatCode, format.formatNo});
    tx.commit();
}

int deleteFormat(qint32 formatNo) {
    db::Database& db = runtime::dbConn();
    db::Transaction tx(db);
    // The count of deleted rows: 0 tells the caller that no format had this number.
    const int removed = db.execute(QStringLiteral("DELETE FROM PRINTINGPREFORMAT WHERE FormatNo = ?"), {formatNo});
    tx.commit();
    return removed;
}

void setDefaultFormat(qint32 formatCode, qint32 formatNo) {
    db::Database& db = runtime::dbConn();
    db::Transaction tx(db);
    // The kind's marks are cleared first because the second update goes by number alone; in the
    // reverse order this one would wipe the new mark again.
    db.exec(QStringLiteral("UPDATE PRINTINGPREFORMAT SET DefaultNumber = 0 WHERE FormatCode = ?"), {formatCode});
    db.exec(QStringLiteral("UPDATE PRINTINGPREFORMAT SET DefaultNumber = 1 WHERE FormatNo = ?"), {formatNo});
    tx.commit();
}

void removeDefaultFormat(qint32 formatCode) {
    db::Database& db = runtime::dbConn();
    db::Transaction tx(db);
    db.exec(QStringLiteral("UPDATE PRINTINGPREFORMAT SET DefaultNumber = 0 WHERE FormatCode = ?"), {formatCode});
    tx.commit();
}

QString currentDefaultId(qint32 formatCode) {
    // Should several formats of the kind carry the mark, the one with the lowest number is
    // answered.
    QSqlQuery q = runtime::dbConn().exec(QStringLiteral("SELECT FormatID FROM PRINTINGPREFORMAT WHERE DefaultNumber = 1 "
                                                        "AND FormatCode = ? ORDER BY FormatNo"),
                                         {formatCode});
    return q.next() ? q.value(0).toString() : QString();
}

std::optional<PrintFormat> readFormat(qint32 formatNo) {
    QSqlQuery q = runtime::dbConn().exec(
        QStringLiteral("SELECT FormatNo, FormatID, FormatName, PHeaderText, PBodyText, PFooterText, PBodyLines, FontName, "
                       "FontSize, FormatCode FROM PRINTINGPREFORMAT WHERE FormatNo = ?"),
        {formatNo});
    if (!q.next())
        return std::nullopt;
    PrintFormat f;
    f.formatNo = q.value(0).toInt();
    f.formatId = q.value(1).toString();
    f.formatName = q.value(2).toString();
    f.header = q.value(3).toString();
    f.body = q.value(4).toString();
    f.footer = q.value(5).toString();
    f.bodyLines = q.value(6).toInt();
    f.fontName = q.value(7).toString();
    f.fontSize = q.value(8).toDouble();
    // FormatCode alone has a fallback of its own: NULL counts as kind 1, while a NULL text reads
    // as empty and a NULL number as 0.
    f.formatCode = q.value(9).isNull() ? 1 : q.value(9).toInt();
    return f;
}

QString unresolvedCaption(qint32 formatCode, const QString& templateText) {
    // A code without a document kind gives null here and is answered like a template whose
    // captions all resolve.
    const textprint::DocumentKind* kind = textprint::documentKindOfCode(formatCode);
    return kind ? textprint::unresolvedCaption(*kind, templateText) : QString();
}

}  // namespace tervian::printing
