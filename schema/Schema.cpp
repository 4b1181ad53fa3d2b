#include "schema/Schema.h"

#include <QDir>

namespace tervian::schema {

std::vector<db::SchemaStep> steps() {
    static const std::vector<db::SchemaStep> loaded = [] {
        std::vector<db::SchemaStep> result;
        // Every start lists the steps: the names are picked by their ending rather than
        // by a name filter, which would build a pattern matcher first.
        const QDir folder(QStringLiteral(":/schema"));
        QStringList files = folder.entryList(QDir::Files, QDir::Name);
        files.removeIf([](const QString& name) { return !name.endsWith(QLatin1String(".sql")); });
        for (const QString& name : files) {
            const int version = name.section(QLatin1Char('_'), 0, 0).toInt();
            result.push_back({version, name.section(QLatin1Char('.'), 0, 0), QString(), folder.filePath(name)});
        }
        return result;
    }();
    return loaded;
}

void upgrade(db::Database& db) { db::SchemaUpgrade::apply(db, steps()); }

}  // namespace tervian::schema
