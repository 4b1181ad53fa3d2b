#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace tervian::printing {

// The one-row settings tables (general, SMS and mail settings).

// Writes the values into every row of the table, or inserts the row when there is none,
// in one transaction under the table's lock. True when the row was inserted.
bool saveSettingsRow(const QString& table, const QStringList& columns, const QVariantList& values);

}  // namespace tervian::printing
