/*
 * Keeps one program-wide map from form name to the factory that builds it; add, has and create
 * pass names through keyOf, so case and outer blanks don't matter, and adding a name again
 * replaces its factory.
 */
#include "platform/ui/FormRegistry.h"

#include <QHash>

namespace tervian::ui {

namespace {
// Made on first use, so a registration during static start-up finds it ready.
QHash<QString, FormRegistry::Factory>& factories() {
    static QHash<QString, FormRegistry::Factory> map;
    return map;
}
QString keyOf(const QString& name) { return name.trimmed().toLower(); }
}  // namespace

void FormRegistry::add(const QString& name, Factory factory) { factories().insert(keyOf(name), std::move(factory)); }

bool FormRegistry::has(const QString& name) { return factories().contains(keyOf(name)); }

QWidget* FormRegistry::create(const QString& name, QWidget* parent) {
    const auto it = factories().constFind(keyOf(name));
    return it == factories().cend() ? nullptr : (*it)(parent);
}

QStringList FormRegistry::names() { return factories().keys(); }

void FormRegistry::clear() { factories().clear(); }

}  // namespace tervian::ui
