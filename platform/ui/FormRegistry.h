#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace tervian::ui {

// Forms are opened by name. A menu item whose form has not registered stays disabled.
class FormRegistry {
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;

    static void add(const QString& name, Factory factory);
    static bool has(const QString& name);
    // A new instance of the named form, or nullptr when none is registered.
    static QWidget* create(const QString& name, QWidget* parent = nullptr);
    static QStringList names();
    // Forgets every form: the first start reads the programs' registries one at a time.
    static void clear();
};

}  // namespace tervian::ui
