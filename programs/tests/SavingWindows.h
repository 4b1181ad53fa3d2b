#pragma once
// What the walks of the windows that save without a recipe (the settings windows, the
// masters) share: a window's save button, and what the tables hold, to compare before and
// after a save the window told as not stored.
#include "platform/db/Database.h"
#include "programs/tests/ProgramWindows.h"
#include "testing/ScriptedMessages.h"
#include "programs/tests/WalkRecipes.h"
#include "shared/masters/DocumentForm.h"
#include "shared/masters/MasterForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <functional>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QSet>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QWidget>

namespace tervian::testing {

// The window's Save or Update button that the user can press now (cmdSave, btnUpdate,
// cmdupdate…), or none.
inline QAbstractButton* saveButtonOf(QWidget& window) {
    static const QRegularExpression saveName(QStringLiteral("^(cmd|btn)_?(save|update)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (saveName.match(button->objectName()).hasMatch() && button->isEnabled() && button->isVisibleTo(&window))
            return button;
    return nullptr;
}

// A digest of every row of every table but the logs' (of errors, of the users' actions)
// and the database layer's marks of its sessions' saves: equal before and after a save
// exactly when the save stored nothing.
inline QByteArray tablesDigest(db::Database& db) {
    const QString tables = db.dialect().engine() == db::Engine::Sqlite
        ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")
        : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                         "AND table_type = 'BASE TABLE' ORDER BY table_name");
    QStringList names;
    for (QSqlQuery q = db.exec(tables); q.next();)
        if (const QString name = q.value(0).toString();
            name.compare(QLatin1String("ERRENTRY"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("USERACTIONS"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("savemarks"), Qt::CaseInsensitive) != 0)
            names << name;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& table : names) {
        // Rows in any order: each row's digest summed, as the engines keep no order.
        QByteArray sum(32, '\0');
        for (QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM %1").arg(table)); q.next();) {
            QCryptographicHash row(QCryptographicHash::Sha256);
            for (int c = 0; c < q.record().count(); ++c)
                row.addData((q.value(c).toString() + QChar(0x1f)).toUtf8());
            const QByteArray r = row.result();
            for (int i = 0; i < 32; ++i)
                sum[i] = char(quint8(sum[i]) + quint8(r[i]));
        }
        hash.addData(table.toUtf8());
        hash.addData(sum);
    }
    return hash.result();
}

// A window whose save refuses what it shows at first (a blank company name, no mail
// server) gets every empty box it offers filled, and again with another value before each
// save, so that a window adding a row adds a new one each time: a number, which every box
// takes.
class Filler {
public:
    explicit Filler(QWidget& window) : window_(window) {}
    // Whether any box was filled.
    bool fill() {
        ++round_;
        bool filled = false;
        for (QLineEdit* box : window_.findChildren<QLineEdit*>()) {
            if ((filled_.contains(box) || box->text().isEmpty()) && box->isEnabled() && !box->isReadOnly()
                && box->isVisibleTo(&window_)) {
                box->setText(QString::number(10 + round_));
                filled_.insert(box);
                filled = true;
            }
        }
        return filled;
    }
    bool used() const { return !filled_.isEmpty(); }

private:
    QWidget& window_;
    QSet<QLineEdit*> filled_;
    int round_ = 0;
};

// The windows the recipe walks save (WalkRecipes.h), by their names in lower case.
inline QSet<QString> recipeWindows() {
    QSet<QString> names;
    for (const walk::Recipe& recipe : walk::allRecipes())
        names << QString::fromLatin1(recipe.window).toLower();
    return names;
}

// Whether a window of the registry is one the settings walks take: neither a master nor a
// document (the recipes' windows, `documents`), the others of the one save path.
inline bool isSettingsWindow(const QString& name, QWidget& window, const QSet<QString>& documents) {
    return !qobject_cast<masters::MasterForm*>(&window) && !qobject_cast<masters::DocumentForm*>(&window)
           && !documents.contains(name.toLower());
}

// Every window of every program once by name that the settings walks take and that offers a
// Save or Update button, shown and handed to `visit` with the button (which a save may take
// away with the window).
using SettingsVisit = std::function<void(const QString& name, QWidget& window, QPointer<QAbstractButton>& save)>;
inline void forEachSettingsWindow(const SettingsVisit& visit) {
    const QSet<QString> documents = recipeWindows();
    forEachProgramWindow(
        [&](const char*, const QString& name, QWidget& opened) {
            if (!isSettingsWindow(name, opened, documents))
                return;
            opened.show();
            QApplication::processEvents();
            QPointer<QAbstractButton> save = saveButtonOf(opened);
            if (save)
                visit(name, opened, save);
        },
        true);
}

// The save pressed: what it told.
inline QStringList pressSave(QAbstractButton& save, ScriptedMessages& messages) {
    messages.clear();
    save.click();
    QApplication::processEvents();
    return messages.texts();
}

}  // namespace tervian::testing
