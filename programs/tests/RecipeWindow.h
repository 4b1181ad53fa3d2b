#pragma once
// A recipe's window opened as its program opens it, with the recipe's entry filled: the
// fixture of the walks over the recipes (WalkRecipes.h).
#include "programs/tests/ProgramWindows.h"
#include "programs/tests/WalkRecipes.h"

#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "testing/FormDriver.h"
#include "testing/PgRelay.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <memory>

namespace tervian::testing::walk {

// Saves the recipe's entry as its window saves it: the key or the Save button.
inline void save(FormDriver& driver, const Recipe& recipe) {
    if (recipe.saveKey)
        driver.press(recipe.saveKey);
    else
        driver.click("btnSave");
    QApplication::processEvents();
}
inline QString saveName(const Recipe& recipe) {
    return recipe.saveKey ? QKeySequence(recipe.saveKey).toString() : QStringLiteral("btnSave");
}

class RecipeWindowTest : public ProgramWindowsTest {
protected:
    // The recipe's masters seeded, its window opened and its entry filled.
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
        closeWindow();
        ProgramWindowsTest::TearDown();
    }
    // The window closed without its question, and deleted.
    void closeWindow() {
        driver.reset();
        if (window) {
            if (auto* form = qobject_cast<ui::Form*>(window.data()))
                form->closeWithoutAsking();
            delete window.data();
        }
    }
    // The entries the recipe's table holds, read through `through` (the program's
    // connection unless told).
    int stored(const Recipe& recipe, db::Database* through = nullptr) {
        return (through ? *through : db())
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(recipe.entryTable))
            .toInt();
    }

    QMainWindow main;
    QPointer<QWidget> window;
    std::unique_ptr<FormDriver> driver;
};

// The same, with the program's connection passing through a relay (PostgreSQL alone) that
// the test makes fail; the test looks at the tables through the first connection.
class RelayedRecipeWindowTest : public RecipeWindowTest {
protected:
    void SetUp() override {
        RecipeWindowTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        if (testEngine() != db::Engine::Postgres)
            GTEST_SKIP() << "the relay stands between the program and a PostgreSQL server";
        relayed = std::make_unique<RelayedDbConn>(database().settings());
        relay = &relayed->relay();
    }
    void TearDown() override {
        closeWindow();  // before its connection goes
        if (relay)
            relay->heal();
        relayed.reset();
        RecipeWindowTest::TearDown();
    }

    std::unique_ptr<RelayedDbConn> relayed;
    PgRelay* relay = nullptr;
};

}  // namespace tervian::testing::walk
