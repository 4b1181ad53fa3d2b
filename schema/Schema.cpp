#include "schema/Schema.h"

#include <QDir>

namespace tervian::schema {

std::vector<db::SchemaStep> steps() {
    static const std::vector<db::SchemaStep> loaded = [] {
        std::vector<db::SchemaStep> result;
        QDir folder(QStringLiteral(":/schema"));
        const QStringList files = folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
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
