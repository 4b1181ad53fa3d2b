#pragma once
// The masters of every program whose entry is a new row by its name: the walks of saves
// under a fault (FaultWalkTest.cpp, MasterFaultWalkTest.cpp) type a name and save.
#include "programs/tests/ProgramWindows.h"

#include "platform/db/Database.h"
#include "shared/masters/MasterForm.h"
#include "testing/FormDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <functional>

namespace tervian::testing {

// One master, opened and shown, its Save enabled.
struct NamedMaster {
    const QString& name;
    QWidget& window;
    const masters::MasterConfig& config;
    FormDriver& driver;
    int number;  // 1 for the first master visited, 2 for the next…

    // A name for the walk's entry, new in this master.
    QString entryName(const char* walk, int n = 0) const {
        return QStringLiteral("%1 %2%3").arg(QLatin1String(walk), QChar('A' + number % 26), QChar('A' + n % 26));
    }
    // The rows of the master holding the name, read through `db`.
    int rowsNamed(db::Database& db, const QString& entry) const {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(config.table, config.nameColumn),
                         {entry})
            .toInt();
    }
    bool saveEnabled() const { return driver.find<QAbstractButton>(QStringLiteral("btnSave")).isEnabled(); }
    // The name typed in a new entry (New pressed where it can be) and saved.
    void saveNamed(const QString& entry) const {
        if (driver.find<QAbstractButton>(QStringLiteral("btnNew")).isEnabled())
            driver.click(QStringLiteral("btnNew"));
        driver.type(config.nameBox, entry);
        driver.click(QStringLiteral("btnSave"));
        QApplication::processEvents();
    }
};

// Every master of every program once by name, handed to `visit` with its Save enabled.
inline void forEachNamedMaster(const std::function<void(const NamedMaster&)>& visit) {
    int number = 0;
    forEachProgramWindow(
        [&](const char*, const QString& name, QWidget& opened) {
            auto* form = qobject_cast<masters::MasterForm*>(&opened);
            if (!form)
                return;
            FormDriver driver(opened);
            opened.show();
            QApplication::processEvents();
            if (!driver.find<QAbstractButton>(QStringLiteral("btnSave")).isEnabled())
                return;
            visit(NamedMaster{name, opened, form->config(), driver, ++number});
        },
        true);
}

}  // namespace tervian::testing
