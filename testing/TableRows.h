#pragma once

// Every row of a test's tables as text: what shows that a refused save or step left the
// database as it found it.

#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

namespace tervian::testing {

// The rows of a query, each its values joined, in sorted order.
inline QStringList sortedRows(QSqlQuery& rows) {
    const int columns = rows.record().count();
    QStringList lines;
    while (rows.next()) {
        QStringList values;
        for (int i = 0; i < columns; ++i)
            values << rows.value(i).toString();
        lines << values.join('|');
    }
    lines.sort();
    return lines;
}

// Every row of the tables, each led by its table's name, in sorted order.
inline QStringList tableRows(db::Database& db, const QStringList& tables) {
    QStringList out;
    for (const QString& table : tables) {
        QSqlQuery rows = db.exec(QStringLiteral("SELECT * FROM ") + table);
        for (const QString& row : sortedRows(rows))
            out << table + QLatin1Char('|') + row;
    }
    out.sort();
    return out;
}

}  // namespace tervian::testing
