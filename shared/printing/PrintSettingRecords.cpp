/*
 * Reads and saves how each form prints, guarding the rows of PRINTSETTINGS by a version number.
 * The reading functions hand out RowVersion, the caller gives it back in each PrintSettingEntry,
 * and savePrintSettings changes a row only while the number still matches. One transaction spans
 * the whole save, so a single conflict also undoes the rows written before it.
 */
#include "shared/printing/PrintSettingRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"

#include <QSqlQuery>

namespace tervian::printing {

using runtime::dbConn;

namespace {

// insertFormat stores its formats under branch 0 as well; with another value here the design
// lookups would not find them.
constexpr int BranchCode = 0;

}  // namespace

std::optional<StoredPrintSetting> readPrintSetting(int code, int family) {
    db::Database& db = dbConn();
    QSqlQuery q = db.exec(QStringLiteral("SELECT PrintType, PrinterType, PrintDesignCode, PrintFormatFileName, "
                                         "PageHeaderSize, PageFooterSize, RowVersion FROM PRINTSETTINGS "
                                         "WHERE PrintFormCode = ?"),
                          {code});
    if (!q.next())
        return std::nullopt;
    // A NULL RowVersion becomes 0, which the COALESCE in the save's WHERE matches again.
    StoredPrintSetting row{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString(),
                           q.value(4),         q.value(5),         q.value(6).toInt(), {}};
    // The lookup asks for the family too, so a design that was removed or belongs to another
    // format code leaves designName empty.
    if (row.type == 1 && family > 0) {
        QSqlQuery d = db.exec(QStringLiteral("SELECT FormatName FROM PRINTINGPREFORMAT WHERE FormatNo = ? AND "
                                             "FormatCode = ? AND BranchCode = ?"),
                              {row.design, family, BranchCode});
        if (d.next())
            row.designName = d.value(0).toString();
    }
    return row;
}

QList<std::pair<int, QString>> preprintDesigns(int family) {
    QSqlQuery q = dbConn().exec(QStringLiteral("SELECT FormatNo, FormatName FROM PRINTINGPREFORMAT WHERE "
                                               "FormatCode = ? AND BranchCode = ? ORDER BY FormatName, FormatNo"),
                                {family, BranchCode});
    QList<std::pair<int, QString>> designs;
    while (q.next())
        designs.append({q.value(0).toInt(), q.value(1).toString()});
    return designs;
}

QStringList savePrintSettings(const QList<PrintSettingEntry>& rows) {
    db::Database& db = dbConn();
    QStringList changedElsewhere;
    db::Transaction tx(db);
    for (const PrintSettingEntry& row : rows) {
        // Comes before the row is written, and only for a pre-printed row with a design chosen;
        // design 0 passes unchecked.
        if (row.type == 1 && row.design > 0)
            runtime::requireMasterRow(tx, QStringLiteral("PRINTINGPREFORMAT"), QStringLiteral("FormatNo"), row.design,
                                      QStringLiteral("cmbPrefromatName"), row.designName);
        const QVariantList values{row.formatName, row.formName, row.type,   row.printer,
                                  row.design,     row.path,     row.header, row.footer};
        // Any version, 0 included, means the row was stored when read and must be updated; without
        // one it has to be new.
        if (row.version) {
            QVariantList update = values;
            update << row.code << *row.version;
            const int written = db.execute(
                QStringLiteral("UPDATE PRINTSETTINGS SET PrintFormatName = ?, PrintFormName = ?, PrintType = ?, "
                               "PrinterType = ?, PrintDesignCode = ?, PrintFormatFileName = ?, PageHeaderSize = ?, "
                               "PageFooterSize = ?, RowVersion = COALESCE(RowVersion, 0) + 1 "
                               "WHERE PrintFormCode = ? AND COALESCE(RowVersion, 0) = ?"),
                update);
            // A row read at version 3 and since saved elsewhere stands at 4, so the WHERE matches
            // nothing and written is 0. The loop still goes on, to collect the names of all
            // conflicting rows.
            if (written != 1)
                changedElsewhere << row.formatName;
            continue;
        }
        // The row was absent when read; if it exists now, another station added it, which counts
        // as a conflict.
        if (db.exec(QStringLiteral("SELECT PrintFormCode FROM PRINTSETTINGS WHERE PrintFormCode = ?"), {row.code})
                .next()) {
            changedElsewhere << row.formatName;
            continue;
        }
        QVariantList insert{row.code};
        // The first six values run from formatName to path; BranchCode goes between them and the
        // two sizes to follow the column order of the INSERT.
        insert << values.mid(0, 6) << BranchCode << values.mid(6);
        db.exec(QStringLiteral("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintFormName, "
                               "PrintType, PrinterType, PrintDesignCode, PrintFormatFileName, BranchCode, "
                               "PageHeaderSize, PageFooterSize, RowVersion) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                insert);
    }
    // The rollback also takes back updates and inserts that succeeded earlier in the loop.
    if (changedElsewhere.isEmpty())
        tx.commit();
    else
        tx.rollback();
    return changedElsewhere;
}

QMap<int, int> printSettingVersions() {
    QSqlQuery q = dbConn().exec(QStringLiteral("SELECT PrintFormCode, RowVersion FROM PRINTSETTINGS"));
    // A form code absent from the map has no stored row; a NULL version appears as 0.
    QMap<int, int> versions;
    while (q.next())
        versions.insert(q.value(0).toInt(), q.value(1).toInt());
    return versions;
}

}  // namespace tervian::printing
