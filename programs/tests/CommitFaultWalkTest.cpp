// Every recipe's window saving its entry while the connection to the server fails at the
// save's commit: what the window tells is what the tables hold, looked at afterwards
// through a connection of the test's own. A commit whose answer was lost used to be told
// "nothing of it was stored. Please save again." while it was stored (an IP charge
// stored with its voucher, told lost: a clerk who obeyed billed twice), and the first save
// after the server came back was refused by the hold a background read had set (in eight
// windows by their rights read or checks before the save, outside the save's own try).
#include "programs/tests/RecipeWindow.h"
#include "programs/tests/WalkRecipes.h"

#include "testing/PgRelay.h"
#include "testing/TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <memory>
#include <string>

using namespace tervian;
namespace tt = tervian::testing;
using tt::walk::Recipe;

namespace {

const std::vector<Recipe>& recipes() { return tt::walk::allRecipes(); }

enum class Fault {
    AnswerDropped,         // the server commits, its answer is lost
    CommitLost,            // the COMMIT never reaches the server
    CommitLostServerAway,  // the same, and the server cannot be reached again at once
};
const Fault Faults[] = {Fault::AnswerDropped, Fault::CommitLost, Fault::CommitLostServerAway};

const char* faultName(Fault fault) {
    switch (fault) {
    case Fault::AnswerDropped: return "AnswerDropped";
    case Fault::CommitLost: return "CommitLost";
    case Fault::CommitLostServerAway: return "CommitLostServerAway";
    }
    return "?";
}

struct Case {
    size_t recipe;
    Fault fault;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    for (size_t r = 0; r < recipes().size(); ++r)
        for (Fault fault : Faults)
            all.push_back({r, fault});
    return all;
}

// The program's connection passes through the relay; the test looks at the tables through
// the first one.
class FaultWalkTest : public tt::walk::RelayedRecipeWindowTest, public ::testing::WithParamInterface<Case> {
protected:
    int storedNow(const Recipe& recipe) { return stored(recipe, &relayed->direct()); }
    QString told() const { return messages.texts().join(QStringLiteral(" / ")); }
};

// Saves the entry as the user does: the window's key, or the mouse on its Save button. The
// program handles that input as the user's own try (db::handlingUserAction): the rights
// read and the checks before the save reconnect at once, as the save does.
void saveByTheUsersInput(tt::FormDriver& driver, QWidget& window, const Recipe& recipe) {
    if (recipe.saveKey) {
        driver.press(recipe.saveKey);
    } else {
        auto* button = window.findChild<QAbstractButton*>(QStringLiteral("btnSave"));
        ASSERT_TRUE(button) << recipe.window << " has no btnSave";
        ASSERT_TRUE(button->isEnabled()) << recipe.window << ": btnSave is disabled";
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QApplication::processEvents();
}

// What a told text may not hold after any of the faults.
void expectNoFaultWords(const QString& text) {
    for (const char* engine : {"UnHandled", "server closed the connection", "terminating", "SSL", "socket"})
        EXPECT_FALSE(text.contains(QLatin1String(engine), Qt::CaseInsensitive)) << text.toStdString();
}

}  // namespace

TEST_P(FaultWalkTest, TheOutcomeToldAfterTheCommitFailsIsTheStoredOne) {
    const Recipe& recipe = recipes()[GetParam().recipe];
    const Fault fault = GetParam().fault;
    open(recipe);
    if (HasFatalFailure())
        return;
    const int before = storedNow(recipe);
    messages.clear();
    if (fault == Fault::AnswerDropped)
        relay->dropAnswerOfCommit();
    else
        relay->loseCommit();
    relay->refuseNew(fault == Fault::CommitLostServerAway);
    tt::walk::save(*driver, recipe);
    relay->heal();
    ASSERT_GE(relay->faultsDone(), 1) << "the save committed nothing; told: " << told().toStdString();
    const int after = storedNow(recipe);
    const QString text = told();
    switch (fault) {
    case Fault::AnswerDropped:
        EXPECT_EQ(after, before + 1) << "told: " << text.toStdString();
        for (const char* lost : {"nothing", "not known", "lost", "again"})
            EXPECT_FALSE(text.contains(QLatin1String(lost), Qt::CaseInsensitive))
                << "a stored save told as not stored: " << text.toStdString();
        expectNoFaultWords(text);
        return;
    case Fault::CommitLost:
        EXPECT_EQ(after, before) << "told: " << text.toStdString();
        // Told as the lost connection it is, in the window's words: nothing was saved.
        EXPECT_TRUE(text.contains(QLatin1String("nothing was saved"))) << "told: " << text.toStdString();
        expectNoFaultWords(text);
        break;
    case Fault::CommitLostServerAway:
        EXPECT_EQ(after, before) << "told: " << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("document list"))) << "told: " << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("nothing"), Qt::CaseInsensitive)) << text.toStdString();
        expectNoFaultWords(text);
        break;
    }
    // The window still holds the entry, which nothing stored: saved again at once (within
    // the hold the failed reconnect left, after the server was away), it is stored, and told
    // as any save is.
    messages.clear();
    saveByTheUsersInput(*driver, *window, recipe);
    EXPECT_EQ(storedNow(recipe), before + 1) << "saved again; told: " << told().toStdString();
    expectNoFaultWords(told());
    EXPECT_FALSE(told().contains(QLatin1String("nothing"), Qt::CaseInsensitive)) << told().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRecipe, FaultWalkTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(recipes()[info.param.recipe].window) + "_"
                                    + faultName(info.param.fault);
                         });
