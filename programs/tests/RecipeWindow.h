#pragma once
// A document window of a walk recipe (WalkRecipes.h) opened as its program opens it, with
// the recipe's valid entry filled: the fixture of the walks that save such an entry under
// something gone wrong around it (a master removed, the database failing).
#include "programs/tests/ProgramWindows.h"
#include "programs/tests/WalkRecipes.h"

#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "testing/FormDriver.h"

#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace tervian::testing::walk {

// Presses the recipe's save: its key, or the Save button.
inline void save(FormDriver& driver, const Recipe& recipe) {
    if (recipe.saveKey)
        driver.press(recipe.saveKey);
    else
        driver.click("btnSave");
    QApplication::processEvents();
}
// The name of the recipe's save in findings: its key, or "btnSave".
inline QString saveName(const Recipe& recipe) {
    return recipe.saveKey ? QKeySequence(recipe.saveKey).toString() : QStringLiteral("btnSave");
}

// A recipe's window opened as its program opens it, with the recipe's entry filled.
class RecipeWindowTest : public ProgramWindowsTest {
protected:
    void open(const Recipe& recipe) {
        recipe.seed(db());
        ui::FormRegistry::clear();
        recipe.registerForms();
        main.setObjectName("frmMain");
        main.show();
        window = ui::FormRegistry::create(recipe.window, &main);
        ASSERT_TRUE(window) << recipe.window;
        window->setWindowFlag(Qt::Window, true);
        window->show();
        QApplication::processEvents();
        driver = std::make_unique<FormDriver>(*window);
        recipe.fill(*driver, modals);
        modals.setHandler({});
    }
    void TearDown() override {
        driver.reset();
        if (window) {
            if (auto* form = qobject_cast<ui::Form*>(window.data()))
                form->closeWithoutAsking();
            delete window.data();
        }
        ProgramWindowsTest::TearDown();
    }
    // The rows of the table that counts the recipe's stored entries.
    int stored(const Recipe& recipe) {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(recipe.entryTable)).toInt();
    }

    QMainWindow main;
    QPointer<QWidget> window;
    std::unique_ptr<FormDriver> driver;
};

}  // namespace tervian::testing::walk
